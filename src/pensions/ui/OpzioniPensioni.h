#pragma once
// The pension screen's requests as the window builds them: the engines'
// options filled from the program's settings.
#include "pensions/MovimentiPensione.h"
#include "pensions/ValutazioneFondi.h"

namespace vestra {

// The settings' codes and the movements table; the window adds client and
// period.
OpzioniMovimentiPensione opzioniMovimentiPensioneCorrenti();

// The settings' causal codes and unit-value rules; the window adds the rest.
OpzioniFondi opzioniFondiCorrenti();

} // namespace vestra
