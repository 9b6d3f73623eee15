// The pension valuation: deposits by action, withdrawals, plus/minus kept
// out of the balance, effective investment by view, units and balance at
// the unit value, and the all-or-nothing write of MovimentiFinti.
#include <gtest/gtest.h>

#include "FixtureFondi.h"
#include "pensions/MovimentiPensione.h"
#include "pensions/ValutazioneFondi.h"

using namespace vestra;
using vestra::test::d;

namespace {

class ValutazioneFondi : public test::FixtureFondi
{
public:
    // The movements straight into the work copy (codes from 1, or given).
    void mov(const QString& mandato, const QString& causale, int data, double importo, double quote,
             double spese = 0, int codice = 0)
    {
        // A code given by the caller does not advance codice_, so a test mixing given and
        // automatic codes can repeat one. Commissions are fixed at 0, which leaves spese as the
        // only gap between gross and net.
        run("INSERT INTO MovPensione (MovCodice, MovMandato, MovCausale, MovData, MovImporto, MovQuote, MovSpese,"
            " MovCommissioni) VALUES (?, ?, ?, ?, ?, ?, ?, 0)",
            {codice ? codice : ++codice_, mandato, causale, data, importo, quote, spese});
    }
    OpzioniFondi opzioni(bool lordo = false, bool chiusi = false) const
    {
        // The period is the whole of 2024, but dataPrima is only a starting value: the result
        // carries an earlier date when a movement precedes it.
        OpzioniFondi o;
        o.cliente = 1;
        o.dataFine = d(31, 12, 2024);
        o.dataPrima = d(1, 1, 2024);
        o.lordo = lordo;
        o.chiusi = chiusi;
        return o;
    }
    // gtest builds a new fixture object for each test, so the automatic codes start again from 1.
    int codice_ = 0;
};

TEST_F(ValutazioneFondi, DepositsByActionWithdrawalsAndPlusMinusByView)
{
    // Units add up to 100 + 20 + 5 - 30 + 0 + 7 + 1 = 103. Expenses lower the net figure of
    // deposits and withdrawals alike: VER 1,000 - 20 = 980, PRE 300 - 10 = 290.
    fondo("M1", "FP1");
    indice("FP1", d(1, 12, 2024), 10);
    mov("M1", "VER", d(1, 2, 2024), 1000, 100, 20);
    mov("M1", "VES", d(1, 3, 2024), 200, 20, 5);
    mov("M1", "VEA", d(1, 4, 2024), 50, 5);
    mov("M1", "PRE", d(1, 5, 2024), 300, 30, 10);
    mov("M1", "PM+", d(1, 6, 2024), 40, 0, 2);
    // The amount 999 must not reach any total; only the 7 units count, and without them the
    // balance would be 960 instead of 1,030.
    mov("M1", "VE3", d(1, 7, 2024), 999, 7);    // action 3: units only
    mov("M1", "VER", d(1, 12, 2023), 10, 1);    // before the first date

    const RisultatoFondi lordo = CalcolaSituazioneFondi(opzioni(true));
    ASSERT_TRUE(lordo.riuscita);
    EXPECT_TRUE(lordo.calcolata);
    // The December 2023 deposit lies before the requested 1 January, so the first date moves back
    // to it.
    EXPECT_EQ(lordo.dataPrima, d(1, 12, 2023));
    auto f = finti();
    ASSERT_EQ(f.size(), 1u);
    // The views cross over: the gross view takes gross deposits less net withdrawals, the net view
    // takes net deposits less gross withdrawals.
    EXPECT_DOUBLE_EQ(f[0].effettivo, 970);   // 1,000 + 10 + 200 + 50 gross - 290 net
    EXPECT_DOUBLE_EQ(f[0].plusMinus, 40);
    EXPECT_DOUBLE_EQ(f[0].quote, 103);
    // 103 units at 10; adding the plus/minus of 40 would give 1,070.
    EXPECT_DOUBLE_EQ(f[0].saldo, 1030);      // the plus/minus stays out
    EXPECT_DOUBLE_EQ(f[0].vL, 1010);
    EXPECT_DOUBLE_EQ(f[0].vN, 990);
    EXPECT_DOUBLE_EQ(f[0].tLordP, 200);      // subsequent, gross
    EXPECT_DOUBLE_EQ(f[0].tLordN, 195);      // subsequent, net
    EXPECT_DOUBLE_EQ(f[0].tNettP, 50);       // additional, gross
    EXPECT_DOUBLE_EQ(f[0].tNettN, 50);       // additional, net
    EXPECT_DOUBLE_EQ(f[0].pL, 300);
    EXPECT_DOUBLE_EQ(f[0].pN, 290);
    EXPECT_EQ(f[0].moneta, "EUR");
    EXPECT_EQ(f[0].codice, 1);
    EXPECT_DOUBLE_EQ(lordo.totaleSaldo, 1030);

    // Dropping the 2023 row takes away 10 of deposits and 1 unit, so the second run expects 102
    // units at 10, a balance of 1,020.
    run("DELETE FROM MovPensione WHERE MovData < ?", {d(1, 1, 2024)});
    const RisultatoFondi netto = CalcolaSituazioneFondi(opzioni(false));
    ASSERT_TRUE(netto.riuscita);
    f = finti();
    // Still one row after a second run: the valuation replaces the earlier rows instead of adding
    // to them.
    ASSERT_EQ(f.size(), 1u);
    EXPECT_DOUBLE_EQ(f[0].effettivo, 925);   // 980 + 195 + 50 net - 300 gross
    // 40 less its expenses of 2.
    EXPECT_DOUBLE_EQ(f[0].plusMinus, 38);
    EXPECT_DOUBLE_EQ(f[0].saldo, 1020);
}

TEST_F(ValutazioneFondi, UnitsBalanceAndClosedMandates)
{
    fondo("A1", "UNO", 1);    // released from unit values: value 1
    fondo("Z0", "ZERO");      // a unit value that rounds to 0
    fondo("C0", "FP1");       // fully withdrawn
    indice("FP1", d(1, 1, 2024), 10);
    // Unrounded, 10 units at 0.001 would be worth 0.01; the expected balance of 0 shows that the
    // unit value is rounded before it is multiplied.
    indice("ZERO", d(1, 1, 2024), 0.001);
    mov("A1", "VER", d(1, 2, 2024), 123.456, 123.456);
    mov("Z0", "VER", d(1, 2, 2024), 100, 10);
    mov("C0", "VER", d(1, 2, 2024), 100, 10);
    mov("C0", "PRE", d(1, 3, 2024), 100, 10);

    RisultatoFondi r = CalcolaSituazioneFondi(opzioni());
    ASSERT_TRUE(r.riuscita);
    auto f = finti();
    // C0 has 10 - 10 = 0 units and is left out unless closed mandates are asked for.
    ASSERT_EQ(f.size(), 2u);
    EXPECT_EQ(f[0].mandato, "A1");
    EXPECT_DOUBLE_EQ(f[0].quote, 123.46);
    EXPECT_DOUBLE_EQ(f[0].saldo, 123.46);
    EXPECT_EQ(f[1].mandato, "Z0");
    EXPECT_DOUBLE_EQ(f[1].saldo, 0);
    // A zero unit value gives a warning, not a failure: the row is still written with balance 0.
    // The text names the mandate, Z0, and not the product.
    ASSERT_EQ(r.avvisi.size(), 1u);
    EXPECT_EQ(r.avvisi[0].testo, "IL FONDO  Z0\nHA L'INDICE UGUALE A ZERO");
    EXPECT_EQ(r.avvisi[0].titolo, "ATTENZIONE");

    r = CalcolaSituazioneFondi(opzioni(false, true));
    f = finti();
    // The same data with closed mandates included. C0 was set up last but comes between A1 and Z0,
    // in mandate order.
    ASSERT_EQ(f.size(), 3u);
    EXPECT_EQ(f[1].mandato, "C0");
    EXPECT_DOUBLE_EQ(f[1].quote, 0);
}

TEST_F(ValutazioneFondi, OpeningRowsValuedWithTheirSign)
{
    fondo("M1", "FP1");
    fondo("M2", "FP1");
    Libro::prodotto("AZ1", "EUR", 0, "PREV", "1");
    Libro::mandato("M3", "AZ1");
    indice("FP1", d(31, 12, 2023), 12.34);
    indice("AZ1", d(31, 12, 2023), 5);
    movimento("M1", "VER", d(1, 6, 2023), 865, 70.1235);
    movimento("M2", "VER", d(1, 6, 2023), 100, 10);
    movimento("M2", "PRE", d(2, 6, 2023), 200, 15);
    movimento("M3", "VER", d(1, 6, 2023), 100, 20);
    // The period opens on 1 January 2024, after all the movements above, so the copy has only
    // opening positions to hand over. It must run before the valuation, which reads the copy.
    OpzioniMovimentiPensione m;
    m.cliente = 1;
    m.dataInizio = d(1, 1, 2024);
    m.dataFine = d(31, 12, 2024);
    ASSERT_TRUE(CopiaMovimentiPensione(m).ok);

    const RisultatoFondi r = CalcolaSituazioneFondi(opzioni(false, true));
    ASSERT_TRUE(r.riuscita);
    const auto f = finti();
    ASSERT_EQ(f.size(), 2u);   // the ordinary product is not a pension fund
    EXPECT_DOUBLE_EQ(f[0].quote, 70.124);
    // Units are rounded first: 70.124 x 12.34 = 865.33, while the raw 70.1235 would give 865.32.
    // The deposited 865 plays no part.
    EXPECT_DOUBLE_EQ(f[0].saldoIniziale, 865.33);
    EXPECT_DOUBLE_EQ(f[1].quote, -5);          // not turned into +5 by the minus causal
    // 10 - 15 = -5 units, and -5 x 12.34 = -61.70; the negative position also lowers the total, to
    // 803.63.
    EXPECT_DOUBLE_EQ(f[1].saldoIniziale, -61.70);
    EXPECT_DOUBLE_EQ(r.totaleSaldoIniziale, 865.33 - 61.70);
}

TEST_F(ValutazioneFondi, AFailedWriteLeavesNoRows)
{
    fondo("M1", "FP1");
    fondo("M2", "FP2");
    indice("FP1", d(1, 1, 2024), 10);
    indice("FP2", d(1, 1, 2024), 10);
    mov("M1", "VER", d(1, 2, 2024), 100, 10);
    mov("M2", "VER", d(1, 2, 2024), 100, 10);
    // Only M2 is refused, so a row already inserted for M1 has to be taken back too. A TEMP
    // trigger exists only on the connection that created it, so the valuation must write through
    // this same one.
    run("CREATE TEMP TRIGGER rifiuta BEFORE INSERT ON MovimentiFinti WHEN NEW.FinMandato = 'M2'"
        " BEGIN SELECT RAISE(ABORT, 'rifiutato'); END");
    const RisultatoFondi r = CalcolaSituazioneFondi(opzioni());
    EXPECT_FALSE(r.riuscita);
    // The figures were worked out and only the write failed, which is why the two flags differ.
    EXPECT_TRUE(r.calcolata);
    EXPECT_EQ(count("SELECT COUNT(*) FROM MovimentiFinti"), 0);
    ASSERT_FALSE(r.avvisi.empty());
    EXPECT_TRUE(r.avvisi.back().testo.startsWith("ERRORE IN AGGIORNAMENTO ARCHIVIO TEMPORANEO\nErrore: "));
    EXPECT_TRUE(r.avvisi.back().testo.contains("rifiutato"));
    EXPECT_EQ(r.avvisi.back().titolo, "VESTRA11 -ERRORE");

    // No client: nothing read, nothing emptied.
    run("DROP TRIGGER rifiuta");
    // This planted row shows whether the table was touched: it must survive the run without a
    // client and disappear in the run on an empty copy.
    run("INSERT INTO MovimentiFinti (FinCodice, FinMandato) VALUES (1, 'X')");
    OpzioniFondi o = opzioni();
    o.cliente = 0;
    const RisultatoFondi n = CalcolaSituazioneFondi(o);
    EXPECT_FALSE(n.calcolata);
    EXPECT_EQ(count("SELECT COUNT(*) FROM MovimentiFinti"), 1);
    // A copy without pension movements: the table emptied, nothing computed.
    run("DELETE FROM MovPensione");
    const RisultatoFondi v = CalcolaSituazioneFondi(opzioni());
    EXPECT_FALSE(v.calcolata);
    EXPECT_EQ(count("SELECT COUNT(*) FROM MovimentiFinti"), 0);
}

} // namespace
