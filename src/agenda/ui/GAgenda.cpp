/*
 * Builds and runs the modal agenda window, which shows either one day's slots or the week around
 * the chosen date, each view through its own table model. The three date boxes hold the current
 * date. Buttons, scroll bar, date list and focus changes rewrite the boxes or read them, then call
 * AggiornaAgenda, which works out the week, reloads the visible view and refreshes both side
 * lists. sessione().gdtData is the base the scroll bar counts from, and m_aggiornamento mutes
 * handlers while code changes the controls. Construction builds the widgets, then loads data and
 * sets m_pronta at the end; exec and done test it before showing or saving.
 */
#include "agenda/ui/GAgenda.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>

#include "agenda/Appuntamenti.h"
#include "agenda/ui/TabellaAppuntamenti.h"
#include "core/Percorsi.h"
#include "core/Sessione.h"
#include "core/ui/Geometria.h"
#include "core/ui/MenuHooks.h"
#include "core/ui/kit/Kit.h"
#include "platform/db/Database.h"
#include "platform/ini/Ini.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/EditFields.h"
#include "platform/ui/Griglia.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Pannelli.h"
#include "platform/ui/Twips.h"
#include "platform/util/Convert.h"
#include "platform/util/DayNumber.h"
#include "platform/util/Format.h"
#include "platform/util/Orologio.h"
#include "services/PeriodDates.h"
#include "services/ui/Datario.h"

namespace vestra {

namespace {

const QString kNome = QStringLiteral("GAgenda");
const QString kSezione = QStringLiteral("AGENDA");
// Indexed by day-grid column, so the order must match the Gg column constants used in data(), as
// must the widths below.
const char* const kTitoliGiorno[NumeroColonneGiorno] = {"ORA",    "A",      "NOMINATIVO", "INTERV", "NOTE",    "S",
                                                        "MOTIVO", "CODICE", "COLORE",     "prg",    "DOCUMENTO"};
// Widths in twips; costruisci passes them to the grid column by column.
const int kLarghezzeGiorno[NumeroColonneGiorno] = {600, 500, 2800, 700, 3600, 300, 2400, 900, 700, 400, 1500};
// Fallback headings for the week grid, used until a first day has been loaded into the model.
const char* const kGiorniProgetto[7] = {"LUNEDI'", "MARTEDI'", "MERCOLEDI'", "GIOVEDI'", "VENERDI'", "SABATO",
                                        "DOMENICA"};

// The units digit is enough to tell an even hour: "09:30" gives 9, odd, and "10:00" gives 0, even.
// Empty text converts to 0 and takes the even band.
QColor fasciaOra(const QString& ora)
{
    // Even and odd hours alternate.
    return ((ora.mid(1, 1).toInt() % 2) == 0) ? ColoreDaNumero(0xC0FFC0) : ColoreDaNumero(0xFFFFFF);
}

} // namespace

// ---- Models ----------------------------------------------------------------------------------

int ModelloGiorno::rowCount(const QModelIndex& p) const { return p.isValid() ? 0 : int(m_righe.size()); }
int ModelloGiorno::columnCount(const QModelIndex& p) const { return p.isValid() ? 0 : NumeroColonneGiorno; }

// Each role is settled in its own block, and within a block the first match wins, so the order of
// the tests is the order of precedence. Display and edit share one answer, which lets an editor
// open on the text already shown.
QVariant ModelloGiorno::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_righe.size())
        return {};
    const RigaGiorno& r = m_righe.at(index.row());
    if (role == Qt::DisplayRole || role == Qt::EditRole) {
        switch (index.column()) {
        case GgOra: return r.ora;
        case GgAllarme: return r.allarme;
        case GgNominativo: return r.nominativo;
        case GgInterv: return r.azione;
        case GgNote: return r.note;
        case GgStato: return r.stato;
        case GgMotivo: return r.causa;
        case GgCodice: return r.cliente;
        case GgColore: return QString::number(r.colore);
        case GgPrg: return QString::number(r.prg);
        case GgDocumento: return r.documento;
        }
        return {};
    }
    // The hour band comes first, then the highlight for a row in state "#" or held for a move,
    // then the shade of four fixed columns. Other cells return nothing and keep the view's
    // default.
    if (role == Qt::BackgroundRole) {
        if (index.column() == GgOra)
            return fasciaOra(r.ora);
        // The held key counts when its cliente is not 0, so an unset key matches no row.
        // Interventions are compared trimmed, so padding on either side does not prevent a match.
        if (r.stato.trimmed() == QLatin1String("#")
            || (m_tenuto.cliente != 0 && r.cliente == m_tenuto.cliente && r.apData == m_tenuto.data
                && r.azione.trimmed() == m_tenuto.azione.trimmed()))
            return ColoreDaNumero(0xC0E0C0);
        if (index.column() == GgAllarme || index.column() == GgNominativo || index.column() == GgInterv
            || index.column() == GgStato)
            return ColoreDaNumero(0xF5F5F5);
        return {};
    }
    // The hour column is left out and keeps the default text colour. The alarm column and a state
    // of "A" have fixed colours; the other cells take the row's own.
    if (role == Qt::ForegroundRole && index.column() != GgOra) {
        if (index.column() == GgAllarme)
            return ColoreDaNumero(255);
        if (index.column() == GgStato && r.stato.trimmed() == QLatin1String("A"))
            return ColoreDaNumero(0xFFFFFF);
        return ColoreDaNumero(r.colore);
    }
    if (role == Qt::FontRole && index.column() == GgAllarme) {
        QFont f;
        f.setBold(true);
        return f;
    }
    return {};
}

