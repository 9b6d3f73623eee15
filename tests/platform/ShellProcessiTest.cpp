// Program starts, address parsing, the shell's open codes, the check of a
// recorded process id and the desktop association look-up.
#include "platform/shell/Processi.h"
#include "support/ProgrammaProva.h"

#include <QDir>
#include <QFile>
#include <QMimeDatabase>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/types.h>
#include <unistd.h>

using namespace vestra;

namespace {

// Gives each test its own temporary folder, an opener that records addresses instead of showing
// them, and a list of processes to stop at the end.
class ShellProcessi : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The lambda holds this, so TearDown has to put an empty opener in its place before the
        // fixture goes away. It reads esitoApertura at each call, which lets a test change the
        // desktop's answer halfway through.
        shell::impostaApritore([this](const QUrl& u) {
            aperti << u;
            return esitoApertura;
        });
    }
    void TearDown() override
    {
        shell::impostaApritore({});
        // TearDown runs even when an ASSERT has ended the test early, so a program that stays
        // running is still stopped.
        for (qint64 pid : daFermare)
            ::kill(pid_t(pid), SIGKILL);
    }
    QString percorso(const QString& nome) const { return dir.filePath(nome); }

    QTemporaryDir dir;
    QList<QUrl> aperti;
    bool esitoApertura = true;
    // Only pids of successful starts belong here: kill() takes 0 or a negative number as a group
    // of processes, not as one.
    QList<qint64> daFermare;
};

TEST_F(ShellProcessi, BlanksQuotesAndShellCharactersArriveAsExactArguments)
{
    ASSERT_TRUE(QDir(dir.path()).mkpath("cartella con \"virgolette\" e 'apici'"));
    const QString uscita = percorso("argomenti");
    // The program's own path carries blanks and both kinds of quote, so the path is put to the
    // same test as the arguments.
    const QString prog = test::creaProgrammaProva(
        percorso("cartella con \"virgolette\" e 'apici'/prog ramma.sh"), uscita);
    // A shell would split, run or expand most of these, and would lose the empty one. All seven
    // must come back in this order, the last also testing the encoding of non-ASCII letters.
    const QStringList argomenti{"file con spazi.xls", "dice \"ciao\"", "a;rm -rf /tmp/x", "$(echo no)", "`id`", "",
                                "città €"};
    const shell::Avvio a = shell::avviaProgramma(prog, argomenti);
    ASSERT_TRUE(a.ok);
    EXPECT_GT(a.pid, 0);
    bool ok = false;
    // ok starts as false, so the check after this one passes only if the helper reports success.
    EXPECT_EQ(test::argomentiRicevuti(uscita, &ok), argomenti);
    EXPECT_TRUE(ok);
}

TEST_F(ShellProcessi, MissingOrBlankProgramIsNotStarted)
{
    EXPECT_FALSE(shell::avviaProgramma(percorso("non esiste"), {}).ok);
    EXPECT_FALSE(shell::avviaProgramma("   ", {}).ok);
}

TEST_F(ShellProcessi, RecordedProcessIsTrustedOnlyWhileItRunsThatProgram)
{
    const QString uscita = percorso("argomenti");
    const QString prog = test::creaProgrammaProva(percorso("resta.sh"), uscita, true);
    const shell::Avvio a = shell::avviaProgramma(prog, {});
    ASSERT_TRUE(a.ok);
    // Noted before the next ASSERT, which may leave the test while the program is still running.
    daFermare << a.pid;
    // The pid returned by the start must be the one the program itself recorded. On an empty list
    // value(0) gives a default, so a missing record fails the comparison instead of reading out of
    // range.
    ASSERT_EQ(test::avviiRegistrati(uscita, 1).value(0), a.pid);

    EXPECT_TRUE(shell::processoDelProgramma(a.pid, prog));
    EXPECT_TRUE(shell::portaInPrimoPiano(a.pid, prog));
    // Same number, another program; our own process; nonsense numbers.
    EXPECT_FALSE(shell::processoDelProgramma(a.pid, "/bin/true"));
    // This process does run, but not that program: being alive is not enough.
    EXPECT_FALSE(shell::processoDelProgramma(::getpid(), prog));
    EXPECT_FALSE(shell::processoDelProgramma(0, prog));
    EXPECT_FALSE(shell::processoDelProgramma(-5, prog));
    EXPECT_FALSE(shell::processoDelProgramma(a.pid, "http://www.example.org"));

    ::kill(pid_t(a.pid), SIGKILL);
    // A killed process does not vanish at once, so the check is repeated every 20 ms for at most
    // five seconds. The expectation after the loop decides, whether the loop ended by success or
    // by time.
    QDeadlineTimer scadenza(5000);
    while (shell::processoDelProgramma(a.pid, prog) && !scadenza.hasExpired())
        QThread::msleep(20);
    EXPECT_FALSE(shell::processoDelProgramma(a.pid, prog));
    EXPECT_FALSE(shell::portaInPrimoPiano(a.pid, prog));
}

