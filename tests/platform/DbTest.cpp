// The data layer: files, schema, Seek, dynasets, snapshots, transactions.
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>
#include <sqlite3.h>

#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/db/ScritturaVeloce.h"
#include "platform/db/Transaction.h"

using namespace vestra;

namespace {

struct DbFixture : ::testing::Test {
    QTemporaryDir dir;
    Database db;
    Database::Options create;

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        create.createIfMissing = true;
        ASSERT_TRUE(db.open(path("DatiDV.mdb"), Database::kSchemaMain, create)) << db.lastError().toStdString();
    }
    QString path(const QString& name) const { return dir.filePath(name); }
};

// A SQLite file written without our layer (another program, or an older
// build of ours): the statements are run as given.
void writeRawSqlite(const QString& file, const QStringList& statements)
{
    {
        QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw-writer"));
        d.setDatabaseName(file);
        ASSERT_TRUE(d.open());
        for (const QString& s : statements)
            ASSERT_TRUE(QSqlQuery(d).exec(s)) << s.toStdString();
        d.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("raw-writer"));
}

QByteArray contentOf(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString queryPlan(Database& db, const QString& sql, const QVariantList& binds)
{
    QSqlQuery q = db.query("EXPLAIN QUERY PLAN " + sql, binds);
    QString plan;
    while (q.next())
        plan += q.value(3).toString() + "\n";
    return plan;
}

} // namespace

TEST_F(DbFixture, SchemaCreatesTablesNamedIndexesAndStandardRows)
{
    for (const char* t : {"Clienti", "CliCollegati", "Cointestatari", "Mandati", "Movimenti", "Movimenti_CV",
                          "TabProdotti", "TabCambi", "TotaliVari", "Moduli", "LayOutCol", "TabProdExpo"})
        EXPECT_TRUE(db.hasTable(t)) << t;
    EXPECT_EQ(db.index("Clienti", "primaria").columns, QStringList{"CliCodice"});
    EXPECT_EQ(db.index("Cointestatari", "ManCli").columns, (QStringList{"CoMandato", "CoCliente"}));
    EXPECT_EQ(db.index("Cointestatari", "CliMan").columns, (QStringList{"CoCliente", "CoMandato"}));
    EXPECT_EQ(db.index("movimenti", "PERMANDATO").columns, (QStringList{"MovMandato", "MovData"}));
    EXPECT_EQ(db.columns("Clienti").size(), 44);
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM TabTipiMand").toInt(), 10);
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM TabBuoCat").toInt(), 10);

    ASSERT_TRUE(db.attach(Database::kUnitValues, path("IndiciDV.mdb"), Database::kSchemaUnitValues, create));
    ASSERT_TRUE(db.attach(Database::kWork, path("WorkDV.mdb"), Database::kSchemaWork, create));
    EXPECT_EQ(db.aliasOfTable("Indici"), QString(Database::kUnitValues));
    EXPECT_EQ(db.index("Indici", "perdata").columns, (QStringList{"IndData", "IndProdotto"}));
    EXPECT_TRUE(db.index("MovCliente", "primaria").unique);
    EXPECT_EQ(db.columns("PrtPiede").size(), 20 + 66);
}

TEST_F(DbFixture, ReopeningAnOlderFileAddsMissingColumnsAndKeepsRows)
{
    db.close();
    const QString old = path("Vecchio.mdb");
    {
        Database raw;
        Database::Options o;
        o.createIfMissing = true;
        ASSERT_TRUE(raw.open(old, QString(), o));
        ASSERT_TRUE(raw.exec("CREATE TABLE Clienti (CliCodice INTEGER, CliRagsoc TEXT)"));
        ASSERT_TRUE(raw.exec("INSERT INTO Clienti VALUES (7, 'Rossi')"));
    }
    ASSERT_TRUE(db.open(old, Database::kSchemaMain));
    EXPECT_EQ(db.columns("Clienti").size(), 44);
    EXPECT_EQ(db.scalar("SELECT CliRagsoc FROM Clienti WHERE CliCodice = 7").toString(), "Rossi");
    EXPECT_TRUE(db.index("Clienti", "primaria").valid());
    // Not a new file: the standard rows are not forced back in.
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM TabTipiMand").toInt(), 0);
}

TEST(DbFiles, MissingAndForeignFilesAreRefusedUntouched)
{
    QTemporaryDir dir;
    Database db;
    EXPECT_FALSE(db.open(dir.filePath("Nessuno.mdb"), Database::kSchemaMain));
    EXPECT_EQ(db.lastOpenError(), OpenError::Missing);
    EXPECT_FALSE(QFile::exists(dir.filePath("Nessuno.mdb")));

    const QString jet = dir.filePath("DatiDV.mdb");
    QByteArray content("\0\1\0\0Standard Jet DB\0", 20);
    content += QByteArray(2000, 'x');
    {
        QFile f(jet);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    Database::Options create;
    create.createIfMissing = true;   // even so, never overwritten
    EXPECT_FALSE(db.open(jet, Database::kSchemaMain, create));
    EXPECT_EQ(db.lastOpenError(), OpenError::NotSqlite);
    EXPECT_TRUE(db.lastError().contains("DatiDV.mdb"));
    QFile f(jet);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), content);

    ASSERT_TRUE(db.open(dir.filePath("Main.mdb"), Database::kSchemaMain, create));
    EXPECT_FALSE(db.attach(Database::kWork, jet, Database::kSchemaWork, create));
    EXPECT_EQ(db.lastOpenError(), OpenError::NotSqlite);
    EXPECT_FALSE(db.isAttached(Database::kWork));
}

