// The product record and its marker row among the unit values.
#include <gtest/gtest.h>

#include "core/db/Connessioni.h"
#include "core/lookups/Indici.h"
#include "mandates/products/EditorProdotto.h"
#include "mandates/products/RecordProdotto.h"
#include "platform/db/Database.h"
#include "support/Libro.h"
#include "support/TestEnv.h"

using namespace vestra;
using test::d;

namespace {

class ProdottoFixture : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(env.start()); }

    static RecProdotto prodotto(const QString& codice, const QString& moneta, int scelta)
    {
        RecProdotto p;
        p.codice = codice;
        p.descrizione = "FONDO " + codice;
        p.categoria = "AZI";
        p.buoniCattivi = "1";
        p.moneta = moneta;
        p.noIndici = scelta;
        return p;
    }
    // The Indici rows of the code: "date:currency:value", by date.
    static QStringList righe(const QString& codice)
    {
        QStringList r;
        QSqlQuery q = gdbIndici().query(
            "SELECT IndData, IndMoneta, IndValore FROM Indici WHERE IndProdotto = ? ORDER BY IndData", {codice});
        while (q.next())
            r << QStringLiteral("%1:%2:%3").arg(q.value(0).toInt()).arg(q.value(1).toString()).arg(q.value(2).toDouble(), 0, 'f', 0);
        return r;
    }
    test::TestEnv env;
};

} // namespace

TEST_F(ProdottoFixture, WrittenAndReadBackByTrimmedCode)
{
    RecProdotto p = prodotto(" F001 ", "USD", kIndiciNo);
    p.isin = "IT0001234567";
    p.periodo = 6;
    p.tipoPeriodo = 2;
    p.emissioneDat = d(1, 3, 2020);
    p.emissioneImp = 100;
    p.scadenzaDat = d(1, 3, 2030);
    p.scadenzaImp = 101;
    p.tasso = 3.25;
    p.tassazione = 12.5;
    ASSERT_TRUE(ConfermaProdotto(p, "EUR").ok);
    const auto l = LeggiProdotto("  f001");
    ASSERT_TRUE(l.has_value());
    EXPECT_EQ(l->codice, "F001");
    EXPECT_EQ(l->isin, "IT0001234567");
    EXPECT_DOUBLE_EQ(l->periodo, 6);
    EXPECT_EQ(l->tipoPeriodo, 2);
    EXPECT_EQ(l->emissioneDat, d(1, 3, 2020));
    EXPECT_EQ(l->scadenzaDat, d(1, 3, 2030));
    EXPECT_DOUBLE_EQ(l->tasso, 3.25);
    EXPECT_DOUBLE_EQ(l->tassazione, 12.5);
    EXPECT_EQ(l->noIndici, kIndiciNo);
    EXPECT_EQ(l->descrDitta, "");
    EXPECT_FALSE(LeggiProdotto("F002").has_value());
    // No size declared: the boxes take the fallbacks.
    EXPECT_EQ(LunghezzaCodiceProdotto(), 10);
    EXPECT_EQ(LunghezzaDescrizioneProdotto(), 60);
}

// One product through a run of confirmations and a deletion: the marker
// row and the currency of its unit values after each step.
// A product is stored under a code as every look-up reads it: any shape of
// a stored row ("H03" for " H03", "0012" for a "12" an older book holds).
TEST_F(ProdottoFixture, AProductExistsInEveryShapeTheLookUpsRead)
{
    ASSERT_TRUE(gdbDati().exec("INSERT INTO TabProdotti (Codice, Descrizione) VALUES (' H03', 'H'), ('12', 'DODICI'),"
                               " ('G002 ', 'G')"));
    for (const auto& [codice, esiste] : std::initializer_list<std::pair<const char*, bool>>{
             {"H03", true}, {" H03", true}, {"0012", true}, {"12", true}, {"G002", true}, {"0013", false}})
        EXPECT_EQ(ProdottoEsiste(QString::fromLatin1(codice)), esiste) << codice;
}

