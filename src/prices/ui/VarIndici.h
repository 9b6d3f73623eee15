#pragma once
// "VARIAZIONE DEGLI INDICI": every product of the list type in slot 10 of
// gasTipoEC valued at two dates, with the change in percent, sorted by a
// heading (left button ascending, any other descending) and coloured where
// a value comes from another day than the one asked. From a row: the
// product and category editors, the dates of the values used, and a pop-up
// with the product's unit-value history (a movable panel) and the outside
// statistics program; F4 opens a search field that moves the list to a
// product code.
//
//     VarIndici::apri(this);   // modal; the opener has set gasTipoEC[10]
//
// The engine (prices/VariazioniIndici.h) fills the work table WVarIndici;
// the window builds its request from the session and the settings.
#include <QDialog>
#include <array>

#include "prices/VariazioniIndici.h"
#include "services/ui/PeriodoCustodito.h"

class QAction;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QMouseEvent;
class QPushButton;
class QRadioButton;

namespace vestra {

class Griglia;
class ModelloStorico;
class ModelloVariazioni;

class VarIndici : public QDialog {
    Q_OBJECT
public:
    explicit VarIndici(QWidget* parent = nullptr);
    ~VarIndici() override;

    static void apri(QWidget* opener);

    // Controls, by their names.
    QLineEdit* Txt(int i) const { return m_txt.at(size_t(i)); }
    QPushButton* cmdData(int i) const { return m_cmdData.at(size_t(i)); }
    QRadioButton* optAttivi() const { return m_optAttivi; }
    QRadioButton* optClose() const { return m_optClose; }
    QCheckBox* chkValuta() const { return m_chkValuta; }
    QPushButton* cmdCateg() const { return m_cmdCateg; }
    QPushButton* cmdVariaz() const { return m_cmdVariaz; }
    QPushButton* Cmdc() const { return m_cmdc; }
    QPushButton* CmdExp() const { return m_cmdExp; }
    Griglia* tdbgVarInd() const { return m_griglia; }
    ModelloVariazioni* modello() const { return m_modello; }
    QMenuBar* barraMenu() const { return m_barra; }
    QAction* Mu_Appl(int i) const { return m_muAppl.at(size_t(i)); }
    QAction* Mu_fine() const { return m_muFine; }
    QMenu* Mp_popup() const { return m_popup; }
    QFrame* Picture2() const { return m_picture2; }
    QLabel* lbProdDes() const { return m_lbProdDes; }
    Griglia* TDBGrid1() const { return m_storico; }
    ModelloStorico* modelloStorico() const { return m_modelloStorico; }
    QPushButton* CmdT() const { return m_cmdT; }
    QPushButton* cmdExcel() const { return m_cmdExcel; }
    QFrame* pctChkProd() const { return m_pctChkProd; }

    // State the tests read.
    bool tabellaAperta() const { return m_tabellaAperta; }
    int inizioRichiesto() const { return m_inizio; }
    int fineRichiesta() const { return m_fine; }
    QString campoOrdine() const { return m_campoOrdine; }
    int pulsanteOrdine() const { return m_pulsanteOrdine; }
    int interrogazioni() const { return m_interrogazioni; }   // queries of the work table run
    QString ProdottoCliccato() const { return m_prodottoCliccato; }
    int campoAttivo() const { return m_campoAttivo; }

    // The window's operations, reachable from code like its controls.
    void CalcolaVariazioni();
    void OrdinaVariazioni();
    int UltimaDataIndici() const;
    void Form_Activate();
    int ControllaCampoVariazione(int n);
    void ErroreVariazione();
    void Calendario(int i);
    void Categorie();           // "&CATEGORIE"
    void Prodotti();            // "&Prodotti"
    void Valute();              // "&Valute"
    void Esporta();             // CmdExp
    // The list: a mouse release on a cell (-1 row: the heading), a double
    // click on the cell of the last release.
    void rilascioCella(int riga, int colonna, Qt::MouseButton pulsante);
    void doppioClick();
    // Product panels.
    void VisualizzaStoricoProdotto();
    void ordinaStorico(int colonna, Qt::MouseButton pulsante);
    void AvviaStatisticheProdotto();
    void CercaProdottoInElenco();
    void RicercaCampoVariazione();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void done(int r) override;

private:
    void costruisci();
    void costruisciPannelli();
    void carica();
    void impostaDate();
    RichiestaVariazioni richiesta() const;
    QString testoData(int primo) const;
    void scriviData(int primo, const QDate& d);
    int indiceCampo(QObject* o) const;
    void campoEntrato(int i);
    void campoUscito(int i);
    void campoCambiato(int i);
    bool tastoFinestra(QKeyEvent* k);
    bool tastoCampo(int i, QKeyEvent* k);
    void vaiCampo(int i);
    void campoVicino(int i, int verso);
    void nascondiPannelli();
    void mostraPopup(int riga);
    void suggerimento(QMouseEvent* m);
    void mostraErroreDati(const QString& testo);

    bool m_tabellaAperta = false;
    bool m_tabellaAprivo = false;
    int m_inizio = 0;
    int m_fine = 0;
    QString m_campoOrdine;
    int m_pulsanteOrdine = 2;
    QString m_campoOrdineApplicato;
    int m_pulsanteOrdineApplicato = 0;
    int m_interrogazioni = 0;
    int m_colonnaCliccata = -1;
    int m_rigaCliccata = -1;
    QString m_prodottoCliccato;
    QString m_descrizioneCliccata;
    int m_campoAttivo = 0;
    int m_erroreCampo = 0;          // giI of the window
    QString m_testoAttivo;
    bool m_sospeso = false;
    // A box whose leaving was refused, while the focus is on its way back
    // to it: the box the refusal moved on to is not checked as it is left
    // (one wrong month, one message).
    bool m_ritornoInCorso = false;
    bool m_inRiempimento = false;
    bool m_saltaAggiornamento = false;
    int m_lunghezzaCodice = 2;
    QString m_queryStorico;         // code of the product the history shows
    QPoint m_trascinaDa;

    std::array<QLineEdit*, 8> m_txt{};
    std::array<QPushButton*, 2> m_cmdData{};
    QRadioButton* m_optAttivi = nullptr;
    QRadioButton* m_optClose = nullptr;
    QCheckBox* m_chkValuta = nullptr;
    QPushButton* m_cmdCateg = nullptr;
    QPushButton* m_cmdVariaz = nullptr;
    QPushButton* m_cmdc = nullptr;
    QPushButton* m_cmdExp = nullptr;
    Griglia* m_griglia = nullptr;
    ModelloVariazioni* m_modello = nullptr;
    QMenuBar* m_barra = nullptr;
    std::array<QAction*, 2> m_muAppl{};
    QAction* m_muFine = nullptr;
    QMenu* m_popup = nullptr;
    QFrame* m_picture2 = nullptr;
    QLabel* m_lbProdDes = nullptr;
    Griglia* m_storico = nullptr;
    ModelloStorico* m_modelloStorico = nullptr;
    QPushButton* m_cmdT = nullptr;
    QPushButton* m_cmdExcel = nullptr;
    QFrame* m_pctChkProd = nullptr;
    PeriodoCustodito m_periodo{this};   // the session's period option, back when the window closes
};

// Fills menuHooks().apriVarIndici.
void registraVarIndici();

} // namespace vestra
