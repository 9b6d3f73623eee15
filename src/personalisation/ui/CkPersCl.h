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
#include <memory>

#include "core/lookups/ErroreDati.h"
#include "personalisation/ClientiPersonalizzati.h"
#include "personalisation/ControlloCliente.h"
#include "personalisation/MovimentiCheck.h"
#include "personalisation/OpzioniCheck.h"
#include "personalisation/StampeControllo.h"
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

class PannelloVarianza;

class AnalisiTuttiClienti;
class Griglia;
class ModelloRigheControllo;
class ModelloClientiControllo;
class ModelloCampioneColori;

class CkPersCl : public FinestraPersonalizzazione {
    Q_OBJECT
    Q_PROPERTY(bool plXcliente READ plXcliente WRITE setPlXcliente)
    Q_PROPERTY(bool Massimizzata READ massimizzata CONSTANT)
public:
    // The check engine the window runs: the rebuild of the personalised
    // client list, the movement copy of one client and its check. A test
    // may replace them.
    struct Motore {
        std::function<Esito()> ricreaElenco = RicreaElencoClientiPers;
        std::function<EsitoPreparazioneCheck(const OpzioniMovimentiCheck&)> preparaMovimenti =
            PreparaMovimentiCliente;
        std::function<EsitoControllo(const OpzioniCheck&)> controllaCliente = ControllaPersCliente;
        // The run over all clients reads the book's movements once.
        std::function<std::shared_ptr<const LibroCheck>(const OpzioniMovimentiCheck&, const QVector<int>&)> leggiLibro =
            LeggiLibroCheck;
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
    void Form_Activate() override;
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
    // "&Cancella pers. cliente": the current client's personalisation,
    // after the question.
    void Mcp_Cancel_Click();
    // "&Analizza automaticamente": the panel of the run over all clients;
    // its buttons 0 "&CONFERMA" (start), 1 "&USCITA", 2 "&ANNULLA" (stop).
    void Mcp_Autom_Click();
    void cmdPP_Click(int i);
    // The period of the run over all clients: no start, the end boxes' day
    // (today when they hold no date).
    PeriodoCheck periodoAnalisi() const;
    bool analisiInCorso() const { return m_analisi != nullptr; }
    // "&Esporta su Excel": the check rows to "expppc" + code + ".csv".
    void Mcp_ExpExcel_Click();
    // "&Tipo Elenco Controllo": list type 4, then the check again.
    void Mcp_TipEc_Click();
    // The three prints; "&STAMPA" of the client list picks one of the last two.
    void StampaPersonalizzazione();
    void StampaMandatiNeiLimiti();
    void StampaElencoPersonalizzati();
    void cmdGrdCli_Click();
    // Runs the five layout steps in their order.
    void DisponiTutto();
    // Options and parameters.
    void Mcp_param_Click();
    void Mcp_Alloc_Click();
    void cmdVediVal_Click();
    void cmdColor_Click(int i);
    void cmdColorSN_Click(int i);
    void cmdGiovane_Click(int i);
    void cmdScostamentoSaldo_Click(int i);
    // A mouse button released over the client list at a point of its
    // viewport or heading (the sort by heading).
    void rilascioElenco(int colonna, int riga, Qt::MouseButton pulsante);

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
    void aggiornaVociCliente();
    // The check of the current client; conMovimenti first rebuilds its
    // movement copy (a new client or period).
    void ControllaCliente(bool conMovimenti = true);
    // The period of the date boxes as a check reads it.
    PeriodoCheck periodoDeiCampi() const;
    // The default end moved to a later day with unit values, and the check
    // run again over it, while the boxes still hold the default end.
    void SeguiGiornoValutazione();
    // After a date box is left: the figures go when the boxes now show
    // another period than the one checked.
    void ScartaCifreAltroPeriodo();
    // The figures of the last check leave the grids and the print: they are
    // not those of what the boxes and options now ask.
    void TogliCifre();
    void RinfrescaCliente();
    void collegaOpzioni();
    static QString valoreCheck(const QCheckBox* c);
    void applicaStile();
    void chkCheCK_Click(int i);
    void chkVedi_Click();
    void chkScSaldo_Click();
    void optAdeg_Click();
    void cmbRend_Click();
    void allineaEtichetteElenco();
    void alMargineDestro(QWidget* pannello);
    void aggiornaCampioneColori();
    void apriPannelloSaldo();
    void apriPannelloVarianza();
    void ricaricaGriglie();
    void SvuotaRigheCheck();
    void aggiornaNavigazione();
    void mostraEsito(const Esito& esito);
    OpzioniCheck opzioniCheck() const;
    // The client of the code box made current; returns it.
    int prendiCliente();
    void passoAnalisi();
    void fineAnalisi();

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
    QAction* m_mcpAutom = nullptr;
    QAction* m_mcpVarSaldo = nullptr;
    QAction* m_mcpStampa = nullptr;   // "&Stampa personalizzazione": offered while figures are shown
    QAction* m_mcpSitxcli = nullptr;
    QAction* m_sepSitxcli = nullptr;
    QList<QAction*> m_vociCliente;   // the "Varie..." entries that need a client in the code box
    QAction* m_mcpAlloc = nullptr;
    QAction* m_mcpModScVarz = nullptr;
    QAction* m_mcpModScSaldo = nullptr;
    QAction* m_sepScostamento = nullptr;
    QList<QAction*> m_menuCliente;
    QAction* m_mcpVarie = nullptr;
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
    QLabel* m_lbTitPP = nullptr;
    std::array<QRadioButton*, 2> m_optPP{};
    std::array<QPushButton*, 3> m_cmdPP{};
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
    QPushButton* m_cmdVediVal = nullptr;
    ModelloCampioneColori* m_campioneColori = nullptr;
    std::array<QLineEdit*, 2> m_txtScSaldo{};   // balance deviation: lower, upper
    PannelloVarianza* m_pannelloVarianza = nullptr;

