// The limits window's grids: their columns and titles, the checks of its
// typed fields, and the model that shows and takes a client's limits.
#include "personalisation/ui/PersPort.h"

#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>
#include <QApplication>
#include <QFocusEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QVBoxLayout>

#include "core/Impostazioni.h"
#include "core/Percorsi.h"
#include "core/StatoCore.h"
#include "core/ui/Geometria.h"
#include "core/ui/MenuHooks.h"
#include "core/ui/ModuliStampa.h"
#include "core/ui/MovimentiAvvisi.h"
#include "core/ui/StatoFinestre.h"
#include "core/ui/TastiFunzione.h"
#include "core/Sessione.h"
#include "core/ui/ClientiAvvisi.h"
#include "core/ui/FineProgramma.h"
#include "core/ui/kit/Kit.h"
#include "core/lookups/MovimentiCliente.h"
#include "personalisation/Limiti.h"
#include "personalisation/MovimentiCheck.h"
#include "personalisation/StampeControllo.h"
#include "personalisation/VistaControllo.h"
#include "personalisation/ui/AvvisiCheck.h"
#include "personalisation/ui/OpzioniPersCorrenti.h"
#include "platform/db/Database.h"
#include "platform/ui/Griglia.h"
#include "platform/ui/EditFields.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Twips.h"
#include "platform/util/DayNumber.h"
#include "platform/util/Format.h"
#include "platform/util/Convert.h"
#include "platform/util/Orologio.h"
#include "platform/util/SubRoutines.h"
#include "platform/ui/BusyCursor.h"
#include "services/StatoServizi.h"
#include "services/external/Applicativi.h"
#include "services/ui/CampiPeriodo.h"
#include "services/ui/Datario.h"
#include "services/ui/Gstampe.h"
#include "services/ui/ListaCli.h"

