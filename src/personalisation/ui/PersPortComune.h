#pragma once
// What the files of the limits window share: its work table, its title and
// the test of a code typed as digits only.
#include <QString>

namespace vestra::limiti_ui {

inline const QString kTabMovPersPort = QStringLiteral("MovCkPersCli");
inline const QString kTitoloPersPort = QStringLiteral("PERSONALIZZAZIONE DEL PORTAFOGLIO");

inline bool testoNumericoPersPort(const QString& t)
{
    const QString s = t.trimmed();
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (!c.isDigit())
            return false;
    return true;
}

} // namespace vestra::limiti_ui
