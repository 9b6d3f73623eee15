// Unit value and exchange rate at a date, latest unit-value day.
#include "core/Impostazioni.h"
#include "core/Percorsi.h"
#include "core/Sessione.h"
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <vector>

#include "LookupFixture.h"
#include "core/lookups/ErroreDati.h"
#include "core/lookups/Indici.h"
#include "platform/ini/Ini.h"

using namespace vestra;
using vestra::test::d;
using vestra::test::LookupDb;

namespace {

// Seeds a LookupDb with products, unit values, rates and mandates, then checks what the look-ups
// answer for a given day. Each unit-value case carries a function that inserts its own rows, while
// the rate cases share one set of rows and differ in currency and day. The unit-value look-up is
// asked without a cache, with a ProdottiCache and through a CacheIndici, and the three must agree.
// Look-ups can delete rows holding zero, so the order of inserts, look-ups and row counts is part
// of each test. The last test changes a setting in an ini file between calls and follows the day
// given for a client.
struct CasoIndice {
    const char* nome;
    std::function<void(LookupDb&)> prepara;
    QString prodotto;
    int data;
    double atteso;
    // This is 0 when no row on or before the asked day was used: a fixed row, a value taken from a
    // later day, or no value at all.
    int dataIndice;            // expected day of the row used
    double valoreEuro;         // expected euro value of the row used (-1: not checked)
    // Last, so that cases can leave it out; those that need the cutting of a 13-character code
    // pass QMV themselves.
    QString rete = QStringLiteral("TLM");
};

class IndiceCasi : public LookupDb, public ::testing::WithParamInterface<CasoIndice> {};

TEST_P(IndiceCasi, ValueAtDate)
{
    const CasoIndice& c = GetParam();
    // Set before any look-up, because the same code gives another answer by network: ABCDEFGHIJKLb
    // finds 8.0 under QMV and 1.0 under TLM.
    modificaImpostazioni().gsCodiceRete = c.rete;
    prodotto("F1");
    // The twelve-character code must be in the master for every case: the QMV cases ask for it
    // with a lower-case letter added and expect its row.
    prodotto("ABCDEFGHIJKL");
    // Runs after both products exist, so a case adds just its rows or further products. A case
    // about a product absent from the master uses another code, such as Z9.
    c.prepara(*this);
    const ValoreIndice v = ValoreIndiceProdotto(c.prodotto, c.data);
    EXPECT_DOUBLE_EQ(v.valore, c.atteso) << c.nome;
    EXPECT_EQ(v.data, c.dataIndice) << c.nome;
    // A negative expectation skips this check, while 0 is a real expectation and is compared.
    if (c.valoreEuro >= 0) {
        EXPECT_DOUBLE_EQ(v.valoreEuro(), c.valoreEuro) << c.nome;
    }
    // A valuation pass's caches give the same answer (the product facts
    // learn whether a hand-typed row exists; the pass keeps the answer).
    auto uguale = [&](const ValoreIndice& w, const char* come) {
        EXPECT_DOUBLE_EQ(w.valore, v.valore) << c.nome << " " << come;
        EXPECT_DOUBLE_EQ(w.valoreEuro(), v.valoreEuro()) << c.nome << " " << come;
        EXPECT_EQ(w.data, v.data) << c.nome << " " << come;
        // The case table has no expected currency, so the currency is compared here alone, between
        // the cached and the plain answer.
        EXPECT_EQ(w.moneta, v.moneta) << c.nome << " " << come;
    };
    // One object serves both calls below: the first finds it empty, the second finds what the
    // first left in it. The plain look-up has already run, so zero rows it deleted are gone for
    // all of these calls.
    ProdottiCache prodotti;
    uguale(ValoreIndiceProdotto(c.prodotto, c.data, &prodotti), "product facts");
    uguale(ValoreIndiceProdotto(c.prodotto, c.data, &prodotti), "product facts again");
    // Built after the network code is set, since its options are taken from the globals.
    CacheIndici passata(OpzioniIndici::daGlobali());
    uguale(passata.valore(c.prodotto, c.data), "pass");
    uguale(passata.valore(c.prodotto, c.data), "pass again");
}

// Special day numbers share the day column with real dates. A fixed row with a value other than
// zero wins over the dated rows, and the ordering row has a number below the real dates and gives
// no price.
const int kFisso = static_cast<int>(kDayNumberFixedValue);
const int kOrdine = static_cast<int>(kDayNumberOrderingRow);

// Gives F1 the value 5.0 from 10 January and 6.0 from 20 January. Asked for the 15th the answer is
// 5.0, for the 20th it is 6.0, and for the 5th it is 5.0 with row day 0, because that value comes
// from a later day.
void dueValori(LookupDb& f)
{
    f.indice("F1", kOrdine, 0, 999999999);   // the ordering row is always there
    f.indice("F1", d(10, 1), 5.0, 5.0);
    f.indice("F1", d(20, 1), 6.0, 6.0);
}

// The cases fix the order of choice: fixed row, last row on or before the day, next later row,
// then 1.0. Rows of 0 are passed over, but 0.004 is not: it rounds to 0.00 and is given as 0.0. A
// value of 12.3456 comes back as 12.35, and the marker 999999 gives 1.0 while keeping its row day.
// The case name becomes the test name, so googletest needs it unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(
    Indici, IndiceCasi,
    ::testing::Values(
        CasoIndice{"fixedWins", [](LookupDb& f) { f.indice("F1", kFisso, 7.5); f.indice("F1", d(14, 1), 9.0); },
                   "F1", d(15, 1), 7.5, 0, 7.5},
        CasoIndice{"between", dueValori, "F1", d(15, 1), 5.0, d(10, 1), 5.0},
        CasoIndice{"onTheDay", dueValori, "F1", d(20, 1), 6.0, d(20, 1), 6.0},
        CasoIndice{"beforeFirstTakesNext", dueValori, "F1", d(5, 1), 5.0, 0, 5.0},
        CasoIndice{"orderingRowIgnored", [](LookupDb& f) { f.indice("F1", kOrdine, 0, 999999999); },
                   "F1", d(15, 1), 1.0, 0, 0},
        CasoIndice{"nothingAtAll", [](LookupDb&) {}, "F1", d(15, 1), 1.0, 0, 0},
        CasoIndice{"zeroOnDateDeleted",
                   [](LookupDb& f) { dueValori(f); f.indice("F1", d(15, 1), 0.0); },
                   "F1", d(16, 1), 5.0, d(10, 1), 5.0},
        CasoIndice{"zeroAfterDeleted",
                   [](LookupDb& f) { f.indice("F1", d(12, 1), 0.0); f.indice("F1", d(20, 1), 6.0); },
                   "F1", d(5, 1), 6.0, 0, 6.0},
        CasoIndice{"roundedToAmountDecimals", [](LookupDb& f) { f.indice("F1", d(10, 1), 12.3456, 12.3456); },
                   "F1", d(15, 1), 12.35, d(10, 1), 12.35},
        CasoIndice{"noValueMarker", [](LookupDb& f) { f.indice("F1", d(10, 1), 999999.0); },
                   "F1", d(15, 1), 1.0, d(10, 1), -1},
        CasoIndice{"tinyAfterRoundsToZero", [](LookupDb& f) { f.indice("F1", d(20, 1), 0.004); },
                   "F1", d(15, 1), 0.0, 0, 0},
        CasoIndice{"tinyBeforeRoundsToZero", [](LookupDb& f) { f.indice("F1", d(10, 1), 0.004); },
                   "F1", d(15, 1), 0.0, d(10, 1), 0},
        CasoIndice{"noIndici", [](LookupDb& f) { f.prodotto("N1", "EUR", 1); f.indice("N1", d(10, 1), 5.0); },
                   "N1", d(15, 1), 1.0, 0, 1},
        CasoIndice{"categoryNotTied",
                   [](LookupDb& f) {
                       // A category of type 'S' switches unit values off for its products: C1 has
                       // a row of 5.0, yet the answer is 1.0 with row day 0.
                       f.run("INSERT INTO TabCategorie (Codice, Tipo) VALUES ('CCO', 'S')");
                       f.prodotto("C1", "EUR", 0, "CCO");
                       f.indice("C1", d(10, 1), 5.0);
                   },
                   "C1", d(15, 1), 1.0, 0, 1},
        // The category as stored, padded, in other case, without a type.
        CasoIndice{"categoryPaddedTied",
                   [](LookupDb& f) {
                       f.run("INSERT INTO TabCategorie (Codice, Tipo) VALUES ('CCO', 'S')");
                       // The blanks around the code must not hide the category, or the 5.0 row
                       // would be used in place of 1.0.
                       f.prodotto("C1", "EUR", 0, " CCO ");
                       f.indice("C1", d(10, 1), 5.0);
                   },
                   "C1", d(15, 1), 1.0, 0, 1},
        CasoIndice{"categoryOtherCaseTied",
                   [](LookupDb& f) {
                       f.run("INSERT INTO TabCategorie (Codice, Tipo) VALUES ('CCO', 'S')");
                       // The category is found without regard to case, so this product too gets
                       // 1.0 and not its 5.0.
                       f.prodotto("C1", "EUR", 0, "cco");
                       f.indice("C1", d(10, 1), 5.0);
                   },
                   "C1", d(15, 1), 1.0, 0, 1},
        CasoIndice{"categoryWithoutType",
                   [](LookupDb& f) {
                       // A null type is not 'S', so the product keeps its unit values and the 5.0
                       // of 10 January is used.
                       f.run("INSERT INTO TabCategorie (Codice, Tipo) VALUES ('CCO', NULL)");
                       f.prodotto("C1", "EUR", 0, "CCO");
                       f.indice("C1", d(10, 1), 5.0);
                   },
                   "C1", d(15, 1), 5.0, d(10, 1), -1},
        CasoIndice{"categoryLowerCaseTypeNotTied",
                   [](LookupDb& f) {
                       // Unlike the category code, the type is compared with regard to case: 's'
                       // does not switch unit values off and 5.0 is used.
                       f.run("INSERT INTO TabCategorie (Codice, Tipo) VALUES ('CCO', 's')");
                       f.prodotto("C1", "EUR", 0, "CCO");
                       f.indice("C1", d(10, 1), 5.0);
                   },
                   "C1", d(15, 1), 5.0, d(10, 1), -1},
        CasoIndice{"notInMasterFixedWins",
                   [](LookupDb& f) { f.indice("Z9", kFisso, 4.25); f.indice("Z9", d(10, 1), 5.0); },
                   "Z9", d(15, 1), 4.25, 0, -1},
        CasoIndice{"emptyCode", [](LookupDb&) {}, "  ", d(15, 1), 0.0, 0, 0},
        CasoIndice{"qmvLowerB", [](LookupDb& f) { f.indice("ABCDEFGHIJKL", d(10, 1), 8.0); },
                   "ABCDEFGHIJKLb", d(15, 1), 8.0, d(10, 1), 8.0, "QMV"},
        CasoIndice{"qmvLowerZ", [](LookupDb& f) { f.indice("ABCDEFGHIJKL", d(10, 1), 8.0); },
                   "ABCDEFGHIJKLz", d(15, 1), 8.0, d(10, 1), 8.0, "QMV"},
        CasoIndice{"qmvUpperUnchanged", [](LookupDb& f) { f.indice("ABCDEFGHIJKL", d(10, 1), 8.0); },
                   "ABCDEFGHIJKLB", d(15, 1), 1.0, 0, 0, "QMV"},
        CasoIndice{"qmvFourteenUnchanged", [](LookupDb& f) { f.indice("ABCDEFGHIJKLM", d(10, 1), 8.0); },
                   "ABCDEFGHIJKLMb", d(15, 1), 1.0, 0, 0, "QMV"},
        CasoIndice{"otherNetworkNeverCuts", [](LookupDb& f) { f.indice("ABCDEFGHIJKL", d(10, 1), 8.0); },
                   "ABCDEFGHIJKLb", d(15, 1), 1.0, 0, 0, "TLM"}),
    [](const ::testing::TestParamInfo<CasoIndice>& i) { return std::string(i.param.nome); });

