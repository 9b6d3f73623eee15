#pragma once
// What the unit-value window puts right in Indici each time it opens: an
// ordering row for every product of its kind that has no row in Indici at
// all (so that the window lists it, last), and no value typed by hand for a
// product that is not a security.
#include <QString>

#include "core/lookups/ErroreDati.h"

namespace vestra {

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
