#include "pensions/ui/ModelloFondi.h"

#include "core/Formati.h"
#include "platform/util/Format.h"

namespace vestra {

namespace {
struct Colonna {
    const char* intestazione;
    int larghezza;   // twips; 0: the position column (by the mandate code's length)
};
const Colonna kCatalogo[ModelloFondi::kCodici] = {
    {"PR", 280},           {" N. POSIZ.", 0},     {" %inv.    NOME FONDO    %saldo", 3200},
    {" 1° VERSAMENTO", 1540}, {" VERSAM. SUCC.", 1540}, {" VERSAM. AGG.", 1540},
    {"    PRELIEVI", 1540},   {"INV. EFFETTIVO", 1540}, {"   PLUS/MINUS", 1540},
    {"     SALDO", 1540},     {" PERCORSO", 2200},      {"FRAZIONAM.", 1120},
    {" QUOTE TOTALI", 1540},  {"INDICE ATT", 1100},     {" % ASS", 830},
    {"SITO WEB", 1500},       {"USER ID", 1500},        {"PASSWORD", 1500},
    {"    CATEGORIA", 2000},  {"G", 160},               {"SALDO INIZIALE", 1520},
    {"DATA INI", 940},        {"    RENDITA", 1540},    {"   CAPITALE", 1540},
};

QString importo(double v)
{
    return FormattaImporto(v, 14);
}
} // namespace

QString ModelloFondi::intestazione(int codice)
{
    return codice >= 0 && codice < kCodici ? QString::fromUtf8(kCatalogo[codice].intestazione) : QString();
}

int ModelloFondi::larghezza(int codice, int cifreMandato)
{
    if (codice == 1)
        return (cifreMandato + 1) * 110;
    return codice >= 0 && codice < kCodici ? kCatalogo[codice].larghezza : 1;
}

void ModelloFondi::imposta(std::vector<FondoValutato> fondi, bool lordo)
{
    beginResetModel();
    fondi_ = std::move(fondi);
    lordo_ = lordo;
    endResetModel();
}

void ModelloFondi::aggiorna()
{
    if (!fondi_.empty())
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

int ModelloFondi::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(fondi_.size());
}

int ModelloFondi::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kCodici + 1;
}

QString ModelloFondi::testo(int riga, int colonna) const
{
    if (riga < 0 || riga >= rowCount())
        return {};
    const FondoValutato& f = fondi_[size_t(riga)];
    switch (colonna) {
    case 1: return QLatin1Char(' ') + f.mandato;
    case 2: return f.descrizione;
    case 3: return importo(lordo_ ? f.primoLordo : f.primoNetto);
    case 4: return importo(lordo_ ? f.successivoLordo : f.successivoNetto);
    case 5: return importo(lordo_ ? f.aggiuntivoLordo : f.aggiuntivoNetto);
    case 6: return importo(lordo_ ? f.prelevatoLordo : f.prelevatoNetto);
    case 7: return importo(f.effettivo);
    case 8: return importo(f.plusMinus);
    case 9: return importo(f.saldo);
    case 12: return f.quote == 0 ? QString() : formatNumber(f.quote, QStringLiteral("#,###,###,##0.000")).rightJustified(14);
    case 13: return f.indice == 0 ? QString() : formatNumber(f.indice, QStringLiteral("#,###,##0.00")).rightJustified(10);
    case 18: return f.categoria;
    case 19: return f.gruppo;
    case 20: return importo(f.saldoIniziale);
    case kCodici: return f.mandato;
    default: return {};
    }
}

QVariant ModelloFondi::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole)
        return testo(index.row(), index.column());
    if (role == Qt::TextAlignmentRole) {
        // Numbers are aligned by their leading blanks: a text starting with
        // one sits at the right, as the grid's general alignment shows it.
        const QString t = testo(index.row(), index.column());
        if (index.column() != 1 && t.startsWith(QLatin1Char(' ')) && !t.trimmed().isEmpty())
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    }
    return {};
}

QVariant ModelloFondi::headerData(int section, Qt::Orientation o, int role) const
{
    if (o == Qt::Horizontal && role == Qt::DisplayRole)
        return section < kCodici ? intestazione(section) : QString();
    return QAbstractTableModel::headerData(section, o, role);
}

} // namespace vestra
