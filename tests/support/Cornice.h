#pragma once
// A window as the user sees it, for the tests that measure windows.
#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>
#include <QWindow>
#include <source_location>

#include "support/Tasti.h"

namespace vestra::prova {

// Waits until the window system shows `w` framed, then runs what that
// queued (the window's own code may size it again once it knows its
// frame). Offscreen the frame comes with the show; a window manager frames
// a window after it maps it, when it will: as long as the suite's limit
// allows. A frameless or full-screen window has no frame to wait for.
// False, with a failure at the caller's line, when the frame does not come.
[[nodiscard]] inline bool incorniciata(QWidget* w, const std::source_location dove = std::source_location::current())
{
    const auto pronta = [w] {
        const QWindow* h = w->windowHandle();
        if (!w->isVisible() || !h || !h->isExposed())
            return false;
        return (w->windowFlags() & Qt::FramelessWindowHint) || w->isFullScreen()
            || w->frameGeometry() != w->geometry();
    };
    if (!QTest::qWaitFor(pronta, limite())) {
        ADD_FAILURE_AT(dove.file_name(), int(dove.line())) << "the window was not shown framed";
        return false;
    }
    calma();
    return true;
}

} // namespace vestra::prova
