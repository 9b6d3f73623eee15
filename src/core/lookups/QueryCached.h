#pragma once
// A prepared statement kept by the connection for reuse, bound and run in
// one place: a failure becomes ErroreDati, and the statement is always
// finished, so the next user finds it ready.
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include "core/lookups/ErroreDati.h"
#include "platform/db/Database.h"

namespace vestra {

class QueryCached
{
public:
    explicit QueryCached(const QString& sql) : q_(db().cached(sql)), sql_(sql) {}
    ~QueryCached() { q_.finish(); }
    QueryCached(const QueryCached&) = delete;
    QueryCached& operator=(const QueryCached&) = delete;

    QueryCached& bind(int i, const QVariant& v) { q_.bindValue(i, v); return *this; }
    void exec()
    {
        if (!q_.exec())
            throw ErroreDati(db().spiega(q_.lastError()));
    }
    // Next row; a failure while stepping is an error, not the end of data.
    bool next()
    {
        if (q_.next())
            return true;
        if (q_.lastError().isValid())
            throw ErroreDati(db().spiega(q_.lastError()));
        return false;
    }
    QVariant value(int i) const { return q_.value(i); }
    int rowsAffected() const { return q_.numRowsAffected(); }
    QSqlQuery& query() { return q_; }

private:
    QSqlQuery& q_;
    QString sql_;
};

} // namespace vestra
