/*
 * Builds the portfolio engine's options in one pass: the caller's client, period and switches are
 * copied as given, the rest is read from session, settings and paths at the moment of the call, so
 * later changes there need a new call.
 */
#include "personalisation/ui/OpzioniPersCorrenti.h"

#include "core/Impostazioni.h"
#include "core/Percorsi.h"
#include "core/Sessione.h"
#include "services/ui/SaldiInizialiUi.h"

namespace vestra {

OpzioniPortafoglioPers opzioniPortafoglioPersCorrenti(int cliente, int dataDa, int dataA, bool netto,
                                                      bool percSuInvestito)
{
    OpzioniPortafoglioPers o;
    o.cliente = cliente;
    o.dataDa = dataDa;
    o.dataA = dataA;
    o.netto = netto;
    o.percSuInvestito = percSuInvestito;
    o.cointestati = sessione().gfCointestazioni;
    // Only type 0 sets this; any other type gives false.
    o.tipoPerformance = impostazioni().gyTipoPersonalizzazione == 0;
    // The situation screens' choice: gross unless unset or "N".
    o.lordoGruppo = !sessione().gsNettoLordo.isEmpty() && !sessione().gsNettoLordo.startsWith(QLatin1Char('N'));
    o.codEuro = impostazioni().gsCodEuro;
    o.tabMovimenti = percorsi().gsTabMovimenti;
    o.cauPlus = impostazioni().gsCauPlus;
    o.cauMinus = impostazioni().gsCauMinus;
    o.saldi = opzioniSaldiInizialiCorrenti();
    return o;
}

} // namespace vestra
