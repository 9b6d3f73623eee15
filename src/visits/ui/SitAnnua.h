#pragma once
// "SITUAZIONE PER ANNO DEL CLIENTE": the year-by-year table of a client
// (visits/SituazioneAnnua.h) on the list-type slot the opener hands over,
// shown from the print work table PrtCorpo, printed ("SitAnnua") and
// exported (full and summary). The joint-holders and closed-mandates
// options ticked here are put back when the window closes; the net/gross
// choice stays.
#include <QAbstractTableModel>
#include <QDialog>
#include <array>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace vestra {

class ModelloSitAnnua : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;
    void imposta(QVector<QStringList> righe);
    const QVector<QStringList>& righe() const { return m_righe; }

private:
    QVector<QStringList> m_righe;
};

class SitAnnua : public QDialog {
    Q_OBJECT
public:
    // tipoElenco: the list-type slot (plLtipoElenco) of the computation, the
    // caption and the "&Tipo Elenco" editor.
    explicit SitAnnua(int tipoElenco, QWidget* parent = nullptr);
    ~SitAnnua() override;

    QTableView* TDBGrid1() const { return m_grid; }
    ModelloSitAnnua* modello() const { return m_modello; }
    QLineEdit* Txt(int i) const { return m_txt[i]; }
    QComboBox* Combo1() const { return m_combo; }
    QCheckBox* Check1() const { return m_marry; }
    QCheckBox* CheckClose() const { return m_chiusi; }
    QCheckBox* chkParam(int i) const { return m_param[i]; }
    QPushButton* cmdStampa(int i) const { return m_cmdStampa[i]; }
    QPushButton* CmdRp(int i) const { return m_cmdRp[i]; }
    QPushButton* cmdParam() const { return m_cmdParam; }
    QPushButton* cmsXlsSint() const { return m_sintesi; }
    QPushButton* cmdExcel() const { return m_excel; }
    QFrame* pctParam() const { return m_pannello; }
    QLabel* lbInizio() const { return m_inizio; }
    QLabel* lbUltimo() const { return m_ultimo; }
    int dataInizio() const { return m_dataInizio; }

    // The period from the client's first movement to today.
    void Periodo();
    // A double click on a year: the table from 1 January of that year.
    void RipartiDaAnno(int riga);
    void Calcola();
    void Stampa();
    void EsportaSintesi();
    void TipoElenco();
    // Leaving the client code (1) or name (2) box.
    void EsciCampo(int i);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void done(int r) override;

private:
    void costruisciPannello();
    void aggiornaTitolo();
    void leggiTotali();
    void mostraErrore(int errore);

    int m_tipoElenco = 0;
    int m_dataInizio = 0;
    int m_dataFine = 0;
    bool m_caricamento = false;
    bool m_chiuso = false;
    bool m_cointestazioniPrima = false;
    int m_mandatiChiusiPrima = 0;
    QString m_totali;
    QString m_testoEntrata;

    ModelloSitAnnua* m_modello = nullptr;
    QTableView* m_grid = nullptr;
    std::array<QLineEdit*, 3> m_txt{};
    QComboBox* m_combo = nullptr;
    QCheckBox* m_marry = nullptr;
    QCheckBox* m_chiusi = nullptr;
    QWidget* m_date = nullptr;
    QLabel* m_inizio = nullptr;
    QLabel* m_ultimo = nullptr;
    QPushButton* m_cmdInizio = nullptr;
    QPushButton* m_cmdParam = nullptr;
    QFrame* m_pannello = nullptr;
    std::array<QCheckBox*, 10> m_param{};
    std::array<QPushButton*, 2> m_cmdStampa{};
    std::array<QPushButton*, 3> m_cmdRp{};
    QPushButton* m_excel = nullptr;
    QPushButton* m_sintesi = nullptr;
    QLabel* m_aspetta = nullptr;
};

} // namespace vestra
