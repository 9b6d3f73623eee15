/*
 * Checks the conversion between twips and pixels, 15 to the pixel, and that nested wait cursors
 * come off one at a time.
 */
#include <gtest/gtest.h>

#include <QCursor>
#include <QGuiApplication>

#include "platform/ui/BusyCursor.h"
#include "platform/ui/Twips.h"

using namespace vestra;

TEST(Twips, Conversions)
{
    struct Case { int twips; int px; };
    // Rounds to the nearest pixel, on both sides of zero: 22 / 15 is 1.47 and gives 1, 23 / 15 is
    // 1.53 and gives 2.
    const Case cases[] = {{0, 0}, {15, 1}, {9000, 600}, {7, 0}, {8, 1}, {22, 1}, {23, 2}, {-15, -1}, {-8, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(twipsToPx(c.twips), c.px) << c.twips;
    EXPECT_EQ(pxToTwips(600), 9000);
    EXPECT_EQ(twipsToPx(QRect(150, 300, 9000, 5000)), QRect(10, 20, 600, 333));
    EXPECT_EQ(pxToTwips(QSize(2, 3)), QSize(30, 45));
    EXPECT_EQ(twipsToPx(QPoint(-150, 45)), QPoint(-10, 3));
    EXPECT_EQ(twipsToPx(22.4), 1);
}

TEST(BusyCursor, NestsAndRestores)
{
    ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
    {
        BusyCursor outer;
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        {
            BusyCursor inner;
            // After release() the destructor must not take off another cursor, or outer's would go
            // too.
            inner.release();
            inner.release(); // a second release does nothing
            EXPECT_NE(QGuiApplication::overrideCursor(), nullptr);
        }
        EXPECT_NE(QGuiApplication::overrideCursor(), nullptr);
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}
