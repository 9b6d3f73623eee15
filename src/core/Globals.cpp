#include "core/Globals.h"

namespace vestra {

Globali& G()
{
    static Globali g;
    return g;
}

void resetGlobals()
{
    G() = Globali{};
}

} // namespace vestra
