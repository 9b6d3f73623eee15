#pragma once
// The valuation of a personalised client into result rows: one row per
// mandate, one per product group ("   " + group code) and one for the whole
// portfolio ("   z"), each with its sums, weights, percentage and yield.
// The check screen writes them into WWkPersCli, the per-client limits
// window into WkPersPortafoglio; the two builds differ in the few points
// that OpzioniValutazionePers names.
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

#include "personalisation/CopiaLavoro.h"
#include "personalisation/RendimentoPers.h"

namespace vestra {

// One result row. Amounts in euro rounded to two decimals; percentages and
// weights in percent, rounded to two decimals.
struct RigaPers {
    QString mandato;        // WkMandato: the row key
    QString gruppo;         // WkGruppo: the mandate's group, "." on group and total rows
    QString prodotto;       // WkProdotto: product code, the group code, "."
    QString descrizione;    // WkProdDescr
    double versato = 0;     // WkVersato: the percentage base (deposits and a positive transfer balance)
    double invEff = 0;      // WkInvEff: effective investment
    double saldo = 0;       // WkSaldo: value at the valuation day
    double differenza = 0;  // WkDifferenza
    std::optional<double> pesoInvEff;   // WkPesoInvEff (not written on the check's total row)
    std::optional<double> pesoSaldo;    // WkPesoSaldo (likewise)
    double diffPerc = 0;    // WkDiffPerc: the percentage compared with the limits
    double tirx = 0;        // WkTirx: the annual yield
    std::optional<QString> colore;      // WkColore: colour number, "N"-prefixed when inside its limits
    std::optional<QString> sfondo;      // WkSfondo: background of a mandate row (check only)
    // Limits the row is compared with (check) or that it carries (limits window).
    double adeguaMin = 0, adeguaMax = 0;
    double percPrfMin = 0, percPrfMax = 0;
    double percAlcMin = 0, percAlcMax = 0;
    std::optional<double> varSaldMin, varSaldMax;   // check's mandate rows only
    double rendim = 0, varian = 0, varInf = 0, varSup = 0;   // limits window only

    // Not stored: the row's percentage by the divisor rule (never the yield).
    double percentuale = 0;
    // Not stored: the young-mandate flag of a mandate row.
    bool giovane = false;
};

// Where the two builds differ.
struct OpzioniValutazionePers {
    int dataA = 0;                   // valuation day
    bool netto = true;               // net view ("N"), else gross
    bool percSuInvestito = true;     // divisor "I" (else "V")
    QString codEuro = QStringLiteral("EUR");
    QString tabLavoro = QStringLiteral("MovCkPersCli");   // the client's work copy
    // The check screen's mandate pass.
    bool cedole = false;             // coupons of the period added back to the balance
    bool vediChiusi = false;         // every mandate keeps a row
    int giorniGiovane = 30;
    QString coloreGiovane = QStringLiteral("16777215");
    // The limits window's mandate pass: plus/minus amounts come from the two
    // causals (units moved by every type, no coupons) and a mandate's yield
    // is solved only when solveTirMandato is set.
    bool editorLimiti = false;
    QString cauPlus = QStringLiteral("PM+");
    QString cauMinus = QStringLiteral("PM-");
    bool solveTirMandato = true;
};

// A product group met in the row pass, in order of first appearance.
struct GruppoPers {
    QString codice;
    double invEff = 0, versato = 0, saldo = 0;
    QString colore = QStringLiteral("0");
};

// The mandate pass: every mandate of the work copy (products of class above
// "0") that holds units or a positive plus/minus sum and whose balance is
// above 0 (or every one, with vediChiusi) gives a row with its valuation
// fields and its yield in both diffPerc and tirx; the others are dropped.
// The balance is the situation's: units at the unit value (by amount, the
// effective investment, for a euro product at exactly 1) plus the plus/minus
// sum, all of it converted at the day's rate when there is one. Totals are sums of the rounded
// mandate values. The flows live in stato (the solver's direction carries
// over). A database failure raises ErroreDati.
struct MandatiPers {
    QVector<RigaPers> righe;         // in the order of the work copy: group, mandate
    double totInvEff = 0, totVersato = 0, totSaldo = 0;
    QStringList messaggi;            // "MANDATO <code>: OLTRE IL 100%" of a failed yield, in order
    bool conMovimenti = false;       // the movement query had rows
};
MandatiPers ValutaMandatiPers(const OpzioniValutazionePers& opzioni, FlussiRendimento& stato);
// The same over movements already read (LeggiCopiaLavoro of the work table).
MandatiPers ValutaMandatiPers(const OpzioniValutazionePers& opzioni, const QVector<MovimentoCopia>& movimenti,
                              AnagraficheCopia& anagrafiche, FlussiRendimento& stato);

// Percentage of a row: on the effective investment when the divisor is "I"
// and that percentage stays below the ceiling (PercMax), else on the
// percentage base; 0 for a zero divisor.
double PercentualeRigaPers(double differenza, double investito, double versato, bool suInvestito);

// The row pass, valuation half: in key order, colour of the group
// (ColoriGrp), group sums, weights and the row's percentage (kept in
// percentuale; diffPerc takes it unless percentualeDaRendimento). Returns
// the groups in order of first appearance. A database failure raises
// ErroreDati.
QVector<GruppoPers> PassaRighePers(QVector<RigaPers>& righe, double totInvEff, double totSaldo,
                                   bool percSuInvestito, bool percentualeDaRendimento);

// Writes the check rows into the table (WWkPersCli layout), replacing what
// is there. A database failure raises ErroreDati.
void ScriviRighePers(const QString& tabella, const QVector<RigaPers>& righe);

} // namespace vestra
