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
    if (auto riga = TrovaCodiceCheInizia({kTabella, kColonna}, testoCercato))
        return riga->chiave;
    return std::nullopt;
}

std::optional<RecordCategoria> LeggiCategoria(const QString& codice)
{
    const std::optional<CodiceMemorizzato> riga = TrovaCodice({kTabella, kColonna}, codice);
    if (!riga)
        return std::nullopt;
    QSqlQuery q = db().query(
        QStringLiteral("SELECT Codice, Totale, Tipo, BuoniCattivi, Colore FROM TabCategorie WHERE Codice = ?"),
        {riga->chiave});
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
    return SalvaCategoria(r.codice, r, colonne);
}

Esito SalvaCategoria(const CodiceIndicato& codice, const RecordCategoria& r, const ColonneScritte& colonne)
{
    // Blanks typed around a new code are no part of it, as in every other
    // record editor: a category stored as " 7" would be found by no window
    // that looks it up.
    if (codice.vuoto())
        return Esito::fallito(QStringLiteral("INDICARE UNA CATEGORIA"));
    Transaction t;
    if (!t.active())
        return Esito::fallito(kErroreScrittura, db().lastError());
    const QVariantList valori{r.totale, r.tipo, r.buoniCattivi, r.colore};
    // A stored row gets the columns its window wrote; a new one all of them.
    QList<ValoreColonna> scritti;
    QList<ValoreColonna> nuovi;
    for (int i = 0; i < int(valori.size()); ++i)
        (colonne.scrive(QLatin1String(kCampiScritti[i])) ? scritti : nuovi)
            << ValoreColonna{QLatin1String(kCampiScritti[i]), valori.at(i)};
    nuovi << ValoreColonna{QStringLiteral("ColonnaBC"), 0};
    const EsitoCodice e = ScriviCodice({kTabella, kColonna}, codice, scritti, nuovi);
    if (!e)
        return Esito::fallito(kErroreScrittura, e.errore);
    if (!t.commit())
        return Esito::fallito(kErroreScrittura, db().lastError());
    return Esito::riuscito();
}

Esito EliminaCategoria(const CodiceIndicato& codice)
{
    const QString rifiuto = QStringLiteral("NON CANCELLO ") + codice.mostrato();
    Transaction t;
    if (!t.active())
        return Esito::fallito(rifiuto, db().lastError());
    const EsitoCodice e = EliminaCodice({kTabella, kColonna}, codice);
    if (!e)
        return Esito::fallito(rifiuto, e.errore);
    if (!t.commit())
        return Esito::fallito(rifiuto, db().lastError());
    return Esito::riuscito();
}

QVector<RigaCategoria> ElencoCategorie(const QString& testoCercato, int colonna, bool ascendente)
{
    if (colonna < 0 || colonna >= NumeroColonneCategorie)
        colonna = CatCodice;
    QString sql = QStringLiteral("SELECT Codice, BuoniCattivi, Totale, Tipo, Colore FROM TabCategorie");
    QVariantList binds;
    // A code is read trimmed, as the windows that use a category read it: a
    // blank typed before or after it is not part of the code, and a code
    // stored with blanks before it is listed as that code.
    const QString filtro = testoCercato.trimmed();
    if (!filtro.isEmpty()) {
        sql += QStringLiteral(" WHERE (Codice LIKE ? ESCAPE '\\' OR ltrim(Codice) LIKE ? ESCAPE '\\')");
        binds << likePattern(filtro + QLatin1Char('*')) << likePattern(filtro + QLatin1Char('*'));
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
