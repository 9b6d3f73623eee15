#pragma once
// Table FondiPensione: the pension options the adviser types for each
// pension mandate (annuity and capital for the whole amount, 1/3, 1/2, 2/3).
#include <QString>
#include <array>
#include <optional>

#include "core/lookups/ErroreDati.h"
#include "platform/db/ColonneScritte.h"

namespace vestra {

// Whether the table can be read: nothing, or the engine's reason.
std::optional<QString> ApriFondiPensione();

// Writes the mandate's notes (Mandati.ManNote) and its eight figures (the
// FondiPensione row) in one transaction. Only the named columns are written
// (ManNote, FpImporto1 to FpImporto8): what the user did not change stays
// as stored, Null included. A missing FondiPensione row is added, with all
// eight figures, when any figure is written. A mandate no longer in
// Mandati, or any failed step, writes nothing and says why.
Esito SalvaDatiFondo(const QString& mandato, const QString& note, const std::array<double, 8>& importi,
                     const ColonneScritte& colonne = ColonneScritte::tutte());

// A figure typed in a box, read as every number box reads it: blank -> 0;
// a number ("1200,5", "1.200,50", "1.000.000", "1200.5") -> its value;
// anything else (a date, "inf", "nan", a number too large) -> nothing, for
// the window to refuse.
std::optional<double> ImportoDigitato(const QString& testo);

} // namespace vestra
