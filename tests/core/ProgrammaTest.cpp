// The real program, started as a user starts it: a level without a function
// runs the whole start-up and ends through the shutdown at the first
// activation, with exit code 0, the frame's placement and the registry
// values written.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>

#include "core/db/Connessioni.h"
#include "platform/ini/Ini.h"
#include "support/TestEnv.h"
#include "vestra/BuildInfo.h"

using namespace vestra;

#ifdef VESTRA_PROGRAMMA

TEST(Programma, LevelWithoutFunctionEndsCleanlyThroughTheShutdown)
{
    test::TestEnv env;
    ASSERT_TRUE(env.valid());
    // The database files, as the demo writes them.
    ASSERT_TRUE(env.start());
    ChiudiDataBase();

    // The program looks for its settings file beside itself: a copy of it
    // in the environment's program folder finds the environment's file.
    const QString programma = env.programDir() + QStringLiteral("Vestra11PP");
    ASSERT_TRUE(QFile::copy(QStringLiteral(VESTRA_PROGRAMMA), programma));
    QFile::setPermissions(programma, QFile::permissions(programma) | QFileDevice::ExeOwner);

    QProcess p;
    QProcessEnvironment pe = QProcessEnvironment::systemEnvironment();
    pe.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    pe.insert(QStringLiteral("XDG_CONFIG_HOME"), env.root() + QStringLiteral("config"));   // the registry
    pe.insert(QStringLiteral("VESTRA_WINDIR"), env.windowsDir());
    p.setProcessEnvironment(pe);
    p.setWorkingDirectory(env.root());
    p.start(programma, {QStringLiteral("ABC|7")});
    ASSERT_TRUE(p.waitForStarted());
    ASSERT_TRUE(p.waitForFinished(120000)) << "the program did not end";
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();

    const QString startUp = LeggiIni(env.localIni(), QStringLiteral("PARAMETRI"), QStringLiteral("StartUp"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^0\\|0\\|\\d+\\|\\d+\\|$")).match(startUp).hasMatch())
        << startUp.toStdString();

    QSettings reg(env.root() + QStringLiteral("config/Vestra11/Vestra11.conf"), QSettings::IniFormat);
    EXPECT_EQ(reg.value(QStringLiteral("Setting/ExeVersion")).toString(), QStringLiteral(VESTRA_VERSION));
    EXPECT_EQ(reg.value(QStringLiteral("Setting/ExePath")).toString(),
              env.programDir().chopped(1));
    EXPECT_FALSE(reg.value(QStringLiteral("Setting/ExeRun")).toString().isEmpty());
}

#endif
