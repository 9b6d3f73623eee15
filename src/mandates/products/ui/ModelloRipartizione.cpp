/*
 * Table model and cell editor for a product's split over categories, one row per category with its
 * percentage. The grid reads the rows through data() and gets one extra blank row at the end. An
 * edit passes from the delegate's combo box to setData(), which changes a stored row or hands the
 * blank one to aggiungi(). Refused categories are announced by categoriaRifiutata and leave the
 * rows as they were. totaleCambiato follows changes to the percentages or the set of rows, and
 * m_modificata records edits since the last imposta().
 */
#include "mandates/products/ui/ModelloRipartizione.h"

#include "mandates/products/ListeProdotto.h"
#include "platform/util/Convert.h"
#include "platform/util/Format.h"

#include <QComboBox>
#include <QLineEdit>

namespace vestra {

int ModelloRipartizione::rowCount(const QModelIndex& parent) const
{
    // The extra row is the blank one where a new category is entered: 2 stored rows give 3. A
    // valid parent has no children, as the table is flat.
    return parent.isValid() ? 0 : int(m_righe.size()) + 1;
}

int ModelloRipartizione::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : NumeroColonne;
}

QVariant ModelloRipartizione::data(const QModelIndex& index, int role) const
{
    // The blank row has no entry in m_righe, so it must be turned away before at() below. Its
    // empty answer is also how setModelData() recognises it.
    if (!index.isValid() || index.row() >= m_righe.size())
        return QVariant();
    const RigaRipartizione& r = m_righe.at(index.row());
    if (role == Qt::DisplayRole || role == Qt::EditRole) {
        switch (index.column()) {
        case ColProdotto: return m_prodotto;
        case ColCategoria: return r.categoria;
        case ColPercentuale:
            // The cell shows two fixed decimals, while the editor opens without the padding zeros.
            return role == Qt::EditRole ? formatNumber(r.percentuale, QStringLiteral("0.##"))
                                        : formatNumber(r.percentuale, QStringLiteral("#0.00"));
        default: return QVariant();
        }
    }
    if (role == Qt::TextAlignmentRole && index.column() == ColPercentuale)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return QVariant();
}

QVariant ModelloRipartizione::headerData(int section, Qt::Orientation o, int role) const
{
    if (o != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, o, role);
    switch (section) {
    case ColProdotto: return QStringLiteral("PROD");
    case ColCategoria: return QStringLiteral("CATEGORIA");
    case ColPercentuale: return QStringLiteral("%");
    default: return QVariant();
    }
}

Qt::ItemFlags ModelloRipartizione::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // The blank row is editable too, otherwise no category could be added.
    if (index.column() != ColProdotto)
        f |= Qt::ItemIsEditable;
    return f;
}

bool ModelloRipartizione::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    const int r = index.row();
    // A new row is stored as soon as it has its category; a percentage typed
    // there first is a row without one. Its percentage is always computed.
    if (rigaNuova(r))
        return index.column() != ColProdotto
               && aggiungi(index.column() == ColCategoria ? value.toString() : QString());
    if (index.column() == ColCategoria) {
        const QString categoria = value.toString();
        // The same text again counts as accepted, without marking the split as modified.
        if (categoria == m_righe.at(r).categoria)
            return true;
        bool doppia = false;
        // Row r itself is skipped, so a category can be retyped in another case; "ab" is refused
        // only when a different row holds "AB".
        for (int i = 0; i < m_righe.size(); ++i)
            doppia = doppia || (i != r && m_righe.at(i).categoria.compare(categoria, Qt::CaseInsensitive) == 0);
        if (categoria.trimmed().isEmpty() || CercaCategoria(m_categorie, categoria) < 0 || doppia) {
            emit categoriaRifiutata();
            return false;
        }
        m_righe[r].categoria = categoria;
    } else if (index.column() == ColPercentuale) {
        m_righe[r].percentuale = ValoreNumerico(value.toString());
        // Sent after the row holds its new figure, so a listener that sums the rows gets the new
        // total.
        emit totaleCambiato();
    } else {
        return false;
    }
    m_modificata = true;
    emit dataChanged(index, index);
    return true;
}

// Replaces the whole split and makes it the unmodified state. The total is announced only after
// the reset has ended, when the rows can be read again.
void ModelloRipartizione::imposta(const QString& prodotto, QVector<RigaRipartizione> righe)
{
    beginResetModel();
    m_prodotto = prodotto;
    m_righe = std::move(righe);
    m_modificata = false;
    endResetModel();
    emit totaleCambiato();
}

void ModelloRipartizione::setProdotto(const QString& prodotto)
{
    m_prodotto = prodotto;
    // With no stored rows the last index would be row -1, so there is nothing to announce.
    if (!m_righe.isEmpty())
        emit dataChanged(index(0, ColProdotto), index(int(m_righe.size()) - 1, ColProdotto));
}

bool ModelloRipartizione::aggiungi(const QString& categoria)
{
    std::optional<RigaRipartizione> nuova = RigaAggiunta(m_categorie, categoria, m_righe);
    // A category the product already holds would be a second row of it.
    for (const RigaRipartizione& r : std::as_const(m_righe))
        if (nuova && r.categoria.compare(categoria, Qt::CaseInsensitive) == 0)
            nuova.reset();
    if (!nuova) {
        emit categoriaRifiutata();
        return false;
    }
    // The blank row n becomes the stored one and a new blank row appears below it. With 2 stored
    // rows, row 3 is announced as inserted and row 2 as changed, since its cells were empty until
    // now.
    const int n = int(m_righe.size());
    beginInsertRows(QModelIndex(), n + 1, n + 1);
    m_righe.append(*nuova);
    endInsertRows();
    emit dataChanged(index(n, 0), index(n, NumeroColonne - 1));
    m_modificata = true;
    emit totaleCambiato();
    return true;
}

void ModelloRipartizione::rimuovi(int riga)
{
    // This also turns away the blank row, whose number equals m_righe.size(). The percentages of
    // the remaining rows are not recomputed.
    if (riga < 0 || riga >= m_righe.size())
        return;
    beginRemoveRows(QModelIndex(), riga, riga);
    m_righe.removeAt(riga);
    endRemoveRows();
    m_modificata = true;
    emit totaleCambiato();
}

QWidget* DelegatoCategoria::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                         const QModelIndex& index) const
{
    if (index.column() != ModelloRipartizione::ColCategoria)
        return QStyledItemDelegate::createEditor(parent, option, index);
    auto* c = new QComboBox(parent);
    c->setObjectName(QStringLiteral("TDBDropDown1"));
    // Free text can be typed, but it never joins the list; setData() decides whether it is a known
    // category.
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->addItems(m_voci);
    return c;
}

void DelegatoCategoria::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    if (auto* c = qobject_cast<QComboBox*>(editor)) {
        // Deselecting comes first because it clears the edit text. The stored category is then
        // shown even when the list lacks it.
        c->setCurrentIndex(-1);
        c->setEditText(index.data(Qt::EditRole).toString());
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void DelegatoCategoria::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    if (auto* c = qobject_cast<QComboBox*>(editor)) {
        // An untouched new row stays untouched.
        if (c->currentText().isEmpty() && index.data(Qt::EditRole).toString().isEmpty())
            return;
        model->setData(index, c->currentText(), Qt::EditRole);
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}

} // namespace vestra
