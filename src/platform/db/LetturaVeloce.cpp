/*
 * Walks the rows of one SQLite statement and converts a column only when it is asked for. The
 * constructor just prepares; if that fails, next() returns false at once and error() holds the
 * cause. The column accessors go straight to the current row, so call them only after next() has
 * returned true.
 */
#include "platform/db/LetturaVeloce.h"

#include <sqlite3.h>

namespace vestra {

LetturaVeloce::LetturaVeloce(Database& db, const QString& sql, Conservata conservata)
{
    prepare(db, sql, conservata);
}

int LetturaVeloce::columns() const
{
    return st_ ? sqlite3_column_count(st_.get()) : 0;
}

void LetturaVeloce::bind(int i, const QString& v)
{
    // The UTF-8 array is a temporary that dies at the end of this line, so it needs the copying
    // bind, not bindSenzaCopia().
    bind(i, QByteArrayView(v.toUtf8()));
}

bool LetturaVeloce::next()
{
    if (!st_ || !ok())
        return false;
    const int rc = sqlite3_step(st_.get());
    if (rc == SQLITE_ROW)
        return true;
    if (rc != SQLITE_DONE)
        failed("step");
    return false;
}

void LetturaVeloce::reset()
{
    // SQLite keeps the bound values across a reset, so only the parameters that change need
    // binding again.
    if (st_)
        sqlite3_reset(st_.get());
}

bool LetturaVeloce::isNull(int c) const { return sqlite3_column_type(st_.get(), c) == SQLITE_NULL; }
bool LetturaVeloce::isText(int c) const { return sqlite3_column_type(st_.get(), c) == SQLITE_TEXT; }
bool LetturaVeloce::isNumber(int c) const
{
    const int t = sqlite3_column_type(st_.get(), c);
    return t == SQLITE_INTEGER || t == SQLITE_FLOAT;
}

QVariant LetturaVeloce::value(int c) const
{
    sqlite3_stmt* st = st_.get();
    switch (sqlite3_column_type(st, c)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(st, c)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(st, c));
    case SQLITE_TEXT:
        return QVariant(text(c));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(st, c)), sqlite3_column_bytes(st, c)));
    default:
        return QVariant();
    }
}

double LetturaVeloce::real(int c) const { return sqlite3_column_double(st_.get(), c); }
int LetturaVeloce::integer(int c) const { return sqlite3_column_int(st_.get(), c); }
qint64 LetturaVeloce::int64(int c) const { return sqlite3_column_int64(st_.get(), c); }

QByteArrayView LetturaVeloce::bytes(int c) const
{
    // Reading a number as text makes SQLite convert it, so ask for the column's type before its
    // bytes, and for the length after the text.
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st_.get(), c));
    return p ? QByteArrayView(p, sqlite3_column_bytes(st_.get(), c)) : QByteArrayView();
}

QString LetturaVeloce::text(int c) const
{
    const QByteArrayView b = bytes(c);
    return QString::fromUtf8(b.data(), b.size());
}

char LetturaVeloce::firstChar(int c) const
{
    const QByteArrayView b = bytes(c);
    return b.isEmpty() ? 0 : b.at(0);
}

} // namespace vestra
