/*
 * Filters the mouse presses of a table view, its headings, its corner button and its optional
 * frozen columns, and turns each into a cell position and signals. A heading press also goes
 * through a border margin test, and only an accepted one is announced as a click and, if automatic
 * sorting is on, sorts the model. The cell is stored before any signal goes out, so a receiver can
 * already read it from ultimaCella. With frozen columns, the cursor and scrolling overrides keep
 * the target cell from ending up beneath them.
 */
#include "platform/ui/Griglia.h"
#include "platform/ui/TestoAdattato.h"

#include "platform/ui/MsgBox.h"
#include "platform/ui/TastiCella.h"
#include "platform/ui/Twips.h"

#include <algorithm>

#include <QAbstractButton>
#include <QHeaderView>
#include <QMouseEvent>
#include <QProxyStyle>
#include <QScrollBar>

namespace vestra {

bool ClickIntestazioneSemplice(bool rigaIntestazione, double xTwips, double sinistraTwips,
                               double larghezzaTwips)
{
    if (!rigaIntestazione)
        return false;
    // With a left border at 1000 and a width of 900, presses from 1040 to 1850 count, both ends
    // included. A column narrower than 90 twips accepts none.
    if (xTwips - sinistraTwips < 40 || sinistraTwips + larghezzaTwips - xTwips < 50)
        return false;
    return true;
}

bool ClickIntestazioneDati(bool rigaDati, bool ridimensionabile, double xTwips, double sinistraTwips,
                           double larghezzaTwips)
{
    if (rigaDati)
        return false;
    // With the same column at 1000, 900 wide, presses from 1100 to 1800 count. A resizable column
    // under 200 twips accepts none, while a fixed one skips the margins.
    if (ridimensionabile
        && (xTwips - sinistraTwips < 100 || sinistraTwips + larghezzaTwips - xTwips < 100))
        return false;
    return true;
}

namespace {

// The application's style with another tip delay. The tip timer reads the
// delay from the style of the widget under the pointer, so only the
// viewport needs it and the cells keep being painted by the grid's style.
class StileRitardoSuggerimenti : public QProxyStyle {
public:
    StileRitardoSuggerimenti(const QString& base, int ms) : QProxyStyle(base), m_ms(ms) {}
    int styleHint(StyleHint hint, const QStyleOption* opzione, const QWidget* widget,
                  QStyleHintReturn* ritorno) const override
    {
        if (hint == SH_ToolTip_WakeUpDelay)
            return m_ms;
        return QProxyStyle::styleHint(hint, opzione, widget, ritorno);
    }

private:
    int m_ms;
};

} // namespace

void Griglia::setRitardoSuggerimenti(int ms)
{
    // Built from the style's name, the proxy gets a base style of its own; handing it the shared
    // style object would also hand over its ownership.
    auto* stile = new StileRitardoSuggerimenti(style()->name(), ms);
    // setStyle does not take ownership, so the grid is made the owner.
    stile->setParent(this);
    viewport()->setStyle(stile);
}

Griglia::Griglia(QWidget* parent) : QTableView(parent)
{
    // First: the heading is replaced by one that shrinks a long text.
    adattaTestiGriglia(this);
    // Mouse events reach the viewports of the headings and of the table, not the outer widgets, so
    // the filters go there.
    horizontalHeader()->viewport()->installEventFilter(this);
    verticalHeader()->viewport()->installEventFilter(this);
    viewport()->installEventFilter(this);
    if (QAbstractButton* angolo = pulsanteAngolo())
        angolo->installEventFilter(this);
    horizontalHeader()->setSortIndicatorShown(false);
    // Stored widths go down to 80 twips (about 5 pixels).
    horizontalHeader()->setMinimumSectionSize(1);
    // Before any window's own key filter, which sees the keys first.
    TastiCella::installa(this);
}

QAbstractButton* Griglia::pulsanteAngolo() const
{
    // The search stops at direct children: buttons inside cells belong to the viewport and must
    // not be taken for the corner.
    return findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly);
}

int Griglia::numeroColonne() const
{
    return model() ? model()->columnCount() : 0;
}

int Griglia::larghezzaTwips(int colonna) const
{
    return isColumnHidden(colonna) ? 0 : pxToTwips(columnWidth(colonna));
}