TEST_F(ProdottoFixture, MarkerRowFollowsTheUnitValueChoice)
{
    struct Passo {
        const char* cosa;
        bool conferma;
        int scelta;
        const char* moneta;
        QStringList atteso;   // Indici rows of F001 after the step
    };
    const QString m = QString::number(int(kValoreSegnaIndici));
    const QString d1 = QString::number(d(3, 1)), d2 = QString::number(d(4, 1));
    const QList<Passo> passi{
        {"new with Si and USD", true, kIndiciSi, "USD", {"2:USD:" + m}},
        {"confirmed again", true, kIndiciSi, "USD", {"2:USD:" + m}},
        {"two dated rows, then CHF", true, kIndiciSi, "CHF", {"2:CHF:" + m, d1 + ":CHF:10", d2 + ":CHF:11"}},
        {"No with a new currency", true, kIndiciNo, "GBP", {"2:CHF:" + m, d1 + ":CHF:10", d2 + ":CHF:11"}},
        {"Chiuso with a new currency", true, kIndiciChiuso, "JPY", {"2:CHF:" + m, d1 + ":CHF:10", d2 + ":CHF:11"}},
        {"deleted with Si", false, kIndiciSi, "", {d1 + ":CHF:10", d2 + ":CHF:11"}},
    };
    for (const Passo& p : passi) {
        SCOPED_TRACE(p.cosa);
        if (QString(p.cosa).startsWith("two dated rows")) {
            test::Libro::indice("F001", d(3, 1), 10);
            test::Libro::indice("F001", d(4, 1), 11);
        }
        if (p.conferma) {
            ASSERT_TRUE(ConfermaProdotto(prodotto("F001", p.moneta, p.scelta), "EUR").ok);
        } else {
            bool eliminato = false;
            ASSERT_TRUE(EliminaProdotto("F001", p.scelta, &eliminato).ok);
            EXPECT_TRUE(eliminato);
        }
        EXPECT_EQ(righe("F001"), p.atteso);
    }
    EXPECT_FALSE(LeggiProdotto("F001").has_value());
}

// A blank currency is the euro code; a marker alone is never a unit value.
TEST_F(ProdottoFixture, BlankCurrencyIsEuroAndMarkerAloneGivesOne)
{
    ASSERT_TRUE(ConfermaProdotto(prodotto("F002", " ", kIndiciSi), "EUR").ok);
    EXPECT_EQ(righe("F002"), QStringList{"2:EUR:" + QString::number(int(kValoreSegnaIndici))});
    EXPECT_DOUBLE_EQ(ValoreIndiceProdotto("F002", d(15, 6)).valore, 1);
}

// Codes are bound: an apostrophe is an ordinary character and touches no
// other product.
TEST_F(ProdottoFixture, ApostropheCodeConfirmedAndDeletedAlone)
{
    ASSERT_TRUE(ConfermaProdotto(prodotto("P01", "EUR", kIndiciSi), "EUR").ok);
    ASSERT_TRUE(ConfermaProdotto(prodotto("P'01", "USD", kIndiciSi), "EUR").ok);
    EXPECT_EQ(LeggiProdotto("P'01")->moneta, "USD");
    EXPECT_EQ(righe("P'01").size(), 1);
    bool eliminato = false;
    ASSERT_TRUE(EliminaProdotto("P'01", kIndiciSi, &eliminato).ok);
    EXPECT_TRUE(eliminato);
    EXPECT_FALSE(LeggiProdotto("P'01").has_value());
    EXPECT_TRUE(righe("P'01").isEmpty());
    EXPECT_TRUE(LeggiProdotto("P01").has_value());
    EXPECT_EQ(righe("P01").size(), 1);
    // A code no product has: nothing deleted, the shared marker of another
    // operator's product stays.
    test::Libro::indice("ALTRUI", 2, 999999999);
    ASSERT_TRUE(EliminaProdotto("ALTRUI", kIndiciSi, &eliminato).ok);
    EXPECT_FALSE(eliminato);
    EXPECT_EQ(righe("ALTRUI").size(), 1);
}

// A failed marker write undoes the product row too, and is reported.
TEST_F(ProdottoFixture, FailedMarkerRollsTheProductBack)
{
    ASSERT_TRUE(ConfermaProdotto(prodotto("F003", "EUR", kIndiciNo), "EUR").ok);
    ASSERT_TRUE(gdbDati().exec("CREATE TEMP TRIGGER nessunSegno BEFORE INSERT ON Indici "
                               "BEGIN SELECT RAISE(ABORT, 'rifiutato'); END"));
    const Esito e = ConfermaProdotto(prodotto("F003", "USD", kIndiciSi), "EUR");
    EXPECT_FALSE(e.ok);
    EXPECT_TRUE(e.testo().contains("F003"));
    EXPECT_EQ(LeggiProdotto("F003")->moneta, "EUR");
    EXPECT_EQ(LeggiProdotto("F003")->noIndici, kIndiciNo);
    EXPECT_TRUE(righe("F003").isEmpty());
}

// Deleting a product takes its mandates with everything hanging on them, the
// pension figures included: a new mandate given an old code would open on them.
TEST_F(ProdottoFixture, DeletedWithItsMandatesAndTheirPensionFigures)
{
    ASSERT_TRUE(ConfermaProdotto(prodotto("PF", "EUR", kIndiciSi), "EUR").ok);
    test::Libro::mandato("MF", "PF");
    ASSERT_TRUE(db().exec("INSERT INTO FondiPensione (FpMandato, FpImporto1) VALUES ('MF', 100)"));
    ASSERT_TRUE(CancellaProdotto("PF", "Movimenti", kIndiciSi).ok);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM Mandati WHERE ManMandato = 'MF'").toInt(), 0);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM FondiPensione WHERE FpMandato = 'MF'").toInt(), 0);
}
