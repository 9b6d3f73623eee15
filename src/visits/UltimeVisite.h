#pragma once
// The last-visits list: the work table UltVisite (work file), one row per
// client with the client's latest visits side by side (N groups of date,
// balance, % ASS, % TIR, latest first), the number of visits, a balance and
// the two stored totals of TotaliVari; the client's current balance by the
// list's own simple rule; and the order of the list by a grid column.
#include <QString>
#include <QStringList>
#include <QVector>

#include "core/lookups/ErroreDati.h"
#include "core/lookups/Indici.h"

namespace vestra {

inline constexpr int kMassimoGruppiVisite = 61;
inline const QString kErroreUltVisite = QStringLiteral("ERRORE NELLA GENERAZIONE DEL TRANSITORIO: UltVisite");
inline const QString kErroreSaldoCliente = QStringLiteral("ERRORE IN CALCOLO SALDO CLIENTE");

// The columns of UltVisite for n groups, in order.
QStringList ColonneUltVisite(int n);

// Drops and makes UltVisite again with N groups, N = the most visits of one
// client (1 to 61). The N made; *esito (when given) tells a failure (N then 1).
int CreaUltVisite(Esito* esito = nullptr);

struct OpzioniUltVisite {
    int dataDa = 0;              // period of the latest visit, both ends included
    int dataA = 0;               // also the day of the balances and totals
    bool nonVisitati = false;    // the clients without any visit
    bool chiusi = false;         // closed clients (CliCategoria "ZZZZZ") instead of open ones
    bool saldoAttuale = false;   // the balance column: current balance, else the latest visit's
    bool marriage = false;       // the current balance takes every mandate the client holds or really owns
    bool mandatiAperti = true;   // closed mandates add nothing (false: the mandates could not be read)
    bool netto = true;           // net view: the effective investment a fund valued by amount is worth
    QString tabMovimenti = QStringLiteral("Movimenti");
    OpzioniIndici indici;
};

// Empties UltVisite and writes one row per listed client (n groups); one
// transaction, one prepared insert: a failure leaves the table empty and
// says why. *clienti gets the rows written, *ultimoCliente the last client
// listed (0 none).
Esito RiempiUltVisite(int n, const OpzioniUltVisite& o, int* clienti = nullptr, int* ultimoCliente = nullptr);

// The client's balance at the day: per mandate (held in his name, or with
// marriage also as real holder; each mandate once) units to 3 decimals
// valued as the situation values them (ValoreQuote: a euro fund valued by
// amount is worth its effective investment in the view) plus the
// amount-only movements, rounded to 2;
// mandates worth 0 or less, and closed ones when mandatiAperti, add nothing.
// No exchange rate. ErroreDati on a failed read.
double SaldoAttualeCliente(int cliente, int data, const OpzioniUltVisite& o, CacheIndici& cache);

struct GruppoVisita {
    int data = 0;
    double saldo = 0, ass = 0, tir = 0;
};

struct RigaUltVisite {
    int codice = 0;
    QString nome, indirizzo, cap, localita;
    QVector<GruppoVisita> gruppi;   // n of them (none for the not-visited list)
    int numVis = 0;
    double saldoTot = 0, totaleUM = 0, totaleSC = 0;
};

// The rows of UltVisite in the order of grid column `colonna` (see
// OrdineUltVisite). ErroreDati on a failed read.
QVector<RigaUltVisite> LeggiUltVisite(int n, bool nonVisitati, int colonna, bool ascendente, int colonne);

// The value cell of a visit: the balance right-aligned in 14 characters
// (blanks when 0 or less), then % ASS and % TIR in 8 each (blanks when 0;
// a negative one is shown), "#,###,###,##0.00"; a wider number goes in whole.
QString CellaValoreVisita(const GruppoVisita& g);

// The ORDER BY clause for a sort by grid column (colonne: the grid's columns;
// ascendente for the left button) ("" for the table's own order).
QString OrdineUltVisite(int colonna, bool ascendente, int colonne, bool nonVisitati);

} // namespace vestra
