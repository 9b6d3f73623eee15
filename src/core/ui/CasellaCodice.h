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

} // namespace vestra
