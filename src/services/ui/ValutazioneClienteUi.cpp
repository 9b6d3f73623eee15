/*
 * Bundles session, path and settings values with the caller's arguments into the engine's options
 * and values the session's client with them. CalcolaTirCliente leaves a failure in the result for
 * the caller to handle; CalcolaTirClienteAvvisando runs it and also shows the text.
 */
#include "services/ui/ValutazioneClienteUi.h"

#include "core/Impostazioni.h"
#include "core/Percorsi.h"
#include "core/Sessione.h"
#include "core/lookups/ErroreDati.h"
#include "platform/ui/MsgBox.h"
#include "platform/util/Orologio.h"

namespace vestra {

OpzioniValutazione opzioniValutazioneCorrenti(int tipoEC, int segnoIniziale)
{
    OpzioniValutazione o;
    o.cliente = sessione().glCliCodice;
    o.cointestazioni = sessione().gfCointestazioni;
    // Only an exact capital "N" selects net; any other text, an empty one included, means gross.
    o.netto = sessione().gsNettoLordo == QLatin1String("N");
    o.mandatiChiusi = impostazioni().gyMandatiChiusi != 0;
    o.saldoIniOggi = sessione().gySaldoIniOggi;
    o.tabMovimenti = percorsi().gsTabMovimenti;
    o.filtroTipoEC = vestra::filtroTipoEC(tipoEC);
    o.dataA = sessione().glDataA;
    o.segnoIniziale = segnoIniziale;
    o.oggi = oggiGiorno();
    o.indici = OpzioniIndici::daGlobali();
    return o;
}

EsitoValutazione CalcolaTirCliente(int inizio, int dataValutazione, int tipoEC, int segnoIniziale)
{
    EsitoValutazione vuoto;
    // The seed sign goes back unchanged, so a caller that feeds segno into its next valuation does
    // not lose it.
    vuoto.segno = segnoIniziale;
    // This return comes before the options are built, so without a client tipoEC is not checked.
    if (sessione().glCliCodice == 0)
        return vuoto;
    // An index outside 0..15 is the caller's mistake; it fails before any
    // data is read.
    return valutaCliente(inizio, dataValutazione, opzioniValutazioneCorrenti(tipoEC, segnoIniziale));
}

EsitoValutazione CalcolaTirClienteAvvisando(int inizio, int dataValutazione, int tipoEC, int segnoIniziale)
{
    EsitoValutazione e = CalcolaTirCliente(inizio, dataValutazione, tipoEC, segnoIniziale);
    if (!e.ok)
        MsgBox(e.errore, vbOKOnly);
    return e;
}

} // namespace vestra
