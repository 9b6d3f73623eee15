#pragma once
// Single figures of a mandate or a product that the balances export puts in
// its per-product lines, read from the stored movements (not the client's
// work copy). They write nothing. Database failures raise ErroreDati.
#include <QString>

#include "core/lookups/ErroreDati.h"
#include "core/lookups/Indici.h"

namespace vestra {

struct OpzioniFigure {
    QString tabMovimenti = QStringLiteral("Movimenti");
    int dataA = 0;                 // end of the period: movements strictly before it count
    bool lordo = false;            // gross view (else net)
    bool cmMovPos = false;         // average cost on the units bought (setting cmmovpos)
    int cliente = 0;
    bool cointestati = false;      // joint holdings count (chkMarry)
    // Above 0: the mandates of that team's copy (the situation moved to a
    // co-holder: core/lookups/MovimentiCliente.h, mandatiSquadra, with
    // cointestati as its joint holdings) instead of the client's holder
    // rows, so that the figures follow the mandates the view lists.
    int squadra = 0;
    int dataPrimoMovimento = 0;    // the client's (the view's) first movement, whole day
    OpzioniIndici indici;
};

// Average unit cost of a mandate, "#0.000": the investment (or, with
// cmMovPos, what came in) over the units held before the end date. Every
// movement counts, two equal instalments included.
QString CostoMedioMandato(const QString& mandato, const OpzioniFigure& o);

// The client's effective investment in a product before the end date,
// "#0.00", over every mandate he holds a row of (with squadra, over the
// team's mandates). Each movement once, however many rows name him.
QString InvestitoProdotto(const QString& prodotto, const OpzioniFigure& o);

// Value in euro, to the cent, of the units of the product that the client's
// movements of his first movement day bought or sold: units times the unit
// value of that day, divided by the currency's rate of that day when there
// is one. Each movement once, however many holder rows its mandate has.
double ValoreInizialeProdotto(const QString& prodotto, const OpzioniFigure& o);

} // namespace vestra