QVariant ModelloGiorno::headerData(int section, Qt::Orientation o, int role) const
{
    if (o == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < NumeroColonneGiorno)
        return QString::fromLatin1(kTitoliGiorno[section]);
    return QAbstractTableModel::headerData(section, o, role);
}

// The editable flag depends on the column alone, so an editor can also open on an empty slot;
// setData then turns the text down.
Qt::ItemFlags ModelloGiorno::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.column() == GgNote || index.column() == GgMotivo)
        f |= Qt::ItemIsEditable;
    return f;
}

// Stores a note or reason on the appointment behind the row, then updates the rows in memory
// without reloading the day. Returning false leaves the model as it was: wrong role or column, an
// empty slot, a store that declines, or a data error, which is also shown to the user.
bool ModelloGiorno::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || index.row() >= m_righe.size()
        || (index.column() != GgNote && index.column() != GgMotivo))
        return false;
    RigaGiorno& r = m_righe[index.row()];
    // An empty slot has nothing to store the text on.
    if (r.vuota() || r.stato.trimmed().isEmpty())
        return false;
    // The store call takes both texts together, so the column that was not edited is sent with its
    // present value. Editing a reason therefore passes the row's existing note along with it.
    QString note = index.column() == GgNote ? value.toString() : r.note;
    QString causa = index.column() == GgMotivo ? value.toString() : r.causa;
    try {
        if (!CorreggiAppuntamentoAgenda(r.cliente, r.apData, r.azione, note, causa))
            return false;
    } catch (const ErroreDati& e) {
        MsgBox(e.testo(), vbOKOnly + vbCritical, QCoreApplication::applicationName().toUpper());
        return false;
    }
    // The rows get the text without trailing spaces and cut to 100 characters for the note and 50
    // for the reason.
    while (note.endsWith(QLatin1Char(' ')))
        note.chop(1);
    while (causa.endsWith(QLatin1Char(' ')))
        causa.chop(1);
    // Every row of the same appointment shows the stored texts.
    for (int i = 0; i < m_righe.size(); ++i) {
        // An appointment can span several slots, so rows are matched by client, date and
        // intervention. The edited row matches itself, which is how it gets its new text too.
        RigaGiorno& x = m_righe[i];
        if (x.cliente == r.cliente && x.apData == r.apData && x.azione == r.azione) {
            x.note = note.left(100);
            x.causa = causa.left(50);
            Q_EMIT dataChanged(this->index(i, GgNote), this->index(i, GgMotivo));
        }
    }
    // Reached after a successful store. carica clears this session flag when the window opens, so
    // a 1 afterwards records that something was changed.
    sessione().gyRicalcola = 1;
    Q_EMIT corretto();
    return true;
}

// A full reset, so indexes and selections held by the view on the old rows do not survive it.
void ModelloGiorno::imposta(QVector<RigaGiorno> righe)
{
    beginResetModel();
    m_righe = std::move(righe);
    endResetModel();
}

int ModelloSettimana::rowCount(const QModelIndex& p) const { return p.isValid() ? 0 : int(m_righe.size()); }
int ModelloSettimana::columnCount(const QModelIndex& p) const { return p.isValid() ? 0 : 9; }

// Column 0 is the hour, 1 to 7 are the days and 8 is the row's prg, which the window hides. The
// two outer columns are answered first, so that c - 1 below is a valid index into the seven day
// cells.
QVariant ModelloSettimana::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_righe.size())
        return {};
    const RigaSettimana& r = m_righe.at(index.row());
    const int c = index.column();
    if (c == 0) {
        if (role == Qt::DisplayRole)
            return r.ora;
        if (role == Qt::BackgroundRole)
            return fasciaOra(r.ora);
        return {};
    }
    if (c == 8)
        return role == Qt::DisplayRole ? QVariant(QString::number(r.prg)) : QVariant();
    const CellaSettimana& g = r.giorni[size_t(c - 1)];
    // A cell with cliente 0 is free: it shows a single blank and has no text colour.
    switch (role) {
    case Qt::DisplayRole:
        return g.cliente != 0 ? g.testo : QStringLiteral(" ");
    case Qt::ForegroundRole:
        return g.cliente != 0 ? ColoreDaNumero(g.colore) : QVariant();
    // Precedence runs from the "#" state or held appointment, to an appointment with a colour, to
    // the weekend shades. An appointment whose colour is 0 falls through and looks like its day's
    // background.
    case Qt::BackgroundRole:
        if (g.cliente != 0
            && (g.stato.trimmed() == QLatin1String("#")
                || (g.cliente == m_tenuto.cliente && g.apData == m_tenuto.data
                    && g.azione.trimmed() == m_tenuto.azione.trimmed())))
            return ColoreDaNumero(0xC0E0C0);
        if (g.cliente != 0 && g.colore > 0)
            return ColoreDaNumero(0xEAEAEF);
        {
            // The weekday is worked out from the date and not from the column number, so the
            // shading stays right whichever weekday the week starts on. Qt counts Monday as 1,
            // hence 6 and 7 for the weekend.
            const int giorno = dateFromDayNumber(m_primoGiorno + c - 1).dayOfWeek();
            if (giorno == 7)
                return ColoreDaNumero(0xEFF3FB);
            if (giorno == 6)
                return ColoreDaNumero(0xF9F8F2);
        }
        return {};
    }
    return {};
}

