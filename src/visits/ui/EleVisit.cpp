/*
 * Extracts clients and their visits into a work table, then reads that table back into a grid that
 * can be sorted, exported, printed or used to open a client. RiempiUltVisite gathers the options
 * and fills the table, and CaricaGrigliaVisite reads it into the model; a heading click repeats
 * only the second step. The number of visit groups, obtained once in the constructor, fixes the
 * column count, so the layout must be set before rows are read. Columns are counted from both
 * ends: five client fields from the left, totals from the right, visit pairs between. The
 * session's current client code is shared with the windows opened from here.
 */
#include "visits/ui/EleVisit.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>

#include "core/Percorsi.h"
#include "core/Sessione.h"
#include "core/ui/ClientiAvvisi.h"
#include "core/ui/Geometria.h"
#include "core/ui/MenuHooks.h"
#include "core/ui/ModuliStampa.h"
#include "platform/ui/EditFields.h"
#include "platform/ini/Ini.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/Griglia.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Twips.h"
#include "platform/util/Convert.h"
#include "platform/util/DayNumber.h"
#include "platform/util/Format.h"
#include "platform/util/Orologio.h"
#include "platform/util/SubRoutines.h"
#include "services/external/Applicativi.h"
#include "services/ui/EsportaCsv.h"
#include "services/ui/Gstampe.h"
#include "visits/StampeVisite.h"

namespace vestra {

namespace {

const QString kDieci = QStringLiteral("          ");
const QString kTitolo = QStringLiteral(" ELENCO DELLE VISITE AI CLIENTI");
const QString kSezione = QStringLiteral("EleVisit");
const QString kImporto = QStringLiteral("#,###,###,##0.00");

// Zero or a negative day number means no date and gives an empty cell.
QString dataBreve(int giorno)
{
    return giorno > 0 ? formatDate(dateFromDayNumber(giorno), QStringLiteral("dd/mm/yy")) : QString();
}

QString importo14(double v)
{
    return AllineaTesto(formatNumber(v, kImporto), 14);
}

} // namespace

// ---- ModelloUltVisite -----------------------------------------------------

int ModelloUltVisite::rowCount(const QModelIndex& parent) const
{
    // The model is a flat table: a valid parent has no children, so both counts answer 0 for it.
    return parent.isValid() ? 0 : int(m_righe.size());
}

int ModelloUltVisite::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : colonne();
}

// Changes the column count, so it runs inside a model reset. CaricaGrigliaVisite needs the new
// count before it reads the rows, hence layout and rows are set by two separate calls.
void ModelloUltVisite::impostaLayout(int n, bool nonVisitati, bool ass, bool tir, bool saldoAttuale)
{
    beginResetModel();
    // At least one group is kept: with n = 0 the list still has 2 * 1 + 9 = 11 columns.
    m_n = std::max(1, n);
    m_nonVisitati = nonVisitati;
    // The added parts widen the heading of every value column; IntestaGrigliaVisite widens the
    // columns themselves by the same two choices.
    m_titoloValore = QStringLiteral("     SALDO    ") + (ass ? QStringLiteral("    %ASS") : QString())
                     + (tir ? QStringLiteral("    %TIR") : QString());
    // The condition is the whole "or": clients never visited have no last-visit balance to name,
    // so they get the current balance heading whatever the option.
    m_titoloSaldo = saldoAttuale || nonVisitati ? QStringLiteral("SALDO ATTUALE") : QStringLiteral("SALDO ULT.VIS.");
    endResetModel();
}

void ModelloUltVisite::imposta(QVector<RigaUltVisite> righe)
{
    beginResetModel();
    m_righe = std::move(righe);
    endResetModel();
}

