/*
 * Searches clients by name, lists them in a modal grid and leaves the one picked in the session.
 * CercaNomi fills the model and presets the session with the first hit; DisponiFinestra then fits
 * the window to the number of rows, so a search repeated from inside the window calls both in that
 * order. Confirming clears the session's client and reads the chosen one, while leaving without a
 * choice goes through Esci and ends with client code 0. The shared flag gfListaCliAttiva tells a
 * user's click on the check box from a caller's preset.
 */
#include "services/ui/ListaCli.h"

#include "core/ui/Geometria.h"
#include "core/Impostazioni.h"
#include "core/Sessione.h"
#include "core/ui/StatoFinestre.h"
#include "core/db/Clienti.h"
#include "core/ui/ClientiAvvisi.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/MsgBox.h"
#include "platform/util/Format.h"
#include "services/StatoServizi.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <algorithm>
#include <cmath>
#include <iterator>

namespace vestra {

namespace {

const char* const kTitoli[] = {"Codice", "Nominativo", "Indirizzo", "Località", "Sqd", "Ch"};
constexpr int kLarghezze[] = {900, 3700, 3300, 3300, 400, 280};   // twips
constexpr int kLarghezzaCampo = 35;   // the record's fixed-width texts
// A column added to the enum without its title and width stops the build here. The order of the
// three lists is not checked and has to be kept by hand.
static_assert(std::size(kTitoli) == ModelloListaCli::NumeroColonne);
static_assert(std::size(kLarghezze) == ModelloListaCli::NumeroColonne);

} // namespace

// ---- Layout ------------------------------------------------------------------------

DisposizioneLista calcolaDisposizioneLista(int righeGriglia, int altezzaRiga, int altezzaLabel, int altezzaBottone,
                                           int larghezzaArea, int altezzaArea, int posX, int posY)
{
    DisposizioneLista d;
    const bool stretta = larghezzaArea < 13000;
    d.righeVisibili = righeGriglia;
    // 40 rows stay 40 even in a narrow area; 41 become 34 there and 40 elsewhere, the rest being
    // reached by scrolling.
    if (righeGriglia > 40)
        d.righeVisibili = stretta ? 34 : 40;
    const int spessoreLinea = 1;
    // With rows of 300 twips and 11 of them this gives 303 * 11 + 50 = 3383; a narrow area adds
    // another 320.
    d.altezzaGriglia = (altezzaRiga + 3 * spessoreLinea) * d.righeVisibili + 50;
    if (stretta)
        d.altezzaGriglia += altezzaRiga + 20;
    d.altezzaNecessaria = d.altezzaGriglia + altezzaLabel + altezzaBottone + 20;
    d.posY = posY;
    // Moves the window up when it would pass the bottom edge: area 9000, height 5000 and top 4500
    // leave only 4500, so the top becomes 9000 - 5000 - 210 = 3790.
    if (d.altezzaNecessaria >= altezzaArea - d.posY)
        d.posY = altezzaArea - d.altezzaNecessaria - 210;
    // Has to follow the step above, which gives a negative top when the window is as tall as the
    // area or taller.
    if (d.altezzaNecessaria >= altezzaArea) {
        d.posY = 0;
        d.altezzaNecessaria = altezzaArea - 220;
    }
    d.larghezza = std::min(12320, larghezzaArea - 40);
    d.left = posX;
    // Area 15000 and left 4000: 4000 + 12320 passes the edge, so left becomes 2650. As the width
    // is at least 40 less than the area, the result is never below 10.
    if (d.left + d.larghezza > larghezzaArea)
        d.left = larghezzaArea - d.larghezza - 30;
    return d;
}

// ---- Model -------------------------------------------------------------------------

int ModelloListaCli::rowCount(const QModelIndex& parent) const
{
    // Never 0 at the top level, so the view may ask for row 0 while m_righe is empty; cliente()
    // answers that row with nullptr.
    return parent.isValid() ? 0 : std::max<int>(1, m_righe.size());
}

int ModelloListaCli::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : NumeroColonne;
}