// Two-column keys on TotaliVari: (client, day).
TEST_F(DbFixture, SeekOnTwoColumnKeys)
{
    const QList<QPair<int, double>> rows{{1, 100}, {1, 200}, {2, 50}, {2, 150}, {3, 10}};
    for (const auto& [c, d] : rows)
        ASSERT_TRUE(db.exec("INSERT INTO TotaliVari (UMCliente, UMData) VALUES (?, ?)", {c, d}));
    Recordset rs(db, "TotaliVari");
    ASSERT_TRUE(rs.setIndex("primaria"));

    struct Case {
        const char* op;
        int client;
        double day;
        bool found;
        int expClient;
        double expDay;
    };
    const Case cases[] = {
        {"=", 2, 150, true, 2, 150},   {"=", 2, 151, false, 0, 0},
        {"<=", 2, 149, true, 2, 50},   {"<=", 2, 150, true, 2, 150},
        {"<=", 2, 10, true, 1, 200},   // last row before, in key order: another client
        {"<=", 1, 99, false, 0, 0},    // before the first row
        {"<", 2, 150, true, 2, 50},    {"<", 1, 100, false, 0, 0},
        {">=", 2, 51, true, 2, 150},   {">=", 2, 50, true, 2, 50},
        {">", 2, 50, true, 2, 150},    // strict
        {">", 2, 150, true, 3, 10},    {">", 3, 10, false, 0, 0},   // past the last row
        {">=", 3, 11, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.op) + " " + std::to_string(c.client) + "," + std::to_string(c.day));
        EXPECT_EQ(rs.seek(c.op, {c.client, c.day}), c.found);
        EXPECT_EQ(rs.noMatch(), !c.found);
        if (c.found) {
            EXPECT_EQ(rs.field("UMCliente").toInt(), c.expClient);
            EXPECT_EQ(rs.field("UMData").toDouble(), c.expDay);
        } else {
            EXPECT_TRUE(rs.eof());
        }
    }
    // One key on a two-column index compares the first column only.
    ASSERT_TRUE(rs.seek("=", QVariant(2)));
    EXPECT_EQ(rs.number("UMData"), 50);
    ASSERT_TRUE(rs.seek("<=", QVariant(2)));
    EXPECT_EQ(rs.number("UMData"), 150);
}

TEST_F(DbFixture, TextKeysIgnoreCaseAndMovesFollowTheIndex)
{
    for (const char* m : {"b02", "A01", "c03", "B01"})
        ASSERT_TRUE(db.exec("INSERT INTO Mandati (ManMandato) VALUES (?)", {QString(m)}));
    Recordset rs(db, "Mandati");
    ASSERT_TRUE(rs.setIndex("primaria"));
    QStringList order;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        order << rs.text("ManMandato");
    EXPECT_EQ(order, (QStringList{"A01", "B01", "b02", "c03"}));
    QStringList back;
    for (rs.moveLast(); !rs.bof(); rs.movePrevious())
        back << rs.text("ManMandato");
    EXPECT_EQ(back, (QStringList{"c03", "b02", "B01", "A01"}));
    EXPECT_TRUE(rs.seek("=", QVariant("C03")));
    EXPECT_EQ(rs.text("ManMandato"), "c03");
    EXPECT_FALSE(rs.setIndex("nessuno"));
    EXPECT_EQ(rs.recordCount(), 4);
}

TEST_F(DbFixture, SeekUsesTheIndexNotAScan)
{
    ASSERT_TRUE(db.attach(Database::kUnitValues, path("IndiciDV.mdb"), Database::kSchemaUnitValues, create));
    QSqlQuery q = db.query("EXPLAIN QUERY PLAN SELECT _rowid_, * FROM \"Indici\" WHERE (\"IndProdotto\",\"IndData\") <= (?,?) "
                           "ORDER BY \"IndProdotto\" DESC, \"IndData\" DESC, _rowid_ DESC LIMIT 1",
                           {"X", 1.0});
    QString plan;
    while (q.next())
        plan += q.value(3).toString() + "\n";
    EXPECT_TRUE(plan.contains("Indici_primaria")) << plan.toStdString();
    EXPECT_FALSE(plan.contains("TEMP B-TREE")) << plan.toStdString();
}

TEST_F(DbFixture, EditAddNewDeleteKeepThePositionRules)
{
    Recordset rs(db, "Clienti");
    ASSERT_TRUE(rs.setIndex("primaria"));
    for (int c : {10, 20, 30}) {
        ASSERT_TRUE(rs.addNew());
        rs.setField("CliCodice", c);
        rs.setField("CliRagsoc", QString("Nome %1").arg(c));
        ASSERT_TRUE(rs.update()) << rs.lastError().toStdString();
    }
    ASSERT_TRUE(rs.seek("=", QVariant(20)));
    ASSERT_TRUE(rs.addNew());
    rs.setField("CliCodice", 25);
    ASSERT_TRUE(rs.update());
    EXPECT_EQ(rs.field("CliCodice").toInt(), 20);   // position kept
    ASSERT_TRUE(rs.moveToLastModified());
    EXPECT_EQ(rs.field("CliCodice").toInt(), 25);
    EXPECT_TRUE(rs.isNull("CliRagsoc"));
    EXPECT_EQ(rs.text("CliRagsoc"), "");

    ASSERT_TRUE(rs.edit());
    rs.setField("CliRagsoc", "O'Brien \"il\" primo");
    ASSERT_TRUE(rs.update());
    EXPECT_EQ(db.scalar("SELECT CliRagsoc FROM Clienti WHERE CliCodice = 25").toString(), "O'Brien \"il\" primo");

    ASSERT_TRUE(rs.remove());
    rs.moveNext();
    EXPECT_EQ(rs.field("CliCodice").toInt(), 30);
    EXPECT_EQ(rs.recordCount(), 3);

    // A duplicate key is refused and reported.
    ASSERT_TRUE(rs.addNew());
    rs.setField("CliCodice", 10);
    EXPECT_FALSE(rs.update());
    EXPECT_FALSE(rs.lastError().isEmpty());
}

