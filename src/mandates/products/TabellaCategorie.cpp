#include "mandates/products/TabellaCategorie.h"

#include "core/CodiciTabelle.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"

#include <QSqlQuery>

namespace vestra {

namespace {

const QString kErroreScrittura = QStringLiteral("Errore in scrittura: operazione impossibile");
const QString kTabella = QStringLiteral("TabCategorie");
const QString kColonna = QStringLiteral("Codice");

QString testo(const QVariant& v)
{
    return v.isNull() ? QString() : v.toString();
}

// The field of each list column, as the ORDER BY names it.
const char* const kCampi[NumeroColonneCategorie] = {"Codice", "BuoniCattivi", "Totale", "Tipo", "Colore"};
// The columns the editor writes, in the order of SalvaCategoria's values.
const char* const kCampiScritti[] = {"Totale", "Tipo", "BuoniCattivi", "Colore"};

} // namespace

std::optional<QString> CercaCodiceCategoria(const QString& testoCercato)
{
    // The code itself first, in whichever shape it is stored.
    if (auto chiave = ChiaveCodice(kTabella, kColonna, testoCercato))
        return chiave;
    const QString testoCercatoPulito = testoCercato.trimmed();
    bool ok = false;
    const QVariant v = db().scalar(
        QStringLiteral("SELECT Codice FROM TabCategorie WHERE Codice >= ? ORDER BY Codice LIMIT 1"), {testoCercatoPulito}, &ok);
    richiedi(ok, db().lastError());
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    const QString codice = v.toString();
    if (!codice.startsWith(testoCercatoPulito, Qt::CaseInsensitive))
        return std::nullopt;
    return codice;
}

std::optional<RecordCategoria> LeggiCategoria(const QString& codice)
{
    QSqlQuery q = db().query(
        QStringLiteral("SELECT Codice, Totale, Tipo, BuoniCattivi, Colore FROM TabCategorie WHERE ")
            + CondizioneCodice(kColonna) + OrdineCodice(kColonna) + QStringLiteral(" LIMIT 1"),
        {codice, codice});
    richiedi(q.isActive(), db().lastError());
    if (!q.next())
        return std::nullopt;
    RecordCategoria r;
    r.codice = testo(q.value(0));
    r.totale = testo(q.value(1)).trimmed();
    r.tipo = testo(q.value(2));
    r.buoniCattivi = testo(q.value(3));
    r.colore = q.value(4).isNull() ? 0 : q.value(4).toLongLong();
    return r;
}

int ContaCategorie()
{
    bool ok = false;
    const QVariant v = db().scalar(QStringLiteral("SELECT COUNT(*) FROM TabCategorie"), {}, &ok);
    richiedi(ok, db().lastError());
    return v.toInt();
}

Esito SalvaCategoria(const RecordCategoria& r, const ColonneScritte& colonne)
{
    // Blanks typed around a code are no part of it, as in every other
    // record editor: a category stored as " 7" would be found by no window
    // that looks it up.
    const QString codice = r.codice.trimmed();
    if (codice.isEmpty())
        return Esito::fallito(QStringLiteral("INDICARE UNA CATEGORIA"));
    Transaction t;
    if (!t.active())
        return Esito::fallito(kErroreScrittura, db().lastError());
    const QVariantList valori{r.totale, r.tipo, r.buoniCattivi, r.colore};
    QStringList assegna;
    QVariantList binds;
    for (int i = 0; i < int(valori.size()); ++i)
        if (colonne.scrive(QLatin1String(kCampiScritti[i]))) {
            assegna << QLatin1String(kCampiScritti[i]) + QStringLiteral(" = ?");
            binds << valori.at(i);
        }
    // The row the code names (a stored key given back names its own row,
    // beside any other shape of the code) keeps its key as stored.
    bool ok = true;
    std::optional<QString> chiave;
    try {
        chiave = ChiaveCodice(kTabella, kColonna, r.codice);
    } catch (const ErroreDati& e) {
        return Esito::fallito(kErroreScrittura, e.testo());
    }
    const bool esiste = chiave.has_value();
    if (esiste && !assegna.isEmpty()) {
        binds << *chiave;
        ok = db().exec(QStringLiteral("UPDATE TabCategorie SET ") + assegna.join(QStringLiteral(", "))
                           + QStringLiteral(" WHERE Codice = ?"),
                       binds);
    } else if (!esiste) {
        ok = db().exec(QStringLiteral("INSERT INTO TabCategorie (Codice, Totale, Tipo, BuoniCattivi, Colore, ColonnaBC) "
                                      "VALUES (?, ?, ?, ?, ?, 0)"),
                       {codice, r.totale, r.tipo, r.buoniCattivi, r.colore});
    }
    if (!ok || !t.commit())
        return Esito::fallito(kErroreScrittura, db().lastError());
    return Esito::riuscito();
}

Esito EliminaCategoria(const QString& codice)
{
    Transaction t;
    // Only the row the code names goes, never another shape of it.
    std::optional<QString> chiave;
    try {
        chiave = ChiaveCodice(kTabella, kColonna, codice);
    } catch (const ErroreDati& e) {
        return Esito::fallito(QStringLiteral("NON CANCELLO ") + codice, e.testo());
    }
    if (!t.active() || (chiave && !db().exec(QStringLiteral("DELETE FROM TabCategorie WHERE Codice = ?"), {*chiave}))
        || !t.commit())
        return Esito::fallito(QStringLiteral("NON CANCELLO ") + codice, db().lastError());
    return Esito::riuscito();
}

QVector<RigaCategoria> ElencoCategorie(const QString& testoCercato, int colonna, bool ascendente)
{
    if (colonna < 0 || colonna >= NumeroColonneCategorie)
        colonna = CatCodice;
    QString sql = QStringLiteral("SELECT Codice, BuoniCattivi, Totale, Tipo, Colore FROM TabCategorie");
    QVariantList binds;
    // A code is read trimmed, as the windows that use a category read it: a
    // blank typed before or after it is not part of the code.
    const QString filtro = testoCercato.trimmed();
    if (!filtro.isEmpty()) {
        sql += QStringLiteral(" WHERE Codice LIKE ? ESCAPE '\\'");
        binds << likePattern(filtro + QLatin1Char('*'));
    }
    sql += QStringLiteral(" ORDER BY ") + QLatin1String(kCampi[colonna])
           + (ascendente ? QStringLiteral(" ASC") : QStringLiteral(" DESC"));
    if (colonna > 0)
        sql += QStringLiteral(", Codice");
    QSqlQuery q = db().query(sql, binds);
    richiedi(q.isActive(), db().lastError());
    QVector<RigaCategoria> righe;
    while (q.next())
        righe.push_back({testo(q.value(0)), testo(q.value(1)), testo(q.value(2)), testo(q.value(3)),
                         q.value(4).isNull() ? QVariant() : QVariant(q.value(4).toLongLong())});
    return righe;
}

} // namespace vestra
