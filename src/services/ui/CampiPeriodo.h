#pragma once
// The six boxes of a period (day, month, year of the start and of the end
// date) filled from the date picker's result: services/PeriodDates.h
// computes, this puts the texts in the boxes and tells a failed read.
#include "services/PeriodDates.h"

class QLineEdit;

namespace vestra {

// The period for boxes that hold inizio and fine, from the picker's result
// in the session (and the local INI file for the favourites); leaves
// gdtData on the date just set. tipoEC is the statement-type index handed to
// the first-movement query of option 0 (99: no filter). When that query
// fails, *erroreDati receives its message and the start date stays empty.
EsitoDataDefault DataDefaultSessione(const DataInCampi& inizio, const DataInCampi& fine, int quale, double dataFine,
                                     int tipoEC = 99, QString* erroreDati = nullptr);

// Replaces where option 0 takes the current client's first movement date
// from (statement-type index -> date); by default the movement look-up of
// the current client. For tests; nullptr restores the default.
using FontePrimoMovimento = std::function<QDate(int tipoEC)>;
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
// the first-movement query of option 0 (99: no filter); when that query
// fails its message is shown and the start boxes stay empty.
void DataDefault(const CampiPeriodo& campi, int quale, double dataFine, int tipoEC = 99);

} // namespace vestra
