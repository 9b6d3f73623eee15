#pragma once
// The client situation window: the portfolio of one client (or team) mandate
// by mandate at the end of a period. Always modal. Opened for a client
// (glCliCodice, glDataDa, glDataA, gyChiamante) or empty.
#include <QDialog>
#include <QList>
#include <QPointer>
#include <array>
#include <functional>

#include "core/RecCliente.h"
#include "situation/CicloSituazione.h"
#include "situation/EsportazioneSaldi.h"
#include "situation/EsportaSaldi.h"

#include <QList>
#include <QPointer>
#include "services/FileSituazione.h"
#include "services/ui/CampiPeriodo.h"

class QAction;
class QCheckBox;
class QComboBox;
class QKeyEvent;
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
class PannelloEsportaSaldi;
class PannelloMemo;
class TortaCategorie;
class PannelloStampe;
class RipartizioneRischio;

class SitCliente : public QDialog
{
    Q_OBJECT
public:
    explicit SitCliente(QWidget* parent = nullptr);
    ~SitCliente() override;
    // objectName of the grid's event filter, which the window removes
    // before its children are destroyed.
    static constexpr const char* kNomeFiltroGriglia = "filtroGriglia";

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
    // -- grid interaction and mandate actions --
    // The grid's handlers: the view's mouse events (viewport coordinates) and
    // the Home key come here.
    void Grid1_MouseDown(Qt::MouseButton tasto, const QPoint& punto);
    void Grid1_MouseUp();
    void Grid1_DblClick();
    // A double click away from the mandate rows: the mandate search for a
    // new mandate of the client in hand, then the movement editor when one
    // of his mandates has no movement yet.
    void MandatoNuovo();
    void Grid1_KeyDown(int tasto);
    // The hand-typed unit value panel of the product gsProdotto, for a
    // security only.
    void ApriIndiceTitolo();
    // The mandate pop-up (hidden menu "Note" of the grid).
    QMenu* popupMandato() const;
    // A mandate was closed or reopened from the pop-up since the last
    // valuation (a print revalues first).
    bool chiusoDaMenu() const { return mfChiusoDaMenu; }
    // Product grouping of the sub-totals chosen in the menu (-1: the setting).
    int raggruppamento() const { return miRaggruppamento; }
    // -- header fields, keys and options --
    // Entering and leaving a header box (1 to 11), and a calendar button
    // (0 period start, 1 period end, 2 visit date).
    void Txt_GotFocus(int indice);
    void Txt_LostFocus(int indice);
    void cmdData_Click(int indice);
    // The firm button of a two-firm installation, and its click.
    void ImpostaPulsanteSocieta();
    void cmCorvel_Click();
    // The date picker the calendar buttons show (tests put their own).
    static std::function<void(QWidget*)>& calendario();
    const TabelleEspSaldi& tabelleEspSaldi() const { return espSaldi_; }
    const SaldiRecenti& saldiRecenti() const { return saldiRecenti_; }
    bool eventFilter(QObject* o, QEvent* e) override;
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
    // -- balances export --
    // The export panel (hidden until "&Esporta") and its actions: 0 closes,
    // 1 exports, 2 the settings form, 3 the average-yield workbook.
    PannelloEsportaSaldi* pannelloEspSaldi() const { return pctExcel; }
    void MuEspSaldi_Click();
    void cmdExcel_Click(int indice);
    void cmdEspSaldi_Click();
    // The file the user chose in the dialog (empty: cancelled).
    void sceltaFileEspSaldi(const QString& percorso);
    // The per-product lists of the last export that found rows.
    const SaldiProdotti& saldiProdotti() const { return saldiProdotti_; }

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
    // -- grid export, memo and client workbook --
    // "&9) Esporta su Excel" (0, Grid1) and "&A) Esporta su Excel sintetica"
    // (1, GridXlsSint from its row 1) to gsCartellaTemp "expsxc<client>.csv",
    // then the spreadsheet program.
    void Msc_ExpExl_Click(int indice);
    // The memo panel: 0 stores the situation memo, both close the panel.
    void cmdMemo_Click(int indice);
    void MemorizzaSituazione();
    // "&Foglio": the client workbook, created on request.
    void MuSchXls_Click();
    // The memo panel, made by "&Memorizza" (null before).
    PannelloMemo* pannelloMemo() const { return pctMemo; }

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
    // The window's own period option back in the session, where the shared
    // period code reads it: a window opened from here (the movement editor,
    // the date picker) leaves its own there, and under a window manager this
    // one is activated again only after its code that follows the close.
    void riprendiPeriodo();
    // The end that follows the last unit value moves with it: a unit value
    // of a later day stored meanwhile (from the situation's own windows).
    void seguiUltimoIndice();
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
    // Why the grid lists nothing, when a valuation ran and found nothing
    // to value (over the grid, which stays in sight empty).
    QLabel* MsgNienteDaValutare = nullptr;
    // Movements after an end held back by the unit values, and how to value them.
    QLabel* MsgMovimentiDopo = nullptr;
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
    int miAnno = 0;               // the year of option 3 that goes with miPeriodo
    int miCampoAttivo = 0;
    int myFiltroCausali = 0;
    int mlClientePrincipale = 0;
    int mlDataCambioMinima = 99999;
    // The end day the window set from the last unit value (0: the end is
    // today or the user's own).
    int mlFineSeguita = 0;
    // The end is the one the window worked out itself (its opener handed
    // none): it follows the unit values even in boxes open to typing.
    bool mfFineDiDefault = false;
    int mdtPrimoMovimento = 0;
    QString msSezioneFinestra;
    QString msTitolo;
    QString msUltIndOggi;
    QString tabellaOpener_;       // the opener's work table, handed back on close
    int chiamante_ = 0;
    // The opener's table holds the period it was handed with: once the
    // window's period moved away from it, the copy comes from the book.
    bool tabellaOpenerSuperata_ = false;
    // What the opener left in the session, given back on close whoever
    // opened the window: the work table and caller kind above, and these.
    int periodoOpener_ = 0, annoOpener_ = 0, dataDaOpener_ = 0, dataAOpener_ = 0;
    // The client record the opener left, and the code it handed: the record
    // goes back on close unless the user moved to another client here, whom
    // the opener may follow.
    RecCliente clienteOpener_;
    int codiceOpener_ = 0;
    // The co-holder the opener shows (its caption's "Sqd."): given back.
    int squadraCodiceOpener_ = 0;
    QString squadraNomeOpener_;
    // The co-holder whose view the window shows (picked in its co-holder
    // list; 0 and "" for a client's own view or a team's): every copy the
    // window makes for its view takes the mandates he holds with others
    // (his team rule). The window's own, so that it shows the same view
    // whenever it works its figures out again, whatever the session's
    // co-holder (cleared after every valuation) holds by then; the caption
    // names the session's, which whoever borrows it gives back.
    int cointestatario_ = 0;
    QString nomeCointestatario_;
    // The co-holder view left for the client's own (the window moves to
    // another client otherwise than by the co-holder list).
    void lasciaCointestatario();
    // The window's computation of its view (the request as built, with the
    // window's co-holder).
    EsitoSituazione calcolaVista(RichiestaSituazione r);
    // The co-holder of the view shown (0: a client's own view or a whole
    // team's): what every copy the window asks for its view takes, its
    // prints' and exports' included.
    int cointestatarioVista() const { return mfSituazioneSquadra ? 0 : cointestatario_; }
    // The first movement day of the view shown for a statement type (99:
    // none): under a co-holder, of the mandates his team rule takes, as
    // the copy takes them; else the current client's. Today when there is
    // none; a failed read raises ErroreDati.
    int primoMovimentoVista(int tipoEC) const;
    // The same as the period boxes' option 0 takes it (services/ui/CampiPeriodo.h).
    FontePrimoMovimento fontePrimoMovimentoVista() const;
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
    // -- grid interaction and mandate actions --
    struct StatoGriglia;
    void creaGriglia();
    StatoGriglia* griglia_ = nullptr;   // child of the window
    bool mfChiusoDaMenu = false;
    int miRaggruppamento = -1;
    // -- header fields, keys and options --
    void creaTestata();
    void creaOpzioni();
    void ImpostaTipiCampo();
    void SelezionaCampo(int indice);
    void CampoPrecedente();
    void CampoSuccessivo();
    int indiceTxt(const QObject* o) const;
    bool tastoGiu(QKeyEvent* e);
    bool tastoCampoStampa(QObject* o, QKeyEvent* e);
    void collegaPannello(QWidget* pannello);
    void Btxt_LostFocus(int indice);
    void combo1Scelto();
    // The exit check of a header box: the box in error, 0 when it passes.
    int cercaClienteDigitato(int indice);
    void mostraErroreDigitato(int errore);
    void smarcaDataVisita();
    // Copy (as asked) and valuation after a header box or an option changed.
    void ricalcolaSituazione(CopiaSituazione copia, bool primoMovimento);
    const GanciValutazione* ganciEspSaldi();
    QPushButton* cmCorvel = nullptr;
    std::array<QPushButton*, 3> cmdData{};
    std::array<int, 12> mayTipoCampo{};
    int miCampoErrore = 0;           // header box whose check failed, until a box is entered
    bool mfEspSaldiDaFare = false;
    ImpostazioniEspSaldi impEspSaldi_;
    TabelleEspSaldi espSaldi_;
    SaldiRecenti saldiRecenti_;
    GanciValutazione ganci_;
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
    void apriInterventi(bool dallaGriglia);
    void controlloPortafoglio();
    QLabel* lbTeam = nullptr;
    QLabel* LbAbbin = nullptr;
    QToolButton* cmdSquad = nullptr;
    QWidget* pctSquad = nullptr;      // co-holder panel
    QWidget* ListSquad = nullptr;     // QListWidget
    QCheckBox* chkVisita = nullptr;
    QToolButton* cmdVisite = nullptr;
    QTableView* TDBGrid1 = nullptr;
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
    // -- balances export --
    void creaEspSaldi();
    bool NomeFileEspSaldi();
    void ChiudiPannelloExport();
    void optTipo_Click(int indice);
    void lbTitxls_DblClick();
    void EsportaSaldi(const QString& formato);
    void dopoCalcoloEspSaldi();
    void EsportaSaldiCsv(const std::vector<RigaAggregatoSaldi>& righe);
    PannelloEsportaSaldi* pctExcel = nullptr;
    ImpostazioniFileEspSaldi fileEspSaldi_;
    SaldiProdotti saldiProdotti_;
    QList<QPointer<QWidget>> bloccatiEspSaldi_;   // what the panel disabled, enabled again on close
    bool mfRendMedioDaFare = false;
    int clienteRendMedio_ = 0;                    // client of the last valuation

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
    // -- good/bad wiring --
    void creaBuoniCattivi();
    void eseguiBuoniCattivi(bool stampa);
    void eseguiMovMovBC(int dataDa, int dataA);
    void eseguiTotaliPiede();
    void apriPannelloBuoniCattivi();
    int squadraMostrata() const;   // the team label's number, 0 when none
    // -- grid export, memo and client workbook --
    void creaFogli();
    void mostraMemo();
    GrigliaMostrata grigliaMostrata() const;
    PannelloMemo* pctMemo = nullptr;
    // -- balances workbook and average yield --
    void EsportaSaldiXls();
    void EsportaRendimentoMedio();
};

// Registers the window as the program's client-situation opener.
void registraSitCliente();

} // namespace vestra
