#pragma once
// The row of a list shown last, cut by the list's bottom edge, and the
// user's clicks on it: a click, a pause past the double-click interval (when
// a view would scroll the row clicked into sight), a second click or a
// double click on the same point.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QScrollBar>
#include <QTest>

#include "app/Modali.h"
#include "support/RigaInBasso.h"
#include "support/Tasti.h"

namespace vestra::test {

using prova::puntoDi;
using prova::tagliaInBasso;

// The user's pause after a click: past the double-click interval and the
// moment after it when a view scrolls to the row clicked, the event loop
// running all along, and once more after it.
inline void pausaOltreIlDoppioClic()
{
    const qint64 pausa = QApplication::doubleClickInterval() + 200;
    QElapsedTimer t;
    t.start();
    prova::finche([&t, pausa] { return t.elapsed() > pausa; });
    prova::calma();
}

// A window shown while it looks on.
class FinestraMostrata : public QObject {
public:
    explicit FinestraMostrata(QWidget* tranne) : m_tranne(tranne) { QCoreApplication::instance()->installEventFilter(this); }
    bool mostrata = false;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Show && o->isWidgetType() && static_cast<QWidget*>(o)->isWindow() && o != m_tranne)
            mostrata = true;
        return false;
    }

private:
    QWidget* m_tranne;
};

// A double click as the window system delivers it to the list: a press, a
// release, a press and the double click. The last release goes where the
// pointer is then: over the list when the double click opened no window,
// else to the window opened (the list never sees it; the list's own window
// stands for it once the window opened is gone).
inline void doppioClicComeDalloSchermo(QWidget* w, const QPoint& punto)
{
    if (!prova::raggiungibile(w, punto))
        return;
    QPointer<QWidget> finestra = w->window();
    QTest::mousePress(w, Qt::LeftButton, {}, punto);
    QTest::mouseRelease(w, Qt::LeftButton, {}, punto);
    QTest::mousePress(w, Qt::LeftButton, {}, punto);
    bool altrove = false;
    {
        FinestraMostrata mostrata(finestra);
        QTest::mouseDClick(w, Qt::LeftButton, {}, punto);
        altrove = mostrata.mostrata;
    }
    if (!altrove && w->isVisible())
        QTest::mouseRelease(w, Qt::LeftButton, {}, punto);
    else if (finestra)
        QTest::mouseRelease(finestra, Qt::LeftButton, {}, QPoint(1, 1));
    QCoreApplication::processEvents();
}

// On the row cut by the bottom edge of `griglia` (tagliaInBasso): a click
// on the cell `i` of the view `cliccata` (the list or the frozen columns
// laid over it), the pause, then a second click on the same point, or a
// double click when `doppio` (doppioClicComeDalloSchermo); the rows of
// `griglia` never move.
inline void dueClicInBasso(QAbstractItemView* griglia, QAbstractItemView* cliccata, const QModelIndex& i,
                           bool doppio = false)
{
    const int scorrimento = griglia->verticalScrollBar()->value();
    const QPoint p = puntoDi(cliccata, i);
    clic(cliccata->viewport(), p);
    pausaOltreIlDoppioClic();
    EXPECT_EQ(griglia->verticalScrollBar()->value(), scorrimento) << "the rows moved after the click";
    if (doppio)
        doppioClicComeDalloSchermo(cliccata->viewport(), p);
    else
        clic(cliccata->viewport(), p);
    EXPECT_EQ(griglia->verticalScrollBar()->value(), scorrimento) << "the rows moved after the second click";
}

} // namespace vestra::test
