#pragma once
// The four windows of the main frame's "&Funzioni" menu. They open inside
// the frame's work area and closing them ends the program (the per-client
// limits window only when it was opened without a client or for the
// client of the command line; opened for a client it returns to its opener).
#include <QDialog>
#include <QPointer>
#include <QWidget>
#include <array>

#include "core/RecCliente.h"

class QLineEdit;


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

    // Opened for one client inside a modal window of its own over another
    // window of this program (the check asked from the client situation):
    // the client is the host's, not the command line's, and closing ends
    // the host, never the program.
    void ospita(QDialog* ospite, int cliente);
    // The same over the host's period (day numbers: dataDa 2 or less the
    // whole history, dataA the end, included): the window's period boxes
    // show it in place of the date picker's and the client's first movement.
    void ospita(QDialog* ospite, int cliente, int dataDa, int dataA);
    QDialog* ospite() const { return m_ospite; }

protected:
    // The client of a single-client start: the host's when hosted, else the
    // command line's (0 none, -1 a client without limits: close at once).
    int clienteAvvio() const;
    void impostaClienteAvvio(int cliente);
    // The host's period (ospita), when hosted with one.
    bool conPeriodoOspite() const { return m_ospite && m_fineOspite > 0; }
    // Writes the host's period into the six day, month and year boxes (a
    // start of 2 or less leaves the start boxes empty: the whole history).
    void scriviPeriodoOspite(const std::array<QLineEdit*, 6>& caselle) const;
    // The end of Form_Unload: the host closes when hosted, else the program
    // ends.
    void fineFinestra();
    // Closes the window as the close box of its frame in the main frame's
    // work area does, so that the frame goes with it; a window of its own
    // closes itself.
    void chiudi();
    // The program was started for one function window (a start level of 4
    // or less: the main frame's menus stay hidden), so that window is the
    // program.
    static bool programmaPerFunzione();
    // The copy of a client's movements the check and the limits window
    // share (MovCkPersCli): a window that fills it says so, and may count
    // on a copy of its own only while no other window has filled it since.
    void copiaMovimentiFatta();
    bool copiaMovimentiPropria() const;
    // The session's current client follows the window of the frame in
    // hand. As another window of the frame takes the hand (the frame itself
    // leaving the hand, to a modal window or another program, changes no
    // window of its own) the client the session holds, code and record, is
    // this window's own and is kept. At its next activation
    // riprendiClienteInMano puts the client kept back into the session (when
    // `rimetti`) and forgets it. tieniClienteInMano keeps the session's
    // client now (the one a window's opening took).
    void tieniClienteInMano();
    void riprendiClienteInMano(bool rimetti);

    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    virtual void Form_Unload() = 0;
    // The main frame's menus "&Uscita", "&Funzioni" and "&Tipo personalizz."
    // visible again.
    static void mostraMenuCornice();

private:
    QPointer<QDialog> m_ospite;
    int m_clienteOspite = 0;
    int m_inizioOspite = 0, m_fineOspite = 0;
    // The client kept as another window took the hand (valid while kept).
    struct ClienteInMano {
        bool tenuto = false;
        int codice = 0;
        RecCliente record;
    } m_inMano;
};

// The portfolio check: CkPersCl.h. The default limits per product: GesPerformance.h.

// The automatic set-up of the limits for all clients: PersClAu.h.

// One client's limits: PersPort.h.

// The window of a "&Funzioni" entry (0 and 1 the check, 2 default limits,
// 3 automatic set-up, 4 per-client limits); null for any other index.
QWidget* creaFinestraPersonalizzazione(int indice);

// The check of one client opened from another window of this program,
// modal over `opener`: the check when the client has limits (conLimiti),
// else his limits window. The session is left as it was found, so the
// opener goes on with its own client, work table and period.
void ApriControlloPortafoglioCliente(QWidget* opener, int cliente, bool conLimiti);
// The same over the opener's period (dataDa 2 or less: the whole history;
// dataA the end, included): the check or the limits window shows the
// figures of that period, as the opener does.
void ApriControlloPortafoglioPeriodo(QWidget* opener, int cliente, bool conLimiti, int dataDa, int dataA);

} // namespace vestra
