// Bank remittance totals: lira-era sums in whole lire, causal signs, the
// date limit, the team's rounding after the sum, a failing read.
#include "core/LookupFixture.h"
#include "situation/DistinteCliente.h"

namespace vestra::test {
namespace {

class Distinte : public LookupDb
{
public:
    // The base set-up comes first because the causals are inserted into its database. The four
    // causals cover the ways a sign acts: plus adds, minus subtracts, N leaves the row out of the
    // sum and a blank adds.
    void SetUp() override
    {
        LookupDb::SetUp();
        run("INSERT INTO DistCausali (Codice, Segno) VALUES ('A', '+'), ('T', '-'), ('N', 'N'), ('V', '')");
    }
    // The causal defaults to A, so a test that doesn't name one adds the amount.
    void distinta(int cliente, int data, double importo, const QString& moneta, const QString& causale = "A")
    {
        run("INSERT INTO Distinte04 (dstCliente, dstData, dstImporto, dstMoneta, dstCausale) VALUES (?, ?, ?, ?, ?)",
            {cliente, data, importo, moneta, causale});
    }
    OpzioniDistinte o;
};

TEST_F(Distinte, TotalOfOneClient)
{
    struct Riga { int data; double importo; const char* moneta; const char* causale; };
    struct Caso { const char* nome; std::vector<Riga> righe; double totale; };
    // At 1936.27 lire per euro, 193627 lire make 100.00 euro. Two rows of 1 lira make 2 lire,
    // about 0.001 euro, which ends as 0.00. A causal missing from DistCausali contributes nothing,
    // unlike one that is present with a blank sign, which adds.
    const Caso casi[] = {
        {"euro before the changeover", {{d(31, 12, 2001), 1000, "EUR", "A"}}, 1000.00},
        {"euro after it", {{d(1, 1, 2002), 1000, "EUR", "A"}}, 1000.00},
        {"lire after it", {{d(1, 1, 2002), 193627, "LIT", "A"}}, 100.00},
        {"whole lire summed first", {{d(1, 1, 2001), 1, "LIT", "A"}, {d(2, 1, 2001), 1, "LIT", "A"}}, 0.00},
        {"minus sign", {{d(1, 1, 2020), 300, "EUR", "A"}, {d(2, 1, 2020), 100, "EUR", "T"}}, 200.00},
        {"sign N counts nothing, blank adds", {{d(1, 1, 2020), 50, "EUR", "N"}, {d(1, 1, 2020), 7, "EUR", "V"}}, 7},
        {"unknown causal drops out", {{d(1, 1, 2020), 50, "EUR", "Z"}}, 0},
        {"after the date", {{d(2, 1, 2024), 50, "EUR", "A"}}, 0},
        {"nothing", {}, 0},
    };
    for (const Caso& c : casi) {
        run("DELETE FROM Distinte04");
        for (const Riga& r : c.righe)
            distinta(5, r.data, r.importo, r.moneta, r.causale);
        // This row is present in every case, so a read that lost its client filter would be off by
        // 999.
        distinta(6, d(1, 1, 2020), 999, "EUR");   // another client
        const TotaleDistinte t = TotaleDistinteCliente(5, d(1, 1, 2024), o);
        EXPECT_TRUE(t.esito.ok) << c.nome;
        EXPECT_DOUBLE_EQ(t.totale, c.totale) << c.nome;
    }
}

// 10.40 + 20.30 = 30.70, which rounds to 31. Rounding each member first would give 10 + 20 = 30. A
// team with no members is a total of 0.
TEST_F(Distinte, TeamSumIsRoundedOnceAfterTheMembers)
{
    distinta(101, d(1, 1, 2020), 10.40, "EUR");
    distinta(102, d(1, 1, 2020), 20.30, "EUR");
    const TotaleDistinte t = SaldoDistinte04({101, 102}, d(1, 1, 2024), o);
    EXPECT_TRUE(t.esito.ok);
    EXPECT_DOUBLE_EQ(t.totale, 31);
    EXPECT_DOUBLE_EQ(SaldoDistinte04({}, d(1, 1, 2024), o).totale, 0);
}

TEST_F(Distinte, FailedReadIsReportedWithTotalZero)
{
    distinta(5, d(1, 1, 2020), 10, "EUR");
    // The sign of each remittance comes from this table, so without it the sum can't be read. The
    // caller gets a message and a total of 0, which is why it must look at the outcome before
    // using the figure: 0 is also a valid total.
    run("DROP TABLE DistCausali");
    const TotaleDistinte t = SaldoDistinte04({5}, d(1, 1, 2024), o);
    EXPECT_FALSE(t.esito.ok);
    EXPECT_EQ(t.esito.messaggio, "ERRORE IN LETTURA ARCHIVIO 'DISTINTE04'");
    EXPECT_DOUBLE_EQ(t.totale, 0);
}

} // namespace
} // namespace vestra::test

#include "situation/BuoniCattivi.h"
#include "situation/ui/ContestiSessione.h"

namespace vestra::test {
namespace {

// A team number other than 0 replaces the client: team 3 gives 30.70, rounded to 31, without
// client 5's 7.60. With team 0 the client's own 7.60 is used, and it is rounded to whole euro too,
// giving 8. A team with no members gives 0 and does not fall back on the client.
TEST_F(Distinte, GoodBadRequestTakesTheTeamOrTheClient)
{
    distinta(101, d(1, 1, 2020), 10.40, "EUR");
    distinta(102, d(1, 1, 2020), 20.30, "EUR");
    distinta(5, d(1, 1, 2020), 7.60, "EUR");
    run("INSERT INTO Squadre (Squadra, Cliente) VALUES (3, 101), (3, 102)");
    RichiestaBuoniCattivi r = PreparaRichiestaBuoniCattivi(5, 3, d(1, 1, 2024), opzioniDistinteCorrenti());
    EXPECT_DOUBLE_EQ(r.saldo04, 31);
    EXPECT_EQ(r.modoStampa, 3);
    EXPECT_EQ(r.titolo, "Stampa \"Buoni e Cattivi\"");
    EXPECT_EQ(r.didascalie[1], "Peso % AZIONARIO");
    EXPECT_TRUE(r.par[0] && r.par[1] && r.par[2]);
    r = PreparaRichiestaBuoniCattivi(5, 0, d(1, 1, 2024), opzioniDistinteCorrenti());
    EXPECT_DOUBLE_EQ(r.saldo04, 8);
    EXPECT_DOUBLE_EQ(PreparaRichiestaBuoniCattivi(5, 9, d(1, 1, 2024), opzioniDistinteCorrenti()).saldo04, 0);   // a team without members
}

} // namespace
} // namespace vestra::test
