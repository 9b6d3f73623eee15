#pragma once
// Where a row of a code table is in use, one check per table, so that every
// road that deletes the row (its own editor, the generic code table) refuses
// it alike. Each using code is read by the rule every look-up reads a code by
// (core/CodiciTabelle), whatever shape it is stored in.
#include <QString>

namespace vestra {

// Where the row stored under `chiave` in `tabella` is used ("prodotti",
// "cambi", "indici", "clienti" for a nation, "movimenti" for a causal);
// empty when nowhere or when the table has no in-use check. A failed read
// raises ErroreDati.
QString UsoCodice(const QString& tabella, const QString& chiave);

} // namespace vestra
