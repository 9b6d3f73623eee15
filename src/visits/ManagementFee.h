#pragma once
// The management-fee statement: every mandate of a client (or of every
// client) valued at the end of a period, the two management fees its
// product's percentages define, and the expenses of the period (a share of
// the commissions and each movement's own commission share); rows per
// mandate, per client or per product written into the print work table
// PrtCorpo, with the list's four totals.
#include <QString>
#include <QVariantList>
#include <QVector>

#include "core/lookups/ErroreDati.h"
#include "core/lookups/Indici.h"

namespace vestra {

// Null fee percentages of the products become 0, a Null expense
// percentage the default; one transaction, the default bound. Nothing is
// written when there is no Null, nor where the products cannot be written.
Esito NormalizzaPercentualiProdotti(double percCommissioni);
// The expense percentage stored for a Null one: the default, to single
// precision as the setting is kept.
inline double PercentualeSpeseNulla(double percCommissioni)
{
    return double(float(percCommissioni));
}

// The list emptied (PrtCorpo), as the window finds it when it opens.
Esito SvuotaElencoFee();

// The effective percentage of a pair (Perc1, Perc2): both above 0 gives
// Perc1 x Perc2 / 100 to 4 decimals, one above 0 that one, else Perc1.
double PercentualeEffettiva(double perc, double quota);
// The share of a movement's gross amount that counts as expenses:
// (importo / 100 x p) to 2 decimals, p from (MovPerc1, MovPerc2) as above
// (not rounded); 0 when p is not above 0.
double QuotaCommissioneMovimento(double importo, double perc1, double perc2);

struct OpzioniFee {
    int dataDa = 0;              // start day (swapped with the end when after it)
    int dataA = 0;               // end day: movements before it count
    bool perProdotto = false;    // chkMerce
    bool mandati = false;        // chkMandati
    bool chiusi = false;         // chkClose
    bool soloVP = false;         // chkSoloVP
    double percCommissioni = 0;  // default expense percentage (by product)
    QString tipoElenco;          // slot 12 ("" or "TUTT?": every category)
    int cliente = 0;             // 0 or less: every client
    QString tabMovimenti = QStringLiteral("Movimenti");
    OpzioniIndici indici;
};

struct TotaliFee {
    double saldo = 0, fee1 = 0, fee2 = 0, spese = 0;
    int righe = 0;               // rows written
};

// Empties PrtCorpo and PrtPiede and writes the rows in one transaction,
// one valuation pass (unit values and rates kept for the pass, one kept
// statement for the movements). A failure leaves PrtCorpo empty and says why.
Esito EstraiManagementFee(const OpzioniFee& o, TotaliFee& totali);

// The sort field of grid column 0..7 (the amounts and percentages by their
// numeric copies); "" for any other column (the clause in force stays).
QString CampoOrdineFee(int colonna);

// The rows of PrtCorpo ordered by the field (one of CampoOrdineFee's) then
// CCampo1 and CCampo2, all in the direction given: CCampo1..CCampo10 as
// texts, then CNumero1, CNumero3..CNumero8. ErroreDati on a failed read.
QVector<QVariantList> LeggiRigheFee(const QString& campo, bool ascendente);

// The list copied into PrtTesta in that order, for the report "EleMFee".
Esito PreparaStampaFee(const QString& campo, bool ascendente);

} // namespace vestra
