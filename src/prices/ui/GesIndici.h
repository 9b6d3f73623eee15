#pragma once
// "GESTIONE INDICI": the unit values of the products at a date (opened by
// the movement editors, gyChiamante 10) or the securities' values typed by
// hand, dated 31/12/2199 (opened by the client situation, 11). One row per
// product with an ordering row in Indici, filtered by state, currency and
// (network CRV) firm; the date in hand moves by day or to the next date
// holding values.
//
//     GesIndici::apri(this, 10);   // modal; gdtDataRiferimento afterwards
//
// The window builds its requests from the session and the settings and
// hands them to the engine (prices/ElencoIndici.h, prices/RigheOrdine.h).
#include <QDialog>
#include <array>
#include <optional>

#include "prices/ElencoIndici.h"

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QMouseEvent;
class QPushButton;
class QRadioButton;
class QTimer;
class QToolButton;

namespace vestra {

class Griglia;
class ModelloIndici;

class GesIndici : public QDialog {
    Q_OBJECT
public:
    explicit GesIndici(int chiamante, QWidget* parent = nullptr);
    ~GesIndici() override;

    // Opens the window modally for the opener's code (gyChiamante).
    static void apri(QWidget* opener, int chiamante);

    // Controls, by their names.
    Griglia* tdbgCambi() const { return m_griglia; }
    ModelloIndici* modello() const { return m_modello; }
    QLineEdit* Txt(int i) const { return m_txt.at(size_t(i)); }
    QRadioButton* optAttivi() const { return m_optAttivi; }
    QRadioButton* optClose() const { return m_optClose; }
    QRadioButton* optSvinc() const { return m_optSvinc; }
    QCheckBox* chkValuta(int i) const { return m_chkValuta.at(size_t(i)); }
    QCheckBox* chkDitta(int i) const { return m_chkDitta.at(size_t(i)); }
    QPushButton* cmdValuta() const { return m_cmdValuta; }
    QPushButton* cmdDitta() const { return m_cmdDitta; }
    QCheckBox* Check2() const { return m_check2; }
    QPushButton* Cmdc(int i) const { return m_cmdc.at(size_t(i)); }
    QPushButton* CmdExp() const { return m_cmdExp; }
    QPushButton* cmdData(int i) const { return m_cmdData.at(size_t(i)); }
    QToolButton* imgDown(int i) const { return m_imgDown.at(size_t(i)); }
    QToolButton* imgUp(int i) const { return m_imgUp.at(size_t(i)); }
    QLabel* LabData() const { return m_labData; }
    QLabel* LbOrdina() const { return m_lbOrdina; }
    QLabel* MerDes() const { return m_merDes; }
    QWidget* pctData() const { return m_pctData; }
    QWidget* pctExtra() const { return m_pctExtra; }
    QWidget* pctConsole() const { return m_pctConsole; }
    QWidget* pctChkProd() const { return m_pctChkProd; }
    QWidget* pctExport() const { return m_pctExport; }
    QGroupBox* frmDitta() const { return m_frmDitta; }

    // State the tests read.
    bool tabellaAperta() const { return m_tabellaAperta; }
    bool datato() const { return m_chiamante == kIndiciDaMovimenti; }
    int DataCorrente() const { return m_dataCorrente; }
    int NumeroRighe() const;
    int VediVariazione() const { return m_vediVariazione; }
    int LarghezzaBase() const { return m_larghezzaBase; }
    int LarghezzaEstesa() const { return m_larghezzaEstesa; }
    int LarghezzaFinestra() const { return m_larghezzaFinestra; }
    int larghezzaColonna(int colonna) const;   // twips
    QString CampoOrdine() const { return m_campoOrdine; }
    int campoAttivo() const { return m_campoAttivo; }
    bool SaltaAttivazione() const { return m_saltaAttivazione; }

