// The unit-value window's data: which products it lists and in what order,
// the value each row shows at a date, the nearest date holding values, and
// the ordering rows and clean-up done at opening.
#include <gtest/gtest.h>

#include <QSqlQuery>
#include <QStringList>

#include "core/db/Connessioni.h"
#include "core/ui/Riprova.h"
#include "core/StatoCore.h"
#include "platform/db/Database.h"
#include "platform/util/Orologio.h"
#include "prices/ElencoIndici.h"
#include "prices/RigheOrdine.h"
#include "support/Libro.h"
#include "support/TestEnv.h"

using namespace vestra;
using test::d;

namespace {

// Every test runs against a new environment and database and fills the tables itself through the
// static helpers. An ordering row and a unit value share the table Indici and differ by date:
// IndData 2 marks the ordering row, whose IndValore is the product's position, and
// kGiornoValoreFisso marks a value typed by hand. The tests then call the data functions directly,
// with no window, and compare what they return or what they leave in the table.
class ElencoIndiciTest : public ::testing::Test, protected test::Libro {
protected:
    // The order matters: the environment starts before the databases are created, and the data are
    // opened only if that has not been done already. A fatal failure here makes GoogleTest skip
    // the test body, but TearDown still runs.
    void SetUp() override
    {
        ASSERT_TRUE(env.valid());
        ASSERT_TRUE(env.start());
        ASSERT_TRUE(CreaDatabaseMancanti());
        if (!statoCore().gfDbDatiAperto)
            ApriDataBase(nullptr);
        ASSERT_TRUE(Database::current().isOpen());
        // Today is fixed, so no result can depend on the day the tests are run.
        fissaOggi(QDate(2025, 3, 20));
        // The three types decide the lists below: 'T' is a security, while 'N' and 'S' are not.
        // Helpers that name no category use FON, so such a product is of type 'N'.
        esegui("INSERT INTO TabCategorie (Codice, Tipo) VALUES ('FON', 'N'), ('TIT', 'T'), ('CON', 'S')");
    }
    // A null date replaces the fixed one, and the data are closed while env still exists, since
    // the members are destroyed only after TearDown.
    void TearDown() override
    {
        fissaOggi(QDate());
        ChiudiDataBase();
    }
    // ASSERT_TRUE leaves only the function it stands in, so after a failed statement the test is
    // marked as failed but its body goes on. Later failures in the same test may come from that
    // first one.
    static void esegui(const char* sql, const QVariantList& binds = {})
    {
        ASSERT_TRUE(db().exec(QString::fromUtf8(sql), binds)) << sql << ": " << db().lastError().toStdString();
    }
    // The currency and the company are QVariant so that a test can store Null, which is a
    // different case from a blank such as " ". noIndici selects the state: 0 for the normal list,
    // 1 for Svincolati, 2 for Chiusi.
    static void prodotto(const QString& codice, const QVariant& moneta, int noIndici = 0,
                         const QString& categoria = QStringLiteral("FON"), const QVariant& finanziaria = QVariant())
    {
        esegui("INSERT INTO TabProdotti (Codice, Descrizione, Moneta, NoIndici, Categoria, Finanziaria)"
               " VALUES (?, ?, ?, ?, ?, ?)",
               {codice, QStringLiteral("DESCR ") + codice, moneta, noIndici, categoria, finanziaria});
    }
    // The same number goes into IndValoreMon and IndValore, so these tests do not tell which of
    // the two columns a function reads.
    static void valore(const QString& codice, int giorno, double v, const QString& moneta = QStringLiteral("EUR"))
    {
        esegui("INSERT INTO Indici (IndProdotto, IndData, IndValoreMon, IndValore, IndMoneta) VALUES (?, ?, ?, ?, ?)",
               {codice, giorno, v, v, moneta});
    }
    // The position is in IndValore and IndValoreMon is 0. Code that searches for earlier values
    // must leave out date 2, or the position would pass for a price.
    static void ordine(const QString& codice, double posizione)
    {
        esegui("INSERT INTO Indici (IndProdotto, IndData, IndValoreMon, IndValore, IndMoneta) VALUES (?, 2, 0, ?, 'EUR')",
               {codice, posizione});
    }
    // The order and any duplicates are kept, so comparing the result checks the sorting and that a
    // product is listed once.
    static QStringList codici(const QVector<RigaIndice>& righe)
    {
        QStringList c;
        for (const RigaIndice& r : righe)
            c << r.codice;
        return c;
    }
    // GoogleTest builds a new fixture object for each test, so this environment is not shared
    // between tests.
    test::TestEnv env;
};

// ---- The list ------------------------------------------------------------------

TEST_F(ElencoIndiciTest, ListaPerFiltri)
{
    // A1 is the only product with a company, 'A'. The CRV cases below depend on it: with Orbelix
    // off only A1 is left, and with Corvel off the products with a Null company are left.
    prodotto(QStringLiteral("A1"), QStringLiteral("EUR"), 0, QStringLiteral("FON"), QStringLiteral("A"));
    ordine(QStringLiteral("A1"), 2);
    prodotto(QStringLiteral("A2"), QStringLiteral("EUR"));
    ordine(QStringLiteral("A2"), 1);
    // A3 is stored as not yet placed, so it comes after U1 at position 4 when both are listed.
    // Sorted by code, it takes its normal place.
    prodotto(QStringLiteral("A3"), QStringLiteral("EUR"));
    ordine(QStringLiteral("A3"), kPosizioneNonOrdinata);
    prodotto(QStringLiteral("B1"), QVariant());             // no currency: a euro product
    ordine(QStringLiteral("B1"), 3);
    prodotto(QStringLiteral("U1"), QStringLiteral("USD"));
    ordine(QStringLiteral("U1"), 4);
    prodotto(QStringLiteral("T1"), QStringLiteral("EUR"), 0, QStringLiteral("TIT"));
    ordine(QStringLiteral("T1"), 1);
    prodotto(QStringLiteral("S1"), QStringLiteral("EUR"), 1);
    ordine(QStringLiteral("S1"), 1);
    prodotto(QStringLiteral("S2"), QStringLiteral("EUR"), 1, QStringLiteral("CON"));
    ordine(QStringLiteral("S2"), 2);
    prodotto(QStringLiteral("C1"), QStringLiteral("EUR"), 2);
    ordine(QStringLiteral("C1"), 1);
    prodotto(QStringLiteral("X1"), QStringLiteral("EUR"));   // values but no ordering row
    valore(QStringLiteral("X1"), d(1, 3, 2025), 5);

    struct Caso {
        const char* nome;
        FiltroIndici filtro;
        QStringList attesi;
    };
    // Each case starts from a default filter and changes only the fields it names, so the defaults
    // are tested too: euro products on, foreign currency off, both companies on.
    auto f = [](auto modifica) {
        FiltroIndici x;
        modifica(x);
        return x;
    };
    const Caso casi[] = {
        {"default", FiltroIndici{}, {"A2", "A1", "B1", "A3"}},
        {"solo valuta", f([](FiltroIndici& x) { x.euro = false; x.valuta = true; }), {"U1"}},
        {"entrambe", f([](FiltroIndici& x) { x.valuta = true; }), {"A2", "A1", "B1", "U1", "A3"}},
        {"titoli", f([](FiltroIndici& x) { x.chiamante = kIndiciDaSituazione; }), {"T1"}},
        {"chiamante ignoto: titoli", f([](FiltroIndici& x) { x.chiamante = 3; }), {"T1"}},
        {"chiusi", f([](FiltroIndici& x) { x.stato = StatoProdotti::Chiusi; }), {"C1"}},
        {"svincolati, ogni tipo fuori dai titoli",
         f([](FiltroIndici& x) { x.stato = StatoProdotti::Svincolati; }), {"S1", "S2"}},
        {"per codice discendente",
         f([](FiltroIndici& x) { x.campoOrdine = QStringLiteral("IndProdotto"); x.ascendente = false; }),
         {"B1", "A3", "A2", "A1"}},
        {"rete CRV, solo Corvel", f([](FiltroIndici& x) { x.reteCrv = true; x.orbelix = false; }), {"A1"}},
        {"rete CRV, solo Orbelix", f([](FiltroIndici& x) { x.reteCrv = true; x.corvel = false; }), {"A2", "B1", "A3"}},
        {"altra rete: società ignorate", f([](FiltroIndici& x) { x.orbelix = false; }), {"A2", "A1", "B1", "A3"}},
    };
    // The cases only read, so they can share one set of products. X1 appears in no expected list:
    // without an ordering row a product is not listed, even if it has a value.
    for (const Caso& c : casi)
        EXPECT_EQ(codici(CaricaProdotti(c.filtro)), c.attesi) << c.nome;

    FiltroIndici svincolati;
    svincolati.stato = StatoProdotti::Svincolati;
    for (const RigaIndice& r : CaricaProdotti(svincolati))
        EXPECT_EQ(r.tipo, QLatin1Char('S'));
    FiltroIndici chiusi;
    chiusi.stato = StatoProdotti::Chiusi;
    EXPECT_EQ(CaricaProdotti(chiusi).front().tipo, QLatin1Char('C'));
    // The default order is A2, A1, B1, A3 by positions 1, 2, 3 and unplaced, so index 2 is B1, the
    // product whose currency is Null.
    const QVector<RigaIndice> righe = CaricaProdotti(FiltroIndici{});
    EXPECT_EQ(righe[2].moneta, QStringLiteral("EUR"));     // B1: the euro code for no currency
    EXPECT_EQ(righe[2].monetaRiga, QStringLiteral("EUR"));
    EXPECT_EQ(righe[0].descrizione, QStringLiteral("DESCR A2"));
}

// A product's category names its row by the code rule: a category stored
// only with a blank ("TT ", " NN") lists the product by that row's type;
// beside a twin, each shape names its own row, and the product is listed once.
TEST_F(ElencoIndiciTest, TheCategoryOfAProductIsTheRowItsCodeNames)
{
    // TT and NN exist only with a blank, so P1 and P2 must find them by the trimmed code. GG
    // exists in both shapes with different types: P3 takes the exact 'GG' of type N, P4 the exact
    // 'GG ' of type T. A plain comparison of trimmed codes would match both rows and list these
    // products twice or under the wrong type.
    esegui("INSERT INTO TabCategorie (Codice, Tipo) VALUES ('TT ', 'T'), (' NN', 'N'), ('GG', 'N'), ('GG ', 'T')");
    const struct {
        const char* codice;
        const char* categoria;
    } prodotti[] = {{"P1", "TT"}, {"P2", "NN"}, {"P3", "GG"}, {"P4", "GG "}};
    for (const auto& p : prodotti) {
        prodotto(QString::fromLatin1(p.codice), QStringLiteral("EUR"), 0, QString::fromLatin1(p.categoria));
        // All four share position 1, so their relative order means nothing here, and the lists are
        // sorted before they are compared.
        ordine(QString::fromLatin1(p.codice), 1);
    }
    FiltroIndici titoli;
    titoli.chiamante = kIndiciDaSituazione;
    QStringList t = codici(CaricaProdotti(titoli));
    t.sort();
    EXPECT_EQ(t, (QStringList{"P1", "P4"}));
    QStringList f = codici(CaricaProdotti(FiltroIndici{}));
    f.sort();
    EXPECT_EQ(f, (QStringList{"P2", "P3"}));
}

// ---- The values at a date --------------------------------------------------

TEST_F(ElencoIndiciTest, ValoriAllaData)
{
    const int giorno = d(15, 3, 2025);
    prodotto(QStringLiteral("USD1"), QStringLiteral("USD"));
    ordine(QStringLiteral("USD1"), 1);
    valore(QStringLiteral("USD1"), d(10, 3, 2025), 9, QStringLiteral("USD"));
    valore(QStringLiteral("USD1"), giorno, 7.5, QStringLiteral("GBP"));   // that day, in another currency
    prodotto(QStringLiteral("EU1"), QStringLiteral("EUR"));
    ordine(QStringLiteral("EU1"), 2);
    valore(QStringLiteral("EU1"), d(28, 2, 2025), 10);
    valore(QStringLiteral("EU1"), d(3, 3, 2025), 11);
    valore(QStringLiteral("EU1"), d(16, 3, 2025), 99);                    // after: never shown
    prodotto(QStringLiteral("NUOVO"), QStringLiteral("EUR"));
    ordine(QStringLiteral("NUOVO"), 3);
    prodotto(QStringLiteral("ZERO"), QStringLiteral("EUR"));
    ordine(QStringLiteral("ZERO"), 4);
    valore(QStringLiteral("ZERO"), d(1, 3, 2025), 0);
    valore(QStringLiteral("ZERO"), d(2, 3, 2025), 4);
    prodotto(QStringLiteral("ALTRA"), QStringLiteral("CHF"));
    ordine(QStringLiteral("ALTRA"), 5);
    valore(QStringLiteral("ALTRA"), d(1, 3, 2025), 3, QStringLiteral("EUR"));   // earlier, not its currency
    prodotto(QStringLiteral("L'APOS"), QStringLiteral("EUR"));
    ordine(QStringLiteral("L'APOS"), 6);
    valore(QStringLiteral("L'APOS"), giorno, 1.23456);

    FiltroIndici f;
    f.valuta = true;
    QVector<RigaIndice> righe = CaricaProdotti(f);
    // The positions 1 to 6 fix the index of each product. The checks below use those indexes, so a
    // wrong list must stop the test here.
    ASSERT_EQ(codici(righe), QStringList({"USD1", "EU1", "NUOVO", "ZERO", "ALTRA", "L'APOS"}));
    RichiestaValori r;
    r.giorno = giorno;
    r.variazione = true;
    CaricaIndiciAllaData(righe, r);

    // A value on the very day is taken whatever its currency, and the row then shows that
    // currency. The variation is against the 9 of 10 March: (7.5 - 9) * 100 / 9, about -16.67.
    EXPECT_EQ(righe[0].moneta, QStringLiteral("GBP"));
    EXPECT_EQ(righe[0].valore, 7.5);
    EXPECT_FALSE(righe[0].nonAllaData);
    EXPECT_EQ(righe[0].dataOrig, d(10, 3, 2025));
    EXPECT_NEAR(*righe[0].variazione, (7.5 - 9) * 100 / 9, 1e-9);

    // There is no value on 15 March, so the latest one before it is shown, 11 of 3 March, and the
    // row is flagged. The comparison value moves back as well, to the 10 of 28 February.
    EXPECT_TRUE(righe[1].nonAllaData);
    EXPECT_EQ(righe[1].data, d(3, 3, 2025));
    EXPECT_EQ(righe[1].valore, 11);
    EXPECT_EQ(righe[1].valoreOrig, 10);
    EXPECT_EQ(righe[1].moneta, QStringLiteral("EUR"));

    EXPECT_FALSE(righe[2].valore.has_value());   // only the ordering row: all blank
    EXPECT_EQ(righe[2].data, 0);
    EXPECT_FALSE(righe[2].variazione.has_value());
    EXPECT_EQ(righe[2].moneta, QStringLiteral("EUR"));

    // A previous value of 0 cannot be divided by, so it is treated as if there were none: the
    // original value and its date stay empty too, not only the variation.
    EXPECT_EQ(righe[3].valore, 4);                // previous value 0: no variation
    EXPECT_FALSE(righe[3].variazione.has_value());
    EXPECT_FALSE(righe[3].valoreOrig.has_value());
    EXPECT_EQ(righe[3].dataOrig, 0);

    // Unlike a value on the day itself, an earlier one counts only in the product's own currency.
    // The row shows 0, not a blank as NUOVO does, which has no values at all.
    EXPECT_EQ(righe[4].valore, 0);                // earlier value in another currency
    EXPECT_EQ(righe[4].moneta, QStringLiteral("CHF"));

    EXPECT_EQ(righe[5].valore, 1.23);             // rounded as amounts

    // The values typed by hand: only in the exact mode, only those.
    valore(QStringLiteral("EU1"), kGiornoValoreFisso, 50);
    // The same rows are loaded again in another mode, so this also checks that a load clears the
    // values of the one before: USD1 has none by hand and loses its 7.5.
    RichiestaValori esatta;
    esatta.giorno = kGiornoValoreFisso;
    esatta.esatta = true;
    CaricaIndiciAllaData(righe, esatta);
    EXPECT_EQ(righe[1].valore, 50);
    EXPECT_FALSE(righe[1].nonAllaData);
    EXPECT_FALSE(righe[0].valore.has_value());
    EXPECT_EQ(righe[0].moneta, QStringLiteral("GBP"));   // no value: the currency shown before stays
    // Back in the normal mode EU1 gives 11 again, although the 50 typed by hand is now stored:
    // that value must not show up at an ordinary date.
    CaricaIndiciAllaData(righe, r);
    EXPECT_EQ(righe[1].valore, 11);

    // Loading a single row must give the same result as loading the whole list.
    CaricaIndiceRiga(righe[1], r);
    EXPECT_EQ(righe[1].valore, 11);
    // The search is strictly before the given day: from 3 March it finds 28 February, not 3 March
    // itself. A date of 0 means that nothing was found.
    EXPECT_EQ(IndicePrecedente(QStringLiteral("EU1"), d(3, 3, 2025)).data, d(28, 2, 2025));
    EXPECT_EQ(IndicePrecedente(QStringLiteral("EU1"), d(28, 2, 2025)).data, 0);   // the ordering row is no value
}

// A verso of 2 searches back and 1 searches forward. The given day counts if it holds values, and
// it is returned unchanged when nothing is found on that side. The ordering rows and the values
// typed by hand are not dates to stop at.
TEST_F(ElencoIndiciTest, CercaDataIndici)
{
    prodotto(QStringLiteral("P1"), QStringLiteral("EUR"));
    ordine(QStringLiteral("P1"), 1);
    valore(QStringLiteral("P1"), d(3, 3, 2025), 1);
    valore(QStringLiteral("P1"), d(7, 3, 2025), 1);
    valore(QStringLiteral("P1"), kGiornoValoreFisso, 1);
    const struct {
        int giorno, verso, atteso;
    } casi[] = {
        {d(5, 3, 2025), 2, d(3, 3, 2025)},
        {d(5, 3, 2025), 1, d(7, 3, 2025)},
        {d(7, 3, 2025), 2, d(7, 3, 2025)},
        {d(8, 3, 2025), 1, d(8, 3, 2025)},   // only the hand-typed date after it
        {d(1, 3, 2025), 2, d(1, 3, 2025)},   // only the ordering rows before it
    };
    for (const auto& c : casi)
        EXPECT_EQ(CercaDataIndici(c.giorno, c.verso), c.atteso) << c.giorno << " " << c.verso;
}

// ---- Opening -------------------------------------------------------------------

TEST_F(ElencoIndiciTest, RigheOrdineAllApertura)
{
    // Three of these products get an ordering row: NUOVO, SENZAMON and the 13-character code,
    // which is cut to 12. SVINC, TITOLO and CONTO are not of the kind this caller prepares,
    // CONVALORE already has a value, and FISSO already has its row.
    prodotto(QStringLiteral("NUOVO"), QStringLiteral("USD"));
    prodotto(QStringLiteral("SENZAMON"), QStringLiteral(" "));
    prodotto(QStringLiteral("SVINC"), QStringLiteral("EUR"), 1);
    prodotto(QStringLiteral("TITOLO"), QStringLiteral("EUR"), 0, QStringLiteral("TIT"));
    prodotto(QStringLiteral("CONTO"), QStringLiteral("EUR"), 0, QStringLiteral("CON"));
    prodotto(QStringLiteral("CONVALORE"), QStringLiteral("EUR"));
    valore(QStringLiteral("CONVALORE"), d(1, 3, 2025), 3);
    prodotto(QStringLiteral("123456789012b"), QStringLiteral("EUR"));
    prodotto(QStringLiteral("FISSO"), QStringLiteral("EUR"));
    ordine(QStringLiteral("FISSO"), 1);
    valore(QStringLiteral("FISSO"), kGiornoValoreFisso, 8);
    valore(QStringLiteral("CONTO"), kGiornoValoreFisso, 8);
    valore(QStringLiteral("TITOLO"), kGiornoValoreFisso, 8);

    const EsitoRigheOrdine e = PreparaRigheOrdine(kIndiciDaMovimenti, QStringLiteral("EUR"));
    ASSERT_TRUE(e.esito.ok) << e.esito.testo().toStdString();
    EXPECT_EQ(e.aggiunte, 3);
    // The two values removed are those typed by hand for FISSO and CONTO. The one of the security
    // TITOLO stays, as the query on kGiornoValoreFisso below confirms.
    EXPECT_EQ(e.cancellati, 2);
    QSqlQuery q = db().query(QStringLiteral(
        "SELECT IndProdotto, IndValore, IndMoneta, IndValoreMon FROM Indici WHERE IndData = 2 ORDER BY IndProdotto"));
    QStringList righe;
    while (q.next())
        righe << QStringLiteral("%1 %2 %3 %4")
                     .arg(q.value(0).toString(), QString::number(q.value(1).toDouble(), 'f', 0), q.value(2).toString(),
                          q.value(3).toString());
    // FISSO keeps position 1, and the new rows get 999999999, so they sort after the placed ones.
    // The blank currency of SENZAMON becomes the euro code passed in, while NUOVO keeps USD.
    EXPECT_EQ(righe, QStringList({"123456789012 999999999 EUR 0", "FISSO 1 EUR 0", "NUOVO 999999999 USD 0",
                                  "SENZAMON 999999999 EUR 0"}));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT group_concat(IndProdotto) FROM Indici WHERE IndData = ?"),
                          {kGiornoValoreFisso}).toString(),
              QStringLiteral("TITOLO"));

    // Listed last, until placed; again: nothing more to do.
    EXPECT_EQ(codici(CaricaProdotti(FiltroIndici{})).last(), QStringLiteral("SENZAMON"));
    // A second run finds the row of the 13-character code under its shortened form. If it looked
    // for the full code, it would add that row at every opening.
    EXPECT_EQ(PreparaRigheOrdine(kIndiciDaMovimenti, QStringLiteral("EUR")).aggiunte, 0);
    // The securities get theirs only from the client situation.
    EXPECT_EQ(PreparaRigheOrdine(kIndiciDaSituazione, QStringLiteral("EUR")).aggiunte, 0);   // TITOLO has a value
    prodotto(QStringLiteral("TITOLO2"), QStringLiteral("EUR"), 0, QStringLiteral("TIT"));
    EXPECT_EQ(PreparaRigheOrdine(kIndiciDaMovimenti, QStringLiteral("EUR")).aggiunte, 0);
    EXPECT_EQ(PreparaRigheOrdine(kIndiciDaSituazione, QStringLiteral("EUR")).aggiunte, 1);
}

