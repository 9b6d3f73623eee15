#include "personalisation/Adeguamento.h"

#include <QSqlError>
#include <QSqlQuery>
#include <cmath>

#include "core/CodiciTabelle.h"
#include "personalisation/Limiti.h"
#include "platform/db/Database.h"
#include "platform/util/Format.h"

namespace vestra {

namespace {

double r2(double v)
{
    return roundByFormat(v, 2);
}

// Open bounds of the allocation when a row sets none (Performance type).
constexpr double kSenzaLimite = 99999;
// Lower performance limit that marks a row without performance limits.
constexpr double kSenzaPerformance = -9999;

} // namespace

LimitiRiga ConfrontaLimiti(const OpzioniConfronto& o, const QString& chiave)
{
    return ConfrontaLimiti(o, leggiLimitiPers(o.cliente, chiave));
}

LimitiRiga ConfrontaLimiti(const OpzioniConfronto& o, const std::optional<LimitiPers>& l)
{
    LimitiRiga r;
    double y = 0, v = 0, di = 0, ds = 0;
    if (l) {
        r.trovata = true;
        r.perfMin = l->prfMin;
        r.perfMax = l->prfMax;
        r.alcMin = l->alcMin;
        r.alcMax = l->alcMax;
        y = l->rendim;
        v = l->varian;
        // A deviation of 0 on the row means the general one applies.
        di = l->varInf != 0 ? l->varInf : o.scostVarzInf;
        ds = l->varSup != 0 ? l->varSup : o.scostVarzSup;
        r.adeguaMin = l->adeguaMin;
        r.adeguaMax = l->adeguaMax;
        if (o.conAdeguamento) {
            r.perfMin += r.adeguaMin;
            r.perfMax += r.adeguaMax;
        }
    }
    if (o.rendimentoReale) {
        // Yield and variance over the row's own period instead of a year.
        const double t = (std::abs(o.dataA - o.dataInizio) + 1) / 365.0;
        y *= t;
        v *= std::sqrt(t);
    }
    y = r2(y);
    v = r2(v);
    di = r2(di);
    ds = r2(ds);
    if (o.tipoPerformance) {
        r.limiteMin = r.perfMin;
        r.limiteMax = r.perfMax;
    } else {
        // Each percent of deviation widens its side of the band by a
        // hundredth of the variance.
        r.limiteMin = r2(y - (1 + di / 100) * v);
        r.limiteMax = r2(y + (1 + ds / 100) * v);
    }
    if (o.scostamentoSaldo) {
        r.limiteMin = o.varSaldoMin;
        r.limiteMax = o.varSaldoMax;
    }
    if (o.tipoPerformance && r.alcMin == 0 && r.alcMax == 0) {
        r.alcMin = -kSenzaLimite;
        r.alcMax = kSenzaLimite;
    }
    return r;
}

EsitoAdeguamento CalcolaAdeguamento(int cliente, const QString& chiave, double percentuale, double adeguaMin)
{
    EsitoAdeguamento e;
    e.percentuale = percentuale;
    if (percentuale <= 0)
        return e;
    try {
        const auto l = leggiLimitiPers(cliente, chiave);
        if (!l)
            return e;
        double lo = l->prfMin;
        const double hi = l->prfMax;
        if (lo == 0 && hi == 0)
            lo = kSenzaPerformance;
        if (lo <= kSenzaPerformance)
            return e;
        const double p = r2(percentuale);
        e.percentuale = p;
        // A percentage outside the limits is never a reason to adjust.
        if (p < lo || p > hi)
            return e;
        if (p < adeguaMin) {
            e.adeguaMinRiga = adeguaMin;
            return e;
        }
        // The gain is kept less the loss the row tolerates.
        const double nuovo = lo < 0 ? r2(p + lo) : p;
        int righe = 0;
        if (!db().exec(QStringLiteral("UPDATE PersPortafoglio SET PpAdegua = ? WHERE PpCliente = ? AND PpMandato = ?"),
                       {p, cliente, chiave}, &righe))
            throw ErroreDati(db().lastError());
        if (righe != 1)
            throw ErroreDati(QStringLiteral("PersPortafoglio: riga %1 non aggiornata").arg(chiave));
        e.adeguato = true;
        e.nuovoMinimo = nuovo;
        e.adeguaMinRiga = p;
    } catch (const ErroreDati& x) {
        e = EsitoAdeguamento{};
        e.percentuale = percentuale;
        e.esito = Esito::fallito(QStringLiteral("ERRORE IN AGGIORNAMENTO TABELLA PersPortafoglio"), x.testo());
    }
    return e;
}

QString DescrizioneGruppoPers(const QString& gruppo, bool soloNullo)
{
    // The group row the code names by the code rule, then that row.
    const std::optional<CodiceMemorizzato> riga =
        TrovaCodice({QStringLiteral("TabGruppi"), QStringLiteral("GrpCodice")}, gruppo);
    if (!riga)
        return QStringLiteral(" ");
    QSqlQuery q = db().query(QStringLiteral("SELECT GrpDescrizione FROM TabGruppi WHERE GrpCodice = ?"), {riga->chiave});
    if (!q.isActive())
        throw ErroreDati(db().lastError());
    if (q.next()) {
        const QString t = q.value(0).toString();
        if (soloNullo ? !q.value(0).isNull() : !t.trimmed().isEmpty())
            return t;
    } else if (q.lastError().isValid()) {
        throw ErroreDati(testoErrore(q.lastError()));
    }
    return QStringLiteral(" ");
}

} // namespace vestra
