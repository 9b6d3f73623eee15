#pragma once
// Screen copy for support: the picture of the whole screen (mode 0) or of the
// active window (mode 1) is put on the clipboard, as the print-screen key
// does. Other modes do nothing.
class QWidget;

namespace vestra {

// finestra is used for mode 1 when the application has no active window
// (a window that has not been activated yet, or an offscreen run).
void PremiTastoStampa(int modo, QWidget* finestra = nullptr);

} // namespace vestra
