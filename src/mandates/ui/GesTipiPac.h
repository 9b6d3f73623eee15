#pragma once
// GesTipiPac, "TIPI PAC": the types of the periodic withdrawals of a plan,
// edited in place in a grid ordered by code (two digits) with the
// description (18 characters). Each row is written when it is edited;
// deleting a type that plan rows use asks whether their rows go too.
// Shown modally from the plan panel of the mandate editor.
#include <QAbstractTableModel>
#include <QDialog>
#include <QVector>
#include <optional>

#include "mandates/PianiPac.h"

class QPushButton;
class QTableView;

namespace vestra {

class ModelloTipiPac : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Colonna { CCodice, CDescrizione, CColonne };
    using QAbstractTableModel::QAbstractTableModel;

    void ricarica();
    const QVector<TipoPac>& tipi() const { return m_tipi; }

    int rowCount(const QModelIndex& p = {}) const override;
    int columnCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : CColonne; }
    QVariant headerData(int s, Qt::Orientation o, int ruolo) const override;
    QVariant data(const QModelIndex& i, int ruolo) const override;
    Qt::ItemFlags flags(const QModelIndex& i) const override;
    bool setData(const QModelIndex& i, const QVariant& v, int ruolo) override;

Q_SIGNALS:
    // A write the database refused.
    void errore(const QString& testo);

private:
    QVector<TipoPac> m_tipi;
    TipoPac m_nuovo;             // the empty last row, until it gets a code
    bool m_nuovoDescritto = false;
};

class GesTipiPac : public QDialog {
    Q_OBJECT
public:
    explicit GesTipiPac(QWidget* parent = nullptr);

    // Left and top in twips handed by the opener; top 0: none (the window
    // then reopens where it was).
    void setPlLeft(int twips) { m_plLeft = twips; }
    void setPlTop(int twips) { m_plTop = twips; }

    // Opens the table and places the window; false (after the message) when
    // the table cannot be read.
    bool Carica();

    // Deletes the type of the grid's current row, asking first when plan
    // rows use it.
    void eliminaRigaCorrente();
    bool esporta();

    QTableView* griglia() const { return TDBGrid1; }
    ModelloTipiPac* modello() const { return m_modello; }

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    QTableView* TDBGrid1;
    ModelloTipiPac* m_modello;
    QPushButton* m_uscita;
    QPushButton* cmdExcel;
    int m_plLeft = 0;
    int m_plTop = 0;
};

} // namespace vestra
