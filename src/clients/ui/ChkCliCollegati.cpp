// The linked-person list of the search window (ChkCliC).
#include "clients/ui/ChkCli.h"

#include "platform/util/Convert.h"
#include "platform/util/DayNumber.h"
#include "platform/util/SubRoutines.h"

#include <QDate>

namespace vestra {

namespace {

// Title and design width in twips of one grid column. The table below is indexed by Colonna, so
// its rows must keep the order of that enum.
struct Intestazione {
    const char* testo;
    int larghezza;
};
const Intestazione kIntestazioni[ModelloRicercaCollegati::NumeroColonne] = {
    {"CODICE", 720},         {"BASE", 720},        {"TIPO", 1800},  {" RAGIONE SOCIALE", 3400},
    {" INDIRIZZO", 3400},    {" CAP", 600},        {" LOCALITA'", 3400}, {"PV", 330},
    {"S", 210},              {" PART. IVA", 1100}, {" CODICE FISCALE", 1600}, {"NATO A", 3400},
    {"PRV", 330},            {"IL", 1000},         {"NOTE", 2000},
};

// Code 0 means no code and gives an empty cell, not a zero.
QString numero6(int n)
{
    return n == 0 ? QString() : AllineaTesto(QString::number(n), 6);
}

// A blank text, or one that begins with a NUL character, becomes a single space. Other texts pass
// unchanged, with their own blanks.
QString oSpazio(const QString& t)
{
    return t.trimmed().isEmpty() || t.startsWith(QChar(0)) ? QStringLiteral(" ") : t;
}

} // namespace

int ModelloRicercaCollegati::larghezzaTwips(int colonna)
{
    return colonna >= 0 && colonna < NumeroColonne ? kIntestazioni[colonna].larghezza : 0;
}

int ModelloRicercaCollegati::rowCount(const QModelIndex& parent) const
{
    // An empty result still counts one row, the blank one. A valid parent gives 0 because a table
    // has no child rows.
    return parent.isValid() ? 0 : std::max(1, int(m_righe.size()));
}

int ModelloRicercaCollegati::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : NumeroColonne;
}

const CollegatoTrovato* ModelloRicercaCollegati::collegato(int riga) const
{
    // The pointer refers into m_righe, so it must not be kept across a call to imposta. Row 0 of
    // an empty result gives nullptr, which is how the blank row picks nobody.
    return riga >= 0 && riga < m_righe.size() ? &m_righe.at(riga) : nullptr;
}

QString ModelloRicercaCollegati::cella(int riga, int colonna) const
{
    const CollegatoTrovato* c = collegato(riga);
    if (!c)
        return colonna == Codice ? QStringLiteral(" ") : QString();
    switch (colonna) {
    case Codice: return numero6(c->codice);
    case Base: return numero6(c->base);
    case Tipo: return oSpazio(c->tipo);
    case Ragsoc: return oSpazio(c->ragsoc);
    case Indirizzo: return oSpazio(c->indirizzo);
    case Cap: return oSpazio(c->cap);
    case Localita: return oSpazio(c->localita);
    case Provincia: return oSpazio(c->provincia);
    case Sesso: return oSpazio(c->sesso);
    case PartitaIva: return oSpazio(c->partitaIva);
    case CodiceFiscale: return oSpazio(c->codiceFiscale);
    case NatoA: return oSpazio(c->natoA);
    case NatoProv: return oSpazio(c->natoProv);
    // Day numbers below 1 stand for no date and show as a blank.
    case NatoIl: return c->natoIl >= 1 ? dateFromDayNumber(c->natoIl).toString(QStringLiteral("dd/MM/yyyy")) : QStringLiteral(" ");
    case Note: return oSpazio(c->note);
    default: return QString();
    }
}

QVariant ModelloRicercaCollegati::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    if (role == Qt::DisplayRole)
        return cella(index.row(), index.column());
    // Codice is 0 and Base is 1, so this aligns just the two code columns to the right.
    if (role == Qt::TextAlignmentRole && index.column() <= Base)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant ModelloRicercaCollegati::headerData(int section, Qt::Orientation o, int role) const
{
    if (o == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < NumeroColonne)
        return QString::fromLatin1(kIntestazioni[section].testo);
    return QAbstractTableModel::headerData(section, o, role);
}

void ModelloRicercaCollegati::imposta(QVector<CollegatoTrovato> righe)
{
    // The rows may change only between these two calls: the views then drop the indexes they hold
    // on the old rows.
    beginResetModel();
    m_righe = std::move(righe);
    endResetModel();
}

} // namespace vestra
