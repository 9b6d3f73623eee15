/*
 * Starts an external program by name, or brings its recorded instance forward, using the settings
 * file as the memory between calls. The name is both the key of the program's path and the section
 * of its HANDLE and DITTA, so it must be set before anything is read or written. Activation finds
 * the path, checks the recorded instance and launches the program if that instance cannot be used.
 * A successful launch records the new instance in place of the old one.
 */
#include "core/shell/ModuliOpzionali.h"

#include "core/Percorsi.h"
#include "core/startup/Avvio.h"
#include "platform/ini/Ini.h"
#include "platform/shell/Processi.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>

namespace vestra {

namespace {
const QString kApplicativi = QStringLiteral("APPLICATIVI");
const QString kHandle = QStringLiteral("HANDLE");
const QString kDitta = QStringLiteral("DITTA");

// The reminder program's own failures are silent.
bool eProgrammaPromemoria(const QString& target, const QString& rigaComando)
{
    // The first test looks at the whole command line, parameters included. The second catches a
    // target without the extension, such as a plain "tolbax".
    return rigaComando.toUpper().contains(QLatin1String("TOLBAX.EXE"))
        || QFileInfo(target).completeBaseName().compare(QLatin1String("TOLBAX"), Qt::CaseInsensitive) == 0;
}
} // namespace

void ModuliOpzionali::setNomeProceduraChiamata(const QString& nome)
{
    // Only the first bar divides: "Calc|a|b" gives the name "Calc" and the parameters "a|b".
    // Without a bar, parameters left from an earlier name are cleared.
    const int barra = nome.indexOf(QLatin1Char('|'));
    m_nome = barra < 0 ? nome : nome.left(barra);
    m_parametri = barra < 0 ? QString() : nome.mid(barra + 1);
}

void ModuliOpzionali::setNomeProceduraChiamante(const QString& nome)
{
    m_chiamante = nome;
}

void ModuliOpzionali::setCodiceDitta(const QString&)
{
    m_ditta = percorsi().gsOperatore;
}

void ModuliOpzionali::leggiCodiceSocieta()
{
    m_ditta = LeggiIni(percorsi().gsFileIni, m_nome, kDitta);
}

void ModuliOpzionali::scriviCodiceSocieta()
{
    ScriviIni(percorsi().gsFileIni, m_nome, kDitta, m_ditta);
}

void ModuliOpzionali::pulisciHandle()
{
    ScriviIni(percorsi().gsFileIni, m_nome, kHandle, QString());
}

void ModuliOpzionali::scriviHandle()
{
    // Same form as lanciaProcedura writes, with a leading blank that attivaProcedura trims off.
    // Only the file changes; m_handle keeps its value until leggiHandle.
    ScriviIni(percorsi().gsFileIni, m_nome, kHandle, QStringLiteral(" ") + QString::number(QCoreApplication::applicationPid()));
}

void ModuliOpzionali::leggiHandle()
{
    m_handle = LeggiIni(percorsi().gsFileIni, m_nome, kHandle);
}

QString ModuliOpzionali::percorsoProgramma() const
{
    // A configured entry is returned as written, with no check that it exists, because it may also
    // be a web or mail address.
    const QString configurato = LeggiIni(percorsi().gsFileIni, kApplicativi, m_nome);
    if (!configurato.trimmed().isEmpty())
        return configurato;
    const QString base = CartellaProgramma() + QLatin1Char('/') + m_nome;
#ifndef Q_OS_WIN
    // Programs here have no ".exe"; take the plain name when that is what exists.
    if (!QFileInfo::exists(base + QStringLiteral(".exe")) && QFileInfo::exists(base))
        return base;
#endif
    return base + QStringLiteral(".exe");
}

bool ModuliOpzionali::attivaProcedura()
{
    const QString percorso = percorsoProgramma();
    leggiHandle();
    if (!m_handle.trimmed().isEmpty()) {
        m_ditta = LeggiIni(percorsi().gsFileIni, m_chiamante, kDitta);
        m_dittaIstanza = LeggiIni(percorsi().gsFileIni, m_nome, kDitta);
        // An edited file may hold anything: a text that is not a whole number
        // is no instance.
        bool ok = false;
        m_numeroHandle = m_handle.trimmed().toLongLong(&ok);
        if (!ok)
            m_numeroHandle = 0;
        // The companies are compared first, so an instance serving another one is not brought
        // forward and a new start follows. The path goes along with the number because the system
        // can give an old process id to a different program.
        if (m_ditta == m_dittaIstanza && shell::portaInPrimoPiano(m_numeroHandle, percorso))
            return true;
    }
    return lanciaProcedura(percorso);
}

bool ModuliOpzionali::lanciaProcedura(const QString& target)
{
    m_errore.clear();
    // This quoted line serves only the reminder test below; the start itself splits m_parametri
    // into separate arguments.
    const QString rigaComando = QStringLiteral("\"") + target + QStringLiteral("\" ") + m_parametri;
    qint64 istanza = 0;
    bool riuscito = false;
    const QString prefisso = target.left(4).toUpper();
    if (prefisso == QLatin1String("WWW.") || prefisso == QLatin1String("HTTP") || prefisso == QLatin1String("MAIL")) {
        // Addresses go whole to the desktop (https included), never cut.
        const int codice = shell::apriConShell(target, {});
        riuscito = codice > 32;
        istanza = codice;
    } else {
        const shell::Avvio a = shell::avviaProgramma(target, QProcess::splitCommand(m_parametri));
        riuscito = a.ok;
        istanza = a.pid;
    }
    // A failed start returns before anything is recorded, so the handle in the file and in
    // m_handle stays as it was.
    if (!riuscito) {
        if (!eProgrammaPromemoria(target, rigaComando))
            m_errore = target + QStringLiteral("  NON TROVATO");
        return false;
    }
    m_numeroHandle = istanza;
    m_handle = QStringLiteral(" ") + QString::number(istanza);
    ScriviIni(percorsi().gsFileIni, m_nome, kHandle, m_handle);
    return true;
}

QString AttivaModuloOpzionale(const QString& nome)
{
    // A new object for each call, so the text returned can only come from this start. The result
    // of attivaProcedura is not needed, as errore() is empty unless there is something to tell.
    ModuliOpzionali modulo;
    modulo.setNomeProceduraChiamata(nome);
    modulo.setNomeProceduraChiamante(QStringLiteral("BASE"));
    modulo.attivaProcedura();
    modulo.scriviCodiceSocieta();
    return modulo.errore();
}

} // namespace vestra
