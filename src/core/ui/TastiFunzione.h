#pragma once
// The program-wide keys every window shares: forced exit (Ctrl+Alt+F2), the
// exit button (F2 presses the button whose access key is U, "&USCITA"), the
// active-firm window (F1 in a "CRV" installation), the file search
// (Ctrl+F), the calculator and the alarm clock (Ctrl+Shift+C, Ctrl+Shift+S),
// the internal-name mark in the title (Ctrl+F8) and the screen copy for
// support (Ctrl+0 whole screen, Ctrl+1 active window). Every key press also
// records whether Shift, Ctrl and Alt were held (gfTastoShift, gfTastoCtrl,
// gfTastoAlt), for the windows to test afterwards.
//
// installaTastiFunzione() is called once at start: from then on every
// window of the program gets these keys before its own controls, without
// any code of its own. A window that must do something before them (hide a
// panel on F2, set a flag around the call) opts out with
// escludiTastiFunzione() and calls GestioneTastiFunzione itself.
//
// A key acts on the window in hand: the window the focus is in, also when
// it lives inside another one (a window of the main frame's work area, a
// window shown inside a dialog that hosts it), never on the window around
// it nor on another window that window holds.
#include <Qt>

class QKeyEvent;
class QWidget;

namespace vestra {

// Key codes and shift bits as the handler has always counted them.
enum CodiceTasto : int {
    vbKey0 = 48, vbKey1 = 49, vbKeyC = 67, vbKeyF = 70, vbKeyS = 83,
    vbKeyF1 = 112, vbKeyF2 = 113, vbKeyF8 = 119
};
enum BitShift : int { vbShiftMask = 1, vbCtrlMask = 2, vbAltMask = 4 };

// Handles one key-down of finestra. Returns true when a command ran (the
// key has done its work and should go no further).
bool GestioneTastiFunzione(int codiceTasto, int shift, QWidget* finestra);
bool GestioneTastiFunzione(const QKeyEvent* evento, QWidget* finestra);

// Conversions from a Qt key event.
int codiceTastoDa(int tastoQt);
int shiftDa(Qt::KeyboardModifiers modificatori);

void installaTastiFunzione();
void escludiTastiFunzione(QWidget* finestra, bool escludi = true);
// finestra is a window of its own for these keys wherever it is shown,
// also laid inside a dialog that hosts it.
void tastiFunzioneSuFinestra(QWidget* finestra);

} // namespace vestra
