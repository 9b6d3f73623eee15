/*
 * Builds a disposable folder tree for a test, points the process at it and drives the program's
 * start-up inside it. The constructor makes the folders, sets VESTRA_WINDIR and the program-wide
 * overrides, and writes a first settings file. A test may then alter that file before start()
 * reads the settings and opens the databases. The environment variable belongs to the whole
 * process, so two live instances would replace each other's value.
 */
#include "support/TestEnv.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>

#include "core/Globals.h"
#include "core/StatoCore.h"
#include "core/db/Connessioni.h"
#include "core/ui/Riprova.h"
#include "core/ui/AvvioAvvisi.h"
#include "platform/ini/Ini.h"
#include "platform/ui/MsgBox.h"
#include "vestra/BuildInfo.h"

namespace vestra::test {

TestEnv::TestEnv(const QString& operatore)
{
    // Read before the early return below, because the destructor restores the variable even when
    // no folder could be made. The flag is needed since qgetenv() gives an empty array both for an
    // unset and for an empty variable.
    hadWinDir_ = qEnvironmentVariableIsSet("VESTRA_WINDIR");
    oldWinDir_ = qgetenv("VESTRA_WINDIR");
    if (!dir_.isValid())
        return;
    QDir d(dir_.path());
    for (const char* f : {"program", "windows", "base", "work", "reports"})
        d.mkpath(QString::fromLatin1(f));
    qputenv("VESTRA_WINDIR", QFile::encodeName(windowsDir()));
    ImpostaCartellaProgramma(programDir());
    ImpostaDimensioniSchermo(QSize(1024 * 15, 768 * 15));
    ImpostaUtenteSistema(QStringLiteral("tester"));

    QByteArray ini;
    ini += "[PATH]\r\nFILE=" + QFile::encodeName(baseDir()) + "\r\n";
    ini += "WORK=" + QFile::encodeName(workDir()) + "\r\n";
    ini += "[REPORT]\r\nMODULI=" + QFile::encodeName(reportDir()) + "\r\n";
    ini += "[BASE]\r\nOPERATORE=" + operatore.toUtf8() + "\r\n";
    ini += "[PARAMETRI]\r\nFinanziaria=TLM\r\n";
    writeIniText(ini);
    // The key keeps the text as passed, while the folders use it trimmed and in capitals: " test "
    // gives base/TEST and work/TEST. A blank operator gets no folders.
    if (!operatore.trimmed().isEmpty()) {
        d.mkpath(QStringLiteral("base/") + operatore.trimmed().toUpper());
        d.mkpath(QStringLiteral("work/") + operatore.trimmed().toUpper());
    }
}

// The databases are closed first, as dir_ deletes the folder holding them only after this body
// ends.
TestEnv::~TestEnv()
{
    ChiudiDataBase();
    ImpostaCartellaProgramma(QString());
    ImpostaDimensioniSchermo(std::nullopt);
    ImpostaUtenteSistema(std::nullopt);
    if (hadWinDir_)
        qputenv("VESTRA_WINDIR", oldWinDir_);
    else
        qunsetenv("VESTRA_WINDIR");
    resetGlobals();
}

QString TestEnv::root() const { return dir_.path() + QLatin1Char('/'); }
QString TestEnv::programDir() const { return root() + QStringLiteral("program/"); }
QString TestEnv::windowsDir() const { return root() + QStringLiteral("windows/"); }
QString TestEnv::baseDir() const { return root() + QStringLiteral("base/"); }
QString TestEnv::workDir() const { return root() + QStringLiteral("work/"); }
QString TestEnv::reportDir() const { return root() + QStringLiteral("reports/"); }
QString TestEnv::localIni() const { return programDir() + kNomeProgramma + QStringLiteral(".ini"); }

bool TestEnv::installaModelli(QString* errore) const
{
    const QDir spediti(QStringLiteral(VESTRA_SOURCE_DIR "/reports/"));
    // QFile::copy() never overwrites, so a layout already in reportDir() also ends the loop with
    // false; those copied earlier stay.
    for (const QString& f : spediti.entryList({QStringLiteral("*.vrpt")}, QDir::Files))
        if (!QFile::copy(spediti.filePath(f), reportDir() + f)) {
            if (errore)
                *errore = f;
            return false;
        }
    return true;
}

void TestEnv::apriATutti() const
{
    ::chmod(QFile::encodeName(root()).constData(), 0777);
    // The iterator lists only what lies below root(), hence the separate chmod of root() itself.
    // Files created after this call keep their own modes.
    QDirIterator tutto(root(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (tutto.hasNext()) {
        const QFileInfo fi(tutto.next());
        ::chmod(QFile::encodeName(fi.filePath()).constData(), fi.isDir() ? 0777 : 0666);
    }
}

void TestEnv::setIni(const QString& section, const QString& key, const QString& value)
{
    ScriviIni(localIni(), section, key, value);
}

void TestEnv::writeIniText(const QByteArray& text)
{
    QFile f(localIni());
    // Without QIODevice::Text the bytes go out unchanged, so the caller supplies the CRLFs.
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(text);
}

void TestEnv::removeIni()
{
    QFile::remove(localIni());
}

// After an early failure esitoImpostazioni keeps its earlier value, so check esitoInizializzazione
// and avvio.AvvioFallito first.
bool TestEnv::start(const QString& commandLine)
{
    resetGlobals();
    msgbox_script::clear();
    avvio = ParametriAvvio{};
    esitoInizializzazione = Inizializzazione(avvio, commandLine);
    if (esitoInizializzazione != EsitoInizializzazione::Ok || avvio.AvvioFallito)
        return false;
    esitoImpostazioni = CaricaImpostazioni();
    if (esitoImpostazioni != EsitoImpostazioni::Ok)
        return false;
    LeggiParametriCornice();

    // Databases: the files named by the global state are created from
    // schema/ and opened as at a real start.
    if (!CreaDatabaseMancanti())
        return false;
    ApriDataBase(nullptr);
    // True therefore also requires the data database to be open, not just valid settings.
    return statoCore().gfDbDatiAperto;
}

} // namespace vestra::test
