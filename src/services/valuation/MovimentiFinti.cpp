/*
 * Appends rows to the work table through one insert statement that the writer holds for its whole
 * life. A caller fills a RigaMovimentiFinti, for which rigaSituazione does the mapping from a
 * valued mandate, passes it to scrivi with a row number and asks motivo for the reason when that
 * returns false. Values reach their columns by position alone, so the column list and the bind
 * calls must keep the same order.
 */
#include "services/valuation/MovimentiFinti.h"

#include "platform/db/Database.h"

namespace vestra {

namespace {
// A column added here needs a placeholder and a bind at the same position in scrivi.
const QString kInserisci = QStringLiteral(
    "INSERT INTO MovimentiFinti (FinRlordo, FinRNetto, FinCodice, FinMandato, FinProdottoCod, FinProdottoDes,"
    " FinBuoniCattivi, FinVLordo, FinVNetto, FinPLordo, FinPNetto, FinTLordP, FinTNettP, FinTLordN, FinTNettN,"
    " FinSaldoI, FinEffett, FinIndice, FinQuote, FinCategoria, FinGruppo, FinMoneta, FinCedole, FinSaldo)"
    " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
} // namespace

RigaMovimentiFinti rigaSituazione(const MandatoValutato& m)
{
    RigaMovimentiFinti r;
    r.rLordo = m.tir;
    // The net field carries sommaX, not a second rate of return.
    r.rNetto = m.sommaX;
    r.mandato = m.mandato;
    r.prodotto = m.prodotto;
    r.descrizione = m.descrizione;
    r.classe = m.classe;
    r.vLordo = m.versatoLordo;
    r.vNetto = m.versatoNetto;
    r.pLordo = m.prelevatoLordo;
    r.pNetto = m.prelevatoNetto;
    r.tLordP = m.trasferitoPLordo;
    r.tNettP = m.trasferitoPNetto;
    r.tLordN = m.trasferitoNLordo;
    r.tNettN = m.trasferitoNNetto;
    r.saldoIniziale = m.saldoIniziale;
    r.effettivo = m.investitoEffettivo;
    r.indice = m.costoMedio;
    r.quote = m.quote;
    r.categoria = m.categoria;
    r.gruppo = m.gruppo;
    r.moneta = m.moneta;
    r.cedole = m.cedole;
    r.saldo = m.saldo;
    return r;
}

ScrittoreMovimentiFinti::ScrittoreMovimentiFinti() : w_(db(), kInserisci, ScritturaVeloce::Conservata::Si) {}

bool ScrittoreMovimentiFinti::scrivi(const RigaMovimentiFinti& r, int codice)
{
    // Positions count from 0: codice, the third column, is bound at 2.
    int i = 0;
    w_.bind(i++, r.rLordo);
    w_.bind(i++, r.rNetto);
    w_.bind(i++, codice);
    w_.bind(i++, r.mandato);
    w_.bind(i++, r.prodotto);
    w_.bind(i++, r.descrizione);
    // A longer text is cut to its first character, "AB" to "A"; an empty one stays empty.
    w_.bind(i++, r.classe.left(1));
    w_.bind(i++, r.vLordo);
    w_.bind(i++, r.vNetto);
    w_.bind(i++, r.pLordo);
    w_.bind(i++, r.pNetto);
    w_.bind(i++, r.tLordP);
    w_.bind(i++, r.tNettP);
    w_.bind(i++, r.tLordN);
    w_.bind(i++, r.tNettN);
    w_.bind(i++, r.saldoIniziale);
    w_.bind(i++, r.effettivo);
    w_.bind(i++, r.indice);
    w_.bind(i++, r.quote);
    w_.bind(i++, r.categoria);
    w_.bind(i++, r.gruppo.left(1));
    w_.bind(i++, r.moneta);
    // Null keeps a missing amount distinct from a real 0. Both branches advance the index, so
    // cedole takes position 22 and saldo 23 either way.
    if (r.cedole)
        w_.bind(i++, *r.cedole);
    else
        w_.bindNull(i++);
    if (r.saldo)
        w_.bind(i++, *r.saldo);
    else
        w_.bindNull(i++);
    return w_.run();
}

QString ScrittoreMovimentiFinti::motivo() const
{
    // The engine's own message is preferred; the writer's error text stands in when the engine
    // gave none.
    return w_.engineMessage().isEmpty() ? w_.error() : w_.engineMessage();
}

} // namespace vestra
