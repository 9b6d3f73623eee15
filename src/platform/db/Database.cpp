#include "platform/db/Database.h"

#include "platform/db/LetturaVeloce.h"
#include "platform/db/TurnoScrittura.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <QUrl>
#include <QUuid>

#include <unistd.h>

#include <sqlite3.h>

static void initSchemaResource() { Q_INIT_RESOURCE(schema); }

namespace vestra {

namespace {

// The engine's own words for a failure the user is told in a sentence.
Q_LOGGING_CATEGORY(lcArchivi, "vestra.archivi")

bool isIdentifier(const QString& s)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(s).hasMatch();
}

QString quoteId(const QString& s)
{
    QString q = s;
    q.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

// VB's IsNumeric over a stored value, for the statements that test it.
bool sqlIsNumericText(const QString& raw)
{
    static const QRegularExpression re(QStringLiteral(
        "^\\s*[+-]?\\s*(\\d[\\d.]*(,\\d*)?|\\d*,\\d+|\\d+\\.\\d*|\\.\\d+)([eEdD][+-]?\\d+)?\\s*$"));
    static const QRegularExpression hex(QStringLiteral("^\\s*&[hH][0-9A-Fa-f]+\\s*$"));
    if (raw.trimmed().isEmpty())
        return false;
    return re.match(raw).hasMatch() || hex.match(raw).hasMatch();
}

void fnIsNumeric(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    switch (sqlite3_value_type(argv[0])) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        sqlite3_result_int(ctx, 1);
        return;
    case SQLITE_NULL:
        sqlite3_result_int(ctx, 0);
        return;
    default: {
        const auto* t = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
        sqlite3_result_int(ctx, t && sqlIsNumericText(QString::fromUtf8(t)) ? 1 : 0);
    }
    }
}

// ----- case folding for every letter (collation NOCASE_U and LIKE) -----
// Both are registered on the program's connection and named only in its
// queries: no file declares them, so any SQLite tool reads every file.

// The next code point of UTF-8 text. A byte that starts no valid sequence
// stands for itself, so that any text compares the same way every time.
inline char32_t nextCodePoint(const unsigned char*& p, const unsigned char* end)
{
    const unsigned char lead = *p++;
    if (lead < 0x80)
        return lead;
    int extra;
    char32_t cp;
    if (lead >= 0xC2 && lead <= 0xDF) {
        extra = 1;
        cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        extra = 2;
        cp = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        extra = 3;
        cp = lead & 0x07;
    } else {
        return lead;
    }
    const unsigned char* q = p;
    for (int i = 0; i < extra; ++i, ++q) {
        if (q >= end || (*q & 0xC0) != 0x80)
            return lead;
        cp = (cp << 6) | (*q & 0x3F);
    }
    if (cp > 0x10FFFF)
        return lead;
    p = q;
    return cp;
}

inline char32_t foldCase(char32_t c)
{
    if (c < 0x80)
        return c >= 'A' && c <= 'Z' ? c + 32 : c;
    return QChar::toCaseFolded(c);
}

int compareFolded(void*, int n1, const void* v1, int n2, const void* v2)
{
    auto* a = static_cast<const unsigned char*>(v1);
    auto* b = static_cast<const unsigned char*>(v2);
    const unsigned char* ae = a + n1;
    const unsigned char* be = b + n2;
    while (a < ae && b < be) {
        char32_t x, y;
        if (*a < 0x80 && *b < 0x80) {
            x = foldCase(*a++);
            y = foldCase(*b++);
        } else {
            x = foldCase(nextCodePoint(a, ae));
            y = foldCase(nextCodePoint(b, be));
        }
        if (x != y)
            return x < y ? -1 : 1;
    }
    return int(a < ae) - int(b < be);
}

constexpr char32_t kNoEscape = 0xFFFFFFFF;

// SQL LIKE: "%" any run, "_" any one character, `esc` makes the next
// character literal; letters match without regard to case.
bool likeMatch(const unsigned char* p, const unsigned char* pe, const unsigned char* s, const unsigned char* se,
               char32_t esc)
{
    while (p < pe) {
        char32_t c = nextCodePoint(p, pe);
        if (c == esc) {
            if (p >= pe)
                return false;
            c = nextCodePoint(p, pe);
        } else if (c == '%') {
            // A run of wildcards: each "_" still needs one character.
            while (p < pe) {
                const unsigned char* q = p;
                const char32_t w = nextCodePoint(q, pe);
                if (w == esc || (w != '%' && w != '_'))
                    break;
                if (w == '_') {
                    if (s >= se)
                        return false;
                    nextCodePoint(s, se);
                }
                p = q;
            }
            if (p >= pe)
                return true;
            while (s < se) {
                if (likeMatch(p, pe, s, se, esc))
                    return true;
                nextCodePoint(s, se);
            }
            return false;
        } else if (c == '_') {
            if (s >= se)
                return false;
            nextCodePoint(s, se);
            continue;
        }
        if (s >= se || foldCase(nextCodePoint(s, se)) != foldCase(c))
            return false;
    }
    return s >= se;
}

// like(pattern, text [, escape]): what "text LIKE pattern [ESCAPE e]" calls.
void fnLike(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL)
            return;   // NULL
    char32_t esc = kNoEscape;
    if (argc == 3) {
        const auto* e = sqlite3_value_text(argv[2]);
        const unsigned char* ee = e + sqlite3_value_bytes(argv[2]);
        if (e < ee)
            esc = nextCodePoint(e, ee);
        if (esc == kNoEscape || e != ee) {
            sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
            return;
        }
    }
    const auto* p = sqlite3_value_text(argv[0]);
    const int np = sqlite3_value_bytes(argv[0]);
    const auto* t = sqlite3_value_text(argv[1]);
    const int nt = sqlite3_value_bytes(argv[1]);
    if (!p || !t) {
        sqlite3_result_error_nomem(ctx);
        return;
    }
    sqlite3_result_int(ctx, likeMatch(p, p + np, t, t + nt, esc) ? 1 : 0);
}

void registerFunctions(const QSqlDatabase& d)
{
    sqlite3* handle = sqliteHandle(d);
    if (!handle)
        return;
    sqlite3_create_function_v2(handle, "IsNumeric", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                               fnIsNumeric, nullptr, nullptr, nullptr);
    sqlite3_create_collation_v2(handle, kNoCaseCollation, SQLITE_UTF8, nullptr, compareFolded, nullptr);
    for (int args : {2, 3})
        sqlite3_create_function_v2(handle, "like", args, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, fnLike,
                                   nullptr, nullptr, nullptr);
}

} // namespace

// ---------------------------------------------------------------------------
// File checks and helpers

OpenError checkDatabaseFile(const QString& path)
{
    QFileInfo fi(path);
    if (!fi.exists())
        return OpenError::Missing;
    if (!fi.isFile())
        return OpenError::NotSqlite;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return OpenError::CannotOpen;
    const QByteArray head = f.read(16);
    if (head.isEmpty())
        return OpenError::None;   // an empty file is an empty SQLite database
    if (head != QByteArray("SQLite format 3\0", 16))
        return OpenError::NotSqlite;
    return OpenError::None;
}

QString likePattern(const QString& jetPattern)
{
    QString out;
    out.reserve(jetPattern.size() + 4);
    for (QChar c : jetPattern) {
        if (c == QLatin1Char('*'))
            out += QLatin1Char('%');
        else if (c == QLatin1Char('?'))
            out += QLatin1Char('_');
        else if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('\\')) {
            out += QLatin1Char('\\');
            out += c;
        } else
            out += c;
    }
    return out;
}

namespace {
char minuscolaAscii(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }
} // namespace

