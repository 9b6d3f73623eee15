/*
 * Confirms, deletes and reassigns mandates together with their holder links in Cointestatari, and
 * lists the mandates of a client. Commands made of several writes open a Transaction and commit as
 * their last step, so each early return on failure skips the commit. CancellaDatiMandato is the
 * exception: it opens none and relies on its caller, as EliminaMandato does. Failures come back as
 * an Esito, as false with a text, or as a step number from CancellaMandatiCliente, while the two
 * list readers throw ErroreDati. The movements table name is put into the SQL text, so it has to
 * pass TabellaMovimentiValida first.
 */
#include "mandates/ComandiMandato.h"

#include <QSqlQuery>
#include <iterator>

#include "core/db/Archivi.h"
#include "core/db/RigheMandato.h"
#include "mandates/ScritturaRecord.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"
#include "platform/util/Convert.h"

namespace vestra {

namespace {

Esito fallimento(const QString& testo, const QString& motivo)
{
    return Esito::fallito(testo, motivo);
}

// "testo: motivo" from fallito() split back into the message and the reason.
Esito daErrore(const QString& errore)
{
    // The first ": " is the split point, so "ERRORE IN CANCELLAZIONE MANDATO 12: locked" becomes
    // the message up to 12 and the reason "locked". Without a separator the whole text is the
    // message.
    const int sep = errore.indexOf(QStringLiteral(": "));
    if (sep < 0)
        return Esito::fallito(errore);
    return Esito::fallito(errore.left(sep), errore.mid(sep + 2));
}

// The mandates of the client that no other client holds.
const char* kSoloDelCliente =
    "SELECT c.CoMandato FROM Cointestatari c WHERE c.CoCliente = ? AND NOT EXISTS"
    " (SELECT 1 FROM Cointestatari o WHERE o.CoMandato = c.CoMandato AND o.CoCliente <> ?)";

} // namespace

// Writes the holder link, the plan rows if requested, the mandate record and, where needed, the
// coupons, all under the same trimmed code and one outer transaction.
Esito ConfermaMandato(const RichiestaConferma& r)
{
    const QString codice = r.record.mandato.trimmed();
    const QString testo = QStringLiteral("Errore in scrittura: operazione impossibile");
    Database& db = Database::current();
    Transaction t(db);
    if (!t.active())
        return fallimento(testo, db.lastError());
    QString errore;
    if (!ScriviCointestatario(codice, r.cliente, r.intestato, &errore, r.scriviIntestato))
        return fallimento(testo, errore);
    bool pianoCompleto = false;
    if (r.scriviRighe && !SalvaRighePac(codice, r.righe, &pianoCompleto, &errore))
        return fallimento(testo, errore);
    // Works on a copy because the request is const and both the code and frazionamento are
    // replaced before writing.
    RecMandato m = r.record;
    m.mandato = codice;
    try {
        const std::optional<RecMandato> esistente = LeggiRecMandato(codice);
        // The caller's frazionamento is ignored: the stored value is carried over, and a mandate
        // not yet stored gets an empty one.
        m.frazionamento = esistente ? esistente->frazionamento : QString();
    } catch (const ErroreDati& e) {
        return fallimento(testo, e.testo());
    }
    if (!ScriviRecMandato(m, &errore, r.colonne))
        return fallimento(testo, errore);
    // The schedule is generated only for a mandate without coupon rows. GeneraCedole with da = 0
    // deletes the rows from day 0 on and inserts state 1, so running it at each confirmation would
    // lose coupons already in state 2 or 3.
    if (r.cedole) {
        int righe = 0;
        try {
            righe = ContaCedole(codice);
        } catch (const ErroreDati& e) {
            return fallimento(testo, e.testo());
        }
        if (righe == 0) {
            // GeneraCedole opens its own Transaction on the same database while t is still open,
            // so this call depends on Transaction working when nested.
            const Esito e = GeneraCedole(codice, 0, *r.cedole);
            if (!e)
                return fallimento(testo, e.testo());
        }
    }
    if (!t.commit())
        return fallimento(testo, db.lastError());
    return Esito::riuscito();
}

// Opens no transaction: if a later delete fails, the earlier ones have already run, and undoing
// them is up to the caller.
bool CancellaDatiMandato(const QString& mandato, const QString& tabellaMovimenti, QString* errore)
{
    const QString codice = mandato.trimmed();
    const QString testo = QStringLiteral("ERRORE IN CANCELLAZIONE MANDATO %1").arg(codice);
    // A table name cannot be bound as a parameter, so it is checked here before arg() puts it into
    // the statement.
    if (!TabellaMovimentiValida(tabellaMovimenti))
        return fallito(errore, testo, QStringLiteral("tabella movimenti non valida: ") + tabellaMovimenti);
    Database& db = Database::current();
    if (!db.exec(QStringLiteral("DELETE FROM %1 WHERE MovMandato = ?").arg(tabellaMovimenti), {codice}))
        return fallito(errore, testo, db.lastError());
    QString motivo;
    // The helper takes the condition as SQL text with its bound values: "= ?" for one mandate
    // here, an IN subquery in CancellaMandatiCliente.
    if (!CancellaRigheMandati(db, QStringLiteral("= ?"), {codice}, &motivo))
        return fallito(errore, testo, motivo);
    for (const QString& sql : {QStringLiteral("DELETE FROM Mandati WHERE ManMandato = ?"),
                               QStringLiteral("DELETE FROM Cointestatari WHERE CoMandato = ?")})
        if (!db.exec(sql, {codice}))
            return fallito(errore, testo, db.lastError());
    return true;
}

Esito EliminaMandato(const QString& mandato, const QString& tabellaMovimenti, QString* prodotto,
                     bool* prodottoLibero)
{
    const QString codice = mandato.trimmed();
    const QString testo = QStringLiteral("ERRORE IN CANCELLAZIONE MANDATO %1").arg(codice);
    // Both outputs are reset at the start and filled only after the commit, so a failure leaves an
    // empty product and false.
    if (prodotto)
        prodotto->clear();
    if (prodottoLibero)
        *prodottoLibero = false;
    Database& db = Database::current();
    Transaction t(db);
    if (!t.active())
        return fallimento(testo, db.lastError());
    bool ok = false;
    // The product code has to be read before the deletion, which removes the Mandati row that
    // holds it.
    const QString codiceProdotto =
        ValoreTesto(db.scalar(QStringLiteral("SELECT ManProdotto FROM Mandati WHERE ManMandato = ?"), {codice}, &ok),
                    QString())
            .trimmed();
    if (!ok)
        return fallimento(testo, db.lastError());
    QString errore;
    if (!CancellaDatiMandato(codice, tabellaMovimenti, &errore))
        return daErrore(errore);
    // The check runs after the deletion, so it sees only other mandates: if this was the last one
    // with the product, EXISTS gives 0 and libero becomes true. A mandate without a product code
    // leaves it false.
    bool libero = false;
    if (!codiceProdotto.isEmpty()) {
        const QVariant usato = db.scalar(
            QStringLiteral("SELECT EXISTS (SELECT 1 FROM Mandati WHERE ManProdotto = ?)"), {codiceProdotto}, &ok);
        if (!ok)
            return fallimento(testo, db.lastError());
        libero = usato.toInt() == 0;
    }
    if (!t.commit())
        return fallimento(testo, db.lastError());
    if (prodotto)
        *prodotto = codiceProdotto;
    if (prodottoLibero)
        *prodottoLibero = libero;
    return Esito::riuscito();
}

// Does not check whether a mandate still uses the product; prodottoLibero from EliminaMandato
// gives the caller that answer.
Esito EliminaProdottoMandato(const QString& prodotto)
{
    const QString codice = prodotto.trimmed();
    const QString testo = QStringLiteral("ERRORE IN CANCELLAZIONE PRODOTTO %1").arg(codice);
    Database& db = Database::current();
    Transaction t(db);
    if (!t.active())
        return fallimento(testo, db.lastError());
    if (!db.exec(QStringLiteral("DELETE FROM TabMultiPartner WHERE MpProdotto = ?"), {codice})
        || !db.exec(QStringLiteral("DELETE FROM TabProdotti WHERE Codice = ?"), {codice}))
        return fallimento(testo, db.lastError());
    if (!t.commit())
        return fallimento(testo, db.lastError());
    return Esito::riuscito();
}

// Removes only the link between client and mandate. The mandate, its movements and its coupons
// stay, even if this was its last holder.
Esito ScollegaIntestatario(const QString& mandato, int cliente)
{
    const QString codice = mandato.trimmed();
    Database& db = Database::current();
    if (!db.exec(QStringLiteral("DELETE FROM Cointestatari WHERE CoMandato = ? AND CoCliente = ?"), {codice, cliente}))
        return fallimento(QStringLiteral("ERRORE IN CANCELLAZIONE COINTESTATARIO %1").arg(codice), db.lastError());
    return Esito::riuscito();
}

QVector<MandatoIntestatario> MandatiDelCliente(int cliente)
{
    // The inner joins leave out a link whose mandate has no row in Mandati or whose product has no
    // row in TabProdotti.
    QSqlQuery q = Database::current().query(
        QStringLiteral("SELECT c.CoMandato, p.Codice, p.Descrizione FROM Cointestatari c"
                       " INNER JOIN Mandati m ON m.ManMandato = c.CoMandato"
                       " INNER JOIN TabProdotti p ON p.Codice = m.ManProdotto"
                       " WHERE c.CoCliente = ? ORDER BY c.CoMandato"),
        {cliente});
    if (!q.isActive())
        throw ErroreDati(QStringLiteral("ERRORE IN LETTURA MANDATI DEL CLIENTE %1").arg(cliente));
    QVector<MandatoIntestatario> righe;
    while (q.next())
        righe.append({ValoreTesto(q.value(0), QString()).trimmed(), ValoreTesto(q.value(1), QString()).trimmed(),
                      ValoreTesto(q.value(2), QString()).trimmed()});
    return righe;
}

QString RigaMandatoIntestatario(const MandatoIntestatario& m, int n)
{
    // The true argument also cuts longer texts, which keeps the columns aligned: with n = 5,
    // mandate "12" and product "FND1" give "12", three spaces, "-FND1", five spaces, "-" and the
    // description. Only the description has a free length.
    return m.mandato.leftJustified(n, QLatin1Char(' '), true) + QLatin1Char('-')
        + m.prodotto.leftJustified(9, QLatin1Char(' '), true) + QLatin1Char('-') + m.descrizione;
}

Esito SpostaMandati(int cliente1, int cliente2, const QStringList& da1a2, const QStringList& da2a1)
{
    const QString testo = QStringLiteral("ERRORI IN FASE DI AGGIORNAMENTO");
    // With nothing to move, the clients' categories are left alone too.
    if (da1a2.isEmpty() && da2a1.isEmpty())
        return Esito::riuscito();
    Database& db = Database::current();
    Transaction t(db);
    if (!t.active())
        return fallimento(testo, db.lastError());
    // Moves each mandate's link from client da to client a. It returns false at the first failed
    // statement, and the caller then reads the reason from db.lastError(), so no other statement
    // may run in between.
    auto sposta = [&](const QStringList& mandati, int da, int a) {
        for (const QString& m : mandati) {
            const QString codice = m.trimmed();
            if (!db.exec(QStringLiteral("DELETE FROM Cointestatari WHERE CoMandato = ? AND CoCliente = ?"),
                         {codice, da}))
                return false;
            bool ok = false;
            // The receiving client may already be a holder of the mandate. The existing row is
            // then kept with its CoIntestato and CoChiuso, and no second link is added. A new row
            // starts with 0 and a blank instead of the values of the deleted one.
            const QVariant c = db.scalar(
                QStringLiteral("SELECT EXISTS (SELECT 1 FROM Cointestatari WHERE CoMandato = ? AND CoCliente = ?)"),
                {codice, a}, &ok);
            if (!ok)
                return false;
            if (c.toInt() == 0
                && !db.exec(QStringLiteral("INSERT INTO Cointestatari (CoMandato, CoCliente, CoIntestato, CoChiuso)"
                                           " VALUES (?, ?, 0, ' ')"),
                            {codice, a}))
                return false;
        }
        return true;
    };
    if (!sposta(da1a2, cliente1, cliente2) || !sposta(da2a1, cliente2, cliente1))
        return fallimento(testo, db.lastError());
    // Must follow both moves, since it looks at the links that remain. A client with at least one
    // link gets an empty category and one with none gets 'ZZZZZ', whatever was there before. The
    // client is bound twice, for the subquery and for the WHERE.
    for (int cliente : {cliente1, cliente2})
        if (!db.exec(QStringLiteral("UPDATE Clienti SET CliCategoria = CASE WHEN EXISTS"
                                    " (SELECT 1 FROM Cointestatari WHERE CoCliente = ?) THEN '' ELSE 'ZZZZZ' END"
                                    " WHERE CliCodice = ?"),
                     {cliente, cliente}))
            return fallimento(testo, db.lastError());
    if (!t.commit())
        return fallimento(testo, db.lastError());
    return Esito::riuscito();
}

QVector<MandatoMovimenti> MandatiConMovimenti(int cliente, const QString& tabellaMovimenti)
{
    const QString errore = QStringLiteral("ERRORE IN LETTURA MANDATI DEL CLIENTE %1").arg(cliente);
    if (!TabellaMovimentiValida(tabellaMovimenti))
        throw ErroreDati(errore);
    // Counting in a subquery keeps mandates without movements in the list with a count of 0; an
    // inner join on the movements would drop them.
    QSqlQuery q = Database::current().query(
        QStringLiteral("SELECT c.CoMandato, (SELECT COUNT(*) FROM %1 m WHERE m.MovMandato = c.CoMandato)"
                       " FROM Cointestatari c WHERE c.CoCliente = ? ORDER BY c.CoMandato")
            .arg(tabellaMovimenti),
        {cliente});
    if (!q.isActive())
        throw ErroreDati(errore);
    QVector<MandatoMovimenti> righe;
    while (q.next())
        righe.append({ValoreTesto(q.value(0), QString()), q.value(1).toInt()});
    return righe;
}

EsitoCancellazioneCliente CancellaMandatiCliente(int cliente, const QString& tabellaMovimenti)
{
    EsitoCancellazioneCliente e;
    Database& db = Database::current();
    // Reported as step 1, the movements step, with its own text because no statement has run that
    // could have set a database error.
    if (!TabellaMovimentiValida(tabellaMovimenti)) {
        e.passo = 1;
        e.errore = QStringLiteral("tabella movimenti non valida: ") + tabellaMovimenti;
        return e;
    }
    Transaction t(db);
    // Takes the reason from the database's last error, so it has to be called straight after the
    // statement that failed.
    auto ferma = [&](int passo) {
        e.passo = passo;
        e.errore = db.lastError();
        return e;
    };
    if (!t.active())
        return ferma(1);
    // The subquery has two placeholders, both for the same client, hence the repeated value in
    // each call. A mandate held by clients 10 and 20 is not selected when 10 is deleted, so its
    // data stay for 20. It reads Cointestatari anew in each delete, so removing the holder rows
    // earlier would make it find nothing.
    const QString soli = QString::fromLatin1(kSoloDelCliente);
    // Movements first (step 1), then what is kept per mandate (plan rows,
    // coupons, pension figures) and the mandate itself (step 2); the holder
    // rows last (step 3).
    if (!db.exec(QStringLiteral("DELETE FROM %1 WHERE MovMandato IN (%2)").arg(tabellaMovimenti, soli),
                 {cliente, cliente}))
        return ferma(1);
    QString motivo;
    // Does not use ferma, because the helper returns its reason in motivo.
    if (!CancellaRigheMandati(db, QStringLiteral("IN (%1)").arg(soli), {cliente, cliente}, &motivo)) {
        e.passo = 2;
        e.errore = motivo;
        return e;
    }
    if (!db.exec(QStringLiteral("DELETE FROM Mandati WHERE ManMandato IN (%1)").arg(soli), {cliente, cliente}))
        return ferma(2);
    // Covers all of the client's links, including those to shared mandates, which keep their other
    // holders.
    if (!db.exec(QStringLiteral("DELETE FROM Cointestatari WHERE CoCliente = ?"), {cliente}))
        return ferma(3);
    // A failed commit is reported as step 3, though it concerns the whole deletion.
    if (!t.commit())
        return ferma(3);
    return e;
}

// Turns the passo set by CancellaMandatiCliente into the message to show; a value outside 1 to 3
// gives an empty string.
QString MessaggioCancellazioneCliente(int passo)
{
    switch (passo) {
    case 1:
        return QStringLiteral("Errore in cancellazione dei Movimenti");
    case 2:
        return QStringLiteral("Errore in cancellazione dei Mandati");
    case 3:
        return QStringLiteral("Errore in cancellazione dei Cointestatari");
    default:
        return QString();
    }
}

} // namespace vestra
