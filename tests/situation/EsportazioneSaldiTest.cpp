// The balances export's sheet rows (products and categories) and the recent
// movements gathered per product row while a situation is valued.
#include <gtest/gtest.h>

#include "SituazioneFixture.h"
#include "situation/EsportazioneSaldi.h"

using namespace vestra;
using vestra::test::d;

namespace {

class Righe : public vestra::test::Situazione
{
};

TEST_F(Righe, NewFileHasTheDefaultProductRows)
{
    EXPECT_EQ(count("SELECT COUNT(*) FROM TabProdExpo"), 35);
    // All 35 default rows carry column 26, the value the other tests also use when they insert
    // rows.
    EXPECT_EQ(count("SELECT COUNT(*) FROM TabProdExpo WHERE Colonna = 26"), 35);
    const TabelleEspSaldi t = CaricaTabelleEspSaldi();
    EXPECT_TRUE(t.errori.isEmpty());
    EXPECT_EQ(t.limite(), 53);   // the last default row; 54 and 55 have no product
    // prodotti is indexed by sheet row, so a default row's code is found at its own row number and
    // rows without a product, such as 16, hold an empty string.
    for (const RigaProdottoExpo& r : kProdottiExpoPredefiniti)
        EXPECT_EQ(t.prodotti[r.riga], QString::fromLatin1(r.codice)) << r.riga;
    EXPECT_TRUE(t.prodotti[16].isEmpty());
}

TEST_F(Righe, MissingProductTableIsCreatedWithTheDefaults)
{
    run("DROP TABLE TabProdExpo");
    const TabelleEspSaldi t = CaricaTabelleEspSaldi();
    // With the table just created the limit is 55, the full default range; read back from stored
    // rows, as in the test above, it stops at the last one, 53.
    EXPECT_EQ(t.limite(), 55);
    EXPECT_EQ(t.prodotti[8], QStringLiteral("0084"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM TabProdExpo WHERE Colonna = 26"), 35);
}

TEST_F(Righe, ProductRowsAsStored)
{
    struct Caso { const char* nome; QList<int> righe; int limite; };
    // The limit is the highest stored row, and gaps below it are empty strings. An existing table
    // with no rows gives 0: the defaults come back only when the table itself is missing.
    const Caso casi[] = {
        {"rows3and60", {3, 60}, 60},
        {"empty", {}, 0},
        {"rowZeroNeverRead", {0, 5}, 5},
    };
    for (const Caso& c : casi) {
        run("DELETE FROM TabProdExpo");
        for (int r : c.righe)
            run("INSERT INTO TabProdExpo (Codice, Riga, Colonna) VALUES (?, ?, 26)", {QStringLiteral("P%1").arg(r), r});
        const TabelleEspSaldi t = CaricaTabelleEspSaldi();
        EXPECT_EQ(t.limite(), c.limite) << c.nome;
        // Index 0 has to be empty even when a row 0 is stored, hence the i > 0 in the expected
        // value.
        for (int i = 0; i < t.prodotti.size(); ++i)
            EXPECT_EQ(t.prodotti[i], i > 0 && c.righe.contains(i) ? QStringLiteral("P%1").arg(i) : QString())
                << c.nome << " " << i;
    }
}

TEST_F(Righe, CategoriesFilledOnceFromTheClasses)
{
    // Only the classes 1, 2 and 3 are taken: MON with 0 and ALT with NULL stay out. The three that
    // remain are placed in order of code, not of class, on rows 401 to 403.
    run("INSERT INTO TabCategorie (Codice, BuoniCattivi) VALUES ('AZI', '1'), ('OBB', '2'), ('MON', '0'),"
        " ('BIL', '3'), ('ALT', NULL)");
    const TabelleEspSaldi t = CaricaTabelleEspSaldi();
    EXPECT_EQ(t.rigaCategorie, 400);
    EXPECT_EQ(t.categorie, (QVector<QString>{QString(), "AZI", "BIL", "OBB"}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM TabCategExpo WHERE Riga BETWEEN 401 AND 403"), 3);
    // Read back the second time, not added again.
    const TabelleEspSaldi poi = CaricaTabelleEspSaldi();
    EXPECT_EQ(poi.categorie, t.categorie);
    // rigaCategorie is 400 when the rows have just been filled in and 401, the first stored row,
    // when they are read back. The list is the same both times, with an empty entry at index 0.
    EXPECT_EQ(poi.rigaCategorie, 401);
    EXPECT_EQ(count("SELECT COUNT(*) FROM TabCategExpo"), 3);
}

TEST_F(Righe, StoredCategoryRowsAsRead)
{
    run("INSERT INTO TabCategorie (Codice, BuoniCattivi) VALUES ('AZI', '1')");
    // Inserted in reverse on purpose: the rows come back in order of Riga, and the first one gives
    // rigaCategorie.
    run("INSERT INTO TabCategExpo (Codice, Riga) VALUES ('OBB', 411), ('AZI', 410)");
    const TabelleEspSaldi t = CaricaTabelleEspSaldi();
    EXPECT_EQ(t.categorie, (QVector<QString>{QString(), "AZI", "OBB"}));
    EXPECT_EQ(t.rigaCategorie, 410);
}

// ---- Recent movements ----------------------------------------------------------------

class Recenti : public ::testing::Test
{
public:
    // Any day number would do; movements are dated backwards from it.
    static constexpr int kFine = 50000;
    void SetUp() override
    {
        imp.attiva = true;
        // Codes are separated by "|". 005 is in both lists, so that a movement can count twice.
        imp.causali0 = QStringLiteral("001|005");
        imp.causali1 = QStringLiteral("002|005");
        imp.giorni = 40;
        // The index is the export row: 0084 is on row 2 and 0083 on row 4, which is why the tests
        // read the totals at [2] and [4].
        prodotti = QVector<QString>{QString(), QString(), "0084", QString(), "0083"};
        // inizia also clears the totals, so tests call it again between cases and after changing
        // imp.
        s.inizia(imp, prodotti, kFine);
    }
    // The movement is only gathered here; it reaches the totals when the test calls mandatoTenuto.
    // The series tests pass 21 as azione, and 0 makes an ordinary movement.
    void mov(const char* mandato, const char* causale, int giorniPrima, double importo, int azione = 0,
             const char* prodotto = "0084")
    {
        MovimentoLavoro m;
        m.mandato = QString::fromLatin1(mandato);
        m.causale = QString::fromLatin1(causale);
        m.prodotto = QString::fromLatin1(prodotto);
        m.data = kFine - giorniPrima;
        m.importo = importo;
        m.azione = azione;
        s.movimento(m);
    }
    ImpostazioniEspSaldi imp;
    QVector<QString> prodotti;
    SaldiRecenti s;
};

TEST_F(Recenti, PeriodicSeriesCountFromTheThird)
{
    struct Caso { const char* nome; const char* causale; QList<int> giorni; double causali1; double periodici; };
    // Only the third movement of a series counts: in the first case the one 30 days back is recent
    // too, yet the total is 100 and not 200. A causal of the second list adds to causali1, any
    // other to periodici. 70 to 40 is a gap of 30 and holds, 40 to 0 is a gap of 40 and breaks the
    // series.
    const Caso casi[] = {
        {"within40causal002", "002", {60, 30, 0}, 100, 0},
        {"within40otherCausal", "010", {60, 30, 0}, 0, 100},
        {"gapOf40Breaks", "010", {70, 40, 0}, 0, 0},
        {"onlyTwo", "010", {30, 0}, 0, 0},
        {"thirdNotRecent", "010", {120, 90, 60}, 0, 0},
    };
    for (const Caso& c : casi) {
        s.inizia(imp, prodotti, kFine);
        for (int g : c.giorni)
            mov("M1", c.causale, g, 100, 21);
        s.mandatoTenuto();
        EXPECT_EQ(s.causali1()[2], c.causali1) << c.nome;
        EXPECT_EQ(s.periodici()[2], c.periodici) << c.nome;
        EXPECT_EQ(s.causali0()[2], 0) << c.nome;
    }
}

TEST_F(Recenti, TwoAlternatingAmountsFormTwoSeries)
{
    // Equal amounts are 60 days apart here, so the limit of 40 would break both series; 70 lets
    // them hold.
    imp.giorni = 70;
    s.inizia(imp, prodotti, kFine);
    // 100 and 50 by turns every 30 days: each amount is its own series.
    mov("M1", "010", 150, 100, 21);
    mov("M1", "010", 120, 50, 21);
    mov("M1", "010", 90, 100, 21);
    mov("M1", "010", 60, 50, 21);
    mov("M1", "010", 30, 100, 21);   // third 100
    s.mandatoTenuto();
    EXPECT_EQ(s.periodici()[2], 100);
    s.inizia(imp, prodotti, kFine);
    // The remainder is 30 for 150, 90 and 30, which get 100, and 0 for 120 and 60, which get 50:
    // the same movements as above.
    for (int g : {150, 120, 90, 60, 30})
        mov("M1", "010", g, g % 60 == 30 ? 100 : 50, 21);
    mov("M1", "010", 0, 50, 21);     // third 50, later than the third 100
    s.mandatoTenuto();
    // The later series takes the place of the earlier one: 50, not 150.
    EXPECT_EQ(s.periodici()[2], 50);
}

TEST_F(Recenti, CausalListsWithinTheWindow)
{
    struct Caso { const char* nome; const char* causale; int giorni; double lista0; double lista1; };
    // The window includes its last day: 40 days back counts, 41 does not.
    const Caso casi[] = {
        {"firstListAt40", "001", 40, 100, 0},
        {"firstListAt41", "001", 41, 0, 0},
        {"inBothLists", "005", 0, 100, 100},
        {"secondList", "002", 10, 0, 100},
        {"emptyCausalInNoList", "", 0, 0, 0},
    };
    for (const Caso& c : casi) {
        s.inizia(imp, prodotti, kFine);
        mov("M1", c.causale, c.giorni, 100);
        mov("M1", c.causale, c.giorni, 100, 0, "9999");   // not an export row
        s.mandatoTenuto();
        EXPECT_EQ(s.causali0()[2], c.lista0) << c.nome;
        EXPECT_EQ(s.causali1()[2], c.lista1) << c.nome;
    }
}

// Kept mandates add up per row; a mandate that was not kept leaves nothing
// for the next one.
TEST_F(Recenti, OnlyKeptMandatesReachTheTotals)
{
    mov("M1", "001", 5, 100);
    s.mandatoTenuto();
    mov("M2", "001", 5, 30);            // not kept
    mov("M3", "001", 50, 7);            // not recent
    // Had the 30 of M2 been left over, this call would add it to row 2 and the total would be 130.
    s.mandatoTenuto();
    mov("M4", "001", 5, 20, 0, "0083");
    s.mandatoTenuto();
    EXPECT_EQ(s.causali0()[2], 100);
    EXPECT_EQ(s.causali0()[4], 20);
}

// Through the valuation: every movement and every kept mandate reach the
// totals.
TEST_F(Righe, GatheredWhileValuing)
{
    prodotto("0084", "EUR", 0, "AZI");
    indice("0084", d(1, 1), 10);
    mandato("M1", "0084");
    // 002 has action 21, so its three movements of 10 form a series and only the last, on 31
    // December, is counted; 001 is an ordinary movement found through the first list.
    run("INSERT INTO TabCausali (Codice, Segno, Tipo, Azione) VALUES ('001', '+', 'V', 0), ('002', '+', 'V', 21)");
    lavoro("M1", "001", d(1, 12), 100, 10);
    for (int g : {60, 30, 0})
        lavoro("M1", "002", d(31, 12) - g, 10, 1);
    // causali1 and giorni keep their default values here, and the 10 expected in causali1 at the
    // end depends on them.
    ImpostazioniEspSaldi imp;
    imp.attiva = true;
    imp.causali0 = QStringLiteral("001");
    SaldiRecenti s;
    s.inizia(imp, CaricaTabelleEspSaldi().prodotti, d(31, 12));
    GanciValutazione g;
    // The valuation calls this for the movements of a mandate and then the hook below once the
    // mandate is kept, the same order the tests above follow by hand.
    g.movimento = [&s](const MovimentoLavoro& m) { s.movimento(m); };
    g.mandatoTenuto = [&s](const MandatoValutato&) { s.mandatoTenuto(); };
    const RisultatoSituazione r = CalcolaSituazioneMandati(contesto, ratei, &g);
    ASSERT_TRUE(r.calcolata);
    EXPECT_EQ(r.righe, 4);
    EXPECT_EQ(r.mandati.size(), 1u);
    // 0084 is on row 8 of the default product rows, so the totals are read at [8].
    EXPECT_EQ(s.causali0()[8], 100);
    EXPECT_EQ(s.causali1()[8], 10);
}

} // namespace
