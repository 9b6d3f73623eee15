#pragma once
// The work copy of the client situation (MovCliente): the movements of one
// client, or of a whole client team, for the period, with the opening rows
// of each mandate and the listed products' movements after the end. Headless:
// it returns a status and the window shows it.
#include <QString>
#include <vector>

#include "core/lookups/ErroreDati.h"
#include "core/lookups/MovimentiCliente.h"
#include "services/SaldiIniziali.h"

namespace vestra {

inline const QString kTabMovCliente = QStringLiteral("MovCliente");
// MovCliente as the copy built it, before the user simulated in it (the
// movement editor's simulated saves and deletions change MovCliente only):
// what the user simulated is MovCliente against it.
inline const QString kTabMovClienteOrigine = QStringLiteral("MovClienteOrigine");
// Scratch table: the client's stored movements with what he simulated done
// on them, when a new copy's start passed some of it.
inline const QString kTabMovClienteSimulato = QStringLiteral("MovClienteSimulato");
// What the user made of stored movements dated after the copy's end (his
// version of them), kept aside while the copy's period holds none of them:
// the user's simulation counts it as in MovCliente, the valuation never sees
// it, and a copy whose end passes those movements again does it again.
inline const QString kTabMovClienteAccantonato = QStringLiteral("MovClienteAccantonato");

struct ParametriMovCliente {
    int cliente = 0;               // the window's client (0: nothing is done)
    bool cointestati = false;      // "marriage": jointly held mandates too
    int dataDa = 0;                // period start as typed
    int dataSaldoIniziale = 0;     // first day copied
    int dataA = 0;                 // period end
    int oggi = 0;                  // today (day number)
    // The copies' and opening rows' options as the window takes them: the
    // co-holder's team (above 0 each member's copy, its opening rows and its
    // first movement day follow it), day shift, the settings' tables and
    // causals (client and work table are set here).
    OpzioniSaldiIniziali saldi;
    bool cointestazioni = false;   // gfCointestazioni: the first-movement look-up counts joint holdings
    // What the user simulated in the copy being replaced (rows added,
    // changed or deleted there, opening rows too) is done again on the new
    // copy: a changed row in place of the row that stands for it (a changed
    // opening row moves the new one by what he changed), an added one under
    // a code of its own, a deleted one left out. Where the new start passed
    // some of it, the opening rows are worked out from his rows.
    bool tieniSimulati = false;
};

struct EsitoMovCliente {
    Esito esito;                   // failed: MovCliente is left empty, nothing may be valued
    int primoMovimento = 0;        // the client's (team's) first movement day
    int righe = 0;                 // rows of MovCliente afterwards
};

// Rebuilds MovCliente from empty for one client: the period's movements,
// one opening row per mandate when the start is after the first movement,
// then the listed products after the end (and, asked, what the user
// simulated in the copy it held). Any failure empties the table.
EsitoMovCliente PreparaMovCliente(const ParametriMovCliente& p);

// MovCliente emptied and filled with the rows of an opener's work table, in
// one transaction (the opener's table is only read), and, asked, what the
// user simulated in the copy it held done again on it. On failure MovCliente
// is left empty and the message names it.
Esito CopiaTabellaLavoro(const QString& tabella, bool tieniSimulati = false);

// The members of a client team in the order stored, each once.
std::vector<int> MembriSquadra(int squadra);

// Rebuilds MovCliente from empty for a whole team: the principal client
// (p.cliente) and every member, each copied once however often it is
// listed. Without a period option (periodoLibero) the start becomes the
// earliest first movement of the members, so nobody gets opening rows.
EsitoMovCliente PreparaMovSquadra(ParametriMovCliente p, const std::vector<int>& membri, bool periodoLibero);
// The team's first movement day, as PreparaMovSquadra takes it: the earliest
// of the principal's (p.cliente) and every member's; today when none has
// one.
int PrimoMovimentoSquadra(const ParametriMovCliente& p, const std::vector<int>& membri);

// The code when the product falls within the first statement type of the
// settings (or that type takes every category), "" otherwise.
QString FiltraTipoEC(const QString& prodotto);

// Appends to MovCliente the client's movements after the end of the
// products listed in the VitaRiv and BancaRete settings, when the end is at
// most 30 days back. squadra above 0: the mandates of that team's copy
// (mandatiSquadra, core/lookups/MovimentiCliente.h), as its period's
// movements and opening rows take them. Returns the rows added (a failing
// statement adds none).
int InserisciMovCliente(int cliente, bool cointestati, int dataA, int oggi, int squadra = 0);

// The mandates whose listed products' later movements a copy appends (a
// condition on the mandate column `colonna`, and its values): with squadra
// above 0 those of that team's copy (mandatiSquadra), as its period's
// movements and opening rows take them; otherwise the client's holder rows
// in his own name, or with cointestati every row naming him (as holder or
// as real holder).
MandatiSquadra mandatiProdottiElencati(const QString& colonna, int cliente, bool cointestati, int squadra);

} // namespace vestra
