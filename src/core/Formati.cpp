/*
 * Formats amounts and tests a percentage, choosing factor and pattern by comparing currency codes
 * from the session and the settings. FormattaImporto converts through ConvertiValutaBase first,
 * while FormattaNumeroGrande formats the amount as given.
 */
#include "core/Formati.h"

#include <cmath>

#include "core/Impostazioni.h"
#include "core/Sessione.h"
#include "platform/util/Format.h"

namespace vestra {

double ConvertiValutaBase(double importo)
{
    // With the default factor, 10 becomes 19362.7 when the display currency is lire.
    if (sessione().gsValutaBase == impostazioni().gsCodLire)
        return importo * impostazioni().gdLireEuro;
    return importo;
}

QString FormattaImporto(double importo, int larghezza)
{
    QString risultato = larghezza >= 1 ? QString(larghezza, QLatin1Char(' ')) : QString();
    if (importo == 0)
        return risultato;
    const double v = ConvertiValutaBase(importo);
    const QString testo = formatNumber(v, sessione().gsValutaBase == impostazioni().gsCodEuro ? QStringLiteral("#,###,###,##0.00")
                                                                             : QStringLiteral("#,###,###,##0"));
    // A text of 8 characters in width 12 gets 4 blanks in front; one of 12 or more is returned
    // unpadded.
    if (larghezza >= 0 && !testo.isEmpty() && testo.size() < larghezza)
        return QString(larghezza - testo.size(), QLatin1Char(' ')) + testo;
    return testo;
}

QString FormattaNumeroGrande(const QString& valuta, double importo, const QString& testoDefault)
{
    QString testo = formatNumber(importo, valuta == impostazioni().gsCodLire ? QStringLiteral("#,###,###,###,##0")
                                                                  : QStringLiteral("#,###,###,##0.00"));
    if (testo.endsWith(QLatin1Char('.')) || testo.endsWith(QLatin1Char(',')))
        testo.chop(1);
    return testo.trimmed().isEmpty() ? testoDefault : testo;
}

bool PercentualeSottoMassimo(double a, double b)
{
    // The sign is dropped: -50 of 200 gives 25. The comparison is strict, so exactly 95 fails a
    // ceiling of 95.
    const float p = b == 0 ? 0.0f : float(std::fabs(a * 100 / b));
    return p < impostazioni().gsgPercMax;
}

} // namespace vestra
