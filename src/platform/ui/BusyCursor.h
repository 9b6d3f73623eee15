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
