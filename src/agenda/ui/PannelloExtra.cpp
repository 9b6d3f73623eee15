/*
 * Shows one list of agenda rows in a framed panel that can be dragged by its title and stretched
 * by its top edge. The index given at construction chooses captions, columns and widths, and the
 * cut-off buttons exist for the open list alone. Rows come in through imposta(), which replaces
 * the model's content and clears the marks in the grid. Presses go out as signals: the event
 * filter on the grid turns a mouse press into a row, a column and a menu position. The panel never
 * changes the rows itself.
 */
#include "agenda/ui/PannelloExtra.h"

#include <QButtonGroup>
#include <QFocusEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QResizeEvent>
#include <QRadioButton>
#include <QTableView>

#include "core/ui/Geometria.h"
#include "core/ui/kit/Kit.h"
#include "platform/ui/Pannelli.h"
#include "platform/ui/Twips.h"
#include "platform/util/Format.h"

namespace vestra {

namespace {

// Titles, widths and the cases in data() run in parallel, seven columns for the periodic list and
// eight for the open one. columnCount() repeats these numbers and the arrays are indexed up to it,
// so a new column must be added in all of them.
const char* const kTitoliPeriodici[] = {"DATA", "NOMINATIVO", "INTERV", "NOTE", "", "CODICE", ""};
const char* const kTitoliSospesi[] = {"DATA", "NOMINATIVO", "INTERV", "NOTE", "", "MOTIVO", "CODICE", "COLORE"};
// Widths are in twips. A width of 0 makes the constructor hide the column, while its value stays
// readable through the model.
const int kLarghezzePeriodici[] = {1100, 3200, 800, 3600, 300, 1100, 0};
const int kLarghezzeSospesi[] = {1700, 2800, 800, 3000, 300, 2200, 1000, 0};
// The lowest a list may be made with its handle.
const int kAltezzaMinima = 2100;
const int kAltezzaIniziale = 2400;

} // namespace

// ---- Model ------------------------------------------------------------------------------

ModelloExtra::ModelloExtra(int indice, QObject* parent) : QAbstractTableModel(parent), m_indice(indice) {}

// A valid parent means a cell, and the cells of a table have no children, so the answer there is
// 0.
int ModelloExtra::rowCount(const QModelIndex& p) const { return p.isValid() ? 0 : int(m_righe.size()); }

int ModelloExtra::columnCount(const QModelIndex& p) const
{
    return p.isValid() ? 0 : (m_indice == ExtraPeriodici ? 7 : 8);
}

QVariant ModelloExtra::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_righe.size())
        return {};
    const RigaExtra& r = m_righe.at(index.row());
    const int c = index.column();
    if (role == Qt::DisplayRole) {
        switch (c) {
        case 0: return formatNumber(r.data, QStringLiteral("General Date"));
        case 1: return r.nominativo;
        case 2: return r.azione;
        case 3: return r.note;
        case 4: return r.stato;
        }
        // The first five columns are common to both lists; from here the same number means
        // different things. Column 5 is the client in the periodic list but the reason in the open
        // one, where the client is column 6.
        if (m_indice == ExtraPeriodici)
            return c == 5 ? QVariant(r.cliente) : QVariant(r.colore);
        switch (c) {
        case 5: return r.causa;
        case 6: return r.cliente;
        case 7: return r.colore;
        }
        return {};
    }
    if (role == Qt::ForegroundRole) {
        // The ordinary open state's letter does not show.
        if (m_indice == ExtraSospesi && c == colonnaStato() && r.stato == QLatin1String("A"))
            return ColoreDaNumero(0xFFFFFF);
        // The colour does not depend on the column, so the whole row is written in its own colour.
        return ColoreDaNumero(r.colore);
    }
    return {};
}

QVariant ModelloExtra::headerData(int section, Qt::Orientation o, int role) const
{
    if (o == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < columnCount())
        return QString::fromLatin1(m_indice == ExtraPeriodici ? kTitoliPeriodici[section] : kTitoliSospesi[section]);
    return QAbstractTableModel::headerData(section, o, role);
}

void ModelloExtra::imposta(QVector<RigaExtra> righe)
{
    // The rows must change between the two reset calls: the views then drop every index they held
    // into the old rows.
    beginResetModel();
    m_righe = std::move(righe);
    endResetModel();
}

// ---- Panel ------------------------------------------------------------------------------

