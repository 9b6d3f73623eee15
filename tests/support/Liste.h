#pragma once
// A list moved as a user moves it: by the mouse wheel over it, by the arrow
// keys with the list in hand, or by a click that opens it and a click on a
// row. Shared by the window tests.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QTest>
#include <QWheelEvent>

#include "support/Tasti.h"

namespace vestra::prova {

enum class ViaLista { Rotella, Tasti, Clic };

struct ModoLista {
    const char* nome;
    ViaLista via;
};
inline constexpr ModoLista kModiLista[] = {
    {"wheel", ViaLista::Rotella}, {"keys", ViaLista::Tasti}, {"clicks", ViaLista::Clic}};

// One notch of the wheel over the list: down (`giu`) to the next row, up to
// the one before. QTest has no wheel: the event goes through the
// application as the window system's would.
inline void rotella(QComboBox* lista, bool giu)
{
    if (!raggiungibile(lista))
        return;
    // Qt gives the focus a wheel gives only for the window system's own
    // event: given here as it would be.
    if ((lista->focusPolicy() & Qt::WheelFocus) == Qt::WheelFocus && !lista->hasFocus()) {
        lista->setFocus(Qt::MouseFocusReason);
        QCoreApplication::processEvents();
    }
    const QPointF punto = QPointF(lista->rect().center());
    QWheelEvent e(punto, QPointF(lista->mapToGlobal(lista->rect().center())), QPoint(), QPoint(0, giu ? -120 : 120),
                  Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(lista, &e);
    QCoreApplication::processEvents();
}

// A click on the point `punto` of an open list's rows, as a user picks a
// row: the list takes no click in its first moments (the release of the
// click that opened it), so the click is given again, the event loop run
// between, until the list closes, as long as the suite allows. False when
// it stays open.
[[nodiscard]] inline bool clicNellaLista(QAbstractItemView* vista, QPoint punto)
{
    QDeadlineTimer fine(limite());
    do {
        QTest::mouseMove(vista->viewport(), punto);
        QTest::mouseClick(vista->viewport(), Qt::LeftButton, {}, punto);
        calma(1);
        if (!vista->isVisible())
            return true;
    } while (!fine.hasExpired());
    return false;
}

// The list brought to row `riga` the user's way `via`, one row at a time
// for the wheel and the keys (the list taken in hand first, as by Tab).
inline void portaA(QComboBox* lista, int riga, ViaLista via)
{
    ASSERT_TRUE(riga >= 0 && riga < lista->count());
    if (via == ViaLista::Clic) {
        ASSERT_TRUE(raggiungibile(lista));
        QTest::mouseClick(lista, Qt::LeftButton);
        QAbstractItemView* vista = lista->view();
        ASSERT_TRUE(QTest::qWaitFor([vista] { return vista->isVisible(); }, limite())) << "the list did not open";
        const QModelIndex indice = lista->model()->index(riga, lista->modelColumn(), lista->rootModelIndex());
        vista->scrollTo(indice);
        // Across the row where the open list shows it (a row may be laid
        // out wider than the list).
        const QPoint punto(vista->viewport()->width() / 2, vista->visualRect(indice).center().y());
        ASSERT_TRUE(clicNellaLista(vista, punto)) << "the list did not close";
        // A desktop gives the activation back to the window under the
        // closed list; the test platform may leave it nowhere, and keys
        // such as Alt+C then reach no window.
        if (!lista->window()->isActiveWindow())
            lista->window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([lista] { return lista->window()->isActiveWindow(); }, limite()));
        QCoreApplication::processEvents();
        return;
    }
    if (via == ViaLista::Tasti && !lista->hasFocus()) {
        lista->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
    }
    for (int n = 0; n < 50 && lista->currentIndex() != riga; ++n) {
        const bool giu = lista->currentIndex() < riga;
        if (via == ViaLista::Rotella)
            rotella(lista, giu);
        else
            tasto(lista, giu ? Qt::Key_Down : Qt::Key_Up);
    }
    ASSERT_EQ(lista->currentIndex(), riga);
}

// The list moved one row away (down, or up from its last row) and back.
inline void viaERitorno(QComboBox* lista, ViaLista via)
{
    const int riga = lista->currentIndex();
    ASSERT_GE(lista->count(), 2);
    const int altra = riga + 1 < lista->count() ? riga + 1 : riga - 1;
    portaA(lista, altra, via);
    portaA(lista, riga, via);
}

} // namespace vestra::prova
