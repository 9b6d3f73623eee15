/*
 * Holds the check rows and the client list in memory and turns them into cell text, colours,
 * fonts, alignment and tips for Qt views. Both models receive a whole list through imposta, which
 * resets the model, and then answer data() from that list. In the row model valore fetches the raw
 * value, formato picks the number format and testo joins the two, while sfondo gives a starting
 * back colour that data() replaces when a limit is passed. The grid number fixed at construction
 * steers formats, colours and headings, and impostaStile supplies the alert colours.
 */
#include "personalisation/ui/ModelliControllo.h"

#include <QFont>

#include "core/ui/kit/Kit.h"
#include "platform/util/Convert.h"
#include "platform/util/Format.h"

namespace vestra {

namespace {

const QString kStandard = QStringLiteral("Standard");
const QString kGenerale = QStringLiteral("General Number");
// Back colour of the base columns of the mandate and group grids.
constexpr int kSfondoBase = 16513529;
// Text of a non-zero adjustment.
constexpr int kColoreAdeguamento = 0xC00000;
constexpr int kBianco = 16777215;

// An empty format has two effects: testo shows the value unformatted and data() aligns the cell
// left, while a named format aligns it right. In grid 2 PesoInvEff therefore reads as left-aligned
// plain text although PesoSaldo beside it stays numeric.
QString formato(int griglia, int colonna)
{
    using C = ModelloRigheControllo;
    switch (colonna) {
    case C::InvEff:
    case C::Saldo:
    case C::Differenza:
    case C::DiffPerc:
    case C::PesoSaldo: return kStandard;
    case C::PesoInvEff: return griglia == 2 ? QString() : kStandard;
    case C::PercPrfMin:
    case C::AdeguaMin:
    case C::PercPrfMax:
    case C::AdeguaMax:
    case C::PercAlcMin:
    case C::PercAlcMax: return griglia == 2 ? kStandard : kGenerale;
    default: return QString();
    }
}

// Every comparison of limits, weights and colours in the row model converts through here, so how
// an empty cell counts against a limit depends on ValoreNumerico alone.
double numero(const QVariant& v)
{
    return ValoreNumerico(v);
}

} // namespace

ModelloRigheControllo::ModelloRigheControllo(int griglia, QObject* parent)
    : QAbstractTableModel(parent)
    , m_griglia(griglia)
{
}

int ModelloRigheControllo::rowCount(const QModelIndex& parent) const
{
    // A flat table must report no rows below a valid parent, or views and proxies that walk trees
    // would look for children under its cells.
    return parent.isValid() ? 0 : static_cast<int>(m_righe.size());
}

int ModelloRigheControllo::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : NumeroColonne;
}

void ModelloRigheControllo::imposta(QVector<RigaControllo> righe)
{
    // The reset must bracket the swap. Views lose their selection and current cell here, so a
    // caller that wants them kept has to set them again afterwards.
    beginResetModel();
    m_righe = std::move(righe);
    endResetModel();
}

// A new style changes how cells look but not which rows exist, so a dataChanged over the whole
// table is enough and the selection survives, unlike in imposta.
void ModelloRigheControllo::impostaStile(const StileControllo& s)
{
    m_stile = s;
    // With no rows index(0, 0) would be invalid; the stored style is simply used once rows arrive.
    if (!m_righe.isEmpty())
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, NumeroColonne - 1));
}

// Raw value before formatting. A column outside the enum gives a null variant, which testo turns
// into an empty string.
QVariant ModelloRigheControllo::valore(const RigaControllo& r, int c) const
{
    switch (c) {
    case Categoria: return r.mandato;
    case Prod: return r.prodotto;
    case Prodotto: return r.descrizione;
    case InvEff: return r.invEff;
    case Saldo: return r.saldo;
    case Differenza: return r.differenza;
    case DiffPerc: return r.diffPerc;
    case PercPrfMin: return r.percPrfMin;
    case AdeguaMin: return r.adeguaMin;
    case PercPrfMax: return r.percPrfMax;
    case AdeguaMax: return r.adeguaMax;
    case PesoInvEff: return r.pesoInvEff;
    case PesoSaldo: return r.pesoSaldo;
    case PercAlcMin: return r.percAlcMin;
    case PercAlcMax: return r.percAlcMax;
    case Colore: return r.colore;
    case Gruppo: return r.gruppo;
    case Sfondo: return r.sfondo;
    default: return {};
    }
}

