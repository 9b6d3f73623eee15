/*
 * Counts a client's limit rows and packs that answer, with the operator, the window position and
 * the client, into one string joined by "|".
 */
#include "services/ControlloPortafoglio.h"

#include "core/lookups/ErroreDati.h"
#include "platform/db/Database.h"

namespace vestra {

bool ClienteConLimiti(int cliente)
{
    Database& d = db();
    bool ok = false;
    const QVariant n =
        d.scalar(QStringLiteral("SELECT COUNT(*) FROM PersPortafoglio WHERE PpCliente = ?"), {cliente}, &ok);
    // A failed count would read as 0, like a client without limits, so the failure is raised
    // before the number is used.
    richiedi(ok, d.lastError());
    return n.toInt() > 0;
}

std::optional<QStringList> ArgomentiControlloPortafoglio(const QString& operatore, bool conLimiti, int sinistraTwips,
                                                        int altoTwips, int cliente)
{
    if (operatore.isEmpty() || operatore.contains(QLatin1Char('|')))
        return std::nullopt;
    for (QChar c : operatore)
        if (c.isSpace())
            return std::nullopt;
    // Operator AB with limits, at 100 and 200, client 7 gives "AB|0|100|200|7".
    const QStringList campi{operatore, conLimiti ? QStringLiteral("0") : QStringLiteral("4"),
                            QString::number(sinistraTwips), QString::number(altoTwips), QString::number(cliente)};
    return QStringList{campi.join(QLatin1Char('|'))};
}

} // namespace vestra