void Griglia::setLarghezzaTwips(int colonna, int twips)
{
    // Without a model the column count is 0 and every call is ignored, so stored widths must be
    // applied after setModel.
    if (colonna < 0 || colonna >= numeroColonne())
        return;
    setColumnWidth(colonna, twipsToPx(twips));
}

bool Griglia::colonnaRidimensionabile(int colonna) const
{
    return colonna >= 0 && colonna < horizontalHeader()->count()
        && horizontalHeader()->sectionResizeMode(colonna) == QHeaderView::Interactive;
}

bool Griglia::provaIntestazione(const QPoint& p)
{
    return provaIntestazioneSu(horizontalHeader(), p);
}

bool Griglia::provaIntestazioneSu(QHeaderView* h, const QPoint& p)
{
    const int col = h->logicalIndexAt(p.x());
    // The cell is recorded even when the margin test then fails, so a press near a border still
    // reports its column.
    m_ultima = CellaGriglia{col < 0 ? -2 : col, -1};
    if (col < 0)
        return false;
    const double x = double(p.x()) * kTwipsPerPixel;
    const double left = double(h->sectionViewportPosition(col)) * kTwipsPerPixel;
    const double width = double(h->sectionSize(col)) * kTwipsPerPixel;
    if (m_tipo == Tipo::Dati)
        return ClickIntestazioneDati(false, colonnaRidimensionabile(col), x, left, width);
    return ClickIntestazioneSemplice(true, x, left, width);
}

void Griglia::ordina(int colonna)
{
    if (!model())
        return;
    // Clicks on columns 2, 2, 5, 2 sort ascending, descending, ascending, ascending: only the last
    // sorted column is remembered.
    if (colonna == m_colonnaOrdine)
        m_ordine = m_ordine == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    else
        m_ordine = Qt::AscendingOrder;
    m_colonnaOrdine = colonna;
    horizontalHeader()->setSortIndicatorShown(true);
    horizontalHeader()->setSortIndicator(colonna, m_ordine);
    model()->sort(colonna, m_ordine);
}

bool Griglia::eventFilter(QObject* obj, QEvent* ev)
{
    const auto tipo = ev->type();
    if (tipo != QEvent::MouseButtonPress && tipo != QEvent::MouseButtonDblClick)
        return QTableView::eventFilter(obj, ev);
    auto* me = static_cast<QMouseEvent*>(ev);
    const QPoint p = me->position().toPoint();

    if (obj == pulsanteAngolo()) {
        m_ultima = CellaGriglia{-1, -1};
        if (tipo == QEvent::MouseButtonDblClick) {
            Q_EMIT angoloDoppioClick();
            // The double click stops here and doesn't reach the button; the single press before it
            // has already gone through as usual.
            return true;
        }
        Q_EMIT premuto(m_ultima, me->button(), false);
        return QTableView::eventFilter(obj, ev);
    }
    if (tipo != QEvent::MouseButtonPress)
        return QTableView::eventFilter(obj, ev);

    QHeaderView* congelata = m_vistaCongelata ? m_vistaCongelata->horizontalHeader() : nullptr;
    if (obj == horizontalHeader()->viewport() || (congelata && obj == congelata->viewport())) {
        // The point is relative to the heading that was pressed, so the test must measure columns
        // on that same heading.
        const bool ok = provaIntestazioneSu(obj == horizontalHeader()->viewport() ? horizontalHeader() : congelata, p);
        Q_EMIT premuto(m_ultima, me->button(), ok);
        if (ok) {
            const int col = m_ultima.colonna;
            Q_EMIT intestazioneCliccata(col, me->button());
            if (m_ordinaAuto)
                ordina(col);
        }
    } else if (obj == verticalHeader()->viewport()) {
        const int row = verticalHeader()->logicalIndexAt(p.y());
        m_ultima = CellaGriglia{-1, row < 0 ? -2 : row};
        Q_EMIT premuto(m_ultima, me->button(), false);
    } else if (obj == viewport() || (m_vistaCongelata && obj == m_vistaCongelata->viewport())) {
        const QModelIndex idx = obj == viewport() ? indexAt(p) : m_vistaCongelata->indexAt(p);
        m_ultima = idx.isValid() ? CellaGriglia{idx.column(), idx.row()} : CellaGriglia{};
        Q_EMIT premuto(m_ultima, me->button(), false);
    }
    // The press goes on to the grid only after the signals, so receivers run before it moves the
    // current cell or the selection.
    return QTableView::eventFilter(obj, ev);
}

