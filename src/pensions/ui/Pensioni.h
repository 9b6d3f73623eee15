#pragma once
// The pension-fund situation of one client ("SITUAZIONE FONDI PENSIONE"):
// client and period at the top, the client's interventions beside them,
// the pension mandates valued over the period in the grid.
//
// Opened from the client situation ("&Fondi Pensione") it works on that
// client with the client boxes locked; opened with no current client it
// opens maximised and waits for a client. It values only its own work table
// MovPensione: when its opener left a copy of the movements (gyChiamante 50
// or more) that copy is taken over once into MovPensione, never written.
// Closing puts the client, the period, the work-table name and the net/gross
// choice back as it found them and hands back only gyRicalcola.
//
// Files: Pensioni.cpp (load, activation, computation chain), PensioniCampi
// (fields and checks), PensioniPannello (mandate and memo panels),
// PensioniMenu (menus, hand-overs, grid double click), PensioniStampe
// (print panel and prints). A window opened from the menus that values into
// MovimentiFinti (the situation, the duplications) is followed by a new
// pension valuation, so the grid and the prints read the pension rows.
#include <QDialog>
#include <QString>
#include <array>
#include <vector>

#include "pensions/GrigliaFondi.h"
#include "pensions/MovimentiPensione.h"
#include "pensions/ValutazioneFondi.h"
#include "platform/ui/CaselleCaricate.h"
#include "services/ui/PeriodoCustodito.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenuBar;
class QPushButton;
class QFrame;
class QPlainTextEdit;
class QRadioButton;
class QAction;
class QSpacerItem;
class QStandardItemModel;
class QTableView;

namespace vestra {

class Griglia;
class ModelloFondi;

class Pensioni : public QDialog
{
    Q_OBJECT
public:
    explicit Pensioni(QWidget* parent = nullptr);
    ~Pensioni() override;

    // Creates the window and shows it modally (nothing when FondiPensione
    // cannot be opened and the user gives up).
    static void apri(QWidget* opener);

    // Entry field 1 to 17 (nullptr for the fields not built).
    QLineEdit* Txt(int indice) const;
    QComboBox* combo1() const { return Combo1; }
    QCheckBox* checkClose() const { return CheckClose; }
    QPushButton* cmdData(int i) const { return i == 0 || i == 1 ? cmdData_[size_t(i)] : nullptr; }
    Griglia* griglia() const { return Grid1; }
    QTableView* interventi() const { return TDBGrid1; }
    QMenuBar* menu() const { return menuBar_; }

    // State read by the other parts of the window and by the tests.
    bool fondiAperti() const { return FondiAperti; }
    bool situazioneCalcolata() const { return SituazioneCalcolata; }
    bool giaCalcolato() const { return GiaCalcolato; }
    int campoCorrente() const { return CampoCorrente; }
    const PeriodoPensione& periodo() const { return periodo_; }
    int dataFineProposta() const { return DataFineProposta; }
    int basePesi() const { return BasePesi; }
    bool lordo() const { return lordo_; }
    QString layoutInUso() const { return LayoutInUso; }
    int calcoli() const { return calcoli_; }            // valuations run since load
    int preparazioni() const { return preparazioni_; }  // movement copies made
    const RisultatoFondi& risultato() const { return risultato_; }

    // The routines of the window.
    bool ApriFondiPensione();
    void CaricaInterventiCliente();
    void PulisciCampiPensioni();
    void AggiornaMenuPensioni();
    void PreparaMovimentiPensione();
    void CalcolaSituazioneFondi();
    void RicalcolaSeVariato();
    void ProponiInizioPeriodo();
    void RiempiGrigliaFondi();
    void ImpostaLayoutGrigliaFondi();
    void ModificaLayoutFondi();
    // Double click on grid row riga at the last press (UltimaXGriglia):
    // inside the position column the mandate's movements, inside the
    // fund-name column the mandate panel; elsewhere nothing.
    void Grid1_DblClick(int riga);
    // A mouse press on the grid at x (pixels of its viewport).
    void Grid1_MouseDown(int x) { UltimaXGriglia = x; }
    // 0 movement list, 1 mandate panel, 99 nothing (gsMandato set on the way).
    int AzioneDoppioClick(int riga);
    // The mandate panel (base data, notes and the eight typed figures).
    void ApriPannelloMandato(int riga);
    bool LeggiDatiBaseMandato();
    void cmdNoteMand_Click(int indice);
    // The snapshot ("SfP" file) of the grid, with its memo panel.
    void MemorizzaSituazioneFondi();
    void cmdMemo_Click(int indice);
    QFrame* pannelloMemo() const { return pctMemo; }
    QLineEdit* text1() const { return Text1; }
    QFrame* pannelloMandato() const { return pctNoteMand; }
    QPlainTextEdit* note() const { return txtNote_; }
    QLabel* base(int i) const { return i >= 0 && i < 6 ? lbBase[size_t(i)] : nullptr; }
    const LayoutFondi& layout() const { return layout_; }
    const GrigliaFondi& grigliaFondi() const { return griglia_; }
    void LeggiPeriodo();
    // Field entry and checks (period and client).
    void ImpostaTastiCampi();
    void EntraCampoPensioni(int indice);
    int ControllaCampoPensioni(int indice);   // 0 or the error number
    void MostraErroreCampo();
    void CercaClientePensioni();
    void CampoPrecedente();
    void CampoSuccessivo();
    void cmdData_Click(int indice);
    // Leaving field indice: its check, its message, what a valid change
    // recomputes.
    void LasciaCampo(int indice);

