#include "services/valuation/Tir.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/util/CpuState.h"
#include "platform/util/Format.h"

namespace vestra {

int segnoArrotondato6(double value)
{
    // Only values near zero can round to zero; skip the formatter elsewhere.
    if (std::fabs(value) >= 0.001)
        return value > 0 ? 1 : -1;
    const double r = roundByFormat(value, 6);
    return r > 0 ? 1 : (r < 0 ? -1 : 0);
}

namespace {

// The flows of one day added together, with what the sums need of the day
// formed once per search: a client has hundreds of flows but far fewer
// distinct days, and the search forms up to 100 sums over them.
struct Giorno {
    double giorno;
    double esponente;   // giorno / 365, the power of a compounded factor
    double importo;     // the day's flows, added in list order
};

std::vector<Giorno> perGiorno(const FlussiTir& f)
{
    const auto& imp = f.importi();
    const auto& gg = f.giorni();
    std::vector<size_t> ordine(imp.size());
    for (size_t i = 0; i < ordine.size(); ++i)
        ordine[i] = i;
    std::stable_sort(ordine.begin(), ordine.end(), [&](size_t a, size_t b) { return gg[a] < gg[b]; });
    std::vector<Giorno> giorni;
    giorni.reserve(ordine.size());
    for (size_t i : ordine) {
        if (!giorni.empty() && giorni.back().giorno == gg[i])
            giorni.back().importo += imp[i];
        else
            giorni.push_back(Giorno{gg[i], gg[i] / 365, imp[i]});
    }
    return giorni;
}

// Discounted sum at rate r. Returns false on an arithmetic failure, which the
// original platform trapped and we must detect by hand. Beyond 365 days the
// factor (1 + r)^(d / 365) is formed as exp(d / 365 * ln(1 + r)): one
// logarithm per sum and one exp per distinct day.
bool sommaScontata(const std::vector<Giorno>& giorni, double r, double& somma)
{
    // The search forms up to 100 sums of one exp per day: start each
    // from a clean vector state (see CpuState.h), whatever ran before.
    clearUpperVectorState();
    somma = 0;
    const double base = 1 + r;
    const double lnBase = base > 0 ? std::log(base) : 0;
    for (const Giorno& x : giorni) {
        const double d = x.giorno;
        double g;
        if (d > 365) {
            const double esponente = x.esponente;
            if (base > 0) {
                g = std::exp(esponente * lnBase);
            } else {
                // A negative base raised to a fractional power has no real
                // value; a zero base gives a zero factor (division by zero).
                if (base < 0 && esponente != std::floor(esponente))
                    return false;
                g = std::pow(base, esponente);
            }
        } else {
            g = 1 + r * d / 365;
        }
        if (g == 0 || !std::isfinite(g))
            return false;
        const double t = x.importo / g;
        if (!std::isfinite(t))
            return false;
        somma += t;
    }
    return std::isfinite(somma);
}

// The search in passes (VarianteTir::passate > 1). The flows of one sign
// only give 0; an arithmetic failure gives 0 with fallito set; otherwise
// the rate of the last sum formed, converged or not.
double tirInPassate(FlussiTir& flussi, int segno, int* evaluations, const VarianteTir& variante, bool* fallito)
{
    auto segnoDi = [&variante](double v) {
        return variante.segnoArrotondato ? segnoArrotondato6(v) : (v > 0 ? 1 : (v < 0 ? -1 : 0));
    };
    if (flussi.giorno(flussi.count()) < 365)
        flussi.setGiorno(1, 0);
    int positivi = 0, negativi = 0;
    for (double importo : flussi.importi()) {
        if (importo >= 0)
            ++positivi;
        else
            ++negativi;
    }
    const std::vector<Giorno> giorni = perGiorno(flussi);

    double base = 0.09;
    double ampiezza = 0.1;
    double F = 1;
    double r = 0;
    int somme = 0;
    for (int passata = 1; std::fabs(F) >= 0.01 && passata <= variante.passate; ++passata) {
        r = segno * ampiezza;
        double r0 = r;
        double passo = 0;
        double precedente = 0;
        int s = 0;
        int tentativi = 0;
        F = 1;
        bool riuscita = false;
        for (int iterazione = 1;; ++iterazione) {
            if (std::fabs(F) < 0.01) {
                riuscita = true;
                break;
            }
            if (iterazione > 100)
                break;
            r = r - passo;
            if (!sommaScontata(giorni, r, F)) {
                if (fallito)
                    *fallito = true;
                return 0;
            }
            if (evaluations)
                *evaluations = ++somme;
            if (positivi == 0 || negativi == 0)
                return 0;
            if (tentativi >= variante.tentativi)
                break;
            if (iterazione == 1) {
                precedente = F;
                s = segnoDi(F);
                passo = s * base;
            } else if (std::fabs(precedente) < std::fabs(F) || s != segnoDi(F)) {
                r = r0;
                if (F == 0 && variante.sommaZeroAzzera)
                    r = 0;
                passo = passo / 3;
                ++tentativi;
            } else {
                precedente = F;
                r0 = r;
                if (variante.segnoSeguito)
                    s = segnoDi(F);
                tentativi = 0;
            }
        }
        if (!riuscita) {
            if (base > 0) {
                base -= 0.01;
            } else {
                ampiezza *= 1.5;
                base = 0.09;
            }
        }
    }
    const double tir = r * 100;
    return std::isfinite(tir) ? tir : 0;
}

} // namespace

double CalcolaTirMandato(FlussiTir& flussi, int segno, int* evaluations, const VarianteTir& variante, bool* fallito)
{
    if (evaluations)
        *evaluations = 0;
    if (fallito)
        *fallito = false;
    auto segnoDi = [&variante](double v) {
        return variante.segnoArrotondato ? segnoArrotondato6(v) : (v > 0 ? 1 : (v < 0 ? -1 : 0));
    };
    if (flussi.empty())
        return 0;
    if (variante.passate > 1)
        return tirInPassate(flussi, segno, evaluations, variante, fallito);

    double r = segno * 0.1;
    double r0 = r;
    double passo = 0;
    double precedente = 0;
    double F = 1;
    int s = 0;
    int iterazioni = 0;

    if (flussi.giorno(flussi.count()) < 365)
        flussi.setGiorno(1, 0);

    // What does not depend on the rate is formed once: the signs of the
    // flows and the flows gathered by day.
    int positivi = 0, negativi = 0;
    for (double importo : flussi.importi()) {
        if (importo >= 0)
            ++positivi;
        else
            ++negativi;
    }
    const std::vector<Giorno> giorni = perGiorno(flussi);

    for (;;) {
        if (std::fabs(F) < 0.01)
            break;
        if (++iterazioni > 100)
            break;
        r = r - passo;
        if (!sommaScontata(giorni, r, F)) {
            if (fallito)
                *fallito = true;
            return 0;
        }
        if (evaluations)
            *evaluations = iterazioni;
        if (positivi == 0 || negativi == 0)
            return 0;
        if (iterazioni == 1) {
            precedente = F;
            s = segnoDi(F);
            passo = s * 0.09;
        } else if (std::fabs(precedente) < std::fabs(F) || s != segnoDi(F)) {
            r = r0;
            if (F == 0 && variante.sommaZeroAzzera)
                r = 0;
            passo = passo / 3;
        } else {
            precedente = F;
            r0 = r;
            if (variante.segnoSeguito)
                s = segnoDi(F);
        }
    }
    const double tir = r * 100;
    return std::isfinite(tir) ? tir : 0;
}

} // namespace vestra