// The bounds check that data and ConfermaCliente rely on. The pointer goes into m_righe and is
// good only until the next imposta.
const RigaCliente* ModelloListaCli::cliente(int riga) const
{
    return riga >= 0 && riga < m_righe.size() ? &m_righe.at(riga) : nullptr;
}

QVariant ModelloListaCli::data(const QModelIndex& index, int role) const
{
    const RigaCliente* c = index.isValid() ? cliente(index.row()) : nullptr;
    if (!c)
        return QVariant();
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
        // Padded with blanks on the left to nine characters: 123 gets six blanks before it.
        case Codice: return QString::number(c->codice).rightJustified(9);
        case Nominativo: return c->ragsoc;
        case Indirizzo: return c->indirizzo;
        case Localita: return c->localita;
        case Squadra: return c->estesa;
        case Chiuso: return c->chiuso() ? QStringLiteral("X") : QString();
        default: return QVariant();
        }
    }
    if (role == Qt::TextAlignmentRole) {
        if (index.column() == Squadra)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        if (index.column() == Chiuso)
            return QVariant::fromValue(Qt::AlignCenter);
    }
    return QVariant();
}

QVariant ModelloListaCli::headerData(int section, Qt::Orientation o, int role) const
{
    if (o == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < NumeroColonne)
        return QString::fromUtf8(kTitoli[section]);
    return QAbstractTableModel::headerData(section, o, role);
}

void ModelloListaCli::imposta(QVector<RigaCliente> righe)
{
    // The reset also drops the view's current row, so after a new search ConfermaCliente falls
    // back to row 0 until a row is made current.
    beginResetModel();
    m_righe = std::move(righe);
    endResetModel();
}

// ---- Window ------------------------------------------------------------------------

ListaCli::ListaCli(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("ListaCli"));
    setModal(true);
    setWindowTitle(QStringLiteral("  Elenco Clienti: selezione"));

    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("Label1"));
    m_label->setWordWrap(true);

    m_modello = new ModelloListaCli(this);
    m_griglia = new QTableView(this);
    m_griglia->setObjectName(QStringLiteral("Grid1"));
    m_griglia->setModel(m_modello);
    m_griglia->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_griglia->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_griglia->setSelectionMode(QAbstractItemView::SingleSelection);
    m_griglia->verticalHeader()->hide();
    m_griglia->horizontalHeader()->setSectionsClickable(false);
    m_griglia->horizontalHeader()->setHighlightSections(false);
    for (int c = 0; c < ModelloListaCli::NumeroColonne; ++c)
        m_griglia->setColumnWidth(c, twipsToPx(kLarghezze[c]));
    // Mouse events of a header reach its viewport, not the header itself, so the filter has to sit
    // there.
    m_griglia->horizontalHeader()->viewport()->installEventFilter(this);
    // Lets eventFilter take Enter before the grid or the dialog acts on it.
    m_griglia->installEventFilter(this);
    connect(m_griglia, &QTableView::doubleClicked, this, [this] { ConfermaCliente(); });

    m_check = new QCheckBox(QStringLiteral("Anche chiusi"), this);
    m_check->setObjectName(QStringLiteral("Check1"));
    // toggled also fires when a caller ticks the box: the guard tells a
    // caller's preset from the user's click.
    connect(m_check, &QCheckBox::toggled, this, [this] {
        // A lowered flag swallows one toggle and is raised again. toggled fires only on a real
        // change, so a caller that sets the box to the state it already has leaves the flag down
        // until showEvent raises it.
        if (statoServizi().gfListaCliAttiva) {
            CercaNomi(m_testoRicerca, m_ancheNuovi);
            DisponiFinestra();
        }
        statoServizi().gfListaCliAttiva = true;
    });

    m_esci = new QPushButton(QStringLiteral("&USCITA"), this);
    m_esci->setObjectName(QStringLiteral("Command1"));
    // Without focus and without auto-default the button cannot take the keyboard from the grid,
    // nor be triggered by Enter.
    m_esci->setFocusPolicy(Qt::NoFocus);
    m_esci->setAutoDefault(false);
    connect(m_esci, &QPushButton::clicked, this, [this] { Esci(); });

    // Designed places; DisponiFinestra sets the rest.
    MuoviTwips(m_check, 120, 0, 2200, 300);
    MuoviTwips(m_esci, 2500, 0, 9000, 400);

    registraListaCli(this);
}

