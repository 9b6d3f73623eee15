#pragma once
// "TOTALE MANAGEMENT-FEE E % SULLE SPESE": the management fees and expenses
// of a period per mandate, client or product (visits/ManagementFee.h) on
// list-type slot 12, with the list's totals, its print ("EleMFee") and
// export ("ManagFee"). Opened for a client it rebuilds the list by itself;
// for every client it waits for "&AGGIORNA", and a double click opens the
// situation of the row's client.
#include <QAbstractTableModel>
#include <QDialog>
#include <array>

#include "visits/ManagementFee.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vestra {

class Griglia;

class ModelloFee : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;
    void imposta(QVector<QVariantList> righe);
    void impostaTitolo0(const QString& t);
    const QVector<QVariantList>& righe() const { return m_righe; }

private:
    QVector<QVariantList> m_righe;
    QString m_titolo0 = QStringLiteral(" NOMINATIVO");
};

class EleMFee : public QDialog {
    Q_OBJECT
public:
    explicit EleMFee(QWidget* parent = nullptr);
    ~EleMFee() override;

    Griglia* TDBGrid1() const { return m_grid; }
    ModelloFee* modello() const { return m_modello; }
    QLineEdit* Txt(int i) const { return m_txt[i]; }
    QCheckBox* chkMerce() const { return m_merce; }
    QCheckBox* chkMandati() const { return m_mandati; }
    QCheckBox* chkClose() const { return m_chiusi; }
    QCheckBox* chkSoloVP() const { return m_soloVP; }
    QPushButton* CmdR(int i) const { return m_cmdR[i]; }
    QPushButton* cmdExcel() const { return m_excel; }
    QLabel* lbSaldo() const { return m_lbSaldo; }
    QLabel* lbPFee(int i) const { return m_lbPFee[i]; }
    QLabel* lbMfee(int i) const { return m_lbMfee[i]; }
    QLabel* lbPercSp() const { return m_lbPercSp; }
    const TotaliFee& totali() const { return m_totali; }
    int letture() const { return m_letture; }

    void EstraiManagementFee();
    // A heading pressed with the button (left ascending, right descending).
    void Ordina(int colonna, Qt::MouseButton pulsante);
    void DoppioClick(int riga);
    void StampaManagementFee();
    void TipoElenco();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void done(int r) override;

private:
    void aggiornaTitolo();
    void OrdinaElencoFee();
    void dimensionaColonne(int twipsPerCifra);
    void ApriCalendario(int quale);

    bool m_caricamento = false;
    bool m_senzaCliente = false;
    bool m_inEstrazione = false;
    bool m_chiuso = false;
    int m_colonna = 0, m_verso = 1, m_colonnaPrima = 0, m_versoPrima = 0;
    QString m_campoOrdine = QStringLiteral("CCampo1");
    double m_percCommissioni = 0;
    int m_dataDa = 0, m_dataA = 0;
    int m_letture = 0;
    int m_campoData = 0;
    QList<QObject*> m_trasferisceFrecce;   // controls whose Enter/Up/Down move the date boxes
    TotaliFee m_totali;

    ModelloFee* m_modello = nullptr;
    Griglia* m_grid = nullptr;
    std::array<QLineEdit*, 7> m_txt{};
    std::array<QPushButton*, 2> m_cmdData{};
    QCheckBox* m_merce = nullptr;
    QCheckBox* m_mandati = nullptr;
    QCheckBox* m_chiusi = nullptr;
    QCheckBox* m_soloVP = nullptr;
    QPushButton* m_tipo = nullptr;
    std::array<QPushButton*, 3> m_cmdR{};
    QPushButton* m_excel = nullptr;
    QWidget* m_totaliPanel = nullptr;
    QLabel* m_lbSaldo = nullptr;
    std::array<QLabel*, 2> m_lbPFee{};
    std::array<QLabel*, 2> m_lbMfee{};
    QLabel* m_lbPercSp = nullptr;
};

} // namespace vestra
