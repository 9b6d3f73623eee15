#pragma once
// A tiny program for tests of program starts: a shell script that writes
// the arguments it received (each ended by a NUL) to a file, appends its
// process id to "<file>.avvii" once per start, and optionally keeps running
// until it is killed or the test process that wrote it is gone.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QThread>

#include <csignal>
#include <sys/types.h>

#include "platform/shell/Processi.h"
#include "support/Attese.h"

namespace vestra::test {

inline QString citaShell(const QString& s)
{
    QString r = s;
    r.replace(QLatin1String("'"), QLatin1String("'\\''"));
    return QLatin1Char('\'') + r + QLatin1Char('\'');
}

// Writes the script at path (made executable) and returns path.
inline QString creaProgrammaProva(const QString& path, const QString& fileArgomenti, bool resta = false)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {};
    QString s = QStringLiteral("#!/bin/sh\n");
    s += QStringLiteral("for a in \"$@\"; do printf '%s\\0' \"$a\"; done > ") + citaShell(fileArgomenti + ".tmp")
        + QLatin1Char('\n');
    s += QStringLiteral("mv ") + citaShell(fileArgomenti + ".tmp") + QLatin1Char(' ') + citaShell(fileArgomenti)
        + QLatin1Char('\n');
    s += QStringLiteral("echo $$ >> ") + citaShell(fileArgomenti + ".avvii") + QLatin1Char('\n');
    // A running instance ends by itself once the test is gone, however the
    // test ended.
    if (resta)
        s += QStringLiteral("while kill -0 %1 2>/dev/null; do sleep 0.2; done\n")
                 .arg(QCoreApplication::applicationPid());
    f.write(s.toUtf8());
    f.close();
    f.setPermissions(f.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther);
    return path;
}

// Waits (as long as the running case may wait: prova::limite()) for the file
// the script writes and returns the arguments; an empty list with ok false
// when nothing arrived.
inline QStringList argomentiRicevuti(const QString& fileArgomenti, bool* ok = nullptr)
{
    QDeadlineTimer scadenza(prova::limite());
    while (!QFile::exists(fileArgomenti) && !scadenza.hasExpired()) {
        QCoreApplication::processEvents();
        QThread::msleep(20);
    }
    QFile f(fileArgomenti);
    if (!f.open(QIODevice::ReadOnly)) {
        if (ok)
            *ok = false;
        return {};
    }
    if (ok)
        *ok = true;
    QStringList r;
    const QList<QByteArray> parti = f.readAll().split('\0');
    for (int i = 0; i + 1 < parti.size(); ++i)    // the last piece follows the last NUL
        r << QString::fromUtf8(parti.at(i));
    return r;
}

// Process ids of the starts so far (waits until at least `almeno` are there,
// as long as the running case may wait).
inline QList<qint64> avviiRegistrati(const QString& fileArgomenti, int almeno = 0)
{
    QDeadlineTimer scadenza(prova::limite());
    QList<qint64> pid;
    for (;;) {
        pid.clear();
        QFile f(fileArgomenti + ".avvii");
        if (f.open(QIODevice::ReadOnly)) {
            for (const QByteArray& riga : f.readAll().split('\n'))
                if (!riga.trimmed().isEmpty())
                    pid << riga.trimmed().toLongLong();
        }
        if (pid.size() >= almeno || scadenza.hasExpired())
            return pid;
        QCoreApplication::processEvents();
        QThread::msleep(20);
    }
}

// The live processes running the script at `programma`, whether or not
// they have registered their start yet.
inline QList<qint64> programmiProvaInCorso(const QString& programma)
{
    QList<qint64> pid;
    for (const QString& voce : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool numero = false;
        const qint64 p = voce.toLongLong(&numero);
        if (numero && shell::processoDelProgramma(p, programma))
            pid << p;
    }
    return pid;
}

// Ends every running instance of the script at `programma` and waits (as
// long as the running case may wait) until none is left; returns those still
// running.
inline QList<qint64> fermaProgrammiProva(const QString& programma)
{
    QDeadlineTimer scadenza(prova::limite());
    QList<qint64> vivi = programmiProvaInCorso(programma);
    while (!vivi.isEmpty() && !scadenza.hasExpired()) {
        for (qint64 p : vivi)
            ::kill(pid_t(p), SIGKILL);
        QThread::msleep(20);
        vivi = programmiProvaInCorso(programma);
    }
    return vivi;
}

} // namespace vestra::test
