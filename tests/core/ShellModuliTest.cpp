// Optional programs: one instance per request while it runs, the recorded
// process id checked before it is trusted, addresses opened whole.
#include "core/Globals.h"
#include "core/Percorsi.h"
#include "core/startup/Avvio.h"
#include "core/ui/ModuliOpzionali.h"
#include "platform/ini/Ini.h"
#include "platform/shell/Processi.h"
#include "platform/ui/MsgBox.h"
#include "support/Figlio.h"
#include "support/ProgrammaProva.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>


using namespace vestra;

namespace {

// Works on a private settings file and a real test program. A request goes through
// LanciaModuloOpzionale, which finds the path under APPLICATIVI, starts the program and records
// its process id under HANDLE in the section named after the module. The tests then compare three
// traces: the starts the program registered in uscita, the recorded handle, and the ids handed to
// the activator.
class ShellModuli : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        resetGlobals();
        msgbox_script::clear();
        percorsi().gsFileIni = dir.filePath("Vestra11PP.ini");
        percorsi().gsOperatore = "ROSSI";
        ImpostaCartellaProgramma(dir.path());
        shell::impostaApritore([this](const QUrl& u) {
            // The hooks write into members of the fixture through this, which is why TearDown
            // takes them out while the fixture still exists.
            aperti << u;
            return true;
        });
        // Bringing an instance forward is recorded, so a test sees that a
        // request was served by the running instance instead of waiting to
        // see that no second one turns up.
        shell::impostaAttivatore([this](qint64 pid) {
            portatiAvanti << pid;
            // Answering true reports the instance as brought forward, so the request ends there.
            return true;
        });
        uscita = dir.filePath("argomenti");
        // The last argument keeps the program running after it has noted its arguments; without a
        // live process there would be no instance to bring forward. The blank in its name also
        // tests the handling of the path.
        prog = test::creaProgrammaProva(dir.filePath("calcola trice.sh"), uscita, true);
    }
    void TearDown() override
    {
        shell::impostaApritore({});
        shell::impostaAttivatore({});
        ImpostaCartellaProgramma({});
        // Every stand-in the test started ends with the test, also one that
        // has not registered its start yet.
        EXPECT_EQ(test::fermaProgrammiProva(prog), QList<qint64>()) << "stand-ins still running";
    }
    QString ini(const QString& sezione, const QString& chiave) { return LeggiIni(percorsi().gsFileIni, sezione, chiave); }
    // The value as written in the file (the reader trims it).
    QString grezzo(const QString& sezione, const QString& chiave)
    {
        QFile f(percorsi().gsFileIni);
        if (!f.open(QIODevice::ReadOnly))
            return "<manca>";
        bool dentro = false;
        for (const QByteArray& r : f.readAll().split('\n')) {
            // Drops the carriage return left by splitting CRLF lines at \n, which would otherwise
            // end up in the returned value.
            const QString riga = QString::fromLatin1(r).remove('\r');
            // A section heading switches dentro on or off, so a key of the same name in another
            // section is passed over. The "=" in the key test keeps a longer key with the same
            // beginning from matching.
            if (riga.startsWith('['))
                dentro = riga.compare("[" + sezione + "]", Qt::CaseInsensitive) == 0;
            else if (dentro && riga.startsWith(chiave + "=", Qt::CaseInsensitive))
                return riga.mid(chiave.size() + 1);
        }
        return "<manca>";
    }
    void imposta(const QString& sezione, const QString& chiave, const QString& valore)
    {
        ScriviIni(percorsi().gsFileIni, sezione, chiave, valore);
    }

    QTemporaryDir dir;
    QList<QUrl> aperti;
    QList<qint64> portatiAvanti;
    QString uscita;
    QString prog;
};

