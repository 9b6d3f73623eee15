// The real-holder notice shown from the client situation.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QTimer>

#include "core/ui/MenuHooks.h"
#include "mandates/ui/RegistraMandati.h"
#include "situation/ui/ScegliColonne.h"

using namespace vestra;

// Each showing returns after one second with the word on screen; a second
// showing does the same.
TEST(EspMarryNotice, ShownTwiceEachForOneSecond)
{
    registraMandati();
    ASSERT_TRUE(menuHooks().espMarry);
    for (int volta = 0; volta < 2; ++volta) {
        SCOPED_TRACE(volta);
        QString parola;
        QColor sfondo;
        QTimer::singleShot(300, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == "EspMarry" && w->isVisible()) {
                    if (auto* l = w->findChild<QLabel*>("Label1"))
                        parola = l->text();
                    sfondo = w->palette().color(QPalette::Window);
                }
        });
        QElapsedTimer t;
        t.start();
        MostraEspMarry(nullptr);
        const qint64 ms = t.elapsed();
        EXPECT_GE(ms, 1000 - 150);
        // Only a notice that waits for the user fails the upper bound: a
        // loaded machine may wake the one-second timer late.
        EXPECT_LE(ms, 1000 + 4000);
        EXPECT_EQ(parola, "MARRIAGE");
        EXPECT_EQ(sfondo, QColor(128, 0, 0));
    }
}
