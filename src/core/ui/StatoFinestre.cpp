/*
 * Holds the single shared window state, which a reset registered once returns to its defaults.
 */
#include "core/ui/StatoFinestre.h"
#include "core/Globals.h"

namespace vestra {

StatoFinestre& statoFinestre()
{
    static StatoFinestre s;
    static const bool registrato = (registraAzzeramento([] { s = StatoFinestre{}; }), true);
    (void)registrato;
    return s;
}

} // namespace vestra
