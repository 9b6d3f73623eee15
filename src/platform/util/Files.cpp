/*
 * Tests whether a path exists and puts file errors into the program's own numbers and Italian
 * messages. EsisteFile ties the parts together: a failed stat goes through codiceErroreFile, and a
 * non-zero number is passed to the installed handler, which decides whether the test runs again.
 * That handler is one object for the whole process, set by impostaGestoreErroreFile.
 * messaggioErroreFile works from the same numbers and uses the two path helpers for the title of
 * error 76.
 */
#include "platform/util/Files.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>

#include "platform/util/Convert.h"

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace vestra {

int codiceErroreFile(int e)
{
    switch (e) {
    case 0:
    case ENOENT:
    case ENOTDIR:
        return 0;
    case ENAMETOOLONG:
    case EINVAL:
    case ELOOP:
        return 52;
    case EBUSY:
    case ETXTBSY:
        return 55;
    case EIO:
        return 57;
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
        return 61;
    case ENODEV:
    case ENXIO:
        return 68;
#ifdef ENOMEDIUM
    case ENOMEDIUM:
        return 71;
#endif
    // EACCES, for one, has no case of its own and ends here.
    default:
        return 75;
    }
}

QString PercorsoFinoAlSeparatore(const QString& path, const QString& separator)
{
    const QString t = path.trimmed();
    if (separator.isEmpty())
        return t;
    const qsizetype n = t.lastIndexOf(separator);
    // The separator is kept: "/dati/x.txt" with "/" gives "/dati/".
    return n < 0 ? t : t.left(n + separator.size());
}

QString AggiustaSeparatoreFinale(QString& path, int add, const QString& separator)
{
    // The caller's variable is only trimmed; the separator added or removed shows in the returned
    // text alone.
    path = path.trimmed();
    if (path.isEmpty() || separator.isEmpty())
        return path;
    if (add != 0) {
        if (!path.endsWith(separator))
            return path + separator;
        return path;
    }
    // One separator goes at most: "/dati//" becomes "/dati/".
    if (path.endsWith(separator))
        return path.left(path.size() - separator.size());
    return path;
}

QString AggiustaSeparatoreFinale(const QString& path, int add, const QString& separator)
{
    QString p = path;
    return AggiustaSeparatoreFinale(p, add, separator);
}

std::optional<MessaggioErroreFile> messaggioErroreFile(int errorNumber, const QString& path)
{
    // The first two characters of the path, "C:" for a path with a drive letter, padded with
    // blanks when the path is shorter.
    const QString drive = path.left(2).leftJustified(2, u' ');
    QString text;
    bool retry = false;
    switch (errorNumber) {
    case 52:
    case 64:
        text = QStringLiteral("Il nome dell'archivio non \u00E8 corretto.");
        break;
    case 54:
        text = QStringLiteral("L'archivio non si pu\u00F2 aprire per quel tipo di accesso.");
        break;
    case 55:
        text = QStringLiteral("L'archivio \u00E8 gi\u00E0 aperto.");
        retry = true;
        break;
    case 57:
        text = QStringLiteral("Errore di I/O sul DEVICE del file   ") + drive;
        retry = true;
        break;
    case 61:
        text = QStringLiteral("Non c'\u00E8 pi\u00F9 spazio sul disco   ") + drive;
        retry = true;
        break;
    case 62:
        text = QStringLiteral("L'archivio ha un fine-file non standard,\no \u00E8 stata fatta una lettura oltre la fine.");
        break;
    case 68:
        text = QStringLiteral("Questo device non e' utilizzabile   ") + drive;
        break;
    case 71:
        text = QStringLiteral("Il disco non \u00E8 pronto   ") + drive;
        retry = true;
        break;
    case 75:
        text = QStringLiteral("Errore di accesso al percorso/file");
        break;
    case 76:
        text = QStringLiteral("Questo percorso non esiste.");
        retry = true;
        break;
    default:
        return std::nullopt;
    }
    QString title = QStringLiteral("Errori su  ") + path;
    if (errorNumber == 76) {
        // The folder of the path without its closing separator; paths here
        // use "/" (or "\" when they came from a Windows setting).
        const QString sep = path.contains(u'/') ? QStringLiteral("/") : QStringLiteral("\\");
        title = QStringLiteral("Errori su  ") + AggiustaSeparatoreFinale(PercorsoFinoAlSeparatore(path, sep), 0, sep);
    }
    return MessaggioErroreFile{text, title, retry};
}

namespace {
GestoreErroreFile& gestoreErroreFile()
{
    // Built on first use, so a handler can also be installed while other static objects are being
    // set up.
    static GestoreErroreFile g;
    return g;
}
} // namespace

void impostaGestoreErroreFile(GestoreErroreFile gestore)
{
    gestoreErroreFile() = std::move(gestore);
}

bool EsisteFile(QString& path, int attributes)
{
    if (path.trimmed().isEmpty())
        return false;
    // "\"/opt/x/prog\" -a" -> "/opt/x/prog -a". Only a path that starts with
    // a quote is unquoted: a file name here may itself hold a quote.
    if (path.startsWith(u'"')) {
        // Without a closing quote the path stays as it is.
        const qsizetype q = path.indexOf(u'"', 1);
        if (q >= 1)
            path = path.mid(1, q - 1) + path.mid(q + 1);
    }
    const bool folders = (attributes & 16) != 0;
    for (;;) {
#ifdef Q_OS_UNIX
        struct stat st;
        // Held in a variable so that the bytes outlive the pointer given to stat.
        const QByteArray native = QFile::encodeName(path);
        if (::stat(native.constData(), &st) == 0)
            return S_ISREG(st.st_mode) || (folders && S_ISDIR(st.st_mode));
        // errno is read straight after the failed stat, before another call can change it.
        const int code = codiceErroreFile(errno);
        if (code == 0)
            return false;
        const GestoreErroreFile& chiedi = gestoreErroreFile();
        // A handler that keeps answering kFileRetry keeps the loop going; any other answer counts
        // as not found.
        if (!chiedi || chiedi(code, path) != kFileRetry)
            return false;
#else
        // Here the first pass always returns and the handler is not asked.
        QFileInfo fi(path);
        if (!fi.exists())
            return false;
        return fi.isFile() || (folders && fi.isDir());
#endif
    }
}

bool EsisteFile(const QString& path, int attributes)
{
    QString p = path;
    return EsisteFile(p, attributes);
}

} // namespace vestra
