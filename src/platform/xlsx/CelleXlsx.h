#pragma once
// Cells written into one sheet of an .xlsx workbook without any spreadsheet
// program: the package is opened as a zip, the sheet's XML is rewritten (the
// cells as numbers, or as texts of the workbook's shared string table; every
// other cell, formula and style kept), the workbook is marked to compute its
// formulas again when opened, and every other entry is copied byte for byte
// (but the shared string table, and the calculation chain, dropped when a
// formula cell is replaced). The result is written to a temporary file and
// renamed over the target, so a failure leaves the old workbook as it was.
#include <QString>
#include <QStringList>
#include <vector>

namespace vestra {

struct CellaXlsx {
    int riga = 0, colonna = 0;   // 1-based
    bool testo = false;          // a text; otherwise the number
    QString stringa;
    double numero = 0;
};

struct EsitoXlsx {
    bool ok = true;
    QString errore;              // why the workbook could not be read or written
};

struct FogliXlsx {
    QStringList nomi;            // in the workbook's order
    EsitoXlsx esito;
};

// The names of the sheets of the workbook file.
FogliXlsx LeggiFogliXlsx(const QString& file);

// Reads the workbook sorgente, writes the cells into its sheet named foglio
// (exactly as the workbook names it) and saves the result as destinazione
// (which may be sorgente itself). A later cell of the list at the same place
// replaces an earlier one; a replaced cell keeps its style. A cell holding a
// formula that other cells share, or an array formula, is not replaced: the
// whole write is refused.
EsitoXlsx ScriviCelleXlsx(const QString& sorgente, const QString& destinazione, const QString& foglio,
                          const std::vector<CellaXlsx>& celle);

} // namespace vestra
