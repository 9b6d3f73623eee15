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
#include <QSysInfo>
#include <QTemporaryDir>
#include <functional>
#include <iostream>
#include <memory>
#include <vector>
#include <string>

#include "core/FrameFixture.h"
#include "core/Globals.h"
#include "core/db/Connessioni.h"
#include "core/startup/BloccoLavoro.h"
#include "platform/db/Database.h"
#include "platform/ui/MsgBox.h"
#include "support/Figlio.h"

#include <cerrno>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace vestra;

namespace {

const char* const kFiglioDb = "VESTRA_TEST_BLOCCO_DB";
const char* const kFiglioOperatore = "VESTRA_TEST_BLOCCO_OPERATORE";
const char* const kFiglioSenzaScrittura = "VESTRA_TEST_BLOCCO_SENZA_SCRITTURA";
const char* const kFiglioLibroSenzaScrittura = "VESTRA_TEST_BLOCCO_LIBRO_SENZA_SCRITTURA";
const char* const kFiglioUtente = "VESTRA_TEST_BLOCCO_UTENTE";
const char* const kFiglioCartella = "VESTRA_TEST_BLOCCO_CARTELLA";
const char* const kFiglioBlocco = "VESTRA_TEST_BLOCCO_TIPO";

// A lock file as the program writes it, one line each: the process, the
// program, the machine's name and id. Nobody may write it, its owner
// included (as long as he is not root), so that only its folder decides
// whether it can be removed.
void scriviBlocco(const QString& file, qint64 pid, const QByteArray& programma,
                  const QByteArray& macchina = QSysInfo::machineHostName().toUtf8(),
                  const QByteArray& id = QSysInfo::machineUniqueId())
{
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << file.toStdString();
    f.write(QByteArray::number(pid) + '\n' + programma + '\n' + macchina + '\n' + id + '\n');
    f.close();
    ::chmod(QFile::encodeName(file).constData(), 0444);
}

// A process that runs, of another user than this one: none that can be
// signalled from here. 0 when there is none in sight.
qint64 processoDiAltroUtente()
{
    const uid_t io = ::geteuid();
    const QStringList voci = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& voce : voci) {
        bool numero = false;
        const qint64 pid = voce.toLongLong(&numero);
        struct stat st {};
        if (!numero || ::stat(QFile::encodeName(QStringLiteral("/proc/") + voce).constData(), &st) != 0
            || st.st_uid == io)
            continue;
        if (::kill(pid_t(pid), 0) != 0 && errno == EPERM)
            return pid;
    }
    return 0;
}

