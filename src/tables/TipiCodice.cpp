/*
 * Reads and edits tables through one text column, Codice, with SQL built around a table name
 * chosen at run time. An opening function must run first: it checks the name against the file's
 * schema and fills the TabellaTipi that the other functions turn into SQL text. Reads hand back
 * values or raise an error, while writes report through Esito. Inserting, deleting and changing a
 * code each run in a Transaction of their own, committed as the last step.
 */
#include "tables/TipiCodice.h"

#include "core/CodiciTabelle.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"

#include <QRegularExpression>
#include <QSqlQuery>

namespace vestra {

namespace {

// Qualifies the table with its archive, so a table of the same name in the other file is not
// touched. Both parts come from cerca, so t must have been opened first.
QString tabella(const TabellaTipi& t)
{
    return t.archivio + QLatin1Char('.') + NomeSql(t.nome);
}

Esito erroreApertura(const QString& nome, const QString& motivo)
{
    return Esito::fallito(QStringLiteral("ERRORE IN APERTURA TABELLA '") + nome + QLatin1Char('\''), motivo);
}

// The table in that file, with its declared code size; false when absent
// or without Codice.
bool cerca(const QString& archivio, const QString& nome, TabellaTipi& t)
{
    // The archive is spliced in as text because a schema name cannot be a bound value; the callers
    // here pass Database constants. The table name can be bound, since in sqlite_master it is
    // plain data.
    QSqlQuery q = db().query(QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type = 'table' AND name = ? "
                                            "COLLATE NOCASE").arg(archivio),
                             {nome});
    // An inactive query counts as "not found", so a pension file that is not attached simply lets
    // the search go on to the main file.
    if (!q.isActive() || !q.next())
        return false;
    const QString vero = q.value(0).toString();
    QSqlQuery c = db().query(QStringLiteral("PRAGMA %1.table_info(%2)").arg(archivio, NomeSql(vero)));
    static const QRegularExpression reDimensione(QStringLiteral("\\(\\s*(\\d+)\\s*\\)"));
    while (c.isActive() && c.next()) {
        if (c.value(1).toString().compare(QLatin1String("Codice"), Qt::CaseInsensitive) != 0)
            continue;
        const auto m = reDimensione.match(c.value(2).toString());
        // t is written once Codice has been found and not before, so a failed search leaves it as
        // the caller reset it.
        t.nome = vero;
        t.archivio = archivio;
        // The size is the number in brackets of the declared type: "TEXT(20)" gives 20, while
        // "TEXT" gives 0.
        t.lungCodice = m.hasMatch() ? m.captured(1).toInt() : 0;
        return true;
    }
    return false;
}

// Separates the two ways of having no value: a query that fails goes to richiedi with the database
// error, a query without rows gives nullopt.
std::optional<QString> uno(const QString& sql, const QVariantList& valori)
{
    QSqlQuery q = db().query(sql, valori);
    richiedi(q.isActive(), db().lastError());
    if (!q.next())
        return std::nullopt;
    return q.value(0).toString();
}

} // namespace

Esito ApriTabellaTipi(const QString& nome, TabellaTipi& t)
{
    t = TabellaTipi();
    if (!nomeTabellaValido(nome))
        return erroreApertura(nome, QStringLiteral("nome di tabella non valido"));
    // The order decides which file wins when both hold the table: the main file is searched when
    // the pension file gives no match.
    if (cerca(QString::fromLatin1(Database::kPensions), nome, t) || cerca(QString::fromLatin1(Database::kMain), nome, t))
        return Esito::riuscito();
    return erroreApertura(nome, QStringLiteral("tabella inesistente"));
}

Esito ApriTabellaTipiPrincipale(const QString& nome, TabellaTipi& t)
{
    t = TabellaTipi();
    if (!nomeTabellaValido(nome))
        return erroreApertura(nome, QStringLiteral("nome di tabella non valido"));
    if (cerca(QString::fromLatin1(Database::kMain), nome, t))
        return Esito::riuscito();
    return erroreApertura(nome, QStringLiteral("tabella inesistente"));
}

int ContaTipi(const TabellaTipi& t)
{
    bool ok = false;
    // The ok flag tells a failed count from a true 0, which n.toInt() alone could not do.
    const QVariant n = db().scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(tabella(t)), {}, &ok);
    richiedi(ok, db().lastError());
    return n.toInt();
}

std::optional<QString> PrimoTipoDa(const TabellaTipi& t, const QString& testo)
{
    return uno(QStringLiteral("SELECT Codice FROM %1 WHERE Codice >= ? ORDER BY Codice LIMIT 1").arg(tabella(t)),
               {testo});
}

