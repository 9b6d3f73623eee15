#pragma once
// The pension grid's rows: one per mandate valued, in the order written,
// under the catalogue of column codes "00" to "23" in their default order,
// with a last (1-twip) column holding the mandate code. Amounts go through
// the display currency (F7); an amount of exactly 0 is an empty cell.
#include <QAbstractTableModel>
#include <vector>

#include "pensions/ValutazioneFondi.h"

namespace vestra {

class ModelloFondi : public QAbstractTableModel
{
    Q_OBJECT
public:
    static constexpr int kCodici = 24;
    using QAbstractTableModel::QAbstractTableModel;

    // Heading and width (twips) of a column code; cifreMandato: the longest
    // mandate code (the position column's width).
    static QString intestazione(int codice);
    static int larghezza(int codice, int cifreMandato);

    void imposta(std::vector<FondoValutato> fondi, bool lordo);
    void aggiorna();   // the display currency changed
    const std::vector<FondoValutato>& fondi() const { return fondi_; }
    // The text of a cell (row, column), as shown.
    QString testo(int riga, int colonna) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

private:
    std::vector<FondoValutato> fondi_;
    bool lordo_ = false;
};

} // namespace vestra
