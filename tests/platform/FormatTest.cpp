/*
 * Checks the conversions between values and text: numbers and dates shown through patterns,
 * rounding to a pattern's places, and typed or stored text read back. Most tests walk a table of
 * inputs and expected results, and the failure message names the input, so a new case is usually
 * just a new row. The expected texts are Italian whatever the machine's settings, with a comma for
 * decimals and points between thousands. The parsing tests that depend on this repeat their tables
 * under several locales, switched by a scoped helper that puts the previous ones back.
 */
#include <gtest/gtest.h>
#include <iomanip>
#include <cmath>
#include <random>

#include <QDate>
#include <QLocale>
#include <clocale>
#include <string>
#include <limits>

#include "platform/util/DayNumber.h"
#include "platform/util/Format.h"

using namespace vestra;

TEST(Format, NumberPatterns)
{
    struct Case { double v; const char* pattern; const char* expected; };
    // Halves go away from zero as judged on the decimal digits, not on the binary value: 2.675 is
    // stored slightly below the half and must still give 2,68. Digits fill the placeholders from
    // the right, so 830 under "00:00" becomes 08:30. With sections split by semicolons, the second
    // takes negatives and supplies its own sign, so -5 gives (5,0), and the third takes zero.
    const Case cases[] = {
        {1234567.891, "#,###,###,##0.00", "1.234.567,89"},
        {-1234567.891, "#,###,###,##0.00", "-1.234.567,89"},
        {0, "#,###,###,##0.00", "0,00"},
        {0.5, "#,###,###,##0.00", "0,50"},
        {999.995, "#,###,###,##0.00", "1.000,00"},
        {1234.5, "#0.000", "1234,500"},
        {-0.0004, "#0.000", "0,000"},               // no "-0,000"
        {12.34567, "#,###,##0.0000", "12,3457"},
        {1.5, "#0.000000", "1,500000"},
        {2.675, "#0.00", "2,68"},
        {1.005, "#0.00", "1,01"},
        {0.125, "#0.00", "0,13"},
        {-0.125, "#0.00", "-0,13"},
        {0.0995, "#0.00", "0,10"},
        {1e15 + 0.3, "#0", "1000000000000000"},
        {7, "0", "7"}, {7.5, "0", "8"}, {-7.5, "0", "-8"},
        {7, "00", "07"}, {123, "00", "123"},
        {42, "0000", "0042"}, {42, "000000", "000042"},
        {0, "#", ""}, {12.5, "#", "13"},
        {1234.5, "Standard", "1.234,50"},
        {-1234.5, "Fixed", "-1234,50"},
        {0.1234, "Percent", "12,34%"},
        {830, "00:00", "08:30"}, {2230, "00:00", "22:30"},
        {5, "#.##", "5,"}, {5.1, "#.##", "5,1"}, {0.25, "#.##", ",25"},
        {-5, "0.0;(0.0)", "(5,0)"}, {0, "0.0;(0.0);\"zero\"", "zero"}, {5, "0.0;(0.0);-", "5,0"},
        {1234567, "#,###,###,###,##0", "1.234.567"},
        {12, "\"EUR \"0.00", "EUR 12,00"},
        {1234.5, "", "1234,5"}, {1e20, "", "1E+20"}, {0.1 + 0.2, "", "0,3"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatNumber(c.v, c.pattern), QString::fromUtf8(c.expected)) << c.v << " " << c.pattern;
}

TEST(Format, RoundByFormat)
{
    struct Case { double v; int dec; double expected; };
    // Results are compared for exact equality, so the rounding must return the very double that
    // the expected literal denotes, not one close to it. An exact tie such as -2.5 goes to -3,
    // away from zero.
    const Case cases[] = {
        {1.005, 2, 1.01}, {2.675, 2, 2.68}, {0.125, 2, 0.13}, {-0.125, 2, -0.13},
        {12.3456, 2, 12.35}, {0.0995, 2, 0.1}, {1.0005, 3, 1.001}, {-2.5, 0, -3},
        {123456.7890125, 6, 123456.789013}, {0, 2, 0}, {99.995, 2, 100},
    };
    for (const auto& c : cases)
        EXPECT_EQ(roundByFormat(c.v, c.dec), c.expected) << c.v << " " << c.dec;
    EXPECT_EQ(roundByPattern(12.3456, "#,###,###,##0.00"), 12.35);
    // Rounding happens once, from the full value: going through 1.0005 first would wrongly end at
    // 1.001.
    EXPECT_EQ(roundByPattern(1.0004999, "#0.000"), 1.0);
    EXPECT_EQ(decimalsOfPattern("#,###,##0.0000"), 4);
    // A named pattern shows no placeholders to count, yet it has to report the two places it
    // prints.
    EXPECT_EQ(decimalsOfPattern("Standard"), 2);
    EXPECT_EQ(decimalsOfPattern("0"), 0);
}

// The shortcut must give exactly what the decimal image gives: values of
// every size, and values at and a few units of the last place around the
// halves where the image rounds up.
TEST(Format, RoundByFormatAgreesWithTheDecimalImage)
{
    // The fixed seed repeats the same values from run to run on a given standard library, so a
    // failure can be reproduced.
    std::mt19937_64 g(20261214);
    std::uniform_real_distribution<double> mantissa(1, 10);
    std::uniform_int_distribution<int> esponente(-8, 16), decimali(0, 8), passi(-4, 4);
    for (int i = 0; i < 200000; ++i) {
        const int dec = decimali(g);
        // Spans magnitudes from 1e-8 to nearly 1e17, so both tiny fractions and values too large
        // to hold decimals are compared.
        double v = mantissa(g) * std::pow(10.0, esponente(g));
        // Random values hardly ever land near a tie, so every odd round builds one: 3.72 at one
        // place becomes 37.2, then 37.5, then 3.75.
        if (i % 2 == 1) {
            // n + 0.5 at this many places, nudged by a few units.
            v = (std::floor(v * std::pow(10.0, dec)) + 0.5) / std::pow(10.0, dec);
            // Moves one representable double per step, up for a positive k and towards zero for a
            // negative one; k = 0 leaves the value where it was built. This works because v is
            // still positive here, the sign being applied afterwards.
            for (int k = passi(g); k != 0; k += k > 0 ? -1 : 1)
                v = std::nextafter(v, k > 0 ? HUGE_VAL : 0.0);
        }
        // Multiples of three fall on both even and odd rounds, so plain values and near-ties are
        // both tried as negatives.
        if (i % 3 == 0)
            v = -v;
        // ASSERT stops at the first disagreement instead of reporting thousands, and 17
        // significant digits are enough to identify the failing double exactly.
        ASSERT_EQ(roundByFormat(v, dec), detail::roundByDecimalImage(v, dec)) << std::setprecision(17) << v << " " << dec;
    }
}

TEST(Format, DatePatterns)
{
    const QDate d(2026, 1, 5); // a Monday
    struct Case { const char* pattern; const char* expected; };
    // Day and month are different single digits, so swapped fields or a missing leading zero show
    // up. A plain date counts as midnight under a time pattern.
    const Case cases[] = {
        {"dd/mm/yyyy", "05/01/2026"}, {"dd/mm/yy", "05/01/26"}, {"yymmdd", "260105"},
        {"yyyymmdd", "20260105"}, {"dd-mm-yyyy", "05-01-2026"}, {"mmmm yyyy", "gennaio 2026"},
        {"d/m/yyyy", "5/1/2026"}, {"dddd", "lunedì"}, {"ddd dd mmm", "lun 05 gen"},
        {"Short Date", "05/01/2026"}, {"hh:nn", "00:00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatDate(d, c.pattern), QString::fromUtf8(c.expected)) << c.pattern;

    const QDateTime dt(QDate(2003, 2, 1), QTime(18, 7, 9));
    EXPECT_EQ(formatDateTime(dt, "hh:nn"), "18:07");
    EXPECT_EQ(formatDateTime(dt, "hh:mm:ss"), "18:07:09"); // m after h = minutes
    EXPECT_EQ(formatDateTime(dt, "dd/mm/yyyy hh:nn"), "01/02/2003 18:07");
    // Day numbers count from 30/12/1899 as day 0, and the fraction is the part of the day elapsed:
    // .75 of 24 hours is 18:00.
    EXPECT_EQ(formatNumber(37653, "dd/mm/yyyy"), "01/02/2003");   // a day number under a date pattern
    EXPECT_EQ(formatNumber(37653.75, "hh:nn"), "18:00");
    EXPECT_EQ(formatDate(QDate(2003, 2, 1), "0"), "37653");         // a date under a number pattern
    EXPECT_EQ(formatDate(QDate(), "dd/mm/yyyy"), "");
    EXPECT_TRUE(isDatePattern("mmmm yyyy"));
    EXPECT_FALSE(isDatePattern("#,##0.00"));
}

TEST(Format, Values)
{
    // A null value gives empty text, not a formatted zero. Strings are first read as a number or a
    // date, according to the kind of pattern, and one that cannot be read comes back unchanged.
    EXPECT_EQ(formatValue(QVariant(), "0.00"), "");
    EXPECT_EQ(formatValue(QVariant(1234.5), "Standard"), "1.234,50");
    EXPECT_EQ(formatValue(QVariant(7), "000"), "007");
    EXPECT_EQ(formatValue(QVariant(QDate(2026, 12, 31)), "dd/mm/yyyy"), "31/12/2026");
    EXPECT_EQ(formatValue(QVariant(QString("1234,5")), "#,##0.00"), "1.234,50");
    EXPECT_EQ(formatValue(QVariant(QString("31/12/2026")), "yyyymmdd"), "20261231");
    EXPECT_EQ(formatValue(QVariant(QString("abc")), "0.00"), "abc");
}

TEST(Format, ParseNumber)
{
    struct Case { const char* text; bool ok; double v; };
    // When both separators appear, the last one is the decimal, so 1,234.5 and 1.234,5 are the
    // same number. Failure returns 0, the same as a typed zero, so callers can tell them apart
    // only through the flag.
    const Case cases[] = {
        {"1.234,5", true, 1234.5}, {"1234.5", true, 1234.5}, {"1,5", true, 1.5},
        {"1.234.567", true, 1234567}, {"1,234.5", true, 1234.5}, {"  -3 ", true, -3},
        {"+2,25", true, 2.25}, {"1e3", true, 1000}, {",5", true, 0.5}, {"5,", true, 5},
        {"", false, 0}, {"   ", false, 0}, {"abc", false, 0}, {"12abc", false, 0},
        {"1.2,3.4", false, 0}, {"-", false, 0}, {"1e", false, 0}, {"1 2", false, 0},
    };
    for (const auto& c : cases) {
        // Starts as the opposite of the expected answer, so a parser that forgets to set the flag
        // fails the test.
        bool ok = !c.ok;
        EXPECT_EQ(parseNumber(c.text, &ok), c.v) << c.text;
        EXPECT_EQ(ok, c.ok) << c.text;
    }
}

namespace {

// The machine's locale as the program would find it: Qt's default locale and
// the C library's, both switched for the length of a test.
class LocaleDiSistema {
public:
    explicit LocaleDiSistema(const char* nome)
        : m_qt(QLocale()), m_c(std::setlocale(LC_ALL, nullptr))
    {
        QLocale::setDefault(QLocale(QString::fromLatin1(nome)));
        std::setlocale(LC_ALL, nome); // may be missing on the machine: Qt's default still changes
    }
    // Runs at the end of each loop pass as well as on an early return, so one locale does not leak
    // into the next pass or into other tests.
    ~LocaleDiSistema()
    {
        QLocale::setDefault(m_qt);
        std::setlocale(LC_ALL, m_c.c_str());
    }

private:
    QLocale m_qt;
    // Holds a copy of the name, because the text setlocale returns may be overwritten by the next
    // call to it.
    std::string m_c;
};

// Covers both conventions, point and comma as the decimal sign, so a parser leaning on the
// machine's locale would fail under at least one of them.
const char* const kLocali[] = {"C", "en_US.UTF-8", "it_IT.UTF-8"};

} // namespace

TEST(Format, ParseNumberReadsTypedAndShownTextsAlikeInEveryLocale)
{
    struct Case { const char* text; bool ok; double v; };
    // A lone point separates thousands only where the grouping is valid: 1.000 is 1000, but 0.500
    // starts with a zero and 1234.567 has four digits in front, so both are decimals. With a
    // repeated separator, a last group of other than three digits is the decimal part: 1.000.50 is
    // 1000.5.
    const Case digitati[] = {
        // thousands grouped, the last separator before other than three digits decimal
        {"1.000,50", true, 1000.5}, {"1,000,50", true, 1000.5}, {"1.000.50", true, 1000.5},
        {"1,000.50", true, 1000.5}, {"1.000.000", true, 1000000}, {"1,000,000", true, 1000000},
        {"12.345.678,9", true, 12345678.9}, {"-1.000,5", true, -1000.5}, {"1.234,567", true, 1234.567},
        // the program's lone thousands point; a lone comma is decimal
        {"1.000", true, 1000}, {"100.000", true, 100000}, {"1,000", true, 1}, {"100,000", true, 100},
        {"0.500", true, 0.5}, {"1234.567", true, 1234.567}, {"1.5", true, 1.5}, {"1.0000", true, 1},
        {"12.5", true, 12.5}, {"0.125", true, 0.125}, {"25.000", true, 25000},
        {"999999000000000", true, 999999000000000.0}, {"0,333333333333333", true, 0.333333333333333},
        // no reading fits
        {"1,2,3", false, 0}, {"12.34.5", false, 0}, {"1..000", false, 0}, {"1.000,000.5", false, 0},
        {"1234.567.890", false, 0}, {".000.000", false, 0},
    };
    for (const char* locale : kLocali) {
        LocaleDiSistema l(locale);
        for (const auto& c : digitati) {
            bool ok = !c.ok;
            EXPECT_EQ(parseNumber(c.text, &ok), c.v) << locale << " " << c.text;
            EXPECT_EQ(ok, c.ok) << locale << " " << c.text;
        }
        // What the program shows reads back as the number shown.
        const char* const formati[] = {"#,###,###,##0.00", "#0.000", "#,###,##0.0000", "#0.000000",
                                       "#,###,###,###,##0", "#,###,###,##0.000", ""};
        const double valori[] = {0, 1, 1000, 1000.5, 100000, 1234.567, 999999, 1000000, 123456789.125,
                                 -2500, 0.001, 1.0 / 3, 999999000000000.0};
        for (const char* f : formati) {
            for (const double v : valori) {
                const QString testo = formatNumber(v, QString::fromLatin1(f));
                // The text holds only the digits shown, so the comparison is with the rounded
                // value: 1234.567 without decimals is shown as 1.235 and must read back as 1235.
                const double atteso = *f ? roundByPattern(v, QString::fromLatin1(f))
                                         : parseStoredNumber(testo); // the general form has no grouping
                bool ok = false;
                EXPECT_EQ(parseNumber(testo, &ok), atteso) << locale << " " << f << " " << testo.toStdString();
                EXPECT_TRUE(ok) << locale << " " << testo.toStdString();
            }
        }
        // Italian grouped digits, as the movement editor writes units
        for (const double v : valori) {
            const QString testo = QLocale(QLocale::Italian, QLocale::Italy).toString(v, 'g', 15);
            EXPECT_EQ(parseNumber(testo), QString::number(v, 'g', 15).toDouble()) << locale << " " << testo.toStdString();
        }
    }
}

TEST(Format, ParseStoredNumberKeepsTheReadingItWasWrittenWith)
{
    struct Case { const char* text; bool ok; double v; };
    // Here a lone point is always the decimal sign: 1.000 reads as 1, where parseNumber gives
    // 1000. Swapping the two readers would change such values a thousandfold without any error.
    const Case cases[] = {
        {"1.000", true, 1}, {"1.125", true, 1.125}, {"0.500", true, 0.5}, {"1936.27", true, 1936.27},
        {"1936,27", true, 1936.27}, {"1.234,5", true, 1234.5}, {"1.234.567", true, 1234567},
        {"-3", true, -3}, {"1e3", true, 1000}, {"abc", false, 0}, {"1.2,3.4", false, 0},
    };
    for (const char* locale : kLocali) {
        LocaleDiSistema l(locale);
        for (const auto& c : cases) {
            bool ok = !c.ok;
            EXPECT_EQ(parseStoredNumber(c.text, &ok), c.v) << locale << " " << c.text;
            EXPECT_EQ(ok, c.ok) << locale << " " << c.text;
        }
    }
}

TEST(Format, ParseDateText)
{
    struct Case { const char* text; QDateTime expected; };
    // Two-digit years are placed in a century, 03 in 2003 and 45 in 1945. Impossible days, missing
    // parts and trailing characters are refused rather than adjusted.
    const Case cases[] = {
        {"01/02/2003", QDateTime(QDate(2003, 2, 1), QTime(0, 0))},
        {"1/2/03", QDateTime(QDate(2003, 2, 1), QTime(0, 0))},
        {"1/2/45", QDateTime(QDate(1945, 2, 1), QTime(0, 0))},
        {" 31/12/2026 18:30 ", QDateTime(QDate(2026, 12, 31), QTime(18, 30))},
        {"31/12/2026 18:30:15", QDateTime(QDate(2026, 12, 31), QTime(18, 30, 15))},
        {"31/02/2026", QDateTime()}, {"1/2", QDateTime()}, {"a/b/c", QDateTime()},
        {"01/02/2003x", QDateTime()},
    };
    for (const auto& c : cases) {
        QDateTime got;
        EXPECT_EQ(parseDateText(c.text, got), c.expected.isValid()) << c.text;
        // The output is compared only on success; nothing here fixes what it holds after a
        // refusal.
        if (c.expected.isValid()) {
            EXPECT_EQ(got, c.expected) << c.text;
        }
    }
}

// Day numbers outside the dates the program handles (01/01/0100 to
// 31/12/9999) and values that are no number at all are no date: every date
// pattern gives "" for them, as for an invalid date.
TEST(Format, DayNumbersOutsideTheDateRange)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // 2958466 and -657435 lie one day beyond each end of the range. -9.3e18 does not even fit a
    // 64-bit integer, so the range has to be tested on the double before any conversion.
    const double valori[] = {1e15, -1e15, 1e308, -1e308, inf, -inf, nan, 2958466, -657435, 9.2e18, -9.3e18};
    const char* modelli[] = {"dddd d mmmm yyyy", "dd/mm/yyyy", "ddd", "mmm", "Long Date", "General Date",
                             "Short Date", "hh:nn:ss", "yyyymmdd", "w q y"};
    for (const double v : valori)
        for (const char* m : modelli)
            EXPECT_EQ(formatNumber(v, QString::fromLatin1(m)).toStdString(), "") << v << " " << m;

    // The ends of the range are still dates.
    struct Caso { double valore; const char* modello; const char* atteso; };
    // The upper limit takes in the whole last day: 2958465.5 is noon on 31/12/9999 and still a
    // date.
    const Caso casi[] = {
        {2958465, "dd/mm/yyyy", "31/12/9999"},
        {2958465.5, "dddd d mmmm yyyy hh:nn", "venerdì 31 dicembre 9999 12:00"},
        {-657434, "dd/mm/yyyy", "01/01/0100"},
        {-657434, "dddd", "venerdì"},
        {0, "dd/mm/yyyy", "30/12/1899"},
    };
    for (const auto& c : casi)
        EXPECT_EQ(formatNumber(c.valore, QString::fromLatin1(c.modello)), QString::fromUtf8(c.atteso)) << c.valore;
    // Under a number pattern such values are numbers as before.
    EXPECT_EQ(formatNumber(1e15, "0"), "1000000000000000");
}
