/*
 * Feeds table views with rows prepared beforehand. One model pairs the rows with a column layout
 * that supplies captions, alignments and the column count; the other has no layout and derives its
 * width from its rows. Rows may be shorter than the table, and the missing cells read as empty.
 * Column widths are not part of the models: applicaLarghezze sets them on the view.
 */
#include "situation/ui/ModelliSituazione.h"

#include <QHeaderView>
#include <QTableView>
#include <algorithm>

namespace vestra {

namespace {

Qt::Alignment allineamento(Allineamento a)
{
    switch (a) {
    case Allineamento::Sinistra:
        return Qt::AlignLeft | Qt::AlignVCenter;
    case Allineamento::Centro:
        return Qt::AlignCenter;
    // Right alignment covers every value not named above.
    default:
        return Qt::AlignRight | Qt::AlignVCenter;
    }
}

// There are 1440 twips to an inch, so 15 to a pixel at 96 pixels an inch.
constexpr int kTwipsPerPixel = 15;

} // namespace

ModelloSituazione::ModelloSituazione(QObject* parent) : QAbstractTableModel(parent) {}

void ModelloSituazione::imposta(const LayoutGriglia& layout, std::vector<RigaSituazione> righe)
{
    // Layout and rows change inside one reset, so a view never sees the new columns over the old
    // rows.
    beginResetModel();
    layout_ = layout;
    righe_ = std::move(righe);
    endResetModel();
}

void ModelloSituazione::impostaRighe(std::vector<RigaSituazione> righe)
{
    // A reset makes the views drop their selection and current cell; a caller that wants them kept
    // must restore them.
    beginResetModel();
    righe_ = std::move(righe);
    endResetModel();
}

void ModelloSituazione::svuota() { impostaRighe({}); }

void ModelloSituazione::impostaCella(int riga, int colonna, const QString& testo)
{
    if (riga < 0 || riga >= int(righe_.size()) || colonna < 0)
        return;
    QStringList& celle = righe_[size_t(riga)].celle;
    // A short row is padded up to the column: writing column 4 of a row with two cells leaves it
    // with five.
    while (celle.size() <= colonna)
        celle << QString();
    celle[colonna] = testo;
    emit dataChanged(index(riga, colonna), index(riga, colonna));
}

int ModelloSituazione::rowCount(const QModelIndex& parent) const
{
    // A valid parent means a cell, and cells of a table have no children.
    return parent.isValid() ? 0 : int(righe_.size());
}

int ModelloSituazione::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(layout_.colonne.size());
}

QVariant ModelloSituazione::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    const RigaSituazione& r = righe_[size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        // value() gives an empty string past the end of a short row, where operator[] would not be
        // allowed.
        return r.celle.value(index.column());
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(allineamento(layout_.colonne[size_t(index.column())].allineamento));
    default:
        return {};
    }
}

QVariant ModelloSituazione::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Row headings go to the base class, which numbers them from 1. The range test also guards the
    // indexing below.
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    const ColonnaGriglia& c = layout_.colonne[size_t(section)];
    if (role == Qt::DisplayRole)
        return c.didascalia;
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(allineamento(c.allineamento));
    return {};
}

ModelloXlsSint::ModelloXlsSint(QObject* parent) : QAbstractTableModel(parent) {}

void ModelloXlsSint::imposta(std::vector<QStringList> righe)
{
    beginResetModel();
    righe_ = std::move(righe);
    colonne_ = 0;
    // The widest row decides: rows of 1, 8 and 10 cells make 10 columns.
    for (const QStringList& r : righe_)
        colonne_ = std::max(colonne_, int(r.size()));
    endResetModel();
}

int ModelloXlsSint::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(righe_.size()); }
int ModelloXlsSint::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : colonne_; }

QVariant ModelloXlsSint::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount())
        return {};
    return righe_[size_t(index.row())].value(index.column());
}

void applicaLarghezze(QTableView* vista, const LayoutGriglia& layout)
{
    // Sections exist only for the columns of the view's model, so give the model this layout
    // before calling.
    for (int i = 0; i < int(layout.colonne.size()); ++i) {
        const int w = layout.colonne[size_t(i)].larghezza;
        // A negative width means none of its own. 1200 twips give 80 pixels, and 0 is raised to 1
        // so that the column is not hidden.
        if (w >= 0)
            vista->horizontalHeader()->resizeSection(i, std::max(1, w / kTwipsPerPixel));
    }
}

} // namespace vestra
