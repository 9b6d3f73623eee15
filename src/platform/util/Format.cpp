/*
 * Turns numbers and dates into Italian texts by pattern, reads numbers and dates back from text,
 * and rounds values to a number of decimals. A pattern is compiled once into a Compiled, either
 * date tokens or numeric sections, and kept in a cache per thread; formatWith then picks the path,
 * and formatSection or formatDateToks writes the text. Numeric sections and roundByDecimalImage
 * both rest on decimalImage, which holds the rounding rule. Reading a number goes through
 * leggiNumero, where mantissaC decides which separators group thousands and which one is decimal.
 */
#include "platform/util/Format.h"

#include <QHash>

#include <charconv>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/util/DayNumber.h"

namespace vestra {

namespace {

// ---------------------------------------------------------------- decimal image

// Adds one to the decimal digits in s; true when the carry runs out past the
// first digit (all nines, now all zeros).
bool addOne(std::string& s)
{
    // Works from the last digit back: "129" becomes "130", "99" becomes "00" with true. An empty
    // string also returns true, which decimalImage counts on to pass the carry along.
    for (auto it = s.rbegin(); it != s.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return false;
        }
        *it = '0';
    }
    return true;
}

// The number's decimal image, rounded half away from zero to dec places:
// a is made of its 15 significant digits first (what VB works with), so
// binary artefacts such as 1.00499999999999989... do not decide the rounding.
// ip holds the integer digits ("" for zero), fp exactly dec digits.
void decimalImage(double a, int dec, std::string& ip, std::string& fp)
{
    ip.clear();
    fp.assign(static_cast<size_t>(dec), '0');
    // Written as a negation so that NaN is caught with zero; ip then stays empty and fp is all
    // zeros.
    if (!(a > 0) || !std::isfinite(a))
        return;
    char buf[64];
    // Fourteen decimals after the leading digit make 15 significant digits. The layout is fixed:
    // the digit at 0, the point at 1, the other digits at 2 to 15 and the "e" at 16.
    const auto res = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific, 14);
    *res.ptr = '\0';
    char digits[15];
    digits[0] = buf[0];
    for (int i = 0; i < 14; ++i)
        digits[i + 1] = buf[2 + i];
    const char* ePos = buf + 16; // "d.ddddddddddddddde+XX"
    int e = 0;
    // from_chars takes a minus but no plus, so a plus is stepped over.
    std::from_chars(ePos[1] == '+' ? ePos + 2 : ePos + 1, res.ptr, e);
    // Digit i stands for 10^(e - i).
    auto digitAt = [&](int power) -> char {
        // Powers above the first digit or below the fifteenth read as 0. For 0.05, e is -2, so the
        // tenths give 0 and the hundredths give 5.
        const int i = e - power;
        return (i >= 0 && i < 15) ? digits[i] : '0';
    };
    if (e >= 0) {
        ip.reserve(static_cast<size_t>(e + 2));
        for (int p = e; p >= 0; --p)
            ip.push_back(digitAt(p));
    }
    for (int k = 0; k < dec; ++k)
        fp[static_cast<size_t>(k)] = digitAt(-1 - k);
    // Only the first dropped digit decides. 1.005 to two places has fp "00" and next digit 5,
    // giving "01". 9.995 carries through fp "99" and ip "9" to "00" and "10". With dec 0 fp is
    // empty and the carry goes straight to ip; for 0.7 ip is empty too and becomes "1".
    if (digitAt(-1 - dec) >= '5' && addOne(fp) && addOne(ip))
        ip.insert(ip.begin(), '1');
}

bool allZero(const std::string& s)
{
    // An empty string counts as zero, which a section without decimals needs.
    for (char c : s)
        if (c != '0')
            return false;
    return true;
}

// General number text: up to 15 significant digits, decimal comma, "E+15"
// style exponents, as VB's Str/CStr under Italian settings.
QString generalNumber(double v)
{
    if (std::isnan(v))
        return QStringLiteral("NaN");
    if (std::isinf(v))
        return v < 0 ? QStringLiteral("-Inf") : QStringLiteral("Inf");
    // Also catches minus zero, which would otherwise be written "-0".
    if (v == 0)
        return QStringLiteral("0");
    char buf[64];
    // Fifteen digits hide binary noise: 0.1 + 0.2 shows as "0,3". The exponent form starts at
    // 1E+15, while 123456789012345 is still written in full.
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 15);
    QString out;
    out.reserve(static_cast<qsizetype>(res.ptr - buf) + 2);
    for (const char* p = buf; p < res.ptr; ++p) {
        const char c = *p;
        if (c == '.')
            out.append(u',');
        else if (c == 'e') {
            // "1e+15" -> "1E+15", "1e-05" stays two digits as VB shows it
            out.append(u'E');
        } else
            out.append(QLatin1Char(c));
    }
    return out;
}

// ---------------------------------------------------------------- patterns

enum class TokKind { Zero, Hash, Literal };
struct Tok {
    TokKind kind;
    QString text; // literal text
};

struct NumSection {
    QString prefix;            // literals before the first digit placeholder
    std::vector<Tok> intToks;  // integer placeholders and the literals between them
    bool point = false;        // a decimal separator is shown
    std::vector<Tok> fracToks; // decimal placeholders and literals between them
    QString suffix;            // literals after the last placeholder
    bool grouping = false;
    // How many "%" signs the section has; each multiplies the value by 100.
    int percent = 0;
    int decimals = 0;
    int minIntDigits = 0;      // "0" placeholders of the integer part
    bool empty = true;         // the section text was empty
};

