// One program per operator's work database, checked with real processes: a
// second program is refused while the first runs, the lock of a program
// that crashed is taken over, and the frame ends with a message instead of
// opening the work tables under the other program.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <iostream>
#include <memory>
#include <string>

#include "core/FrameFixture.h"
#include "core/Globals.h"
#include "core/db/Connessioni.h"
#include "core/startup/BloccoLavoro.h"
#include "platform/db/Database.h"
#include "platform/ui/MsgBox.h"

using namespace vestra;

namespace {

const char* const kFiglioDb = "VESTRA_TEST_BLOCCO_DB";
const char* const kFiglioOperatore = "VESTRA_TEST_BLOCCO_OPERATORE";

// Another program on the same work database: this test program run again in
// its child mode. It reports what it got, then holds the lock (when it got
// it) until its input is closed or it is killed.
class AltroProgramma {
public:
    bool avvia(const QString& db, const QString& operatore)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(kFiglioDb, db);
        env.insert(kFiglioOperatore, operatore);
        p_.setProcessEnvironment(env);
        p_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p_.start(QCoreApplication::applicationFilePath(),
                 {"--gtest_also_run_disabled_tests", "--gtest_filter=BloccoLavoroChild.DISABLED_Holder"});
        if (!p_.waitForStarted(30000))
            return false;
        QDeadlineTimer scadenza(60000);
        QByteArray uscita;
        while (!scadenza.hasExpired()) {
            const qsizetype i = uscita.indexOf("ESITO=");
            if (i >= 0 && uscita.indexOf('\n', i) > i) {
                esito_ = uscita.mid(i + 6, uscita.indexOf('\n', i) - i - 6).trimmed().toInt();
                return true;
            }
            if (p_.state() == QProcess::NotRunning && p_.bytesAvailable() == 0)
                return false;
            p_.waitForReadyRead(200);
            uscita += p_.readAllStandardOutput();
        }
        return false;
    }
    int esito() const { return esito_; }
    qint64 pid() const { return p_.processId(); }
    // Ends normally: the lock is given back.
    bool chiudi()
    {
        p_.closeWriteChannel();
        return p_.waitForFinished(30000) && p_.exitStatus() == QProcess::NormalExit && p_.exitCode() == 0;
    }
    // A crash: the lock file stays behind.
    void uccidi()
    {
        p_.kill();
        p_.waitForFinished(30000);
    }
    ~AltroProgramma()
    {
        if (p_.state() != QProcess::NotRunning)
            uccidi();
    }

private:
    QProcess p_;
    int esito_ = -1;
};

} // namespace

// Child mode only: does nothing unless started by the tests below.
TEST(BloccoLavoroChild, DISABLED_Holder)
{
    const QString db = qEnvironmentVariable(kFiglioDb);
    if (db.isEmpty())
        GTEST_SKIP() << "child mode of the work-database lock tests";
    const BloccoLavoro r = BloccaLavoro(db, qEnvironmentVariable(kFiglioOperatore));
    std::cout << "\nESITO=" << int(r.esito) << std::endl;
    if (r.esito == EsitoBloccoLavoro::Ottenuto) {
        std::string riga;
        std::getline(std::cin, riga);
    }
}

