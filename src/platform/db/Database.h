#pragma once
// The program's one SQLite connection: the main file is opened and the other
// database files are ATTACHed under fixed aliases, so that one statement can
// join tables of any of them and one transaction spans them all (rollback
// journal, never WAL: commits over several files stay atomic; the work file,
// a scratch file that does not wait for the disk, commits on its own).
//
// Only this folder knows that the engine is SQLite (ATTACH, PRAGMA, registered
// functions). Everything else writes plain SQL with bound parameters.
#include <QByteArrayView>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVector>
#include <memory>
#include <vector>
#include <optional>
#include <string>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

namespace vestra {

// An engine statement, finalized with its owner.
struct StatementFinalizer {
    void operator()(sqlite3_stmt* st) const;
};
using StatementPtr = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// An engine statement the connection lends to one reader: the reader owns it
// while it runs and gives it back when done. A statement given back to a
// connection whose statements were dropped since (a file attached or
// detached, the schema changed) is finalized instead of kept.
struct KeptStatement {
    StatementPtr st;
    StatementPtr* slot = nullptr;   // where the connection keeps it; null: the reader's own
    quint64 generation = 0;
};

// One named index of a table, as Seek needs it.
struct IndexInfo {
    QString name;          // the program's name ("primaria")
    QString sqlName;       // the stored name ("Clienti_primaria")
    QStringList columns;   // key columns in order
    bool unique = false;
    bool valid() const { return !columns.isEmpty(); }
};

// Why a file could not be opened. NotVestra: a SQLite file of another
// program (another application id, or tables but none of ours).
enum class OpenError { None, Missing, NotSqlite, NotVestra, CannotOpen, SchemaFailed };

class Database {
public:
    // Aliases of the attached files. "main" is the file given to open().
    static constexpr const char* kMain = "main";
    static constexpr const char* kWork = "lavoro";
    static constexpr const char* kVisits = "visite";
    static constexpr const char* kUnitValues = "indici";
    static constexpr const char* kPensions = "previdenza";

    // The schema a file is built from (schema/<name>.sql, embedded).
    static constexpr const char* kSchemaMain = "DatiDV";
    static constexpr const char* kSchemaWork = "WorkDV";
    static constexpr const char* kSchemaVisits = "VisiteDV";
    static constexpr const char* kSchemaUnitValues = "IndiciDV";
    static constexpr const char* kSchemaPensions = "DatiPR";

    // Stamped in the header of every file this program makes
    // (PRAGMA application_id, "VSTR"); files of older builds carry 0.
    static constexpr int kApplicationId = 0x56535452;

    // Page cache of the unit-value file: its look-ups run per mandate of
    // every valuation, on millions of rows (the cache grows only as used).
    static constexpr int kCacheUnitValuesKiB = 262144;

    struct Options {
        bool createIfMissing = false;   // only the demo and tests create files
        int busyTimeoutMs = 10000;      // the unit-value file is shared
        int cacheSizeKiB = 65536;       // page cache per file
    };

    explicit Database(const QString& connectionName = QString());
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Opens the main file with schema `schemaName`. The file is written
    // only when its stamp (PRAGMA user_version) is not the schema's: then
    // what is missing is created and declarations of older builds are
    // brought to SQLite's own collations, in one transaction. A file that
    // cannot be written (the file or its folder) opens for reading only,
    // unless it needs that upgrade. A missing file is an error unless
    // createIfMissing; a file that is not SQLite is refused untouched.
    // The schema is made whole (tables and standard rows) only in a file
    // this open creates: an existing file without its kind's main table
    // (tabellaPortante) opens as it is, nothing created in it, and the
    // tables it lacks are reported by whoever reads them.
    bool open(const QString& path, const QString& schemaName, const Options& opt);
    bool open(const QString& path, const QString& schemaName) { return open(path, schemaName, Options()); }
    // ATTACHes another file under `alias` with the same rules.
    bool attach(const QString& alias, const QString& path, const QString& schemaName, const Options& opt);
    bool attach(const QString& alias, const QString& path, const QString& schemaName) { return attach(alias, path, schemaName, Options()); }
    bool detach(const QString& alias);
    bool isAttached(const QString& alias) const;
    QString pathOf(const QString& alias) const;   // "" when not open
    void close();                                  // rolls back an open transaction
    bool isOpen() const;

