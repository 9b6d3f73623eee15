#pragma once
// The editing screens' drop-down lists filled from the vocabularies of
// services/Liste.h; a missing table is reported to the user.
#include <QString>

#include "services/Liste.h"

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
// Fills the list with the actions of the group that starts at `codice` (see
// AzioniTipoCausale) and selects the first.
void CaricaAzioniTipoCausale(QComboBox* combo, int& codice, QString& segno);
// Mandate types and good/bad classes; a missing table is reported with the
// company's contacts.
void CaricaTipiMandato(QComboBox* combo);
void CaricaBuoniCattivi(QComboBox* combo);

} // namespace vestra
