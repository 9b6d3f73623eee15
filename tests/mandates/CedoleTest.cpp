// The coupon schedule: its dates, amounts and taxes, the regeneration from
// a date, and the display copy with the coupons after the display date.
#include <gtest/gtest.h>

#include <QSqlQuery>

#include "core/db/Connessioni.h"
#include "mandates/Cedole.h"
#include "platform/db/Database.h"
#include "support/Libro.h"
#include "support/TestEnv.h"

using namespace vestra;
using test::d;

namespace {

// Takes day, month, year, the order in which the expected dates are written.
QDate q(int g, int m, int a) { return QDate(a, m, g); }

class CedoleFixture : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(env.start()); }
    // The stored coupons: "dd/mm/yyyy importo spese commissioni stato".
    static QStringList righe(const QString& mandato, const QString& tabella = QStringLiteral("Cedole"))
    {
        QStringList r;
        // The table name cannot be a bound value and goes in as text; the mandate is bound, so a
        // code with an apostrophe such as M'1 works. Sorting by date lets the tests address
        // coupons by position.
        QSqlQuery s = gdbDati().query(QStringLiteral("SELECT CeData, CeImporto, CeSpese, CeCommissioni, CeStato,"
                                                     " CeMovPlus, CeMovPrel FROM %1 WHERE CeMandato = ?"
                                                     " ORDER BY CeData").arg(tabella),
                                      {mandato});
        // Dates are stored as days since 30/12/1899, so 45292 reads 01/01/2024. " linked" is added
        // when either movement column is not 0; a Null counts as 0.
        while (s.next())
            r << QStringLiteral("%1 %2 %3 %4 %5%6")
                     .arg(QDate(1899, 12, 30).addDays(s.value(0).toInt()).toString("dd/MM/yyyy"))
                     .arg(s.value(1).toDouble(), 0, 'f', 2)
                     .arg(s.value(2).toDouble(), 0, 'f', 2)
                     .arg(s.value(3).toDouble(), 0, 'f', 2)
                     .arg(s.value(4).toInt())
                     .arg(s.value(5).toInt() == 0 && s.value(6).toInt() == 0 ? "" : " linked");
        return r;
    }
    test::TestEnv env;
};

} // namespace

TEST(CedoleSchedule, DatesAmountsAndTaxes)
{
    struct Caso {
        const char* cosa;
        DatiCedole dati;
        QStringList date;       // dd/MM/yyyy
        double spese;
    };
    // The data are step, unit (1 days, 2 months, 3 years), first date, maturity, amount, tax rate
    // and commission. Each date is counted from the one before: 31/01 gives 29/02, and from there
    // the day stays 29 instead of going back to 31. A coupon falling on the maturity itself is
    // included, as 15/03/2026 shows. A step unit or an amount of 0 gives no coupons.
    const QList<Caso> casi{
        {"monthly from a month end", {1, 2, q(31, 1, 2024), q(30, 6, 2024), 100, 0, 0},
         {"31/01/2024", "29/02/2024", "29/03/2024", "29/04/2024", "29/05/2024", "29/06/2024"}, 0},
        {"half-yearly to the maturity", {6, 2, q(15, 3, 2024), q(15, 3, 2026), 100, 12.5, 0},
         {"15/03/2024", "15/09/2024", "15/03/2025", "15/09/2025", "15/03/2026"}, 12.5},
        {"first after the maturity", {1, 3, q(1, 1, 2031), q(1, 1, 2030), 100, 0, 0}, {}, 0},
        {"daily", {10, 1, q(25, 12, 2024), q(15, 1, 2025), 1, 0, 0}, {"25/12/2024", "04/01/2025", "14/01/2025"}, 0},
        {"negative rate: no tax", {1, 3, q(1, 1, 2024), q(1, 1, 2024), 1000, -5, 0}, {"01/01/2024"}, 0},
        {"no unit", {1, 0, q(1, 1, 2024), q(1, 1, 2025), 1000, 0, 0}, {}, 0},
        {"no amount", {1, 2, q(1, 1, 2024), q(1, 1, 2025), 0, 0, 0}, {}, 0},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.cosa);
        const QVector<RigaCedola> r = CalcolaCedole(c.dati, 0);
        QStringList date;
        for (const RigaCedola& x : r)
            date << QDate(1899, 12, 30).addDays(x.data).toString("dd/MM/yyyy");
        EXPECT_EQ(date, c.date);
        // Cases without coupons have no first row to read, so their tax is not compared.
        if (!r.isEmpty()) {
            EXPECT_DOUBLE_EQ(r.first().spese, c.spese);
        }
    }
    // Rounded to cents, half away from zero.
    const QVector<RigaCedola> r = CalcolaCedole({1, 3, q(1, 1, 2024), q(1, 1, 2024), 33.333, 12.5, 1.005}, 0);
    // The tax is 12.5% of the amount: 33.333 gives 4.1666, stored as 4.17.
    ASSERT_EQ(r.size(), 1);
    EXPECT_DOUBLE_EQ(r[0].importo, 33.33);
    EXPECT_DOUBLE_EQ(r[0].spese, 4.17);
    // As a double, 1.005 lies slightly below its decimal value, and multiplying by 100 gives
    // 100.49999999999999. Plain rounding would store 1.00, so the calculation has to allow for
    // that error.
    EXPECT_DOUBLE_EQ(r[0].commissioni, 1.01);
    EXPECT_DOUBLE_EQ(CalcolaCedole({1, 3, q(1, 1, 2024), q(1, 1, 2024), 1000, 12.5, 0}, 0)[0].spese, 125);
}

