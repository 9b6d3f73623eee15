/*
 * Serves the rows held in m_righe to a Qt view as text, colours and alignment, and takes a typed
 * rate back into its row. A view's edit passes through setData to ScriviRapporto, which works on
 * the row itself, and a refusal goes out through a callback. Code that changes rows directly
 * through righe() has to call aggiorna afterwards, or the view keeps showing the old cells.
 */
#include "prices/ui/ModelloCambi.h"

#include <QColor>

namespace vestra {

void ModelloCambi::imposta(QVector<RigaCambio> righe)
{
    beginResetModel();
    m_righe = std::move(righe);
    endResetModel();
}

void ModelloCambi::aggiorna()
{
    // With no rows the last index would be row -1, which is not a valid cell, so nothing is
    // signalled.
    if (!m_righe.isEmpty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, NumeroColonne - 1));
}

QString ModelloCambi::testo(int riga, int colonna) const
{
    if (riga < 0 || riga >= m_righe.size())
        return QString();
    const RigaCambio& r = m_righe.at(riga);
    switch (colonna) {
    case ColCodice: return r.codice;
    case ColDescrizione: return r.descrizione;
    case ColRapporto: return r.rapporto.testo;
    case ColFlag: return r.flag;
    case ColVariazione: return r.variazione;
    case ColOriginale: return r.originale;
    default: return QString();
    }
}

QVariant ModelloCambi::data(const QModelIndex& i, int role) const
{
    if (!i.isValid())
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        // The editor opens on the same text the cell shows, since both roles share it.
        return testo(i.row(), i.column());
    case Qt::ForegroundRole:
        return m_righe.at(i.row()).vecchio() ? QColor(0xFF, 0, 0) : QColor(Qt::black);
    case Qt::TextAlignmentRole:
        if (i.column() == ColRapporto || i.column() == ColVariazione || i.column() == ColOriginale)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return {};
    }
}

bool ModelloCambi::setData(const QModelIndex& i, const QVariant& v, int role)
{
    // The read-only state is checked here as well as in flags, so a direct call cannot write a
    // rate either.
    if (!i.isValid() || role != Qt::EditRole || i.column() != ColRapporto || m_bloccato)
        return false;
    const CifraDigitata c = ScriviRapporto(m_righe[i.row()], v.toString());
    if (!c.ok()) {
        // The text is passed on as typed because the row does not hold it.
        if (rapportoRifiutato)
            rapportoRifiutato(i.row(), v.toString(), c.rifiuto);
        return false;
    }
    // The whole row is repainted, not just the rate, because its colour and its other columns are
    // read from the same record.
    emit dataChanged(index(i.row(), 0), index(i.row(), NumeroColonne - 1));
    return true;
}

Qt::ItemFlags ModelloCambi::flags(const QModelIndex& i) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(i);
    if (i.isValid() && i.column() == ColRapporto && !m_bloccato)
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant ModelloCambi::headerData(int section, Qt::Orientation o, int role) const
{
    // Row headings and the other roles keep Qt's defaults.
    if (o != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, o, role);
    static const char* const titoli[NumeroColonne] = {"COD.", "DESCRIZIONE", "RAPPORTO", "", "VAR. %", "RAPP. ORIGIN."};
    return section >= 0 && section < NumeroColonne ? QString::fromLatin1(titoli[section]) : QVariant();
}

} // namespace vestra
