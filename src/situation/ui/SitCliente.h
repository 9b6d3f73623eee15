#pragma once
// The client situation window: the portfolio of one client (or team) mandate
// by mandate at the end of a period. Always modal. Opened for a client
// (glCliCodice, glDataDa, glDataA, gyChiamante) or empty.
#include <QDialog>
#include <array>

#include "situation/CicloSituazione.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QTableView;
class QToolButton;

namespace vestra {

class ModelloSituazione;
class ModelloXlsSint;

class SitCliente : public QDialog
{
    Q_OBJECT
public:
    explicit SitCliente(QWidget* parent = nullptr);
    ~SitCliente() override;

    // Batch mode: the first activation values the client and closes.
    void setLpElaBatch(bool batch) { mfElaBatch = batch; }

    // Recompute when a dialog of the window reported changed data
    // (gyRicalcola): first movement date and valuation, not the copy.
    void Ricalcola();
    // Clears the header and the per-client state for a new client.
    void PulisciTestata();
    // The first computation (also what a new client in the header runs).
    void Calcola();
    // Activation: the first computation, batch close, the pending recompute
    // and the caption; run whenever the window gets control back.
    void attiva();

    // What the window holds (for its tests and for the prints).
    QLineEdit* campo(int indice) const { return Txt[size_t(indice)]; }
    QTableView* griglia() const { return Grid1; }
    ModelloSituazione* modello() const { return modello_; }
    const EsitoSituazione& ultimoCalcolo() const { return calcolo_; }
    int calcoli() const { return calcoli_; }
    bool attivato() const { return mfAttivato; }
    QString titoloBase() const { return msTitolo; }

    // The menu bar: its drop-down menus by object name ("Msc_Storico",
    // "Msc_Stampe", "Msc_Varie", "Msc_Impostazioni") and every item, of the
    // bar or of a menu, by its object name ("Msc_end", "Msc_scheda",
    // "MuSchXls", "MuEspSaldi", "Msc_Visita", "Msc_ExpExl_0", "Mp_Grp_1", ...).
    // All items exist from construction; their handlers connect to them.
    QMenuBar* barraMenu() const { return menuBar_; }
    QMenu* menu(const QString& nome) const;
    QAction* voce(const QString& nome) const;

    // -- teams, visits, interventions, navigation --
    // The members of the client's team ("S") or of its visit matching
    // (anything else) in the client pick list, then the switch or the
    // whole-team valuation the list was left with.
    void MostraElencoSquadra(const QString& tipo);
    // "S" marks the header's visit date (red, bold), "N" unmarks it unless
    // chkVisita is ticked.
    void SegnaDataVisita(const QString& s);
    bool dataVisitaSegnata() const;
    // Registers the header's visit date for the client (mlDataVisita).
    void RegistraVisita();
    int dataVisita() const { return mlDataVisita; }
    // The client's active interventions in TDBGrid1, sized to them.
    void MostraInterventi();
    // Team and matching labels, their menu items and the co-holder list of
    // the client just valued.
    void caricaSquadre();
    bool situazioneSquadra() const { return mfSituazioneSquadra; }

protected:
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void done(int r) override;

private:
    void carica();
    void componiTitolo();
    void mostraUltimaVisita();
    void impostaDataPrimoMovimento();
    StatoPeriodo leggiPeriodo();
    void scriviData(int primo, int data);
    void mostraCalcolo();
    void creaMenu();

    std::array<QLineEdit*, 12> Txt{};
    QComboBox* Combo1 = nullptr;
    QComboBox* Combo2 = nullptr;
    QCheckBox* CheckClose = nullptr;
    QCheckBox* chkMarry = nullptr;
    QToolButton* cmdSaldiIniOggi = nullptr;
    QTableView* Grid1 = nullptr;
    QLabel* MsgAspetta = nullptr;
    QMenuBar* menuBar_ = nullptr;
    ModelloSituazione* modello_ = nullptr;
    ModelloXlsSint* modelloXls_ = nullptr;

    bool mfInAggiornamento = false;
    bool mfSaltaControllo = false;
    bool mfAttivato = false;
    bool mfElaBatch = false;
    bool mfSituazioneSquadra = false;
    bool chiuso_ = false;
    int myRicalcolato = 0;
    int miPeriodo = 0;
    int miCampoAttivo = 0;
    int myFiltroCausali = 0;
    int mlClientePrincipale = 0;
    int mlDataCambioMinima = 99999;
    int mdtPrimoMovimento = 0;
    QString msSezioneFinestra;
    QString msTitolo;
    QString msUltIndOggi;
    QString tabellaOpener_;       // the opener's work table, handed back on close
    int chiamante_ = 0;
    StatoPeriodo periodo_;
    StatoRatei ratei_;
    EsitoSituazione calcolo_;
    int calcoli_ = 0;
    int generazione_ = 0;

    // -- teams, visits, interventions, navigation --
    void creaNavigazione();
    void creaSquadre();
    void creaVisite();
    void registraCalcolo();
    void calcolaAltroCliente();
    void valutaSquadra(int squadra);
    void rivalutaSenzaCopia();
    void sceltaCointestatario();
    void apriVisite();
    void apriInterventi();
    void controlloPortafoglio();
    QLabel* lbTeam = nullptr;
    QLabel* LbAbbin = nullptr;
    QToolButton* cmdSquad = nullptr;
    QWidget* pctSquad = nullptr;      // co-holder panel
    QWidget* ListSquad = nullptr;     // QListWidget
    QCheckBox* chkVisita = nullptr;
    QToolButton* cmdVisite = nullptr;
    QTableView* TDBGrid1 = nullptr;
    int mlDataVisita = 0;
};

// Registers the window as the program's client-situation opener.
void registraSitCliente();

} // namespace vestra
