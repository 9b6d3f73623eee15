#include "services/ui/ValutazioneClienteUi.h"

#include "platform/ui/MsgBox.h"

namespace vestra {

EsitoValutazione CalcolaTirClienteAvvisando(int inizio, int dataValutazione, int tipoEC, int segnoIniziale)
{
    EsitoValutazione e = CalcolaTirCliente(inizio, dataValutazione, tipoEC, segnoIniziale);
    if (!e.ok)
        MsgBox(e.errore, vbOKOnly);
    return e;
}

} // namespace vestra
