#pragma once
// The input of the pension valuation: the period read from the screen's six
// date boxes, and the work table MovPensione filled with every movement of
// the period of the client's mandates plus one opening-balance movement per
// pension-fund mandate held before the period.
#include <QString>

#include "core/lookups/ErroreDati.h"
#include "services/PeriodDates.h"

namespace vestra {

// The period of the pension screen as whole day numbers.
struct PeriodoPensione {
    int dataInizio = 2;    // 2 (01/01/1900) when the start boxes form no date
    int dataFine = 0;      // the valuation day, the last day copied
    int dataPrima = 2;     // dataInizio; lowered by the valuation to earlier movements
    int dataStampa = 0;    // the earlier of dataFineProposta and dataFine
};

// Reads the start and end boxes (strictly, day/month/year). Start boxes
// that form no date are emptied; end boxes that form none get
// dataFineProposta written back ("dd", "mm", "yyyy").
PeriodoPensione LeggiPeriodo(DataInCampi& inizio, DataInCampi& fine, int dataFineProposta);

// What the preparation works with; the window takes the settings' codes
// and the movements table (pensions/ui/OpzioniPensioni.h) and adds client
// and period.
struct OpzioniMovimentiPensione {
    int cliente = 0;
    int dataInizio = 2;
    int dataFine = 0;
    QString tabMovimenti = QStringLiteral("Movimenti");
    QString tabLavoro = QStringLiteral("MovPensione");
    QString codEuro = QStringLiteral("EUR");
    QString cauSaldoIniPiu = QStringLiteral("SI+");
    QString cauSaldoIniMeno = QStringLiteral("SI-");
};

struct EsitoMovimentiPensione {
    bool ok = true;
    QString messaggio;     // the text for the user when not ok
    QString titolo;        // its title ("" = the program's)
    int saldiIniziali = 0; // opening rows added
};

// The whole preparation: the work table emptied, then, as one transaction,
// the copy of the period's movements of every mandate the client's own
// holder rows name (whatever CoIntestato; each movement once) and, when the
// start is a date (above 2), the opening rows (CreaSaldiInizialiPensione).
// On any failure the work table is left empty and the result says why.
EsitoMovimentiPensione CopiaMovimentiPensione(const OpzioniMovimentiPensione& o);

// The work table left by the window's opener copied into tabLavoro once
// (emptied first, the columns the two tables share, one transaction): the
// pension screen then values its own table and never writes the opener's.
// Nothing to do when the two names are the same.
EsitoMovimentiPensione CopiaTabellaOpener(const QString& tabOpener, const QString& tabLavoro);

// The opening rows alone, appended to the work table (one transaction).
EsitoMovimentiPensione CreaSaldiInizialiPensione(const OpzioniMovimentiPensione& o);

} // namespace vestra
