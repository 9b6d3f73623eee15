/*
 * Builds movement-copy requests from the session and the current paths, then runs them.
 * CopiaMovimentiConAvviso calls CopiaMovimentiCliente, which fills its request through
 * opzioniCopiaCorrente, so client, team and tables are read at the moment of the call.
 */
#include "core/ui/MovimentiAvvisi.h"

#include "core/Percorsi.h"
#include "core/Sessione.h"
#include "platform/ui/MsgBox.h"
#include "platform/util/Orologio.h"

namespace vestra {

OpzioniCopiaMovimenti opzioniCopiaCorrente(bool svuotaPrima, bool cointestati, int dataDa, int dataA,
                                           std::optional<int> tipoEC)
{
    const Sessione& s = sessione();
    OpzioniCopiaMovimenti o;
    o.cliente = s.glCliCodice;
    o.squadra = s.glSquadraCodice;
    o.tabMovimenti = percorsi().gsTabMovimenti;
    o.tabLavoro = s.gsTabMovLavoro;
    o.svuotaPrima = svuotaPrima;
    o.titolari = cointestati ? RegolaTitolari::Cointestati : RegolaTitolari::Intestatario;
    o.dataDa = dataDa;
    o.dataA = dataA;
    // Without a statement type filtroTipoEC keeps its default.
    if (tipoEC)
        o.filtroTipoEC = filtroTipoEC(*tipoEC);
    return o;
}

Esito CopiaMovimentiCliente(bool svuotaPrima, bool cointestati, int dataDa, int dataA, std::optional<int> tipoEC)
{
    return copiaMovimentiCliente(opzioniCopiaCorrente(svuotaPrima, cointestati, dataDa, dataA, tipoEC));
}

int DataPrimoMovimentoCliente(int tipoEC, bool ultimo)
{
    // The filter is built before the client check, so an invalid index fails even when no client
    // is current.
    const QString filtro = tipoEC < 99 ? filtroTipoEC(tipoEC) : QString();
    const Sessione& s = sessione();
    if (s.glCliCodice == 0)
        return oggiGiorno();
    return dataPrimoMovimento(s.glCliCodice, s.gfCointestazioni, percorsi().gsTabMovimenti, filtro, ultimo);
}

int CopiaMovimentiConAvviso(bool svuotaPrima, bool cointestati, int dataDa, int dataA, std::optional<int> tipoEC)
{
    const Esito e = CopiaMovimentiCliente(svuotaPrima, cointestati, dataDa, dataA, tipoEC);
    // Esito is true on success, the reverse of the number returned here.
    if (e)
        return 0;
    MsgBox(e.testo(), vbOKOnly);
    return 1;
}

} // namespace vestra
