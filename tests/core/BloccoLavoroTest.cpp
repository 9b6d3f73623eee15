// One program per operator's work database, checked with real processes: a
// second program is refused while the first runs, the lock of a program
// that crashed is taken over, and the frame ends with a message instead of
// opening the work tables under the other program.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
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
#include "support/Figlio.h"

#include <sys/stat.h>

using namespace vestra;

namespace {

const char* const kFiglioDb = "VESTRA_TEST_BLOCCO_DB";
const char* const kFiglioOperatore = "VESTRA_TEST_BLOCCO_OPERATORE";
const char* const kFiglioSenzaScrittura = "VESTRA_TEST_BLOCCO_SENZA_SCRITTURA";
const char* const kFiglioLibroSenzaScrittura = "VESTRA_TEST_BLOCCO_LIBRO_SENZA_SCRITTURA";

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

// Child mode only: the lock asked for by a user who cannot write the work
// folder (root gives up its rights first, or the permission bits would stop
// nobody); it prints what it got.
TEST(BloccoLavoroChild, DISABLED_SenzaScrittura)
{
    const QString db = qEnvironmentVariable(kFiglioSenzaScrittura);
    if (db.isEmpty())
        GTEST_SKIP() << "child mode of BloccoLavoro.ALockLeftByACrashBlocksNobodyWhereItCannotBeTakenOver";
    ASSERT_TRUE(test::senzaPrivilegi());
    const BloccoLavoro r = BloccaLavoro(db, "ROSSI");
    std::cout << "\nESITO=" << int(r.esito) << "\nMESSAGGIO=" << r.messaggio.toStdString() << std::endl;
}

// A book whose work folder cannot be written, with the lock file a crashed
// program left there: nobody holds the work tables, so the start goes on as
// it does without the lock (for consultation); a program that really runs
// on them is still refused there.
TEST(BloccoLavoro, ALockLeftByACrashBlocksNobodyWhereItCannotBeTakenOver)
{
    SbloccaLavoro();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ::chmod(QFile::encodeName(dir.path()).constData(), 0777);
    const QString cartella = dir.filePath("ROSSI");
    ASSERT_TRUE(QDir().mkpath(cartella));
    const QString db = dir.filePath("ROSSI/WorkDV.mdb");
    const auto chiedi = [&] {
        ::chmod(QFile::encodeName(cartella).constData(), 0555);
        QString uscita;
        EXPECT_EQ(test::eseguiFiglio("BloccoLavoroChild.DISABLED_SenzaScrittura", {{kFiglioSenzaScrittura, db}},
                                     dir.path(), &uscita),
                  0)
            << uscita.toStdString();
        ::chmod(QFile::encodeName(cartella).constData(), 0777);
        return uscita;
    };
    {
        AltroProgramma caduto;
        ASSERT_TRUE(caduto.avvia(db, "ROSSI"));
        ASSERT_EQ(caduto.esito(), int(EsitoBloccoLavoro::Ottenuto));
        caduto.uccidi();
    }
    ASSERT_TRUE(QFileInfo::exists(FileBloccoLavoro(db)));
    const QString senzaTitolare = chiedi();
    EXPECT_TRUE(senzaTitolare.contains(QStringLiteral("ESITO=%1\nMESSAGGIO=\n").arg(int(EsitoBloccoLavoro::NonPossibile))))
        << senzaTitolare.toStdString();

    AltroProgramma vivo;
    ASSERT_TRUE(vivo.avvia(db, "ROSSI"));
    ASSERT_EQ(vivo.esito(), int(EsitoBloccoLavoro::Ottenuto));
    const QString conTitolare = chiedi();
    EXPECT_TRUE(conTitolare.contains(QStringLiteral("ESITO=%1\n").arg(int(EsitoBloccoLavoro::InUso))))
        << conTitolare.toStdString();
    EXPECT_TRUE(vivo.chiudi());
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

// Child mode only: a book that cannot be written, whose work folder keeps
// the lock file of a program that crashed, started by a user without root.
TEST_F(BloccoLavoroFrame, DISABLED_LibroSenzaScritturaDopoUnaCaduta)
{
    if (qEnvironmentVariable(kFiglioLibroSenzaScrittura).isEmpty())
        GTEST_SKIP() << "child mode of BloccoLavoroFrame.ABookThatCannotBeWrittenOpensForReadingDespiteACrashedLock";
    SbloccaLavoro();
    ASSERT_TRUE(env.start());
    ChiudiDataBase();
    const QString db = percorsi().gsPathDbLavoro;
    {
        AltroProgramma caduto;
        ASSERT_TRUE(caduto.avvia(db, percorsi().gsOperatore));
        ASSERT_EQ(caduto.esito(), int(EsitoBloccoLavoro::Ottenuto));
        caduto.uccidi();
    }
    ASSERT_TRUE(QFileInfo::exists(FileBloccoLavoro(db)));
    // Anyone may write the rest; the book's folders are read-only.
    const QStringList libro{env.baseDir(), QFileInfo(percorsi().gsPathDbDati).absolutePath(),
                            env.workDir(), QFileInfo(db).absolutePath()};
    QDirIterator it(env.root(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    ::chmod(QFile::encodeName(env.root()).constData(), 0777);
    while (it.hasNext()) {
        const QFileInfo fi(it.next());
        ::chmod(QFile::encodeName(fi.filePath()).constData(), fi.isDir() ? 0777 : 0666);
    }
    for (const QString& cartella : libro)
        ::chmod(QFile::encodeName(cartella).constData(), 0555);
    ASSERT_TRUE(test::senzaPrivilegi());

    msgbox_script::clear();
    frame = std::make_unique<Startup>(env.avvio);
    EXPECT_TRUE(frame->Carica());
    const QStringList visti = msgbox_script::shownTexts();
    ASSERT_EQ(visti.size(), 1) << visti.join(" | ").toStdString();
    EXPECT_TRUE(visti[0].startsWith(QStringLiteral("Gli archivi sono aperti in sola lettura"))) << visti[0].toStdString();
    EXPECT_TRUE(Database::current().isOpen());
    frame.reset();
}

// The same start as a book that cannot be written and has no lock file: it
// opens for reading, the crashed program's lock never taken for a running
// one.
TEST(BloccoLavoro, ABookThatCannotBeWrittenOpensForReadingDespiteACrashedLock)
{
    QTemporaryDir tmp;
    ::chmod(QFile::encodeName(tmp.path()).constData(), 0777);
    QString uscita;
    EXPECT_EQ(test::eseguiFiglio("BloccoLavoroFrame.DISABLED_LibroSenzaScritturaDopoUnaCaduta",
                                 {{kFiglioLibroSenzaScrittura, "1"}}, tmp.path(), &uscita),
              0)
        << uscita.toStdString();
    EXPECT_TRUE(uscita.contains("[  PASSED  ] 1 test")) << uscita.toStdString();
}
