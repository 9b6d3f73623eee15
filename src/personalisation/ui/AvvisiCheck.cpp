/*
 * Turns engine outcomes into message boxes and, where the caller needs an answer, returns whether
 * the operation went through.
 */
#include "personalisation/ui/AvvisiCheck.h"

#include "personalisation/ClientiPersonalizzati.h"
#include "platform/ui/MsgBox.h"

namespace vestra {

bool MostraAvvisiControllo(const EsitoControllo& esito)
{
    // Failed yields are shown first but do not make the result false; only esito.ok decides that.
    for (const QString& m : esito.messaggi)
        MsgBox(m, vbExclamation + vbOKOnly, kTitoloErroreRendimento);
    if (!esito.esito.ok) {
        MsgBox(esito.esito.testo(), vbCritical + vbOKOnly);
        return false;
    }
    return true;
}

void AvvisaSaldoZero()
{
    MsgBox(kMessaggioSaldoZero, vbOKOnly);
}

bool ChiediCancellaPersonalizzazione(int cliente, const QString& nome)
{
    if (cliente == 0)
        return false;
    // The second button, No, is the default, so pressing Enter alone deletes nothing.
    if (MsgBox(DomandaCancellaPersonalizzazione(cliente, nome), vbYesNo + vbQuestion + vbDefaultButton2,
               kTitoloCancellaPersonalizzazione)
        != vbYes)
        return false;
    const Esito e = CancellaPersonalizzazione(cliente);
    if (!e.ok) {
        MsgBox(e.testo(), vbCritical + vbOKOnly, kTitoloCancellaPersonalizzazione);
        return false;
    }
    return true;
}

} // namespace vestra
