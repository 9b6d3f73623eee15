#pragma once
// How a window tells the user that the work copy of a client's movements
// could not be prepared: the messages and titles the program always showed.
#include "services/SaldiIniziali.h"

namespace vestra {

// Shows the failure of the result, if any. True when there was one (the
// caller then values nothing).
bool SegnalaErroreSaldiIniziali(const EsitoSaldiIniziali& esito);

} // namespace vestra