enum class DateTok {
    Literal, D, DD, DDD, DDDD, ShortDate, LongDate, M, MM, MMM, MMMM, YY, YYYY, Y,
    H, HH, N, NN, S, SS, W, Q, AmPm, AP, General
};
struct DTok {
    DateTok kind;
    // The literal, or for AmPm and AP the marker as typed, whose case the output follows.
    QString text;
};

enum class Named { None, General, YesNo, TrueFalse, OnOff };

// A pattern made ready for use, not changed once compiled() has cached it. formatWith tests named
// first, then isDate; with neither set, sections holds at least one entry.
struct Compiled {
    bool isDate = false;
    Named named = Named::None;
    std::vector<NumSection> sections; // numeric
    std::vector<DTok> dateToks;       // date
    int decimals = 0;
};

// Splits at ";" outside quotes and escapes.
std::vector<QString> splitSections(const QString& p)
{
    // Quotes and backslashes stay in the pieces, as compileNumSection reads them again. There is
    // always at least one piece, even for an empty text, and "0;;0" gives an empty one in the
    // middle.
    std::vector<QString> out;
    QString cur;
    bool inQuote = false;
    for (qsizetype i = 0; i < p.size(); ++i) {
        const QChar c = p[i];
        if (c == u'"') {
            inQuote = !inQuote;
            cur += c;
        } else if (c == u'\\' && !inQuote && i + 1 < p.size()) {
            cur += c;
            cur += p[++i];
        } else if (c == u';' && !inQuote) {
            out.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    out.push_back(cur);
    return out;
}

NumSection compileNumSection(const QString& s)
{
    // Two passes: characters become a flat list, then the list is cut into prefix, integer part,
    // decimals and suffix. "#,##0.00" ends with grouping set, minIntDigits 1 and decimals 2.
    NumSection sec;
    sec.empty = s.isEmpty();
    // First pass: a flat token list with the decimal point as a marker.
    struct Raw {
        int kind; // 0 zero, 1 hash, 2 literal, 3 point
        QString text;
    };
    std::vector<Raw> raw;
    auto lit = [&](const QString& t) {
        if (!raw.empty() && raw.back().kind == 2)
            raw.back().text += t;
        else
            raw.push_back({2, t});
    };
    bool seenPoint = false, seenDigit = false;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == u'"') {
            const qsizetype end = s.indexOf(u'"', i + 1);
            const qsizetype stop = end < 0 ? s.size() : end;
            lit(s.mid(i + 1, stop - i - 1));
            i = stop;
        } else if (c == u'\\') {
            if (i + 1 < s.size())
                lit(QString(s[++i]));
        } else if (c == u'0' || c == u'#') {
            raw.push_back({c == u'0' ? 0 : 1, QString()});
            seenDigit = true;
        } else if (c == u'.') {
            if (!seenPoint) {
                raw.push_back({3, QString()});
                seenPoint = true;
            }
        } else if (c == u',') {
            // A comma is never printed as a literal. After a digit placeholder and before the
            // point it groups the whole integer part, whatever its position; elsewhere it has no
            // effect.
            if (!seenPoint && seenDigit)
                sec.grouping = true;
        } else if (c == u'%') {
            ++sec.percent;
            lit(QStringLiteral("%"));
        } else {
            lit(QString(c));
        }
    }
    // Prefix and suffix: literals outside the placeholders and the point.
    size_t first = 0, last = raw.size();
    // When the section is all literals this loop takes them all, and the next one, stopped by last
    // > first, leaves the suffix empty.
    while (first < raw.size() && raw[first].kind == 2)
        sec.prefix += raw[first++].text;
    while (last > first && raw[last - 1].kind == 2)
        --last;
    for (size_t i = last; i < raw.size(); ++i)
        sec.suffix += raw[i].text;
    bool frac = false;
    for (size_t i = first; i < last; ++i) {
        const Raw& r = raw[i];
        if (r.kind == 3) {
            frac = true;
            sec.point = true;
            continue;
        }
        Tok t{r.kind == 0 ? TokKind::Zero : r.kind == 1 ? TokKind::Hash : TokKind::Literal, r.text};
        if (frac) {
            sec.fracToks.push_back(t);
            if (t.kind != TokKind::Literal)
                ++sec.decimals;
        } else {
            sec.intToks.push_back(t);
            if (t.kind == TokKind::Zero)
                ++sec.minIntDigits;
        }
    }
    return sec;
}

bool isDateLetter(QChar c)
{
    switch (c.toLower().unicode()) {
    case u'd': case u'm': case u'y': case u'h': case u'n': case u's':
    case u'w': case u'q': case u'c':
        return true;
    default:
        return false;
    }
}

// A pattern without digit placeholders that uses date letters is a date
// pattern.
bool looksLikeDate(const QString& p)
{
    bool dateLetter = false;
    bool inQuote = false;
    for (qsizetype i = 0; i < p.size(); ++i) {
        const QChar c = p[i];
        if (c == u'"') {
            inQuote = !inQuote;
            continue;
        }
        if (inQuote)
            continue;
        if (c == u'\\') {
            ++i;
            continue;
        }
        // One 0 or # outside quotes makes the pattern numeric at once, so "0 mesi" keeps its
        // letters as plain text although m and s are date letters.
        if (c == u'0' || c == u'#')
            return false;
        if (isDateLetter(c) || c == u'/' || c == u':')
            dateLetter = true;
    }
    return dateLetter;
}

