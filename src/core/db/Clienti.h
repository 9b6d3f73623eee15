#pragma once
// The current client (sessione().gCliente) and the current linked person
// (sessione().gClienteCollegato): their readers, the last-visit query and the new
// client writers. They show nothing: a failure comes back with its message,
// which the windows show (core/ui/ClientiAvvisi.h).
#include "core/Sessione.h"
#include <QString>
#include <QVariant>
#include <optional>

#include "core/lookups/ErroreDati.h"

namespace vestra {

struct RecCliente;

void PulisciCliente();
// Fills gCliente with the client of that code (cleared when there is none).
// The row is read into a scratch record and assigned only when the whole
// read succeeded: an error never leaves a record that mixes two clients,
// and gives "ERRORE NELLA TABELLA CLIENTI". The shared table is opened (one
// attempt) and closed again only when it was not open.
Esito CaricaCliente(int codice);
// Code, name and pairing of the client of that code ("???" when there is
// none); a failed open of the table comes back as its message.
Esito CaricaNomeCliente(int codice);
void PulisciClienteCollegato();
Esito CaricaClienteCollegato(int codice);
// Latest visit of the current client on or before the limit (any date when
// the limit is 0 or less); 0 when there is none or on any error.
int UltimaVisitaCliente(int limite);
// The action of the current client's periodic appointment of that month.
QString AzioniAppuntamentiGiorno(int mese);

// The display name: trimmed name, then " >" and the trimmed extension when
// there is one.
QString NomeVisualizzatoDa(const QString& ragsoc, const QString& estesa);

// The code of a client with exactly that name, if there is one.
std::optional<int> ClienteConNome(const QString& nome);

// A client write: the code and, on failure, "Errore in scrittura: ..." with
// the engine's reason.
struct ClienteScritto {
    int codice = 0;
    Esito esito;
};
// Writes gCliente under a new name as a prospective client, with the next
// code below the reserved ones (taken inside the write transaction). On
// failure the code is 0.
ClienteScritto ScriviClientePotenziale(const QString& nome);
// Writes gCliente as a new client with the given code or, for 0, the next
// free one. The code written, or the code passed in when it exists already
// or the write failed.
ClienteScritto ScriviCliente(int codice);

// Reserved high codes: automatic numbering stays below them.
inline constexpr int kCodiceLimitePotenziali = 999999998;
inline constexpr int kCodiceLimiteScritti = 999999999;

} // namespace vestra
