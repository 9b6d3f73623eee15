#include "core/startup/BloccoLavoro.h"

#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSysInfo>
#include <memory>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace vestra {

namespace {

struct Tenuto {
    QString pathDb;
    std::unique_ptr<QLockFile> blocco;
    int sulPosto = -1;   // a lock file no program held, held where it lies
    bool tiene() const { return (blocco && blocco->isLocked()) || sulPosto >= 0; }
};

Tenuto& tenuto()
{
    static Tenuto t;
    return t;
}

QString normalizzato(const QString& path)
{
    const QFileInfo fi(path);
    return fi.absoluteFilePath();
}

// What a lock file says of its holder, one line each as the lock writes
// them: its process, its program, its machine's name and id.
struct Titolare {
    bool letto = false;
    qint64 pid = 0;
    QString programma;
    QString macchina;
    QByteArray idMacchina;
};

Titolare leggiTitolare(const QString& file)
{
    Titolare t;
    QFile f(file);
    if (!QFileInfo(file).isFile() || !f.open(QIODevice::ReadOnly))
        return t;
    const QList<QByteArray> righe = f.read(4096).split('\n');
    bool ok = false;
    t.pid = righe.value(0).toLongLong(&ok);
    t.letto = ok && t.pid > 0;
    t.programma = QString::fromUtf8(righe.value(1));
    t.macchina = QString::fromUtf8(righe.value(2));
    t.idMacchina = righe.value(3);
    return t;
}

// Written on another machine: its holder cannot be seen from here. The
// machine's id tells when both carry one (two machines may share a name).
bool diAltraMacchina(const Titolare& t)
{
    if (!t.letto)
        return false;
    if (!t.idMacchina.isEmpty()) {
        const QByteArray nostro = QSysInfo::machineUniqueId();
        if (!nostro.isEmpty())
            return t.idMacchina != nostro;
    }
    return !t.macchina.isEmpty() && t.macchina != QSysInfo::machineHostName();
}

#ifdef Q_OS_UNIX

// The program a process of this machine runs, "" when it cannot be known
// (a process of another user, a system without /proc).
QString programmaDelProcesso(qint64 pid)
{
    const QByteArray link = QByteArrayLiteral("/proc/") + QByteArray::number(pid) + QByteArrayLiteral("/exe");
    char buf[PATH_MAX];
    const ssize_t n = ::readlink(link.constData(), buf, sizeof buf);
    if (n <= 0 || size_t(n) >= sizeof buf)
        return QString();
    QByteArray percorso(buf, n);
    // A program file replaced while it runs.
    if (percorso.endsWith(" (deleted)"))
        percorso.chop(10);
    return QFileInfo(QFile::decodeName(percorso)).fileName();
}

// The process the lock names still runs the program that wrote it: a
// process of that number lives (one of another user cannot be signalled,
// and lives) and, as far as can be seen, runs that program, not another
// one that was given the number since.
bool titolareInVita(const Titolare& t)
{
    if (!t.letto || t.pid > INT_MAX)
        return false;
    if (::kill(pid_t(t.pid), 0) != 0 && errno == ESRCH)
        return false;
    const QString programma = programmaDelProcesso(t.pid);
    return programma.isEmpty() || programma == QFileInfo(t.programma).fileName();
}

int apri(const QString& file)
{
    return ::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
}

// A lock file no process of this machine holds under its own lock (the
// program holds the file it wrote so for its whole run, however its lines
// read; a program that ended no longer does) removed: held meanwhile, so
// that another program judging it at the same time finds it held, and
// removed only while it is still the file judged, not one another program
// made since.
enum class Rimozione { Tolta, Tenuta, Cambiata, Fissa };
Rimozione togli(const QString& file)
{
    const QByteArray nome = QFile::encodeName(file);
    const int fd = apri(file);
    if (fd < 0)
        return errno == ENOENT ? Rimozione::Cambiata : Rimozione::Fissa;
    Rimozione r = Rimozione::Fissa;
    struct stat aperto {};
    struct stat ora {};
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK)
            r = Rimozione::Tenuta;
    } else if (::fstat(fd, &aperto) != 0 || ::lstat(nome.constData(), &ora) != 0 || aperto.st_dev != ora.st_dev
               || aperto.st_ino != ora.st_ino) {
        r = Rimozione::Cambiata;
    } else if ((S_ISDIR(ora.st_mode) ? ::rmdir(nome.constData()) : ::unlink(nome.constData())) == 0) {
        r = Rimozione::Tolta;
    }
    ::close(fd);
    return r;
}

// The lock file held where it lies, for the whole run: a program that comes
// next finds it held. -1 when it cannot be (errno says why).
int tieni(const QString& file)
{
    const int fd = apri(file);
    if (fd < 0)
        return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int e = errno;
        ::close(fd);
        errno = e;
        return -1;
    }
    return fd;
}