    // State
    ImpostazioniControllo m_imp;     // as read, then as the options change them
    std::array<QString, 3> m_controlli;   // the user's checks "S"/"N" (kept under the balance analysis)
    QString m_nettoLordo = QStringLiteral("N");
    QString m_percAss = QStringLiteral("I");
    QString m_vediValoriElenco = QStringLiteral("S");
    int m_tastoOrdine = 1, m_colonnaOrdine = 1;   // the sort asked by the last heading release
    int m_tastoApplicato = 1, m_colonnaApplicata = 1;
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
    int m_clientePreparato = 0;   // the client whose movements the check copied
    int m_dataDa = 0, m_dataA = 0;
    // The period option the period boxes were filled with: the situation
    // opened from here runs on it, whatever another window left meanwhile.
    int m_periodoCheck = 0;
    // The end the boxes were given by default (the last day with unit
    // values): it follows later unit values while the boxes keep it.
    int m_fineSeguita = 0;
    int m_trovati = 0;
    int m_numeroClienti = 0;
    int m_clientiFuoriLimiti = 0;
    int m_clientiElenco = 0;
    int m_righeGruppi = 0;
    int m_topGriglia1 = 0;
    int m_larghezzaFinestra = 0;
    int m_larghezzaElenco = 0;
    int m_altezzaElenco = 0;
    QChar m_direzione = QLatin1Char('=');
    QVector<int> m_larghezze;       // column widths of the check grids, twips
    MisureColonne m_misure;
    QVector<ClientePers> m_elenco;        // the list as loaded (filter and sort), for the navigation
    OrdineElencoPers m_ordine;            // the sort last applied to the list
    int m_posizione = -1;                 // row of m_elenco of the client shown
    // The run over all clients while it goes (one client per event-loop
    // turn), and the client shown before it.
    std::unique_ptr<AnalisiTuttiClienti> m_analisi;
    RiepilogoCheck m_riepilogoFuori, m_riepilogoTotale;   // the summary of the last check, for its print
    // The client (code and name) and the period the figures shown were
    // checked for, as the boxes read then: what their print says. Empty
    // while no figures are shown.
    TestataStampaCheck m_testataCifre;
    int m_clienteSalvato = 0;
};

} // namespace vestra
