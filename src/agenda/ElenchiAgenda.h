#pragma once
// The agenda's two side lists without their window: the periodic-visit
// templates of a month not yet used for a year ("APPUNTAMENTI PERIODICI"),
// and the appointments in an open state (state kind "S" or "A") dated up to
// a day ("APPUNTAMENTI SOSPESI/SCADUTI"). One bound statement per load; the
// sort column comes as a number and is turned into a column name here, from
// a fixed list, never from the caller's text.
#include <QDate>
#include <QString>
#include <QVector>

#include "core/lookups/ErroreDati.h"

namespace vestra {

// Which list: the index of its panel and check box.
enum ElencoExtra { ExtraPeriodici = 0, ExtraSospesi = 1 };

// The cut-off of the open list.
enum class TaglioSospesi { Oggi = 0, AllaData = 1, Tutti = 2 };

// One row of either list, in the columns' order.
struct RigaExtra {
    double data = 0;        // "DATA": ApData
    QString nominativo;     // "NOMINATIVO": the client's name
    QString azione;         // "INTERV": ApAzione
    QString note;           // "NOTE": the intervention's description (periodic) or ApNote (open)
    QString stato;          // ApStato
    QString causa;          // "MOTIVO": ApCausa (open list)
    int cliente = 0;        // "CODICE": ApCliente
    int colore = 0;         // the row's text colour: the intervention's (periodic) or the state's (open)
};

// The day beyond any appointment that "Tutti" lists up to (16/07/3022).
inline constexpr int kGiornoTuttiSospesi = 410000;

// The month of the periodic list from the month field as typed: blank gives
// the month of `oggi`; a text that is not a month from 1 to 12 gives 0
// (nothing is listed then).
int MeseElencoPeriodici(const QString& campoMese, const QDate& oggi);
// 23 blanks + "APPUNTAMENTI PERIODICI DI " + the month's name (nothing after
// "DI " for month 0).
QString TitoloElencoPeriodici(int mese);
// The templates of month `mese` (01/<mese>/1900) whose year mark differs
// from `annoDueCifre`, of clients and interventions that exist, sorted by
// column `ordine` (see ElencoSospesi). Month 0: no rows, no statement.
// ErroreDati on a database failure.
QVector<RigaExtra> CaricaElencoPeriodici(int mese, int annoDueCifre, int ordine, bool discendente);

// The last day the open list covers: today for "ad OGGI"; the typed date
// ("dd/mm/yyyy") for "alla Data" when it is one, else today; 410000 for
// "Tutti".
int GiornoTaglioSospesi(TaglioSospesi taglio, const QString& dataImpostata, const QDate& oggi);
// The live appointments dated from 26/09/1902 (no template) to the end of
// day `fino`, whose state is of kind "S" or "A" and whose client exists.
// Sort by column: 0 date, 1 name, 2 intervention, 3 notes (periodic: the
// intervention's description), 4 state, 5 reason, each ascending or
// descending; any other column leaves the engine's order. ErroreDati on a
// database failure.
QVector<RigaExtra> CaricaElencoSospesi(int fino, int ordine, bool discendente);

} // namespace vestra