void chiaveNoCase(QByteArrayView utf8, std::string& out)
{
    out.assign(utf8.data() ? utf8.data() : "", size_t(utf8.size()));
    for (char& c : out)
        c = minuscolaAscii(c);
}

std::string chiaveNoCase(QByteArrayView utf8)
{
    std::string s;
    chiaveNoCase(utf8, s);
    return s;
}

bool ugualiNoCase(QByteArrayView a, QByteArrayView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (minuscolaAscii(a[i]) != minuscolaAscii(b[i]))
            return false;
    }
    return true;
}

QString likeLiteral(const QString& text)
{
    QString out;
    out.reserve(text.size() + 4);
    for (const QChar c : text) {
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('\\'))
            out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

LikeRange likePrefixRange(const QString& pattern)
{
    QString prefix;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        QChar c = pattern.at(i);
        if (c == QLatin1Char('%') || c == QLatin1Char('_'))
            break;
        if (c == QLatin1Char('\\')) {
            if (++i >= pattern.size())
                break;
            c = pattern.at(i);
        }
        // Name indexes order under NOCASE, which sorts an accented capital
        // apart from its small letter: the range stops before the first
        // letter outside ASCII.
        if (c.unicode() >= 0x80)
            break;
        prefix += c;
    }
    LikeRange r;
    if (prefix.isEmpty())
        return r;
    r.valid = true;
    r.from = prefix;
    r.to = prefix + QString::fromUcs4(U"\U0010FFFF", 1);
    return r;
}

CondizioneNome likeUguale(const QString& colonna, const QString& testo)
{
    const QString modello = likeLiteral(testo);
    CondizioneNome c;
    c.sql = colonna + QStringLiteral(" LIKE ? ESCAPE '\\'");
    c.binds << modello;
    if (const LikeRange r = likePrefixRange(modello); r.valid) {
        c.sql += QStringLiteral(" AND %1 >= ? AND %1 < ?").arg(colonna);
        c.binds << r.from << r.to;
    }
    return c;
}

