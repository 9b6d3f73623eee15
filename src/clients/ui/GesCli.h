#pragma once
// The client editor: one window for both editions, the standard "GesCli"
// and the network "GesCliB" (chosen by the installation's network code
// through ApriAnagraficaClienti). It shows one client of Clienti and lets
// the user create, change, close and delete clients.
//
// Opened with glCliCodice 0 it waits in its code box and clears itself after
// each save or deletion; opened with a client's code it shows that client
// and closes after the first save or deletion, leaving gyRicalcola at 1.
//
// The boxes are the array Txt(0)..Txt(50) of the edition's field table; the
// month boxes 39-50 carry the visit plan. A child window opened from here
// is followed by the window's activation (Attivazione), unless the handler
// that opened it set mfSaltaAttivazione first.
//
// Split by panel: GesCli.cpp (state, show, clear, commands),
// GesCliCostruzione.cpp (the two layouts), GesCliCampi.cpp (keys, the
// focus ring, entering and leaving boxes, the code box).
#include <QDialog>
#include <QString>
#include <array>
#include <functional>

#include "core/db/Clienti.h"
#include "platform/ui/CaselleCaricate.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableView;
class QStandardItemModel;

namespace vestra {

// The word of a save in a window that stays open for the next client: the
// form clears, so the user is told the client was stored.
QString MessaggioClienteRegistrato(int codice, const QString& nome);

class GesCli : public QDialog {
    Q_OBJECT
public:
    static constexpr int kCampi = 51;   // Txt(0)..Txt(50)
    static constexpr int kPrimoMese = 39;

    explicit GesCli(EdizioneCliente edizione, QWidget* parent = nullptr);
    ~GesCli() override;

    // The load, from glCliCodice. The first activation follows when the
    // window is first shown.
    void Carica();
    // Opens the edition's editor modally on glCliCodice.
    static void Apri(QWidget* opener, EdizioneCliente edizione);

    EdizioneCliente edizione() const { return m_edizione; }
    bool standard() const { return m_edizione == EdizioneCliente::Standard; }

    // ---- Window routines ----
    void PreparaCampi();
    void PulisciScheda();
    void MostraCliente();
    void MostraComandiCliente(bool mostra);
    QString DescrizioneCodice(int i) const;
    void CampoPrecedente();
    void CampoSuccessivo();
    // The activation: run when the window is first shown and whenever a
    // child window it opened closes.
    void Attivazione();

    // ---- Commands (CmdI) ----
    void Conferma();
    void Uscita();
    void Elimina();
    void Annulla();
    void Stampa();

    // ---- State the tests and the other parts of the editor read ----
    int myModo() const { return m_myModo; }
    int mlCodiceIniziale() const { return m_mlCodiceIniziale; }
    int miCampoCorrente() const { return m_miCampoCorrente; }
    bool mfSaltaAttivazione() const { return m_mfSaltaAttivazione; }
    int mayTipoCampo(int i) const { return m_mayTipoCampo[size_t(i)]; }
    QWidget* Txt(int i) const { return m_txt[size_t(i)]; }
    QString testo(int i) const;
    void impostaTesto(int i, const QString& t);
    // A box that holds a code of a table: the row's stored key, blanks kept
    // (a blank key empties the box).
    void impostaChiave(int i, const QString& chiave);
    // The code table a box names a row of ("" for a box of another kind).
    QString tabellaDellaCasella(int i) const;
    // A coded box left: it holds the key of the row its text names.
    void tieniChiave(int i);
    // A month box (39-50) is planned when its background is not grey.
    bool meseProgrammato(int mese) const;
    QPushButton* CmdI(int i) const { return m_cmdI[size_t(i)]; }
    QPushButton* cmdCau(int mese) const { return m_cmdCau[size_t(mese)]; }
    QCheckBox* chkChiuso() const { return m_chkChiuso; }
    QCheckBox* chkFinto() const { return m_chkFinto; }
    QCheckBox* chkPosta() const { return m_chkPosta; }
    QCheckBox* chkCorvel() const { return m_chkCorvel; }
    QComboBox* cmbSesso() const { return m_cmbSesso; }
    QComboBox* cmbEta() const { return m_cmbEta; }
    QComboBox* cmbAzioni() const { return m_cmbAzioni; }
    QLabel* LabAbb() const { return m_labAbb; }
    QLabel* lbCliTab(int i) const { return m_lbCliTab[size_t(i)]; }
    QGroupBox* frmPosta() const { return m_frmPosta; }
    int miAltezzaCornice() const { return m_miAltezzaCornice; }
    QGroupBox* frmVisite() const { return m_frmVisite; }
    QFrame* pctMappa() const { return m_pctMappa; }
    QFrame* pctCollegati() const { return m_pctCollegati; }
    QPushButton* cmdMappa() const { return m_cmdMappa; }
    QPushButton* cmdAbbin() const { return m_cmdAbbin; }
    QPushButton* cmdTeam() const { return m_cmdTeam; }
    QPushButton* cmdParMappa(int i) const { return m_cmdParMappa[size_t(i)]; }
    QLabel* LbNote() const { return m_lbNote; }
    QPushButton* cmdCollegati() const { return m_cmdCollegati; }
    QTableView* TDBGrid2() const { return m_tdbGrid2; }
    QTableView* TDBGrid1() const { return m_tdbGrid1; }
    class ModelloContatti* telefoni() const { return m_telefoni; }
    QLabel* lbPMappa() const { return m_lbPMappa; }
    QListWidget* Lista(int i) const { return m_lista[size_t(i)]; }
    bool mfListaAttiva() const { return m_mfListaAttiva; }

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void done(int r) override;

private:
    // GesCliCostruzione.cpp
    void costruisci();
    void costruisciStandard();
    void costruisciRete();
    QLineEdit* nuovaCasella(int i, int lunghezza, QWidget* genitore, bool ricerca = false);
    QLineEdit* nuovoMese(int i, QWidget* genitore);
    QWidget* nuovaData(int primo, QWidget* genitore);
    QWidget* nuoviMesi(QWidget* genitore);
    QWidget* pulsantiComando(bool colonna);
    void collegaSegnali();
    // GesCliCampi.cpp
    int indiceDi(const QObject* obj) const;
    bool puoAvereFuoco(int i) const;
    void entrato(int i);
    void uscito(int i);
    bool tastoGiu(QKeyEvent* e);
    void ProceduraCodice();
    void ClickMese(int i);
    void ControllaCampoCliente(int i);
    void ErroreCliente();
    bool ControllaClienteEsistente();
    bool identificativoLibero(int i);
    void RicercaCampoCliente();
    void ScegliLocalitaCliente(int casella);
    int codiceProprio() const;
    // GesCli.cpp
    void mostraData(int primo, double giorno);
    void coloraMese(int i, bool programmato);
    void ritornoRicerca();
    void vaiA(int i);
    void apriFiglio(const std::function<void()>& apri);
    RecCliente clienteDaFinestra() const;
    // The visit plan the month boxes show.
    QString visiteMostrate() const;
    QList<const QWidget*> caselleCliente() const;
    // The columns of a stored client whose boxes the user changed (every
    // one for a new client).
    ColonneScritte colonneCambiate() const;
    int primoUltimaVisita() const { return standard() ? 23 : 22; }
    int primoCodiceMappa() const { return standard() ? 32 : 29; }
    void aggiornaMappa();
    void chkPosta_Click();
    int cimaPosta() const;
    void chkFinto_Click();
    void caricaCollegati();
    void apriLista(int campo);
    void listaEntrata(int i);
    void listaUscita(int i);