// Gives the text of one cell, also used for the client name in the mouse hint. A row outside the
// list gives an empty text, so callers need not test it.
QString ModelloUltVisite::testo(int riga, int colonna) const
{
    if (riga < 0 || riga >= m_righe.size())
        return {};
    const RigaUltVisite& r = m_righe.at(riga);
    const int c = colonne();
    switch (colonna) {
    case 0: return QString::number(r.codice);
    case 1: return r.nome;
    case 2: return r.indirizzo;
    case 3: return r.cap;
    case 4: return r.localita;
    default: break;
    }
    // The three amounts are found from the right edge because the number of visit groups varies.
    // With 3 groups there are 15 columns: visits in 5 to 10, the visit count in 11 and the amounts
    // in 12 to 14.
    if (colonna == c - 3)
        return importo14(r.saldoTot);
    if (colonna == c - 2)
        return importo14(r.totaleUM);
    if (colonna == c - 1)
        return importo14(r.totaleSC);
    // Must come before the visit count test: with the 8 columns of the never-visited list there is
    // neither a count nor any group.
    if (m_nonVisitati)
        return {};
    if (colonna == c - 4)
        return AllineaTesto(QString::number(r.numVis), 4);
    // Each group takes two columns, date then value. Column 9 gives k = 2 and an even offset, so
    // the third group's date; column 10 gives k = 2 again and its value.
    const int k = (colonna - 5) / 2;
    if (k < 0 || k >= r.gruppi.size())
        return {};
    // A client with fewer visits than the layout has groups leaves the remaining pairs empty
    // through the test above.
    const GruppoVisita& g = r.gruppi.at(k);
    return (colonna - 5) % 2 == 0 ? dataBreve(g.data) : CellaValoreVisita(g);
}

QVariant ModelloUltVisite::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole)
        return testo(index.row(), index.column());
    if (role == Qt::TextAlignmentRole) {
        const int c = index.column();
        if (c == 0)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        // Centres just the date columns, the even offsets from 5 up to the one before the visit
        // count.
        if (!m_nonVisitati && c >= 5 && c < colonne() - 4 && (c - 5) % 2 == 0)
            return int(Qt::AlignHCenter | Qt::AlignVCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    }
    // From column 5 on the texts are laid out by number of characters, so they line up only in a
    // fixed-pitch font; the style hint asks for one if the named family is not installed.
    if (role == Qt::FontRole && index.column() >= 5) {
        QFont f(QStringLiteral("Liberation Mono"));
        f.setStyleHint(QFont::TypeWriter);
        f.setPointSize(8);
        return f;
    }
    return {};
}