TEST_F(DbFixture, DynasetAndSnapshot)
{
    for (int c : {3, 1, 2})
        ASSERT_TRUE(db.exec("INSERT INTO Clienti (CliCodice, CliRagsoc) VALUES (?, ?)", {c, QString("N%1").arg(c)}));
    Recordset ds = Recordset::dynaset(db, "Clienti", "CliCodice >= ?", {2}, "CliCodice DESC");
    EXPECT_EQ(ds.recordCount(), 2);
    EXPECT_EQ(ds.field("CliCodice").toInt(), 3);
    ASSERT_TRUE(ds.edit());
    ds.setField("CliRagsoc", "Tre");
    ASSERT_TRUE(ds.update());
    ds.moveNext();
    EXPECT_EQ(ds.field("CliCodice").toInt(), 2);
    ds.moveNext();
    EXPECT_TRUE(ds.eof());

    Snapshot s(db, "SELECT CliCodice, CliRagsoc, CliNote FROM Clienti ORDER BY CliCodice");
    ASSERT_TRUE(s.ok());
    EXPECT_EQ(s.recordCount(), 3);
    s.moveLast();
    EXPECT_EQ(s.text("CliRagsoc"), "Tre");
    EXPECT_TRUE(s.isNull("CliNote"));
    s.moveNext();
    EXPECT_TRUE(s.eof());

    Snapshot bad(db, "SELECT Nulla FROM Inesistente");
    EXPECT_FALSE(bad.ok());
    EXPECT_TRUE(bad.isEmpty());
}

TEST_F(DbFixture, TransactionSpansAttachedFilesAndRollsBackUnlessCommitted)
{
    ASSERT_TRUE(db.attach(Database::kWork, path("WorkDV.mdb"), Database::kSchemaWork, create));
    ASSERT_TRUE(db.attach(Database::kUnitValues, path("IndiciDV.mdb"), Database::kSchemaUnitValues, create));
    ASSERT_TRUE(db.exec("INSERT INTO Mandati (ManMandato, ManProdotto) VALUES ('M1', 'P1')"));
    ASSERT_TRUE(db.exec("INSERT INTO Indici (IndProdotto, IndData, IndValore) VALUES ('P1', 40000, 5.5)"));
    {
        Transaction t(db);
        ASSERT_TRUE(t.active());
        ASSERT_TRUE(db.exec("INSERT INTO Mandati (ManMandato) VALUES ('M2')"));
        ASSERT_TRUE(db.exec("INSERT INTO MovCliente (MovCodice, MovMandato, MovData, MovQuote) VALUES (1, 'M1', 40000, 2)"));
        // The second write fails: no commit, the guard undoes both files.
        EXPECT_FALSE(db.exec("INSERT INTO MovCliente (MovCodice) VALUES (1)"));
    }
    EXPECT_EQ(db.transactionDepth(), 0);
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM Mandati").toInt(), 1);
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM MovCliente").toInt(), 0);

    {
        Transaction t(db);
        ASSERT_TRUE(db.exec("INSERT INTO MovCliente (MovCodice, MovMandato, MovData, MovQuote) VALUES (1, 'm1', 40000, 2)"));
        {
            Transaction inner(db);   // a savepoint
            ASSERT_TRUE(db.exec("INSERT INTO MovCliente (MovCodice) VALUES (2)"));
        }
        ASSERT_TRUE(t.commit());
    }
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM MovCliente").toInt(), 1);
    // One statement joins the work table with stored tables of two other files.
    const QVariant v = db.scalar("SELECT m.MovQuote * i.IndValore FROM MovCliente m "
                                 "JOIN Mandati a ON a.ManMandato = m.MovMandato "
                                 "JOIN Indici i ON i.IndProdotto = a.ManProdotto AND i.IndData = m.MovData");
    EXPECT_DOUBLE_EQ(v.toDouble(), 11.0);
}

