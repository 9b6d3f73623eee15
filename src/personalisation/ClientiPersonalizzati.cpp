/*
 * Keeps the CliCkPersCli list: fills it from the limits, builds and runs the statement that shows
 * it, counts its outcomes and removes a client from it. RicreaElencoClientiPers must come first,
 * since the other routines work on the rows it leaves. Its blank flags and blank CliCheck are what
 * the filter, the counters and the reader take as "nothing found" and "not checked". A sort goes
 * through OrdineElencoPers, which SqlElencoClientiPers may update before LeggiElencoClientiPers
 * runs the text it returns. Failures come back as an Esito, with no exception thrown here.
 */
#include "personalisation/ClientiPersonalizzati.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include "platform/db/Database.h"
#include "platform/db/Transaction.h"

namespace vestra {

namespace {

// Fields of the grid's columns; column 11 has none.
const char* const kCampiColonne[] = {
    "CliCodice", "CliRagsoc", "CliIndirizzo", "CliCap", "CliProvincia", "CliLocalita",
    "CliOut4", "CliOut3", "CliOut2", "CliOut1", "CliOut0", "",
    "CliInvestito", "CliSaldo", "CliDifferenza", "CliDiffPerc", "CliPercPrfMin", "CliPercPrfMax", "CliCheck"};
// Taken from the array (19 entries, columns 0 to 18), so the range check below follows a column
// added at the end. A field's position is its grid column number: one inserted in the middle would
// also shift the flag columns 6 to 10 that SqlElencoClientiPers tests by number.
constexpr int kColonne = int(sizeof(kCampiColonne) / sizeof(kCampiColonne[0]));

} // namespace

// Each early return leaves the transaction uncommitted, which is what keeps the old list when the
// refill fails after the DELETE. EXISTS rather than a join gives a client with three rows of
// limits one row and not three. The flags get one blank and not an empty text or NULL, the value
// the outcome update also writes for "inside".
Esito RicreaElencoClientiPers()
{
    Transaction t;
    if (!t.active())
        return Esito::fallito(QStringLiteral("ERRORE IN AGGIORNAMENTO TABELLA CliCkPersCli"), db().lastError());
    if (!db().exec(QStringLiteral("DELETE FROM CliCkPersCli")))
        return Esito::fallito(QStringLiteral("ERRORE IN CANCELLAZIONE TABELLA CliCkPersCli"), db().lastError());
    // One row per client with limits, however many rows of limits it has.
    if (!db().exec(QStringLiteral(
            "INSERT INTO CliCkPersCli (CliCodice, CliRagsoc, CliIndirizzo, CliCap, CliLocalita, CliProvincia,"
            " CliOut2, CliOut1, CliOut0, CliOut3, CliOut4, CliCheck)"
            " SELECT CliCodice, CliRagsoc, CliIndirizzo, CliCap, CliLocalita, CliProvincia,"
            " ' ', ' ', ' ', ' ', ' ', ' '"
            " FROM Clienti WHERE EXISTS (SELECT 1 FROM PersPortafoglio WHERE PpCliente = Clienti.CliCodice)")))
        return Esito::fallito(QStringLiteral("ERRORE IN AGGIORNAMENTO TABELLA CliCkPersCli"), db().lastError());
    if (!t.commit())
        return Esito::fallito(QStringLiteral("ERRORE IN AGGIORNAMENTO TABELLA CliCkPersCli"), db().lastError());
    return Esito::riuscito();
}

// Two cases give the empty text: a number outside 0 to 18, and column 11, whose entry in the array
// is itself empty.
QString CampoColonnaElencoPers(int colonna)
{
    if (colonna < 0 || colonna >= kColonne)
        return QString();
    return QString::fromLatin1(kCampiColonne[colonna]);
}

// The caller must keep a valid field name in ordine.campo, as it goes into the statement as it
// stands whenever the column has no field. With campo "CliSaldo" and column 11 the list stays
// sorted on CliSaldo.
QString SqlElencoClientiPers(bool soloFuori, bool conAllocazione, OrdineElencoPers& ordine)
{
    const QString campo = CampoColonnaElencoPers(ordine.colonna);
    if (!campo.isEmpty())
        ordine.campo = campo;
    QString sql = QStringLiteral("SELECT * FROM CliCkPersCli ");
    // A flag must be greater than one blank to pass, so blank and NULL flags are both left out.
    // The conditions are joined by OR: one flag of the kinds asked for is enough.
    if (soloFuori) {
        QStringList f{QStringLiteral("CliOut0 > ' '"), QStringLiteral("CliOut1 > ' '"), QStringLiteral("CliOut2 > ' '")};
        if (conAllocazione)
            f << QStringLiteral("CliOut3 > ' '") << QStringLiteral("CliOut4 > ' '");
        sql += QStringLiteral("WHERE ") + f.join(QStringLiteral(" OR ")) + QLatin1Char(' ');
    }
    sql += QStringLiteral("ORDER BY ") + ordine.campo + (ordine.ascendente ? QStringLiteral(" ASC") : QStringLiteral(" DESC"));
    // Columns 6 to 10 are the CliOut fields, which hold a letter or a blank, so many clients tie;
    // the name puts them in a steady order, ascending whichever way the flag is sorted.
    if (ordine.colonna >= 6 && ordine.colonna <= 10)
        sql += QStringLiteral(", CliRagsoc ASC");
    return sql;
}

// Gives either the whole list or none of it: a read that breaks off halfway drops the clients
// already gathered, so a caller never takes a shortened list for the full one.
ElencoClientiPers LeggiElencoClientiPers(const QString& sql)
{
    ElencoClientiPers out;
    QSqlQuery q = db().query(sql);
    if (!q.isActive()) {
        out.esito = Esito::fallito(QStringLiteral("ERRORE IN LETTURA TABELLA CliCkPersCli"), db().lastError());
        return out;
    }
    // Keeps NULL apart from zero: after a rebuild the amounts are empty, which is not the same as
    // a checked client with a balance of 0.
    auto opz = [&](const char* campo) -> std::optional<double> {
        const QVariant v = q.value(QString::fromLatin1(campo));
        if (v.isNull())
            return std::nullopt;
        return v.toDouble();
    };
    while (q.next()) {
        ClientePers c;
        c.codice = q.value(QStringLiteral("CliCodice")).toInt();
        c.ragsoc = q.value(QStringLiteral("CliRagsoc")).toString();
        c.indirizzo = q.value(QStringLiteral("CliIndirizzo")).toString();
        c.cap = q.value(QStringLiteral("CliCap")).toString();
        c.localita = q.value(QStringLiteral("CliLocalita")).toString();
        c.provincia = q.value(QStringLiteral("CliProvincia")).toString();
        for (int i = 0; i < kTipiEsito; ++i)
            c.esiti[i] = q.value(QStringLiteral("CliOut%1").arg(i)).toString();
        c.check = q.value(QStringLiteral("CliCheck")).toString();
        c.investito = opz("CliInvestito");
        c.saldo = opz("CliSaldo");
        c.differenza = opz("CliDifferenza");
        c.diffPerc = opz("CliDiffPerc");
        c.percPrfMin = opz("CliPercPrfMin");
        c.percPrfMax = opz("CliPercPrfMax");
        out.clienti << c;
    }
    // next() returns false both at the end of the rows and on an error, so only the query's last
    // error tells the two apart.
    if (q.lastError().isValid()) {
        out.clienti.clear();
        out.esito = Esito::fallito(QStringLiteral("ERRORE IN LETTURA TABELLA CliCkPersCli"), testoErrore(q.lastError()));
    }
    return out;
}

// The loop reads by position: columns 0 to 4 must stay CliOut0 to CliOut4, matching the indexes of
// spunte, and column 5 CliCheck. A client counts once in fuori however many ticked kinds it has:
// flags "M" and "G" with both ticked make tipi 2 but add 1.
ConteggioEsiti ContaEsitiClienti(const std::array<bool, kTipiEsito>& spunte)
{
    ConteggioEsiti c;
    QSqlQuery q = db().query(QStringLiteral(
        "SELECT CliOut0, CliOut1, CliOut2, CliOut3, CliOut4, CliCheck FROM CliCkPersCli ORDER BY CliCodice"));
    if (!q.isActive()) {
        c.esito = Esito::fallito(QStringLiteral("ERRORE IN LETTURA TABELLA CliCkPersCli"), db().lastError());
    } else {
        while (q.next()) {
            int tipi = 0;
            for (int i = 0; i < kTipiEsito; ++i)
                if (spunte[i] && q.value(i).toString() > QStringLiteral(" "))
                    ++tipi;
            if (tipi > 0)
                ++c.fuori;
            ++c.totali;
            if (q.value(5).toString() == QStringLiteral("C"))
                ++c.analizzati;
        }
        if (q.lastError().isValid())
            c.esito = Esito::fallito(QStringLiteral("ERRORE IN LETTURA TABELLA CliCkPersCli"), testoErrore(q.lastError()));
    }
    // With 9 of 10 clients checked the filter is hidden, even if some are already outside. With 10
    // of 10 it is shown if fuori is above 0 and left alone otherwise, as it is for an empty list.
    if (c.analizzati < c.totali)
        c.filtroSoloFuori = ConteggioEsiti::Filtro::Nascondi;
    else if (c.fuori > 0)
        c.filtroSoloFuori = ConteggioEsiti::Filtro::Mostra;
    return c;
}

// posizione counts from 1. At 1 of 5 only the first image is disabled, at 5 of 5 only the last; a
// single row shown hides the panel but leaves the images to their own rules. Without scorri all
// three stay off.
NavigazioneClienti StatoNavigazioneClienti(bool scorri, int posizione, int totali, int righeMostrate)
{
    NavigazioneClienti n;
    n.pannello = scorri;
    n.primo = scorri;
    n.ultimo = scorri;
    if (scorri) {
        if (posizione == totali)
            n.ultimo = false;
        if (posizione == 1)
            n.primo = false;
        if (righeMostrate == 1)
            n.pannello = false;
    }
    return n;
}

// Both tables must go together: if the limits stayed, the next RicreaElencoClientiPers would put
// the client back in the list. A client with no rows in either table is no error, as a DELETE that
// matches nothing still succeeds.
Esito CancellaPersonalizzazione(int cliente)
{
    const QString msg = QStringLiteral("ERRORE IN CANCELLAZIONE PERSONALIZZAZIONE");
    Transaction t;
    if (!t.active())
        return Esito::fallito(msg, db().lastError());
    if (!db().exec(QStringLiteral("DELETE FROM CliCkPersCli WHERE CliCodice = ?"), {cliente})
        || !db().exec(QStringLiteral("DELETE FROM PersPortafoglio WHERE PpCliente = ?"), {cliente}))
        return Esito::fallito(msg, db().lastError());
    if (!t.commit())
        return Esito::fallito(msg, db().lastError());
    return Esito::riuscito();
}

QString DomandaCancellaPersonalizzazione(int cliente, const QString& nome)
{
    return QStringLiteral("CONFERMI LA CANCELLAZIONE DELLA PERSONALIZZAZIONE\nDEL CLIENTE ") + QString::number(cliente)
           + QStringLiteral(" - ") + nome.trimmed();
}

} // namespace vestra
