/*
 * Holds the arithmetic of a product's split and its storage in TabMultiPartner. The editor's rows
 * come from LeggiRipartizione, grow through RigaAggiunta, which works out the missing share from
 * TotaleMostrato, and go back through ScriviRipartizione or CopiaRipartizione. The two writers
 * differ: the first clears the product's rows before inserting, the second merges by category.
 * Both may stop after some statements have run, so they rely on the caller's transaction to undo a
 * partial split.
 */
#include "mandates/products/RipartizioneProdotto.h"

#include "core/lookups/ErroreDati.h"
#include "mandates/products/ListeProdotto.h"
#include "mandates/products/RecordProdotto.h"
#include "platform/db/Database.h"
#include "platform/util/Convert.h"
#include "platform/util/Format.h"

#include <QSqlQuery>
#include <cmath>

namespace vestra {

namespace {

bool rifiutato(QString* errore, const QString& prodotto)
{
    // The reason is the database's last error, so this must be called straight after the failed
    // statement, before another one runs.
    if (errore)
        *errore = QStringLiteral("ERRORE IN SCRITTURA RIPARTIZIONE DEL PRODOTTO %1: %2")
                      .arg(prodotto, Database::current().lastError());
    return false;
}

} // namespace

QVector<RigaRipartizione> LeggiRipartizione(const CodiceIndicato& prodotto)
{
    Database& d = Database::current();
    QSqlQuery q = d.query(QStringLiteral("SELECT MpCategoria, MpPercentuale FROM TabMultiPartner"
                                         " WHERE MpProdotto = ? ORDER BY rowid"),
                          {ChiaveProdotto(prodotto)});
    richiedi(q.isActive(), QStringLiteral("ERRORE IN LETTURA RIPARTIZIONE: ") + d.lastError());
    QVector<RigaRipartizione> r;
    while (q.next())
        r.append({ValoreTesto(q.value(0)), ValoreNumerico(q.value(1))});
    return r;
}

double SommaRipartizione(const QVector<RigaRipartizione>& righe)
{
    double s = 0;
    for (const RigaRipartizione& r : righe)
        s += r.percentuale;
    return s;
}

QString TotaleRipartizione(const QVector<RigaRipartizione>& righe)
{
    return righe.isEmpty() ? QString() : formatNumber(SommaRipartizione(righe), QStringLiteral("#0.00"));
}

double TotaleMostrato(const QVector<RigaRipartizione>& righe)
{
    // Rounds with the same pattern TotaleRipartizione prints with, so calculations agree with the
    // figure on screen.
    return roundByPattern(SommaRipartizione(righe), QStringLiteral("#0.00"));
}

std::optional<RigaRipartizione> RigaAggiunta(const QStringList& categorie, const QString& categoria,
                                             const QVector<RigaRipartizione>& righe)
{
    // The lists begin with the entry " ", which CercaCategoria would find at index 0; the blank
    // test keeps it from becoming a row.
    if (categoria.trimmed().isEmpty() || CercaCategoria(categorie, categoria) < 0)
        return std::nullopt;
    // Rows of 60 and 25.5 leave 14.5 for the new one; rows already above 100 give a negative
    // share.
    return RigaRipartizione{categoria, 100 - TotaleMostrato(righe)};
}

bool ScriviRipartizione(const QString& prodotto, const QVector<RigaRipartizione>& righe, QString* errore)
{
    QString p;
    try {
        p = ChiaveProdotto(prodotto);
    } catch (const ErroreDati&) {
        return rifiutato(errore, prodotto.trimmed());
    }
    Database& d = Database::current();
    // Deleting first also means that an empty list of rows clears the stored split.
    if (!d.exec(QStringLiteral("DELETE FROM TabMultiPartner WHERE MpProdotto = ?"), {p}))
        return rifiutato(errore, p);
    for (const RigaRipartizione& r : righe)
        if (!d.exec(QStringLiteral("INSERT INTO TabMultiPartner (MpProdotto, MpCategoria, MpPercentuale)"
                                   " VALUES (?, ?, ?)"),
                    {p, r.categoria, r.percentuale}))
            return rifiutato(errore, p);
    return true;
}

bool CopiaRipartizione(const QVector<RigaRipartizione>& righe, const QString& a, QString* errore)
{
    // The target is used as the trimmed code, without a lookup through ChiaveProdotto, so it has
    // to match MpProdotto as stored.
    const QString nuovo = a.trimmed();
    Database& d = Database::current();
    for (const RigaRipartizione& r : righe) {
        int cambiate = 0;
        if (!d.exec(QStringLiteral("UPDATE TabMultiPartner SET MpPercentuale = ?"
                                   " WHERE MpProdotto = ? AND MpCategoria = ?"),
                    {r.percentuale, nuovo, r.categoria}, &cambiate))
            return rifiutato(errore, nuovo);
        // No row changed means the target lacks this category, so it is inserted. If a category
        // occurs twice in righe, the second pass updates the row of the first and the last
        // percentage stays.
        if (cambiate == 0
            && !d.exec(QStringLiteral("INSERT INTO TabMultiPartner (MpProdotto, MpCategoria, MpPercentuale)"
                                      " VALUES (?, ?, ?)"),
                       {nuovo, r.categoria, r.percentuale}))
            return rifiutato(errore, nuovo);
    }
    return true;
}

} // namespace vestra
