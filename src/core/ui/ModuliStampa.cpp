/*
 * Looks the key up through CercaModuloStampa, shows its error text if there is one, and returns
 * the file either way.
 */
#include "core/ui/ModuliStampa.h"

#include "platform/ui/MsgBox.h"

namespace vestra {

QString LeggiModuloStampa(const QString& chiave)
{
    const ModuloStampa modulo = CercaModuloStampa(chiave);
    if (!modulo.errore.isEmpty())
        MsgBox(modulo.errore, vbOKOnly);
    return modulo.file;
}

} // namespace vestra
