/*
 * Lays a second table view over a grid's left edge, sharing the grid's model and selection so a
 * cell selected in one shows in both. The work runs as a chain: seguiModello attaches the model
 * and ends in allinea, which copies settings, sizes and hidden state and ends in geometria, which
 * places the view. Signals from the grid's headers and scroll bar bring later changes here. The
 * delegate and the other settings allinea copies have no such signal, so changing one on the grid
 * needs another allinea.
 */
#include "platform/ui/ColonneFisse.h"
#include "platform/ui/RigheFerme.h"
#include "platform/ui/TestoAdattato.h"

#include <algorithm>

#include <QHeaderView>
#include <QScrollBar>

namespace vestra {

ColonneFisse::ColonneFisse(QTableView* griglia, int colonne)
    : QTableView(griglia), m_griglia(griglia), m_colonne(std::max(0, colonne))
{
    setObjectName(griglia->objectName() + QStringLiteral("_congelata"));
    adattaTestiGriglia(this);
    // The keyboard focus stays with the grid when a frozen cell is clicked.
    setFocusPolicy(Qt::NoFocus);
    setFrameShape(QFrame::NoFrame);
    verticalHeader()->hide();
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Both bars must count in the same unit, rows or pixels, because their values are passed
    // across unchanged below.
    setVerticalScrollMode(griglia->verticalScrollMode());
    seguiModello();
    // The rows scroll together, whichever view is scrolled.
    connect(verticalScrollBar(), &QAbstractSlider::valueChanged, griglia->verticalScrollBar(),
            &QAbstractSlider::setValue);
    // The two links do not loop: setValue emits nothing when the bar already has that value.
    connect(griglia->verticalScrollBar(), &QAbstractSlider::valueChanged, verticalScrollBar(),
            &QAbstractSlider::setValue);
    connect(griglia->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int c, int, int w) {
        if (c < m_colonne) {
            // Hiding a column reports it as made 0 wide.
            setColumnHidden(c, w == 0 || m_griglia->isColumnHidden(c));
            if (w > 0)
                setColumnWidth(c, w);
        }
        geometria();
    });
    connect(griglia->verticalHeader(), &QHeaderView::sectionResized, this,
            [this](int r, int, int h) { setRowHeight(r, h); });
    // A press, click or double click on a frozen cell is one on the grid.
    connect(this, &QAbstractItemView::pressed, griglia, &QAbstractItemView::pressed);
    connect(this, &QAbstractItemView::clicked, griglia, &QAbstractItemView::clicked);
    connect(this, &QAbstractItemView::doubleClicked, griglia, &QAbstractItemView::doubleClicked);
    connect(this, &QAbstractItemView::activated, griglia, &QAbstractItemView::activated);
    // Nor does a click here scroll the rows where the grid's would not.
    accompagnaRigheFerme(griglia, this);
}

void ColonneFisse::setColonne(int n)
{
    m_colonne = std::max(0, n);
    allinea();
}

void ColonneFisse::seguiModello()
{
    // The links to the previous model go first, or its signals would still trigger allinea here.
    for (const QMetaObject::Connection& c : m_legamiModello)
        disconnect(c);
    m_legamiModello.clear();
    setModel(m_griglia->model());
    // Must come after setModel, which gives the view a fresh selection model of its own.
    setSelectionModel(m_griglia->selectionModel());
    if (QAbstractItemModel* m = m_griglia->model()) {
        // A new layout of the model (columns, rows) is followed.
        auto segui = [this] { allinea(); };
        m_legamiModello << connect(m, &QAbstractItemModel::modelReset, this, segui)
                        << connect(m, &QAbstractItemModel::layoutChanged, this, segui)
                        << connect(m, &QAbstractItemModel::columnsInserted, this, segui)
                        << connect(m, &QAbstractItemModel::columnsRemoved, this, segui)
                        << connect(m, &QAbstractItemModel::rowsInserted, this, segui);
    }
    allinea();
}

// Hidden columns add nothing, and the count stops at the columns that exist: with m_colonne 3 and
// widths 80, 60 (hidden) and 100 the result is 180.
int ColonneFisse::larghezza() const
{
    int w = 0;
    for (int c = 0; c < std::min(m_colonne, m_griglia->horizontalHeader()->count()); ++c)
        if (!m_griglia->isColumnHidden(c))
            w += m_griglia->columnWidth(c);
    return w;
}

void ColonneFisse::allinea()
{
    QTableView* g = m_griglia;
    // While this view is still on another model, column and row numbers would not match the
    // grid's; seguiModello comes back here once it has attached the new one.
    if (m_colonne == 0 || !g->model() || model() != g->model())
        return;
    setItemDelegate(g->itemDelegate());
    setSelectionBehavior(g->selectionBehavior());
    setSelectionMode(g->selectionMode());
    setEditTriggers(g->editTriggers());
    setShowGrid(g->showGrid());
    setWordWrap(g->wordWrap());
    setTextElideMode(g->textElideMode());
    horizontalHeader()->setHidden(g->horizontalHeader()->isHidden());
    verticalHeader()->setMinimumSectionSize(g->verticalHeader()->minimumSectionSize());
    verticalHeader()->setDefaultSectionSize(g->verticalHeader()->defaultSectionSize());
    const int colonne = g->model()->columnCount();
    for (int c = 0; c < colonne; ++c) {
        const bool fissa = c < m_colonne;
        setColumnHidden(c, !fissa || g->isColumnHidden(c));
        if (fissa)
            setColumnWidth(c, g->columnWidth(c));
    }
    const int righe = g->model()->rowCount();
    for (int r = 0; r < righe; ++r) {
        setRowHidden(r, g->isRowHidden(r));
        // A row hidden in both views reads as height 0 in each, so it is skipped.
        if (g->rowHeight(r) != rowHeight(r))
            setRowHeight(r, g->rowHeight(r));
    }
    geometria();
}

void ColonneFisse::geometria()
{
    QTableView* g = m_griglia;
    if (m_colonne == 0)
        return;
    // Hidden state is compared again here, and a column that reappears takes its width from the
    // grid before larghezza is used below.
    for (int c = 0; c < std::min(m_colonne, g->horizontalHeader()->count()); ++c)
        if (isColumnHidden(c) != g->isColumnHidden(c)) {
            setColumnHidden(c, g->isColumnHidden(c));
            if (!g->isColumnHidden(c))
                setColumnWidth(c, g->columnWidth(c));
        }
    const int sinistra = g->frameWidth() + (g->verticalHeader()->isHidden() ? 0 : g->verticalHeader()->width());
    const int alto = g->horizontalHeader()->isHidden() ? 0 : g->horizontalHeader()->height();
    horizontalHeader()->setFixedHeight(alto);
    // The width stops at the grid's viewport: frozen columns totalling 360 over a viewport of 300
    // give 300. The height adds the heading, so the rows of both views line up.
    setGeometry(sinistra, g->frameWidth(), std::min(larghezza(), g->viewport()->width()),
                g->viewport()->height() + alto);
    // Set after the resize, since the bar's range depends on the view's height.
    verticalScrollBar()->setValue(g->verticalScrollBar()->value());
}

} // namespace vestra
