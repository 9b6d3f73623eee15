// The stepping IRR solver over a flow list.
#include <gtest/gtest.h>

#include <cmath>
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
