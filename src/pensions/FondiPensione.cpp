#include "pensions/FondiPensione.h"

#include "platform/db/Database.h"

namespace vestra {

std::optional<QString> ApriFondiPensione()
{
    bool ok = false;
    db().scalar(QStringLiteral("SELECT COUNT(*) FROM FondiPensione WHERE FpMandato = ''"), {}, &ok);
    if (ok)
        return std::nullopt;
    const QString motivo = db().lastError();
    return motivo.isEmpty() ? QStringLiteral("Tabella FondiPensione non leggibile") : motivo;
}

} // namespace vestra
