#pragma once
// GesMand1, "GESTIONE CARATTERISTICHE DEI MANDATI": one mandate as seen from
// one of its holders (gsMandato, glCliCodice), in a screen that rearranges
// itself by the mandate type: the main panel Picture1, the plan panel pctPAC
// (type 3), the current-account panel pctContoCorr (type 4, borrowing the
// period, name and notes boxes) and the balance-only panel pctASaldi
// (type 9, borrowing the purchase boxes, the site and the notes); type 2
// adds the investment-path list. Always shown modally.
//
// The window is split by panel: GesMand1.cpp (opening, holders, product),
// GesMand1Costruzione.cpp (the controls and the panels), GesMand1Campi.cpp
// (keys, focus ring, look-ups), GesMand1Tipi.cpp (type layouts and the
// period check).
#include <QDialog>
#include <QList>
#include <QString>
#include <array>
#include <functional>

#include "mandates/Cedole.h"
#include "mandates/PianiPac.h"
#include "mandates/RecordMandato.h"
#include "platform/ui/CaselleCaricate.h"
#include "platform/ui/FigureDerivate.h"
#include "services/Liste.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;

namespace vestra {

class GesMand1 : public QDialog {
    Q_OBJECT
public:
    static constexpr int kCampi = 84;

    explicit GesMand1(QWidget* parent = nullptr);
    ~GesMand1() override;

    // The opening, from the hand-over of the session (gsMandato,
    // glCliCodice with gCliente, glDataDa, gdImportoIniziale).
    void Carica();
    // Opens the editor modally on the session's mandate.
    static void Apri(QWidget* opener);

    // State position for a mandate without a record (no opener sets it).
    void setPlTipo(int tipo) { m_plTipo = tipo; }

    // ---- What the other parts of the editor and the tests use ----
    QWidget* Txt(int i) const { return m_txt[size_t(i)]; }
    // Box i as a one-line box (none for the notes).
    QLineEdit* casella(int i) const;
    QString testo(int i) const;
    void impostaTesto(int i, const QString& t);
    // The product box holds the stored key of the row it names, blanks
    // included (the box widens for a key longer than it).
    void mettiProdotto(const QString& chiave);
    int pgI() const { return m_giI; }
    int campoAttivo() const { return iCampoAttivo; }
    int tipoMandato() const;          // item data of the selected type (-1 blank)
    QString codiceProdotto() const { return CodiceProdotto; }
    QString classeProdotto() const { return ClasseProdotto; }
    int intestatoReale() const { return IntestatoReale; }
    int numeroIntestatari() const { return NumeroIntestatari; }
    bool puoRicercare(int i) const { return i >= 1 && i <= kCampi && m_ricerca[size_t(i)]; }

    // Focus ring over the text boxes: next/previous box that is enabled and
    // shown, wrapping 84 <-> 1; the focus goes there.
    void CampoSuccessivo();
    void CampoPrecedente();
    // Puts the focus into box i, or, when it cannot take it, into the next
    // one that can.
    void VaiACampo(int i);

    // Panels.
    void ImpostaVideoBase();
    void cmbTipoMand_Click();
    // The period check of the unit list: giI 0 or 9.
    void cmbPeriodo_Uscita();

    // Product.
    bool LeggiProdottoMandato();
    void DatiDalProdotto(const QString& t);
    void cmdDalProd_Click();
    void cmdProdotto_Click();
    void cmdTipo_Click();
    void CaricaPercorsi();

    // Look-up of the current box (F4, double click).
    void RicercaCampoMandato();

    // Checks (GesMand1Controlli.cpp): the check of box i leaves giI at 0 or
    // at the error's number; ErroreMandato shows the message of giI and
    // turns giI into the box that takes the focus back.
    void ControllaMandato(int i);
    void ErroreMandato();

    // Commands (GesMand1Comandi.cpp). CmdI_Click(0) confirm, 1 exit,
    // 2 delete or unlink, 3 remove the real holder.
    void CmdI_Click(int indice);
    // The confirm's checks and writes: true when the mandate was saved.
    bool Conferma();
    // The box in hand left for a confirm; false when the confirm stops.
    bool lasciaCasellaInMano();
    // The mandate record as the save writes it, after the type was forced
    // by a complete plan row (3) or complete coupon data (1).
    RecMandato SalvaMandato(const RighePac& righe);
    // The columns of the stored row whose boxes the user changed (every one
    // for a mandate without a row).
    ColonneScritte colonneCambiate() const;
    void cmdData_Click(int indice);
    void cmdPercorso_Click();

    // Coupons (GesMand1Cedole.cpp).
    QDate dataCampi(int primo) const;
    DatiCedole datiCedole() const;
    bool CedoleGenerabili() const;
    void PrimaCedolaDaAcquisto();
    void CaricaCedoleVideo(int giornoVisione);
    void cmdCreaCedole_Click();
    void cmdCedole_Click(int indice);
    void txtC_Uscita(int i);
    void cmdDataC_Click();
    int dataRigenerazione() const { return DataRigenerazione; }
    QTableView* grigliaCedole() const { return TDBGrid1; }

