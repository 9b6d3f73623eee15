// The files as other programs see them: readable and checkable by any
// SQLite tool, written only when their schema needs it, opened for reading
// when they cannot be written, shared with another writer.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/db/Database.h"
#include "platform/db/ScritturaVeloce.h"
#include "platform/db/Transaction.h"
#include "support/Figlio.h"

using namespace vestra;

namespace {

QByteArray contenuto(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// What a SQLite tool without this program's collation and functions (the
// sqlite3 shell, say) gets for a statement: each row's columns joined by
// "|", rows by "\n"; the error text instead when it fails.
QString comeAltroProgramma(const QString& file, const QString& sql)
{
    sqlite3* h = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &h, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(h);
        return QStringLiteral("cannot open");
    }
    QString out;
    sqlite3_stmt* st = nullptr;
    const QByteArray s = sql.toUtf8();
    int rc = sqlite3_prepare_v2(h, s.constData(), -1, &st, nullptr);
    while (rc == SQLITE_OK && (rc = sqlite3_step(st)) == SQLITE_ROW) {
        QStringList riga;
        for (int c = 0; c < sqlite3_column_count(st); ++c)
            riga << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)));
        out += (out.isEmpty() ? QString() : QStringLiteral("\n")) + riga.join(QLatin1Char('|'));
    }
    if (rc != SQLITE_DONE && rc != SQLITE_ROW)
        out = QString::fromUtf8(sqlite3_errmsg(h));
    sqlite3_finalize(st);
    sqlite3_close(h);
    return out;
}

// A main file as older builds wrote it: name columns and their indexes
// declared with the program's own collation.
void scriviFormaVecchia(const QString& file, const QStringList& altro = {})
{
    Database d;
    Database::Options o;
    o.createIfMissing = true;
    ASSERT_TRUE(d.open(file, QString(), o)) << d.lastError().toStdString();
    QStringList istruzioni{
        "CREATE TABLE Clienti (CliCodice INTEGER NOT NULL DEFAULT 0, CliRagsoc TEXT COLLATE NOCASE_U,"
        " CliLocalita TEXT COLLATE NOCASE_U, CliCap TEXT COLLATE NOCASE)",
        "CREATE UNIQUE INDEX Clienti_primaria ON Clienti (CliCodice)",
        "CREATE INDEX Clienti_PerNome ON Clienti (CliRagsoc)",
        "CREATE TABLE TabProdotti (Codice TEXT COLLATE NOCASE NOT NULL DEFAULT '', Descrizione TEXT COLLATE NOCASE_U)",
        "CREATE INDEX TabProdotti_secondaria ON TabProdotti (Descrizione COLLATE NOCASE_U)",
        "INSERT INTO Clienti VALUES (1, 'Rossi', 'Roma', '00100')",
        "INSERT INTO Clienti VALUES (2, 'CITTÀ ÈLITE', 'Città', '20100')",
        "INSERT INTO Clienti VALUES (3, 'Bianchi', NULL, NULL)",
        "DELETE FROM Clienti WHERE CliCodice = 1",   // a gap in the row ids
        "INSERT INTO TabProdotti VALUES ('P1', 'Fondo Città')"};
    istruzioni << altro;
    for (const QString& s : istruzioni)
        ASSERT_TRUE(d.exec(s)) << s.toStdString() << ": " << d.lastError().toStdString();
    d.close();
}

} // namespace

