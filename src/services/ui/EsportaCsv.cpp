/*
 * Turns the content of a grid into CSV bytes, writes them to a file and opens it in the
 * spreadsheet program. The three grid exports differ in how they build the bytes, and all end in
 * EsportaContenutoCsv, which holds the empty check, the write with its retry loop and the launch.
 */
#include "services/ui/EsportaCsv.h"

#include "platform/ui/BusyCursor.h"
#include "platform/ui/MsgBox.h"
#include "services/Csv.h"
#include "services/ui/Applicativi.h"

#include <QHeaderView>
#include <QTableView>

namespace vestra {

namespace {

const QString kNessunDato = QStringLiteral("NESSUN DATO DA ESPORTARE");

} // namespace

bool EsportaContenutoCsv(const QString& percorso, const QByteArray& contenuto)
{
    if (contenuto.isEmpty()) {
        MsgBox(kNessunDato, vbOKOnly);
        return false;
    }
    for (;;) {
        RisultatoCsv r;
        {
            // The inner block destroys the BusyCursor before the message box below can open.
            BusyCursor attesa;
            r = ScriviCsv(percorso, contenuto);
        }
        if (r.ok())
            break;
        const QString testo = QStringLiteral("Il foglio Excel ") + QLatin1Char('\n') + percorso + QLatin1Char('\n')
            + QStringLiteral("è già aperto");
        // Retry writes the same bytes again from the start; any other answer leaves before the
        // launch.
        if (MsgBox(testo, vbRetryCancel + vbCritical, QStringLiteral("EXCEL IN ESECUZIONE")) != vbRetry)
            return false;
    }
    ApriConApplicativo(QStringLiteral("Excel"), percorso, QString());
    return true;
}

namespace {

bool scriviEApri(const QString& nome, const QByteArray& contenuto)
{
    return EsportaContenutoCsv(PercorsoEsportazione(nome), contenuto);
}

} // namespace

QVector<int> ColonneVisibili(const QTableView* griglia)
{
    QVector<int> colonne;
    if (!griglia || !griglia->model())
        return colonne;
    const QHeaderView* h = griglia->horizontalHeader();
    // v is the position on screen, c the model column. With columns 0, 1, 2 dragged into the order
    // 2, 0, 1 and column 0 hidden, the result is 2, 1.
    for (int v = 0; v < h->count(); ++v) {
        const int c = h->logicalIndex(v);
        if (!griglia->isColumnHidden(c) && griglia->columnWidth(c) > 0)
            colonne << c;
    }
    return colonne;
}

bool EsportaDatiCsv(QTableView* griglia, const QString& nome)
{
    // A missing grid or model returns false silently, while empty content gets the message.
    if (!griglia || !griglia->model())
        return false;
    QByteArray contenuto;
    {
        BusyCursor attesa;
        contenuto = ContenutoDatiCsv(*griglia->model(), ColonneVisibili(griglia));
    }
    return scriviEApri(nome, contenuto);
}

bool EsportaGrigliaCsv(QTableView* griglia, const QString& nome)
{
    if (!griglia || !griglia->model())
        return false;
    QByteArray contenuto;
    {
        BusyCursor attesa;
        contenuto = ContenutoGrigliaCsv(*griglia->model());
    }
    return scriviEApri(nome, contenuto);
}

bool EsportaClassificaCsv(QTableView* griglia, const QString& nome)
{
    if (!griglia || !griglia->model())
        return false;
    QByteArray contenuto;
    {
        BusyCursor attesa;
        contenuto = ContenutoClassificaCsv(*griglia->model(), ColonneVisibili(griglia));
    }
    return scriviEApri(nome, contenuto);
}

} // namespace vestra
