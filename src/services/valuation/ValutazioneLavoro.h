#pragma once
// Valuation of a work copy of movements mandate by mandate, as the client
// situation shows it: one ordered pass over the copy (opening-balance rows
// included), one result per mandate kept, each with its own rate of
// return. The rules are those of the client valuation, with the variants
// of OpzioniValutazione::mandati. Nothing is written here and nothing is
// shown: the situation stores the mandates and reports the notices.
#include <QString>
#include <functional>
#include <vector>

#include "core/lookups/Indici.h"
#include "services/valuation/Valutazione.h"

namespace vestra {

// A movement as the pass reads it, handed to the per-movement hook.
struct MovimentoLavoro {
    QString mandato;
    QString causale;
    QString prodotto;
    int data = 0;
    double importo = 0;
    int azione = 0;
    char segno = 0;
    char tipo = 0;
};

// Hooks of the pass: every movement read (in the order read) and every
// mandate kept (before the next one starts).
struct GanciValutazione {
    std::function<void(const MovimentoLavoro&)> movimento;
    std::function<void(const MandatoValutato&)> mandatoTenuto;
};

struct AvvisoMandato {
    enum class Tipo { IndiceZero, TirOltreCento };
    Tipo tipo;
    QString mandato;
};

struct EsitoMandatiLavoro {
    bool ok = true;                 // false: errore says why, nothing else is valid
    QString errore;
    int righe = 0;                  // movement rows read
    std::vector<MandatoValutato> mandati;   // the mandates kept, in the order read
    double saldoClassi = 0;         // balances of the kept mandates of class above "0"
    double saldoInizialeClassi = 0; // their opening balances
    double cedoleTotali = 0;        // coupons of every kept mandate (negative)
    double switchLordo = 0;         // switches in less out, every mandate
    double switchNetto = 0;
    int dataInizioCoperta = 0;      // moved back by the earlier movements (plus/minus rule)
    std::vector<AvvisoMandato> avvisi;   // in the order met
};

// Whether a mandate is valued by amount rather than by its units: a euro
// product whose unit value is exactly 1 (a product released from unit
// values, or a fund with none stored yet).
bool ValutatoPerImporto(double indice, bool euro);

// What a mandate's units are worth in the product's currency: the units at
// the unit value. A fund valued by amount is worth what was put in it,
// whatever its units, while it is held (MandatoDetenuto); once as much or
// more was taken out as was put in it is closed and worth nothing. Every
// figure that values a mandate's units as the situation does goes through
// here.
double ValoreQuote(double quote, double indice, double investito, bool euro);

// Whether a mandate holds something, by the rule every output follows
// before it values it: a fund valued by amount while what was put in it is
// above 0 (to the cent), whatever its units (0 units is what a movement of
// such a fund stores when no unit value is typed); any other fund while it
// holds units (to the thousandth). A mandate not held has no closing
// balance, so no closing flow in its rate. An output that keeps only what
// is worth something then looks at the balance itself.
bool MandatoDetenuto(double quote, double indice, double investito, bool euro);

// A deposit, a withdrawal or a transfer (switches are transfers) into a
// mandate's gross and net sums: what the effective investment is made of.
// Any other movement adds nothing here.
void SommaImporti(ImportiMandato& m, char segno, char tipo, double importo, double netto);

// The effective investment of a mandate in a view. Net view: the net
// deposits and transfers (in and out) less the gross withdrawals; gross
// view: the gross deposits and transfers less the net withdrawals. The
// situation, the client valuation and the movement list of a mandate all
// take it from here, and it is the "investito" of ValoreQuote.
double InvestitoEffettivo(const ImportiMandato& m, bool netto);

// Values the work table o.tabMovimenti at dataA; dataDa is the period
// start (the rule of mandates closed before it) and dataInizioCoperta the
// first covered day the pass may move back. o.netto chooses the view,
// o.indici the currency codes; o.mandati the rules of the situation. A
// database failure: ok false and errore, no mandate. With a cache, its
// look-ups are reused (it must have been made with o.indici).
EsitoMandatiLavoro valutaMandatiLavoro(int dataDa, int dataA, int dataInizioCoperta, const OpzioniValutazione& o,
                                       const GanciValutazione* ganci = nullptr, CacheIndici* cache = nullptr);

} // namespace vestra
