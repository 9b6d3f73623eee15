/*
 * Wraps the start-up routines so that the messages in their results reach the user in boxes. Each
 * wrapper runs its routine first, shows what came back through two shared helpers or directly, and
 * passes on the outcome where the routine has one.
 */
#include "core/ui/AvvioAvvisi.h"

#include <QPrinterInfo>

#include "core/Impostazioni.h"
#include "core/Percorsi.h"
#include "platform/ui/MsgBox.h"

namespace vestra {

namespace {

void mostraParametri(const ParametriCalcolati& p)
{
    // Nothing is shown, and the printer is left as it is, when the parameters were not calculated.
    if (!p.calcolati)
        return;
    for (const QString& avviso : p.avvisi)
        MsgBox(avviso, vbOKOnly);
    if (impostazioni().gsStampante.isEmpty())
        modificaImpostazioni().gsStampante = QPrinterInfo::defaultPrinterName();
}

void mostraEsito(const RisultatoImpostazioni& r)
{
    if (r.esito != EsitoImpostazioni::Ok)
        MsgBox(r.messaggio, vbCritical, TitoloErroreAvvio());
}

} // namespace

EsitoInizializzazione Inizializzazione(ParametriAvvio& p, const QString& rigaComando)
{
    const EsitoInizializzazione esito = InizializzaAvvio(p, rigaComando);
    // Missing parameters end the call here, so neither of the later messages appears.
    if (esito == EsitoInizializzazione::MancanoParametri) {
        MsgBox(QStringLiteral("Mancano i parametri"), vbOKOnly);
        return esito;
    }
    // A failed start is only reported: the trace messages can still follow and the outcome goes
    // back unchanged.
    if (p.AvvioFallito)
        MsgBox(QStringLiteral("File di configurazione inesistente"), vbCritical, TitoloErroreAvvio());
    if (impostazioni().giModoTraccia) {
        MsgBox(QStringLiteral("file INI>") + percorsi().gsFileIni + QStringLiteral("< "), vbOKOnly);
        MsgBox(QStringLiteral("file INIsvr>") + percorsi().gsFileIniServer + QStringLiteral("< "), vbOKOnly);
    }
    return esito;
}

EsitoImpostazioni LeggiPercorsiIni()
{
    const RisultatoImpostazioni r = LeggiPercorsi();
    mostraEsito(r);
    return r.esito;
}

void ImpostaParametri()
{
    mostraParametri(CalcolaParametri());
}

EsitoImpostazioni CaricaImpostazioni(bool cartelle)
{
    const RisultatoImpostazioni r = PreparaImpostazioni(cartelle);
    mostraEsito(r);
    // Runs after a failure too; the calcolati flag decides whether there is anything to show.
    mostraParametri(r.parametri);
    return r.esito;
}

void CreaCartelleImpostate()
{
    for (const QString& avviso : CreaCartelleDiLavoro().avvisi)
        MsgBox(avviso, vbOKOnly);
}

} // namespace vestra
