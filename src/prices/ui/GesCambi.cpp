/*
 * Shows the currencies with their rates against the euro on one day, lets them be typed and stores
 * them, or serves as a picker of one currency. The rows live in the grid's model: CaricaValute
 * fills them, then CaricaCambiAllaData writes into them the rates of the day held in the three
 * date fields, so the two run in that order. Focus events of the fields drive the date check and
 * the reload, while Conferma stores the rows under the day last loaded. Since focus also moves
 * when code or a closing window moves it, m_occupato, m_uscita, m_erroreData and m_rifiutato tell
 * the handlers which changes to leave alone.
 */
#include "prices/ui/GesCambi.h"

#include <algorithm>

#include <QApplication>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolButton>

#include "core/Sessione.h"
#include "core/StatoCore.h"
#include "core/ui/Geometria.h"
#include "core/ui/MenuHooks.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/EditFields.h"
#include "platform/util/CifraDigitata.h"
#include "platform/ui/Griglia.h"
#include "platform/ui/MsgBox.h"
#include "platform/util/DayNumber.h"
#include "platform/util/Format.h"
#include "platform/util/Orologio.h"
#include "prices/ui/AggNazioni.h"
#include "prices/ui/CellaRifiutata.h"
#include "prices/ui/ModelloCambi.h"
#include "prices/ui/FinestreStorici.h"
#include "services/ui/Datario.h"
#include "services/ui/EsportaCsv.h"

namespace vestra {

namespace {

constexpr int kLarghezzaMinima = 6600;
constexpr int kAltezzaMinima = 4300;

QString titoloProgramma()
{
    return QCoreApplication::applicationName().toUpper();
}

// The rate cell takes at most 11 characters, selected whole on entry, and
// only what can be part of a number. What it is given is read by the row
// (ScriviRapporto): a refused rate leaves the row as it was.
class EditorRapporto : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The base class builds the editor and a line edit gets the limit and the key filter. The
    // const_cast is needed because this method is const while installEventFilter takes a non-const
    // object.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& o, const QModelIndex& i) const override
    {
        QWidget* w = QStyledItemDelegate::createEditor(parent, o, i);
        if (auto* e = qobject_cast<QLineEdit*>(w)) {
            e->setMaxLength(11);
            e->installEventFilter(const_cast<EditorRapporto*>(this));
        }
        return w;
    }
    // The limit is raised before the base class writes the text, since a line edit cuts what
    // exceeds its maximum: a rate of 14 characters gets a limit of 14, one of 6 keeps 11.
    void setEditorData(QWidget* w, const QModelIndex& i) const override
    {
        // The rate shown whole: a cut one would be read back as another.
        if (auto* e = qobject_cast<QLineEdit*>(w))
            e->setMaxLength(std::max(11, int(i.data(Qt::EditRole).toString().size())));
        QStyledItemDelegate::setEditorData(w, i);
        if (auto* e = qobject_cast<QLineEdit*>(w))
            e->selectAll();
    }
protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            // SoloNumeroDecimale changes codice in place: 0 means the key is swallowed, another
            // character is inserted instead of the one typed, and an unchanged code goes on to the
            // base class. Keys with Ctrl skip the test, so editing shortcuts still work.
            int codice = CodiceCarattere(k);
            if (codice > 0 && !(k->modifiers() & Qt::ControlModifier)) {
                const int prima = codice;
                // Rates are shown with the decimal comma.
                SoloNumeroDecimale(codice, QLatin1Char(','), DaTastierino(k));
                if (codice == 0)
                    return true;
                if (codice != prima) {
                    static_cast<QLineEdit*>(o)->insert(QString(QChar(codice)));
                    return true;
                }
            }
        }
        return QStyledItemDelegate::eventFilter(o, e);
    }
};

} // namespace

