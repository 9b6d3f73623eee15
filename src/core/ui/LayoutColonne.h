#pragma once
// Column widths of the list grids applied to and taken from the grids
// (the table side is core/LayoutColonne.h).
#include "core/LayoutColonne.h"

#include <QString>

namespace vestra {

class Griglia;

// Applies the stored widths (at least 80 twips) to the grid's columns. A
// non-empty order string sets the count to half its length minus one
// (rounded to even); an empty one becomes the natural order. count 0 means
// every column of the grid.
void LeggiLayoutColonne(Griglia* griglia, const QString& chiave, QString& ordine, int& conteggio);
// Stores the widths of the visible columns (at least 80 twips); a hidden
// column leaves its field as it was. An empty order string becomes the
// natural order; the count is not derived from the string here.
void SalvaLayoutColonne(Griglia* griglia, const QString& chiave, QString& ordine, int& conteggio);
// True when the last press was on the grid's top-left corner (glGrigliaA and
// glGrigliaB) and the user confirms going back to the original widths.
bool RipristinaColonne(Griglia* griglia);

// Data grids: field i belongs to column i; widths above 0 are applied to the
// columns the user may resize; saving stores every column's whole width.
void LeggiLayoutGriglia(Griglia* griglia, const QString& chiave);
void SalvaLayoutGriglia(Griglia* griglia, const QString& chiave);

} // namespace vestra
