#pragma once
// The current client (sessione().gCliente) and the current linked person
// (sessione().gClienteCollegato): their readers, the last-visit query and the new
// client writers.
#include "core/Sessione.h"
#include <QString>
#include <QVariant>

namespace vestra {

struct RecCliente;

void PulisciCliente();
// Fills gCliente with the client of that code (cleared when there is none).
// The row is read into a scratch record and assigned only when the whole
// read succeeded: an error never leaves a record that mixes two clients.
void LeggiCliente(int codice);
void LeggiNomeCliente(int codice);
void PulisciClienteCollegato();
void LeggiClienteCollegato(int codice);
// Latest visit of the current client on or before the limit (any date when
// the limit is 0 or less); 0 when there is none or on any error.
int UltimaVisitaCliente(int limite);
// The action of the current client's periodic appointment of that month.
QString AzioniAppuntamentiGiorno(int mese);

// The display name: trimmed name, then " >" and the trimmed extension when
// there is one.
QString NomeVisualizzatoDa(const QString& ragsoc, const QString& estesa);

// A prospective client as a copy of the current client under a new name.
// The new code, an existing client's code (answer No), or 0 (Cancel or a
// failed write).
int CreaClientePotenziale(const QVariant& nome);
// Writes gCliente as a new client with the given code or, for 0, the next
// free one. The code written, or the code passed in when it exists already
// or the write failed.
int ScriviNuovoCliente(int codice);

// Reserved high codes: automatic numbering stays below them.
inline constexpr int kCodiceLimitePotenziali = 999999998;
inline constexpr int kCodiceLimiteScritti = 999999999;

} // namespace vestra
