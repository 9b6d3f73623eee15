#include "services/ui/Applicativi.h"

#include <QDir>

#include "core/Percorsi.h"
#include "core/Sessione.h"
#include "core/files/SubFile.h"
#include "core/ui/SubFile.h"
#include "core/startup/Avvio.h"
#include "platform/ui/MsgBox.h"
#include "platform/util/Convert.h"
#include "platform/xlsx/CelleXlsx.h"

namespace vestra {

namespace {

// Creates a client document holding what is given (one line of text, an
// empty workbook); false when it could not be made (the user has been told
// by the file routine).
bool CreaDocumentoCliente(const QString& path, const QByteArray& contenuto)
{
    QFile f;
    if (ControllaNomeArchivio(path, 1, AperturaScrittura, 0, false, f) == 0)
        return false;
    const bool ok = f.write(contenuto) == contenuto.size();
    f.close();
    return ok && f.error() == QFileDevice::NoError;
}
void avvisa(const EsitoApplicativo& esito)
{
    if (!esito.ok)
        MsgBox(esito.messaggio, vbOKOnly);
}
} // namespace

void ApriConApplicativo(const QString& tipo, const QString& file, const QString& altro)
{
    avvisa(AvviaApplicativo(tipo, file, altro));
}

void ApriConApplicativo(const QString& tipo, const QString& file, const QStringList& argomenti)
{
    avvisa(AvviaApplicativo(tipo, file, argomenti));
}

void FoglioExcelCliente(const QString& avviso)
{
    const int codice = sessione().glCliCodice;
    if (codice <= 0)
        return;
    const QString path = QDir(percorsi().gsCartellaFogli).filePath(NomeFoglioCliente(codice));
    if (!EsisteFile(path, 0)) {
        if (MsgBox(avviso + QLatin1Char('\n') + QStringLiteral("LO VUOI CREARE?"),
                   vbYesNo | vbQuestion, kNomeProdotto.toUpper() + QStringLiteral(" -FOGLIO CLIENTE"))
            != vbYes) {
            CambiaCartella(CartellaProgramma());
            return;
        }
        // Nothing to open when the workbook could not be made. It starts
        // empty, one sheet, as the spreadsheet program makes a new one.
        if (!CreaDocumentoCliente(path, CartellaVuotaXlsx(QStringLiteral("Foglio1"))))
            return;
    }
    ApriConApplicativo(QStringLiteral("Excel"), path, QString());
}

void SchedaCliente()
{
    const int codice = sessione().glCliCodice;
    if (codice < 1)
        return;
    const QString programma = ProgrammaSchede();
    CambiaCartella(percorsi().gsCartellaTesti);
    const QString nome = NomeSchedaCliente(codice, programma);
    const QString path = QDir(percorsi().gsCartellaTesti).filePath(nome);
    if (!EsisteFile(path, 0)) {
        if (MsgBox(QStringLiteral("SCHEDA ") + nome + QStringLiteral(" INESISTENTE") + QLatin1Char('\n')
                       + QStringLiteral("LA VUOI CREARE?"),
                   vbYesNo | vbQuestion, kNomeProdotto.toUpper() + QStringLiteral(" -SCHEDA CLIENTE"))
            != vbYes) {
            CambiaCartella(CartellaProgramma());
            return;
        }
        // A workbook starts empty, one sheet; a text or a letter with one
        // empty line.
        const QByteArray inizio = path.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive)
            ? CartellaVuotaXlsx(QStringLiteral("Foglio1"))
            : QByteArrayLiteral(" \r\n");
        if (!CreaDocumentoCliente(path, inizio)) {
            CambiaCartella(CartellaProgramma());
            return;
        }
    }
    ApriConApplicativo(QStringLiteral("Schede"), path, QString());
    CambiaCartella(CartellaProgramma());
}

} // namespace vestra
