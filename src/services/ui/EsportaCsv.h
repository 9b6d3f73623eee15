#pragma once
// The export button of the list windows: writes what the grid shows into
// "EXP" + name + ".csv" in the temporary folder (services/Csv.h) and opens
// it in the spreadsheet program of section APPLICATIVI (key "Excel"), or in
// the desktop's default application for the file.
//
//   EsportaDatiCsv(ui->TDBGrid2, QStringLiteral("Prodotti"));
//
// An empty list shows "NESSUN DATO DA ESPORTARE" and writes nothing. A file
// that cannot be written (held open by the spreadsheet) asks Retry/Cancel
// ("EXCEL IN ESECUZIONE"); Cancel leaves the old file untouched and opens
// nothing. Each returns true when the file was written and handed over.
#include <QString>
#include <QVector>

class QTableView;

namespace vestra {

// A grid over a data model: its visible columns, in the order shown, with
// typed values (EditRole; the column's kind from kRuoloTipoCsv).
bool EsportaDatiCsv(QTableView* griglia, const QString& nome);
// A grid over an array of cells: every column, visible or not, as text.
bool EsportaGrigliaCsv(QTableView* griglia, const QString& nome);
// A plain grid read cell by cell as shown; hidden columns are left out.
bool EsportaClassificaCsv(QTableView* griglia, const QString& nome);

// Content already built (services/Csv.h) written to that path and handed to
// the spreadsheet program, with the same empty-list message and Retry/Cancel
// loop as above.
bool EsportaContenutoCsv(const QString& percorso, const QByteArray& contenuto);

// The columns of the grid that are shown, in the order shown.
QVector<int> ColonneVisibili(const QTableView* griglia);

} // namespace vestra
