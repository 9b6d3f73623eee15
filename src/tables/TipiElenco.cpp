/*
 * Keeps named sets of categories in TabTipoEC, one row for each pair of type and category, and
 * offers the categories a set still lacks. A type has no record of its own: it exists as long as a
 * row carries its name. The selectable list is TabCategorie minus what CategorieTipoElenco
 * returns, so it must be read again after rows are added or removed. Reads raise on failure and
 * writes return an Esito.
 */
#include "tables/TipiElenco.h"

#include "core/lookups/TipoCategoria.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"

#include <QSqlQuery>
#include <QSet>
#include <algorithm>

namespace vestra {

namespace {

// The position is the list kind, so the order must not change: entry 10 is "VARIAZIONE DEGLI
// INDICI", the kind that kTipoSoloNonIndici singles out.
const char* const kTitoli[] = {
    "SITUAZIONE CLIENTE PER MANDATO",
    "VISITE AI CLIENTI",
    "ELENCO CLIENTI PER VARIAZIONE SALDO",
    "SITUAZIONE ANNUALE",
    "PERSONALIZZ. PORTAF.",
    "SCOSTAMENTO SALDO",
    "CONFRONTO PLUS/MINUS PER IL PESO (parziale)",
    "CONFRONTO PLUS/MINUS PER IL PESO (totale)",
    "CONFRONTO PLUS/MINUS PER IL CONFRONTO",
    "CLASSIFICA DEL PORTAFOGLIO",
    "VARIAZIONE DEGLI INDICI",
    "SCADENZE E RATE DEI MANDATI",
    "MANAGEMENT FEE",
    "ELENCO MANDATI",
};
constexpr int kTipoSoloNonIndici = 10;

QStringList colonna(const QString& sql, const QVariantList& binds)
{
    QSqlQuery q = db().query(sql, binds);
    richiedi(q.isActive(), db().lastError());
    QStringList r;
    while (q.next())
        r << q.value(0).toString();
    return r;
}

} // namespace

QString TitoloTipoElenco(int tipo)
{
    // Both bounds are checked before indexing. With 14 titles, 13 is the last valid kind and 14
    // already gives an empty string.
    return tipo >= 0 && tipo < int(std::size(kTitoli)) ? QString::fromLatin1(kTitoli[tipo]) : QString();
}

QStringList TipiElenco()
{
    return colonna(QStringLiteral("SELECT DISTINCT Codice FROM TabTipoEC ORDER BY Codice"), {});
}

QStringList CategorieTipoElenco(const QString& tipo)
{
    // Ordering by rowid follows the order in which the rows were added, not the alphabet.
    return colonna(QStringLiteral("SELECT Categoria FROM TabTipoEC WHERE Codice = ? ORDER BY rowid"), {tipo});
}

QVector<CategoriaSelezionabile> CategorieSelezionabili(const QString& tipo, int tipoElenco, int colonnaOrdine,
                                                       bool discendente)
{
    static const char* const campi[] = {"Codice", "Codice", "Tipo", "Totale", "BuoniCattivi"};
    // Clamping keeps the index inside campi, so 0 sorts as 1 and 9 as 4. The column name put in
    // the SQL is thus one of these literals.
    const int c = std::clamp(colonnaOrdine, int(SelCodice), int(SelBuoniCattivi));
    const QString verso = discendente ? QStringLiteral(" DESC") : QStringLiteral(" ASC");
    QString ordine = QLatin1String(campi[c]) + verso;
    // The code breaks ties so that equal values keep a stable order: column 3 descending gives
    // "Totale DESC, Codice".
    if (c != SelCodice)
        ordine += QStringLiteral(", Codice");
    // The type as the category window shows it (NULL or blank: "N").
    const QString tipoCat = sqlTipoCategoria(QStringLiteral("TabCategorie.Tipo"));
    const QString dove = tipoElenco == kTipoSoloNonIndici ? QStringLiteral(" WHERE %1 = 'N'").arg(tipoCat) : QString();
    // ORDER BY Tipo refers to the alias, so rows sort by the type as shown. The filter needs the
    // qualified TabCategorie.Tipo inside tipoCat to reach the stored column.
    QSqlQuery q = db().query(QStringLiteral("SELECT Codice, %3 AS Tipo, Totale, BuoniCattivi FROM TabCategorie%1"
                                            " ORDER BY %2")
                                 .arg(dove, ordine, tipoCat));
    richiedi(q.isActive(), db().lastError());
    QSet<QString> presenti;
    // Both sides are compared in upper case, so a held "Abc" also hides "ABC" from the list.
    for (const QString& k : CategorieTipoElenco(tipo))
        presenti.insert(k.toUpper());
    QVector<CategoriaSelezionabile> r;
    while (q.next()) {
        const QString codice = q.value(0).toString();
        if (presenti.contains(codice.toUpper()))
            continue;
        r.append({codice, q.value(1).toString(), q.value(2).toString(), q.value(3).toString()});
    }
    return r;
}

Esito AggiungiCategorieTipoElenco(const QString& tipo, const QStringList& categorie)
{
    if (tipo.trimmed().isEmpty() || categorie.isEmpty())
        return Esito::riuscito();
    const QString errore = QStringLiteral("ERRORE IN AGGIUNTA CATEGORIE AL TIPO ELENCO ") + tipo;
    Transaction tr;
    if (!tr.active())
        return Esito::fallito(errore, db().lastError());
    // Leaving the loop on a refused row skips the commit, which is what keeps the addition all or
    // none. Categories already held are not filtered here; CategorieSelezionabili is what leaves
    // them out.
    for (const QString& c : categorie)
        if (!db().exec(QStringLiteral("INSERT INTO TabTipoEC (Codice, Categoria) VALUES (?, ?)"), {tipo, c}))
            return Esito::fallito(errore, db().lastError());
    if (!tr.commit())
        return Esito::fallito(errore, db().lastError());
    return Esito::riuscito();
}

Esito TogliCategoriaTipoElenco(const QString& tipo, const QString& categoria)
{
    // The pair is matched as given, and no matching row is still a success. Removing the last
    // category also makes the type vanish from TipiElenco.
    if (!db().exec(QStringLiteral("DELETE FROM TabTipoEC WHERE Codice = ? AND Categoria = ?"), {tipo, categoria}))
        return Esito::fallito(QStringLiteral("ERRORE IN ELIMINAZIONE DELLA CATEGORIA ") + categoria, db().lastError());
    return Esito::riuscito();
}

Esito EliminaTipoElenco(const QString& tipo)
{
    if (!db().exec(QStringLiteral("DELETE FROM TabTipoEC WHERE Codice = ?"), {tipo}))
        return Esito::fallito(QStringLiteral("ERRORE IN CANCELLAZIONE DEL TIPO ELENCO ") + tipo, db().lastError());
    return Esito::riuscito();
}

} // namespace vestra
