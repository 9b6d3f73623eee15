#include "platform/db/ScritturaVeloce.h"

#include <QSqlQuery>
#include <sqlite3.h>

#include "platform/db/Database.h"

namespace vestra {

ScritturaVeloce::ScritturaVeloce(Database& db, const QString& sql)
{
    auto* handle = static_cast<sqlite3*>(sqliteHandle(db.sql()));
    if (!handle) {
        errore_ = QStringLiteral("Connessione non disponibile");
        return;
    }
    db_ = handle;
    const QByteArray s = sql.toUtf8();
    if (sqlite3_prepare_v2(handle, s.constData(), int(s.size()), &st_, nullptr) != SQLITE_OK)
        fallito("prepare");
}

ScritturaVeloce::~ScritturaVeloce()
{
    if (st_)
        sqlite3_finalize(st_);
}

void ScritturaVeloce::fallito(const char* dove)
{
    if (!ok())
        return;   // keep the first cause
    errore_ = QStringLiteral("%1: %2").arg(QLatin1String(dove),
                                           QString::fromUtf8(sqlite3_errmsg(static_cast<sqlite3*>(db_))));
}

void ScritturaVeloce::bind(int i, int v)
{
    if (st_ && sqlite3_bind_int(st_, i + 1, v) != SQLITE_OK)
        fallito("bind");
}

void ScritturaVeloce::bind(int i, long long v)
{
    if (st_ && sqlite3_bind_int64(st_, i + 1, v) != SQLITE_OK)
        fallito("bind");
}

void ScritturaVeloce::bind(int i, double v)
{
    if (st_ && sqlite3_bind_double(st_, i + 1, v) != SQLITE_OK)
        fallito("bind");
}

void ScritturaVeloce::bind(int i, const QString& v)
{
    if (v.isNull())
        bindNull(i);
    else
        bind(i, QByteArrayView(v.toUtf8()));
}

void ScritturaVeloce::bind(int i, QByteArrayView utf8)
{
    // An empty text is a text, never Null.
    const char* p = utf8.data() ? utf8.data() : "";
    if (st_ && sqlite3_bind_text(st_, i + 1, p, int(utf8.size()), SQLITE_TRANSIENT) != SQLITE_OK)
        fallito("bind");
}

void ScritturaVeloce::bindNull(int i)
{
    if (st_ && sqlite3_bind_null(st_, i + 1) != SQLITE_OK)
        fallito("bind");
}

bool ScritturaVeloce::esegui()
{
    if (!st_ || !ok())
        return false;
    const int rc = sqlite3_step(st_);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW)
        fallito("step");
    sqlite3_reset(st_);
    return ok();
}

} // namespace vestra

namespace vestra {

IndiciDifferiti::IndiciDifferiti(Database& db, const QString& tabella) : db_(db)
{
    const QString alias = db.aliasOfTable(tabella);
    if (alias.isEmpty()) {
        errore_ = QStringLiteral("Tabella %1 inesistente").arg(tabella);
        return;
    }
    const QString schema = QLatin1Char('"') + alias + QLatin1Char('"');
    QSqlQuery q = db.query(QStringLiteral("SELECT name, sql FROM %1.sqlite_master"
                                          " WHERE type = 'index' AND tbl_name = ? AND sql IS NOT NULL").arg(schema),
                           {tabella});
    if (!q.isActive()) {
        errore_ = db.lastError();
        return;
    }
    QList<QPair<QString, QString>> trovati;
    while (q.next()) {
        const QString nome = q.value(0).toString();
        const QString sql = q.value(1).toString();
        // Only the plain form this program writes; anything else stays.
        const QString testa = QStringLiteral("CREATE INDEX ") + nome + QLatin1Char(' ');
        if (!sql.startsWith(testa))
            continue;
        trovati.append({nome, QStringLiteral("CREATE INDEX %1.%2 ").arg(schema, nome) + sql.mid(testa.size())});
    }
    q.finish();
    for (const auto& [nome, sql] : trovati) {
        if (!db.exec(QStringLiteral("DROP INDEX %1.\"%2\"").arg(schema, nome))) {
            errore_ = db.lastError();
            return;
        }
        indici_.append({nome, sql});
    }
}

bool IndiciDifferiti::ricrea()
{
    while (ok() && !indici_.isEmpty()) {
        if (!db_.exec(indici_.first().second)) {
            errore_ = db_.lastError();
            return false;
        }
        indici_.removeFirst();
    }
    return ok();
}

} // namespace vestra
