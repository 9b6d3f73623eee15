#pragma once
// Keys as a user gives them, shared by the window tests.
#include <gtest/gtest.h>

#include "platform/ui/MsgBox.h"
#include "support/Attese.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QLocale>
#include <QPoint>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <source_location>

namespace vestra::prova {

// Runs the event loop until what is queued now has run, and what that
// queues in turn (posted calls, zero timers, deferred deletes): a marker
// posted behind them, round after round, tells when. No fixed time, so a
// slow or busy machine only makes it longer; a test that must show that
// something does not happen checks after this.
inline void calma(int giri = 5)
{
    for (int i = 0; i < giri; ++i) {
        QObject segno;
        bool passato = false;
        QTimer::singleShot(0, &segno, [&passato] { passato = true; });
        if (!QTest::qWaitFor([&passato] { return passato; }, limite()))
            ADD_FAILURE() << "the event loop did not come round";
    }
}

// Runs the event loop, as calma does, then until `condizione` holds, for
// what comes after the event loop has run (a message, a focus, a window, a
// timer), as long as the suite's limit allows (limite()); when it runs out
// the test fails at the caller's line, and the checks that follow say more.
template <class F>
inline bool finche(F condizione, const std::source_location dove = std::source_location::current())
{
    calma();
    const int attesa = limite();
    if (QTest::qWaitFor(condizione, attesa))
        return true;
    ADD_FAILURE_AT(dove.file_name(), int(dove.line())) << "waited " << attesa << " ms for what did not come";
    return false;
}

// Alt+C on the box in hand, as a user confirms without leaving it. The
// button clicks itself a moment later (its animated press): wait until it
// is up again, so the confirm has run when this returns.
inline void altC(QWidget* casella, QAbstractButton* conferma)
{
    QTest::keyClick(casella, Qt::Key_C, Qt::AltModifier);
    finche([b = QPointer<QAbstractButton>(conferma)] { return !b || !b->isDown(); });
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

// Keys to one widget, the event loop running between them (calma) so that
// what the window does on each key has happened before the next.
inline void tastiIn(QWidget* w, const QString& testo)
{
    for (const QChar c : testo) {
        unTasto(w, c);
        calma();
    }
}

// Keys as a keyboard sends them: each to the widget that has the focus at
// that moment, the event loop running between them as at a user's speed.
// A character typed into a box that is not full leaves the focus in that
// box: no list shown meanwhile takes it, then or a moment later.
inline void tasti(const QString& testo)
{
    for (const QChar c : testo) {
        // The key may close the box it went to (Enter in a grid's cell).
        const QPointer<QWidget> f = QApplication::focusWidget();
        ASSERT_NE(f, nullptr) << "no focus for " << QString(c).toStdString();
        unTasto(f, c);
        calma();
        auto* box = qobject_cast<QLineEdit*>(f.data());
        if (c.isLetterOrNumber() && box && box->text().size() < box->maxLength()) {
            EXPECT_EQ(QApplication::focusWidget(), f)
                << "the focus left the box after '" << QString(c).toStdString() << "'";
        }
    }
}

// Whether a user can reach the point `punto` of w (its middle when null):
// w shown and enabled, the point inside w and inside the area of its window
// that is on the screen, no other widget over it, no modal window in front
// of its window. QTest delivers events to any widget, hidden or covered:
// every click, double click and key of the road tests goes through here,
// and a target out of reach fails the test instead of being reached.
[[nodiscard]] inline bool raggiungibile(QWidget* w, QPoint punto = QPoint())
{
    if (!w) {
        ADD_FAILURE() << "no widget to reach";
        return false;
    }
    if (punto.isNull())
        punto = w->rect().center();
    const auto nome = [](const QWidget* x) {
        return std::string(x->metaObject()->className()) + " \"" + x->objectName().toStdString() + "\"";
    };
    if (!w->isVisible()) {
        ADD_FAILURE() << nome(w) << " is hidden";
        return false;
    }
    if (!w->isEnabled()) {
        ADD_FAILURE() << nome(w) << " is disabled";
        return false;
    }
    // A window is all in sight of itself; a widget in it, where its
    // parents and the siblings over it leave it uncovered.
    if (!w->rect().contains(punto) || (!w->isWindow() && !w->visibleRegion().contains(punto))) {
        ADD_FAILURE() << nome(w) << ": the point (" << punto.x() << ", " << punto.y()
                      << ") is outside its visible part";
        return false;
    }
    QWidget* finestra = w->window();
    const QPoint inFinestra = w->mapTo(finestra, punto);
    if (!finestra->rect().contains(inFinestra)) {
        ADD_FAILURE() << nome(w) << " lies outside its window";
        return false;
    }
    // The screen counts when the tests run on one of a user's size
    // (VESTRA_SCHERMO); the bare offscreen default is smaller than any.
    if (QScreen* schermo = finestra->screen(); schermo && !qEnvironmentVariableIsEmpty("VESTRA_SCHERMO")
                                               && !schermo->geometry().contains(w->mapToGlobal(punto))) {
        ADD_FAILURE() << nome(w) << " lies outside the screen";
        return false;
    }
    if (QWidget* sopra = finestra->childAt(inFinestra); sopra && sopra != w && !w->isAncestorOf(sopra)) {
        ADD_FAILURE() << nome(w) << " is covered by " << nome(sopra);
        return false;
    }
    QWidget* modale = QApplication::activeModalWidget();
    if (modale && finestra != modale && finestra->windowType() != Qt::Popup && !modale->isAncestorOf(finestra)) {
        ADD_FAILURE() << nome(w) << " is behind the modal window " << nome(modale);
        return false;
    }
    return true;
}

// A key pressed in a widget within reach.
inline void tasto(QWidget* w, Qt::Key k, Qt::KeyboardModifiers modificatori = {})
{
    if (!raggiungibile(w))
        return;
    QTest::keyClick(w, k, modificatori);
    QCoreApplication::processEvents();
}

// Clicks into the box and types over what it holds, key by key.
inline void scrivi(QWidget* box, const QString& testo)
{
    auto* e = qobject_cast<QLineEdit*>(box);
    if (!e) {
        ADD_FAILURE() << "not a box to type in";
        return;
    }
    if (!raggiungibile(e))
        return;
    QTest::mouseClick(e, Qt::LeftButton);
    QCoreApplication::processEvents();
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Delete);
    QTest::keyClicks(e, testo);
    QCoreApplication::processEvents();
}

inline void tab(QWidget* box) { tasto(box, Qt::Key_Tab); }

// Clicks into the box, lets the click settle, and types over what it holds
// key by key, the event loop run between keys (the box's own filter sees
// each key as a person types it).
inline void riscrivi(QLineEdit* box, const QString& testo)
{
    ASSERT_TRUE(raggiungibile(box));
    QTest::mouseClick(box, Qt::LeftButton);
    calma();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    tastiIn(box, testo);
}

// Types into a box key by key, as scrivi does; a "|" is the numeric
// keypad's decimal key, which types what the machine's locale gives it.
inline void digita(QLineEdit* box, const QString& testo)
{
    scrivi(box, QString());
    const Qt::Key decimaleTastierino =
        QLocale().decimalPoint() == QLatin1String(",") ? Qt::Key_Comma : Qt::Key_Period;
    for (const QChar c : testo) {
        if (c == QLatin1Char('|'))
            QTest::keyClick(box, decimaleTastierino, Qt::KeypadModifier);
        else
            QTest::keyClicks(box, QString(c));
    }
    QCoreApplication::processEvents();
}

// Ctrl+R after a refused text: `prima` typed into the box and accepted
// (nullptr: the box as it stands), the box entered again, `rifiutato` typed
// over it and the box left by `uscita`; the one message the refusal shows is
// answered and the focus must be back in the box. Gives what the box held
// before the refused text and what Ctrl+R gave back.
struct CtrlRDopoRifiuto {
    QString prima, dopo;
};
inline CtrlRDopoRifiuto ctrlRDopoRifiuto(QLineEdit* box, const char* prima, const char* rifiutato, Qt::Key uscita)
{
    CtrlRDopoRifiuto r;
    box->setFocus(Qt::OtherFocusReason);
    QCoreApplication::processEvents();
    if (prima && *prima) {
        tastiIn(box, QString::fromLatin1(prima));
        QTest::keyClick(box, Qt::Key_Tab);
        QCoreApplication::processEvents();
        EXPECT_NE(QApplication::focusWidget(), box) << "the first text was not accepted";
        box->setFocus(Qt::OtherFocusReason);
        QCoreApplication::processEvents();
    }
    r.prima = box->text();
    box->selectAll();
    msgbox_script::clear();
    tastiIn(box, QString::fromLatin1(rifiutato));
    EXPECT_EQ(box->text(), QString::fromLatin1(rifiutato));
    // A full box moves on by itself; otherwise the key leaves it.
    if (msgbox_script::shown().empty() && box->hasFocus())
        QTest::keyClick(box, uscita);
    finche([box] { return !msgbox_script::shown().empty() && QApplication::focusWidget() == box; });
    EXPECT_EQ(msgbox_script::shown().size(), 1u) << msgbox_script::shownTexts().join('|').toStdString();
    EXPECT_EQ(QApplication::focusWidget(), box) << "the focus is not back in the refused box";
    QTest::keyClick(box, Qt::Key_R, Qt::ControlModifier);
    r.dopo = box->text();
    return r;
}

} // namespace vestra::prova
