#include "platform/ui/ColonneFisse.h"

#include <QEvent>
#include <QHeaderView>
#include <QScrollBar>

namespace vestra {

ColonneFisse::ColonneFisse(QTableView* griglia, int colonne)
    : QTableView(griglia), m_griglia(griglia), m_colonne(colonne)
{
    setObjectName(griglia->objectName() + QStringLiteral("_fisse"));
    setModel(griglia->model());
    setSelectionModel(griglia->selectionModel());
    setSelectionBehavior(griglia->selectionBehavior());
    setSelectionMode(griglia->selectionMode());
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFocusPolicy(Qt::NoFocus);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(griglia->verticalScrollMode());
    setFont(griglia->font());
    setPalette(griglia->palette());
    setStyleSheet(griglia->styleSheet());
    verticalHeader()->setVisible(griglia->verticalHeader()->isVisible());
    verticalHeader()->setDefaultSectionSize(griglia->verticalHeader()->defaultSectionSize());
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setHighlightSections(false);
    colonneDelModello();

    connect(griglia->horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int c, int, int larghezza) {
                if (c < m_colonne) {
                    setColumnWidth(c, larghezza);
                    allinea();
                }
            });
    connect(griglia->verticalHeader(), &QHeaderView::sectionResized, this,
            [this](int r, int, int altezza) { setRowHeight(r, altezza); });
    connect(verticalScrollBar(), &QAbstractSlider::valueChanged, griglia->verticalScrollBar(),
            &QAbstractSlider::setValue);
    connect(griglia->verticalScrollBar(), &QAbstractSlider::valueChanged, verticalScrollBar(),
            &QAbstractSlider::setValue);
    connect(griglia->model(), &QAbstractItemModel::modelReset, this, [this] {
        colonneDelModello();
        allinea();
    });
    connect(griglia->model(), &QAbstractItemModel::layoutChanged, this, [this] { allinea(); });
    griglia->installEventFilter(this);
    griglia->viewport()->installEventFilter(this);
    griglia->horizontalHeader()->installEventFilter(this);
    allinea();
    show();
}

// The pane lives inside its grid and goes with it: a filter that goes is
// dropped by the objects it watched.
ColonneFisse::~ColonneFisse() = default;

void ColonneFisse::colonneDelModello()
{
    const int n = model() ? model()->columnCount() : 0;
    for (int c = 0; c < n; ++c) {
        setColumnHidden(c, c >= m_colonne || m_griglia->isColumnHidden(c));
        if (c < m_colonne)
            setColumnWidth(c, m_griglia->columnWidth(c));
    }
}

void ColonneFisse::allinea()
{
    int larghezza = m_griglia->verticalHeader()->isVisible() ? m_griglia->verticalHeader()->width() : 0;
    for (int c = 0; c < m_colonne; ++c)
        if (!m_griglia->isColumnHidden(c))
            larghezza += m_griglia->columnWidth(c);
    const int bordo = m_griglia->frameWidth();
    horizontalHeader()->setFixedHeight(m_griglia->horizontalHeader()->height());
    setGeometry(bordo, bordo, larghezza,
                m_griglia->viewport()->height() + (m_griglia->horizontalHeader()->isVisible()
                                                       ? m_griglia->horizontalHeader()->height()
                                                       : 0));
    verticalScrollBar()->setValue(m_griglia->verticalScrollBar()->value());
    raise();
}

bool ColonneFisse::eventFilter(QObject* o, QEvent* e)
{
    switch (e->type()) {
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::LayoutRequest:
        allinea();
        break;
    default:
        break;
    }
    return QTableView::eventFilter(o, e);
}

} // namespace vestra
