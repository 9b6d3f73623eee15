#pragma once
// The general variance deviation (settings varmin and varmax of section
// PARAMETRI of the local settings file, percent below and above the
// expected variance) and the band that shows it: a bar that starts left of
// a first marker by 5.5 units per percent of the lower deviation and ends
// right of a second marker by 5.5 units per percent of the upper one.
#include <QString>

namespace vestra {

// The two bounds as the check holds them (single precision).
struct ScostamentoVarianza {
    float inferiore = 0;
    float superiore = 0;
};

// Reads varmin and varmax from the settings file: a missing, blank or
// non-numeric value gives 0.
ScostamentoVarianza leggiScostamentoVarianza(const QString& fileIni);
// Writes the two bounds as text and reads them back: false when the file
// did not take them (a read-only file or folder, say).
bool scriviScostamentoVarianza(const QString& fileIni, const ScostamentoVarianza& s);
// What the windows tell the user when that write failed.
inline const QString kScostamentoNonSalvato =
    QStringLiteral("IMPOSSIBILE SALVARE LO SCOSTAMENTO VARIANZA NEL FILE DELLE IMPOSTAZIONI");

// A single-precision number as text, the way a setting stores it: up to
// seven significant digits, decimal comma ("2,5", "-10", "150").
QString testoSingolo(float valore);
// A box's value as the panel reads it when the box is left: the number
// (blank or non-numeric: 0) bounded to -100 .. 100.
float scostamentoLimitato(const QString& testo);

// Units the bar widens by for one percent.
inline constexpr double kUnitaPerPercento = 5.5;

// The band of a pair: its left edge and width in the drawing's units.
struct BandaScostamento {
    bool accettata = false;   // false: the bar would be reversed, nothing is drawn
    double sinistra = 0;
    double larghezza = 0;
};

// The drawing's memory of the last pair it accepted, rounded to whole
// percent with halves to the even number; 0 and 0 before any.
struct UltimoScostamento {
    int inferiore = 0;
    int superiore = 0;
};

// The band of (inferiore, superiore) between the markers at x1 and x2.
// When accepted, `ultimo` takes the pair; when rejected, `ultimo` is left
// as it is and the caller shows it back in the boxes.
BandaScostamento disegnaScostamento(double inferiore, double superiore, double x1, double x2,
                                    UltimoScostamento& ultimo);

} // namespace vestra
