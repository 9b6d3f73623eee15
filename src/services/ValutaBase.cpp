/*
 * Stores four amounts per client and date in TotaliVari, the mode letter choosing between reading,
 * writing and deleting. The three share one seek on the index: a read accepts the nearest earlier
 * date, while a write or a deletion needs the exact one.
 */
#include "services/ValutaBase.h"

#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/util/Convert.h"

namespace vestra {

bool LeggiScriviTotaliVari(int cliente, const QString& modo, double data, double& importo1, double& importo2,
                           double& importo3, double& importo4)
{
    const bool lettura = modo == QLatin1String("R");
    if (lettura)
        importo1 = importo2 = importo3 = importo4 = 0;
    // Left before the table is opened, with the amounts untouched.
    if (!lettura && modo != QLatin1String("U") && modo != QLatin1String("D"))
        return true;
    Recordset rs(Database::current(), QStringLiteral("TotaliVari"));
    if (!rs.isOpen() || !rs.setIndex(QStringLiteral("primaria")))
        return false;
    const bool trovato = rs.seek(lettura ? QStringLiteral("<=") : QStringLiteral("="), {cliente, data});
    if (!rs.lastError().isEmpty())
        return false;
    if (lettura) {
        // The "<=" seek can stop on another client's row: with nothing for client 7 by that date,
        // it may land on the last row of client 6. The amounts then stay at zero and the read
        // still succeeds.
        if (trovato && int(ValoreNumerico(rs.field(QStringLiteral("UMCliente")))) == cliente) {
            importo1 = ValoreNumerico(rs.field(QStringLiteral("UMMonetario")));
            importo2 = ValoreNumerico(rs.field(QStringLiteral("UMTotAScad")));
            importo3 = ValoreNumerico(rs.field(QStringLiteral("UMTotale1")));
            importo4 = ValoreNumerico(rs.field(QStringLiteral("UMTotale2")));
        }
        return true;
    }
    // Deleting a row that is not there counts as success.
    if (modo == QLatin1String("D"))
        return trovato ? rs.remove() : true;
    if (!trovato) {
        rs.addNew();
        rs.setField(QStringLiteral("UMCliente"), cliente);
        rs.setField(QStringLiteral("UMData"), data);
    } else {
        rs.edit();
    }
    rs.setField(QStringLiteral("UMMonetario"), importo1);
    rs.setField(QStringLiteral("UMTotAScad"), importo2);
    rs.setField(QStringLiteral("UMTotale1"), importo3);
    rs.setField(QStringLiteral("UMTotale2"), importo4);
    return rs.update();
}

} // namespace vestra
