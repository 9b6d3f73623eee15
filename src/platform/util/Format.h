#pragma once
// One shared formatter for the VB-style patterns used everywhere
// ("#,###,###,##0.00", "#0.000", "#,###,##0.0000", "#0.000000", "00",
// "0000", "Standard", "Fixed", "dd/mm/yyyy", "yymmdd", ...), always in the
// Italian convention (1.234.567,89; 31/12/2026) whatever the machine locale.
// Rounding is half away from zero on the decimal image of the number (the
// 15 significant digits VB works with): 1.005 -> "1,01", 2.675 -> "2,68".
//
// Numeric patterns: "0" a digit always shown, "#" a digit shown when
// significant, "." the decimal comma, "," (in the integer part) thousands
// points, "%" multiplies by 100, "\x" and "..." literal text; up to three
// sections "positive;negative;zero" (a negative section shows no minus of
// its own; a negative number that rounds to zero shows no minus, so there
// is never a "-0,00"). Named: "General Number", "Standard", "Fixed", "Percent",
// "Currency", "Yes/No", "True/False", "On/Off". An empty pattern gives the
// general number text (up to 15 significant digits, "1E+15" above).
// Date patterns: d dd ddd dddd m mm mmm mmmm yy yyyy h hh n nn s ss
// (m right after h means minutes), "/" and ":", quoted literals, and the
// names "Short Date", "Long Date", "Medium Date", "General Date",
// "Short Time", "Long Time"; day and month names are Italian.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

namespace vestra {

// Number with a numeric pattern; a date/time pattern formats the number as a
// day number. Sections separated by ";" (positive;negative;zero) are honoured.
QString formatNumber(double value, const QString& pattern);
QString formatDate(const QDate& date, const QString& pattern);
QString formatDateTime(const QDateTime& dt, const QString& pattern);
// Formats any value: numbers with formatNumber, dates with formatDate,
// null as "". A text that is a number (or a "dd/mm/yyyy" date, under a date
// pattern) is formatted as that value, as VB's Format does; any other text
// comes back unchanged.
QString formatValue(const QVariant& value, const QString& pattern);
// True when the pattern formats dates rather than numbers.
bool isDatePattern(const QString& pattern);

// "Round by formatting and read back": the number formatted with decimals
// places (half away from zero on its decimal image) and read back.
double roundByFormat(double value, int decimals);
namespace detail {
// The same, always through the decimal image (what roundByFormat must
// agree with; for tests).
double roundByDecimalImage(double value, int decimals);
} // namespace detail
// Same with a pattern: the number of decimals is those of the pattern.
double roundByPattern(double value, const QString& pattern);
int decimalsOfPattern(const QString& pattern);

// Parses a number as a box shows it or a user types it ("1.234,5",
// "1234.5", "1,5", "-3", "1e3"); blanks around it are ignored. A separator
// ("." or ",") followed by exactly three digits and then another separator
// or the end groups thousands when another separator follows it or it is
// repeated ("1.000,50", "1,000,50", "1.000.50", "1.000.000"); every
// separator but the last must group so. A lone "." before exactly three
// digits at the end, after one to three digits that do not start with 0,
// is the thousands point the program shows ("1.000" is one thousand,
// "0.500" a half); any other last separator is the decimal one ("1,000" is
// one, "1234.567" a decimal). ok is false for text that is not a number,
// or whose separators fit no such reading ("1,2,3", "12.34.5").
double parseNumber(const QString& text, bool* ok = nullptr);
// Parses a number stored by this program or an older one (a setting, a
// file's field), with the reading it was written with: with both "." and
// "," the last one is the decimal separator and the other groups
// thousands; a single "." or "," is the decimal separator ("1.000" is one,
// as QString::number writes it); a repeated one groups thousands.
double parseStoredNumber(const QString& text, bool* ok = nullptr);

// Parses a date typed day first: "d/m/yyyy", "dd/mm/yy" (00-29 -> 2000s,
// 30-99 -> 1900s), optionally followed by " hh:mm" or " hh:mm:ss".
bool parseDateText(const QString& text, QDateTime& out);

// A fixed-length text as the records and the printed columns keep it:
// padded with blanks, or cut, to exactly `width` characters.
QString testoFisso(const QString& text, int width);

} // namespace vestra
