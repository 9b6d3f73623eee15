#pragma once
// The program's state for the run, read and written on the user-interface
// thread only, split by what it holds:
//   Impostazioni  settings read at start-up, read-only afterwards
//   Percorsi      settings files, folders, operator, database paths
//   Sessione      the client, date and period the user is working on
//   StatoCore     look-up hand-over and open flags of the core routines
// and, in the folders that own it, the state of the windows
// (core/ui/StatoFinestre.h) and of the shared services
// (services/StatoServizi.h). Engines take their inputs as arguments or an
// options struct; results travel as return values.
//
// Types follow what the values hold: 16-bit and 32-bit whole numbers and
// bytes are int, Booleans are bool, amounts are double. Dates are day
// numbers counted from 30/12/1899 (platform/util/DayNumber.h).
#include "core/Impostazioni.h"
#include "core/Percorsi.h"
#include "core/Sessione.h"
#include "core/StatoCore.h"

#include <functional>

namespace vestra {

// Back to a fresh run's values (tests and a new start-up), including the
// state of the folders that registered their own.
void resetGlobals();
// A state kept elsewhere registers how it goes back to a fresh run's values.
void registraAzzeramento(std::function<void()> azzera);

} // namespace vestra
