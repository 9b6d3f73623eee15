#include "platform/ui/Griglia.h"
#include "platform/ui/TestoAdattato.h"

#include "platform/ui/MsgBox.h"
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
    if (xTwips - sinistraTwips < 40 || sinistraTwips + larghezzaTwips - xTwips < 50)
        return false;
    return true;
}

bool ClickIntestazioneDati(bool rigaDati, bool ridimensionabile, double xTwips, double sinistraTwips,
                           double larghezzaTwips)
{
    if (rigaDati)
        return false;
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
    auto* stile = new StileRitardoSuggerimenti(style()->name(), ms);
    stile->setParent(this);
    viewport()->setStyle(stile);
}

Griglia::Griglia(QWidget* parent) : QTableView(parent)
{
    // First: the heading is replaced by one that shrinks a long text.
    adattaTestiGriglia(this);
    horizontalHeader()->viewport()->installEventFilter(this);
    verticalHeader()->viewport()->installEventFilter(this);
    viewport()->installEventFilter(this);
    if (QAbstractButton* angolo = pulsanteAngolo())
        angolo->installEventFilter(this);
    horizontalHeader()->setSortIndicatorShown(false);
    // Stored widths go down to 80 twips (about 5 pixels).
    horizontalHeader()->setMinimumSectionSize(1);
}

QAbstractButton* Griglia::pulsanteAngolo() const
{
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
            return true;
        }
        Q_EMIT premuto(m_ultima, me->button(), false);
        return QTableView::eventFilter(obj, ev);
    }
    if (tipo != QEvent::MouseButtonPress)
        return QTableView::eventFilter(obj, ev);

    QHeaderView* congelata = m_vistaCongelata ? m_vistaCongelata->horizontalHeader() : nullptr;
    if (obj == horizontalHeader()->viewport() || (congelata && obj == congelata->viewport())) {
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
    return QTableView::eventFilter(obj, ev);
}

void Griglia::setModel(QAbstractItemModel* m)
{
    for (const QMetaObject::Connection& c : m_legamiModello)
        disconnect(c);
    m_legamiModello.clear();
    QTableView::setModel(m);
    if (m_vistaCongelata) {
        m_vistaCongelata->setModel(m);
        m_vistaCongelata->setSelectionModel(selectionModel());
        allineaCongelata();
    }
    if (m) {
        // A new layout of the model (columns, rows) is followed by the frozen view.
        auto allinea = [this] { allineaCongelata(); };
        m_legamiModello << connect(m, &QAbstractItemModel::modelReset, this, allinea)
                        << connect(m, &QAbstractItemModel::layoutChanged, this, allinea)
                        << connect(m, &QAbstractItemModel::columnsInserted, this, allinea)
                        << connect(m, &QAbstractItemModel::columnsRemoved, this, allinea)
                        << connect(m, &QAbstractItemModel::rowsInserted, this, allinea);
    }
}

void Griglia::setColonneCongelate(int n)
{
    m_congelate = std::max(0, n);
    if (m_congelate == 0) {
        if (m_vistaCongelata)
            m_vistaCongelata->hide();
        setHorizontalScrollMode(ScrollPerItem);
        return;
    }
    if (!m_vistaCongelata) {
        auto* v = new QTableView(this);
        v->setObjectName(objectName() + QStringLiteral("_congelata"));
        adattaTestiGriglia(v);
        v->setFocusPolicy(Qt::NoFocus);
        v->setFrameShape(QFrame::NoFrame);
        v->verticalHeader()->hide();
        v->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        v->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        v->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        v->setVerticalScrollMode(verticalScrollMode());
        v->setModel(model());
        v->setSelectionModel(selectionModel());
        v->viewport()->installEventFilter(this);
        v->horizontalHeader()->viewport()->installEventFilter(this);
        // The rows scroll together, whichever view is scrolled.
        connect(v->verticalScrollBar(), &QAbstractSlider::valueChanged, verticalScrollBar(), &QAbstractSlider::setValue);
        connect(verticalScrollBar(), &QAbstractSlider::valueChanged, v->verticalScrollBar(), &QAbstractSlider::setValue);
        connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int c, int, int w) {
            if (c < m_congelate && m_vistaCongelata) {
                // Hiding a column reports it as made 0 wide.
                m_vistaCongelata->setColumnHidden(c, w == 0 || isColumnHidden(c));
                if (w > 0)
                    m_vistaCongelata->setColumnWidth(c, w);
            }
            geometriaCongelata();
        });
        connect(verticalHeader(), &QHeaderView::sectionResized, this, [this](int r, int, int h) {
            if (m_vistaCongelata)
                m_vistaCongelata->setRowHeight(r, h);
        });
        // A press, click or double click on a frozen cell is one on the grid.
        connect(v, &QAbstractItemView::pressed, this, &QAbstractItemView::pressed);
        connect(v, &QAbstractItemView::clicked, this, &QAbstractItemView::clicked);
        connect(v, &QAbstractItemView::doubleClicked, this, &QAbstractItemView::doubleClicked);
        connect(v, &QAbstractItemView::activated, this, &QAbstractItemView::activated);
        m_vistaCongelata = v;
        viewport()->stackUnder(v);
    }
    // The scrolled columns slide under the frozen ones a pixel at a time.
    setHorizontalScrollMode(ScrollPerPixel);
    allineaCongelata();
    m_vistaCongelata->show();
}

