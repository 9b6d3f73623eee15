/*
 * Keeps one shared StatoPrezzi, built on first use and restored by the registered reset.
 */
#include "prices/StatoPrezzi.h"

#include "core/Globals.h"

namespace vestra {

StatoPrezzi& statoPrezzi()
{
    static StatoPrezzi s;
    static const bool registrato = (registraAzzeramento([] { s = StatoPrezzi{}; }), true);
    (void)registrato;
    return s;
}

} // namespace vestra
