/*
 * Starts programs detached, passes documents and addresses to a desktop handler, and checks
 * whether a process id still belongs to a given program. apriConShell joins the first two: it
 * tries the text as an address, then as a path, and ends in avviaProgramma or apriConDesktop. The
 * process checks read /proc on Linux; elsewhere processoDelProgramma answers false. Three
 * replaceable handlers are shared by the whole process, and each is tested for being empty before
 * it is called.
 */
#include "platform/shell/Processi.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QTextStream>

#include <cerrno>
#include <csignal>
#include <sys/types.h>

namespace vestra::shell {

namespace {
// Returned by reference, so impostaApritore and apriConDesktop work on one object. A static inside
// the function is built at first use, whatever the order in which other globals start.
std::function<bool(const QUrl&)>& apritore()
{
    static std::function<bool(const QUrl&)> f;
    return f;
}
// Consulted only while apritore is empty.
std::function<bool(const QUrl&)>& apritoreDesktop()
{
    static std::function<bool(const QUrl&)> f;
    return f;
}
std::function<bool(qint64)>& attivatore()
{
    static std::function<bool(qint64)> f;
    return f;
}

// Two paths can be compared as text only once links and ".." are resolved, which canonicalFilePath
// does; it gives an empty string for a file that does not exist. With base "/srv/app", "run.sh" is
// resolved as "/srv/app/run.sh", while an absolute path ignores the base.
QString canonico(const QString& path, const QString& base = QString())
{
    if (path.isEmpty())
        return {};
    QFileInfo fi(base.isEmpty() || QDir::isAbsolutePath(path) ? path : base + QLatin1Char('/') + path);
    return fi.canonicalFilePath();
}

#ifdef Q_OS_LINUX
// An unreadable state counts as dead here, the opposite of processoFinito: the caller needs proof
// that the process is live before it claims it.
bool zombieOMorto(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray s = stat.readAll();
    // "pid (comm) S ...": the state follows the last ')' (comm may hold blanks).
    const int p = s.lastIndexOf(')');
    // In "12 (a) S" the last ')' is at 5 and the state at 7, so the text must be at least 8 long.
    if (p < 0 || p + 2 >= s.size())
        return true;
    const char state = s.at(p + 2);
    return state == 'Z' || state == 'X';
}
#endif
} // namespace

namespace {
// "key=value" lines of one [section] of a desktop-style file.
QString valoreDesktop(const QString& file, const QString& sezione, const QString& chiave)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QTextStream in(&f);
    bool dentro = false;
    while (!in.atEnd()) {
        const QString riga = in.readLine().trimmed();
        if (riga.startsWith(QLatin1Char('['))) {
            // Each header opens or closes the wanted section, so the same key under another header
            // is passed over.
            dentro = riga == QLatin1Char('[') + sezione + QLatin1Char(']');
            continue;
        }
        if (!dentro)
            continue;
        const int uguale = riga.indexOf(QLatin1Char('='));
        // Position 0 would be an empty key and -1 a line without '='. Only the first '=' splits,
        // so "Exec=foo --a=b" gives "foo --a=b". The first matching key wins.
        if (uguale > 0 && riga.left(uguale).trimmed() == chiave)
            return riga.mid(uguale + 1).trimmed();
    }
    return {};
}

// Only the first word of Exec names the program; the words after it are dropped. A bare name is
// searched in PATH and gives an empty string when it is not found there.
QString programmaDaDesktop(const QString& id)
{
    const QString file = QStandardPaths::locate(QStandardPaths::ApplicationsLocation, id);
    if (file.isEmpty())
        return {};
    const QStringList parole = QProcess::splitCommand(valoreDesktop(file, QStringLiteral("Desktop Entry"),
                                                                     QStringLiteral("Exec")));
    if (parole.isEmpty())
        return {};
    const QString prog = parole.first();
    return QDir::isAbsolutePath(prog) ? prog : QStandardPaths::findExecutable(prog);
}

QString applicazionePredefinita(const QString& mime)
{
    // The order is the priority: configuration folders come before application folders, and the
    // first list that leads to a program ends the search.
    QStringList liste;
    for (const QString& d : QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation))
        liste << d + QStringLiteral("/mimeapps.list");
    for (const QString& d : QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation))
        liste << d + QStringLiteral("/mimeapps.list") << d + QStringLiteral("/defaults.list");
    for (const QString& lista : liste) {
        const QString ids = valoreDesktop(lista, QStringLiteral("Default Applications"), mime);
        // A value such as "a.desktop;b.desktop;" gives two ids, the empty last part being skipped.
        // An id that leads to no program lets the next one be tried.
        for (const QString& id : ids.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QString prog = programmaDaDesktop(id.trimmed());
            if (!prog.isEmpty())
                return prog;
        }
    }
    return {};
}
} // namespace

