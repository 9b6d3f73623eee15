#pragma once
// A forward-only reader straight on the engine, for the few hot loops that
// read thousands of rows per call (the valuation walk): it skips the
// per-row value conversion of the Qt Sql layer. The statement lives only as
// long as the reader, so nothing outlives the connection.
#include <QByteArrayView>
#include <QString>

struct sqlite3_stmt;

namespace vestra {

class Database;

class LetturaVeloce
{
public:
    LetturaVeloce(Database& db, const QString& sql);
    ~LetturaVeloce();
    LetturaVeloce(const LetturaVeloce&) = delete;
    LetturaVeloce& operator=(const LetturaVeloce&) = delete;

    bool ok() const { return errore_.isEmpty(); }
    QString errore() const { return errore_; }

    // Positional binds, 0-based.
    void bind(int i, int v);
    void bind(int i, double v);
    void bind(int i, const QString& v);

    // Next row; false at the end or on an error (then ok() is false).
    bool next();

    bool isNull(int c) const;
    double real(int c) const;              // Null -> 0
    int integer(int c) const;              // Null -> 0
    QByteArrayView bytes(int c) const;     // UTF-8, valid until next()
    QString text(int c) const;             // Null -> ""
    char primo(int c) const;               // first byte, 0 when empty/Null

private:
    void fallito(const char* dove);
    sqlite3_stmt* st_ = nullptr;
    void* db_ = nullptr;
    QString errore_;
};

} // namespace vestra