// Day headings carry the loaded week's titles, and the column of the agenda date gets a different
// text colour from the other six.
QVariant ModelloSettimana::headerData(int section, Qt::Orientation o, int role) const
{
    if (o != Qt::Horizontal)
        return QAbstractTableModel::headerData(section, o, role);
    if (role == Qt::DisplayRole) {
        if (section == 0)
            return QStringLiteral("ORA");
        if (section == 8)
            return QStringLiteral("prg");
        if (section >= 1 && section <= 7)
            return m_primoGiorno > 0 ? TitoloGiornoSettimana(m_primoGiorno, section - 1)
                                     : QString::fromLatin1(kGiorniProgetto[section - 1]);
    }
    if (role == Qt::ForegroundRole && section >= 1 && section <= 7)
        return ColoreDaNumero(section == m_colonnaData ? 0xC0 : 0x800000);
    return {};
}

// Rows, first day and marked column change inside one reset, so the view does not paint new rows
// under the old week's headings.
void ModelloSettimana::imposta(QVector<RigaSettimana> righe, int primoGiorno, int colonnaData)
{
    beginResetModel();
    m_righe = std::move(righe);
    m_primoGiorno = primoGiorno;
    m_colonnaData = colonnaData;
    endResetModel();
}

// ---- GAgenda ------------------------------------------------------------------------------------

GAgenda::GAgenda(QWidget* parent) : QDialog(parent)
{
    // The widgets must exist before carica, which fills the lists and menus, sets the date boxes
    // and loads a view.
    costruisci();
    carica();
}

GAgenda::~GAgenda() = default;

