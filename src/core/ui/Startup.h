#pragma once
// The main frame: the program's main window for the whole run. It carries
// the main menu and the operator in its caption, and its work area holds the
// personalisation windows (every other screen is a modal dialog). Its load
// builds the global state and opens the databases; every activation while no
// client is current opens the function the command line asked for.
#include <QMainWindow>
#include <QMdiArea>
#include <QPixmap>
#include <QPointer>
#include <QString>

#include "core/RecCliente.h"
#include "core/startup/Avvio.h"

class QAction;
class QLabel;
class QMenu;
class QMdiSubWindow;

namespace vestra {

// The work area: the frame's background colour, then its picture at the
// top left (not stretched, not repeated).
class AreaLavoro : public QMdiArea {
    Q_OBJECT
public:
    using QMdiArea::QMdiArea;
    void impostaColore(const QColor& c);
    void impostaImmagine(const QPixmap& p);
    QColor colore() const { return m_colore; }
    bool haImmagine() const { return !m_immagine.isNull(); }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QColor m_colore;
    QPixmap m_immagine;
};

class Startup : public QMainWindow {
    Q_OBJECT
public:
    // avvio: what the initialisation found (command line, screen, settings
    // file).
    explicit Startup(const ParametriAvvio& avvio, QWidget* parent = nullptr);
    ~Startup() override;

    // Load: builds the global state, opens the databases and dresses the
    // frame. False when the program must end now (start-up failed, another
    // program holds the operator's work tables, or the main database is not
    // open).
    bool Carica();

    // Handlers, public so that the program and the tests can run them.
    void Form_Activate();
    void Mu_PersPort_Click(int indice);
    void Mu_Perf_Click();
    void Mu_Rend_Click();
    void Mu_end_Click();

    // The three main menus, hidden at levels 0 to 4 and while the default
    // limits or the automatic set-up are open; those windows show them
    // again when they close.
    void MostraMenuPrincipali(bool visibili = true);

    QAction* Mu_end() const { return m_muEnd; }
    QMenu* Mu_Base() const { return m_muBase; }
    QMenu* Mu_tipo() const { return m_muTipo; }
    QMenu* Mu_help() const { return m_muHelp; }
    QAction* Mu_PersPort(int indice) const;
    QAction* Mu_Rend() const { return m_muRend; }
    QAction* Mu_Perf() const { return m_muPerf; }
    QAction* Mu_hlpexe() const { return m_muHlpexe; }
    QAction* Mu_newexe() const { return m_muNewexe; }
    QLabel* aspetta() const { return m_aspetta; }
    AreaLavoro* areaLavoro() const { return m_area; }

    const ParametriAvvio& avvio() const { return m_avvio; }
    int Livello() const { return m_avvio.Livello; }
    bool InRidimensionamento() const { return m_inRidimensionamento; }

    // The function window shown for an entry of "&Funzioni" (null when it
    // is not open).
    QWidget* finestraFunzione(int indice) const;

    // A window opened from "&Funzioni" closes: the current client the
    // entry cleared for it (code and record) goes back to the session, so
    // that the window under it goes on with its own. Nothing for a window
    // the frame did not open so.
    void rendiClientePrestato(const QWidget* finestra);

protected:
    bool event(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void creaMenu();
    void applicaTipoPersonalizzazione();
    void caricaSfondo();
    void mostraFunzione(int indice);
    void allargaPerFunzione(int indice);

    ParametriAvvio m_avvio;
    bool m_inRidimensionamento = false;
    bool m_inAttivazione = false;

    AreaLavoro* m_area = nullptr;
    QLabel* m_aspetta = nullptr;
    QAction* m_muEnd = nullptr;
    QMenu* m_muBase = nullptr;
    QMenu* m_muTipo = nullptr;
    QMenu* m_muHelp = nullptr;
    QAction* m_muPersPort[5] = {};
    QAction* m_muRend = nullptr;
    QAction* m_muPerf = nullptr;
    QAction* m_muHlpexe = nullptr;
    QAction* m_muNewexe = nullptr;

    // Child windows by name: the two check entries share one window.
    QPointer<QMdiSubWindow> m_finestre[4];
    // By the same slots: the client each window's opening took from the
    // session, until that window gives it back.
    struct ClientePrestato {
        QPointer<QWidget> finestra;
        int codice = 0;
        RecCliente record;
    };
    ClientePrestato m_prestiti[4];
};

// The main frame of the run (null before it exists or after it is gone).
Startup* frmStartup();

} // namespace vestra
