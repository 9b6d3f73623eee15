/*
 * Fills the editor's lists straight from the database, with nothing cached between calls.
 * CaricaCategorie and CaricaGruppi share leggi, which reports a failed query inside the VociLista
 * it returns, while CategorieRipartibili shows a failure only as an empty list.
 */
#include "mandates/products/ListeProdotto.h"

#include "mandates/products/TabellaGruppi.h"
#include "platform/db/Database.h"
#include "platform/util/Convert.h"

#include <QSqlQuery>

namespace vestra {

namespace {

VociLista leggi(const QString& sql, const QString& titolo, bool conDescrizione)
{
    VociLista v;
    Database& d = Database::current();
    QSqlQuery q = d.query(sql);
    if (!q.isActive()) {
        // letta() looks at the title alone, so the title must be set for the failure to be
        // noticed.
        v.titolo = titolo;
        v.errore = d.lastError();
        return v;
    }
    // Rows that cannot be read are passed over, as the list always did.
    while (q.next()) {
        QString voce = ValoreTesto(q.value(0));
        if (conDescrizione)
            voce += QStringLiteral(" - ") + ValoreTesto(q.value(1));
        v.voci << voce;
    }
    return v;
}

} // namespace

VociLista CaricaCategorie()
{
    return leggi(QStringLiteral("SELECT Codice FROM TabCategorie ORDER BY Codice"),
                 QStringLiteral("ERRORE IN APERTURA TABELLA CATEGORIE"), false);
}

VociLista CaricaGruppi(int lista)
{
    // Any value other than 1 selects TabGruppi.
    const QString suffisso = lista == 1 ? QStringLiteral("2") : QString();
    // The table name comes only from the two groupings' constants.
    return leggi(QStringLiteral("SELECT GrpCodice, GrpDescrizione FROM %1 ORDER BY GrpCodice")
                     .arg(TabellaGruppi(suffisso)),
                 QStringLiteral("ERRORE IN APERTURA TABELLA GRUPPI") + suffisso, true);
}

int CercaCategoria(const QStringList& voci, const QString& valore)
{
    return int(voci.indexOf(valore));
}

QStringList CategorieRipartibili()
{
    QStringList r;
    // In SQL a Null BuoniCattivi does not satisfy <> '9', so such a category is left out as well.
    QSqlQuery q = Database::current().query(
        QStringLiteral("SELECT Codice FROM TabCategorie WHERE BuoniCattivi <> '9' ORDER BY Codice"));
    while (q.isActive() && q.next())
        r << ValoreTesto(q.value(0));
    return r;
}

} // namespace vestra