TEST_F(LookupDb, ZeroRowsAreDeletedButOrderingAndFixedRowsStay)
{
    prodotto("F1");
    // This row holds 0 as well, so the deletion of zero rows has to leave it out by its day
    // number.
    indice("F1", kOrdine, 0, 999999999);
    indice("F1", kFisso, 0.0);                // a fixed row of 0 falls through
    indice("F1", d(10, 1), 5.0);
    indice("F1", d(15, 1), 0.0);
    // Going back from the 16th, the look-up meets the zero of the 15th first, removes it and goes
    // on to the 5.0 of the 10th. The counts below depend on this call having run.
    EXPECT_DOUBLE_EQ(ValoreIndiceProdotto("F1", d(16, 1)).valore, 5.0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Indici WHERE IndProdotto = 'F1' AND IndData = ?", {d(15, 1)}), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Indici WHERE IndData = ?", {kOrdine}), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Indici WHERE IndData = ?", {kFisso}), 1);
}

TEST_F(LookupDb, CurrencyOfTheProductAndCacheGiveTheSameAnswers)
{
    prodotto("U1", "USD");
    // The first amount is in the product's currency and the second in euro, so the two results
    // must differ: 11.0 USD against 10.0 euro.
    indice("U1", d(10, 1), 11.0, 10.0);
    ProdottiCache cache;
    // Three rounds: no cache, an empty cache, and the same cache once filled. The cast is needed
    // because a bare nullptr beside &cache would leave the list without a single element type.
    for (ProdottiCache* c : {static_cast<ProdottiCache*>(nullptr), &cache, &cache}) {
        const ValoreIndice v = ValoreIndiceProdotto("U1", d(15, 1), c);
        EXPECT_DOUBLE_EQ(v.valore, 11.0);
        EXPECT_EQ(v.moneta, "USD");
        EXPECT_DOUBLE_EQ(v.valoreEuro(), 10.0);
    }
    // A product absent from the master keeps the euro code.
    indice("ZZ", d(10, 1), 3.0);
    const ValoreIndice zz = ValoreIndiceProdotto("ZZ", d(15, 1));
    EXPECT_DOUBLE_EQ(zz.valore, 3.0);
    EXPECT_EQ(zz.moneta, impostazioni().gsCodEuro);
}

