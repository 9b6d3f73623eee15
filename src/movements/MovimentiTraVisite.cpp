/*
 * Rebuilds the work table MovCliInd for one client and a range of days, then reads it back joined
 * with product and causal descriptions. The table is the only link between the two functions:
 * LeggiMovCliInd takes no client or dates and returns what the last successful CaricaMovCliInd
 * left, so the load has to come first. Both report database failures through an Esito with the
 * same heading.
 */
#include "movements/MovimentiTraVisite.h"

#include "core/db/Archivi.h"
#include "platform/db/Database.h"
#include "platform/db/LetturaVeloce.h"
#include "platform/db/Transaction.h"

namespace vestra {

Esito CaricaMovCliInd(const QString& tabellaMovimenti, int cliente, int dataDa, int dataA)
{
    const QString& m = tabellaMovimenti;
    // The name is put into the SQL text, where it cannot be bound, so it is checked before
    // anything is deleted.
    if (!TabellaMovimentiValida(m))
        return Esito::fallito(kErroreMovCliInd, m);
    Database& d = db();
    // Emptying and filling share this transaction: a return before the commit keeps the previous
    // rows.
    Transaction tr(d);
    if (!tr.active() || !d.exec(QStringLiteral("DELETE FROM MovCliInd")))
        return Esito::fallito(kErroreMovCliInd, d.lastError());
    // A movement may match several holder rows of its mandate (the client's
    // own and one naming him as real holder): it is copied once.
    const QString colonne = QStringLiteral(
        "MovCodice, MovMandato, MovCausale, MovData, MovImporto, MovMonetaImp, MovImportoMon, MovSpese, MovCommissioni, "
        "MovQuote, MovIndice, MovMonetaInd, MovIndiceMon, MovIndiceCmb, MovTipo, MovPerc1, MovPerc2, MovRapporto, "
        "MovProdotto, MovDataBc, MovSaldo");
    // One column list serves both the INSERT and the SELECT, so the values line up by position.
    // EXISTS only tests for a holder row and so does not multiply the movements.
    const QString sql =
        QStringLiteral("INSERT INTO MovCliInd (%2) SELECT %2 FROM %1 INNER JOIN Mandati ON %1.MovMandato = Mandati.ManMandato"
                       " WHERE %1.MovData BETWEEN ? AND ?"
                       " AND EXISTS (SELECT 1 FROM Cointestatari WHERE Cointestatari.CoMandato = %1.MovMandato"
                       " AND (Cointestatari.CoCliente = ? OR Cointestatari.CoIntestato = ?))"
                       " ORDER BY %1.MovData, %1.MovCodice")
            .arg(m, colonne);
    // The client is bound twice, as holder and as real holder; the commit is tried only after the
    // insert has succeeded.
    if (!d.exec(sql, {dataDa, dataA, cliente, cliente}) || !tr.commit())
        return Esito::fallito(kErroreMovCliInd, d.lastError());
    return Esito::riuscito();
}

QVector<RigaMovCliInd> LeggiMovCliInd(Esito* esito)
{
    QVector<RigaMovCliInd> righe;
    LetturaVeloce q(db(),
                    QStringLiteral("SELECT MovCliInd.MovCodice, MovCliInd.MovMandato, TabProdotti.Descrizione, "
                                   "MovCliInd.MovData, TabCausali.Segno, MovCliInd.MovImporto, MovCliInd.MovIndice, "
                                   "MovCliInd.MovQuote, TabCausali.Descrizione, MovCliInd.MovSpese, "
                                   "MovCliInd.MovCommissioni, MovCliInd.MovMonetaImp, MovCliInd.MovImportoMon, "
                                   "MovCliInd.MovTipo"
                                   " FROM ((MovCliInd INNER JOIN Mandati ON MovCliInd.MovMandato = Mandati.ManMandato)"
                                   " INNER JOIN TabProdotti ON Mandati.ManProdotto = TabProdotti.Codice)"
                                   " INNER JOIN TabCausali ON MovCliInd.MovCausale = TabCausali.Codice"
                                   " ORDER BY MovCliInd.MovData, MovCliInd.MovCodice"));
    while (q.next()) {
        RigaMovCliInd r;
        r.codice = q.integer(0);
        r.mandato = q.text(1);
        r.prodotto = q.text(2);
        // The day is read as a real and cut to a whole number, which drops any fraction.
        r.data = int(q.real(3));
        r.segno = q.text(4);
        r.importo = q.real(5);
        r.indice = q.real(6);
        r.quote = q.real(7);
        r.causale = q.text(8);
        r.spese = q.real(9);
        r.commissioni = q.real(10);
        r.monetaImporto = q.text(11);
        r.importoMon = q.real(12);
        r.tipo = q.text(13);
        righe.push_back(r);
    }
    if (esito)
        *esito = q.ok() ? Esito::riuscito() : Esito::fallito(kErroreMovCliInd, q.error());
    // Rows read before a failure are dropped. A caller that passes no esito cannot tell a failure
    // from an empty table.
    if (!q.ok())
        righe.clear();
    return righe;
}

} // namespace vestra
