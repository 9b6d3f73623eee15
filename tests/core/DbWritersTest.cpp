// Two programs writing the same file: a writer waits for the other's lock
// (the busy time-out) instead of failing, in turns with a program that
// writes in a loop, and the codes it hands out stay unique; a save that
// waited its time-out out is told. The test binary runs itself as the
// other programs.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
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
constexpr const char* kWaitersVar = "VESTRA_TEST_WRITER_WAITERS";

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

// The other program of the test below: writes in a loop, each write
// transaction held a while and the next one begun at once, until the
// waiting program has written all its rows (or a minute has passed).
TEST(DbWriters, DISABLED_ProgramWritingInALoop)
{
    const QString file = qEnvironmentVariable(kFileVar);
    const int waiters = qEnvironmentVariableIntValue(kWaitersVar);
    ASSERT_FALSE(file.isEmpty());
    Database d(QStringLiteral("in_a_loop"));
    ASSERT_TRUE(d.open(file, Database::kSchemaMain)) << d.lastError().toStdString();
    const QDeadlineTimer limit(60000);
    int written = 0;
    for (;;) {
        ASSERT_TRUE(d.begin()) << d.lastError().toStdString();
        ASSERT_TRUE(d.exec("INSERT INTO Clienti (CliCodice, CliRagsoc) "
                           "SELECT COALESCE(MAX(CliCodice), 0) + 1, 'CICLO' FROM Clienti"));
        QThread::msleep(20);
        const int done = d.scalar("SELECT COUNT(*) FROM Clienti WHERE CliRagsoc = 'ATTESO'").toInt();
        ASSERT_TRUE(d.commit()) << d.lastError().toStdString();
        ++written;
        if (done >= waiters || limit.hasExpired())
            break;
    }
    d.close();
    EXPECT_GT(written, 1);
}

// A program writing in a loop frees the write lock only for a moment between
// two transactions; a program that waits for it gets it all the same, each
// time, as soon as the loop's transaction under way ends, and leaves no turn
// file behind.
TEST(DbWriters, AWriterWaitingGetsItsTurnFromOneWritingInALoop)
{
    constexpr int kWaiters = 10;
    QTemporaryDir dir;
    const QString file = dir.filePath("DatiDV.mdb");
    QString error;
    ASSERT_TRUE(createDatabaseFile(file, Database::kSchemaMain, &error)) << error.toStdString();

    QProcess loop;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(kFileVar, file);
    env.insert(kWaitersVar, QString::number(kWaiters));
    loop.setProcessEnvironment(env);
    loop.setProcessChannelMode(QProcess::MergedChannels);
    loop.start(QCoreApplication::applicationFilePath(),
               {"--gtest_also_run_disabled_tests", "--gtest_filter=DbWriters.DISABLED_ProgramWritingInALoop"});
    ASSERT_TRUE(loop.waitForStarted());

    Database::Options opt;
    opt.busyTimeoutMs = 5000;
    Database d(QStringLiteral("waiting"));
    ASSERT_TRUE(d.open(file, Database::kSchemaMain, opt)) << d.lastError().toStdString();
    // The loop has begun once its first row is there.
    const QDeadlineTimer started(60000);
    while (d.scalar("SELECT COUNT(*) FROM Clienti").toInt() == 0 && !started.hasExpired())
        QThread::msleep(10);
    ASSERT_GT(d.scalar("SELECT COUNT(*) FROM Clienti").toInt(), 0) << loop.readAll().toStdString();

    // While one waits, the loop finishes the transaction it is in and, at
    // most, one more it began before the wait was known; without turns it
    // would go on for as long as the wait lasts.
    int loopWritesWhileWaiting = 0;
    for (int i = 0; i < kWaiters; ++i) {
        const int before = d.scalar("SELECT COUNT(*) FROM Clienti WHERE CliRagsoc = 'CICLO'").toInt();
        ASSERT_TRUE(d.begin()) << i << ": " << d.lastError().toStdString();
        loopWritesWhileWaiting += d.scalar("SELECT COUNT(*) FROM Clienti WHERE CliRagsoc = 'CICLO'").toInt() - before;
        ASSERT_TRUE(d.exec("INSERT INTO Clienti (CliCodice, CliRagsoc) "
                           "SELECT COALESCE(MAX(CliCodice), 0) + 1, 'ATTESO' FROM Clienti"));
        ASSERT_TRUE(d.commit()) << d.lastError().toStdString();
    }
    // (a little more for a test process the machine leaves waiting)
    EXPECT_LE(loopWritesWhileWaiting, 3 * kWaiters);
    ASSERT_TRUE(loop.waitForFinished(120000));
    EXPECT_EQ(loop.exitCode(), 0) << loop.readAll().toStdString();
    EXPECT_EQ(d.scalar("SELECT COUNT(*) FROM Clienti WHERE CliRagsoc = 'ATTESO'").toInt(), kWaiters);
    EXPECT_EQ(d.scalar("SELECT COUNT(*) FROM Clienti").toInt(),
              d.scalar("SELECT COUNT(DISTINCT CliCodice) FROM Clienti").toInt());
    d.close();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"DatiDV.mdb"});
}

// A save that waits its time-out out while another program holds the write
// lock is told and writes nothing; once the lock is free the same save goes
// through.
TEST(DbWriters, ASaveThatWaitedOutIsTold)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("DatiDV.mdb");
    QString error;
    ASSERT_TRUE(createDatabaseFile(file, Database::kSchemaMain, &error)) << error.toStdString();
    resetGlobals();
    Database& d = Database::current();
    Database::Options opt;
    opt.busyTimeoutMs = 100;
    ASSERT_TRUE(d.open(file, Database::kSchemaMain, opt)) << d.lastError().toStdString();

    Database other(QStringLiteral("other_program"));
    ASSERT_TRUE(other.open(file, Database::kSchemaMain));
    ASSERT_TRUE(other.begin());
    msgbox_script::clear();
    PulisciCliente();
    sessione().gCliente.CliRagsoc = QStringLiteral("ROSSI");
    EXPECT_EQ(ScriviNuovoCliente(0), 0);
    ASSERT_EQ(msgbox_script::shown().size(), 1u);
    EXPECT_TRUE(msgbox_script::shown()[0].text.contains("archivio occupato da un altro utente: riprovare"))
        << msgbox_script::shown()[0].text.toStdString();
    ASSERT_TRUE(other.rollback());
    EXPECT_EQ(d.scalar("SELECT COUNT(*) FROM Clienti").toInt(), 0);

    msgbox_script::clear();
    EXPECT_EQ(ScriviNuovoCliente(0), 1);
    EXPECT_TRUE(msgbox_script::shown().empty());
    EXPECT_EQ(d.scalar("SELECT COUNT(*) FROM Clienti").toInt(), 1);
    other.close();
    d.close();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"DatiDV.mdb"});
    resetGlobals();
}