// A pass learns from a product's first look-up whether it has a hand-typed
// row (from its last row) and looks up the later days by that: every day of
// each sequence, asked in order, gives the value and row day of the rules,
// with a pass's caches and without.
TEST_F(LookupDb, PassLearnsTheHandTypedRowFromTheFirstLookUp)
{
    // One question of a sequence: the day asked, the value expected and the day of the row used, 0
    // as in CasoIndice.
    struct Giorno {
        int giorno;
        double valore;
        int dataIndice;
    };
    struct Caso {
        const char* nome;
        QString codice;
        // When false the product is left out of the master and has only its unit-value rows.
        bool inAnagrafica;
        std::function<void()> prepara;
        std::vector<Giorno> giorni;   // asked in this order
    };
    // All cases run in one database, so each has a product code of its own; a shared code would
    // mix their rows. The order of the days matters too, as the first one asked is what a cache
    // learns from. In the second case the 25th gives 6.0, and the 15th must then still go back to
    // 5.0.
    const std::vector<Caso> casi = {
        {"fixedFirstSeenLateThenEarly", "P1", true, [] { indice("P1", d(10, 1), 5.0); indice("P1", kFisso, 7.5); },
         {{d(20, 1), 7.5, 0}, {d(5, 1), 7.5, 0}, {d(10, 1), 7.5, 0}}},
        {"noFixedLateThenEarlier", "P2", true, [] { indice("P2", d(10, 1), 5.0); indice("P2", d(20, 1), 6.0); },
         {{d(25, 1), 6.0, d(20, 1)}, {d(15, 1), 5.0, d(10, 1)}, {d(5, 1), 5.0, 0}, {d(20, 1), 6.0, d(20, 1)}}},
        {"noFixedEarlyFirst", "P3", true, [] { indice("P3", d(10, 1), 5.0); indice("P3", d(20, 1), 6.0); },
         {{d(15, 1), 5.0, d(10, 1)}, {d(25, 1), 6.0, d(20, 1)}, {d(5, 1), 5.0, 0}}},
        {"fixedZeroFallsThrough", "P4", true, [] { indice("P4", d(10, 1), 5.0); indice("P4", kFisso, 0.0); },
         {{d(20, 1), 5.0, d(10, 1)}, {d(5, 1), 5.0, 0}}},
        {"fixedRoundingToZeroFallsThrough", "P5", true, [] { indice("P5", d(10, 1), 5.0); indice("P5", kFisso, 0.001); },
         {{d(20, 1), 5.0, d(10, 1)}, {d(12, 1), 5.0, d(10, 1)}}},
        {"rowAfterTheFixedDay", "P6", true, [] { indice("P6", d(10, 1), 5.0); indice("P6", kFisso + 5, 9.0); },
         {{d(20, 1), 5.0, d(10, 1)}, {d(5, 1), 5.0, 0}}},
        {"fixedAndRowAfterIt", "P7", true,
         [] { indice("P7", d(10, 1), 5.0); indice("P7", kFisso, 7.5); indice("P7", kFisso + 5, 9.0); },
         {{d(20, 1), 7.5, 0}, {d(5, 1), 7.5, 0}}},
        {"textDayLast", "P8", true,
         [] {
             // The row added next has a text in place of a day number. It must neither pass for a
             // fixed row nor supply its value 3: both days still give 5.0.
             indice("P8", d(10, 1), 5.0);
             run(QStringLiteral("INSERT INTO Indici (IndProdotto, IndData, IndValoreMon) VALUES ('P8', 'x', 3)"));
         },
         {{d(20, 1), 5.0, d(10, 1)}, {d(5, 1), 5.0, 0}}},
        {"lastValueIsNoValueMarker", "P9", true, [] { indice("P9", d(10, 1), 999999.0); },
         {{d(20, 1), 1.0, d(10, 1)}, {d(5, 1), 1.0, 0}}},
        {"onlyOrderingRow", "PA", true, [] { indice("PA", kOrdine, 0, 999999999); },
         {{d(20, 1), 1.0, 0}, {d(5, 1), 1.0, 0}}},
        {"orderingDayAskedFirst", "PB", true, [] { indice("PB", kOrdine, 0, 999999999); indice("PB", d(10, 1), 5.0); },
         {{kOrdine, 5.0, 0}, {d(20, 1), 5.0, d(10, 1)}}},
        {"notInMaster", "ZZ", false, [] { indice("ZZ", d(10, 1), 3.0); indice("ZZ", d(20, 1), 4.0); },
         {{d(25, 1), 4.0, d(20, 1)}, {d(15, 1), 3.0, d(10, 1)}}},
    };
    for (const Caso& c : casi) {
        if (c.inAnagrafica)
            prodotto(c.codice);
        c.prepara();
        // New caches for each case, made after its rows are in, so that the first day of the
        // sequence is answered with nothing learnt.
        ProdottiCache prodotti;
        CacheIndici passata(OpzioniIndici::daGlobali());
        for (const Giorno& g : c.giorni) {
            // The list is evaluated from left to right, so for each day the plain look-up runs
            // before the two cached ones.
            for (const ValoreIndice& v : {ValoreIndiceProdotto(c.codice, g.giorno),
                                          ValoreIndiceProdotto(c.codice, g.giorno, &prodotti),
                                          passata.valore(c.codice, g.giorno)}) {
                EXPECT_DOUBLE_EQ(v.valore, g.valore) << c.nome << " day " << g.giorno;
                EXPECT_EQ(v.data, g.dataIndice) << c.nome << " day " << g.giorno;
            }
        }
    }
}

