// Two programs writing the same file: a writer waits for the other's lock
// (the busy time-out) instead of failing, and the codes it hands out stay
// unique. The test binary runs itself twice as the second program.
#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

#include "core/Globals.h"
#include "core/db/Clienti.h"
#include "core/ui/ClientiAvvisi.h"
#include "platform/db/Database.h"
#include "platform/ui/MsgBox.h"

using namespace vestra;

namespace {

constexpr const char* kFileVar = "VESTRA_TEST_WRITER_FILE";
constexpr const char* kCountVar = "VESTRA_TEST_WRITER_COUNT";
constexpr int kClientsPerProgram = 1500;

} // namespace

// The second program: creates clients the way the client card does (the
// highest code read and the new row written in one write transaction).
// Run only by the test below, through the environment.
TEST(DbWriters, DISABLED_ProgramCreatingClients)
{
    const QString file = qEnvironmentVariable(kFileVar);
    const int count = qEnvironmentVariableIntValue(kCountVar);
    ASSERT_FALSE(file.isEmpty());
    resetGlobals();
    Database& d = Database::current();
    ASSERT_TRUE(d.open(file, Database::kSchemaMain)) << d.lastError().toStdString();
    msgbox_script::clear();
    int failed = 0;
    for (int i = 0; i < count; ++i) {
        PulisciCliente();
        sessione().gCliente.CliRagsoc = QStringLiteral("CLIENTE %1 %2").arg(QCoreApplication::applicationPid()).arg(i);
        if (ScriviNuovoCliente(0) == 0)
            ++failed;
    }
    d.close();
    EXPECT_EQ(failed, 0) << (msgbox_script::shownTexts().isEmpty() ? std::string()
                                                                  : msgbox_script::shownTexts().first().toStdString());
}

TEST(DbWriters, TwoProgramsCreatingClientsWaitForEachOther)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("DatiDV.mdb");
    QString error;
    ASSERT_TRUE(createDatabaseFile(file, Database::kSchemaMain, &error)) << error.toStdString();

    std::vector<std::unique_ptr<QProcess>> programs;
    for (int k = 0; k < 2; ++k) {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(kFileVar, file);
        env.insert(kCountVar, QString::number(kClientsPerProgram));
        p->setProcessEnvironment(env);
        p->setProcessChannelMode(QProcess::MergedChannels);
        p->start(QCoreApplication::applicationFilePath(),
                 {"--gtest_also_run_disabled_tests", "--gtest_filter=DbWriters.DISABLED_ProgramCreatingClients"});
        ASSERT_TRUE(p->waitForStarted());
        programs.push_back(std::move(p));
    }
    for (auto& p : programs) {
        ASSERT_TRUE(p->waitForFinished(600000));
        EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p->exitCode(), 0) << p->readAll().toStdString();
    }

    Database d;
    ASSERT_TRUE(d.open(file, Database::kSchemaMain)) << d.lastError().toStdString();
    EXPECT_EQ(d.scalar("SELECT COUNT(*) FROM Clienti").toInt(), 2 * kClientsPerProgram);
    EXPECT_EQ(d.scalar("SELECT COUNT(DISTINCT CliCodice) FROM Clienti").toInt(), 2 * kClientsPerProgram);
}
