#pragma once
// What the unit-value window puts right in Indici each time it opens: an
// ordering row for every product of its kind that has no row in Indici at
// all (so that the window lists it, last), and no value typed by hand for a
// product that is not a security.
#include <QString>
#include <vector>

#include "core/lookups/ErroreDati.h"

namespace vestra {

// An ordering row the opening adds: the code it is stored under and its
// currency.
struct RigaOrdineMancante {
    QString codice;
    QString moneta;
};

// The ordering rows the opening by `chiamante` adds, each once, in the order
// they are written: one for every product of the opener's kind (not
// "svincolato") with no row in Indici at all, under its code (a 13-character
// code ending in "b" or "z" under its first twelve), in the product's
// currency (blank: codEuro), at the position of a product not placed yet;
// none for a code that has its ordering row already. The writer below writes
// these; where Indici cannot be written the window lists them as if
// written. Raises ErroreDati.
std::vector<RigaOrdineMancante> RigheOrdineMancanti(int chiamante, const QString& codEuro);

struct EsitoRigheOrdine {
    Esito esito;
    int aggiunte = 0;     // ordering rows written
    int cancellati = 0;   // values typed by hand removed
};

// chiamante: the window's opener (11: the securities, any other code: the
// ordinary products). Both steps run in one transaction: on a failure
// nothing is written and the esito tells why. Nothing is written when
// neither step has anything to do, nor where Indici cannot be written.
EsitoRigheOrdine PreparaRigheOrdine(int chiamante, const QString& codEuro);

} // namespace vestra