int Griglia::larghezzaCongelata() const
{
    int w = 0;
    for (int c = 0; c < std::min(m_congelate, horizontalHeader()->count()); ++c)
        if (!isColumnHidden(c))
            w += columnWidth(c);
    return w;
}

void Griglia::allineaCongelata()
{
    QTableView* v = m_vistaCongelata;
    if (!v || m_congelate == 0 || !model())
        return;
    v->setItemDelegate(itemDelegate());
    v->setSelectionBehavior(selectionBehavior());
    v->setSelectionMode(selectionMode());
    v->setEditTriggers(editTriggers());
    v->setShowGrid(showGrid());
    v->setWordWrap(wordWrap());
    v->setTextElideMode(textElideMode());
    v->horizontalHeader()->setHidden(horizontalHeader()->isHidden());
    v->verticalHeader()->setMinimumSectionSize(verticalHeader()->minimumSectionSize());
    v->verticalHeader()->setDefaultSectionSize(verticalHeader()->defaultSectionSize());
    const int colonne = model()->columnCount();
    for (int c = 0; c < colonne; ++c) {
        const bool congelata = c < m_congelate;
        v->setColumnHidden(c, !congelata || isColumnHidden(c));
        if (congelata)
            v->setColumnWidth(c, columnWidth(c));
    }
    const int righe = model()->rowCount();
    for (int r = 0; r < righe; ++r) {
        v->setRowHidden(r, isRowHidden(r));
        if (rowHeight(r) != v->rowHeight(r))
            v->setRowHeight(r, rowHeight(r));
    }
    geometriaCongelata();
}

void Griglia::geometriaCongelata()
{
    QTableView* v = m_vistaCongelata;
    if (!v || m_congelate == 0)
        return;
    for (int c = 0; c < std::min(m_congelate, horizontalHeader()->count()); ++c)
        if (v->isColumnHidden(c) != isColumnHidden(c)) {
            v->setColumnHidden(c, isColumnHidden(c));
            if (!isColumnHidden(c))
                v->setColumnWidth(c, columnWidth(c));
        }
    const int sinistra = frameWidth() + (verticalHeader()->isHidden() ? 0 : verticalHeader()->width());
    const int alto = horizontalHeader()->isHidden() ? 0 : horizontalHeader()->height();
    v->horizontalHeader()->setFixedHeight(alto);
    v->setGeometry(sinistra, frameWidth(), std::min(larghezzaCongelata(), viewport()->width()),
                   viewport()->height() + alto);
    v->verticalScrollBar()->setValue(verticalScrollBar()->value());
}

void Griglia::resizeEvent(QResizeEvent* ev)
{
    QTableView::resizeEvent(ev);
    geometriaCongelata();
}

void Griglia::updateGeometries()
{
    QTableView::updateGeometries();
    geometriaCongelata();
}

// Moving left onto a column hidden under the frozen ones scrolls it out.
QModelIndex Griglia::moveCursor(CursorAction azione, Qt::KeyboardModifiers modificatori)
{
    const QModelIndex corrente = QTableView::moveCursor(azione, modificatori);
    if (m_congelate > 0 && corrente.isValid() && corrente.column() >= m_congelate) {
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
        const int h = horizontalScrollBar()->value();
        QTableView::scrollTo(indice, hint);
        horizontalScrollBar()->setValue(h);
        return;
    }
    QTableView::scrollTo(indice, hint);
    if (m_congelate > 0 && indice.isValid()) {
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
    if (risposta == 0)
        risposta = MsgBox(QStringLiteral("OLTRE 300 ELEMENTI: ESTRAGGO TUTTO?"), vbYesNo + vbQuestion,
                          QStringLiteral("ELENCO LUNGO"));
    return risposta != vbNo;
}

} // namespace vestra