namespace vestra {

// ---- Columns, field checks and titles ------------------------------------------------

namespace {

// Format name handed to formatNumber for the columns flagged as amounts.
const QString kImporto = QStringLiteral("Standard");

// True when the row's colour is present and reads as a number: " 255 " passes, while a missing,
// blank or worded colour does not. appartiene uses it to admit rows, and data uses it before
// converting the colour.
bool coloreNumerico(const RigaPers& r)
{
    if (!r.colore || r.colore->trimmed().isEmpty())
        return false;
    bool ok = false;
    r.colore->trimmed().toDouble(&ok);
    return ok;
}

} // namespace

// Builds the columns of one grid in display order. The first eleven, 0 to 10, stand at the same
// places in all three grids, and the code below and CalcolaMisureTitoli address them by number:
// inserting or moving one means adjusting those numbers too.
QVector<ColonnaPersPort> ColonnePersPort(GrigliaPersPort griglia, bool tipoPerformance, int larghezzaArea)
{
    const bool totale = griglia == GrigliaPersPort::Totale;
    QVector<ColonnaPersPort> c = {
        {QStringLiteral("WkMandato"), QStringLiteral("CATEGORIA"), 2595},
        {QStringLiteral("WkProdotto"), QStringLiteral("PROD"), 525},
        {QStringLiteral("WkProdDescr"),
         griglia == GrigliaPersPort::Mandati ? QStringLiteral("PRODOTTO") : QStringLiteral("GRUPPO"), 2595},
        {QStringLiteral("WkInvEff"), QStringLiteral("INVEST. EFF."), 1275, true, true},
        {QStringLiteral("WkSaldo"), QStringLiteral("SALDO"), 1275, true, true},
        {QStringLiteral("WkDifferenza"), QStringLiteral("DIFFERENZA"), 1155, true, true},
        {QStringLiteral("WkDiffPerc"), QStringLiteral("%"), 795},
        {QStringLiteral("WkPercPrfMin"), QStringLiteral("LOSE %"), 735},
        {QStringLiteral("WkPercRendim"), QStringLiteral("RENDIM"), 735},
        {QStringLiteral("WkPercPrfMax"), QStringLiteral("EARN %"), 735},
        {QStringLiteral("WkPercVarian"), QStringLiteral("VAR"), 630},
    };
    // From column 11 on the layouts part: the total has 16 columns and the other two 19. Column 11
    // is a weight in the total but INF in the others, so code that needs a certain field has to go
    // by its name, as data and setData do.
    if (totale) {
        c << ColonnaPersPort{QStringLiteral("WkPesoInvEff"), QStringLiteral("peso %"), 735}
          << ColonnaPersPort{QStringLiteral("WkPercVarInf"), QStringLiteral("INF"), 495}
          << ColonnaPersPort{QStringLiteral("WkPercVarSup"), QStringLiteral("SUP"), 495}
          << ColonnaPersPort{QStringLiteral("WkColore"), QString(), 375}
          << ColonnaPersPort{QStringLiteral("WkGruppo"), QString(), 375};
    } else {
        c << ColonnaPersPort{QStringLiteral("WkPercVarInf"), QStringLiteral("INF"), 495}
          << ColonnaPersPort{QStringLiteral("WkPercVarSup"), QStringLiteral("SUP"), 495}
          << ColonnaPersPort{QStringLiteral("WkPesoInvEff"), QStringLiteral("pesoI %"), 735}
          << ColonnaPersPort{QStringLiteral("WkPesoSaldo"), QStringLiteral("pesoS %"), 735}
          << ColonnaPersPort{QStringLiteral("WkPercAlcMin"), QStringLiteral("MIN %"), 735}
          << ColonnaPersPort{QStringLiteral("WkPercAlcMax"), QStringLiteral("MAX %"), 735}
          << ColonnaPersPort{QStringLiteral("WkColore"), QStringLiteral("WkColore"), 375}
          << ColonnaPersPort{QStringLiteral("WkGruppo"), QStringLiteral("WkGruppo"), 375};
    }
    if (tipoPerformance) {
        // The description gets the extra width only when the area exceeds 13000: at 13000 exactly
        // it is still 2600.
        c[2].larghezza = larghezzaArea > 13000 ? 3600 : 2600;
        // Columns 8 and 10 change field as well as title: in the performance view they carry the
        // two adjustments, in the other one yield and variance.
        c[8] = {QStringLiteral("WkAdeguaMin"), QStringLiteral("ADEG%"), 690};
        c[10] = {QStringLiteral("WkAdeguaMax"), QStringLiteral("ADEG%"), 690};
    } else {
        // The two performance limits are hidden, not removed, so that the later columns keep their
        // numbers.
        c[7].visibile = false;
        c[9].visibile = false;
        c[8] = {QStringLiteral("WkPercRendim"), QStringLiteral("RENDIM"), 740};
        c[10] = {QStringLiteral("WkPercVarian"), QStringLiteral("VAR."), 630};
    }
    return c;
}

// Adds up the widths of the visible columns for the titles above the grid. Columns 0 to 5 form the
// first group, 6 to 12 the second, the rest the third. In the mandates grid without performance
// the first group is 2595 + 525 + 2595 + 1275 + 1275 + 1155 = 9420.
MisureTitoliPersPort CalcolaMisureTitoli(const QVector<ColonnaPersPort>& c)
{
    MisureTitoliPersPort m;
    for (int i = 0; i < c.size(); ++i) {
        if (!c[i].visibile)
            continue;
        const int w = c[i].larghezza;
        m.colonne += w;
        // The second and third groups take 5 more for each visible column, while colonne and
        // gruppi12 add the bare widths. So gruppi12 is not gruppo1 plus gruppo2: in the mandates
        // grid without performance, five visible columns make gruppo2 3155 + 25 = 3180, but
        // gruppi12 is 9420 + 3155 = 12575.
        if (i <= 5)
            m.gruppo1 += w;
        else if (i <= 12)
            m.gruppo2 += w + 5;
        else
            m.gruppo3 += w + 5;
        if (i <= 12)
            m.gruppi12 += w;
    }
    return m;
}

namespace {

// The number a text starts with (0 when it starts with anything else).
int numeroIniziale(const QString& t)
{
    // Reading stops at the first character that is not a digit: "12a" gives 12, and blank text or
    // "-3" gives 0. The bound on n ends the loop after six significant digits at most, long before
    // an int could overflow.
    int n = 0, i = 0;
    const QString s = t.trimmed();
    while (i < s.size() && s[i].isDigit() && n < 100000)
        n = n * 10 + s[i++].digitValue();
    return n;
}

} // namespace

// Checks one date field and returns 0 when it is good, otherwise the field's own number, which
// serves both as error code for the message and as the field to go back to. The list needs nine
// entries, with entry 0 unused, so that texts and fields share their numbers.
int ValidaCampoDataPersPort(int indice, const QStringList& testi)
{
    if (indice < 3 || indice > 8 || testi.size() < 9)
        return 0;
    const int primo = indice <= 5 ? 3 : 6;
    switch (indice - primo) {
    case 0: {
        const int g = numeroIniziale(testi[indice]);
        // A blank day counts as 0 and passes, so the user can move on through empty fields. A day
        // of 31 passes here whatever the month is; the whole date is looked at only on the year
        // field.
        return g >= 0 && g <= 31 ? 0 : indice;
    }
    case 1: {
        const int m = numeroIniziale(testi[indice]);
        // The same tolerance for the month: blank passes, while "13" in field 4 returns 4.
        return m >= 0 && m <= 12 ? 0 : indice;
    }
    default: {
        const CampiData c{testi[primo].trimmed(), testi[primo + 1].trimmed(), testi[primo + 2].trimmed()};
        // All three parts blank means no date on this side of the period, which is allowed. A date
        // filled in only partly goes on to the check below.
        if (c.giorno.isEmpty() && c.mese.isEmpty() && c.anno.isEmpty())
            return 0;
        // The error is the year field's number, 5 or 8, and stands for the whole date;
        // mostraErroreCampo turns it into 3 or 6 to send the focus to the day.
        return DataDaCampi(c).isValid() ? 0 : indice;
    }
    }
}

QString MessaggioCampoPersPort(int indice)
{
    // Indexed by error code; the empty entry 0 keeps codes and places aligned. Codes 1 and 2 come
    // from the client fields in ValidaCampo, 3 to 8 from the date checks above. A code outside 1
    // to 8 gives an empty text.
    static const char* const messaggi[] = {"",
                                           "CODICE CLIENTE INESISTENTE",
                                           "CLIENTE NON CODIFICATO",
                                           "GIORNO INIZIALE ERRATO",
                                           "MESE INIZIALE ERRATO",
                                           "DATA INIZIALE ERRATA",
                                           "GIORNO FINALE ERRATO",
                                           "MESE FINALE ERRATO",
                                           "DATA FINALE ERRATA"};
    return indice >= 1 && indice <= 8 ? QString::fromLatin1(messaggi[indice]) : QString();
}

QString TitoloErroreCampoPersPort(int indice)
{
    return QStringLiteral("VESTRA - ERRORE N. ") + QString::number(indice);
}

QString TitoloPrestazioniPersPort(bool tipoPerformance)
{
    return tipoPerformance ? QStringLiteral("PERFORMANCE ASSOLUTA") : QStringLiteral("RENDIM. MEDIO ANNUO");
}

// ---- ModelloPersPort -----------------------------------------------------------------

ModelloPersPort::ModelloPersPort(GrigliaPersPort griglia, QObject* parent)
    : QAbstractTableModel(parent), m_griglia(griglia)
{
}

// Shares the rows out among the three grids by comparing their key with the portfolio's: greater
// keys are mandates, smaller ones groups, the equal one is the total. No row can land in two
// grids. Mandates and groups also need a numeric colour, so a row without one is shown nowhere;
// the total needs none.
bool ModelloPersPort::appartiene(GrigliaPersPort griglia, const RigaPers& r)
{
    switch (griglia) {
    case GrigliaPersPort::Mandati: return r.mandato > kChiavePortafoglio && coloreNumerico(r);
    case GrigliaPersPort::Gruppi: return r.mandato < kChiavePortafoglio && coloreNumerico(r);
    case GrigliaPersPort::Totale: return r.mandato == kChiavePortafoglio;
    }
    return false;
}

// Replaces columns and rows together inside one model reset, so that the view never sees new
// columns over old rows. All the rows can be passed to each model, which keeps its own. Indexes
// held from before are no longer valid afterwards.
void ModelloPersPort::imposta(const QVector<ColonnaPersPort>& colonne, const QVector<RigaPers>& righe)
{
    beginResetModel();
    m_colonne = colonne;
    m_righe.clear();
    for (const RigaPers& r : righe)
        if (appartiene(m_griglia, r))
            m_righe << r;
    endResetModel();
}

int ModelloPersPort::rowCount(const QModelIndex& parent) const
{
    // A table has no children: a valid parent gets 0, as Qt expects of flat models. The same holds
    // for the columns.
    return parent.isValid() ? 0 : m_righe.size();
}

int ModelloPersPort::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_colonne.size();
}

