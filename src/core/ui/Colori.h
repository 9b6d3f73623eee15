#pragma once
// The shared colour picker: the system's colour dialog with sixteen custom
// colours kept in table Colori (64 bytes: red, green, blue and a zero byte
// per colour), so every user of the picker sees the same custom colours.
// A colour number is red + 256 x green + 65536 x blue.
#include "core/shell/PaletteColori.h"

#include <QColor>
#include <QString>
#include <array>
#include <functional>
#include <optional>

class QWidget;

namespace vestra {

using ColoriPersonalizzati = std::array<QColor, 16>;

// Shows the dialog owned by owner; the chosen colour number as decimal text,
// or the empty text when the user cancels (nothing is saved then).
QString ScegliColore(QWidget* owner);

// The number of a colour (its inverse, ColoreDaNumero, is in the screen kit).
int NumeroColore(const QColor& c);
ColoriPersonalizzati ColoriDalBlocco(const BloccoColori& blocco);
BloccoColori BloccoDaiColori(const ColoriPersonalizzati& colori);

// Seam for tests: replaces the dialog. It gets the custom colours (and may
// change them) and returns the chosen colour, or nothing when cancelled.
// An empty function restores the real dialog.
using DialogoColore = std::function<std::optional<QColor>(QWidget* owner, ColoriPersonalizzati& personalizzati)>;
void impostaDialogoColore(DialogoColore dialogo);

} // namespace vestra
