/*
 * Reads the rows of a report into DatiReport, guided by a parsed Layout and the caller's filter.
 * leggiDati loads the header, totals and list tables through readTable and then checks the fields
 * their lines name. For the body it first fetches only the column names, checks columns, group,
 * filter and order against them, and then builds the final statement. Names enter the SQL as text
 * and filter values as bound parameters, so the name checks must come before the statement is put
 * together.
 */
#include "platform/report/ReportData.h"

#include "platform/db/Database.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <utility>

namespace vestra::report {

// Rebuilds the lookup from lower-cased names to positions and leaves the rows alone. If two names
// differ only in case, the later position wins.
void Tabella::setCampi(const QStringList& campi)
{
    m_campi = campi;
    m_indici.clear();
    for (int i = 0; i < campi.size(); ++i)
        m_indici.insert(campi[i].toLower(), i);
}

namespace {

// Adds the quotes but does not escape any inside the name, so it must be given plain identifiers
// only.
QString quoted(const QString& identifier)
{
    return QLatin1Char('"') + identifier + QLatin1Char('"');
}

bool fail(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

// Checks that every field of the lines exists in the table.
bool checkFields(const QList<Riga>& righe, const Tabella& t, const QString& tabella, QString* error)
{
    // Works on a table without rows too, since only the column names are looked up. Cells with no
    // field hold fixed text and are passed over, but their "when" fields are still checked.
    for (const Riga& r : righe)
        for (const Cella& c : r) {
            QStringList campi = c.quando;
            campi << c.campo;
            for (const QString& campo : std::as_const(campi))
                if (!campo.isEmpty() && t.indice(campo) < 0)
                    return fail(error, QStringLiteral("Campo %1 inesistente nella tabella %2").arg(campo, tabella));
        }
    return true;
}

// where and orderBy are put into the statement as they stand, so they must be built from checked
// names; binds fill the "?" marks of where in order. A limit of 0 or less means no limit. Rows are
// appended to out, which should therefore come in empty.
bool readTable(const QSqlDatabase& db, const QString& tabella, const QString& where,
               const QVariantList& binds, const QString& orderBy, int limit, Tabella& out, QString* error)
{
    QString sql = QStringLiteral("SELECT * FROM ") + quoted(tabella);
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    if (!orderBy.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + orderBy;
    if (limit > 0)
        sql += QStringLiteral(" LIMIT %1").arg(limit);
    QSqlQuery q(db);
    // Has to be set before exec. The rows are copied out in a single pass, so the query need not
    // keep them as well.
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        return fail(error, QStringLiteral("Tabella %1 non leggibile: %2").arg(tabella, testoErrore(q.lastError())));
    for (const QVariant& b : binds)
        q.addBindValue(b);
    if (!q.exec())
        return fail(error, QStringLiteral("Tabella %1 non leggibile: %2").arg(tabella, testoErrore(q.lastError())));
    // The names come from the result itself and are there even when no row matches, which the
    // field checks depend on.
    const QSqlRecord rec = q.record();
    QStringList campi;
    for (int i = 0; i < rec.count(); ++i)
        campi << rec.fieldName(i);
    out.setCampi(campi);
    const int n = rec.count();
    while (q.next()) {
        QVariantList row;
        row.reserve(n);
        for (int i = 0; i < n; ++i)
            row.append(q.value(i));
        out.righe().push_back(std::move(row));
    }
    return true;
}

} // namespace

bool leggiDati(const Layout& layout, const QSqlDatabase& db, const Filtro& filtro,
               DatiReport& dati, QString* error)
{
    // Clears rows of an earlier call, as readTable appends. After a failure dati may hold the
    // tables read so far.
    dati = DatiReport();
    if (!layout.testata.tabella.isEmpty()) {
        // Just the first stored row is taken. An empty table is no error here: testata then has
        // columns but no rows. The read must come before checkFields, which needs the columns.
        if (!readTable(db, layout.testata.tabella, QString(), {}, QStringLiteral("rowid"), 1, dati.testata, error)
            || !checkFields(layout.testata.righe, dati.testata, layout.testata.tabella, error))
            return false;
    }
    if (!layout.totali.tabella.isEmpty()) {
        if (!readTable(db, layout.totali.tabella, QString(), {}, QStringLiteral("rowid"), 1, dati.totali, error)
            || !checkFields(layout.totali.righe, dati.totali, layout.totali.tabella, error))
            return false;
    }
    if (!layout.elenco.tabella.isEmpty()) {
        if (!readTable(db, layout.elenco.tabella, QString(), {}, QStringLiteral("rowid"), -1, dati.elenco, error)
            || !checkFields(layout.elenco.testa, dati.elenco, layout.elenco.tabella, error)
            || !checkFields(layout.elenco.righe, dati.elenco, layout.elenco.tabella, error))
            return false;
    }
    if (layout.tabellaCorpo.isEmpty()) {
        // Without a body table the conditions would have nothing to act on, so the caller is told
        // instead of getting an unfiltered report.
        if (!filtro.isEmpty())
            return fail(error, QStringLiteral("Filtro senza tabella del corpo"));
        return true;
    }

    // The statement is built from names checked against the table itself.
    Tabella shape;
    // The condition "0" is false for each row, so this fetches the column names and no data.
    if (!readTable(db, layout.tabellaCorpo, QStringLiteral("0"), {}, QString(), -1, shape, error))
        return false;
    auto known = [&](const QString& campo) { return shape.indice(campo) >= 0; };
    for (const Colonna& c : layout.colonne)
        if (!c.campo.isEmpty() && !known(c.campo))
            return fail(error, QStringLiteral("Campo %1 inesistente nella tabella %2").arg(c.campo, layout.tabellaCorpo));
    for (const QString& campo : layout.gruppo.campi)
        if (!known(campo))
            return fail(error, QStringLiteral("Campo %1 inesistente nella tabella %2").arg(campo, layout.tabellaCorpo));
    // Group lines have no table of their own; their fields are looked up in the body table.
    if (!checkFields(layout.gruppo.testa, shape, layout.tabellaCorpo, error)
        || !checkFields(layout.gruppo.piede, shape, layout.tabellaCorpo, error))
        return false;

    QStringList where;
    QVariantList binds;
    for (const Condizione& c : filtro) {
        // Filter columns come from the caller and have not passed through Layout::parse, so they
        // need the identifier test here before being quoted.
        if (!isPlainIdentifier(c.colonna) || !known(c.colonna))
            return fail(error, QStringLiteral("Filtro su un campo inesistente: %1").arg(c.colonna));
        const QString col = quoted(c.colonna);
        // Each case must add as many binds as it writes "?" marks. A = 5 and B starting with "AB"
        // give "A" = ? AND substr("B", 1, length(?)) = ?, with binds 5, AB, AB.
        switch (c.op) {
        case Operatore::Uguale: where << col + QStringLiteral(" = ?"); binds << c.valore; break;
        // In SQL a null compared with <> is not true, so rows with a null column drop out here,
        // unlike in NonIniziaCon.
        case Operatore::Diverso: where << col + QStringLiteral(" <> ?"); binds << c.valore; break;
        case Operatore::Minore: where << col + QStringLiteral(" < ?"); binds << c.valore; break;
        case Operatore::MinoreUguale: where << col + QStringLiteral(" <= ?"); binds << c.valore; break;
        case Operatore::Maggiore: where << col + QStringLiteral(" > ?"); binds << c.valore; break;
        case Operatore::MaggioreUguale: where << col + QStringLiteral(" >= ?"); binds << c.valore; break;
        // Compares the leading characters instead of using LIKE, so "%" and "_" in the value count
        // as plain characters.
        case Operatore::IniziaCon:
            where << QStringLiteral("substr(%1, 1, length(?)) = ?").arg(col);
            binds << c.valore << c.valore;
            break;
        case Operatore::NonIniziaCon:
            where << QStringLiteral("(%1 IS NULL OR substr(%1, 1, length(?)) <> ?)").arg(col);
            binds << c.valore << c.valore;
            break;
        // The null tests bind nothing, so valore is ignored.
        case Operatore::Nullo: where << col + QStringLiteral(" IS NULL"); break;
        case Operatore::NonNullo: where << col + QStringLiteral(" IS NOT NULL"); break;
        }
    }

    QStringList order;
    for (const QString& o : layout.ordine) {
        // SQLite can take an unknown name in double quotes as a text constant, which would leave
        // the rows unsorted without an error; hence the check.
        if (!known(o))
            return fail(error, QStringLiteral("Campo %1 inesistente nella tabella %2").arg(o, layout.tabellaCorpo));
        order << quoted(o);
    }
    // Without an order the rows come as they were written (the work tables
    // are filled in print order).
    order << QStringLiteral("rowid");
    // With no conditions the join is empty and readTable leaves out WHERE. The closing rowid also
    // settles ties, so rows equal in the order fields keep their stored order.
    return readTable(db, layout.tabellaCorpo, where.join(QStringLiteral(" AND ")), binds,
                     order.join(QStringLiteral(", ")), -1, dati.corpo, error);
}

} // namespace vestra::report