QString ModelloRigheControllo::testo(int riga, int colonna) const
{
    if (riga < 0 || riga >= m_righe.size())
        return {};
    const QVariant v = valore(m_righe[riga], colonna);
    const QString f = formato(m_griglia, colonna);
    // A null shows as blank and never reaches formatValue, so a missing value is not formatted as
    // if it were a number.
    if (v.isNull())
        return {};
    return f.isEmpty() ? v.toString() : formatValue(v, f);
}

QColor ModelloRigheControllo::sfondo(const RigaControllo& r, int c) const
{
    // The row's background (a recent mandate) covers the column colours.
    if (m_griglia == 0 && IsNumeric(r.sfondo))
        return ColoreDaNumero(static_cast<int>(numero(r.sfondo)));
    // Relies on the enum order: Categoria (0) to Differenza (5) take the base colour in grids 0
    // and 1, and from DiffPerc (6) on the cell is white. Grid 2 is white throughout.
    if (m_griglia < 2 && c <= Differenza)
        return ColoreDaNumero(kSfondoBase);
    return ColoreDaNumero(kBianco);
}

QVariant ModelloRigheControllo::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_righe.size())
        return {};
    const RigaControllo& r = m_righe[index.row()];
    const int c = index.column();
    // The cells with limit styling: columns 6 to 10 (DiffPerc to AdeguaMax) plus the two
    // allocation limits at 13 and 14. The two weights at 11 and 12 lie between them and stay out,
    // so a column inserted in the enum must respect this range.
    const bool stileCella = (c >= DiffPerc && c <= AdeguaMax) || c == PercAlcMin || c == PercAlcMax;

    switch (role) {
    case Qt::DisplayRole: return testo(index.row(), c);
    case Qt::TextAlignmentRole:
        return formato(m_griglia, c).isEmpty() ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                                               : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    case Qt::BackgroundRole: {
        QColor sf = sfondo(r, c);
        // Performance limits are tested against diffPerc, allocation limits against pesoSaldo. The
        // tests are strict: with a minimum of -5, a diffPerc of -6 raises the alert and exactly -5
        // does not. The same four conditions return under the text colour and the font, and must
        // change together or a cell would show only part of its alert.
        if (c == PercPrfMin && numero(r.diffPerc) < numero(r.percPrfMin))
            sf = ColoreDaNumero(m_stile.minSfondo);
        else if (c == PercPrfMax && numero(r.diffPerc) > numero(r.percPrfMax))
            sf = ColoreDaNumero(m_stile.maxSfondo);
        else if (c == PercAlcMin && numero(r.pesoSaldo) < numero(r.percAlcMin))
            sf = ColoreDaNumero(m_stile.minSfondo);
        else if (c == PercAlcMax && numero(r.pesoSaldo) > numero(r.percAlcMax))
            sf = ColoreDaNumero(m_stile.maxSfondo);
        return sf;
    }
    case Qt::ForegroundRole: {
        // Row style: the row's colour, and for a recent mandate whose colour
        // would vanish on its own background, the recent-mandate text colour.
        QColor testoRiga = ColoreDaNumero(0);
        // A row without a numeric colour keeps the black set above.
        if (IsNumeric(r.colore))
            testoRiga = ColoreDaNumero(static_cast<int>(numero(r.colore)));
        if (m_griglia == 0 && IsNumeric(r.sfondo) && IsNumeric(r.colore)
            && numero(r.sfondo) == numero(r.colore))
            testoRiga = ColoreDaNumero(m_stile.recentiTesto);
        // These later assignments override the row colour: the measured percentage and weight stay
        // black in grids 0 and 1, whatever colour the row carries.
        if (m_griglia < 2 && (c == DiffPerc || c == PesoSaldo))
            testoRiga = ColoreDaNumero(0);
        // Adjustments start from black too; a non-zero one gets its own colour further down, even
        // when the limit values are hidden.
        if (c == AdeguaMin || c == AdeguaMax)
            testoRiga = ColoreDaNumero(0);
        // Cells without limit styling end here, so the vediValori switch never hides them.
        if (!stileCella)
            return testoRiga;
        // Returning before the hiding step keeps the measured percentage readable in every grid
        // when the limit values are hidden.
        if (c == DiffPerc)
            return ColoreDaNumero(0);
        // Hidden limit values: the text takes the cell's background; a
        // passed limit shows in its alert colours all the same.
        QColor t = m_stile.vediValori ? testoRiga : sfondo(r, c);
        if (c == PercPrfMin && numero(r.diffPerc) < numero(r.percPrfMin))
            t = ColoreDaNumero(m_stile.minTesto);
        else if (c == PercPrfMax && numero(r.diffPerc) > numero(r.percPrfMax))
            t = ColoreDaNumero(m_stile.maxTesto);
        else if ((c == AdeguaMin || c == AdeguaMax) && numero(valore(r, c)) != 0)
            t = ColoreDaNumero(kColoreAdeguamento);
        else if (c == PercAlcMin && numero(r.pesoSaldo) < numero(r.percAlcMin))
            t = ColoreDaNumero(m_stile.minTesto);
        else if (c == PercAlcMax && numero(r.pesoSaldo) > numero(r.percAlcMax))
            t = ColoreDaNumero(m_stile.maxTesto);
        return t;
    }
    case Qt::FontRole: {
        QFont f;
        // This first value decides only for cells outside the limit styling, in practice
        // PesoSaldo, which is bold in grids 0 and 1 but not in grid 2.
        bool grassetto = m_griglia < 2 && (c == DiffPerc || c == PesoSaldo);
        // Limit cells are worked out afresh: DiffPerc is bold in every grid, a limit is bold only
        // while it is passed, and adjustments never are.
        if (stileCella) {
            grassetto = c == DiffPerc
                || (c == PercPrfMin && numero(r.diffPerc) < numero(r.percPrfMin))
                || (c == PercPrfMax && numero(r.diffPerc) > numero(r.percPrfMax))
                || (c == PercAlcMin && numero(r.pesoSaldo) < numero(r.percAlcMin))
                || (c == PercAlcMax && numero(r.pesoSaldo) > numero(r.percAlcMax));
        }
        f.setBold(grassetto);
        return f;
    }
    case Qt::ToolTipRole: {
        // Any of the first three columns names both mandate and product, so the tip is the same
        // across them.
        if (m_griglia == 0 && c <= Prodotto)
            return QStringLiteral(" ") + r.mandato + QStringLiteral(" - ") + r.prodotto + QStringLiteral(" ");
        // The tip comes from testo, which does not look at the style, so it carries the number
        // even while the cell's text is painted in its background colour.
        if (c >= PercPrfMin)
            return QStringLiteral(" ") + testo(index.row(), c) + QStringLiteral(" ");
        return QString();
    }
    default: return {};
    }
}