// A work-file transaction locks only the file it writes: while it holds
// written work rows, another program can still take the main file's write
// lock (a write transaction locks every attached file at once; its commit
// waits for our read to end), and its commit and rollback behave as any
// other's.
TEST_F(DbFixture, WorkFileTransactionLocksOnlyTheWorkFile)
{
    ASSERT_TRUE(db.attach(Database::kWork, path("WorkDV.mdb"), Database::kSchemaWork, create));
    Database::Options presto;
    presto.busyTimeoutMs = 0;
    Database altro(QStringLiteral("other_program"));
    ASSERT_TRUE(altro.open(path("DatiDV.mdb"), QString(), presto));
    {
        Transaction t(db, Transaction::Mode::WorkFile);
        ASSERT_TRUE(t.active());
        ASSERT_TRUE(db.exec("INSERT INTO MovCliente (MovCodice) VALUES (1)"));
        EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM Mandati").toInt(), 0);   // a read of the main file
        {
            Transaction inner(db);   // a savepoint, whatever its mode
            ASSERT_TRUE(db.exec("INSERT INTO MovCliente (MovCodice) VALUES (2)"));
        }
        ASSERT_TRUE(altro.begin()) << altro.lastError().toStdString();
        ASSERT_TRUE(altro.exec("INSERT INTO Mandati (ManMandato) VALUES ('ALTRO')"));
        ASSERT_TRUE(altro.rollback());
        ASSERT_TRUE(t.commit());
    }
    EXPECT_EQ(db.scalar("SELECT group_concat(MovCodice) FROM MovCliente").toString(), "1");
    {
        Transaction t(db, Transaction::Mode::WorkFile);
        ASSERT_TRUE(db.exec("DELETE FROM MovCliente"));
    }
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM MovCliente").toInt(), 1);
    {
        Transaction t(db);
        ASSERT_TRUE(t.active());
        EXPECT_FALSE(altro.begin());   // the write transaction holds the main file too
    }
    altro.close();
}

// A file busy with another program, read-only or full: the user reads an
// Italian sentence whichever way the write failed (a statement, a
// transaction, a bulk writer's step) and the log keeps the engine's words.
// Any other failure keeps the engine's words.
namespace {
QStringList registro;
struct Registro {
    QtMessageHandler prima;
    Registro() : prima(qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) { registro << m; })) { registro.clear(); }
    ~Registro() { qInstallMessageHandler(prima); }
};
// The main file opened again with a busy time-out of 50 ms, so that a write
// another program holds back fails at once.
bool riapriConAttesaBreve(Database& db, const QString& file)
{
    db.close();
    Database::Options presto;
    presto.busyTimeoutMs = 50;
    return db.open(file, Database::kSchemaMain, presto);
}
} // namespace

TEST_F(DbFixture, FileFailuresAreToldInItalianTheEngineWordsLogged)
{
    const Registro log;
    ASSERT_TRUE(riapriConAttesaBreve(db, path("DatiDV.mdb")));
    const QString inserisci = "INSERT INTO Cointestatari (CoMandato) VALUES (?)";
    auto scrittureFalliscono = [&](const QString& attesa, const QString& valore) {
        EXPECT_FALSE(db.exec(inserisci, {valore}));
        EXPECT_EQ(db.lastError(), attesa);
        ScritturaVeloce st(db, inserisci);
        st.bind(0, valore);
        EXPECT_FALSE(st.run());
        EXPECT_EQ(st.error(), attesa);
        EXPECT_EQ(st.engineMessage(), attesa);
    };
    const QString occupato = "archivio occupato da un altro utente: riprovare";
    {
        SCOPED_TRACE("another program holds the write lock");
        Database altro(QStringLiteral("other_program"));
        ASSERT_TRUE(altro.open(path("DatiDV.mdb"), QString()));
        ASSERT_TRUE(altro.begin());
        scrittureFalliscono(occupato, "A");
        EXPECT_FALSE(db.begin());
        EXPECT_EQ(db.lastError(), occupato);
        ASSERT_TRUE(altro.rollback());
        EXPECT_TRUE(registro.join('\n').contains("database is locked")) << registro.join('\n').toStdString();
    }
    {
        SCOPED_TRACE("the connection may not write");
        ASSERT_TRUE(db.exec("PRAGMA query_only = 1"));
        scrittureFalliscono("archivio in sola lettura: le modifiche non possono essere salvate", "A");
        ASSERT_TRUE(db.exec("PRAGMA query_only = 0"));
    }
    {
        SCOPED_TRACE("the file may not grow");
        ASSERT_TRUE(db.exec(QString("PRAGMA max_page_count = %1").arg(db.scalar("PRAGMA page_count").toInt())));
        scrittureFalliscono("disco pieno: liberare spazio e riprovare", QString(200000, QLatin1Char('x')));
    }
    // Extended results count as their kind.
    EXPECT_EQ(fraseErroreArchivio(SQLITE_BUSY_SNAPSHOT), occupato);
    EXPECT_EQ(fraseErroreArchivio(SQLITE_IOERR_WRITE),
              "errore di lettura o scrittura sul disco: controllare il disco o la rete e riprovare");
    EXPECT_FALSE(db.exec("INSERT INTO Nessuna VALUES (1)"));
    EXPECT_TRUE(db.lastError().contains("no such table: Nessuna")) << db.lastError().toStdString();
}

// A statement an engine builds for itself on the connection is worded the
// same way: the Italian sentence for the user, the engine's words in the log.
TEST_F(DbFixture, AStatementOfItsOwnIsToldInItalianToo)
{
    const Registro log;
    ASSERT_TRUE(riapriConAttesaBreve(db, path("DatiDV.mdb")));
    Database altro(QStringLiteral("other_program"));
    ASSERT_TRUE(altro.open(path("DatiDV.mdb"), QString()));
    ASSERT_TRUE(altro.begin());
    QSqlQuery q(db.sql());
    ASSERT_TRUE(q.prepare("INSERT INTO Cointestatari (CoMandato) VALUES (?)"));
    q.addBindValue("A");
    EXPECT_FALSE(q.exec());
    EXPECT_EQ(testoErrore(q.lastError()), "archivio occupato da un altro utente: riprovare");
    EXPECT_TRUE(registro.join('\n').contains("database is locked")) << registro.join('\n').toStdString();
    ASSERT_TRUE(altro.rollback());
    EXPECT_FALSE(q.exec("INSERT INTO Nessuna VALUES (1)"));
    EXPECT_TRUE(testoErrore(q.lastError()).contains("no such table: Nessuna"));
}