TEST_F(LookupDb, NullUnitValueIsAnErrorNotAValue)
{
    prodotto("F1");
    // An empty QVariant is stored as NULL. It must not be read as 0, which would be deleted as a
    // zero row, nor give the 1.0 used when no value exists.
    indice("F1", d(10, 1), QVariant());
    EXPECT_THROW(ValoreIndiceProdotto("F1", d(15, 1)), ErroreDati);
}

// ---- Exchange rates ----------------------------------------------------

struct CasoCambio {
    const char* nome;
    QString moneta;
    int data;
    double atteso;
    // Holds 99999 when the rate comes from no dated row: euro, blank codes, the lira, or a day
    // before the first rate.
    int trovato;
};

class CambioCasi : public LookupDb, public ::testing::WithParamInterface<CasoCambio> {};

TEST_P(CambioCasi, RateAtDate)
{
    const CasoCambio& c = GetParam();
    cambio("USD", d(1, 3), 1.10);
    cambio("USD", d(15, 3), 1.20);
    // A row on the ordering day lies before every date, yet its 9.99 must not be used: USD on 28
    // February gives 1.0.
    cambio("USD", kOrdine, 9.99);
    // Stored to show that it is ignored: the lira answers with the fixed 1936.27 and not with this
    // 2000.
    cambio("LIT", d(1, 3), 2000.0);
    cambio("GBP", d(1, 3), 0.85);
    // The look-up of 20 March has to pass over this zero and go back to the 0.85 of 1 March.
    cambio("GBP", d(10, 3), 0.0);
    const Cambio r = CambioAllaData(c.moneta, c.data);
    EXPECT_DOUBLE_EQ(r.valore, c.atteso) << c.nome;
    EXPECT_EQ(r.data, c.trovato) << c.nome;
}

