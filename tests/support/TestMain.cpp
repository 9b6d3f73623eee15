// Test main: an offscreen QApplication with a pinned locale, message boxes
// scripted (no window can ever block a test), then GoogleTest.
#include <QApplication>
#include <QLocale>
#include <gtest/gtest.h>

#include "platform/ui/MsgBox.h"

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QLocale::setDefault(QLocale::c());
    QApplication app(argc, argv);
    QApplication::setApplicationName("Vestra11");
    QApplication::setOrganizationName("Vestra11");
    vestra::msgbox_script::enable(true);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
