/*
 * Presents the pension grid's rows as a table model in which a cell is a text found by its
 * position in the row. The layout goes in before the rows, because taking a layout empties the
 * rows built for the earlier columns. Both changes run inside a model reset, so attached views
 * read counts and cells again.
 */
#include "pensions/ui/ModelloFondi.h"

#include <QColor>
#include <QRegularExpression>

namespace vestra {

void ModelloFondi::impostaLayout(const LayoutFondi& layout)
{
    beginResetModel();
    layout_ = layout;
    righe_.clear();
    endResetModel();
}

void ModelloFondi::imposta(std::vector<RigaFondi> righe)
{
    beginResetModel();
    righe_ = std::move(righe);
    endResetModel();
}

int ModelloFondi::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(righe_.size());
}

int ModelloFondi::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : layout_.numeroColonne();
}

// A position outside the rows, or past the end of a short row, gives an empty text.
QString ModelloFondi::testo(int riga, int colonna) const
{
    if (riga < 0 || riga >= rowCount() || colonna < 0)
        return {};
    const QStringList& c = righe_[size_t(riga)].celle;
    return colonna < c.size() ? c.at(colonna) : QString();
}

QVariant ModelloFondi::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const RigaFondi& riga = righe_[size_t(index.row())];
    if (role == Qt::UserRole)
        return testo(index.row(), index.column());
    if (role == Qt::DisplayRole) {
        // A separator row is a band, not forty "=" cut by every column: it
        // keeps only its label (the weights' basis).
        if (riga.tipo == TipoRigaFondi::Separatore) {
            // The trailing = signs go only while the text holds a %: "PESI % ===" becomes "PESI %
            // ", and a plain "====" comes out empty.
            QString t = testo(index.row(), index.column());
            while (t.endsWith(QLatin1Char('=')) && t.contains(QLatin1Char('%')))
                t.chop(1);
            return t.contains(QLatin1Char('%')) ? t : QString();
        }
        return testo(index.row(), index.column());
    }
    if (role == Qt::BackgroundRole && riga.tipo == TipoRigaFondi::Separatore)
        return QColor(192, 192, 192);
    if (role == Qt::TextAlignmentRole) {
        // Numbers (amounts, units, percentages) at the right, as the grid's
        // general alignment shows them; texts at the left.
        static const QRegularExpression numero(QStringLiteral("^[-+]?[0-9][0-9.,]*%?$"));
        const QString t = testo(index.row(), index.column()).trimmed();
        // Blanks are trimmed before the test, so "  1.234,50" and "12,5%" go right while "-" stays
        // left. The position column stays left even when it is all digits.
        if (index.column() != layout_.ColonnaPosizione && numero.match(t).hasMatch())
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    }
    return {};
}

QVariant ModelloFondi::headerData(int section, Qt::Orientation o, int role) const
{
    // Columns past those the layout describes get an empty heading.
    if (o == Qt::Horizontal && role == Qt::DisplayRole)
        return section < int(layout_.colonne.size()) ? layout_.colonne[size_t(section)].intestazione : QString();
    return QAbstractTableModel::headerData(section, o, role);
}

} // namespace vestra
