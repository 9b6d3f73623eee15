// The movement editors' data side: a stored movement with Null columns, the
// first holder, the category type, the date window's limits, the strict
// movement date, the commission share and the proposed units.
#include <gtest/gtest.h>

#include "core/LookupFixture.h"
#include "core/lookups/ErroreDati.h"
#include "movements/EditorMovimenti.h"
#include "movements/ElencoProdotti.h"

namespace vestra::test {
namespace {

// Unlike a fixture with its own SetUp, this one adds no rows: each test stores what it needs, and
// products or categories of one test are not there in the next.
class EditorMovimentiDb : public LookupDb {};

TEST_F(EditorMovimentiDb, StoredMovementReadsNullColumnsAsTheLoadShowsThem)
{
    // Apart from the code, MovIndice is the one column with a value here. MovMonetaInd is not
    // named in the insert and so stays Null too.
    run(QStringLiteral("INSERT INTO Movimenti (MovCodice, MovMandato, MovCausale, MovData, MovMonetaImp,"
                       " MovImportoMon, MovIndice, MovIndiceMon, MovIndiceCmb, MovTipo, MovQuote)"
                       " VALUES (1, NULL, NULL, NULL, NULL, NULL, 7.5, NULL, NULL, NULL, NULL)"));
    // The counterpart: blanks around the mandate, a blank currency and a zero rate, values which
    // must not be mistaken for Null.
    run(QStringLiteral("INSERT INTO Movimenti (MovCodice, MovMandato, MovCausale, MovData, MovMonetaImp,"
                       " MovImportoMon, MovIndice, MovIndiceMon, MovIndiceCmb, MovTipo, MovMonetaInd)"
                       " VALUES (2, ' M1 ', '002', 45000, '', 10, 7.5, 8.25, 0, 'I', 'USD')"));
    const auto nulla = LeggiMovimento(QStringLiteral("Movimenti"), 1);
    ASSERT_TRUE(nulla);
    EXPECT_EQ(nulla->tipo, QStringLiteral(" "));
    EXPECT_EQ(nulla->mandato, QString());
    EXPECT_EQ(nulla->data, 0);
    // Currencies and rate are optionals, because "not stored" and "stored as blank or 0" have to
    // stay apart. The plain fields get a default instead: a blank type, date 0, units 0.
    EXPECT_FALSE(nulla->monetaImp.has_value());
    EXPECT_FALSE(nulla->monetaInd.has_value());
    EXPECT_FALSE(nulla->indiceCmb.has_value());
    EXPECT_DOUBLE_EQ(nulla->indiceMon, 7.5) << "a Null unit value in its currency falls back to MovIndice";
    EXPECT_DOUBLE_EQ(nulla->quote, 0);

    const auto piena = LeggiMovimento(QStringLiteral("Movimenti"), 2);
    ASSERT_TRUE(piena);
    EXPECT_EQ(piena->mandato, QStringLiteral("M1"));
    ASSERT_TRUE(piena->monetaImp.has_value());
    EXPECT_EQ(*piena->monetaImp, QString()) << "a blank but not Null currency stays blank";
    ASSERT_TRUE(piena->indiceCmb.has_value());
    EXPECT_DOUBLE_EQ(*piena->indiceCmb, 0);
    // The fallback to MovIndice is for Null alone: 8.25 is stored, so 7.5 is not used.
    EXPECT_DOUBLE_EQ(piena->indiceMon, 8.25);
    EXPECT_EQ(piena->tipo, QStringLiteral("I"));

    // A code without a row gives an empty result, while a table name that is not accepted throws.
    // Callers have to handle the two differently.
    EXPECT_FALSE(LeggiMovimento(QStringLiteral("Movimenti"), 3));
    EXPECT_THROW(LeggiMovimento(QStringLiteral("Movimenti; DROP TABLE Clienti"), 1), ErroreDati);
}

TEST_F(EditorMovimentiDb, FirstHolderIsTheLowestClientOfTheMandateWithItsName)
{
    cliente({15, QStringLiteral("BIANCHI ANNA")});
    cliente({40, QStringLiteral("ROSSI MARIO")});
    // The holders are given out of order, so the first row stored (40) is the wrong answer.
    mandato(QStringLiteral("M1"), QStringLiteral("0012"), {{40, 0}, {15, 0}});
    // M10 starts like M1 and has the lowest client of all, 1; a search by prefix would return it.
    mandato(QStringLiteral("M10"), QStringLiteral("0012"), {{1, 0}});
    const auto t = PrimoTitolareMandato(QStringLiteral("M1"));
    ASSERT_TRUE(t);
    EXPECT_EQ(t->cliente, 15);
    EXPECT_EQ(t->nome, QStringLiteral("BIANCHI ANNA"));
    // "M" is the beginning of both codes but is no mandate itself.
    EXPECT_FALSE(PrimoTitolareMandato(QStringLiteral("M")));
}

TEST_F(EditorMovimentiDb, CategoryTypeAndCurrencyOfAProduct)
{
    run(QStringLiteral("INSERT INTO TabCategorie (Codice, Tipo) VALUES ('CC', 'S'), ('AZI', NULL)"));
    prodotto(QStringLiteral("0001"), QStringLiteral("USD"), 0, QStringLiteral("CC"));
    prodotto(QStringLiteral("0002"), QString(), 0, QStringLiteral("AZI"));
    // The currency is set to Null afterwards to reach the fallback: the caller's "EUR" is returned
    // for 0002.
    run(QStringLiteral("UPDATE TabProdotti SET Moneta = NULL WHERE Codice = '0002'"));
    prodotto(QStringLiteral("0003"), QStringLiteral("USD"), 0, QStringLiteral("NONE"));
    // Codes an older book stored with a blank: categories "CD " and " CE"
    // named "CD" and "CE" by their products, a product stored " H33", and
    // the twins "AB" and "AB " each a category of its own.
    run(QStringLiteral("INSERT INTO TabCategorie (Codice, Tipo) VALUES ('CD ', 'S'), (' CE', 'S'), ('AB', 'N'),"
                       " ('AB ', 'S')"));
    prodotto(QStringLiteral("0004"), QStringLiteral("USD"), 0, QStringLiteral("CD"));
    prodotto(QStringLiteral("0005"), QStringLiteral("USD"), 0, QStringLiteral("CE"));
    prodotto(QStringLiteral(" H33"), QStringLiteral("CHF"), 0, QStringLiteral("CC"));
    prodotto(QStringLiteral("0006"), QStringLiteral("USD"), 0, QStringLiteral("AB "));
    prodotto(QStringLiteral("0007"), QStringLiteral("USD"), 0, QStringLiteral("AB"));

    // One row per product code: whether a category was found, its type, and the currency, with
    // "EUR" passed as the default.
    struct Caso {
        const char* prodotto;
        bool trovato;
        const char* tipo;
        const char* moneta;
    };
    // Product 0003 is stored in USD but still gives EUR: without a category row nothing is taken
    // from the product. For the twins the exact code wins, so 0006 finds "AB " with S and 0007
    // finds "AB" with N. The comparison without blanks helps where no exact code exists, as with
    // "CD" and "CD ".
    const Caso casi[] = {
        {"0001", true, "S", "USD"},
        {"0002", true, "N", "EUR"},   // no Tipo stored: "N", as the category window shows it
        {"0003", false, " ", "EUR"},   // no category row: nothing applies
        {"9999", false, " ", "EUR"},
        {"0004", true, "S", "USD"},
        {"0005", true, "S", "USD"},
        {" H33", true, "S", "CHF"},
        {"H33", true, "S", "CHF"},
        {"0006", true, "S", "USD"},
        {"0007", true, "N", "USD"},
    };
    for (const Caso& c : casi) {
        const TipoCategoria t = LeggiTipoCategoria(QString::fromLatin1(c.prodotto), QStringLiteral("EUR"));
        EXPECT_EQ(t.trovato, c.trovato) << c.prodotto;
        EXPECT_EQ(t.tipo, QString::fromLatin1(c.tipo)) << c.prodotto;
        EXPECT_EQ(t.moneta, QString::fromLatin1(c.moneta)) << c.prodotto;
    }
    // Type S is what makes the units fixed; the proposal of units then skips the currency
    // conversion.
    EXPECT_TRUE(LeggiTipoCategoria(QStringLiteral("0001"), QStringLiteral("EUR")).quoteFisse());

    // The code is trimmed before the search, and a code of blanks alone finds no product.
    const auto p = LeggiProdottoMovimento(QStringLiteral(" 0002 "), QStringLiteral("EUR"));
    ASSERT_TRUE(p);
    EXPECT_EQ(p->moneta, QStringLiteral("EUR"));
    EXPECT_EQ(p->chiave, QStringLiteral("0002"));
    EXPECT_FALSE(LeggiProdottoMovimento(QStringLiteral("  "), QStringLiteral("EUR")));
    const auto antico = LeggiProdottoMovimento(QStringLiteral("H33"), QStringLiteral("EUR"));
    ASSERT_TRUE(antico);
    // The key returned is the code as stored, blank included. Later queries on the product have to
    // use it and not the typed "H33", which an exact comparison would miss.
    EXPECT_EQ(antico->chiave, QStringLiteral(" H33"));
    EXPECT_EQ(antico->moneta, QStringLiteral("CHF"));
}

TEST_F(EditorMovimentiDb, UnitValueOfAProductWithNoneStoredIsNone)
{
    run(QStringLiteral("INSERT INTO TabCategorie (Codice, Tipo) VALUES ('AZI', 'N'), ('CC', 'S')"));
    prodotto(QStringLiteral("NONE"));
    // The third argument is the flag that releases a product from unit values; CONTO below has it
    // at 0 and gets its 1 from the category instead.
    prodotto(QStringLiteral("LIBERO"), QStringLiteral("EUR"), 1);
    prodotto(QStringLiteral("CONTO"), QStringLiteral("EUR"), 0, QStringLiteral("CC"));
    prodotto(QStringLiteral("UNO"));
    indice(QStringLiteral("UNO"), d(1, 1, 2024), 999999);
    prodotto(QStringLiteral("ORDINE"));
    // Day 2 marks an ordering row. Its 5 must not come back as a price, and since ORDINE has no
    // other row the answer is 0.
    indice(QStringLiteral("ORDINE"), 2, 5);
    prodotto(QStringLiteral("DOPO"));
    // The one value of DOPO lies three months after the day asked for, 1 March 2024; it is used
    // because nothing earlier exists. PRIMA has a value before that day and gets it.
    indice(QStringLiteral("DOPO"), d(1, 6, 2024), 12.5);
    prodotto(QStringLiteral("PRIMA"), QStringLiteral("USD"));
    indice(QStringLiteral("PRIMA"), d(1, 1, 2024), 7.25);

    struct Caso {
        const char* prodotto;
        double atteso;
    };
    // 0 means "no unit value" and 1 is a real one, so the two must not be mixed up: QuoteProposte
    // proposes no units without a value.
    const Caso casi[] = {
        {"NONE", 0},      // no value at all: none, not 1
        {"LIBERO", 1},    // released from unit values
        {"CONTO", 1},     // category of fixed units
        {"UNO", 1},       // a stored 999999 counts as 1
        {"ORDINE", 0},    // an ordering row is no unit value
        {"DOPO", 12.5},   // the first one after the day
        {"PRIMA", 7.25},
        {"", 0},
    };
    for (const Caso& c : casi)
        EXPECT_DOUBLE_EQ(ValoreQuotaMovimento(QString::fromLatin1(c.prodotto), d(1, 3, 2024)), c.atteso)
            << c.prodotto;
    // The optional last argument receives the currency of the product, which the caller needs for
    // the conversion of the amount.
    QString moneta;
    ValoreQuotaMovimento(QStringLiteral("PRIMA"), d(1, 3, 2024), &moneta);
    EXPECT_EQ(moneta, QStringLiteral("USD"));
}

TEST(EditorMovimenti, DateWindowDaysHaveDefaultsAndCeilings)
{
    // Funds and policies each have their own default and ceiling: 3 and 10 days for the first, 30
    // and 45 for the second.
    struct Caso {
        const char* fondi;
        const char* polizze;
        int attesiFondi;
        int attesePolizze;
    };
    const Caso casi[] = {
        {"", "", 3, 30},        // missing
        {"0", "0", 3, 30},
        {"25", "60", 10, 45},   // above the ceilings
        {"5", "40", 5, 40},
        {"10", "45", 10, 45},
        {"x", "y", 3, 30},      // not a number counts as 0
    };
    // The limits are applied after the text is read as a number: "x" becomes 0 and then 3, "25" is
    // cut to 10, and "5" passes unchanged.
    for (const Caso& c : casi) {
        const GiorniFinestra g = GiorniFinestraData(QString::fromLatin1(c.fondi), QString::fromLatin1(c.polizze));
        EXPECT_EQ(g.fondi, c.attesiFondi) << c.fondi;
        EXPECT_EQ(g.polizze, c.attesePolizze) << c.polizze;
    }
}

TEST(EditorMovimenti, MovementDateOfTheThreeBoxesIsStrict)
{
    // Day, month and year as typed in the three boxes, and whether they make a date.
    struct Caso {
        const char *g, *m, *a;
        bool valida;
    };
    // Blanks around a number are accepted, as in " 05". Years run up to 9999, and the largest int
    // is there to show that a huge year is refused as well. Year 100 passes because three digits
    // are taken literally.
    const Caso casi[] = {
        {"31", "02", "2005", false},   // no day/month swap, no rolling over
        {"29", "02", "2024", true},
        {"29", "02", "2023", false},
        {"1", "1", "2024", true},
        {"", "01", "2024", false},
        {"01", "13", "2024", false},
        {"01", "01", "24", false},     // two-digit years are not guessed
        {" 05", "06 ", "2020", true},
        {"31", "12", "9999", true},    // the last day a stored date can hold
        {"01", "01", "10000", false},
        {"01", "01", "2147483647", false},
        {"01", "01", "100", true},
    };
    for (const Caso& c : casi)
        EXPECT_EQ(DataDaCampi(QString::fromLatin1(c.g), QString::fromLatin1(c.m), QString::fromLatin1(c.a)).has_value(),
                  c.valida)
            << c.g << "/" << c.m << "/" << c.a;
    // The text falls back to today when the boxes hold no valid date, so the day is fixed first:
    // 31/02/2005 gives 04/03/2026, while 7/8/2021 is kept and padded to two digits.
    fissaOggi(QDate(2026, 3, 4));
    EXPECT_EQ(TestoDataMovimento(QStringLiteral("31"), QStringLiteral("02"), QStringLiteral("2005")),
              QStringLiteral("04/03/2026"));
    EXPECT_EQ(TestoDataMovimento(QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("2021")),
              QStringLiteral("07/08/2021"));
    // There is no fixture to undo the fixed day here. The checks above are EXPECTs, which do not
    // leave the test, so this line is reached even when one fails.
    fissaOggi(QDate());
}

TEST(EditorMovimenti, CommissionShare)
{
    // p1 is the commission percentage and p2 the share of the adviser, both as typed.
    struct Caso {
        const char *p1, *p2, *atteso;
    };
    // 3 at a share of 50 gives 3 * 50 / 100 = 1,500. A missing, zero or negative share leaves the
    // commission whole. Decimals are read and written with a comma, and the result has three of
    // them.
    const Caso casi[] = {
        {"3", "50", "1,500"},
        {"3", "", "3,000"},
        {"3", "0", "3,000"},
        {"2,5", "-10", "2,500"},   // a negative share of the adviser is no share
        {"", "", "0,000"},
    };
    for (const Caso& c : casi)
        EXPECT_EQ(CalcolaFee(QString::fromLatin1(c.p1), QString::fromLatin1(c.p2)), QString::fromLatin1(c.atteso))
            << c.p1 << " " << c.p2;
}

TEST(EditorMovimenti, ProposedUnits)
{
    // Amount, expenses and commissions stay texts as in the boxes, because the test on the
    // expenses compares them as text.
    struct Caso {
        const char* nome;
        const char *importo, *spese, *commissioni, *segno, *monImp, *monInd;
        double cambioImp, cambioInd, valore;
        bool fisse;
        double attese;
    };
    // For a + causal the expenses come off first: (1000 - 10) / 9.9 = 100, and with commissions
    // (1000 - 10 - 40) / 10 = 95. As text ".5" is less than "0", so that fee is not taken off and
    // the result is 100, not 99.95. The amount is divided by its own rate and multiplied by that
    // of the unit value: 1000 * 1.5 / 10 = 150. In lire, 1936270 / 1936.27 / 1936.27 / 10 rounds
    // to 0.052.
    const Caso casi[] = {
        {"fees off for a + causal", "1000", "10", "0", "+", "EUR", "EUR", 1, 1, 9.9, false, 100},
        {"fees stay for a - causal", "1000", "10", "0", "-", "EUR", "EUR", 1, 1, 9.9, false, 101.01},
        {"a negative fee is not subtracted", "1000", "-5", "", "+", "EUR", "EUR", 1, 1, 10, false, 100},
        {"a fee of .5 sorts before 0", "1000", ".5", "", "+", "EUR", "EUR", 1, 1, 10, false, 100},
        {"commissions off too", "1000", "10", "40", "+", "EUR", "EUR", 1, 1, 10, false, 95},
        {"amount at rate 2 is halved", "1000", "", "", "+", "USD", "EUR", 2, 1, 10, false, 50},
        {"into the unit value's currency", "1000", "", "", "-", "EUR", "USD", 1, 1.5, 10, false, 150},
        {"fixed units: no conversion", "1000", "", "", "-", "USD", "EUR", 2, 1, 1, true, 1000},
        // A lira amount is converted by its rate and once more by the lire
        // factor: kept as the system always computed it.
        {"lira amount divided twice", "1936270", "", "", "-", "LIT", "EUR", 1936.27, 1, 10, false, 0.052},
        {"three decimals, half away from zero", "1", "", "", "-", "EUR", "EUR", 1, 1, 2000, false, 0.001},
    };
    for (const Caso& c : casi) {
        DatiQuote d;
        d.importo = QString::fromLatin1(c.importo);
        d.spese = QString::fromLatin1(c.spese);
        d.commissioni = QString::fromLatin1(c.commissioni);
        d.segnoCausale = QString::fromLatin1(c.segno);
        d.monetaImporto = QString::fromLatin1(c.monImp);
        d.monetaIndice = QString::fromLatin1(c.monInd);
        d.cambioImporto = c.cambioImp;
        d.cambioIndice = c.cambioInd;
        d.valoreQuota = c.valore;
        d.quoteFisse = c.fisse;
        const auto q = QuoteProposte(d);
        // The result is an optional; the test has to stop here if it is empty, since the next line
        // dereferences it.
        ASSERT_TRUE(q) << c.nome;
        // The units are already rounded to three decimals, so the tolerance covers just the binary
        // representation and hides no rounding error.
        EXPECT_NEAR(*q, c.attese, 1e-9) << c.nome;
    }
    // An amount with everything else at its default: the answer is an empty optional and not a
    // division by zero or a proposal of 0 units.
    DatiQuote senzaValore;
    senzaValore.importo = QStringLiteral("1000");
    EXPECT_FALSE(QuoteProposte(senzaValore)) << "no unit value, no units";
}

} // namespace
} // namespace vestra::test

