#pragma once
// The session's period option (and the year of option 3) is the date
// picker's last choice, and the windows opened afterwards (the situation
// first) start from it. A window that sets it for its own boxes - a plain
// date (-99) for its calendar buttons, a period of its own - keeps here what
// it found and puts it back when it is done, whatever road closes it
// (confirm, exit, Escape, the close box) and at the latest when it is
// destroyed; a handler that only asks the picker for a date keeps one on the
// stack for that call.
#include <QMetaObject>

#include "services/PeriodDates.h"

class QDialog;

namespace vestra {

class PeriodoCustodito {
public:
    // Puts the period back when `finestra` finishes (its done()), not only
    // when the guard is destroyed.
    explicit PeriodoCustodito(QDialog* finestra = nullptr);
    ~PeriodoCustodito();
    PeriodoCustodito(const PeriodoCustodito&) = delete;
    PeriodoCustodito& operator=(const PeriodoCustodito&) = delete;

    // Sets the session's period option; what was there before the first
    // call since the last riprendi() is what comes back.
    void imposta(int opzione);
    // Keeps the session's period as it is now, to come back on riprendi()
    // (for a window that changes it along roads of its own).
    void custodisci();
    // Puts back what was kept, once; nothing when nothing is kept.
    void riprendi();
    bool custodisce() const { return m_custodito; }

private:
    QMetaObject::Connection m_fine;
    bool m_custodito = false;
    int m_periodo = 0;
    int m_anno = 0;
};

} // namespace vestra
