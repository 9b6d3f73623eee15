#pragma once
// "ELENCO MOVIMENTI": the movements of client glCliCodice's mandates between
// the visit dates glDataDa and glDataA, withdrawals in red; a double click
// opens the movement editor on the row, and a saved change rebuilds the
// list. Closing sets glDataDa and glDataA to 0.
#include <QAbstractTableModel>
#include <QDialog>

#include "movements/MovimentiTraVisite.h"

class QPushButton;
class QTableView;

namespace vestra {

class ModelloNewMovim : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;
    void imposta(QVector<RigaMovCliInd> righe);
    const QVector<RigaMovCliInd>& righe() const { return m_righe; }

private:
    QVector<RigaMovCliInd> m_righe;
};

class NewMovim : public QDialog {
    Q_OBJECT
public:
    explicit NewMovim(QWidget* parent = nullptr);
    ~NewMovim() override;

    QTableView* TDBGrid1() const { return m_griglia; }
    ModelloNewMovim* modello() const { return m_modello; }
    QPushButton* Command1() const { return m_uscita; }

    void CaricaMovCliInd();
    // The double click on the current row.
    void ApriMovimento();

protected:
    void resizeEvent(QResizeEvent* e) override;
    void done(int r) override;

private:
    QTableView* m_griglia = nullptr;
    ModelloNewMovim* m_modello = nullptr;
    QPushButton* m_uscita = nullptr;
    bool m_chiuso = false;
};

// Fills the opener of MenuHooks (apriNewMovim).
void registraNewMovim();

} // namespace vestra
