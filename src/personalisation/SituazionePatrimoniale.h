#pragma once
// The asset situation of one client over a period: from the client's
// movement copy (the period's movements and the opening rows), one row per
// mandate that still holds units, with its first figures of the period
// beside today's, each amount also as a share of its column total, and the
// initial, invested and current totals. The texts of the rows are those the
// grid shows and the print reads.
#include <QString>
#include <QVector>
#include <array>

#include "core/lookups/ErroreDati.h"
#include "core/lookups/Indici.h"

namespace vestra {

struct OpzioniSituazione {
    int cliente = 0;
    QString tabLavoro = QStringLiteral("MovPersCli");   // the client's movement copy
    int oggi = 0;               // day of the current unit values and rates
    int decimaliIndici = 2;     // decimals of the two unit-value columns
    bool netto = true;          // net view: what a fund valued by amount is worth
    OpzioniIndici indici;
};

enum ColonnaSituazione : int {
    ColSitPrg = 0,
    ColSitMandato,
    ColSitGruppo,
    ColSitProdotto,
    ColSitPercIniz,
    ColSitPercAtt,
    ColSitImportoIniz,
    ColSitQuoteIniz,
    ColSitImportoAtt,
    ColSitQuoteAtt,
    ColSitIndiceIniz,
    ColSitIndiceAtt,
    NumColonneSituazione
};

struct RigaPatrimonio {
    std::array<QString, NumColonneSituazione> testo;
    double importoIniziale = 0;
    double valoreAttuale = 0;     // in euro, not rounded
};

struct SituazionePatrimoniale {
    QVector<RigaPatrimonio> righe;
    int mandati = 0;
    double totaleIniziale = 0;
    double totaleInvestito = 0;
    double totaleAttuale = 0;
    bool vuota = true;            // the copy held no movement of the client
    // The status bar's five texts: mandates, initial, invested, current
    // total, profit.
    std::array<QString, 5> pannelli() const;
};

// The grid's headings.
QString intestazioneSituazione(int colonna);

// Computes the situation from the copy. Throws ErroreDati.
SituazionePatrimoniale CalcolaSituazionePatrimoniale(const OpzioniSituazione& opzioni);

// Fills the print work tables (PrtTesta, PrtCorpo, PrtPiede) for report
// "PersCli" in one transaction. On failure the tables are as before and the
// message names the step: "ERRORE 1: PULIZIA TEMPORANEI DI STAMPA" or
// "ERRORE 3: AGGIORNAMENTO TEMPORANEI DI STAMPA".
Esito ScriviStampaSituazione(const QString& codice, const QString& nome, const SituazionePatrimoniale& s);

} // namespace vestra
