#include "core/db/Prodotti.h"

#include "platform/db/Database.h"
#include "platform/db/Recordset.h"

namespace vestra {

namespace {
QString campoProdotto(const QString& sql, const QString& codice, bool* ok)
{
    Snapshot s(Database::current(), sql, {codice});
    if (ok)
        *ok = s.ok();
    if (s.isEmpty())
        return QString();
    return s.text(s.fieldNames().value(0));
}
} // namespace

QString DescrizioneProdotto(const QString& codice, bool* ok)
{
    return campoProdotto(QStringLiteral("SELECT Descrizione FROM TabProdotti WHERE Codice = ?"), codice, ok);
}

std::optional<QString> DescrizioneProdottoSeEsiste(const QString& codice)
{
    if (codice.trimmed().isEmpty())
        return std::nullopt;
    Snapshot s(Database::current(), QStringLiteral("SELECT Descrizione FROM TabProdotti WHERE Codice = ?"), {codice});
    if (!s.ok() || s.isEmpty())
        return std::nullopt;
    return s.text(s.fieldNames().value(0));
}

QString MonetaProdotto(const QString& codice, bool* ok)
{
    return campoProdotto(QStringLiteral("SELECT Moneta FROM TabProdotti WHERE Codice = ?"), codice, ok);
}

} // namespace vestra
