// What the user is told when a file fails under the program: a full disk or
// a disk error at the commit, a file another program holds locked, a file
// whose content is damaged. Each in Italian, naming the real reason.
#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "platform/db/Database.h"
#include "platform/db/Transaction.h"

using namespace vestra;

namespace {

// A file system that fails on demand: while `guasto` holds an engine code,
// every write to any file fails with it. It wraps the default file system
// and stands in for it while a test runs (the program's connection opens
// its files through the default one).
struct DiscoGuasto {
    static inline std::atomic<int> guasto{SQLITE_OK};
    static inline sqlite3_vfs* vero = nullptr;
    static inline sqlite3_vfs vfs{};
    static inline sqlite3_io_methods metodi{};

    struct File {
        sqlite3_file base;
        sqlite3_file* vero;   // the real file, in the bytes after this struct
    };
    static sqlite3_file* f(sqlite3_file* p) { return reinterpret_cast<File*>(p)->vero; }

    static void installa()
    {
        vero = sqlite3_vfs_find(nullptr);
        vfs = *vero;
        vfs.zName = "disco-guasto";
        vfs.szOsFile = int(sizeof(File)) + vero->szOsFile;
        vfs.pNext = nullptr;
        vfs.xOpen = [](sqlite3_vfs*, const char* nome, sqlite3_file* p, int flags, int* out) {
            File* file = reinterpret_cast<File*>(p);
            file->vero = reinterpret_cast<sqlite3_file*>(file + 1);
            const int rc = vero->xOpen(vero, nome, file->vero, flags, out);
            file->base.pMethods = rc == SQLITE_OK && file->vero->pMethods ? &metodi : nullptr;
            return rc;
        };
        vfs.xDelete = [](sqlite3_vfs*, const char* n, int s) { return vero->xDelete(vero, n, s); };
        vfs.xAccess = [](sqlite3_vfs*, const char* n, int fl, int* o) { return vero->xAccess(vero, n, fl, o); };
        vfs.xFullPathname = [](sqlite3_vfs*, const char* n, int k, char* o) { return vero->xFullPathname(vero, n, k, o); };

        metodi = {};
        metodi.iVersion = 1;
        metodi.xClose = [](sqlite3_file* p) {
            const int rc = f(p)->pMethods->xClose(f(p));
            p->pMethods = nullptr;
            return rc;
        };
        metodi.xRead = [](sqlite3_file* p, void* b, int n, sqlite3_int64 o) { return f(p)->pMethods->xRead(f(p), b, n, o); };
        metodi.xWrite = [](sqlite3_file* p, const void* b, int n, sqlite3_int64 o) {
            if (const int rc = guasto.load(); rc != SQLITE_OK)
                return rc;
            return f(p)->pMethods->xWrite(f(p), b, n, o);
        };
        metodi.xTruncate = [](sqlite3_file* p, sqlite3_int64 n) { return f(p)->pMethods->xTruncate(f(p), n); };
        metodi.xSync = [](sqlite3_file* p, int fl) { return f(p)->pMethods->xSync(f(p), fl); };
        metodi.xFileSize = [](sqlite3_file* p, sqlite3_int64* n) { return f(p)->pMethods->xFileSize(f(p), n); };
        metodi.xLock = [](sqlite3_file* p, int l) { return f(p)->pMethods->xLock(f(p), l); };
        metodi.xUnlock = [](sqlite3_file* p, int l) { return f(p)->pMethods->xUnlock(f(p), l); };
        metodi.xCheckReservedLock = [](sqlite3_file* p, int* o) { return f(p)->pMethods->xCheckReservedLock(f(p), o); };
        metodi.xFileControl = [](sqlite3_file* p, int op, void* a) { return f(p)->pMethods->xFileControl(f(p), op, a); };
        metodi.xSectorSize = [](sqlite3_file* p) { return f(p)->pMethods->xSectorSize(f(p)); };
        metodi.xDeviceCharacteristics = [](sqlite3_file* p) { return f(p)->pMethods->xDeviceCharacteristics(f(p)); };
        sqlite3_vfs_register(&vfs, 1);
    }
    static void togli()
    {
        guasto = SQLITE_OK;
        sqlite3_vfs_unregister(&vfs);
    }
};

struct DiscoGuastoFixture : ::testing::Test {
    QTemporaryDir dir;
    Database db;
    void SetUp() override
    {
        DiscoGuasto::installa();
        Database::Options create;
        create.createIfMissing = true;
        ASSERT_TRUE(db.open(dir.filePath("DatiDV.mdb"), Database::kSchemaMain, create)) << db.lastError().toStdString();
        ASSERT_TRUE(db.attach(Database::kVisits, dir.filePath("VisiteDV.mdb"), Database::kSchemaVisits, create));
    }
    void TearDown() override
    {
        db.close();
        DiscoGuasto::togli();
    }
    int righe() { return db.scalar("SELECT COUNT(*) FROM Cointestatari").toInt(); }
};

// SQLite rolls the transaction back by itself when the commit cannot be
// written: the rollback that follows has nothing to undo, and the reason
// the user reads stays the disk's, in Italian. Nothing was written, and the
// next transaction goes through once the disk is back.
TEST_F(DiscoGuastoFixture, AFailedCommitTellsTheDisksReason)
{
    struct Caso {
        int codice;
        const char* frase;
    };
    const Caso casi[] = {
        {SQLITE_FULL, "disco pieno: liberare spazio e riprovare"},
        {SQLITE_IOERR_WRITE, "errore di lettura o scrittura sul disco: controllare il disco o la rete e riprovare"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.frase);
        {   // Through the guard, as the engines write.
            Transaction t(db);
            ASSERT_TRUE(t.active());
            ASSERT_TRUE(db.exec("INSERT INTO Cointestatari (CoMandato) VALUES ('A')"));
            // A transaction over two files, as the program's are.
            ASSERT_TRUE(db.exec("INSERT INTO VisiteN (VsCliente, VsData) VALUES (1, 1)"));
            DiscoGuasto::guasto = c.codice;
            EXPECT_FALSE(t.commit());
            DiscoGuasto::guasto = SQLITE_OK;
        }
        EXPECT_EQ(db.lastError(), QString::fromUtf8(c.frase));
        EXPECT_EQ(db.transactionDepth(), 0);
        {   // By hand: a commit that fails, then the caller's rollback.
            ASSERT_TRUE(db.begin());
            ASSERT_TRUE(db.exec("INSERT INTO Cointestatari (CoMandato) VALUES ('B')"));
            DiscoGuasto::guasto = c.codice;
            EXPECT_FALSE(db.commit());
            DiscoGuasto::guasto = SQLITE_OK;
            EXPECT_TRUE(db.rollback());
            EXPECT_EQ(db.lastError(), QString::fromUtf8(c.frase));
            EXPECT_EQ(db.transactionDepth(), 0);
        }
        EXPECT_EQ(righe(), 0);
        EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM VisiteN").toInt(), 0);
    }
    Transaction t(db);
    ASSERT_TRUE(db.exec("INSERT INTO Cointestatari (CoMandato) VALUES ('C')"));
    ASSERT_TRUE(t.commit()) << db.lastError().toStdString();
    EXPECT_EQ(righe(), 1);
}

// A disk failure inside a transaction may make SQLite end the whole
// transaction by itself; a write after it would then be committed on its
// own, and with the writes after it half the transaction would be kept.
// While the program's transaction is open nothing is committed but by its
// own commit: the later writes fail, telling why, and the files hold none
// of the transaction's rows; the next transaction goes through.
TEST_F(DiscoGuastoFixture, AWriteAfterTheEngineEndedTheTransactionIsNotCommittedOnItsOwn)
{
    for (const int codice : {SQLITE_FULL, SQLITE_IOERR_WRITE}) {
        SCOPED_TRACE(codice);
        {
            Transaction t(db);
            ASSERT_TRUE(t.active());
            ASSERT_TRUE(db.exec("INSERT INTO Cointestatari (CoMandato) VALUES ('A')"));
            // The first change of the other file writes its journal: that fails.
            DiscoGuasto::guasto = codice;
            EXPECT_FALSE(db.exec("INSERT INTO VisiteN (VsCliente, VsData) VALUES (1, 1)"));
            DiscoGuasto::guasto = SQLITE_OK;
            const bool finita = sqlite3_get_autocommit(db.handle()) != 0;
            if (codice == SQLITE_IOERR_WRITE) {
                EXPECT_TRUE(finita) << "the engine kept the transaction: the case shows nothing";
            }
            if (finita) {
                EXPECT_FALSE(db.exec("INSERT INTO Cointestatari (CoMandato) VALUES ('B')"));
                EXPECT_NE(db.lastError().indexOf(QStringLiteral("disco")), -1) << db.lastError().toStdString();
                EXPECT_FALSE(db.exec("INSERT INTO VisiteN (VsCliente, VsData) VALUES (2, 2)"));
                EXPECT_FALSE(t.commit());
            }
        }
        EXPECT_EQ(db.transactionDepth(), 0);
        EXPECT_EQ(righe(), 0);
        EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM VisiteN").toInt(), 0);
    }
    Transaction t(db);
    ASSERT_TRUE(db.exec("INSERT INTO Cointestatari (CoMandato) VALUES ('C')"));
    ASSERT_TRUE(t.commit()) << db.lastError().toStdString();
    EXPECT_EQ(righe(), 1);
    // Outside a transaction each write is its own, as before.
    ASSERT_TRUE(db.exec("INSERT INTO Cointestatari (CoMandato) VALUES ('D')"));
    EXPECT_EQ(righe(), 2);
}

// Another program holds the file locked for itself: opening or attaching it
// says that the file is busy and which file it is, not that it is of
// another kind; once it lets go, the file opens untouched.
TEST(DbOccupato, AFileAnotherProgramHoldsLockedIsToldBusyByName)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("DatiDV.mdb");
    {
        Database crea;
        Database::Options create;
        create.createIfMissing = true;
        ASSERT_TRUE(crea.open(file, Database::kSchemaMain, create));
        ASSERT_TRUE(crea.open(dir.filePath("Altro.mdb"), Database::kSchemaMain, create));
    }
    sqlite3* altro = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(file).constData(), &altro), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(altro, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

    Database db;
    Database::Options presto;
    presto.busyTimeoutMs = 50;
    EXPECT_FALSE(db.open(file, Database::kSchemaMain, presto));
    EXPECT_EQ(db.lastOpenError(), OpenError::CannotOpen);
    const QString occupato = QStringLiteral("Il file %1 è occupato da un altro programma").arg(file);
    EXPECT_TRUE(db.lastError().startsWith(occupato)) << db.lastError().toStdString();
    EXPECT_FALSE(db.lastError().contains("non è un archivio")) << db.lastError().toStdString();

    ASSERT_TRUE(db.open(dir.filePath("Altro.mdb"), Database::kSchemaMain, presto));
    EXPECT_FALSE(db.attach(Database::kVisits, file, Database::kSchemaVisits, presto));
    EXPECT_EQ(db.lastOpenError(), OpenError::CannotOpen);
    EXPECT_TRUE(db.lastError().startsWith(occupato)) << db.lastError().toStdString();
    db.close();

    ASSERT_EQ(sqlite3_exec(altro, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(altro);
    EXPECT_TRUE(db.open(file, Database::kSchemaMain, presto)) << db.lastError().toStdString();
}

// A file that starts as SQLite but whose content is spoilt: refused, with
// the reason in Italian on the second line (the engine's words go to the log).
TEST(DbDanneggiato, ADamagedFileIsToldInItalian)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("DatiDV.mdb");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("SQLite format 3", 16) + QByteArray(4080, '\x7f'));
    }
    Database db;
    EXPECT_FALSE(db.open(file, Database::kSchemaMain));
    EXPECT_EQ(db.lastOpenError(), OpenError::NotSqlite);
    const QStringList righe = db.lastError().split('\n');
    ASSERT_EQ(righe.size(), 2) << db.lastError().toStdString();
    EXPECT_TRUE(righe[0].contains("non è un archivio nel formato di questa versione")) << righe[0].toStdString();
    EXPECT_TRUE(righe[1] == fraseErroreArchivio(SQLITE_NOTADB) || righe[1] == fraseErroreArchivio(SQLITE_CORRUPT))
        << righe[1].toStdString();
    EXPECT_FALSE(righe[1].isEmpty());
}

} // namespace
