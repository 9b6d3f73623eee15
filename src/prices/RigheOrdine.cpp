/*
 * Prepares Indici for the unit-value window: adds the missing ordering rows and removes values
 * typed by hand for products that are not securities. PreparaRigheOrdine first only reads,
 * collecting the products without rows and asking whether there is anything to delete. It opens a
 * transaction only if one of the two has work and the table can be written. The insertions and the
 * deletion are then committed together.
 */
#include "prices/RigheOrdine.h"

#include <QSqlError>
#include <QSqlQuery>

#include "core/lookups/TipoCategoria.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"
#include "platform/util/Convert.h"
#include "prices/ElencoIndici.h"

namespace vestra {

namespace {

// A 13-character code ending in a lower-case "b" or "z" shares the values
// (and the ordering row) of its first twelve characters.
QString codiceOrdine(QString c)
{
    // The test is case-sensitive: "ABCDEFGHIJKLb" becomes "ABCDEFGHIJKL", while the same code
    // ending in "B" stays whole.
    if (c.size() == 13 && (c.endsWith(QLatin1Char('b')) || c.endsWith(QLatin1Char('z'))))
        c.chop(1);
    return c;
}

} // namespace

EsitoRigheOrdine PreparaRigheOrdine(int chiamante, const QString& codEuro)
{
    EsitoRigheOrdine e;
    Database& d = db();
    // Clears both counts, so that a failure after some insertions does not report rows that were
    // never committed. It must be called right after the step that failed, since it takes the
    // database's last error.
    const auto fallito = [&](const QString& cosa) {
        e.esito = Esito::fallito(cosa, d.lastError());
        e.aggiunte = 0;
        e.cancellati = 0;
        return e;
    };

    QSqlQuery q = d.query(
        QStringLiteral("SELECT TabProdotti.Codice, TabProdotti.Moneta"
                       " FROM TabCategorie INNER JOIN TabProdotti ON TabCategorie.Codice = TabProdotti.Categoria"
                       " WHERE %1 = ? AND TabProdotti.NoIndici <> 1"
                       " AND NOT EXISTS (SELECT 1 FROM Indici WHERE Indici.IndProdotto = TabProdotti.Codice)")
            .arg(sqlTipoCategoria()),
        {chiamante == kIndiciDaSituazione ? QStringLiteral("T") : QStringLiteral("N")});
    if (!q.isActive())
        return fallito(QStringLiteral("ERRORE IN LETTURA DEI PRODOTTI SENZA INDICI"));
    struct Nuovo {
        QString codice, moneta;
    };
    // The rows are copied out first, so that the query on Indici is finished before Indici is
    // written.
    std::vector<Nuovo> nuovi;
    while (q.next()) {
        const QString moneta = q.value(1).toString();
        // A product without a currency gets the euro code handed in by the caller.
        nuovi.push_back({codiceOrdine(q.value(0).toString()), moneta.trimmed().isEmpty() ? codEuro : moneta});
    }
    if (q.lastError().isValid())
        return fallito(QStringLiteral("ERRORE IN LETTURA DEI PRODOTTI SENZA INDICI"));
    q.finish();

    // The existence test and the DELETE share this text, so they cannot disagree on which rows are
    // meant. It does not depend on chiamante: either kind of opening removes them.
    const QString fissi = QStringLiteral(
        " FROM Indici WHERE IndData = ? AND IndProdotto IN"
        " (SELECT TabProdotti.Codice FROM TabCategorie INNER JOIN TabProdotti"
        " ON TabCategorie.Codice = TabProdotti.Categoria WHERE %1 <> 'T')").arg(sqlTipoCategoria());
    bool letto = false;
    const QVariant daCancellare =
        d.scalar(QStringLiteral("SELECT EXISTS (SELECT 1") + fissi + QLatin1Char(')'), {kGiornoValoreFisso}, &letto);
    if (!letto || !daCancellare.isValid())
        return fallito(QStringLiteral("ERRORE IN CANCELLAZIONE DEGLI INDICI FISSI"));
    // Nothing is written when there is nothing to put right, nor where the
    // values cannot be written (a book opened for consultation): the window
    // then lists what is stored.
    if ((nuovi.empty() && daCancellare.toInt() == 0) || d.isTableReadOnly(QStringLiteral("Indici")))
        return e;

    Transaction tr(d);
    if (!tr.active())
        return fallito(QStringLiteral("ERRORE IN APERTURA ARCHIVIO INDICI"));
    // Day 2 marks the ordering row, and 999999999 puts it after the positions counted from 1 that
    // SalvaOrdineProdotti stores. The query above looks for the full product code, so a product
    // whose code was shortened can come up again although its row exists. NOT EXISTS then prevents
    // a second row, also when codes ending in "b" and "z" shorten to the same twelve characters.
    const QString inserisci = QStringLiteral(
        "INSERT INTO Indici (IndProdotto, IndData, IndValore, IndMoneta, IndValoreMon)"
        " SELECT ?, 2, 999999999, ?, 0"
        " WHERE NOT EXISTS (SELECT 1 FROM Indici WHERE IndProdotto = ? AND IndData = 2)");
    for (const Nuovo& n : nuovi) {
        int fatte = 0;
        if (!d.exec(inserisci, {n.codice, n.moneta, n.codice}, &fatte))
            return fallito(QStringLiteral("ERRORE IN SCRITTURA DELLE RIGHE DI ORDINAMENTO"));
        e.aggiunte += fatte;
    }

    if (!d.exec(QStringLiteral("DELETE") + fissi, {kGiornoValoreFisso}, &e.cancellati))
        return fallito(QStringLiteral("ERRORE IN CANCELLAZIONE DEGLI INDICI FISSI"));
    if (!tr.commit())
        return fallito(QStringLiteral("ERRORE IN SCRITTURA DELLE RIGHE DI ORDINAMENTO"));
    return e;
}

} // namespace vestra
