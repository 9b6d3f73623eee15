#pragma once
// A statement run many times in a row straight on the engine, for bulk
// loads (the synthetic book of the benchmarks and the demo): typed binds,
// no per-value conversion of the Qt Sql layer. The statement lives as long
// as the writer, or stays prepared on the connection (Conservata::Si) for
// a writer made again and again (once per client, say).
#include <QString>

#include "platform/db/IstruzioneSqlite.h"

namespace vestra {

class Database;

class ScritturaVeloce : public IstruzioneSqlite
{
public:
    ScritturaVeloce(Database& db, const QString& sql, Conservata conservata = Conservata::No);

    // Positional binds, 0-based; they stay until replaced.
    using IstruzioneSqlite::bind;
    void bind(int i, const QString& v);       // a null QString is Null

    // Runs the statement once with the current binds; false on an error
    // (error() tells why).
    bool run();
};

} // namespace vestra

#include <QList>
#include <QPair>

namespace vestra {

// The non-unique indexes of a table, dropped before a bulk load and built
// again after it: one sort instead of millions of scattered inserts. Use it
// inside a transaction, so that a failed load rolls the drop back as well.
class IndiciDifferiti
{
public:
    IndiciDifferiti(Database& db, const QString& tabella);
    bool ok() const { return error_.isEmpty(); }
    QString error() const { return error_; }
    // Builds the dropped indexes again; false on an error (error()).
    bool rebuild();

private:
    Database& db_;
    QList<QPair<QString, QString>> indici_;   // name, statement that makes it
    QString error_;
};

} // namespace vestra
