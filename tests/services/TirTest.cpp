// The stepping IRR solver over a flow list.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <random>
#include <vector>

#include "services/valuation/Tir.h"

using namespace vestra;

namespace {

struct Flusso { double importo, giorno; };

struct CasoTir {
    const char* nome;
    std::vector<Flusso> flussi;
    int segno;
    double atteso;      // percent, to 4 decimals
    int valutazioni;    // -1: not checked
};

class TirCasi : public ::testing::TestWithParam<CasoTir> {};

TEST_P(TirCasi, RateAndEvaluations)
{
    const CasoTir& c = GetParam();
    FlussiTir f;
    for (const auto& x : c.flussi)
        f.add(x.importo, x.giorno);
    int n = 0;
    const double tir = CalcolaTirMandato(f, c.segno, &n);
    EXPECT_NEAR(tir, c.atteso, 0.00005) << c.nome;
    if (c.valutazioni >= 0) {
        EXPECT_EQ(n, c.valutazioni) << c.nome;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Solver, TirCasi,
    ::testing::Values(
        // Last day 366: nothing moves to day 0; day 1 simple, day 366 compound.
        CasoTir{"compound", {{1000, 1}, {-1100, 366}}, 1, 10.0014, 10},
        // Last day below 365: flow 1 moves to day 0.
        CasoTir{"simple", {{1000, 1}, {-1050, 183}}, 1, 9.9753, 11},
        // A rejected step that lands within 0.01 ends the search on r0.
        CasoTir{"negative", {{1000, 1}, {-900, 366}}, -1, -10.0000, 10},
        // Day exactly 365: flow 1 keeps day 1, day 365 discounted simply.
        CasoTir{"day365", {{1000, 1}, {-1100, 365}}, 1, 10.0302, 13},
        // Seed 0 starts at 0 % and still converges.
        CasoTir{"seed0", {{1000, 1}, {-1100, 366}}, 0, 10.0014, 12},
        CasoTir{"allPositive", {{1000, 1}, {500, 200}}, 1, 0, 1},
        CasoTir{"allNegative", {{-1000, 1}, {-500, 400}}, 1, 0, 1},
        // Zero counts as positive: with only zeros and positives there is no rate.
        CasoTir{"zeroIsPositive", {{0, 1}, {100, 400}}, 1, 0, 1},
        CasoTir{"empty", {}, 1, 0, 0},
        // A loss so large that the stepping drives the rate below -100 % while
        // a flow lies beyond day 365: fractional power of a negative base.
        CasoTir{"belowMinus100", {{1000, 1}, {-10, 366}}, 1, 0, 13},
        // A discounted sum that overflows to infinity is a failure, not a rate.
        CasoTir{"overflow", {{1.5e308, 1}, {1.5e308, 2}, {-1, 400}}, 1, 0, -1}),
    [](const ::testing::TestParamInfo<CasoTir>& i) { return std::string(i.param.nome); });

TEST(Tir, FirstFlowMovesToDayZeroOnlyForShortLists)
{
    FlussiTir breve;
    breve.add(1000, 1);
    breve.add(-1050, 183);
    CalcolaTirMandato(breve, 1);
    EXPECT_EQ(breve.giorno(1), 0);

    FlussiTir lungo;
    lungo.add(1000, 1);
    lungo.add(-1100, 365);
    CalcolaTirMandato(lungo, 1);
    EXPECT_EQ(lungo.giorno(1), 1);
}

TEST(Tir, UnconvergedSearchStopsAfterHundredEvaluations)
{
    // Amounts so large that the discounted sum cannot come within 0.01 of
    // zero in double precision: the search runs to the cap and returns the
    // rate it has, the same one the converging smaller case finds.
    auto tasso = [](double a, int* n) {
        FlussiTir f;
        f.add(a, 1);
        f.add(-a * 1.1, 800);
        return CalcolaTirMandato(f, 1, n);
    };
    int nGrande = 0, nPiccolo = 0;
    const double grande = tasso(1e15, &nGrande);
    const double piccolo = tasso(1e13, &nPiccolo);
    EXPECT_EQ(nGrande, 100);
    EXPECT_LT(nPiccolo, 100);
    EXPECT_NEAR(grande, piccolo, 1e-6);
    EXPECT_NEAR(grande, 4.4503, 0.0001);
}

// The search as it stands, with every discount formed directly (one exp
// per day and sum): the solver may form its sums another way, but must
// take the same steps, count the same sums and give the same rate.
double tirDiretto(const FlussiTir& flussi, int segno, int& valutazioni, bool& fallito)
{
    valutazioni = 0;
    fallito = false;
    if (flussi.empty())
        return 0;
    std::vector<double> gg = flussi.giorni();
    const std::vector<double>& imp = flussi.importi();
    if (gg.back() < 365)
        gg.front() = 0;
    std::vector<size_t> ordine(gg.size());
    for (size_t i = 0; i < ordine.size(); ++i)
        ordine[i] = i;
    std::stable_sort(ordine.begin(), ordine.end(), [&](size_t a, size_t b) { return gg[a] < gg[b]; });
    std::vector<std::pair<double, double>> giorni;   // day, amount
    for (size_t i : ordine) {
        if (!giorni.empty() && giorni.back().first == gg[i])
            giorni.back().second += imp[i];
        else
            giorni.emplace_back(gg[i], imp[i]);
    }
    const bool unSegno = std::all_of(imp.begin(), imp.end(), [](double x) { return x >= 0; })
                         || std::all_of(imp.begin(), imp.end(), [](double x) { return x < 0; });
    auto somma = [&](double r, double& F) {
        F = 0;
        const double base = 1 + r;
        const double ln = base > 0 ? std::log(base) : 0;
        for (const auto& [d, a] : giorni) {
            double g;
            if (d > 365) {
                const double e = d / 365;
                if (base > 0)
                    g = std::exp(e * ln);
                else if (base < 0 && e != std::floor(e))
                    return false;
                else
                    g = std::pow(base, e);
            } else {
                g = 1 + r * d / 365;
            }
            if (g == 0 || !std::isfinite(g) || !std::isfinite(a / g))
                return false;
            F += a / g;
        }
        return std::isfinite(F);
    };
    double r = segno * 0.1, r0 = r, passo = 0, precedente = 0, F = 1;
    int s = 0;
    for (int i = 1; std::fabs(F) >= 0.01 && i <= 100; ++i) {
        r = r - passo;
        if (!somma(r, F)) {
            fallito = true;
            return 0;
        }
        valutazioni = i;
        if (unSegno)
            return 0;
        if (i == 1) {
            precedente = F;
            s = segnoArrotondato6(F);
            passo = s * 0.09;
        } else if (std::fabs(precedente) < std::fabs(F) || s != segnoArrotondato6(F)) {
            r = r0;
            if (F == 0)
                r = 0;
            passo = passo / 3;
        } else {
            precedente = F;
            r0 = r;
            s = segnoArrotondato6(F);
        }
    }
    return std::isfinite(r * 100) ? r * 100 : 0;
}

// Flow lists as a client's valuation leaves them: mandates with their own
// origin, whole days, deposits and withdrawals, a closing balance, over up
// to forty years; growth from a heavy loss to a strong gain. Long lists
// with thousands of distinct days are where the sums are formed the fast
// way; the last cases drive the rate towards -100 % over a century, where
// the discounts leave the double range and the sums fall back.
TEST(Tir, ManyDaysGiveTheSameStepsAsDirectSums)
{
    std::mt19937 rng(20261214);
    std::uniform_real_distribution<double> unoSu(0, 1);
    std::vector<FlussiTir> casi;
    for (int caso = 0; caso < 120; ++caso) {
        FlussiTir f;
        const int mandati = 1 + int(unoSu(rng) * 40);
        const int anni = 1 + int(unoSu(rng) * 40);
        const double crescita = -0.6 + unoSu(rng) * 1.4;   // yearly
        for (int m = 0; m < mandati; ++m) {
            const int fine = 1 + int(unoSu(rng) * anni * 365);
            const int movimenti = 1 + int(unoSu(rng) * 200);
            double saldo = 0;
            int giorno = 1;
            for (int k = 0; k < movimenti && giorno <= fine; ++k) {
                const double importo = std::round((unoSu(rng) < 0.8 ? 1 : -0.5) * unoSu(rng) * 10000) / 100;
                f.add(importo, giorno);
                saldo += importo;
                giorno += 1 + int(unoSu(rng) * 60);
            }
            f.add(-std::max(0.0, saldo) * std::pow(1 + crescita, fine / 365.0), fine);
        }
        casi.push_back(std::move(f));
    }
    for (double resto : {1e-3, 1e-9}) {
        FlussiTir f;
        for (int g = 1; g < 3000; g += 3)
            f.add(100, g);
        f.add(-resto, 40000);
        casi.push_back(std::move(f));
    }
    for (size_t i = 0; i < casi.size(); ++i) {
        for (int segno : {1, -1}) {
            FlussiTir a = casi[i];
            int n = 0, nAtteso = 0;
            bool fallito = false, fallitoAtteso = false;
            const double atteso = tirDiretto(casi[i], segno, nAtteso, fallitoAtteso);
            const double tir = CalcolaTirMandato(a, segno, &n, {}, &fallito);
            EXPECT_EQ(tir, atteso) << "case " << i << " sign " << segno << std::setprecision(17) << ": " << tir
                                   << " against " << atteso;
            EXPECT_EQ(n, nAtteso) << "case " << i << " sign " << segno;
            EXPECT_EQ(fallito, fallitoAtteso) << "case " << i << " sign " << segno;
        }
    }
}

TEST(Tir, TruncateDropsFlowsOfAMandateLeftOut)
{
    FlussiTir f;
    f.add(100, 1);
    f.add(-110, 400);
    const int n = f.count();
    f.add(50, 1);
    f.add(-10, 30);
    f.truncate(n);
    ASSERT_EQ(f.count(), 2);
    EXPECT_EQ(f.importo(2), -110);
}

} // namespace