QVariant ModelloRigheControllo::headerData(int section, Qt::Orientation o, int role) const
{
    // Row headers and the other roles fall to the base class, which numbers the rows from 1.
    if (o != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, o, role);
    switch (section) {
    case Categoria: return QStringLiteral("CATEGORIA");
    case Prod: return QStringLiteral("PROD");
    case Prodotto: return m_griglia == 0 ? QStringLiteral("PRODOTTO") : QStringLiteral("GRUPPO");
    case InvEff: return QStringLiteral("INVEST. EFF.");
    case Saldo: return QStringLiteral("SALDO");
    case Differenza: return QStringLiteral("DIFFERENZA");
    // The percentage column is deliberately present with a blank heading; falling through to the
    // base class would show a column number instead.
    case DiffPerc: return QString();
    case PercPrfMin: return QStringLiteral("LOSE %");
    case AdeguaMin:
    case AdeguaMax: return QStringLiteral("ADEG.%");
    case PercPrfMax: return QStringLiteral("EARN %");
    case PesoInvEff: return m_griglia == 2 ? QStringLiteral("Peso") : QStringLiteral("pesoI %");
    case PesoSaldo: return m_griglia == 2 ? QStringLiteral("peso %") : QStringLiteral("pesoS %");
    case PercAlcMin: return QStringLiteral("MIN %");
    case PercAlcMax: return QStringLiteral("MAX %");
    case Colore: return QStringLiteral("PpColore");
    case Gruppo: return QStringLiteral("PpGruppo");
    case Sfondo: return m_griglia == 0 ? QStringLiteral("WkSfondo") : QString();
    default: return {};
    }
}

