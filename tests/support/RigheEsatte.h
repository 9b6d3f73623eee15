#pragma once
// Rows as stored, to the bit: every column of the rows a statement selects,
// each as its SQL type and its value (a real to its 17 significant digits,
// a NULL, an empty text and a blank read as different things). Two reads
// compare equal only when nothing in the rows changed.
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include "platform/db/Database.h"

namespace vestra::prova {

// The rows of `tabella` that `dove` selects (with its binds), in rowid order.
inline QStringList righeEsatte(const QString& tabella, const QString& dove, const QVariantList& binds = {})
{
    Database& d = Database::current();
    QStringList colonne;
    {
        QSqlQuery info = d.query(QStringLiteral("PRAGMA table_info(%1)").arg(tabella));
        while (info.next())
            colonne << info.value(1).toString();
    }
    QString sql = QStringLiteral("SELECT ");
    for (const QString& c : std::as_const(colonne))
        sql += QStringLiteral("typeof(\"%1\"), \"%1\", ").arg(c);
    sql += QStringLiteral("rowid FROM %1 WHERE %2 ORDER BY rowid").arg(tabella, dove);
    QSqlQuery q = d.query(sql, binds);
    QStringList righe;
    while (q.next()) {
        QString r = QStringLiteral("#") + q.value(2 * int(colonne.size())).toString();
        for (int i = 0; i < int(colonne.size()); ++i) {
            const QString tipo = q.value(2 * i).toString();
            const QVariant v = q.value(2 * i + 1);
            r += QLatin1Char('|') + colonne.at(i) + QLatin1Char('=') + tipo + QLatin1Char(':')
                 + (tipo == QLatin1String("real") ? QString::number(v.toDouble(), 'g', 17) : v.toString());
        }
        righe << r;
    }
    return righe;
}

} // namespace vestra::prova

namespace vestra::prova {

// The rows as one text, a row a line, for a readable failure.
inline std::string testoRighe(const QStringList& righe)
{
    return righe.join(QLatin1Char('\n')).toStdString();
}

} // namespace vestra::prova
