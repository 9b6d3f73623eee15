/*
 * Prepares one SQLite statement straight on the engine, binds its parameters and keeps the first
 * failure in two wordings, one for the user and one that can name the step. The statement is
 * either this object's own or lent by the connection, and the destructor hands a lent one back.
 * Prepare comes before the binds: without a statement they do nothing, so a failed prepare stays
 * the reported cause.
 */
#include "platform/db/IstruzioneSqlite.h"

#include <sqlite3.h>

namespace vestra {

void IstruzioneSqlite::prepare(Database& db, const QString& sql)
{
    sqlite3* handle = db.handle();
    if (!handle) {
        error_ = message_ = QStringLiteral("Connessione non disponibile");
        return;
    }
    // Set before preparing, because failed() reads the engine's message through db_.
    db_ = handle;
    database_ = &db;
    const QByteArray s = sql.toUtf8();
    sqlite3_stmt* st = nullptr;
    const int rc = sqlite3_prepare_v2(handle, s.constData(), int(s.size()), &st, nullptr);
    st_.reset(st);
    if (rc != SQLITE_OK)
        failed("prepare");
}

void IstruzioneSqlite::prepare(Database& db, const QString& sql, Conservata conservata)
{
    if (conservata == Conservata::No) {
        prepare(db, sql);
        return;
    }
    KeptStatement k = db.takeStatement(sql);
    if (!k.st) {
        // The connection has put the failure in the user's words when it
        // could; the engine's own words keep the step.
        message_ = db.lastError();
        sqlite3* h = db.handle();
        // Text identical to the engine's was not reworded by the connection, so only then is the
        // step put in front: "no such table: X" gives "prepare: no such table: X" in error_.
        const bool grezzo = h && message_ == QString::fromUtf8(sqlite3_errmsg(h));
        error_ = grezzo ? QStringLiteral("prepare: %1").arg(message_) : message_;
        return;
    }
    // Set only once a statement was really lent; the destructor relies on it to tell a lent
    // statement from an owned one.
    lender_ = &db;
    database_ = &db;
    keptSlot_ = k.slot;
    keptGeneration_ = k.generation;
    st_ = std::move(k.st);
    db_ = sqlite3_db_handle(st_.get());
}

int IstruzioneSqlite::changes() const
{
    // SQLite counts per connection, so read this before another write runs on it.
    return db_ ? sqlite3_changes(db_) : 0;
}

IstruzioneSqlite::~IstruzioneSqlite()
{
    if (lender_)
        lender_->giveBackStatement(KeptStatement{std::move(st_), keptSlot_, keptGeneration_});
}

void IstruzioneSqlite::failed(const char* where)
{
    if (!ok())
        return;   // keep the first cause
    const QString motore = QString::fromUtf8(sqlite3_errmsg(db_));
    const QString tecnico = QStringLiteral("%1: %2").arg(QLatin1String(where), motore);
    // spiegaErrore returns its input unchanged when it has no sentence for the code, which the
    // comparison below relies on.
    const QString detto = database_ ? database_->spiegaErrore(tecnico, sqlite3_extended_errcode(db_)) : tecnico;
    if (detto != tecnico) {
        // A sentence for the user: the step and the engine's words went
        // to the log.
        message_ = error_ = detto;
    } else {
        message_ = motore;
        error_ = tecnico;
    }
}

void IstruzioneSqlite::bind(int i, int v)
{
    // Callers count parameters from 0, SQLite from 1: bind(0, v) fills the first ?.
    if (st_ && sqlite3_bind_int(st_.get(), i + 1, v) != SQLITE_OK)
        failed("bind");
}

void IstruzioneSqlite::bind(int i, long long v)
{
    if (st_ && sqlite3_bind_int64(st_.get(), i + 1, v) != SQLITE_OK)
        failed("bind");
}

void IstruzioneSqlite::bind(int i, double v)
{
    if (st_ && sqlite3_bind_double(st_.get(), i + 1, v) != SQLITE_OK)
        failed("bind");
}

void IstruzioneSqlite::bind(int i, QByteArrayView utf8)
{
    // A null pointer would bind NULL; this keeps an empty view an empty text.
    const char* p = utf8.data() ? utf8.data() : "";
    if (st_ && sqlite3_bind_text(st_.get(), i + 1, p, int(utf8.size()), SQLITE_TRANSIENT) != SQLITE_OK)
        failed("bind");
}

void IstruzioneSqlite::bindSenzaCopia(int i, QByteArrayView utf8)
{
    const char* p = utf8.data() ? utf8.data() : "";
    // The engine keeps only the pointer, so the caller's bytes must outlive every use of this
    // binding.
    if (st_ && sqlite3_bind_text(st_.get(), i + 1, p, int(utf8.size()), SQLITE_STATIC) != SQLITE_OK)
        failed("bind");
}

void IstruzioneSqlite::bindNull(int i)
{
    if (st_ && sqlite3_bind_null(st_.get(), i + 1) != SQLITE_OK)
        failed("bind");
}

void IstruzioneSqlite::bindValue(int i, const QVariant& v)
{
    if (!st_)
        return;
    int rc;
    if (v.isNull() || !v.isValid()) {
        rc = sqlite3_bind_null(st_.get(), i + 1);
    } else {
        switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Bool:
            rc = sqlite3_bind_int64(st_.get(), i + 1, v.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            rc = sqlite3_bind_double(st_.get(), i + 1, v.toDouble());
            break;
        default: {
            const QString t = v.toString();
            // The length is in bytes: "abc" passes 6. The engine copies the text because t ends
            // with this block.
            rc = sqlite3_bind_text16(st_.get(), i + 1, t.utf16(), int(t.size() * sizeof(char16_t)), SQLITE_TRANSIENT);
        }
        }
    }
    if (rc != SQLITE_OK)
        failed("bind");
}

} // namespace vestra
