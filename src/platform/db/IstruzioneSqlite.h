#pragma once
// What the fast reader and the bulk writer share: one statement prepared
// straight on the engine, typed positional binds (0-based) and the first
// error met, in words. The statement is owned: it is finalized with the
// object unless a derived class hands it back to the connection that lent it.
#include <QByteArrayView>
#include <QString>
#include <QVariant>

#include "platform/db/Database.h"

namespace vestra {

class IstruzioneSqlite
{
public:
    IstruzioneSqlite(const IstruzioneSqlite&) = delete;
    IstruzioneSqlite& operator=(const IstruzioneSqlite&) = delete;

    bool ok() const { return error_.isEmpty(); }
    QString error() const { return error_; }
    // The engine's own words for the first error, without the step.
    QString engineMessage() const { return message_; }

    void bind(int i, int v);
    void bind(int i, long long v);
    void bind(int i, double v);
    void bind(int i, QByteArrayView utf8);   // an empty text is a text, never Null
    // The same without a copy: the bytes must stay as they are until the
    // statement is reset or the value bound again (a look-up run at once).
    void bindSenzaCopia(int i, QByteArrayView utf8);
    void bindNull(int i);
    // A value as the Qt Sql layer would bind it: whole numbers and booleans
    // as integers, reals as reals, Null/invalid as Null, the rest as text.
    void bindValue(int i, const QVariant& v);

protected:
    IstruzioneSqlite() = default;
    ~IstruzioneSqlite() = default;
    // Prepares sql on the connection's engine handle; errors go to error().
    void prepare(Database& db, const QString& sql);
    // Records the engine's message for the step that failed (the first cause is kept).
    void failed(const char* where);

    StatementPtr st_;
    sqlite3* db_ = nullptr;
    const Database* database_ = nullptr;   // words its errors (read-only files)
    QString error_;
    QString message_;
};

} // namespace vestra