// A file of the old form fails every check of a SQLite tool; the first open
// converts it once (rows, row ids and indexes kept) and from then on any
// tool checks and reads it, and names still match ignoring case for every
// letter in the program.
TEST(DbArchivi, OldFormIsConvertedOnceAndAnyToolReadsIt)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("DatiDV.mdb");
    scriviFormaVecchia(file);
    EXPECT_TRUE(comeAltroProgramma(file, "PRAGMA integrity_check").contains("no such collation sequence"));
    const QString righe = comeAltroProgramma(file, "SELECT rowid, CliCodice, CliRagsoc FROM Clienti ORDER BY rowid");

    Database db;
    ASSERT_TRUE(db.open(file, Database::kSchemaMain)) << db.lastError().toStdString();
    EXPECT_TRUE(db.hasTable("Mandati"));   // the rest of the schema is made as well
    const QString pattern = likePattern(QString::fromUtf8("città*"));
    EXPECT_EQ(db.scalar("SELECT CliCodice FROM Clienti WHERE CliRagsoc LIKE ? ESCAPE '\\'", {pattern}).toInt(), 2);
    const CondizioneNome uguale = likeUguale("CliRagsoc", QString::fromUtf8("città èlite"));
    EXPECT_EQ(db.scalar("SELECT CliCodice FROM Clienti WHERE " + uguale.sql, uguale.binds).toInt(), 2);
    db.close();

    EXPECT_EQ(comeAltroProgramma(file, "PRAGMA integrity_check"), "ok");
    EXPECT_EQ(comeAltroProgramma(file, "SELECT count(*) FROM sqlite_master WHERE sql LIKE '%NOCASE_U%'"), "0");
    EXPECT_EQ(comeAltroProgramma(file, "SELECT rowid, CliCodice, CliRagsoc FROM Clienti ORDER BY rowid"), righe);
    EXPECT_EQ(comeAltroProgramma(file, "SELECT CliCodice FROM Clienti WHERE CliRagsoc = 'bianchi'"), "3");
    EXPECT_EQ(comeAltroProgramma(file, "SELECT Codice FROM TabProdotti WHERE Descrizione = 'FONDO Città'"), "P1");
    for (const char* indice : {"Clienti_primaria", "Clienti_PerNome", "TabProdotti_secondaria"})
        EXPECT_EQ(comeAltroProgramma(file, QString("SELECT count(*) FROM sqlite_master WHERE name = '%1'").arg(indice)), "1")
            << indice;
    EXPECT_EQ(comeAltroProgramma(file, "PRAGMA user_version"), QString::number(schemaStamp(Database::kSchemaMain)));

    // Converted once: the next open writes nothing.
    const QByteArray dopo = contenuto(file);
    ASSERT_TRUE(db.open(file, Database::kSchemaMain)) << db.lastError().toStdString();
    db.close();
    EXPECT_EQ(contenuto(file), dopo);
}

// The conversion and the schema's upgrade are one transaction: when a step
// fails the file is left exactly as it was.
TEST(DbArchivi, FailedConversionLeavesTheFileAsItWas)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("DatiDV.mdb");
    // A table in the way of the rebuilt one.
    scriviFormaVecchia(file, {"CREATE TABLE Clienti__std (x)"});
    const QByteArray prima = contenuto(file);
    Database db;
    EXPECT_FALSE(db.open(file, Database::kSchemaMain));
    EXPECT_EQ(db.lastOpenError(), OpenError::SchemaFailed);
    EXPECT_EQ(contenuto(file), prima);
    EXPECT_FALSE(QFile::exists(file + "-journal"));
}

