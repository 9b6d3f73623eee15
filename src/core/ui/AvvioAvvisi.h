#pragma once
// The windows' side of the start-up routines (core/startup): the same steps
// with the messages the user sees.
#include "core/startup/Avvio.h"
#include "core/startup/Impostazioni.h"

namespace vestra {

// InizializzaAvvio, then "Mancano i parametri", "File di configurazione
// inesistente" (VESTRA11PP -ERRORE) and, in trace mode, the two settings
// files found.
EsitoInizializzazione Inizializzazione(ParametriAvvio& p, const QString& rigaComando);

// LeggiPercorsi with its failure shown (VESTRA11PP -ERRORE).
EsitoImpostazioni LeggiPercorsiIni();
// CalcolaParametri with each folder that cannot be created shown, and the
// system's default printer when the settings name none.
void ImpostaParametri();
// PreparaImpostazioni with its messages shown as the two routines above do.
EsitoImpostazioni CaricaImpostazioni(bool cartelle = true);
// CreaCartelleDiLavoro with each folder that cannot be created shown.
void CreaCartelleImpostate();

} // namespace vestra
