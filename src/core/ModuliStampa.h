#pragma once
// Which report file a report key prints (table Moduli), and the table that
// places products in the rows and columns of the situation's workbooks.
#include <QString>

namespace vestra {

// The report file for a key: the MdFile of its row in Moduli, exactly as
// stored; key + ".rpt" when there is no row. A table that cannot be read
// (missing, or a null file name) is told to the user and gives key + ".rpt".
QString LeggiModuloStampa(const QString& chiave);

// Creates TabProdExpo in the main database when it is missing; an existing
// table is left as it is. Never reports anything.
void CreaTabProdExpo();

} // namespace vestra