TEST_F(DbFixture, LikePatternsAndIsNumeric)
{
    for (const char* n : {"Rossi", "ROSSINI", "Ro_si", "100% Rossi", "Bianchi"})
        ASSERT_TRUE(db.exec("INSERT INTO Cointestatari (CoMandato) VALUES (?)", {QString(n)}));
    struct Case {
        const char* pattern;
        int count;
    };
    for (const Case& c : {Case{"ros*", 2}, Case{"Ro?si", 2}, Case{"Ro_si", 1}, Case{"100%*", 1}, Case{"*i", 5},
                          Case{"%", 0}}) {
        EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM Cointestatari WHERE CoMandato LIKE ? ESCAPE '\\'",
                            {likePattern(c.pattern)})
                      .toInt(),
                  c.count)
            << c.pattern;
    }
    struct N {
        QVariant v;
        int expected;
    };
    for (const N& n : {N{"12", 1}, N{" 12,5 ", 1}, N{"1.234,5", 1}, N{"-3", 1}, N{"1e3", 1}, N{"abc", 0}, N{"", 0},
                       N{"12a", 0}, N{QVariant(), 0}, N{4.5, 1}})
        EXPECT_EQ(db.scalar("SELECT IsNumeric(?)", {n.v}).toInt(), n.expected) << n.v.toString().toStdString();
}

// What a failed transaction leaves on disk, seen through a second connection
// that opens each file on its own: both files as they were, no WAL anywhere
// (a multi-file commit is atomic only with the rollback journal).
TEST_F(DbFixture, FailedTransactionLeavesBothFilesUnchangedOnDisk)
{
    ASSERT_TRUE(db.attach(Database::kWork, path("WorkDV.mdb"), Database::kSchemaWork, create));
    EXPECT_EQ(db.scalar("PRAGMA main.journal_mode").toString(), "delete");
    EXPECT_EQ(db.scalar("PRAGMA lavoro.journal_mode").toString(), "persist");
    // Another operator's lock on a shared file is waited for, not an error.
    EXPECT_EQ(db.scalar("PRAGMA busy_timeout").toInt(), Database::Options().busyTimeoutMs);
    ASSERT_TRUE(db.exec("INSERT INTO Mandati (ManMandato, ManProdotto) VALUES ('M1', 'P1')"));
    ASSERT_TRUE(db.exec("INSERT INTO MovCliente (MovCodice, MovMandato, MovData, MovQuote) VALUES (9000001, 'M1', 45000, 3)"));
    {
        Transaction t(db);
        ASSERT_TRUE(t.active());
        ASSERT_TRUE(db.exec("UPDATE Mandati SET ManProdotto = 'P2'"));
        ASSERT_TRUE(db.exec("DELETE FROM MovCliente"));
        ASSERT_TRUE(db.exec("INSERT INTO MovCliente (MovCodice, MovMandato) VALUES (9000002, 'M2')"));
        ASSERT_FALSE(db.exec("INSERT INTO Inesistente VALUES (1)"));
    }
    EXPECT_EQ(db.transactionDepth(), 0);
    db.close();
    EXPECT_FALSE(QFile::exists(path("DatiDV.mdb-wal")));
    EXPECT_FALSE(QFile::exists(path("WorkDV.mdb-wal")));
    EXPECT_FALSE(QFile::exists(path("DatiDV.mdb-journal")));   // rolled back, not left hot

    Database main(QStringLiteral("rev_main"));
    ASSERT_TRUE(main.open(path("DatiDV.mdb"), QString()));
    EXPECT_EQ(main.scalar("SELECT group_concat(ManMandato || ':' || ManProdotto) FROM Mandati").toString(), "M1:P1");
    main.close();
    Database work(QStringLiteral("rev_work"));
    ASSERT_TRUE(work.open(path("WorkDV.mdb"), QString()));
    EXPECT_EQ(work.scalar("SELECT group_concat(MovCodice || ':' || MovQuote) FROM MovCliente").toString(), "9000001:3.0");
    work.close();
}

