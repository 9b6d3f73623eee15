#pragma once
// The one way the program ends (apart from the immediate ends of start-up):
// records the main frame's placement, warns when the reminder program is
// still running, closes the report engine and the databases, records the
// program's location, last run and version, and ends the process at once,
// without running any window's close handler. It asks no confirmation.
#include "core/FineProgramma.h"

namespace vestra {

void FineProgramma();

} // namespace vestra
