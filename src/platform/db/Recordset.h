#pragma once
// Recordsets as the program's routines use them.
//
// Recordset, table kind: every row of one table, in the order of the current
// index (setIndex), positioned with Seek on that index. Each move or Seek is
// one indexed ORDER BY ... LIMIT 1 statement: a table never gets scanned.
//
// Recordset, dynaset kind: the rows a filter selects, in a given order; the
// row ids are taken when it opens (rows added by others later are not seen,
// rows deleted since are skipped). Editable like the table kind.
//
// Snapshot: a read-only copy of the result of any SELECT.
//
// Reads are null-safe: a missing column or a Null value reads as an invalid
// QVariant; text()/number() give "" and 0 for it.
#include <QHash>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVector>
#include <optional>

namespace vestra {

class Database;

class Recordset {
public:
    Recordset() = default;
    // Table recordset over `table` (current index: none, i.e. row order).
    explicit Recordset(const QString& table);
    Recordset(Database& db, const QString& table);
    // Dynaset: rows of `table` matching `where` (SQL over the table's own
    // columns with ? binds; empty = all), ordered by `orderBy` (SQL column
    // list; empty = row order).
    static Recordset dynaset(Database& db, const QString& table, const QString& where = QString(),
                             const QVariantList& binds = {}, const QString& orderBy = QString());
    static Recordset dynaset(const QString& table, const QString& where = QString(),
                             const QVariantList& binds = {}, const QString& orderBy = QString());

    bool isOpen() const { return m_db != nullptr; }
    void close();
    QString table() const { return m_table; }
    // The last failure; seek(), update() and remove() clear it first, so
    // after a failed seek an empty text means "not found", not an error.
    QString lastError() const { return m_error; }

    // --- table kind: index and Seek -----------------------------------------
    // The program's index name ("primaria"); false when the table has no
    // such index. Positions on the first row of the new order.
    bool setIndex(const QString& name);
    QString index() const { return m_index.name; }
    // op is "=", "<", "<=", ">=" or ">"; keys match the index columns from
    // the first (fewer keys compare only that many columns). "<" and "<="
    // find the last row before/at the key in index order, the others the
    // first row. Returns true when found; otherwise NoMatch() and the
    // position is undefined (EOF).
    bool seek(const QString& op, const QVariantList& keys);
    bool seek(const QString& op, const QVariant& key) { return seek(op, QVariantList{key}); }
    bool noMatch() const { return m_noMatch; }

    // --- navigation -----------------------------------------------------------
    void moveFirst();
    void moveLast();
    void moveNext();
    void movePrevious();
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    // Rows in the recordset (a count query for the table kind).
    int recordCount() const;
    // Whether the recordset has no row at all.
    bool isEmpty() const;

    // --- fields ---------------------------------------------------------------
    QVariant field(const QString& name) const;      // invalid when Null/missing/no row
    QVariant operator[](const QString& name) const { return field(name); }
    QString text(const QString& name) const;         // Null -> ""
    double number(const QString& name) const;        // Null/non numeric -> 0
    bool isNull(const QString& name) const;
    bool hasField(const QString& name) const;
    QStringList fieldNames() const;
    qint64 rowId() const { return m_rowid; }

    // --- changes --------------------------------------------------------------
    // edit()/addNew(), then setField()s, then update(). update() writes with
    // bound values. As with the engine the program was written for, after
    // addNew()+update() the current row stays the one current before
    // addNew(); moveToLastModified() goes to the row written last.
    bool edit();
    bool addNew();
    void setField(const QString& name, const QVariant& value);
    bool update();
    void cancelUpdate();
    bool remove();                                   // Delete: the current row
    bool moveToLastModified();
    qint64 lastModified() const { return m_lastModified; }
    bool editing() const { return m_mode != Mode::None; }

private:
    enum class Kind { Table, Dynaset };
    enum class Mode { None, Edit, Add };
    struct Index {
        QString name;
        QStringList columns;
    };

    bool loadRow(qint64 rowid);
    bool seekWith(const QString& sql, const QVariantList& binds);
    void restoreSaved();
    void setNoRow(bool atEnd);
    bool step(bool forward, bool fromEnd);
    QString orderColumns(bool desc) const;

    Database* m_db = nullptr;
    Kind m_kind = Kind::Table;
    QString m_table;
    QString m_error;
    Index m_index;
    QVector<int> m_keyIdx;              // index columns' places in m_cols
    QHash<QString, QString> m_seekSql;  // Seek statements by operator and key count
    QStringList m_cols;
    QVector<QVariant> m_values;     // current row, m_cols order
    QVector<QVariant> m_keyValues;  // current row's index key values
    qint64 m_rowid = -1;
    qint64 m_lastModified = -1;
    bool m_eof = true;
    bool m_bof = true;
    bool m_noMatch = false;
    Mode m_mode = Mode::None;
    QHash<QString, QVariant> m_pending;

    // dynaset
    QVector<qint64> m_ids;
    int m_pos = -1;

    struct Saved {   // position kept across addNew()
        qint64 rowid = -1;
        QVector<QVariant> values, keys;
        bool eof = true, bof = true;
        int pos = -1;
    } m_saved;
};

class Snapshot {
public:
    Snapshot() = default;
    Snapshot(Database& db, const QString& sql, const QVariantList& binds = {});
    explicit Snapshot(const QString& sql, const QVariantList& binds = {});

    bool ok() const { return m_ok; }
    QString lastError() const { return m_error; }
    bool eof() const { return m_pos >= m_rows.size() || m_rows.isEmpty(); }
    bool bof() const { return m_pos < 0 || m_rows.isEmpty(); }
    bool isEmpty() const { return m_rows.isEmpty(); }
    int recordCount() const { return int(m_rows.size()); }
    void moveFirst() { m_pos = 0; }
    void moveLast() { m_pos = int(m_rows.size()) - 1; }
    void moveNext() { if (m_pos < m_rows.size()) ++m_pos; }
    void movePrevious() { if (m_pos >= 0) --m_pos; }
    int position() const { return m_pos; }
    void setPosition(int row) { m_pos = row; }

    QVariant field(const QString& name) const;
    QVariant field(int column) const;
    QVariant operator[](const QString& name) const { return field(name); }
    QString text(const QString& name) const;
    double number(const QString& name) const;
    bool isNull(const QString& name) const { return !field(name).isValid(); }
    QStringList fieldNames() const { return m_cols; }
    int fieldCount() const { return int(m_cols.size()); }

private:
    int col(const QString& name) const;
    bool m_ok = false;
    QString m_error;
    QStringList m_cols;
    QVector<QVector<QVariant>> m_rows;
    int m_pos = 0;
};

} // namespace vestra