void Griglia::setModel(QAbstractItemModel* m)
{
    QTableView::setModel(m);
    if (m_vistaCongelata)
        m_vistaCongelata->seguiModello();
}

void Griglia::setColonneCongelate(int n)
{
    m_congelate = std::max(0, n);
    if (m_congelate == 0) {
        if (m_vistaCongelata) {
            // The frozen view is hidden and not deleted, so its event filters stay in place for
            // the next time columns are frozen.
            m_vistaCongelata->setColonne(0);
            m_vistaCongelata->hide();
        }
        setHorizontalScrollMode(ScrollPerItem);
        return;
    }
    if (!m_vistaCongelata) {
        auto* v = new ColonneFisse(this, m_congelate);
        v->viewport()->installEventFilter(this);
        v->horizontalHeader()->viewport()->installEventFilter(this);
        m_vistaCongelata = v;
        // The frozen view covers the left edge of the grid, so the grid's viewport has to lie
        // below it.
        viewport()->stackUnder(v);
    }
    // The scrolled columns slide under the frozen ones a pixel at a time.
    setHorizontalScrollMode(ScrollPerPixel);
    m_vistaCongelata->setColonne(m_congelate);
    m_vistaCongelata->show();
}

int Griglia::larghezzaCongelata() const
{
    return m_vistaCongelata ? m_vistaCongelata->larghezza() : 0;
}

void Griglia::resizeEvent(QResizeEvent* ev)
{
    QTableView::resizeEvent(ev);
    if (m_vistaCongelata)
        m_vistaCongelata->geometria();
}

void Griglia::updateGeometries()
{
    // The base class places headings and viewport first; the frozen view is laid out after them.
    // It may not exist yet when this runs.
    QTableView::updateGeometries();
    if (m_vistaCongelata)
        m_vistaCongelata->geometria();
}

// Moving left onto a column hidden under the frozen ones scrolls it out.
QModelIndex Griglia::moveCursor(CursorAction azione, Qt::KeyboardModifiers modificatori)
{
    const QModelIndex corrente = QTableView::moveCursor(azione, modificatori);
    if (m_congelate > 0 && corrente.isValid() && corrente.column() >= m_congelate) {
        // In per-pixel mode the scroll bar counts pixels, so the hidden part can be subtracted
        // directly: a cell at 70 under a frozen width of 120 with the bar at 300 gives 250, and
        // the cell then starts at 120.
        const int x = visualRect(corrente).left();
        const int w = larghezzaCongelata();
        if (x < w)
            horizontalScrollBar()->setValue(horizontalScrollBar()->value() + x - w);
    }
    return corrente;
}

// A frozen cell is always in sight: asking for it scrolls only the rows.
void Griglia::scrollTo(const QModelIndex& indice, ScrollHint hint)
{
    if (m_congelate > 0 && indice.isValid() && indice.column() < m_congelate) {
        // The base class may also move the columns to reach the cell, so the horizontal position
        // is saved and put back.
        const int h = horizontalScrollBar()->value();
        QTableView::scrollTo(indice, hint);
        horizontalScrollBar()->setValue(h);
        return;
    }
    QTableView::scrollTo(indice, hint);
    if (m_congelate > 0 && indice.isValid()) {
        // The base class takes the whole viewport as visible, including the strip under the frozen
        // columns, so its result is corrected here.
        const int x = visualRect(indice).left();
        const int w = larghezzaCongelata();
        if (x < w)
            horizontalScrollBar()->setValue(horizontalScrollBar()->value() + x - w);
    }
}

bool ElencoLungoContinua(int conteggio, int& risposta)
{
    if (conteggio <= 300)
        return true;
    // 300 rows pass silently and the 301st asks. The caller must keep the same variable for the
    // whole filling, starting at 0, or the question would come back at each row.
    if (risposta == 0)
        risposta = MsgBox(QStringLiteral("OLTRE 300 ELEMENTI: ESTRAGGO TUTTO?"), vbYesNo + vbQuestion,
                          QStringLiteral("ELENCO LUNGO"));
    return risposta != vbNo;
}

} // namespace vestra