TEST(ShellIndirizzi, AddressesAreParsedWholeAndOnlyWebOrMail)
{
    struct Caso {
        const char* testo;
        const char* atteso;   // "" = not an address
    };
    const Caso casi[] = {
        {"http://www.example.org/a?b=1", "http://www.example.org/a?b=1"},
        {"https://www.example.org/quote?isin=IT0001", "https://www.example.org/quote?isin=IT0001"},
        {"HTTPS://Example.org/X", "https://example.org/X"},
        {"www.example.org/p", "http://www.example.org/p"},
        {"  www.example.org  ", "http://www.example.org"},
        {"mailto:assistenza@example.org", "mailto:assistenza@example.org"},
        {"mailto:", "mailto:"},
        {"http://", ""},
        {"ftp://example.org", ""},
        {"file:///etc/passwd", ""},
        {"javascript:alert(1)", ""},
        {"www", ""},
        {"/home/utente/documento.xls", ""},
    };
    for (const Caso& c : casi) {
        const QUrl u = shell::indirizzoWeb(QString::fromUtf8(c.testo));
        // An invalid address is turned into an empty string, so one comparison covers both
        // accepted and refused cases.
        EXPECT_EQ(u.isValid() ? u.toString() : QString(), QString::fromUtf8(c.atteso)) << c.testo;
    }
}

TEST_F(ShellProcessi, ShellOpenCodes)
{
    QFile doc(percorso("nota.txt"));
    ASSERT_TRUE(doc.open(QIODevice::WriteOnly));
    doc.write("testo\n");
    doc.close();

    // A missing file in an existing folder and a missing folder have different codes; an empty
    // name counts as a missing file.
    EXPECT_EQ(shell::apriConShell(percorso("manca.txt"), {}), shell::ShellFileNonTrovato);
    EXPECT_EQ(shell::apriConShell(percorso("manca/manca.txt"), {}), shell::ShellCartellaNonTrovata);
    EXPECT_EQ(shell::apriConShell("", {}), shell::ShellFileNonTrovato);
    // The refusals above must come before the opener is called.
    EXPECT_TRUE(aperti.isEmpty());

    // As with the Windows ShellExecute call, a result above 32 means success.
    EXPECT_GT(shell::apriConShell(percorso("nota.txt"), {}), 32);
    EXPECT_GT(shell::apriConShell("nota.txt", {}, dir.path()), 32);   // relative to the folder
    EXPECT_GT(shell::apriConShell("https://www.example.org/x", {}), 32);
    // Has to be an ASSERT, since the at() calls below need three entries. The relative name gives
    // the same address as the full path, so the first two are equal.
    ASSERT_EQ(aperti.size(), 3);
    EXPECT_EQ(aperti.at(0), QUrl::fromLocalFile(percorso("nota.txt")));
    EXPECT_EQ(aperti.at(1), QUrl::fromLocalFile(percorso("nota.txt")));
    EXPECT_EQ(aperti.at(2).toString(), "https://www.example.org/x");

    esitoApertura = false;   // nothing on the desktop handles it
    // The file is still there; only the opener's refusal leads to this code.
    EXPECT_EQ(shell::apriConShell(percorso("nota.txt"), {}), shell::ShellNessunaAssociazione);

    // A program is run with the arguments, not handed to the desktop.
    const QString uscita = percorso("argomenti");
    const QString prog = test::creaProgrammaProva(percorso("p.sh"), uscita);
    // The opener records an address before it answers, so a refused one is in the list too and
    // would spoil the isEmpty() check below.
    aperti.clear();
    EXPECT_GT(shell::apriConShell(prog, {"uno due"}), 32);
    EXPECT_EQ(test::argomentiRicevuti(uscita), QStringList{"uno due"});
    EXPECT_TRUE(aperti.isEmpty());

    // An executable bit alone (a document on a Windows-formatted disk) does
    // not make a document a program.
    ASSERT_TRUE(doc.setPermissions(doc.permissions() | QFileDevice::ExeOwner));
    // The file now has the execute bit but holds only plain text, so permission alone cannot
    // decide.
    EXPECT_FALSE(shell::programmaEseguibile(percorso("nota.txt")));
    EXPECT_TRUE(shell::programmaEseguibile(prog));
}

