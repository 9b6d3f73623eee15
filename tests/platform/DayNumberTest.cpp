#include <gtest/gtest.h>

#include "platform/util/DayNumber.h"

using namespace vestra;

TEST(DayNumber, KnownDates)
{
    struct Case { QDate d; double n; };
    const Case cases[] = {
        {QDate(1899, 12, 30), 0}, {QDate(1900, 1, 1), 2}, {QDate(2003, 2, 1), 37653},
        {QDate(2199, 12, 31), 109574}, {QDate(1899, 12, 29), -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(dayNumber(c.d), c.n) << c.d.toString().toStdString();
        EXPECT_EQ(dateFromDayNumber(c.n), c.d);
    }
}

TEST(DayNumber, TimeOfDayIsTheFraction)
{
    const QDateTime dt(QDate(2003, 2, 1), QTime(18, 0));
    EXPECT_DOUBLE_EQ(dayNumber(dt), 37653.75);
    EXPECT_EQ(dateTimeFromDayNumber(37653.75), dt);
    EXPECT_EQ(dateFromDayNumber(37653.75), QDate(2003, 2, 1));
}