std::vector<DTok> compileDate(const QString& p)
{
    std::vector<DTok> toks;
    auto lit = [&](const QString& t) {
        if (!toks.empty() && toks.back().kind == DateTok::Literal)
            toks.back().text += t;
        else
            toks.push_back({DateTok::Literal, t});
    };
    auto run = [&](qsizetype i, QChar ch) {
        qsizetype n = 0;
        // Case does not matter, and the count is at least 1 because callers pass the letter found
        // at i.
        while (i + n < p.size() && p[i + n].toLower() == ch)
            ++n;
        return n;
    };
    // "m" right after an hour (literals between allowed) means minutes.
    auto afterHour = [&]() {
        // Looks back over literals to the last real token: in "hh:mm" that is HH, so mm becomes
        // minutes; in "dd/mm" it is DD, so mm stays the month.
        for (auto it = toks.rbegin(); it != toks.rend(); ++it) {
            if (it->kind == DateTok::Literal)
                continue;
            return it->kind == DateTok::H || it->kind == DateTok::HH;
        }
        return false;
    };
    for (qsizetype i = 0; i < p.size();) {
        const QChar c = p[i];
        const QChar l = c.toLower();
        if (c == u'"') {
            const qsizetype end = p.indexOf(u'"', i + 1);
            const qsizetype stop = end < 0 ? p.size() : end;
            lit(p.mid(i + 1, stop - i - 1));
            i = stop + 1;
            continue;
        }
        if (c == u'\\') {
            if (i + 1 < p.size())
                lit(QString(p[i + 1]));
            i += 2;
            continue;
        }
        // Must come before the letter switch, which would take the M of the marker for a month.
        if (p.mid(i, 5).compare(QLatin1String("AM/PM"), Qt::CaseInsensitive) == 0) {
            toks.push_back({DateTok::AmPm, p.mid(i, 5)});
            i += 5;
            continue;
        }
        if (p.mid(i, 3).compare(QLatin1String("A/P"), Qt::CaseInsensitive) == 0) {
            toks.push_back({DateTok::AP, p.mid(i, 3)});
            i += 3;
            continue;
        }
        qsizetype n = 0;
        switch (l.unicode()) {
        case u'd':
            n = run(i, l);
            toks.push_back({n >= 6 ? DateTok::LongDate : n == 5 ? DateTok::ShortDate
                            : n == 4 ? DateTok::DDDD : n == 3 ? DateTok::DDD
                            : n == 2 ? DateTok::DD : DateTok::D, {}});
            break;
        case u'm':
            n = run(i, l);
            if (n <= 2 && afterHour())
                toks.push_back({n == 2 ? DateTok::NN : DateTok::N, {}});
            else
                toks.push_back({n >= 4 ? DateTok::MMMM : n == 3 ? DateTok::MMM
                                : n == 2 ? DateTok::MM : DateTok::M, {}});
            break;
        case u'y':
            n = run(i, l);
            // A single y gives the day of the year, and three count as four.
            toks.push_back({n >= 3 ? DateTok::YYYY : n == 2 ? DateTok::YY : DateTok::Y, {}});
            break;
        case u'h':
            n = run(i, l);
            toks.push_back({n >= 2 ? DateTok::HH : DateTok::H, {}});
            break;
        case u'n':
            n = run(i, l);
            toks.push_back({n >= 2 ? DateTok::NN : DateTok::N, {}});
            break;
        case u's':
            n = run(i, l);
            toks.push_back({n >= 2 ? DateTok::SS : DateTok::S, {}});
            break;
        case u'w':
            n = run(i, l);
            toks.push_back({DateTok::W, {}});
            break;
        case u'q':
            n = 1;
            toks.push_back({DateTok::Q, {}});
            break;
        case u'c':
            n = 1;
            toks.push_back({DateTok::General, {}});
            break;
        default:
            n = 1;
            lit(QString(c));
            break;
        }
        // Each branch leaves n at 1 or more, which keeps the loop moving.
        i += n;
    }
    return toks;
}

