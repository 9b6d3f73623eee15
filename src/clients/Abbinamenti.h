#pragma once
// Visit pairings (AbbVisite, one row per paired client, and the pairing
// number in Clienti.CliAbbinamento, kept in step) and client teams
// (Squadre, one row per member, and the team number as text in
// Clienti.CliRagsocEstesa). Each change is one transaction in which every
// write is checked: the first failure rolls everything back and comes back
// with "Errore in scrittura: operazione impossibile" and the reason.
#include <QString>
#include <QVector>

#include "core/lookups/ErroreDati.h"

namespace vestra {

// One client as the pairing and team windows list it.
struct VoceCliente {
    int codice = 0;
    QString nome;
    QString indirizzo;
    QString localita;
    int numero = 0;        // its pairing or team (0: none, or a missing client)
    bool esiste = true;    // false: a member whose client record is missing
};

// Every client (the selectors): by town, address and name, or (perNome) by
// name.
QVector<VoceCliente> ElencoClienti(bool perNome, bool* ok = nullptr);

// ---- Pairings ------------------------------------------------------------------

// Numbers above it are not counted by the next-number rule.
inline constexpr int kLimiteAbbinamenti = 999999998;

// The current client's pairing, or the next free number (1 + the highest
// at most 999999998; 1 for none).
int NumeroAbbinamento(int cliente);
// The pairing of a client (0: none).
int AbbinamentoDi(int cliente);
// The members of a pairing, by client code, with one join.
QVector<VoceCliente> MembriAbbinamento(int numero);
// Puts `scelto` (unless it is the current client) into pairing `numero`
// with the current client's visit plan and time, and the current client
// with it.
Esito AbbinaCliente(int numero, int corrente, int scelto, const QString& visite, const QString& ora);
// Takes the client out of its pairing (rimosso false: it had none).
Esito DisabbinaCliente(int cliente, bool* rimosso = nullptr);

// ---- Teams --------------------------------------------------------------------

// 1 + the highest team number (1 for none).
int NuovaSquadra();
// The team of a client (0: none).
int SquadraDi(int cliente);
QVector<VoceCliente> MembriGruppo(int squadra);
// Puts `scelto` (unless it is the current client) and the current client
// into `squadra` (their markers become the number as text); the team
// `scelto` leaves is dissolved when one member is left in it.
Esito AssociaCliente(int squadra, int corrente, int scelto, bool* sciolta = nullptr);
// Takes the client out of its team (its marker becomes " "); a team left
// with one member is dissolved.
Esito DisassociaCliente(int cliente, bool* sciolta = nullptr);

} // namespace vestra
