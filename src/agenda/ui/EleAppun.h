#pragma once
// "GESTIONE APPUNTAMENTI": the appointment list of one client (opened with
// glCliCodice set) or of every client (glCliCodice 0, with province and
// locality filters). The rows come from the list build of
// agenda/ElencoAppuntamenti.h over the period boxes, the month strip and
// the kind boxes.
//
// The opener sets glCliCodice and shows the window when pronta(): an
// opening whose appointment table could not be opened (the user answered
// Cancel) is never shown.
#include <QAbstractTableModel>
#include <QDialog>
#include <array>

#include "agenda/ElencoAppuntamenti.h"
#include "agenda/GestioneAppuntamento.h"
#include "platform/ui/CaselleCaricate.h"
#include "services/ui/PeriodoCustodito.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QTableView;
class QToolButton;

namespace vestra {

class Griglia;
class ModelloAzioni;

class ModelloElencoAppuntamenti : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;

    void imposta(QVector<RigaElencoAppuntamento> righe, bool orario);
    // Back colours of the four kinds (colour numbers).
    void impostaColori(const std::array<int, 4>& colori);
    const QVector<RigaElencoAppuntamento>& righe() const { return m_righe; }
    // A cell as the grid shows it.
    QString testo(int riga, int colonna) const;

private:
    QVector<RigaElencoAppuntamento> m_righe;
    bool m_orario = false;
    std::array<int, 4> m_colori{};
};

class EleAppun : public QDialog {
    Q_OBJECT
public:
    explicit EleAppun(QWidget* parent = nullptr);
    ~EleAppun() override;

    // False when the opening gave up: the window is not to be shown.
    bool pronta() const { return m_pronta; }
    int exec() override;

    // Controls, as named.
    QLineEdit* Txt(int n) const { return m_txt.at(size_t(n)); }
    QLabel* lbMese(int k) const { return m_lbMese.at(size_t(k)); }
    QCheckBox* chkQuali(int i) const { return m_chkQuali.at(size_t(i)); }
    QPushButton* cmdColor(int i) const { return m_cmdColor.at(size_t(i)); }
    QPushButton* CmdR(int i) const { return m_cmdR.at(size_t(i)); }
    QPushButton* cmdAna() const { return m_cmdAna; }
    QComboBox* cmbStato() const { return m_cmbStato; }
    QMenu* MuS_Base() const { return m_muSBase; }
    QMenu* MuA_Base() const { return m_muABase; }
    Griglia* TDBGrid1() const { return m_griglia; }
    ModelloElencoAppuntamenti* modello() const { return m_modello; }

    // Window state the tests and the other panels read.
    QString suffisso() const { return m_suffisso; }
    int clienteApertura() const { return m_clienteApertura; }
    int clienteFinestra() const { return m_clienteFinestra; }
    double inizioPeriodo() const { return m_inizio; }
    double finePeriodo() const { return m_fine; }
    int righe() const { return m_righe; }
    int colonnaOrdine() const { return m_colonnaOrdine; }
    int versoOrdine() const { return m_verso; }
    QString ordine() const { return m_ordine; }
    QString flagColonne() const { return m_colonne; }
    QString flagQuali() const { return m_quali; }
    QString coloreTipo(int i) const { return m_coloriTesto.at(size_t(i)); }
    int numeroBuild() const { return m_numeroBuild; }
    bool meseSelezionato(int k) const { return m_selezionati.at(size_t(k - 1)); }
    bool orario() const;
    void impostaOrario(bool on);

    // The window's routines.
    void CostruisciElenco();
    void OrdinaElenco();
    // A click on month label k (1-12); estendi as Shift or Ctrl held.
    void ClickMese(int k, bool estendi = false);
    // One day back (-1) or forward (+1) on the start (0) or end (1) date.
    void SpostaData(int gruppo, int passo);
    void Calendario(int gruppo);
    // A release on heading `colonna`: left button ascending, else descending.
    void OrdinaColonna(int colonna, Qt::MouseButton pulsante);
    // The kind box handling (a click, or a value set from code).
    void ClickQuali(int i);
    void ApplicaLayout(bool didascalia);
    // The day the agenda opens on (also sets glDataDa) and the agenda.
    double GiornoApertura() const;
    void ApriAgenda();
    void Uscita();