ListaCli::~ListaCli() = default;

ListaCli* ListaCli::istanza()
{
    // The pointer turns null if the window is destroyed, so the next call builds a new one. It has
    // no parent that would delete it.
    static QPointer<ListaCli> unica;
    if (!unica) {
        unica = new ListaCli();
        unica->m_label->clear();
    }
    registraListaCli(unica);
    return unica;
}

void ListaCli::setPlPosX(double x)
{
    m_plPosX = static_cast<int>(std::lround(x));
}

void ListaCli::setPlPosY(double y)
{
    m_plPosY = static_cast<int>(std::lround(y));
}

// With a blank text it returns 0 and leaves the list, the stored search text and the current
// client as they were; only m_ancheNuovi has changed by then.
int ListaCli::CercaNomi(const QString& testoDato, bool ancheNuovi)
{
    m_ancheNuovi = ancheNuovi;
    if (testoDato.trimmed().isEmpty())
        return 0;
    BusyCursor clessidra;
    // A display name ("NAME >EXTENSION") is searched by its name part.
    QString testo = testoDato;
    // "ACME >NORD" is searched as "ACME". The shortened text is what gets stored, so the check box
    // and the headings repeat the same search.
    const int taglio = testo.indexOf(QStringLiteral(" >"));
    if (taglio >= 0)
        testo = testo.left(taglio);
    m_testoRicerca = testo;

    const EsitoRicercaClienti esito =
        cercaClienti(testo, m_check->isChecked(), m_colonnaOrdine, m_versoOrdine, m_ancheNuovi);
    m_modello->imposta(esito.righe);
    if (!esito.ok) {
        // The busy cursor is given up before the message box waits for the user.
        clessidra.release();
        MsgBox(QStringLiteral("ERRORE NELLA RICERCA DEI CLIENTI") + QLatin1Char('\n') + esito.errore,
               vbOKOnly + vbCritical);
        return -1;
    }
    // The first hit is copied to the session at once, so a caller with a single hit need not open
    // the list. With no hits the previous client stays in the session, and the caller has to go by
    // the count.
    if (!esito.righe.isEmpty()) {
        const RigaCliente& primo = esito.righe.first();
        sessione().glCliCodice = primo.codice;
        RecCliente& c = sessione().gCliente;
        c.CliCodice = primo.codice;
        c.CliRagsoc = testoFisso(primo.ragsoc, kLarghezzaCampo);
        c.CliRagsocEstesa = testoFisso(primo.estesa, kLarghezzaCampo);
        c.CliIndirizzo = testoFisso(primo.indirizzo, kLarghezzaCampo);
        c.CliLocalita = testoFisso(primo.localita, kLarghezzaCampo);
        // Built from the two fields just stored, so it has to come after them.
        c.NomeVisualizzato = NomeVisualizzatoDa(c.CliRagsoc, c.CliRagsocEstesa);
        c.CliAbbinamento = primo.abbinamento;
    }
    return static_cast<int>(esito.righe.size());
}

