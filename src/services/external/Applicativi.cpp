/*
 * Starts outside programs on a file, names the client's documents and opens the client window.
 * Both launch routines end in one function, which takes the program from the settings file and
 * starts it, or hands the file to the desktop when that program is missing. The client window is
 * reached through a shared map of functions, so a window must be registered under its name before
 * the opening call can show it.
 */
#include "services/external/Applicativi.h"

#include "core/Impostazioni.h"
#include "core/Percorsi.h"
#include "core/Sessione.h"
#include "core/files/SubFile.h"
#include "platform/ini/Ini.h"
#include "platform/shell/Processi.h"
#include "platform/util/Convert.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>

namespace vestra {

namespace {
const QString kApplicativi = QStringLiteral("APPLICATIVI");

// Removes one outer pair of quotes. A lone quote mark both starts and ends the text, so the length
// test leaves it as it is.
QString senzaVirgolette(const QString& s)
{
    const QString t = s.trimmed();
    if (t.size() >= 2 && t.startsWith(QLatin1Char('"')) && t.endsWith(QLatin1Char('"')))
        return t.mid(1, t.size() - 2);
    return t;
}

EsitoApplicativo nonTrovato(const QString& programma)
{
    return {false, programma + QStringLiteral("  NON TROVATO")};
}

// Pads with zeros and never cuts: 123 gives 000123, 1234567 keeps its seven digits.
QString codiceSeiCifre(int codice)
{
    return QStringLiteral("%1").arg(codice, 6, 10, QLatin1Char('0'));
}

// Built on the first call, so registering does not depend on the order in which static objects are
// set up.
QHash<QString, std::function<void()>>& finestreClienti()
{
    static QHash<QString, std::function<void()>> h;
    return h;
}

// The extra arguments come either from altroTesto, split like a command line, or from altro, where
// each item stays one argument; altroDaTesto says which, and the other is ignored.
EsitoApplicativo apri(const QString& tipo, const QString& file, const QStringList& altro, bool altroDaTesto,
          const QString& altroTesto)
{
    const QString ini = percorsi().gsFileIni;
    const QString t = tipo.trimmed().toUpper();
    QString programma;
    QString parteFile = senzaVirgolette(file);
    QStringList argomentiFile;          // what the file part becomes on the command line
    bool parteFileComeTesto = false;    // EXPLORER_PARAM is a command-line text

    if (t == QLatin1String("EXCEL") || t == QLatin1String("EDITOR")) {
        programma = LeggiIni(ini, kApplicativi, t);
    } else if (t == QLatin1String("EXPLORER")) {
        programma = LeggiIni(ini, kApplicativi, QStringLiteral("EXPLORER"));
        if (programma.trimmed().isEmpty()) {
#ifdef Q_OS_WIN
            programma = QStringLiteral("C:\\WINDOWS\\explorer.exe");
            parteFile = QStringLiteral("/n, /e, C:");
            // Once both values are written, later calls find a program configured and take the
            // branch that reads them back.
            ScriviIni(ini, kApplicativi, QStringLiteral("EXPLORER"), programma);
            ScriviIni(ini, kApplicativi, QStringLiteral("EXPLORER_PARAM"), parteFile);
            parteFileComeTesto = true;
#else
            // No file manager configured: the desktop's own shows the folder
            // (the current one when none is given).
            if (parteFile.isEmpty())
                parteFile = QDir::currentPath();
#endif
        } else {
            // With a configured program the parameter text replaces the file given by the caller.
            parteFile = LeggiIni(ini, kApplicativi, QStringLiteral("EXPLORER_PARAM"));
            parteFileComeTesto = true;
        }
    } else if (t == QLatin1String("SCHEDE")) {
        programma = LeggiIni(ini, kApplicativi, QStringLiteral("SCHEDE"));
        if (programma.trimmed().isEmpty())
            programma = LeggiIni(ini, kApplicativi, QStringLiteral("Editor"));
    } else {
        // Any other kind is itself the program; it is taken as given, not from the upper-cased
        // copy.
        programma = tipo;
    }
    // The existence test below needs the bare path, without the quotes a setting may carry.
    programma = senzaVirgolette(programma);

    if (programma.isEmpty() || !EsisteFile(programma, 0)) {
        if (parteFile.isEmpty())
            return nonTrovato(programma);
        // The program of the document's type: the desktop's default one,
        // which may know more associations than its lists tell us.
        const QString esito = CercaEseguibile(parteFile);
        // A result beginning with # is an error, but "no association" still means the document was
        // found, so the desktop gets its try.
        const bool fileTrovato = !esito.startsWith(QLatin1Char('#'))
            || esito == QLatin1String("#Nessuna associazione");
        if (!fileTrovato)
            return nonTrovato(esito);
        const QString percorso = QDir::toNativeSeparators(QFileInfo(parteFile).absoluteFilePath());
        // Only the document is passed on here; the extra arguments do not reach the desktop's
        // program.
        if (!shell::apriConDesktop(QUrl::fromLocalFile(QFileInfo(parteFile).absoluteFilePath()))) {
            // The file is there all the same: tell where, so the user can
            // open it by hand, rather than name a program that was never
            // asked for.
            return {false, QStringLiteral("Il file \u00e8 stato scritto in\n%1\nma nessun programma di questo"
                                          " computer lo apre: aprirlo a mano o indicare il programma nelle"
                                          " impostazioni (APPLICATIVI).").arg(percorso)};
        }
        return {};
    }

    // "/n, /e, C:" becomes three arguments: "/n,", "/e," and "C:". An ordinary file path stays
    // whole, so blanks in it do not break it up.
    if (parteFileComeTesto)
        argomentiFile = QProcess::splitCommand(parteFile);
    else if (!parteFile.isEmpty())
        argomentiFile << parteFile;
    // The file part goes before the extra arguments.
    argomentiFile << (altroDaTesto ? QProcess::splitCommand(altroTesto) : altro);
    if (!shell::avviaProgramma(programma, argomentiFile).ok)
        return nonTrovato(programma);
    return {};
}
} // namespace

// For extras written as one text: blanks separate arguments unless quoted.
EsitoApplicativo AvviaApplicativo(const QString& tipo, const QString& file, const QString& altro)
{
    return apri(tipo, file, {}, true, altro);
}

// For extras already separated: an item with blanks needs no quotes.
EsitoApplicativo AvviaApplicativo(const QString& tipo, const QString& file, const QStringList& argomenti)
{
    return apri(tipo, file, argomenti, false, QString());
}

QString TraVirgolette(const QString& testo)
{
    // A text made only of blanks comes back unchanged.
    if (!testo.trimmed().isEmpty() && testo.contains(QLatin1Char(' ')))
        return QStringLiteral("\"") + testo + QStringLiteral("\"");
    return testo;
}

QString NomeFoglioCliente(int codice)
{
    // A workbook of today's format: the spreadsheet programs open it as a
    // workbook, not as the text file an ".xls" holding one empty line was.
    return QStringLiteral("XK") + codiceSeiCifre(codice) + QStringLiteral(".xlsx");
}

// The extension follows a word found anywhere in the program's path, in either case: client 42
// with a path containing "excel" gives SK000042.xlsx. EXCEL is tested first, so it wins when both
// words occur.
QString NomeSchedaCliente(int codice, const QString& programmaSchede)
{
    const QString p = programmaSchede.toUpper();
    QString estensione = QStringLiteral(".txt");
    // A spreadsheet card is a workbook of today's format, as the client's
    // sheet is.
    if (p.contains(QLatin1String("EXCEL")))
        estensione = QStringLiteral(".xlsx");
    else if (p.contains(QLatin1String("WORD")))
        estensione = QStringLiteral(".doc");
    return QStringLiteral("SK") + codiceSeiCifre(codice) + estensione;
}

// Follows the same fallback as the SCHEDE launch, but returns the setting as stored, quotes
// included.
QString ProgrammaSchede()
{
    const QString ini = percorsi().gsFileIni;
    const QString programma = LeggiIni(ini, kApplicativi, QStringLiteral("Schede"));
    if (!programma.trimmed().isEmpty())
        return programma;
    return LeggiIni(ini, kApplicativi, QStringLiteral("Editor"));
}

QString FinestraAnagraficaClienti(const QString& codiceRete)
{
    static const QStringList reti{QStringLiteral("TLM"), QStringLiteral("BQD"), QStringLiteral("CRV"),
                                  QStringLiteral("RKW")};
    // The match is exact, case included; any other code, even an empty one, gets GesCli.
    return reti.contains(codiceRete) ? QStringLiteral("GesCliB") : QStringLiteral("GesCli");
}

QString ApriAnagraficaClienti()
{
    const QString nome = FinestraAnagraficaClienti(impostazioni().gsCodiceRete);
    const auto it = finestreClienti().constFind(nome);
    // With no function registered, or an empty one, nothing opens, yet the name is still returned.
    if (it != finestreClienti().constEnd() && it.value())
        it.value()();
    return nome;
}

void registraAnagraficaClienti(const QString& nomeFinestra, std::function<void()> apriFinestra)
{
    // A second registration under the same name replaces the first.
    finestreClienti().insert(nomeFinestra, std::move(apriFinestra));
}

} // namespace vestra