// The widgets must exist before anything else here runs, and the date must be in its fields before
// the rates are loaded, as CaricaCambiAllaData reads it from there.
GesCambi::GesCambi(int modo, int dataRiferimento, bool solaLettura, QWidget* parent)
    : QDialog(parent), m_modo(modo), m_solaLettura(solaLettura)
{
    setObjectName(QStringLiteral("GesCambi"));
    costruisci();
    // Held up until the loads are done, so that filling the date fields does not push the focus
    // from one to the next.
    m_occupato = true;
    ImpostaDimensioniProgetto(this, 7400, 5200);
    RipristinaFinestra(this, true);
    if (m_solaLettura) {
        m_modello->setBloccato(true);
        m_cmdRp[1]->setEnabled(false);
    }
    setWindowTitle(m_modo == kCambiDatati ? QStringLiteral("Valute extraEURO: Gestione rapporti rispetto un EURO")
                                          : QStringLiteral("Ricerca valute generiche"));
    // A day number that gives no valid date falls back to today.
    QDate d = dateFromDayNumber(dataRiferimento);
    if (!d.isValid())
        d = oggi();
    scriviData(d);
    // In search mode the date fields start disabled; frecciaIndietro enables them.
    for (int i = 1; i <= 3; ++i)
        m_txt[size_t(i)]->setEnabled(m_modo != kCambiRicerca);
    CaricaValute();
    CaricaCambiAllaData();
    m_occupato = false;
    // Put off to the event loop, which exec() starts after the constructor has returned; until
    // then the window is not shown. With the grid as context the call is dropped if the grid is
    // gone.
    if (m_modo == kCambiRicerca)
        QTimer::singleShot(0, m_griglia, [this] { m_griglia->setFocus(Qt::OtherFocusReason); });
}

GesCambi::~GesCambi()
{
    // Hiding the dialog on its way out moves the focus off a cell still open,
    // and the grid commits it: by then the window is no longer there to tell.
    m_modello->rapportoRifiutato = nullptr;
}

const QVector<RigaCambio>& GesCambi::righe() const
{
    return m_modello->righe();
}

// Runs modally and returns once the window is closed. The dialog's result is not passed on: a
// picker's caller finds the chosen code in statoCore().gsCodiceScelto, written by scegliRiga.
void GesCambi::apri(QWidget* opener, int modo, int dataRiferimento, bool solaLettura)
{
    GesCambi w(modo, dataRiferimento, solaLettura, opener ? opener->window() : nullptr);
    w.exec();
}

