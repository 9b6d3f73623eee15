#pragma once
// "Gestione degli Appuntamenti ai Clienti": the agenda of a day or of the
// week around it, opened by the appointment list on glDataDa. The views are
// built by agenda/Agenda.h; notes and reasons are corrected in place on the
// day grid. Every way of closing gives the opener its client back.
#include <QAbstractTableModel>
#include <QDialog>
#include <array>

#include "agenda/Agenda.h"
#include "agenda/AppuntiAgenda.h"
#include "agenda/Appuntamenti.h"
#include "agenda/GestioneAgenda.h"
#include "platform/ui/CaselleCaricate.h"
#include "services/ui/PeriodoCustodito.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QScrollBar;
class QTableView;

namespace vestra {

class ColonneFisse;

class ModelloAzioni;
class PannelloExtra;

class ModelloGiorno : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Notes and reasons are stored on the row's appointment.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    void imposta(QVector<RigaGiorno> righe);
    const QVector<RigaGiorno>& righe() const { return m_righe; }
    // The appointment held for a move, drawn in the marker's colour (none:
    // cliente 0).
    void setTenuto(const ChiaveAppuntamento& c) { m_tenuto = c; }

Q_SIGNALS:
    void corretto();

private:
    QVector<RigaGiorno> m_righe;
    ChiaveAppuntamento m_tenuto;
};

class ModelloSettimana : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;
    void imposta(QVector<RigaSettimana> righe, int primoGiorno, int colonnaData);
    const QVector<RigaSettimana>& righe() const { return m_righe; }
    void setTenuto(const ChiaveAppuntamento& c) { m_tenuto = c; }
    // The agenda date's column (1-7), marked in its heading.
    void setColonnaData(int c)
    {
        m_colonnaData = c;
        Q_EMIT headerDataChanged(Qt::Horizontal, 1, 7);
    }

private:
    QVector<RigaSettimana> m_righe;
    ChiaveAppuntamento m_tenuto;
    int m_primoGiorno = 0;
    int m_colonnaData = 0;   // 1-7: the agenda date's column
};

class GAgenda : public QDialog {
    Q_OBJECT
public:
    explicit GAgenda(QWidget* parent = nullptr);
    ~GAgenda() override;

    // False when the appointment table could not be opened: not to be shown.
    bool pronta() const { return m_pronta; }
    int exec() override;

    QLineEdit* Txt(int n) const { return m_txt.at(size_t(n)); }
    QComboBox* cmbOre() const { return m_cmbOre; }
    QComboBox* cmbDate() const { return m_cmbDate; }
    QComboBox* cbDurata() const { return m_cbDurata; }
    QComboBox* cmbStato() const { return m_cmbStato; }
    QComboBox* cmbAllarm() const { return m_cmbAllarm; }
    QScrollBar* HScroll1() const { return m_scroll; }
    QPushButton* cmdWekDay() const { return m_cmdWekDay; }
    QCheckBox* chkWeekEnd() const { return m_chkWeekEnd; }
    QTableView* tdbgAgenda() const { return m_giorno; }
    QTableView* tdbgWeek() const { return m_settimana; }
    ModelloGiorno* modelloGiorno() const { return m_modelloGiorno; }
    ModelloSettimana* modelloSettimana() const { return m_modelloSettimana; }
    int primoGiorno() const { return m_primoGiorno; }
    int istruzioniUltimaVista() const { return m_istruzioni; }

    // The agenda date as text ("dd/mm/yyyy"; today when the fields hold no
    // date), with and without the time of the current hour slot.
    QString DataImpostata() const;
    QString DataOraImpostata() const;
    void ImpostaData(double giorno);
    void SelezionaOra(const QString& ora);
    void AggiornaAgenda();
    void CaricaGiorno();
    void CaricaSettimana();
    void ImpostaColonneSettimana();
    void TitoliSettimana();
    void cmdOggi_Click();
    void cmdWekDay_Click();
    void HScroll1_Change(int valore);
    void cmbDate_Click();
    void cmbDate_Delete();
    void MemorizzaData();
    // The day column width last set (twips).
    int larghezzaGiorno() const { return m_larghezzaGiorno; }

