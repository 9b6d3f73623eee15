#pragma once
// The bank remittances of a client (Distinte04, signs from DistCausali): the
// total the good/bad print shows on its "Saldo04" line.
#include <vector>

#include "core/lookups/ErroreDati.h"

namespace vestra {

struct OpzioniDistinte {
    QString codEuro = QStringLiteral("EUR");
    QString codLire = QStringLiteral("LIT");
    double lireEuro = 1936.27;
};

struct TotaleDistinte {
    Esito esito;           // a failed read: the total is 0 and the reason is here
    double totale = 0;
};

// The signed total in euro, cents rounded, of the client's remittances dated
// up to the day. Those before 01/01/2002 are summed in whole lire and
// converted once; a causal sign "+" (or blank) adds, "-" subtracts, any
// other counts nothing; a causal missing from DistCausali drops the row.
TotaleDistinte TotaleDistinteCliente(int cliente, int dataA, const OpzioniDistinte& o);

// The "Saldo04" amount: the totals of the clients (a team's members, or the
// one client) added up, then rounded to whole units. The first failure is
// reported; the failed client counts 0.
TotaleDistinte SaldoDistinte04(const std::vector<int>& clienti, int dataA, const OpzioniDistinte& o);

} // namespace vestra
