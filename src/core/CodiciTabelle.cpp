#include "core/CodiciTabelle.h"

#include "platform/util/SubRoutines.h"

#include <algorithm>

namespace vestra {

namespace {

// A numbered code at its width: padded with zeros on the left when it is
// shorter, its surplus zeros on the left dropped when it is longer.
QString codiceNumerato(const QString& testo, int larghezza)
{
    QString t = ZeriSinistra(testo, larghezza);
    const bool cifre = std::all_of(t.cbegin(), t.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    if (cifre) {
        qsizetype zeri = 0;
        while (t.size() - zeri > larghezza && t.at(zeri) == u'0')
            ++zeri;
        t.remove(0, zeri);
    }
    return t.toUpper();
}

} // namespace

QString CodiceProdotto(const QString& testo)
{
    return codiceNumerato(testo, 4);
}

QString CodiceCausale(const QString& testo)
{
    return codiceNumerato(testo, 3);
}

QString CodiceModalita(const QString& testo)
{
    return codiceNumerato(testo, 2);
}

QString CodiceDellaTabella(const QString& tabella, const QString& testo)
{
    if (tabella.compare(QLatin1String("TabProdotti"), Qt::CaseInsensitive) == 0)
        return CodiceProdotto(testo);
    if (tabella.compare(QLatin1String("TabCausali"), Qt::CaseInsensitive) == 0)
        return CodiceCausale(testo);
    if (tabella.compare(QLatin1String("TabModalita"), Qt::CaseInsensitive) == 0)
        return CodiceModalita(testo);
    return testo.trimmed().toUpper();
}

QString CondizioneCodice(const QString& colonna)
{
    return QStringLiteral("rtrim(%1) = rtrim(?) COLLATE NOCASE").arg(colonna);
}

} // namespace vestra