QVariant ModelloPersPort::valore(const RigaPers& r, const QString& campo)
{
    // Maps each field name to its reader, built once at the first call. A column whose field is
    // missing here shows empty cells, since an unknown name gives an invalid value. Missing
    // weights read as 0, but a missing colour stays invalid.
    static const QHash<QString, std::function<QVariant(const RigaPers&)>> campi = {
        {QStringLiteral("WkMandato"), [](const RigaPers& x) { return QVariant(x.mandato); }},
        {QStringLiteral("WkGruppo"), [](const RigaPers& x) { return QVariant(x.gruppo); }},
        {QStringLiteral("WkProdotto"), [](const RigaPers& x) { return QVariant(x.prodotto); }},
        {QStringLiteral("WkProdDescr"), [](const RigaPers& x) { return QVariant(x.descrizione); }},
        {QStringLiteral("WkVersato"), [](const RigaPers& x) { return QVariant(x.versato); }},
        {QStringLiteral("WkInvEff"), [](const RigaPers& x) { return QVariant(x.invEff); }},
        {QStringLiteral("WkSaldo"), [](const RigaPers& x) { return QVariant(x.saldo); }},
        {QStringLiteral("WkDifferenza"), [](const RigaPers& x) { return QVariant(x.differenza); }},
        {QStringLiteral("WkDiffPerc"), [](const RigaPers& x) { return QVariant(x.diffPerc); }},
        {QStringLiteral("WkPesoInvEff"), [](const RigaPers& x) { return QVariant(x.pesoInvEff.value_or(0)); }},
        {QStringLiteral("WkPesoSaldo"), [](const RigaPers& x) { return QVariant(x.pesoSaldo.value_or(0)); }},
        {QStringLiteral("WkColore"), [](const RigaPers& x) { return x.colore ? QVariant(*x.colore) : QVariant(); }},
        {QStringLiteral("WkPercPrfMin"), [](const RigaPers& x) { return QVariant(x.percPrfMin); }},
        {QStringLiteral("WkPercPrfMax"), [](const RigaPers& x) { return QVariant(x.percPrfMax); }},
        {QStringLiteral("WkPercAlcMin"), [](const RigaPers& x) { return QVariant(x.percAlcMin); }},
        {QStringLiteral("WkPercAlcMax"), [](const RigaPers& x) { return QVariant(x.percAlcMax); }},
        {QStringLiteral("WkPercRendim"), [](const RigaPers& x) { return QVariant(x.rendim); }},
        {QStringLiteral("WkPercVarian"), [](const RigaPers& x) { return QVariant(x.varian); }},
        {QStringLiteral("WkPercVarInf"), [](const RigaPers& x) { return QVariant(x.varInf); }},
        {QStringLiteral("WkPercVarSup"), [](const RigaPers& x) { return QVariant(x.varSup); }},
        {QStringLiteral("WkAdeguaMin"), [](const RigaPers& x) { return QVariant(x.adeguaMin); }},
        {QStringLiteral("WkAdeguaMax"), [](const RigaPers& x) { return QVariant(x.adeguaMax); }},
    };
    const auto it = campi.constFind(campo);
    return it == campi.constEnd() ? QVariant() : (*it)(r);
}

