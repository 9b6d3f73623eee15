#pragma once
// A box that upper-cases the letters typed into it (ConvertiMaiuscolo) gets
// a pasted text (Ctrl+V, Shift+Ins, the context menu) without a key: these
// upper-case that text too, so what the box holds is what it shows typed.
class QLineEdit;
class QString;

namespace vestra {

// Upper-cases the box's text (every lower-case letter, the accented ones
// too), the cursor where it was; nothing when it holds no lower-case letter.
void MaiuscoloNelTesto(QLineEdit* campo, const QString& testo);
// The box upper-cases every text the user puts into it, pasted ones too.
void MaiuscoloAncheIncollato(QLineEdit* campo);

} // namespace vestra
