#pragma once
// The rows of the valuation work table MovimentiFinti, one per mandate
// valued. The client situation and the pension situation both write it
// (with meanings of their own for some fields, see the callers), through
// this one writer; the caller owns the transaction.
#include <QString>
#include <optional>

#include "platform/db/ScritturaVeloce.h"
#include "services/valuation/Valutazione.h"

namespace vestra {

struct RigaMovimentiFinti {
    double rLordo = 0, rNetto = 0;
    QString mandato, prodotto, descrizione;
    QString classe;                      // first character written
    double vLordo = 0, vNetto = 0, pLordo = 0, pNetto = 0;
    double tLordP = 0, tNettP = 0, tLordN = 0, tNettN = 0;
    double saldoIniziale = 0, effettivo = 0, indice = 0, quote = 0;
    QString categoria;
    QString gruppo;                      // first character written
    QString moneta;
    std::optional<double> cedole, saldo; // none: left Null
};

// The client situation's row of a valued mandate (the rate of return in
// FinRlordo, the average cost in FinIndice, the balance in FinSaldo).
RigaMovimentiFinti rigaSituazione(const MandatoValutato& m);

class ScrittoreMovimentiFinti
{
public:
    ScrittoreMovimentiFinti();
    bool ok() const { return w_.ok(); }
    // Appends the row with row number codice; false with motivo() on failure.
    bool scrivi(const RigaMovimentiFinti& r, int codice);
    QString motivo() const;

private:
    ScritturaVeloce w_;
};

} // namespace vestra
