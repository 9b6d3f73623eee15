#pragma once
// One-line set-ups for the screens: the shared field behaviour wired to the
// global state, the three boxes of a typed date, and a list grid that
// remembers its column widths.
//
//     kit::campo(ui->TxtImporto, TipoCampo::Decimale);
//     kit::campiData(ui->TxtGG, ui->TxtMM, ui->TxtAA);
//     kit::campoCodice(ui->TxtCausale, ui->LblCausale, "TabCausali");
//     kit::collegaGriglia(ui->Grid1, "EleMovCl");   // after setModel()
#include "platform/ui/EditFields.h"

#include <QString>
#include <functional>

class QLineEdit;

namespace vestra {

class Griglia;

// The selection rule on entry, leaving the trimmed text in gsTestoAttivo.
void SelezionaTestoCampo(QLineEdit* campo);
// Colour number (red + 256*green + 65536*blue) as a QColor.
QColor ColoreDaNumero(int numero);

namespace kit {

// Installs the field behaviour: the key filter of the kind, Enter moves on,
// a full field moves on after typing, the text is selected on entry and the
// field gets the highlight colour glColoreEvidenza while it has the focus.
// Entering clears gfCampoGestito and stores gsTestoAttivo.
CampoEdit* campo(QLineEdit* campo, TipoCampo tipo = TipoCampo::Testo, int lunghezzaMassima = -1);
// Day, month and year boxes: digits only, 2, 2 and 4 characters, moving on
// when full.
void campiData(QLineEdit* giorno, QLineEdit* mese, QLineEdit* anno);
// A code box: capitals, and on leaving it the code is looked up in the code
// table `tabella` (CaricaDescrizioneCodice) and its description shown in
// `descrizione` (a QLabel or QLineEdit), emptied for a code not in the
// table. `esito` (optional) is called with true when the code was found or
// is blank.
void campoCodice(QLineEdit* codice, QWidget* descrizione, const QString& tabella,
                 std::function<void(bool)> esito = nullptr);
// Keeps glGrigliaA/glGrigliaB on the cell of every press; with a key, applies
// the stored widths now (call it after the grid has its model and columns),
// stores them when the window is hidden or closed, and offers the original
// widths back on a double click of the top-left corner.
void collegaGriglia(Griglia* griglia, const QString& chiave = QString());

} // namespace kit
} // namespace vestra
