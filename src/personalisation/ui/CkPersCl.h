#pragma once
// The check screen: the program's main working window. It shows, for one
// personalised client and one period, how the portfolio stands against the
// client's limits (mandates, product groups, the whole portfolio) and, in
// list mode, the list of all personalised clients with the outcome of their
// last check. Closing it ends the program.
#include <QFrame>
#include <QPointer>
#include <QVector>
#include <array>
#include <functional>

#include "core/lookups/ErroreDati.h"
#include "personalisation/OpzioniCheck.h"
#include "personalisation/VistaControllo.h"
#include "personalisation/ui/DisposizioneControllo.h"
#include "personalisation/ui/FinestrePersonalizzazione.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QAction;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace vestra {

class Griglia;
class ModelloRigheControllo;
class ModelloClientiControllo;

class CkPersCl : public FinestraPersonalizzazione {
    Q_OBJECT
    Q_PROPERTY(bool plXcliente READ plXcliente WRITE setPlXcliente)
    Q_PROPERTY(bool Massimizzata READ massimizzata CONSTANT)
public:
    // The check engine the window runs: the rebuild of the personalised
    // client list and the check of one client (its movement copy, then the
    // check rows and its outcome). The program sets them; a test may replace
    // them. Unset, nothing is rebuilt and only the movement copy is made.
    struct Motore {
        std::function<Esito()> ricreaElenco;
        std::function<Esito(const OpzioniCheck&)> controllaCliente;
    };
    static Motore& motore();

    explicit CkPersCl(QWidget* parent = nullptr);
    ~CkPersCl() override;

    // The main menu's call before showing: true for one client ("&Gestione
    // Cliente"), false for the list of all clients ("&Controllo").
    void setPlXcliente(bool unCliente) { m_navigazione = !unCliente; }
    bool plXcliente() const { return !m_navigazione; }
    bool elencoClienti() const { return m_caricata ? m_elencoClienti : m_navigazione; }
    bool unSoloCliente() const;
    bool massimizzata() const { return true; }

    // The steps of the window, reachable from code like the events.
    void Form_Load();
    void Form_Activate();
    void Form_Resize();
    void CmdEsci_Click();
    void premiMouseEsci() { m_premutoMouse = true; }
    // "P" first, "-" previous, "+" next, "U" last client (the images).
    void Naviga(QChar direzione);
    // Double click (or Enter) on a row of the client list.
    void ApriClienteDaElenco(int riga);
    // "&Elenco": the client list and the single-client view in turn.
    void Mcp_elenco_Click();
    void cmdData_Click(int indice);
    // Runs the five layout steps in their order.
    void DisponiTutto();

    // Controls, by their names.
    QLineEdit* Txt(int i) const { return m_txt.at(i); }
    Griglia* TDBGrid1(int i) const { return m_griglie.at(i); }
    Griglia* TDBGridCli() const { return m_grigliaCli; }
    QWidget* PctGrdCli() const { return m_pctGrdCli; }
    QWidget* Picture1() const { return m_picture1; }
    QWidget* pctParam() const { return m_pctParam; }
    QPushButton* CmdEsci() const { return m_cmdEsci; }
    QLabel* LbTitolo(int i) const { return m_lbTitolo.at(i); }
    QLabel* LbTitAll(int i) const { return m_lbTitAll.at(i); }
    QCheckBox* chkCheCK(int i) const { return m_chkCheck.at(i); }
    QWidget* pctLine() const { return m_pctLine; }
    ModelloRigheControllo* modelloRighe(int i) const { return m_modelli.at(i); }
    ModelloClientiControllo* modelloClienti() const { return m_modelloCli; }

