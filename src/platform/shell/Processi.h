#pragma once
// Starting other programs and opening documents or web addresses.
//
// Programs are always started with an argument list (never a command string
// handed to a shell), so a path or a file name holding blanks or quotes
// arrives intact and nothing typed or stored can add a command. Addresses go
// through QUrl and the desktop's default handler. A process id recorded in a
// settings file is trusted only after checking that it still belongs to the
// program it was recorded for.
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>

namespace vestra::shell {

struct Avvio {
    bool ok = false;
    qint64 pid = 0;
    QString errore;
};

// Starts the program detached (the caller does not wait). The working folder
// may be empty (the current one).
Avvio avviaProgramma(const QString& programma, const QStringList& argomenti,
                     const QString& cartella = QString());

// True when an ordinary file at path can be executed by us.
bool eseguibile(const QString& path);

// True when pid names no process of this computer any more, or one that has
// ended and waits for its parent to collect it (a zombie): nothing it held
// is in use. A process that exists but cannot be examined counts as live.
bool processoFinito(qint64 pid);

// True when pid is a live process (not a zombie) running programma: its
// executable is programma, or programma is the script its interpreter runs.
bool processoDelProgramma(qint64 pid, const QString& programma);

// Brings the running instance forward. False when pid is not a live process
// of programma (it ended, or the number now belongs to someone else).
bool portaInPrimoPiano(qint64 pid, const QString& programma);

// Web and mail addresses as users type them: "http://", "https://",
// "www." (taken as http) and "mailto:". Anything else gives an invalid QUrl.
QUrl indirizzoWeb(const QString& testo);
bool eIndirizzoWeb(const QString& testo);

// Opens an address or a local file with the desktop's default handler (the
// one the windows install with impostaApritoreDesktop); false when there is
// none or it refused.
bool apriConDesktop(const QUrl& url);

// The shell's "open" of a file or address, with the result codes programs
// of this family have always tested: above 32 success; 0 out of resources,
// 2 file not found, 3 folder not found, 11 not a valid program, 31 nothing
// associated with the file. An executable program is started with the
// arguments; a document, folder or address goes to its default handler.
// A relative file is taken inside cartella when one is given.
enum CodiceShell : int {
    ShellRisorse = 0, ShellFileNonTrovato = 2, ShellCartellaNonTrovata = 3,
    ShellFormatoErrato = 11, ShellNessunaAssociazione = 31, ShellEseguito = 42
};
int apriConShell(const QString& file, const QStringList& argomenti, const QString& cartella = QString());

// True when the file is a program we can run (not just a file with the
// executable bit, which a document on a Windows-formatted disk has too).
bool programmaEseguibile(const QString& path);

// The program the desktop associates with a document, by its type; empty
// when none is configured.
QString programmaAssociato(const QString& documento);

// Seams: tests record what would be opened instead of starting a browser,
// and the window system may supply a real raise of a foreign window.
// Passing an empty function restores the default.
void impostaApritore(std::function<bool(const QUrl&)> apritore);
// The desktop's default handler, installed once by the windows layer
// (platform/ui/ServiziFinestre.h): the engine itself has no desktop.
void impostaApritoreDesktop(std::function<bool(const QUrl&)> apritore);
void impostaAttivatore(std::function<bool(qint64 pid)> attivatore);

} // namespace vestra::shell