// Rates do not reach forward as unit values do: USD on 28 February is 1.0, although 1.10 starts
// the next day. From 1 March a rate holds until the next one, so 10 March gives 1.10 and 15 March
// 1.20.
INSTANTIATE_TEST_SUITE_P(
    Cambi, CambioCasi,
    ::testing::Values(CasoCambio{"heu", "HEU", d(10, 3), 1.0, 99999},
                      CasoCambio{"blank", "", d(10, 3), 1.0, 99999},
                      CasoCambio{"blanks", "   ", d(10, 3), 1.0, 99999},
                      CasoCambio{"euro", "EUR", d(10, 3), 1.0, 99999},
                      CasoCambio{"euroTrailingBlankLookedUp", "EUR ", d(10, 3), 1.0, 99999},
                      CasoCambio{"lira", "LIT", d(10, 3), 1936.27, 99999},
                      CasoCambio{"beforeFirst", "USD", d(28, 2), 1.0, 99999},
                      CasoCambio{"between", "USD", d(10, 3), 1.10, d(1, 3)},
                      CasoCambio{"onTheDay", "USD", d(15, 3), 1.20, d(15, 3)},
                      CasoCambio{"zeroDeleted", "GBP", d(20, 3), 0.85, d(1, 3)}),
    [](const ::testing::TestParamInfo<CasoCambio>& i) { return std::string(i.param.nome); });

