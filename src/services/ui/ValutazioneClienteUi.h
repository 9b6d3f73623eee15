#pragma once
// The client valuation as the windows run it: the engine returns its
// result, and a failure is shown here, in the message box the user knows.
#include "services/valuation/Valutazione.h"

namespace vestra {

// CalcolaTirCliente, with a failure shown in a message box (its text, OK
// only); the result, every total 0, is returned all the same.
EsitoValutazione CalcolaTirClienteAvvisando(int inizio, int dataValutazione, int tipoEC, int segnoIniziale = 0);

} // namespace vestra
