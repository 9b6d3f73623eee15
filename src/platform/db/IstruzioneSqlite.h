#pragma once
// What the fast reader and the bulk writer share: one statement prepared
// straight on the engine, typed positional binds (0-based) and the first
// error met, in words. The statement is owned: it is finalized with the
// object, unless it is one the connection keeps prepared (Conservata::Si),
// which goes back to the connection, reset, when the object ends.
#include <QByteArrayView>
#include <QString>
#include <QVariant>

#include "platform/db/Database.h"

namespace vestra {

class IstruzioneSqlite
{
public:
    // Si: run a statement the connection keeps prepared (the statements
    // that run once per client or per mandate), instead of preparing and
    // finalizing one for this object alone.
    enum class Conservata { No, Si };

    IstruzioneSqlite(const IstruzioneSqlite&) = delete;
    IstruzioneSqlite& operator=(const IstruzioneSqlite&) = delete;

    bool ok() const { return error_.isEmpty(); }
    QString error() const { return error_; }
    // The first error, without the step: the user's sentence for a file
    // busy, locked, read-only, a full disk or a disk error (error() is the
    // same then), else the engine's own words.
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
    // Rows changed by the statement just run (an UPDATE, a DELETE).
    int changes() const;

protected:
    IstruzioneSqlite() = default;
    ~IstruzioneSqlite();
    // Prepares sql on the connection's engine handle; errors go to error().
    void prepare(Database& db, const QString& sql);
    // The same, as the connection keeps it prepared (Conservata::Si).
    void prepare(Database& db, const QString& sql, Conservata conservata);
    // Records the engine's message for the step that failed (the first cause is kept).
    void failed(const char* where);

    StatementPtr st_;
    sqlite3* db_ = nullptr;
    const Database* database_ = nullptr;   // words its errors (Database::spiegaErrore)
    QString error_;
    QString message_;

private:
    Database* lender_ = nullptr;   // set when the statement is the connection's
    StatementPtr* keptSlot_ = nullptr;
    quint64 keptGeneration_ = 0;
};

} // namespace vestra