TEST(CedoleSchedule, FirstCouponFromThePurchase)
{
    // The first coupon falls one period after the purchase. A day the target month lacks becomes
    // its last day: 31/01/2024 plus a month is 29/02/2024, and 29/02/2024 plus a year is
    // 28/02/2025. A step or unit of 0, or an invalid date, gives no value.
    EXPECT_EQ(PrimaCedolaDaAcquisto(1, 2, q(31, 1, 2024)), q(29, 2, 2024));
    EXPECT_EQ(PrimaCedolaDaAcquisto(1, 3, q(29, 2, 2024)), q(28, 2, 2025));
    EXPECT_EQ(PrimaCedolaDaAcquisto(0, 2, q(31, 1, 2024)), std::nullopt);
    EXPECT_EQ(PrimaCedolaDaAcquisto(1, 0, q(31, 1, 2024)), std::nullopt);
    EXPECT_EQ(PrimaCedolaDaAcquisto(1, 2, QDate()), std::nullopt);
    EXPECT_TRUE(CedoleGenerabili(6, 2, 100, q(1, 1, 2024), q(1, 1, 2030)));
    EXPECT_FALSE(CedoleGenerabili(6, 2, 100, QDate(), q(1, 1, 2030)));
    EXPECT_FALSE(CedoleGenerabili(6, 2, 0, q(1, 1, 2024), q(1, 1, 2030)));
}

// Regenerated from a date: earlier rows keep their stored state, later rows
// are written again to detach; incomplete data delete nothing.
TEST_F(CedoleFixture, RegenerationFromADate)
{
    // One coupon a year from 2020 to 2030, both ends included, makes 11 rows; the tax is 12.5% of
    // 250, that is 31.25. The apostrophe in the mandate code checks that it is never pasted raw
    // into the SQL.
    const DatiCedole annuale{1, 3, q(1, 1, 2020), q(1, 1, 2030), 250, 12.5, 2};
    ASSERT_TRUE(GeneraCedole("M'1", 0, annuale).ok);
    EXPECT_EQ(righe("M'1").size(), 11);
    EXPECT_EQ(righe("M'1").first(), "01/01/2020 250.00 31.25 2.00 1");
    EXPECT_EQ(ContaCedole("M'1"), 11);
    // Changes state and link of one coupon on each side of the restart date used below, so that
    // the kept and the rewritten part can be told apart.
    ASSERT_TRUE(gdbDati().exec("UPDATE Cedole SET CeStato = 2, CeMovPlus = 9 WHERE CeData = ? OR CeData = ?",
                               {d(1, 1, 2021), d(1, 1, 2026)}));
    DatiCedole nuovo = annuale;
    nuovo.importo = 300;
    // Rows 0 to 4 (2020 to 2024) lie before 01/07/2024 and keep amount, state and link. Rows 5 to
    // 10 are rewritten with 300 and a tax of 37.50, and 2026 loses its state 2 and its link. The
    // dates still follow the first coupon, so the next one is 01/01/2025 and not the restart day.
    ASSERT_TRUE(GeneraCedole("M'1", d(1, 7, 2024), nuovo).ok);
    const QStringList r = righe("M'1");
    ASSERT_EQ(r.size(), 11);
    EXPECT_EQ(r.at(1), "01/01/2021 250.00 31.25 2.00 2 linked");
    EXPECT_EQ(r.at(4), "01/01/2024 250.00 31.25 2.00 1");
    EXPECT_EQ(r.at(5), "01/01/2025 300.00 37.50 2.00 1");
    EXPECT_EQ(r.at(6), "01/01/2026 300.00 37.50 2.00 1");
    // Amount 0: the schedule stays as it is.
    nuovo.importo = 0;
    // An amount of 0 counts as success but must not empty the schedule, even with 0 as the restart
    // date.
    ASSERT_TRUE(GeneraCedole("M'1", 0, nuovo).ok);
    EXPECT_EQ(righe("M'1"), r);
}