PannelloExtra::PannelloExtra(int indice, QWidget* parent) : QFrame(parent), m_indice(indice)
{
    setObjectName(QStringLiteral("pctExtra(%1)").arg(indice));
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setAutoFillBackground(true);
    m_titolo = new QLabel(indice == ExtraPeriodici ? QStringLiteral("APPUNTAMENTI PERIODICI")
                                                   : QStringLiteral("APPUNTAMENTI SOSPESI/SCADUTI"),
                          this);
    m_titolo->setObjectName(QStringLiteral("lbTitExtra(%1)").arg(indice));
    QFont grassetto = m_titolo->font();
    grassetto.setBold(true);
    m_titolo->setFont(grassetto);
    m_titolo->setCursor(Qt::SizeAllCursor);
    m_titolo->installEventFilter(this);
    attachPanelDrag(m_titolo, this);
    m_chiudi = new QPushButton(QStringLiteral("X"), this);
    m_chiudi->setObjectName(QStringLiteral("cmdClose(%1)").arg(indice));
    // Inside a QDialog a push button is auto-default unless told otherwise, and Enter could press
    // it.
    m_chiudi->setAutoDefault(false);
    m_chiudi->setToolTip(QStringLiteral("Chiude l'elenco"));
    connect(m_chiudi, &QPushButton::clicked, this, &PannelloExtra::chiudi);
    if (indice == ExtraSospesi) {
        const char* testi[3] = {"ad OGGI", "alla Data", "Tutti"};
        auto* gruppo = new QButtonGroup(this);
        for (int i = 0; i < 3; ++i) {
            auto* r = new QRadioButton(QString::fromLatin1(testi[i]), this);
            r->setObjectName(QStringLiteral("Option1(%1)").arg(i));
            // The id is the position in m_opzioni, so taglioCambiato carries 0, 1 or 2 in the
            // order of the captions, the same positions taglio() reads.
            gruppo->addButton(r, i);
            m_opzioni[size_t(i)] = r;
        }
        m_opzioni[0]->setChecked(true);
        connect(gruppo, &QButtonGroup::idClicked, this, &PannelloExtra::taglioCambiato);
        m_chiudiTutti = new QPushButton(QStringLiteral("&Chiudili tutti"), this);
        m_chiudiTutti->setObjectName(QStringLiteral("cmdClosAll"));
        m_chiudiTutti->setAutoDefault(false);
        // Nothing in the panel shows this button again; that is left to whoever reaches it through
        // cmdClosAll().
        m_chiudiTutti->hide();
        connect(m_chiudiTutti, &QPushButton::clicked, this, &PannelloExtra::chiudiTutti);
    }
    m_modello = new ModelloExtra(indice, this);
    m_griglia = new QTableView(this);
    m_griglia->setObjectName(QStringLiteral("tdbgExtra(%1)").arg(indice));
    m_griglia->setModel(m_modello);
    m_griglia->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_griglia->setSelectionMode(QAbstractItemView::SingleSelection);
    m_griglia->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_griglia->verticalHeader()->hide();
    m_griglia->verticalHeader()->setDefaultSectionSize(twipsToPx(255));
    const int* larghezze = indice == ExtraPeriodici ? kLarghezzePeriodici : kLarghezzeSospesi;
    // The header takes its sections from the model, so this loop has to follow setModel().
    for (int c = 0; c < m_modello->columnCount(); ++c) {
        m_griglia->setColumnWidth(c, twipsToPx(larghezze[c]));
        m_griglia->setColumnHidden(c, larghezze[c] == 0);
    }
    // Focus events go to the view itself and mouse events to its viewport, so each needs the
    // filter; the heading has a viewport of its own.
    m_griglia->installEventFilter(this);
    m_griglia->viewport()->installEventFilter(this);
    m_griglia->horizontalHeader()->viewport()->installEventFilter(this);
    connect(m_griglia, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& i) { Q_EMIT doppioClick(i.row()); });
    m_maniglia = new QLabel(this);
    m_maniglia->setObjectName(QStringLiteral("lbSize(%1)").arg(indice));
    m_maniglia->setCursor(Qt::SizeVerCursor);
    m_maniglia->setToolTip(QStringLiteral("Trascinare per cambiare l'altezza dell'elenco"));
    m_maniglia->setFrameShape(QFrame::HLine);
    m_maniglia->installEventFilter(this);
    // Sized only now that the children exist, because resizeEvent() places them without checking
    // for null.
    resize(parent ? parent->width() : twipsToPx(12800), twipsToPx(kAltezzaIniziale));
    hide();
}

PannelloExtra::~PannelloExtra()
{
    // The children are deleted later, by QWidget's destructor, when this class's part of the
    // object is already gone. Taking the filter off here keeps their last events from coming back
    // to it.
    for (QObject* o : {static_cast<QObject*>(m_titolo), static_cast<QObject*>(m_maniglia),
                       static_cast<QObject*>(m_griglia), static_cast<QObject*>(m_griglia->viewport()),
                       static_cast<QObject*>(m_griglia->horizontalHeader()->viewport())})
        o->removeEventFilter(this);
}

TaglioSospesi PannelloExtra::taglio() const
{
    // The periodic list has no option buttons, so their null pointers must not be reached.
    if (m_indice != ExtraSospesi)
        return TaglioSospesi::Oggi;
    if (m_opzioni[2]->isChecked())
        return TaglioSospesi::Tutti;
    return m_opzioni[1]->isChecked() ? TaglioSospesi::AllaData : TaglioSospesi::Oggi;
}