QVariant ModelloUltVisite::headerData(int section, Qt::Orientation o, int role) const
{
    if (o != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    // Follows the same column arithmetic and order of tests as testo(); a change to one must be
    // made in the other, or headings and cells no longer match.
    const int c = colonne();
    static const char* const fisse[5] = {"CODICE", "  NOMINATIVO", "  INDIRIZZO", " CAP", "  LOCALITA'"};
    if (section >= 0 && section < 5)
        return QString::fromLatin1(fisse[section]);
    if (section == c - 3)
        return m_titoloSaldo;
    if (section == c - 2)
        return QStringLiteral("ULT. MONET.");
    if (section == c - 1)
        return QStringLiteral("A SCADENZA");
    if (m_nonVisitati)
        return {};
    if (section == c - 4)
        return QStringLiteral("N.VIS");
    // Groups are numbered from 1 here: section 5 is k = 1 and reads "ULTIMA", section 7 is k = 2
    // and reads "2°", while sections 6 and 8 carry the value heading.
    const int k = (section - 5) / 2 + 1;
    if ((section - 5) % 2 == 1)
        return m_titoloValore;
    return k == 1 ? QStringLiteral(" ULTIMA") : QString::number(k) + QStringLiteral("°");
}

// ---- EleVisit ---------------------------------------------------------------

EleVisit::EleVisit(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("EleVisit"));
    setWindowTitle(kTitolo);

    m_striscia = new QWidget(this);
    m_striscia->setObjectName(QStringLiteral("Picture1"));
    costruisciPeriodo(m_striscia);
    struct Casella {
        QCheckBox** dove;
        const char* nome;
        const char* testo;
        int left, top;
    };
    // Each entry holds the address of the member to fill, so one loop creates the boxes and stores
    // them in their fields.
    const Casella caselle[] = {{&m_chiusi, "chkChiusi", "Chiusi", 6250, 60},
                               {&m_nonVisitati, "chkNonVisitati", "Non visitati", 6250, 330},
                               {&m_marry, "chkMarry", "Marriage", 6250, 600}};
    for (const Casella& c : caselle) {
        *c.dove = new QCheckBox(QString::fromLatin1(c.testo), m_striscia);
        (*c.dove)->setObjectName(QString::fromLatin1(c.nome));
        MuoviTwips(*c.dove, c.left, c.top, 1500, 270);
        (*c.dove)->installEventFilter(this);
    }
    // The signal is clicked, not toggled: setting a box from code does not start an extraction.
    // "Marriage" has no handler here and is read at the next extraction.
    connect(m_chiusi, &QCheckBox::clicked, this, [this] { RiempiUltVisite(); });
    connect(m_nonVisitati, &QCheckBox::clicked, this, [this] { nonVisitatiCliccato(); });

    const char* const pulsanti[4] = {"&USCITA", "&ESTRAI", "&STAMPA", "&LAYOUT"};
    for (int i = 0; i < 4; ++i) {
        m_cmd[i] = new QPushButton(QString::fromLatin1(pulsanti[i]), m_striscia);
        m_cmd[i]->setObjectName(QStringLiteral("Command1(%1)").arg(i));
        m_cmd[i]->setAutoDefault(false);
        // Leaving a period box for a button checks nothing.
        m_cmd[i]->setFocusPolicy(Qt::NoFocus);
        m_cmd[i]->installEventFilter(this);
        // Places the buttons in two columns and two rows: i = 3 goes to left 7900 + 1250 = 9150
        // and top 60 + 420 = 480.
        MuoviTwips(m_cmd[i], 7900 + (i % 2) * 1250, 60 + (i / 2) * 420, 1200, 375);
    }
    connect(m_cmd[0], &QPushButton::clicked, this, [this] {
        // Raised before closing, so that a focus change during the close no longer makes
        // eventFilter record a current period box.
        m_saltaControllo = true;
        done(QDialog::Accepted);
    });
    connect(m_cmd[1], &QPushButton::clicked, this, [this] { RiempiUltVisite(); });
    connect(m_cmd[2], &QPushButton::clicked, this, [this] { StampaUltimeVisite(); });
    connect(m_cmd[3], &QPushButton::clicked, this, [this] {
        m_layout->show();
        m_layout->raise();
    });
    m_excel = new QPushButton(QStringLiteral("Excel"), m_striscia);
    m_excel->setObjectName(QStringLiteral("cmdExcel"));
    m_excel->setAutoDefault(false);
    m_excel->setFocusPolicy(Qt::NoFocus);
    m_excel->installEventFilter(this);
    MuoviTwips(m_excel, 10450, 60, 900, 375);
    connect(m_excel, &QPushButton::clicked, this, [this] { EsportaClassificaCsv(m_grid, kSezione); });

    m_grid = new Griglia(this);
    m_grid->setObjectName(QStringLiteral("Grid1"));
    m_grid->setTipo(Griglia::Tipo::Semplice);
    // The grid must not sort by itself: OrdinaPerColonna reads the rows again in the wanted order,
    // and row numbers must keep matching the model's list for double clicks and printing.
    m_grid->setOrdinamentoAutomatico(false);
    m_modello = new ModelloUltVisite(this);
    m_grid->setModel(m_modello);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 6);
    // Without tracking, moves arrive only while a button is held, and the hints on the message
    // line would not follow the pointer.
    m_grid->setMouseTracking(true);
    m_grid->viewport()->installEventFilter(this);
    m_grid->horizontalHeader()->setMouseTracking(true);
    m_grid->horizontalHeader()->installEventFilter(this);
    connect(m_grid, &Griglia::intestazioneCliccata, this,
            [this](int colonna, Qt::MouseButton pulsante) { OrdinaPerColonna(colonna, pulsante); });
    connect(m_grid, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& i) { DoppioClick(i.row(), i.column()); });

    m_msg = new QLabel(this);
    m_msg->setObjectName(QStringLiteral("LbMsg"));
    m_msg->installEventFilter(this);
    installEventFilter(this);
    costruisciLayout();

    // The standard size comes first, so that the placement restored after it has the last word.
    ImpostaDimensioniProgetto(this, 12000, 7200);
    RipristinaFinestra(this);

    // The period: no start, today as end.
    m_cmd[2]->setEnabled(false);
    m_excel->setEnabled(false);
    const int oggiGiorno = int(dayNumber(oggi()));
    // The period is held as day numbers, start then end; the end must agree with the three boxes
    // filled below.
    m_periodo = {0, oggiGiorno};
    // Raised while the boxes and the saved choices are set from code, and lowered once they are
    // all in place.
    m_caricamento = true;
    const QDate d = oggi();
    m_txt[4]->setText(d.toString(QStringLiteral("dd")));
    m_txt[5]->setText(d.toString(QStringLiteral("MM")));
    m_txt[6]->setText(d.toString(QStringLiteral("yyyy")));
    const QString ini = percorsi().gsFileIni;
    for (int i = 0; i < 5; ++i)
        m_col[i]->setChecked(ValoreMemorizzato(LeggiIni(ini, kSezione, QStringLiteral("COL%1").arg(i))) != 0);
    m_opzioneSaldo = ValoreMemorizzato(LeggiIni(ini, kSezione, QStringLiteral("SALDO"))) != 0 ? 1 : 0;
    m_saldo[m_opzioneSaldo]->setChecked(true);
    // The stored order indexes the three radio buttons, so a value out of range is brought back: 7
    // becomes 2 and -1 becomes 0.
    const int ordine = std::clamp(int(ValoreMemorizzato(LeggiIni(ini, kSezione, QStringLiteral("SORT")))), 0, 2);
    m_sort[ordine]->setChecked(true);
    m_colonnaOrdine = ordine;
    m_versoOrdine = 1;
    // Orders 0 and 1 are also the column numbers of code and name. "Ultima visita" needs
    // translating: column 5 holds the latest visit's date, and direction 2 is descending, so the
    // most recent visit comes first.
    if (ordine == 2) {
        m_colonnaOrdine = 5;
        m_versoOrdine = 2;
    }
    m_caricamento = false;
    m_layout->hide();

    Esito e;
    // The returned number of visit groups decides the columns, so this comes before
    // IntestaGrigliaVisite. Nothing is extracted yet: the window opens with an empty list, and
    // printing and export stay disabled until rows are loaded.
    miNumeroVisite = CreaUltVisite(&e);
    if (!e)
        MsgBox(e.testo(), vbExclamation);
    IntestaGrigliaVisite();
}