    // The window's operations, reachable from code like its controls.
    void CaricaProdotti();
    void ImpostaFinestra();
    void CaricaIndiciAllaData();
    void CaricaIndiceRiga(int riga);   // 0-based
    void Form_Activate();
    // Field checks: the error number (0 accepted); MostraErroreCampo shows
    // it and returns the field to go back to.
    int ControllaCampo(int indice);
    int MostraErroreCampo(int errore);
    void CercaProdottoInElenco();
    void RicercaDaCampo();
    void Calendario(int i);
    void frecciaIndietro(int i);
    void frecciaAvanti(int i);
    void cambiaValuta();
    void cambiaDitta();

    // Editing and saving the values.
    void Conferma();          // "&CONFERMA"
    void Ripristina();        // "&RIPRISTINA"
    void ModificaTutti();     // "&MODIFICA TUTTI"
    // A value typed into "VALORE" of a row (0-based), as the user wrote it.
    void scriviValore(int riga, const QString& testo);
    // A click on the "M" cell of a row: the mark forced or removed.
    void cambiaMarca(int riga);
    // A heading pressed: column and mouse button (1 left, 2 other).
    void ordinaPerColonna(int colonna, int pulsante);
    void doppioClick(int riga, int colonna);
    // The user's order: "&ORDINA" / "&SALVA ORDINE", and the move of a row
    // (0-based) onto another.
    void Ordina();
    bool modoOrdine() const;
    void spostaRiga(int da, int a);
    // The export panel and the ways out of the window.
    QLabel* lbFilExp() const { return m_lbFilExp; }
    QPushButton* CmdExport(int i) const { return m_cmdExport.at(size_t(i)); }
    QMenuBar* barraMenu() const { return m_barra; }
    QAction* Mu_Appl(int i) const { return m_muAppl.at(size_t(i)); }
    QAction* Mu_fine() const { return m_muFine; }
    QString CartellaEsportazione() const { return m_cartellaEsp; }
    QString NomeEsportazione() const { return m_nomeEsp; }
    void ApriEsportazione();                // "&ESPORTA" of the window
    void ScegliFileEsportazione();          // click on lbFilExp: the file dialog
    void FileEsportazioneScelto(const QString& percorso);   // "" cancelled
    void Esporta();                         // "&ESPORTA" of the panel
    void ChiudiEsportazione(bool colMouse); // "&USCITA" of the panel
    void Prodotti();                        // "&Prodotti"
    void Valute();                          // "&Valute"
    void PerProdotto();                     // "&Per Prodotto"
    void StatisticheProdotto();             // "&Statistiche"
    QTimer* Timer1() const { return m_timer; }
    QMenu* Mp_popup() const { return m_popup; }
    QString ProdottoCliccato() const { return m_prodottoCliccato; }
    int RigaModifica() const { return m_rigaModifica; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void done(int r) override;

private:
    void costruisci();
    void caricaFinestra();
    FiltroIndici filtro() const;
    RichiestaValori richiesta() const;
    void mostraErroreDati(const QString& testo);
    void adattaLarghezze();
    void mostraColonneVariazione();
    void cliccatoValuta(int i);
    void cliccatoDitta(int i);
    void cliccatoVariazione();
    void ricarica();
    // Fields.
    int indiceCampo(QObject* o) const;
    void campoEntrato(int i);
    void campoUscito(int i);
    void campoCambiato(int i);
    QString testoData(int primo) const;
    bool dataValida(const QString& testo, QDate* data = nullptr) const;
    void scriviData(int primo, const QDate& d);
    void vaiCampo(int i);
    void campoSuccessivo(int verso);
    bool tastoFinestra(QKeyEvent* k);
    // Editing.
    void inizioModifica(int riga);
    void statoModificato();
    void ripristinaModifica();
    bool tastoGriglia(QKeyEvent* k);
    void rilascioGriglia(QMouseEvent* e);
    void pressioneGriglia(QMouseEvent* e);
    void movimentoGriglia(QMouseEvent* e);
    void mostraPopup(int riga);
    void scorriTimer();
    void salvaOrdine();
    void primaDiComando();
    void impostaModifica();
    void costruisciEsportazione();

    int m_chiamante = kIndiciDaMovimenti;
    bool m_tabellaAperta = false;
    bool m_tabellaAprivo = false;
    int m_dataCorrente = 0;
    int m_vediVariazione = 0;
    int m_larghezzaBase = 0;
    int m_larghezzaEstesa = 0;
    int m_larghezzaFinestra = 0;
    int m_versoRicerca = 2;
    int m_saltoData = 0;
    QString m_campoOrdine;
    int m_versoOrdine = 1;
    QString CampoOrdineApplicato;
    int VersoOrdineApplicato = 2;
    bool m_bloccaEventi = false;
    bool m_saltaControllo = false;
    // A box whose leaving was refused, while the focus is on its way back
    // to it: the box the refusal moved on to is not checked as it is left
    // (one wrong month, one message).
    bool m_ritornoInCorso = false;
    bool m_saltaAttivazione = false;
    int m_campoAttivo = 0;
    int m_erroreCampo = 0;          // giI of the window: the field error pending
    bool m_rifiutato = false;       // a value typed was refused; the user is not told yet
    QString m_testoAttivo;          // the field's trimmed text on entry
    int m_lunghezzaCodice = 2;
    int m_lunghezzaDescrizione = 20;
    std::array<int, 11> m_larghezze{};   // twips, by grid column
    // The edit remembered for Ctrl+R and for its recovery.
    int ColonnaModifica = 0;
    int m_rigaModifica = -1;
    QString m_monetaModifica;
    std::optional<double> ValoreModifica;
    bool m_digitatoModifica = false;
    QString MarcaModifica;
    int m_primaRigaVisibile = 0;
    // The cell of the last mouse release and its product.
    int m_colonnaPuntatore = -1;
    int m_rigaPuntatore = -1;
    QString m_prodottoCliccato;
    QString m_descrizioneCliccata;
    // The move of a row in the user's order.
    bool m_trascina = false;
    int m_rigaDestinazione = -1;
    int m_rigaSottoStriscia = -1;
    QTimer* m_timer = nullptr;
    QMenu* m_popup = nullptr;

    Griglia* m_griglia = nullptr;
    ModelloIndici* m_modello = nullptr;
    std::array<QLineEdit*, 12> m_txt{};
    QRadioButton* m_optAttivi = nullptr;
    QRadioButton* m_optClose = nullptr;
    QRadioButton* m_optSvinc = nullptr;
    std::array<QCheckBox*, 2> m_chkValuta{};
    std::array<QCheckBox*, 2> m_chkDitta{};
    QPushButton* m_cmdValuta = nullptr;
    QPushButton* m_cmdDitta = nullptr;
    QCheckBox* m_check2 = nullptr;
    std::array<QPushButton*, 5> m_cmdc{};
    QPushButton* m_cmdExp = nullptr;
    std::array<QPushButton*, 2> m_cmdData{};
    std::array<QToolButton*, 2> m_imgDown{};
    std::array<QToolButton*, 2> m_imgUp{};
    QLabel* m_labData = nullptr;
    QLabel* m_lbOrdina = nullptr;
    QLabel* m_merDes = nullptr;
    QLabel* m_lbDrag = nullptr;
    QWidget* m_pctData = nullptr;
    QWidget* m_pctExtra = nullptr;
    QWidget* m_pctConsole = nullptr;
    QWidget* m_pctChkProd = nullptr;
    QWidget* m_pctExport = nullptr;
    QGroupBox* m_frmDitta = nullptr;
    QLabel* m_lbFilExp = nullptr;
    std::array<QPushButton*, 2> m_cmdExport{};
    QMenuBar* m_barra = nullptr;
    std::array<QAction*, 2> m_muAppl{};
    QAction* m_muFine = nullptr;
    QString m_cartellaEsp;
    QString m_nomeEsp;
};

// Fills the openers of the unit-value window (the client situation's menu
// entry). The movement editors' hook lives in their own folder: the program
// points it at GesIndici::apri.
void registraGesIndici();

} // namespace vestra