TEST_F(ShellProcessi, AssociatedProgramComesFromTheDesktopDefaults)
{
    // The MIME database is loaded from the data folders on first use: load
    // the system's before they are pointed at this test's (in a process of
    // its own this test is that first use).
    ASSERT_TRUE(QMimeDatabase().mimeTypeForName(QStringLiteral("text/plain")).isValid());
    // The environment belongs to the whole process, so the old values are kept for the tests that
    // follow.
    const QByteArray vecchi[] = {qgetenv("XDG_CONFIG_HOME"), qgetenv("XDG_CONFIG_DIRS"), qgetenv("XDG_DATA_HOME"),
                                 qgetenv("XDG_DATA_DIRS")};
    QDir(dir.path()).mkpath("config");
    QDir(dir.path()).mkpath("data/applications");
    // All four variables point into the temporary folder, so associations installed on the machine
    // cannot change the result.
    qputenv("XDG_CONFIG_HOME", percorso("config").toUtf8());
    qputenv("XDG_CONFIG_DIRS", percorso("config").toUtf8());
    qputenv("XDG_DATA_HOME", percorso("data").toUtf8());
    qputenv("XDG_DATA_DIRS", percorso("data").toUtf8());

    QFile lista(percorso("config/mimeapps.list"));
    ASSERT_TRUE(lista.open(QIODevice::WriteOnly));
    // altro.desktop is merely an added association and manca.desktop has no file, so the look-up
    // must go on to editor.desktop, the second default.
    lista.write("[Added Associations]\ntext/plain=altro.desktop;\n[Default Applications]\n"
                "text/plain=manca.desktop;editor.desktop;\n");
    lista.close();
    QFile desktop(percorso("data/applications/editor.desktop"));
    ASSERT_TRUE(desktop.open(QIODevice::WriteOnly));
    desktop.write("[Desktop Entry]\nType=Application\nName=Editor\nExec=cat %F\n");
    desktop.close();
    QFile txt(percorso("nota.txt"));
    ASSERT_TRUE(txt.open(QIODevice::WriteOnly));
    txt.write("testo\n");
    txt.close();
    QFile strano(percorso("dati.zzq"));
    ASSERT_TRUE(strano.open(QIODevice::WriteOnly));
    // The length is given because the first byte is zero, which would otherwise end the string at
    // once.
    strano.write(QByteArray("\x00\x01\x02\xff", 4));
    strano.close();

    // From "cat %F" the file placeholder is dropped and the command is resolved to its full path.
    EXPECT_EQ(shell::programmaAssociato(percorso("nota.txt")), QStandardPaths::findExecutable("cat"));
    EXPECT_EQ(shell::programmaAssociato(percorso("dati.zzq")), QString());

    const char* nomi[] = {"XDG_CONFIG_HOME", "XDG_CONFIG_DIRS", "XDG_DATA_HOME", "XDG_DATA_DIRS"};
    for (int i = 0; i < 4; ++i) {
        // A null value means the variable was not set, so it is removed rather than set to empty.
        // vecchi and nomi must keep the same order.
        if (vecchi[i].isNull())
            qunsetenv(nomi[i]);
        else
            qputenv(nomi[i], vecchi[i]);
    }
}

} // namespace
