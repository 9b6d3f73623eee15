/*
 * Finds holder rows by a filter, lists mandates with several holders, and adds a client as holder
 * together with a default mandate if none exists. CercaMandati and ElencoCointestati return plain
 * rows, which RigaGesMand and TestoCointestati later turn into fixed-width text; the code length n
 * given to the text functions fixes the columns, so title and rows need the same n. The reads
 * throw ErroreDati on failure, whereas InserisciIntestatario reports through Esito and keeps its
 * two inserts in one transaction.
 */
#include "mandates/RicercaMandati.h"

#include <QSqlQuery>
#include <cmath>

#include "platform/db/Database.h"
#include "platform/db/Transaction.h"
#include "platform/util/Convert.h"
#include "platform/util/DayNumber.h"

namespace vestra {

namespace {

QString nomeOAssente(const QVariant& v)
{
    return v.isNull() ? QStringLiteral("???") : ValoreTesto(v, QString()).trimmed();
}

QString colonna(const QString& t, int larghezza)
{
    // The last argument makes leftJustified cut as well as pad, so the result is exactly larghezza
    // long: "ABCDE" at width 3 gives "ABC".
    return t.leftJustified(larghezza, QLatin1Char(' '), true);
}

} // namespace

QVector<RigaMandatoTrovata> CercaMandati(const FiltroMandati& f)
{
    QVector<RigaMandatoTrovata> righe;
    // Besides sparing a full listing, this guarantees at least one condition below: vuoto() tests
    // the same three fields, so the WHERE clause is never left empty.
    if (f.vuoto())
        return righe;
    QStringList condizioni;
    QVariantList binds;
    const QString codice = f.codice.trimmed();
    if (!codice.isEmpty()) {
        // The added "*" turns the typed code into a prefix search. Placeholders are positional, so
        // from here on each condition must append its binds in the same order as its question
        // marks.
        const QString modello = likePattern(codice + QLatin1Char('*'));
        condizioni << QStringLiteral("k.CoMandato LIKE ? ESCAPE '\\'");
        binds << modello;
        // The range comes on top of the LIKE and does not replace it: it is half-open, from
        // included and to excluded, and is added only when the pattern yields one.
        const LikeRange intervallo = likePrefixRange(modello);
        if (intervallo.valid) {
            condizioni << QStringLiteral("k.CoMandato >= ? AND k.CoMandato < ?");
            binds << intervallo.from << intervallo.to;
        }
    }
    if (f.cliente > 0) {
        // One client number fills two placeholders, hence the two binds; it finds the rows he
        // holds himself and those held for him by another.
        condizioni << QStringLiteral("(k.CoCliente = ? OR k.CoIntestato = ?)");
        binds << f.cliente << f.cliente;
    }
    const QString tipo = f.tipo.trimmed();
    if (!tipo.isEmpty()) {
        condizioni << QStringLiteral("m.ManMappa = ?");
        binds << tipo;
    }
    // The inner join drops holder rows whose mandate has no Mandati record, while the left joins
    // keep rows whose client is missing. Clienti is joined twice, as c for the holder and as r for
    // the real holder; r is looked up only when CoIntestato is above 0.
    QSqlQuery q = Database::current().query(
        QStringLiteral("SELECT k.CoMandato, k.CoCliente, k.CoIntestato, m.ManProdotto, m.ManScadenza,"
                       " c.CliRagsoc, c.CliCodice, r.CliRagsoc, r.CliCodice"
                       " FROM Cointestatari k INNER JOIN Mandati m ON m.ManMandato = k.CoMandato"
                       " LEFT JOIN Clienti c ON c.CliCodice = k.CoCliente"
                       " LEFT JOIN Clienti r ON r.CliCodice = k.CoIntestato AND k.CoIntestato > 0"
                       " WHERE %1 ORDER BY k.CoMandato, k.CoCliente")
            .arg(condizioni.join(QStringLiteral(" AND "))),
        binds);
    if (!q.isActive())
        throw ErroreDati(QStringLiteral("ERRORE IN LETTURA MANDATI"));
    while (q.next()) {
        RigaMandatoTrovata r;
        r.mandato = ValoreTesto(q.value(0), QStringLiteral(" "));
        r.cliente = int(ValoreNumerico(q.value(1)));
        r.intestato = int(ValoreNumerico(q.value(2)));
        r.prodotto = ValoreTesto(q.value(3), QStringLiteral(" "));
        r.scadenza = int(ValoreNumerico(q.value(4)));
        r.nome = q.value(6).isNull() ? QStringLiteral("???") : ValoreTesto(q.value(5), QString()).trimmed();
        if (r.intestato > 0)
            r.nomeReale = q.value(8).isNull() ? QStringLiteral("???") : ValoreTesto(q.value(7), QString()).trimmed();
        righe.append(r);
    }
    return righe;
}

int LarghezzaNome(int n)
{
    // For n = 10, 71 / 2 = 35.5 gives 36; for n = 8, 73 / 2 = 36.5 also gives 36.
    return int(std::nearbyint((81 - n) / 2.0));   // the default rounding mode: half to even
}

int LarghezzaReale(int n)
{
    // Takes what is left, so that the code and the two names always add up to 84: with n = 10 that
    // is 84 - 36 - 10 = 38.
    return 84 - LarghezzaNome(n) - n;
}

QString TitoloGesMand(int n)
{
    const int w1 = LarghezzaNome(n);
    const int w2 = LarghezzaReale(n);
    // A short code length can make a gap negative, as n = 4 does with n - 6 = -2; such a gap
    // becomes no blanks at all.
    auto spazi = [](int k) { return QString(std::max(0, k), QLatin1Char(' ')); };
    return QStringLiteral("MANDATO") + spazi(n - 6) + QStringLiteral("   CODICE ") + QStringLiteral("NOMINATIVO CLIENTE")
        + spazi(w1 - 17) + QStringLiteral("REALE INTEST. (Marriage)") + spazi(w2 - 24)
        + QStringLiteral("PRODOTTO     SCADENZA");
}

QString RigaGesMand(const RigaMandatoTrovata& r, int n)
{
    // The names are laid out in 35 characters, so wider columns are limited to that: n = 10 gives
    // 36 and 38, both reduced to 35. With n = 20 the widths 30 and 34 stay as computed.
    const int w1 = std::clamp(LarghezzaNome(n), 0, 35);
    const int w2 = std::clamp(LarghezzaReale(n), 0, 35);
    QString t = colonna(r.mandato, n) + QLatin1Char(' ') + QString::number(r.cliente).rightJustified(9) + QLatin1Char(' ');
    t += colonna(r.nome, 35).left(w1);
    t += colonna(r.intestato > 0 ? r.nomeReale : QString(), 35).left(w2);
    t += QLatin1Char(' ') + colonna(r.prodotto, 15);
    // A maturity of 0 means no date, so the row then ends after the product column.
    if (r.scadenza > 0)
        t += dateFromDayNumber(r.scadenza).toString(QStringLiteral("dd/MM/yy"));
    return t;
}

QVector<RigaCointestati> ElencoCointestati()
{
    // COUNT(*) counts holder rows, so a client stored twice on one mandate also brings it into the
    // list.
    QSqlQuery q = Database::current().query(
        QStringLiteral("SELECT k.CoMandato, k.CoCliente, c.CliRagsoc, c.CliCodice FROM Cointestatari k"
                       " LEFT JOIN Clienti c ON c.CliCodice = k.CoCliente"
                       " WHERE k.CoMandato IN (SELECT CoMandato FROM Cointestatari GROUP BY CoMandato"
                       " HAVING COUNT(*) > 1) ORDER BY k.CoMandato, k.CoCliente"));
    if (!q.isActive())
        throw ErroreDati(QStringLiteral("ERRORE IN LETTURA COINTESTATARI"));
    QVector<RigaCointestati> righe;
    while (q.next()) {
        const QString mandato = ValoreTesto(q.value(0), QStringLiteral(" "));
        // Only the last group is compared, which works because the query orders by mandate;
        // without that order one mandate would be split into several entries.
        if (righe.isEmpty() || righe.last().mandato != mandato)
            righe.append({mandato, {}});
        righe.last().intestatari.append(
            {int(ValoreNumerico(q.value(1))), q.value(3).isNull() ? QStringLiteral("???") : nomeOAssente(q.value(2))});
    }
    return righe;
}

QString TestoCointestati(const RigaCointestati& r, int n)
{
    QString t = colonna(r.mandato, n);
    for (int i = 0; i < r.intestatari.size(); ++i) {
        // One blank parts the code from the first holder and "; " parts the others. Names are cut
        // to 20 characters but not padded, so later holders do not line up in columns.
        t += i == 0 ? QStringLiteral(" ") : QStringLiteral("; ");
        t += QString::number(r.intestatari.at(i).first).rightJustified(9) + QLatin1Char(' ')
            + r.intestatari.at(i).second.left(20);
    }
    return t;
}

bool EsisteCointestazione(const QString& mandato, int cliente)
{
    bool ok = false;
    const QVariant v = Database::current().scalar(
        QStringLiteral("SELECT EXISTS (SELECT 1 FROM Cointestatari WHERE CoMandato = ? AND CoCliente = ?)"),
        {mandato.trimmed(), cliente}, &ok);
    if (!ok)
        throw ErroreDati(QStringLiteral("ERRORE IN LETTURA COINTESTATARI %1").arg(mandato.trimmed()));
    return v.toInt() != 0;
}

int PrimoIntestatario(const QString& mandato)
{
    bool ok = false;
    const QVariant v = Database::current().scalar(
        QStringLiteral("SELECT MIN(CoCliente) FROM Cointestatari WHERE CoMandato = ?"), {mandato.trimmed()}, &ok);
    if (!ok)
        throw ErroreDati(QStringLiteral("ERRORE IN LETTURA COINTESTATARI %1").arg(mandato.trimmed()));
    // MIN over no rows still returns one row, holding Null; that is how a mandate without holders
    // becomes 0.
    return v.isNull() ? 0 : v.toInt();
}

Esito InserisciIntestatario(const QString& mandato, int cliente, int n, bool* creato)
{
    const QString codice = mandato.trimmed();
    const QString testo = QStringLiteral("ERRORE IN INSERIMENTO DEL MANDATO %1").arg(codice);
    // Cleared before any exit, so that each failure leaves it false; it gets its real value only
    // after the commit.
    if (creato)
        *creato = false;
    Database& db = Database::current();
    Transaction t(db);
    if (!t.active())
        return Esito::fallito(testo, db.lastError());
    bool ok = false;
    const QString taglio = codice.left(n);
    const QVariant esiste = db.scalar(
        QStringLiteral("SELECT EXISTS (SELECT 1 FROM Cointestatari WHERE CoMandato = ? AND CoCliente = ?)"),
        {codice, cliente}, &ok);
    if (!ok)
        return Esito::fallito(testo, db.lastError());
    if (esiste.toInt() == 0
        && !db.exec(QStringLiteral("INSERT INTO Cointestatari (CoMandato, CoCliente, CoIntestato) VALUES (?, ?, 0)"),
                    {taglio, cliente}))
        return Esito::fallito(testo, db.lastError());
    // Tested apart from the holder row: a client who is already a holder still gets the mandate
    // record created if it is missing.
    const QVariant mandatoEsiste =
        db.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM Mandati WHERE ManMandato = ?)"), {codice}, &ok);
    if (!ok)
        return Esito::fallito(testo, db.lastError());
    const bool nuovo = mandatoEsiste.toInt() == 0;
    // These values match the defaults of RecMandato: plan "00", type "0", letter "F", zeros, and
    // blanks for empty texts. ManChiuso is not listed, so it takes the table's own default. A
    // change to one set of defaults needs the other changed too.
    if (nuovo
        && !db.exec(QStringLiteral(
                        "INSERT INTO Mandati (ManMandato, ManProdotto, ManPiano, ManTipo, ManScadenza, ManScadenzaImp,"
                        " ManRata, ManRataImp, ManPeriodo, ManTipoPeriodo, ManStato, ManISIN, ManEmissioneDat,"
                        " ManEmissioneImp, ManAcquistoDat, ManAcquistoImp, ManCedola, ManCommissioni, ManTassazione,"
                        " ManContraente, ManAssicurato, ManNote, ManSito, ManUId, ManPassWd, ManFrazionamento,"
                        " ManPercorso, ManDAS, ManMappa) VALUES (?, ' ', '00', '0', 0, 0, 0, 0, 0, 0, 0, ' ', 0, 0,"
                        " 0, 0, 0, 0, 0, ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', 'F')"),
                    {codice}))
        return Esito::fallito(testo, db.lastError());
    if (!t.commit())
        return Esito::fallito(testo, db.lastError());
    if (creato)
        *creato = nuovo;
    return Esito::riuscito();
}

} // namespace vestra