TEST_F(ShellModuli, NameAndParametersAndCompanyCode)
{
    ModuliOpzionali m;
    // Only the first bar separates name from parameters, so the second stays in the text:
    // "/min|x".
    m.setNomeProceduraChiamata("Sveglia|/min|x");
    EXPECT_EQ(m.nomeProgramma(), "Sveglia");
    EXPECT_EQ(m.parametri(), "/min|x");
    // A name without a bar must clear the parameters of the previous one, as the object is used
    // again.
    m.setNomeProceduraChiamata("Calcolat");
    EXPECT_EQ(m.parametri(), "");
    // The value set is not the one returned: codiceDitta() gives the operator code from
    // percorsi(), ROSSI in this fixture.
    m.setCodiceDitta("ignorato");
    EXPECT_EQ(m.codiceDitta(), "ROSSI");

    // A blank key: the program folder, name and ".exe".
    EXPECT_EQ(m.percorsoProgramma(), dir.filePath("Calcolat.exe"));
    imposta("APPLICATIVI", "Calcolat", prog);
    EXPECT_EQ(m.percorsoProgramma(), prog);

    // Registration of a running instance by the program itself.
    m.scriviHandle();
    // numeroHandleString() shows what leggiHandle() last read, so the file has to be read again
    // after each write or clearing.
    m.leggiHandle();
    EXPECT_EQ(grezzo("Calcolat", "HANDLE"), " " + QString::number(QCoreApplication::applicationPid()));
    EXPECT_EQ(m.numeroHandleString().trimmed(), QString::number(QCoreApplication::applicationPid()));
    m.pulisciHandle();
    m.leggiHandle();
    EXPECT_EQ(m.numeroHandleString(), "");
}

TEST_F(ShellModuli, RunningInstanceIsBroughtForwardInsteadOfStartedTwice)
{
    imposta("APPLICATIVI", "Calcolat", prog);
    LanciaModuloOpzionale("Calcolat|--uno \"due tre\"");
    const QList<qint64> primo = test::avviiRegistrati(uscita, 1);
    ASSERT_EQ(primo.size(), 1);
    // The parameter text after the bar is split into arguments, with quotes grouping "due tre"
    // into one.
    EXPECT_EQ(test::argomentiRicevuti(uscita), (QStringList{"--uno", "due tre"}));
    EXPECT_EQ(grezzo("Calcolat", "HANDLE"), " " + QString::number(primo.front()));
    EXPECT_EQ(ini("Calcolat", "DITTA"), "");

    LanciaModuloOpzionale("Calcolat|--uno \"due tre\"");
    LanciaModuloOpzionale("Calcolat|--uno \"due tre\"");
    // Both repeated requests reach the activator with the first process id, and the number of
    // starts stays at one.
    EXPECT_EQ(portatiAvanti, (QList<qint64>{primo.front(), primo.front()}));
    EXPECT_EQ(test::avviiRegistrati(uscita).size(), 1);
    EXPECT_EQ(grezzo("Calcolat", "HANDLE"), " " + QString::number(primo.front()));
    EXPECT_TRUE(msgbox_script::shown().empty());
}

TEST_F(ShellModuli, CallerCompanyDecidesAsRecorded)
{
    // With a company in BASE the first request records an empty company,
    // the second starts again and records BASE's, later ones bring forward.
    imposta("APPLICATIVI", "Calcolat", prog);
    imposta("BASE", "DITTA", "D1");
    LanciaModuloOpzionale("Calcolat");
    ASSERT_EQ(test::avviiRegistrati(uscita, 1).size(), 1);
    EXPECT_EQ(ini("Calcolat", "DITTA"), "");
    // The instance is alive, but its recorded company is empty while BASE says D1. That difference
    // alone causes the second start, so the activator must still be unused.
    LanciaModuloOpzionale("Calcolat");
    ASSERT_EQ(test::avviiRegistrati(uscita, 2).size(), 2);
    EXPECT_EQ(ini("Calcolat", "DITTA"), "D1");
    EXPECT_TRUE(portatiAvanti.isEmpty());
    LanciaModuloOpzionale("Calcolat");
    // HANDLE now holds the id of the second instance, so that one is brought forward and not the
    // first.
    EXPECT_EQ(portatiAvanti, QList<qint64>{grezzo("Calcolat", "HANDLE").trimmed().toLongLong()});
    EXPECT_EQ(test::avviiRegistrati(uscita).size(), 2);
}

