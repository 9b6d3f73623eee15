// The risk breakdown read from the classification and its stacked bar.
#include "core/LookupFixture.h"
#include "situation/DatiRischio.h"

namespace vestra::test {
namespace {

using DatiRischio = LookupDb;

// The bar starts at 70 and gives 50 units of width to each point of weight: 20 makes 1000, 30
// makes 1500 and 50 makes 2500. Each segment starts where the one before it ends, so 70 + 1000 =
// 1070 and 1070 + 1500 = 2570.
TEST_F(DatiRischio, RowsTakeTheirKindsAmountAndTheBarTouches)
{
    // The flag picks the amount, not the position: O takes ClaSaldoFisso, A takes ClaSaldoVaria
    // and P takes ClaSaldo7.
    run("INSERT INTO BuoniCattivi (ClaPeso1, ClaPeso2, ClaPeso3, ClaFlg1, ClaFlg2, ClaFlg3, ClaSaldoVaria,"
        " ClaSaldoFisso, ClaSaldo7) VALUES (20, 30, 50, 'O', 'A', 'P', 300, 200, 500)");
    // A second row must not disturb the figures taken from the first.
    run("INSERT INTO BuoniCattivi (ClaPeso1) VALUES (99)");
    const DatiRipartizioneRischio r = LeggiRipartizioneRischio();
    ASSERT_TRUE(r.letta);
    EXPECT_EQ(r.righe[0].tipo, "O");
    EXPECT_DOUBLE_EQ(r.righe[0].importo, 200);
    EXPECT_DOUBLE_EQ(r.righe[1].importo, 300);
    EXPECT_DOUBLE_EQ(r.righe[2].importo, 500);
    const auto s = SegmentiRischio(r);
    const int attesi[3][2] = {{70, 1000}, {1070, 1500}, {2570, 2500}};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(s[size_t(k)].sinistra, attesi[k][0]) << k;
        EXPECT_EQ(s[size_t(k)].larghezza, attesi[k][1]) << k;
    }
}

TEST_F(DatiRischio, UnknownKindsZeroAndNegativeWeightsAndNoRow)
{
    // An empty table gives the same unread state as the dropped table at the end.
    EXPECT_FALSE(LeggiRipartizioneRischio().letta);
    run("INSERT INTO BuoniCattivi (ClaPeso1, ClaPeso2, ClaPeso3, ClaFlg1, ClaFlg2, ClaFlg3, ClaSaldoVaria)"
        " VALUES (-10, 0, 40.5, 'X', ' ', 'A', 0)");
    const DatiRipartizioneRischio r = LeggiRipartizioneRischio();
    ASSERT_TRUE(r.letta);
    EXPECT_FALSE(r.righe[0].noto());
    EXPECT_DOUBLE_EQ(r.righe[0].importo, 0);
    EXPECT_TRUE(r.righe[2].noto());
    // A negative weight is drawn with no width instead of moving the bar back, so the third
    // segment still starts at 70; 40.5 points make 2025.
    const auto s = SegmentiRischio(r);
    EXPECT_EQ(s[0].larghezza, 0);
    EXPECT_EQ(s[1].sinistra, 70);
    EXPECT_EQ(s[1].larghezza, 0);
    EXPECT_EQ(s[2].sinistra, 70);
    EXPECT_EQ(s[2].larghezza, 2025);

    run("DROP TABLE BuoniCattivi");
    EXPECT_FALSE(LeggiRipartizioneRischio().letta);
}

} // namespace
} // namespace vestra::test
