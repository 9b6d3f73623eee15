/*
 * Looks a product code up in the lists kept in the settings, entry by entry; both settings tests
 * go through prodottoInElenco, so they share its matching rules.
 */
#include "movements/ElencoProdotti.h"

#include "core/Impostazioni.h"

namespace vestra {

bool prodottoInElenco(const QString& prodotto, const QString& elenco)
{
    const QString codice = prodotto.trimmed();
    // The text after the last "|" is an empty entry, which a blank code would match.
    if (codice.isEmpty())
        return false;
    for (const QStringView voce : QStringView(elenco).split(QLatin1Char('|'))) {
        if (voce.trimmed().compare(codice, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

bool prodottoVitaRiv(const QString& prodotto)
{
    return prodottoInElenco(prodotto, impostazioni().gsVitaRiv);
}

bool prodottoVitaRivOBancaRete(const QString& prodotto)
{
    return prodottoInElenco(prodotto, impostazioni().gsVitaRiv)
        || prodottoInElenco(prodotto, impostazioni().gsBancaRete);
}

} // namespace vestra
