/*
 * Small conversions between stored values, numbers, dates and the texts shown or sent on, none of
 * which keeps state between calls. The padding functions get their text through textOf, which
 * turns null into an empty text, and judge it after trimming. The overloads that take a day number
 * convert it to a QDate and hand it to the QDate overload, so the format of a date part is decided
 * in one place.
 */
#include "platform/util/SubRoutines.h"

#include "platform/util/Convert.h"
#include "platform/util/DayNumber.h"
#include "platform/util/Format.h"

#include <algorithm>

namespace vestra {

namespace {

bool isBlank(const QString& s)
{
    return s.trimmed().isEmpty();
}

// The value's text as VB's CStr gives it (null -> "").
QString textOf(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return QString();
    if (v.typeId() == QMetaType::QString)
        return v.toString();
    return ValoreTesto(v, QString()); // numbers and dates: never the default
}

} // namespace

QString PuntoDecimale(QString& text)
{
    if (isBlank(text)) {
        text = QStringLiteral("0");
        return text;
    }
    const qsizetype comma = text.indexOf(u',');
    if (comma >= 0)
        text[comma] = u'.';
    return text;
}

QString ScambiaSeparatori(const QString& text)
{
    if (isBlank(text))
        return QStringLiteral("0");
    QString t = text.trimmed();
    // Both swaps are made in one pass: two replacements in a row would turn back what the first
    // one changed. "1.234,56" gives "1,234.56".
    for (QChar& c : t) {
        if (c == u',')
            c = u'.';
        else if (c == u'.')
            c = u',';
    }
    return t;
}

QString TogliCarattere(const QString& ch, const QString& text)
{
    if (ch.isEmpty())
        return text;
    QString t = text;
    return t.remove(ch);
}

QString ZeriSinistra(const QVariant& value, int width)
{
    const QString t = textOf(value).trimmed();
    // The size test also keeps the count of zeros positive. With width 3, "7" gives "007", while
    // "A7" is no number and stays as it is.
    if (!t.isEmpty() && t.size() < width && IsNumeric(QVariant(t)))
        return QString(width - t.size(), u'0') + t;
    return t;
}

QString AllineaTesto(const QVariant& value, int width)
{
    const QString raw = textOf(value);
    const QString t = raw.trimmed();
    if (!t.isEmpty() && t.size() < width)
        return QString(width - t.size(), u' ') + t;
    return raw;
}

double Massimo(double a, double b, std::optional<double> c, std::optional<double> d)
{
    double m = a > b ? a : b;
    if (c && *c > m)
        m = *c;
    if (d && *d > m)
        m = *d;
    return m;
}

double Minimo(double a, double b, std::optional<double> c, std::optional<double> d)
{
    double m = a < b ? a : b;
    if (c && *c < m)
        m = *c;
    if (d && *d < m)
        m = *d;
    return m;
}

QString GiornoDueCifre(const QDate& date)
{
    return formatNumber(date.day(), QStringLiteral("00"));
}
QString GiornoDueCifre(double date)
{
    return GiornoDueCifre(dateFromDayNumber(date));
}
QString MeseDueCifre(const QDate& date)
{
    return formatNumber(date.month(), QStringLiteral("00"));
}
QString MeseDueCifre(double date)
{
    return MeseDueCifre(dateFromDayNumber(date));
}
QString AnnoQuattroCifre(const QDate& date)
{
    return formatNumber(date.year(), QStringLiteral("0000"));
}
QString AnnoQuattroCifre(double date)
{
    return AnnoQuattroCifre(dateFromDayNumber(date));
}

qint32 UltimoGiornoMese(int month, int year)
{
    if (month < 1 || month > 12)
        return 0;
    // December stands apart because month 13 makes no valid QDate. For the others the day before
    // the next month's first settles leap years: February 2024 gives 29/02.
    const QDate d = month == 12 ? QDate(year, 12, 31) : QDate(year, month + 1, 1).addDays(-1);
    return static_cast<qint32>(dayNumber(d));
}

QString SommaOrario(const QString& time, int forward, int step)
{
    long t = static_cast<long>(ValoreNumerico(QVariant(time)));
    auto thirdDigit = [](long v) {
        // Four digits are forced so that the third is the tens of minutes before ten o'clock too:
        // 960 is read as "0960".
        const QString s = formatNumber(static_cast<double>(v), QStringLiteral("0000"));
        return s.size() >= 3 ? s[2] : QChar();
    };
    if (forward != 0) {
        if (t == 0)
            t = 800;
        // The sum is made on the digits and then mended: 930 + 30 = 960, plus 40 gives 1000.
        // Backwards, 1000 - 30 = 970, less 40 gives 930.
        t += step;
        if (thirdDigit(t) == u'6') // the minutes reached 60: carry into the hour
            t += 40;
    } else {
        if (t == 0)
            t = 2300;
        t -= step;
        if (thirdDigit(t) == u'7') // a borrow from the hour left 70 minutes
            t -= 40;
    }
    // The wrap comes after the carry, so it compares real times: 2230 + 30 becomes 2300 and then
    // 800.
    if (t < 800)
        t = 2230;
    else if (t > 2230)
        t = 800;
    return formatNumber(static_cast<double>(t), QStringLiteral("00:00"));
}

NomeDelGiorno GiornoDellaSettimana(const QDate& date)
{
    // Qt gives weekday 0 for an invalid date, which would pick Sunday below.
    if (!date.isValid())
        return {};
    constexpr auto rgb = [](int r, int g, int b) { return r + 256 * g + 65536 * b; };
    struct Day { const char* name; int colour; };
    static const Day days[7] = {
        {"Domenica", rgb(192, 0, 0)},   {"Lunedi'", rgb(0, 0, 192)},
        {"Martedi'", rgb(0, 0, 192)},   {"Mercoledi'", rgb(0, 0, 192)},
        {"Giovedi'", rgb(0, 0, 192)},   {"Venerdi'", rgb(0, 0, 192)},
        {"Sabato", rgb(192, 96, 0)},
    };
    const Day& d = days[date.dayOfWeek() % 7]; // Qt: Monday 1 .. Sunday 7
    return {QString::fromLatin1(d.name), d.colour};
}

QString CartellaDelPercorso(const QString& path)
{
    const qsizetype n = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return n < 0 ? QString() : path.left(n);
}

} // namespace vestra
