/*
 * Lists a client's active interventions by matching the codes stored in Azioni to rows of
 * TabAzioni. InterventiCliente collects the codes, resolves each through ChiaveIntervento, sorts
 * the keys and then reads description and colour. AltezzaInterventi turns the number of rows into
 * a list height without touching the database.
 */
#include "services/InterventiCliente.h"

#include <QSqlQuery>
#include <QStringList>
#include <algorithm>

#include "core/CodiciTabelle.h"
#include "core/lookups/ErroreDati.h"
#include "platform/db/Database.h"
#include "platform/util/Convert.h"

namespace vestra {

std::optional<QString> ChiaveIntervento(const QString& codice)
{
    if (codice.trimmed().isEmpty())
        return std::nullopt;
    const std::optional<CodiceMemorizzato> r = TrovaCodice({QStringLiteral("TabAzioni"), QStringLiteral("TbaCodice")}, codice);
    return r ? std::optional<QString>(r->chiave) : std::nullopt;
}

QVector<InterventoCliente> InterventiCliente(int cliente)
{
    Database& d = db();
    QStringList chiavi;
    {
        // A null or blank AzDelete counts as not deleted.
        QSqlQuery q = d.query(QStringLiteral("SELECT AzCodice FROM Azioni"
                                             " WHERE AzCliente = ? AND TRIM(COALESCE(AzDelete, '')) = ''"),
                              {cliente});
        richiedi(q.isActive(), d.lastError());
        QStringList codici;
        while (q.next())
            codici << ValoreTesto(q.value(0));
        // The codes are all read and the query is finished before ChiaveIntervento starts its own
        // look-ups.
        q.finish();
        for (const QString& c : std::as_const(codici))
            if (const std::optional<QString> k = ChiaveIntervento(c))
                chiavi << *k;
    }
    // Sorting the resolved keys, not the codes as stored, brings different shapes of one code
    // together. Duplicates are kept.
    std::sort(chiavi.begin(), chiavi.end());
    QVector<InterventoCliente> r;
    for (const QString& k : std::as_const(chiavi)) {
        QSqlQuery q = d.query(QStringLiteral("SELECT TbaCodice, TbaDescrizione, TbaColore FROM TabAzioni"
                                             " WHERE TbaCodice = ? LIMIT 1"),
                              {k});
        richiedi(q.isActive(), d.lastError());
        if (q.next())
            r.push_back({ValoreTesto(q.value(0)), ValoreTesto(q.value(1)), int(ValoreNumerico(q.value(2)))});
    }
    return r;
}

int AltezzaInterventi(int n, int rowTwips, int margineUno, int margineRiga)
{
    if (n <= 0)
        return 0;
    if (n == 1)
        return rowTwips + margineUno;
    // Rows of 240 twips with the default margins: one row gives 260, two give 500, six give 1000,
    // the same as four.
    return (rowTwips + margineRiga) * std::min(n, 4);
}

} // namespace vestra