QVariant ModelloPersPort::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_righe.size() || index.column() >= m_colonne.size())
        return {};
    const ColonnaPersPort& c = m_colonne[index.column()];
    // The value is fetched by the column's field, so the same code serves every layout.
    const QVariant v = valore(m_righe[index.row()], c.campo);
    switch (role) {
    case Qt::DisplayRole:
        if (v.isNull())
            return QString();
        // Numbers are turned into text here, amounts with the standard format. The edit role below
        // hands out the bare value instead, so that an editor starts from the number and not from
        // its formatted text.
        if (v.typeId() == QMetaType::Double)
            return formatNumber(v.toDouble(), c.importo ? kImporto : QString());
        return v;
    case Qt::EditRole: return v;
    case Qt::TextAlignmentRole:
        return v.typeId() == QMetaType::Double ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
    // The hint needs the text as shown in the cell, hence the second call for the display role.
    case Qt::ToolTipRole: return suggerimento(m_righe[index.row()], c.campo, data(index, Qt::DisplayRole).toString());
    case Qt::FontRole:
        if (c.campo == QLatin1String("WkDiffPerc") || c.campo == QLatin1String("WkPesoSaldo")) {
            QFont f;
            f.setBold(true);
            return f;
        }
        return {};
    case Qt::ForegroundRole: {
        // The row takes the colour its check wrote; the limits and the
        // other columns from the deviations on stay black.
        static const QStringList colorati{QStringLiteral("WkMandato"),  QStringLiteral("WkProdotto"),
                                          QStringLiteral("WkProdDescr"), QStringLiteral("WkInvEff"),
                                          QStringLiteral("WkSaldo"),    QStringLiteral("WkDifferenza"),
                                          QStringLiteral("WkDiffPerc"), QStringLiteral("WkPesoSaldo")};
        const RigaPers& r = m_righe[index.row()];
        // The total is always black. In the other grids the colour is text holding a number, read
        // as a double and cut to a whole one: "255" gives 255. The test comes before the
        // conversion because colore may hold nothing.
        if (m_griglia != GrigliaPersPort::Totale && colorati.contains(c.campo) && coloreNumerico(r))
            return ColoreDaNumero(int(r.colore->trimmed().toDouble()));
        return QColor(Qt::black);
    }
    default: return {};
    }
}

