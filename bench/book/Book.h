#pragma once
// Synthetic book: a realistic set of clients, mandates, products, unit
// values, exchange rates and movements written from a seed into the
// databases open on a connection (main file with the unit-value file
// attached). Used by the benchmarks, by tests that need volume, and at a
// small size by the demo environment.
#include <QString>
#include <cstdint>
#include <vector>

#include "core/db/CausaliStandard.h"

namespace vestra {
class Database;
}

namespace vestra::book {

struct Dimensioni {
    std::uint32_t seme = 20260101;
    int clienti = 1000;
    int mandati = 10000;            // spread over the clients (some hold many)
    int movimenti = 1000000;        // spread over the mandates
    int prodotti = 2000;
    int cifreProdotto = 5;          // product codes "P" + this many digits
    int dateIndici = 2500;          // unit-value days per daily product
    double quotaSettimanali = 0.2;  // share of products valued weekly (fewer days)
    int monete = 40;                // foreign currencies with rates
    int giorniCambi = 5000;         // calendar days of rates per currency
    double quotaEstere = 0.15;      // share of products in a foreign currency
    double quotaCointestati = 0.08; // share of mandates with a second holder
    int squadre = 5;                // team pseudo-clients
    int fine = 0;                   // last day of data; 0 = 31/12/2025
    // One client with this many mandates (0: none); its movements count in
    // movimenti. Clients are numbered from 1; the heavy one is client 1.
    int mandatiClientePesante = 0;
    int movimentiClientePesante = 0;
    int anniClientePesante = 20;

    // The client situation's book; every option off (the default) leaves the
    // book exactly as before, so the other benchmarks keep their numbers.
    // Mandate kinds as digits ("0" funds, "1" securities with a half-yearly
    // coupon schedule and its coupons, "4" accounts) instead of "F", and a
    // blank closed flag (any other text marks a mandate closed).
    bool tipiMandatoCifra = false;
    // Each of the six categories split into this many (5: 30 categories),
    // with their total classes (TabCategorie.Totale "1" to "3").
    int sottoCategorie = 1;
    // A team (table Squadre, team 1) of clients 2 .. membriSquadra + 1
    // holding these mandates and movements (they count in mandati and
    // movimenti), valued over anniClientePesante years.
    int membriSquadra = 0;
    int mandatiSquadra = 0;
    int movimentiSquadra = 0;
    // The unit-value window's book: the fund categories (equity, bond,
    // balanced, money market) of Tipo "N" instead of "T", so that the
    // window's dated mode lists them.
    bool fondiTipoN = false;

    // Each product's good/bad class (class "0" kept) within its category's
    // kind: equity funds 4-6, bond funds 1-3, balanced 4 or 6, money market
    // and accounts 1, policies 7 or 8. Off: any class 1-8, as drawn. The
    // draws are the same either way, so nothing else of the book changes.
    bool classiDaCategoria = false;
    // Above 0: the last currency of the book has rates only for its last
    // this many days, so that its products cannot be converted before.
    int giorniCambiUltimaMoneta = 0;
    // Above 0: visits (table VisiteN, the visits file must be attached)
    // for every client, this many on average (1 to twice as many less one),
    // drawn apart so that nothing else of the book changes.
    int visitePerCliente = 0;
    // The pension screen's book: the causals of subsequent and additional
    // deposits (actions 1 and 2), which take the place of a later deposit
    // in turn (by movement code, no draw changes). The opening balances'
    // "SI+"/"SI-" are standard codes, in every book.
    bool causaliFondi = false;
    // Management-fee percentages on every product (Perc1..Perc4, PercSpese),
    // drawn apart so that nothing else of the book changes.
    bool percentualiFee = false;
    // Units as the movement editors work them out (QuoteProposte,
    // movements/EditorMovimenti.h): a deposit's amount net of its fees and
    // commissions, at the unit value's rate, over the unit value. A closed
    // mandate's last withdrawal takes its units held and an amount they
    // follow from; accounts (fixed units) are in euros, with no fees and no
    // unit values: units equal to the amount, unit value and rate 1. Off:
    // the amount over the euro unit value, fees or not.
    bool quoteComeEditori = false;

    static Dimensioni piccolo();    // the demo: a few dozen clients
    // A book of a few clients and many products (product windows and lists),
    // no weekly values, no teams, a few dates of unit values and rates.
    static Dimensioni soloProdotti(int prodotti);
    // 300 clients over 20 years, with a heavy client of 60 mandates and
    // 8,000 movements (the check of one client and its opening balances).
    static Dimensioni clientePesante();
    // The book the program's own window tests open: 8 clients, two
    // currencies, unit values of every few days up to `fine`, one team and
    // a client of 120 movements over three years.
    static Dimensioni prova(int fine);
    // The agenda's book: every option off (the default) writes nothing;
    // generaAgenda writes it on a book already generated, with the visits
    // file attached. Appointments over the five years up to fine (some
    // closed, deleted or off the half hour, and one crowded week), periodic
    // templates of the clients' visit plans, and visit pairing groups of
    // 2 to 4 clients.
    int appuntamenti = 0;
    int modelliVisita = 0;
    int gruppiVisita = 0;
    // 5,000 clients, 50,000 appointments, 20,000 templates, 500 groups.
    static Dimensioni agenda();
};

struct Riepilogo {
    int clienti = 0, mandati = 0, prodotti = 0, squadre = 0;
    long long movimenti = 0, indici = 0, cambi = 0;
    int primoGiorno = 0, ultimoGiorno = 0;
};

// Writes the book (one transaction, prepared inserts). Tables must exist and
// be empty of clients, mandates, products and movements. false + errore on
// failure; nothing is written then.
bool genera(Database& db, const Dimensioni& d, Riepilogo* riepilogo = nullptr, QString* errore = nullptr);

// The agenda's rows (Dimensioni::appuntamenti and after) on a generated
// book: states (A open, S suspended, C closed, # hidden), 20 intervention
// codes, visit plans, templates, groups and appointments; 300 of them in the
// working week starting on *lunediAffollato, 40 at its Tuesday 09:00. One
// transaction; false + errore on failure.
bool generaAgenda(Database& db, const Dimensioni& d, int* lunediAffollato = nullptr, QString* errore = nullptr);

// The movement causal codes every book holds, with sign, kind and action:
// the book's own and the program's standard ones (core/db/CausaliStandard.h).
using Causale = CausaleStandard;
std::vector<Causale> causali();

} // namespace vestra::book
