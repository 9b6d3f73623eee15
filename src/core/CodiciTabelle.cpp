#include "core/CodiciTabelle.h"

#include "platform/util/SubRoutines.h"

namespace vestra {

QString CodiceProdotto(const QString& testo)
{
    return ZeriSinistra(testo, 4);
}

QString CodiceCausale(const QString& testo)
{
    return ZeriSinistra(testo, 3);
}

QString CodiceModalita(const QString& testo)
{
    return ZeriSinistra(testo, 2);
}

QString CodiceDellaTabella(const QString& tabella, const QString& testo)
{
    if (tabella.compare(QLatin1String("TabProdotti"), Qt::CaseInsensitive) == 0)
        return CodiceProdotto(testo);
    if (tabella.compare(QLatin1String("TabCausali"), Qt::CaseInsensitive) == 0)
        return CodiceCausale(testo);
    if (tabella.compare(QLatin1String("TabModalita"), Qt::CaseInsensitive) == 0)
        return CodiceModalita(testo);
    return testo.trimmed();
}

QString CondizioneCodice(const QString& colonna)
{
    return QStringLiteral("rtrim(%1) = rtrim(?) COLLATE NOCASE").arg(colonna);
}

} // namespace vestra