// Sorts by the heading pressed, with the mouse button's number as the sort direction. The column
// is noted in glGrigliaA even when it is -1, for a press beyond the last heading.
void ListaCli::clickIntestazione(int x, int pulsante)
{
    QHeaderView* h = m_griglia->horizontalHeader();
    const int colonna = h->logicalIndexAt(x);
    statoFinestre().glGrigliaA = colonna;
    if (colonna < 0)
        return;
    // A press close to a column border is not a sort request.
    const int sinistra = h->sectionViewportPosition(colonna);
    const int larghezza = h->sectionSize(colonna);
    if (pxToTwips(x - sinistra) < 40 || pxToTwips(sinistra + larghezza - x) < 50)
        return;
    // Stored before the tests below: a press on heading 0 does not search now, but the next
    // search, for instance from the check box, uses that order.
    m_colonnaOrdine = colonna;
    m_versoOrdine = pulsante;
    if (colonna == 0)
        return;
    // The same heading with the same button would give the same list, so it is skipped.
    // AzzeraUltimoOrdinamento ends this memory, after which the same press searches again.
    if (colonna == m_ultimaColonnaOrdine && pulsante == m_ultimoVersoOrdine)
        return;
    m_ultimaColonnaOrdine = colonna;
    m_ultimoVersoOrdine = pulsante;
    CercaNomi(m_testoRicerca, m_ancheNuovi);
    DisponiFinestra();
}

// Code 0 is how the session says that nobody is chosen. The texts are blanked through testoFisso,
// like those written by a search.
void ListaCli::PulisciSceltaCliente()
{
    sessione().glCliCodice = 0;
    sessione().gCliente.CliCodice = 0;
    sessione().gCliente.CliRagsoc = testoFisso(QString(), kLarghezzaCampo);
    sessione().gCliente.CliRagsocEstesa = testoFisso(QString(), kLarghezzaCampo);
    sessione().gCliente.CliIndirizzo = testoFisso(QString(), kLarghezzaCampo);
    sessione().gCliente.CliLocalita = testoFisso(QString(), kLarghezzaCampo);
    sessione().gCliente.NomeVisualizzato.clear();
}

// Clears first because CercaNomi has preset the first hit: on the blank row the code is 0, the
// session stays without a client and the window stays open.
void ListaCli::ConfermaCliente()
{
    PulisciSceltaCliente();
    const QModelIndex corrente = m_griglia->currentIndex();
    const int riga = corrente.isValid() ? corrente.row() : 0;
    m_griglia->setCurrentIndex(m_modello->index(riga, 0));
    const RigaCliente* scelto = m_modello->cliente(riga);
    const int codice = scelto ? scelto->codice : 0;
    if (codice == 0)
        return;
    sessione().glCliCodice = codice;
    sessione().gCliente.CliCodice = codice;
    // For the reserved code the texts stay blank after the clearing above, since no record is
    // read.
    if (codice != kCodiceLimiteScritti)   // the reserved code is taken as it is
        LeggiCliente(codice);
    accept();
}

void ListaCli::Esci()
{
    // The base class is named because a plain reject() would come back here through the override
    // and never end.
    PulisciSceltaCliente();
    QDialog::reject();
}

void ListaCli::reject()
{
    // Escape and the window's close box leave as the exit button does.
    Esci();
}

// Forgets only what clickIntestazione compares with. The order itself, in m_colonnaOrdine and
// m_versoOrdine, is kept for later searches.
void ListaCli::AzzeraUltimoOrdinamento()
{
    m_ultimaColonnaOrdine = 0;
    m_ultimoVersoOrdine = 0;
}

