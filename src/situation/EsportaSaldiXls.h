#pragma once
// The balances workbook export: the client's product balances are written
// into the cells of the export workbook (.xlsx), which is made from the
// template XK000000.xlsx of the export folder when it does not exist yet,
// and each formula of the workbook is stored with the result it gives for
// them (where the spreadsheet engine is built in). The workbook is written
// whole or not at all; opening it is the window's business.
#include <QString>
#include <vector>

#include "core/lookups/ErroreDati.h"
#include "situation/FoglioSaldi.h"

namespace vestra {

struct IngressoSaldiXls {
    QString file;                 // the export workbook
    QString cartella;             // the export folder, where the template is looked for
    QString foglio;               // sheet of the balances (blank: the first)
    QString colonne;              // four two-digit column numbers (EspSaldiC)
    QString nomeCliente;
    std::vector<RigaFoglioSaldi> righe;   // index 0 is sheet row 1
};

// The template's name in the export folder.
QString ModelloSaldiXls(const QString& cartella);

// Fills the workbook. Refused, with the workbook untouched: a file that is
// no .xlsx; neither the file nor the template ("File esterno inesistente");
// no sheet of that name ("IL FOGLIO  'x'  NON ESISTE"); a workbook that
// cannot be read or written.
Esito EsportaSaldiXls(const IngressoSaldiXls& in);

} // namespace vestra
