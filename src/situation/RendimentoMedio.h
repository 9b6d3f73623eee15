#pragma once
// The average-yield workbook: the client's product balances are written into
// the cells of a copy of the workbook held in memory, its formulas are
// computed, and the two result cells (yield, and variance on the row below)
// become the client's whole-portfolio limits in PersPortafoglio. The file on
// disk is only read, never written.
//
// Workbooks are .xlsx or .ods; an .xls is refused with a message asking to
// save it as .xlsx.
#include <QString>
#include <vector>

#include "core/lookups/ErroreDati.h"
#include "situation/FoglioSaldi.h"

namespace vestra {

// One row of the balances sheet (see FoglioSaldi.h).
using RigaRendimentoMedio = RigaFoglioSaldi;

struct IngressoRendimentoMedio {
    QString file;                 // the workbook (EspSaldRmP)
    QString foglioSaldi;          // sheet of the balances (blank: the first)
    QString foglioRisultati;      // sheet of the results (no such sheet: the balances one)
    int riga = 0, colonna = 0;    // the yield cell, 1-based; the variance is one row below
    QString colonne;              // four two-digit column numbers (EspSaldiC)
    QString nomeCliente;
    std::vector<RigaRendimentoMedio> righe;   // index 0 is sheet row 1
};

struct EsitoRendimentoMedio {
    Esito esito;
    double rendimento = 0, varianza = 0;   // rounded to 2 decimals
};

// False when the program was built without the workbook engine.
bool RendimentoMedioDisponibile();

// Loads, fills, computes and reads; nothing is stored. A result cell that is
// no number (text, an error of the formula) is refused naming the cell.
EsitoRendimentoMedio CalcolaRendimentoMedio(const IngressoRendimentoMedio& in);

// The whole-portfolio row (cliente, "   z"): a new row gets zero limits,
// PpOut " " and PpData 0; an existing one keeps everything but the two
// figures. One transaction; ErroreDati on a database failure.
void SalvaRendimentoMedio(int cliente, double rendimento, double varianza);

} // namespace vestra