std::optional<QString> TipoSuccessivo(const TabellaTipi& t, const QString& testo)
{
    return uno(QStringLiteral("SELECT Codice FROM %1 WHERE Codice > ? ORDER BY Codice LIMIT 1").arg(tabella(t)),
               {testo});
}

std::optional<QString> TipoPrecedente(const TabellaTipi& t, const QString& testo)
{
    return uno(QStringLiteral("SELECT Codice FROM %1 WHERE Codice < ? ORDER BY Codice DESC LIMIT 1").arg(tabella(t)),
               {testo});
}

std::optional<QString> TipoCheIniziaCon(const TabellaTipi& t, const QString& testo)
{
    const QString cercato = testo.trimmed();
    if (cercato.isEmpty())
        return std::nullopt;
    // One probe is enough in a plain character order, where codes beginning with the text sort
    // directly from it onwards. With CASA and CELL stored, "CE" lands on CELL and matches, while
    // "CF" finds nothing after it.
    const auto c = PrimoTipoDa(t, cercato);
    if (c && c->left(cercato.size()) == cercato)
        return c;
    return std::nullopt;
}

Esito InserisciTipo(const TabellaTipi& t, const QString& codice)
{
    const QString c = codice.trimmed();
    // A blank code is a success without opening a transaction, so callers need not test for it.
    if (c.isEmpty())
        return Esito::riuscito();
    const QString errore = QStringLiteral("ERRORE IN INSERIMENTO DEL TIPO ") + c;
    Transaction tr;
    if (!tr.active())
        return Esito::fallito(errore, db().lastError());
    bool ok = false;
    // Counting inside the transaction keeps the check and the insert together. A code already
    // there skips the INSERT and still ends in success.
    const QVariant n = db().scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Codice = ?").arg(tabella(t)), {c}, &ok);
    if (!ok)
        return Esito::fallito(errore, db().lastError());
    if (n.toInt() == 0 && !db().exec(QStringLiteral("INSERT INTO %1 (Codice) VALUES (?)").arg(tabella(t)), {c}))
        return Esito::fallito(errore, db().lastError());
    if (!tr.commit())
        return Esito::fallito(errore, db().lastError());
    return Esito::riuscito();
}

Esito EliminaTipo(const TabellaTipi& t, const QString& codice)
{
    const QString c = codice.trimmed();
    Transaction tr;
    // The chain stops at the first step that fails. The error text is fetched in the return
    // expression, before tr is destroyed, so it still belongs to that step.
    if (!tr.active() || !db().exec(QStringLiteral("DELETE FROM %1 WHERE Codice = ?").arg(tabella(t)), {c})
        || !tr.commit())
        return Esito::fallito(QStringLiteral("NON CANCELLO ") + c, db().lastError());
    return Esito::riuscito();
}

QStringList ElencoTipi(const TabellaTipi& t)
{
    QSqlQuery q = db().query(QStringLiteral("SELECT Codice FROM %1 ORDER BY Codice").arg(tabella(t)));
    richiedi(q.isActive(), db().lastError());
    QStringList r;
    while (q.next())
        r << q.value(0).toString();
    return r;
}

Esito CambiaTipo(const TabellaTipi& t, const QString& vecchio, const QString& nuovo, int lunghezza)
{
    QString c = nuovo.trimmed();
    // The guard matters: left(0) would empty the code, and an empty code means deletion below.
    // With lunghezza 3, "ABCDE" becomes "ABC".
    if (lunghezza > 0)
        c = c.left(lunghezza);
    const QString errore = QStringLiteral("ERRORE IN MODIFICA DEL TIPO ") + vecchio;
    Transaction tr;
    if (!tr.active())
        return Esito::fallito(errore, db().lastError());
    // The old code selects the statement: a null one inserts, an existing one with an empty new
    // text is deleted, otherwise it is renamed. The test is isNull and not isEmpty, so an empty
    // but non-null old code still names a stored row.
    const bool scritto =
        vecchio.isNull()
            ? db().exec(QStringLiteral("INSERT INTO %1 (Codice) VALUES (?)").arg(tabella(t)), {c})
            : c.isEmpty() ? db().exec(QStringLiteral("DELETE FROM %1 WHERE Codice = ?").arg(tabella(t)), {vecchio})
                          : db().exec(QStringLiteral("UPDATE %1 SET Codice = ? WHERE Codice = ?").arg(tabella(t)),
                                      {c, vecchio});
    if (!scritto || !tr.commit())
        return Esito::fallito(errore, db().lastError());
    return Esito::riuscito();
}

} // namespace vestra
