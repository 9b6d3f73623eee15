#pragma once
// The average-interest statement of the situation shown: the portfolio's
// gain over the period (balance less effective investment of the total
// classes) spread evenly over the days of the period, then, movement by
// movement of the work copy, the capital in force, the days until the next
// movement, the share of the gain earned in those days and that share as a
// percentage of the capital. Fills PrtTesta and PrtCorpo for the report
// "InterMed"; no widget and no message.
#include <QString>
#include <vector>

#include "core/lookups/ErroreDati.h"
#include "situation/RiepilogoSituazione.h"

namespace vestra {

inline const QString kModuloInterMed = QStringLiteral("InterMed");

// A body row: one per deposit, withdrawal or plus/minus movement, and the
// closing row of the last movement read.
struct RigaInteressiMedi {
    int data = 0;
    bool conImporti = true;     // false: a closing row whose sign is neither "+" nor "-"
    double prelievo = 0;        // CNumero1
    double versamento = 0;      // CNumero2
    double capitale = 0;        // CNumero3, after this movement
    int giorni = 0;             // CNumero4
    double quota = 0;           // CNumero5: gain of the days, two decimals
    double percentuale = 0;     // CNumero6: quota over capital, two decimals (0 on no capital)
};

struct ContestoInteressiMedi {
    QString codiceTesto, nomeTesto;        // the header's client boxes as shown
    int dataDal = 0, dataAl = 0;           // the period, both ends counted
    int dataVisita = 0;                    // 0: none
    std::vector<TotaleClasse> classi;      // the situation's total classes (saldo, investito)
    double percTotale = 0, tirTotale = 0;  // percent, two decimals
    double fattoreValuta = 1;              // amounts to the display currency
    QString tabMovimenti = QStringLiteral("MovCliente");
};

// The average daily gain: (balance - investment) in the display currency
// over the days, six decimals; 0 when the period has no day.
double GuadagnoGiornaliero(double saldo, double investito, int giorni, double fattoreValuta);

// The body rows over the copy tab (joined with TabCausali), in date and
// code order. Throws ErroreDati when the copy cannot be read.
std::vector<RigaInteressiMedi> RigheInteressiMedi(const QString& tab, double guadagno, int dataAl,
                                                  double fattoreValuta);

struct EsitoInteressiMedi {
    bool nessunaClasse = false;  // nothing to do, nothing said
    Esito esito;                 // a failed preparation: the stage's message, no report
    int righe = 0;
    double investito = 0, saldo = 0, guadagno = 0;
    int giorni = 0;
    bool ok() const { return esito.ok && !nessunaClasse; }
};

// Empties and fills PrtTesta and PrtCorpo in one transaction: on failure
// nothing is left half written.
EsitoInteressiMedi PreparaInteressiMedi(const ContestoInteressiMedi& c);

} // namespace vestra