// Creates the controls and connects them, with positions given in twips. It reads no appointments;
// carica does that. The event filter is installed on the date boxes and the date list, as their
// keys and focus changes are handled in eventFilter.
void GAgenda::costruisci()
{
    setObjectName(kNome);
    setWindowTitle(QStringLiteral("Gestione degli Appuntamenti ai Clienti"));
    setSizeGripEnabled(true);
    m_pctAgenda = new QWidget(this);
    m_pctAgenda->setObjectName(QStringLiteral("pctAgenda"));
    // Boxes are numbered from 1 for day, month and year, so slot 0 of m_txt stays unused. Left
    // edges come out at 60, 400 and 740; the year box ends at 1300, just before the label at 1360.
    for (int n = 1; n <= 3; ++n) {
        auto* t = new QLineEdit(m_pctAgenda);
        t->setObjectName(QStringLiteral("Txt(%1)").arg(n));
        t->setMaxLength(n == 3 ? 4 : 2);
        MuoviTwips(t, 60 + (n - 1) * 340, 60, n == 3 ? 560 : 330, 315);
        CampoEdit::Opzioni op;
        op.invioAvanza = true;
        CampoEdit::installa(t, TipoCampo::Cifre, op);
        t->installEventFilter(this);
        m_txt[size_t(n)] = t;
    }
    m_label1 = new QLabel(m_pctAgenda);
    m_label1->setObjectName(QStringLiteral("Label1"));
    // The day's name right of the year box, clear of it.
    MuoviTwips(m_label1, 1360, 75, 1060, 285);
    m_cmbOre = new QComboBox(m_pctAgenda);
    m_cmbOre->setObjectName(QStringLiteral("cmbOre"));
    MuoviTwips(m_cmbOre, 2440, 60, 900, 315);
    auto pulsante = [this](const QString& nome, const QString& testo, int left, int width) {
        auto* b = new QPushButton(testo, m_pctAgenda);
        b->setObjectName(nome);
        b->setAutoDefault(false);
        MuoviTwips(b, left, 45, width, 345);
        return b;
    };
    // gdtData carries the date both ways: the calendar starts from the agenda's date and its
    // result is read back from the same field. A value of 0 or less leaves the agenda untouched.
    connect(pulsante(QStringLiteral("cmdData"), QStringLiteral(">"), 3400, 360), &QPushButton::clicked, this, [this] {
        Sessione& s = sessione();
        s.gdtData = dayNumber(QDate::fromString(DataImpostata(), QStringLiteral("dd/MM/yyyy")));
        Datario::mostra(this);
        if (s.gdtData <= 0)
            return;
        // Resetting the bar would fire HScroll1_Change and reload the agenda once for nothing, so
        // the handler is muted. The bar must return to 0 because gdtData is now the new base.
        m_aggiornamento = true;
        m_scroll->setValue(0);
        m_aggiornamento = false;
        ImpostaData(s.gdtData);
        AggiornaAgenda();
    });
    connect(pulsante(QStringLiteral("cmdOggi"), QStringLiteral("&OGGI"), 3820, 900), &QPushButton::clicked, this,
            [this] { cmdOggi_Click(); });
    m_scroll = new QScrollBar(Qt::Horizontal, m_pctAgenda);
    m_scroll->setObjectName(QStringLiteral("HScroll1"));
    // The value is an offset in days from gdtData, so the bar reaches thirty days either way.
    m_scroll->setRange(-30, 30);
    MuoviTwips(m_scroll, 4780, 75, 740, 285);
    connect(m_scroll, &QScrollBar::valueChanged, this, [this](int v) { HScroll1_Change(v); });
    m_cmbDate = new QComboBox(m_pctAgenda);
    m_cmbDate->setObjectName(QStringLiteral("cmbDate"));
    MuoviTwips(m_cmbDate, 6640, 60, 1300, 315);
    m_cmbDate->installEventFilter(this);
    connect(m_cmbDate, &QComboBox::activated, this, [this] { cmbDate_Click(); });
    m_cmdWekDay = pulsante(QStringLiteral("cmdWekDay"), QStringLiteral("&DAY"), 8000, 900);
    connect(m_cmdWekDay, &QPushButton::clicked, this, [this] { cmdWekDay_Click(); });
    m_chkWeekEnd = new QCheckBox(QStringLiteral("Esponi Sabato e Domenica"), m_pctAgenda);
    m_chkWeekEnd->setObjectName(QStringLiteral("chkWeekEnd"));
    MuoviTwips(m_chkWeekEnd, 8960, 75, 2500, 285);
    connect(m_chkWeekEnd, &QCheckBox::stateChanged, this, [this] {
        if (!m_aggiornamento)
            AggiornaAgenda();
    });
    auto* uscita = pulsante(QStringLiteral("cmdBase(0)"), QStringLiteral("&USCITA"), 11740, 1000);
    connect(uscita, &QPushButton::clicked, this, [this] { accept(); });

    // The edit panel's lists, filled here as the window loads.
    for (auto [combo, nome] : {std::pair{&m_cbDurata, "cbDurata"}, std::pair{&m_cmbStato, "cmbStato"},
                               std::pair{&m_cmbAllarm, "cmbAllarm"}}) {
        *combo = new QComboBox(this);
        (*combo)->setObjectName(QString::fromLatin1(nome));
        (*combo)->hide();
    }
    m_muABase = new QMenu(this);
    m_muABase->setObjectName(QStringLiteral("MuA_Base"));
    m_muAExtra = new QMenu(this);
    m_muAExtra->setObjectName(QStringLiteral("MuA_Extra"));
    QAction* memo = m_muAExtra->addAction(QStringLiteral("&Memorizza data"));
    memo->setObjectName(QStringLiteral("Mue_memo"));
    connect(memo, &QAction::triggered, this, [this] { MemorizzaData(); });

    auto* giorno = new Griglia(m_pctAgenda);
    giorno->setOrdinamentoAutomatico(false);
    m_giorno = giorno;
    m_giorno->setObjectName(QStringLiteral("tdbgAgenda"));
    m_modelloGiorno = new ModelloGiorno(this);
    m_giorno->setModel(m_modelloGiorno);
    m_giorno->verticalHeader()->hide();
    m_giorno->verticalHeader()->setDefaultSectionSize(twipsToPx(255));
    m_giorno->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                              | QAbstractItemView::AnyKeyPressed);
    for (int c = 0; c < NumeroColonneGiorno; ++c)
        giorno->setLarghezzaTwips(c, kLarghezzeGiorno[c]);
    // These columns are hidden but stay in the model.
    for (int c : {GgCodice, GgColore, GgPrg})
        m_giorno->setColumnHidden(c, true);
    m_settimana = new QTableView(m_pctAgenda);
    m_settimana->setObjectName(QStringLiteral("tdbgWeek"));
    m_modelloSettimana = new ModelloSettimana(this);
    m_settimana->setModel(m_modelloSettimana);
    m_settimana->verticalHeader()->hide();
    m_settimana->verticalHeader()->setDefaultSectionSize(twipsToPx(255));
    m_settimana->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_settimana->setColumnHidden(8, true);
    m_settimana->setColumnWidth(0, twipsToPx(600));
    connect(m_giorno, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& i) { DoppioClickGiorno(i.row(), i.column()); });
    connect(m_settimana, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& i) { DoppioClickSettimana(i.row(), i.column()); });
    costruisciGestione();
    costruisciExtra();
    costruisciAppunti();
    ImpostaDimensioniProgetto(this, 12800, 7600);
    resize(twipsToPx(12800), twipsToPx(7600));
}

