#pragma once
// The opening position of a client's mandates in a movement work table.
//
// Every screen that values a client over a period works on a copy of the
// client's movements (the work table named in gsTabMovLavoro): first the
// stored movements of the period, then, per mandate held before the period,
// one synthetic opening-balance movement (MovTipo "S") carrying the units
// and the value at the cut-off day, and where needed a plus/minus units
// movement and a plus/minus amount movement (MovTipo "M"). Synthetic rows
// are dated the day before the cut-off and take codes above 9,000,000.
//
// The opening rows hold what the valuation would count at the cut-off day,
// so that a mandate's balance at a date is the same whatever the period's
// start: a fund with unit values opens at its units' value plus its
// plus/minus amounts, and those amounts follow in their own row (the
// balance adds them to the units' value); a euro fund at a unit value of
// exactly 1, valued by amount, opens at what was put in it (its effective
// investment, gross as the amount and the gap to the net one as charges)
// plus its plus/minus amounts, with no amount row of its own.
//
// The cut-off day is the start date, or the day after it with the setting
// "opening on the start day" (gySaldoIniOggi = 1): the start day's
// movements then belong to the opening position, so the period's copy must
// begin the day after. PreparaMovimentiLavoro does both steps that way.
//
// Both routines write in one transaction: on any failure the work table is
// left as it was and the result says why. Nothing here shows a message; the
// calling window shows the result's text (services/ui/SaldiInizialiUi.h).
#include <QString>

#include "core/lookups/MovimentiCliente.h"

namespace vestra {

struct EsitoSaldiIniziali {
    enum class Errore {
        Nessuno,
        Copia,          // the copy of the period's movements failed
        Apertura,       // the work table cannot be used
        Aggiornamento   // reading, computing or appending failed
    };
    Errore errore = Errore::Nessuno;
    QString messaggio;  // the text for the user, "" when ok
    QString causa;      // the engine's reason (for the message and the log)
    int righe = 0;      // synthetic rows appended (0 after a failure)

    bool ok() const { return errore == Errore::Nessuno; }
};

// What the routine works with; the windows take it from the settings and
// the session (client, work table, movements table, causals, day shift:
// services/ui/SaldiInizialiUi.h).
struct OpzioniSaldiIniziali {
    int cliente = 0;
    // Above 0: a team's copy (the situation moved to a co-holder): its
    // movements and its opening rows take the mandates of the team's rule
    // (core/lookups/MovimentiCliente.h, mandatiSquadra).
    int squadra = 0;
    QString tabMovimenti = QStringLiteral("Movimenti");
    QString tabLavoro;
    int saldoIniOggi = 0;              // 1: opening at the end of the start day
    QString codEuro = QStringLiteral("EUR");
    QString cauSaldoIni = QStringLiteral("SI+");
    QString cauPlus = QStringLiteral("PM+");
    QString cauMinus = QStringLiteral("PM-");
    bool plusMinusUnica = false;
    QString cauSaldoIniMeno = QStringLiteral("SI-");   // a negative opening (pension funds)
};

// Index of the statement-type list meaning "no category limit".
constexpr int kTipoECTutti = 99;

// The copy of cliente's movements of [da, a] (the team's when o.squadra is
// set) from o's movement table into tabLavoro; tipoEC as creaSaldiIniziali's.
OpzioniCopiaMovimenti opzioniCopiaPeriodo(const OpzioniSaldiIniziali& o, int cliente, const QString& tabLavoro,
                                          bool svuota, bool cointestati, int da, int a, int tipoEC = 0);

// Appends the synthetic opening rows of the client's mandates to the work
// table (which already holds the period's movements; nothing is emptied and
// earlier synthetic rows are not looked for: a second call appends a second
// set). cointestati: the mandates the client is a holder of or really holds
// (CoIntestato); otherwise those held in person; with opzioni.squadra, the
// mandates of that team's copy. dataFine 0: valuation at
// one date (no accrued coupon, plus/minus units dropped). tipoEC 0..15
// limits the products to the categories of that statement type, 99 or more
// none (16..98 is the caller's mistake: an error). cedole: each mandate's
// coupons lower its opening value. A mandate with no units at the cut-off
// day gets no row, unless it is a fund valued by amount still worth
// something.
[[nodiscard]] EsitoSaldiIniziali creaSaldiIniziali(const OpzioniSaldiIniziali& opzioni, bool cointestati,
                                                   int dataInizio, int dataFine, int tipoEC, bool cedole);

// The opening rows of the pension screen. They differ from creaSaldiIniziali
// in: only mandates of product class "8", chosen by the client's own holder
// rows whatever CoIntestato; units moved by the causal's sign whatever its
// type; a row also at 0 units (for a mandate with movements before the
// start); no rate, coupon or plus/minus rows; dated dataInizio itself, at
// the unit value of the day before; causal cauSaldoIni for a value of 0 or
// more, cauSaldoIniMeno below 0 (amount and units keep their sign). One
// transaction (a savepoint inside the caller's).
[[nodiscard]] EsitoSaldiIniziali creaSaldiInizialiFondi(const OpzioniSaldiIniziali& opzioni, int dataInizio);

// First day of the period's copy for a start date: the day after the start
// when the start day's movements belong to the opening position.
int primoGiornoCopia(int dataInizio, int saldoIniOggi);

// The whole first step of a valuation: the client's (team's) movements of
// the period copied into the work table (emptied first when svuota) and
// completed with the opening rows, as one transaction. On failure the work
// table is as it was before the call.
[[nodiscard]] EsitoSaldiIniziali preparaMovimentiLavoro(const OpzioniSaldiIniziali& opzioni, bool svuota,
                                                        bool cointestati, int dataInizio, int dataFine, int tipoEC,
                                                        bool cedole);

} // namespace vestra
