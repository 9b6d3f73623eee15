#pragma once
// " ELENCO DELLE VISITE AI CLIENTI": every client whose latest visit falls in
// a period (or every client never visited), one line each with the latest
// visits side by side, a balance and the two stored totals (work table
// UltVisite, visits/UltimeVisite.h). A heading sorts, a double click opens
// the client's situation, master data or visits; the layout panel keeps the
// columns, the order and the balance kind in section "EleVisit".
#include <QAbstractTableModel>
#include <QDialog>
#include <array>

#include "visits/UltimeVisite.h"

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace vestra {

class Griglia;

class ModelloUltVisite : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;

    // The layout: n groups (nonVisitati: none, 8 columns), the value
    // heading's parts and the balance heading.
    void impostaLayout(int n, bool nonVisitati, bool ass, bool tir, bool saldoAttuale);
    void imposta(QVector<RigaUltVisite> righe);
    const QVector<RigaUltVisite>& righe() const { return m_righe; }
    QString testo(int riga, int colonna) const;
    int colonne() const { return m_nonVisitati ? 8 : 2 * m_n + 9; }
    bool nonVisitati() const { return m_nonVisitati; }

private:
    QVector<RigaUltVisite> m_righe;
    int m_n = 1;
    bool m_nonVisitati = false;
    QString m_titoloValore = QStringLiteral("     SALDO    ");
    QString m_titoloSaldo = QStringLiteral("SALDO ULT.VIS.");
};

class EleVisit : public QDialog {
    Q_OBJECT
public:
    explicit EleVisit(QWidget* parent = nullptr);
    ~EleVisit() override;

    Griglia* Grid1() const { return m_grid; }
    ModelloUltVisite* modello() const { return m_modello; }
    QPushButton* Command1(int i) const { return m_cmd[i]; }
    QPushButton* cmdExcel() const { return m_excel; }
    QCheckBox* chkChiusi() const { return m_chiusi; }
    QCheckBox* chkNonVisitati() const { return m_nonVisitati; }
    QCheckBox* chkMarry() const { return m_marry; }
    QCheckBox* chkCol(int i) const { return m_col[i]; }
    QRadioButton* optSort(int i) const { return m_sort[i]; }
    QRadioButton* optSaldo(int i) const { return m_saldo[i]; }
    QPushButton* CmdLayOut(int i) const { return m_cmdLayout[i]; }
    QFrame* pctLayOut() const { return m_layout; }
    QLineEdit* Txt(int i) const { return m_txt[i]; }
    QLabel* LbMsg() const { return m_msg; }
    int numeroVisite() const { return miNumeroVisite; }
    int clienti() const { return m_clienti; }
    int colonnaOrdine() const { return m_colonnaOrdine; }
    int versoOrdine() const { return m_versoOrdine; }
    int periodo(int i) const { return m_periodo[i]; }

    void RiempiUltVisite();
    void IntestaGrigliaVisite();
    void CaricaGrigliaVisite();
    // A press on heading `colonna` that passed the margins test.
    void OrdinaPerColonna(int colonna, Qt::MouseButton pulsante);
    // A double click on row `riga`, column `colonna`.
    void DoppioClick(int riga, int colonna);
    // The layout panel's "&CONFERMA".
    void ConfermaLayout();
    // The period boxes.
    void CalcolaDatePeriodo();
    int ControllaCampoPeriodo(int casella);
    void EsciCampoPeriodo(int casella);
    void ApriCalendario(int quale);
    // "&STAMPA": the list as shown.
    void StampaUltimeVisite();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void done(int r) override;

private:
    void costruisciPeriodo(QWidget* contenitore);
    void costruisciLayout();
    void suggerimento(QObject* o);
    void suggerimentoGriglia(const QPoint& p, bool intestazione);
    void MostraErrorePeriodo(int errore);
    bool tastoPeriodo(QKeyEvent* ke);
    void vaiA(int casella);
    void nonVisitatiCliccato();

    ModelloUltVisite* m_modello = nullptr;
    Griglia* m_grid = nullptr;
    std::array<QPushButton*, 4> m_cmd{};
    QPushButton* m_excel = nullptr;
    QCheckBox* m_chiusi = nullptr;
    QCheckBox* m_nonVisitati = nullptr;
    QCheckBox* m_marry = nullptr;
    QGroupBox* m_frame1 = nullptr;
    std::array<QLineEdit*, 7> m_txt{};
    std::array<QPushButton*, 2> m_cmdData{};
    QWidget* m_striscia = nullptr;
    QLabel* m_msg = nullptr;
    QFrame* m_layout = nullptr;
    std::array<QRadioButton*, 3> m_sort{};
    std::array<QCheckBox*, 5> m_col{};
    std::array<QRadioButton*, 2> m_saldo{};
    std::array<QPushButton*, 2> m_cmdLayout{};

    int miNumeroVisite = 1;
    int m_clienti = 0;
    int m_colonnaOrdine = 0;
    int m_versoOrdine = 1;
    int m_opzioneSaldo = 0;
    std::array<int, 2> m_periodo{0, 0};
    int m_campoCorrente = 0;
    bool m_saltaControllo = false;
    bool m_caricamento = false;
    int m_errore = 0;
    bool m_chiuso = false;
};

} // namespace vestra
