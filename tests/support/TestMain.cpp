// Test main: an offscreen QApplication with a pinned locale, message boxes
// scripted (no window can ever block a test), then GoogleTest.
#include <QApplication>
#include <QLocale>
#include <gtest/gtest.h>

#include "platform/report/ReportOutput.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/ServiziFinestre.h"

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QLocale::setDefault(QLocale::c());
    QApplication app(argc, argv);
    QApplication::setApplicationName("Vestra11");
    QApplication::setOrganizationName("Vestra11");
    vestra::msgbox_script::enable(true);
    vestra::installaServiziFinestre();
    // No print dialog or preview can block a test, and nothing reaches a printer.
    vestra::report::print_script::enable(true);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
