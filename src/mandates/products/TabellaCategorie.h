#pragma once
// The product categories (TabCategorie): one row per category, keyed by its
// code. The category editor reads and writes one row; the category list reads
// them filtered by the start of the code and ordered by a column.
//
// Codes compare as the column does (without regard to case), and every value
// reaches SQL as a bound parameter.
#include "core/CodiciTabelle.h"
#include "core/lookups/ErroreDati.h"
#include "platform/db/ColonneScritte.h"

#include <QString>
#include <QVariant>
#include <QVector>
#include <optional>

namespace vestra {

struct RecordCategoria {
    QString codice;
    QString totale;        // totaliser key, trimmed ("" when absent)
    QString tipo;          // "S", "N", "T" or anything stored
    QString buoniCattivi;  // class "0".."9" or anything stored
    qint64 colore = 0;     // RGB number, red in the low byte; absent = black
};

// The stored key of the row `testo` names, else of the first code that
// begins with it, blanks and case aside (core/CodiciTabelle,
// TrovaCodiceCheInizia); nothing when none does. ErroreDati on a failed read.
std::optional<QString> CercaCodiceCategoria(const QString& testo);
// The row of a code; nothing when absent.
std::optional<RecordCategoria> LeggiCategoria(const QString& codice);
int ContaCategorie();

// Writes one category in its own transaction: the columns named of the row
// the code names (the row a window shows, else the code typed; the form
// without a code: r.codice) are changed, its key kept as stored, or the row is added whole (code as typed,
// ColonnaBC 0) when there is none. An existing row keeps its description,
// its ColonnaBC and every column not named.
Esito SalvaCategoria(const CodiceIndicato& codice, const RecordCategoria& r,
                     const ColonneScritte& colonne = ColonneScritte::tutte());
Esito SalvaCategoria(const RecordCategoria& r, const ColonneScritte& colonne = ColonneScritte::tutte());
// Deletes the row the code names, and only it.
Esito EliminaCategoria(const CodiceIndicato& codice);

// The list of the category window: columns as shown there.
enum ColonnaCategorie { CatCodice, CatBuoniCattivi, CatTotale, CatTipo, CatColore, NumeroColonneCategorie };
struct RigaCategoria {
    QString codice;
    QString buoniCattivi;
    QString totale;
    QString tipo;
    QVariant colore;   // null when absent
};
// Rows whose code begins with `testo`, trimmed (every row for a blank text), ordered
// by `colonna` ascending or descending, then by code. Quotes, brackets and
// LIKE wildcards in the text match literally; the Jet wildcards "*" and "?"
// keep their meaning.
QVector<RigaCategoria> ElencoCategorie(const QString& testo, int colonna, bool ascendente);

} // namespace vestra
