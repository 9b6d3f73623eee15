#include "services/InterventiCliente.h"

#include <QSqlQuery>
#include <algorithm>

#include "core/lookups/ErroreDati.h"
#include "platform/db/Database.h"
#include "platform/util/Convert.h"

namespace vestra {

QVector<InterventoCliente> InterventiCliente(int cliente)
{
    static const QString sql = QStringLiteral(
        "SELECT t.TbaCodice, t.TbaDescrizione, t.TbaColore FROM Azioni a"
        " INNER JOIN TabAzioni t ON a.AzCodice = t.TbaCodice"
        " WHERE a.AzCliente = ? AND TRIM(COALESCE(a.AzDelete, '')) = '' ORDER BY t.TbaCodice");
    QVector<InterventoCliente> r;
    Database& d = db();
    QSqlQuery q = d.query(sql, {cliente});
    richiedi(q.isActive(), d.lastError());
    while (q.next())
        r.push_back({ValoreTesto(q.value(0)), ValoreTesto(q.value(1)), int(ValoreNumerico(q.value(2)))});
    return r;
}

int AltezzaInterventi(int n, int rowTwips, int margineUno, int margineRiga)
{
    if (n <= 0)
        return 0;
    if (n == 1)
        return rowTwips + margineUno;
    return (rowTwips + margineRiga) * std::min(n, 4);
}

} // namespace vestra
