#include <gtest/gtest.h>

#include <limits>

#include "platform/util/DayNumber.h"
#include "platform/util/Orologio.h"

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

// A day number is a date only within 01/01/0100 - 31/12/9999 and when it is
// a number at all; anything else is an invalid date, never undefined
// behaviour in the conversion.
TEST(DayNumber, OutsideTheDateRangeIsInvalid)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double fuori[] = {1e308, -1e308, inf, -inf, nan, 1e15, -1e15, 9.3e18, -9.3e18, 2958466, -657434.5};
    for (const double n : fuori) {
        EXPECT_FALSE(dateFromDayNumber(n).isValid()) << n;
        EXPECT_FALSE(dateTimeFromDayNumber(n).isValid()) << n;
    }
    struct Case { double n; QDate d; };
    const Case dentro[] = {
        {2958465, QDate(9999, 12, 31)}, {2958465.99, QDate(9999, 12, 31)}, {-657434, QDate(100, 1, 1)},
        {-657433.25, QDate(100, 1, 1)},
    };
    for (const auto& c : dentro) {
        EXPECT_EQ(dateFromDayNumber(c.n), c.d) << c.n;
        EXPECT_EQ(dateTimeFromDayNumber(c.n).date(), c.d) << c.n;
    }
}

// A day pinned with an hour holds "now" still, whatever the system clock
// says; an invalid day gives the day and the hour back to the system clock.
TEST(Orologio, PinnedDayAndHour)
{
    fissaOggi(QDate(2025, 12, 31), QTime(10, 0));
    EXPECT_EQ(adesso(), QDateTime(QDate(2025, 12, 31), QTime(10, 0)));
    EXPECT_EQ(oggi(), QDate(2025, 12, 31));
    EXPECT_EQ(oggiGiorno(), int(dayNumber(QDate(2025, 12, 31))));

    fissaOggi(QDate());
    const QDateTime sistema = QDateTime::currentDateTime();
    const QDateTime ora = adesso();
    EXPECT_GE(ora, sistema);
    EXPECT_LT(ora, sistema.addSecs(3600));
}
