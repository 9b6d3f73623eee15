#include "situation/EsportaSaldiXls.h"

#include <QDir>
#include <QFileInfo>

#include "platform/xlsx/CelleXlsx.h"
#include "situation/CartellaCalcolata.h"

#include <algorithm>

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

    const std::vector<CellaXlsx> celle = CelleFoglioSaldi(in.colonne, in.nomeCliente, in.righe);
    std::vector<CelleFoglioXlsx> scrivere{{fogli.nomi[n], celle}};
    // Each formula's result is stored beside it, worked out from the new
    // cells as the spreadsheet program works it out: a reader that shows
    // what the workbook holds without computing shows the totals of these
    // balances, never the template's. A workbook the engine cannot compute
    // is written as before, for the spreadsheet program to compute.
    CartellaCalcolata cartella;
    if (CartellaCalcolata::disponibile() && cartella.leggi(sorgente, nullptr)) {
        const int calcolato = SceltaFoglioSaldi(cartella.fogli(), in.foglio);
        if (calcolato >= 0 && cartella.calcola(calcolato, celle, nullptr))
            for (CelleFoglioXlsx& risultati : cartella.risultati()) {
                if (risultati.celle.empty())
                    continue;
                auto stesso = std::find_if(scrivere.begin(), scrivere.end(),
                                           [&](const CelleFoglioXlsx& x) { return x.foglio == risultati.foglio; });
                if (stesso == scrivere.end())
                    scrivere.push_back(std::move(risultati));
                else
                    stesso->celle.insert(stesso->celle.end(), risultati.celle.begin(), risultati.celle.end());
            }
    }
    const EsitoXlsx scritto = ScriviCelleXlsx(sorgente, f, scrivere);
    if (!scritto.ok)
        return Esito::fallito(QStringLiteral("Impossibile scrivere il file ") + f, scritto.errore);
    return Esito::riuscito();
}

} // namespace vestra
