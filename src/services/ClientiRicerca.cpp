/*
 * Finds clients by the start of their name. sqlRicercaNomi turns the typed text into a LIKE
 * pattern and builds the statement with its bound values; cercaClienti runs it and returns either
 * the whole list or an error with no rows. The typed text reaches the database only as bound
 * values, and their order must follow that of the placeholders.
 */
#include "services/ClientiRicerca.h"

#include "platform/db/Database.h"
#include "platform/util/Convert.h"

#include <QSqlError>
#include <QSqlQuery>
#include <cmath>

namespace vestra {

bool RigaCliente::chiuso() const
{
    return categoria == QLatin1String("ZZZZZ");
}

RicercaNomi sqlRicercaNomi(const QString& testo, bool ancheChiusi, int colonnaOrdine, int versoOrdine,
                           bool ancheNuovi)
{
    // Only the apostrophe is a wildcard (any one character); everything else
    // the user typed, "%", "_", "*", "?" and "[" included, is literal.
    QString modello;
    modello.reserve(testo.size() + 4);
    // For example D'A_1 becomes D_A\_1%: the apostrophe turns into the wildcard, the typed
    // underscore is escaped, and the last % lets the name go on. An empty text gives %, which
    // matches every name that is not null.
    for (const QChar c : testo) {
        if (c == QLatin1Char('\''))
            modello += QLatin1Char('_');
        else if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('\\'))
            modello += QLatin1Char('\\') + QString(c);
        else
            modello += c;
    }
    modello += QLatin1Char('%');

    RicercaNomi r;
    r.sql = QStringLiteral("SELECT CliCodice, CliRagsoc, CliRagsocEstesa, CliIndirizzo, CliLocalita, CliCategoria, "
                           "CliAbbinamento FROM Clienti WHERE CliRagsoc LIKE ? ESCAPE '\\' ");
    // The bounds of the literal start let the name index serve the search.
    const LikeRange intervallo = likePrefixRange(modello);
    // The two placeholders added here and the two bounds bound at the end depend on the same test;
    // one without the other would leave the counts unequal.
    if (intervallo.valid)
        r.sql += QStringLiteral("AND CliRagsoc >= ? AND CliRagsoc < ? ");
    // A null compared with <> gives null and would drop the client, hence the IS NULL test. With
    // ancheChiusi neither condition is added and ancheNuovi has no effect.
    if (!ancheChiusi && ancheNuovi)
        r.sql += QStringLiteral("AND (CliCategoria IS NULL OR CliCategoria <> 'ZZZZZ' OR NOT EXISTS (SELECT 1"
                                " FROM Cointestatari INNER JOIN Movimenti"
                                " ON Movimenti.MovMandato = Cointestatari.CoMandato"
                                " WHERE Cointestatari.CoCliente = Clienti.CliCodice)) ");
    else if (!ancheChiusi)
        r.sql += QStringLiteral("AND (CliCategoria IS NULL OR CliCategoria <> 'ZZZZZ') ");
    // Names, addresses and places sort ignoring case for every letter.
    const QString verso = versoOrdine == 1 ? QStringLiteral(" ASC") : QStringLiteral(" DESC");
    const QString nc = QStringLiteral(" COLLATE ") + QLatin1String(kNoCaseCollation);
    switch (colonnaOrdine) {
    case 1: r.sql += QStringLiteral("ORDER BY CliRagsoc") + nc + verso; break;
    case 2: r.sql += QStringLiteral("ORDER BY CliIndirizzo") + nc + verso; break;
    case 3: r.sql += QStringLiteral("ORDER BY CliLocalita") + nc + verso; break;
    case 4: r.sql += QStringLiteral("ORDER BY CliRagsocEstesa") + nc + verso; break;
    // The direction turns only the category; names within one category stay ascending.
    case 5: r.sql += QStringLiteral("ORDER BY CliCategoria") + verso + QStringLiteral(", CliRagsoc") + nc; break;
    default: r.sql += QStringLiteral("ORDER BY CliRagsoc") + nc; break;
    }
    // The pattern goes first and the bounds after it, as their placeholders stand in the
    // statement.
    r.binds << modello;
    if (intervallo.valid)
        r.binds << intervallo.from << intervallo.to;
    return r;
}

EsitoRicercaClienti cercaClienti(const QString& testo, bool ancheChiusi, int colonnaOrdine, int versoOrdine,
                                 bool ancheNuovi)
{
    const RicercaNomi r = sqlRicercaNomi(testo, ancheChiusi, colonnaOrdine, versoOrdine, ancheNuovi);
    EsitoRicercaClienti e;
    QSqlQuery q = Database::current().query(r.sql, r.binds);
    // A step can fail half way (a damaged page, a locked file): the loop
    // ends like at the last row, and only the query's error tells them apart.
    while (q.isActive() && q.next()) {
        RigaCliente c;
        c.codice = static_cast<int>(std::llround(ValoreNumerico(q.value(0))));
        c.ragsoc = q.value(1).toString();
        c.estesa = q.value(2).toString();
        c.indirizzo = q.value(3).toString();
        c.localita = q.value(4).toString();
        c.categoria = q.value(5).toString();
        c.abbinamento = static_cast<int>(std::llround(ValoreNumerico(q.value(6))));
        e.righe.append(c);
    }
    if (!q.isActive() || q.lastError().isValid()) {
        e.ok = false;
        e.errore = testoErrore(q.lastError());
        e.righe.clear();
    }
    q.finish();
    return e;
}

} // namespace vestra
