// Test main: an offscreen QApplication with a pinned locale, message boxes
// scripted (no window can ever block a test), then GoogleTest.
//
// CTest runs every case in a process of its own, many at once: each process
// gets its own settings folder (QSettings, the desktop's configuration, the
// default "Windows folder") and runtime folder, so cases running side by
// side never read or overwrite each other's registry values or files.
//
// VESTRA_SCHERMO=<width>x<height>: the offscreen screen has that size (the
// window walk runs at the sizes users have).
#include <QApplication>
#include <QFile>
#include <QLocale>
#include <QSettings>
#include <QStyleHints>
#include <QTemporaryDir>
#include <cstdio>
#include <gtest/gtest.h>

#include "platform/report/ReportOutput.h"
#include "platform/ui/Aspetto.h"
#include "platform/ui/MsgBox.h"
#include "core/ui/FiltriApplicazione.h"
#include "core/ui/ServiziCore.h"
#include "support/Attese.h"

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));

    QTemporaryDir propria(QDir::tempPath() + QStringLiteral("/vestra-test-XXXXXX"));
    if (!propria.isValid()) {
        std::fprintf(stderr, "no temporary folder for the test process: %s\n",
                     qPrintable(propria.errorString()));
        return 1;
    }
    const QByteArray config = QFile::encodeName(propria.filePath(QStringLiteral("config")));
    QDir().mkpath(QString::fromLocal8Bit(config));
    qputenv("XDG_CONFIG_HOME", config);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(propria.path())); // made 0700 by QTemporaryDir

    const QByteArray schermo = qgetenv("VESTRA_SCHERMO");
    if (!schermo.isEmpty() && qgetenv("QT_QPA_PLATFORM") == "offscreen") {
        const QList<QByteArray> lati = schermo.split('x');
        const int larghezza = lati.size() == 2 ? lati.at(0).toInt() : 0;
        const int altezza = lati.size() == 2 ? lati.at(1).toInt() : 0;
        if (larghezza <= 0 || altezza <= 0) {
            std::fprintf(stderr, "VESTRA_SCHERMO wants <width>x<height>, not %s\n", schermo.constData());
            return 1;
        }
        QFile file(propria.filePath(QStringLiteral("schermo.json")));
        if (!file.open(QIODevice::WriteOnly))
            return 1;
        file.write(QStringLiteral(R"({"screens": [{"name": "prova", "x": 0, "y": 0, "width": %1, "height": %2,)"
                                  R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                       .arg(larghezza)
                       .arg(altezza)
                       .toUtf8());
        file.close();
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(file.fileName()));
    }

    QLocale::setDefault(QLocale::c());
    QApplication app(argc, argv);
    QApplication::setApplicationName("Vestra11");
    QApplication::setOrganizationName("Vestra11");
    for (const auto formato : {QSettings::NativeFormat, QSettings::IniFormat})
        for (const auto ambito : {QSettings::UserScope, QSettings::SystemScope})
            QSettings::setPath(formato, ambito, QString::fromLocal8Bit(config));
    // The program's font and Qt's Italian texts, so a test measures what the
    // user sees.
    vestra::impostaAspettoApplicazione();
    // A double-click interval much shorter than a desktop's: a list opened by
    // a click, or a row clicked, is waited past that long (a release at once
    // would be taken for the click before it), and a test does it hundreds of
    // times. The events that make a double click are sent as such, whatever
    // the interval.
    QGuiApplication::styleHints()->setMouseDoubleClickInterval(50);
    vestra::msgbox_script::enable(true);
    vestra::installaServiziCore();
    // The key and mouse filters every window shares, as in the program.
    vestra::installaFiltriApplicazione();
    // No print dialog or preview can block a test, and nothing reaches a printer.
    vestra::report::print_script::enable(true);
    ::testing::InitGoogleTest(&argc, argv);
    // Each case its share of the limit the suite gives the process.
    vestra::prova::installaQuoteAttese();
    return RUN_ALL_TESTS();
}
