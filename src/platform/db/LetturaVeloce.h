#pragma once
// A forward-only reader straight on the engine, for the few hot loops that
// read thousands of rows per call (the valuation walk): it skips the
// per-row value conversion of the Qt Sql layer. By default the statement
// lives only as long as the reader; a reader made with Conservata::Si runs
// a statement the connection keeps prepared (the look-ups that run per
// mandate, Seek), and gives it back, reset, when it ends.
#include <QString>
#include <QVariant>

#include <sqlite3.h>

#include "platform/db/IstruzioneSqlite.h"

namespace vestra {

// One column of the reader's current row, taken with a single call into
// the engine; asking its type and value then costs no further entry (each
// of the reader's accessors makes one or two, with the connection's lock).
// Valid until the reader moves; the connection is used from one thread.
class Colonna
{
public:
    explicit Colonna(sqlite3_value* v) : v_(v) {}
    bool isNull() const { return sqlite3_value_type(v_) == SQLITE_NULL; }
    bool isNumber() const   // stored as an integer or a real
    {
        const int t = sqlite3_value_type(v_);
        return t == SQLITE_INTEGER || t == SQLITE_FLOAT;
    }
    bool isText() const { return sqlite3_value_type(v_) == SQLITE_TEXT; }
    double real() const { return sqlite3_value_double(v_); }    // Null -> 0
    qint64 int64() const { return sqlite3_value_int64(v_); }    // Null -> 0
    QByteArrayView bytes() const                                // UTF-8; a Null view for Null
    {
        const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v_));
        return p ? QByteArrayView(p, sqlite3_value_bytes(v_)) : QByteArrayView();
    }

private:
    sqlite3_value* v_;
};

class LetturaVeloce : public IstruzioneSqlite
{
public:
    LetturaVeloce(Database& db, const QString& sql, Conservata conservata = Conservata::No);
    // Positional binds, 0-based; a text is bound as a text even when empty.
    using IstruzioneSqlite::bind;
    void bind(int i, const QString& v);

    // Next row; false at the end or on an error (then ok() is false).
    bool next();
    // Back to before the first row, to run again (with new binds).
    void reset();
    int columns() const;

    bool isNull(int c) const;
    bool isNumber(int c) const;            // stored as an integer or a real
    bool isText(int c) const;              // stored as a text
    QVariant value(int c) const;           // as the Qt Sql layer gives it
    double real(int c) const;              // Null -> 0
    int integer(int c) const;              // Null -> 0
    qint64 int64(int c) const;             // Null -> 0
    QByteArrayView bytes(int c) const;     // UTF-8, valid until next()
    QString text(int c) const;             // Null -> ""
    char firstChar(int c) const;           // first byte, 0 when empty/Null
    Colonna colonna(int c) const { return Colonna(sqlite3_column_value(st_.get(), c)); }   // one call
};

// Follows a read ordered by a text code, whose rows of codes equal under
// NOCASE come together: nuovo() says whether the row's code differs from the
// previous row's, and then chiave() holds its NOCASE key.
class CodiceInLettura {
public:
    bool nuovo(QByteArrayView codice)
    {
        if (letto_ && codice == QByteArrayView(corrente_))
            return false;
        letto_ = true;
        corrente_ = codice.toByteArray();
        chiaveNoCase(codice, chiave_);
        return true;
    }
    const std::string& chiave() const { return chiave_; }

private:
    QByteArray corrente_;
    std::string chiave_;
    bool letto_ = false;
};

} // namespace vestra