QString ModelloPersPort::suggerimento(const RigaPers& r, const QString& campo, const QString& testo) const
{
    static const QHash<QString, QString> fissi = {
        {QStringLiteral("WkPercPrfMin"), QStringLiteral(" Performance % minima accettata")},
        {QStringLiteral("WkPercRendim"), QStringLiteral(" Rendimento %")},
        {QStringLiteral("WkAdeguaMin"), QStringLiteral(" Adeguamento inferiore")},
        {QStringLiteral("WkPercPrfMax"), QStringLiteral(" Performance % Massima accettata")},
        {QStringLiteral("WkPercVarian"), QStringLiteral(" Varianza %")},
        {QStringLiteral("WkAdeguaMax"), QStringLiteral(" Adeguamento superiore")},
        {QStringLiteral("WkPercVarInf"), QStringLiteral(" Scostamento var. inferiore %")},
        {QStringLiteral("WkPercVarSup"), QStringLiteral(" Scostamento var. superiore %")},
        {QStringLiteral("WkPercAlcMin"), QStringLiteral(" Allocation % minima accettata")},
        {QStringLiteral("WkPercAlcMax"), QStringLiteral(" Allocation % Massima accettata")},
    };
    // In the mandates grid the description's hint is the row's mandate key; in the others it is a
    // fixed text.
    if (campo == QLatin1String("WkProdDescr"))
        return m_griglia == GrigliaPersPort::Mandati ? QLatin1Char(' ') + r.mandato + QLatin1Char(' ')
                                                     : QStringLiteral(" Gruppo da personalizzare ");
    if (campo == QLatin1String("WkInvEff") || campo == QLatin1String("WkDifferenza") ||
        campo == QLatin1String("WkDiffPerc")) {
        const double n = valore(r, campo).toDouble();
        // The hint follows the decimals of the cell: a comma in the shown text selects the format
        // with two decimals, otherwise the whole-number one.
        return testo.contains(QLatin1Char(',')) ? formatNumber(n, QStringLiteral("#,###,###,##0.00"))
                                                : formatNumber(n, QStringLiteral("###,###,###,##0"));
    }
    // Fields without a hint of their own, such as WkSaldo, give an empty text.
    return fissi.value(campo);
}

