/*
 * Serves the rows of the variation list to a grid: text for display, raw values for the edit role,
 * and colours that blank out what needs no reading. imposta replaces the rows together with the
 * two days asked and the euro code, and colore compares each row with them, so all four must come
 * from the same computation. setSfondo has to give the real background of the view, or texts meant
 * to vanish would show. The header also tells the value type of each column for CSV use.
 */
#include "prices/ui/ModelloVariazioni.h"

#include "platform/util/DayNumber.h"
#include "platform/util/Format.h"
#include "services/Csv.h"

namespace vestra {

const QColor ModelloVariazioni::kColoreAltraData = QColor(0xC0, 0x40, 0x00);
const QColor ModelloVariazioni::kSfondoCodici = QColor(0xFD, 0xF5, 0xF2);

namespace {

// Indexed by Colonna, so a column added or moved in the enum must be added or moved here too.
const char* const kTitoli[ModelloVariazioni::NumeroColonne] = {
    "CODICE", "DESCRIZIONE", "CATEGORIA", "MON", "% VAR", "VALORE INIZ.", "VALORE FIN.", "DATA I.", "DATA F.",
    "", "", ""};
const QString kStandard = QStringLiteral("#,##0.00");

// Day 0 or below means no date and gives an empty text instead of a date near the start of the day
// count.
QString testoGiorno(int giorno)
{
    return giorno > 0 ? dateFromDayNumber(giorno).toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

} // namespace

ModelloVariazioni::ModelloVariazioni(QObject* parent) : QAbstractTableModel(parent) {}

void ModelloVariazioni::imposta(QVector<RigaVariazione> righe, int inizio, int fine, const QString& codEuro)
{
    // The days and the euro code change inside the reset too, so a view that reads again after it
    // never mixes new rows with old comparison values.
    beginResetModel();
    m_righe = std::move(righe);
    m_inizio = inizio;
    m_fine = fine;
    m_codEuro = codEuro;
    endResetModel();
}

int ModelloVariazioni::rowCount(const QModelIndex& p) const
{
    return p.isValid() ? 0 : int(m_righe.size());
}

int ModelloVariazioni::columnCount(const QModelIndex& p) const
{
    return p.isValid() ? 0 : NumeroColonne;
}

QColor ModelloVariazioni::colore(int riga, int colonna) const
{
    if (riga < 0 || riga >= m_righe.size())
        return Qt::black;
    const RigaVariazione& r = m_righe.at(riga);
    switch (colonna) {
    case ColMoneta:
        return r.moneta == m_codEuro ? m_sfondo : QColor(Qt::black);
    // A change of 0.004 rounds to 0.00 and vanishes into the background; -0.004 does the same
    // instead of showing a red zero.
    case ColPercento: {
        // The colour follows the value as the cell shows it.
        const double p = roundByFormat(r.percento, 2);
        if (p < 0)
            return QColor(0xFF, 0, 0);
        if (p == 0)
            return m_sfondo;
        return QColor(0, 0x80, 0);
    }
    case ColVecchio:
        return r.vecchioAltraData ? kColoreAltraData : QColor(Qt::black);
    case ColNuovo:
        return r.nuovoAltraData ? kColoreAltraData : QColor(Qt::black);
    case ColDataVecchio:
        // A missing date counts as day 2, the same day VarIndici::richiesta puts in for an
        // unreadable start date, so the two compare equal.
        return (r.dataVecchio > 0 ? r.dataVecchio : 2) == m_inizio ? m_sfondo : QColor(Qt::black);
    case ColDataNuovo:
        return (r.dataNuovo > 0 ? r.dataNuovo : 2) == m_fine ? m_sfondo : QColor(Qt::black);
    default:
        return Qt::black;
    }
}

QVariant ModelloVariazioni::data(const QModelIndex& i, int role) const
{
    if (!i.isValid() || i.row() >= m_righe.size())
        return {};
    const RigaVariazione& r = m_righe.at(i.row());
    const int c = i.column();
    if (role == Qt::DisplayRole) {
        switch (c) {
        case ColCodice: return r.codice;
        case ColDescrizione: return r.descrizione;
        case ColCategoria: return r.categoria;
        case ColMoneta: return r.moneta;
        case ColPercento: return formatNumber(r.percento, kStandard);
        case ColVecchio: return formatNumber(r.vecchio, kStandard);
        case ColNuovo: return formatNumber(r.nuovo, kStandard);
        case ColDataVecchio: return testoGiorno(r.dataVecchio);
        case ColDataNuovo: return testoGiorno(r.dataNuovo);
        case ColNoIndici: return r.noIndici;
        // The colour of the two values says the same on screen; this mark gives it as text.
        case ColNoVecchio: return r.vecchioAltraData ? QStringLiteral("#") : QStringLiteral(" ");
        case ColNoNuovo: return r.nuovoAltraData ? QStringLiteral("#") : QStringLiteral(" ");
        default: return {};
        }
    }
    // Numbers come back unrounded and dates as day numbers, so 1.2345 stays 1.2345 here while the
    // cell shows two decimals. The other columns have no raw form and give their text.
    if (role == Qt::EditRole) {
        switch (c) {
        case ColPercento: return r.percento;
        case ColVecchio: return r.vecchio;
        case ColNuovo: return r.nuovo;
        case ColDataVecchio: return r.dataVecchio;
        case ColDataNuovo: return r.dataNuovo;
        default: return data(i, Qt::DisplayRole);
        }
    }
    if (role == Qt::ForegroundRole)
        return colore(i.row(), c);
    // Relies on the enum order: code, description and category are columns 0 to 2.
    if (role == Qt::BackgroundRole && c <= ColCategoria)
        return kSfondoCodici;
    if (role == Qt::TextAlignmentRole)
        return int((c >= ColPercento && c <= ColNuovo ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    if (role == Qt::ToolTipRole) {
        switch (c) {
        case ColCodice:
        case ColDescrizione: return QStringLiteral("Doppio click per aggiornamento del PRODOTTO ");
        case ColCategoria: return QStringLiteral("Doppio click per aggiornamento della CATEGORIA ");
        case ColDataVecchio: return QStringLiteral("Doppio click per indici iniziali alla data");
        case ColDataNuovo: return QStringLiteral("Doppio click per indici finali alla data");
        default: return {};
        }
    }
    return {};
}

QVariant ModelloVariazioni::headerData(int section, Qt::Orientation o, int role) const
{
    if (o != Qt::Horizontal || section < 0 || section >= NumeroColonne)
        return QAbstractTableModel::headerData(section, o, role);
    if (role == Qt::DisplayRole)
        return QString::fromLatin1(kTitoli[section]);
    if (role == kRuoloTipoCsv) {
        // The types agree with what the edit role returns: plain numbers from ColPercento to
        // ColNuovo, day numbers for the two dates.
        if (section >= ColPercento && section <= ColNuovo)
            return int(TipoValoreCsv::Numero);
        if (section == ColDataVecchio || section == ColDataNuovo)
            return int(TipoValoreCsv::Data);
        return int(TipoValoreCsv::Testo);
    }
    return {};
}

} // namespace vestra
