/*
 * Hands out one shared state and registers, once, the callback that restores its defaults.
 */
#include "services/StatoServizi.h"
#include "core/Globals.h"

namespace vestra {

StatoServizi& statoServizi()
{
    static StatoServizi s;
    static const bool registrato = (registraAzzeramento([] { s = StatoServizi{}; }), true);
    (void)registrato;
    return s;
}

} // namespace vestra
