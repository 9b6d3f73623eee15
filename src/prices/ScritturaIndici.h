#pragma once
// What the unit-value window writes to Indici: the values typed at the date
// in hand, and the user's order of the rows (the positions kept in the
// ordering rows). Each write is one transaction: on a failure nothing is
// stored and the esito tells why.
#include <QString>
#include <QStringList>
#include <QVector>

#include "core/lookups/ErroreDati.h"
#include "core/lookups/Indici.h"

namespace vestra {

// One value to store: the product, the currency it is typed in and the
// value in that currency.
struct IndiceDaSalvare {
    QString codice;
    QString moneta;
    double valore = 0;
};

struct EsitoSalvaIndici {
    Esito esito;
    int scritti = 0;
};

// Stores each value at the day (a new row, or the row of that product and
// day changed): IndValoreMon the value, IndMoneta its currency, IndValore
// the value in euro at the day's rate, to six decimals (the value itself
// when the rate is not above 0).
EsitoSalvaIndici SalvaIndici(const QVector<IndiceDaSalvare>& valori, int giorno, const OpzioniIndici& opzioni);

// Stores the positions 1..N of the products in the order given, in their
// ordering rows; a product without one is skipped.
Esito SalvaOrdineProdotti(const QStringList& codici);

} // namespace vestra
