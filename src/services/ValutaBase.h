#pragma once
// The display-currency switch of the valuation screens and the client totals
// stored per client and date (table TotaliVari).
#include "core/Sessione.h"
#include <QString>

namespace vestra {

// F7 (key code 118) switches sessione().gsValutaBase between lira and euro and
// returns true; any other key changes nothing.
bool AlternaValutaBase(int keyCode);

// mode "R": the client's latest totals dated on or before the date (zeros
// when there is none); "U": writes the four amounts for that client and
// date; "D": deletes that row. Any other mode does nothing. False when the
// table could not be read or written (amounts of "R" are then zeros).
bool LeggiScriviTotaliVari(int cliente, const QString& modo, double data, double& importo1, double& importo2,
                           double& importo3, double& importo4);

} // namespace vestra
