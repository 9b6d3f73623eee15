/*
 * Shows the wait cursor over Qt's stack of override cursors, either through a scoped guard or
 * through a process-wide pair of calls. Each form pops only what it pushed, so they can be nested.
 */
#include "platform/ui/BusyCursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace vestra {

BusyCursor::BusyCursor()
{
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        m_active = true;
    }
}

BusyCursor::~BusyCursor()
{
    release();
}

void BusyCursor::release()
{
    if (m_active) {
        m_active = false;
        // Asked again because the application may have ended before the guard.
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            QGuiApplication::restoreOverrideCursor();
    }
}

} // namespace vestra

#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace vestra {

namespace {
// Becomes null by itself when the window is destroyed.
QPointer<QWidget> g_waitWindow;
bool g_waitShown = false;

void runPaintEvents()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
} // namespace

void CursoreAttesa()
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    g_waitWindow = QApplication::activeWindow();
    // One push at most: CursoreNormale pops once, so a second push would leave the hourglass on.
    if (!g_waitShown) {
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        g_waitShown = true;
    }
    runPaintEvents();
}

void CursoreNormale()
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    if (g_waitShown) {
        QGuiApplication::restoreOverrideCursor();
        g_waitShown = false;
    }
    runPaintEvents();
}

QWidget* finestraAttesa()
{
    return g_waitWindow.data();
}

} // namespace vestra
