#include "services/external/Applicativi.h"

#include "core/Impostazioni.h"
#include "core/Percorsi.h"
#include "core/Sessione.h"
#include "core/startup/Avvio.h"
#include "core/ui/SubFile.h"
#include "platform/ini/Ini.h"
#include "platform/shell/Processi.h"
#include "platform/ui/MsgBox.h"
#include "platform/util/Convert.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>

namespace vestra {

namespace {
const QString kApplicativi = QStringLiteral("APPLICATIVI");

QString senzaVirgolette(const QString& s)
{
    const QString t = s.trimmed();
    if (t.size() >= 2 && t.startsWith(QLatin1Char('"')) && t.endsWith(QLatin1Char('"')))
        return t.mid(1, t.size() - 2);
    return t;
}

void nonTrovato(const QString& programma)
{
    MsgBox(programma + QStringLiteral("  NON TROVATO"), vbOKOnly);
}

QString codiceSeiCifre(int codice)
{
    return QStringLiteral("%1").arg(codice, 6, 10, QLatin1Char('0'));
}

QHash<QString, std::function<void()>>& finestreClienti()
{
    static QHash<QString, std::function<void()>> h;
    return h;
}

void apri(const QString& tipo, const QString& file, const QStringList& altro, bool altroDaTesto,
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
            parteFile = LeggiIni(ini, kApplicativi, QStringLiteral("EXPLORER_PARAM"));
            parteFileComeTesto = true;
        }
    } else if (t == QLatin1String("SCHEDE")) {
        programma = LeggiIni(ini, kApplicativi, QStringLiteral("SCHEDE"));
        if (programma.trimmed().isEmpty())
            programma = LeggiIni(ini, kApplicativi, QStringLiteral("Editor"));
    } else {
        programma = tipo;
    }
    programma = senzaVirgolette(programma);

    if (programma.isEmpty() || !EsisteFile(programma, 0)) {
        if (parteFile.isEmpty()) {
            nonTrovato(programma);
            return;
        }
        // The program of the document's type: the desktop's default one,
        // which may know more associations than its lists tell us.
        const QString esito = CercaEseguibile(parteFile);
        const bool fileTrovato = !esito.startsWith(QLatin1Char('#'))
            || esito == QLatin1String("#Nessuna associazione");
        if (!fileTrovato
            || !shell::apriConDesktop(QUrl::fromLocalFile(QFileInfo(parteFile).absoluteFilePath())))
            nonTrovato(esito);
        return;
    }

    if (parteFileComeTesto)
        argomentiFile = QProcess::splitCommand(parteFile);
    else if (!parteFile.isEmpty())
        argomentiFile << parteFile;
    argomentiFile << (altroDaTesto ? QProcess::splitCommand(altroTesto) : altro);
    if (!shell::avviaProgramma(programma, argomentiFile).ok)
        nonTrovato(programma);
}
} // namespace

void ApriConApplicativo(const QString& tipo, const QString& file, const QString& altro)
{
    apri(tipo, file, {}, true, altro);
}

void ApriConApplicativo(const QString& tipo, const QString& file, const QStringList& argomenti)
{
    apri(tipo, file, argomenti, false, QString());
}

QString TraVirgolette(const QString& testo)
{
    if (!testo.trimmed().isEmpty() && testo.contains(QLatin1Char(' ')))
        return QStringLiteral("\"") + testo + QStringLiteral("\"");
    return testo;
}

QString NomeFoglioCliente(int codice)
{
    return QStringLiteral("XK") + codiceSeiCifre(codice) + QStringLiteral(".xls");
}

QString NomeSchedaCliente(int codice, const QString& programmaSchede)
{
    const QString p = programmaSchede.toUpper();
    QString estensione = QStringLiteral(".txt");
    if (p.contains(QLatin1String("EXCEL")))
        estensione = QStringLiteral(".xls");
    else if (p.contains(QLatin1String("WORD")))
        estensione = QStringLiteral(".doc");
    return QStringLiteral("SK") + codiceSeiCifre(codice) + estensione;
}

namespace {
// Creates the document holding one line; false when it could not be made
// (the user has been told by the file routine).
bool creaDocumento(const QString& path, const QByteArray& riga)
{
    QFile f;
    if (ControllaNomeArchivio(path, 1, AperturaScrittura, 0, false, f) == 0)
        return false;
    const bool ok = f.write(riga) == riga.size();
    f.close();
    return ok && f.error() == QFileDevice::NoError;
}
} // namespace

void FoglioExcelCliente()
{
    const int codice = sessione().glCliCodice;
    if (codice <= 0)
        return;
    const QString path = QDir(percorsi().gsCartellaFogli).filePath(NomeFoglioCliente(codice));
    if (!EsisteFile(path, 0)) {
        if (MsgBox(QStringLiteral("FOGLIO EXCEL INESISTENTE") + QLatin1Char('\n') + QStringLiteral("LO VUOI CREARE?"),
                   vbYesNo | vbQuestion, kNomeProgramma.toUpper() + QStringLiteral(" -FOGLIO CLIENTE"))
            != vbYes) {
            CambiaCartella(CartellaProgramma());
            return;
        }
        // Nothing to open when the sheet could not be made.
        if (!creaDocumento(path, QByteArrayLiteral("\r\n")))
            return;
    }
    ApriConApplicativo(QStringLiteral("Excel"), path, QString());
}

void SchedaCliente()
{
    const int codice = sessione().glCliCodice;
    if (codice < 1)
        return;
    const QString ini = percorsi().gsFileIni;
    QString programma = LeggiIni(ini, kApplicativi, QStringLiteral("Schede"));
    if (programma.trimmed().isEmpty())
        programma = LeggiIni(ini, kApplicativi, QStringLiteral("Editor"));
    CambiaCartella(percorsi().gsCartellaTesti);
    const QString nome = NomeSchedaCliente(codice, programma);
    const QString path = QDir(percorsi().gsCartellaTesti).filePath(nome);
    if (!EsisteFile(path, 0)) {
        if (MsgBox(QStringLiteral("SCHEDA ") + nome + QStringLiteral(" INESISTENTE") + QLatin1Char('\n')
                       + QStringLiteral("LA VUOI CREARE?"),
                   vbYesNo | vbQuestion, kNomeProgramma.toUpper() + QStringLiteral(" -SCHEDA CLIENTE"))
            != vbYes) {
            CambiaCartella(CartellaProgramma());
            return;
        }
        if (!creaDocumento(path, QByteArrayLiteral(" \r\n"))) {
            CambiaCartella(CartellaProgramma());
            return;
        }
    }
    ApriConApplicativo(QStringLiteral("Schede"), path, QString());
    CambiaCartella(CartellaProgramma());
}

QString FinestraAnagraficaClienti(const QString& codiceRete)
{
    static const QStringList reti{QStringLiteral("TLM"), QStringLiteral("BQD"), QStringLiteral("CRV"),
                                  QStringLiteral("RKW")};
    return reti.contains(codiceRete) ? QStringLiteral("GesCliB") : QStringLiteral("GesCli");
}

QString ApriAnagraficaClienti()
{
    const QString nome = FinestraAnagraficaClienti(impostazioni().gsCodiceRete);
    const auto it = finestreClienti().constFind(nome);
    if (it != finestreClienti().constEnd() && it.value())
        it.value()();
    return nome;
}

void registraAnagraficaClienti(const QString& nomeFinestra, std::function<void()> apriFinestra)
{
    finestreClienti().insert(nomeFinestra, std::move(apriFinestra));
}

} // namespace vestra
