#pragma once
// The windows' side of the client readers and writers of core/db/Clienti.h:
// the same routines with their messages, questions and Retry/Cancel.
#include <QVariant>

namespace vestra {

// Fills gCliente with the client of that code; a failed open of the shared
// table is offered again (Retry/Cancel), a failed read shows
// "ERRORE NELLA TABELLA CLIENTI".
void LeggiCliente(int codice);
void LeggiNomeCliente(int codice);
void LeggiClienteCollegato(int codice);
// A prospective client as a copy of the current client under a new name.
// The new code, an existing client's code (answer No), or 0 (Cancel or a
// failed write, which is shown).
int CreaClientePotenziale(const QVariant& nome);
// Writes gCliente as a new client with the given code or, for 0, the next
// free one. The code written, or the code passed in when it exists already
// or the write failed (shown).
int ScriviNuovoCliente(int codice);

} // namespace vestra
