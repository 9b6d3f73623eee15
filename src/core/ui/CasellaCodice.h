#pragma once
// A code box that holds a stored row's key. An older book may hold a code
// wider than its box ("XAU " in a box three wide, "X1 " in a box two wide):
// cut to the box it would name the other twin, so the box widens to hold
// the key as it is stored, blanks included.
#include <QString>

class QLineEdit;

namespace vestra {

// Puts the key into the box as it is stored.
void MettiChiave(QLineEdit* casella, const QString& chiave);

// Puts into the box the code a record holds: its key as stored, blanks
// included, or an empty box for a blank one.
void MostraCodiceMemorizzato(QLineEdit* casella, const QString& memorizzato);

// Puts into the box the key of the row of `tabella` its text names (" WW"
// for "ww" when only that shape is stored), else the text as the table's
// rule reads it; a blank box is left alone. tabella is the caller's own
// name, never typed text.
void TieniChiaveLetta(QLineEdit* casella, const QString& tabella);

} // namespace vestra