TEST_F(ShellModuli, StaleOrForeignHandleStartsTheProgramAgain)
{
    imposta("APPLICATIVI", "Calcolat", prog);
    // A number is trusted only if it belongs to a live process of this very program. The first row
    // passes the "live" test but not the second; the last must not be read as 12.
    const QString handles[] = {
        " " + QString::number(QCoreApplication::applicationPid()),   // a live process, not this program
        " 999999999",                                                 // nobody
        " 12abc",                                                     // an edited file
    };
    int avvii = 0;
    for (const QString& h : handles) {
        SCOPED_TRACE(h.toStdString());
        imposta("Calcolat", "HANDLE", h);
        // An empty company matches the caller's, which leaves the handle as the reason for the new
        // start.
        imposta("Calcolat", "DITTA", "");
        LanciaModuloOpzionale("Calcolat");
        // Programs from earlier rounds are still in the list, so the expected count grows by one
        // each time and the last id is the new one. TearDown stops them together.
        const QList<qint64> pid = test::avviiRegistrati(uscita, ++avvii);
        ASSERT_EQ(pid.size(), avvii);
        EXPECT_EQ(grezzo("Calcolat", "HANDLE"), " " + QString::number(pid.last()));
    }
}

TEST_F(ShellModuli, AddressesOpenWholeAndRecordTheShellResult)
{
    struct Caso {
        const char* target;
        const char* aperto;
    };
    const Caso casi[] = {
        {"https://www.example.org/promemoria", "https://www.example.org/promemoria"},
        {"http://www.example.org/a", "http://www.example.org/a"},
        {"HTTP://www.example.org/b", "http://www.example.org/b"},
        {"www.example.org", "http://www.example.org"},
        {"mailto:info@example.org", "mailto:info@example.org"},
    };
    for (const Caso& c : casi) {
        aperti.clear();
        ScriviIni(percorsi().gsFileIni, "Calcolat", "HANDLE", "");
        imposta("APPLICATIVI", "Sito", QString::fromUtf8(c.target));
        LanciaModuloOpzionale("Sito");
        ASSERT_EQ(aperti.size(), 1) << c.target;
        EXPECT_EQ(aperti.front().toString(), QString::fromUtf8(c.aperto));
        // An address has no process id, so the result of the open call is recorded in the place of
        // one, with the same leading blank.
        EXPECT_EQ(grezzo("Sito", "HANDLE"), " 42");
    }
    // The recorded shell result is no instance: the link opens again.
    aperti.clear();
    LanciaModuloOpzionale("Sito");
    EXPECT_EQ(aperti.size(), 1);
}

TEST_F(ShellModuli, MissingProgramIsReportedExceptTheReminderProgram)
{
    // A blank, an apostrophe and an accented letter in the folder name must all come back
    // unchanged in the message.
    const QString manca = dir.filePath("non c'è/calc.sh");
    imposta("APPLICATIVI", "Calcolat", manca);
    LanciaModuloOpzionale("Calcolat");
    ASSERT_EQ(msgbox_script::shown().size(), 1u);
    EXPECT_EQ(msgbox_script::shown().front().text, manca + "  NON TROVATO");
    EXPECT_EQ(msgbox_script::shown().front().buttons, vbOKOnly);
    // A failed start leaves no handle, so the next request does not take it for a running
    // instance.
    EXPECT_EQ(ini("Calcolat", "HANDLE"), "");

    msgbox_script::clear();
    // This program may be absent without a message, but like the other it must leave no handle
    // behind.
    imposta("APPLICATIVI", "TOLBAX", dir.filePath("TOLBAX.EXE"));
    LanciaModuloOpzionale("TOLBAX");
    EXPECT_TRUE(msgbox_script::shown().empty());
    EXPECT_EQ(ini("TOLBAX", "HANDLE"), "");

    // A blank key looks in the program folder.
    LanciaModuloOpzionale("Sveglia");
    ASSERT_EQ(msgbox_script::shown().size(), 1u);
    EXPECT_EQ(msgbox_script::shown().front().text, dir.filePath("Sveglia.exe") + "  NON TROVATO");
}

