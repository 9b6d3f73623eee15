#pragma once
// Dates are stored and compared as day numbers: days counted from 30/12/1899
// (= 0), the fraction being the time of day. This is the one place that
// converts them; nothing else does date arithmetic by hand.
#include <QDate>
#include <QDateTime>

namespace vestra {

double dayNumber(const QDate& d);                 // invalid date -> 0
double dayNumber(const QDateTime& dt);            // with the time fraction
QDate dateFromDayNumber(double n);                // fraction ignored
QDateTime dateTimeFromDayNumber(double n);

inline constexpr double kDayNumberFixedValue = 109574; // 31/12/2199, the hand-typed row
inline constexpr double kDayNumberOrderingRow = 2;     // 01/01/1900

} // namespace vestra
