#pragma once
// The client situation window: the portfolio of one client (or team) mandate
// by mandate at the end of a period. Always modal. Opened for a client
// (glCliCodice, glDataDa, glDataA, gyChiamante) or empty.
#include <QDialog>
#include <array>
#include <functional>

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
class PannelloStampe;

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

    // -- stampe --
    // The print options panel and what its confirm produces (0 one
    // situation, 1 a statement per group member, 2 per matched client,
    // 3 good/bad, 9 nothing pending).
    PannelloStampe* pannelloStampe() const { return pctStampe; }
    int modoStampa() const { return myModoStampa; }
    void impostaModoStampa(int modo) { myModoStampa = modo; }
    std::array<int, 3> opzioniStampa() const { return {myPrtPercAssoluta, myPrtRendComposto, myPrtNote}; }
    double ulterioreMonetario() const { return mdUlterioreMonetario; }
    double totaleAScadenza() const { return mdTotaleAScadenza; }
    // A mandate was closed or reopened from the grid: the confirm values again.
    void segnaRicalcoloPendente() { mfRicalcoloPendente = true; }
    void PrtSI_Click();
    void PrtNO_Click();
    // Full (not 0) or short form of the panel, filled and shown.
    void PreparaPannelloStampe(int tipo);
    void StampaSituazione();
    void StampaEstrattiConto();
    // Work done by other parts of the window after a print, when set: the
    // good/bad classification (print or compute only), the category summary,
    // the movements by good/bad class of a period, recording the visit.
    std::function<void(bool stampa)> calcolaBuoniCattivi;
    std::function<void()> stampaTotaliPiede;
    std::function<void(int dataDa, int dataA)> calcolaMovMovBC;
    std::function<void()> registraVisita;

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

    // -- stampe --
    void creaStampe();
    void apriPannelloEstratto();
    void apriPannelloDettaglio();
    void abilitaBase(bool abilitata);
    void ricalcolaPerStampa();
    bool modoVisita() const;
    PannelloStampe* pctStampe = nullptr;
    QList<QWidget*> baseDisabilitata_;
    int myModoStampa = 0;
    int myPrtPercAssoluta = 0;
    int myPrtRendComposto = 0;
    int myPrtNote = 0;
    double mdTotaleAScadenza = 0;
    double mdUlterioreMonetario = 0;
    double mdSaldo04 = 0;
    bool mfRicalcoloPendente = false;
    bool UscitaInCorso = false;
};

// Registers the window as the program's client-situation opener.
void registraSitCliente();

} // namespace vestra