    // Layout state (twips), for the layout steps and their tests.
    const MisureColonne& misure() const { return m_misure; }
    int larghezzaFinestra() const { return m_larghezzaFinestra; }
    int larghezzaColonna(int colonna) const { return m_larghezze.at(colonna); }
    void impostaLarghezzaColonna(int colonna, int twips);
    const ImpostazioniControllo& impostazioniLette() const { return m_imp; }
    bool navigazione() const { return m_navigazione; }
    int clienteCorrente() const { return m_clienteCorrente; }
    int dataDa() const { return m_dataDa; }
    int dataA() const { return m_dataA; }

protected:
    void Form_Unload() override;
    void showEvent(QShowEvent* e) override;
    bool event(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void assicuraCaricata();
    void creaControlli();
    void creaMenu();
    QFrame* creaPannello(const QString& nome, const QString& titolo, QLabel** etichetta, const QString& nomeTitolo);
    bool GestioneTasti(QKeyEvent* e);
    void aggiornaVisibilitaColonne();

    // Entry strip
    void Txt_GotFocus(int i);
    void Txt_LostFocus(int i);
    void Txt_Change(int i);
    void Txt_DblClick(int i);
    void ValidaCampo(int i);
    void MostraErroreCampo();
    void AzzeraCampi();
    void ApriRicercaCampo();
    void spostaCampo(int passo);
    QString testoData(int primo) const;

    // Client list and navigation
    void caricaElenco();
    void ImpostaEsitoCliente();
    void PosizionaClienteInElenco();
    void VaiACliente();
    void AbilitaMenuCliente(bool mostra);
    void ControllaCliente();
    void ricaricaGriglie();
    void SvuotaRigheCheck();
    bool passaFiltro(const ClienteControllo& c) const;
    void mostraEsito(const Esito& esito);

    // Layout
    void AdattaLarghezzaTotale();
    void CalcolaPosizioniTitoli();
    void CalcolaLarghezzaFinestra();
    void DisponiGriglieOra();
    void AdattaFinestraPrincipale();
    QVector<ColonnaMisurata> colonne(int griglia) const;
    void applicaLarghezze();
    QWidget* cornice() const;

    // Controls
    QWidget* m_corpo = nullptr;
    QMenuBar* m_menu = nullptr;
    QAction* m_mcpElenco = nullptr;
    QAction* m_mcpParam = nullptr;
    QList<QAction*> m_menuCliente;
    QWidget* m_pctBase = nullptr;
    QWidget* m_picture1 = nullptr;
    QWidget* m_pctGrdCli = nullptr;
    QWidget* m_pctCmdEleCli = nullptr;
    QWidget* m_pctUpDw = nullptr;
    QFrame* m_pctLine = nullptr;
    QFrame* m_pctParam = nullptr;
    QFrame* m_pctGiovane = nullptr;
    QFrame* m_pctColori = nullptr;
    QFrame* m_pctScSaldo = nullptr;
    QFrame* m_pctScVarz = nullptr;
    QFrame* m_pctPP = nullptr;
    QWidget* m_pctRend = nullptr;
    QWidget* m_pctAdeg = nullptr;
    std::array<QLineEdit*, 9> m_txt{};          // 1..8
    std::array<QPushButton*, 2> m_cmdData{};
    std::array<QToolButton*, 4> m_img{};        // first, previous, next, last
    std::array<QLabel*, 3> m_lbRec{};
    std::array<QLabel*, 7> m_label1{};
    std::array<QLabel*, 3> m_lbTitolo{};
    std::array<QLabel*, 2> m_lbTitAll{};
    std::array<Griglia*, 3> m_griglie{};
    std::array<ModelloRigheControllo*, 3> m_modelli{};
    Griglia* m_grigliaCli = nullptr;
    Griglia* m_grigliaColori = nullptr;
    ModelloClientiControllo* m_modelloCli = nullptr;
    QPushButton* m_cmdEsci = nullptr;
    QLabel* m_lbAllloc = nullptr;
    QLabel* m_lbAlcPrf = nullptr;
    QLabel* m_msgAspetta = nullptr;
    QLabel* m_msgNCli = nullptr;
    std::array<QCheckBox*, 5> m_chkCheck{};
    QCheckBox* m_checkClose = nullptr;
    QCheckBox* m_chkCedole = nullptr;
    QCheckBox* m_chkValori = nullptr;
    QCheckBox* m_chkScSaldo = nullptr;
    QCheckBox* m_chkVedi = nullptr;
    QCheckBox* m_chkMarry = nullptr;
    std::array<QRadioButton*, 2> m_optCli{};
    std::array<QRadioButton*, 2> m_optMand{};
    std::array<QRadioButton*, 2> m_optAdeg{};
    QComboBox* m_cmbPercAss = nullptr;
    QComboBox* m_combo1 = nullptr;
    QComboBox* m_cmbRend = nullptr;
    QLineEdit* m_txtGgGiovane = nullptr;

    // State
    ImpostazioniControllo m_imp;
    bool m_caricata = false;
    bool m_chiusa = false;          // unloaded: nothing more is validated
    bool m_navigazione = true;      // mfNavigazione (plXcliente's negation at start)
    bool m_elencoClienti = true;    // list mode, fixed at load
    bool m_inCaricamento = false;
    bool m_premutoMouse = false;
    bool m_ripristinoFocus = false;   // the focus goes back to a box in error
    bool m_tipoPerformance = true;
    bool m_esponiAllocation = false;
    bool m_parametriAperti = false;
    bool m_clienteAvvioTrovato = false;
    int m_tipoCampo = 0;
    int m_errore = 0;               // the pending field error (the box's index)
    int m_clienteCorrente = 0;
    int m_dataDa = 0, m_dataA = 0;
    int m_trovati = 0;
    int m_numeroClienti = 0;
    int m_clientiFuoriLimiti = 0;
    int m_righeGruppi = 0;
    int m_topGriglia1 = 0;
    int m_larghezzaFinestra = 0;
    int m_larghezzaElenco = 0;
    int m_altezzaElenco = 0;
    QChar m_direzione = QLatin1Char('=');
    QVector<int> m_larghezze;       // column widths of the check grids, twips
    MisureColonne m_misure;
    QVector<ClienteControllo> m_elenco;   // in code order, for the navigation
    int m_posizione = -1;                 // row of m_elenco of the client shown
};

} // namespace vestra
