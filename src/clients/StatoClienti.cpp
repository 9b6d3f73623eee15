/*
 * Keeps one shared StatoClienti, built on first use and reset by a registered callback.
 */
#include "clients/StatoClienti.h"
#include "core/Globals.h"

namespace vestra {

StatoClienti& statoClienti()
{
    static StatoClienti s;
    static const bool registrato = (registraAzzeramento([] { s = StatoClienti{}; }), true);
    (void)registrato;
    return s;
}

} // namespace vestra
