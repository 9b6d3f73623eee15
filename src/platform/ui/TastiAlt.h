#pragma once
// Alt with a letter is a command or nothing, in every box of the program.
//
// A button's access key ("&CONFERMA": Alt+C) is found by the shortcut
// system before the key reaches the box in hand. Alt with a letter no
// button owns then comes to the box as a key press carrying its letter,
// and a line edit, a note, a spin box or a list would take it as typed
// (Alt+Q adding a "q" to a description a confirm then stores). From
// installaAltSenzaTesto() on, such a key reaches the box without its text:
// the window's own key handling still sees Alt and the key, nothing is
// typed. AltGr still types: it comes as Alt+Ctrl on some systems and as the
// group switch on others, and both are left alone.
class QKeyEvent;
class QObject;

namespace vestra {

// True for a key press that is an Alt key carrying text a box would type:
// Alt held, neither Ctrl nor the group switch (AltGr).
bool AltCheScriverebbe(const QKeyEvent* tasto);

// Call once, after the QApplication exists; a second call changes nothing.
void installaAltSenzaTesto();

} // namespace vestra
