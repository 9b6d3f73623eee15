/*
 * Puts the openers of two agenda windows into the shared hook table, then lets the appointment
 * list and the agenda register their own.
 */
#include "agenda/ui/RegistraAgenda.h"

#include "agenda/ui/EleAppun.h"
#include "agenda/ui/GAgenda.h"
#include "agenda/ui/ElencoAzioni.h"
#include "core/Sessione.h"
#include "core/ui/MenuHooks.h"

namespace vestra {

void registraAgenda()
{
    MenuHooks& h = menuHooks();
    h.apriInterventi = [](QWidget* opener, int plPosX, int plPosY) {
        const Sessione& s = sessione();
        // Client code and name are read at each opening, so the session's client must be set
        // before the hook is called.
        InsAzion w(opener ? opener->window() : nullptr, s.glCliCodice, s.gCliente.CliRagsoc.trimmed(), plPosX, plPosY);
        w.exec();
    };
    h.apriInsAssis = [](QWidget* opener, int mese) {
        InsAssis w(opener ? opener->window() : nullptr, sessione().glCliCodice, mese);
        w.exec();
        // The opener re-reads the month's reasons when the list was touched,
        // saved or not.
        if (w.cambiato())
            sessione().gyRicalcola = 1;
    };
    registraEleAppun();
    registraGAgenda();
}

} // namespace vestra
