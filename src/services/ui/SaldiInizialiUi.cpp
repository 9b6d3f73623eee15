/*
 * Gathers the current session, path and settings values into one options object and hands it to
 * the opening-row routines, so callers pass only dates, statement type and flags. The options are
 * read afresh at each call, so a change of client or work table takes effect at the next one. The
 * two wrappers return the outcome without showing anything; SegnalaErroreSaldiIniziali turns it
 * into a message box.
 */
#include "services/ui/SaldiInizialiUi.h"

#include <QCoreApplication>

#include "core/Impostazioni.h"
#include "core/Percorsi.h"
#include "core/Sessione.h"
#include "platform/ui/MsgBox.h"

namespace vestra {

OpzioniSaldiIniziali opzioniSaldiInizialiCorrenti()
{
    OpzioniSaldiIniziali o;
    o.cliente = sessione().glCliCodice;
    o.squadra = sessione().glSquadraCodice;
    o.tabMovimenti = percorsi().gsTabMovimenti;
    o.tabLavoro = sessione().gsTabMovLavoro;
    o.saldoIniOggi = sessione().gySaldoIniOggi;
    o.codEuro = impostazioni().gsCodEuro;
    o.cauSaldoIni = impostazioni().gsCauSaldoIniPiu;
    o.cauPlus = impostazioni().gsCauPlus;
    o.cauMinus = impostazioni().gsCauMinus;
    o.plusMinusUnica = impostazioni().gfPlusMinusUnica;
    o.cauSaldoIniMeno = impostazioni().gsCauSaldoIniMeno;
    return o;
}

EsitoSaldiIniziali CreaSaldiIniziali(bool cointestati, int dataInizio, int dataFine, int tipoEC, bool cedole)
{
    return creaSaldiIniziali(opzioniSaldiInizialiCorrenti(), cointestati, dataInizio, dataFine, tipoEC, cedole);
}

EsitoSaldiIniziali PreparaMovimentiLavoro(bool svuota, bool cointestati, int dataInizio, int dataFine, int tipoEC,
                                          bool cedole)
{
    return preparaMovimentiLavoro(opzioniSaldiInizialiCorrenti(), svuota, cointestati, dataInizio, dataFine, tipoEC,
                                  cedole);
}

bool SegnalaErroreSaldiIniziali(const EsitoSaldiIniziali& esito)
{
    using E = EsitoSaldiIniziali::Errore;
    // A kind added to the enum needs its own case: without one the function would return true with
    // no message shown.
    switch (esito.errore) {
    case E::Nessuno:
        return false;
    case E::Copia:
        MsgBox(esito.messaggio, vbOKOnly);
        break;
    case E::Apertura:
        MsgBox(esito.messaggio, vbExclamation);
        break;
    case E::Aggiornamento:
        // Only this kind sets a title, the application name in capitals followed by " -ERRORE".
        MsgBox(esito.messaggio, vbExclamation,
               QCoreApplication::applicationName().toUpper() + QStringLiteral(" -ERRORE"));
        break;
    }
    return true;
}

} // namespace vestra
