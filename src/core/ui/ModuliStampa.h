#pragma once
// The report file of a key for a window: a table Moduli that cannot be read
// is told to the user.
#include "core/ModuliStampa.h"

namespace vestra {

// The report file for a key (see CercaModuloStampa); when table Moduli
// cannot be read, "Tabella dei moduli non aggiornata!" is shown and the
// result is key + ".rpt".
QString LeggiModuloStampa(const QString& chiave);

} // namespace vestra
