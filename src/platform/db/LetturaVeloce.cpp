#include "platform/db/LetturaVeloce.h"

#include <sqlite3.h>

#include "platform/db/Database.h"

namespace vestra {

LetturaVeloce::LetturaVeloce(Database& db, const QString& sql, Conservata conservata)
{
    if (conservata == Conservata::Si) {
        kept_ = db.takeStatement(sql);
        if (!kept_) {
            errore_ = QStringLiteral("prepare: %1").arg(db.lastError());
            return;
        }
        conn_ = &db;
        st_ = kept_->st;
        db_ = sqlite3_db_handle(st_);
        return;
    }
    prepara(db, sql);
}

LetturaVeloce::~LetturaVeloce()
{
    if (conn_) {
        conn_->giveBackStatement(kept_);
        st_ = nullptr;   // the connection keeps it
    }
}

int LetturaVeloce::cambiate() const
{
    return db_ ? sqlite3_changes(static_cast<sqlite3*>(db_)) : 0;
}

void LetturaVeloce::bind(int i, const QString& v)
{
    bind(i, QByteArrayView(v.toUtf8()));
}

bool LetturaVeloce::next()
{
    if (!st_ || !ok())
        return false;
    const int rc = sqlite3_step(st_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc != SQLITE_DONE)
        fallito("step");
    return false;
}

bool LetturaVeloce::isNull(int c) const { return sqlite3_column_type(st_, c) == SQLITE_NULL; }
bool LetturaVeloce::numerico(int c) const
{
    const int t = sqlite3_column_type(st_, c);
    return t == SQLITE_INTEGER || t == SQLITE_FLOAT;
}

QVariant LetturaVeloce::valore(int c) const
{
    switch (sqlite3_column_type(st_, c)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(st_, c)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(st_, c));
    case SQLITE_TEXT:
        return QVariant(text(c));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(st_, c)), sqlite3_column_bytes(st_, c)));
    default:
        return QVariant();
    }
}

double LetturaVeloce::real(int c) const { return sqlite3_column_double(st_, c); }
int LetturaVeloce::integer(int c) const { return sqlite3_column_int(st_, c); }
qint64 LetturaVeloce::intero64(int c) const { return sqlite3_column_int64(st_, c); }

QByteArrayView LetturaVeloce::bytes(int c) const
{
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st_, c));
    return p ? QByteArrayView(p, sqlite3_column_bytes(st_, c)) : QByteArrayView();
}

QString LetturaVeloce::text(int c) const
{
    const QByteArrayView b = bytes(c);
    return QString::fromUtf8(b.data(), b.size());
}

char LetturaVeloce::primo(int c) const
{
    const QByteArrayView b = bytes(c);
    return b.isEmpty() ? 0 : b.at(0);
}

} // namespace vestra
