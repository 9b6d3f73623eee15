/*
 * Checks through /proc whether a process number still belongs to a given program, records facts
 * about the run in the user's native settings, and ends the process through a replaceable
 * function. PromemoriaAncoraAttivo takes the number from the settings file and passes it to
 * ProgrammaInEsecuzione, which also demands a matching name. TerminaProcesso calls the function
 * kept in uscita() if one is set, and otherwise exits at once.
 */
#include "core/FineProgramma.h"

#include "core/Percorsi.h"
#include "core/Versione.h"
#include "platform/ini/Ini.h"
#include "platform/util/Convert.h"
#include "platform/util/Orologio.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSettings>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace vestra {

namespace {

std::function<void(int)>& uscita()
{
    static std::function<void(int)> f;
    return f;
}

void uscitaImmediata(int codice)
{
    // _Exit runs no destructors or atexit handlers and need not flush the C streams, so buffered
    // output could be lost without this call.
    std::fflush(nullptr);
    std::_Exit(codice);
}

// Reduces a path to the form used for comparing: "/opt/x/Tolbax.exe" becomes "TOLBAX", and a name
// without the extension is only upper-cased.
QString senzaEstensione(QString nome)
{
    nome = QFileInfo(nome).fileName().toUpper();
    if (nome.endsWith(QStringLiteral(".EXE")))
        nome.chop(4);
    return nome;
}

} // namespace

void impostaUscitaProcesso(std::function<void(int)> f)
{
    uscita() = std::move(f);
}

bool ProgrammaInEsecuzione(qint64 pid, const QString& nomeProgramma)
{
    if (pid <= 0)
        return false;
    const QString voluto = senzaEstensione(nomeProgramma);
    const QString proc = QStringLiteral("/proc/%1").arg(pid);
    QFile stato(proc + QStringLiteral("/stat"));
    if (!stato.open(QIODevice::ReadOnly))
        return false;
    // "pid (name) S ...": a process that ended but was not reaped yet is Z.
    const QByteArray s = stato.readAll();
    // The name in parentheses may itself contain ")", so only the last one closes it. The state
    // letter stands two characters further on, after a blank.
    const qsizetype chiusa = s.lastIndexOf(')');
    if (chiusa < 0 || s.mid(chiusa + 2, 1) == "Z" || s.mid(chiusa + 2, 1) == "X")
        return false;
    // The link reads as empty when it cannot be resolved, and the command line then decides.
    const QString exe = QFileInfo(proc + QStringLiteral("/exe")).symLinkTarget();
    if (!exe.isEmpty() && senzaEstensione(exe) == voluto)
        return true;
    QFile cmd(proc + QStringLiteral("/cmdline"));
    if (!cmd.open(QIODevice::ReadOnly))
        return false;
    // Arguments are separated by null bytes. Only the first two count, so a program that merely
    // receives the name as a later argument does not match.
    const QList<QByteArray> args = cmd.readAll().split('\0');
    // The program itself, or the script an interpreter runs.
    for (int i = 0; i < std::min<qsizetype>(args.size(), 2); ++i) {
        if (!args[i].isEmpty() && senzaEstensione(QString::fromLocal8Bit(args[i])) == voluto)
            return true;
    }
    return false;
}

bool PromemoriaAncoraAttivo()
{
    const QString handle = LeggiIni(percorsi().gsFileIni, QStringLiteral("TOLBAX"), QStringLiteral("HANDLE"));
    if (handle.trimmed().isEmpty())
        return false;
    const double pid = ValoreMemorizzato(handle);
    // The range test comes before the rounding, so the number converted always fits a positive
    // 32-bit value.
    return pid > 0 && pid <= 2147483647.0
        && ProgrammaInEsecuzione(static_cast<qint64>(std::llround(pid)), QStringLiteral("TOLBAX.EXE"));
}

void RegistraUltimaEsecuzione()
{
    QSettings reg(QSettings::NativeFormat, QSettings::UserScope, QString::fromLatin1(kAppRegistro),
                  QString::fromLatin1(kAppRegistro));
    reg.beginGroup(QString::fromLatin1(kSezioneRegistro));
    reg.setValue(QStringLiteral("ExePath"), QDir::toNativeSeparators(QCoreApplication::applicationDirPath()));
    reg.setValue(QStringLiteral("ExeRun"), QLocale::system().toString(adesso(), QLocale::ShortFormat));
    reg.setValue(QStringLiteral("ExeVersion"), TestoVersioneProgramma());
    reg.endGroup();
    reg.sync();
}

void TerminaProcesso(int codice)
{
    if (uscita())
        uscita()(codice);
    else
        uscitaImmediata(codice);
}

} // namespace vestra
