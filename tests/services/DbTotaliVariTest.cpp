// Stored client totals and the display-currency switch.
#include <gtest/gtest.h>

#include "core/Globals.h"
#include "core/Sessione.h"
#include "core/db/Connessioni.h"
#include "services/ValutaBase.h"
#include "services/ui/ValutaBaseUi.h"
#include "support/TestEnv.h"

using namespace vestra;

// Checks the stored client totals against a started test database, then the key that switches the
// display currency. One function stores, reads and deletes, chosen by a mode letter, and its four
// amounts are both input and output. A read returns the client's latest row on or before the day
// asked, so the rows stored first decide what the later steps find.
TEST(TotaliVari, ReadWriteDelete)
{
    test::TestEnv env;
    ASSERT_TRUE(env.start());
    double a = 1, b = 2, c = 3, d = 4;
    // Another client's earlier row precedes in the index.
    double x1 = 9, x2 = 9, x3 = 9, x4 = 9;
    ASSERT_TRUE(LeggiScriviTotaliVari(1, "U", 45000, x1, x2, x3, x4));

    ASSERT_TRUE(LeggiScriviTotaliVari(2, "U", 45100, a, b, c, d));
    a = 10;
    ASSERT_TRUE(LeggiScriviTotaliVari(2, "U", 45100, a, b, c, d));   // same day: updated
    double e = 5, f = 6, g = 7, h = 8;
    ASSERT_TRUE(LeggiScriviTotaliVari(2, "U", 45200, e, f, g, h));
    EXPECT_EQ(gdbDati().scalar("SELECT COUNT(*) FROM TotaliVari WHERE UMCliente = 2").toInt(), 2);

    struct Case {
        int client;
        double day;
        double first;   // 0: nothing found
    };
    // Client 2 has rows on 45100 and 45200, so day 45150 finds the first and 45099 finds none.
    // Client 3 must not receive a neighbour's row.
    for (const Case& k : {Case{2, 45150, 10}, Case{2, 45100, 10}, Case{2, 45300, 5}, Case{2, 45099, 0},
                          Case{3, 45000, 0}, Case{1, 50000, 9}}) {
        // Starting from -1 proves that a read without a match sets the amounts to zero.
        double r1 = -1, r2 = -1, r3 = -1, r4 = -1;
        ASSERT_TRUE(LeggiScriviTotaliVari(k.client, "R", k.day, r1, r2, r3, r4));
        EXPECT_DOUBLE_EQ(r1, k.first) << k.client << " " << k.day;
        if (k.first == 0) {
            EXPECT_EQ(r2 + r3 + r4, 0);
        }
    }
    // Deleting needs the exact day, while a read of 45150 would fall back to 45100.
    ASSERT_TRUE(LeggiScriviTotaliVari(2, "D", 45150, a, b, c, d));   // no such row: nothing
    EXPECT_EQ(gdbDati().scalar("SELECT COUNT(*) FROM TotaliVari").toInt(), 3);
    ASSERT_TRUE(LeggiScriviTotaliVari(2, "D", 45100, a, b, c, d));
    EXPECT_EQ(gdbDati().scalar("SELECT COUNT(*) FROM TotaliVari").toInt(), 2);
    ASSERT_TRUE(LeggiScriviTotaliVari(2, "X", 45100, a, b, c, d));   // unknown mode
    EXPECT_EQ(gdbDati().scalar("SELECT COUNT(*) FROM TotaliVari").toInt(), 2);
}

TEST(TotaliVari, DisplayCurrencySwitch)
{
    resetGlobals();
    sessione().gsValutaBase = "EUR";
    EXPECT_FALSE(AlternaValutaBase(119));   // F8
    EXPECT_EQ(sessione().gsValutaBase, "EUR");
    EXPECT_TRUE(AlternaValutaBase(118));
    EXPECT_EQ(sessione().gsValutaBase, "LIT");
    EXPECT_TRUE(AlternaValutaBase(118));
    EXPECT_EQ(sessione().gsValutaBase, "EUR");
    // A currency outside the pair switches to LIT, as EUR does.
    sessione().gsValutaBase = "USD";
    EXPECT_TRUE(AlternaValutaBase(118));
    EXPECT_EQ(sessione().gsValutaBase, "LIT");
}
