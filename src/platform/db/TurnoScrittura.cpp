#include "platform/db/TurnoScrittura.h"

#include <QFile>
#include <QThread>

#include <algorithm>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace vestra {

QString TurnoScrittura::fileTurno(const QString& file)
{
    return file + QStringLiteral("-turno");
}

#ifdef Q_OS_UNIX

namespace {

// True while the open file is still the one at the path: a waiter removes
// its turn file once it has the write lock, and whoever was waiting on that
// file then looks again.
bool ancoraLi(int fd, const QByteArray& percorso)
{
    struct stat aperto;
    struct stat sulDisco;
    return ::fstat(fd, &aperto) == 0 && ::stat(percorso.constData(), &sulDisco) == 0
        && aperto.st_dev == sulDisco.st_dev && aperto.st_ino == sulDisco.st_ino;
}

enum class Esito { Preso, Scaduto, NonSupportato };

// Locks the open turn file, looking again every few milliseconds until the
// deadline (a lock with a time-out of its own does not exist).
Esito blocca(int fd, QDeadlineTimer scadenza)
{
    int pausaMs = 1;
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            return Esito::Preso;
        if (errno != EWOULDBLOCK && errno != EINTR)
            return Esito::NonSupportato;
        const qint64 resta = scadenza.remainingTime();
        if (resta == 0)
            return Esito::Scaduto;
        QThread::msleep(static_cast<unsigned long>(resta < 0 ? pausaMs : std::min<qint64>(pausaMs, resta)));
        pausaMs = std::min(pausaMs * 2, 8);
    }
}

} // namespace

bool TurnoScrittura::prendi(const QStringList& files, bool annuncia, QDeadlineTimer scadenza)
{
    for (const QString& file : files) {
        const QString percorso = fileTurno(file);
        if (std::any_of(m_presi.cbegin(), m_presi.cend(), [&](const Preso& p) { return p.percorso == percorso; }))
            continue;
        const QByteArray nome = QFile::encodeName(percorso);
        for (;;) {
            // Read access is enough for the lock, and lets a turn file made
            // by another user be waited on.
            const int fd = ::open(nome.constData(), O_RDONLY | O_CLOEXEC | (annuncia ? O_CREAT : 0), 0666);
            if (fd < 0)
                break;   // nobody waits for this file (or no turn file can be made beside it)
            const Esito esito = blocca(fd, scadenza);
            if (esito == Esito::Preso && ancoraLi(fd, nome)) {
                m_presi.push_back({percorso, fd});
                break;
            }
            ::close(fd);
            if (esito == Esito::Scaduto)
                return false;
            if (esito == Esito::NonSupportato)
                break;
        }
    }
    return true;
}

void TurnoScrittura::lascia()
{
    // Removed before it is freed: a program waiting on it then finds it
    // gone and does not take a turn that is over.
    for (const Preso& p : m_presi) {
        ::unlink(QFile::encodeName(p.percorso).constData());
        ::close(p.fd);
    }
    m_presi.clear();
}

#else

bool TurnoScrittura::prendi(const QStringList&, bool, QDeadlineTimer)
{
    return true;
}

void TurnoScrittura::lascia()
{
}

#endif

} // namespace vestra
