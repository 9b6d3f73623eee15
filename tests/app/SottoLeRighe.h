#pragma once
// Reaching the situation's grid below its rows, where a double click leads
// to the mandate search for a new mandate.
#include <gtest/gtest.h>

#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTableView>

#include "app/Modali.h"
#include "situation/ui/ModelliSituazione.h"
#include "situation/ui/SitCliente.h"

namespace vestra::test {

// Scrolls the grid to its end as a user does: clicks on the scroll bar's
// track below its slider until the slider reaches the end.
inline void finoInFondo(QAbstractScrollArea* g)
{
    QScrollBar* b = g->verticalScrollBar();
    for (int i = 0; i < 50 && b->isVisible() && b->value() < b->maximum(); ++i) {
        QStyleOptionSlider o;
        o.initFrom(b);
        o.orientation = b->orientation();
        o.minimum = b->minimum();
        o.maximum = b->maximum();
        o.sliderPosition = b->sliderPosition();
        o.sliderValue = b->value();
        o.singleStep = b->singleStep();
        o.pageStep = b->pageStep();
        o.upsideDown = b->invertedAppearance();
        o.subControls = QStyle::SC_All;
        clic(b, b->style()->subControlRect(QStyle::CC_ScrollBar, &o, QStyle::SC_ScrollBarAddPage, b).center());
    }
    EXPECT_EQ(b->value(), b->maximum()) << "the grid does not scroll to its end";
}

// A point of the situation's grid below its rows: when the rows fill the
// grid, in sight once the grid is scrolled to its end.
inline QPoint sotto(SitCliente* sit)
{
    QTableView* g = sit->griglia();
    finoInFondo(g);
    const int n = sit->modello()->rowCount();
    const int y = n == 0 ? g->viewport()->height() / 2 : g->rowViewportPosition(n - 1) + g->rowHeight(n - 1) + 6;
    EXPECT_LT(y, g->viewport()->height()) << "no room below the rows";
    return QPoint(g->viewport()->width() / 2, y);
}

} // namespace vestra::test
