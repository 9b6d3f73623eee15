#pragma once
// Figure boxes and the click into an edit box, for every window.
//
// A window marks each figure box once where it sets it up:
//
//     CasellaCifra(ui->TxtImporto, {GenereCifra::Importo, SegnoCifra::Qualsiasi});
//
// and asks RifiutoCasella when the box is left or the window confirms. A
// marked box, once full, takes no more keys: AvanzaCampoPieno (EditFields.h)
// never moves on from it, so digits typed past its length do not spill into
// the boxes after it (code and date boxes still move on when full).
#include <QString>

#include "platform/util/CifraDigitata.h"

class QLineEdit;

namespace vestra {

// Marks the box as a figure box read by `regola`.
void CasellaCifra(QLineEdit* campo, const RegolaCifra& regola);
// Whether the box is a figure box: marked by CasellaCifra, or a CampoEdit
// of TipoCampo::Decimale.
bool EUnaCasellaCifra(const QLineEdit* campo);
// The rule CasellaCifra gave the box (the default rule for any other box).
RegolaCifra RegolaCasella(const QLineEdit* campo);
// Why the box's text is refused by the box's rule (LeggiCifraDigitata);
// Nessuno for a blank box and while it shows the figure the window put
// there with MostraCifra (EditFields.h), however its text rounds it.
RifiutoCifra RifiutoCasella(const QLineEdit* campo);
// The message for a box RifiutoCasella refuses: kMsgUsareVirgola when the
// comma is asked for, else `messaggioCasella` (the box's own message).
QString MessaggioCifra(const QLineEdit* campo, const QString& messaggioCasella);

// From the call on, for every edit box of the program: a box entered by a
// click has its text selected as on Tab (the window's own selection on
// entry when it makes one, the whole text otherwise), so the first key
// typed replaces it; the press that gave the focus does not move the
// cursor. A click in a box that already has the focus places the cursor as
// usual. Call once, after the QApplication exists; a second call changes
// nothing.
void installaSelezioneAlClic();

} // namespace vestra
