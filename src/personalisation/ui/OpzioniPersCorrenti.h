#pragma once
// The personalisation's requests as the windows build them: the engines'
// options filled from the program's settings and session.
#include "personalisation/PortafoglioPers.h"

namespace vestra {

// The portfolio of the client for the period, with the session's joint
// holdings and gross choice and the settings' codes and causals.
OpzioniPortafoglioPers opzioniPortafoglioPersCorrenti(int cliente, int dataDa, int dataA, bool netto,
                                                      bool percSuInvestito);

} // namespace vestra
