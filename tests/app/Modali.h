#pragma once
// Driving the program's modal windows as a user does: each opener waits in
// its own event loop, so the next step runs from a timer once the window it
// waits for is the modal window in use.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QPoint>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

namespace vestra::test {

// Runs `passo` on the window of class W as soon as it is the modal window in
// use and is not `tranne`. Closed, it gives the activation back to the window
// under it, as a window manager does (offscreen nothing else would, and that
// window's field checks would never run again). *aperta tells whether it came
// within ten seconds; when none did, the test fails and a dialog still in use
// is closed, so that the test goes on instead of hanging.
template <class W>
void quandoApre(std::function<void(W*)> passo, bool* aperta, QWidget* tranne = nullptr)
{
    *aperta = false;
    auto* t = new QTimer;
    auto giri = std::make_shared<int>(0);
    t->setInterval(10);
    QObject::connect(t, &QTimer::timeout, [t, passo, aperta, giri, tranne] {
        QWidget* m = QApplication::activeModalWidget();
        if (auto* w = qobject_cast<W*>(m); w && m != tranne) {
            t->stop();
            t->deleteLater();
            *aperta = true;
            QApplication::setActiveWindow(m);
            if (auto* d = qobject_cast<QDialog*>(m))
                QObject::connect(d, &QDialog::finished, d, [d] {
                    if (QWidget* sotto = d->parentWidget())
                        QApplication::setActiveWindow(sotto->window());
                });
            QCoreApplication::processEvents();
            passo(w);
            return;
        }
        if (++*giri > 1000) {
            t->stop();
            t->deleteLater();
            ADD_FAILURE() << W::staticMetaObject.className() << " did not open";
            if (auto* d = qobject_cast<QDialog*>(m); d && m != tranne)
                d->reject();
        }
    });
    t->start();
}

// A double click as a user makes it: press, release, double click.
inline void doppioClic(QWidget* w, const QPoint& punto)
{
    QTest::mousePress(w, Qt::LeftButton, {}, punto);
    QTest::mouseRelease(w, Qt::LeftButton, {}, punto);
    QTest::mouseDClick(w, Qt::LeftButton, {}, punto);
    QCoreApplication::processEvents();
}

// The window's exit button, pressed as a user does; the close box when it
// has none in sight.
inline void esci(QWidget* w)
{
    for (QPushButton* b : w->findChildren<QPushButton*>())
        if (b->isVisibleTo(w) && b->isEnabled()
            && b->text().remove(QLatin1Char('&')).trimmed() == QLatin1String("USCITA")) {
            QTest::mouseClick(b, Qt::LeftButton);
            return;
        }
    w->close();
}

} // namespace vestra::test
