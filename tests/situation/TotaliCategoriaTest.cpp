// Rates of return of sets of mandates (category, class, group, portfolio):
// which mandates a set holds, the rules of each mandate's flows and value,
// the pooled series, and the list of exchange rates met.
#include <gtest/gtest.h>

#include "services/valuation/Tir.h"
#include "situation/SituazioneFixture.h"
#include "situation/TotaliCategoria.h"

using namespace vestra;
using vestra::test::d;
using vestra::test::Situazione;

namespace {

class TotaliCat : public Situazione
{
public:
    void SetUp() override
    {
        Situazione::SetUp();
        opz.cliente = 1;
        opz.dataA = d(1, 1, 2025);
        run("DELETE FROM TabCategorie");
        categoria("AZI", "A");
        categoria("OBB", "B");
        categoria("O'Q", "A");
    }
    static void categoria(const QString& codice, const QString& totale)
    {
        run("INSERT INTO TabCategorie (Codice, Totale) VALUES (?, ?)", {codice, totale});
    }
    static void gruppi(const QString& prodotto, const QString& g1, const QString& g2)
    {
        run("UPDATE TabProdotti SET Gruppo = ?, Gruppo2 = ? WHERE Codice = ?", {g1, g2, prodotto});
    }
    // A mandate of its own product: 100 units bought for 1000 on the first
    // day of 2024, worth `fine` a unit at the period end.
    void semplice(const QString& m, const QString& categoria, const QString& classe, double fine)
    {
        prodotto("P" + m, "EUR", 0, categoria, classe);
        indice("P" + m, opz.dataA, fine);
        mandato(m, "P" + m);
        lavoro(m, "VER", d(1, 1), 1000, 100);
    }
    RisultatoTotaleCategoria tir(TipoTotale t, const QString& c = {}, const QString& g = {},
                                 CambiUsati* cambi = nullptr)
    {
        TotaliCategoria tc(opz);
        return tc.calcola(t, c, g, cambi);
    }
    OpzioniTotaliCategoria opz;
};

// ---- Which mandates a set holds ------------------------------------------

struct CasoInsieme {
    const char* nome;
    TipoTotale tipo;
    const char* codice;
    const char* gruppo;
    int raggruppamento;
    int flussi;      // two per mandate of the set
    double tir;      // -1: pooled, not checked
};

class Insiemi : public TotaliCat, public ::testing::WithParamInterface<CasoInsieme>
{
public:
    void SetUp() override
    {
        TotaliCat::SetUp();
        // 2024 is a leap year: 366 days to 01/01/2025, rates over one year.
        semplice("MA", "AZI", "1", 11);    // 10 %
        semplice("MB", "OBB", "2", 12);    // 20 %
        semplice("MQ", "O'Q", "1", 13);    // 30 %
        semplice("M0", "AZI", "0", 15);    // class 0: in no set
        semplice("MZ", "ZZZ", "1", 14);    // category not in TabCategorie
        gruppi("PMA", "G", "H");
        gruppi("PMZ", "G", "K");
        gruppi("PM0", "G", "H");
    }
};

TEST_P(Insiemi, MandatesOfTheSet)
{
    const CasoInsieme& c = GetParam();
    opz.raggruppamento = c.raggruppamento;
    const RisultatoTotaleCategoria r = tir(c.tipo, c.codice, c.gruppo);
    EXPECT_EQ(r.flussi, c.flussi) << c.nome;
    if (c.tir >= 0)
        EXPECT_NEAR(r.tir, c.tir, 0.5) << c.nome;   // the search stops within 0.01 of a zero sum: rates 10 points apart
    else
        EXPECT_GT(r.tir, 0) << c.nome;
}

INSTANTIATE_TEST_SUITE_P(
    Casi, Insiemi,
    ::testing::Values(
        CasoInsieme{"category_without_class_0", TipoTotale::Categoria, "AZI", "", 0, 2, 10},
        CasoInsieme{"category_any_case", TipoTotale::Categoria, "azi", " ", 0, 2, 10},
        CasoInsieme{"category_with_a_quote", TipoTotale::Categoria, "O'Q", "", 0, 2, 30},
        CasoInsieme{"category_and_group", TipoTotale::Categoria, "AZI", "G", 0, 2, 10},
        CasoInsieme{"category_and_other_group", TipoTotale::Categoria, "AZI", "H", 0, 0, 0},
        CasoInsieme{"category_and_second_grouping", TipoTotale::Categoria, "AZI", "H", 1, 2, 10},
        CasoInsieme{"unknown_category", TipoTotale::Categoria, "ZZZ", "", 0, 0, 0},
        CasoInsieme{"class_B", TipoTotale::Classe, "B", "", 0, 2, 20},
        CasoInsieme{"class_A_pooled", TipoTotale::Classe, "A", "", 0, 4, -1},
        CasoInsieme{"class_0", TipoTotale::Classe, "0", "", 0, 0, 0},
        CasoInsieme{"group_keeps_unknown_category", TipoTotale::Gruppo, "G", "", 0, 4, -1},
        CasoInsieme{"second_grouping", TipoTotale::Gruppo, "K", "", 1, 2, 40},
        CasoInsieme{"portfolio", TipoTotale::Tutti, "", "", 0, 6, -1}),
    [](const auto& caso) { return std::string(caso.param.nome); });

// The rows of the copy that count: a mandate on file on a classified
// product and a known causal, codes matched without regard to case
// (one mandate however its code is written); the others are left out.
// A category without a class (blank or NULL, as a new category is stored)
// is listed in class "0": that class total is rated over it, as its
// category row and the portfolio are, never 0 beside them.
TEST_F(TotaliCat, ACategoryWithoutClassIsRatedInClassZero)
{
    for (const QVariant& totale : {QVariant(QString()), QVariant(QStringLiteral(" ")), QVariant()}) {
        SCOPED_TRACE(totale.isNull() ? "NULL" : ("'" + totale.toString() + "'").toStdString());
        run("DELETE FROM TabCategorie WHERE Codice = 'LIB'");
        run("INSERT INTO TabCategorie (Codice, Totale) VALUES ('LIB', ?)", {totale});
        if (!db().scalar("SELECT COUNT(*) FROM Mandati WHERE ManMandato = 'ML'").toInt())
            semplice("ML", "LIB", "1", 12);   // 20 %
        const RisultatoTotaleCategoria categoria = tir(TipoTotale::Categoria, "LIB");
        const RisultatoTotaleCategoria classe = tir(TipoTotale::Classe, "0");
        EXPECT_NEAR(categoria.tir, 20, 0.5);
        EXPECT_EQ(classe.flussi, categoria.flussi);
        EXPECT_DOUBLE_EQ(classe.tir, categoria.tir);
    }
}

TEST_F(TotaliCat, RowsCountedWithTheirMandateAndCausalOnFile)
{
    semplice("MA", "AZI", "1", 11);
    lavoro("ma", "ver", d(1, 2), 500, 50);      // the same mandate, the same causal
    lavoro("MA", "ZZZ", d(1, 3), 700, 70);      // unknown causal
    lavoro("GONE", "VER", d(1, 3), 700, 70);    // mandate not on file
    semplice("M0", "AZI", "0", 15);             // class 0: not classified
    TotaliCategoria tc(opz);
    const RisultatoTotaleCategoria r = tc.calcola(TipoTotale::Tutti);
    EXPECT_EQ(tc.righeLette(), 2);
    EXPECT_EQ(r.flussi, 3);   // two payments and the closing value of one mandate
    EXPECT_EQ(tc.calcola(TipoTotale::Categoria, "AZI").flussi, 3);
}

TEST_F(TotaliCat, NoClientGivesZeroWithoutReading)
{
    semplice("MA", "AZI", "1", 11);
    opz.cliente = 0;
    TotaliCategoria tc(opz);
    EXPECT_EQ(tc.calcola(TipoTotale::Tutti).tir, 0);
    EXPECT_EQ(tc.righeLette(), 0);
}

// ---- A mandate's flows and value -----------------------------------------

struct CasoRegola {
    const char* nome;
    bool lordo;
    bool chiusi;
    std::vector<std::tuple<const char*, int, double, double, double>> movimenti;  // causal, day, amount, units, fees
    double fine;     // unit value at the period end; 1 exactly: valued at the investment
    int flussi;
    std::vector<std::pair<double, double>> attesi;   // the series the rate must be of
};

class Regole : public TotaliCat, public ::testing::WithParamInterface<CasoRegola> {};

TEST_P(Regole, FlowsAndRate)
{
    const CasoRegola& c = GetParam();
    opz.lordo = c.lordo;
    opz.mandatiChiusi = c.chiusi;
    prodotto("PX", "EUR", 0, "AZI", "1");
    indice("PX", opz.dataA, c.fine);
    mandato("MX", "PX");
    for (const auto& [cau, giorno, importo, quote, spese] : c.movimenti)
        lavoro("MX", cau, d(1, 1) + giorno - 1, importo, quote, spese);
    const RisultatoTotaleCategoria r = tir(TipoTotale::Categoria, "AZI");
    EXPECT_EQ(r.flussi, c.flussi) << c.nome;
    double atteso = 0;
    if (!c.attesi.empty()) {
        FlussiTir f;
        for (const auto& [imp, g] : c.attesi)
            f.add(imp, g);
        atteso = CalcolaTirMandato(f, r.segno, nullptr, opz.tir);
        EXPECT_NE(atteso, 0) << c.nome;
    }
    EXPECT_NEAR(r.tir, atteso, 1e-9) << c.nome;
}

INSTANTIATE_TEST_SUITE_P(
    Casi, Regole,
    ::testing::Values(
        // Net view: the deposit counts net of fees; the amount-only movement
        // adds its gross 50 to the value all the same.
        CasoRegola{"amount_only_gross_in_net_view", false, false,
                   {{"VER", 1, 1000, 100, 10}, {"PM+", 100, 50, 0, 10}}, 10, 2, {{990, 1}, {-1050, 367}}},
        CasoRegola{"gross_view", true, false,
                   {{"VER", 1, 1000, 100, 10}, {"PM+", 100, 50, 0, 10}}, 10, 2, {{1000, 1}, {-1050, 367}}},
        // A unit value of exactly 1 values at the investment, which a coupon
        // paid from the capital lowers by its gross amount in both views.
        CasoRegola{"coupon_from_capital_net", false, false,
                   {{"VER", 1, 1000, 1000, 0}, {"CEV", 100, 100, 0, 10}}, 1, 2, {{1000, 1}, {-900, 367}}},
        CasoRegola{"coupon_from_capital_gross", true, false,
                   {{"VER", 1, 1000, 1000, 0}, {"CEV", 100, 100, 0, 10}}, 1, 2, {{1000, 1}, {-900, 367}}},
        CasoRegola{"withdrawal_and_transfers", false, false,
                   {{"VER", 1, 1000, 100, 0}, {"PRE", 50, 200, 20, 0}, {"TRI", 80, 300, 30, 0},
                    {"TRU", 90, 100, 10, 0}},
                   11, 5, {{1000, 1}, {-200, 50}, {300, 80}, {-100, 90}, {-1100, 367}}},
        CasoRegola{"sold_out_closed_hidden", false, false,
                   {{"VER", 1, 1000, 100, 0}, {"PRE", 200, 1100, 100, 0}}, 11, 0, {}},
        CasoRegola{"sold_out_closed_shown", false, true,
                   {{"VER", 1, 1000, 100, 0}, {"PRE", 367, 1100, 100, 0}}, 11, 2, {{1000, 1}, {-1100, 367}}},
        CasoRegola{"first_flow_at_day_one", false, false,
                   {{"VER", 100, 1000, 100, 0}}, 11, 2, {{1000, 1}, {-1100, 268}}}),
    [](const auto& caso) { return std::string(caso.param.nome); });

// The rows of one mandate and day count in code order, however they were
// written. The units below hold 0.0005 (kept, "#0.000" gives 0.001) only
// when summed in code order; summed in the order written they fall just
// short and the mandate would be dropped as sold out. A code that is not a
// number sorts after the numbers, as the database sorts it.
struct CasoGiorno {
    const char* nome;
    std::vector<std::tuple<QVariant, const char*, const char*, double, double>> righe;  // code, mandate, causal, amount, units; in writing order
};

class RigheDelGiorno : public TotaliCat, public ::testing::WithParamInterface<CasoGiorno> {};

TEST_P(RigheDelGiorno, CountInCodeOrder)
{
    const CasoGiorno& c = GetParam();
    prodotto("PX", "EUR", 0, "AZI", "1");
    indice("PX", opz.dataA, 10);
    mandato("MX", "PX");
    for (const auto& [codice, mandato, causale, importo, quote] : c.righe)
        run("INSERT INTO MovCliente (MovCodice, MovMandato, MovCausale, MovData, MovImporto, MovQuote)"
            " VALUES (?, ?, ?, ?, ?, ?)",
            {codice, QString::fromLatin1(mandato), QString::fromLatin1(causale), d(1, 3), importo, quote});
    TotaliCategoria tc(opz);
    const RisultatoTotaleCategoria r = tc.calcola(TipoTotale::Tutti);
    EXPECT_EQ(tc.righeLette(), 3) << c.nome;
    EXPECT_EQ(r.flussi, 4) << c.nome;   // three rows and the closing value
}

INSTANTIATE_TEST_SUITE_P(
    Casi, RigheDelGiorno,
    ::testing::Values(
        CasoGiorno{"written_in_code_order",
                   {{1, "MX", "VER", 100, 0.1}, {2, "MX", "VER", 300, 0.3}, {3, "MX", "PRE", 399.5, 0.3995}}},
        CasoGiorno{"written_backwards",
                   {{3, "MX", "PRE", 399.5, 0.3995}, {2, "MX", "VER", 300, 0.3}, {1, "MX", "VER", 100, 0.1}}},
        CasoGiorno{"mandate_code_in_other_cases",
                   {{3, "Mx", "PRE", 399.5, 0.3995}, {2, "mx", "VER", 300, 0.3}, {1, "MX", "VER", 100, 0.1}}},
        CasoGiorno{"code_not_a_number_last",
                   {{"X", "MX", "VER", 300, 0.3}, {1, "MX", "PRE", 399.5, 0.3995}, {2, "MX", "VER", 100, 0.1}}}),
    [](const auto& caso) { return std::string(caso.param.nome); });

TEST_F(TotaliCat, EachMandateCountsFromItsOwnFirstDay)
{
    prodotto("P1", "EUR", 0, "AZI", "1");
    indice("P1", d(1, 1, 2025), 12.1);
    prodotto("P2", "EUR", 0, "AZI", "1");
    indice("P2", d(1, 1, 2025), 12);
    mandato("M1", "P1");
    mandato("M2", "P2");
    lavoro("M1", "VER", d(1, 1, 2023), 1000, 100);
    lavoro("M2", "VER", d(1, 1, 2024), 1000, 100);
    const RisultatoTotaleCategoria r = tir(TipoTotale::Tutti);
    FlussiTir f;
    f.add(1000, 1);
    f.add(-1210, 732);
    f.add(1000, 1);
    f.add(-1200, 367);
    EXPECT_NEAR(r.tir, CalcolaTirMandato(f, 1, nullptr, opz.tir), 1e-9);
    EXPECT_EQ(r.flussi, 4);
}

TEST_F(TotaliCat, OnePlainMandateRatesAlikeAtEveryLevel)
{
    prodotto("P1", "EUR", 0, "AZI", "1");
    indice("P1", d(1, 1, 2025), 11.5);
    mandato("M1", "P1");
    lavoro("M1", "VER", d(1, 1), 1000, 100, 10);
    lavoro("M1", "VER", d(1, 6), 500, 40, 5);
    lavoro("M1", "PRE", d(1, 9), 300, 25, 3);
    periodo(d(1, 1), d(1, 1, 2025));
    const RisultatoSituazione s = calcola();
    ASSERT_TRUE(s.calcolata);
    ASSERT_EQ(s.mandati.size(), 1u);
    run("UPDATE TabProdotti SET Gruppo = 'G' WHERE Codice = 'P1'");
    opz.lordo = !contesto.valutazione.netto;
    TotaliCategoria tc(opz);
    const double mandatoTir = s.mandati.front().tir;
    EXPECT_NE(mandatoTir, 0);
    EXPECT_NEAR(tc.calcola(TipoTotale::Categoria, "AZI").tir, mandatoTir, 1e-6);
    EXPECT_NEAR(tc.calcola(TipoTotale::Classe, "A").tir, mandatoTir, 1e-6);
    EXPECT_NEAR(tc.calcola(TipoTotale::Gruppo, "G").tir, mandatoTir, 1e-6);
    EXPECT_NEAR(tc.calcola(TipoTotale::Tutti).tir, mandatoTir, 1e-6);
    // Read once for every set: the copy, its mandates' facts, the causals.
    EXPECT_EQ(tc.istruzioni(), 3);
}

// ---- Foreign currencies ----------------------------------------------------

TEST_F(TotaliCat, ForeignValueDividedByTheRate)
{
    prodotto("PU", "USD", 0, "AZI", "1");
    indice("PU", opz.dataA, 22);
    cambio("USD", opz.dataA, 2.0);
    mandato("MU", "PU");
    lavoro("MU", "VER", d(1, 1), 1000, 100);
    EXPECT_NEAR(tir(TipoTotale::Tutti).tir, 10, 0.05);
}

TEST_F(TotaliCat, RatesListedUpToTen)
{
    CambiUsati cambi;
    cambi.svuota();
    for (int i = 0; i < 11; ++i) {
        const QString moneta = QStringLiteral("C%1").arg(QChar('A' + i));
        const QString p = "P" + moneta;
        prodotto(p, moneta, 0, "AZI", "1");
        indice(p, opz.dataA, 10);
        cambio(moneta, d(20 - i, 12), 1.0 + i);
        mandato("M" + moneta, p);
        lavoro("M" + moneta, "VER", d(1, 1), 1000, 100);
    }
    TotaliCategoria tc(opz);
    tc.calcola(TipoTotale::Classe, "A", " ", &cambi);
    tc.calcola(TipoTotale::Tutti, {}, {}, &cambi);
    EXPECT_EQ(cambi.usati(), 10);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(cambi.monete[i], QStringLiteral("C%1").arg(QChar('A' + i)));
        EXPECT_EQ(cambi.cambi[i], 1.0 + i);
    }
    // The eleventh (rate dated 10/12) is not listed: the earliest listed is 11/12.
    EXPECT_EQ(cambi.dataMinima, d(11, 12));
}

} // namespace