// The rows a book that cannot be written lists as if written are the very
// rows the opening writes, each once: two codes shortened alike give one
// row, the first one's, and a code whose shortened form has its row gives
// none.
TEST_F(ElencoIndiciTest, RigheOrdineMancantiSonoQuelleCheLAperturaScrive)
{
    // The first two codes both shorten to 123456789012, and the row takes the currency of the
    // first, USD. The next two shorten to ABCDEFGHIJKL, which already has its row in lower case,
    // so the comparison must ignore case.
    prodotto(QStringLiteral("123456789012b"), QStringLiteral("USD"));
    prodotto(QStringLiteral("123456789012z"), QStringLiteral("EUR"));
    prodotto(QStringLiteral("ABCDEFGHIJKLz"), QStringLiteral("EUR"));
    prodotto(QStringLiteral("ABCDEFGHIJKL"), QStringLiteral("EUR"));
    ordine(QStringLiteral("abcdefghijkl"), 4);
    prodotto(QStringLiteral("NUOVO"), QStringLiteral(" "));

    QStringList mancanti;
    // The missing rows must be read before PreparaRigheOrdine runs, because once it has written
    // them none are missing.
    for (const RigaOrdineMancante& m : RigheOrdineMancanti(kIndiciDaMovimenti, QStringLiteral("EUR")))
        mancanti << m.codice + QLatin1Char(' ') + m.moneta;
    EXPECT_EQ(mancanti, QStringList({"123456789012 USD", "NUOVO EUR"}));
    const EsitoRigheOrdine e = PreparaRigheOrdine(kIndiciDaMovimenti, QStringLiteral("EUR"));
    ASSERT_TRUE(e.esito.ok) << e.esito.testo().toStdString();
    // Ordering by rowid gives the order of insertion, so the sequence is compared as well as the
    // content. The filter on 999999999 leaves out the row already placed at 4.
    QSqlQuery q = db().query(QStringLiteral("SELECT IndProdotto || ' ' || IndMoneta FROM Indici WHERE IndData = 2"
                                            " AND IndValore = 999999999 ORDER BY rowid"));
    QStringList scritte;
    while (q.next())
        scritte << q.value(0).toString();
    EXPECT_EQ(scritte, mancanti);
    EXPECT_EQ(e.aggiunte, mancanti.size());
}