// The work file is a scratch file: its commits do not wait for the disk and
// its journal stays in place, emptied. The book's files keep what SQLite
// gives any file (full syncs, journal deleted at each commit, deleted rows
// wiped), also in a transaction that writes the work file too; the kept
// journal is never left hot, so the next opening has nothing to undo.
TEST_F(DbFixture, OnlyTheWorkFileSkipsDiskSyncs)
{
    ASSERT_TRUE(db.attach(Database::kWork, path("WorkDV.mdb"), Database::kSchemaWork, create));
    ASSERT_TRUE(db.attach(Database::kVisits, path("VisiteDV.mdb"), Database::kSchemaVisits, create));
    // What a plain connection of this SQLite gives every file.
    sqlite3* h = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &h), SQLITE_OK);
    auto predefinito = [h](const char* pragma) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(h, (QByteArray("PRAGMA ") + pragma).constData(), -1, &st, nullptr);
        const int v = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : -1;
        sqlite3_finalize(st);
        return v;
    };
    const int sincronia = predefinito("synchronous"), cancellazione = predefinito("secure_delete");
    sqlite3_close(h);
    ASSERT_GE(sincronia, 1);
    for (const char* alias : {Database::kMain, Database::kVisits}) {
        SCOPED_TRACE(alias);
        EXPECT_EQ(db.scalar(QStringLiteral("PRAGMA %1.journal_mode").arg(alias)).toString(), "delete");
        EXPECT_EQ(db.scalar(QStringLiteral("PRAGMA %1.synchronous").arg(alias)).toInt(), sincronia);
        EXPECT_EQ(db.scalar(QStringLiteral("PRAGMA %1.secure_delete").arg(alias)).toInt(), cancellazione);
    }
    EXPECT_EQ(db.scalar("PRAGMA lavoro.journal_mode").toString(), "persist");
    EXPECT_EQ(db.scalar("PRAGMA lavoro.synchronous").toInt(), 0);
    EXPECT_EQ(db.scalar("PRAGMA lavoro.secure_delete").toInt(), 2);   // FAST

    {
        Transaction t(db);
        ASSERT_TRUE(t.active());
        ASSERT_TRUE(db.exec("INSERT INTO Mandati (ManMandato, ManProdotto) VALUES ('M1', 'P1')"));
        ASSERT_TRUE(db.exec("INSERT INTO MovCliente (MovCodice, MovMandato) VALUES (9000001, 'M1')"));
        ASSERT_TRUE(t.commit());
    }
    EXPECT_FALSE(QFile::exists(path("DatiDV.mdb-journal")));
    QFile giornale(path("WorkDV.mdb-journal"));
    ASSERT_TRUE(giornale.open(QIODevice::ReadOnly));
    const QByteArray inizio = giornale.read(1);
    EXPECT_TRUE(inizio.isEmpty() || inizio.at(0) == '\0');   // not hot
    giornale.close();
    db.close();
    Database altro(QStringLiteral("rev_sync"));
    ASSERT_TRUE(altro.open(path("WorkDV.mdb"), QString()));
    EXPECT_EQ(altro.scalar("SELECT MovMandato FROM MovCliente").toString(), "M1");
    altro.close();
}

