#include "services/ui/SaldiInizialiUi.h"

#include <QCoreApplication>

#include "platform/ui/MsgBox.h"

namespace vestra {

bool SegnalaErroreSaldiIniziali(const EsitoSaldiIniziali& esito)
{
    using E = EsitoSaldiIniziali::Errore;
    switch (esito.errore) {
    case E::Nessuno:
        return false;
    case E::Copia:
        MsgBox(esito.messaggio, vbOKOnly);
        break;
    case E::Apertura:
        MsgBox(esito.messaggio, vbExclamation);
        break;
    case E::Aggiornamento:
        MsgBox(esito.messaggio, vbExclamation,
               QCoreApplication::applicationName().toUpper() + QStringLiteral(" -ERRORE"));
        break;
    }
    return true;
}

} // namespace vestra
