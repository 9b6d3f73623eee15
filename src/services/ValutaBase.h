#pragma once
// The client totals stored per client and date (table TotaliVari). The
// display-currency switch of the valuation screens is in
// services/ui/ValutaBaseUi.h.
#include <QString>

namespace vestra {

// mode "R": the client's latest totals dated on or before the date (zeros
// when there is none); "U": writes the four amounts for that client and
// date; "D": deletes that row. Any other mode does nothing. False when the
// table could not be read or written (amounts of "R" are then zeros).
bool LeggiScriviTotaliVari(int cliente, const QString& modo, double data, double& importo1, double& importo2,
                           double& importo3, double& importo4);

} // namespace vestra
