#include "situation/EsportaSaldiXls.h"

#include <QDir>
#include <QFileInfo>

#include "platform/xlsx/CelleXlsx.h"

namespace vestra {

QString ModelloSaldiXls(const QString& cartella)
{
    return QDir(cartella).filePath(QStringLiteral("XK000000.xlsx"));
}

Esito EsportaSaldiXls(const IngressoSaldiXls& in)
{
    const QString f = in.file.trimmed();
    const QString estensione = QFileInfo(f).suffix().toLower();
    if (estensione != QLatin1String("xlsx"))
        return Esito::fallito(QStringLiteral("Il file ") + f + QLatin1Char('\n') + QStringLiteral("è in formato .")
                              + estensione + QStringLiteral(": salvarlo in formato .xlsx"));

    // A missing workbook starts as a copy of the template: the copy is the
    // filled workbook itself, so a failure leaves no half-made file behind.
    QString sorgente = f;
    if (!QFileInfo(f).isFile()) {
        sorgente = ModelloSaldiXls(in.cartella);
        if (!QFileInfo(sorgente).isFile())
            return Esito::fallito(QStringLiteral("File esterno inesistente"));
    }

    const FogliXlsx fogli = LeggiFogliXlsx(sorgente);
    if (!fogli.esito.ok)
        return Esito::fallito(QStringLiteral("Impossibile leggere il file ") + sorgente, fogli.esito.errore);
    const int n = SceltaFoglioSaldi(fogli.nomi, in.foglio);
    if (n < 0)
        return Esito::fallito(QStringLiteral("IL FOGLIO  '") + in.foglio + QStringLiteral("'  NON ESISTE"));

    const EsitoXlsx scritto =
        ScriviCelleXlsx(sorgente, f, fogli.nomi[n], CelleFoglioSaldi(in.colonne, in.nomeCliente, in.righe));
    if (!scritto.ok)
        return Esito::fallito(QStringLiteral("Impossibile scrivere il file ") + f, scritto.errore);
    return Esito::riuscito();
}

} // namespace vestra