    // Files open for reading only: why, one clause per file, in Italian
    // ("" when every file can be written). A write to such a file fails
    // with lastError() giving this reason.
    QString motivoSolaLettura() const;
    bool isReadOnly(const QString& alias) const;
    // The file that holds `table` (as statements name it) is open for
    // reading only. False for an unknown table.
    bool isTableReadOnly(const QString& table) const;
    // Makes in the file open as `alias` the table `table` (with its indexes)
    // as schema `schemaName` declares it, unless that file holds it already:
    // a work table of a file that cannot be written, made in a work file
    // that can. Attached before that file, the new table is the one every
    // statement names. False (lastError() tells why) when the schema does not
    // declare it or a statement fails.
    bool createSchemaTable(const QString& alias, const QString& schemaName, const QString& table);
    // An engine error as the user is told it. `codice` is the engine's
    // result code (extended or primary): a file busy or locked, read-only,
    // a full disk, a failed read or write of the disk or a damaged file give an Italian
    // sentence (a write refused because a file is open for reading only
    // gives the reason above), and the engine's own text goes to the log;
    // anything else stays as the engine said it.
    QString spiegaErrore(const QString& testo, int codice) const;
    QString spiega(const QSqlError& e) const;

    QSqlDatabase sql() const;
    QString connectionName() const { return m_conn; }

    // Runs one statement with positional (?) binds. False on error
    // (lastError() tells why). rowsAffected may be null.
    bool exec(const QString& sql, const QVariantList& binds = {}, int* rowsAffected = nullptr);
    // A prepared, executed query ready for next(); check isActive().
    QSqlQuery query(const QString& sql, const QVariantList& binds = {});
    // First column of the first row, or an invalid QVariant.
    QVariant scalar(const QString& sql, const QVariantList& binds = {}, bool* ok = nullptr);
    // A Qt statement kept prepared for reuse (the look-ups that bind and read
    // through Qt Sql). The caller binds, executes and must finish() it before
    // the next use of the same text.
    QSqlQuery& cached(const QString& sql);
    QString lastError() const { return m_lastError; }
    // Makes lastError() tell `testo` again: a caller that undoes a failed
    // step keeps that step's reason rather than the undoing's.
    void ripristinaErrore(const QString& testo) { m_lastError = testo; }
    OpenError lastOpenError() const { return m_openError; }

    // The hot path of Seek and record reads: runs a statement kept prepared
    // on the engine and reads its first row (every column) into `row`.
    // 1 = a row, 0 = none, -1 = error (lastError()).
    int fetchFirst(const QString& sql, const QVariantList& binds, QVector<QVariant>& row);

    // The engine statements kept prepared for the fast reader (LetturaVeloce
    // with Conservata::Si, and fetchFirst): takeStatement lends the one kept
    // for `sql` (preparing it the first time; a null st and lastError() on
    // failure), giveBackStatement resets it and keeps it for the next reader.
    // A reader nested on the same text gets a statement of its own.
    KeptStatement takeStatement(const QString& sql);
    void giveBackStatement(KeptStatement&& k);

    // The engine's connection, or nullptr when closed.
    sqlite3* handle() const;

    // A mark of the data the connection sees, for facts kept from one
    // valuation to the next: two equal marks mean that nothing was
    // committed in between, by this connection or by another (another
    // program on the shared files), and that the same files are open.
    // None while this connection has a write transaction open (what it
    // has written is not committed yet) or when no file is open.
    struct MarcaDati {
        quint64 generazione = 0;          // files and schema (clearCaches)
        quint64 scritture = 0;            // this connection's commits
        std::vector<qint64> versioni;     // each file's data_version
        bool operator==(const MarcaDati&) const = default;
    };
    std::optional<MarcaDati> marcaDati();

