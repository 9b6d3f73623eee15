#pragma once
// The four windows of the main frame's "&Funzioni" menu. They open inside
// the frame's work area and closing them ends the program (the per-client
// limits window only when it was opened without a client or for the
// client of the command line; opened for a client it returns to its opener).
#include <QWidget>

namespace vestra {

// Base of the four windows: each has its name and caption and decides in
// Form_Unload what its closing does.
class FinestraPersonalizzazione : public QWidget {
    Q_OBJECT
public:
    explicit FinestraPersonalizzazione(QWidget* parent = nullptr);

    // The window became the active child of the frame: also when the frame
    // comes back active with it on top (after a modal window closed).
    virtual void Form_Activate() {}

protected:
    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    virtual void Form_Unload() = 0;
    // The main frame's menus "&Uscita", "&Funzioni" and "&Tipo personalizz."
    // visible again.
    static void mostraMenuCornice();
};

// The portfolio check: CkPersCl.h. The default limits per product: GesPerformance.h.

// The automatic set-up of the limits for all clients: PersClAu.h.

// One client's limits: PersPort.h.

// The window of a "&Funzioni" entry (0 and 1 the check, 2 default limits,
// 3 automatic set-up, 4 per-client limits); null for any other index.
QWidget* creaFinestraPersonalizzazione(int indice);

} // namespace vestra
