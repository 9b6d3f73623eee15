#pragma once
// Unit value of a product at a date, exchange rate of a currency at a date,
// and the latest day holding unit values. These run for every mandate of
// every valuation: statements are prepared once per connection, and a
// valuation pass may keep the product facts in a ProdottiCache.
//
// Conventions of table Indici: a row dated 31/12/2199 is the value typed by
// hand and wins over every dated row; rows dated 01/01/1900 or earlier are
// the ordering rows of the unit-value window and are never a unit value; a
// stored value of 0 is bad data, deleted when met. Database failures raise
// ErroreDati.
#include "platform/util/Orologio.h"
#include <QHash>
#include <QString>
#include <optional>

namespace vestra {

// What a valuation needs to know of a product before looking at Indici.
struct FattiProdotto {
    bool presente = false;   // found in TabProdotti
    QString moneta;          // its currency (valid when presente)
    bool senzaIndici = false;// NoIndici = 1 or a category of Tipo "S": value 1
};

// Product facts kept for one run (one valuation of a client or of a book):
// the master rarely changes while a valuation runs, and re-reading it per
// mandate doubles the cost of each look-up.
class ProdottiCache
{
public:
    const FattiProdotto& fatti(const QString& codice);
    void clear() { m_.clear(); }

private:
    QHash<QString, FattiProdotto> m_;
};

// Reads the facts of a product (no cache).
FattiProdotto leggiFattiProdotto(const QString& codice);

// Unit value in the product's own currency at the day. Sets gdValoreIndice
// (euro value of the row used), gsMonetaIndice and glDataIndice.
double ValoreIndiceProdotto(const QString& prodotto, int data, ProdottiCache* cache = nullptr);
// The value typed by hand (row dated 31/12/2199), 0 when there is none.
double IndiceEsatto(const QString& prodotto);
// The first dated value after the day, 999999 when there is none.
double IndiceSuccessivo(const QString& prodotto, int data);
// Latest day with unit values on or before the day, whatever the product
// (the ordering rows count); nothing when Indici holds no such row.
std::optional<int> UltimaDataIndici(int data);
// Latest day with unit values by the rule of setting UltIndOggi.
int UltimoIndiceCliente(int data);

// Units of the currency per euro at the date. Sets glCambioTrovato (99999
// when no rate row was used).
double CambioAllaData(const QString& moneta, double data);

} // namespace vestra