    // Transactions spanning every attached file; nested calls use
    // savepoints. The outermost level takes the write lock at once (BEGIN
    // IMMEDIATE), so that a second program's writer waits the busy time-out
    // (SQLite's own back-off, up to busyTimeoutMs) instead of failing
    // between its read and its write. Prefer the Transaction guard
    // (Transaction.h).
    bool begin();
    // A read transaction: a plain BEGIN at the outermost level (a savepoint
    // when nested). It takes no write lock, and its commit touches no file
    // when nothing was written (a write transaction over several attached
    // files writes and syncs a super-journal at every commit). A write made
    // inside takes the write lock then, and fails at once if another
    // program holds it. Ended by commit() or rollback() as any other.
    bool beginReading();
    bool commit();
    bool rollback();
    int transactionDepth() const { return m_depth; }

    // Schema facts (cached; refreshed when a file is attached).
    bool hasTable(const QString& table) const;
    QString aliasOfTable(const QString& table) const;  // "" when unknown
    QStringList columns(const QString& table) const;   // declared order
    IndexInfo index(const QString& table, const QString& name) const;

    // The program's connection.
    static Database& current();

private:
    int primaLettura(const QString& alias);
    bool checkOwnFile(const QString& alias, const QString& path, const QString& schemaName, bool& fresh);
    bool senzaTabellaPortante(const QString& alias, const QString& schemaName);
    void applyPragmas(const QString& alias, const Options& opt);
    void invalidateMeta() const;
    bool fail(const QString& msg);

