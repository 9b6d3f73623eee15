#pragma once
// The models of the situation grid Grid1 (whole rows of the list, headings
// and alignments from the column layout) and of its hidden export twin
// GridXlsSint (fixed columns). Rows come from the grid fill; nothing is read
// while painting.
#include <QAbstractTableModel>

#include "situation/GrigliaSituazione.h"
#include "situation/LayoutGriglia.h"

class QTableView;

namespace vestra {

class ModelloSituazione : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit ModelloSituazione(QObject* parent = nullptr);

    // A new layout (columns, captions, alignments) and its rows.
    void imposta(const LayoutGriglia& layout, std::vector<RigaSituazione> righe);
    // The rows only, with the layout kept (a grid refill).
    void impostaRighe(std::vector<RigaSituazione> righe);
    void svuota();
    // One cell rewritten in place (a mandate's marks after an action).
    void impostaCella(int riga, int colonna, const QString& testo);

    const LayoutGriglia& layout() const { return layout_; }
    const RigaSituazione& riga(int r) const { return righe_[size_t(r)]; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    LayoutGriglia layout_;
    std::vector<RigaSituazione> righe_;
};

// The export grid: a title row, a caption row and a row per mandate, each
// as many cells as it holds (the caption row of most networks is shorter).
class ModelloXlsSint : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit ModelloXlsSint(QObject* parent = nullptr);
    void imposta(std::vector<QStringList> righe);
    const std::vector<QStringList>& righe() const { return righe_; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    std::vector<QStringList> righe_;
    int colonne_ = 0;
};

// The layout's widths (twips) on a view over a ModelloSituazione; a column
// without a width of its own keeps the view's.
void applicaLarghezze(QTableView* vista, const LayoutGriglia& layout);

} // namespace vestra
