/*
 * Reads the causal codes, the movements table and the unit-value rules from the settings at each
 * call, so a changed setting reaches the next request; client, period and view are the caller's to
 * fill.
 */
#include "pensions/ui/OpzioniPensioni.h"

#include "core/Impostazioni.h"
#include "core/Percorsi.h"

namespace vestra {

OpzioniMovimentiPensione opzioniMovimentiPensioneCorrenti()
{
    OpzioniMovimentiPensione o;
    o.tabMovimenti = percorsi().gsTabMovimenti;
    o.codEuro = impostazioni().gsCodEuro;
    o.cauSaldoIniPiu = impostazioni().gsCauSaldoIniPiu;
    o.cauSaldoIniMeno = impostazioni().gsCauSaldoIniMeno;
    return o;
}

OpzioniFondi opzioniFondiCorrenti()
{
    OpzioniFondi o;
    o.cauSaldoIniPiu = impostazioni().gsCauSaldoIniPiu;
    o.cauSaldoIniMeno = impostazioni().gsCauSaldoIniMeno;
    o.indici = OpzioniIndici::daGlobali();
    return o;
}

} // namespace vestra
