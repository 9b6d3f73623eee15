/*
 * Empties three dependent tables of the rows belonging to the given mandates, one DELETE per table
 * with the same condition and values.
 */
#include "core/db/RigheMandato.h"

#include "platform/db/Database.h"

namespace vestra {

bool CancellaRigheMandati(Database& d, const QString& mandati, const QVariantList& binds, QString* errore)
{
    static const struct {
        const char* tabella;
        const char* colonna;
    } righe[] = {{"MandatiPac", "PacMandato"}, {"Cedole", "CeMandato"}, {"FondiPensione", "FpMandato"}};
    for (const auto& r : righe) {
        const QString tabella = QString::fromLatin1(r.tabella);
        if (!d.hasTable(tabella))
            continue;
        // With "= ?" this reads DELETE FROM Cedole WHERE CeMandato = ?. The condition is appended
        // after arg, so a % in it is never taken for a marker.
        if (!d.exec(QStringLiteral("DELETE FROM %1 WHERE %2 ").arg(tabella, QString::fromLatin1(r.colonna)) + mandati,
                    binds)) {
            if (errore)
                *errore = d.lastError();
            return false;
        }
    }
    return true;
}

} // namespace vestra