// Loads the opening state in a fixed order: session values, table, date, lists, saved settings,
// then the first view. The early return leaves m_pronta false, and exec then refuses to run the
// window.
void GAgenda::carica()
{
    RipristinaFinestra(this, true);
    Sessione& s = sessione();
    s.gyRicalcola = 0;
    m_periodo.imposta(kPeriodoDataSemplice);
    // Kept so that done can put the opener's client back, whatever was selected in the meantime.
    m_clienteIniziale = s.glCliCodice;
    if (!ApriTabellaAppuntamenti()) {
        // The period option was already changed above, and done skips its own restore for a window
        // that is not ready, so it is given back here.
        m_periodo.riprendi();
        return;
    }
    // This caption also selects the week view, see vistaSettimana, so it must be set before the
    // first AggiornaAgenda.
    m_cmdWekDay->setText(QStringLiteral("&DAY"));
    // The cast holds because costruisci created m_giorno as a Griglia and stored it under the base
    // type.
    kit::collegaGriglia(static_cast<Griglia*>(m_giorno), QStringLiteral("tdbgAgenda"));
    s.gdtData = s.glDataDa > 0 ? s.glDataDa : dayNumber(oggi());
    ImpostaData(s.gdtData);
    // Comparing the times as text works because they are zero-padded to a fixed length, so text
    // order equals time order.
    for (QString ora = QStringLiteral("08:00"); ora <= QStringLiteral("23:00"); ora = ProssimaOra(ora))
        m_cmbOre->addItem(ora);
    // Sixteen half-hour steps, from 0.5 up to 8.
    for (int d = 1; d <= 16; ++d)
        m_cbDurata->addItem(formatNumber(d * 0.5, QStringLiteral("0.0")));
    // Index of the last state entry. It starts at -1 so the first state becomes 0, and it stays at
    // -1 when the table has no rows to offer.
    m_ultimoStato = -1;
    QSqlQuery q = db().query(QStringLiteral("SELECT Codice, Descrizione FROM tabStatiApp ORDER BY Codice"));
    while (q.next()) {
        // "#" marks highlighted rows in the grids and is not offered as a choice. Skipping it
        // before the counter moves keeps the list positions and the Mua_Stato numbers aligned and
        // without gaps.
        const QString codice = q.value(0).toString();
        if (codice == QLatin1String("#"))
            continue;
        ++m_ultimoStato;
        const QString testo = codice + QLatin1Char('=') + q.value(1).toString();
        m_cmbStato->addItem(testo);
        QAction* a = m_muABase->addAction(QLatin1Char('&') + testo);
        a->setObjectName(QStringLiteral("Mua_Stato(%1)").arg(m_ultimoStato));
        a->setCheckable(true);
    }
    m_muABase->addSeparator()->setObjectName(QStringLiteral("MuA_f1"));
    QAction* memo = m_muABase->addAction(QStringLiteral("&Memorizza data"));
    memo->setObjectName(QStringLiteral("Mua_memo"));
    connect(memo, &QAction::triggered, this, [this] { MemorizzaData(); });
    m_muABase->addSeparator()->setObjectName(QStringLiteral("ff0"));
    m_muABase->addAction(QStringLiteral("Chiudi Menu"))->setObjectName(QStringLiteral("MuA_Fine0"));
    // Nothing is picked yet: the entries on an appointment stay out.
    AggiornaAppunti();
    NascondiVociRiga();
    m_cmbAllarm->addItems({QStringLiteral("minuti"), QStringLiteral("ore"), QStringLiteral("giorni")});
    // Ticking the weekend box from the saved setting would trigger a refresh of its own; it is
    // muted so that the view loads once, at the AggiornaAgenda below.
    m_aggiornamento = true;
    m_cmbDate->clear();
    // Entry 0 is a blank that stands for no choice. Stored dates start at 1, which is why the
    // loops over this list start there and deletion refuses index 0.
    m_cmbDate->addItem(QStringLiteral(" "));
    const QString ini = percorsi().gsFileIni;
    // Splitting an empty setting still gives one empty piece, so blanks are dropped here.
    for (const QString& d : LeggiDatePreferite(ini, kSezione, QStringLiteral("DATE")).split(QLatin1Char('|')))
        if (!d.trimmed().isEmpty())
            m_cmbDate->addItem(d.trimmed());
    m_cmbDate->setCurrentIndex(0);
    m_cmbDate->setVisible(m_cmbDate->count() > 1);
    m_chkWeekEnd->setChecked(ValoreMemorizzato(LeggiIni(ini, kSezione, QStringLiteral("SABADOME"))) > 0);
    m_aggiornamento = false;
    AggiornaAgenda();
    m_giorno->hide();
    m_settimana->show();
    m_chkWeekEnd->show();
    // Set last, once everything is loaded; done relies on it to know that there is a state worth
    // saving.
    m_pronta = true;
}

// The button's caption is the record of the current view: it names the view a click would switch
// to, so "&DAY" means the week is showing. Changing the caption's text means changing this test as
// well.
bool GAgenda::vistaSettimana() const
{
    return m_cmdWekDay->text() == QLatin1String("&DAY");
}

// Accepts one- or two-digit days and months and returns them padded: 5, 3 and 2024 give
// "05/03/2024". Anything that is not a real date gives today, so callers can parse the result
// again without checking it.
QString GAgenda::DataImpostata() const
{
    const QDate d = QDate::fromString(Txt(1)->text().trimmed() + QLatin1Char('/') + Txt(2)->text().trimmed()
                                          + QLatin1Char('/') + Txt(3)->text().trimmed(),
                                      QStringLiteral("d/M/yyyy"));
    return (d.isValid() ? d : oggi()).toString(QStringLiteral("dd/MM/yyyy"));
}

