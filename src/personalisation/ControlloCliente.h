#pragma once
// The check of one personalised client: its portfolio valued into the rows
// of the result table (mandates, groups, the whole portfolio), every row
// compared with the client's limits and marked when inside, the five
// outcome counters, the client's outcome in the list of personalised
// clients and, with the balance-deviation analysis, the mandates inside
// their band. The work copy of the client's movements must have been built
// for the same client and dates (PreparaMovimentiCliente), or be handed
// over in opzioni.copia.
#include <QString>
#include <QStringList>
#include <array>

#include "core/lookups/ErroreDati.h"
#include "personalisation/ClientiPersonalizzati.h"
#include "personalisation/OpzioniCheck.h"

namespace vestra {

// The summary texts under the result grids.
struct RiepilogoCheck {
    QString investito;    // FormattaImporto, blank for 0
    QString saldo;
    QString differenza;
    QString percentuale;  // "#0.0%" of (saldo - investito) / investito, "0.0%" for no investment
};

struct EsitoControllo {
    bool eseguito = false;           // false: no client, nothing done
    bool conMovimenti = false;       // the client had valued movements
    std::array<int, kTipiEsito> esiti{};   // outcome counters, kinds 0..4
    int totaleEsiti() const { return esiti[0] + esiti[1] + esiti[2] + esiti[3] + esiti[4]; }
    double investito = 0, saldo = 0, versato = 0;   // client totals
    double percentuale = 0;          // the portfolio's percentage as compared (CliDiffPerc)
    double limiteMin = 0, limiteMax = 0;   // the portfolio's checked limits (CliPercPrfMin, CliPercPrfMax)
    double fuoriInvestito = 0, fuoriSaldo = 0;   // sums of the rows not marked inside
    int gruppi = 0;                  // product groups of the client
    int righeGruppo = 0;             // group rows not marked inside (the group grid's rows)
    bool clienteInLista = false;     // the outcome was stored in the list
    // The screen shows the rows again (the run over all clients, and a
    // client without outcome under "Solo oltre i limiti", end before it).
    bool mostra = false;
    RiepilogoCheck fuori, totale;    // filled when mostra
    // After the display: total balance 0 or below; the window says
    // "CLIENTE CON SALDO A ZERO" and offers to delete the personalisation.
    bool saldoZero = false;
    QStringList messaggi;            // failed mandate yields, for the window to show
    Esito esito;                     // a database failure: nothing of the check is kept
};

// Checks the client of opzioni.cliente. Rows, outcome, deviation rows and
// stored adjustments are written in one transaction: on a database failure
// everything is rolled back and esito says why.
EsitoControllo ControllaPersCliente(const OpzioniCheck& opzioni);

// The message after the display of a client whose balance is 0 or below.
inline const QString kMessaggioSaldoZero = QStringLiteral("CLIENTE CON SALDO A ZERO");

} // namespace vestra
