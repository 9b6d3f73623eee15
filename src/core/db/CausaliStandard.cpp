/*
 * Keeps one constant table of standard causal codes and offers it as a view, as a list of codes
 * and as rows written into TabCausali, so that the three cannot differ.
 */
#include "core/db/CausaliStandard.h"

#include "platform/db/Database.h"

namespace vestra {

namespace {
constexpr CausaleStandard kCausali[] = {
    {"SI+", "SALDO INIZIALE +", "+", "V", 3}, {"SI-", "SALDO INIZIALE -", "-", "P", 13},
    {"PM+", "PLUSVALENZA", "+", "X", 70},     {"PM-", "MINUSVALENZA", "-", "X", 70},
    {"RTT", "RATEO CEDOLA", "+", "R", 60},    {"001", "VERSAMENTO INIZIALE", "+", "V", 0},
};
} // namespace

std::span<const CausaleStandard> causaliStandard()
{
    return kCausali;
}

QStringList codiciCausaliStandard()
{
    QStringList l;
    for (const CausaleStandard& c : kCausali)
        l << QString::fromLatin1(c.codice);
    return l;
}

bool scriviCausaliStandard(Database& d)
{
    for (const CausaleStandard& c : kCausali) {
        const QString codice = QString::fromLatin1(c.codice);
        // The code is bound twice, as the value and in the test: a book that already has "RTT"
        // keeps its own row, and a second run adds nothing. After a failure the rows already added
        // stay unless the caller rolls back.
        if (!d.exec(QStringLiteral("INSERT INTO main.TabCausali (Codice, Descrizione, Segno, Tipo, Azione)"
                                   " SELECT ?, ?, ?, ?, ? WHERE NOT EXISTS"
                                   " (SELECT 1 FROM main.TabCausali WHERE Codice = ?)"),
                    {codice, QString::fromLatin1(c.descrizione), QString::fromLatin1(c.segno),
                     QString::fromLatin1(c.tipo), c.azione, codice}))
            return false;
    }
    return true;
}

} // namespace vestra
