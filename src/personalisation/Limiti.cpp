/*
 * Reads the stored limits from PersPortafoglio in three ways: one row by client and key, all rows
 * of one client, or the whole table grouped by client. Each read selects the same column list and
 * passes its rows through limitiDa, so the three give equal values for the same row. A failed
 * query raises ErroreDati, both when it starts and when it breaks off during the rows.
 */
#include "personalisation/Limiti.h"

#include <QSqlError>
#include <QSqlQuery>
#include <cmath>

#include "core/lookups/ErroreDati.h"
#include "platform/db/Database.h"

namespace vestra {

QString chiaveGruppo(const QString& gruppo)
{
    return QStringLiteral("   ") + gruppo;
}

bool chiaveNonMandato(const QString& chiave)
{
    // Plain string order decides: group 01 gives three blanks and 01, and 0 sorts before z, so it
    // is true. An empty key is also true.
    return chiave <= kChiavePortafoglio;
}

namespace {

const QString kCampiLimiti = QStringLiteral(
    "PpPercPrfMin, PpPercPrfMax, PpPercAlcMin, PpPercAlcMax, PpPercRendim,"
    " PpPercVarian, PpPercVarInf, PpPercVarSup, PpAdeguaMin, PpAdeguaMax, PpData");

// primo is the column where kCampiLimiti begins, after any key columns; n(0) to n(10) follow that
// list's order, so change both together.
LimitiPers limitiDa(const QSqlQuery& q, int primo)
{
    auto n = [&](int i) { return q.value(primo + i).isNull() ? 0.0 : q.value(primo + i).toDouble(); };
    LimitiPers l;
    l.prfMin = n(0);
    l.prfMax = n(1);
    l.alcMin = n(2);
    l.alcMax = n(3);
    l.rendim = n(4);
    l.varian = n(5);
    l.varInf = n(6);
    l.varSup = n(7);
    l.adeguaMin = n(8);
    l.adeguaMax = n(9);
    l.data = static_cast<int>(n(10));
    return l;
}

} // namespace

LimitiCliente::LimitiCliente(int cliente)
{
    QSqlQuery q = db().query(QStringLiteral("SELECT PpMandato, ") + kCampiLimiti
                                 + QStringLiteral(" FROM PersPortafoglio WHERE PpCliente = ?"),
                             {cliente});
    if (!q.isActive())
        throw ErroreDati(db().lastError());
    while (q.next())
        righe_.insert(q.value(0).toString(), limitiDa(q, 1));
    // next() also returns false on an error; without this test a partial read would pass as
    // complete.
    if (q.lastError().isValid())
        throw ErroreDati(testoErrore(q.lastError()));
}

QHash<int, QHash<QString, LimitiPers>> leggiLimitiClienti()
{
    QSqlQuery q = db().query(QStringLiteral("SELECT PpCliente, PpMandato, ") + kCampiLimiti
                             + QStringLiteral(" FROM PersPortafoglio"));
    if (!q.isActive())
        throw ErroreDati(db().lastError());
    QHash<int, QHash<QString, LimitiPers>> out;
    while (q.next()) {
        // A client code that is not a whole number matches no client.
        const QVariant c = q.value(0);
        bool intero = false;
        const double v = c.toDouble(&intero);
        // 12.0 is kept as client 12; 12.5 and the text "12" are skipped. The range test keeps the
        // cast to int defined.
        if (c.isNull() || !intero || c.typeId() == QMetaType::QString || v != std::floor(v) || std::fabs(v) > 2147483647.0)
            continue;
        out[static_cast<int>(v)].insert(q.value(1).toString(), limitiDa(q, 2));
    }
    if (q.lastError().isValid())
        throw ErroreDati(testoErrore(q.lastError()));
    return out;
}

std::optional<LimitiPers> LimitiCliente::trova(const QString& chiave) const
{
    const auto it = righe_.constFind(chiave);
    if (it == righe_.constEnd())
        return std::nullopt;
    return *it;
}

std::optional<LimitiPers> leggiLimitiPers(int cliente, const QString& chiave)
{
    QSqlQuery q = db().query(QStringLiteral("SELECT ") + kCampiLimiti
                                 + QStringLiteral(" FROM PersPortafoglio WHERE PpCliente = ? AND PpMandato = ?"),
                             {cliente, chiave});
    if (!q.isActive())
        throw ErroreDati(db().lastError());
    if (!q.next()) {
        // No row and a failed read look alike until the error is tested.
        if (q.lastError().isValid())
            throw ErroreDati(testoErrore(q.lastError()));
        return std::nullopt;
    }
    return limitiDa(q, 0);
}

} // namespace vestra
