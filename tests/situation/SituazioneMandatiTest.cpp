// The situation's valuation of a work copy: the figures of each mandate,
// which mandates are written, the coupon rows, the failures, and the rate
// search in passes.
#include <gtest/gtest.h>

#include <cmath>

#include "services/valuation/Tir.h"
#include "situation/SituazioneFixture.h"

using namespace vestra;
using vestra::test::d;
using vestra::test::Situazione;

namespace {

// ---- Rate search in passes ----------------------------------------------

struct CasoTir {
    // A payment is positive, a withdrawal or the closing value negative, and days count from 1.
    // The expected rate is a percentage, and "fallito" tells a failed search from a rate that is
    // really 0.
    const char* nome;
    std::vector<std::pair<double, double>> flussi;   // amount, day
    int segno;
    double atteso;
    bool fallito;
};

class TirPassate : public ::testing::TestWithParam<CasoTir> {};

TEST_P(TirPassate, RateOfTheSearch)
{
    const CasoTir& c = GetParam();
    FlussiTir f;
    for (const auto& [importo, giorno] : c.flussi)
        f.add(importo, giorno);
    VarianteTir v;
    // The same 50 passes of 10 attempts that the fixture sets for the whole valuation.
    v.passate = 50;
    v.tentativi = 10;
    bool fallito = false;
    const double tir = CalcolaTirMandato(f, c.segno, nullptr, v, &fallito);
    EXPECT_EQ(fallito, c.fallito);
    // Rates are stated to two decimals, so half of the last one is the tolerance.
    EXPECT_NEAR(tir, c.atteso, 0.005) << c.nome;
}

// Over 365 days 1000 becoming 1100 gives 10 %. Under a year the rate is simple: 5 % x 365 / 180 =
// 10.14. A start sign of zero, flows of one sign and a zero sum give 0 without failing. When the
// root is out of reach the search ends at -50.625, still without failure, and only a rate below
// -100 % reports one.
INSTANTIATE_TEST_SUITE_P(
    Casi, TirPassate,
    ::testing::Values(
        CasoTir{"compound over a year", {{1000, 1}, {-1100, 366}}, 1, 10.00, false},
        CasoTir{"simple under a year", {{1000, 1}, {-1050, 180}}, 1, 10.14, false},
        CasoTir{"start sign zero", {{1000, 1}, {-1000, 366}}, 0, 0, false},
        CasoTir{"one sign only", {{1000, 1}, {500, 30}}, 1, 0, false},
        CasoTir{"root out of reach", {{1000, 1}, {-1, 30}}, -1, -50.625, false},
        CasoTir{"sum exactly zero", {{1000, 1}, {-1000, 200}}, 1, 0, false},
        CasoTir{"rate below -100%", {{1000, 1}, {-1, 400}}, -1, 0, true}),
    [](const auto& caso) {
        // Test names may hold only letters, digits and underscores, so "rate below -100%" becomes
        // "rate_below__100_". The cast is needed because isalnum is undefined for negative char
        // values.
        std::string n = caso.param.nome;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return n;
    });

TEST(TirPassateSingola, TheSinglePassSearchIsUnchanged)
{
    // The client valuation's search stops after one pass of 100 sums.
    FlussiTir a;
    a.add(1000, 1);
    a.add(-1, 30);
    // Both searches get the same flows, those of the "root out of reach" case, which keep a search
    // busy until its limit.
    FlussiTir b = a;
    int somme = 0;
    CalcolaTirMandato(a, -1, &somme);
    EXPECT_LE(somme, 100);
    VarianteTir v;
    v.passate = 50;
    int sommePassate = 0;
    CalcolaTirMandato(b, -1, &sommePassate, v);
    // More than 100 sums can only mean that the search went on beyond the first pass.
    EXPECT_GT(sommePassate, 100);
}

// ---- Figures of each mandate --------------------------------------------

class Figure : public Situazione
{
public:
    // Each mandate covers one kind of case: M1 an opening balance with payment, withdrawal,
    // amount-only movement and coupon, M2 a foreign currency, M3 a unit value of 1, M4 the lira
    // and M5 a switch in and out. The figures expected below are worked out from these rows, so
    // changing one row changes several tests.
    void SetUp() override
    {
        Situazione::SetUp();
        prodotto("P1");
        indice("P1", d(1, 1), 9.0);
        indice("P1", d(31, 12), 10.0);
        prodotto("PU", "USD");
        indice("PU", d(31, 12), 20.0);
        cambio("USD", d(31, 12), 2.0);
        prodotto("PE1", "EUR", 1);
        prodotto("PL", "LIT");
        indice("PL", d(31, 12), 1.0);
        for (const char* m : {"M1", "M5"})
            mandato(m, "P1");
        mandato("M2", "PU");
        mandato("M3", "PE1");
        mandato("M4", "PL");
        lavoro("M1", "SI+", d(1, 1), 1000, 100, 0, 0, "S");
        lavoro("M1", "VER", d(1, 2), 2000, 200, 20, 5);
        lavoro("M1", "PRE", d(1, 6), 500, 50, 10);
        lavoro("M1", "PM+", d(1, 7), 30, 0, 3);
        lavoro("M1", "CEV", d(1, 8), 40);
        lavoro("M2", "VER", d(1, 3), 1000, 100);
        lavoro("M2", "PM+", d(1, 4), 10);
        lavoro("M3", "SI+", d(1, 1), 300, 5, 0, 0, "S");
        lavoro("M3", "VER", d(1, 4), 700, 700);
        lavoro("M4", "VER", d(1, 5), 100, 7);
        lavoro("M5", "SWI", d(1, 2), 100, 10, 1);
        lavoro("M5", "SWU", d(1, 9), 40, 4);
    }
};

struct CasoCampo {
    const char* mandato;
    const char* campo;
    double netto, lordo;
};

class CampiFinti : public Figure, public ::testing::WithParamInterface<CasoCampo> {};

TEST_P(CampiFinti, BothViews)
{
    const CasoCampo& c = GetParam();
    // The second pass values the same work copy again in the gross view, so the rows written by
    // the first pass must be replaced and not added to.
    for (bool netto : {true, false}) {
        contesto.valutazione.netto = netto;
        const RisultatoSituazione r = calcola();
        ASSERT_TRUE(r.calcolata) << testi(r).join(" | ").toStdString();
        const auto f = finti();
        ASSERT_TRUE(f.contains(c.mandato));
        EXPECT_NEAR(f[c.mandato][c.campo].toDouble(), netto ? c.netto : c.lordo, 1e-9)
            << c.mandato << " " << c.campo << (netto ? " net" : " gross");
    }
}

// M1 net: units 100 + 200 - 50 = 250, effective investment 1000 + 1935 - 500 = 2435, average cost
// 2435 / 250 = 9.74, balance 250 x 10 + 27 = 2527. Gross: 1000 + 1960 - 490 = 2470, then 9.88 and
// 2530. The payments are 1960 and not 2000 because the coupon of 40 is taken off them. M2's
// balance is 100 x 20 / 2 + 10 / 2 = 1005.
INSTANTIATE_TEST_SUITE_P(
    Fixture, CampiFinti,
    ::testing::Values(
        CasoCampo{"M1", "FinSaldoI", 1000, 1000}, CasoCampo{"M1", "FinVLordo", 1960, 1960},
        CasoCampo{"M1", "FinVNetto", 1935, 1935}, CasoCampo{"M1", "FinPLordo", 500, 500},
        CasoCampo{"M1", "FinPNetto", 490, 490}, CasoCampo{"M1", "FinTLordP", 1000, 1000},
        CasoCampo{"M1", "FinTNettP", 1000, 1000}, CasoCampo{"M1", "FinEffett", 2435, 2470},
        CasoCampo{"M1", "FinQuote", 250, 250}, CasoCampo{"M1", "FinRNetto", 27, 30},
        CasoCampo{"M1", "FinSaldo", 2527, 2530}, CasoCampo{"M1", "FinIndice", 9.74, 9.88},
        CasoCampo{"M1", "FinCedole", -40, -40},
        // USD at rate 2: balance and amount-only sum converted, units not.
        CasoCampo{"M2", "FinQuote", 100, 100}, CasoCampo{"M2", "FinRNetto", 5, 5},
        CasoCampo{"M2", "FinSaldo", 1005, 1005}, CasoCampo{"M2", "FinIndice", 20, 20},
        // Unit value 1: the opening row's units become its amount, the
        // balance is the effective investment, the average cost 1.
        CasoCampo{"M3", "FinQuote", 1000, 1000}, CasoCampo{"M3", "FinSaldo", 1000, 1000},
        CasoCampo{"M3", "FinIndice", 1, 1}, CasoCampo{"M3", "FinSaldoI", 300, 300},
        // Lira: the amount is the units.
        CasoCampo{"M4", "FinQuote", 100, 100},
        CasoCampo{"M5", "FinTLordP", 100, 100}, CasoCampo{"M5", "FinTNettP", 99, 99},
        CasoCampo{"M5", "FinTLordN", -40, -40}, CasoCampo{"M5", "FinTNettN", -40, -40}));

TEST_F(Figure, TextsTotalsAndRateOfAMandate)
{
    for (bool netto : {true, false}) {
        contesto.valutazione.netto = netto;
        const RisultatoSituazione r = calcola();
        ASSERT_TRUE(r.calcolata);
        const auto f = finti();
        EXPECT_EQ(f["M1"]["FinProdottoCod"].toString(), "P1");
        EXPECT_EQ(f["M1"]["FinCategoria"].toString(), "AZI");
        EXPECT_EQ(f["M1"]["FinBuoniCattivi"].toString(), "1");
        EXPECT_EQ(f["M2"]["FinMoneta"].toString(), "USD");
        EXPECT_EQ(f["M1"]["FinGruppo"].toString(), " ");
        // The total is compared with the sum of the rows written, so it has to agree with the
        // table whatever the view.
        double saldi = 0;
        for (const auto& m : f)
            saldi += m["FinSaldo"].toDouble();
        EXPECT_NEAR(r.saldoClassi, saldi, 1e-9);
        // The opening rows of M1 and M3, 1000 + 300. The switch totals below come from M5 alone:
        // 100 - 40 = 60 gross and 99 - 40 = 59 net.
        EXPECT_NEAR(r.saldoInizialeClassi, 1300, 1e-9);
        EXPECT_NEAR(r.cedoleTotali, -40, 1e-9);
        EXPECT_NEAR(r.switchLordo, 60, 1e-9);
        EXPECT_NEAR(r.switchNetto, 59, 1e-9);

        // The mandate's rate is the search over its own flows, by view,
        // closed by the balance at the end.
        const int o = d(1, 1);
        FlussiTir atteso;
        atteso.add(1000, 1);
        // Net of 20 and 5 of fees the payment of 2000 counts 1975, and the withdrawal of 500
        // counts 490 after its 10. The day is relative to the period's start, so 1 February is day
        // 32. The amount-only movement and the coupon are not flows.
        atteso.add(netto ? 1975 : 2000, d(1, 2) - o + 1);
        atteso.add(netto ? -490 : -500, d(1, 6) - o + 1);
        atteso.add(netto ? -2527 : -2530, d(31, 12) - o + 1);
        VarianteTir v;
        v.passate = 50;
        EXPECT_NEAR(f["M1"]["FinRlordo"].toDouble(), CalcolaTirMandato(atteso, 1, nullptr, v), 1e-9);
        // Two searches that both gave 0 would agree as well, so a rate other than 0 is required.
        EXPECT_NE(f["M1"]["FinRlordo"].toDouble(), 0);
    }
}

TEST_F(Figure, HooksSeeEveryMovementAndEveryKeptMandate)
{
    QStringList movimenti, tenuti;
    GanciValutazione g;
    g.movimento = [&](const MovimentoLavoro& m) {
        movimenti << QStringLiteral("%1 %2 %3").arg(m.mandato, m.causale).arg(m.importo);
    };
    g.mandatoTenuto = [&](const MandatoValutato& m) { tenuti << m.mandato; };
    const RisultatoSituazione r = CalcolaSituazioneMandati(contesto, ratei, &g);
    ASSERT_TRUE(r.calcolata);
    // The hook must run once for each row that the valuation counts.
    EXPECT_EQ(movimenti.size(), r.righe);
    EXPECT_EQ(movimenti.mid(0, 5), (QStringList{"M1 SI+ 1000", "M1 VER 2000", "M1 PRE 500", "M1 PM+ 30", "M1 CEV 40"}));
    // Sorted first, because this test asks which mandates are kept and not in what order they
    // come.
    tenuti.sort();
    EXPECT_EQ(tenuti, (QStringList{"M1", "M2", "M3", "M4", "M5"}));
}

TEST_F(Figure, RowsComeByGroupCategoryAndMandate)
{
    // The two group columns are filled in opposite order: P1 comes last by Gruppo (B after A) but
    // first by Gruppo2 (Y before Z). The change of order therefore shows which column was used.
    run("UPDATE TabProdotti SET Gruppo = 'B' WHERE Codice = 'P1'");
    run("UPDATE TabProdotti SET Gruppo = 'A' WHERE Codice <> 'P1'");
    run("UPDATE TabProdotti SET Gruppo2 = 'Z' WHERE Codice <> 'P1'");
    run("UPDATE TabProdotti SET Gruppo2 = 'Y' WHERE Codice = 'P1'");
    const RisultatoSituazione r = calcola();
    QStringList ordine;
    for (const auto& m : r.mandati)
        ordine << m.mandato;
    EXPECT_EQ(ordine, (QStringList{"M2", "M3", "M4", "M1", "M5"}));
    // With 1 the grouping takes Gruppo2, and the group carried by each row must change with it, as
    // in "M1Y".
    contesto.valutazione.mandati.raggruppamento = 1;
    const RisultatoSituazione r2 = calcola();
    ordine.clear();
    for (const auto& m : r2.mandati)
        ordine << m.mandato + m.gruppo;
    EXPECT_EQ(ordine, (QStringList{"M1Y", "M5Y", "M2Z", "M3Z", "M4Z"}));
}

// ---- Which mandates are written ------------------------------------------

struct CasoScrittura {
    const char* nome;
    // A plain function pointer, so the lambdas capture nothing and reach the fixture only through
    // their argument. "saldo" is compared only when the mandate is expected to be written.
    void (*prepara)(Situazione&);
    bool scritto;
    double saldo;
};

class Scrittura : public Situazione, public ::testing::WithParamInterface<CasoScrittura> {};

TEST_P(Scrittura, WriteRule)
{
    prodotto("P1");
    indice("P1", d(1, 1, 2023), 10.0);
    prodotto("PQ");
    indice("PQ", d(1, 1, 2023), 10.0);
    // PQ is the listed product and P1 the ordinary one. Both are worth 10 a unit, so the cases
    // differ only by the rules for listed products.
    contesto.valutazione.mandati.quotati = QStringLiteral("PQ|");
    // Runs after the products exist and before the valuation, so a case can add mandates and
    // movements and change options.
    GetParam().prepara(*this);
    const RisultatoSituazione r = calcola();
    ASSERT_FALSE(r.errore) << testi(r).join(" | ").toStdString();
    const auto f = finti();
    EXPECT_EQ(f.contains("MX"), GetParam().scritto);
    if (GetParam().scritto) {
        EXPECT_NEAR(f["MX"]["FinSaldo"].toDouble(), GetParam().saldo, 1e-9);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Casi, Scrittura,
    ::testing::Values(
        CasoScrittura{"BalanceZeroDropped", [](Situazione& s) {
            s.mandato("MX", "P1");
            s.lavoro("MX", "VER", d(1, 2), 100, 10);
            s.lavoro("MX", "PRE", d(1, 3), 100, 10);
        }, false, 0},
        CasoScrittura{"BalanceZeroWithClosedShown", [](Situazione& s) {
            s.contesto.valutazione.mandati.mostraChiusi = true;
            s.mandato("MX", "P1");
            s.lavoro("MX", "VER", d(1, 2), 100, 10);
            s.lavoro("MX", "PRE", d(1, 3), 100, 10);
        }, true, 0},
        CasoScrittura{"ClosedBeforeLastOnTheStart", [](Situazione& s) {
            // The last movement falls on the first day of the period, 1 January, and the mandate
            // is dropped. In the next case the withdrawal is a day later, and that alone is enough
            // to keep it.
            s.contesto.valutazione.mandati.mostraChiusi = true;
            s.contesto.valutazione.mandati.chiusiPrima = 1;
            s.mandato("MX", "P1");
            s.lavoro("MX", "VER", d(1, 12, 2023), 100, 10);
            s.lavoro("MX", "PRE", d(1, 1), 100, 10);
        }, false, 0},
        CasoScrittura{"ClosedBeforeLastADayLater", [](Situazione& s) {
            s.contesto.valutazione.mandati.mostraChiusi = true;
            s.contesto.valutazione.mandati.chiusiPrima = 1;
            s.mandato("MX", "P1");
            s.lavoro("MX", "VER", d(1, 12, 2023), 100, 10);
            s.lavoro("MX", "PRE", d(2, 1), 100, 10);
        }, true, 0},
        CasoScrittura{"MandateClosedStillHoldingIsValued", [](Situazione& s) {
            // The closed mark does not exclude a mandate by itself: 10 units at 10 are still held,
            // so it is written with a balance of 100.
            s.mandato("MX", "P1");
            s.run("UPDATE Mandati SET ManChiuso = 'S' WHERE ManMandato = 'MX'");
            s.lavoro("MX", "VER", d(1, 2), 100, 10);
        }, true, 100},
        CasoScrittura{"MandateClosedHoldingNothingDropped", [](Situazione& s) {
            s.mandato("MX", "P1");
            s.run("UPDATE Mandati SET ManChiuso = 'S' WHERE ManMandato = 'MX'");
            s.lavoro("MX", "VER", d(1, 2), 100, 10);
            s.lavoro("MX", "PRE", d(1, 3), 100, 10);
        }, false, 0},
        CasoScrittura{"ListedLiquidatedAtTinyBalance", [](Situazione& s) {
            // What remains is 10 - 9.9996 = 0.0004 units, worth 0.004, which counts as zero for a
            // listed product that was liquidated. With closed mandates shown, the next case writes
            // the same mandate at exactly 0.
            s.mandato("MX", "PQ");
            s.lavoro("MX", "VER", d(1, 2), 100, 10);
            s.lavoro("MX", "LIQ", d(1, 3), 99.996, 9.9996);
        }, false, 0},
        CasoScrittura{"ListedLiquidatedShownAtZero", [](Situazione& s) {
            s.contesto.valutazione.mandati.mostraChiusi = true;
            s.mandato("MX", "PQ");
            s.lavoro("MX", "VER", d(1, 2), 100, 10);
            s.lavoro("MX", "LIQ", d(1, 3), 99.996, 9.9996);
        }, true, 0},
        CasoScrittura{"ListedOpenAtZeroForced", [](Situazione& s) {
            // Emptied by an ordinary withdrawal and not by a liquidation, a listed product is
            // written at zero even though closed mandates are not shown. The two cases after this
            // one switch that off, by the chiusiSe0 option and by the mandate's closed mark.
            s.mandato("MX", "PQ");
            s.lavoro("MX", "VER", d(1, 2), 100, 10);
            s.lavoro("MX", "PRE", d(1, 3), 100, 10);
        }, true, 0},
        CasoScrittura{"ListedOpenAtZeroNotForcedWithChiusiSe0", [](Situazione& s) {
            s.contesto.valutazione.mandati.chiusiSe0 = 1;
            s.mandato("MX", "PQ");
            s.lavoro("MX", "VER", d(1, 2), 100, 10);
            s.lavoro("MX", "PRE", d(1, 3), 100, 10);
        }, false, 0},
        CasoScrittura{"ListedClosedMandateAtZeroNotForced", [](Situazione& s) {
            s.mandato("MX", "PQ");
            s.run("UPDATE Mandati SET ManChiuso = 'S' WHERE ManMandato = 'MX'");
            s.lavoro("MX", "VER", d(1, 2), 100, 10);
            s.lavoro("MX", "PRE", d(1, 3), 100, 10);
        }, false, 0}),
    [](const auto& caso) { return std::string(caso.param.nome); });

struct CasoCosto {
    const char* nome;
    double quote;
    double costo;
};

class CostoMedio : public Situazione, public ::testing::WithParamInterface<CasoCosto> {};

TEST_P(CostoMedio, FromTheUnitsHeld)
{
    // Paid in 100, withdrawn 20 without units: effective investment 80.
    prodotto("P1");
    // The unit value is fixed, so only the number of units changes from case to case.
    indice("P1", d(1, 1, 2023), 10.0);
    mandato("MX", "P1");
    lavoro("MX", "VER", d(1, 2), 100, GetParam().quote);
    lavoro("MX", "PRE", d(1, 3), 20, 0);
    calcola();
    EXPECT_NEAR(finti()["MX"]["FinIndice"].toDouble(), GetParam().costo, 1e-9);
}

// With exactly 0.1 units the average cost is 0. Just above, it is the effective investment over
// the units, 80 / 0.1001, about 799.2. Below, it comes from the 100 paid in, 100 / 0.09, about
// 1111.1.
INSTANTIATE_TEST_SUITE_P(Casi, CostoMedio,
                         ::testing::Values(CasoCosto{"AtOneTenth", 0.1, 0}, CasoCosto{"AboveOneTenth", 0.1001, 80 / 0.1001},
                                           CasoCosto{"BelowOneTenth", 0.09, 100 / 0.09}),
                         [](const auto& caso) { return std::string(caso.param.nome); });

TEST_F(Situazione, MovementsWithoutSignOrOfKindRChangeNothingButTheOrigin)
{
    prodotto("P1");
    indice("P1", d(1, 1, 2023), 10.0);
    mandato("MX", "P1");
    // Three movements that must leave the figures alone come first: one with the sign N, one of
    // kind R and a coupon with a plus sign. Only the payment counts, so 10 units and 100 remain,
    // not 67 units.
    lavoro("MX", "NUL", d(1, 2), 500, 50);
    lavoro("MX", "REI", d(1, 3), 70, 7);
    lavoro("MX", "CEP", d(1, 4), 30);
    lavoro("MX", "VER", d(1, 5), 100, 10);
    calcola();
    const auto f = finti();
    EXPECT_NEAR(f["MX"]["FinQuote"].toDouble(), 10, 1e-9);
    EXPECT_NEAR(f["MX"]["FinVLordo"].toDouble(), 100, 1e-9);
    EXPECT_NEAR(f["MX"]["FinCedole"].toDouble(), 0, 1e-9);
}

TEST_F(Situazione, PlusMinusRuleMovesTheFirstCoveredDayBack)
{
    prodotto("P1");
    indice("P1", d(1, 1, 2023), 10.0);
    mandato("MX", "P1");
    lavoro("MX", "PM+", d(1, 6, 2023), 5);
    lavoro("MX", "VER", d(1, 9, 2023), 100, 10);
    // With the rule on, the first covered day is that of the payment, 1 September 2023, although
    // the amount-only movement of June is earlier. With it off, the start of the period stays.
    contesto.valutazione.mandati.plusMinusUnica = true;
    EXPECT_EQ(calcola().dataInizioCoperta, d(1, 9, 2023));
    contesto.valutazione.mandati.plusMinusUnica = false;
    EXPECT_EQ(calcola().dataInizioCoperta, d(1, 1));
}

// ---- Notices and failures ------------------------------------------------

TEST_F(Situazione, ZeroUnitValueIsWrittenWithAWarning)
{
    // A unit value that rounds to 0 as amounts do.
    prodotto("P0");
    indice("P0", d(1, 1, 2023), 0.001);
    mandato("MX", "P0");
    lavoro("MX", "VER", d(1, 2), 100, 10);
    // At a unit value of 0 the balance is 0 too, and the mandate would be left out if closed ones
    // were not shown.
    contesto.valutazione.mandati.mostraChiusi = true;
    const RisultatoSituazione r = calcola();
    EXPECT_TRUE(finti().contains("MX"));
    ASSERT_EQ(r.avvisi.size(), 1u);
    EXPECT_EQ(r.avvisi[0].testo, "IL MANDATO  MX\nHA L'INDICE UGUALE A ZERO");
    EXPECT_EQ(r.avvisi[0].titolo, "ATTENZIONE");
}

TEST_F(Situazione, FailedRateSearchGivesOneHundredWithTheMandateCode)
{
    // A large loss within the first year: the search steps below -100 %.
    prodotto("P1");
    indice("P1", d(1, 1, 2023), 0.01);
    mandato("M1", "P1");
    lavoro("M1", "VER", d(1, 1, 2023), 1000, 100);   // worth 1 at the end, 400 days on
    // From 1 January 2023 to 5 February 2024 there are 400 days, and the 100 units are worth 100 x
    // 0.01 = 1 at the end.
    periodo(d(1, 1, 2023), d(5, 2, 2024));
    const RisultatoSituazione r = calcola();
    ASSERT_TRUE(r.calcolata);
    EXPECT_EQ(testi(r), QStringList{"MANDATO M1: OLTRE IL 100%"});
    // A failed search returns 0 by itself; the valuation writes 100 in its place and adds the
    // notice with the mandate's code.
    EXPECT_DOUBLE_EQ(finti()["M1"]["FinRlordo"].toDouble(), 100);
}

TEST_F(Situazione, InsertFailureLeavesTheTableEmpty)
{
    prodotto("P1");
    indice("P1", d(1, 1, 2023), 10.0);
    mandato("M1", "P1");
    mandato("M2", "P1");
    lavoro("M1", "VER", d(1, 2), 100, 10);
    lavoro("M2", "VER", d(1, 2), 100, 10);
    // A first valuation shows that both rows can be written, so the failure that follows is due to
    // the trigger alone. It also leaves two rows behind, which must not survive.
    ASSERT_TRUE(calcola().calcolata);
    ASSERT_EQ(finti().size(), 2);
    // The trigger refuses the second row, when the first has already been inserted. In SQLite
    // ABORT undoes only the failing statement, so the empty table checked at the end is the
    // valuation's own work.
    run("CREATE TEMP TRIGGER rifiuta BEFORE INSERT ON MovimentiFinti WHEN NEW.FinCodice = 2"
        " BEGIN SELECT RAISE(ABORT, 'scrittura rifiutata'); END");
    const RisultatoSituazione r = calcola();
    EXPECT_FALSE(r.calcolata);
    EXPECT_TRUE(r.errore);
    ASSERT_FALSE(r.avvisi.empty());
    EXPECT_TRUE(r.avvisi[0].testo.startsWith("ERRORE IN AGGIORNAMENTO ARCHIVIO TEMPORANEO\nErrore: "));
    EXPECT_TRUE(r.avvisi[0].testo.contains("scrittura rifiutata"));
    EXPECT_TRUE(r.avvisi[0].titolo.endsWith(" -ERRORE"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM MovimentiFinti"), 0);
}

TEST_F(Situazione, EmptyCopyOrNoClient)
{
    // A leftover row makes the two cases distinguishable: an empty work copy clears the table,
    // while a valuation without a client returns before touching it and the row stays. Neither
    // counts as an error.
    run("INSERT INTO MovimentiFinti (FinCodice, FinMandato) VALUES (1, 'OLD')");
    RisultatoSituazione r = calcola();
    EXPECT_FALSE(r.calcolata);
    EXPECT_FALSE(r.errore);
    EXPECT_EQ(count("SELECT COUNT(*) FROM MovimentiFinti"), 0);
    contesto.cliente = 0;
    run("INSERT INTO MovimentiFinti (FinCodice, FinMandato) VALUES (1, 'OLD')");
    r = calcola();
    EXPECT_FALSE(r.calcolata);
    EXPECT_EQ(count("SELECT COUNT(*) FROM MovimentiFinti"), 1);
}

// ---- Automatic coupon rows -----------------------------------------------

class Cedole : public Situazione
{
public:
    void SetUp() override
    {
        Situazione::SetUp();
        prodotto("PC");
        indice("PC", d(1, 1, 2023), 4.0);
        // Both mandates accrue 365 over a period of 365 days, which is 1 a day, so the amount of
        // an automatic row equals the days since the last coupon.
        for (const char* m : {"C1", "C2"}) {
            mandato(m, "PC");
            run("UPDATE Mandati SET ManTipo = '1', ManRata = 1, ManRataImp = 365, ManPeriodo = 365,"
                " ManTipoPeriodo = 1 WHERE ManMandato = ?", {m});
            lavoro(m, "VER", d(1, 2), 1000, 250);
        }
        // C1: last coupon 100 days before the end; C2: one due on the end.
        run("INSERT INTO Cedole (CeMandato, CeData, CeStato, CeImporto) VALUES ('C1', ?, 2, 50)", {d(31, 12) - 100});
        run("INSERT INTO Cedole (CeMandato, CeData, CeStato, CeImporto) VALUES ('C2', ?, 1, 30)", {d(31, 12)});
    }
    static int righeR(const QString& m)
    {
        // Rows added by the valuation have type R and a code above 9000000, which tells them from
        // the rows the test wrote with lavoro().
        return count("SELECT COUNT(*) FROM MovCliente WHERE MovTipo = 'R' AND MovMandato = ? AND MovCodice > 9000000",
                     {m});
    }
};

TEST_F(Cedole, OneAutomaticRowPerMandateAcrossValuations)
{
    // The second valuation starts from a work copy that already holds the automatic rows. It must
    // replace them; added again, they would be counted twice in the figures.
    for (int volta = 0; volta < 2; ++volta) {
        const RisultatoSituazione r = calcola();
        EXPECT_EQ(testi(r), QStringList{"MANDATO  'C2'  CON CEDOLA IN SCADENZA"});
        EXPECT_FALSE(r.avvisi.empty() || r.avvisi[0].avvertimento);
        EXPECT_EQ(righeR("C1"), 1);
        EXPECT_EQ(righeR("C2"), 1);
    }
    // 100 days at 1 a day give an amount of 100, and at a unit value of 4 that makes 25 units.
    EXPECT_NEAR(db().scalar("SELECT MovImporto FROM MovCliente WHERE MovMandato = 'C1' AND MovTipo = 'R'").toDouble(),
                100, 1e-9);
    EXPECT_NEAR(db().scalar("SELECT MovQuote FROM MovCliente WHERE MovMandato = 'C1' AND MovTipo = 'R'").toDouble(),
                25, 1e-9);
    EXPECT_EQ(db().scalar("SELECT MovCausale FROM MovCliente WHERE MovMandato = 'C2' AND MovTipo = 'R'").toString(),
              "RTT");

    // Cashed: no notice, and the automatic row goes.
    run("UPDATE Cedole SET CeStato = 2 WHERE CeMandato = 'C2'");
    const RisultatoSituazione r = calcola();
    EXPECT_TRUE(r.avvisi.empty());
    // The coupon now cashed falls on the end date itself, which leaves no days to accrue for C2,
    // while C1's row does not depend on it and stays.
    EXPECT_EQ(righeR("C2"), 0);
    EXPECT_EQ(righeR("C1"), 1);
}

TEST_F(Cedole, UnitsRoundedAndZeroUnitValueWritesNone)
{
    // One day accrues 1, and 1 / 3 is kept to three decimals as 0.333.
    run("UPDATE Cedole SET CeData = ? WHERE CeMandato = 'C1'", {d(31, 12) - 1});   // accrues 1
    run("DELETE FROM Indici");
    indice("PC", d(1, 1, 2023), 3.0);
    calcola();
    EXPECT_NEAR(db().scalar("SELECT MovQuote FROM MovCliente WHERE MovMandato = 'C1' AND MovTipo = 'R'").toDouble(),
                0.333, 1e-12);
    // The old unit value is removed first, so that the new one is the only value the valuation can
    // find.
    run("DELETE FROM Indici");
    indice("PC", d(1, 1, 2023), 0.001);   // rounds to 0
    calcola();
    // The units are the amount divided by the unit value, which is impossible at 0, so no row is
    // written. The rows left by the valuation just before must be gone as well.
    EXPECT_EQ(righeR("C1"), 0);
    EXPECT_EQ(righeR("C2"), 0);
}

// A mandate gets the next free slot at its first look-up and keeps it afterwards. The code is
// compared without its outer blanks, so " A " and "A" share slot 0, and after azzera() the
// numbering restarts and B gets 0.
TEST(StatoRateiTest, SlotsFollowTheFirstLookUp)
{
    StatoRatei s;
    EXPECT_EQ(s.PosizioneMandatoRateo(" A "), 0);
    EXPECT_EQ(s.PosizioneMandatoRateo("B"), 1);
    EXPECT_EQ(s.PosizioneMandatoRateo("A"), 0);
    s.azzera();
    EXPECT_EQ(s.PosizioneMandatoRateo("B"), 0);
}

} // namespace
