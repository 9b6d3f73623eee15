#include "core/ui/MovimentiAvvisi.h"

#include "core/lookups/MovimentiCliente.h"
#include "platform/ui/MsgBox.h"

namespace vestra {

int CopiaMovimentiConAvviso(bool svuotaPrima, bool cointestati, int dataDa, int dataA, std::optional<int> tipoEC)
{
    const Esito e = CopiaMovimentiCliente(svuotaPrima, cointestati, dataDa, dataA, tipoEC);
    if (e)
        return 0;
    MsgBox(e.testo(), vbOKOnly);
    return 1;
}

} // namespace vestra