// A coupon that cannot be written for a full disk is told in Italian.
TEST_F(CedoleFixture, FullDiskIsToldInItalian)
{
    // Caps the database at its present number of pages, so SQLite reports it as full once the free
    // room inside them is used up.
    ASSERT_TRUE(gdbDati().exec(QStringLiteral("PRAGMA max_page_count = %1")
                                   .arg(gdbDati().scalar("PRAGMA page_count").toInt())));
    // Monthly from 2000 to 2099 makes 1189 coupons, enough to outgrow that room partway through
    // the writing.
    const Esito e = GeneraCedole("M1", 0, {1, 2, q(1, 1, 2000), q(1, 1, 2099), 10, 0, 0});
    EXPECT_FALSE(e.ok);
    EXPECT_EQ(e.messaggio, "ERRORE IN GENERAZIONE CEDOLE DEL MANDATO M1");
    EXPECT_EQ(e.errore, "disco pieno: liberare spazio e riprovare");
    // Coupons written before the failure must be gone too: a schedule is stored whole or not at
    // all.
    EXPECT_EQ(ContaCedole("M1"), 0);
}

// The display copy marks the coupons after the display day.
TEST_F(CedoleFixture, DisplayCopyMarksLaterCoupons)
{
    ASSERT_TRUE(GeneraCedole("M1", 0, {1, 2, q(15, 1, 2024), q(15, 3, 2024), 10, 0, 0}).ok);
    // A second mandate with the same dates shows that the display copy takes only the mandate
    // asked for.
    ASSERT_TRUE(GeneraCedole("M2", 0, {1, 2, q(15, 1, 2024), q(15, 3, 2024), 10, 0, 0}).ok);
    ASSERT_TRUE(CaricaCedoleVideo("M1", d(15, 2, 2024)).ok);
    // The coupon on the display day itself keeps state 1; only the one after it becomes 6.
    EXPECT_EQ(righe("M1", "WCedole"), (QStringList{"15/01/2024 10.00 0.00 0.00 1", "15/02/2024 10.00 0.00 0.00 1",
                                                    "15/03/2024 10.00 0.00 0.00 6"}));
    EXPECT_TRUE(righe("M2", "WCedole").isEmpty());
    // One day earlier, the coupon of 15/02 is a later one, so loading again must replace the state
    // of the first copy. Its label ends in a full stop, unlike that of state 1.
    ASSERT_TRUE(CaricaCedoleVideo("M1", d(14, 2, 2024)).ok);
    EXPECT_EQ(EtichettaStatoCedola(gdbDati().scalar("SELECT CeStato FROM WCedole WHERE CeData = ?",
                                                    {d(15, 2, 2024)}).toInt()),
              "Da staccare.");
    EXPECT_EQ(EtichettaStatoCedola(1), "Da staccare");
    EXPECT_EQ(EtichettaStatoCedola(8), "Reinvestita.");
    // A state without a label gives an empty text.
    EXPECT_EQ(EtichettaStatoCedola(4), "");
}
