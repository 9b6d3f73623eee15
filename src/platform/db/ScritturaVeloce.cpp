/*
 * Runs one prepared statement repeatedly for bulk loads, and takes a table's plain indexes away
 * while the load lasts. Constructing IndiciDifferiti drops them, the rows then go in through bind
 * and run, and rebuild creates the indexes again from the statements kept in memory.
 */
#include "platform/db/ScritturaVeloce.h"

#include <QSqlQuery>
#include <sqlite3.h>

#include "platform/db/Database.h"

namespace vestra {

ScritturaVeloce::ScritturaVeloce(Database& db, const QString& sql, Conservata conservata)
{
    prepare(db, sql, conservata);
}

void ScritturaVeloce::bind(int i, const QString& v)
{
    if (v.isNull())
        bindNull(i);
    else
        bind(i, QByteArrayView(v.toUtf8()));
}

bool ScritturaVeloce::run()
{
    if (!st_ || !ok())
        return false;
    const int rc = sqlite3_step(st_.get());
    if (rc != SQLITE_DONE && rc != SQLITE_ROW)
        failed("step");
    // Without the reset the next run could not start afresh with new binds; SQLite keeps the old
    // ones through it.
    sqlite3_reset(st_.get());
    return ok();
}

} // namespace vestra

namespace vestra {

IndiciDifferiti::IndiciDifferiti(Database& db, const QString& tabella) : db_(db)
{
    const QString alias = db.aliasOfTable(tabella);
    if (alias.isEmpty()) {
        error_ = QStringLiteral("Tabella %1 inesistente").arg(tabella);
        return;
    }
    const QString schema = QLatin1Char('"') + alias + QLatin1Char('"');
    // Indexes SQLite makes itself for UNIQUE or PRIMARY KEY have a null sql and cannot be dropped.
    QSqlQuery q = db.query(QStringLiteral("SELECT name, sql FROM %1.sqlite_master"
                                          " WHERE type = 'index' AND tbl_name = ? AND sql IS NOT NULL").arg(schema),
                           {tabella});
    if (!q.isActive()) {
        error_ = db.lastError();
        return;
    }
    QList<QPair<QString, QString>> trovati;
    while (q.next()) {
        const QString nome = q.value(0).toString();
        const QString sql = q.value(1).toString();
        // Only the plain form this program writes; anything else stays.
        const QString testa = QStringLiteral("CREATE INDEX ") + nome + QLatin1Char(' ');
        if (!sql.startsWith(testa))
            continue;
        // With alias main, "CREATE INDEX a ON t(x)" becomes "CREATE INDEX "main".a ON t(x)", so
        // the index returns to its own file.
        trovati.append({nome, QStringLiteral("CREATE INDEX %1.%2 ").arg(schema, nome) + sql.mid(testa.size())});
    }
    // A SELECT still open on the schema would make DROP INDEX fail as locked.
    q.finish();
    for (const auto& [nome, sql] : trovati) {
        if (!db.exec(QStringLiteral("DROP INDEX %1.\"%2\"").arg(schema, nome))) {
            error_ = db.lastError();
            return;
        }
        indici_.append({nome, sql});
    }
}

bool IndiciDifferiti::rebuild()
{
    // After an error nothing more is built, so the caller must roll back.
    while (ok() && !indici_.isEmpty()) {
        if (!db_.exec(indici_.first().second)) {
            error_ = db_.lastError();
            return false;
        }
        indici_.removeFirst();
    }
    return ok();
}

} // namespace vestra
