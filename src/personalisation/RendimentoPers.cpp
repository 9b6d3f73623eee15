#include "personalisation/RendimentoPers.h"

#include <cmath>

namespace vestra {

namespace {

int segnoDi(double v)
{
    return v > 0 ? 1 : (v < 0 ? -1 : 0);
}

// Discounted sum at rate r; false when it cannot be formed.
bool somma(const FlussiTir& f, double r, double& F, int& positivi, int& negativi)
{
    F = 0;
    positivi = negativi = 0;
    const double base = 1 + r;
    for (int i = 1; i <= f.count(); ++i) {
        const double a = f.importo(i);
        const double d = f.giorno(i);
        double g;
        if (d > 365) {
            const double esponente = d / 365;
            if (base < 0 && esponente != std::floor(esponente))
                return false;
            g = std::pow(base, esponente);
        } else {
            g = 1 + r * d / 365;
        }
        if (g == 0 || !std::isfinite(g))
            return false;
        const double t = a / g;
        if (!std::isfinite(t))
            return false;
        F += t;
        if (a >= 0)
            ++positivi;
        else
            ++negativi;
    }
    return std::isfinite(F);
}

} // namespace

RendimentoPers CalcolaTirPersonalizzazione(FlussiTir& flussi, int segno, const QString& etichetta)
{
    RendimentoPers out;
    const int n = flussi.count();
    if (n == 0)
        return out;
    double r = segno * 0.1;
    double r0 = r;
    double passo = 0;
    double precedente = 0;
    int s = 0;
    int iterazioni = 0;
    double F = 1;

    if (flussi.giorno(n) < 365)
        flussi.setGiorno(1, 0);

    while (std::fabs(F) >= 0.01) {
        if (++iterazioni > 100)
            break;
        r -= passo;
        int positivi = 0, negativi = 0;
        if (!somma(flussi, r, F, positivi, negativi)) {
            if (etichetta == kEtichettaSilenziosa)
                return out;
            out.tir = 100;
            out.messaggio = QStringLiteral("MANDATO ") + etichetta + QStringLiteral(": OLTRE IL 100%");
            return out;
        }
        if (positivi == 0 || negativi == 0)
            return out;
        if (iterazioni == 1) {
            precedente = F;
            s = segnoDi(F);
            passo = s * 0.09;
        } else if (std::fabs(precedente) >= std::fabs(F) && segnoDi(F) == s) {
            precedente = F;
            r0 = r;
        } else {
            r = r0;
            passo /= 3;
        }
    }
    out.tir = r * 100;
    return out;
}

} // namespace vestra