// Another program on the same work database: this test program run again in
// its child mode. It reports what it got, then holds the lock (when it got
// it) until its input is closed or it is killed.
class AltroProgramma {
public:
    // senzaRoot: the other program is another user's (root gives up its
    // rights first).
    bool avvia(const QString& db, const QString& operatore, bool senzaRoot = false)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(kFiglioDb, db);
        env.insert(kFiglioOperatore, operatore);
        if (senzaRoot)
            env.insert(kFiglioUtente, QStringLiteral("1"));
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
    if (qEnvironmentVariableIsSet(kFiglioUtente)) {
        ASSERT_TRUE(test::senzaPrivilegi());
    }
    const BloccoLavoro r = BloccaLavoro(db, qEnvironmentVariable(kFiglioOperatore));
    std::cout << "\nESITO=" << int(r.esito) << "\nMESSAGGIO=" << r.messaggio.toStdString() << std::endl;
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

// Child mode only: the lock asked for by a user other than root (root gives
// up its rights first, or the permission bits would stop nobody); it prints
// what it got.
TEST(BloccoLavoroChild, DISABLED_SenzaScrittura)
{
    const QString db = qEnvironmentVariable(kFiglioSenzaScrittura);
    if (db.isEmpty())
        GTEST_SKIP() << "child mode of the lock tests of a user without root";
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
// a lock file no program holds (`kFiglioLibroSenzaScrittura` says which: a
// crashed program's, one naming a process that runs another program, one
// that cannot be read), started by a user without root.
TEST_F(BloccoLavoroFrame, DISABLED_LibroSenzaScritturaDopoUnaCaduta)
{
    const QString tipo = qEnvironmentVariable(kFiglioLibroSenzaScrittura);
    if (tipo.isEmpty())
        GTEST_SKIP() << "child mode of BloccoLavoroFrame.ABookThatCannotBeWrittenOpensForReadingDespiteALockNobodyHolds";
    SbloccaLavoro();
    ASSERT_TRUE(env.start());
    ChiudiDataBase();
    const QString db = percorsi().gsPathDbLavoro;
    QProcess altro;
    if (tipo == QLatin1String("caduta")) {
        AltroProgramma caduto;
        ASSERT_TRUE(caduto.avvia(db, percorsi().gsOperatore));
        ASSERT_EQ(caduto.esito(), int(EsitoBloccoLavoro::Ottenuto));
        caduto.uccidi();
    } else if (tipo == QLatin1String("altro programma")) {
        // The user's own process, which he ends when done.
        altro.setChildProcessModifier([] { test::senzaPrivilegi(); });
        altro.start(QStringLiteral("sleep"), {QStringLiteral("600")});
        ASSERT_TRUE(altro.waitForStarted());
        scriviBlocco(FileBloccoLavoro(db), altro.processId(), "Vestra11PP");
    } else {
        QFile f(FileBloccoLavoro(db));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("\x07\xfe\x00\x13 nessun processo", 19));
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
// opens for reading, a lock no program holds never taken for a running one.
TEST(BloccoLavoro, ABookThatCannotBeWrittenOpensForReadingDespiteALockNobodyHolds)
{
    for (const char* tipo : {"caduta", "altro programma", "illeggibile"}) {
        SCOPED_TRACE(tipo);
        QTemporaryDir tmp;
        ::chmod(QFile::encodeName(tmp.path()).constData(), 0777);
        QString uscita;
        EXPECT_EQ(test::eseguiFiglio("BloccoLavoroFrame.DISABLED_LibroSenzaScritturaDopoUnaCaduta",
                                     {{kFiglioLibroSenzaScrittura, tipo}}, tmp.path(), &uscita),
                  0)
            << uscita.toStdString();
        EXPECT_TRUE(uscita.contains("[  PASSED  ] 1 test")) << uscita.toStdString();
    }
}

// A lock file that names no program that runs, or cannot even be read,
// where it can be removed: the start takes it over, and the lock this
// program makes in its place names it. One that cannot be removed (a folder
// holding files) is held where it lies: the next program finds it held, and
// takes it once this one has let it go.
TEST(BloccoLavoro, ALockNoRunningProgramHoldsIsTakenOver)
{
    SbloccaLavoro();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Caso {
        const char* nome;
        std::function<void(const QString&)> fai;
    };
    const std::vector<Caso> casi{
        {"vuoto", [](const QString& f) { QFile(f).open(QIODevice::WriteOnly); }},
        {"byte a caso",
         [](const QString& f) {
             QFile b(f);
             b.open(QIODevice::WriteOnly);
             b.write(QByteArray("\x91\x00\xffprocesso?\n\n\x02", 14));
         }},
        {"cartella", [](const QString& f) { QDir().mkpath(f); }},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const QString db = dir.filePath(QString::fromLatin1(c.nome) + "/WorkDV.mdb");
        ASSERT_TRUE(QDir().mkpath(QFileInfo(db).absolutePath()));
        c.fai(FileBloccoLavoro(db));
        const BloccoLavoro r = BloccaLavoro(db, "ROSSI");
        EXPECT_EQ(r.esito, EsitoBloccoLavoro::Ottenuto) << r.messaggio.toStdString();
        EXPECT_EQ(LavoroBloccato(), QFileInfo(db).absoluteFilePath());
        QFile preso(FileBloccoLavoro(db));
        ASSERT_TRUE(preso.open(QIODevice::ReadOnly));
        EXPECT_EQ(preso.readLine().trimmed().toLongLong(), QCoreApplication::applicationPid());
        preso.close();
        SbloccaLavoro();
        EXPECT_FALSE(QFileInfo::exists(FileBloccoLavoro(db)));
    }

    const QString db = dir.filePath("piena/WorkDV.mdb");
    ASSERT_TRUE(QDir().mkpath(FileBloccoLavoro(db) + "/dentro"));
    EXPECT_EQ(BloccaLavoro(db, "ROSSI").esito, EsitoBloccoLavoro::Ottenuto);
    EXPECT_EQ(LavoroBloccato(), QFileInfo(db).absoluteFilePath());
    {
        AltroProgramma secondo;
        ASSERT_TRUE(secondo.avvia(db, "ROSSI"));
        EXPECT_EQ(secondo.esito(), int(EsitoBloccoLavoro::InUso));
        EXPECT_TRUE(secondo.chiudi());
    }
    SbloccaLavoro();
    {
        AltroProgramma terzo;
        ASSERT_TRUE(terzo.avvia(db, "ROSSI"));
        EXPECT_EQ(terzo.esito(), int(EsitoBloccoLavoro::Ottenuto));
        EXPECT_TRUE(terzo.chiudi());
    }
    EXPECT_TRUE(QFileInfo(FileBloccoLavoro(db)).isDir());
}

// A lock written on another machine (another name, or this name with
// another machine's id): its process cannot be seen from here, and it is
// never judged gone, though no process of its number runs here.
TEST(BloccoLavoro, ALockOfAnotherMachineIsNeverJudgedGone)
{
    SbloccaLavoro();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    constexpr qint64 kNessuno = 2147483000;   // beyond any process number
    ASSERT_NE(::kill(pid_t(kNessuno), 0), 0);
    struct Caso {
        const char* nome;
        QByteArray macchina;
        QByteArray id;
    };
    std::vector<Caso> casi{{"altro nome", "altra-macchina-di-rete", QByteArray()}};
    if (!QSysInfo::machineUniqueId().isEmpty())
        casi.push_back({"altro id", QSysInfo::machineHostName().toUtf8(), "0123456789abcdef0123456789abcdef"});
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const QString db = dir.filePath(QString::fromLatin1(c.nome) + "/WorkDV.mdb");
        ASSERT_TRUE(QDir().mkpath(QFileInfo(db).absolutePath()));
        scriviBlocco(FileBloccoLavoro(db), kNessuno, "Vestra11PP", c.macchina, c.id);
        const BloccoLavoro r = BloccaLavoro(db, "ROSSI");
        EXPECT_EQ(r.esito, EsitoBloccoLavoro::InUso);
        EXPECT_EQ(r.pidAltro, kNessuno);
        EXPECT_TRUE(r.messaggio.contains(QStringLiteral("processo %1 su %2").arg(kNessuno).arg(QString::fromUtf8(c.macchina))))
            << r.messaggio.toStdString();
        EXPECT_TRUE(LavoroBloccato().isEmpty());
        EXPECT_TRUE(QFileInfo::exists(FileBloccoLavoro(db)));
    }
}

// Child mode only: what a user other than root gets from a lock he writes
// himself in the folder `kFiglioCartella`, naming a process that runs:
// "altro utente", a process of another user, which he cannot signal (its
// program cannot be seen either); "altro programma", his own process that
// runs another program than the one the lock names, in a folder he can
// write and in one he cannot.
TEST(BloccoLavoroChild, DISABLED_Giudizio)
{
    const QString cartella = qEnvironmentVariable(kFiglioCartella);
    const QString tipo = qEnvironmentVariable(kFiglioBlocco);
    if (cartella.isEmpty())
        GTEST_SKIP() << "child mode of the lock tests on processes that run";
    ASSERT_TRUE(test::senzaPrivilegi());
    SbloccaLavoro();
    if (tipo == QLatin1String("altro utente")) {
        const qint64 pid = processoDiAltroUtente();
        if (pid == 0)
            GTEST_SKIP() << "no process of another user in sight";
        const QString db = cartella + "/utente/WorkDV.mdb";
        ASSERT_TRUE(QDir().mkpath(QFileInfo(db).absolutePath()));
        scriviBlocco(FileBloccoLavoro(db), pid, "Vestra11PP");
        const BloccoLavoro r = BloccaLavoro(db, "ROSSI");
        EXPECT_EQ(r.esito, EsitoBloccoLavoro::InUso) << "process " << pid;
        EXPECT_EQ(r.pidAltro, pid);
        EXPECT_TRUE(QFileInfo::exists(FileBloccoLavoro(db)));
        return;
    }
    QProcess altro;
    altro.start(QStringLiteral("sleep"), {QStringLiteral("600")});
    ASSERT_TRUE(altro.waitForStarted());
    for (const bool scrivibile : {true, false}) {
        SCOPED_TRACE(scrivibile ? "scrivibile" : "sola lettura");
        const QString sotto = cartella + (scrivibile ? "/scrivibile" : "/sola-lettura");
        const QString db = sotto + "/WorkDV.mdb";
        ASSERT_TRUE(QDir().mkpath(sotto));
        scriviBlocco(FileBloccoLavoro(db), altro.processId(), "Vestra11PP");
        if (!scrivibile)
            ::chmod(QFile::encodeName(sotto).constData(), 0555);
        const BloccoLavoro r = BloccaLavoro(db, "ROSSI");
        EXPECT_EQ(r.esito, scrivibile ? EsitoBloccoLavoro::Ottenuto : EsitoBloccoLavoro::NonPossibile)
            << r.messaggio.toStdString();
        SbloccaLavoro();
    }
    altro.kill();
    altro.waitForFinished();
}

namespace {
void giudizioDelFiglio(const char* tipo)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    ::chmod(QFile::encodeName(tmp.path()).constData(), 0777);
    QString uscita;
    EXPECT_EQ(test::eseguiFiglio("BloccoLavoroChild.DISABLED_Giudizio",
                                 {{kFiglioCartella, tmp.path()}, {kFiglioBlocco, tipo}}, tmp.path(), &uscita),
              0)
        << uscita.toStdString();
    if (uscita.contains("[  SKIPPED ]"))
        GTEST_SKIP() << uscita.toStdString();
    EXPECT_TRUE(uscita.contains("[  PASSED  ] 1 test")) << uscita.toStdString();
}
} // namespace

// A lock naming a process that runs, which this user may not signal (run as
// root, the child gives up root, and root's processes are another user's):
// its holder lives, whatever it runs, since that cannot be seen either.
TEST(BloccoLavoro, ALockOfAnotherUsersRunningProcessBlocks)
{
    giudizioDelFiglio("altro utente");
}

// A lock naming a process that runs another program (its number given
// again): no program holds it. It is taken over where it can be; where the
// folder cannot be written it blocks nobody.
TEST(BloccoLavoro, ALockNamingAProcessOfAnotherProgramBlocksNobody)
{
    giudizioDelFiglio("altro programma");
}

// In a folder everyone writes but where each user removes only his own
// files (mode 1777), another user's lock, left by a program that crashed,
// cannot be removed: the program holds it where it lies, so that a second
// program on the same work tables is still refused; one the user cannot
// even read is neither removed nor held, and the start must end.
TEST(BloccoLavoro, AnotherUsersCrashedLockInASharedFolderIsHeldWhereItLies)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "another user's lock file can be made only by root";
    SbloccaLavoro();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ::chmod(QFile::encodeName(dir.path()).constData(), 0755);
    const QString condivisa = dir.filePath("condivisa");
    ASSERT_TRUE(QDir().mkpath(condivisa));
    ::chmod(QFile::encodeName(condivisa).constData(), 01777);
    const QString db = condivisa + "/WorkDV.mdb";
    const QString blocco = FileBloccoLavoro(db);
    scriviBlocco(blocco, 2147483000, "Vestra11PP");
    ::chmod(QFile::encodeName(blocco).constData(), 0644);
    {
        AltroProgramma primo;
        ASSERT_TRUE(primo.avvia(db, "ROSSI", true));
        EXPECT_EQ(primo.esito(), int(EsitoBloccoLavoro::Ottenuto));
        AltroProgramma secondo;
        ASSERT_TRUE(secondo.avvia(db, "ROSSI", true));
        EXPECT_EQ(secondo.esito(), int(EsitoBloccoLavoro::InUso));
        EXPECT_TRUE(secondo.chiudi());
        EXPECT_TRUE(primo.chiudi());
    }
    {
        AltroProgramma terzo;
        ASSERT_TRUE(terzo.avvia(db, "ROSSI", true));
        EXPECT_EQ(terzo.esito(), int(EsitoBloccoLavoro::Ottenuto));
        EXPECT_TRUE(terzo.chiudi());
    }
    EXPECT_TRUE(QFileInfo::exists(blocco));