// Opening an up-to-date book writes nothing in any of its files; a file
// whose stamp is of another schema version is brought up to date. The
// folder's name holds what a URI would read as query, fragment or escape.
TEST(DbArchivi, OpeningAnUpToDateBookWritesNothing)
{
    QTemporaryDir radice;
    QDir dir(radice.filePath(QString::fromUtf8("Libro #1 ?%20 è")));
    ASSERT_TRUE(dir.mkpath("."));
    struct File {
        const char* alias;
        const char* nome;
        const char* schema;
    };
    const File files[] = {{Database::kMain, "DatiDV.mdb", Database::kSchemaMain},
                          {Database::kWork, "WorkDV.mdb", Database::kSchemaWork},
                          {Database::kVisits, "VisiteDV.mdb", Database::kSchemaVisits},
                          {Database::kUnitValues, "IndiciDV.mdb", Database::kSchemaUnitValues},
                          {Database::kPensions, "DatiPR.mdb", Database::kSchemaPensions}};
    auto apri = [&](Database& db, const Database::Options& o) {
        for (const File& f : files) {
            const bool ok = QString(f.alias) == Database::kMain ? db.open(dir.filePath(f.nome), f.schema, o)
                                                                : db.attach(f.alias, dir.filePath(f.nome), f.schema, o);
            if (!ok)
                return testing::AssertionFailure() << f.nome << ": " << db.lastError().toStdString();
        }
        return testing::AssertionSuccess();
    };
    Database db;
    Database::Options crea;
    crea.createIfMissing = true;
    ASSERT_TRUE(apri(db, crea));
    ASSERT_TRUE(db.exec("INSERT INTO Clienti (CliCodice, CliRagsoc) VALUES (1, 'Rossi')"));
    db.close();

    QMap<QString, QByteArray> prima;
    for (const File& f : files)
        prima[f.nome] = contenuto(dir.filePath(f.nome));
    ASSERT_TRUE(apri(db, {}));
    EXPECT_EQ(db.scalar("SELECT CliRagsoc FROM Clienti").toString(), "Rossi");
    {
        Transaction lettura(db, Transaction::Mode::Read);
        EXPECT_EQ(db.scalar("SELECT count(*) FROM Mandati").toInt(), 0);
    }
    db.close();
    for (const File& f : files)
        EXPECT_EQ(contenuto(dir.filePath(f.nome)), prima[f.nome]) << f.nome;
    // No journal left either (the work file keeps its own, emptied), nothing elsewhere.
    EXPECT_EQ(dir.entryList(QDir::Files).size(), 6);
    EXPECT_TRUE(dir.exists("WorkDV.mdb-journal"));
    EXPECT_EQ(QDir(radice.path()).entryList(QDir::Files).size(), 0);

    // A stamp of another version: the schema is applied again (a lost
    // index comes back) and the schema's stamp written.
    ASSERT_TRUE(db.open(dir.filePath("DatiDV.mdb"), QString()));
    ASSERT_TRUE(db.exec("DROP INDEX Clienti_PerNome"));
    ASSERT_TRUE(db.exec("PRAGMA user_version = 1"));
    db.close();
    ASSERT_TRUE(db.open(dir.filePath("DatiDV.mdb"), Database::kSchemaMain));
    EXPECT_EQ(db.scalar("PRAGMA user_version").toInt(), schemaStamp(Database::kSchemaMain));
    EXPECT_TRUE(db.index("Clienti", "PerNome").valid());
    // Tables declared after the standard rows are schema too: an older file
    // without them gets them.
    ASSERT_TRUE(db.exec("DROP TABLE tabStatiApp"));
    ASSERT_TRUE(db.exec("PRAGMA user_version = 1"));
    db.close();
    ASSERT_TRUE(db.open(dir.filePath("DatiDV.mdb"), Database::kSchemaMain));
    EXPECT_TRUE(db.hasTable("tabStatiApp"));
    db.close();
}

// ---------------------------------------------------------------------------
// A book that cannot be written. The checks run in a child process that
// gives up root first (support/Figlio.h): the folder's or the file's
// permission bits then stop it as they stop any user.

namespace {

const char* const kFiglioCaso = "VESTRA_TEST_SOLA_LETTURA_CASO";
const char* const kFiglioLibro = "VESTRA_TEST_SOLA_LETTURA_LIBRO";
const char* const kFiglioLavoro = "VESTRA_TEST_SOLA_LETTURA_LAVORO";

} // namespace