    QString m_conn;
    QString m_lastError;
    OpenError m_openError = OpenError::None;
    int m_depth = 0;
    int m_busyTimeoutMs = Options().busyTimeoutMs;
    bool beginWriting();
    void notaSolaLettura(const QString& alias, const QString& path, QString motivo);
    bool aggiornaSeServe(const QString& alias, const QString& path, const QString& schemaName, bool fresh,
                         const QString& motivo);
    QHash<QString, QString> m_paths;        // alias -> file
    QHash<QString, QString> m_solaLettura;  // alias -> why it is read-only
    QStringList m_order;                    // aliases, in name-resolution order
    struct Meta;
    mutable std::unique_ptr<Meta> m_meta;
    struct QStringHash {
        size_t operator()(const QString& s) const noexcept { return qHash(s); }
    };
    // Statements kept prepared, by SQL text: the engine's for the fast
    // reader, Qt's for cached(). Both are dropped together (clearCaches)
    // whenever files or the schema change.
    std::unordered_map<QString, StatementPtr, QStringHash> m_stmts;
    // The slots of texts in static storage, by address (the nodes of
    // m_stmts stay where they are until it is cleared).
    std::unordered_map<const QChar*, std::pair<const QString, StatementPtr>*> m_perIndirizzo;
    std::unordered_map<QString, std::unique_ptr<QSqlQuery>, QStringHash> m_queries;
    quint64 m_generation = 0;   // bumped by clearCaches
    quint64 m_commits = 0;      // this connection's commits (engine hook)
    void clearCaches();
};

inline Database& db() { return Database::current(); }

// ----- helpers shared by the program's SQL -------------------------------

// The engine's connection behind a Qt connection, or nullptr.
sqlite3* sqliteHandle(const QSqlDatabase& d);

// Checks a file before it is opened: empty or SQLite header -> None; missing
// -> Missing; anything else (an old Jet file, say) -> NotSqlite.
OpenError checkDatabaseFile(const QString& path);
// A user's search with the Jet wildcards "*" and "?" turned into a LIKE
// pattern with '\' as escape: use it as  col LIKE ? ESCAPE '\'.
// Every other character, "%" and "_" included, is matched literally.
// LIKE ignores case for every letter ("città" finds "CITTÀ").
QString likePattern(const QString& jetPattern);
// The text matched literally in a LIKE with '\' as escape: "%", "_" and "\"
// are escaped, nothing is a wildcard.
QString likeLiteral(const QString& text);

// Names are compared and sorted without regard to case for every letter
// under this collation (SQLite's NOCASE folds A-Z only). It is registered on
// the program's connection and named in queries only, never in a file's
// declarations (columns are declared with NOCASE, so that any SQLite tool
// can read and check every file):
//   ORDER BY CliRagsoc COLLATE NOCASE_U
//   WHERE CliRagsoc = ? COLLATE NOCASE_U    (no index: prefer likeUguale)
inline constexpr const char* kNoCaseCollation = "NOCASE_U";

// "col equals text, ignoring case for every letter" as a condition that an
// index on col (NOCASE) can serve: LIKE with the literal text, within the
// range of its ASCII start. binds fill the ? of sql in order.
struct CondizioneNome {
    QString sql;
    QVariantList binds;
};
CondizioneNome likeUguale(const QString& colonna, const QString& testo);

// A text as SQLite's own NOCASE collation compares and orders it: the
// UTF-8 bytes with ASCII capitals in lower case, every other byte as it is
// (compare results as std::string does: bytewise, unsigned). The second
// form fills a buffer the caller keeps, for loops over many rows.
std::string chiaveNoCase(QByteArrayView utf8);
void chiaveNoCase(QByteArrayView utf8, std::string& out);
// Two texts equal under NOCASE.
bool ugualiNoCase(QByteArrayView a, QByteArrayView b);

// LIKE ignoring case for every letter cannot use an index by itself. For a
// pattern (escape '\') that starts with literal text, this gives bounds
// that every matching text lies within, under NOCASE and NOCASE_U alike:
//   col LIKE ? ESCAPE '\' AND col >= ? AND col < ?   binds pattern, from, to
// lets SQLite walk an index on col over the range only. valid is false when
// the pattern starts with a wildcard or an accented letter (no range).
struct LikeRange {
    bool valid = false;
    QString from;
    QString to;
};
LikeRange likePrefixRange(const QString& likePattern);
// Creates a new file from schema `schemaName` (tables, indexes, standard
// rows). Fails if the file exists.
bool createDatabaseFile(const QString& path, const QString& schemaName, QString* error = nullptr);
// Applies schema `schemaName` to an open alias: declarations of older builds
// brought to SQLite's own collations, what is missing created, missing
// columns added, the schema's stamp written; rows are kept. One transaction.
bool applySchema(Database& db, const QString& alias, const QString& schemaName, QString* error = nullptr);
// The stamp a file made or brought up to date from schema `schemaName`
// carries in PRAGMA user_version (it changes whenever the schema's
// statements do).
int schemaStamp(const QString& schemaName);
// Why a file cannot be written in place ("" when it can): the file itself
// is read-only, or its folder, where the journal goes, is.
QString motivoNonScrivibile(const QString& path);
// The SQL text of schema `schemaName` ("" when unknown).
QString schemaText(const QString& schemaName);
// The table without which an existing file of schema `schemaName` is not a
// file of its kind ("" when the schema has none: the work file holds only
// what screens fill and read back, the pension file no table yet).
QString tabellaPortante(const QString& schemaName);
// The user's sentence for an engine failure of kind `codice` (extended
// codes count as their primary one): busy, locked, read-only, full disk,
// disk read or write, a damaged file. "" for any other kind.
QString fraseErroreArchivio(int codice);
// A failed statement's error as the user is told it: the sentence above for
// those kinds (the engine's text goes to the log), else the engine's text.
// Without the connection it cannot tell why a file is read-only; the
// connection's own spiega() can.
QString testoErrore(const QSqlError& e);

} // namespace vestra
