#pragma once
// A code box that holds a stored row's key. An older book may hold a code
// wider than its box ("XAU " in a box three wide, "X1 " in a box two wide):
// cut to the box it would name the other twin, so the box widens to hold
// the key as it is stored, blanks included.
#include <QString>
#include <functional>

class QLineEdit;

namespace vestra {

// Puts the key into the box as it is stored.
void MettiChiave(QLineEdit* casella, const QString& chiave);

// The row of a list of stored keys that a search box's text names: the row
// stored exactly as the text (a key a look-up handed back, beside its
// twins), else the first whose key begins with the text, else the first
// whose code, blanks aside, begins with the text trimmed (a code typed
// plain finds a row stored with a blank before it). -1: none.
int RigaDelCodice(int righe, const std::function<QString(int)>& chiave, const QString& testo);

} // namespace vestra
