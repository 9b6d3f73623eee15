#pragma once
// Keys as a user gives them, shared by the window tests.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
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

// The Down arrow in a text of keys for tasti.
inline constexpr QChar kGiu = QChar(0x2193);

// One key of a text of keys: "\t" Tab, "\n" Enter, kGiu the Down arrow,
// any other character itself.
inline void unTasto(QWidget* w, QChar c)
{
    if (c == QLatin1Char('\t'))
        QTest::keyClick(w, Qt::Key_Tab);
    else if (c == QLatin1Char('\n'))
        QTest::keyClick(w, Qt::Key_Return);
    else if (c == kGiu)
        QTest::keyClick(w, Qt::Key_Down);
    else
        QTest::keyClicks(w, QString(c));
}

// Keys to one widget, the event loop running between them (`attesa` ms)
// so that what the window does on each key has happened before the next.
inline void tastiIn(QWidget* w, const QString& testo, int attesa = 12)
{
    for (const QChar c : testo) {
        unTasto(w, c);
        QTest::qWait(attesa);
    }
}

// Keys as a keyboard sends them: each to the widget that has the focus at
// that moment, the event loop running between them as at a user's speed.
// A character typed into a box that is not full leaves the focus in that
// box: no list shown meanwhile takes it, then or a moment later.
inline void tasti(const QString& testo, int attesa = 12)
{
    for (const QChar c : testo) {
        QWidget* f = QApplication::focusWidget();
        ASSERT_NE(f, nullptr) << "no focus for " << QString(c).toStdString();
        unTasto(f, c);
        QTest::qWait(attesa);
        auto* box = qobject_cast<QLineEdit*>(f);
        if (c.isLetterOrNumber() && box && box->text().size() < box->maxLength()) {
            EXPECT_EQ(QApplication::focusWidget(), f)
                << "the focus left the box after '" << QString(c).toStdString() << "'";
        }
    }
}

} // namespace vestra::prova