void GesCambi::costruisci()
{
    auto* radice = new QGridLayout(this);
    radice->setContentsMargins(6, 6, 6, 6);
    auto* riga = new QHBoxLayout;
    auto* etichetta = new QLabel(QStringLiteral("Valute del"), this);
    etichetta->setObjectName(QStringLiteral("Label1(4)"));
    riga->addWidget(etichetta);
    // Indexed by field number, 1 day, 2 month, 3 year, as m_txt is; entry 0 is a filler. The same
    // numbers serve as m_campoAttivo and as error codes.
    const int lunghezze[4] = {0, 2, 2, 4};
    QFont fisso(QStringLiteral("Monospace"));
    fisso.setStyleHint(QFont::TypeWriter);
    fisso.setPointSize(font().pointSize());
    for (int i = 1; i <= 3; ++i) {
        auto* t = new QLineEdit(this);
        t->setObjectName(QStringLiteral("Txt(%1)").arg(i));
        t->setFont(fisso);
        t->setMaxLength(lunghezze[i]);
        // Room for one digit more than the field takes, plus 12 pixels: the year gets five digit
        // widths and 12.
        t->setFixedWidth(QFontMetrics(fisso).horizontalAdvance(QLatin1Char('0')) * (lunghezze[i] + 1) + 12);
        t->installEventFilter(this);
        connect(t, &QLineEdit::textChanged, this, [this, t] {
            // A full field passes the focus on, when the user is in it.
            if (!m_occupato && t->hasFocus())
                AvanzaCampoPieno(t);
        });
        m_txt[size_t(i)] = t;
        riga->addWidget(t);
    }
    m_cmdData = new QPushButton(QStringLiteral("..."), this);
    m_cmdData->setObjectName(QStringLiteral("cmdData"));
    // Without focus of its own, the button leaves the caret in the date field when clicked, so
    // campoUscito does not run on a date still being typed. The arrows and the export button do
    // the same.
    m_cmdData->setFocusPolicy(Qt::NoFocus);
    m_cmdData->setAutoDefault(false);
    m_cmdData->setToolTip(QStringLiteral("Calendario"));
    m_cmdData->setFixedWidth(m_cmdData->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 16);
    riga->addWidget(m_cmdData);
    auto* pct = new QWidget(this);
    pct->setObjectName(QStringLiteral("pctUpDw"));
    auto* r = new QHBoxLayout(pct);
    r->setContentsMargins(0, 0, 0, 0);
    r->setSpacing(1);
    m_imgDown = new QToolButton(pct);
    m_imgDown->setObjectName(QStringLiteral("imgDown"));
    m_imgDown->setArrowType(Qt::LeftArrow);
    m_imgDown->setToolTip(QStringLiteral("Giorno precedente"));
    m_imgDown->setFocusPolicy(Qt::NoFocus);
    m_imgUp = new QToolButton(pct);
    m_imgUp->setObjectName(QStringLiteral("imgUp"));
    m_imgUp->setArrowType(Qt::RightArrow);
    m_imgUp->setToolTip(QStringLiteral("Giorno successivo"));
    m_imgUp->setFocusPolicy(Qt::NoFocus);
    r->addWidget(m_imgDown);
    r->addWidget(m_imgUp);
    riga->addWidget(pct);
    riga->addStretch(1);
    m_cmdExcel = new QPushButton(QStringLiteral("Excel"), this);
    m_cmdExcel->setObjectName(QStringLiteral("cmdExcel"));
    m_cmdExcel->setToolTip(QStringLiteral("Esporta l'elenco"));
    m_cmdExcel->setFocusPolicy(Qt::NoFocus);
    m_cmdExcel->setAutoDefault(false);
    riga->addWidget(m_cmdExcel);
    radice->addLayout(riga, 0, 0);

    auto* comandi = new QHBoxLayout;
    const char* titoli[3] = {"&USCITA", "&CONFERMA", "&MONETE"};
    for (int i = 0; i < 3; ++i) {
        auto* b = new QPushButton(QString::fromLatin1(titoli[i]), this);
        b->setObjectName(QStringLiteral("CmdRp(%1)").arg(i));
        // An auto-default button would be pressed by Enter, which here moves between the fields
        // and the rows.
        b->setAutoDefault(false);
        // Leaving a date field by a button checks nothing.
        b->setFocusPolicy(Qt::TabFocus);
        m_cmdRp[size_t(i)] = b;
    }
    comandi->addWidget(m_cmdRp[1]);
    comandi->addWidget(m_cmdRp[2]);
    comandi->addStretch(1);
    comandi->addWidget(m_cmdRp[0]);
    radice->addLayout(comandi, 2, 0);

    m_griglia = new Griglia(this);
    m_griglia->setObjectName(QStringLiteral("tdbgCambi"));
    m_griglia->setOrdinamentoAutomatico(false);
    m_griglia->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_griglia->setSelectionMode(QAbstractItemView::SingleSelection);
    m_griglia->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                               | QAbstractItemView::AnyKeyPressed);
    m_modello = new ModelloCambi(this);
    // Called when a typed rate is refused. m_rifiutato stays up until the last function passed
    // here is run, and Conferma stores nothing while it is up.
    m_modello->rapportoRifiutato = [this](int rifiutata, const QString& testo, RifiutoCifra rifiuto) {
        m_rifiutato = true;
        RiprendiCellaRifiutata(m_griglia, m_modello->index(rifiutata, ModelloCambi::ColRapporto), testo,
                               MessaggioRifiuto(rifiuto, QStringLiteral("CAMBIO ERRATO")),
                               [this] { m_rifiutato = false; });
    };
    m_griglia->setModel(m_modello);
    // The view does not take ownership of a delegate, so the grid is made its parent and deletes
    // it.
    m_griglia->setItemDelegateForColumn(ModelloCambi::ColRapporto, new EditorRapporto(m_griglia));
    m_griglia->verticalHeader()->setDefaultSectionSize(m_griglia->fontMetrics().height() + 6);
    // One width per column, in column order. A column added to ModelloCambi needs its own entry,
    // otherwise its width here is 0.
    const int larghezze[ModelloCambi::NumeroColonne] = {600, 2000, 1400, 250, 900, 1400};
    for (int c = 0; c < ModelloCambi::NumeroColonne; ++c)
        m_griglia->setLarghezzaTwips(c, larghezze[c]);
    // Keys and focus changes reach the grid itself, mouse releases its viewport, so eventFilter
    // has to watch both.
    m_griglia->installEventFilter(this);
    m_griglia->viewport()->installEventFilter(this);
    radice->addWidget(m_griglia, 1, 0);
    radice->setRowStretch(1, 1);

    // The bar that stands for a row being dragged.
    m_label2 = new QLabel(this);
    m_label2->setObjectName(QStringLiteral("Label2"));
    m_label2->hide();

    connect(m_imgDown, &QToolButton::clicked, this, [this] { frecciaIndietro(); });
    connect(m_imgUp, &QToolButton::clicked, this, [this] { frecciaAvanti(); });
    connect(m_cmdData, &QPushButton::clicked, this, [this] { Calendario(); });
    // Raised at the press, ahead of clicked, so that a date field losing the focus during the exit
    // is not checked by campoUscito.
    connect(m_cmdRp[0], &QPushButton::pressed, this, [this] { m_uscita = true; });
    connect(m_cmdRp[0], &QPushButton::clicked, this, [this] {
        m_uscita = true;
        reject();
    });
    connect(m_cmdRp[1], &QPushButton::clicked, this, [this] { Conferma(); });
    connect(m_cmdRp[2], &QPushButton::clicked, this, [this] { Monete(); });
    connect(m_cmdExcel, &QPushButton::clicked, this, [this] { EsportaGrigliaCsv(m_griglia, QStringLiteral("GesCambi")); });
    // Where rates can be typed, a double click on the rate opens its editor and must not choose
    // the row as well. In read-only or search mode it chooses the row from any column.
    connect(m_griglia, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& i) {
        if (i.column() != ModelloCambi::ColRapporto || m_solaLettura || m_modo == kCambiRicerca)
            scegliRiga(i.row());
    });
}

