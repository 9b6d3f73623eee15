#pragma once
// Keys as a user gives them, shared by the window tests.
#include <QAbstractButton>
#include <QTest>
#include <QWidget>

namespace vestra::prova {

// Alt+C on the box in hand, as a user confirms without leaving it. The
// button clicks itself a moment later (its animated press): wait until it
// is up again, so the confirm has run when this returns.
inline void altC(QWidget* casella, QAbstractButton* conferma)
{
    QTest::keyClick(casella, Qt::Key_C, Qt::AltModifier);
    for (int i = 0; i < 100 && conferma->isDown(); ++i)
        QTest::qWait(10);
}

} // namespace vestra::prova