EleVisit::~EleVisit() = default;

void EleVisit::costruisciLayout()
{
    m_layout = new QFrame(this);
    m_layout->setObjectName(QStringLiteral("pctLayOut"));
    m_layout->setFrameShape(QFrame::Box);
    m_layout->setAutoFillBackground(true);
    MuoviTwips(m_layout, 3000, 1200, 5400, 3000);
    auto titolo = [this](const char* t, int left, int top) {
        auto* l = new QLabel(QString::fromLatin1(t), m_layout);
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        MuoviTwips(l, left, top, 2500, 270);
    };
    titolo("ORDINAMENTO", 120, 90);
    titolo("LAYOUT DELLA GRIGLIA", 2800, 90);
    const char* const ordini[3] = {"Codice Cli.", "Nominativo", "Ultima visita"};
    for (int i = 0; i < 3; ++i) {
        m_sort[i] = new QRadioButton(QString::fromLatin1(ordini[i]), m_layout);
        m_sort[i]->setObjectName(QStringLiteral("optSort(%1)").arg(i));
        MuoviTwips(m_sort[i], 120, 400 + i * 300, 2400, 270);
    }
    const char* const colonne[5] = {"Indirizzo", "CAP", "Località", "% ASS", "% TIR"};
    for (int i = 0; i < 5; ++i) {
        // Read as UTF-8, unlike the other captions, because of the accented letter in "Località".
        m_col[i] = new QCheckBox(QString::fromUtf8(colonne[i]), m_layout);
        m_col[i]->setObjectName(QStringLiteral("chkCol(%1)").arg(i));
        MuoviTwips(m_col[i], 2800, 400 + i * 300, 2400, 270);
    }
    // Radio buttons exclude one another within the same parent. A parent of their own keeps the
    // balance pair independent of the three order buttons.
    auto* gruppoSaldo = new QWidget(m_layout);
    MuoviTwips(gruppoSaldo, 120, 1950, 2600, 600);
    const char* const saldi[2] = {"SALDO ultima visita", "SALDO attuale"};
    for (int i = 0; i < 2; ++i) {
        m_saldo[i] = new QRadioButton(QString::fromLatin1(saldi[i]), gruppoSaldo);
        m_saldo[i]->setObjectName(QStringLiteral("optSaldo(%1)").arg(i));
        MuoviTwips(m_saldo[i], 0, i * 300, 2600, 270);
    }
    const char* const comandi[2] = {"&CONFERMA", "&USCITA"};
    for (int i = 0; i < 2; ++i) {
        m_cmdLayout[i] = new QPushButton(QString::fromLatin1(comandi[i]), m_layout);
        m_cmdLayout[i]->setObjectName(QStringLiteral("CmdLayOut(%1)").arg(i));
        m_cmdLayout[i]->setAutoDefault(false);
        MuoviTwips(m_cmdLayout[i], 2800 + i * 1300, 2500, 1200, 375);
    }
    connect(m_cmdLayout[0], &QPushButton::clicked, this, [this] { ConfermaLayout(); });
    connect(m_cmdLayout[1], &QPushButton::clicked, this, [this] { m_layout->hide(); });
}