// Child mode only: does nothing unless started by the test below.
TEST(DbArchiviFiglio, DISABLED_LibroNonScrivibile)
{
    const QString caso = qEnvironmentVariable(kFiglioCaso);
    if (caso.isEmpty())
        GTEST_SKIP() << "child mode of DbArchivi.BookThatCannotBeWrittenOpensForReading";
    ASSERT_TRUE(test::senzaPrivilegi());
    const QString libro = qEnvironmentVariable(kFiglioLibro);
    const QString lavoro = qEnvironmentVariable(kFiglioLavoro);
    const QString dati = libro + "/DatiDV.mdb";

    Database db;
    if (caso == "aggiornamento") {
        // A file that needs its schema upgraded cannot be opened without it.
        EXPECT_FALSE(db.open(dati, Database::kSchemaMain));
        EXPECT_EQ(db.lastOpenError(), OpenError::SchemaFailed);
        EXPECT_TRUE(db.lastError().contains("va aggiornato")) << db.lastError().toStdString();
        EXPECT_TRUE(db.lastError().contains(libro)) << db.lastError().toStdString();
        return;
    }
    ASSERT_TRUE(db.open(dati, Database::kSchemaMain)) << db.lastError().toStdString();
    ASSERT_TRUE(db.attach(Database::kWork, lavoro + "/WorkDV.mdb", Database::kSchemaWork))
        << db.lastError().toStdString();
    EXPECT_TRUE(db.isReadOnly(Database::kMain));
    EXPECT_FALSE(db.isReadOnly(Database::kWork));
    const QString motivo = db.motivoSolaLettura();
    if (caso == "cartella")
        EXPECT_EQ(motivo, "nella cartella " + libro + " non si può scrivere");
    else
        EXPECT_EQ(motivo, "il file " + dati + " è di sola lettura");

    // Its clients are read as always.
    QStringList nomi;
    QSqlQuery q = db.query("SELECT CliRagsoc FROM Clienti ORDER BY CliCodice");
    while (q.next())
        nomi << q.value(0).toString();
    q.finish();
    EXPECT_EQ(nomi, (QStringList{"Rossi", "Bianchi"}));

    // A save fails with the same reason; the writable work file takes its
    // rows in the same kind of transaction.
    {
        Transaction t(db);
        ASSERT_TRUE(t.active()) << db.lastError().toStdString();
        EXPECT_FALSE(db.exec("INSERT INTO Clienti (CliCodice, CliRagsoc) VALUES (9, 'Nuovo')"));
        EXPECT_EQ(db.lastError(), "Impossibile salvare: gli archivi sono aperti in sola lettura (" + motivo + ").");
        // A bulk writer (the unit-value save) says the same, without the
        // engine's step.
        ScritturaVeloce st(db, "INSERT INTO Clienti (CliCodice, CliRagsoc) VALUES (?, ?)");
        st.bind(0, 10);
        st.bind(1, QStringLiteral("Altro"));
        EXPECT_FALSE(st.run());
        EXPECT_EQ(st.error(), "Impossibile salvare: gli archivi sono aperti in sola lettura (" + motivo + ").");
    }
    {
        Transaction t(db);
        EXPECT_TRUE(db.exec("DELETE FROM MovCliente"));
        EXPECT_TRUE(t.commit()) << db.lastError().toStdString();
    }
    db.close();
}

TEST(DbArchivi, BookThatCannotBeWrittenOpensForReading)
{
    for (const char* caso : {"cartella", "file", "aggiornamento"}) {
        SCOPED_TRACE(caso);
        QTemporaryDir radice;
        ::chmod(QFile::encodeName(radice.path()).constData(), 0777);
        const QString libro = radice.filePath("libro");
        const QString lavoro = radice.filePath("lavoro");
        const QString tmp = radice.filePath("tmp");
        for (const QString& d : {libro, lavoro, tmp}) {
            ASSERT_TRUE(QDir().mkpath(d));
            ::chmod(QFile::encodeName(d).constData(), 0777);
        }
        const QString dati = libro + "/DatiDV.mdb";
        {
            Database db;
            Database::Options crea;
            crea.createIfMissing = true;
            ASSERT_TRUE(db.open(dati, Database::kSchemaMain, crea));
            ASSERT_TRUE(db.exec("INSERT INTO Clienti (CliCodice, CliRagsoc) VALUES (1, 'Rossi'), (2, 'Bianchi')"));
            if (QString(caso) == "aggiornamento") {
                ASSERT_TRUE(db.exec("PRAGMA user_version = 1"));
            }
            ASSERT_TRUE(db.attach(Database::kWork, lavoro + "/WorkDV.mdb", Database::kSchemaWork, crea));
            db.close();
            // The work file keeps its journal: both are the operator's.
            for (const char* f : {"/WorkDV.mdb", "/WorkDV.mdb-journal"})
                ::chmod(QFile::encodeName(lavoro + f).constData(), 0666);
        }
        // The folder cannot be written (the file could), or the file
        // cannot (in a folder that can).
        if (QString(caso) == "file") {
            ::chmod(QFile::encodeName(dati).constData(), 0444);
        } else {
            ::chmod(QFile::encodeName(dati).constData(), 0666);
            ::chmod(QFile::encodeName(libro).constData(), 0555);
        }
        const QByteArray prima = contenuto(dati);

        QString uscita;
        const int esito = test::eseguiFiglio("DbArchiviFiglio.DISABLED_LibroNonScrivibile",
                                 {{kFiglioCaso, caso}, {kFiglioLibro, libro}, {kFiglioLavoro, lavoro}}, tmp, &uscita);
        EXPECT_EQ(esito, 0) << uscita.toStdString();
        EXPECT_TRUE(uscita.contains("[  PASSED  ] 1 test")) << uscita.toStdString();
        EXPECT_EQ(contenuto(dati), prima);
        EXPECT_EQ(QDir(libro).entryList(QDir::Files), QStringList{"DatiDV.mdb"});
        ::chmod(QFile::encodeName(libro).constData(), 0777);
        ::chmod(QFile::encodeName(dati).constData(), 0666);
    }
}