// ---- Rows --------------------------------------------------------------------

void GesCambi::CaricaValute()
{
    BusyCursor attesa;
    QVector<RigaCambio> r;
    try {
        // The qualifier is needed: the plain name would find this member, which takes no argument,
        // and hide the function of the namespace.
        r = vestra::CaricaValute(m_modo);
    } catch (const ErroreDati&) {
        // The list stays empty.
    }
    m_modello->imposta(std::move(r));
}

void GesCambi::CaricaCambiAllaData()
{
    BusyCursor attesa;
    // The earlier value is put back at the end, because callers such as the arrows have already
    // raised the flag and still need it up.
    const bool prima = m_occupato;
    m_occupato = true;
    QDate d;
    // A date that cannot be read is replaced by today, in the fields too, so the rows and the date
    // shown agree.
    if (!dataValida(&d)) {
        d = oggi();
        scriviData(d);
    }
    // The day these rates belong to; Conferma stores under it, whatever the fields say by then.
    m_dataMostrata = int(dayNumber(d));
    try {
        vestra::CaricaCambiAllaData(m_modello->righe(), m_dataMostrata, OpzioniIndici::daGlobali());
    } catch (const ErroreDati& e) {
        // After a failed read the message is shown and the grid is still refreshed with what the
        // rows hold.
        mostraErrore(Esito::fallito(QStringLiteral("ERRORE IN APERTURA ARCHIVIO Cambi"), e.testo()));
    }
    m_modello->aggiorna();
    m_occupato = prima;
}

