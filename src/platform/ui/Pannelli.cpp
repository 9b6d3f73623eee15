/*
 * Shows a weekday in a label and lets panels be dragged by the mouse. attachPanelDrag puts a
 * filter on a handle; a left press there calls TrascinaPannello, which offers a top-level window
 * to the window manager first and otherwise creates a PanelDrag. That object follows the mouse
 * through an application-wide filter and removes itself when the drag ends.
 */
#include "platform/ui/Pannelli.h"

#include <QApplication>
#include <QColor>
#include <QCursor>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include "platform/util/DayNumber.h"
#include "platform/util/SubRoutines.h"

namespace vestra {

void NomeGiorno(QLabel* label, const QDate& date)
{
    // A null label or an invalid date leaves the text and colour as they were.
    if (!label || !date.isValid())
        return;
    const NomeDelGiorno g = GiornoDellaSettimana(date);
    label->setText(g.nome);
    QPalette pal = label->palette();
    // The colour is packed with red in the low byte: 0x0000FF gives QColor(255, 0, 0), red.
    pal.setColor(QPalette::WindowText, QColor(g.colore & 0xFF, (g.colore >> 8) & 0xFF, (g.colore >> 16) & 0xFF));
    label->setPalette(pal);
}

void NomeGiorno(QLabel* label, double date)
{
    NomeGiorno(label, dateFromDayNumber(date));
}

namespace {

// Moves a child panel with the mouse until the button is released. It
// watches the whole application, because the press gave the mouse to the
// title widget, not to the panel.
class PanelDrag : public QObject {
public:
    PanelDrag(QWidget* panel, QPoint globalPress)
        : m_panel(panel), m_last(globalPress)
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::MouseMove: {
            auto* me = static_cast<QMouseEvent*>(e);
            // A move without the left button means the release was not seen here; the drag ends
            // then, as it does when the panel has been deleted.
            if (!m_panel || !(me->buttons() & Qt::LeftButton)) {
                finish();
                return false;
            }
            const QPoint g = me->globalPosition().toPoint();
            // Moved by the step since the last event: from (100, 50) to (103, 48), a panel at (10,
            // 10) goes to (13, 8).
            m_panel->move(m_panel->pos() + (g - m_last));
            m_last = g;
            return true;
        }
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton)
                finish();
            return false;
        default:
            return false;
        }
    }

private:
    void finish()
    {
        // Filtering stops at once, but deletion waits for the event loop, since this runs inside
        // the object's own eventFilter.
        qApp->removeEventFilter(this);
        deleteLater();
    }

    QPointer<QWidget> m_panel;
    QPoint m_last;
};

class DragHandle : public QObject {
public:
    DragHandle(QWidget* handle, QWidget* panel) : QObject(handle), m_panel(panel) {}

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::MouseButtonPress) {
            auto* me = static_cast<QMouseEvent*>(e);
            if (me->button() == Qt::LeftButton && m_panel) {
                TrascinaPannello(m_panel, me->globalPosition().toPoint());
                return true;
            }
        }
        return false;
    }

private:
    QPointer<QWidget> m_panel;
};

} // namespace

void TrascinaPannello(QWidget* panel, QPoint globalPress)
{
    if (!panel || !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    if (panel->isWindow()) {
        // With no native window yet, or a platform that refuses the system move, the drag below
        // takes over.
        if (QWindow* w = panel->windowHandle())
            if (w->startSystemMove())
                return;
    }
    // Has no parent: finish() is what frees it.
    new PanelDrag(panel, globalPress);
}

void TrascinaPannello(QWidget* panel)
{
    TrascinaPannello(panel, QCursor::pos());
}

void attachPanelDrag(QWidget* handle, QWidget* panel)
{
    // The filter is the handle's child, so it goes with it.
    if (handle && panel)
        handle->installEventFilter(new DragHandle(handle, panel));
}

} // namespace vestra
