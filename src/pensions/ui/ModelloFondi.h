#pragma once
// The pension grid's rows as the engine gives them (GrigliaFondi), under the
// headings of the layout in use. Numbers are aligned by their leading
// blanks: a cell text starting with a blank sits at the right.
#include <QAbstractTableModel>
#include <vector>

#include "pensions/GrigliaFondi.h"

namespace vestra {

class ModelloFondi : public QAbstractTableModel
{
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    void impostaLayout(const LayoutFondi& layout);
    void imposta(std::vector<RigaFondi> righe);
    const std::vector<RigaFondi>& righe() const { return righe_; }
    const LayoutFondi& layout() const { return layout_; }
    // The text of a cell, as shown.
    QString testo(int riga, int colonna) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

private:
    LayoutFondi layout_;
    std::vector<RigaFondi> righe_;
};

} // namespace vestra
