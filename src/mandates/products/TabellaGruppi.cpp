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
    const QString sql = QStringLiteral("SELECT GrpCodice FROM ") + TabellaGruppi(qualeGruppo) + condizione
                        + QStringLiteral(" ORDER BY GrpCodice ") + ordine + QStringLiteral(" LIMIT 1");
    bool ok = false;
    const QVariant v = db().scalar(sql, binds, &ok);
    richiedi(ok, db().lastError());
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    return v.toString();
}

} // namespace

bool QualeGruppoValido(const QString& qualeGruppo)
{
    return qualeGruppo.isEmpty() || qualeGruppo == QLatin1String("2");
}

QString TabellaGruppi(const QString& qualeGruppo)
{
    return qualeGruppo == QLatin1String("2") ? QStringLiteral("TabGruppi2") : QStringLiteral("TabGruppi");
}

std::optional<QString> CercaCodiceGruppo(const QString& qualeGruppo, const QString& testo)
{
    // The code itself first, in whichever shape it is stored.
    if (auto chiave = ChiaveCodice(TabellaGruppi(qualeGruppo), kColonna, testo))
        return chiave;
    const QString t = testo.trimmed();
    auto c = primoCodice(qualeGruppo, QStringLiteral(" WHERE GrpCodice >= ?"), QStringLiteral("ASC"), {t});
    if (c && !c->startsWith(t, Qt::CaseInsensitive))
        return std::nullopt;
    return c;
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
    QSqlQuery q = db().query(QStringLiteral("SELECT g.GrpCodice, g.GrpDescrizione, c.ColRgb FROM ")
                                 + TabellaGruppi(qualeGruppo)
                                 + QStringLiteral(" g LEFT JOIN ColoriGrp c ON c.ColGrp = g.GrpCodice "
                                                  "WHERE ")
                                 + CondizioneCodice(QStringLiteral("g.GrpCodice"))
                                 + OrdineCodice(QStringLiteral("g.GrpCodice")) + QStringLiteral(" LIMIT 1"),
                             {codice, codice});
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

Esito SalvaGruppo(const QString& qualeGruppo, const QString& codice, const QString& descrizione,
                  std::optional<qint64> colore)
{
    const QString tabella = TabellaGruppi(qualeGruppo);
    const QString descr = descrizione.trimmed().isEmpty() ? QStringLiteral(" ") : descrizione;
    Transaction t;
    if (!t.active())
        return Esito::fallito(kErroreScrittura, db().lastError());
    // The row the code names (a stored key given back names its own row,
    // beside any other shape of the code) keeps its key as stored.
    std::optional<QString> chiave;
    try {
        chiave = ChiaveCodice(tabella, kColonna, codice);
    } catch (const ErroreDati& e) {
        return Esito::fallito(kErroreScrittura, e.testo());
    }
    // A new code is stored as the rule reads it (trimmed, in capitals): the
    // blanks typed around it would make a second shape of it.
    const QString scritto = chiave.value_or(CodiceDellaTabella(tabella, codice));
    bool ok = chiave ? db().exec(QStringLiteral("UPDATE ") + tabella
                                     + QStringLiteral(" SET GrpDescrizione = ? WHERE GrpCodice = ?"),
                                 {descr, *chiave})
                     : db().exec(QStringLiteral("INSERT INTO ") + tabella
                                     + QStringLiteral(" (GrpCodice, GrpDescrizione) VALUES (?, ?)"),
                                 {scritto, descr});
    if (ok && colore) {
        int righe = 0;
        ok = db().exec(QStringLiteral("UPDATE ColoriGrp SET ColRgb = ? WHERE ColGrp = ?"), {*colore, scritto}, &righe);
        if (ok && righe == 0)
            ok = db().exec(QStringLiteral("INSERT INTO ColoriGrp (ColGrp, ColRgb) VALUES (?, ?)"), {scritto, *colore});
    }
    if (!ok || !t.commit())
        return Esito::fallito(kErroreScrittura, db().lastError());
    return Esito::riuscito();
}

Esito EliminaGruppo(const QString& qualeGruppo, const QString& codice)
{
    Transaction t;
    // Only the row the code names goes, never another shape of it.
    std::optional<QString> chiave;
    try {
        chiave = ChiaveCodice(TabellaGruppi(qualeGruppo), kColonna, codice);
    } catch (const ErroreDati& e) {
        return Esito::fallito(QStringLiteral("NON CANCELLO ") + codice, e.testo());
    }
    if (!t.active()
        || (chiave
            && !db().exec(QStringLiteral("DELETE FROM ") + TabellaGruppi(qualeGruppo)
                              + QStringLiteral(" WHERE GrpCodice = ?"),
                          {*chiave}))
        || !t.commit())
        return Esito::fallito(QStringLiteral("NON CANCELLO ") + codice, db().lastError());
    return Esito::riuscito();
}

} // namespace vestra