TEST_F(LookupDb, ZeroRateIsDeletedOnce)
{
    cambio("USD", d(1, 3), 1.10);
    cambio("USD", d(15, 3), 0.0);
    EXPECT_DOUBLE_EQ(CambioAllaData("USD", d(20, 3)).valore, 1.10);
    // Two rows went in, so a count of 1 shows that the zero row was removed and not just passed
    // over.
    EXPECT_EQ(count("SELECT COUNT(*) FROM TabCambi WHERE CmbMoneta = 'USD'"), 1);
    // Only zero rows go: a second look-up changes nothing.
    EXPECT_DOUBLE_EQ(CambioAllaData("USD", d(20, 3)).valore, 1.10);
    EXPECT_EQ(count("SELECT COUNT(*) FROM TabCambi WHERE CmbMoneta = 'USD'"), 1);
}

// ---- Latest unit-value day ----------------------------------------------

TEST_F(LookupDb, LatestUnitValueDayBySetting)
{
    // The server settings path must point here before the first look-up, since each call to modo
    // rewrites the setting in this file.
    const QString ini = dir.filePath("server.ini");
    percorsi().gsFileIniServer = ini;
    auto modo = [&](const QString& m) { ScriviIni(ini, "PARAMETRI", "UltIndOggi", m); };

    // Empty Indici, or only the ordering rows of new funds: no priced day,
    // so every setting gives the day asked (never 01/01/1900).
    prodotto("A");
    prodotto("B");
    // Client 7 holds A and B through these mandates. Fund C, added further down, belongs to no
    // mandate.
    mandato("M1", "A", {{7, 0}});
    mandato("M2", "B", {{7, 0}});
    for (const char* m : {"X", "", "T", "N"}) {
        modo(m);
        // Setting N gives today whatever day is asked, even with no unit values at all; the other
        // settings fall back to the day asked.
        EXPECT_EQ(UltimoIndiceCliente(d(31, 3), 0), qstrcmp(m, "N") == 0 ? oggiGiorno() : d(31, 3)) << m;
    }
    indice("A", kOrdine, 0, 999999999);
    indice("B", kOrdine, 0, 999999999);
    EXPECT_FALSE(UltimaDataIndici(d(31, 3)).has_value());
    for (const char* m : {"X", "T"}) {
        modo(m);
        EXPECT_EQ(UltimoIndiceCliente(d(31, 3), 7), d(31, 3)) << m;
    }
    // A fund of the client without unit values does not hold the day back
    // to its ordering row when another fund has them.
    indice("B", d(28, 3), 1.0);
    modo("T");
    EXPECT_EQ(UltimoIndiceCliente(d(31, 3), 7), d(28, 3));
    // Removes the dated row of B and keeps the ordering rows, which are not above the limit. The
    // next part inserts B on 28 March again, so a failure here has to stop the test.
    ASSERT_TRUE(db().exec(QStringLiteral("DELETE FROM Indici WHERE IndData > ?"), {kOrdine}));

    indice("A", d(10, 3), 1.0);
    indice("B", d(28, 3), 1.0);
    indice("C", d(31, 3), 1.0);
    // Lies after the day asked, so it must not push any answer past 31 March.
    indice("C", d(5, 4), 1.0);

    modo("N");
    EXPECT_EQ(UltimoIndiceCliente(d(31, 3), 7), oggiGiorno());
    modo("T");
    // With T the client's slowest fund decides: A ends on 10 March and B on 28 March, so the
    // answer is 10 March. C does not count, as the client does not hold it.
    EXPECT_EQ(UltimoIndiceCliente(d(31, 3), 7), d(10, 3));
    modo("");
    EXPECT_EQ(UltimoIndiceCliente(d(31, 3), 7), d(31, 3));
    modo("T");
    // Without a client there are no held funds to wait for, so even T gives 31 March and not the
    // 10th.
    EXPECT_EQ(UltimoIndiceCliente(d(31, 3), 0), d(31, 3));   // no client
}

} // namespace