bool cartellaScrivibile(const QString& file)
{
    return ::access(QFile::encodeName(QFileInfo(file).absolutePath()).constData(), W_OK | X_OK) == 0;
}

#endif

BloccoLavoro inUso(BloccoLavoro r, const QString& db, const QString& operatore, const Titolare& chi)
{
    r.esito = EsitoBloccoLavoro::InUso;
    r.pidAltro = chi.letto ? chi.pid : 0;
    const QString nome = operatore.trimmed();
    r.messaggio = QStringLiteral("Il programma è già aperto")
                  + (nome.isEmpty() ? QString() : QStringLiteral(" per l'operatore ") + nome)
                  + QStringLiteral(" su questi archivi");
    if (r.pidAltro > 0)
        r.messaggio += QStringLiteral(" (processo %1").arg(r.pidAltro)
                       + (chi.macchina.isEmpty() ? QString() : QStringLiteral(" su ") + chi.macchina) + QLatin1Char(')');
    r.messaggio += QStringLiteral(".\nDue programmi sugli stessi archivi di lavoro si sovrascriverebbero "
                                  "i dati mostrati e stampati.\nChiudere l'altro programma e riprovare.\n\n")
                   + QStringLiteral("Archivio di lavoro: ") + db;
    return r;
}

} // namespace

QString FileBloccoLavoro(const QString& pathDbLavoro)
{
    return normalizzato(pathDbLavoro) + QStringLiteral(".lock");
}

BloccoLavoro BloccaLavoro(const QString& pathDbLavoro, const QString& operatore)
{
    BloccoLavoro r;
    r.fileBlocco = FileBloccoLavoro(pathDbLavoro);
    Tenuto& t = tenuto();
    const QString db = normalizzato(pathDbLavoro);
    if (t.pathDb == db && t.tiene()) {
        r.esito = EsitoBloccoLavoro::Ottenuto;
        return r;
    }
    SbloccaLavoro();

    // A few rounds: a lock no program holds is removed and the lock taken
    // again, while another program may be starting beside this one.
    for (int giro = 0; giro < 3; ++giro) {
        auto blocco = std::make_unique<QLockFile>(r.fileBlocco);
        // Held for the whole run: never stale by age, only when no program
        // holds it.
        blocco->setStaleLockTime(0);
        if (blocco->tryLock(200)) {
            t.pathDb = db;
            t.blocco = std::move(blocco);
            r.esito = EsitoBloccoLavoro::Ottenuto;
            return r;
        }
        if (blocco->error() != QLockFile::LockFailedError) {
            r.esito = EsitoBloccoLavoro::NonPossibile;
            return r;
        }
#ifdef Q_OS_UNIX
        const Titolare chi = leggiTitolare(r.fileBlocco);
        if (diAltraMacchina(chi) || titolareInVita(chi))
            return inUso(r, db, operatore, chi);
        // No program its lines name runs: one that ended left it, or it is
        // no lock, unless a program holds it all the same.
        const Rimozione tolta = togli(r.fileBlocco);
        if (tolta == Rimozione::Tenuta)
            return inUso(r, db, operatore, Titolare{});
        if (tolta != Rimozione::Fissa)
            continue;
        // Where it cannot be removed, no program here writes the work
        // tables when the folder cannot be written; where it can (a shared
        // folder keeps another user's file), it is held in place.
        if (!cartellaScrivibile(r.fileBlocco)) {
            r.esito = EsitoBloccoLavoro::NonPossibile;
            return r;
        }
        const int fd = tieni(r.fileBlocco);
        if (fd >= 0) {
            t.pathDb = db;
            t.sulPosto = fd;
            r.esito = EsitoBloccoLavoro::Ottenuto;
            return r;
        }
        if (errno == EWOULDBLOCK)
            return inUso(r, db, operatore, Titolare{});   // another program took it meanwhile
        if (errno == ENOENT)
            continue;
        r.esito = EsitoBloccoLavoro::Irremovibile;
        r.messaggio = QStringLiteral("Il file di blocco %1 è rimasto da un programma che non è più aperto, ma questo "
                                     "utente non può né toglierlo né usarlo.\nFarlo togliere a chi lo ha creato (o "
                                     "all'amministratore) e riprovare: senza di esso due programmi potrebbero "
                                     "lavorare insieme sugli stessi archivi di lavoro.\n\nArchivio di lavoro: %2")
                          .arg(r.fileBlocco, db);
        return r;
#else
        break;
#endif
    }
    return inUso(r, db, operatore, Titolare{});
}

void SbloccaLavoro()
{
    Tenuto& t = tenuto();
    if (t.blocco)
        t.blocco->unlock();
    t.blocco.reset();
#ifdef Q_OS_UNIX
    if (t.sulPosto >= 0)
        ::close(t.sulPosto);
#endif
    t.sulPosto = -1;
    t.pathDb.clear();
}

QString LavoroBloccato()
{
    const Tenuto& t = tenuto();
    return t.tiene() ? t.pathDb : QString();
}

} // namespace vestra