namespace vestra::test {
namespace {

TEST(EditorMovimenti, ListedProductsAreWholeCodes)
{
    struct Caso {
        const char *codice, *elenco;
        bool elencato;
    };
    // Every entry of the list ends with '|', so "AB" must match between two separators and not at
    // the end of "XAB". The list "|" contains an empty entry, which a blank code must not match.
    // Blanks around the code are dropped first.
    const Caso casi[] = {
        {"AB", "XAB|CD|", false},   // the end of another code is no match
        {"CD", "XAB|CD|", true},
        {"XAB", "XAB|CD|", true},
        {" CD ", "XAB|CD|", true},
        {"", "XAB|CD|", false},     // a blank code is never listed
        {"", "|", false},
        {"AB", "", false},
    };
    for (const Caso& c : casi)
        EXPECT_EQ(prodottoInElenco(QString::fromLatin1(c.codice), QString::fromLatin1(c.elenco)), c.elencato)
            << c.codice << " in " << c.elenco;
}

TEST(EditorMovimenti, MovementDateWindow)
{
    // Days are plain numbers, so the cases can step across each limit by adding to and subtracting
    // from one fixed day.
    const int oggi = d(14, 6, 2024);
    struct Caso {
        const char* nome;
        int giorno;
        int consentiti;
        FinestraData attesa;
    };
    // The third number moves just the upper limit: 4 days ahead is wrong when 3 are allowed, while
    // 30 ahead is a future date when 30 are. Backwards the limit is 180 days, the 180th still
    // valid. Below 23000 a day is wrong and no longer merely old.
    const Caso casi[] = {
        {"before the floor", 22999, 3, FinestraData::Errata},
        {"the floor, long ago", 23000, 3, FinestraData::Vecchia},
        {"today", oggi, 3, FinestraData::Valida},
        {"last allowed day ahead", oggi + 3, 3, FinestraData::Futura},
        {"one day too far", oggi + 4, 3, FinestraData::Errata},
        {"policies allow more", oggi + 30, 30, FinestraData::Futura},
        {"180 days back", oggi - 180, 3, FinestraData::Valida},
        {"181 days back", oggi - 181, 3, FinestraData::Vecchia},
    };
    for (const Caso& c : casi)
        EXPECT_EQ(VerificaDataMovimento(c.giorno, oggi, c.consentiti), c.attesa) << c.nome;
}

TEST_F(EditorMovimentiDb, KnownCurrencies)
{
    // The blanks around XAG and XAU are part of the stored codes, so a plain comparison with the
    // trimmed code would miss both.
    run(QStringLiteral("INSERT INTO TabNazioni (CODICE, TipoNaz) VALUES ('USD', 'E'), (' XAG', 'N'), ('XAU ', 'N')"));
    struct Caso {
        const char* codice;
        const char* lire;
        bool nota;
    };
    // EUR is known because it is passed as the base currency, and LIT is known when it is passed
    // as the lira code; neither has a row. The type plays no part: USD has 'E' and the metals have
    // 'N'.
    const Caso casi[] = {
        {"EUR", "", true},   // without a row
        {"USD", "", true},
        {"XYZ", "", false},
        {"LIT", "", false},
        {"LIT", "LIT", true},
        {"XAG", "", true},   // stored with a blank before it
        {"XAU", "", true},   // stored with a blank after it
        {" XAG", "", true},
    };
    for (const Caso& c : casi)
        EXPECT_EQ(MonetaConosciuta(QString::fromLatin1(c.codice), QStringLiteral("EUR"), QString::fromLatin1(c.lire)),
                  c.nota)
            << c.codice << " " << c.lire;
}

} // namespace
} // namespace vestra::test
