#pragma once
// The windows' side of the opening rows (services/SaldiIniziali.h): the
// options taken from the settings and the session, the routines run on the
// current client, team and work table, and how a window tells the user that
// the work copy of a client's movements could not be prepared (the messages
// and titles the program always showed).
#include "services/SaldiIniziali.h"

namespace vestra {

// The options of the current client (glCliCodice), team (glSquadraCodice),
// work table (gsTabMovLavoro) and day shift (gySaldoIniOggi), with the
// settings' movements table, currency and causals.
OpzioniSaldiIniziali opzioniSaldiInizialiCorrenti();

// creaSaldiIniziali and preparaMovimentiLavoro with those options.
[[nodiscard]] EsitoSaldiIniziali CreaSaldiIniziali(bool cointestati, int dataInizio, int dataFine, int tipoEC,
                                                   bool cedole);
[[nodiscard]] EsitoSaldiIniziali PreparaMovimentiLavoro(bool svuota, bool cointestati, int dataInizio,
                                                        int dataFine, int tipoEC, bool cedole);

// Shows the failure of the result, if any. True when there was one (the
// caller then values nothing).
bool SegnalaErroreSaldiIniziali(const EsitoSaldiIniziali& esito);

} // namespace vestra
