/*
 * Keeps the standard appointment states in one constant table and serves it as a view, as a list
 * of codes and as rows inserted into the database.
 */
#include "core/db/StatiAppuntamentoStandard.h"

#include "platform/db/Database.h"

namespace vestra {

namespace {
constexpr StatoAppuntamentoStandard kStati[] = {
    {"A", "DA FARE", 0, "A"},
    {"C", "CHIUSO", 8421504, "C"},
    {"#", "TAGLIATO", 12632256, "S"},
};
} // namespace

std::span<const StatoAppuntamentoStandard> statiAppuntamentoStandard()
{
    // The view points at static data, so it stays valid for the whole run.
    return kStati;
}

QStringList codiciStatiAppuntamentoStandard()
{
    QStringList l;
    for (const StatoAppuntamentoStandard& s : kStati)
        l << QString::fromLatin1(s.codice);
    return l;
}

bool scriviStatiAppuntamentoStandard(Database& d)
{
    for (const StatoAppuntamentoStandard& s : kStati) {
        const QString codice = QString::fromLatin1(s.codice);
        // The code is bound twice, as the value to insert and as the key to look for, so a second
        // run inserts nothing. The main prefix keeps a table of the same name in an attached file
        // out of it.
        if (!d.exec(QStringLiteral("INSERT INTO main.tabStatiApp (Codice, Descrizione, Colore, Tipo)"
                                   " SELECT ?, ?, ?, ? WHERE NOT EXISTS"
                                   " (SELECT 1 FROM main.tabStatiApp WHERE Codice = ?)"),
                    {codice, QString::fromLatin1(s.descrizione), s.colore, QString::fromLatin1(s.tipo),
                     codice}))
            return false;
    }
    return true;
}

} // namespace vestra
