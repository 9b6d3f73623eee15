/*
 * Keeps the export rows in a vector indexed by row number and appends to it. CaricaProdExpo builds
 * the vector once, and AggiungiProdExpo takes the next number from its size, so the same
 * RigheEsportazione has to be passed to successive additions for each to get its own row.
 */
#include "mandates/products/EsportazioneProdotto.h"

#include "platform/db/Database.h"
#include "platform/util/Convert.h"

#include <QSqlQuery>

namespace vestra {

RigheEsportazione CaricaProdExpo()
{
    RigheEsportazione r;
    QSqlQuery q = Database::current().query(
        QStringLiteral("SELECT Riga, Codice FROM TabProdExpo WHERE Riga > 0 ORDER BY Riga"));
    if (!q.isActive())
        return r;
    r.aperta = true;
    while (q.next()) {
        const int riga = q.value(0).toInt();
        // Row numbers may have gaps; the elements skipped stay empty strings.
        if (riga >= r.righe.size())
            r.righe.resize(riga + 1);
        r.righe[riga] = ValoreTesto(q.value(1)).trimmed();
    }
    return r;
}

bool CodiceEsportabile(const QString& codice)
{
    return codice.trimmed().size() <= kLunghezzaCodiceEsportazione;
}

bool AggiungiProdExpo(RigheEsportazione& r, const QString& codice, QString* errore)
{
    const QString c = codice.trimmed();
    if (!r.aperta || c.isEmpty() || r.righe.contains(c))
        return true;
    // With 150 as the highest row, max(150, 200) + 1 gives 201; with 250 it gives 251.
    const int n = std::max(int(r.righe.size()) - 1, kUltimaRigaRiservata) + 1;
    r.righe.resize(n + 1);
    r.righe[n] = c;
    Database& d = Database::current();
    bool ok = false;
    const int esistenti = d.scalar(QStringLiteral("SELECT COUNT(*) FROM TabProdExpo WHERE Riga = ?"), {n}, &ok).toInt();
    if (ok && esistenti > 0)
        return true;
    if (ok && d.exec(QStringLiteral("INSERT INTO TabProdExpo (Codice, Riga, Colonna) VALUES (?, ?, 0)"), {c, n}))
        return true;
    if (errore)
        *errore = QStringLiteral("ERRORE IN SCRITTURA RIGA DI ESPORTAZIONE %1: %2").arg(c, d.lastError());
    return false;
}

} // namespace vestra
