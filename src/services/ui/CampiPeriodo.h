#pragma once
// The six boxes of a period (day, month, year of the start and of the end
// date) filled from the date picker's result: services/PeriodDates.h
// computes, this puts the texts in the boxes and tells a failed read.
#include "services/PeriodDates.h"

class QLineEdit;

namespace vestra {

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
