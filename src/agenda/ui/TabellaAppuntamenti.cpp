/*
 * Tries to open the appointments table until it succeeds or the user gives up at the error box.
 */
#include "agenda/ui/TabellaAppuntamenti.h"

#include "agenda/Appuntamenti.h"
#include "platform/ui/MsgBox.h"

namespace vestra {

bool ApriTabellaAppuntamenti()
{
    for (;;) {
        const Esito e = ApriAppuntamenti();
        if (e)
            return true;
        const QString testo = e.messaggio + QLatin1Char('\n') + QStringLiteral("1: ") + e.errore;
        // Any answer other than Retry ends the loop.
        if (MsgBox(testo, vbRetryCancel + vbCritical, QStringLiteral("ERRORE")) != vbRetry)
            return false;
    }
}

} // namespace vestra
