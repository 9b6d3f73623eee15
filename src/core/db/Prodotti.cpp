/*
 * Reads one column of a product in two steps: the given code is first resolved to the key as
 * stored, then a query runs on that key. The public functions differ in the column they select and
 * in how they hand back a missing value, as empty text or as nothing.
 */
#include "core/db/Prodotti.h"

#include "core/CodiciTabelle.h"
#include "core/lookups/ErroreDati.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"

namespace vestra {

namespace {

// The stored key of the product the code names; none when no product is
// that code or the master cannot be read (ok then false).
std::optional<QString> chiaveProdotto(const QString& codice, bool* ok)
{
    if (ok)
        *ok = true;
    // TrovaCodice reports a failed read by throwing ErroreDati; it ends here as ok false.
    try {
        if (const auto r = TrovaCodice({QStringLiteral("TabProdotti"), QStringLiteral("Codice")}, codice))
            return r->chiave;
    } catch (const ErroreDati&) {
        if (ok)
            *ok = false;
    }
    return std::nullopt;
}

std::optional<QString> campoProdotto(const QString& sql, const QString& codice, bool* ok)
{
    const std::optional<QString> chiave = chiaveProdotto(codice, ok);
    if (!chiave)
        return std::nullopt;
    // The resolved key is bound, not the code as given: "12" would not equal a stored "0012".
    Snapshot s(Database::current(), sql, {*chiave});
    // The early return above leaves ok as chiaveProdotto set it; from here on the query decides.
    if (ok)
        *ok = s.ok();
    if (!s.ok() || s.isEmpty())
        return std::nullopt;
    return s.text(s.fieldNames().value(0));
}

} // namespace

QString DescrizioneProdotto(const QString& codice, bool* ok)
{
    return campoProdotto(QStringLiteral("SELECT Descrizione FROM TabProdotti WHERE Codice = ?"), codice, ok)
        .value_or(QString());
}

std::optional<QString> DescrizioneProdottoSeEsiste(const QString& codice)
{
    if (codice.trimmed().isEmpty())
        return std::nullopt;
    return campoProdotto(QStringLiteral("SELECT Descrizione FROM TabProdotti WHERE Codice = ?"), codice, nullptr);
}

QString MonetaProdotto(const QString& codice, bool* ok)
{
    return campoProdotto(QStringLiteral("SELECT Moneta FROM TabProdotti WHERE Codice = ?"), codice, ok)
        .value_or(QString());
}

} // namespace vestra
