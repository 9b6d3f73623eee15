#pragma once
// The comparison of a valued row (a mandate, a product group, the whole
// portfolio) with the client's stored limits, and the adjustment that moves
// a row's lower performance limit up behind a gain.
#include <QString>

#include <optional>

#include "core/lookups/ErroreDati.h"
#include "personalisation/Limiti.h"

namespace vestra {

// What the check screen's options say about the comparison; the window
// fills it from its controls and the settings.
struct OpzioniConfronto {
    int cliente = 0;
    bool tipoPerformance = true;     // false: Rendimenti (yield and variance band)
    bool conAdeguamento = false;     // "Con adeguamento": the stored adjustments widen the limits
    bool rendimentoReale = false;    // "Reale": yield and variance over the row's period
    bool scostamentoSaldo = false;   // "Analisi per Scostamento Saldo"
    double scostVarzInf = 0;         // general deviations (varmin, varmax), percent
    double scostVarzSup = 0;
    double varSaldoMin = 0;          // balance-deviation limits (sldmin, sldmax)
    double varSaldoMax = 0;
    int dataA = 0;                   // valuation day
    int dataInizio = 0;              // first day of the row's yield period
};

// The limits of one row. Every field belongs to this look-up alone: a key
// without stored limits gets zero adjustments, never the previous row's.
struct LimitiRiga {
    bool trovata = false;            // the client has a stored row under the key
    double limiteMin = 0, limiteMax = 0;
    double perfMin = 0, perfMax = 0;
    double alcMin = 0, alcMax = 0;
    double adeguaMin = 0, adeguaMax = 0;
};

// Loads the stored limits of the key and works out the limits the row's
// percentage is compared with. A database failure raises ErroreDati.
LimitiRiga ConfrontaLimiti(const OpzioniConfronto& opzioni, const QString& chiave);
// The same over the stored row already read (nothing: no stored row).
LimitiRiga ConfrontaLimiti(const OpzioniConfronto& opzioni, const std::optional<LimitiPers>& riga);

struct EsitoAdeguamento {
    bool adeguato = false;           // the lower limit was moved and the row stored
    double percentuale = 0;          // rounded to two decimals once the row qualifies
    double nuovoMinimo = 0;          // the new lower performance limit when adeguato
    double adeguaMinRiga = 0;        // what the result row shows as WkAdeguaMin
    double adeguaMaxRiga = 0;        // and as WkAdeguaMax (always 0 here)
    Esito esito;                     // a failed read or write; adeguato is then false
    int flag() const { return adeguato ? 1 : 0; }
};

// When the row's percentage lies inside its stored performance limits and
// has reached its lower adjustment (adeguaMin, from ConfrontaLimiti for the
// same key), the new lower limit is the percentage less the tolerated loss
// and the percentage is stored in PpAdegua. Reports adjusted only once the
// update is stored.
EsitoAdeguamento CalcolaAdeguamento(int cliente, const QString& chiave, double percentuale, double adeguaMin);

// Name of a product group, " " when the group is missing or has no name
// (with soloNullo, as the limits window shows it, an empty name stays
// empty and only a missing one is " "). A database failure raises ErroreDati.
QString DescrizioneGruppoPers(const QString& gruppo, bool soloNullo = false);

} // namespace vestra