// Uses the same setData call with the edit role as a cell editor does, so the text is judged by
// the model in the same way.
void GesCambi::scriviRapporto(int riga, const QString& testo)
{
    m_modello->setData(m_modello->index(riga, ModelloCambi::ColRapporto), testo, Qt::EditRole);
}

void GesCambi::Conferma()
{
    if (m_solaLettura)
        return;
    // A cell still being typed counts: the editor hands its text over as
    // it loses the focus. A rate it refuses, then or on the way to the
    // button, stops the confirm: the cell takes the focus back and nothing
    // is stored.
    QWidget* editore = QApplication::focusWidget();
    // The buttons take no focus on a click, so an open cell is still open here. Moving the focus
    // to the grid makes it commit before m_rifiutato is tested and the rows are stored.
    if (editore && editore != m_griglia && m_griglia->isAncestorOf(editore))
        m_griglia->setFocus(Qt::OtherFocusReason);
    if (m_rifiutato)
        return;
    BusyCursor attesa;
    // If the rows were loaded for the 14th and the day field now reads 15 but has not been left,
    // the rates go to the 14th, the day they were loaded for.
    const Esito e = SalvaCambi(m_modello->righe(), m_dataMostrata);
    if (!e) {
        // On failure CambiSalvati is skipped, so the rows are not marked as stored.
        mostraErrore(e);
        return;
    }
    // What was stored is what the rows now hold as loaded (a rate copied
    // from an earlier day is of the day: black).
    CambiSalvati(m_modello->righe());
    m_modello->aggiorna();
}

// The list is read anew after the currencies window, and the rates have to follow because the new
// rows come without those of the day.
void GesCambi::Monete()
{
    AggNazioni::apri(this);
    CaricaValute();
    CaricaCambiAllaData();
}

// The target is the index the row has after the move, which is why it is removed first and
// inserted after. From A B C D, moving 0 to 2 gives B C D and then B C A D; moving 3 to 1 gives A
// D B C.
void GesCambi::spostaRiga(int da, int a)
{
    QVector<RigaCambio>& r = m_modello->righe();
    if (da < 0 || da >= r.size() || da == a)
        return;
    // The check above has proved there is at least one row, so the upper bound is not below 0. A
    // target past the end becomes the last row.
    a = std::clamp(a, 0, int(r.size()) - 1);
    if (da == a)
        return;
    // A copy, since a reference into the vector would not survive the removal.
    const RigaCambio tenuta = r.at(da);
    r.remove(da);
    r.insert(a, tenuta);
    m_modello->aggiorna();
    m_griglia->setCurrentIndex(m_modello->index(a, 0));
    QStringList codici;
    for (const RigaCambio& x : r)
        codici << x.codice;
    BusyCursor attesa;
    // The new order is stored at once, without waiting for Conferma. If that fails, the message
    // appears and the rows stay as moved on screen.
    const Esito e = SalvaOrdineValute(codici);
    if (!e)
        mostraErrore(e);
}

// Takes -1 as well, which is what an invalid current index gives. The code is published in both
// modes, even when blank, but a blank one goes no further.
void GesCambi::scegliRiga(int riga)
{
    if (riga < 0 || riga >= m_modello->rowCount())
        return;
    const QString codice = m_modello->righe().at(riga).codice;
    statoCore().gsCodiceScelto = codice;
    if (codice.trimmed().isEmpty())
        return;
    if (m_modo == kCambiRicerca) {
        // Keeps the focus change caused by closing from starting a date check.
        m_uscita = true;
        accept();
        return;
    }
    VValute::apri(this, codice, LeftTwips(this) + 1040, TopTwips(this) + 1120);
}

void GesCambi::mostraErrore(const Esito& e)
{
    MsgBox(e.testo(), vbOKOnly | vbCritical, titoloProgramma());
}

// ---- The date ------------------------------------------------------------------

QString GesCambi::testoData() const
{
    return m_txt[1]->text().trimmed() + QLatin1Char('/') + m_txt[2]->text().trimmed() + QLatin1Char('/')
           + m_txt[3]->text().trimmed();
}