    // ---- Rows, menus and the edit panel (EleAppunPannello.cpp) ----
    // The row picked (press on a data row): false when it has no client.
    bool SelezionaRiga(int riga);
    // The row menu a right button shows on the selected row (MuS_Base for an
    // appointment, MuA_Base otherwise), with its items set for the row.
    QMenu* MenuRiga();
    void CambiaStato(const QString& voce);
    void CancellaAppuntamento();   // after the question
    void CancellaAssistenza();     // after the question
    void AgendaRiga();
    // A double click on the current row in grid column `colonna`.
    void DoppioClick(int colonna);
    // Panel modes: 0 assistance definition, 1 change, 2 new appointment.
    void ImpostaPannelloAppuntamento(int modo);
    void Conferma();
    void ChiudiPannello();
    // The check of box n: 0 or the error number.
    int ControllaCampoAppuntamento(int n);
    // Shows the error's message; returns the box to put the focus on.
    int MostraErroreAppuntamento(int errore);
    bool ControllaAzione();
    void ApriRicercaCampo();
    // A pick in the catalogue panel (row of TDBGrid2).
    void ScegliAzione(int riga);
    QWidget* pctGest() const { return m_pctGest; }
    QWidget* pctAzioni() const { return m_pctAzioni; }
    QTableView* TDBGrid2() const { return m_griglia2; }
    QLabel* lbGesApp() const { return m_lbGesApp; }
    const RigaElencoAppuntamento& rigaSelezionata() const { return m_riga; }
    int campoCorrente() const { return m_campoCorrente; }

    // ---- Layouts, pickers, print and export (EleAppunColonne.cpp) ----
    void ApriColonne();
    // A layout picked in cmbTipo.
    void ScegliLayout();
    void ConfermaColonne();
    void AbbandonaColonne();
    // The Delete key in cmbTipo: true when it deleted (or was answered No).
    bool CancellaLayout();
    // cmdSEL(0) ticks every column box, cmdSEL(1) inverts them.
    void SelezionaColonne(int i);
    void RiempiLayout();
    void CambiaColore(int i);
    void CalendarioAppuntamento();
    void SpostaGiorno(int passo);
    // imgTimeUp(i) (avanti) or imgTimeDown(i): an hour (0) or half an hour (1).
    void SpostaOra(int i, bool avanti);
    void Stampa();
    // 0 "&Tutti i dati", 1 "&Dati a Video".
    void Esporta(int modo);
    QWidget* pctColonne() const { return m_pctColonne; }
    QComboBox* cmbTipo() const { return m_cmbTipo; }
    QCheckBox* chkColonna(int i) const { return m_chkColonna.at(size_t(i)); }
    QComboBox* cmbTel() const { return m_cmbTel; }
    QString nomeLayout() const { return m_nomeLayout; }
    int telefoni() const { return m_telefoni; }
    QString fileEsportazione() const;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void done(int r) override;

private:
    void costruisci();
    void apertura();
    void leggiImpostazioni();
    void leggiStati();
    void pittaMesi();
    void impostaModo();
    QDate dataGruppo(int gruppo) const;
    void scriviGruppo(int gruppo, const QDate& d);
    void campoSuccessivo(int passo);
    bool campoUsabile(int n) const;

    void costruisciPannello();
    void scriviData(int primo, const QDate& d);
    QDate dataPannello() const;
    void campoLasciato(int n);

