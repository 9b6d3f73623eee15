// The one way the program ends: placement of the main frame, the reminder
// warning, databases closed, registry values, exit code.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <memory>

#include "core/ui/FineProgramma.h"
#include "core/FrameFixture.h"
#include "core/ui/Geometria.h"
#include "core/Impostazioni.h"
#include "core/db/Connessioni.h"
#include "core/ui/MenuHooks.h"
#include "core/ui/Startup.h"
#include "platform/db/Database.h"
#include "platform/ini/Ini.h"
#include "platform/ui/MsgBox.h"
#include "support/TestEnv.h"
#include "vestra/BuildInfo.h"

using namespace vestra;

namespace {

// Adds a started environment, created databases and a loaded main frame to FrameFixture, in that
// order, so a test can close a program that is really open. Exits are collected in uscite instead
// of ending the test process.
class ShutdownTest : public test::FrameFixture {
protected:
    void SetUp() override
    {
        // A fatal failure in a called function returns from that function only; the macro carries
        // the stop over to this one.
        ASSERT_NO_FATAL_FAILURE(FrameFixture::SetUp());
        ASSERT_TRUE(env.start());
        ASSERT_TRUE(CreaDatabaseMancanti());
        frame = std::make_unique<Startup>(env.avvio);
        ASSERT_TRUE(frame->Carica());
        ASSERT_TRUE(Database::current().isOpen());
    }
    void TearDown() override
    {
        // Needed when an assertion ends a test before its own kill; waiting afterwards lets the
        // process be collected before the fixture goes.
        if (tolbax.state() != QProcess::NotRunning) {
            tolbax.kill();
            tolbax.waitForFinished();
        }
        FrameFixture::TearDown();
    }
    QString startUp() const { return LeggiIni(env.localIni(), QStringLiteral("PARAMETRI"), QStringLiteral("StartUp")); }
    QVariant registro(const QString& nome) const
    {
        QSettings reg(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Vestra11"), QStringLiteral("Vestra11"));
        return reg.value(QStringLiteral("Setting/") + nome);
    }

    QProcess tolbax;
};

} // namespace

TEST_F(ShutdownTest, ExitRecordsPlacementAndVersionClosesTheDatabasesAndEndsWithZero)
{
    bool motoreChiuso = false;
    menuHooks().chiudiMotoreStampa = [&] { motoreChiuso = true; };
    modificaImpostazioni().giModoTraccia = -1;

    // Taken before the exit, while the frame still has its place. The text is left, top, width and
    // height in twips, each followed by a bar.
    const QString posto = QStringLiteral("%1|%2|12230|9120|").arg(LeftTwips(frame.get())).arg(TopTwips(frame.get()));
    // Goes through the menu entry, so the link from the menu to the closing code is tested as
    // well.
    frame->Mu_end()->trigger();

    EXPECT_EQ(startUp(), posto);
    // The trace mode set above has to be off again after the exit.
    EXPECT_EQ(impostazioni().giModoTraccia, 0);
    EXPECT_TRUE(motoreChiuso);
    EXPECT_FALSE(Database::current().isOpen());
    EXPECT_EQ(registro(QStringLiteral("ExeVersion")).toString(), QStringLiteral(VESTRA_VERSION));
    EXPECT_FALSE(registro(QStringLiteral("ExeRun")).toString().isEmpty());
    const QString percorso = registro(QStringLiteral("ExePath")).toString();
    EXPECT_FALSE(percorso.isEmpty());
    // The folder is stored without a trailing separator, in either style, so whoever reads it must
    // add one.
    EXPECT_FALSE(percorso.endsWith(QLatin1Char('/')) || percorso.endsWith(QLatin1Char('\\')));
    // Comparing the whole list proves that the exit was requested once, with code 0.
    EXPECT_EQ(uscite, std::vector<int>{0});
    EXPECT_TRUE(msgbox_script::shown().empty());
}

TEST_F(ShutdownTest, PlacementTextByWindowState)
{
    struct Caso {
        int stato;
        QRect twips;
        const char* atteso;
    } casi[] = {
        {0, QRect(1200, 900, 12230, 9120), "1200|900|12230|9120|"},
        {2, QRect(1200, 900, 12230, 9120), "M"},
    };
    for (const Caso& c : casi) {
        // Back to normal before moving, so that the rectangle applies to a normal window; the
        // state under test is set last.
        ImpostaStatoFinestra(frame.get(), 0);
        MuoviTwips(frame.get(), c.twips.x(), c.twips.y(), c.twips.width(), c.twips.height());
        ImpostaStatoFinestra(frame.get(), c.stato);
        FineProgramma();
        EXPECT_EQ(startUp(), QString::fromLatin1(c.atteso));
    }
}

TEST_F(ShutdownTest, ReminderWarningOnlyForTheRunningReminderProgram)
{
    // A stand-in reminder: a script named like the program, kept running.
    const QString script = env.root() + QStringLiteral("TOLBAX.EXE");
    QFile f(script);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("sleep 30\n");
    f.close();
    // The process itself is /bin/sh and TOLBAX.EXE appears as its argument, so the check for a
    // running reminder has to recognise it from there.
    tolbax.start(QStringLiteral("/bin/sh"), {script});
    // The process id used in the table below is valid only after the start.
    ASSERT_TRUE(tolbax.waitForStarted());

    struct Caso {
        const char* nome;
        QString handle;
        bool avviso;
    } casi[] = {
        {"vuoto", QString(), false},
        {"non numerico", QStringLiteral("abc"), false},
        // A process number now used by another program is not the reminder.
        {"altro programma", QStringLiteral(" %1").arg(QCoreApplication::applicationPid()), false},
        {"promemoria attivo", QStringLiteral(" %1").arg(tolbax.processId()), true},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        msgbox_script::clear();
        uscite.clear();
        ScriviIni(env.localIni(), QStringLiteral("TOLBAX"), QStringLiteral("HANDLE"), c.handle);
        FineProgramma();
        EXPECT_EQ(msgbox_script::shown().size(), c.avviso ? 1u : 0u);
        // With or without the warning the program still ends, once and with code 0.
        EXPECT_EQ(uscite, std::vector<int>{0});
    }

    tolbax.kill();
    // Waiting collects the killed process; until then the system can still list its id and the
    // check below could find it.
    tolbax.waitForFinished();
    EXPECT_FALSE(ProgrammaInEsecuzione(tolbax.processId(), QStringLiteral("TOLBAX.EXE")));
}
