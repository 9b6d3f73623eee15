#pragma once
// A workbook read into the spreadsheet engine, cells written into one of its
// sheets and every formula of the workbook computed again from them, as the
// spreadsheet program computes them. Both workbooks of the balances export
// use it: the average-yield workbook reads its two results, the export
// workbook stores each formula's result beside the formula. Workbooks are
// .xlsx or .ods; nothing is written to the file read.
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "platform/xlsx/CelleXlsx.h"

namespace vestra {

// What a cell holds once computed.
struct ValoreCalcolato {
    enum class Tipo { Vuoto, Numero, Testo, Errore, Altro } tipo = Tipo::Vuoto;
    double numero = 0;
    QString testo;   // a text; for an error, its name ("#DIV/0!")
};

class CartellaCalcolata {
public:
    CartellaCalcolata();
    ~CartellaCalcolata();
    CartellaCalcolata(const CartellaCalcolata&) = delete;
    CartellaCalcolata& operator=(const CartellaCalcolata&) = delete;

    // False when the program was built without the spreadsheet engine.
    static bool disponibile();

    // Reads the workbook (.ods by its extension, .xlsx otherwise); false,
    // with the reason, when it cannot be read.
    bool leggi(const QString& file, QString* errore);
    // The names of the sheets, in the workbook's order.
    QStringList fogli() const;
    // Writes the cells into the sheet of that index (a formula where one
    // falls gives way to it) and computes every formula of the workbook
    // again; false, with the reason, when the computation fails.
    bool calcola(int foglio, const std::vector<CellaXlsx>& celle, QString* errore);
    // A cell, rows and columns counted from 1.
    ValoreCalcolato cella(int foglio, int riga, int colonna) const;
    // Every formula of the workbook with the number or text it computed, as
    // cells to store (risultato set), sheet by sheet; a formula that gave an
    // error or another kind of value is left out.
    std::vector<CelleFoglioXlsx> risultati() const;

private:
    struct Dati;
    std::unique_ptr<Dati> d_;
};

} // namespace vestra