// Stores the panel's choices and applies them. Columns change at once, without reading the data
// again; a different balance kind needs a new extraction, because the amount is worked out there.
void EleVisit::ConfermaLayout()
{
    m_layout->hide();
    const QString ini = percorsi().gsFileIni;
    for (int i = 0; i < 5; ++i)
        ScriviIni(ini, kSezione, QStringLiteral("COL%1").arg(i), m_col[i]->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    int ordine = 0;
    for (int i = 0; i < 3; ++i)
        if (m_sort[i]->isChecked())
            ordine = i;
    // The order is only stored here, for the next opening: m_colonnaOrdine keeps the order in use
    // until a heading is clicked.
    ScriviIni(ini, kSezione, QStringLiteral("SORT"), QString::number(ordine));
    IntestaGrigliaVisite();
    const int saldo = m_saldo[0]->isChecked() ? 0 : 1;
    ScriviIni(ini, kSezione, QStringLiteral("SALDO"), QString::number(saldo));
    // Compared with the kind used by the last extraction, so confirming an unchanged balance does
    // not repeat a long operation.
    if (saldo != m_opzioneSaldo) {
        m_opzioneSaldo = saldo;
        RiempiUltVisite();
    }
}

// Brings title, model layout and column widths into line with the boxes. It runs before each read
// of the rows, since the model's column count is passed on to that read.
void EleVisit::IntestaGrigliaVisite()
{
    const bool nonVisitati = m_nonVisitati->isChecked();
    QString titolo = kTitolo + QLatin1Char(' ');
    // The never-visited choice takes precedence in the title when both boxes are ticked.
    if (nonVisitati)
        titolo += QStringLiteral("  NON VISITATI");
    else if (m_chiusi->isChecked())
        titolo += QStringLiteral("  CHIUSI");
    setWindowTitle(titolo);
    const bool ass = m_col[3]->isChecked(), tir = m_col[4]->isChecked();
    m_modello->impostaLayout(miNumeroVisite, nonVisitati, ass, tir, !m_saldo[0]->isChecked());
    const int colonne = m_modello->colonne();
    // Each percentage shown adds 870 twips to the value columns: 1580 with none, 2450 with one,
    // 3320 with both.
    const int valore = 1580 + 870 * ((ass ? 1 : 0) + (tir ? 1 : 0));
    for (int c = 0; c < colonne; ++c) {
        int larghezza = 1580;
        bool visibile = true;
        switch (c) {
        case 0: larghezza = 700; break;
        case 1: larghezza = 2860; break;
        // Address, postcode and town follow the layout choices only in the visits list; the
        // never-visited list shows them regardless.
        case 2: larghezza = 2860; visibile = nonVisitati || m_col[0]->isChecked(); break;
        case 3: larghezza = 670; visibile = nonVisitati || m_col[1]->isChecked(); break;
        case 4: larghezza = 2860; visibile = nonVisitati || m_col[2]->isChecked(); break;
        default:
            // In the never-visited list colonne is 8, so columns 5 to 7 all end here as amounts.
            // The visit count test cannot match there, as column 4 has its own case.
            if (c >= colonne - 3)
                larghezza = 1580;
            else if (c == colonne - 4)
                larghezza = 570;
            else
                larghezza = (c - 5) % 2 == 0 ? 950 : valore;
        }
        // Set in both directions, so a column hidden by an earlier layout comes back when it is
        // chosen again.
        m_grid->setColumnHidden(c, !visibile);
        if (visibile)
            m_grid->setColumnWidth(c, twipsToPx(larghezza));
    }
}

// Runs a full extraction with the current period and options, then shows the result. Needed
// whenever the data or the choice of clients changes; for a new order alone CaricaGrigliaVisite is
// enough.
void EleVisit::RiempiUltVisite()
{
    OpzioniUltVisite o;
    o.dataDa = m_periodo[0];
    o.dataA = m_periodo[1];
    o.nonVisitati = m_nonVisitati->isChecked();
    o.chiusi = m_chiusi->isChecked();
    o.saldoAttuale = m_opzioneSaldo == 1;
    o.marriage = m_marry->isChecked();
    o.netto = sessione().vistaNetta();
    o.tabMovimenti = percorsi().gsTabMovimenti;
    o.indici = OpzioniIndici::daGlobali();
    int ultimo = 0;
    Esito e;
    {
        // The block ends the busy cursor before any message box opens. The call below is qualified
        // because this method hides the free function of the same name.
        BusyCursor attesa;
        e = vestra::RiempiUltVisite(miNumeroVisite, o, nullptr, &ultimo);
    }
    // Makes the client reported by the extraction the session's current one; with none reported
    // the earlier client stays.
    if (ultimo > 0)
        sessione().glCliCodice = ultimo;
    if (!e)
        MsgBox(e.testo(), vbOKOnly);
    // Reached after a failure too: once the message is closed, the grid shows what the work table
    // holds.
    CaricaGrigliaVisite();
}

void EleVisit::CaricaGrigliaVisite()
{
    QVector<RigaUltVisite> righe;
    {
        BusyCursor attesa;
        // Must precede the read, which takes the column count from the model.
        IntestaGrigliaVisite();
        try {
            righe = LeggiUltVisite(miNumeroVisite, m_nonVisitati->isChecked(), m_colonnaOrdine, m_versoOrdine == 1,
                                   m_modello->colonne());
        } catch (const ErroreDati& e) {
            // Inside the handler the busy cursor would still be on, so it is released before the
            // message. The grid is hidden, while row count, rows and button states stay as they
            // were.
            attesa.release();
            m_grid->hide();
            MsgBox(e.testo(), vbOKOnly);
            return;
        }
    }
    // Taken before the rows are moved into the model, since the local list must not be counted
    // afterwards.
    m_clienti = int(righe.size());
    m_modello->imposta(std::move(righe));
    m_cmd[2]->setEnabled(m_clienti > 0);
    m_excel->setEnabled(m_clienti > 0);
    // Undoes the hiding done by nonVisitatiCliccato or by an earlier failed read.
    m_grid->show();
}

void EleVisit::OrdinaPerColonna(int colonna, Qt::MouseButton pulsante)
{
    // Left is ascending (1), any other button descending (2). The choice stays in the fields, so
    // later extractions keep this order.
    m_versoOrdine = pulsante == Qt::LeftButton ? 1 : 2;
    m_colonnaOrdine = colonna;
    CaricaGrigliaVisite();
}

void EleVisit::DoppioClick(int riga, int colonna)
{
    if (riga < 0 || riga >= m_modello->rowCount())
        return;
    Sessione& s = sessione();
    // The windows opened below find their client through the session, so the code is set before
    // any of them. A later extraction may replace it.
    s.glCliCodice = m_modello->righe().at(riga).codice;
    if (colonna <= 1) {
        // Both dates are cleared so that no period left in the session by other work reaches the
        // client's situation.
        s.glDataDa = 0;
        s.glDataA = 0;
        if (menuHooks().apriSituazioneCliente)
            menuHooks().apriSituazioneCliente(this);
    } else if (colonna <= 4) {
        // Used as an answer from the master data window: cleared first so an old value does not
        // count, tested on return, then cleared again for the next user.
        s.gyRicalcola = 0;
        ApriAnagraficaClienti();
        if (s.gyRicalcola != 0)
            RiempiUltVisite();
        s.gyRicalcola = 0;
    } else {
        LeggiCliente(s.glCliCodice);
        // The list is extracted again only if the visits window exists and returns true; otherwise
        // the rows on screen are kept.
        if (menuHooks().apriGesVisit && menuHooks().apriGesVisit(this))
            RiempiUltVisite();
    }
}

void EleVisit::nonVisitatiCliccato()
{
    // The period has no meaning for clients never visited, so its frame is hidden. The dates are
    // worked out again before the extraction uses them.
    m_frame1->setVisible(!m_nonVisitati->isChecked());
    CalcolaDatePeriodo();
    // The two lists have different columns, so the old rows are kept out of sight until
    // CaricaGrigliaVisite shows the grid with the new ones.
    m_grid->hide();
    RiempiUltVisite();
}

// Prints the rows already in the model, in their present order, without reading the table again.
// With no clients it does nothing.
void EleVisit::StampaUltimeVisite()
{
    if (m_clienti == 0)
        return;
    TestataUltimeVisite t;
    t.dataDa = m_periodo[0];
    t.dataA = m_periodo[1];
    t.nonVisitati = m_nonVisitati->isChecked();
    t.saldoAttuale = !m_saldo[0]->isChecked();
    Esito e;
    {
        BusyCursor attesa;
        e = vestra::StampaUltimeVisite(t, m_modello->righe());
    }
    if (!e) {
        MsgBox(e.messaggio, vbOKOnly);
        return;
    }
    // The form is chosen through the session, so it must be set before Gstampe; the never-visited
    // list has its own.
    sessione().gsModuloStampa = LeggiModuloStampa(t.nonVisitati ? kModuloUltVisiN : kModuloUltVisit);
    Gstampe({}, this);
}

// Shows the hint for the control under the pointer. The window's background and the message label
// clear the line; a control without a hint leaves the text as it is.
void EleVisit::suggerimento(QObject* o)
{
    const QString clik = QStringLiteral("Click sul bottone per ");
    QString t;
    if (o == m_chiusi)
        t = QStringLiteral("Clienti aperti o chiusi");
    else if (o == m_nonVisitati)
        t = QStringLiteral("Clienti con Visite o non ancora visitati");
    else if (o == m_excel)
        t = QStringLiteral("Click sul bottone per esportare su EXCEL l'elenco");
    else if (o == m_cmd[0])
        t = clik + QStringLiteral("uscire dall'elenco delle visite");
    else if (o == m_cmd[1])
        t = clik + QStringLiteral("aggiornare l'elenco delle visite");
    else if (o == m_cmd[2])
        t = clik + QStringLiteral("stampare l'elenco a video");
    else if (o == m_cmd[3])
        t = clik + QStringLiteral("modificare il LayOut dell'elenco a video");
    else if (o == this || o == m_msg) {
        m_msg->clear();
        return;
    } else {
        return;
    }
    m_msg->setText(kDieci + t);
}

void EleVisit::suggerimentoGriglia(const QPoint& p, bool intestazione)
{
    if (intestazione) {
        m_msg->setText(kDieci + QStringLiteral("Ordinamento colonna: Sx=Crescente, Dx=Decrescente"));
        return;
    }
    // Both give -1 where there is no row or column, such as the space below the last client, and
    // the line is then cleared.
    const int riga = m_grid->rowAt(p.y());
    const int colonna = m_grid->columnAt(p.x());
    if (riga < 0 || colonna < 0) {
        m_msg->clear();
        return;
    }
    const QString nome = m_modello->testo(riga, 1);
    const int colonne = m_modello->colonne();
    QString cosa;
    if (colonna < 2)
        cosa = QStringLiteral("situazione");
    else if (colonna < std::min(colonne - 1, 5))
        cosa = QStringLiteral("dati anagrafici");
    else
        cosa = QStringLiteral("modificare le visite");
    m_msg->setText(kDieci + QStringLiteral("Doppio click per ") + cosa + QStringLiteral(" del cliente ") + nome);
}

// Serves both the hints and the period boxes. An event is stopped only when tastoPeriodo has used
// the key; everything else goes on to its control.
bool EleVisit::eventFilter(QObject* o, QEvent* e)
{
    // The event type is tested first, so the grid is touched only for mouse moves and not for
    // events that arrive while the window is still being built.
    if (e->type() == QEvent::MouseMove && (o == m_grid->viewport() || o == m_grid->horizontalHeader())) {
        suggerimentoGriglia(static_cast<QMouseEvent*>(e)->position().toPoint(), o == m_grid->horizontalHeader());
    } else if (e->type() == QEvent::Enter || e->type() == QEvent::MouseMove) {
        suggerimento(o);
    }
    // The period boxes are numbered from 1 to 6; element 0 of the array is not one of them.
    for (int i = 1; i <= 6; ++i) {
        if (o != m_txt[i])
            continue;
        // Another window taking the focus and giving it back is neither a
        // leave nor an entry.
        if (!CambioFuocoVero(o, e))
            break;
        // Entering a box clears the pending error and records the box as current, unless the
        // window is being closed.
        if (e->type() == QEvent::FocusIn && !m_saltaControllo) {
            m_errore = 0;
            m_campoCorrente = i;
        } else if (e->type() == QEvent::FocusOut) {
            EsciCampoPeriodo(i);
        } else if (e->type() == QEvent::KeyPress && tastoPeriodo(static_cast<QKeyEvent*>(e))) {
            return true;
        }
        break;
    }
    return QDialog::eventFilter(o, e);
}

void EleVisit::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    // A minimised window has no useful size to lay out; the controls keep their places until it is
    // restored.
    if (isMinimized())
        return;
    int larghezza = 10400, altezza = 4900;
    ImponiDimensioniMinime(this, larghezza, altezza);
    const int w = pxToTwips(width()), h = pxToTwips(height());
    const int striscia = 930;
    MuoviTwips(m_striscia, 0, 0, w, striscia);
    const int top = striscia + 40;
    // The grid takes what is left between the strip and the message line, never less than 300
    // twips. With h = 7200 it starts at 970 and is 5930 high, ending at 6900, just above the
    // message line at 6920.
    MuoviTwips(m_grid, 0, top, w, std::max(300, h - top - 300));
    MuoviTwips(m_msg, 0, h - 280, w, 270);
}

void EleVisit::done(int r)
{
    // The placement is saved once, even if done is called again while closing, and before the base
    // class hides the window.
    if (!m_chiuso) {
        m_chiuso = true;
        SalvaFinestra(this);
    }
    QDialog::done(r);
}

} // namespace vestra