    EdizioneCliente m_edizione;
    int m_myModo = 0;
    int m_mlCodiceIniziale = 0;
    bool m_mfRiempimento = false;
    bool m_mfSaltaAttivazione = false;
    bool m_mfListaAttiva = false;
    int m_miCampoCorrente = 0;
    int m_miAltezzaCornice = 0;
    bool m_caricato = false;
    bool m_primaAttivazione = true;
    bool m_occupato = false;   // the window moves the focus itself
    std::array<int, kCampi> m_mayTipoCampo{};
    std::array<QString, 5> masTabelleCodici;

    // Controls, named as the window has always named them.
    std::array<QWidget*, kCampi> m_txt{};
    std::array<bool, kCampi> m_ricerca{};
    std::array<QPushButton*, 5> m_cmdI{};
    std::array<QPushButton*, 13> m_cmdCau{};
    std::array<QLabel*, 4> m_lbCliTab{};
    QCheckBox* m_chkChiuso = nullptr;
    QCheckBox* m_chkFinto = nullptr;
    QCheckBox* m_chkPosta = nullptr;
    QCheckBox* m_chkCorvel = nullptr;
    QComboBox* m_cmbSesso = nullptr;
    QComboBox* m_cmbEta = nullptr;
    QComboBox* m_cmbAzioni = nullptr;
    QLabel* m_labAbb = nullptr;
    // The stored client as the boxes showed him: a confirm writes only what
    // the user changed.
    CaselleCaricate m_caricate;
    QString m_visiteCaricate;
    QLabel* m_lbPMappa = nullptr;
    QLabel* m_lbNote = nullptr;
    QGroupBox* m_frmVisite = nullptr;
    QGroupBox* m_frmPosta = nullptr;
    std::array<QFrame*, 2> m_pctComandi{};
    QFrame* m_pctCollegati = nullptr;
    QFrame* m_pctMappa = nullptr;
    QPushButton* m_cmdAbbin = nullptr;
    QPushButton* m_cmdTeam = nullptr;
    QPushButton* m_cmdAzione = nullptr;
    QPushButton* m_cmdAppuntamenti = nullptr;
    QPushButton* m_cmdVisite = nullptr;
    QPushButton* m_command5 = nullptr;
    QPushButton* m_cmdAnaColl = nullptr;
    QPushButton* m_cmdMappa = nullptr;
    QPushButton* m_cmdMappaX = nullptr;
    QPushButton* m_cmdCollegX = nullptr;
    QPushButton* m_cmdCollegati = nullptr;
    QPushButton* m_cmdTipiTel = nullptr;
    std::array<QPushButton*, 4> m_cmdParMappa{};
    QTableView* m_tdbGrid1 = nullptr;
    QTableView* m_tdbGrid2 = nullptr;
    QStandardItemModel* m_modelloCollegati = nullptr;
    class ModelloContatti* m_telefoni = nullptr;
    int m_ordineCollegati = 2;    // the linked persons by kind of link
    bool m_collegatiCrescenti = true;
    int m_campoLista = 0;         // the box whose pop-up list is open
    QWidget* m_trascinato = nullptr;
    QPoint m_presa;
    std::array<QListWidget*, 4> m_lista{};
};

// Registers both editions with ApriAnagraficaClienti.
void registraGesCli();

} // namespace vestra
