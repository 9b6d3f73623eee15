#pragma once
// Driving the program's modal windows as a user does: each opener waits in
// its own event loop, so the next step runs from a timer once the window it
// waits for is the modal window in use.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPoint>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>

#include "support/Tasti.h"

namespace vestra::test {

// When a window closed by quandoApre gives the activation back to the window
// under it. Offscreen nothing else gives it, and these tests give it at once,
// inside the close, before the opener's code that follows the close has run.
// A window manager gives it later, from the event loop, once that code has
// run: ComeGestoreFinestre gives it so (a test that sets it puts it back).
enum class Riattivazione { NellaChiusura, ComeGestoreFinestre };
inline Riattivazione& riattivazione()
{
    static Riattivazione r = Riattivazione::NellaChiusura;
    return r;
}
// Both ways, for a suite run each way, and the name each run takes.
inline auto riattivazioni()
{
    return ::testing::Values(Riattivazione::NellaChiusura, Riattivazione::ComeGestoreFinestre);
}
inline std::string nomeRiattivazione(Riattivazione r)
{
    return r == Riattivazione::NellaChiusura ? "ActivatedInsideTheClose" : "ActivatedAsAWindowManagerDoes";
}
inline std::string nomeDellaRiattivazione(const ::testing::TestParamInfo<Riattivazione>& i)
{
    return nomeRiattivazione(i.param);
}
// Activations given back ComeGestoreFinestre and not delivered yet.
inline int& riattivazioniInSospeso()
{
    static int n = 0;
    return n;
}
// The activation of w given as a window manager gives it: once the event
// loop of the closed window (at `livello`) has returned to its opener and
// the opener's code that follows has run, from the loop under it.
inline void riattivaDopo(QPointer<QWidget> finestra, int livello)
{
    QMetaObject::invokeMethod(
        qApp,
        [finestra, livello] {
            if (QThread::currentThread()->loopLevel() >= livello) {
                riattivaDopo(finestra, livello);   // still inside the closed window's loop
                return;
            }
            --riattivazioniInSospeso();
            // A window manager activates the window on top: none when the
            // opener is gone, a window opened meanwhile rather than it.
            QWidget* modale = QApplication::activeModalWidget();
            if (finestra && finestra->isVisible() && (!modale || modale == finestra))
                QApplication::setActiveWindow(finestra);
        },
        Qt::QueuedConnection);
}

// The activations a window manager still owes, given: what the user sees
// once the windows have settled.
inline void attivazioniDate()
{
    ASSERT_TRUE(QTest::qWaitFor([] { return riattivazioniInSospeso() == 0; }, prova::limite()));
    QCoreApplication::processEvents();
}

// Gives the activation back to w as riattivazione() says, from the closing
// window's event loop.
inline void riattiva(QWidget* w)
{
    if (riattivazione() == Riattivazione::NellaChiusura) {
        QApplication::setActiveWindow(w);
        return;
    }
    ++riattivazioniInSospeso();
    riattivaDopo(QPointer<QWidget>(w), QThread::currentThread()->loopLevel());
}

// Runs as a dialog driven by quandoApre finishes, before the activation is
// given back to the window under it: what the dialog leaves behind can be
// looked at there, before anything else runs (a test that sets it empties
// it).
inline std::function<void(QDialog*)>& allaChiusura()
{
    static std::function<void(QDialog*)> f;
    return f;
}

// Runs `passo` on the window of class W as soon as it is the modal window in
// use and is not `tranne`. Closed, it gives the activation back to the window
// under it (riattiva), as a window manager does (offscreen nothing else
// would, and that window's field checks would never run again). *aperta tells whether it came
// as long as the suite's limit allows (prova::limite()); when none did, the
// test fails and a dialog still in use is closed, so that the test goes on
// instead of hanging.
template <class W>
void quandoApre(std::function<void(W*)> passo, bool* aperta, QWidget* tranne = nullptr)
{
    *aperta = false;
    auto* t = new QTimer;
    auto atteso = std::make_shared<QElapsedTimer>();
    atteso->start();
    t->setInterval(10);
    QObject::connect(t, &QTimer::timeout, [t, passo, aperta, atteso, tranne, attesa = prova::limite()] {
        QWidget* m = QApplication::activeModalWidget();
        if (auto* w = qobject_cast<W*>(m); w && m != tranne) {
            t->stop();
            t->deleteLater();
            *aperta = true;
            QApplication::setActiveWindow(m);
            if (auto* d = qobject_cast<QDialog*>(m))
                QObject::connect(d, &QDialog::finished, d, [d] {
                    if (allaChiusura())
                        allaChiusura()(d);
                    if (QWidget* sotto = d->parentWidget())
                        riattiva(sotto->window());
                });
            QCoreApplication::processEvents();
            passo(w);
            return;
        }
        if (atteso->hasExpired(attesa)) {
            t->stop();
            t->deleteLater();
            ADD_FAILURE() << W::staticMetaObject.className() << " did not open";
            if (auto* d = qobject_cast<QDialog*>(m); d && m != tranne)
                d->reject();
        }
    });
    t->start();
}

// A click as a user makes it, on a widget within reach.
inline void clic(QWidget* w, QPoint punto = QPoint(), Qt::MouseButton tasto = Qt::LeftButton)
{
    if (!prova::raggiungibile(w, punto))
        return;
    QTest::mouseClick(w, tasto, {}, punto.isNull() ? w->rect().center() : punto);
    QCoreApplication::processEvents();
}

// Where a user clicks a radio button or a check box: on its mark. Laid out
// wider than its text, the button takes a click only on its mark and text,
// not on the rest of its width.
inline QPoint segno(QAbstractButton* b)
{
    QStyleOptionButton opt;
    opt.initFrom(b);
    const bool radio = qobject_cast<QRadioButton*>(b) != nullptr;
    return b->style()
        ->subElementRect(radio ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator, &opt, b)
        .center();
}

// A double click as a user makes it: press, release, double click.
inline void doppioClic(QWidget* w, const QPoint& punto)
{
    if (!prova::raggiungibile(w, punto))
        return;
    QTest::mousePress(w, Qt::LeftButton, {}, punto);
    QTest::mouseRelease(w, Qt::LeftButton, {}, punto);
    QTest::mouseDClick(w, Qt::LeftButton, {}, punto);
    QCoreApplication::processEvents();
}

// The button of w whose caption is `testo` (accelerator marks and blanks
// aside) that the user sees; null when there is none.
inline QPushButton* pulsante(QWidget* w, const QString& testo)
{
    const QString cercato = QString(testo).remove(QLatin1Char('&')).trimmed();
    for (QPushButton* b : w->findChildren<QPushButton*>())
        if (b->isVisible() && b->text().remove(QLatin1Char('&')).trimmed() == cercato)
            return b;
    return nullptr;
}
// Presses the button of w captioned `testo`, as the user sees it.
inline void premi(QWidget* w, const QString& testo)
{
    QPushButton* b = pulsante(w, testo);
    if (!b) {
        ADD_FAILURE() << "no button " << testo.toStdString() << " in " << w->metaObject()->className();
        return;
    }
    clic(b);
}


// A click at the right end of the box, where a click in a box that has no
// focus yet would leave the cursor after what it shows, then the keys at a
// user's speed to the box in hand (prova::tasti).
inline void clicETasti(QLineEdit* box, const QString& testo)
{
    clic(box, QPoint(box->width() - 4, box->height() / 2));
    prova::finche([box] { return box->hasFocus(); });
    prova::tasti(testo);
}

// Chooses the entry of a drop-down list that begins with `testo`, with the
// keyboard.
inline void scegli(QComboBox* c, const QString& testo)
{
    ASSERT_NE(c, nullptr);
    clic(c);   // opens the list
    if (QWidget* p = QApplication::activePopupWidget())
        prova::tasto(p, Qt::Key_Escape);
    for (int i = 0; i < c->count() && !c->currentText().startsWith(testo); ++i)
        prova::tasto(c, Qt::Key_Down);
    ASSERT_TRUE(c->currentText().startsWith(testo)) << "no " << testo.toStdString() << " in " << c->objectName().toStdString();
}


// The window's exit button, pressed as a user does; the close box (Escape
// for a dialog) when it has none in sight.
inline void esci(QWidget* w)
{
    if (QPushButton* b = pulsante(w, QStringLiteral("USCITA")); b && b->isEnabled()) {
        clic(b);
        return;
    }
    w->close();
}

} // namespace vestra::test
