#include "core/FineProgramma.h"

#include "core/Geometria.h"
#include "core/Globals.h"
#include "core/Versione.h"
#include "core/db/Connessioni.h"
#include "core/startup/BloccoLavoro.h"
#include "core/ui/MenuHooks.h"
#include "platform/ini/Ini.h"
#include "platform/ui/MsgBox.h"
#include "platform/util/Convert.h"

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
    std::fflush(nullptr);
    std::_Exit(codice);
}

QString senzaEstensione(QString nome)
{
    nome = QFileInfo(nome).fileName().toUpper();
    if (nome.endsWith(QStringLiteral(".EXE")))
        nome.chop(4);
    return nome;
}

template <typename F>
void ignoraErrori(F&& f)
{
    try {
        f();
    } catch (...) {
        // Every step of the shutdown after the placement ignores its errors.
    }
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
    const qsizetype chiusa = s.lastIndexOf(')');
    if (chiusa < 0 || s.mid(chiusa + 2, 1) == "Z" || s.mid(chiusa + 2, 1) == "X")
        return false;
    const QString exe = QFileInfo(proc + QStringLiteral("/exe")).symLinkTarget();
    if (!exe.isEmpty() && senzaEstensione(exe) == voluto)
        return true;
    QFile cmd(proc + QStringLiteral("/cmdline"));
    if (!cmd.open(QIODevice::ReadOnly))
        return false;
    const QList<QByteArray> args = cmd.readAll().split('\0');
    // The program itself, or the script an interpreter runs.
    for (int i = 0; i < std::min<qsizetype>(args.size(), 2); ++i) {
        if (!args[i].isEmpty() && senzaEstensione(QString::fromLocal8Bit(args[i])) == voluto)
            return true;
    }
    return false;
}

void FineProgramma()
{
    // Writing the settings lets pending events run: an activation or a
    // second close arriving meanwhile must not start a second shutdown.
    static bool inCorso = false;
    if (inCorso)
        return;
    inCorso = true;
    struct Fine {
        ~Fine() { inCorso = false; }
    } fine;
    Globali& g = G();

    // 1. Placement of the main frame.
    if (QWidget* frame = finestraPrincipale()) {
        QString testo;
        if (StatoFinestra(frame) == 2) {
            testo = QStringLiteral("M");
        } else {
            testo = QStringLiteral("%1|%2|%3|%4|")
                        .arg(LeftTwips(frame))
                        .arg(TopTwips(frame))
                        .arg(WidthTwips(frame))
                        .arg(HeightTwips(frame));
        }
        ScriviIni(g.gsFileIni, QStringLiteral("PARAMETRI"), QStringLiteral("StartUp"), testo);
    }

    // 2.-3. Reminder program still running?
    ignoraErrori([&] {
        const QString handle = LeggiIni(g.gsFileIni, QStringLiteral("TOLBAX"), QStringLiteral("HANDLE"));
        if (handle.trimmed().isEmpty())
            return;
        const double pid = ValoreNumerico(handle);
        if (pid > 0 && pid <= 2147483647.0 && ProgrammaInEsecuzione(static_cast<qint64>(std::llround(pid)),
                                                                      QStringLiteral("TOLBAX.EXE")))
            MsgBox(QStringLiteral("ATTENZIONE: IL PROMEMORIA (TOLBAX) È ANCORA ATTIVO"), vbOKOnly | vbExclamation);
    });

    // 4. Report engine.
    ignoraErrori([] {
        if (menuHooks().chiudiMotoreStampa)
            menuHooks().chiudiMotoreStampa();
    });

    // 5. Databases.
    ignoraErrori([] { ChiudiDataBase(); });
    // The work tables are free for the next program (the immediate exit
    // below runs no destructors).
    SbloccaLavoro();

    // 6. Where the program lives, when it last ran, which version.
    ignoraErrori([] {
        QSettings reg(QSettings::NativeFormat, QSettings::UserScope, QString::fromLatin1(kAppRegistro),
                      QString::fromLatin1(kAppRegistro));
        reg.beginGroup(QString::fromLatin1(kSezioneRegistro));
        reg.setValue(QStringLiteral("ExePath"), QDir::toNativeSeparators(QCoreApplication::applicationDirPath()));
        reg.setValue(QStringLiteral("ExeRun"),
                     QLocale::system().toString(QDateTime::currentDateTime(), QLocale::ShortFormat));
        reg.setValue(QStringLiteral("ExeVersion"), TestoVersioneProgramma());
        reg.endGroup();
        reg.sync();
    });

    // 7. End.
    if (uscita())
        uscita()(0);
    else
        uscitaImmediata(0);
}

} // namespace vestra