// Child mode only: the pension files of a folder this user cannot write.
TEST(DbArchiviFiglio, DISABLED_PrevidenzaNonScrivibile)
{
    const QString libro = qEnvironmentVariable(kFiglioLibro);
    if (libro.isEmpty() || qEnvironmentVariable(kFiglioCaso) != QLatin1String("previdenza"))
        GTEST_SKIP() << "child mode of DbArchivi.APensionFileThatCannotBeWrittenIsReadWhateverItsStamp";
    ASSERT_TRUE(test::senzaPrivilegi());
    Database db;
    ASSERT_TRUE(db.open(libro + "/DatiDV.mdb", Database::kSchemaMain)) << db.lastError().toStdString();
    for (const char* nome : {"/vecchio.mdb", "/mai.mdb"}) {
        SCOPED_TRACE(nome);
        EXPECT_TRUE(db.attach(Database::kPensions, libro + nome, Database::kSchemaPensions))
            << db.lastError().toStdString();
        EXPECT_TRUE(db.isReadOnly(Database::kPensions));
        db.detach(Database::kPensions);
    }
    db.close();
}

// A pension file (its kind declares no table yet) in a folder that cannot be
// written, stamped by an older build or never stamped: an upgrade would
// change nothing in it, and it is read as it is.
TEST(DbArchivi, APensionFileThatCannotBeWrittenIsReadWhateverItsStamp)
{
    QTemporaryDir radice;
    ::chmod(QFile::encodeName(radice.path()).constData(), 0777);
    const QString libro = radice.filePath("libro");
    const QString tmp = radice.filePath("tmp");
    for (const QString& d : {libro, tmp}) {
        ASSERT_TRUE(QDir().mkpath(d));
        ::chmod(QFile::encodeName(d).constData(), 0777);
    }
    Database::Options crea;
    crea.createIfMissing = true;
    {
        Database db;
        ASSERT_TRUE(db.open(libro + "/DatiDV.mdb", Database::kSchemaMain, crea));
        db.close();
    }
    for (const auto& [nome, dopo] : {std::pair{"/vecchio.mdb", "PRAGMA user_version = 1"},
                                     std::pair{"/mai.mdb", "PRAGMA user_version = 0"}}) {
        Database db;
        ASSERT_TRUE(db.open(libro + nome, Database::kSchemaPensions, crea));
        ASSERT_TRUE(db.exec(dopo));
        if (QString(nome) == "/mai.mdb") {
            ASSERT_TRUE(db.exec("PRAGMA application_id = 0"));
        }
        db.close();
    }
    QMap<QString, QByteArray> prima;
    for (const QString& f : QDir(libro).entryList(QDir::Files)) {
        ::chmod(QFile::encodeName(libro + "/" + f).constData(), 0444);
        prima[f] = contenuto(libro + "/" + f);
    }
    ::chmod(QFile::encodeName(libro).constData(), 0555);

    QString uscita;
    EXPECT_EQ(test::eseguiFiglio("DbArchiviFiglio.DISABLED_PrevidenzaNonScrivibile",
                                 {{kFiglioCaso, "previdenza"}, {kFiglioLibro, libro}}, tmp, &uscita),
              0)
        << uscita.toStdString();
    EXPECT_TRUE(uscita.contains("[  PASSED  ] 1 test")) << uscita.toStdString();
    for (auto it = prima.cbegin(); it != prima.cend(); ++it)
        EXPECT_EQ(contenuto(libro + "/" + it.key()), it.value()) << it.key().toStdString();
    ::chmod(QFile::encodeName(libro).constData(), 0777);
}

// ---------------------------------------------------------------------------
// Two programs saving movements in bursts on one file, one of them another
// program with SQLite's default busy handling: both finish, nothing is lost.

