#pragma once
// The hourglass around long work. BusyCursor is the scoped form: the wait
// cursor is shown for the guard's lifetime, also when the work ends with an
// early return or an exception. Without a GUI application it does nothing.
namespace vestra {

class BusyCursor {
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

    // Puts the normal cursor back before the guard ends (once).
    void release();

private:
    bool m_active = false;
};

} // namespace vestra

class QWidget;

namespace vestra {

// The hourglass pair used around long operations: CursoreAttesa remembers
// the active window and shows the wait cursor; CursoreNormale puts the
// default cursor back (only the one CursoreAttesa set; a second
// CursoreAttesa just moves the remembered window). Both let pending paint
// events run, but not user input, so no handler is re-entered from a click.
// Failures (no application, no active window) are ignored.
void CursoreAttesa();
void CursoreNormale();
// The window on which CursoreAttesa last set the hourglass (may be null).
QWidget* finestraAttesa();

} // namespace vestra
