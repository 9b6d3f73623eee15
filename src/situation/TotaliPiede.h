#pragma once
// The category summary printed after the statement per mandate: one PrtPiede
// row per (category, group) pair of the situation, class by class, each row
// carrying the pair's figures, its class's and the whole situation's, for
// the layout "SitxCat".
#include <QString>
#include <vector>

#include "core/lookups/ErroreDati.h"
#include "situation/GrigliaSituazione.h"
#include "situation/RiepilogoSituazione.h"

namespace vestra {

class TotaliCategoria;

struct ContestoTotaliPiede {
    bool lordo = false;                 // gross view (else net)
    int pesoIEoGen = 0;                 // not 0: weights over the situation's balance
    QString percAss = QStringLiteral("I");
    int versTrasf = 0;
    double saldoSituazione = 0;         // TotaleSaldoSituazione
    double saldoInizialeSituazione = 0; // TotaleSaldoInizialeSituazione
};

struct EsitoTotaliPiede {
    Esito esito;                        // "ERRORE 1/3: ... TEMPORANEI DI STAMPA" when not ok
    int righe = 0;
    double plusMinus = 0;               // the situation's plus/minus (mdPlusMinus)
    double percTotale = 0, tirTotale = 0;
    QString report;                     // the layout of key "SitxCat"
};

// Empties PrtPiede and writes the rows (one transaction: on failure the
// table is left empty). categorie are the grid's pairs with their invested
// amount set by the summary; classi the summary's classes, whose percentage
// (on the running plus/minus of their last row) and rate are refreshed.
// Every rate is asked of tassi once per category, class and the whole.
EsitoTotaliPiede StampaTotaliPiede(const ContestoTotaliPiede& c, const std::vector<SlotCategoria>& categorie,
                                   std::vector<TotaleClasse>& classi, TotaliCategoria& tassi);

// The percentage of deviation: on the effective investment while the
// variation stays under the ceiling and the setting says so, else on the
// deposit base; 0 without a divisor. Two decimals.
double PercentualeDeviazione(double plusMinus, double investito, double base, const QString& percAss);

} // namespace vestra
