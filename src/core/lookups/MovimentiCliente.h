#pragma once
// Movement codes, the copy of a client's movements into a work table, and
// the first/last movement dates that frame a valuation.
#include <QString>
#include <QVariantList>
#include <optional>

#include "core/lookups/ErroreDati.h"

namespace vestra {

// Next free code of the movements table (gsTabMovimenti): highest code + 1,
// 1 when empty. A failure raises ErroreDati (never a made-up code).
int UltimoCodiceMovimento();
// Codes above this one are movements made up in a work table (opening rows,
// accruals), never stored ones.
constexpr int kBaseLavoro = 9000000;
// Next code for a movement written into a work table: the highest code
// raised above 9,000,000, plus 1 (empty -> 9,000,001).
int UltimoCodiceMovimentoLavoro(const QString& tabella);

// Which holder rows choose the mandates of a copy.
enum class RegolaTitolari {
    Intestatario,   // the client's holder rows (CoIntestato < 1) and the mandates really his
    Cointestati,    // every row naming the client, as CoCliente or as CoIntestato
    RigheCliente    // the client's own rows (CoCliente) whatever CoIntestato; never a team
};

// The mandates of a team's copy (squadra above 0; the situation moved to a
// co-holder is the team of him with himself): those that both the client
// and the member `squadra` hold a row of, and that someone holds in his own
// name (with joint holdings: that anyone holds) or that are really the
// client's. The one rule of such a copy for the movements of its period,
// its opening rows and its first movement day, so that every mandate it
// lists carries its whole position. An SQL condition on the mandate column
// `colonna`, and the values it binds, in order.
struct MandatiSquadra {
    QString sql;
    QVariantList valori;
};
MandatiSquadra mandatiSquadra(const QString& colonna, int cliente, int squadra, bool cointestati);

// The copy of a client's (or team's) movements dated dataDa..dataA (both
// included) into the work table tabLavoro. Each movement is copied once,
// however many holder rows join it; movements already in the table are kept
// as they are. The emptying and the copy are one transaction: on error
// nothing changes and the result holds "ERRORE NELLA GENERAZIONE DEL
// TRANSITORIO: " + table and the engine's reason. The windows build the
// request from the session (core/ui/MovimentiAvvisi.h).
struct OpzioniCopiaMovimenti {
    int cliente = 0;
    int squadra = 0;                     // above 0: the team's copy (not with RigheCliente)
    QString tabMovimenti = QStringLiteral("Movimenti");
    QString tabLavoro;
    bool svuotaPrima = true;
    RegolaTitolari titolari = RegolaTitolari::Intestatario;
    int dataDa = 0, dataA = 0;
    QString filtroTipoEC;                // "" or "TUTT?": every category
};
Esito copiaMovimentiCliente(const OpzioniCopiaMovimenti& o);

// First movement day of the client for the statement-type filter entry
// ("" or "TUTT?": no filter), or with ultimo the last one; today when there
// is none. cointestazioni: the mandates he is a joint holder of count too.
// squadra above 0: the mandates of that team's copy (mandatiSquadra, with
// cointestazioni as its joint holdings).
int dataPrimoMovimento(int cliente, bool cointestazioni, const QString& tabMovimenti,
                       const QString& filtroTipoEC, bool ultimo, int squadra = 0);
// The client's first movement day after the day `dopo` (above 0), by the
// same holder, team and statement-type rules; none when nothing is dated
// later.
std::optional<int> primoMovimentoDopo(int cliente, bool cointestazioni, const QString& tabMovimenti,
                                      const QString& filtroTipoEC, int dopo, int squadra = 0);
// First / last movement day of a mandate; today when there is none. The
// first date is asked only for a client (cliente above 0, else today).
int DataPrimoMovimentoMandato(const QString& mandato, int cliente);
int DataUltimoMovimentoMandato(const QString& mandato);

} // namespace vestra
