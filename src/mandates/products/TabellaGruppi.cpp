/*
 * Reads, steps through, writes and deletes the rows of one product grouping, together with the
 * colour its code has in ColoriGrp. Callers pass the grouping as "" or "2", and TabellaGruppi()
 * turns it into the table name that goes into the SQL. Work on a given code first settles on the
 * stored key through core/CodiciTabelle, and later statements use that key. The writes run in a
 * transaction of their own and answer with an Esito, while failed reads go through richiedi().
 */
#include "mandates/products/TabellaGruppi.h"

#include "core/CodiciTabelle.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"

#include <QSqlQuery>

namespace vestra {

namespace {

const QString kErroreScrittura = QStringLiteral("Errore in scrittura: operazione impossibile");
const QString kColonna = QStringLiteral("GrpCodice");

// Runs a one-code query on the grouping's table (its name comes from our own
// two constants, never from the caller's text).
std::optional<QString> primoCodice(const QString& qualeGruppo, const QString& condizione, const QString& ordine,
                                   const QVariantList& binds)
{
    // The sort direction must match the comparison, or LIMIT 1 would give the farthest code. With
    // A, C and F stored, "> C" ascending gives F and "< C" descending gives A.
    const QString sql = QStringLiteral("SELECT GrpCodice FROM ") + TabellaGruppi(qualeGruppo) + condizione
                        + QStringLiteral(" ORDER BY GrpCodice ") + ordine + QStringLiteral(" LIMIT 1");
    bool ok = false;
    const QVariant v = db().scalar(sql, binds, &ok);
    richiedi(ok, db().lastError());
    // No matching row is an answer, not a failure: only ok tells of a failed query.
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    return v.toString();
}

} // namespace

bool QualeGruppoValido(const QString& qualeGruppo)
{
    return qualeGruppo.isEmpty() || qualeGruppo == QLatin1String("2");
}

// Any value but "2" gives TabGruppi, "3" included, so a doubtful value has to pass
// QualeGruppoValido() first.
QString TabellaGruppi(const QString& qualeGruppo)
{
    return qualeGruppo == QLatin1String("2") ? QStringLiteral("TabGruppi2") : QStringLiteral("TabGruppi");
}

std::optional<QString> CercaCodiceGruppo(const QString& qualeGruppo, const QString& testo)
{
    if (auto riga = TrovaCodiceCheInizia({TabellaGruppi(qualeGruppo), kColonna}, testo))
        return riga->chiave;
    return std::nullopt;
}

std::optional<QString> GruppoSuccessivo(const QString& qualeGruppo, const QString& codice)
{
    return primoCodice(qualeGruppo, QStringLiteral(" WHERE GrpCodice > ?"), QStringLiteral("ASC"), {codice});
}

std::optional<QString> GruppoPrecedente(const QString& qualeGruppo, const QString& codice)
{
    return primoCodice(qualeGruppo, QStringLiteral(" WHERE GrpCodice < ?"), QStringLiteral("DESC"), {codice});
}

std::optional<RecordGruppo> LeggiGruppo(const QString& qualeGruppo, const QString& codice)
{
    const std::optional<CodiceMemorizzato> riga = TrovaCodice({TabellaGruppi(qualeGruppo), kColonna}, codice);
    if (!riga)
        return std::nullopt;
    // The left join keeps a group that has no colour row; its ColRgb then arrives as null and
    // colore stays unset.
    QSqlQuery q = db().query(QStringLiteral("SELECT g.GrpCodice, g.GrpDescrizione, c.ColRgb FROM ")
                                 + TabellaGruppi(qualeGruppo)
                                 + QStringLiteral(" g LEFT JOIN ColoriGrp c ON c.ColGrp = g.GrpCodice "
                                                  "WHERE g.GrpCodice = ? LIMIT 1"),
                             {riga->chiave});
    richiedi(q.isActive(), db().lastError());
    if (!q.next())
        return std::nullopt;
    RecordGruppo r;
    r.codice = q.value(0).toString();
    r.descrizione = q.value(1).isNull() ? QString() : q.value(1).toString().trimmed();
    if (!q.value(2).isNull())
        r.colore = q.value(2).toLongLong();
    return r;
}

int ContaGruppi(const QString& qualeGruppo)
{
    bool ok = false;
    const QVariant v = db().scalar(QStringLiteral("SELECT COUNT(*) FROM ") + TabellaGruppi(qualeGruppo), {}, &ok);
    richiedi(ok, db().lastError());
    return v.toInt();
}

Esito SalvaGruppo(const QString& qualeGruppo, const CodiceIndicato& codice, const QString& descrizione,
                  std::optional<qint64> colore)
{
    const QString tabella = TabellaGruppi(qualeGruppo);
    // Trimming only decides whether the text is blank. Other text is stored with its outer blanks,
    // which LeggiGruppo() drops on reading.
    const QString descr = descrizione.trimmed().isEmpty() ? QStringLiteral(" ") : descrizione;
    Transaction t;
    if (!t.active())
        return Esito::fallito(kErroreScrittura, db().lastError());
    const EsitoCodice e = ScriviCodice({tabella, kColonna}, codice, {{QStringLiteral("GrpDescrizione"), descr}});
    if (!e)
        return Esito::fallito(kErroreScrittura, e.errore);
    // The colour follows the key as written, not as typed: a new "a" is stored as "A", and
    // LeggiGruppo() joins ColoriGrp on the stored key.
    const QString scritto = e.riga->chiave;
    bool ok = true;
    if (colore) {
        int righe = 0;
        ok = db().exec(QStringLiteral("UPDATE ColoriGrp SET ColRgb = ? WHERE ColGrp = ?"), {*colore, scritto}, &righe);
        // No row updated means the code has no colour yet, so its row is added.
        if (ok && righe == 0)
            ok = db().exec(QStringLiteral("INSERT INTO ColoriGrp (ColGrp, ColRgb) VALUES (?, ?)"), {scritto, *colore});
    }
    // A failed colour statement skips the commit, so the description is not saved alone.
    if (!ok || !t.commit())
        return Esito::fallito(kErroreScrittura, db().lastError());
    return Esito::riuscito();
}

Esito EliminaGruppo(const QString& qualeGruppo, const CodiceIndicato& codice)
{
    const QString rifiuto = QStringLiteral("NON CANCELLO ") + codice.mostrato();
    Transaction t;
    if (!t.active())
        return Esito::fallito(rifiuto, db().lastError());
    // A colour deleted here would also vanish from the same code in the other grouping, so
    // ColoriGrp is not touched.
    const EsitoCodice e = EliminaCodice({TabellaGruppi(qualeGruppo), kColonna}, codice);
    if (!e)
        return Esito::fallito(rifiuto, e.errore);
    if (!t.commit())
        return Esito::fallito(rifiuto, db().lastError());
    return Esito::riuscito();
}

} // namespace vestra