bool programmaEseguibile(const QString& path)
{
    const QFileInfo fi(path);
    if (!fi.isFile() || !fi.isExecutable())
        return false;
    // The type decides once the executable bit is there. Because inherits also follows parent
    // types, a type derived from one in the list passes too.
    const QMimeType t = QMimeDatabase().mimeTypeForFile(fi);
    for (const char* m : {"application/x-executable", "application/x-sharedlib",
                          "application/x-pie-executable", "application/x-shellscript",
                          "application/x-perl", "text/x-python", "text/x-python3",
                          "application/x-desktop"}) {
        if (t.inherits(QLatin1String(m)))
            return true;
    }
    return false;
}

QString programmaAssociato(const QString& documento)
{
    const QMimeType t = QMimeDatabase().mimeTypeForFile(documento);
    // The document's own type goes first and its ancestors after, so a program set for text/csv is
    // preferred to one set for text/plain.
    QStringList tipi{t.name()};
    tipi << t.allAncestors();
    for (const QString& m : tipi) {
        const QString prog = applicazionePredefinita(m);
        if (!prog.isEmpty())
            return prog;
    }
    return {};
}

int apriConShell(const QString& file, const QStringList& argomenti, const QString& cartella)
{
    const QString t = file.trimmed();
    if (t.isEmpty())
        return ShellFileNonTrovato;
    if (eIndirizzoWeb(t))
        return apriConDesktop(indirizzoWeb(t)) ? ShellEseguito : ShellNessunaAssociazione;
    QString path = t;
    if (QDir::isRelativePath(path) && !cartella.trimmed().isEmpty())
        path = QDir(cartella.trimmed()).filePath(path);
    const QFileInfo fi(path);
    // The parent folder chooses the code: for "/a/b.txt", 2 when "/a" exists and 3 when it does
    // not.
    if (!fi.exists())
        return QFileInfo(fi.absolutePath()).isDir() ? ShellFileNonTrovato : ShellCartellaNonTrovata;
    // A folder is not a regular file, so it fails this test and goes to the desktop handler below.
    // The absolute path is passed on because the started program may get another working folder,
    // against which a relative one could be misread.
    if (programmaEseguibile(fi.absoluteFilePath())) {
        const QString dir = cartella.trimmed().isEmpty() ? QString() : cartella.trimmed();
        return avviaProgramma(fi.absoluteFilePath(), argomenti, dir).ok ? ShellEseguito : ShellFormatoErrato;
    }
    return apriConDesktop(QUrl::fromLocalFile(fi.absoluteFilePath())) ? ShellEseguito
                                                                      : ShellNessunaAssociazione;
}

Avvio avviaProgramma(const QString& programma, const QStringList& argomenti, const QString& cartella)
{
    Avvio r;
    if (programma.trimmed().isEmpty()) {
        r.errore = QStringLiteral("programma non indicato");
        return r;
    }
    // The started program lives on its own: it does not write into our
    // console or hold our output open after we end.
    QProcess p;
    p.setProgram(programma);
    p.setArguments(argomenti);
    if (!cartella.isEmpty())
        p.setWorkingDirectory(cartella);
    p.setStandardInputFile(QProcess::nullDevice());
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    qint64 pid = 0;
    r.ok = p.startDetached(&pid);
    // A failed start leaves pid at 0, which processoFinito and processoDelProgramma both answer
    // with false.
    r.pid = r.ok ? pid : 0;
    if (!r.ok)
        r.errore = QStringLiteral("avvio non riuscito");
    return r;
}

// Looks at the executable bit without the file type, so a document carrying that bit passes here
// but not in programmaEseguibile.
bool eseguibile(const QString& path)
{
    const QFileInfo fi(path);
    return fi.exists() && fi.isFile() && fi.isExecutable();
}

