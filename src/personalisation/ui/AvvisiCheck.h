#pragma once
// What the check of a client tells the user: the failed yields, a database
// failure, the zero-balance message and the question that deletes a
// client's personalisation. The check screen and the per-client limits
// window call these after the engine has answered.
#include <QString>

#include "personalisation/ControlloCliente.h"

namespace vestra {

// The messages of a finished check: each failed mandate yield ("MANDATO
// <code>: OLTRE IL 100%", "VESTRA - ERRORE", exclamation), then the
// database failure when the check did not complete. False when it failed.
bool MostraAvvisiControllo(const EsitoControllo& esito);

// "CLIENTE CON SALDO A ZERO" under the program's title.
void AvvisaSaldoZero();

// Asks "CONFERMI LA CANCELLAZIONE DELLA PERSONALIZZAZIONE" for the client
// and, on Yes, deletes its list row and its limits; a failure is shown.
// True when the personalisation was deleted. No client (0): nothing asked.
bool ChiediCancellaPersonalizzazione(int cliente, const QString& nome);

} // namespace vestra
