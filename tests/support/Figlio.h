#pragma once
// Checks that need another process: this test program run again with one
// of its child-mode cases (a DISABLED_ test that does nothing unless its
// environment variable is set), and, for files that must not be writable,
// a child that gives up root first: run as root, permission bits stop
// nobody, so such a child works as the unprivileged user "nobody".
#include <QCoreApplication>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

#include "support/Attese.h"

#include <grp.h>
#include <unistd.h>

namespace vestra::test {

// Drops root for the rest of the process (a no-op for any other user).
inline bool senzaPrivilegi()
{
    constexpr uid_t kNessuno = 65534;
    if (geteuid() != 0)
        return true;
    return setgroups(0, nullptr) == 0 && setresgid(kNessuno, kNessuno, kNessuno) == 0
           && setresuid(kNessuno, kNessuno, kNessuno) == 0;
}

// Runs this program's test `filtro` (a DISABLED_ child-mode case) with `env`
// added and its temporary folders in `tmp` (which the caller removes: a
// child that gave up root cannot). The exit code (-1 when it did not end
// normally, or not within `attesaMs`: by default as long as the running
// case may wait); its output, both channels, in `uscita`.
inline int eseguiFiglio(const QString& filtro, const QMap<QString, QString>& env, const QString& tmp,
                        QString* uscita, int attesaMs = -1)
{
    if (attesaMs < 0)
        attesaMs = prova::limite();
    QProcess p;
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    for (auto it = env.begin(); it != env.end(); ++it)
        e.insert(it.key(), it.value());
    if (!tmp.isEmpty())
        e.insert(QStringLiteral("TMPDIR"), tmp);
    p.setProcessEnvironment(e);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QCoreApplication::applicationFilePath(),
            {QStringLiteral("--gtest_also_run_disabled_tests"), QStringLiteral("--gtest_filter=") + filtro});
    const bool finito = p.waitForFinished(attesaMs);
    if (uscita)
        *uscita = QString::fromUtf8(p.readAll());
    if (!finito) {
        p.kill();
        p.waitForFinished();
        return -1;
    }
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

} // namespace vestra::test
