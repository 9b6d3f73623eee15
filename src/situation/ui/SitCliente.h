#pragma once
// The client situation window: the portfolio of one client (or team) mandate
// by mandate at the end of a period. Always modal. Opened for a client
// (glCliCodice, glDataDa, glDataA, gyChiamante) or empty.
#include <QDialog>
#include <QList>
#include <QPointer>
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
class QPushButton;
class QShortcut;
class QTableView;
class QToolButton;

namespace vestra {

class ModelloSituazione;
class ModelloXlsSint;
class TortaCategorie;
class RipartizioneRischio;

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

    // -- client, holders and summary --
    // The exit check of the header box in edit (miCampoAttivo), given the
    // text it had on entry (msTestoIngresso): the client by code or by name,
    // the day, month and date boxes. True when the box passes; otherwise
    // campoInErrore() is its number (1 to 11).
    bool CercaCliente() { return CercaCliente(miCampoAttivo); }
    bool CercaCliente(int campo);
    // The message of a header box in error, titled "<PROGRAM> -ERRORE N. n";
    // afterwards campoInErrore() is the box that takes the focus back.
    void MostraErroreCampo(int codice);
    int campoInErrore() const { return miErroreCampo; }
    void impostaTestoIngresso(const QString& t) { msTestoIngresso = t.trimmed(); }
    QString testoUscita() const { return msTestoUscita; }
    // The client-dependent entries and the co-holder list ListSquad.
    void CaricaCointestatari();
    // The lookup of the header box in edit: the client search for box 1.
    void ApriRicercaCampo();
    // The category pies of the summary (pctTorta, hidden until asked for),
    // the export twin of the grid and the summary's totals.
    TortaCategorie* torta() const { return pctTorta; }
    ModelloXlsSint* modelloXlsSint() const { return modelloXls_; }
    const RiepilogoSituazione& riepilogo() const { return calcolo_.riepilogo; }
    int dataCambioMinima() const { return mlDataCambioMinima; }

    // -- risk panel, pies, average interest, mandates print --
    RipartizioneRischio* rischio() const { return pctRipRisc; }
    QPushButton* uscitaTorte() const { return cmdNtorta; }
    QPushButton* uscitaBase() const { return CmdRp; }
    void CalcolaRipartizioneRischio();
    void StampaMandatiProdotti();
    void InteressiMedi();
    void EsportaTortaXls();
    // The choices the mandates print asks for; unset, the file dialog and
    // the input box (tests set them). An empty file name is a cancel.
    std::function<QString(const QString& cartella, const QString& famiglia)> scegliReportMandati;
    std::function<QString()> chiediContoMandati;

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

    // -- client, holders and summary --
    void creaCliente();
    void mostraRiepilogo();
    template <class T> T* controlloCliente(const char* nome, bool nascosto = true);
    QString msTestoIngresso;
    QString msTestoUscita;
    int miClientiTrovati = 0;
    int mlDataVisita = 0;
    int miErroreCampo = 0;
    bool offreBuoniCattivi_ = false;   // shared settings BuoniCattivi "S"
    bool offreEspSaldi_ = false;       // local settings EspSaldi "S"
    TortaCategorie* pctTorta = nullptr;

    // -- risk panel, pies, average interest, mandates print --
    void creaRischio();
    void apriRischio();
    void apriTorte();
    void chiudiPannelliRischio();
    void abilitaBaseRischio(bool abilita);
    RipartizioneRischio* pctRipRisc = nullptr;
    QPushButton* cmdNtorta = nullptr;
    QPushButton* CmdRp = nullptr;
    QShortcut* tastoF2Rischio_ = nullptr;
    QList<QPointer<QWidget>> baseSpenta_;   // what the panels disabled, enabled again on exit
};

// Registers the window as the program's client-situation opener.
void registraSitCliente();

} // namespace vestra
