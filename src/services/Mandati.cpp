#include "services/Mandati.h"

#include <algorithm>

#include "core/db/Mandato.h"
#include "core/lookups/ErroreDati.h"
#include "core/lookups/QueryCached.h"
#include "platform/util/Convert.h"
#include "platform/util/Format.h"

namespace vestra {

namespace {

Mandato leggi(const QString& codice)
{
    Mandato m;
    m.setPlManMandato(codice);
    if (!m.ClsManLeggiMandato())
        throw ErroreDati(QStringLiteral("ERRORE IN LETTURA MANDATO %1").arg(codice.trimmed()));
    return m;
}

} // namespace

bool MandatoChiuso(const QString& mandato)
{
    return !leggi(mandato).pgManChiuso().trimmed().isEmpty();
}

bool MandatoSoloSaldi(const QString& mandato)
{
    return leggi(mandato).pgManTipo().trimmed() == QLatin1String("9");
}

double UltimaCedola(const QString& mandato, int dataInizio, int dataFine, int modo)
{
    const Mandato m = leggi(mandato);
    PianoCedole p;
    p.tipo = m.pgManTipo().trimmed();
    p.rata = m.pgManRata();
    p.rataImp = m.pgManRataImp();
    p.periodo = m.pgManPeriodo();
    p.tipoPeriodo = m.pgManTipoPeriodo();
    return UltimaCedola(mandato, p, dataInizio, dataFine, modo);
}

double UltimaCedola(const QString& mandato, const PianoCedole& m, int dataInizio, int dataFine, int modo)
{
    if (m.tipo.trimmed() != QLatin1String("1"))
        return 0;
    if (m.rata == 0 || m.rataImp == 0)
        return 0;

    double ultima = 0, stato = 0, importo = 0;
    {
        QueryCached q(QStringLiteral(
            "SELECT CeData, CeStato, CeImporto FROM Cedole"
            " WHERE CeMandato = ? AND CeData <= ? ORDER BY CeData DESC LIMIT 1"));
        q.bind(0, mandato).bind(1, dataFine).exec();
        if (!q.next())
            return 0;
        ultima = ValoreNumerico(q.value(0));
        stato = ValoreNumerico(q.value(1));
        importo = ValoreNumerico(q.value(2));
    }
    if (ultima == 0)
        return 0;

    // Days are counted in full width: the old 16-bit counter overflowed
    // after some 90 years, which no schedule reaches in earnest.
    long long giorni;
    if (modo == 1) {
        if (ultima == dataFine)
            return stato == 1 ? importo : 0;
        giorni = static_cast<long long>(dataFine - std::max<double>(ultima, dataInizio));
    } else {
        giorni = static_cast<long long>(dataInizio - ultima);
    }
    if (giorni <= 0)
        return 0;

    long long periodo = 0;
    switch (m.tipoPeriodo) {
    case 1:
        periodo = m.periodo;
        break;
    case 2:
        periodo = 30LL * m.periodo;
        break;
    case 3:
        periodo = 365LL * m.periodo;
        break;
    default:
        break;
    }
    // A schedule without a period accrues nothing (stretching it below
    // would make it accrue a whole instalment per day).
    if (periodo <= 0)
        return 0;
    // Months and years count 30 and 365 days: a whole period elapsed is
    // stretched by one day so that it never accrues more than one coupon.
    if ((m.tipoPeriodo == 2 || m.tipoPeriodo == 3) && giorni >= periodo)
        ++periodo;
    return roundByFormat(m.rataImp * double(giorni) / double(periodo), 3);
}

} // namespace vestra
