#pragma once
// The optional external programs started from a window: the hourglass
// while the program starts, and the message when it cannot be found.
#include "core/shell/ModuliOpzionali.h"

namespace vestra {

// Starts, or brings forward, the optional program of that name on behalf of
// the program itself (caller "BASE"), with the hourglass meanwhile; a
// program that cannot be started is told ("<path>  NON TROVATO").
void LanciaModuloOpzionale(const QString& nome);

} // namespace vestra
