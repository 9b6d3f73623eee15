#pragma once
// One shared formatter for the VB-style patterns used everywhere
// ("#,###,###,##0.00", "#0.000", "#,###,##0.0000", "#0.000000", "00",
// "0000", "Standard", "Fixed", "dd/mm/yyyy", "yymmdd", ...), always in the
// Italian convention (1.234.567,89; 31/12/2026) whatever the machine locale.
// Rounding is half away from zero on the decimal image of the number (the
// 15 significant digits VB works with): 1.005 -> "1,01", 2.675 -> "2,68".
#include <QDate>
#include <QString>
#include <QVariant>

namespace vestra {

// Number with a numeric pattern; a date/time pattern formats the number as a
// day number. Sections separated by ";" (positive;negative;zero) are honoured.
QString formatNumber(double value, const QString& pattern);
QString formatDate(const QDate& date, const QString& pattern);
// Formats any value: numbers with formatNumber, dates with formatDate,
// null as "", text unchanged.
QString formatValue(const QVariant& value, const QString& pattern);

// "Round by formatting and read back": the number formatted with decimals
// places (half away from zero on its decimal image) and read back.
double roundByFormat(double value, int decimals);
// Same with a pattern: the number of decimals is those of the pattern.
double roundByPattern(double value, const QString& pattern);
int decimalsOfPattern(const QString& pattern);

// Parses a number typed the Italian way or the C way ("1.234,5", "1234.5",
// "1,5"); ok is false for text that is not a number.
double parseNumber(const QString& text, bool* ok = nullptr);

} // namespace vestra