QString GAgenda::DataOraImpostata() const
{
    const QString ora = m_cmbOre->currentText().trimmed();
    return DataImpostata() + QLatin1Char(' ') + (ora.isEmpty() ? QStringLiteral("08:00") : ora);
}

// Writes the boxes without reloading, so the caller follows with AggiornaAgenda. m_aggiornamento
// is a plain flag and not a counter: it is false on return, so code that needs it raised must set
// it after this call.
void GAgenda::ImpostaData(double giorno)
{
    const QDate d = dateFromDayNumber(giorno);
    m_aggiornamento = true;
    Txt(1)->setText(d.toString(QStringLiteral("dd")));
    Txt(2)->setText(d.toString(QStringLiteral("MM")));
    Txt(3)->setText(d.toString(QStringLiteral("yyyy")));
    m_aggiornamento = false;
}

void GAgenda::SelezionaOra(const QString& ora)
{
    for (int i = 0; i < m_cmbOre->count(); ++i) {
        const QString t = m_cmbOre->itemText(i);
        // Hours and minutes are compared apart from the separator, so "08.30" finds "08:30". With
        // no match the first slot is selected.
        if (t.size() == 5 && t.left(2) == ora.left(2) && t.right(2) == ora.right(2)) {
            m_cmbOre->setCurrentIndex(i);
            return;
        }
    }
    m_cmbOre->setCurrentIndex(0);
}

// The common path after a change of date. The first day of the week must be set before the columns
// and the week load, which both read it. It is also updated in day view, so a later switch to the
// week starts from the right one.
void GAgenda::AggiornaAgenda()
{
    const int d = int(dayNumber(QDate::fromString(DataImpostata(), QStringLiteral("dd/MM/yyyy"))));
    m_primoGiorno = PrimoGiornoSettimana(d);
    NomeGiorno(m_label1, dateFromDayNumber(d));
    ImpostaColonneSettimana();
    TitoliSettimana();
    if (vistaSettimana())
        CaricaSettimana();
    else
        CaricaGiorno();
    CaricaElencoExtra(0);
    CaricaElencoExtra(1);
}

void GAgenda::CaricaGiorno()
{
    BusyCursor attesa;
    const int d = int(dayNumber(QDate::fromString(DataImpostata(), QStringLiteral("dd/MM/yyyy"))));
    try {
        // The qualifier is needed: inside the class the plain name would find this method and not
        // the function that reads the day. If that throws, imposta is not reached and the previous
        // rows stay on screen.
        m_modelloGiorno->imposta(vestra::CaricaGiorno(d, &m_istruzioni));
    } catch (const ErroreDati& e) {
        // The busy cursor is released first so that it does not stay on over the message box.
        attesa.release();
        MsgBox(e.testo(), vbOKOnly + vbCritical, QCoreApplication::applicationName().toUpper());
    }
}

void GAgenda::CaricaSettimana()
{
    BusyCursor attesa;
    const int d = int(dayNumber(QDate::fromString(DataImpostata(), QStringLiteral("dd/MM/yyyy"))));
    try {
        // The last argument is the agenda date's column counted from 1: a date two days after the
        // first day of the week gives 3.
        m_modelloSettimana->imposta(vestra::CaricaSettimana(m_primoGiorno, &m_istruzioni), m_primoGiorno,
                                    d - m_primoGiorno + 1);
    } catch (const ErroreDati& e) {
        attesa.release();
        MsgBox(e.testo(), vbOKOnly + vbCritical, QCoreApplication::applicationName().toUpper());
    }
}

// Shares the grid's width among the visible days, after taking off the scroll bar, the frame, the
// hour column and a margin of 80 twips. It needs m_primoGiorno to know which columns are weekend
// days and the grid's current size, so it runs again on each resize.
void GAgenda::ImpostaColonneSettimana()
{
    // The grid's own width: its viewport is laid out only once shown.
    const int w = pxToTwips(m_settimana->width() - m_settimana->verticalScrollBar()->sizeHint().width()
                            - 2 * m_settimana->frameWidth())
                  - pxToTwips(m_settimana->columnWidth(0)) - 80;
    const bool fine = m_chkWeekEnd->isChecked();
    // A window too narrow gives a negative width, which is raised to 0 before the days are sized.
    m_larghezzaGiorno = LarghezzaGiornoSettimana(std::max(0, w), fine);
    for (int c = 1; c <= 7; ++c) {
        const int giorno = dateFromDayNumber(m_primoGiorno + c - 1).dayOfWeek();
        m_settimana->setColumnHidden(c, giorno >= 6 && !fine);
        m_settimana->setColumnWidth(c, twipsToPx(m_larghezzaGiorno));
    }
}

void GAgenda::TitoliSettimana()
{
    // The headings come from the model, on the week of the last refresh.
    m_settimana->horizontalHeader()->viewport()->update();
}

void GAgenda::cmdOggi_Click()
{
    Sessione& s = sessione();
    s.gdtData = dayNumber(oggi());
    ImpostaData(s.gdtData);
    SelezionaOra(OraCorrente(adesso().time()));
    m_aggiornamento = true;
    m_scroll->setValue(0);
    m_aggiornamento = false;
    AggiornaAgenda();
}

