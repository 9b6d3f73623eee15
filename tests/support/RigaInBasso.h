#pragma once
// A list whose last row in sight is cut by its bottom edge, and where a
// user clicks its cells. Shared by the window tests.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QGuiApplication>
#include <QScrollBar>
#include <QStyleHints>

#include "support/Tasti.h"

namespace vestra::prova {

// The list made as tall as its rows down to the row of `i` less a few
// pixels, the rows from the first shown: that row is the last in sight, cut
// by the bottom edge. Its height is fixed, so the window's layout keeps it.
[[nodiscard]] inline bool tagliaInBasso(QAbstractItemView* v, const QModelIndex& i)
{
    constexpr int kTagliati = 3;
    v->verticalScrollBar()->setValue(0);
    const int alto = v->visualRect(i).y() + v->visualRect(i).height() - kTagliati;
    // A scroll bar that comes or goes changes the viewport: again.
    for (int giro = 0; giro < 4 && v->viewport()->height() != alto; ++giro) {
        v->setFixedHeight(v->height() + alto - v->viewport()->height());
        calma();
        v->verticalScrollBar()->setValue(0);
    }
    EXPECT_EQ(v->viewport()->height(), alto) << "the list keeps another height";
    EXPECT_GT(v->verticalScrollBar()->maximum(), 0) << "the list has nothing to scroll";
    return v->viewport()->height() == alto && v->verticalScrollBar()->maximum() > 0;
}

// Where a user clicks a cell: in the middle of what is in sight of it.
inline QPoint puntoDi(QAbstractItemView* v, const QModelIndex& i)
{
    return (v->visualRect(i) & v->viewport()->rect()).center();
}

} // namespace vestra::prova
