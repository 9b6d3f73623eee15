// The period read from the header boxes, and the marks and coupon facts of
// a mandate.
#include <gtest/gtest.h>

#include "core/LookupFixture.h"
#include "situation/DatiMandato.h"
#include "situation/Periodo.h"
#include "platform/util/DayNumber.h"
#include "platform/util/Orologio.h"

using namespace vestra;
using vestra::test::d;
using vestra::test::LookupDb;

namespace {

// ---- Period -------------------------------------------------------------

struct CasoPeriodo {
    // Becomes part of the test's name through the lambda at the end of the list, so it must be
    // unique and made of characters that GoogleTest accepts, with no blanks.
    const char* nome;
    TestiPeriodo testi;
    // "N", in either case and with blanks around it, values the period at its end. Left empty, the
    // last day with a unit value is used when there is one.
    QString ultIndOggi;
    // The opening balance moves one day forward only when both are 1; either case with a 0 in one
    // of them leaves it on the start.
    int periodo, saldoIniOggi;
    int trovataPrima;        // the last unit-value day found by an earlier search
    // Expected day numbers, in the order start, opening balance, end, last unit value, valuation.
    // A start that is empty or not a date is expected as day 2.
    int da, saldoIniziale, a, ultimoIndice, valutazione;
    // What the boxes must show afterwards: a wrong date comes back empty, an empty end filled in,
    // a start beyond the end moved back.
    TestiPeriodo mostrati;
};

class Periodo : public LookupDb, public ::testing::WithParamInterface<CasoPeriodo> {};

TEST_P(Periodo, FromTheBoxes)
{
    const CasoPeriodo& c = GetParam();
    prodotto("P1");
    // The fund's single unit value is on 28/12/2024. A period ending on 31/12/2024 finds it, one
    // ending in 2020 or on 10/12/2024 does not.
    indice("P1", d(28, 12), 10.0);
    StatoPeriodo s;
    // Both fields start from the earlier find, so that a case can tell a value kept from before
    // from one found by this call.
    s.dataIndiciTrovata = c.trovataPrima;
    s.dataUltimoIndice = c.trovataPrima;
    // The results come back in two ways: the dates in the state passed in, the texts for the boxes
    // as the return value.
    const TestiPeriodo t = LeggiPeriodo(c.testi, c.periodo, c.saldoIniOggi, c.ultIndOggi, s);
    EXPECT_EQ(s.dataDa, c.da);
    EXPECT_EQ(s.dataSaldoIniziale, c.saldoIniziale);
    // The covered start has no column of its own, because it must equal the start in every case,
    // even when the opening balance is shifted.
    EXPECT_EQ(s.dataInizioCoperta, c.da);
    EXPECT_EQ(s.dataA, c.a);
    EXPECT_EQ(s.dataUltimoIndice, c.ultimoIndice);
    EXPECT_EQ(s.dataValutazione, c.valutazione);
    EXPECT_EQ(QStringList({t.giornoDa, t.meseDa, t.annoDa, t.giornoA, t.meseA, t.annoA}),
              QStringList({c.mostrati.giornoDa, c.mostrati.meseDa, c.mostrati.annoDa, c.mostrati.giornoA,
                           c.mostrati.meseA, c.mostrati.annoA}));
}

const TestiPeriodo kAnno{"1", "1", "2024", "31", "12", "2024"};

// Cases worth tracing: for 2020 no unit value is found, so the last unit value stays at the
// earlier 15/3/2021 while the valuation falls on the end, 31/12/2020. With a start of 14/12 and an
// end of 10/12, the start is first moved back to 10/12 and then the shift applies, so the opening
// balance is on 11/12, one day past the end.
INSTANTIATE_TEST_SUITE_P(
    Casi, Periodo,
    ::testing::Values(
        CasoPeriodo{"LastUnitValueBeforeTheEnd", kAnno, "", 0, 0, 0, d(1, 1), d(1, 1), d(31, 12), d(28, 12), d(28, 12), kAnno},
        CasoPeriodo{"UltIndOggiN", kAnno, "N", 0, 0, 0, d(1, 1), d(1, 1), d(31, 12), d(31, 12), d(31, 12), kAnno},
        CasoPeriodo{"EmptyStart", {"", "", "", "31", "12", "2024"}, "N", 0, 0, 0, 2, 2, d(31, 12), d(31, 12), d(31, 12),
                    {"", "", "", "31", "12", "2024"}},
        CasoPeriodo{"InvalidStartBoxesEmptied", {"31", "2", "2024", "31", "12", "2024"}, "N", 0, 0, 0, 2, 2, d(31, 12),
                    d(31, 12), d(31, 12), {"", "", "", "31", "12", "2024"}},
        CasoPeriodo{"OpeningDayShiftWithAPeriod", kAnno, "N", 1, 1, 0, d(1, 1), d(2, 1), d(31, 12), d(31, 12), d(31, 12),
                    kAnno},
        CasoPeriodo{"NoShiftWithoutAPeriod", kAnno, "N", 0, 1, 0, d(1, 1), d(1, 1), d(31, 12), d(31, 12), d(31, 12),
                    kAnno},
        CasoPeriodo{"NoUnitValueKeepsTheEarlierFind", {"1", "1", "2020", "31", "12", "2020"}, "", 0, 0, d(15, 3, 2021),
                    d(1, 1, 2020), d(1, 1, 2020), d(31, 12, 2020), d(15, 3, 2021), d(31, 12, 2020),
                    {"1", "1", "2020", "31", "12", "2020"}},
        CasoPeriodo{"EmptyEndTakesTheLastUnitValueDay", {"1", "1", "2024", "", "", ""}, "", 0, 0, d(28, 12), d(1, 1),
                    d(1, 1), d(28, 12), d(28, 12), d(28, 12), {"1", "1", "2024", "28", "12", "2024"}},
        CasoPeriodo{"LowerCaseNWithBlanks", kAnno, " n ", 0, 0, 0, d(1, 1), d(1, 1), d(31, 12), d(31, 12), d(31, 12), kAnno},
        // A client whose first movement comes after the end: the period
        // starts on its end, never after it.
        CasoPeriodo{"StartAfterTheEndStartsOnTheEnd", {"14", "12", "2024", "10", "12", "2024"}, "N", 0, 0, 0, d(10, 12),
                    d(10, 12), d(10, 12), d(10, 12), d(10, 12), {"10", "12", "2024", "10", "12", "2024"}},
        CasoPeriodo{"StartAfterTheEndWithTheOpeningDayShift", {"14", "12", "2024", "10", "12", "2024"}, "", 1, 1, 0,
                    d(10, 12), d(11, 12), d(10, 12), d(10, 12), d(10, 12), {"10", "12", "2024", "10", "12", "2024"}},
        CasoPeriodo{"StartOnTheEndKept", {"10", "12", "2024", "10", "12", "2024"}, "N", 0, 0, 0, d(10, 12), d(10, 12),
                    d(10, 12), d(10, 12), d(10, 12), {"10", "12", "2024", "10", "12", "2024"}}),
    [](const auto& caso) { return std::string(caso.param.nome); });

// A new book: its funds hold only their ordering rows (01/01/1900), no unit
// value. The situation opened today runs to today, its end boxes left empty
// are filled with today, and a typed end is valued at that end; never at
// 01/01/1900 (nor at day 0).
TEST_F(LookupDb, OrderingRowsAreNoPricedDay)
{
    fissaOggi(QDate(2025, 12, 31));
    const int oggi = d(31, 12, 2025);
    prodotto("FEUR");
    // Each fund gets an ordering row and nothing else, one fund in the default currency and one in
    // dollars, so no search can find a real price.
    indice("FEUR", static_cast<int>(kDayNumberOrderingRow), 0, 999999999);
    prodotto("FUSD", "USD");
    indice("FUSD", static_cast<int>(kDayNumberOrderingRow), 0, 999999999);
    // The three modes must agree here: with no priced day there is nothing for them to choose
    // between.
    for (const QString& modo : {QString(), QStringLiteral("T"), QStringLiteral("N")}) {
        SCOPED_TRACE(modo.toStdString());
        StatoPeriodo s;
        EXPECT_EQ(DataUltimoIndice(oggi, modo, s), oggi);   // as the window opens
        // Stored as the last unit value day because an empty end is filled from this field.
        s.dataUltimoIndice = oggi;
        const TestiPeriodo t = LeggiPeriodo({"1", "1", "2025", "", "", ""}, 0, 0, modo, s);
        EXPECT_EQ(s.dataA, oggi);
        EXPECT_EQ(s.dataValutazione, oggi);
        EXPECT_EQ(QStringList({t.giornoA, t.meseA, t.annoA}), QStringList({"31", "12", "2025"}));
        // The same state is used again, now holding today as its end and valuation. The typed end
        // must replace both.
        LeggiPeriodo({"1", "1", "2025", "30", "6", "2025"}, 0, 0, modo, s);
        EXPECT_EQ(s.dataA, d(30, 6, 2025));
        EXPECT_EQ(s.dataValutazione, d(30, 6, 2025));
    }
    // The pinned date is global, so it is released for the tests that follow.
    fissaOggi(QDate());
}

// ---- Marks of a mandate --------------------------------------------------

struct CasoMarche {
    const char* nome;
    // Text made of blanks alone does not count as a note; anything else gives "=" in the first
    // place.
    const char* note;
    // Any text that is not blank counts as set: both "S" and "x" appear in the cases.
    const char* das;
    const char* tipo;
    const char* contraente;
    const char* chiuso;
    bool pac;
    // Three places: "=" for notes, then one letter for account number, DAS or plan, then "X" when
    // closed. Blanks hold the empty places, so the length stays three.
    const char* marche;
};

class Marche : public LookupDb, public ::testing::WithParamInterface<CasoMarche> {};

TEST_P(Marche, AfterTheCode)
{
    const CasoMarche& c = GetParam();
    run("INSERT INTO Mandati (ManMandato, ManProdotto, ManNote, ManDAS, ManTipo, ManContraente, ManChiuso)"
        " VALUES ('M1', 'P1', ?, ?, ?, ?, ?)", {c.note, c.das, c.tipo, c.contraente, c.chiuso});
    // A plan is known by a row in MandatiPac, not by a column of the mandate.
    if (c.pac)
        run("INSERT INTO MandatiPac (PacMandato) VALUES ('M1')");
    const DatiMandato m = LeggiDatiMandato("M1");
    EXPECT_EQ(m.marche(), c.marche);
    // The reading of many mandates at once must give the same marks as the reading of one.
    EXPECT_EQ(LeggiDatiMandati({"M1"}).value("M1").marche(), c.marche);
    // The last place is blank exactly when the mandate is open, so this expects the DAS to be
    // visible on open mandates, with or without a DAS mark.
    EXPECT_EQ(m.dasVisibile(), QString(c.marche).endsWith(' '));
}

// The middle place holds a single mark: "d" and "p" together become "*", and an account number on
// type 1 or 4 gives "c" over both. The same number on type 6 gives nothing, and type 1 without a
// number does not give "c" either.
INSTANTIATE_TEST_SUITE_P(
    Casi, Marche,
    ::testing::Values(CasoMarche{"BlankNotes", "   ", " ", "0", "", " ", false, "   "},
                      CasoMarche{"Notes", "vedi", " ", "0", "", " ", false, "=  "},
                      CasoMarche{"Plan", "", " ", "0", "", " ", true, " p "},
                      CasoMarche{"Das", "", "S", "0", "", " ", false, " d "},
                      CasoMarche{"DasAndPlan", "", "x", "0", "", " ", true, " * "},
                      CasoMarche{"AccountNumberWins", "", "S", "4", "12345", " ", true, " c "},
                      CasoMarche{"AccountNumberOnlyForTypes1And4", "", " ", "6", "12345", " ", false, "   "},
                      CasoMarche{"Closed", "n", " ", "1", "", "S", false, "= X"}),
    [](const auto& caso) { return std::string(caso.param.nome); });

TEST_F(LookupDb, MissingMandateCountsAsClosed)
{
    // A plan row without its mandate: the plan mark is still read, while the mandate's own facts
    // take their defaults, hence " pX".
    run("INSERT INTO MandatiPac (PacMandato) VALUES ('ZZ')");
    const DatiMandato m = LeggiDatiMandato("ZZ");
    EXPECT_FALSE(m.trovato);
    EXPECT_TRUE(m.chiuso);
    EXPECT_EQ(m.marche(), " pX");
    EXPECT_EQ(m.note, " ");
    EXPECT_EQ(m.tipo, 0);
    EXPECT_FALSE(m.dasVisibile());
    const MarcaDas das = MarcaDasMandato("ZZ");
    EXPECT_EQ(das.das, 0);
    EXPECT_EQ(das.identificativo, " ");
}

TEST_F(LookupDb, DasMarkForThePrint)
{
    run("INSERT INTO Mandati (ManMandato, ManDAS, ManUId) VALUES ('M1', 'S', 'U-77')");
    // A NULL identifier must come back as a single blank, the same answer as for a mandate that
    // does not exist.
    run("INSERT INTO Mandati (ManMandato, ManDAS, ManUId) VALUES ('M2', ' ', NULL)");
    EXPECT_EQ(MarcaDasMandato("M1").das, 1);
    EXPECT_EQ(MarcaDasMandato("M1").identificativo, "U-77");
    EXPECT_EQ(MarcaDasMandato("M2").das, 0);
    EXPECT_EQ(MarcaDasMandato("M2").identificativo, " ");
}

TEST_F(LookupDb, NextCouponAndCouponLine)
{
    // 365 over 365 days makes 1 a day; the coupon in state 2 lies 100 days before the end, which
    // agrees with the accrued 100,00 expected below.
    run("INSERT INTO Mandati (ManMandato, ManProdotto, ManTipo, ManRata, ManRataImp, ManPeriodo, ManTipoPeriodo)"
        " VALUES ('C1', 'PC', '1', 1, 365, 365, 1)");
    run("INSERT INTO Cedole (CeMandato, CeData, CeStato, CeImporto) VALUES ('C1', ?, 2, 50)", {d(31, 12) - 100});
    // Closer to the reference day than the coupon in state 1, but in state 3: it must be passed
    // over, so the next coupon is the one of 20/01/2025.
    run("INSERT INTO Cedole (CeMandato, CeData, CeStato, CeImporto) VALUES ('C1', ?, 3, 70)", {d(10, 1, 2025)});
    run("INSERT INTO Cedole (CeMandato, CeData, CeStato, CeImporto) VALUES ('C1', ?, 1, 30)", {d(20, 1, 2025)});
    // The trailing blank in the code is deliberate and must not prevent the match.
    Cedola c = ProssimaCedola("C1 ", d(31, 12));
    EXPECT_EQ(c.data, d(20, 1, 2025));
    EXPECT_DOUBLE_EQ(c.importo, 30);
    EXPECT_EQ(RigaCedola("C1", "PC", d(1, 1), d(31, 12)),
              "Rateo:  100,00   Prossima cedola:  20/01/25   importo:  30,00");
    EXPECT_EQ(RigaCedola("C1", "", d(1, 1), d(31, 12)), "");
    // With an amount of 0 the whole line goes, accrued part included, although the coupon row is
    // still there.
    run("UPDATE Cedole SET CeImporto = 0 WHERE CeStato = 1");
    EXPECT_EQ(RigaCedola("C1", "PC", d(1, 1), d(31, 12)), "");
    // With no coupon left in state 1 the answer is day 0 and amount 0, even though the rows in
    // states 2 and 3 remain.
    run("DELETE FROM Cedole WHERE CeStato = 1");
    c = ProssimaCedola("C1", d(31, 12));
    EXPECT_EQ(c.data, 0);
    EXPECT_EQ(c.importo, 0);
}

} // namespace