namespace {

const char* const kScrittoreFile = "VESTRA_TEST_SCRITTORE_FILE";
const char* const kScrittoreModo = "VESTRA_TEST_SCRITTORE_MODO";
constexpr int kMovimenti = 300;
constexpr int kRaffica = 25;   // movements saved back to back, then a pause

} // namespace

// Child mode only: does nothing unless started by the test below.
TEST(DbArchiviFiglio, DISABLED_Scrittore)
{
    const QString file = qEnvironmentVariable(kScrittoreFile);
    const QString modo = qEnvironmentVariable(kScrittoreModo);
    if (file.isEmpty())
        GTEST_SKIP() << "child mode of DbArchivi.TwoProgramsSavingInBurstsBothFinish";
    if (modo == "programma") {
        // This program's data layer.
        Database db;
        ASSERT_TRUE(db.open(file, Database::kSchemaMain)) << db.lastError().toStdString();
        for (int i = 0; i < kMovimenti; ++i) {
            Transaction t(db);
            ASSERT_TRUE(t.active()) << i << ": " << db.lastError().toStdString();
            ASSERT_TRUE(db.exec("INSERT INTO Movimenti (MovCodice, MovMandato, MovImporto) VALUES (?, 'P', ?)",
                                {100000 + i, i}))
                << i << ": " << db.lastError().toStdString();
            ASSERT_TRUE(t.commit()) << i << ": " << db.lastError().toStdString();
            if (i % kRaffica == kRaffica - 1)
                QThread::msleep(30);
        }
        db.close();
        return;
    }
    // Another program: plain SQLite, its own busy time-out of 10 s.
    sqlite3* h = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(file).constData(), &h), SQLITE_OK);
    sqlite3_busy_timeout(h, 10000);
    for (int i = 0; i < kMovimenti; ++i) {
        const QByteArray sql = QStringLiteral("BEGIN IMMEDIATE; INSERT INTO Movimenti (MovCodice, MovMandato, "
                                              "MovImporto) VALUES (%1, 'A', %2); COMMIT;")
                                   .arg(200000 + i)
                                   .arg(i)
                                   .toUtf8();
        char* err = nullptr;
        const int rc = sqlite3_exec(h, sql.constData(), nullptr, nullptr, &err);
        ASSERT_EQ(rc, SQLITE_OK) << i << ": " << (err ? err : "");
        if (i % kRaffica == kRaffica - 1)
            QThread::msleep(30);
    }
    sqlite3_close(h);
}

TEST(DbArchivi, TwoProgramsSavingInBurstsBothFinish)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("DatiDV.mdb");
    {
        Database db;
        Database::Options crea;
        crea.createIfMissing = true;
        ASSERT_TRUE(db.open(file, Database::kSchemaMain, crea));
        db.close();
    }
    QProcess figli[2];
    const char* modi[2] = {"programma", "altro"};
    for (int k = 0; k < 2; ++k) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(kScrittoreFile, file);
        env.insert(kScrittoreModo, modi[k]);
        figli[k].setProcessEnvironment(env);
        figli[k].setProcessChannelMode(QProcess::MergedChannels);
        figli[k].start(QCoreApplication::applicationFilePath(),
                       {"--gtest_also_run_disabled_tests", "--gtest_filter=DbArchiviFiglio.DISABLED_Scrittore"});
    }
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(modi[k]);
        ASSERT_TRUE(figli[k].waitForFinished(240000));
        const QString uscita = QString::fromUtf8(figli[k].readAll());
        EXPECT_EQ(figli[k].exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(figli[k].exitCode(), 0) << uscita.toStdString();
        EXPECT_TRUE(uscita.contains("[  PASSED  ] 1 test")) << uscita.toStdString();
    }
    Database db;
    ASSERT_TRUE(db.open(file, Database::kSchemaMain));
    EXPECT_EQ(db.scalar("SELECT count(*) FROM Movimenti WHERE MovMandato = 'P'").toInt(), kMovimenti);
    EXPECT_EQ(db.scalar("SELECT count(*) FROM Movimenti WHERE MovMandato = 'A'").toInt(), kMovimenti);
    EXPECT_EQ(db.scalar("SELECT sum(MovImporto) FROM Movimenti").toInt(), kMovimenti * (kMovimenti - 1));
}
