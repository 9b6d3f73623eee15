#pragma once
// Dates are stored and compared as day numbers: days counted from 30/12/1899
// (= 0), the fraction being the time of day. This is the one place that
// converts them; nothing else does date arithmetic by hand.
#include <QDate>
#include <QDateTime>

namespace vestra {

// The dates a day number may stand for: 01/01/0100 to 31/12/9999 (a
// four-digit year), as the dates the program always handled.
inline constexpr double kDayNumberFirstDate = -657434;  // 01/01/0100
inline constexpr double kDayNumberLastDate = 2958465;   // 31/12/9999

double dayNumber(const QDate& d);                 // invalid date -> 0
double dayNumber(const QDateTime& dt);            // with the time fraction
// True when n (fraction included) falls within those dates; false for
// infinities and NaN.
bool isDateDayNumber(double n);
// Fraction ignored; an invalid date for a day number outside those dates.
QDate dateFromDayNumber(double n);
// An invalid date-time for a day number outside those dates.
QDateTime dateTimeFromDayNumber(double n);

inline constexpr double kDayNumberFixedValue = 109574; // 31/12/2199, the hand-typed row
inline constexpr double kDayNumberOrderingRow = 2;     // 01/01/1900

} // namespace vestra