QString namedDatePattern(const QString& p)
{
    static const struct {
        const char* name;
        const char* pattern;
    } names[] = {
        {"short date", "dd/mm/yyyy"}, {"long date", "dddd d mmmm yyyy"},
        {"medium date", "dd-mmm-yy"}, {"short time", "hh:nn"},
        {"long time", "hh:nn:ss"}, {"medium time", "hh:nn AM/PM"},
    };
    for (const auto& n : names)
        if (p.compare(QLatin1String(n.name), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(n.pattern);
    return QString();
}

QString namedNumberPattern(const QString& p)
{
    static const struct {
        const char* name;
        const char* pattern;
    } names[] = {
        {"standard", "#,##0.00"}, {"fixed", "0.00"}, {"percent", "0.00%"},
        {"currency", "\xE2\x82\xAC #,##0.00;-\xE2\x82\xAC #,##0.00"}, {"scientific", ""},
    };
    for (const auto& n : names)
        if (p.compare(QLatin1String(n.name), Qt::CaseInsensitive) == 0)
            return QString::fromUtf8(n.pattern);
    return QString();
}

std::shared_ptr<const Compiled> compile(const QString& pattern)
{
    auto c = std::make_shared<Compiled>();
    const QString p = pattern;
    // Names are compared before the letters are looked at: "Yes/No" holds a y, an s and a slash,
    // so looksLikeDate would take it for a date.
    if (p.isEmpty() || p.compare(QLatin1String("General Number"), Qt::CaseInsensitive) == 0
        || p.compare(QLatin1String("Scientific"), Qt::CaseInsensitive) == 0) {
        c->named = Named::General;
        return c;
    }
    if (p.compare(QLatin1String("General Date"), Qt::CaseInsensitive) == 0) {
        c->isDate = true;
        c->dateToks.push_back({DateTok::General, {}});
        return c;
    }
    if (p.compare(QLatin1String("Yes/No"), Qt::CaseInsensitive) == 0) {
        c->named = Named::YesNo;
        return c;
    }
    if (p.compare(QLatin1String("True/False"), Qt::CaseInsensitive) == 0) {
        c->named = Named::TrueFalse;
        return c;
    }
    if (p.compare(QLatin1String("On/Off"), Qt::CaseInsensitive) == 0) {
        c->named = Named::OnOff;
        return c;
    }
    const QString nd = namedDatePattern(p);
    if (!nd.isEmpty()) {
        c->isDate = true;
        c->dateToks = compileDate(nd);
        return c;
    }
    const QString nn = namedNumberPattern(p);
    // A named number format is replaced by its pattern, so "Standard" behaves as "#,##0.00" from
    // here on.
    const QString eff = nn.isEmpty() ? p : nn;
    if (nn.isEmpty() && looksLikeDate(p)) {
        c->isDate = true;
        c->dateToks = compileDate(p);
        return c;
    }
    for (const QString& s : splitSections(eff))
        c->sections.push_back(compileNumSection(s));
    // decimalsOfPattern reports this; the sections for negatives and zero have no say in it.
    c->decimals = c->sections.front().decimals;
    return c;
}

std::shared_ptr<const Compiled> compiled(const QString& pattern)
{
    // One cache per thread needs no lock. The shared pointer handed out keeps a compiled pattern
    // alive even when a later call clears the cache.
    thread_local QHash<QString, std::shared_ptr<const Compiled>> cache;
    auto it = cache.constFind(pattern);
    if (it != cache.constEnd())
        return *it;
    // Patterns built at run time cannot make the cache grow without end: past 4096 entries it is
    // emptied and refilled on demand.
    if (cache.size() > 4096)
        cache.clear();
    auto c = compile(pattern);
    cache.insert(pattern, c);
    return c;
}

// ---------------------------------------------------------------- output

QString formatSection(const NumSection& sec, double a, bool minus)
{
    // Scaled before rounding, so the decimals apply to the shown percentage: 0.125 with "0.0%"
    // becomes 12.5 and then "12,5%".
    for (int i = 0; i < sec.percent; ++i)
        a *= 100;
    std::string ip, fp;
    decimalImage(a, sec.decimals, ip, fp);
    // Tested on the rounded digits: -0.004 with "0.00" has an empty ip and fp "00", so it shows
    // "0,00".
    if (minus && ip.empty() && allZero(fp))
        minus = false; // no "-0,00"

    QString out;
    out.reserve(static_cast<qsizetype>(ip.size() + fp.size()) + sec.prefix.size() + sec.suffix.size() + 8);
    if (minus)
        out += u'-';
    out += sec.prefix;

    // Integer part.
    if (sec.grouping) {
        std::string d = ip;
        // Leading zeros are added before grouping, so they take part in it: 7 with "0,000" gives
        // "0.007".
        if (static_cast<int>(d.size()) < sec.minIntDigits)
            d.insert(d.begin(), static_cast<size_t>(sec.minIntDigits) - d.size(), '0');
        const size_t n = d.size();
        for (size_t i = 0; i < n; ++i) {
            // A point goes where the digits still to come are a multiple of three: 1234567 gets
            // one before the 2 and one before the 5.
            if (i > 0 && (n - i) % 3 == 0)
                out += u'.';
            out += QLatin1Char(d[i]);
        }
        for (const Tok& t : sec.intToks)
            if (t.kind == TokKind::Literal)
                out += t.text;
    } else if (!sec.intToks.empty()) {
        // Digits fill the placeholders from the right; the leftmost one
        // takes every digit that is left.
        int firstPh = -1;
        for (size_t i = 0; i < sec.intToks.size(); ++i)
            if (sec.intToks[i].kind != TokKind::Literal) {
                firstPh = static_cast<int>(i);
                break;
            }
        std::vector<QString> parts(sec.intToks.size());
        int j = static_cast<int>(ip.size());
        // Runs from the right so that the last digit meets the last placeholder; parts keeps the
        // pieces in reading order. 12345 with "000-00" gives "123-45".
        for (int i = static_cast<int>(sec.intToks.size()) - 1; i >= 0; --i) {
            const Tok& t = sec.intToks[static_cast<size_t>(i)];
            if (t.kind == TokKind::Literal) {
                parts[static_cast<size_t>(i)] = t.text;
                continue;
            }
            if (i == firstPh) {
                // With "00" the value 12345 puts 5 in the last place and "1234" here, so no digit
                // is lost.
                if (j > 0)
                    parts[static_cast<size_t>(i)] = QString::fromLatin1(ip.data(), j);
                else if (t.kind == TokKind::Zero)
                    parts[static_cast<size_t>(i)] = QStringLiteral("0");
                j = 0;
            } else if (j > 0) {
                parts[static_cast<size_t>(i)] = QLatin1Char(ip[static_cast<size_t>(--j)]);
            } else if (t.kind == TokKind::Zero) {
                // The digits have run out: a "0" place shows 0, a "#" place nothing. 7 with "000"
                // gives "007".
                parts[static_cast<size_t>(i)] = QStringLiteral("0");
            }
        }
        for (const QString& s : parts)
            out += s;
    } else if (!ip.empty() && !sec.point) {
        out += QString::fromLatin1(ip.data(), static_cast<qsizetype>(ip.size()));
    } else if (!ip.empty() && sec.point) {
        // No placeholder before the point: 12.5 with ".00" still shows its integer digits, as
        // "12,50".
        out += QString::fromLatin1(ip.data(), static_cast<qsizetype>(ip.size()));
    }

    // Decimal part: "#" places drop trailing zeros.
    if (sec.point) {
        out += u',';
        // From the last place back, "#" places holding 0 are left out until a "0" place or another
        // digit stops the count. 1.5 with "0.0##" shows "1,5". The comma is already written, so 2
        // with "0.##" shows "2,".
        int keep = sec.decimals;
        for (auto it = sec.fracToks.rbegin(); it != sec.fracToks.rend() && keep > 0; ++it) {
            if (it->kind == TokKind::Literal)
                continue;
            if (it->kind == TokKind::Hash && fp[static_cast<size_t>(keep - 1)] == '0')
                --keep;
            else
                break;
        }
        int k = 0;
        for (const Tok& t : sec.fracToks) {
            if (t.kind == TokKind::Literal) {
                out += t.text;
            } else {
                if (k < keep)
                    out += QLatin1Char(fp[static_cast<size_t>(k)]);
                ++k;
            }
        }
    }
    out += sec.suffix;
    return out;
}

const char* const kMonths[12] = {"gennaio", "febbraio", "marzo", "aprile", "maggio", "giugno",
                                  "luglio", "agosto", "settembre", "ottobre", "novembre", "dicembre"};
// Monday comes first, since QDate counts days of the week from 1 for Monday and the lookups
// subtract 1.
const char* const kDays[7] = {"luned\xC3\xAC", "marted\xC3\xAC", "mercoled\xC3\xAC", "gioved\xC3\xAC",
                              "venerd\xC3\xAC", "sabato", "domenica"};

QString two(int n)
{
    QString s = QString::number(n);
    return n < 10 ? QStringLiteral("0") + s : s;
}

// Date and time of a day number without going through QDateTime, whose
// time-zone handling costs more than the formatting itself.
// False, with both left invalid, when n is no date.
bool splitDayNumber(double n, QDate& d, QTime& t)
{
    if (!isDateDayNumber(n))
        return false;
    // floor, not truncation, keeps the time positive before 30/12/1899: -1.25 is day -2 with 0.75
    // of a day, 28/12/1899 at 18:00.
    const double whole = std::floor(n);
    d = dateFromDayNumber(whole);
    int ms = static_cast<int>(std::llround((n - whole) * 86400000.0));
    // A fraction just below 1 can round up to a full day, which QTime has no value for; it becomes
    // midnight of the next day.
    if (ms >= 86400000) {
        d = d.addDays(1);
        ms -= 86400000;
    }
    t = QTime::fromMSecsSinceStartOfDay(ms);
    return d.isValid() && t.isValid();
}

QString formatDateToks(const std::vector<DTok>& toks, const QDate& d, const QTime& t)
{
    if (!d.isValid())
        return QString();   // the name tables have no entry for it
    QString out;
    out.reserve(16);
    bool twelve = false;
    // The marker may come after the hour, so the tokens are looked through before the first is
    // written.
    for (const DTok& tk : toks)
        if (tk.kind == DateTok::AmPm || tk.kind == DateTok::AP)
            twelve = true;
    // Hours 0 and 12 both show as 12, and 13 as 1.
    const int hour = twelve ? ((t.hour() % 12) == 0 ? 12 : t.hour() % 12) : t.hour();
    for (const DTok& tk : toks) {
        switch (tk.kind) {
        case DateTok::Literal: out += tk.text; break;
        case DateTok::D: out += QString::number(d.day()); break;
        case DateTok::DD: out += two(d.day()); break;
        case DateTok::DDD: out += QString::fromUtf8(kDays[d.dayOfWeek() - 1]).left(3); break;
        case DateTok::DDDD: out += QString::fromUtf8(kDays[d.dayOfWeek() - 1]); break;
        case DateTok::ShortDate:
            out += two(d.day()) + u'/' + two(d.month()) + u'/' + QString::number(d.year());
            break;
        case DateTok::LongDate:
            out += QString::fromUtf8(kDays[d.dayOfWeek() - 1]) + u' ' + QString::number(d.day()) + u' '
                + QString::fromLatin1(kMonths[d.month() - 1]) + u' ' + QString::number(d.year());
            break;
        case DateTok::M: out += QString::number(d.month()); break;
        case DateTok::MM: out += two(d.month()); break;
        case DateTok::MMM: out += QString::fromLatin1(kMonths[d.month() - 1]).left(3); break;
        case DateTok::MMMM: out += QString::fromLatin1(kMonths[d.month() - 1]); break;
        case DateTok::YY: out += two(d.year() % 100); break;
        case DateTok::YYYY: out += QString::number(d.year()).rightJustified(4, u'0'); break;
        case DateTok::Y: out += QString::number(d.dayOfYear()); break;
        case DateTok::H: out += QString::number(hour); break;
        case DateTok::HH: out += two(hour); break;
        case DateTok::N: out += QString::number(t.minute()); break;
        case DateTok::NN: out += two(t.minute()); break;
        case DateTok::S: out += QString::number(t.second()); break;
        case DateTok::SS: out += two(t.second()); break;
        // Sunday, 7 in QDate, becomes 1; Monday becomes 2 and Saturday 7.
        case DateTok::W: out += QString::number(d.dayOfWeek() % 7 + 1); break;
        case DateTok::Q: out += QString::number((d.month() - 1) / 3 + 1); break;
        case DateTok::AmPm: {
            const bool pm = t.hour() >= 12;
            // front() is valid because compileDate stores the marker it matched, never an empty
            // text.
            const bool upper = tk.text.front().isUpper();
            out += upper ? (pm ? "PM" : "AM") : (pm ? "pm" : "am");
            break;
        }
        case DateTok::AP: {
            const bool pm = t.hour() >= 12;
            const bool upper = tk.text.front().isUpper();
            out += upper ? (pm ? "P" : "A") : (pm ? "p" : "a");
            break;
        }
        case DateTok::General:
            // Day number 0 stands for a time without a date: 0.5 shows "12:00:00", 2 shows
            // "01/01/1900" and 2.5 shows both. Day 0 at midnight still shows its date, so this
            // token never comes out empty.
            if (d != QDate(1899, 12, 30) || t == QTime(0, 0))
                out += two(d.day()) + u'/' + two(d.month()) + u'/' + QString::number(d.year());
            if (t != QTime(0, 0)) {
                if (d != QDate(1899, 12, 30))
                    out += u' ';
                out += two(t.hour()) + u':' + two(t.minute()) + u':' + two(t.second());
            }
            break;
        }
    }
    return out;
}

QString formatWith(const Compiled& c, double value)
{
    switch (c.named) {
    case Named::General: return generalNumber(value);
    case Named::YesNo: return value != 0 ? QStringLiteral("S\u00EC") : QStringLiteral("No");
    case Named::TrueFalse: return value != 0 ? QStringLiteral("Vero") : QStringLiteral("Falso");
    case Named::OnOff: return value != 0 ? QStringLiteral("On") : QStringLiteral("Off");
    case Named::None: break;
    }
    if (c.isDate) {
        // A number that is no date (too far out, infinite, NaN) formats as
        // an invalid date does: as nothing.
        QDate d;
        QTime t;
        if (!splitDayNumber(value, d, t))
            return QString();
        return formatDateToks(c.dateToks, d, t);
    }
    if (!std::isfinite(value))
        return generalNumber(value);
    const auto& s = c.sections;
    // Only an exact zero takes the third section; 0.001 uses the first even if it shows as 0. An
    // empty section falls back to the first.
    if (value == 0 && s.size() >= 3 && !s[2].empty)
        return formatSection(s[2], 0, false);
    // The section for negatives writes its own sign, so the minus is off: -5 with "0;(0)" shows
    // "(5)".
    if (value < 0 && s.size() >= 2 && !s[1].empty)
        return formatSection(s[1], -value, false);
    return formatSection(s[0], std::fabs(value), value < 0);
}

} // namespace

bool parseDateText(const QString& text, QDateTime& out)
{
    // Works along t with i as the position shared by num and sep. The order is day, month, year,
    // then an optional time with hours and minutes and perhaps seconds.
    const QString t = text.trimmed();
    qsizetype i = 0;
    auto num = [&](int& v, int maxDigits) {
        int n = 0;
        v = 0;
        // Takes ASCII digits up to the limit and returns how many, so that a missing number is
        // told from 0.
        while (i < t.size() && n < maxDigits && t[i] >= u'0' && t[i] <= u'9') {
            v = v * 10 + (t[i].unicode() - u'0');
            ++i;
            ++n;
        }
        return n;
    };
    auto sep = [&](char16_t c) {
        if (i < t.size() && t[i] == c) {
            ++i;
            return true;
        }
        return false;
    };
    int d = 0, m = 0, y = 0, h = 0, mi = 0, s = 0;
    if (!num(d, 2) || !sep(u'/') || !num(m, 2) || !sep(u'/'))
        return false;
    const int yDigits = num(y, 4);
    if (yDigits == 0)
        return false;
    // One or two digits are placed between 1930 and 2029: 29 is 2029 and 30 is 1930. Three digits
    // are taken as they stand.
    if (yDigits <= 2)
        y += y < 30 ? 2000 : 1900;
    if (i < t.size()) {
        if (t[i] != u' ')
            return false;
        while (i < t.size() && t[i] == u' ')
            ++i;
        if (!num(h, 2) || !sep(u':') || !num(mi, 2))
            return false;
        if (sep(u':') && !num(s, 2))
            return false;
        if (i != t.size())
            return false;
    }
    const QDate date(y, m, d);
    const QTime time(h, mi, s);
    // Catches what the digit counts let through, such as 31/02 or an hour of 25.
    if (!date.isValid() || !time.isValid())
        return false;
    // out is written only on success; until then the caller's value is untouched.
    out = QDateTime(date, time);
    return true;
}

bool isDatePattern(const QString& pattern)
{
    return compiled(pattern)->isDate;
}

QString formatNumber(double value, const QString& pattern)
{
    return formatWith(*compiled(pattern), value);
}

QString formatDateTime(const QDateTime& dt, const QString& pattern)
{
    if (!dt.isValid())
        return QString();
    const auto c = compiled(pattern);
    if (c->isDate)
        return formatDateToks(c->dateToks, dt.date(), dt.time());
    // A numeric pattern shows the day number: noon on 01/01/1900 with "0.00" gives "2,50".
    return formatWith(*c, dayNumber(dt));
}

QString formatDate(const QDate& date, const QString& pattern)
{
    if (!date.isValid())
        return QString();
    const auto c = compiled(pattern);
    if (c->isDate)
        return formatDateToks(c->dateToks, date, QTime(0, 0));
    return formatWith(*c, dayNumber(date));
}

QString formatValue(const QVariant& value, const QString& pattern)
{
    if (value.isNull() || !value.isValid())
        return QString();
    switch (value.typeId()) {
    case QMetaType::QDate:
        return formatDate(value.toDate(), pattern);
    case QMetaType::QDateTime:
        return formatDateTime(value.toDateTime(), pattern);
    case QMetaType::QString: {
        const QString s = value.toString();
        const auto c = compiled(pattern);
        if (c->isDate) {
            QDateTime dt;
            // A text that is no date, and below one that is no number, comes back unchanged.
            if (parseDateText(s, dt))
                return formatDateTime(dt, pattern);
            return s;
        }
        bool ok = false;
        const double v = parseNumber(s, &ok);
        return ok ? formatWith(*c, v) : s;
    }
    case QMetaType::Bool:
        return formatNumber(value.toBool() ? -1 : 0, pattern);
    default: {
        bool ok = false;
        const double v = value.toDouble(&ok);
        return ok ? formatNumber(v, pattern) : value.toString();
    }
    }
}

namespace detail {

// Rounds in decimal text and reads the text back, so the result is the double nearest to the
// rounded figure.
double roundByDecimalImage(double value, int decimals)
{
    if (!std::isfinite(value))
        return value;
    if (decimals < 0)
        decimals = 0;
    std::string ip, fp;
    decimalImage(std::fabs(value), decimals, ip, fp);
    std::string s = ip.empty() ? std::string("0") : ip;
    if (decimals > 0) {
        s.push_back('.');
        s += fp;
    }
    double r = 0;
    std::from_chars(s.data(), s.data() + s.size(), r);
    // The test for 0 keeps minus zero out: -0.001 to two places gives 0.
    return value < 0 && r != 0 ? -r : r;
}

} // namespace detail

double roundByFormat(double value, int decimals)
{
    if (!std::isfinite(value))
        return value;
    if (decimals < 0)
        decimals = 0;
    // Most values are settled without building the decimal image: with |v|
    // below 10^(13 - decimals), the image's 15 digits reach past the first
    // dropped one, and the image differs from |v| by less than 10^-13 of
    // it. Unless the dropped part lies that close to one
    // half, rounding the scaled value half up gives the image's integer N;
    // N and the power of ten are exact, so N / 10^decimals is the double
    // the image reads back as. The rest goes through the image.
    static constexpr double kPotenze[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13};
    if (decimals <= 13) {
        const double a = std::fabs(value);
        const double p = kPotenze[decimals];
        if (a < kPotenze[13 - decimals]) {
            const double y = a * p;
            const double intera = std::floor(y);
            const double resto = y - intera;
            // 2.347 to two places has y near 234.7, far from a half, and gives 235 / 100. 1.005
            // has y at 100.49999999999999, inside the margin, and goes to the image, which gives
            // 1.01.
            if (std::fabs(resto - 0.5) > y * 1e-12 + 1e-12) {
                const double r = (intera + (resto > 0.5 ? 1 : 0)) / p;
                return value < 0 && r != 0 ? -r : r;
            }
        }
    }
    return detail::roundByDecimalImage(value, decimals);
}

int decimalsOfPattern(const QString& pattern)
{
    const auto c = compiled(pattern);
    // Formats kept as a Named value have no sections; "Standard" and the like were expanded and
    // report their decimals, 2 for "Standard".
    if (c->isDate || c->named != Named::None || c->sections.empty())
        return 0;
    return c->decimals;
}

double roundByPattern(double value, const QString& pattern)
{
    return roundByFormat(value, decimalsOfPattern(pattern));
}

namespace {

// The same text can differ between the two: "1.000" is 1000 when typed and 1 when stored.
enum class LetturaSeparatori { Digitata, Memorizzata };

// The mantissa's digits and separators as one C text ("1234.5"): how each
// "." or "," is read depends on the reading (see Format.h). Empty when the
// separators fit no reading.
std::string mantissaC(const QString& t, qsizetype da, qsizetype a, LetturaSeparatori lettura)
{
    struct Separatore {
        qsizetype pos;
        QChar c;
    };
    std::vector<Separatore> seps;
    for (qsizetype k = da; k < a; ++k)
        if (t[k] == u'.' || t[k] == u',')
            seps.push_back({k, t[k]});
    // The digits of the group after separator i (the group before the first
    // for i = -1).
    auto gruppo = [&](int i) {
        const qsizetype inizio = i < 0 ? da : seps[size_t(i)].pos + 1;
        const qsizetype fine = i + 1 < int(seps.size()) ? seps[size_t(i + 1)].pos : a;
        return fine - inizio;
    };
    // True marks a separator as grouping; it is then left out of the C text.
    std::vector<bool> migliaia(seps.size(), false);
    const int n = int(seps.size());
    if (lettura == LetturaSeparatori::Memorizzata) {
        // A stored text keeps the meaning it was written with: with both
        // separators the last one is the decimal one; a single one is the
        // decimal separator; a repeated one groups thousands.
        int punti = 0, virgole = 0;
        for (const Separatore& s : seps)
            (s.c == u'.' ? punti : virgole) += 1;
        QChar decimale;
        if (punti > 0 && virgole > 0) {
            decimale = seps.back().c;
            // The decimal sign may occur once only: "1,234.5" is read, "1.2,3,4" is refused.
            if ((decimale == u'.' ? punti : virgole) != 1)
                return {};
        } else if (punti == 1) {
            decimale = u'.';
        } else if (virgole == 1) {
            decimale = u',';
        }
        // When one sign is repeated alone, decimale is still the null character, so every
        // separator differs from it and groups: "1.000.000" is a million.
        for (int i = 0; i < n; ++i)
            migliaia[size_t(i)] = seps[size_t(i)].c != decimale;
    } else if (n > 0) {
        // Every separator but the last groups thousands: three digits
        // follow each, and all of them are the same character.
        for (int i = 0; i + 1 < n; ++i) {
            // Refuses "1.2,5", whose middle group has one digit. In "1.000,5" the loop checks the
            // point only and leaves the comma to the code below.
            if (gruppo(i) != 3 || seps[size_t(i)].c != seps[0].c)
                return {};
            migliaia[size_t(i)] = true;
        }
        // The last one groups too when three digits end the text after it
        // and it repeats the grouping, or when it is the program's own
        // lone thousands point ("1.000", "25.000": a first group of one to
        // three digits that does not start with 0). Anything else after it
        // makes it the decimal separator.
        const Separatore& ultimo = seps.back();
        if (gruppo(n - 1) == 3) {
            // "1.000.000" repeats the point and is a million; in "1.000,500" the comma differs and
            // is decimal, giving 1000.5.
            if (n > 1)
                migliaia[size_t(n - 1)] = ultimo.c == seps[0].c;
            else {
                const qsizetype primo = gruppo(-1);
                // "25.000" is 25000, while "0.500", "1234.567" and "1,000" fail one of these tests
                // and are read as decimals.
                migliaia[size_t(n - 1)] = ultimo.c == u'.' && primo >= 1 && primo <= 3 && t[da] != u'0';
            }
        }
        // Grouped thousands start with one to three digits.
        if (migliaia[0] && (gruppo(-1) < 1 || gruppo(-1) > 3))
            return {};
    }
    std::string s;
    s.reserve(size_t(a - da));
    size_t prossimo = 0;
    for (qsizetype k = da; k < a; ++k) {
        const QChar c = t[k];
        // seps is in text order, so one index follows along. "1.234,5" comes out as "1234.5".
        if (prossimo < seps.size() && seps[prossimo].pos == k) {
            if (!migliaia[prossimo])
                s.push_back('.');
            ++prossimo;
        } else {
            s.push_back(static_cast<char>(c.unicode()));
        }
    }
    return s;
}

double leggiNumero(const QString& text, bool* ok, LetturaSeparatori lettura)
{
    // Every early return below is a refusal: it leaves ok false and gives 0.
    if (ok)
        *ok = false;
    const QString t = text.trimmed();
    if (t.isEmpty() || t.size() > 400)
        return 0;
    qsizetype i = 0;
    bool neg = false;
    if (t[0] == u'+' || t[0] == u'-') {
        neg = t[0] == u'-';
        i = 1;
    }
    // Mantissa: digits, "." and ","; then an optional exponent.
    qsizetype mantEnd = i;
    int digits = 0;
    for (; mantEnd < t.size(); ++mantEnd) {
        const char16_t c = t[mantEnd].unicode();
        if (c >= u'0' && c <= u'9')
            ++digits;
        else if (c != u'.' && c != u',')
            break;
    }
    // Refuses a sign or separators with no digit, such as "-" or ",".
    if (digits == 0)
        return 0;
    const std::string mantissa = mantissaC(t, i, mantEnd, lettura);
    if (mantissa.empty())
        return 0;
    std::string s;
    s.reserve(mantissa.size() + 8);
    if (neg)
        s.push_back('-');
    s += mantissa;
    if (mantEnd < t.size()) {
        const QChar e = t[mantEnd];
        // The first character after the mantissa can only start an exponent; "12 3" and "5%" end
        // here.
        if (e != u'e' && e != u'E')
            return 0;
        s.push_back('e');
        qsizetype k = mantEnd + 1;
        if (k < t.size() && (t[k] == u'+' || t[k] == u'-'))
            s.push_back(static_cast<char>(t[k++].unicode()));
        int ed = 0;
        for (; k < t.size(); ++k) {
            // isDigit also accepts digits of other scripts, which the cast to char would spoil.
            if (!t[k].isDigit() || t[k].unicode() > 127)
                return 0;
            s.push_back(static_cast<char>(t[k].unicode()));
            ++ed;
        }
        if (ed == 0)
            return 0;
    }
    double v = 0;
    const auto res = std::from_chars(s.data(), s.data() + s.size(), v);
    // Refuses figures out of range, such as "1e999", and a text not read to its end.
    if (res.ec != std::errc() || res.ptr != s.data() + s.size())
        return 0;
    if (ok)
        *ok = true;
    return v;
}

} // namespace

double parseNumber(const QString& text, bool* ok)
{
    return leggiNumero(text, ok, LetturaSeparatori::Digitata);
}

double parseStoredNumber(const QString& text, bool* ok)
{
    return leggiNumero(text, ok, LetturaSeparatori::Memorizzata);
}

QString testoFisso(const QString& text, int width)
{
    // The last argument cuts longer texts, so the result has exactly width characters: "abcdef" at
    // 5 is "abcde".
    return text.leftJustified(width, QLatin1Char(' '), true);
}

} // namespace vestra
