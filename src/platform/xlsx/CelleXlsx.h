#pragma once
// Cells written into sheets of an .xlsx workbook without any spreadsheet
// program: the package is opened as a zip, the sheets' XML is rewritten (the
// cells as numbers, or as texts of the workbook's shared string table; every
// other cell, formula and style kept; a formula's stored result replaced
// when the caller gives it), the workbook is marked to compute its formulas
// again when opened, and every other entry is copied byte for byte (but the
// shared string table, and the calculation chain, dropped when a formula
// cell is replaced). The result is written to a temporary file and renamed
// over the target, so a failure leaves the old workbook as it was.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

namespace vestra {

struct CellaXlsx {
    int riga = 0, colonna = 0;   // 1-based
    bool testo = false;          // a text; otherwise the number
    QString stringa;
    double numero = 0;
    // The result of the formula the cell holds, stored beside the formula
    // (which stays) for the readers that show what a workbook stores
    // without computing it. A cell that holds no formula is left as it is.
    bool risultato = false;
};

// The cells of one sheet, named exactly as the workbook names it.
struct CelleFoglioXlsx {
    QString foglio;
    std::vector<CellaXlsx> celle;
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
// The same over several sheets at once; a result given for a place that a
// new cell of the same sheet takes is not written.
EsitoXlsx ScriviCelleXlsx(const QString& sorgente, const QString& destinazione,
                          const std::vector<CelleFoglioXlsx>& fogli);

// An empty workbook (one empty sheet named foglio), as the bytes of its
// .xlsx package.
QByteArray CartellaVuotaXlsx(const QString& foglio);

} // namespace vestra
