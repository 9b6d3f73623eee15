#include "platform/util/DayNumber.h"

#include <cmath>

namespace vestra {

namespace {
const QDate kEpoch(1899, 12, 30);
}

double dayNumber(const QDate& d)
{
    if (!d.isValid())
        return 0;
    return static_cast<double>(kEpoch.daysTo(d));
}

double dayNumber(const QDateTime& dt)
{
    if (!dt.isValid())
        return 0;
    const double days = dayNumber(dt.date());
    const double secs = dt.time().msecsSinceStartOfDay() / 1000.0;
    return days + secs / 86400.0;
}

bool isDateDayNumber(double n)
{
    // Also false for NaN: every comparison with it fails.
    return n >= kDayNumberFirstDate && n < kDayNumberLastDate + 1;
}

QDate dateFromDayNumber(double n)
{
    // Checked before the conversion to an integer, which is undefined for a
    // value an integer cannot hold.
    if (!isDateDayNumber(n))
        return QDate();
    return kEpoch.addDays(static_cast<qint64>(std::floor(n)));
}

QDateTime dateTimeFromDayNumber(double n)
{
    if (!isDateDayNumber(n))
        return QDateTime();
    const double whole = std::floor(n);
    const double frac = n - whole;
    const int ms = static_cast<int>(std::llround(frac * 86400000.0));
    return QDateTime(dateFromDayNumber(whole), QTime(0, 0).addMSecs(ms));
}

} // namespace vestra
