#pragma once
// The six boxes of a period (day, month, year of the start and of the end
// date) filled from the date picker's result: services/PeriodDates.h
// computes, this puts the texts in the boxes and tells a failed read.
#include "services/PeriodDates.h"

class QLineEdit;

namespace vestra {

// Where option 0 takes the current client's first movement date from
// (statement-type index -> date; a failed read raises ErroreDati).
using FontePrimoMovimento = std::function<QDate(int tipoEC)>;

// The period for boxes that hold inizio and fine, from the picker's result
// in the session (and the local INI file for the favourites); leaves
// gdtData on the date just set. tipoEC is the statement-type index handed to
// the first-movement query of option 0 (99: no filter); `fonte` is that
// query when the window shows a view of its own (a situation moved to a
// co-holder), else the movement look-up of the current client. When that
// query fails, *erroreDati receives its message and the start date stays
// empty.
EsitoDataDefault DataDefaultSessione(const DataInCampi& inizio, const DataInCampi& fine, int quale, double dataFine,
                                     int tipoEC = 99, QString* erroreDati = nullptr,
                                     const FontePrimoMovimento& fonte = {});

// Replaces where option 0 takes the current client's first movement date
// from, whatever the window; nullptr restores the default. For tests.
void ImpostaFontePrimoMovimento(FontePrimoMovimento fonte);

struct CampiPeriodo {
    QLineEdit* giornoInizio = nullptr;
    QLineEdit* meseInizio = nullptr;
    QLineEdit* annoInizio = nullptr;
    QLineEdit* giornoFine = nullptr;
    QLineEdit* meseFine = nullptr;
    QLineEdit* annoFine = nullptr;
};

// Fills the six boxes from the picker's result in the global state (and the
// local INI file for the favourites), enables or disables them, and leaves
// gdtData on the date just set. tipoEC is the statement-type index handed to
// the first-movement query of option 0 (99: no filter), `fonte` that query
// as DataDefaultSessione takes it; when it fails its message is shown and
// the start boxes stay empty.
void DataDefault(const CampiPeriodo& campi, int quale, double dataFine, int tipoEC = 99,
                 const FontePrimoMovimento& fonte = {});

} // namespace vestra
