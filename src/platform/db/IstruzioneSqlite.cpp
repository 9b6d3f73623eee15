#include "platform/db/IstruzioneSqlite.h"

#include <sqlite3.h>

#include "platform/db/Database.h"

namespace vestra {

IstruzioneSqlite::~IstruzioneSqlite()
{
    if (st_)
        sqlite3_finalize(st_);
}

void IstruzioneSqlite::prepara(Database& db, const QString& sql)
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

void IstruzioneSqlite::fallito(const char* dove)
{
    if (!ok())
        return;   // keep the first cause
    errore_ = QStringLiteral("%1: %2").arg(QLatin1String(dove),
                                           QString::fromUtf8(sqlite3_errmsg(static_cast<sqlite3*>(db_))));
}

void IstruzioneSqlite::bind(int i, int v)
{
    if (st_ && sqlite3_bind_int(st_, i + 1, v) != SQLITE_OK)
        fallito("bind");
}

void IstruzioneSqlite::bind(int i, long long v)
{
    if (st_ && sqlite3_bind_int64(st_, i + 1, v) != SQLITE_OK)
        fallito("bind");
}

void IstruzioneSqlite::bind(int i, double v)
{
    if (st_ && sqlite3_bind_double(st_, i + 1, v) != SQLITE_OK)
        fallito("bind");
}

void IstruzioneSqlite::bind(int i, QByteArrayView utf8)
{
    const char* p = utf8.data() ? utf8.data() : "";
    if (st_ && sqlite3_bind_text(st_, i + 1, p, int(utf8.size()), SQLITE_TRANSIENT) != SQLITE_OK)
        fallito("bind");
}

void IstruzioneSqlite::bindNull(int i)
{
    if (st_ && sqlite3_bind_null(st_, i + 1) != SQLITE_OK)
        fallito("bind");
}

} // namespace vestra
