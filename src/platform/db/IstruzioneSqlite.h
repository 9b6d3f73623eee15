#pragma once
// What the fast reader and the bulk writer share: one statement prepared
// straight on the engine, typed positional binds (0-based) and the first
// error met, in words. The statement is finalised with the object unless a
// derived class hands it back to whoever keeps it.
#include <QByteArrayView>
#include <QString>

struct sqlite3_stmt;

namespace vestra {

class Database;

class IstruzioneSqlite
{
public:
    IstruzioneSqlite(const IstruzioneSqlite&) = delete;
    IstruzioneSqlite& operator=(const IstruzioneSqlite&) = delete;

    bool ok() const { return errore_.isEmpty(); }
    QString errore() const { return errore_; }

    void bind(int i, int v);
    void bind(int i, long long v);
    void bind(int i, double v);
    void bind(int i, QByteArrayView utf8);   // an empty text is a text, never Null
    void bindNull(int i);

protected:
    IstruzioneSqlite() = default;
    ~IstruzioneSqlite();
    // Prepares sql on the connection's engine handle; errors go to errore().
    void prepara(Database& db, const QString& sql);
    // Records the engine's message for the step that failed (the first cause is kept).
    void fallito(const char* dove);

    sqlite3_stmt* st_ = nullptr;
    void* db_ = nullptr;   // sqlite3*
    QString errore_;
};

} // namespace vestra