// Loads the target view before showing it. Nothing else is recomputed, as AggiornaAgenda keeps the
// date and first day current in either view. The caption must change with the visible grid,
// because later refreshes choose their load by it.
void GAgenda::cmdWekDay_Click()
{
    if (!vistaSettimana()) {
        TitoliSettimana();
        CaricaSettimana();
        m_cmdWekDay->setText(QStringLiteral("&DAY"));
        m_giorno->hide();
        m_settimana->show();
        m_chkWeekEnd->show();
    } else {
        CaricaGiorno();
        m_cmdWekDay->setText(QStringLiteral("&WEEK"));
        m_giorno->show();
        m_settimana->hide();
        m_chkWeekEnd->hide();
    }
    // A pending paste keeps the weekend box hidden.
    AggiornaAppunti();
}

void GAgenda::HScroll1_Change(int valore)
{
    if (m_aggiornamento)
        return;
    // The offset is added to gdtData and not to the date in the boxes, so repeated moves do not
    // add up: from the 10th, a value of -2 and then -3 gives the 8th and then the 7th.
    ImpostaData(sessione().gdtData + valore);
    AggiornaAgenda();
}

void GAgenda::cmbDate_Click()
{
    if (m_aggiornamento)
        return;
    const QDate d = QDate::fromString(m_cmbDate->currentText().trimmed(), QStringLiteral("dd/MM/yyyy"));
    // The blank first entry ends here and leaves the agenda where it is.
    if (!d.isValid())
        return;
    ImpostaData(dayNumber(d));
    AggiornaAgenda();
}

// Removes the date from the list alone; the settings file is rewritten when the window closes.
void GAgenda::cmbDate_Delete()
{
    const QString testo = m_cmbDate->currentText().trimmed();
    if (!QDate::fromString(testo, QStringLiteral("dd/MM/yyyy")).isValid() || m_cmbDate->currentIndex() <= 0)
        return;
    if (MsgBox(QStringLiteral("Confermi la cancellazione della data  '") + testo + QLatin1Char('\''),
               vbYesNo + vbQuestion, QStringLiteral("CANCELLAZIONE DATA"))
        == vbYes)
        m_cmbDate->removeItem(m_cmbDate->currentIndex());
}

// Inserts the agenda date in front of the first later one, which keeps a sorted list sorted. With
// 05/01 and 20/01 of one year at positions 1 and 2, 10/01 goes in at 2. A date already listed
// changes nothing.
void GAgenda::MemorizzaData()
{
    const QString testo = DataImpostata();
    const double d = dayNumber(QDate::fromString(testo, QStringLiteral("dd/MM/yyyy")));
    int indice = m_cmbDate->count();
    for (int i = 1; i < m_cmbDate->count(); ++i) {
        const double x = dayNumber(QDate::fromString(m_cmbDate->itemText(i).trimmed(), QStringLiteral("dd/MM/yyyy")));
        if (x == d)
            return;
        if (x > d) {
            indice = i;
            break;
        }
    }
    m_aggiornamento = true;
    m_cmbDate->insertItem(indice, testo);
    m_cmbDate->setCurrentIndex(indice);
    m_aggiornamento = false;
    m_cmbDate->show();
}