bool processoFinito(qint64 pid)
{
    // For kill, zero and negative numbers mean process groups, not one process.
    if (pid <= 0)
        return false;
    // Signal 0 delivers nothing and only tests existence. Any error but ESRCH, such as EPERM for
    // another user's process, does not prove that it has ended.
    if (::kill(pid_t(pid), 0) == -1 && errno == ESRCH)
        return true;
#ifdef Q_OS_LINUX
    // Only a state read says zombie: a /proc that hides other users'
    // processes must not make a live one look gone.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray s = stat.readAll();
    const int p = s.lastIndexOf(')');
    if (p < 0 || p + 2 >= s.size())
        return false;
    const char state = s.at(p + 2);
    return state == 'Z' || state == 'X';
#else
    return false;
#endif
}

bool processoDelProgramma(qint64 pid, const QString& programma)
{
    if (pid <= 0)
        return false;
    // An empty canonical path must stop here: an unreadable exe link also gives an empty string,
    // and the two would compare equal.
    const QString atteso = canonico(programma);
    if (atteso.isEmpty())
        return false;
#ifdef Q_OS_LINUX
    if (zombieOMorto(pid))
        return false;
    const QString proc = QStringLiteral("/proc/%1").arg(pid);
    if (QFileInfo(proc + QStringLiteral("/exe")).canonicalFilePath() == atteso)
        return true;
    // A script: the executable is its interpreter and the script is one of
    // the first words of the command line ("/bin/sh /path/script ...").
    QFile cmd(proc + QStringLiteral("/cmdline"));
    if (!cmd.open(QIODevice::ReadOnly))
        return false;
    const QList<QByteArray> parole = cmd.readAll().split('\0');
    const QString cwd = QFileInfo(proc + QStringLiteral("/cwd")).canonicalFilePath();
    // Three words leave room for one interpreter option: in "/bin/sh -e /path/script" the script
    // is at index 2. Relative words are resolved against that process's working folder, not ours.
    for (int i = 0; i < parole.size() && i < 3; ++i) {
        const QString p = QString::fromLocal8Bit(parole.at(i));
        if (!p.isEmpty() && canonico(p, cwd) == atteso)
            return true;
    }
    return false;
#else
    return false;
#endif
}

// The identity check comes first, so the attivatore never receives a pid that failed it. Its
// result is ignored: true means the instance is running, not that its window was raised.
bool portaInPrimoPiano(qint64 pid, const QString& programma)
{
    if (!processoDelProgramma(pid, programma))
        return false;
    // Raising another program's window belongs to the window system; without
    // an attivatore the instance is known to be running, which is what keeps
    // it from being started twice.
    if (attivatore())
        attivatore()(pid);
    return true;
}

QUrl indirizzoWeb(const QString& testo)
{
    const QString t = testo.trimmed();
    // The lower-case copy serves only to recognise the prefix. The address is built from the text
    // as typed, since upper and lower case can matter in its path.
    const QString low = t.toLower();
    QUrl u;
    if (low.startsWith(QLatin1String("http://")) || low.startsWith(QLatin1String("https://"))
        || low.startsWith(QLatin1String("mailto:")))
        u = QUrl(t, QUrl::StrictMode);
    else if (low.startsWith(QLatin1String("www.")))
        u = QUrl(QStringLiteral("http://") + t, QUrl::StrictMode);
    // Text with no known prefix leaves u as built, which is invalid, so it ends here as well.
    if (!u.isValid())
        return {};
    const QString scheme = u.scheme().toLower();
    if (scheme == QLatin1String("mailto"))
        return u;
    // A web address needs a host; mailto has none and was returned above.
    if ((scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !u.host().isEmpty())
        return u;
    return {};
}

bool eIndirizzoWeb(const QString& testo)
{
    return indirizzoWeb(testo).isValid();
}

bool apriConDesktop(const QUrl& url)
{
    if (!url.isValid())
        return false;
    // When an apritore is set its answer is final: a refusal does not fall back to the desktop
    // handler.
    if (apritore())
        return apritore()(url);
    return apritoreDesktop() && apritoreDesktop()(url);
}

void impostaApritoreDesktop(std::function<bool(const QUrl&)> f)
{
    apritoreDesktop() = std::move(f);
}

void impostaApritore(std::function<bool(const QUrl&)> f)
{
    apritore() = std::move(f);
}

// With an empty function, portaInPrimoPiano still reports whether the instance is running.
void impostaAttivatore(std::function<bool(qint64)> f)
{
    attivatore() = std::move(f);
}

} // namespace vestra::shell
