// The summary closing the situation grid: the class blocks and their order,
// the category shares, the class and grand variations, the stored totals,
// the rule lines, and the rates the rows carry.
#include <gtest/gtest.h>

#include "core/LookupFixture.h"
#include "situation/RiepilogoSituazione.h"
#include "situation/TotaliCategoria.h"

using namespace vestra;
using vestra::test::d;
using vestra::test::LookupDb;

namespace {

// Feeds hand-made category slots to TotaliSituazione and checks the rows, slices, groups and
// export lines it returns; RigaSeparatrice is checked on its own. SetUp builds the column layout,
// the context c and the rate options. A test adjusts c where needed, builds its slots and calls
// calcola(), then reads cells by column code through cella() and the sequence of rows through
// tipi(). Two parameterised fixtures reuse this state for the shares and the variations.
class Riepilogo : public LookupDb
{
public:
    void SetUp() override
    {
        LookupDb::SetUp();
        ParametriLayout p;
        p.dataDa = d(1, 1);
        p.dataA = d(31, 12);
        p.dataSaldoIniziale = d(1, 1);
        p.primoMovimento = d(1, 6, 2020);   // with the opening-balance column
        layout = ImpostaLayoutGriglia(p);
        c.dataA = d(31, 12);
        c.cliente = 1;
        opz.cliente = 0;   // no work copy: every rate 0
    }
    // Net and gross deposits get the same amount, so the expected figures do not depend on which
    // one is summed. investito is left for the calculation to fill.
    static SlotCategoria slot(const QString& codice, const QString& classe, double vers, double saldo,
                              const QString& gruppo = QStringLiteral(" "))
    {
        SlotCategoria s;
        s.codice = codice;
        s.classe = classe;
        s.gruppo = gruppo;
        s.versNetto = s.versLordo = vers;
        s.effettivo = vers;
        s.saldo = saldo;
        return s;
    }
    // The slots are passed by non-const reference because the calculation stores investito in
    // them. The rates object is built anew from opz on each call.
    RiepilogoSituazione calcola(std::vector<SlotCategoria>& s, const QStringList& classi)
    {
        TotaliCategoria tassi(opz);
        return TotaliSituazione(c, layout, s, classi, tassi);
    }
    // Searches by code because a column's position depends on the layout. A code the layout lacks
    // gives a marker text, while a row with too few cells gives an empty string, so a failure
    // tells the two apart.
    QString cella(const RigaSituazione& r, int codice) const
    {
        for (int i = 0; i < int(layout.colonne.size()); ++i)
            if (layout.colonne[i].codice == codice)
                return r.celle.value(i);
        return QStringLiteral("<absent>");
    }
    std::vector<RigaSituazione::Tipo> tipi(const RiepilogoSituazione& r) const
    {
        std::vector<RigaSituazione::Tipo> t;
        for (const RigaSituazione& x : r.righe)
            t.push_back(x.tipo);
        return t;
    }
    LayoutGriglia layout;
    ContestoRiepilogo c;
    OpzioniTotaliCategoria opz;
};

using T = RigaSituazione::Tipo;

// ---- Class blocks ---------------------------------------------------------

TEST_F(Riepilogo, OneClassHasNoBlankRowAndAPlainTotal)
{
    std::vector<SlotCategoria> s = {slot("AZI", "A", 1000, 1100), slot("OBB", "A", 500, 450)};
    // The blank entry closing the class list adds no block of its own: one class total results,
    // and no T::Vuota row.
    const RiepilogoSituazione r = calcola(s, {"A", " "});
    EXPECT_EQ(tipi(r), (std::vector<T>{T::Riga, T::Categoria, T::Categoria, T::TotaleClasse, T::Riga, T::Totale}));
    EXPECT_EQ(cella(r.righe[3], 2), "         Totali generali");
    // Balances 1100 + 450 = 1550; less the 1500 invested, they leave the 50,00 of column 9.
    EXPECT_EQ(cella(r.righe[3], 10), "1.550,00");
    EXPECT_EQ(cella(r.righe[3], 9), "50,00");
    EXPECT_EQ(cella(r.righe[5], 2), "                     T O T A L I");
    EXPECT_EQ(cella(r.righe[5], 8), "1.500,00");
    EXPECT_EQ(s[0].investito, 1000);
    EXPECT_EQ(s[1].investito, 500);
}

// C2 stands between the two B slots, yet C3 is listed right after C1: slots are gathered by class,
// and the classes follow the list passed in, not the alphabet.
TEST_F(Riepilogo, ClassesInTheOrderMetWithABlankRowBetween)
{
    std::vector<SlotCategoria> s = {slot("C1", "B", 100, 110), slot("C2", "A", 200, 220), slot("C3", "B", 300, 330)};
    const RiepilogoSituazione r = calcola(s, {"B", "A", " "});
    EXPECT_EQ(tipi(r), (std::vector<T>{T::Riga, T::Categoria, T::Categoria, T::TotaleClasse, T::Vuota, T::Categoria,
                                       T::TotaleClasse, T::Riga, T::Totale}));
    EXPECT_TRUE(cella(r.righe[1], 2).startsWith("C1"));
    EXPECT_TRUE(cella(r.righe[2], 2).startsWith("C3"));
    EXPECT_EQ(cella(r.righe[3], 2), "      Totali generali (B)");
    EXPECT_EQ(cella(r.righe[3], 10), "440,00");
    EXPECT_EQ(cella(r.righe[6], 2), "      Totali generali (A)");
    ASSERT_EQ(r.classi.size(), 2u);
    EXPECT_EQ(r.classi[0].classe, "B");
    EXPECT_EQ(r.export_.front()[0], "TOTALI GENERALI");
    // 660 is 110 + 220 + 330, and 60 is what exceeds the 600 invested, so the export line takes in
    // both classes.
    EXPECT_EQ(r.export_.front()[4], "660,00");
    EXPECT_EQ(r.export_.front()[5], "60,00");
}

// ---- Shares of the category rows --------------------------------------------

struct CasoQuota {
    const char* nome;
    // 0 weighs a category by its invested amount, 1 by its balance over saldoClassi.
    int pesoIEoGen;
    double saldoClassi;
    double saldoB;       // the second category's balance (class balance 0 when it offsets the first)
    const char* quota01;
    bool quota02;        // a share in the code-02 field
};

class Quote : public Riepilogo, public ::testing::WithParamInterface<CasoQuota> {};

// Column 1 holds the share chosen by pesoIEoGen, column 2 the category text with its share of the
// class balance. That text must stay 60 characters long with or without the share.
TEST_P(Quote, SharesOfTheFirstCategory)
{
    const CasoQuota& q = GetParam();
    c.pesoIEoGen = q.pesoIEoGen;
    c.saldoClassi = q.saldoClassi;
    std::vector<SlotCategoria> s = {slot("AZI", "A", 750, 300), slot("OBB", "A", 250, q.saldoB)};
    const RiepilogoSituazione r = calcola(s, {"A", " "});
    EXPECT_EQ(cella(r.righe[1], 1), q.quota01) << q.nome;
    const QString campo = cella(r.righe[1], 2);
    EXPECT_EQ(campo.size(), 60) << q.nome;
    EXPECT_EQ(campo.contains('%'), q.quota02) << q.nome;
    ASSERT_EQ(r.fette.size(), 2u);
    // A class balance of 0 leaves nothing to divide by, so the slice stays in the list with no
    // width.
    if (!q.quota02) {
        EXPECT_EQ(r.fette[0].fine, r.fette[0].inizio) << q.nome;
    }
}

// 750 of 1000 invested gives 75 %. By balance, 300 of 1200 gives 25 %, although the two slots add
// up to 400: the divisor comes from the context. In the last case 300 and -300 cancel, so the
// class share disappears while the invested share stays.
INSTANTIATE_TEST_SUITE_P(
    Casi, Quote,
    ::testing::Values(CasoQuota{"over_invested", 0, 0, 100, " 75,00%", true},
                      CasoQuota{"over_balance", 1, 1200, 100, " 25,00%", true},
                      CasoQuota{"no_balance_of_classes", 1, 0, 100, "0%", true},
                      CasoQuota{"class_balance_zero", 0, 0, -300, " 75,00%", false}),
    [](const auto& caso) { return std::string(caso.param.nome); });

TEST_F(Riepilogo, ShareOfTheClassBalanceInTheDescriptionField)
{
    std::vector<SlotCategoria> s = {slot("AZI", "A", 750, 300), slot("OBB", "A", 250, 100)};
    const RiepilogoSituazione r = calcola(s, {"A", " "});
    const QString campo = cella(r.righe[1], 2);
    // The share, here 300 of 400, takes the last 8 characters of the product width.
    EXPECT_EQ(campo.mid(c.larghezzaProdotto - 8, 8), "    75% ");
    ASSERT_EQ(r.fette.size(), 2u);
    // Slice bounds are running percentages, so the second slice begins where the first ends.
    EXPECT_NEAR(r.fette[0].fine - r.fette[0].inizio, 75, 1e-9);
    EXPECT_NEAR(r.fette[1].inizio, r.fette[0].fine, 1e-9);
}

// ---- Variations -------------------------------------------------------------

struct CasoVariazione {
    const char* nome;
    // "I" measures the variation over the invested amount, "V" over the base of deposits and
    // transfers.
    const char* percAss;
    int versTrasf;
    double vers, trasfP, saldo;
    // Expected text of column 14; empty when the base is 0 and no percentage can be formed.
    const char* classe14;
};

class Variazioni : public Riepilogo, public ::testing::WithParamInterface<CasoVariazione> {};

// With a single slot the class total, righe[2], and the grand total rest on the same amounts, so
// one expected text serves both.
TEST_P(Variazioni, ClassAndGrandVariation)
{
    const CasoVariazione& v = GetParam();
    c.percAss = v.percAss;
    c.versTrasf = v.versTrasf;
    SlotCategoria a = slot("AZI", "A", v.vers, v.saldo);
    a.trasfPNetto = a.trasfPLordo = v.trasfP;
    std::vector<SlotCategoria> s = {a};
    const RiepilogoSituazione r = calcola(s, {"A", " "});
    EXPECT_EQ(cella(r.righe[2], 14), v.classe14) << v.nome;
    EXPECT_EQ(cella(r.righe.back(), 14), v.classe14) << v.nome;
}

INSTANTIATE_TEST_SUITE_P(
    Casi, Variazioni,
    ::testing::Values(
        // Invested 1000 + 1000 transferred in, balance 2200: 10 % over the invested.
        CasoVariazione{"over_invested", "I", 0, 1000, 1000, 2200, "10"},
        // Base: deposits plus the positive transfer balance = 2000.
        CasoVariazione{"over_base", "V", 0, 1000, 1000, 2200, "10"},
        // The transfers in once more on top of the base: 200 / 3000.
        CasoVariazione{"transfers_added", "V", 1, 1000, 1000, 2200, "6,67"},
        // Over the ceiling: the base.
        CasoVariazione{"over_the_ceiling", "I", 0, 100, 0, 300, "200"},
        CasoVariazione{"base_zero", "V", 0, 0, 0, 50, ""}),
    [](const auto& caso) { return std::string(caso.param.nome); });

// ---- Stored totals -------------------------------------------------------

TEST_F(Riepilogo, StoredTotalsFromTheLastRowOnOrBeforeTheEnd)
{
    // Client 1 has a row inside the period and one dated after dataA, and the third row belongs to
    // client 2: 500 is the figure to find.
    run("INSERT INTO TotaliVari (UMCliente, UMData, UMMonetario, UMTotAScad) VALUES (1, ?, 500, 0)", {d(1, 6)});
    run("INSERT INTO TotaliVari (UMCliente, UMData, UMMonetario, UMTotAScad) VALUES (1, ?, 900, 800)", {d(1, 1, 2025)});
    run("INSERT INTO TotaliVari (UMCliente, UMData, UMMonetario, UMTotAScad) VALUES (2, ?, 700, 700)", {d(1, 7)});
    std::vector<SlotCategoria> s = {slot("AZI", "A", 100, 100)};
    const RiepilogoSituazione r = calcola(s, {"A", " "});
    // Exactly one stored row follows the grand total, so the UMTotAScad of 0 adds none.
    ASSERT_EQ(r.righe.back().tipo, T::TotaleMemorizzato);
    EXPECT_EQ(r.righe[r.righe.size() - 2].tipo, T::Totale);
    EXPECT_EQ(cella(r.righe.back(), 2), "                     Totale Ult. Monet.");
    EXPECT_EQ(cella(r.righe.back(), 10), "500,00");
    EXPECT_EQ(r.export_.back(), (QStringList{"", "", "", "", "500,00"}));

    // Client 3 has no stored row, so both the grid and the export end with the grand total.
    c.cliente = 3;
    const RiepilogoSituazione senza = calcola(s, {"A", " "});
    EXPECT_EQ(senza.righe.back().tipo, T::Totale);
    EXPECT_EQ(senza.export_.size(), 1u);
}

// ---- Rule lines and groups -----------------------------------------------------

TEST_F(Riepilogo, RuleLineWidthsAndLabel)
{
    struct Caso {
        int tipo, peso, cifre;
        QString mandato;
    };
    // With tipo 0 the mandate column names the weighting in use: for cifre 9 it is 14 wide, 8 of
    // label and 6 of signs, while for cifre 2 the 8-character label stands alone, uncut. With tipo
    // 1 it holds signs alone.
    for (const Caso& k : {Caso{0, 0, 9, "===%inv." + QString(6, '=')}, Caso{0, 1, 9, "==%saldo" + QString(6, '=')},
                          Caso{1, 0, 9, QString(14, '=')}, Caso{0, 0, 2, "===%inv."}}) {
        c.pesoIEoGen = k.peso;
        c.cifreMandato2 = k.cifre;
        const RigaSituazione r = RigaSeparatrice(k.tipo, layout, c);
        ASSERT_EQ(r.celle.size(), 20);
        EXPECT_EQ(r.celle[layout.colMandato], k.mandato);
        EXPECT_EQ(r.celle[layout.colProgressivo], QString(5, '='));
        EXPECT_EQ(r.celle[layout.colProdotto], QString(c.larghezzaProdotto + 11, '='));
        EXPECT_EQ(r.celle[layout.colCategoria], QString(45, '='));
    }
}

// More groups than one byte can index. Slot i has its group at position i + 1, hence 301 entries
// for 300 slots and G299 at 300.
TEST_F(Riepilogo, GroupsInSlotOrderBeyond255)
{
    std::vector<SlotCategoria> s;
    for (int i = 0; i < 300; ++i)
        s.push_back(slot(QStringLiteral("C%1").arg(i), "A", 10, 11, QStringLiteral("G%1").arg(i)));
    const RiepilogoSituazione r = calcola(s, {"A", " "});
    ASSERT_EQ(r.gruppi.size(), 301u);
    EXPECT_EQ(r.gruppi[300].gruppo, "G299");
    EXPECT_EQ(r.gruppi[300].saldo, 11);
    EXPECT_EQ(r.gruppi[300].investito, 10);
}

} // namespace
