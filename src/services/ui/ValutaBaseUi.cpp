/*
 * Flips the session's display currency between the two configured codes.
 */
#include "services/ui/ValutaBaseUi.h"

#include "core/Impostazioni.h"
#include "core/Sessione.h"

namespace vestra {

bool AlternaValutaBase(int keyCode)
{
    if (keyCode != 118)
        return false;
    // Any current value other than the lira code becomes lira, not only the euro code.
    sessione().gsValutaBase = sessione().gsValutaBase == impostazioni().gsCodLire ? impostazioni().gsCodEuro : impostazioni().gsCodLire;
    return true;
}

} // namespace vestra
