#pragma once
// The valuation of the client situation: every mandate of the work copy
// valued at the period end, one row per mandate kept in the work table
// MovimentiFinti, with the totals the grid and the prints read. It runs
// headless over an explicit context and returns the messages for the window
// to show; it shows nothing itself.
#include <QString>
#include <vector>

#include "services/valuation/ValutazioneLavoro.h"
#include "situation/Periodo.h"
#include "situation/Ratei.h"

namespace vestra {

struct ContestoSituazione {
    // tabMovimenti names the work copy; netto the view; indici the currency
    // codes; mandati the rules of the situation.
    OpzioniValutazione valutazione;
    int cliente = 0;              // the header's client: 0 does nothing
    int dataDa = 0;
    int dataA = 0;
    int dataInizioCoperta = 0;
    QString cauRateo = QStringLiteral("RTT");
    // Look-ups kept for the recompute (made with valutazione.indici), shared
    // with the grid fill that follows; none: the valuation keeps its own.
    CacheIndici* cache = nullptr;
};

// A message for the window, in the order met: text, title and whether it
// is a warning (else a plain notice with the OK button).
struct AvvisoSituazione {
    QString testo;
    QString titolo;
    bool avvertimento = true;
};

struct RisultatoSituazione {
    bool calcolata = false;        // MovimentiFinti holds this valuation
    bool errore = false;           // a failure: the first message of avvisi says which
    std::vector<AvvisoSituazione> avvisi;
    std::vector<MandatoValutato> mandati;   // the rows written, FinCodice 1, 2, ...
    double saldoClassi = 0;
    double saldoInizialeClassi = 0;
    double cedoleTotali = 0;
    double switchLordo = 0;
    double switchNetto = 0;
    int dataInizioCoperta = 0;
    int righe = 0;                 // movement rows read
};

// Replaces the automatic coupon movements of the coupon mandates (type "1")
// of the work copy, then values it and refills MovimentiFinti in one
// transaction: on any failure the table is left empty and calcolata false.
// ganci receive every movement and every mandate kept.
RisultatoSituazione CalcolaSituazioneMandati(const ContestoSituazione& c, StatoRatei& ratei,
                                             const GanciValutazione* ganci = nullptr);

} // namespace vestra
