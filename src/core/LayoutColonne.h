#pragma once
// Column widths of the list grids, kept in table LayOutCol of the main
// database: one row per grid key (field Griglia), one width field per column
// ("Col000", "Col001"...), in twips. A missing or unreadable table leaves
// every grid with its default widths and shows nothing.
//
// Simple lists may map grid columns onto stored fields through an order
// string of two-digit pairs: pair i names the field of grid column i. An
// empty order string stands for the natural order "000102...99".
//
// This is the table side; applying the widths to a grid and taking them
// from it is in core/ui/LayoutColonne.h.
#include <QMap>
#include <QString>
#include <optional>

namespace vestra {

// The 200-character natural order "00" to "99".
QString OrdineColonneNaturale();

// The field number that pair i of the order string names, or -1 when the
// pair is missing, blank or not numeric.
int CampoDaOrdine(const QString& ordine, int i);

// What LayOutCol holds for a key.
struct LarghezzeSalvate {
    int ultimoCampo = -1;       // the table's field count minus 1
    bool trovata = false;       // the key has a row
    QMap<int, int> larghezze;   // field number -> stored width (rounded); null fields are absent
};

// Nothing when the table cannot be opened.
std::optional<LarghezzeSalvate> LeggiLarghezzeSalvate(const QString& chiave);
// Writes the given field widths into the key's row (a new row for a new
// key); fields the table does not have are skipped, the others keep their
// value. False when the table cannot be opened.
bool ScriviLarghezzeSalvate(const QString& chiave, const QMap<int, int>& larghezze);
void CancellaLayoutColonne(const QString& chiave);

} // namespace vestra
