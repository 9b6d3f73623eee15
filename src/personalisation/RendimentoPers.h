#pragma once
// The annual yield of the portfolio check: the stepping solver over a flow
// set, with the check's own treatment of a failed computation.
#include <QString>

#include "services/valuation/Tir.h"

namespace vestra {

// Label of a solve that reports nothing (groups, the whole portfolio).
inline const QString kEtichettaSilenziosa = QStringLiteral("!");

struct RendimentoPers {
    double tir = 0;         // annual yield in percent
    QString messaggio;      // for the window: "MANDATO <code>: OLTRE IL 100%" after a failure of a mandate's solve
};

// Title of the window's message box for messaggio.
inline const QString kTitoloErroreRendimento = QStringLiteral("VESTRA - ERRORE");

// Solves the flows from the direction segno (-1, 0, 1): rate segno x 10 %,
// steps of 9 points, back to the last accepted rate and a third of the step
// after a worse or sign-changing sum; stops within 0.01 of zero or after 100
// sums. Simple interest up to day 365, compound beyond. Moves flow 1 to day
// 0 in place when the last flow lies before day 365. Flows of one sign give
// 0. A computation that fails (the rate falls to -100 % or below beyond a
// year, a zero divisor, an overflow) gives 0 for the label "!" and 100 with
// the message for a mandate code.
RendimentoPers CalcolaTirPersonalizzazione(FlussiTir& flussi, int segno, const QString& etichetta);

} // namespace vestra
