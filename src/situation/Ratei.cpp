/*
 * Keeps at most one automatic accrual row per mandate in step with the period.
 * GeneraMovimentiCedola works out the accrual and the unit value, finds the mandate's slot in
 * StatoRatei, then swaps the old row for the new one in a transaction. The code held in the slot
 * is the only link to the row written last, so the state must last as long as the work table's
 * rows and be reset with them.
 */
#include "situation/Ratei.h"

#include "core/lookups/MovimentiCliente.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"
#include "platform/util/Format.h"
#include "services/Mandati.h"

namespace vestra {

int StatoRatei::PosizioneMandatoRateo(const QString& mandato)
{
    const QString m = mandato.trimmed();
    for (int i = 0; i < mandati_.size(); ++i) {
        // An empty text marks a free slot, claimed here so that the comparison below matches it at
        // once. After azzera the first mandate takes slot 0 and a second, different one is
        // appended as slot 1.
        if (mandati_[i].isEmpty())
            mandati_[i] = m;
        if (mandati_[i] == m)
            return i;
    }
    mandati_.append(m);
    codici_.append(0);
    return int(mandati_.size()) - 1;
}

Esito GeneraMovimentiCedola(const QString& mandato, const QString& prodotto, const ParametriRateo& p,
                            StatoRatei& stato)
{
    try {
        // A table name cannot be bound as a parameter and goes into the SQL text below, so it is
        // checked before any statement is built.
        if (!nomeTabellaValido(p.tabella))
            throw ErroreDati(QStringLiteral("NOME TABELLA MOVIMENTI NON VALIDO: %1").arg(p.tabella));
        const double rateo = UltimaCedola(mandato, p.dataDa, p.dataA, 1);
        double indice = 0;
        if (rateo > 0)
            indice = ValoreIndiceProdotto(prodotto, p.dataA, p.indici).valore;
        const int posizione = stato.PosizioneMandatoRateo(mandato);
        const int vecchio = stato.codice(posizione);
        // With no earlier row and nothing to write, no transaction is opened. When an earlier row
        // exists the run goes on even without an accrual, because that row still has to be
        // deleted.
        if (vecchio <= 0 && (rateo <= 0 || indice == 0))
            return Esito::riuscito();

        Transaction tr(db());
        if (!tr.active())
            throw ErroreDati(db().lastError());
        if (vecchio > 0 && !db().exec(QStringLiteral("DELETE FROM %1 WHERE MovCodice = ?").arg(p.tabella), {vecchio}))
            throw ErroreDati(db().lastError());
        int nuovo = 0;
        if (rateo > 0 && indice != 0) {
            nuovo = UltimoCodiceMovimentoLavoro(p.tabella);
            const QString euro = p.indici.codEuro;
            // Both currencies are the euro and the exchange rate is 1, so each amount is written
            // twice with the same value. An accrual of 125 at a unit value of 10.5 gives 11.905
            // units.
            if (!db().exec(QStringLiteral(
                    "INSERT INTO %1 (MovCodice, MovMandato, MovCausale, MovData, MovQuote, MovMonetaImp,"
                    " MovImportoMon, MovSpese, MovCommissioni, MovMonetaInd, MovIndiceMon, MovIndiceCmb,"
                    " MovImporto, MovIndice, MovTipo) VALUES (?, ?, ?, ?, ?, ?, ?, 0, 0, ?, ?, 1, ?, ?, 'R')")
                               .arg(p.tabella),
                           {nuovo, mandato, p.cauRateo, p.dataA, roundByFormat(rateo / indice, 3), euro, rateo, euro,
                            indice, rateo, indice}))
                throw ErroreDati(db().lastError());
        }
        if (!tr.commit())
            throw ErroreDati(db().lastError());
        // The slot changes only after the commit, so after a failure it still names the earlier
        // row. A code of 0 records that the mandate now has no automatic row.
        stato.setCodice(posizione, nuovo);
        return Esito::riuscito();
    } catch (const ErroreDati& e) {
        return Esito::fallito(QString(), e.testo());
    }
}

} // namespace vestra