    // ---- The edit panel (GAgendaGestione.cpp) ----
    // A double click on day row `riga` / week cell (riga, colonna 1-7).
    void DoppioClickGiorno(int riga, int colonna);
    void DoppioClickSettimana(int riga, int colonna);
    // The panel on a stored appointment (its key) or on a new one.
    void ModificaAppuntamento(int cliente, double data, const QString& azione);
    void NuovoAppuntamento(double data);
    void MostraGestione(bool mostra);
    // The check of field n (1-11): 0 or the error number.
    int ControllaCampo(int n);
    // Shows the error's message; returns the field to put the focus on.
    int MostraErrore(int errore);
    bool CercaAzione();
    void CercaCodice(int n);
    void ConfermaGestione();
    void UscitaGestione();
    void AggiornaAvviso();
    void ScegliAzione(int riga);
    void ScegliDocumento();
    void ApriDocumento();
    QWidget* pctGest() const { return m_pctGest; }
    QWidget* pctAvvisa() const { return m_pctAvvisa; }
    QWidget* pctAzioni() const { return m_pctAzioni; }
    QLabel* lbTitGest() const { return m_lbTitGest; }
    QLabel* lbSveglia() const { return m_lbSveglia; }
    QLabel* lbDocumento() const { return m_lbDocumento; }
    const AppuntamentoAgenda& buffer() const { return m_buffer; }
    int campo() const { return m_campo; }

    // ---- Picking, copy, move and paste; delete, state, close-all and export (GAgendaAppunti.cpp) ----
    // Pick day row `riga` / week cell (riga, colonna 1-7) into the buffer:
    // true when it holds an appointment (or a paste is pending: only the
    // target day and slot were taken).
    bool LeggiRigaGiorno(int riga);
    bool LeggiCellaSettimana(int riga, int colonna);
    // Presses (riga -1: the heading row, -2 nowhere); the right button opens
    // MuA_Base at `globale`.
    void PremutoGiorno(int riga, Qt::MouseButton tasto, const QPoint& globale);
    void PremutoSettimana(int riga, int colonna, Qt::MouseButton tasto, const QPoint& globale);
    // The pointer entering week cell (riga, colonna) with the left button
    // or Ctrl held (`tenuto`) shows the hint of the appointment there.
    void MossoSettimana(int riga, int colonna, bool tenuto);
    void RilasciatoSettimana();
    void AggiornaAppunti();
    void PulisciAppuntamento();
    void MuA_Copy_Click();
    void MuA_Cut_Click();
    void MuA_New_Click();
    void MuA_Build_Click();
    void MuA_Paste_Click();
    void MuA_Modif_Click();
    void MuA_Delete_Click();
    void Mua_Stato_Click(int i);
    // Closes the appointments the open list shows (their keys), after the
    // question naming the list's date.
    void cmdClosAll_Click(const QVector<ChiaveAppuntamento>& elencati, const QString& dataElenco);
    void cmdExcel_Click();
    // A periodic template pressed in its list becomes the buffer; refused
    // (false) while a paste is pending.
    bool PrendiModello(const RecAppuntamento& modello);
    ModoAppunti modoAppunti() const { return m_modoAppunti; }
    const RecAppuntamento& appuntamento() const { return m_appuntamento; }
    QMenu* MuA_Base() const { return m_muABase; }
    QMenu* MuA_Extra() const { return m_muAExtra; }
    QWidget* pctTips() const { return m_pctTips; }
    QLabel* lbTip(int i) const { return m_lbTip.at(size_t(i)); }
    QLabel* lbModo() const { return m_lbModo; }
    QLabel* lbCut() const { return m_lbCut; }
    ColonneFisse* colonnaOra() const { return m_colonnaOra; }

    // ---- The side lists (GAgendaExtra.cpp) ----
    QCheckBox* chkQuali(int i) const { return m_chkQuali.at(size_t(i)); }
    PannelloExtra* pctExtra(int i) const { return m_extra.at(size_t(i)); }
    // Shows or hides list i as its box says, and loads it.
    void chkQuali_Click(int i);
    // The open list's cut-off i (0 "ad OGGI", 1 "alla Data", 2 "Tutti").
    void Option1_Click(int i);
    // Reloads list i when it is shown.
    void CaricaElencoExtra(int i);
    // Stacks the shown lists against the window's bottom edge.
    void DisponiElenchiExtra();
    // A press on list i: row -1 (heading, or below the rows) sorts by the
    // column; a row of the periodic list is taken into the working buffer,
    // the right button then opening MuA_Extra at `globale`.
    void PremutoExtra(int i, int riga, int colonna, Qt::MouseButton pulsante, const QPoint& globale = QPoint());
    // A double click on row `riga` of list i.
    void DoppioClickExtra(int i, int riga);
    int ordineExtra() const { return m_ordineExtra; }
    bool versoExtraDiscendente() const { return m_versoExtraDiscendente; }


protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void done(int r) override;

private:
    void costruisci();
    void carica();
    bool vistaSettimana() const;

