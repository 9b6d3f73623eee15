#pragma once
// Which report file a report key prints (table Moduli), and the table that
// places products in the rows and columns of the situation's workbooks.
#include <QString>

namespace vestra {

// The report file of a key, and what to tell the user when table Moduli
// could not be read (missing, or a null file name); empty otherwise.
struct ModuloStampa {
    QString file;
    QString errore;
};

// The MdFile of the key's row in Moduli, exactly as stored; key + ".rpt"
// when there is no row or the table cannot be read (then with the message
// "Tabella dei moduli non aggiornata!"). The window-side routine that shows
// the message is LeggiModuloStampa (core/ui/ModuliStampa.h).
ModuloStampa CercaModuloStampa(const QString& chiave);

// Creates TabProdExpo in the main database when it is missing; an existing
// table is left as it is. Never reports anything.
void CreaTabProdExpo();

} // namespace vestra