// When all three parts are numbers, the output date is written even if no such day exists, as with
// 31/02/2024, and the result is false. With a part that is not a number it is left untouched.
bool GesCambi::dataValida(QDate* d) const
{
    const QStringList p = testoData().split(QLatin1Char('/'));
    bool ok1 = false, ok2 = false, ok3 = false;
    const int g = p.value(0).toInt(&ok1), m = p.value(1).toInt(&ok2);
    int a = p.value(2).toInt(&ok3);
    if (!ok1 || !ok2 || !ok3)
        return false;
    // A year of one or two characters is completed: 29 becomes 2029, 30 becomes 1930. The length
    // of the text decides, not its value, so 0029 stays the year 29.
    if (p.value(2).size() <= 2)
        a += a < 30 ? 2000 : 1900;
    const QDate x(a, m, g);
    if (d)
        *d = x;
    return x.isValid();
}

void GesCambi::scriviData(const QDate& d)
{
    // Each setText fires textChanged, which would otherwise move the focus on from a full field.
    // Restoring the earlier value lets callers that raised the flag keep it.
    const bool prima = m_occupato;
    m_occupato = true;
    m_txt[1]->setText(d.toString(QStringLiteral("dd")));
    m_txt[2]->setText(d.toString(QStringLiteral("MM")));
    m_txt[3]->setText(d.toString(QStringLiteral("yyyy")));
    m_occupato = prima;
}

// Also enables the date fields, which in search mode start disabled. That is what lets
// frecciaAvanti work there: the first step has to be backwards.
void GesCambi::frecciaIndietro()
{
    QDate d;
    if (!dataValida(&d))
        return;
    m_occupato = true;
    for (int i = 1; i <= 3; ++i)
        m_txt[size_t(i)]->setEnabled(true);
    scriviData(d.addDays(-1));
    CaricaCambiAllaData();
    m_occupato = false;
}

void GesCambi::frecciaAvanti()
{
    QDate d;
    if (!m_txt[1]->isEnabled() || !dataValida(&d))
        return;
    m_occupato = true;
    scriviData(d.addDays(1));
    CaricaCambiAllaData();
    m_occupato = false;
}

void GesCambi::Calendario()
{
    QDate d;
    if (!dataValida(&d))
        d = oggi();
    const QString prima = testoData();
    Sessione& s = sessione();
    // gdtData carries the date both ways: the calendar finds its starting day there, and a
    // negative value afterwards means no date was chosen.
    s.gdtData = dayNumber(d);
    Datario::mostra(this);
    if (s.gdtData < 0)
        return;
    m_occupato = true;
    scriviData(dateFromDayNumber(s.gdtData));
    // Choosing the day already shown reads nothing again.
    if (testoData() != prima)
        CaricaCambiAllaData();
    m_occupato = false;
}

// Returns 0 or an error number that also selects the message in MostraErroreData. Day and month
// are checked by range alone, so 31/02 passes in fields 1 and 2 and is caught as error 3 at the
// year, where the whole date is tested.
int GesCambi::ControllaCampoData(int i)
{
    auto numero = [this](int k) { return int(std::lround(parseNumber(m_txt[size_t(k)]->text().trimmed()))); };
    switch (i) {
    case 1: {
        const int g = numero(1);
        return g >= 1 && g <= 31 ? 0 : 1;
    }
    case 2: {
        const int m = numero(2);
        return m >= 1 && m <= 12 ? 0 : 2;
    }
    case 3:
        return dataValida() ? 0 : 3;
    default:
        return 0;
    }
}

void GesCambi::MostraErroreData(int errore)
{
    static const char* const testi[4] = {"", "GIORNO DATA INDICE ERRATO", "MESE DATA INDICE ERRATO", "DATA INDICE ERRATA"};
    if (errore < 1 || errore > 3)
        return;
    MsgBox(QString::fromLatin1(testi[errore]), vbOKOnly | vbCritical,
           titoloProgramma() + QStringLiteral(" -ERRORE N. ") + QString::number(errore));
}