// Needs the model filled and the label's text set, since both decide the height. Run it again
// after each search made while the window is open.
void ListaCli::DisponiFinestra()
{
    const int altezzaLabel = m_label->text().isEmpty() ? 0 : HeightTwips(m_label);
    const int altezzaRiga = pxToTwips(m_griglia->verticalHeader()->defaultSectionSize());
    const int altezzaBottone = HeightTwips(m_esci);
    // The grid's rows and its heading row.
    const DisposizioneLista d = calcolaDisposizioneLista(m_modello->rowCount() + 1, altezzaRiga, altezzaLabel, altezzaBottone,
                                                         impostazioni().giLarghezzaArea, impostazioni().giAltezzaArea, m_plPosX, m_plPosY);
    // The moved position is kept, so a window pushed up by a long list does not drop back when a
    // later search finds fewer clients.
    m_plPosY = d.posY;

    // A caller's title serves for one layout; the next call finds it empty and shows the standard
    // one.
    setWindowTitle(m_plTitolo.trimmed().isEmpty() ? QStringLiteral("  Elenco Clienti: selezione") : m_plTitolo);
    m_plTitolo.clear();

    // The inner height is what the window needs; the outer frame comes on top.
    const int altezzaInterna = d.altezzaNecessaria + 40;
    move(twipsToPx(d.left), twipsToPx(d.posY));
    // The frame is taken off the width, so the outer width equals the computed one.
    resize(twipsToPx(d.larghezza) - (frameGeometry().width() - width()), twipsToPx(altezzaInterna));
    setProperty("_vestraTwL", d.left);
    setProperty("_vestraTwT", d.posY);

    const int larghezzaInterna = pxToTwips(width());
    if (altezzaLabel > 0)
        MuoviTwips(m_label, 20, 0, larghezzaInterna - 40, altezzaLabel);
    m_label->setVisible(altezzaLabel > 0);
    MuoviTwips(m_griglia, 20, altezzaLabel + 10, larghezzaInterna - 40, d.altezzaGriglia);
    const int sinistraBottone = LeftTwips(m_esci);
    // Leaves 20 twips under the button: with 5000 needed and a button of 400 it starts at 4620 and
    // ends at 5020, within an inner height of 5040.
    const int topBottone = d.altezzaNecessaria - altezzaBottone + 20;
    MuoviTwips(m_esci, sinistraBottone, topBottone, larghezzaInterna - sinistraBottone - 20, altezzaBottone);
    MuoviTwips(m_check, LeftTwips(m_check), topBottone + 60, WidthTwips(m_check), HeightTwips(m_check));
}

void ListaCli::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    AzzeraUltimoOrdinamento();
    DisponiFinestra();
    // The row wanted counts from 1, and 0 means the first. It is cut to the rows there are: 5 with
    // three rows selects index 2.
    if (m_plRiga == 0)
        m_plRiga = 1;
    const int riga = std::min(m_plRiga, m_modello->rowCount()) - 1;
    if (riga >= 0) {
        m_griglia->setCurrentIndex(m_modello->index(riga, 0));
        m_griglia->selectRow(riga);
    }
    // From here on a change of the check box counts as the user's and searches again.
    statoServizi().gfListaCliAttiva = true;
    m_griglia->setFocus();
}

void ListaCli::hideEvent(QHideEvent* e)
{
    AzzeraUltimoOrdinamento();
    // The label's text holds for one showing, so a caller that sets none gets a window without it.
    m_label->clear();
    QDialog::hideEvent(e);
}

void ListaCli::changeEvent(QEvent* e)
{
    // The event comes on gaining and on losing activation; only the loss matters here.
    if (e->type() == QEvent::ActivationChange && !isActiveWindow()) {
        AzzeraUltimoOrdinamento();
        m_label->clear();
    }
    QDialog::changeEvent(e);
}

bool ListaCli::eventFilter(QObject* o, QEvent* e)
{
    if (o == m_griglia->horizontalHeader()->viewport() && e->type() == QEvent::MouseButtonPress) {
        auto* me = static_cast<QMouseEvent*>(e);
        int pulsante = 0;
        switch (me->button()) {
        case Qt::LeftButton: pulsante = 1; break;
        case Qt::RightButton: pulsante = 2; break;
        case Qt::MiddleButton: pulsante = 4; break;
        default: return false;
        }
        clickIntestazione(static_cast<int>(me->position().x()), pulsante);
        // The press is consumed, so the header never starts dragging a column border.
        return true;
    }
    if (o == m_griglia && e->type() == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(e);
        if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) {
            ConfermaCliente();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

} // namespace vestra
