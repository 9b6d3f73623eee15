/*
 * Offers an editable cursor on one table and a read-only copy of a query's result. The Table kind
 * keeps no statement open: its position is the current row's index key plus its rowid, and a move
 * runs a one-row query for the neighbour. The Dynaset kind reads the list of rowids once and loads
 * a row when it is reached. Both write through edit() or addNew(), then setField(), then update();
 * moving to another row with moveNext() and its kin drops what is pending. Snapshot reads all its
 * rows into memory when it is built. The Database is only pointed to, so it must outlive the
 * recordset.
 */
#include "platform/db/Recordset.h"

#include "platform/db/Database.h"

#include <QSqlError>
#include <QSqlQuery>

namespace vestra {

namespace {

// Quotes an identifier for SQL, doubling the quotes inside it: a"b becomes "a""b".
QString q(const QString& id)
{
    QString s = id;
    s.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + s + QLatin1Char('"');
}

// SQLite's own name for the row's integer key. It ends the orderings built here, as the
// tie-breaker between rows with equal keys.
const QString kRowId = QStringLiteral("_rowid_");

// Turns a typed Null into an invalid variant, because the readers below test isValid() and not
// isNull().
QVariant clean(const QVariant& v)
{
    return v.isNull() ? QVariant() : v;
}

// A piece of SQL with its values, which must stand in the order of the question marks in the text.
struct Cond {
    QString sql;
    QVariantList binds;
};

// Key comparison (cols) op (vals), op one of < <= > >=. Without Nulls it is a
// row-value comparison, which SQLite answers from the index; with Nulls it is
// spelt out, Nulls sorting before every value as in the index.
Cond compare(const QStringList& cols, const QVariantList& vals, const QString& op)
{
    Cond c;
    bool anyNull = false;
    for (const QVariant& v : vals)
        anyNull = anyNull || v.isNull() || !v.isValid();
    // For example, columns A and _rowid_ with values 5 and 12 under > give ("A",_rowid_) > (?,?),
    // bound to 5 and 12.
    if (!anyNull) {
        if (cols.size() == 1) {
            c.sql = q(cols[0]) + QLatin1Char(' ') + op + QStringLiteral(" ?");
        } else {
            QStringList qc, ph;
            for (const QString& col : cols) {
                qc << (col == kRowId ? col : q(col));
                ph << QStringLiteral("?");
            }
            c.sql = QLatin1Char('(') + qc.join(QLatin1Char(',')) + QStringLiteral(") ") + op +
                    QStringLiteral(" (") + ph.join(QLatin1Char(',')) + QLatin1Char(')');
        }
        c.binds = vals;
        return c;
    }
    // One term per column: the earlier columns equal, this one strictly beyond. With A = Null and
    // _rowid_ = 12 under >, the result is ("A" IS NOT NULL) OR ("A" IS NULL AND _rowid_ > ?),
    // bound to 12 alone.
    const bool greater = op.startsWith(QLatin1Char('>'));
    const bool orEqual = op.endsWith(QLatin1Char('='));
    QStringList terms;
    QStringList prefix;
    QVariantList prefixBinds;
    for (int i = 0; i < cols.size(); ++i) {
        const QString col = cols[i] == kRowId ? cols[i] : q(cols[i]);
        const QVariant& v = vals[i];
        const bool nul = v.isNull() || !v.isValid();
        QString strict;
        // Each term spells out its prefix again, so the prefix values are bound again too. For A =
        // 5, B = Null, _rowid_ = 12 under > the binds are 5, 5, 5, 12.
        QVariantList b = prefixBinds;
        if (greater) {
            strict = nul ? col + QStringLiteral(" IS NOT NULL") : col + QStringLiteral(" > ?");
        } else {
            // Nothing sorts before Null, hence the constant false; before a value come the smaller
            // values and also the Nulls.
            strict = nul ? QStringLiteral("0") : QLatin1Char('(') + col + QStringLiteral(" < ? OR ") + col + QStringLiteral(" IS NULL)");
        }
        if (!nul)
            b << v;
        terms << QLatin1Char('(') + (prefix + QStringList{strict}).join(QStringLiteral(" AND ")) + QLatin1Char(')');
        c.binds += b;
        prefix << (nul ? col + QStringLiteral(" IS NULL") : col + QStringLiteral(" = ?"));
        if (!nul)
            prefixBinds << v;
    }
    // The strict terms leave out the row equal in every column; <= and >= add it here as a last
    // term.
    if (orEqual) {
        terms << QLatin1Char('(') + prefix.join(QStringLiteral(" AND ")) + QLatin1Char(')');
        c.binds += prefixBinds;
    }
    c.sql = QLatin1Char('(') + terms.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    return c;
}

} // namespace

// ---------------------------------------------------------------------------
// Recordset

Recordset::Recordset(const QString& table) : Recordset(Database::current(), table) {}

Recordset::Recordset(Database& db, const QString& table)
{
    const QString alias = db.aliasOfTable(table);
    if (alias.isEmpty()) {
        m_error = QStringLiteral("Tabella %1 inesistente").arg(table);
        return;
    }
    // m_db is set only once the table is known: the moves, seek() and the edits test it before
    // they run any query.
    m_db = &db;
    m_table = table;
    m_cols = db.columns(table);
    m_kind = Kind::Table;
    moveFirst();
}

// where and orderBy go into the SQL as written, so values belong in binds, one for each question
// mark.
Recordset Recordset::dynaset(const QString& table, const QString& where, const QVariantList& binds,
                             const QString& orderBy)
{
    return dynaset(Database::current(), table, where, binds, orderBy);
}

Recordset Recordset::dynaset(Database& db, const QString& table, const QString& where, const QVariantList& binds,
                             const QString& orderBy)
{
    Recordset rs;
    if (db.aliasOfTable(table).isEmpty()) {
        rs.m_error = QStringLiteral("Tabella %1 inesistente").arg(table);
        return rs;
    }
    QString sql = QStringLiteral("SELECT _rowid_ FROM %1").arg(q(table));
    if (!where.trimmed().isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    // The rowid closes the order, so rows that tie under orderBy still come in a definite
    // sequence.
    sql += QStringLiteral(" ORDER BY ") + (orderBy.trimmed().isEmpty() ? QString() : orderBy + QStringLiteral(", ")) +
           kRowId;
    QSqlQuery qq = db.query(sql, binds);
    if (!qq.isActive()) {
        rs.m_error = db.lastError();
        return rs;
    }
    // Only the ids are kept, so membership and order are fixed here, while the values are read
    // when a row is reached. A row edited so that it no longer meets the condition stays in the
    // list.
    while (qq.next())
        rs.m_ids.append(qq.value(0).toLongLong());
    rs.m_db = &db;
    rs.m_table = table;
    rs.m_cols = db.columns(table);
    rs.m_kind = Kind::Dynaset;
    rs.moveFirst();
    return rs;
}

// An edit still open is dropped without being written.
void Recordset::close()
{
    m_db = nullptr;
    m_values.clear();
    m_ids.clear();
    m_rowid = -1;
    m_eof = m_bof = true;
    m_mode = Mode::None;
}

// DESC goes on every part, the rowid included, so that the backward order is the exact reverse of
// the forward one. Without an index the order is the rowid alone.
QString Recordset::orderColumns(bool desc) const
{
    QStringList parts;
    const QString dir = desc ? QStringLiteral(" DESC") : QString();
    for (const QString& c : m_index.columns)
        parts << q(c) + dir;
    parts << kRowId + dir;
    return parts.join(QStringLiteral(", "));
}

bool Recordset::setIndex(const QString& name)
{
    if (!m_db || m_kind != Kind::Table)
        return false;
    const IndexInfo info = m_db->index(m_table, name);
    if (!info.valid()) {
        m_error = QStringLiteral("Indice %1 inesistente nella tabella %2").arg(name, m_table);
        return false;
    }
    m_index.name = info.name;
    m_index.columns = info.columns;
    // The kept Seek statements name the old index's columns, so they must go when the index
    // changes.
    m_seekSql.clear();
    m_keyIdx.clear();
    for (const QString& c : m_index.columns)
        m_keyIdx << int(m_cols.indexOf(c));
    // The position is a key of the index in use, so a change of index starts again from the first
    // row.
    moveFirst();
    return true;
}

// Leaves the cursor outside the rows: a rowid of -1, with the flags telling on which side.
// moveNext() and movePrevious() rely on the pair to come back in from the right end.
void Recordset::setNoRow(bool atEnd)
{
    m_values.clear();
    m_rowid = -1;
    m_keyValues.clear();
    m_eof = atEnd;
    m_bof = !atEnd;
}

static QString selectList(const QStringList& cols)
{
    QStringList s{QStringLiteral("_rowid_")};
    for (const QString& c : cols)
        s << QLatin1Char('"') + QString(c).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
    return s.join(QLatin1Char(','));
}

bool Recordset::loadRow(qint64 rowid)
{
    QVector<QVariant> row;
    const int r = m_db->fetchFirst(QStringLiteral("SELECT %1 FROM %2 WHERE _rowid_ = ?").arg(selectList(m_cols), q(m_table)),
                                   {rowid}, row);
    // A negative result is a failed query, while no row is just a false return. In both cases the
    // position and the values stay as they were.
    if (r < 0)
        m_error = m_db->lastError();
    if (r != 1)
        return false;
    // The rowid comes first in selectList(), so the values from 1 onwards line up with m_cols.
    m_rowid = row[0].toLongLong();
    m_values = row.mid(1);
    m_keyValues.clear();
    // The key is taken again from the row as stored, so after an edit of an indexed column the
    // next move starts from the row's new place.
    for (const QString& c : m_index.columns)
        m_keyValues << m_values.value(int(m_cols.indexOf(c)));
    m_eof = m_bof = false;
    return true;
}

// Table kind: fetch one row by a condition in index order.
static bool fetchOne(Database& db, const QString& table, const QStringList& cols, const QString& where,
                     const QVariantList& binds, const QString& order, QVector<QVariant>& values, qint64& rowid,
                     QString& error)
{
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(selectList(cols), q(table));
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    // The order decides which of the matching rows is the first, and so the one returned.
    sql += QStringLiteral(" ORDER BY ") + order + QStringLiteral(" LIMIT 1");
    QVector<QVariant> row;
    const int r = db.fetchFirst(sql, binds, row);
    if (r < 0)
        error = db.lastError();
    if (r != 1)
        return false;
    rowid = row[0].toLongLong();
    values = row.mid(1);
    return true;
}

// With fromEnd the current position is ignored: forward then finds the first row and backward the
// last.
bool Recordset::step(bool forward, bool fromEnd)
{
    if (!m_db)
        return false;
    if (m_kind == Kind::Dynaset) {
        // Starts one place outside the list, as the loop moves before it reads: with 3 ids, going
        // to the last row starts at 3 and loads position 2.
        int pos = fromEnd ? (forward ? -1 : int(m_ids.size())) : m_pos;
        for (;;) {
            pos += forward ? 1 : -1;
            if (pos < 0 || pos >= m_ids.size()) {
                m_pos = pos < 0 ? -1 : int(m_ids.size());
                setNoRow(forward);
                return false;
            }
            // An id whose row cannot be loaded, such as one deleted since the list was read, is
            // passed over in the same direction.
            if (loadRow(m_ids[pos])) {
                m_pos = pos;
                return true;
            }
        }
    }
    QString where;
    QVariantList binds;
    // The condition asks for rows strictly beyond the current key and rowid. With two rows of key
    // 5, rowids 3 and 8, moving on from (5, 3) finds (5, 8) and not the same row again. The
    // current row need not exist any more.
    if (!fromEnd) {
        QStringList cols = m_index.columns;
        cols << kRowId;
        QVariantList vals;
        for (const QVariant& v : m_keyValues)
            vals << v;
        vals << m_rowid;
        const Cond c = compare(cols, vals, forward ? QStringLiteral(">") : QStringLiteral("<"));
        where = c.sql;
        binds = c.binds;
    }
    QVector<QVariant> values;
    qint64 rowid = -1;
    // Going backward reads in descending order, so that the single row returned is the nearest one
    // before the position and not the first of the table.
    if (!fetchOne(*m_db, m_table, m_cols, where, binds, orderColumns(!forward), values, rowid, m_error)) {
        setNoRow(forward);
        return false;
    }
    m_values = values;
    m_rowid = rowid;
    m_keyValues.clear();
    for (const QString& c : m_index.columns)
        m_keyValues << m_values.value(int(m_cols.indexOf(c)));
    m_eof = m_bof = false;
    return true;
}

void Recordset::moveFirst()
{
    if (m_mode != Mode::None)
        cancelUpdate();
    // step() raises only the flag of the side it ran off; with no row at all both must be set.
    if (!step(true, true))
        m_bof = m_eof = true;   // empty
}

void Recordset::moveLast()
{
    if (m_mode != Mode::None)
        cancelUpdate();
    if (!step(false, true))
        m_bof = m_eof = true;
}

void Recordset::moveNext()
{
    if (m_mode != Mode::None)
        cancelUpdate();
    if (m_eof)
        return;
    // Coming in from before the first row there is no key to start from, so the first row is
    // looked up directly.
    if (m_rowid < 0 && m_bof) {   // before the first row
        moveFirst();
        return;
    }
    step(true, false);
}

void Recordset::movePrevious()
{
    if (m_mode != Mode::None)
        cancelUpdate();
    if (m_bof && m_rowid < 0)
        return;
    // Past the end the key has been cleared, so the way back is through the last row.
    if (m_eof && m_rowid < 0) {
        moveLast();
        return;
    }
    step(false, false);
}

bool Recordset::seek(const QString& op, const QVariantList& keys)
{
    // Only a match in seekWith() clears this, so every other way out reports no match.
    m_noMatch = true;
    m_error.clear();
    // Fewer keys than the index has columns are accepted; they are compared with its leading
    // columns.
    if (!m_db || m_kind != Kind::Table || m_index.columns.isEmpty() || keys.isEmpty() ||
        keys.size() > m_index.columns.size()) {
        m_error = QStringLiteral("Seek senza indice valido su %1").arg(m_table);
        setNoRow(true);
        return false;
    }
    if (m_mode != Mode::None)
        cancelUpdate();
    const QString o = op.trimmed();
    bool anyNull = false;
    for (const QVariant& k : keys)
        anyNull = anyNull || k.isNull() || !k.isValid();
    // Without Nulls the statement depends only on the operator and the
    // number of keys: built once per recordset, prepared once per connection.
    const QString cacheKey = anyNull ? QString() : o + QString::number(keys.size());
    // The = operator with two keys is kept under "=2". Without Nulls each key fills one question
    // mark in order, so the keys themselves serve as the binds. A Null changes the text according
    // to its place, so those statements are built each time.
    if (!anyNull) {
        auto it = m_seekSql.constFind(cacheKey);
        if (it != m_seekSql.constEnd())
            return seekWith(*it, keys);
    }
    const QStringList cols = m_index.columns.mid(0, keys.size());
    QString where;
    QVariantList binds;
    bool desc = false;
    if (o == QLatin1String("=")) {
        QStringList parts;
        for (int i = 0; i < cols.size(); ++i) {
            // In SQL a comparison = NULL is never true, so a Null key needs IS NULL and has no
            // bind.
            if (keys[i].isNull() || !keys[i].isValid())
                parts << q(cols[i]) + QStringLiteral(" IS NULL");
            else {
                parts << q(cols[i]) + QStringLiteral(" = ?");
                binds << keys[i];
            }
        }
        where = parts.join(QStringLiteral(" AND "));
    } else if (o == QLatin1String(">=") || o == QLatin1String(">") || o == QLatin1String("<=") ||
               o == QLatin1String("<")) {
        const Cond c = compare(cols, keys, o);
        where = c.sql;
        binds = c.binds;
        // For < and <= the nearest row is the highest one that qualifies: with keys 10, 20 and 30,
        // seeking < 25 must give 20, not 10.
        desc = o.startsWith(QLatin1Char('<'));
    } else {
        m_error = QStringLiteral("Operatore di Seek non valido: %1").arg(op);
        setNoRow(true);
        return false;
    }
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(selectList(m_cols), q(m_table));
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    sql += QStringLiteral(" ORDER BY ") + orderColumns(desc) + QStringLiteral(" LIMIT 1");
    if (!anyNull)
        m_seekSql.insert(cacheKey, sql);
    return seekWith(sql, binds);
}

bool Recordset::seekWith(const QString& sql, const QVariantList& binds)
{
    QVector<QVariant> row;
    const int r = m_db->fetchFirst(sql, binds, row);
    if (r != 1) {
        // No match leaves the error empty, as seek() cleared it, so a caller can tell it from a
        // failed query.
        if (r < 0)
            m_error = m_db->lastError();
        setNoRow(true);
        return false;
    }
    m_rowid = row[0].toLongLong();
    m_values = row.mid(1);
    m_keyValues.clear();
    // Uses the column positions worked out in setIndex(), which spares a search by name on each
    // Seek.
    for (int i : std::as_const(m_keyIdx))
        m_keyValues << m_values.value(i);
    m_eof = m_bof = false;
    m_noMatch = false;
    return true;
}

int Recordset::recordCount() const
{
    if (!m_db)
        return 0;
    // Counts the ids in the list, including those of rows deleted since; the Table kind counts the
    // stored rows anew at each call.
    if (m_kind == Kind::Dynaset)
        return int(m_ids.size());
    return m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(q(m_table))).toInt();
}

bool Recordset::isEmpty() const
{
    if (!m_db)
        return true;
    if (m_kind == Kind::Dynaset)
        return m_ids.isEmpty();
    // Looks for a single row instead of counting them all.
    return !m_db->scalar(QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(q(m_table))).isValid();
}

// Column names match without regard to case; -1 when there is none.
static int colIndex(const QStringList& cols, const QString& name)
{
    for (int i = 0; i < cols.size(); ++i)
        if (cols[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant Recordset::field(const QString& name) const
{
    const int i = colIndex(m_cols, name);
    // After remove(), or outside the rows, there are no values, and the answer is the same invalid
    // variant as for an unknown name.
    if (i < 0 || i >= m_values.size())
        return {};
    return m_values[i];
}

QString Recordset::text(const QString& name) const
{
    const QVariant v = field(name);
    return v.isValid() ? v.toString() : QString();
}

double Recordset::number(const QString& name) const
{
    const QVariant v = field(name);
    return v.isValid() ? v.toDouble() : 0.0;
}

bool Recordset::isNull(const QString& name) const
{
    // Also true for an unknown name or without a current row; hasField() tells the first case
    // apart.
    return !field(name).isValid();
}

bool Recordset::hasField(const QString& name) const
{
    return colIndex(m_cols, name) >= 0;
}

QStringList Recordset::fieldNames() const
{
    return m_cols;
}

bool Recordset::edit()
{
    // remove() keeps the rowid but empties the values, so both are tested: a deleted row cannot be
    // edited.
    if (!m_db || m_rowid < 0 || m_values.isEmpty()) {
        m_error = QStringLiteral("Nessun record corrente");
        return false;
    }
    m_pending.clear();
    m_mode = Mode::Edit;
    return true;
}

bool Recordset::addNew()
{
    if (!m_db)
        return false;
    m_pending.clear();
    m_mode = Mode::Add;
    // The position is set aside because update() and cancelUpdate() both return to the row that
    // was current before the addition.
    m_saved.rowid = m_rowid;
    m_saved.values = m_values;
    m_saved.keys = m_keyValues;
    m_saved.eof = m_eof;
    m_saved.bof = m_bof;
    m_saved.pos = m_pos;
    // A blank row, so fields not yet set read as Null and not as the previous row's values.
    m_values = QVector<QVariant>(m_cols.size());
    return true;
}

void Recordset::setField(const QString& name, const QVariant& value)
{
    const int i = colIndex(m_cols, name);
    if (i < 0 || m_mode == Mode::None) {
        m_error = QStringLiteral("Campo %1 non aggiornabile").arg(name);
        return;
    }
    // Stored under the table's own spelling, so two spellings of one name share an entry and the
    // last value wins.
    m_pending.insert(m_cols[i], value);
    // The new value is readable through field() at once, before update() writes it.
    if (i < m_values.size())
        m_values[i] = clean(value);
}

void Recordset::restoreSaved()
{
    m_rowid = m_saved.rowid;
    m_values = m_saved.values;
    m_keyValues = m_saved.keys;
    m_eof = m_saved.eof;
    m_bof = m_saved.bof;
    m_pos = m_saved.pos;
}

bool Recordset::update()
{
    m_error.clear();
    if (!m_db || m_mode == Mode::None) {
        m_error = QStringLiteral("Update senza Edit o AddNew");
        return false;
    }
    const Mode mode = m_mode;
    // The edit ends here whatever the outcome: after a failure it must be started again with
    // edit() or addNew() and the fields set anew.
    m_mode = Mode::None;
    QStringList names;
    QVariantList binds;
    for (auto it = m_pending.cbegin(); it != m_pending.cend(); ++it) {
        names << it.key();
        binds << it.value();
    }
    m_pending.clear();
    if (mode == Mode::Edit) {
        // With no field set there is nothing to write, and the update still counts as done.
        if (!names.isEmpty()) {
            QStringList sets;
            for (const QString& n : names)
                sets << q(n) + QStringLiteral(" = ?");
            // The rowid goes last because its question mark, in the WHERE, follows those of the
            // SET.
            binds << m_rowid;
            if (!m_db->exec(QStringLiteral("UPDATE %1 SET %2 WHERE _rowid_ = ?").arg(q(m_table), sets.join(QStringLiteral(", "))),
                            binds)) {
                m_error = m_db->lastError();
                // Puts the stored values back in place of the ones that could not be written.
                loadRow(m_rowid);
                return false;
            }
        }
        m_lastModified = m_rowid;
        loadRow(m_rowid);
        return true;
    }
    QString sql;
    // SQL does not allow an empty column list, so a row without any field set needs its own form.
    if (names.isEmpty())
        sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(q(m_table));
    else {
        QStringList qn, ph;
        for (const QString& n : names) {
            qn << q(n);
            ph << QStringLiteral("?");
        }
        sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(q(m_table), qn.join(QLatin1Char(',')), ph.join(QLatin1Char(',')));
    }
    bool ok = m_db->exec(sql, binds);
    qint64 newId = -1;
    if (ok) {
        // SQLite keeps this number per connection, so it must be read before another insert runs
        // on it.
        newId = m_db->scalar(QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
        m_lastModified = newId;
        // The new row joins at the end of the list, whatever the order or the condition the list
        // was read with.
        if (m_kind == Kind::Dynaset)
            m_ids.append(newId);
    } else
        m_error = m_db->lastError();
    // The new row does not become the current one; moveToLastModified() goes to it.
    restoreSaved();
    if (m_rowid >= 0)
        loadRow(m_rowid);
    return ok;
}

void Recordset::cancelUpdate()
{
    const Mode mode = m_mode;
    m_mode = Mode::None;
    m_pending.clear();
    if (mode == Mode::Add)
        restoreSaved();
    // After an edit this reload undoes what setField() had put in the values; when no row was
    // current there is nothing to load.
    if (m_rowid >= 0 && m_db)
        loadRow(m_rowid);
}

// In a dynaset the deleted id stays in the list, and step() passes over it when its row is not
// found.
bool Recordset::remove()
{
    m_error.clear();
    if (!m_db || m_rowid < 0 || m_values.isEmpty()) {
        m_error = QStringLiteral("Nessun record corrente");
        return false;
    }
    // With an addition open, the row deleted is the one that was current before addNew().
    if (m_mode != Mode::None)
        cancelUpdate();
    if (!m_db->exec(QStringLiteral("DELETE FROM %1 WHERE _rowid_ = ?").arg(q(m_table)), {m_rowid})) {
        m_error = m_db->lastError();
        return false;
    }
    // The row's key stays as the position, so moveNext finds the next one.
    m_values.clear();
    return true;
}

bool Recordset::moveToLastModified()
{
    if (!m_db || m_lastModified < 0)
        return false;
    if (m_kind == Kind::Dynaset) {
        // The id must be in the list, as the following moves count from its position there.
        const int pos = int(m_ids.indexOf(m_lastModified));
        if (pos < 0 || !loadRow(m_lastModified))
            return false;
        m_pos = pos;
        return true;
    }
    // loadRow() also takes the row's key, so the moves that follow go on from here in index order.
    return loadRow(m_lastModified);
}

// ---------------------------------------------------------------------------
// Snapshot

Snapshot::Snapshot(const QString& sql, const QVariantList& binds) : Snapshot(Database::current(), sql, binds) {}

// m_ok is set only at the very end, once all the rows have been read without an error.
Snapshot::Snapshot(Database& db, const QString& sql, const QVariantList& binds)
{
    QSqlQuery qq = db.query(sql, binds);
    if (!qq.isActive()) {
        m_error = db.lastError();
        return;
    }
    const QSqlRecord rec = qq.record();
    for (int i = 0; i < rec.count(); ++i)
        m_cols << rec.fieldName(i);
    const int n = int(m_cols.size());
    while (qq.next()) {
        QVector<QVariant> row(n);
        for (int i = 0; i < n; ++i)
            row[i] = clean(qq.value(i));
        m_rows.append(std::move(row));
    }
    // next() returns false both at the end and on an error, so the error is looked for after the
    // loop. The rows already read are dropped, so that a partial result is not taken for a whole
    // one.
    if (qq.lastError().isValid()) {
        m_error = db.spiega(qq.lastError());
        m_rows.clear();
        return;
    }
    m_ok = true;
}

int Snapshot::col(const QString& name) const
{
    return colIndex(m_cols, name);
}

QVariant Snapshot::field(const QString& name) const
{
    return field(col(name));
}

QVariant Snapshot::field(int column) const
{
    // Outside the rows, or for the -1 that col() gives for an unknown name, the answer is an
    // invalid variant.
    if (column < 0 || column >= m_cols.size() || m_pos < 0 || m_pos >= m_rows.size())
        return {};
    return m_rows[m_pos][column];
}

QString Snapshot::text(const QString& name) const
{
    const QVariant v = field(name);
    return v.isValid() ? v.toString() : QString();
}

double Snapshot::number(const QString& name) const
{
    const QVariant v = field(name);
    return v.isValid() ? v.toDouble() : 0.0;
}

} // namespace vestra