    void costruisciColonne();
    void costruisciSelettori();
    QWidget* m_pctColonne = nullptr;
    QComboBox* m_cmbTipo = nullptr;
    std::array<QCheckBox*, 18> m_chkColonna{};
    QComboBox* m_cmbTel = nullptr;
    QLabel* m_lbTel = nullptr;
    QString m_copiaNome, m_copiaColonne, m_copiaQuali;
    int m_copiaTelefoni = 0;
    bool m_orarioCambiato = false;
    std::array<QToolButton*, 2> m_imgTimeUp{};
    std::array<QToolButton*, 2> m_imgTimeDown{};
    QWidget* m_pctGest = nullptr;
    QWidget* m_pctAzioni = nullptr;
    QTableView* m_griglia2 = nullptr;
    ModelloAzioni* m_catalogo = nullptr;
    QLabel* m_lbGesApp = nullptr;
    QLabel* m_lbGweek = nullptr;
    std::array<QPushButton*, 2> m_cmdCli{};
    RigaElencoAppuntamento m_riga;     // the selected row
    int m_rigaCorrente = -1;
    int m_modo = 2;
    QString m_testoIngresso;
    QString m_causa = QStringLiteral(" ");
    // What the edit panel's boxes showed when it opened on a listed
    // appointment; the intervention whose catalogue text the notes box
    // holds (as loaded or as last proposed); a proposal the box's leave
    // made on the way to a click on "&CONFERMA", to be shown first.
    CaselleCaricate m_caselle;
    QString m_azioneNote;
    bool m_propostaDaMostrare = false;
    int m_errore = 0;
    QMenuBar* m_menuBar = nullptr;
    QWidget* m_pctBase = nullptr;
    std::array<QLineEdit*, 19> m_txt{};   // 1-18; 9-18 on the edit panel
    std::array<int, 19> m_tipoCampo{};
    std::array<QLabel*, 13> m_lbMese{};   // 1-12
    std::array<QCheckBox*, 4> m_chkQuali{};
    std::array<QPushButton*, 4> m_cmdColor{};
    std::array<QPushButton*, 2> m_cmdR{};
    std::array<QToolButton*, 2> m_imgDown{};
    std::array<QToolButton*, 2> m_imgUp{};
    std::array<QPushButton*, 2> m_cmdData{};
    QPushButton* m_cmdAna = nullptr;
    QLabel* m_lbCliCod = nullptr;
    QLabel* m_lbCliNom = nullptr;
    QComboBox* m_cmbStato = nullptr;
    QMenu* m_muSBase = nullptr;
    QMenu* m_muABase = nullptr;
    Griglia* m_griglia = nullptr;
    ModelloElencoAppuntamenti* m_modello = nullptr;

    bool m_pronta = false;
    bool m_caricamento = false;   // the loading guard
    bool m_estendi = false;
    bool m_grigliaFuoco = false;
    bool m_saltaUscita = false;
    int m_campoCorrente = 1;
    QString m_suffisso;
    int m_clienteApertura = 0;
    int m_clienteFinestra = 0;
    int m_clienteChiamante = 0;
    double m_oggi = 0;
    double m_inizio = 0;
    double m_fine = 0;
    int m_righe = 0;
    int m_numeroBuild = 0;
    int m_colonnaOrdine = 0;
    int m_verso = 1;
    QString m_ordine;
    QString m_colonne;
    QString m_quali = QStringLiteral("0111");
    QString m_nomeLayout;
    int m_telefoni = 0;
    std::array<QString, 4> m_coloriTesto;
    int m_primoMese = 1;
    QStringList m_didascalie;
    std::array<bool, 12> m_selezionati{};
    int m_statiMenu = -1;
    PeriodoCustodito m_periodo{this};   // the session's period option, back when the window closes
};

// A check box's value as the list stores it: 0, 1, or 2 for greyed.
int valoreBox(const QCheckBox* c);
void impostaBox(QCheckBox* c, int valore);

// Registers the list as the client screens' MostraElencoAppuntamenti.
void registraEleAppun();

} // namespace vestra