void GesCambi::campoEntrato(int i)
{
    // While an error is pending the focus is on its way back to its field.
    if (m_uscita || m_erroreData > 0)
        return;
    m_erroreData = 0;
    m_campoAttivo = i;
    // Kept so that campoUscito can tell whether the field was changed.
    m_testoAttivo = SelezionaTesto(m_txt[size_t(i)]);
}

// m_uscita excuses a single departure and is lowered by it. A correct field reloads the rates if
// its text changed since it was entered.
void GesCambi::campoUscito(int i)
{
    if (m_uscita) {
        m_uscita = false;
        return;
    }
    if (m_erroreData > 0)
        return;
    const int errore = ControllaCampoData(i);
    if (errore == 0) {
        if (m_txt[size_t(i)]->text().trimmed() != m_testoAttivo)
            CaricaCambiAllaData();
        return;
    }
    // The message box takes the focus too; the flag keeps campoEntrato from acting while it is
    // open.
    m_uscita = true;
    MostraErroreData(errore);
    m_uscita = false;
    // Error 3 concerns the whole date, so the focus goes back to the day; errors 1 and 2 go back
    // to their own field.
    const int campo = errore == 3 ? 1 : errore;
    m_erroreData = campo;
    // The focus is still changing while this handler runs, so the return waits for the event loop.
    // Until then m_erroreData silences both focus handlers, hence the active field and its text
    // are set by hand. With day 45 refused, m_testoAttivo becomes 45, and correcting it to 15
    // counts as a change and reloads.
    QTimer::singleShot(0, this, [this, campo] {
        QLineEdit* t = m_txt[size_t(campo)];
        // The field the focus leaves meanwhile is not checked.
        if (t->isEnabled())
            t->setFocus(Qt::OtherFocusReason);
        m_erroreData = 0;
        m_campoAttivo = campo;
        m_testoAttivo = SelezionaTesto(t);
    });
}

// ---- Keys and mouse ------------------------------------------------------------

bool GesCambi::tastoFinestra(QKeyEvent* k)
{
    // 99 stands for the grid, which handles its own keys. Enter in the year leads to the grid, so
    // the wrap from 3 to 1 is left to Down; Up goes from 1 to 3. A key meant for a disabled field
    // is still consumed, keeping Enter from the dialog.
    const int tasto = k->key();
    const bool invio = tasto == Qt::Key_Return || tasto == Qt::Key_Enter;
    if (m_campoAttivo == 99)
        return false;
    if (invio && m_campoAttivo == 3) {
        m_griglia->setFocus(Qt::OtherFocusReason);
        return true;
    }
    if (invio || tasto == Qt::Key_Down || tasto == Qt::Key_Up) {
        const bool su = tasto == Qt::Key_Up;
        int c = m_campoAttivo < 1 || m_campoAttivo > 3 ? 1 : m_campoAttivo;
        c = su ? (c == 1 ? 3 : c - 1) : (c == 3 ? 1 : c + 1);
        QLineEdit* t = m_txt[size_t(c)];
        if (t->isEnabled()) {
            m_campoAttivo = c;
            t->setFocus(Qt::OtherFocusReason);
        }
        return true;
    }
    return false;
}

// Rows move by two releases, not by a held button: a right-button release picks a row up, and the
// next release of any button drops it on the row beneath. m_rigaSorgente is the row held, -1 when
// none, and is cleared before the move.
void GesCambi::rilascioGriglia(QMouseEvent* m)
{
    const QModelIndex i = m_griglia->indexAt(m->position().toPoint());
    if (m_rigaSorgente >= 0) {
        const int da = m_rigaSorgente;
        m_rigaSorgente = -1;
        m_label2->hide();
        unsetCursor();
        // A drop off the rows moves nothing.
        if (i.isValid())
            spostaRiga(da, i.row());
        return;
    }
    if (!i.isValid())
        return;
    m_griglia->setCurrentIndex(m_modello->index(i.row(), m_griglia->currentIndex().column() < 0 ? 0 : m_griglia->currentIndex().column()));
    if (m->button() == Qt::RightButton) {
        m_rigaSorgente = i.row();
        const QRect r = m_griglia->visualRect(m_modello->index(i.row(), 0));
        // The bar is a child of the dialog, so the grid's own position is added to the row's
        // coordinates.
        m_label2->setGeometry(m_griglia->x(), m_griglia->y() + r.bottom(), m_griglia->width(), r.height());
        m_label2->setStyleSheet(QStringLiteral("background: rgba(0, 0, 128, 60);"));
        m_label2->show();
        setCursor(Qt::SizeVerCursor);
    }
}

