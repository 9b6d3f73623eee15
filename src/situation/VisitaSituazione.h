#pragma once
// A visit registered from the client situation: the client's last visit
// (Clienti.CliUltimaVisita) and the visit row of that client and date
// (VisiteN) with the client's totals and rates, valued for the visit with
// the closed mandates included. Headless: the window asks and shows.
#include <QString>

#include "core/lookups/ErroreDati.h"
#include "services/valuation/Valutazione.h"

namespace vestra {

// The day number of the visit date typed in the three header boxes (each
// trimmed), 0 when they do not form a valid date.
int DataVisitaDaTesti(const QString& giorno, const QString& mese, const QString& anno);

// The absolute percentage stored with a visit, from the client's totals:
// d = valore - riferimento over |riferimento| (setting "I", while the ratio
// stays under the ceiling), else over |base| (no transfers setting), else
// over |base + trasferitoP|; 0 for a zero divisor; rounded to two decimals.
struct TotaliPercentuale {
    double valore = 0;
    double riferimento = 0;
    double base = 0;
    double trasferitoP = 0;
};
double PercentualeAssolutaVisita(const TotaliPercentuale& t, const QString& percAss, int versTrasf);

// The statement-type slot the visits are valued with (the visits window
// uses the same one); the situation itself uses slot 0.
constexpr int kTipoECVisite = 1;

struct VisitaDaRegistrare {
    int cliente = 0;
    int data = 0;              // the visit day (day number); below 1: nothing is written
    double saldoClassi = 0;    // balances of the valued mandates of class above "0"
    int dataA = 0;             // the situation's end: the visit's valuation date
    int dataSaldo = 0;         // the date of the balances
    QString tipoElenco;        // the situation's list type (statement-type slot 0)
    // The valuation's options as the window takes them from the session,
    // with statement-type slot kTipoECVisite (client, date and closed
    // mandates are set here).
    OpzioniValutazione valutazione;
};

struct EsitoVisita {
    Esito esito;               // failed: nothing was written; messaggio says why
    bool scritta = false;      // the client and the visit row were written
    double tir = 0;            // the client's rate for the visit, percent
    double percAss = 0;
};

// Values the client with the statement-type slot 1 and the closed mandates
// included (the session's setting is left alone), then writes the client's
// last visit and the visit row (new, or the same client and date
// overwritten) in one transaction. A failed valuation or write writes
// nothing.
EsitoVisita RegistraVisita(const VisitaDaRegistrare& v);

// The differential statement's start after the last visit: the day after
// it, 0 when the client was never visited (day number 10 or less).
int DataDopoUltimaVisita(int ultimaVisita);

} // namespace vestra
