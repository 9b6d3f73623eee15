#pragma once
// The client valuation as the windows run it: the options taken from the
// session, the engine's result, and a failure shown here, in the message
// box the user knows.
#include "services/valuation/Valutazione.h"

namespace vestra {

// The valuation options from the program's settings and session (client,
// joint holdings, net or gross, day shift, date-to), with the
// statement-type entry at index tipoEC (0 to 15; outside that range
// ErroreDati) and the seed sign of the previous valuation.
OpzioniValutazione opzioniValutazioneCorrenti(int tipoEC, int segnoIniziale = 0);

// The program's routine: values the session's client (glCliCodice) with the
// session's options, the statement-type entry at index tipoEC and the seed
// sign of the previous valuation. No client: an empty result (ok, no rows,
// rate 0). A failure: ok false, errore says why, every total 0; the windows
// show it (below). An index outside 0..15 is the caller's mistake:
// ErroreDati, before any data is read.
EsitoValutazione CalcolaTirCliente(int inizio, int dataValutazione, int tipoEC, int segnoIniziale = 0);

// CalcolaTirCliente, with a failure shown in a message box (its text, OK
// only); the result, every total 0, is returned all the same.
EsitoValutazione CalcolaTirClienteAvvisando(int inizio, int dataValutazione, int tipoEC, int segnoIniziale = 0);

} // namespace vestra
