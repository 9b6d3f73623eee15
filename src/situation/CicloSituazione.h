#pragma once
// One computation of the client situation as the window runs it on its first
// activation or after a header change: the work copy (unless the opener
// left its own), the valuation into MovimentiFinti, the grid's list. No
// widget: the window puts the rows in its models and shows the messages.
#include <QString>
#include <vector>

#include "situation/Cointestazioni.h"
#include "situation/GrigliaSituazione.h"
#include "situation/LayoutGriglia.h"
#include "situation/MovimentiSituazione.h"
#include "situation/Periodo.h"
#include "situation/Ratei.h"
#include "situation/RiepilogoSituazione.h"
#include "situation/SituazioneMandati.h"
#include "situation/TotaliCategoria.h"

namespace vestra {

// Openers with a code of 50 or more hand over a work table of their own:
// the situation copies its rows once into MovCliente and works there, so the
// opener's table is never written.
constexpr int kChiamanteConTabella = 50;

enum class CopiaSituazione {
    DaArchivio,    // the client's (team's) movements from the stored movements
    DaTabella,     // the opener's work table (tabLavoro) as it stands
    Nessuna        // MovCliente kept as it is (a recompute)
};

struct RichiestaSituazione {
    int cliente = 0;
    QString nomeCliente;
    CopiaSituazione copia = CopiaSituazione::DaArchivio;
    QString tabLavoro;             // the opener's table (DaTabella)
    // A copy made again over one the user may have simulated in: what he
    // simulated (rows added, changed, deleted) is done again on the new one.
    bool tieniSimulati = false;
    StatoPeriodo periodo;          // as read from the header
    bool cointestati = false;      // chkMarry
    bool mostraChiusi = false;     // CheckClose
    int oggi = 0;
    // The co-holder view (the situation moved to a co-holder picked in its
    // list): the co-holder, who is cliente, whose team rule chooses the
    // mandates of the copy, of its opening rows and of the first movement
    // day, so that a mandate he holds jointly under another holder carries
    // its whole position; 0 for the client's own view.
    int cointestatario = 0;
    // A team: the principal client is cliente; the members are copied too,
    // and its first movement day is the earliest of them all, whatever the
    // copy (a valuation of the copy as it stands included).
    bool squadra = false;
    std::vector<int> membri;
    bool periodoLibero = true;     // no period option: the start follows the first movement
    int raggruppamento = -1;       // product grouping of the sub-totals; -1: setting "Gruppo"
    const GanciValutazione* ganci = nullptr;   // handed every movement and kept mandate
    // The end follows the last unit value (setting UltIndOggi not "N"):
    // movements after it, or after that day within an end past it, are told
    // (EsitoSituazione::movimentiDopo).
    bool fineAgliIndici = false;
    // What the window takes from the settings and the session
    // (situation/ui/ContestiSessione.h): the copies' options (day shift,
    // tables, causals; the team is cointestatario), the first-movement
    // look-up's joint-holdings
    // rule, and the valuation's and the list's contexts (client, period,
    // work table and totals are set here).
    OpzioniSaldiIniziali saldi;
    bool cointestazioni = false;
    ContestoSituazione contesto;
    ContestoGriglia contestoGriglia;
};

struct EsitoSituazione {
    bool copiata = false;          // MovCliente was rebuilt
    EsitoMovCliente copia;
    bool valutata = false;         // MovimentiFinti holds this valuation
    RisultatoSituazione valutazione;
    LayoutGriglia layout;
    SituazioneGriglia griglia;
    bool grigliaPiena = false;     // the list and its summary were filled
    // The summary: its rows are already appended to griglia (righe and
    // export_); the class, group and grand totals stay here for the prints.
    RiepilogoSituazione riepilogo;
    std::vector<Spicchio> spicchi; // category pie slices, in drawing order
    CambiUsati cambi;              // currencies met by the rates of the summary
    QString erroreGriglia;
    // Set when the valuation ran and lists nothing: the line the window
    // shows in place of the rows (no movement up to the end, every mandate
    // in a product to exclude, nothing else to list).
    QString nienteDaValutare;
    // Set when the end is the last unit-value day, before today, and the
    // client has movements after it: the line that says so and how to
    // value them, shown above the grid whether it lists anything or not.
    // Likewise when the end lies past the last unit-value day and movements
    // fall between: they are valued at that day's unit values, and said so.
    QString movimentiDopo;
    QString tabella;               // the work table valued
    int primoMovimento = 0;
};

// Rebuilds MovCliente as asked, values it and fills the list. A failed copy
// stops before the valuation; a failed valuation before the fill. The
// window makes the client and the work table current afterwards.
EsitoSituazione CalcolaSituazione(const RichiestaSituazione& r, StatoRatei& ratei);

} // namespace vestra