TEST(BloccoLavoro, SecondProgramRefusedCrashedOneTakenOver)
{
    SbloccaLavoro();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString db = dir.filePath("ROSSI/WorkDV.mdb");
    ASSERT_TRUE(QDir().mkpath(dir.filePath("ROSSI")));
    const QString blocco = FileBloccoLavoro(db);
    EXPECT_EQ(blocco, QFileInfo(db).absoluteFilePath() + ".lock");

    // The first program holds it: this one is refused, told who holds it.
    {
        AltroProgramma primo;
        ASSERT_TRUE(primo.avvia(db, "ROSSI"));
        ASSERT_EQ(primo.esito(), int(EsitoBloccoLavoro::Ottenuto));
        const BloccoLavoro r = BloccaLavoro(db, "ROSSI");
        EXPECT_EQ(r.esito, EsitoBloccoLavoro::InUso);
        EXPECT_EQ(r.pidAltro, primo.pid());
        EXPECT_TRUE(r.messaggio.contains(QStringLiteral("già aperto"))) << r.messaggio.toStdString();
        EXPECT_TRUE(r.messaggio.contains(QStringLiteral("ROSSI")));
        EXPECT_TRUE(LavoroBloccato().isEmpty());
        // Ending normally gives it back.
        EXPECT_TRUE(primo.chiudi());
        EXPECT_FALSE(QFileInfo::exists(blocco));
    }
    // A program that crashed leaves its lock file: the next one takes over.
    {
        AltroProgramma caduto;
        ASSERT_TRUE(caduto.avvia(db, "ROSSI"));
        ASSERT_EQ(caduto.esito(), int(EsitoBloccoLavoro::Ottenuto));
        caduto.uccidi();
        ASSERT_TRUE(QFileInfo::exists(blocco));
        EXPECT_EQ(BloccaLavoro(db, "ROSSI").esito, EsitoBloccoLavoro::Ottenuto);
        EXPECT_EQ(LavoroBloccato(), QFileInfo(db).absoluteFilePath());
    }
    // Now this program holds it: asking again keeps it, another is refused.
    EXPECT_EQ(BloccaLavoro(db, "ROSSI").esito, EsitoBloccoLavoro::Ottenuto);
    {
        AltroProgramma secondo;
        ASSERT_TRUE(secondo.avvia(db, "ROSSI"));
        EXPECT_EQ(secondo.esito(), int(EsitoBloccoLavoro::InUso));
        EXPECT_TRUE(secondo.chiudi());
    }
    // Another operator's work database is not held by this one.
    {
        ASSERT_TRUE(QDir().mkpath(dir.filePath("BIANCHI")));
        AltroProgramma altro;
        ASSERT_TRUE(altro.avvia(dir.filePath("BIANCHI/WorkDV.mdb"), "BIANCHI"));
        EXPECT_EQ(altro.esito(), int(EsitoBloccoLavoro::Ottenuto));
        EXPECT_TRUE(altro.chiudi());
    }
    SbloccaLavoro();
    EXPECT_FALSE(QFileInfo::exists(blocco));
    EXPECT_TRUE(LavoroBloccato().isEmpty());
}

class BloccoLavoroFrame : public test::FrameFixture {};

TEST_F(BloccoLavoroFrame, SecondFrameOnTheSameWorkTablesEndsWithAMessage)
{
    SbloccaLavoro();
    ASSERT_TRUE(env.start());
    ChiudiDataBase();
    const QString db = percorsi().gsPathDbLavoro;
    ASSERT_FALSE(db.isEmpty());

    AltroProgramma primo;
    ASSERT_TRUE(primo.avvia(db, percorsi().gsOperatore));
    ASSERT_EQ(primo.esito(), int(EsitoBloccoLavoro::Ottenuto));

    msgbox_script::clear();
    frame = std::make_unique<Startup>(env.avvio);
    EXPECT_FALSE(frame->Carica());
    ASSERT_EQ(msgbox_script::shown().size(), 1u);
    EXPECT_TRUE(msgbox_script::shown()[0].text.contains(QStringLiteral("già aperto")));
    EXPECT_FALSE(Database::current().isOpen());   // the work tables were not opened
    frame.reset();

    // Once the other program has ended, the frame loads.
    EXPECT_TRUE(primo.chiudi());
    msgbox_script::clear();
    frame = std::make_unique<Startup>(env.avvio);
    EXPECT_TRUE(frame->Carica());
    EXPECT_EQ(LavoroBloccato(), QFileInfo(db).absoluteFilePath());
    frame.reset();
    SbloccaLavoro();
}
