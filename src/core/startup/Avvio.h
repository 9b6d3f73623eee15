#pragma once
// Start-up of the program up to the load of the main frame: the command
// line, the two settings files, the database file names, the network code
// and the screen metrics. Plain code without widgets, so tests can drive it.
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace vestra {

// The program file (without extension) and the product name: the local
// settings file is looked for under both names. The product name is also
// the program title of the message boxes (the application name).
inline const QString kNomeProgramma = QStringLiteral("Vestra11PP");
inline const QString kNomeProdotto = QStringLiteral("Vestra11");
// Title of the start-up error messages: "VESTRA11PP -ERRORE".
QString TitoloErroreAvvio();

// The program folder: the folder of the executable, unless a test set
// another one. Returned without a trailing separator.
QString CartellaProgramma();
void ImpostaCartellaProgramma(const QString& folder);   // empty = back to the executable's

// The screen size in twips (15 twips per pixel): the primary screen when
// there is one, else 1024 x 768 pixels. A test may fix it.
QSize DimensioniSchermoTwips();
// The size the main frame's windows are laid out for: the screen, or
// 12230 x 9120 twips on a screen wider than 13000.
QSize DimensioniBaseTwips();
void ImpostaDimensioniSchermo(std::optional<QSize> twips);
// The windows layer tells how big the primary screen is, in pixels (an
// invalid size when there is none).
void ImpostaLettoreSchermo(std::function<QSize()> lettore);

// The frame's own start-up state, which the main frame reads at its load
// and activation.
struct ParametriAvvio {
    QString RigaComando;          // the command line as received
    int Livello = 9;              // start level
    int PosSinistra = 0;          // requested left of the main window, twips
    int PosAlto = 0;              // requested top, twips
    int LarghezzaBase = 0;        // screen width in twips, or 12230 on wide screens
    int AltezzaBase = 0;          // screen height in twips, or 9120 on wide screens
    bool AvvioFallito = false;    // no local settings file was found
    int NumeroCampi = 0;          // fields of the command line split at "|"
    QString CodiceInstallazione;  // field 1, as read
};

// The command line as the program received it: the arguments after the
// program name joined with blanks (a shell has already removed the quotes
// and split the text at blanks).
QString RigaComandoDaArgomenti(const QStringList& arguments);

// Reads p.RigaComando into the level, position, single client and
// installation code (stored in gsOperatore until the settings replace it).
// Resets trace mode and glClienteAvvio.
void LeggiParametriAvvio(ParametriAvvio& p);

enum class EsitoInizializzazione {
    Ok,                 // go on with the load (check AvvioFallito)
    MancanoParametri    // the caller gave parameters without naming itself: the program ends
};

// The initialisation of the main frame, in order: command line, trace mode,
// installation-code check, connect prefix, base size, local and shared
// settings files, database file names, network code, screen metrics. It
// shows nothing: the window side (core/ui/AvvioAvvisi.h) tells the user
// about missing parameters, a missing settings file (AvvioFallito) and, in
// trace mode, the two settings files found.
EsitoInizializzazione InizializzaAvvio(ParametriAvvio& p, const QString& rigaComando);

// The leading number of a text, as the old Val() read it: blanks skipped,
// an optional sign, digits with "." as decimal separator, an optional
// exponent; no number gives 0 ("3xyz" -> 3, "2.5" -> 2.5, "abc" -> 0). A
// number beyond the range of a double ("1e309", a hundred thousand digits)
// gives the infinity of its sign, so that no range check takes it for 0; one
// too small for it ("1e-400") gives 0.
double NumeroIniziale(const QString& text);
// Whole-number conversion with halves to the even neighbour (2.5 -> 2,
// 3.5 -> 4), as the old integer conversions rounded. ok is false when the
// value does not fit [min, max].
long long ArrotondaPari(double v, long long min, long long max, bool* ok);

} // namespace vestra
