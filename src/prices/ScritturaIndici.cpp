/*
 * Writes the typed unit values and the order of the products to Indici. Each of the two functions
 * opens a transaction, prepares one statement, runs it once per item and commits last, so a return
 * on an error before that leaves the work uncommitted. SalvaIndici also works out the euro value
 * of each item, while SalvaOrdineProdotti touches only the ordering rows of day 2, which
 * PreparaRigheOrdine creates.
 */
#include "prices/ScritturaIndici.h"

#include "platform/db/Database.h"
#include "platform/db/ScritturaVeloce.h"
#include "platform/db/Transaction.h"
#include "platform/util/Format.h"

namespace vestra {

EsitoSalvaIndici SalvaIndici(const QVector<IndiceDaSalvare>& valori, int giorno, const OpzioniIndici& opzioni)
{
    EsitoSalvaIndici e;
    Database& d = db();
    Transaction tr(d);
    if (!tr.active()) {
        e.esito = Esito::fallito(QStringLiteral("Errore in aggiornamento indici:"), d.lastError());
        return e;
    }
    // The conflict clause needs a unique key on product and day. With it, saving the same day
    // twice changes the row instead of adding another.
    const QString sql = QStringLiteral(
        "INSERT INTO Indici (IndProdotto, IndData, IndMoneta, IndValoreMon, IndValore) VALUES (?, ?, ?, ?, ?)"
        " ON CONFLICT (IndProdotto, IndData) DO UPDATE SET IndMoneta = excluded.IndMoneta,"
        " IndValoreMon = excluded.IndValoreMon, IndValore = excluded.IndValore");
    try {
        ScritturaVeloce st(d, sql);
        if (!st.ok())
            throw ErroreDati(st.error());
        for (const IndiceDaSalvare& v : valori) {
            const double cambio = CambioAllaData(v.moneta, giorno, opzioni).valore;
            // The rate counts units of the currency for one euro, hence the division: 110 at 1.1
            // gives 100, and 10 at 3 gives 3.333333.
            const double euro = cambio > 0 ? roundByFormat(v.valore / cambio, 6) : v.valore;
            st.bind(0, v.codice);
            st.bind(1, giorno);
            st.bind(2, v.moneta);
            st.bind(3, v.valore);
            st.bind(4, euro);
            if (!st.run())
                throw ErroreDati(st.error());
            ++e.scritti;
        }
    } catch (const ErroreDati& x) {
        // The rows counted so far were not committed, so none may be reported as written.
        e.scritti = 0;
        e.esito = Esito::fallito(QStringLiteral("Errore in aggiornamento indici:"), x.testo());
        return e;
    }
    if (!tr.commit()) {
        e.scritti = 0;
        e.esito = Esito::fallito(QStringLiteral("Errore in aggiornamento indici:"), d.lastError());
    }
    return e;
}

Esito SalvaOrdineProdotti(const QStringList& codici)
{
    Database& d = db();
    Transaction tr(d);
    if (!tr.active())
        return Esito::fallito(QStringLiteral("ERRORE IN SALVATAGGIO DELL'ORDINAMENTO"), d.lastError());
    ScritturaVeloce st(d, QStringLiteral("UPDATE Indici SET IndValore = ? WHERE IndProdotto = ? AND IndData = 2"));
    if (!st.ok())
        return Esito::fallito(QStringLiteral("ERRORE IN SALVATAGGIO DELL'ORDINAMENTO"), st.error());
    for (int i = 0; i < codici.size(); ++i) {
        // The position comes from the place in the list, so a code without an ordering row still
        // uses up its number: if the second of three has none, the others get 1 and 3.
        st.bind(0, i + 1);
        st.bind(1, codici[i]);
        if (!st.run())
            return Esito::fallito(QStringLiteral("ERRORE IN SALVATAGGIO DELL'ORDINAMENTO"), st.error());
    }
    if (!tr.commit())
        return Esito::fallito(QStringLiteral("ERRORE IN SALVATAGGIO DELL'ORDINAMENTO"), d.lastError());
    return Esito::riuscito();
}

} // namespace vestra