    ::chmod(QFile::encodeName(blocco).constData(), 0600);
    QString uscita;
    EXPECT_EQ(test::eseguiFiglio("BloccoLavoroChild.DISABLED_SenzaScrittura", {{kFiglioSenzaScrittura, db}},
                                 dir.path(), &uscita),
              0)
        << uscita.toStdString();
    EXPECT_TRUE(uscita.contains(QStringLiteral("ESITO=%1\n").arg(int(EsitoBloccoLavoro::Irremovibile))))
        << uscita.toStdString();
    EXPECT_TRUE(uscita.contains(QStringLiteral("Il file di blocco ") + blocco)) << uscita.toStdString();
}

// A lock file that cannot be read blocks no start: the frame loads, takes
// the lock and says nothing of another program.
TEST_F(BloccoLavoroFrame, ALockThatCannotBeReadBlocksNoStart)
{
    SbloccaLavoro();
    ASSERT_TRUE(env.start());
    ChiudiDataBase();
    const QString db = percorsi().gsPathDbLavoro;
    QFile(FileBloccoLavoro(db)).open(QIODevice::WriteOnly);
    ASSERT_TRUE(QFileInfo::exists(FileBloccoLavoro(db)));
    msgbox_script::clear();
    frame = std::make_unique<Startup>(env.avvio);
    EXPECT_TRUE(frame->Carica());
    EXPECT_TRUE(msgbox_script::shownTexts().isEmpty()) << msgbox_script::shownTexts().join(" | ").toStdString();
    EXPECT_EQ(LavoroBloccato(), QFileInfo(db).absoluteFilePath());
    frame.reset();
    SbloccaLavoro();
}
