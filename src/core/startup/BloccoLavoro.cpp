#include "core/startup/BloccoLavoro.h"

#include <QFileInfo>
#include <QLockFile>
#include <QSysInfo>
#include <memory>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <signal.h>
#endif

namespace vestra {

namespace {
struct Tenuto {
    QString pathDb;
    std::unique_ptr<QLockFile> blocco;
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

// The lock names a process of this machine that no longer runs: a program
// that crashed. Where its file cannot be taken over (a folder that cannot be
// written), nobody holds the work tables.
bool titolareAndato(qint64 pid, const QString& host)
{
#ifdef Q_OS_UNIX
    return pid > 0 && host == QSysInfo::machineHostName() && ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
#else
    Q_UNUSED(pid);
    Q_UNUSED(host);
    return false;
#endif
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
    if (t.blocco && t.pathDb == db && t.blocco->isLocked()) {
        r.esito = EsitoBloccoLavoro::Ottenuto;
        return r;
    }
    SbloccaLavoro();

    auto blocco = std::make_unique<QLockFile>(r.fileBlocco);
    // Held for the whole run: never stale by age, only when the process that
    // wrote it no longer runs.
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
    QString host, app;
    if (blocco->getLockInfo(&r.pidAltro, &host, &app) && titolareAndato(r.pidAltro, host)) {
        r.pidAltro = 0;
        r.esito = EsitoBloccoLavoro::NonPossibile;
        return r;
    }
    r.esito = EsitoBloccoLavoro::InUso;
    const QString chi = operatore.trimmed().isEmpty() ? QString() : QStringLiteral(" per l'operatore ") + operatore.trimmed();
    r.messaggio = QStringLiteral("Il programma è già aperto") + chi
                  + QStringLiteral(" su questi archivi");
    if (r.pidAltro > 0)
        r.messaggio += QStringLiteral(" (processo %1").arg(r.pidAltro)
                       + (host.isEmpty() ? QString() : QStringLiteral(" su ") + host) + QLatin1Char(')');
    r.messaggio += QStringLiteral(".\nDue programmi sugli stessi archivi di lavoro si sovrascriverebbero "
                                  "i dati mostrati e stampati.\nChiudere l'altro programma e riprovare.\n\n")
                   + QStringLiteral("Archivio di lavoro: ") + db;
    return r;
}

void SbloccaLavoro()
{
    Tenuto& t = tenuto();
    if (t.blocco)
        t.blocco->unlock();
    t.blocco.reset();
    t.pathDb.clear();
}

QString LavoroBloccato()
{
    const Tenuto& t = tenuto();
    return t.blocco && t.blocco->isLocked() ? t.pathDb : QString();
}

} // namespace vestra
