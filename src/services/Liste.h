#pragma once
// The small vocabularies of the editing screens' drop-down lists: client sex
// and kind, identity documents, nations, the movement types of a causal code
// with the actions each allows, mandate types and good/bad product classes.
// Mandate types and classes come from tables TabTipiMand and TabBuoCat of the
// main database, which get their standard rows when found empty.
#include <QString>

class QComboBox;
class QWidget;

namespace vestra {

// Clears the list and fills the simple sex-and-kind rows (after an empty row).
void CaricaComboSesso(QComboBox* combo);
// The four pop-up lists of the second client editor, in this order:
// identity documents, nations, sex and kind, the fourth code list. Each is
// hidden, sized (twips of the design), cleared and filled. The lists may be
// combo boxes or list widgets.
void CaricaComboDocumenti(QWidget* lista1, QWidget* lista2, QWidget* lista3, QWidget* lista4);
// The seven movement types with their action group as item data.
void CaricaComboTipiMovimento(QComboBox* combo);
// The label of a causal action code (first character: the sign), "" for
// any code without one.
QString DescrizioneAzioneCausale(int codice);
// Fills the list with the actions of the group that starts at `codice`
// (which ends ten higher) and returns the group's sign: the sign of its one
// signed action, "!" when the group has several actions or a neutral one,
// "" when it has none.
void CaricaAzioniTipoCausale(QComboBox* combo, int& codice, QString& segno);
// Actions 11, 22 and 31 liquidate the whole position.
bool AzioneLiquidazioneTotale(int codice);

// Mandate types from TabTipiMand (empty first row with data -1); each row
// "code-description(20) type column" with the type as item data.
void CaricaTipiMandato(QComboBox* combo);
// Good/bad classes from TabBuoCat; each row "code-description(25)".
void CaricaBuoniCattivi(QComboBox* combo);

// Standard rows of an empty TabTipiMand / TabBuoCat. A missing table is
// neither created nor reported; a filled one is left alone.
void CreaTabTipiMand();
void CreaTabBuoCat();

} // namespace vestra
