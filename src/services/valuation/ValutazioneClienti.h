#pragma once
// The valuation of many clients at once (a run over the whole book): the
// same results as valutaCliente client after client, with the movements
// read once for them all.
#include <functional>
#include <vector>

#include "services/valuation/Valutazione.h"

namespace vestra {

// Values every client of the list (a code 0 gives an empty result) with
// the same options but the client, as valutaCliente would one after the
// other, and hands each result to `esito` with the client's place in the
// list, in list order. The movements are read once for them all, in one
// ordered read over the table; a mandate several clients hold is walked
// once, and goes straight into its holders' results (its flows are kept
// apart only while a holder waits for an earlier mandate of his). Memory
// grows with the results, not with the movements. A database failure fails
// every client (ok false, the same errore).
void valutaClienti(int inizio, int dataValutazione, const OpzioniValutazione& opzioni, const std::vector<int>& clienti,
                   const std::function<void(size_t, EsitoValutazione&&)>& esito, PassataValutazione* passata = nullptr);

} // namespace vestra
