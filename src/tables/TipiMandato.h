#pragma once
// The mandate types (TabTipiMand): a one-character code, a description, the
// kind of mandate (0 "FONDO" .. 9 "A SOLI SALDI") and the amount column of
// the client map (1-10, 0 not totalled), with the map's column headings in
// the local settings (section GESMAPPATDBG, keys COLIMPO1..COLIMPO10).
#include <QString>
#include <QStringList>
#include <optional>

#include "core/CodiciTabelle.h"
#include "core/lookups/ErroreDati.h"

namespace vestra {

struct TipoMandato {
    QString codice;
    QString descrizione;
    int tipo = -1;      // 0-9; -1 when the stored text is out of range (no kind shown)
    int colonna = -1;   // 0-10; -1 when out of range
};

// The kinds as the list shows them, item 0 the blank "no kind".
const QStringList& VociTipoMandato();

// At every opening of the editor: the standard rows when the table is
// empty, and "F" for every mandate whose ManMappa is Null (an empty text is
// kept), in one transaction; nothing written when no ManMappa is Null or
// where the mandates cannot be written.
Esito PreparaTipiMandato();

// The stored row (a blank Tipo counts as 0). Raises ErroreDati.
std::optional<TipoMandato> LeggiTipoMandato(const QString& codice);
// Changes the row the code names (the row a window shows, else the code
// typed), its key kept as stored, or inserts the code, in one transaction.
// The form without a code writes the row t.codice names.
Esito SalvaTipoMandato(const CodiceIndicato& codice, const TipoMandato& t);
Esito SalvaTipoMandato(const TipoMandato& t);

// The heading of column n (1-10) of the map: "IMPORTO " + n when blank.
QString IntestazioneColonnaMappa(const QString& fileIni, int n);
void ScriviIntestazioneColonnaMappa(const QString& fileIni, int n, const QString& testo);
// Item n of the column list: "0=NON TOTALIZZARE", or n in two characters,
// "=" and the heading.
QString VoceColonnaMappa(int n, const QString& intestazione);

} // namespace vestra
