#pragma once
// A throw-away environment in a temporary folder: program folder with the
// local settings file, "Windows" folder, base folder with the operator's
// folder, work folder and report folder. start() runs the start-up into the
// global state as the program does (command line, settings files, folders,
// settings) and, once the data layer provides it, creates and opens the
// database files.
#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <optional>

#include "core/startup/Avvio.h"
#include "core/startup/Impostazioni.h"

namespace vestra::test {

class TestEnv {
public:
    // operatore: the OPERATORE key of the settings file ("" leaves it blank).
    explicit TestEnv(const QString& operatore = QStringLiteral("TEST"));
    ~TestEnv();
    TestEnv(const TestEnv&) = delete;
    TestEnv& operator=(const TestEnv&) = delete;

    bool valid() const { return dir_.isValid(); }
    // Folders, each with a trailing "/".
    QString root() const;
    QString programDir() const;      // where the local settings file lives
    QString windowsDir() const;      // the "Windows folder" (VESTRA_WINDIR)
    QString baseDir() const;         // PATH/FILE
    QString workDir() const;         // PATH/WORK
    QString reportDir() const;       // REPORT/MODULI
    QString localIni() const;        // programDir() + "Vestra11PP.ini"

    // Writes one key of the local settings file.
    void setIni(const QString& section, const QString& key, const QString& value);
    // Writes the whole local settings file (replaces it), CRLF line ends.
    void writeIniText(const QByteArray& text);
    // Removes the local settings file.
    void removeIni();
    // The program's report layouts copied into reportDir(); false, with the
    // layout named in `errore`, when one cannot be copied.
    bool installaModelli(QString* errore = nullptr) const;
    // Every folder and file below root() open to anyone, for a child
    // process that gives up its privileges to work there.
    void apriATutti() const;

    // Resets the global state and the scripted message boxes, then runs the
    // start-up with the command line. Returns true when start-up succeeded
    // up to the settings (no "Mancano i parametri", a settings file, a base
    // folder and a valid operator).
    bool start(const QString& commandLine = QString());

    ParametriAvvio avvio;
    EsitoInizializzazione esitoInizializzazione = EsitoInizializzazione::Ok;
    EsitoImpostazioni esitoImpostazioni = EsitoImpostazioni::Ok;

private:
    QTemporaryDir dir_;
    QByteArray oldWinDir_;
    bool hadWinDir_ = false;
};

} // namespace vestra::test