QString schemaText(const QString& schemaName)
{
    initSchemaResource();
    QFile f(QStringLiteral(":/schema/%1.sql").arg(schemaName));
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

namespace {

struct SchemaStatements {
    QStringList ddl;
    QStringList seed;
};

// Statements end with ';' at the end of a line; "--" lines are comments; a
// line "-- @seed" starts the standard rows, written only into a new file.
// A table or index declared after it is still schema: older files get it too.
SchemaStatements parseSchema(const QString& text)
{
    SchemaStatements out;
    bool seed = false;
    QString cur;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (QString line : lines) {
        line.remove(QLatin1Char('\r'));
        const QString t = line.trimmed();
        if (t.startsWith(QLatin1String("--"))) {
            if (t.startsWith(QLatin1String("-- @seed")))
                seed = true;
            continue;
        }
        if (t.isEmpty())
            continue;
        cur += line + QLatin1Char('\n');
        if (t.endsWith(QLatin1Char(';'))) {
            cur = cur.trimmed();
            cur.chop(1);
            (seed && !cur.startsWith(QLatin1String("CREATE"), Qt::CaseInsensitive) ? out.seed : out.ddl).append(cur);
            cur.clear();
        }
    }
    if (!cur.trimmed().isEmpty())
        (seed ? out.seed : out.ddl).append(cur.trimmed());
    return out;
}

// The column definitions of "CREATE TABLE ... ( defs )": name -> definition.
QList<QPair<QString, QString>> columnDefs(const QString& create)
{
    QList<QPair<QString, QString>> out;
    const int open = create.indexOf(QLatin1Char('('));
    const int close = create.lastIndexOf(QLatin1Char(')'));
    if (open < 0 || close < open)
        return out;
    const QString body = create.mid(open + 1, close - open - 1);
    QStringList parts;
    int depth = 0;
    QString cur;
    for (QChar c : body) {
        if (c == QLatin1Char('('))
            ++depth;
        else if (c == QLatin1Char(')'))
            --depth;
        if (c == QLatin1Char(',') && depth == 0) {
            parts << cur.trimmed();
            cur.clear();
        } else
            cur += c;
    }
    if (!cur.trimmed().isEmpty())
        parts << cur.trimmed();
    static const QStringList constraints{QStringLiteral("PRIMARY"), QStringLiteral("UNIQUE"),
                                         QStringLiteral("CHECK"), QStringLiteral("FOREIGN"),
                                         QStringLiteral("CONSTRAINT")};
    for (const QString& p : parts) {
        const QString first = p.section(QRegularExpression(QStringLiteral("\\s+")), 0, 0);
        if (constraints.contains(first.toUpper()))
            continue;
        QString name = first;
        name.remove(QLatin1Char('"'));
        out.append({name, p});
    }
    return out;
}

} // namespace

namespace {

// A stored CREATE INDEX statement made to create its index in schema `a`.
QString creaNelloSchema(const QString& sql, const QString& a)
{
    static const QRegularExpression re(
        QStringLiteral("^\\s*CREATE\\s+(UNIQUE\\s+)?INDEX\\s+(IF\\s+NOT\\s+EXISTS\\s+)?"),
        QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(sql);
    if (!m.hasMatch())
        return sql;
    return sql.left(m.capturedEnd(0)) + a + QLatin1Char('.') + sql.mid(m.capturedEnd(0));
}

// Older builds declared some name columns (and so their indexes) with the
// program's own collation, which no other SQLite tool knows: such a tool
// could not even check the file. Every table that still does is rebuilt
// with SQLite's NOCASE in its place (rows, row ids and indexes kept), in
// the caller's transaction.
bool dichiarazioniStandard(Database& d, const QString& alias, QString* error)
{
    static const QRegularExpression reCollazione(
        QStringLiteral("\\bCOLLATE\\s+(\"?)%1\\1(?![A-Za-z0-9_])").arg(QLatin1String(kNoCaseCollation)),
        QRegularExpression::CaseInsensitiveOption);
    auto standard = [](QString sql) { return sql.replace(reCollazione, QStringLiteral("COLLATE NOCASE")); };
    auto failWith = [&](const QString& what) {
        if (error)
            *error = what + QStringLiteral(": ") + d.lastError();
        return false;
    };
    const QString a = quoteId(alias);
    struct Tabella {
        QString nome;
        QString sql;
    };
    QList<Tabella> tabelle;
    {
        QSqlQuery q = d.query(QStringLiteral("SELECT DISTINCT tbl_name FROM %1.sqlite_master WHERE sql LIKE ?").arg(a),
                              {QStringLiteral("%") + QLatin1String(kNoCaseCollation) + QStringLiteral("%")});
        QStringList nomi;
        while (q.next())
            nomi << q.value(0).toString();
        q.finish();
        for (const QString& n : std::as_const(nomi)) {
            const QString sql = d.scalar(QStringLiteral("SELECT sql FROM %1.sqlite_master WHERE type = 'table' AND name = ?").arg(a), {n}).toString();
            if (!sql.isEmpty() && standard(sql) != sql)
                tabelle.append({n, sql});
            else if (!sql.isEmpty()) {
                // Only an index names the collation: build it again.
                QSqlQuery qi = d.query(QStringLiteral("SELECT name, sql FROM %1.sqlite_master WHERE type = 'index' AND tbl_name = ? AND sql IS NOT NULL").arg(a), {n});
                QList<QPair<QString, QString>> indici;
                while (qi.next())
                    indici.append({qi.value(0).toString(), qi.value(1).toString()});
                qi.finish();
                for (const auto& [nome, isql] : indici) {
                    if (standard(isql) == isql)
                        continue;
                    if (!d.exec(QStringLiteral("DROP INDEX %1.%2").arg(a, quoteId(nome))))
                        return failWith(nome);
                    if (!d.exec(creaNelloSchema(standard(isql), a)))
                        return failWith(nome);
                }
            }
        }
    }
    for (const Tabella& t : std::as_const(tabelle)) {
        const QString nuova = t.nome + QStringLiteral("__std");
        QStringList colonne;
        {
            QSqlQuery q = d.query(QStringLiteral("PRAGMA %1.table_info(%2)").arg(a, quoteId(t.nome)));
            while (q.next())
                colonne << quoteId(q.value(1).toString());
        }
        QList<QString> indici;
        {
            QSqlQuery q = d.query(QStringLiteral("SELECT sql FROM %1.sqlite_master WHERE type = 'index' AND tbl_name = ? AND sql IS NOT NULL").arg(a), {t.nome});
            while (q.next())
                indici << standard(q.value(0).toString());
        }
        // The stored statement with the new name in place of the old one.
        static const QRegularExpression reTesta(QStringLiteral("^\\s*CREATE\\s+TABLE\\s+(IF\\s+NOT\\s+EXISTS\\s+)?(\"[^\"]*(\"\"[^\"]*)*\"|\\[[^\\]]*\\]|`[^`]*`|\\w+)"),
                                                QRegularExpression::CaseInsensitiveOption);
        const auto m = reTesta.match(t.sql);
        if (!m.hasMatch()) {
            if (error)
                *error = QStringLiteral("%1: dichiarazione non riconosciuta").arg(t.nome);
            return false;
        }
        QString crea = standard(t.sql);
        const auto mc = reTesta.match(crea);
        crea = QStringLiteral("CREATE TABLE %1.%2").arg(a, quoteId(nuova)) + crea.mid(mc.capturedEnd(0));
        const bool conRowid = !t.sql.contains(QRegularExpression(QStringLiteral("\\bWITHOUT\\s+ROWID\\b"),
                                                                 QRegularExpression::CaseInsensitiveOption));
        const QString elenco = (conRowid ? QStringLiteral("rowid, ") : QString()) + colonne.join(QStringLiteral(", "));
        if (!d.exec(crea)
            || !d.exec(QStringLiteral("INSERT INTO %1.%2 (%3) SELECT %3 FROM %1.%4").arg(a, quoteId(nuova), elenco, quoteId(t.nome)))
            || !d.exec(QStringLiteral("DROP TABLE %1.%2").arg(a, quoteId(t.nome)))
            || !d.exec(QStringLiteral("ALTER TABLE %1.%2 RENAME TO %3").arg(a, quoteId(nuova), quoteId(t.nome))))
            return failWith(t.nome);
        for (const QString& isql : std::as_const(indici))
            if (!d.exec(creaNelloSchema(isql, a)))
                return failWith(t.nome);
    }
    return true;
}

} // namespace

bool applySchema(Database& d, const QString& alias, const QString& schemaName, QString* error)
{
    static const QRegularExpression reTable(
        QStringLiteral("^CREATE\\s+TABLE\\s+IF\\s+NOT\\s+EXISTS\\s+(\\w+)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression reIndex(
        QStringLiteral("^CREATE\\s+(UNIQUE\\s+)?INDEX\\s+IF\\s+NOT\\s+EXISTS\\s+(\\w+)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression reInsert(
        QStringLiteral("^INSERT\\s+(OR\\s+\\w+\\s+)?INTO\\s+(\\w+)"),
        QRegularExpression::CaseInsensitiveOption);

    const QString text = schemaText(schemaName);
    if (text.isEmpty()) {
        if (error)
            *error = QStringLiteral("Schema %1 sconosciuto").arg(schemaName);
        return false;
    }
    const SchemaStatements st = parseSchema(text);
    const QString a = quoteId(alias);

    // A file without any table of ours is new: it also gets the standard rows.
    bool fresh = d.scalar(QStringLiteral("SELECT COUNT(*) FROM %1.sqlite_master WHERE type='table'").arg(a))
                     .toInt() == 0;

    auto failWith = [&](const QString& what) {
        if (error)
            *error = what + QStringLiteral(": ") + d.lastError();
        return false;
    };

    if (!d.begin())
        return failWith(QStringLiteral("Schema %1").arg(schemaName));
    if (!fresh && !dichiarazioniStandard(d, alias, error)) {
        d.rollback();
        return false;
    }
    for (const QString& s : st.ddl) {
        QString stmt = s;
        if (auto m = reTable.match(stmt); m.hasMatch()) {
            const QString table = m.captured(1);
            stmt.replace(m.capturedStart(1), m.capturedLength(1), a + QLatin1Char('.') + table);
            if (!d.exec(stmt)) {
                d.rollback();
                return failWith(table);
            }
            // Columns added to the schema after the file was made.
            QSqlQuery q = d.query(QStringLiteral("PRAGMA %1.table_info(%2)").arg(a, quoteId(table)));
            QStringList have;
            while (q.next())
                have << q.value(1).toString().toLower();
            q.finish();
            for (const auto& [name, def] : columnDefs(s)) {
                if (have.contains(name.toLower()))
                    continue;
                if (!d.exec(QStringLiteral("ALTER TABLE %1.%2 ADD COLUMN %3").arg(a, quoteId(table), def))) {
                    d.rollback();
                    return failWith(table + QLatin1Char('.') + name);
                }
            }
        } else if (auto mi = reIndex.match(stmt); mi.hasMatch()) {
            stmt.replace(mi.capturedStart(2), mi.capturedLength(2), a + QLatin1Char('.') + mi.captured(2));
            if (!d.exec(stmt)) {
                d.rollback();
                return failWith(mi.captured(2));
            }
        } else if (!d.exec(stmt)) {
            d.rollback();
            return failWith(stmt.left(60));
        }
    }
    if (fresh) {
        for (const QString& s : st.seed) {
            QString stmt = s;
            if (auto m = reInsert.match(stmt); m.hasMatch())
                stmt.replace(m.capturedStart(2), m.capturedLength(2), a + QLatin1Char('.') + m.captured(2));
            if (!d.exec(stmt)) {
                d.rollback();
                return failWith(stmt.left(60));
            }
        }
    }
    if (!d.exec(QStringLiteral("PRAGMA %1.user_version = %2").arg(a).arg(schemaStamp(schemaName)))) {
        d.rollback();
        return failWith(QStringLiteral("Schema %1").arg(schemaName));
    }
    if (!d.commit())
        return failWith(QStringLiteral("Schema %1").arg(schemaName));
    return true;
}

namespace {

// A schema without any statement (a kind of file whose tables come with the
// screens that use them): opening such a file never needs to write it.
bool schemaSenzaIstruzioni(const QString& schemaName)
{
    const SchemaStatements st = parseSchema(schemaText(schemaName));
    return st.ddl.isEmpty() && st.seed.isEmpty();
}

} // namespace

int schemaStamp(const QString& schemaName)
{
    // FNV-1a over the statements as the schema runs them (comments and
    // blank lines do not count). The form tag changes when what an upgrade
    // does changes without the statements changing.
    static const QByteArray forma = QByteArrayLiteral("dichiarazioni standard 1\n");
    quint32 h = 2166136261u;
    auto aggiungi = [&h](const QByteArray& b) {
        for (const char c : b) {
            h ^= quint8(c);
            h *= 16777619u;
        }
    };
    aggiungi(forma);
    for (const QString& s : parseSchema(schemaText(schemaName)).ddl)
        aggiungi(s.toUtf8() + '\n');
    // Positive, and never 0 or 1: the stamps files of older builds carry.
    const int v = int(h & 0x7FFFFFFFu);
    return v > 1 ? v : v + 2;
}

bool createDatabaseFile(const QString& path, const QString& schemaName, QString* error)
{
    if (QFileInfo::exists(path)) {
        if (error)
            *error = QStringLiteral("Il file %1 esiste già").arg(path);
        return false;
    }
    Database tmp;
    Database::Options o;
    o.createIfMissing = true;
    if (!tmp.open(path, schemaName, o)) {
        if (error)
            *error = tmp.lastError();
        tmp.close();
        return false;
    }
    tmp.close();
    return true;
}

// ---------------------------------------------------------------------------
// Database

struct Database::Meta {
    struct Table {
        QString alias;
        QString name;
        QStringList columns;
        bool columnsLoaded = false;
        QHash<QString, IndexInfo> indexes;   // lower program name -> info
        bool indexesLoaded = false;
    };
    bool loaded = false;
    QHash<QString, Table> tables;            // lower name -> table
};

Database::Database(const QString& connectionName)
    : m_conn(connectionName.isEmpty() ? QStringLiteral("vestra-") + QUuid::createUuid().toString(QUuid::Id128)
                                      : connectionName),
      m_meta(std::make_unique<Meta>())
{
}

Database::~Database()
{
    close();
    if (QSqlDatabase::contains(m_conn))
        QSqlDatabase::removeDatabase(m_conn);
}

Database& Database::current()
{
    // Never destroyed: the program closes it in ChiudiDataBase, and a
    // static destructor would run after the Qt Sql plugin is gone.
    static Database* inst = new Database(QStringLiteral("vestra"));
    return *inst;
}

QSqlDatabase Database::sql() const
{
    return QSqlDatabase::database(m_conn, false);
}

bool Database::isOpen() const
{
    return QSqlDatabase::contains(m_conn) && sql().isOpen();
}

bool Database::fail(const QString& msg)
{
    m_lastError = msg;
    return false;
}

static QString notSqliteText(const QString& path)
{
    return QStringLiteral("Il file %1 non è un archivio nel formato di questa versione: non è stato aperto né modificato.")
        .arg(QDir::toNativeSeparators(path));
}

// A file another program holds locked (it writes, or keeps it for itself)
// could not be read now: the user is told so and which file, not that the
// file is of another kind.
static bool archivioOccupato(int codice)
{
    return (codice & 0xFF) == SQLITE_BUSY || (codice & 0xFF) == SQLITE_LOCKED;
}

static QString occupatoText(const QString& path)
{
    return QStringLiteral("Il file %1 è occupato da un altro programma che lo sta usando: chiudere quel programma o "
                          "attendere che finisca, poi riprovare.")
        .arg(QDir::toNativeSeparators(path));
}

// The first read of a file just opened or attached: the engine's result
// code (SQLITE_OK when it reads), its reason in lastError() otherwise.
int Database::primaLettura(const QString& alias)
{
    QSqlQuery q(sql());
    if (q.exec(QStringLiteral("SELECT COUNT(*) FROM %1.sqlite_master").arg(alias)) && q.next())
        return SQLITE_OK;
    const QSqlError e = q.lastError();
    m_lastError = spiega(e);
    const int codice = e.nativeErrorCode().toInt();
    return codice != SQLITE_OK ? codice : SQLITE_ERROR;
}

// A file this open makes: missing, or left empty by whoever asked for it,
// when the caller creates files.
static bool fileDaCreare(const QString& path, const Database::Options& opt)
{
    const QFileInfo fi(path);
    return opt.createIfMissing && (!fi.exists() || (fi.isFile() && fi.size() == 0));
}

static bool checkBeforeOpen(const QString& path, const Database::Options& opt, OpenError& err, QString& msg)
{
    err = checkDatabaseFile(path);
    switch (err) {
    case OpenError::None:
        if (!opt.createIfMissing && QFileInfo(path).size() == 0) {
            err = OpenError::NotSqlite;
            msg = notSqliteText(path);
            return false;
        }
        return true;
    case OpenError::Missing:
        if (opt.createIfMissing) {
            err = OpenError::None;
            QDir().mkpath(QFileInfo(path).absolutePath());
            return true;
        }
        msg = QStringLiteral("DATABASE %1 INESISTENTE").arg(path);
        return false;
    case OpenError::NotSqlite:
        msg = notSqliteText(path);
        return false;
    default:
        msg = QStringLiteral("Impossibile leggere il file %1").arg(path);
        return false;
    }
}

namespace {

QString nativo(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// The file as SQLite opens it: a URI of its absolute path, for reading only
// when asked. Any character of the path stays literal.
QString uriDelFile(const QString& path, bool soloLettura)
{
    QString uri = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded);
    // QUrl leaves these literal; in a SQLite URI they would start the
    // query or the fragment.
    uri.replace(QLatin1Char('?'), QLatin1String("%3F")).replace(QLatin1Char('#'), QLatin1String("%23"));
    if (soloLettura)
        uri += QLatin1String("?mode=ro");
    return uri;
}

} // namespace

QString motivoNonScrivibile(const QString& path)
{
    const QFileInfo fi(path);
    if (fi.exists() && ::access(QFile::encodeName(fi.absoluteFilePath()).constData(), W_OK) != 0)
        return QStringLiteral("il file %1 è di sola lettura").arg(nativo(fi.absoluteFilePath()));
    // A write also makes a journal beside the file.
    const QString cartella = fi.absolutePath();
    if (::access(QFile::encodeName(cartella).constData(), W_OK | X_OK) != 0)
        return QStringLiteral("nella cartella %1 non si può scrivere").arg(nativo(cartella));
    return QString();
}

QString Database::motivoSolaLettura() const
{
    QStringList motivi;
    for (const QString& alias : m_order)
        if (const QString m = m_solaLettura.value(alias); !m.isEmpty() && !motivi.contains(m))
            motivi << m;   // two files of one folder: the folder once
    return motivi.join(QStringLiteral("; "));
}

bool Database::isReadOnly(const QString& alias) const
{
    return m_solaLettura.contains(alias);
}

bool Database::isTableReadOnly(const QString& table) const
{
    const QString alias = aliasOfTable(table);
    return !alias.isEmpty() && isReadOnly(alias);
}

bool Database::createSchemaTable(const QString& alias, const QString& schemaName, const QString& table)
{
    static const QRegularExpression reTable(QStringLiteral("^CREATE\\s+TABLE\\s+IF\\s+NOT\\s+EXISTS\\s+(\\w+)"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression reIndex(
        QStringLiteral("^CREATE\\s+(UNIQUE\\s+)?INDEX\\s+IF\\s+NOT\\s+EXISTS\\s+(\\w+)\\s+ON\\s+(\\w+)"),
        QRegularExpression::CaseInsensitiveOption);
    if (!isAttached(alias))
        return fail(QStringLiteral("Nessun archivio collegato come %1").arg(alias));
    const QString a = quoteId(alias);
    if (scalar(QStringLiteral("SELECT 1 FROM %1.sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE").arg(a),
               {table})
            .isValid())
        return true;
    QStringList istruzioni;
    for (QString stmt : parseSchema(schemaText(schemaName)).ddl) {
        if (auto m = reTable.match(stmt); m.hasMatch() && m.captured(1).compare(table, Qt::CaseInsensitive) == 0) {
            stmt.replace(m.capturedStart(1), m.capturedLength(1), a + QLatin1Char('.') + m.captured(1));
            istruzioni << stmt;
        } else if (auto mi = reIndex.match(stmt); mi.hasMatch() && mi.captured(3).compare(table, Qt::CaseInsensitive) == 0) {
            stmt.replace(mi.capturedStart(2), mi.capturedLength(2), a + QLatin1Char('.') + mi.captured(2));
            istruzioni << stmt;
        }
    }
    if (istruzioni.isEmpty())
        return fail(QStringLiteral("Lo schema %1 non dichiara la tabella %2").arg(schemaName, table));
    clearCaches();
    if (!begin())
        return false;
    for (const QString& stmt : std::as_const(istruzioni))
        if (!exec(stmt)) {
            const QString why = m_lastError;
            rollback();
            return fail(why);
        }
    const bool ok = commit();
    invalidateMeta();
    return ok;
}

QString fraseErroreArchivio(int codice)
{
    switch (codice & 0xFF) {
    case SQLITE_BUSY:
        return QStringLiteral("archivio occupato da un altro utente: riprovare");
    case SQLITE_LOCKED:
        return QStringLiteral("archivio occupato da un'altra operazione in corso: riprovare");
    case SQLITE_READONLY:
        return QStringLiteral("archivio in sola lettura: le modifiche non possono essere salvate");
    case SQLITE_FULL:
        return QStringLiteral("disco pieno: liberare spazio e riprovare");
    case SQLITE_IOERR:
        return QStringLiteral("errore di lettura o scrittura sul disco: controllare il disco o la rete e riprovare");
    case SQLITE_CORRUPT:
        return QStringLiteral("il contenuto del file è danneggiato: ripristinare una copia di sicurezza");
    case SQLITE_NOTADB:
        return QStringLiteral("il contenuto del file non è quello di un archivio: il file è danneggiato o di un altro "
                              "tipo");
    default:
        return QString();
    }
}

namespace {

// The user's sentence for an engine failure (`frase` when the caller knows
// better than the kind alone), the engine's own text going to the log; the
// engine's text as it stands for any other failure.
QString fraseOTesto(const QString& testo, int codice, QString frase)
{
    if (frase.isEmpty())
        frase = fraseErroreArchivio(codice);
    if (frase.isEmpty())
        return testo;
    qCWarning(lcArchivi).noquote() << QStringLiteral("errore %1 del motore: %2").arg(codice).arg(testo);
    return frase;
}

} // namespace

QString testoErrore(const QSqlError& e)
{
    return fraseOTesto(e.text(), e.nativeErrorCode().toInt(), QString());
}

QString Database::spiegaErrore(const QString& testo, int codice) const
{
    QString frase;
    if ((codice & 0xFF) == SQLITE_READONLY && !m_solaLettura.isEmpty())
        frase = QStringLiteral("Impossibile salvare: gli archivi sono aperti in sola lettura (%1).").arg(motivoSolaLettura());
    // A write refused because the engine had already ended the open
    // transaction (see the commit hook in open()).
    if (codice == SQLITE_CONSTRAINT_COMMITHOOK && m_depth > 0)
        frase = QStringLiteral("la transazione è stata interrotta da un errore del disco (disco pieno o guasto):"
                               " nessuna modifica salvata");
    return fraseOTesto(testo, codice, frase);
}

QString Database::spiega(const QSqlError& e) const
{
    return spiegaErrore(e.text(), e.nativeErrorCode().toInt());
}

// Notes the alias as read-only (with its reason) when it is; SQLite itself
// may have opened for reading a file that access() let through.
void Database::notaSolaLettura(const QString& alias, const QString& path, QString motivo)
{
    sqlite3* h = handle();
    if (motivo.isEmpty() && h && sqlite3_db_readonly(h, alias.toUtf8().constData()) == 1)
        motivo = QStringLiteral("il file %1 è di sola lettura").arg(nativo(QFileInfo(path).absoluteFilePath()));
    if (motivo.isEmpty())
        m_solaLettura.remove(alias);
    else
        m_solaLettura.insert(alias, motivo);
}

// The schema of an open alias brought to this version when its stamp says
// so; nothing is written otherwise. A file that needs it but cannot be
// written is refused with both reasons.
bool Database::aggiornaSeServe(const QString& alias, const QString& path, const QString& schemaName, bool fresh,
                               const QString& motivo)
{
    if (schemaName.isEmpty())
        return true;
    bool ok = false;
    const qint64 versione = scalar(QStringLiteral("PRAGMA %1.user_version").arg(alias), {}, &ok).toLongLong();
    if (!ok)
        return false;
    if (!fresh && versione == schemaStamp(schemaName))
        return true;
    // A kind whose schema holds no statement has nothing to bring up to
    // date: a file that cannot be written is read as it is.
    if (!motivo.isEmpty() && schemaSenzaIstruzioni(schemaName))
        return true;
    if (!motivo.isEmpty())
        return fail(QStringLiteral("Il file %1 è di un'altra versione del programma e va aggiornato, ma non può essere "
                                   "scritto: %2.")
                        .arg(nativo(path), motivo));
    QString err;
    if (!applySchema(*this, alias, schemaName, &err))
        return fail(err);
    return true;
}

bool Database::open(const QString& path, const QString& schemaName, const Options& opt)
{
    close();
    m_lastError.clear();
    const bool isNew = !QFileInfo::exists(path);
    const bool creato = fileDaCreare(path, opt);
    if (!checkBeforeOpen(path, opt, m_openError, m_lastError))
        return false;
    const QString motivo = isNew ? QString() : motivoNonScrivibile(path);
    QSqlDatabase d = QSqlDatabase::contains(m_conn) ? QSqlDatabase::database(m_conn, false)
                                                    : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_conn);
    // URIs, so that an attached file can be opened for reading only too.
    d.setDatabaseName(uriDelFile(path, !motivo.isEmpty()));
    d.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1;QSQLITE_OPEN_URI").arg(opt.busyTimeoutMs));
    if (!d.open()) {
        m_openError = OpenError::CannotOpen;
        return fail(spiega(d.lastError()));
    }
    registerFunctions(d);
    if (sqlite3* h = sqliteHandle(d)) {
        // On a full disk or a disk error SQLite may end the transaction by
        // itself; every write after it would then be committed on its own,
        // half a transaction kept. While a level is open, no commit but the
        // level's own goes through: the engine turns any other into a
        // rollback, and that write fails.
        sqlite3_commit_hook(
            h,
            [](void* self) {
                Database* io = static_cast<Database*>(self);
                if (io->m_depth > 0)   // the level's own COMMIT runs at 0 (commit())
                    return 1;
                ++io->m_commits;
                return 0;   // the commit goes ahead
            },
            this);
    }
    // A file that only claims to be SQLite fails on its first read; one
    // another program holds locked is busy, not foreign. Read first, so
    // that such a file waits the busy time-out once, not at every setting.
    if (const int codice = primaLettura(QString::fromLatin1(kMain)); codice != SQLITE_OK) {
        const QString why = m_lastError;
        close();
        m_openError = archivioOccupato(codice) ? OpenError::CannotOpen : OpenError::NotSqlite;
        return fail(archivioOccupato(codice) ? occupatoText(path) : notSqliteText(path) + QLatin1Char('\n') + why);
    }
    m_paths.insert(QString::fromLatin1(kMain), path);
    m_order = QStringList{QString::fromLatin1(kMain)};
    notaSolaLettura(QString::fromLatin1(kMain), path, motivo);
    applyPragmas(QString::fromLatin1(kMain), opt);
    // A file being made from nothing needs no disk syncs until it is whole.
    if (isNew)
        exec(QStringLiteral("PRAGMA main.synchronous=OFF"));
    bool fresh = false;
    if (!checkOwnFile(QString::fromLatin1(kMain), path, schemaName, fresh)) {
        const QString why = m_lastError;
        close();
        m_openError = OpenError::NotVestra;
        return fail(why);
    }
    if (!creato && senzaTabellaPortante(QString::fromLatin1(kMain), schemaName)) {
        invalidateMeta();
        return true;
    }
    if (!aggiornaSeServe(QString::fromLatin1(kMain), path, schemaName, fresh, m_solaLettura.value(QString::fromLatin1(kMain)))) {
        const QString why = m_lastError;
        close();
        m_openError = OpenError::SchemaFailed;
        return fail(why);
    }
    // user_version makes SQLite write the file even when the schema holds
    // no table yet: an empty file would be refused at the next start (with
    // a schema, it holds the schema's stamp already).
    if (fresh && !m_solaLettura.contains(QString::fromLatin1(kMain))
        && (!exec(QStringLiteral("PRAGMA main.application_id = %1").arg(kApplicationId)) ||
                  (schemaName.isEmpty() && !exec(QStringLiteral("PRAGMA main.user_version = 1"))))) {
        const QString why = m_lastError;
        close();
        m_openError = OpenError::CannotOpen;
        return fail(why);
    }
    if (isNew && !exec(QStringLiteral("PRAGMA main.synchronous=FULL"))) {
        const QString why = m_lastError;
        close();
        m_openError = OpenError::CannotOpen;
        return fail(why);
    }
    invalidateMeta();
    return true;
}

bool Database::attach(const QString& alias, const QString& path, const QString& schemaName, const Options& opt)
{
    m_lastError.clear();
    if (!isOpen())
        return fail(QStringLiteral("Nessun database aperto"));
    if (!isIdentifier(alias) || alias.compare(QLatin1String(kMain), Qt::CaseInsensitive) == 0)
        return fail(QStringLiteral("Nome di collegamento non valido: %1").arg(alias));
    if (isAttached(alias))
        detach(alias);
    const bool creato = fileDaCreare(path, opt);
    if (!checkBeforeOpen(path, opt, m_openError, m_lastError))
        return false;
    clearCaches();
    const QString motivo = QFileInfo::exists(path) ? motivoNonScrivibile(path) : QString();
    {
        // ATTACH reads the file's schema already: a file another program
        // holds locked fails here.
        QSqlQuery q(sql());
        if (!q.prepare(QStringLiteral("ATTACH DATABASE ? AS %1").arg(alias))) {
            m_openError = OpenError::CannotOpen;
            return fail(spiega(q.lastError()));
        }
        q.addBindValue(uriDelFile(path, !motivo.isEmpty()));
        if (!q.exec()) {
            m_openError = OpenError::CannotOpen;
            const QSqlError e = q.lastError();
            return fail(archivioOccupato(e.nativeErrorCode().toInt()) ? occupatoText(path) : spiega(e));
        }
    }
    m_paths.insert(alias, path);
    m_order.append(alias);
    notaSolaLettura(alias, path, motivo);
    applyPragmas(alias, opt);
    if (const int codice = primaLettura(alias); codice != SQLITE_OK) {
        const QString why = m_lastError;
        detach(alias);
        m_openError = archivioOccupato(codice) ? OpenError::CannotOpen : OpenError::NotSqlite;
        return fail(archivioOccupato(codice) ? occupatoText(path) : notSqliteText(path) + QLatin1Char('\n') + why);
    }
    bool fresh = false;
    if (!checkOwnFile(alias, path, schemaName, fresh)) {
        const QString why = m_lastError;
        detach(alias);
        m_openError = OpenError::NotVestra;
        return fail(why);
    }
    if (!creato && senzaTabellaPortante(alias, schemaName)) {
        invalidateMeta();
        return true;
    }
    if (!aggiornaSeServe(alias, path, schemaName, fresh, m_solaLettura.value(alias))) {
        const QString why = m_lastError;
        detach(alias);
        m_openError = OpenError::SchemaFailed;
        return fail(why);
    }
    if (fresh && !m_solaLettura.contains(alias)
        && !exec(QStringLiteral("PRAGMA %1.application_id = %2").arg(alias).arg(kApplicationId))) {
        const QString why = m_lastError;
        detach(alias);
        m_openError = OpenError::CannotOpen;
        return fail(why);
    }
    invalidateMeta();
    return true;
}

QString tabellaPortante(const QString& schemaName)
{
    if (schemaName == QLatin1String(Database::kSchemaMain))
        return QStringLiteral("Clienti");
    if (schemaName == QLatin1String(Database::kSchemaVisits))
        return QStringLiteral("VisiteN");
    if (schemaName == QLatin1String(Database::kSchemaUnitValues))
        return QStringLiteral("Indici");
    return QString();
}

// A file the program did not just create is brought up to date only when it
// holds its kind's main table: a file whose tables were dropped is a book
// lost, and filling it with new empty tables would show the user an empty
// book without a word. It is left as it is, and the start names the tables
// it lacks.
bool Database::senzaTabellaPortante(const QString& alias, const QString& schemaName)
{
    const QString tabella = tabellaPortante(schemaName);
    if (tabella.isEmpty())
        return false;
    return !scalar(QStringLiteral("SELECT 1 FROM %1.sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE")
                       .arg(alias),
                   {tabella})
                .isValid();
}

// Tables declared by schema `schemaName`, lower case.
static QStringList schemaTables(const QString& schemaName)
{
    static const QRegularExpression reTable(QStringLiteral("CREATE\\s+TABLE\\s+IF\\s+NOT\\s+EXISTS\\s+(\\w+)"),
                                            QRegularExpression::CaseInsensitiveOption);
    QStringList out;
    auto it = reTable.globalMatch(schemaText(schemaName));
    while (it.hasNext())
        out << it.next().captured(1).toLower();
    return out;
}

// A file is ours when it carries our application id, or (files of older
// builds carry none) when it is empty or holds at least one of our tables.
// A SQLite file of another program is refused before anything is written.
bool Database::checkOwnFile(const QString& alias, const QString& path, const QString& schemaName, bool& fresh)
{
    const qint64 id = scalar(QStringLiteral("PRAGMA %1.application_id").arg(alias)).toLongLong();
    QStringList tables;
    QSqlQuery q = query(QStringLiteral("SELECT lower(name) FROM %1.sqlite_master WHERE type = 'table'").arg(alias));
    while (q.next())
        tables << q.value(0).toString();
    q.finish();
    // A file of a kind that declares no table holds none however old it is:
    // it is new only until an opening stamped it, not at every opening.
    fresh = tables.isEmpty()
            && !(schemaTables(schemaName).isEmpty()
                 && scalar(QStringLiteral("PRAGMA %1.user_version").arg(alias)).toLongLong() != 0);
    if (id == kApplicationId || schemaName.isEmpty())
        return true;
    if (id == 0) {
        if (fresh)
            return true;
        const QStringList ours = schemaTables(schemaName);
        for (const QString& t : std::as_const(tables))
            if (ours.contains(t))
                return true;
    }
    return fail(QStringLiteral("IL FILE %1 NON E' UN ARCHIVIO DI VESTRA: non è stato aperto né modificato.")
                    .arg(QDir::toNativeSeparators(path)));
}

bool Database::detach(const QString& alias)
{
    if (!isAttached(alias) || alias == QLatin1String(kMain))
        return false;
    clearCaches();
    const bool ok = exec(QStringLiteral("DETACH DATABASE %1").arg(alias));
    m_paths.remove(alias);
    m_solaLettura.remove(alias);
    m_order.removeAll(alias);
    invalidateMeta();
    return ok;
}

bool Database::isAttached(const QString& alias) const
{
    return m_paths.contains(alias);
}

QString Database::pathOf(const QString& alias) const
{
    return m_paths.value(alias);
}

void Database::applyPragmas(const QString& alias, const Options& opt)
{
    if (alias == QLatin1String(kWork)) {
        // The operator's scratch file: its tables are emptied and refilled
        // by every screen, many times a minute, and nothing in it outlives
        // the screen that wrote it. Its commits do not wait for the disk,
        // and its rollback journal stays in place between transactions
        // (emptied, not deleted) instead of being made and removed at each:
        // a rollback and a program that stops mid-write are still undone
        // from it; only a machine that stops before the disk caught up can
        // lose or spoil the file's last writes. Rows deleted are left on the
        // freed pages when wiping them would cost extra writes. The other
        // files keep SQLite's full syncs and their deleted journals; a
        // transaction over them and this file stays atomic for them, this
        // file commits on its own.
        exec(QStringLiteral("PRAGMA %1.journal_mode=PERSIST").arg(alias));
        exec(QStringLiteral("PRAGMA %1.synchronous=OFF").arg(alias));
        exec(QStringLiteral("PRAGMA %1.secure_delete=FAST").arg(alias));
    } else {
        exec(QStringLiteral("PRAGMA %1.journal_mode=DELETE").arg(alias));
    }
    exec(QStringLiteral("PRAGMA %1.cache_size=-%2").arg(alias).arg(opt.cacheSizeKiB));
    exec(QStringLiteral("PRAGMA busy_timeout=%1").arg(opt.busyTimeoutMs));
    m_busyTimeoutMs = opt.busyTimeoutMs;
}

void Database::close()
{
    clearCaches();
    if (QSqlDatabase::contains(m_conn)) {
        QSqlDatabase d = QSqlDatabase::database(m_conn, false);
        if (d.isOpen()) {
            if (m_depth > 0)
                QSqlQuery(d).exec(QStringLiteral("ROLLBACK"));
            d.close();
        }
    }
    m_depth = 0;
    m_paths.clear();
    m_solaLettura.clear();
    m_order.clear();
    invalidateMeta();
}

bool Database::exec(const QString& sqlText, const QVariantList& binds, int* rowsAffected)
{
    QSqlQuery q(sql());
    if (!q.prepare(sqlText)) {
        m_lastError = spiega(q.lastError());
        return false;
    }
    for (const QVariant& v : binds)
        q.addBindValue(v);
    if (!q.exec()) {
        m_lastError = spiega(q.lastError());
        return false;
    }
    if (rowsAffected)
        *rowsAffected = q.numRowsAffected();
    // Tables, columns or indexes may have changed: read them again.
    static const QRegularExpression ddl(QStringLiteral("^\\s*(CREATE|DROP|ALTER)\\b"),
                                        QRegularExpression::CaseInsensitiveOption);
    if (ddl.match(sqlText).hasMatch()) {
        clearCaches();
        invalidateMeta();
    }
    return true;
}

QSqlQuery Database::query(const QString& sqlText, const QVariantList& binds)
{
    QSqlQuery q(sql());
    q.setForwardOnly(true);
    if (!q.prepare(sqlText)) {
        m_lastError = spiega(q.lastError());
        return q;
    }
    for (const QVariant& v : binds)
        q.addBindValue(v);
    if (!q.exec())
        m_lastError = spiega(q.lastError());
    return q;
}

QVariant Database::scalar(const QString& sqlText, const QVariantList& binds, bool* ok)
{
    QSqlQuery q = query(sqlText, binds);
    QVariant v;
    const bool good = q.isActive();
    if (good && q.next() && !q.isNull(0))
        v = q.value(0);
    if (ok)
        *ok = good;
    return v;
}

std::optional<Database::MarcaDati> Database::marcaDati()
{
    sqlite3* h = handle();
    if (!h || sqlite3_txn_state(h, nullptr) == SQLITE_TXN_WRITE)
        return std::nullopt;
    MarcaDati m;
    m.generazione = m_generation;
    m.scritture = m_commits;
    for (int i = 0; const char* nome = sqlite3_db_name(h, i); ++i) {
        // The temporary schema holds only this connection's own objects,
        // whose writes the commit count follows. Its version is not read:
        // a change of temp_store closes it, and the engine crashes on the
        // kept statement that asks for it afterwards.
        if (qstrcmp(nome, "temp") == 0)
            continue;
        QByteArray schema(nome);
        schema.replace('"', "\"\"");
        KeptStatement k = takeStatement(QStringLiteral("PRAGMA \"%1\".data_version").arg(QString::fromUtf8(schema)));
        if (!k.st)
            return std::nullopt;
        const bool riga = sqlite3_step(k.st.get()) == SQLITE_ROW;
        if (riga)
            m.versioni.push_back(sqlite3_column_int64(k.st.get(), 0));
        giveBackStatement(std::move(k));
        if (!riga)
            return std::nullopt;
    }
    return m;
}

void Database::clearCaches()
{
    m_queries.clear();
    // A statement lent to a reader is the reader's: the new generation makes
    // sure it is finalized, not kept, when it comes back.
    m_perIndirizzo.clear();
    m_stmts.clear();
    // Unique in the process, so that a mark taken on another connection
    // (or one since closed) never matches.
    static quint64 generazioni = 0;
    m_generation = ++generazioni;
}

void StatementFinalizer::operator()(sqlite3_stmt* st) const
{
    sqlite3_finalize(st);
}

KeptStatement Database::takeStatement(const QString& sqlText)
{
    KeptStatement k;
    k.generation = m_generation;
    // The slot stays in the cache, empty, while its statement is lent; a
    // reader nested on the same text finds it empty and gets its own. A
    // text written in the program (static storage) finds its slot by
    // address first, without hashing it; the text is compared all the
    // same.
    const bool statico = !sqlText.data_ptr().isMutable() && !sqlText.isEmpty();
    if (statico) {
        const auto p = m_perIndirizzo.find(sqlText.constData());
        if (p != m_perIndirizzo.end() && p->second->first == sqlText && p->second->second) {
            k.st = std::move(p->second->second);
            k.slot = &p->second->second;
            return k;
        }
    }
    const auto [it, added] = m_stmts.try_emplace(sqlText);
    if (statico)
        m_perIndirizzo[sqlText.constData()] = &*it;
    if (it->second) {
        k.st = std::move(it->second);
        k.slot = &it->second;
        return k;
    }
    sqlite3* h = handle();
    if (!h) {
        m_lastError = QStringLiteral("Nessun database aperto");
        return k;
    }
    sqlite3_stmt* st = nullptr;
    const QByteArray utf8 = sqlText.toUtf8();
    const int rc = sqlite3_prepare_v3(h, utf8.constData(), int(utf8.size()), SQLITE_PREPARE_PERSISTENT, &st, nullptr);
    StatementPtr owned(st);
    if (rc != SQLITE_OK) {
        m_lastError = spiegaErrore(QString::fromUtf8(sqlite3_errmsg(h)), sqlite3_extended_errcode(h));
        if (added) {
            if (statico)
                m_perIndirizzo.erase(sqlText.constData());
            m_stmts.erase(it);
        }
        return k;
    }
    k.st = std::move(owned);
    if (added)
        k.slot = &it->second;
    return k;
}

void Database::giveBackStatement(KeptStatement&& k)
{
    if (!k.st)
        return;
    // Reset at once: a statement left running would hold a read lock on
    // the shared unit-value file.
    sqlite3_reset(k.st.get());
    sqlite3_clear_bindings(k.st.get());
    // Kept only in the slot it was lent from, and only if the statements
    // were not dropped since (the slot itself is gone then).
    if (k.slot && k.generation == m_generation)
        *k.slot = std::move(k.st);
}

sqlite3* sqliteHandle(const QSqlDatabase& d)
{
    const QVariant h = d.driver() ? d.driver()->handle() : QVariant();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(h.constData());
}

sqlite3* Database::handle() const
{
    return isOpen() ? sqliteHandle(sql()) : nullptr;
}

int Database::fetchFirst(const QString& sqlText, const QVariantList& binds, QVector<QVariant>& row)
{
    LetturaVeloce r(*this, sqlText, LetturaVeloce::Conservata::Si);
    for (int i = 0; i < binds.size() && r.ok(); ++i)
        r.bindValue(i, binds[i]);
    if (r.next()) {
        const int n = r.columns();
        row.resize(n);
        for (int i = 0; i < n; ++i)
            row[i] = r.value(i);
        return 1;
    }
    if (!r.ok()) {
        m_lastError = r.engineMessage();   // already in the user's words
        return -1;
    }
    return 0;
}

QSqlQuery& Database::cached(const QString& sqlText)
{
    auto it = m_queries.find(sqlText);
    if (it != m_queries.end())
        return *it->second;
    auto q = std::make_unique<QSqlQuery>(sql());
    q->setForwardOnly(true);
    if (!q->prepare(sqlText))
        m_lastError = spiega(q->lastError());
    auto& ref = *q;
    m_queries.emplace(sqlText, std::move(q));
    return ref;
}

bool Database::begin()
{
    const bool ok = m_depth == 0 ? beginWriting()
                                 : exec(QStringLiteral("SAVEPOINT sp%1").arg(m_depth));
    if (ok)
        ++m_depth;
    return ok;
}

bool Database::beginReading()
{
    const bool ok = m_depth == 0 ? exec(QStringLiteral("BEGIN"))
                                 : exec(QStringLiteral("SAVEPOINT sp%1").arg(m_depth));
    if (ok)
        ++m_depth;
    return ok;
}

// The write lock is waited for with SQLite's own busy time-out, in turns
// with the other programs waiting for the same files (TurnoScrittura.h): a
// program that writes in a loop would otherwise take the lock back each
// time it frees it, and another one could wait its whole time-out in vain.
// The turns and the lock share the one time-out; a write that waited it out
// fails with the engine's busy error, as before.
bool Database::beginWriting()
{
    sqlite3* h = handle();
    if (!h)
        return fail(QStringLiteral("Nessun database aperto"));
    QStringList files;
    for (auto it = m_paths.cbegin(); it != m_paths.cend(); ++it)
        if (!m_solaLettura.contains(it.key()))
            files << it.value();
    files.sort();
    files.removeDuplicates();

    const QDeadlineTimer scadenza(m_busyTimeoutMs);
    TurnoScrittura turno;
    // Whoever announced its wait before us goes first.
    turno.prendi(files, false, scadenza);
    if (!turno.tiene()) {
        // Nobody waits: the lock at once if it is free (no error logged for
        // a busy file here; the wait below tells it if it stays busy).
        sqlite3_busy_timeout(h, 0);
        const int esito = sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_busy_timeout(h, m_busyTimeoutMs);
        if (esito == SQLITE_OK)
            return true;
        if ((esito & 0xFF) == SQLITE_BUSY && !scadenza.hasExpired())
            turno.prendi(files, true, scadenza);
    }
    const qint64 resta = scadenza.remainingTime();
    sqlite3_busy_timeout(h, resta < 0 ? m_busyTimeoutMs : static_cast<int>(resta));
    const bool ok = exec(QStringLiteral("BEGIN IMMEDIATE"));
    sqlite3_busy_timeout(h, m_busyTimeoutMs);
    return ok;
}

bool Database::commit()
{
    if (m_depth <= 0)
        return fail(QStringLiteral("Nessuna transazione aperta"));
    if (m_depth > 1) {
        const bool ok = exec(QStringLiteral("RELEASE sp%1").arg(m_depth - 1));
        if (ok)
            --m_depth;
        return ok;
    }
    // The outermost level's COMMIT runs with no level open: the one commit
    // the engine's hook lets through while a transaction is held.
    m_depth = 0;
    const bool ok = exec(QStringLiteral("COMMIT"));
    if (!ok)
        m_depth = 1;
    return ok;
}

bool Database::rollback()
{
    if (m_depth <= 0)
        return fail(QStringLiteral("Nessuna transazione aperta"));
    bool ok;
    if (sqlite3* h = handle(); h && sqlite3_get_autocommit(h)) {
        // SQLite has already rolled the whole transaction back by itself (a
        // full disk or a disk error at the commit, say): the level is over,
        // and the reason told stays the failure that ended it, not the
        // engine's "no transaction is active" of a rollback sent anyway.
        ok = true;
    } else if (m_depth == 1) {
        ok = exec(QStringLiteral("ROLLBACK"));
    } else {
        ok = exec(QStringLiteral("ROLLBACK TO sp%1").arg(m_depth - 1));
        exec(QStringLiteral("RELEASE sp%1").arg(m_depth - 1));
    }
    --m_depth;   // the level is over either way
    invalidateMeta();
    return ok;
}

void Database::invalidateMeta() const
{
    m_meta = std::make_unique<Meta>();
}

bool Database::hasTable(const QString& table) const
{
    return !aliasOfTable(table).isEmpty();
}

QString Database::aliasOfTable(const QString& table) const
{
    auto* self = const_cast<Database*>(this);
    if (!m_meta->loaded) {
        for (const QString& alias : m_order) {
            QSqlQuery q = self->query(
                QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type='table'").arg(alias));
            while (q.next()) {
                const QString name = q.value(0).toString();
                const QString key = name.toLower();
                if (!m_meta->tables.contains(key)) {
                    Meta::Table t;
                    t.alias = alias;
                    t.name = name;
                    m_meta->tables.insert(key, t);
                }
            }
        }
        m_meta->loaded = true;
    }
    auto it = m_meta->tables.constFind(table.toLower());
    return it == m_meta->tables.constEnd() ? QString() : it->alias;
}

QStringList Database::columns(const QString& table) const
{
    if (aliasOfTable(table).isEmpty())
        return {};
    Meta::Table& t = m_meta->tables[table.toLower()];
    if (!t.columnsLoaded) {
        auto* self = const_cast<Database*>(this);
        QSqlQuery q = self->query(QStringLiteral("PRAGMA %1.table_info(%2)").arg(t.alias, quoteId(t.name)));
        while (q.next())
            t.columns << q.value(1).toString();
        t.columnsLoaded = true;
    }
    return t.columns;
}

IndexInfo Database::index(const QString& table, const QString& name) const
{
    if (aliasOfTable(table).isEmpty())
        return {};
    Meta::Table& t = m_meta->tables[table.toLower()];
    if (!t.indexesLoaded) {
        auto* self = const_cast<Database*>(this);
        QSqlQuery q = self->query(QStringLiteral("PRAGMA %1.index_list(%2)").arg(t.alias, quoteId(t.name)));
        QList<QPair<QString, bool>> list;
        while (q.next())
            list.append({q.value(1).toString(), q.value(2).toInt() != 0});
        q.finish();
        const QString prefix = t.name.toLower() + QLatin1Char('_');
        for (const auto& [sqlName, unique] : list) {
            if (!sqlName.toLower().startsWith(prefix))
                continue;
            IndexInfo info;
            info.sqlName = sqlName;
            info.name = sqlName.mid(prefix.size());
            info.unique = unique;
            QSqlQuery c = self->query(QStringLiteral("PRAGMA %1.index_info(%2)").arg(t.alias, quoteId(sqlName)));
            while (c.next())
                info.columns << c.value(2).toString();
            t.indexes.insert(info.name.toLower(), info);
        }
        t.indexesLoaded = true;
    }
    return t.indexes.value(name.toLower());
}

} // namespace vestra
