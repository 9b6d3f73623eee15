#pragma once
// Every row of a table with every column, as text that tells two doubles
// apart by their bits and a NULL from a 0: what an unchanged confirm must
// leave as it found.
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <cstring>
#include <string>
#include <vector>

#include "platform/db/Database.h"

namespace vestra::test {

inline std::vector<std::string> istantanea(const char* tabella)
{
    QSqlQuery q = db().query(QStringLiteral("SELECT rowid, * FROM %1 ORDER BY rowid").arg(QLatin1String(tabella)));
    std::vector<std::string> righe;
    while (q.next()) {
        QStringList colonne;
        for (int i = 0; i < q.record().count(); ++i) {
            const QVariant v = q.value(i);
            if (v.isNull()) {
                colonne << QStringLiteral("NULL");
            } else if (v.typeId() == QMetaType::Double) {
                const double x = v.toDouble();
                quint64 bit = 0;
                std::memcpy(&bit, &x, sizeof bit);
                colonne << QStringLiteral("%1 (%2)").arg(x, 0, 'g', 17).arg(bit, 16, 16, QLatin1Char('0'));
            } else {
                colonne << QString::fromLatin1(v.typeName()) + QLatin1Char(':') + v.toString();
            }
        }
        righe.push_back(colonne.join(QLatin1Char('|')).toStdString());
    }
    return righe;
}

} // namespace vestra::test