bool GesCambi::eventFilter(QObject* o, QEvent* e)
{
    // Number of the date field the event belongs to, 0 when it is none of them.
    int i = 0;
    for (int k = 1; k <= 3; ++k)
        if (o == m_txt[size_t(k)])
            i = k;
    switch (e->type()) {
    case QEvent::KeyPress: {
        auto* k = static_cast<QKeyEvent*>(e);
        const bool invio = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        if (o == m_griglia) {
            if (invio) {
                if (m_modo == kCambiRicerca) {
                    scegliRiga(m_griglia->currentIndex().row());
                } else {
                    // Enter goes down to the rate of the next row and stays on the last one; with
                    // no current row, -1 + 1 gives the first.
                    const int r = std::min(m_griglia->currentIndex().row() + 1, m_modello->rowCount() - 1);
                    m_griglia->setCurrentIndex(m_modello->index(r, ModelloCambi::ColRapporto));
                }
                return true;
            }
            break;
        }
        if (i > 0) {
            // Navigation keys are tried first; what is left has to be a digit or a key without a
            // character.
            if (tastoFinestra(k))
                return true;
            int codice = CodiceCarattere(k);
            if (codice > 0 && !(k->modifiers() & Qt::ControlModifier)) {
                SoloCifre(codice);
                if (codice == 0)
                    return true;
            }
        }
        break;
    }
    case QEvent::FocusIn:
        if (i > 0) {
            if (CambioFuocoVero(o, e))
                campoEntrato(i);
        } else if (o == m_griglia)
            m_campoAttivo = 99;
        break;
    case QEvent::FocusOut:
        if (i > 0) {
            // When the focus passes to a cell editor inside the grid, the grid still counts as
            // active.
            if (CambioFuocoVero(o, e))
                campoUscito(i);
        } else if (o == m_griglia && !m_griglia->isAncestorOf(QApplication::focusWidget()))
            m_campoAttivo = 0;
        break;
    case QEvent::MouseButtonRelease:
        if (o == m_griglia->viewport())
            rilascioGriglia(static_cast<QMouseEvent*>(e));
        break;
    default:
        break;
    }
    return QDialog::eventFilter(o, e);
}

void GesCambi::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    if (isMinimized())
        return;
    int larghezza = kLarghezzaMinima;
    int altezza = kAltezzaMinima;
    ImponiDimensioniMinime(this, larghezza, altezza);
}

// Both accept and reject come through here. The flag goes up first so the focus changes of closing
// check no date, an open cell is dropped unwritten, and the window's placement is saved before the
// base class hides it.
void GesCambi::done(int r)
{
    m_uscita = true;
    ChiudiCellaSenzaScrivere(m_griglia);
    SalvaFinestra(this);
    QDialog::done(r);
}

// ---- Openers -----------------------------------------------------------------------

void registraCambi()
{
    // Every search opener wants a picker: read-only.
    auto cambi = [](QWidget* opener, int modo, int giorno) {
        GesCambi::apri(opener, modo, giorno, modo == kCambiRicerca);
    };
    menuHooks().apriGesCambi = cambi;
    // The base currency is read at each opening, not at registration, so a later change of it is
    // seen.
    menuHooks().apriEspMonB = [](QWidget* opener) { EspMonB::apri(opener, sessione().gsValutaBase); };
}

} // namespace vestra
