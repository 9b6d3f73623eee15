#pragma once
// The accumulation plan of a mandate: up to ten withdrawal rows (table
// MandatiPac, one per position 0-9) and the table of their types
// (TabTipiPac). Rows keep their type by its code, also a code the type
// table no longer has.
#include <QDate>
#include <QString>
#include <QVector>
#include <array>
#include <optional>

#include "core/lookups/ErroreDati.h"

namespace vestra {

inline constexpr int kRighePac = 10;

struct TipoPac {
    int codice = 0;
    QString descrizione;   // trimmed
    bool operator==(const TipoPac&) const = default;
};
// The types in code order; an error ends the list where it got to.
QVector<TipoPac> CaricaTipiPac();

// One plan row as the panel shows it.
struct RigaPac {
    int tipo = 0;            // 0: no type (the row is empty)
    double rata = 0;         // amount of each withdrawal
    double periodo = 0;      // units between two withdrawals
    int tipoPer = 0;         // 0 none, 1 days, 2 months, 3 years
    int data = 0;            // day number of the first withdrawal, 0 none
    bool completa() const { return rata > 0 && periodo > 0 && tipoPer > 0 && data > 0; }
    bool operator==(const RigaPac&) const = default;
};
using RighePac = std::array<RigaPac, kRighePac>;

// The stored rows of the mandate by position (positions outside 0-9 are
// left out). Raises ErroreDati on a failed read.
RighePac CaricaRighePac(const QString& mandato);

// Makes the stored rows equal to the ten shown: a row without a type is
// deleted, any other written (sought by mandate and position). Inside the
// caller's Transaction. pianoCompleto: at least one complete row. False
// with the Italian text when refused.
bool SalvaRighePac(const QString& mandato, const RighePac& righe, bool* pianoCompleto, QString* errore = nullptr);

// The day number of a date typed in three boxes, 0 when it is no date.
int GiornoDaCampi(const QString& g, const QString& m, const QString& a);

// ---- The type table -------------------------------------------------------

// Whether plan rows use the type (code 0 is never checked).
bool TipoPacUsato(int codice);
// Deletes the type and, when asked, the plan rows of that type, in one
// transaction; true when rows were deleted (the opener recomputes).
Esito EliminaTipoPac(int codice, bool ancheRighe, bool* righeEliminate = nullptr);
// Writes a type: a new code, or an existing type's code or description
// changed. A used type's new code carries its plan rows along. In one
// transaction; refused with the Italian text when the new code is taken.
Esito ScriviTipoPac(std::optional<int> vecchioCodice, const TipoPac& tipo);

} // namespace vestra