    // Plan rows (GesMand1Pac.cpp).
    void CaricaTipiPac();
    void CaricaRighePac();
    void SelezionaTipoPac(int riga, int codice);
    RighePac righePac() const;
    void cmdTipiPrel_Click();

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    // GesMand1Costruzione.cpp
    void costruisci();
    QWidget* costruisciTestata();
    void costruisciPicture1();
    void costruisciPac();
    void costruisciContoCorr();
    void costruisciASaldi();
    void costruisciCedole();
    QLineEdit* nuovaRiga(int i, int lunghezza, QWidget* genitore);
    QWidget* nuovaData(int primo, int pulsante, QWidget* genitore);
    void ImpostaTipiCampo();
    void colloca(QWidget* w, QGridLayout* g, int riga, int colonna, int righe = 1, int colonne = 1);
    void coloraRicerca(int i, bool evidenza);
    // GesMand1Campi.cpp
    bool puoAvereFuoco(int i) const;
    int indiceDi(const QObject* obj) const;
    bool tastoGiu(QKeyEvent* e);
    void entrato(int i);
    void uscito(int i);
    // GesMand1Cedole.cpp
    bool generaCedole(int da);
    // GesMand1Controlli.cpp
    bool ricontrolla();
    struct SceltaCliente {
        int trovati = 0;
        int codice = 0;
        QString nome;           // trimmed CliRagsoc
        QString visualizzato;   // NomeVisualizzato
    };
    SceltaCliente cercaNomi(const QString& testo, bool mostraLista);
    SceltaCliente cercaConChkCli();
    void cercaNomeCampo(int f);
    // GesMand1Comandi.cpp
    void chiudi(bool ricalcola);
    // Whether a box the coupon data come from changed (always, for a
    // mandate without a row).
    bool datiCedoleCambiati() const;
    void eliminaMandato();
    void scollegaIntestatario();
    // GesMand1.cpp
    void mostraRecord();
    void mostraData(int primo, int giorno);
    void mostraNomeIntestatoReale();
    // The boxes that show the mandate's columns and plan rows.
    QList<const QWidget*> caselleMandato() const;
    // Sets boxes by the program (a product's figures, a picked date) and
    // works out what comes from those the setting changed.
    void impostaCaselle(const QList<const QWidget*>& caselle, const std::function<void()>& imposta);

    // Editor values.
    QString CodiceMandato;
    QString CodiceProdotto = QStringLiteral(" ");
    QString ClasseProdotto;
    int IntestatoReale = 0;
    int NumeroIntestatari = 0;
    int PeriodoMandato = 0;
    bool InCaricamento = false;
    bool fSaltaControllo = false;
    int iCampoAttivo = 0;
    std::array<int, kCampi + 1> TipoCampo{};
    int m_giI = 0;
    int m_plTipo = 0;
    int m_posizioneTipo = 0;
    bool m_inControlloPeriodo = false;
    QList<VoceLista> m_tipi;
    int DataRigenerazione = 0;
    class ModelloCedole* m_modelloCedole = nullptr;
    // The mandate as its boxes showed the stored row, and its plan rows: a
    // confirm writes only what the user changed.
    CaselleCaricate m_caricate;
    RighePac m_righeCaricate{};
    // The coupon amount (from the purchase price and the coupon rate) and
    // the first coupon day (from the period and the purchase date): worked
    // out anew only from a box the user changed.
    FigureDerivate m_figure;
    // The focus goes back to a refused box: what it held when the user
    // first entered it stays what a change is told from.
    bool m_ritornoDaErrore = false;

    // Controls, named as the window has always named them.
    std::array<QWidget*, kCampi + 1> m_txt{};
    std::array<bool, kCampi + 1> m_ricerca{};
    QLabel* lbMandato = nullptr;
    QLineEdit* TxtCodCli = nullptr;
    QLineEdit* TxtNomeCli = nullptr;
    QLineEdit* TxtDescrProd = nullptr;
    QComboBox* cmbTipoMand = nullptr;
    QComboBox* cmbPeriodo = nullptr;
    QComboBox* cmbStato = nullptr;
    QComboBox* cmbPercor = nullptr;
    std::array<QComboBox*, 10> cmbPac{};
    std::array<QComboBox*, 10> cmbTipo{};
    QPushButton* cmdTipo = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* cmdPercorso = nullptr;
    QPushButton* cmdDalProd = nullptr;
    QPushButton* cmdCreaCedole = nullptr;
    QPushButton* cmdTipiPrel = nullptr;
    QPushButton* cmdProdotto = nullptr;
    std::array<QPushButton*, 4> cmdData{};
    std::array<QPushButton*, 4> CmdI{};
    QCheckBox* chkClose = nullptr;
    QCheckBox* chkDAS = nullptr;
    QLabel* lbCodIsin = nullptr;
    QFrame* Picture1 = nullptr;
    QFrame* pctPAC = nullptr;
    QFrame* pctContoCorr = nullptr;
    QFrame* pctASaldi = nullptr;
    QFrame* PctCedole = nullptr;
    QLabel* lbCedole = nullptr;
    std::array<QLineEdit*, 4> txtC{};
    QPushButton* cmdDataC = nullptr;
    std::array<QPushButton*, 2> cmdCedole{};
    QTableView* TDBGrid1 = nullptr;
    QGridLayout* m_grigliaBase = nullptr;
    QGridLayout* m_grigliaContoCorr = nullptr;
    QGridLayout* m_grigliaASaldi = nullptr;
    QWidget* m_dataAcquisto = nullptr;   // Txt(10)-Txt(12) with cmdData(1)
};

void registraGesMand1();

} // namespace vestra