// ---- Client list ---------------------------------------------------------------------------

int ModelloClientiControllo::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_righe.size());
}

int ModelloClientiControllo::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : NumeroColonne;
}

// Row numbers obtained from rigaDi hold only until the next call, since the new list may have
// another order or length.
void ModelloClientiControllo::imposta(QVector<ClienteControllo> righe)
{
    beginResetModel();
    m_righe = std::move(righe);
    endResetModel();
}

// Linear search by client code; if a code occurs twice the first row wins.
int ModelloClientiControllo::rigaDi(int codice) const
{
    for (int i = 0; i < m_righe.size(); ++i)
        if (m_righe[i].codice == codice)
            return i;
    return -1;
}

QVariant ModelloClientiControllo::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_righe.size())
        return {};
    const ClienteControllo& r = m_righe[index.row()];
    const int c = index.column();
    // Out4 to Out0 are adjacent in the enum but run downwards: column 6 shows esiti[4] and column
    // 10 shows esiti[0]. An index computed from the column must therefore count backwards.
    const bool esito = c >= Out4 && c <= Out0;
    if (role == Qt::DisplayRole) {
        // Amounts keep null apart from zero: a null gives a blank cell, any other value is
        // formatted.
        auto importo = [](const QVariant& v) { return v.isNull() ? QString() : formatValue(v, kStandard); };
        switch (c) {
        case Codice: return QString::number(r.codice);
        case Nominativo: return r.ragsoc;
        case Indirizzo: return r.indirizzo;
        case Cap: return r.cap;
        case Pv: return r.provincia;
        case Localita: return r.localita;
        case Out4: return r.esiti[4];
        case Out3: return r.esiti[3];
        case Out2: return r.esiti[2];
        case Out1: return r.esiti[1];
        case Out0: return r.esiti[0];
        case Investito: return importo(r.investito);
        case Saldo: return importo(r.saldo);
        case Differenza: return importo(r.differenza);
        case DiffPerc: return importo(r.diffPerc);
        case PercPrfMin: return importo(r.percPrfMin);
        case PercPrfMax: return importo(r.percPrfMax);
        case Check: return r.controllato;
        default: return QString();
        }
    }
    // The outcome columns get this colour, and bold below, by position alone, whatever their text.
    if (role == Qt::ForegroundRole && esito)
        return ColoreDaNumero(255);
    if (role == Qt::FontRole && esito) {
        QFont f;
        f.setBold(true);
        return f;
    }
    // Spans the six columns formatted by importo, Investito (12) to PercPrfMax (17); a new amount
    // column must be placed inside this range to line up with them.
    if (role == Qt::TextAlignmentRole && c >= Investito && c <= PercPrfMax)
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant ModelloClientiControllo::headerData(int section, Qt::Orientation o, int role) const
{
    if (o != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, o, role);
    switch (section) {
    case Codice: return QStringLiteral("CODICE");
    case Nominativo: return QStringLiteral("NOMINATIVO");
    case Indirizzo: return QStringLiteral("INDIRIZZO");
    case Cap: return QStringLiteral("CAP");
    case Pv: return QStringLiteral("PV");
    case Localita: return QStringLiteral("LOCALITA'");
    case Investito: return QStringLiteral("INVESTITO");
    case Saldo: return QStringLiteral("SALDO");
    case Differenza: return QStringLiteral("DIFFERENZA");
    case PercPrfMin: return QStringLiteral("LOSE %");
    case PercPrfMax: return QStringLiteral("EARN %");
    // Columns without a title, such as the outcomes and DiffPerc, get an empty heading rather than
    // the base class's column number.
    default: return QString();
    }
}

} // namespace vestra
