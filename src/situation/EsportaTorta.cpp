#include "situation/EsportaTorta.h"

#include <QDir>
#include <QSaveFile>

#include "platform/util/DayNumber.h"
#include "platform/util/Format.h"
#include "services/Csv.h"
#include "situation/LayoutGriglia.h"

namespace vestra {

namespace {

QString importoTorta(double v) { return formatNumber(v, QStringLiteral("#,###,###,##0.00")); }

QString dataTorta(int giorno) { return formatDate(dateFromDayNumber(giorno), QStringLiteral("dd/mm/yyyy")); }

QString cellaTorta(const QStringList& riga, int colonna)
{
    return colonna >= 0 && colonna < riga.size() ? riga.at(colonna) : QString();
}

// What follows the first "-" within the first 23 characters; all of them
// when there is none, nothing when the first "-" comes later.
QString nomeProdottoTorta(const QString& t)
{
    const QString testa = t.left(23);
    const int trattino = t.indexOf(QLatin1Char('-'));
    if (trattino < 0)
        return testa;
    if (trattino >= 23)
        return QString();
    return testa.mid(trattino + 1);
}

} // namespace

QStringList RigheTorta(const DatiTorta& d)
{
    QStringList r;
    r << QStringLiteral("  Cliente    ;  ") + QString::number(d.cliente) + QStringLiteral("   ;") + CampoCsv(d.nome.trimmed());
    r << QStringLiteral("Saldo Totale;") + importoTorta(d.saldo);
    r << QStringLiteral("VERSATO;") + importoTorta(d.versato);
    r << QStringLiteral("PRELEVATO ;") + importoTorta(d.prelevato);
    r << QStringLiteral("TRASFERITO + ;") + importoTorta(d.trasferitoP);
    r << QStringLiteral("TRASFERITO - ;") + importoTorta(d.trasferitoN);
    r << QStringLiteral("TRASFERITO TOT.;") + importoTorta(d.trasferitoP + d.trasferitoN);
    r << QStringLiteral("           dal ;") + dataTorta(d.dataDa) + QStringLiteral(";   al ;") + dataTorta(d.dataA);
    r << QStringLiteral("Categoria;colore;%");
    for (int i = 0; i < d.categorie.size(); ++i)
        r << CampoCsv(d.categorie.at(i)) + QStringLiteral(";;") + d.percentuali.value(i);
    while (r.size() < 30)
        r << QStringLiteral(" ");

    const int colProdotto = ColonnaDelCampo(d.layout, 2);
    const int colSaldo = ColonnaDelCampo(d.layout, 10);
    for (const QStringList& riga : d.griglia) {
        if (cellaTorta(riga, 0).trimmed().isEmpty())
            continue;
        const QString prodotto = nomeProdottoTorta(cellaTorta(riga, colProdotto));
        if (prodotto.startsWith(QLatin1String("===")))
            break;
        QString linea = CampoCsv(prodotto) + QLatin1Char(';');
        linea += cellaTorta(riga, colSaldo) + QLatin1Char(';');
        for (int c = d.colonneFisse; c < riga.size(); ++c)
            linea += riga.at(c) + QLatin1Char(';');
        r << linea;
    }
    return r;
}

EsitoTorta EsportaTorta(const DatiTorta& d, const QString& cartella)
{
    EsitoTorta e;
    e.fileCsv = QDir(cartella).filePath(kFileTortaCsv);
    e.fileXls = QDir(cartella).filePath(kFileTortaXls);
    // UTF-8 with a byte order mark, as every CSV of the program, so that
    // accents reach the spreadsheet intact.
    QByteArray testo("\xEF\xBB\xBF");
    for (const QString& l : RigheTorta(d))
        testo += l.toUtf8() + "\r\n";
    // Written aside and put in place at the end: a failed write leaves the
    // previous file whole and is told, and nothing is launched on it.
    QSaveFile f(e.fileCsv);
    if (!f.open(QIODevice::WriteOnly) || f.write(testo) != testo.size() || !f.commit())
        e.esito = Esito::fallito(QStringLiteral("Impossibile scrivere il file ") + QDir::toNativeSeparators(e.fileCsv),
                                 f.errorString());
    return e;
}

} // namespace vestra
