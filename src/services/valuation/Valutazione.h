#pragma once
// Valuation of a client's portfolio per mandate at a date, with the client
// totals, the pooled cash flows and the annual internal rate of return.
// The engine has no widgets: the check screen, the client situation, the
// visits and the pension screens call it. CalcolaTirCliente is the routine
// with the program's global state in and out.
#include <QString>
#include <vector>

#include "services/valuation/Tir.h"

namespace vestra {

class ProdottiCache;

struct OpzioniValutazione {
    int cliente = 0;
    bool cointestazioni = false;   // jointly held mandates included
    bool netto = false;            // net view (else gross)
    bool mandatiChiusi = false;    // keep mandates whose balance is under 0.1
    int saldoIniOggi = 0;          // 1: opening value on the start day, 0: the day before
    QString codEuro = QStringLiteral("EUR");
    QString tabMovimenti = QStringLiteral("Movimenti");
    QString filtroTipoEC;          // statement-type entry ("" or "TUTT?": all categories)
    int dataA = 0;                 // the screens' date-to
    int segnoIniziale = 0;         // seed sign left by the previous valuation

    // From the global state, with the statement-type entry at index tipoEC
    // (0 to 15; outside that range ErroreDati).
    static OpzioniValutazione daGlobali(int tipoEC);
};

struct TotaliTir {
    double versato = 0;       // deposits by view
    double prelevato = 0;     // withdrawals by view
    double trasferitoP = 0;   // transfers in by view
    double trasferitoN = 0;   // transfers out by view (negative)
    double saldo = 0;         // opening values
    double valore = 0;        // balances at the valuation date
    double riferimento = 0;   // effective investment + opening value
    double base = 0;          // base of the absolute percentage + opening value
    double altro = 0;         // coupons (negative)
};

struct MandatoValutato {
    QString mandato;
    QString prodotto;
    QString moneta;
    double quotePrima = 0;        // units held before the start
    double quote = 0;             // units at the valuation date
    double sommaPlusMinusPrima = 0;
    double sommaPlusMinus = 0;    // in the period
    double cedole = 0;            // negative
    double versatoLordo = 0, versatoNetto = 0;
    double prelevatoLordo = 0, prelevatoNetto = 0;
    double trasferitoPLordo = 0, trasferitoPNetto = 0;
    double trasferitoNLordo = 0, trasferitoNNetto = 0;
    double saldoIniziale = 0;
    double saldo = 0;             // rounded to cents when kept
    double investitoEffettivo = 0;
    double baseCalcoloPerc = 0;
    double plusMinus = 0;
    int origine = 0;              // flow origin: its flows count days from here (day 1)
    bool tenuto = false;          // counted in the totals and the flows
};

struct EsitoValutazione {
    bool ok = true;               // false: errore says why, nothing else is valid
    QString errore;
    int righe = 0;                // movement rows read
    int dataInizio = 0;           // the start actually used
    int dataValutazione = 0;      // the valuation date actually used
    TotaliTir totali;
    FlussiTir flussi;
    int segno = 0;                // the seed sign at the end
    double tir = 0;               // percent
    std::vector<MandatoValutato> mandati;
};

// Values the client of the options from start to the valuation date. A
// database failure stops the valuation: ok is false and no figure counts.
EsitoValutazione valutaCliente(int inizio, int dataValutazione, const OpzioniValutazione& opzioni,
                               ProdottiCache* cache = nullptr);

// The program's routine: values glCliCodice, writes the nine gdTir* totals,
// giTirStato and giTirSegno, and returns the rate in percent (0 when there is
// no client, no movement, a failure, or no rate). A failure is shown in a
// message box and leaves every total at 0.
double CalcolaTirCliente(int inizio, int dataValutazione, int tipoEC);
// The flows of the last CalcolaTirCliente call.
const FlussiTir& flussiTirCliente();

} // namespace vestra
