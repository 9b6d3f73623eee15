#pragma once
// The automatic set-up of personalisation limits for all clients: every
// client's portfolio is valued at one day in a single pass over the
// movements, and every client whose total is above a minimum gets, for
// each of its mandates without limits, a row of PersPortafoglio with the
// default limits of the mandate's product (Performance). On request the
// rows that exist get the four yield and variance limits again.
#include <QString>
#include <functional>

#include "core/lookups/Indici.h"

namespace vestra {

struct OpzioniPersAutomatica {
    double saldoMinimo = 0;          // a client is taken when its total is strictly above it
    bool aggiornaEsistenti = false;  // existing rows get yield and variance again
    bool mandatiChiusi = false;      // a mandate of negative value lowers its client's total
    int giorno = 0;                  // valuation day and the rows' date (day number)
    QString tabMovimenti = QStringLiteral("Movimenti");   // the active movement table
    OpzioniIndici indici;
    // Called with each client's code just before its rows are written.
    std::function<void(int cliente)> avanzamento;
};

struct EsitoPersAutomatica {
    bool ok = true;
    QString errore;                  // the engine's reason when a step failed
    bool nessunMovimento = false;    // no movement at all: nothing was done
    qint64 clienti = 0;              // clients personalised
    qint64 nuoviMandati = 0;         // rows added
    qint64 mandatiAggiornati = 0;    // rows refreshed
    // The closing message: "Personalizzato nessun Cliente", or the clients
    // and new rows (and the refreshed rows, when any) on separate lines.
    QString messaggio() const;
};

// The run. Each client's rows are stored all together or not at all; a
// failure stops the run (the clients before it stay done) and is returned. The list
// of personalised clients (CliCkPersCli) is rebuilt at the end, so that it
// holds the clients personalised now too.
EsitoPersAutomatica PersonalizzaTutti(const OpzioniPersAutomatica& opzioni);

// Refills CliCkPersCli with one row per client that has limits: its name
// and address, the outcome fields one blank. One transaction; throws
// ErroreDati.
void RicreaClientiPersonalizzati();

} // namespace vestra
