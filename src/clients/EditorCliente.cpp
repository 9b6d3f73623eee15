#include "clients/EditorCliente.h"

#include <QSqlQuery>
#include <cmath>

#include "core/db/Connessioni.h"
#include "platform/db/Database.h"
#include "platform/util/DayNumber.h"
#include "platform/util/SubRoutines.h"

namespace vestra {

QStringList CodiciInterventiCliente(int codice)
{
    QStringList codici;
    QSqlQuery q = gdbVisite().query(QStringLiteral("SELECT AzCodice FROM Azioni WHERE AzCliente = ? AND AzDelete < 'S'"),
                                    {codice});
    while (q.isActive() && q.next())
        codici << q.value(0).toString();
    return codici;
}

QString DescrizioneCodiceCliente(int tabella, const QString& codice)
{
    if (tabella < 0 || tabella > 3 || codice.trimmed().isEmpty())
        return QString();
    // The table name comes from the fixed list above, never from input.
    QSqlQuery q = gdbDati().query(QStringLiteral("SELECT Descrizione FROM ") + TabelleCodiciCliente()[size_t(tabella)]
                                      + QStringLiteral(" WHERE Codice = ?"),
                                  {codice.trimmed()});
    if (q.isActive() && q.next())
        return q.value(0).toString();
    return QString();
}

std::array<QString, 3> CaselleDaGiorno(double giorno)
{
    if (std::round(giorno) < 1)
        return {};
    return {GiornoDueCifre(giorno), MeseDueCifre(giorno), AnnoQuattroCifre(giorno)};
}

} // namespace vestra