// Handles keys, focus and clicks for the widgets that have this filter. Returning true consumes
// the event; the cases that break go on to the base class.
bool GAgenda::eventFilter(QObject* o, QEvent* e)
{
    // n is the number of the box that got the event, or 0 for another widget. Slots can still be
    // null while the window is being built, hence the first test.
    int n = 0;
    for (int i = 1; i <= 11; ++i)
        if (m_txt[size_t(i)] && o == m_txt[size_t(i)])
            n = i;
    switch (e->type()) {
    case QEvent::KeyPress: {
        auto* k = static_cast<QKeyEvent*>(e);
        if (o == m_cmbDate && k->key() == Qt::Key_Delete) {
            cmbDate_Delete();
            return true;
        }
        if (o == m_griglia2 && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
            ScegliAzione(m_griglia2->currentIndex().row());
            return true;
        }
        if (k->key() == Qt::Key_F2 && m_pctGest->isVisible()) {
            UscitaGestione();
            return true;
        }
        // From box 6 on, F4 opens the code search and Enter is turned into a Tab. The date boxes
        // get their Enter handling from the options set in costruisci.
        if (n >= 6) {
            if (k->key() == Qt::Key_F4) {
                CercaCodice(n);
                return true;
            }
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
                InviaTab(m_txt[size_t(n)]);
                return true;
            }
        }
        break;
    }
    case QEvent::FocusIn:
        if (n > 0 && !m_premutoConMouse && CambioFuocoVero(o, e)) {
            m_campo = n;
            // Remembered so that leaving a date box can tell whether its text was changed.
            m_testoIngresso = m_txt[size_t(n)]->text().trimmed();
        }
        break;
    case QEvent::FocusOut:
        if (o == m_griglia2) {
            // Leaving the picker's list closes the picker, unless the focus
            // stays in it (its buttons) or a dialog or menu took it.
            QWidget* nuovo = QApplication::focusWidget();
            if (CambioFuocoVero(o, e) && !(nuovo && m_pctAzioni->isAncestorOf(nuovo)))
                m_pctAzioni->hide();
            break;
        }
        if (n == 0)
            break;
        m_campo = 0;
        // A one-time pass: while the flag is set, entering a box is not recorded, and the next
        // departure clears it and skips the checks.
        if (m_premutoConMouse) {
            m_premutoConMouse = false;
            break;
        }
        if (m_aggiornamento)
            break;
        // A click on a panel button has given it the focus before the box
        // hears it is left: the box is left unchecked, the button's own
        // work checks what it needs (the confirm every box, the exit none).
        if (static_cast<QFocusEvent*>(e)->reason() == Qt::MouseFocusReason)
            if (QWidget* verso = QApplication::focusWidget();
                verso && m_pctGest->isAncestorOf(verso) && verso->objectName().startsWith(QLatin1String("cmdCli(")))
                break;
        if (n >= 6 && n <= 8 && m_pctGest->isVisible()) {
            // Raised during the check so that a box losing focus meanwhile does not start another
            // check.
            m_aggiornamento = true;
            const int errore = ControllaCampo(n);
            m_aggiornamento = false;
            if (errore > 0) {
                // Showing the message moves the focus, which must not be taken for the user
                // leaving a box. The flag is lowered before setFocus, so the return to the faulty
                // box is recorded normally.
                m_premutoConMouse = true;
                const int f = MostraErrore(errore);
                m_premutoConMouse = false;
                // MostraErrore chooses the box to return to, which need not be the one just left.
                Txt(f)->setFocus();
            }
        } else if (n <= 3 && m_txt[size_t(n)]->text().trimmed() != m_testoIngresso
                   && QDate::fromString(Txt(1)->text().trimmed() + QLatin1Char('/') + Txt(2)->text().trimmed()
                                            + QLatin1Char('/') + Txt(3)->text().trimmed(),
                                        QStringLiteral("d/M/yyyy"))
                          .isValid()) {
            // A changed and valid date becomes the new base, so the bar goes back to 0. Incomplete
            // dates do not get here: the agenda stays as it was while the user is still moving
            // between day, month and year.
            sessione().gdtData = dayNumber(QDate::fromString(DataImpostata(), QStringLiteral("dd/MM/yyyy")));
            m_aggiornamento = true;
            m_scroll->setValue(0);
            m_aggiornamento = false;
            AggiornaAgenda();
        }
        break;
    case QEvent::MouseButtonDblClick:
        if (n == 6 || n == 8) {
            CercaCodice(n);
            return true;
        }
        break;
    case QEvent::MouseButtonPress:
        if (o == m_lbDocumento) {
            ApriDocumento();
            return true;
        }
        break;
    default:
        break;
    }
    return QDialog::eventFilter(o, e);
}

void GAgenda::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    // A minimised window has no useful size to lay the grids out in.
    if (isMinimized())
        return;
    int larghezza = 9640, altezza = 6480;
    ImponiDimensioniMinime(this, larghezza, altezza);
    m_pctAgenda->setGeometry(0, 0, width(), height());
    // The grids are placed first, because the column widths below are worked out from the week
    // grid's new width.
    DisponiVista();
    ImpostaColonneSettimana();
    DisponiElenchiExtra();
}

int GAgenda::exec()
{
    if (!m_pronta)
        return QDialog::Rejected;
    return QDialog::exec();
}

// Qt routes accept, reject and the close button of a visible dialog through here, so one place
// saves the window, the dates and the weekend setting and restores the session. A window that
// failed to load skips all this and leaves the saved settings alone.
void GAgenda::done(int r)
{
    if (m_pronta) {
        Sessione& s = sessione();
        SalvaFinestra(this);
        m_periodo.riprendi();
        QStringList date;
        // Starts after the blank entry and drops text that is not a date, so what is written can
        // be parsed when it is read back.
        for (int i = 1; i < m_cmbDate->count(); ++i)
            if (QDate::fromString(m_cmbDate->itemText(i).trimmed(), QStringLiteral("dd/MM/yyyy")).isValid())
                date << m_cmbDate->itemText(i).trimmed();
        const QString ini = percorsi().gsFileIni;
        ScriviDatePreferite(ini, date, kSezione, QStringLiteral("DATE"));
        ScriviIni(ini, kSezione, QStringLiteral("SABADOME"), m_chkWeekEnd->isChecked() ? QStringLiteral("1")
                                                                                       : QStringLiteral("0"));
        // Whichever way it closes, the opener finds its client again.
        s.glCliCodice = m_clienteIniziale;
    }
    QDialog::done(r);
}

// Installs the function that opens the agenda from the menus. It returns false if loading failed
// and true once the window has been shown and closed, whatever the dialog's result. The window
// lives on the stack, so it is gone when the call returns.
void registraGAgenda()
{
    menuHooks().apriAgenda = [](QWidget* opener) {
        GAgenda w(opener ? opener->window() : nullptr);
        if (!w.pronta())
            return false;
        w.exec();
        return true;
    };
}

} // namespace vestra