    QWidget* m_pctAgenda = nullptr;
    void costruisciGestione();
    std::array<QLineEdit*, 12> m_txt{};
    QWidget* m_pctGest = nullptr;
    QWidget* m_pctAvvisa = nullptr;
    QWidget* m_pctAzioni = nullptr;
    QLabel* m_lbTitGest = nullptr;
    QLabel* m_lbSveglia = nullptr;
    QLabel* m_lbDocumento = nullptr;
    QPushButton* m_cmdAvvisa = nullptr;
    QTableView* m_griglia2 = nullptr;
    ModelloAzioni* m_catalogo = nullptr;
    AppuntamentoAgenda m_buffer;
    // What the panel's boxes and document showed when it opened on a
    // stored appointment, and the intervention whose catalogue text the
    // notes box holds (as loaded or as last proposed).
    CaselleCaricate m_caselle;
    QString m_documentoCaricato;
    QString m_azioneNote;
    QString m_testoIngresso;
    int m_campo = 0;
    bool m_premutoConMouse = false;
    QLabel* m_label1 = nullptr;
    QComboBox* m_cmbOre = nullptr;
    QComboBox* m_cmbDate = nullptr;
    QComboBox* m_cbDurata = nullptr;
    QComboBox* m_cmbStato = nullptr;
    QComboBox* m_cmbAllarm = nullptr;
    QScrollBar* m_scroll = nullptr;
    QPushButton* m_cmdWekDay = nullptr;
    QCheckBox* m_chkWeekEnd = nullptr;
    QMenu* m_muABase = nullptr;
    QMenu* m_muAExtra = nullptr;
    QTableView* m_giorno = nullptr;
    QTableView* m_settimana = nullptr;
    ModelloGiorno* m_modelloGiorno = nullptr;
    ModelloSettimana* m_modelloSettimana = nullptr;

    bool m_pronta = false;
    bool m_aggiornamento = false;
    PeriodoCustodito m_periodo{this};   // the session's period option, back when the window closes
    int m_clienteIniziale = 0;
    int m_primoGiorno = 0;
    int m_istruzioni = 0;
    int m_larghezzaGiorno = 0;
    int m_ultimoStato = -1;

    // The edit panel goes by the row (and, in the week, the column) of the
    // shown grid's current cell.
    void PosizionaGestione();
    // The paste labels on a line of their own under the date bar while a
    // paste is pending, and the grids below them.
    void DisponiVista();
    // The side lists.
    void costruisciExtra();
    std::array<QCheckBox*, 2> m_chkQuali{};
    std::array<PannelloExtra*, 2> m_extra{};
    int m_ordineExtra = 0;
    bool m_versoExtraDiscendente = false;

    // Picking, paste and hints (GAgendaAppunti.cpp).
    void costruisciAppunti();
    void RicostruisciVista();
    void NascondiVociRiga();
    void ApriMenuBase(const QPoint& globale);
    void MostraTenuto(const QString& modo, const QString& testo, int sfondo);
    RecAppuntamento m_appuntamento;
    ModoAppunti m_modoAppunti = ModoAppunti::Nessuno;
    int m_colonnaMouse = -1;
    int m_rigaMouse = -2;
    int m_tastoMouse = 0;
    int m_rigaDati = 0;
    int m_colonnaTip = 0;
    QString m_oraCorrente;
    QLabel* m_lbModo = nullptr;
    QLabel* m_lbCut = nullptr;
    QWidget* m_pctTips = nullptr;
    std::array<QLabel*, 8> m_lbTip{};
    ColonneFisse* m_colonnaOra = nullptr;
    QObject* m_filtroAppunti = nullptr;
};

// Fills MenuHooks::apriAgenda.
void registraGAgenda();

} // namespace vestra