// Adding the rows and removing the values typed by hand succeed or fail together: when the removal
// fails, the ordering row for NUOVO must not remain either.
TEST_F(ElencoIndiciTest, RigheOrdineFallimentoNonScriveNulla)
{
    prodotto(QStringLiteral("NUOVO"), QStringLiteral("EUR"));
    prodotto(QStringLiteral("FISSO"), QStringLiteral("EUR"));
    valore(QStringLiteral("FISSO"), kGiornoValoreFisso, 8);
    // The trigger fires for each row deleted, so the hand-typed value of FISSO is needed to make
    // the opening fail. Its text must reach the caller through esito.
    esegui("CREATE TEMP TRIGGER blocca BEFORE DELETE ON Indici BEGIN SELECT RAISE(ABORT, 'bloccato'); END");
    const EsitoRigheOrdine e = PreparaRigheOrdine(kIndiciDaMovimenti, QStringLiteral("EUR"));
    EXPECT_FALSE(e.esito.ok);
    EXPECT_TRUE(e.esito.testo().contains(QStringLiteral("bloccato")));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM Indici WHERE IndData = 2")).toInt(), 0);
    // The one row left is the hand-typed value of FISSO, so nothing was added and nothing was
    // lost.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM Indici")).toInt(), 1);
    esegui("DROP TRIGGER blocca");
}

} // namespace
