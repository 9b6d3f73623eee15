#pragma once
// The pie data file "torta.csv" of the situation shown: the client's
// totals, each category with the share the pie panel shows, then the rows
// of the situation grid (product, balance and the non-fixed columns). The
// chart workbook "torta.xls" of the same folder draws from it; the window
// hands both to the spreadsheet program. No widget and no message.
#include <QString>
#include <QStringList>
#include <vector>

#include "core/lookups/ErroreDati.h"

namespace vestra {

inline const QString kFileTortaCsv = QStringLiteral("torta.csv");
inline const QString kFileTortaXls = QStringLiteral("torta.xls");

struct DatiTorta {
    int cliente = 0;
    QString nome;                     // the name box as shown (trimmed here)
    double saldo = 0;                 // total balance
    double versato = 0;               // deposits of the view (gross or net)
    double prelevato = 0;
    double trasferitoP = 0, trasferitoN = 0;   // incoming, outgoing (negative)
    int dataDa = 0, dataA = 0;
    QStringList categorie;            // the situation's categories, in order
    QStringList percentuali;          // the share captions of the pie panel, same index
    std::vector<QStringList> griglia; // the grid's rows, cell texts by column
    QString layout;                   // the grid's column codes
    int colonneFisse = 3;
};

// The lines of the file, without their CR LF ends.
QStringList RigheTorta(const DatiTorta& d);

struct EsitoTorta {
    Esito esito;                      // a write failure: nothing to launch
    QString fileCsv, fileXls;
};

// Writes cartella + "torta.csv" (replaced; lines ended by CR LF).
EsitoTorta EsportaTorta(const DatiTorta& d, const QString& cartella);

} // namespace vestra