void PannelloExtra::imposta(QVector<RigaExtra> righe)
{
    m_modello->imposta(std::move(righe));
    m_griglia->clearSelection();
    // clearSelection() leaves the current index alone, so that is reset separately.
    m_griglia->setCurrentIndex(QModelIndex());
}

int PannelloExtra::rigaA(int y) const
{
    return m_griglia->rowAt(y);
}

int PannelloExtra::colonnaA(int x) const
{
    return m_griglia->columnAt(x);
}

bool PannelloExtra::eventFilter(QObject* o, QEvent* e)
{
    const auto tipo = e->type();
    // Events reach the title's filter while the rest is being built.
    if (!m_griglia || !m_maniglia)
        return QFrame::eventFilter(o, e);
    if (o == m_griglia->viewport() || o == m_griglia->horizontalHeader()->viewport()) {
        if (tipo == QEvent::MouseButtonPress) {
            auto* me = static_cast<QMouseEvent*>(e);
            const QPoint p = me->position().toPoint();
            const bool intestazione = o != m_griglia->viewport();
            const int riga = intestazione ? -1 : rigaA(p.y());
            const int x = intestazione ? p.x() : p.x();
            const int colonna = intestazione ? m_griglia->horizontalHeader()->logicalIndexAt(x) : colonnaA(x);
            // The filter runs before the grid handles the press. Selecting here, for any button,
            // means the row is already marked when premuto goes out.
            if (riga >= 0)
                m_griglia->selectRow(riga);
            // On a row, the menu point keeps the x of the press but lies 260 twips below the row's
            // top, just past the default row height of 255. Elsewhere it is the pointer's own
            // position.
            const QPoint globale = riga >= 0
                                       ? m_griglia->viewport()->mapToGlobal(
                                             QPoint(p.x(), m_griglia->rowViewportPosition(riga) + twipsToPx(260)))
                                       : me->globalPosition().toPoint();
            Q_EMIT premuto(riga, colonna, me->button(), globale);
        } else if (tipo == QEvent::MouseMove) {
            raise();
        }
        // Returning false lets the grid handle the event as well, so its own selection and double
        // click still work.
        return false;
    }
    if (o == m_griglia) {
        if (tipo == QEvent::FocusOut)
            m_griglia->clearSelection();
        return false;
    }
    if (o == m_titolo && tipo == QEvent::MouseMove) {
        raise();
        return false;
    }
    if (o == m_maniglia) {
        // Only a mouse event is read as one: the handle gets others too.
        const auto yMouse = [e] { return int(static_cast<QMouseEvent*>(e)->globalPosition().y()); };
        switch (tipo) {
        case QEvent::MouseButtonPress:
            // The y is global because the handle moves with the panel while it is dragged, which
            // would shift a local y under the pointer.
            m_yPresa = yMouse();
            m_altezzaPresa = height();
            return true;
        case QEvent::MouseButtonRelease:
            m_yPresa = -1;
            return true;
        case QEvent::MouseMove:
            if (m_yPresa >= 0) {
                // The list keeps its bottom edge: dragging the top handle up makes it taller.
                const int h = std::max(twipsToPx(kAltezzaMinima), m_altezzaPresa - yMouse() + m_yPresa);
                // For example, taken at global y 500 with a height of 200 and moved to 460, h is
                // 200 - 460 + 500 = 240; a panel at y 300 has its bottom at 500 and moves to y
                // 260. Measuring from the press, not from the last move, keeps the minimum height
                // from adding up errors.
                const int basso = y() + height();
                setGeometry(x(), basso - h, width(), h);
            }
            return true;
        default:
            break;
        }
    }
    return QFrame::eventFilter(o, e);
}

void PannelloExtra::resizeEvent(QResizeEvent* e)
{
    QFrame::resizeEvent(e);
    const int w = pxToTwips(width()), h = pxToTwips(height());
    m_maniglia->setGeometry(0, 0, width(), twipsToPx(60));
    MuoviTwips(m_chiudi, w - 420, 60, 360, 285);
    // The controls are laid out from right to left, with destra as the left limit of what is
    // already placed. With w = 12800 it starts at 12320; the open list's button takes it to 10760
    // and the three options to 10020, 8880 and 7840, so the title gets 7720.
    int destra = w - 480;
    // This button and the options are created together, so the one check covers both. Its space is
    // kept even while it is hidden.
    if (m_chiudiTutti) {
        MuoviTwips(m_chiudiTutti, destra - 1500, 60, 1500, 285);
        destra -= 1560;
        const int larghezze[3] = {1000, 1100, 700};
        for (int i = 2; i >= 0; --i) {
            destra -= larghezze[i] + 40;
            MuoviTwips(m_opzioni[size_t(i)], destra, 75, larghezze[i], 255);
        }
    }
    MuoviTwips(m_titolo, 60, 75, std::max(600, destra - 120), 255);
    // The minimum sizes keep width and height positive when the panel is very small.
    MuoviTwips(m_griglia, 30, 400, std::max(600, w - 60), std::max(300, h - 430));
}

} // namespace vestra