QVariant ModelloPersPort::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_colonne.size())
        return m_colonne[section].intestazione;
    // Vertical headers and other roles fall back to Qt's defaults, which number the rows from 1.
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags ModelloPersPort::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // Only limit fields can be typed into. setData asks this method again before writing, so this
    // is the one place that decides what may change.
    if (index.isValid() && index.column() < m_colonne.size() && CampoLimitePersPort(m_colonne[index.column()].campo))
        f |= Qt::ItemIsEditable;
    return f;
}

// Writes a limit into the row held in memory, the counterpart of valore. The two arrays go in
// pairs, so name 6, WkPercVarInf, belongs to address 6, varInf: a new limit must be added to both
// at the same place, and to the loop's count. An unknown name changes nothing.
void ModelloPersPort::metti(RigaPers& r, const QString& campo, double v)
{
    double* campi[] = {&r.percPrfMin, &r.percPrfMax, &r.percAlcMin, &r.percAlcMax, &r.rendim,
                       &r.varian,     &r.varInf,     &r.varSup,     &r.adeguaMin,  &r.adeguaMax};
    const char* nomi[] = {"WkPercPrfMin", "WkPercPrfMax", "WkPercAlcMin", "WkPercAlcMax", "WkPercRendim",
                          "WkPercVarian", "WkPercVarInf", "WkPercVarSup", "WkAdeguaMin",  "WkAdeguaMax"};
    for (int i = 0; i < 10; ++i)
        if (campo == QLatin1String(nomi[i]))
            *campi[i] = v;
}

// Takes a typed limit: reads the text, writes the table, then the row in memory, then tells the
// view and the window. That order keeps the grid from showing a limit that was not stored.
bool ModelloPersPort::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    // The cell is known by its field, whatever its place in the grid.
    const QString& campo = m_colonne[index.column()].campo;
    // A reference into the model's own rows, valid only until the next imposta; neither it nor
    // campo is used once the signals are out.
    RigaPers& r = m_righe[index.row()];
    const QString testo = value.toString().trimmed();
    double nuovo = 0;
    if (testo.isEmpty()) {
        // An emptied cell is no error: the field goes back to the value laid down for a cleared
        // limit. The dereference counts on every editable field having one.
        nuovo = *ValoreLimiteSvuotato(campo);
    } else {
        bool ok = false;
        nuovo = parseNumber(testo, &ok);
        if (!ok)
            return false;
    }
    const double prima = valore(r, campo).toDouble();
    // Retyping the same limit is accepted without a write and without signals, so it sets off no
    // recalculation.
    if (nuovo == prima)
        return true;
    // The table's row is found by the mandate key. On failure the old limit stays in memory and on
    // show.
    const Esito e = ScriviLimitePersPort(r.mandato, campo, nuovo);
    if (!e.ok) {
        MsgBox(e.testo(), vbCritical + vbOKOnly);
        return false;
    }
    metti(r, campo, nuovo);
    // Only the edited cell is announced to the view; limiteCambiato separately tells whoever
    // listens that a limit has changed.
    Q_EMIT dataChanged(index, index);
    Q_EMIT limiteCambiato();
    return true;
}

} // namespace vestra
