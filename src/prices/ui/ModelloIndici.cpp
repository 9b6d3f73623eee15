/*
 * Presents the unit-value rows to the grid: text, tooltips, colours and headings are all worked
 * out from m_righe each time the view asks. An edit is not stored here: setData hands the typed
 * text to the valoreScritto callback, and the window checks it, changes the row through righe()
 * and then calls aggiornaRiga or aggiorna to have it redrawn. Replacing the whole set of rows goes
 * through imposta instead.
 */
#include "prices/ui/ModelloIndici.h"

#include <QBrush>
#include <QColor>

#include "platform/util/DayNumber.h"
#include "platform/util/Format.h"

namespace vestra {

namespace {

QString dataBreve(int giorno)
{
    // A day number of 0 or below means no date and gives a blank cell.
    return giorno > 0 ? formatDate(dateFromDayNumber(giorno), QStringLiteral("dd/mm/yy")) : QString();
}

} // namespace

ModelloIndici::ModelloIndici(QObject* parent) : QAbstractTableModel(parent) {}

int ModelloIndici::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_righe.size());
}

int ModelloIndici::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : NumeroColonne;
}

void ModelloIndici::imposta(QVector<RigaIndice> righe)
{
    // The reset makes attached views drop their selection, current cell and any open editor, so a
    // caller that wants them back must set them again.
    beginResetModel();
    m_righe = std::move(righe);
    endResetModel();
}

void ModelloIndici::aggiorna()
{
    // This announces changed contents only, not a changed number of rows. Moving a row within the
    // list is fine, as the count stays the same; adding or dropping rows needs the reset in
    // imposta.
    if (!m_righe.isEmpty())
        Q_EMIT dataChanged(index(0, 0), index(int(m_righe.size()) - 1, NumeroColonne - 1));
}

void ModelloIndici::aggiornaRiga(int riga)
{
    // A row outside the list is ignored, so no invalid index reaches the view.
    if (riga >= 0 && riga < m_righe.size())
        Q_EMIT dataChanged(index(riga, 0), index(riga, NumeroColonne - 1));
}

QString ModelloIndici::testo(int riga, int colonna) const
{
    if (riga < 0 || riga >= m_righe.size())
        return QString();
    const RigaIndice& r = m_righe[riga];
    switch (colonna) {
    case ColCodice: return r.codice;
    case ColDescrizione: return r.descrizione;
    case ColMoneta: return r.moneta;
    // A missing value shows blank, while a stored 0 shows as a number. The window's edit code
    // relies on this: blank text typed over a blank cell counts as no edit.
    case ColValore: return r.valore ? formatNumber(*r.valore, m_formato) : QString();
    // After a save the window sets the mark to a single space, which trimming turns into an empty
    // cell.
    case ColMarca: return r.marca.trimmed();
    case ColNonAllaData: return r.nonAllaData ? QStringLiteral("#") : QString();
    case ColTipo: return QString(r.tipo);
    case ColData: return dataBreve(r.data);
    // The sign is kept: a value of 49 against an earlier 50 gives (49 - 50) * 100 / 50 = -2, which
    // data() also draws in red.
    case ColVariazione: return r.variazione ? formatNumber(*r.variazione, QStringLiteral("#0.00")) : QString();
    case ColValoreOrig: return r.valoreOrig ? formatNumber(*r.valoreOrig, m_formato) : QString();
    case ColDataOrig: return dataBreve(r.dataOrig);
    default: return QString();
    }
}

QVariant ModelloIndici::data(const QModelIndex& index, int role) const
{
    // The row is checked as well as the index, because an index kept from before the list shrank
    // could point past its end.
    if (!index.isValid() || index.row() >= m_righe.size())
        return {};
    const RigaIndice& r = m_righe[index.row()];
    const int c = index.column();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return testo(index.row(), c);
    case Qt::TextAlignmentRole:
        if (c == ColValore || c == ColVariazione || c == ColValoreOrig)
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        if (c == ColMarca || c == ColData || c == ColDataOrig || c == ColMoneta)
            return QVariant(Qt::AlignHCenter | Qt::AlignVCenter);
        return QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::ToolTipRole: {
        const QString prodotto = QStringLiteral("Doppio click per aggiornamento del PRODOTTO ");
        switch (c) {
        case ColCodice: return prodotto + QStringLiteral("  -  Ctrl+C per memorizzare il Codice");
        case ColDescrizione: return prodotto + QStringLiteral("  -  Ctrl+D per memorizzare la Descrizione");
        case ColMoneta: return prodotto;
        case ColValore: return QStringLiteral("Click per modificare il valore");
        case ColMarca:
            // The hint follows the mark, since a click in this column switches it on or off.
            return r.marcata() ? QStringLiteral("Click per togliere la modifica") : QStringLiteral("Click per forzare la modifica");
        case ColDataOrig: return QStringLiteral("Doppio click per indici della data");
        default: return {};
        }
    }
    case Qt::BackgroundRole:
        // This relies on the product's columns coming first, up to the currency; the window's
        // double click uses the same limit to open the product.
        if (c <= ColMoneta)
            return QBrush(QColor(0xFD, 0xF5, 0xF2));
        if (c == ColMarca)
            return QBrush(QColor(0xF2, 0xFD, 0xF5));
        if (c == ColValoreOrig)
            return QBrush(QColor(0xF5, 0xFB, 0xFC));
        return {};
    case Qt::ForegroundRole:
        // The order of these tests decides which colour wins. A value not at the date is red
        // whatever the row's type, and the type colours fill only the cells that no earlier test
        // has claimed.
        if (c == ColValore && r.nonAllaData)
            return QBrush(QColor(0xFF, 0x00, 0x00));
        // This column is settled here for every row, so the type colours never reach it. The test
        // for a day above 0 keeps a row without a date from matching when the current date is 0
        // too.
        if (c == ColData)
            return QBrush(r.data > 0 && r.data == m_dataCorrente ? QColor(Qt::white) : QColor(Qt::black));
        if (c == ColVariazione && r.variazione && *r.variazione < 0)
            return QBrush(QColor(0xFF, 0x00, 0x00));
        if (r.tipo == QLatin1Char('S'))
            return QBrush(QColor(0x0C, 0xC0, 0x00));
        if (r.tipo == QLatin1Char('C'))
            return QBrush(QColor(0xC0, 0x00, 0xC0));
        return {};
    default:
        return {};
    }
}

QVariant ModelloIndici::headerData(int section, Qt::Orientation o, int role) const
{
    if (o != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, o, role);
    static const char* const titoli[NumeroColonne] = {"COD.", "DESCRIZIONE", "MON",     "VALORE",       "M",  "DATA",
                                                      "",     "DATA",        "VAR %",   "VALORE ORIG.", "DEL"};
    return section >= 0 && section < NumeroColonne ? QString::fromLatin1(titoli[section]) : QString();
}

Qt::ItemFlags ModelloIndici::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // Until the window has set its callback the value column stays read-only, as there would be
    // nobody to take the text.
    if (index.isValid() && index.column() == ColValore && valoreScritto)
        f |= Qt::ItemIsEditable;
    return f;
}

bool ModelloIndici::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || index.column() != ColValore || !valoreScritto)
        return false;
    // True means the text was handed over, not that it was accepted: on a refusal the window
    // itself puts the row back and reopens the cell. No change is signalled here because the
    // callback does that once the row is settled.
    valoreScritto(index.row(), value.toString());
    return true;
}

} // namespace vestra
