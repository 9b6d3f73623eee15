#pragma once
// The windows' side of the data routines that may fail at an open: the
// message with Retry and Cancel, and the start's database open with its
// messages and the progress shown on the waiting window.
#include <QString>
#include <functional>

#include "core/lookups/ErroreDati.h"

class QObject;

namespace vestra {

// Runs apri until it succeeds or the user gives up: each failure with a
// message is shown with Retry and Cancel ("ERRORE APERTURA TABELLA"); a
// failure without one is not shown and not tried again. True when open.
bool RiprovaApertura(const std::function<Esito()>& apri);

// Opens the main file and attaches the others; on a failure shows the step's
// message with Retry and Cancel. After Cancel every file is closed and
// statoCore().gfDbDatiAperto is false: the caller ends the program. A table
// that cannot be reached is shown and the start goes on. `aspetta` (may be
// null) receives the progress texts in its "text" property.
void ApriDataBase(QObject* aspetta);
// The pension file: attached, then its tables verified. Cancel closes every
// file and clears statoCore().gfDbDatiAperto.
void ApriDataBasePrevidenza(QObject* aspetta);

} // namespace vestra