    // Menus, hand-overs and prints.
    QAction* voce(const QString& nome) const;
    void StampaSituazioneFondi();
    void PrtSI_Click();
    void PrtNO_Click();
    void Option1_Click(int indice);
    QFrame* pannelloStampe() const { return Picture1; }
    QRadioButton* option1(int i) const { return i == 0 || i == 1 ? Option1[size_t(i)] : nullptr; }
    QComboBox* combo2() const { return Combo2; }
    void TDBGrid1_DblClick();

protected:
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

public Q_SLOTS:
    void done(int r) override;

private:
    void costruisci();
    void costruisciPannello();
    void carica();
    void attiva();
    void componiTitolo();
    bool tastoCampi(int tastoQt);
    void scegliVista(int indice);
    void mostraGriglia(bool si);
    void scriviData(int primo, int giorno);
    void imponiTestoIngresso();
    DataInCampi campiData(int primo) const;
    void creaMenu();
    void costruisciStampe();
    void seguiColonneCongelate();
    void creaPannelloStampe();
    void rivalutaDopoFinestra();
    void apriInterventi(int posX);
    void controlloPortafoglio();

    // Controls (names as the window has always called them).
    std::array<QLineEdit*, 18> Txt_{};   // 1..8 built here (0 unused)
    std::array<QPushButton*, 2> cmdData_{};
    QPushButton* CmdRp = nullptr;
    QCheckBox* CheckClose = nullptr;
    QComboBox* Combo1 = nullptr;
    QComboBox* Combo2 = nullptr;
    std::array<QLabel*, 5> lbRC{};       // 1..4
    QLabel* lbEta = nullptr;
    QLabel* MsgAspetta = nullptr;
    QWidget* pctBase = nullptr;
    QTableView* TDBGrid1 = nullptr;
    QStandardItemModel* interventiModello_ = nullptr;
    Griglia* Grid1 = nullptr;
    ModelloFondi* modello_ = nullptr;
    QMenuBar* menuBar_ = nullptr;
    QSpacerItem* vuoto_ = nullptr;
    QFrame* pctNoteMand = nullptr;
    QLabel* lbNoteTit = nullptr;
    std::array<QLabel*, 6> lbBase{};
    QPlainTextEdit* txtNote_ = nullptr;     // Txt(9), the notes
    std::array<QPushButton*, 4> cmdNoteMand{};
    QPushButton* cmdPassword_ = nullptr;
    QFrame* pctMemo = nullptr;
    QLineEdit* Text1 = nullptr;
    DatiBaseMandato datiBase_;
    // What the panel's notes and figures showed when the mandate was read:
    // a confirm writes only what the user changed.
    CaselleCaricate caselleFondo_;
    QString NomeFondo;

    // Window state.
    bool SaltaControllo = false;
    bool InAggiornamento = false;
    bool GiaCalcolato = false;
    std::array<int, 18> TipoCampo{};
    int CampoCorrente = 1;
    int NomiTrovati = 0;
    PeriodoPensione periodo_;
    int DataFineProposta = 0;
    int ClientePreparato = 0;
    int FiltroCausaleStampa = 0;
    int DataPrimoMovimento = 0;
    QString LayoutInUso;
    int VariatoInSituazione = 0;
    bool SituazioneCalcolata = false;
    int PeriodoFinestra = 0;
    PeriodoCustodito m_periodo{this};   // the session's period option, back when the window closes
    QString TestoIngresso;
    int BasePesi = 0;
    bool FondiAperti = false;
    bool lordo_ = false;
    bool chiusi_ = false;
    int errore_ = 0;                     // giI of the field check
    RisultatoFondi risultato_;
    LayoutFondi layout_;
    GrigliaFondi griglia_;
    int calcoli_ = 0;
    int preparazioni_ = 0;
    bool chiuso_ = false;
    bool distruzione_ = false;
    bool modoCliente_ = false;
    // Menus, print panel and the grid's last press.
    QFrame* Picture1 = nullptr;
    QLabel* lbStampe = nullptr;
    std::array<QRadioButton*, 2> Option1{};
    QPushButton* PrtSI = nullptr;
    QPushButton* PrtNO = nullptr;
    int UltimaXGriglia = -1;

    // What the opener left, put back at close.
    struct Trovato {
        int cliente = 0, dataDa = 0, dataA = 0, chiamante = 0;
        QString tabLavoro, nettoLordo;
        // The co-holder the opener's view is of (the situation's "Sqd."),
        // which this window clears for its own.
        int squadraCodice = 0;
        QString squadraNome;
    } trovato_;
};

// Fills menuHooks().apriPensioni.
void registraPensioni();

} // namespace vestra
