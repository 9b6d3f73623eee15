#include "core/ui/FiltriApplicazione.h"

#include "core/ui/TastiFunzione.h"
#include "platform/ui/CaselleCifra.h"
#include "platform/ui/RigheFerme.h"
#include "platform/ui/TastiAlt.h"

namespace vestra {

void installaFiltriApplicazione()
{
    // The program-wide keys, for every window from now on.
    installaTastiFunzione();
    // A click into an edit box selects its text as Tab does, in every window.
    installaSelezioneAlClic();
    // A row pressed in a list stays under the pointer, in every window.
    installaRigheFerme();
    // An Alt key runs a button's command or does nothing: it never types.
    installaAltSenzaTesto();
}

} // namespace vestra
