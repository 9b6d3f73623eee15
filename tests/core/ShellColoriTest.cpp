// The shared colour picker: custom colours read from and written to table
// Colori, the chosen colour as its number.
#include "core/StatoCore.h"
#include "core/ui/Colori.h"
#include "core/ui/kit/Kit.h"
#include "platform/db/Database.h"
#include "platform/ui/MsgBox.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

using namespace vestra;

namespace {

class ShellColori : public ::testing::Test {
protected:
    // The environment brings up the database that Database::current() returns; without it neither
    // the picker nor righe() has a table to work on.
    void SetUp() override { ASSERT_TRUE(env.start()); }
    // An empty function takes the test's dialog out again, so a lambda left by one test is not
    // called in a later one.
    void TearDown() override { impostaDialogoColore({}); }

    // Sorted by ColInd, so position i can be checked against index i and two readings can be
    // compared as a whole.
    QList<std::pair<int, int>> righe()
    {
        QList<std::pair<int, int>> r;
        QSqlQuery q = Database::current().query("SELECT ColInd, ColRgb FROM Colori ORDER BY ColInd");
        while (q.next())
            r << std::make_pair(q.value(0).toInt(), q.value(1).toInt());
        return r;
    }

    test::TestEnv env;
};

TEST_F(ShellColori, ChosenColourIsItsNumber)
{
    // The number is red + 256 * green + 65536 * blue: QColor(1, 2, 3) gives 1 + 512 + 196608 =
    // 197121.
    const std::pair<QColor, const char*> casi[] = {
        {QColor(255, 0, 0), "255"},
        {QColor(0, 0, 255), "16711680"},
        {QColor(0, 255, 0), "65280"},
        {QColor(1, 2, 3), "197121"},
        {QColor(0, 0, 0), "0"},
    };
    for (const auto& [colore, atteso] : casi) {
        // The init-capture copies the colour, because a structured binding cannot be captured by
        // name before C++20.
        impostaDialogoColore([c = colore](QWidget*, ColoriPersonalizzati&) { return std::optional<QColor>(c); });
        EXPECT_EQ(ScegliColore(nullptr), QString::fromUtf8(atteso));
        EXPECT_EQ(ColoreDaNumero(QString::fromUtf8(atteso).toInt()), colore);
    }
}

TEST_F(ShellColori, ConfirmedSavesTheSixtyFourBytesCancelledSavesNothing)
{
    // Cancelled on a new database: nothing is written.
    impostaDialogoColore([](QWidget*, ColoriPersonalizzati& p) {
        // The dialog changes the colours before it cancels, so the test shows that the edit is
        // dropped and not merely that there was nothing to save.
        p[0] = QColor(9, 9, 9);
        return std::optional<QColor>();
    });
    EXPECT_EQ(ScegliColore(nullptr), "");
    EXPECT_TRUE(righe().isEmpty());

    // Confirmed: 64 rows, four bytes per custom colour.
    impostaDialogoColore([](QWidget*, ColoriPersonalizzati& p) {
        for (const QColor& c : p)
            EXPECT_EQ(c, QColor(Qt::black));
        p[0] = QColor(10, 20, 30);
        // Colour i takes the four rows from 4 * i: red, green, blue and a zero. Colour 15, the
        // last, starts at row 60.
        p[15] = QColor(250, 251, 252);
        return std::optional<QColor>(QColor(255, 0, 0));
    });
    EXPECT_EQ(ScegliColore(nullptr), "255");
    const auto r = righe();
    // An assertion, because the lines below index r up to 63.
    ASSERT_EQ(r.size(), 64);
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ(r[i].first, i);
    EXPECT_EQ(r[0].second, 10);
    EXPECT_EQ(r[1].second, 20);
    EXPECT_EQ(r[2].second, 30);
    EXPECT_EQ(r[3].second, 0);
    EXPECT_EQ(r[60].second, 250);
    EXPECT_EQ(r[62].second, 252);
    EXPECT_EQ(r[63].second, 0);
    EXPECT_FALSE(statoCore().gfColoriAperto);

    // The next dialog starts from the saved colours; cancelling keeps them.
    impostaDialogoColore([](QWidget*, ColoriPersonalizzati& p) {
        EXPECT_EQ(p[0], QColor(10, 20, 30));
        EXPECT_EQ(p[15], QColor(250, 251, 252));
        p[0] = QColor(1, 1, 1);
        return std::optional<QColor>();
    });
    EXPECT_EQ(ScegliColore(nullptr), "");
    EXPECT_EQ(righe(), r);
}

TEST_F(ShellColori, RowsOutsideTheBlockAreIgnored)
{
    Database& d = Database::current();
    // Rows 4, 5 and 6 are the red, green and blue of colour 1 (4 / 4 = 1). Indexes 99 and -1 lie
    // outside 0 to 63, so they must neither be read as colours nor be removed by the save.
    ASSERT_TRUE(d.exec("INSERT INTO Colori (ColInd, ColRgb) VALUES (4, 100), (5, 110), (6, 120), (99, 7), (-1, 8)"));
    impostaDialogoColore([](QWidget*, ColoriPersonalizzati& p) {
        EXPECT_EQ(p[0], QColor(Qt::black));
        EXPECT_EQ(p[1], QColor(100, 110, 120));
        return std::optional<QColor>(QColor(0, 0, 255));
    });
    EXPECT_EQ(ScegliColore(nullptr), "16711680");
    EXPECT_EQ(righe().size(), 66);   // the 64 of the block and the two it cannot hold
}

} // namespace