// The reason given for a file that cannot be opened is the real one:
// "INESISTENTE" only for a missing file, and a SQLite file of another
// program is refused untouched, whether opened or attached.
TEST(DbFiles, RefusalsGiveTheRealReasonAndLeaveTheFileAlone)
{
    QTemporaryDir dir;
    QByteArray jet("\0\1\0\0Standard Jet DB\0", 20);
    jet += QByteArray(2000, 'x');
    {
        QFile f(dir.filePath("Jet.mdb"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(jet);
    }
    writeRawSqlite(dir.filePath("Fatture.db"), {"CREATE TABLE Fatture (Numero INTEGER)", "INSERT INTO Fatture VALUES (1)"});
    // Our table names, but another program's id in the header.
    writeRawSqlite(dir.filePath("AltroId.db"), {"PRAGMA application_id = 1234", "CREATE TABLE Clienti (CliCodice INTEGER)"});

    struct Case {
        const char* file;
        OpenError error;
        const char* says;
    };
    for (const Case& c : {Case{"Nessuno.mdb", OpenError::Missing, "INESISTENTE"},
                          Case{"Jet.mdb", OpenError::NotSqlite, "non è un archivio"},
                          Case{"Fatture.db", OpenError::NotVestra, "NON E' UN ARCHIVIO DI VESTRA"},
                          Case{"AltroId.db", OpenError::NotVestra, "NON E' UN ARCHIVIO DI VESTRA"}}) {
        SCOPED_TRACE(c.file);
        const QString file = dir.filePath(c.file);
        const QByteArray before = contentOf(file);
        Database db;
        EXPECT_FALSE(db.open(file, Database::kSchemaMain));
        EXPECT_EQ(db.lastOpenError(), c.error);
        EXPECT_TRUE(db.lastError().contains(c.says)) << db.lastError().toStdString();
        EXPECT_TRUE(db.lastError().contains(c.file));
        EXPECT_EQ(db.lastError().contains("INESISTENTE"), c.error == OpenError::Missing);

        Database::Options create;
        create.createIfMissing = true;
        ASSERT_TRUE(db.open(dir.filePath("Main.mdb"), Database::kSchemaMain, create));
        if (c.error != OpenError::Missing) {
            EXPECT_FALSE(db.attach(Database::kWork, file, Database::kSchemaWork, create));
            EXPECT_EQ(db.lastOpenError(), c.error);
            EXPECT_TRUE(db.lastError().contains(c.says)) << db.lastError().toStdString();
            EXPECT_FALSE(db.isAttached(Database::kWork));
        }
        db.close();
        EXPECT_EQ(contentOf(file), before);
    }
}

// Files we make carry our application id; files of older builds carry
// none and are accepted as long as they hold our tables (or nothing: such a
// file opens as it is, no table made in it).
TEST(DbFiles, OurIdOnNewFilesOlderFilesWithoutItStillOpen)
{
    QTemporaryDir dir;
    Database::Options create;
    create.createIfMissing = true;
    Database db;
    ASSERT_TRUE(db.open(dir.filePath("DatiDV.mdb"), Database::kSchemaMain, create)) << db.lastError().toStdString();
    ASSERT_TRUE(db.attach(Database::kWork, dir.filePath("WorkDV.mdb"), Database::kSchemaWork, create));
    EXPECT_EQ(db.scalar("PRAGMA main.application_id").toInt(), Database::kApplicationId);
    EXPECT_EQ(db.scalar("PRAGMA lavoro.application_id").toInt(), Database::kApplicationId);
    db.close();
    ASSERT_TRUE(db.open(dir.filePath("DatiDV.mdb"), Database::kSchemaMain)) << db.lastError().toStdString();
    db.close();

    writeRawSqlite(dir.filePath("Vecchio.mdb"), {"CREATE TABLE Clienti (CliCodice INTEGER, CliRagsoc TEXT COLLATE NOCASE)",
                                                 "INSERT INTO Clienti VALUES (7, 'Rossi')"});
    writeRawSqlite(dir.filePath("Vuoto.mdb"), {"PRAGMA user_version = 3"});
    const QByteArray vuoto = contentOf(dir.filePath("Vuoto.mdb"));
    for (const char* f : {"Vecchio.mdb", "Vuoto.mdb"}) {
        SCOPED_TRACE(f);
        ASSERT_TRUE(db.open(dir.filePath(f), Database::kSchemaMain)) << db.lastError().toStdString();
        EXPECT_EQ(db.hasTable("Mandati"), QString(f) == "Vecchio.mdb");
        db.close();
    }
    EXPECT_EQ(contentOf(dir.filePath("Vuoto.mdb")), vuoto);
}

// Names ignore case for every letter, as the original engine compared
// them: LIKE, and "=" and the sort order under the program's collation
// named in the query.
TEST_F(DbFixture, NamesIgnoreCaseForAccentedLettersToo)
{
    int code = 0;
    for (const char* n : {"CITTÀ ÈLITE", "Città Vecchia", "ŽELEZNÝ JAN", "železná ruda", "Cittadella", "Rossi", "ÉTOILE"})
        ASSERT_TRUE(db.exec("INSERT INTO Clienti (CliCodice, CliRagsoc) VALUES (?, ?)", {++code, QString::fromUtf8(n)}));
    struct Case {
        const char* typed;   // Jet wildcards
        QStringList found;   // in name order
    };
    for (const Case& c : {Case{"città*", {"Città Vecchia", "CITTÀ ÈLITE"}},
                          Case{"železný*", {"ŽELEZNÝ JAN"}},
                          Case{"železn?*", {"železná ruda", "ŽELEZNÝ JAN"}},
                          Case{"*èlite", {"CITTÀ ÈLITE"}},
                          Case{"étoile", {"ÉTOILE"}},
                          Case{"cittA*", {"Cittadella"}},
                          Case{"citt?", {}},
                          Case{"*", {"Cittadella", "Città Vecchia", "CITTÀ ÈLITE", "Rossi", "ÉTOILE", "železná ruda", "ŽELEZNÝ JAN"}}}) {
        SCOPED_TRACE(c.typed);
        const QString pattern = likePattern(QString::fromUtf8(c.typed));
        QString sql = "SELECT CliRagsoc FROM Clienti WHERE CliRagsoc LIKE ? ESCAPE '\\' ";
        QVariantList binds{pattern};
        if (const LikeRange r = likePrefixRange(pattern); r.valid) {
            sql += "AND CliRagsoc >= ? AND CliRagsoc < ? ";
            binds << r.from << r.to;
        }
        QSqlQuery q = db.query(sql + "ORDER BY CliRagsoc COLLATE " + kNoCaseCollation, binds);
        ASSERT_TRUE(q.isActive()) << db.lastError().toStdString();
        QStringList found;
        while (q.next())
            found << q.value(0).toString();
        QStringList expected;
        for (const QString& f : c.found)
            expected << f;
        EXPECT_EQ(found, expected);
    }
    EXPECT_EQ(db.scalar(QString("SELECT CliCodice FROM Clienti WHERE CliRagsoc = ? COLLATE ") + kNoCaseCollation,
                        {QString::fromUtf8("città èlite")}).toInt(), 1);
    const CondizioneNome uguale = likeUguale("CliRagsoc", QString::fromUtf8("città èlite"));
    EXPECT_EQ(db.scalar("SELECT CliCodice FROM Clienti WHERE " + uguale.sql, uguale.binds).toInt(), 1);
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM TabProdotti WHERE Descrizione = 'x'").toInt(), 0);
    // LIKE keeps its rules: NULL gives NULL, a bad ESCAPE is an error.
    EXPECT_FALSE(db.scalar("SELECT NULL LIKE 'a'").isValid());
    EXPECT_FALSE(db.query("SELECT 'a' LIKE 'a' ESCAPE 'ab'").isActive());
    EXPECT_EQ(db.scalar("SELECT 'A_B' LIKE 'a!_b' ESCAPE '!'").toInt(), 1);
    EXPECT_EQ(db.scalar("SELECT 'AxB' LIKE 'a!_b' ESCAPE '!'").toInt(), 0);
}

// The literal start of a search becomes a range on the name index (NOCASE),
// on new files and on files of older builds, and still finds accented
// names through LIKE.
TEST(DbFiles, NameSearchWalksTheNameIndexOnNewAndOlderFiles)
{
    QTemporaryDir dir;
    writeRawSqlite(dir.filePath("Vecchio.mdb"),
                   {"CREATE TABLE Clienti (CliCodice INTEGER NOT NULL DEFAULT 0, CliRagsoc TEXT COLLATE NOCASE)",
                    "CREATE INDEX Clienti_PerNome ON Clienti (CliRagsoc)",
                    "INSERT INTO Clienti VALUES (1, 'CITTÀ ÈLITE')", "INSERT INTO Clienti VALUES (2, 'Rossi')"});
    Database::Options create;
    create.createIfMissing = true;
    for (const char* f : {"Nuovo.mdb", "Vecchio.mdb"}) {
        SCOPED_TRACE(f);
        Database db;
        ASSERT_TRUE(db.open(dir.filePath(f), Database::kSchemaMain, create)) << db.lastError().toStdString();
        if (QString(f) == "Nuovo.mdb") {
            ASSERT_TRUE(db.exec("INSERT INTO Clienti (CliCodice, CliRagsoc) VALUES (1, 'CITTÀ ÈLITE')"));
            ASSERT_TRUE(db.exec("INSERT INTO Clienti (CliCodice, CliRagsoc) VALUES (2, 'Rossi')"));
        }
        const QString pattern = likePattern(QString::fromUtf8("città*"));
        const LikeRange r = likePrefixRange(pattern);
        ASSERT_TRUE(r.valid);
        const QString sql = "SELECT CliCodice FROM Clienti WHERE CliRagsoc LIKE ? ESCAPE '\\' "
                            "AND CliRagsoc >= ? AND CliRagsoc < ? ORDER BY CliRagsoc";
        EXPECT_EQ(db.scalar(sql, {pattern, r.from, r.to}).toInt(), 1);
        const QString plan = queryPlan(db, sql, {pattern, r.from, r.to});
        EXPECT_TRUE(plan.contains("USING INDEX Clienti_PerNome (CliRagsoc>? AND CliRagsoc<?)")) << plan.toStdString();
        EXPECT_FALSE(plan.contains("TEMP B-TREE")) << plan.toStdString();
    }
}

TEST(DbFiles, LikePrefixRangeStopsAtTheFirstWildcardOrAccentedLetter)
{
    struct Case {
        const char* pattern;   // LIKE, escape '\'
        const char* from;      // "" = no range
    };
    for (const Case& c : {Case{"ROSSI%", "ROSSI"}, Case{"ro_si%", "ro"}, Case{"100\\%%", "100%"},
                          Case{"a\\_b%", "a_b"}, Case{"%rossi", ""}, Case{"città%", "citt"},
                          Case{"Žel%", ""}, Case{"", ""}}) {
        SCOPED_TRACE(c.pattern);
        const LikeRange r = likePrefixRange(QString::fromUtf8(c.pattern));
        EXPECT_EQ(r.valid, *c.from != 0);
        if (r.valid) {
            EXPECT_EQ(r.from, QString::fromUtf8(c.from));
            EXPECT_EQ(r.to, QString::fromUtf8(c.from) + QString::fromUcs4(U"\U0010FFFF", 1));
        }
    }
}

namespace {

// Statements kept prepared: found again by their text, whether it is
// written in the program or built; one lent out is not lent twice; a text
// that fails to prepare leaves nothing behind; closing drops them all.
TEST_F(DbFixture, KeptStatementsAreFoundByTheirText)
{
    const auto scritto = [] { return QStringLiteral("SELECT 1"); };
    const auto errato = [] { return QStringLiteral("SELEC 1"); };
    for (int i = 0; i < 2; ++i) {
        const KeptStatement k = db.takeStatement(errato());
        EXPECT_FALSE(k.st);
        EXPECT_FALSE(db.lastError().isEmpty());
    }
    KeptStatement a = db.takeStatement(scritto());
    ASSERT_TRUE(a.st);
    sqlite3_stmt* primo = a.st.get();
    {
        const KeptStatement annidato = db.takeStatement(scritto());
        ASSERT_TRUE(annidato.st);
        EXPECT_NE(annidato.st.get(), primo);
    }
    db.giveBackStatement(std::move(a));
    KeptStatement b = db.takeStatement(scritto());
    EXPECT_EQ(b.st.get(), primo);
    db.giveBackStatement(std::move(b));
    KeptStatement c = db.takeStatement(QString::fromLatin1("SELECT ") + QString::number(1));
    EXPECT_EQ(c.st.get(), primo);
    db.giveBackStatement(std::move(c));

    db.close();
    ASSERT_TRUE(db.open(path("DatiDV.mdb"), Database::kSchemaMain, create));
    KeptStatement d = db.takeStatement(scritto());
    ASSERT_TRUE(d.st);
    db.giveBackStatement(std::move(d));
}

// The mark of the data survives a change of where temporary tables live
// (the check of every client changes it for its run) and changes with a
// commit of this connection, not with a change of that setting.
TEST_F(DbFixture, TheDataMarkSurvivesAChangeOfTemporaryStorage)
{
    ASSERT_TRUE(db.exec(QStringLiteral("CREATE TEMP TABLE Appunti (a)")));
    const std::optional<Database::MarcaDati> prima = db.marcaDati();
    ASSERT_TRUE(prima);
    for (const int dove : {2, 1, 0}) {
        SCOPED_TRACE(dove);
        ASSERT_TRUE(db.exec(QStringLiteral("PRAGMA temp_store = %1").arg(dove)));
        const std::optional<Database::MarcaDati> dopo = db.marcaDati();
        ASSERT_TRUE(dopo);
        EXPECT_EQ(*dopo, *prima);
    }
    ASSERT_TRUE(db.exec(QStringLiteral("CREATE TABLE Scritta (a)")));
    const std::optional<Database::MarcaDati> scritta = db.marcaDati();
    ASSERT_TRUE(scritta);
    EXPECT_FALSE(*scritta == *prima);
}

} // namespace