TEST_F(ShellModuli, EngineReturnsTheFailureWithoutShowingIt)
{
    const QString manca = dir.filePath("manca.sh");
    imposta("APPLICATIVI", "Calcolat", manca);
    imposta("APPLICATIVI", "TOLBAX", dir.filePath("TOLBAX.EXE"));
    // The engine returns the text that the window version shows. For TOLBAX it returns an empty
    // text although the program is missing, so an empty result does not prove that something was
    // started.
    EXPECT_EQ(AttivaModuloOpzionale("Calcolat"), manca + "  NON TROVATO");
    EXPECT_EQ(AttivaModuloOpzionale("TOLBAX"), "");

    imposta("APPLICATIVI", "Calcolat", prog);
    ModuliOpzionali m;
    m.setNomeProceduraChiamata("Calcolat");
    // lanciaProcedura takes the path it is given, while attivaProcedura looks it up under
    // APPLICATIVI. That is why the same object fails with manca and then succeeds with prog.
    EXPECT_FALSE(m.lanciaProcedura(manca));
    EXPECT_EQ(m.errore(), manca + "  NON TROVATO");
    EXPECT_TRUE(m.attivaProcedura());
    EXPECT_EQ(m.errore(), "");   // a start clears the last failure
    EXPECT_TRUE(msgbox_script::shown().empty());
}

// Child mode: a test that starts a stand-in and ends without its teardown,
// as a test killed or crashed midway does.
TEST(ShellModuliFiglio, DISABLED_EndsLeavingItsStandInRunning)
{
    // The parent test passes the folder in this variable. Without it the test skips, so a run that
    // includes disabled tests starts nothing here.
    const QString cartella = qEnvironmentVariable("VESTRA_FIGLIO_STANDIN");
    if (cartella.isEmpty())
        GTEST_SKIP();
    const QString prog = test::creaProgrammaProva(cartella + "/resta.sh", cartella + "/argomenti", true);
    ASSERT_TRUE(shell::avviaProgramma(prog, {}).ok);
    // The start must be on record before the process ends, because the parent reads it from the
    // same folder.
    ASSERT_EQ(test::avviiRegistrati(cartella + "/argomenti", 1).size(), 1);
    // Ends the process at once, without destructors or teardown, so nothing here stops the program
    // just started.
    std::_Exit(0);
}

TEST(ShellModuliStandIn, EndsByItselfOnceTheTestThatStartedItIsGone)
{
    QTemporaryDir dir;
    QString uscita;
    // Code 0 alone is not enough, since a skipped child would return it too. The start record
    // checked next proves that the child really launched the program.
    ASSERT_EQ(test::eseguiFiglio("ShellModuliFiglio.DISABLED_EndsLeavingItsStandInRunning",
                                 {{"VESTRA_FIGLIO_STANDIN", dir.path()}}, QString(), &uscita),
              0)
        << uscita.toStdString();
    ASSERT_EQ(test::avviiRegistrati(dir.filePath("argomenti"), 1).size(), 1);
    const QString prog = dir.filePath("resta.sh");
    // The program needs a moment to notice that its test is gone, so its processes are polled
    // every 50 ms for up to three seconds.
    QDeadlineTimer scadenza(3000);
    while (!test::programmiProvaInCorso(prog).isEmpty() && !scadenza.hasExpired())
        QThread::msleep(50);
    // An expectation and not an assertion, so that the stop below still runs after a failure and
    // leaves no process behind.
    EXPECT_EQ(test::programmiProvaInCorso(prog), QList<qint64>()) << "the stand-in outlived its test";
    test::fermaProgrammiProva(prog);
}

} // namespace
