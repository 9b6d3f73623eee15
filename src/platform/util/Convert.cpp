/*
 * Reads a QVariant that may hold a null, a date, a boolean, a number or a text as a double, a text
 * or a yes/no answer. The numeric readers come in pairs that run the same helper and differ only
 * in the Lettore passed in: parseNumber for typed texts, parseStoredNumber for stored ones. The
 * helpers settle values that are not texts first and parse a string only when that fails. Nothing
 * is kept between calls, and the ok pointers may be null.
 */
#include "platform/util/Convert.h"

#include <QDateTime>

#include <optional>

#include "platform/util/DayNumber.h"
#include "platform/util/Format.h"

namespace vestra {

namespace {

bool isNullValue(const QVariant& v)
{
    return !v.isValid() || v.isNull();
}

// True for an empty string as well; only the space character counts, so a tab makes the text not
// blank.
bool isBlank(const QString& s)
{
    for (const QChar c : s)
        if (c != u' ')
            return false;
    return true;
}

bool isTextType(const QVariant& v)
{
    const int t = v.typeId();
    return t == QMetaType::QString || t == QMetaType::QByteArray || t == QMetaType::QChar;
}

bool isNumberType(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Short: case QMetaType::UShort:
    case QMetaType::Long: case QMetaType::ULong: case QMetaType::Char: case QMetaType::SChar:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

// Two "/" in the text: a date, as the program wrote them.
bool hasTwoSlashes(const QString& s)
{
    const qsizetype first = s.indexOf(u'/');
    return first >= 0 && s.indexOf(u'/', first + 1) >= 0;
}

// The number a value that is not a text stands for: 0 for a null, the day
// number of a date, -1/0 for a boolean; nothing for a text, which each
// reader parses in its own way.
std::optional<double> valoreNonTestuale(const QVariant& v)
{
    // Tested before the type, because a variant can carry a type and still be null.
    if (isNullValue(v))
        return 0.0;
    switch (v.typeId()) {
    case QMetaType::QDate:
        return dayNumber(v.toDate());
    case QMetaType::QDateTime:
        return dayNumber(v.toDateTime());
    case QMetaType::Bool:
        return v.toBool() ? -1.0 : 0.0;
    default:
        break;
    }
    if (isNumberType(v))
        return v.toDouble();
    return std::nullopt;
}

using Lettore = double (*)(const QString&, bool*);

double valoreNumerico(const QVariant& v, Lettore leggi)
{
    if (const std::optional<double> d = valoreNonTestuale(v))
        return *d;
    const QString s = v.toString();
    if (s.trimmed().isEmpty())
        return 0;
    // A text with two slashes ends here, as a day number or as 0, and is never tried as a number:
    // "01/01/1900" gives 2.
    if (hasTwoSlashes(s)) {
        QDateTime dt;
        return parseDateText(s, dt) ? dayNumber(dt) : 0;
    }
    bool ok = false;
    const double d = leggi(s, &ok);
    return ok ? d : 0;
}

double valoreDecimale(const QVariant& v, bool* ok, Lettore leggi)
{
    // Set before the early returns, so a null or a blank text is a success with value 0. A date in
    // text form is not recognised here, unlike in valoreNumerico: "01/01/1900" fails with
    // ok=false.
    if (ok)
        *ok = true;
    if (const std::optional<double> d = valoreNonTestuale(v))
        return *d;
    const QString s = v.toString();
    if (s.trimmed().isEmpty())
        return 0;
    bool good = false;
    const double d = leggi(s, &good);
    if (ok)
        *ok = good;
    return good ? d : 0;
}

bool isNumeric(const QVariant& v, Lettore leggi)
{
    if (isNullValue(v))
        return false;
    if (isNumberType(v) || v.typeId() == QMetaType::Bool)
        return true;
    // Dates stop here as not numeric, although valoreNonTestuale has a day number for them.
    if (!isTextType(v))
        return false;
    bool ok = false;
    leggi(v.toString(), &ok);
    return ok;
}

} // namespace

double ValoreNumerico(const QVariant& v)
{
    return valoreNumerico(v, parseNumber);
}

double ValoreMemorizzato(const QVariant& v)
{
    return valoreNumerico(v, parseStoredNumber);
}

QString ValoreTesto(const QVariant& v, QString& def)
{
    // Done before v is looked at, so the caller's default is changed even when v has a text of its
    // own.
    if (isBlank(def))
        def = QStringLiteral(" ");
    if (isNullValue(v))
        return def;
    switch (v.typeId()) {
    case QMetaType::QDate:
        return formatDate(v.toDate(), QStringLiteral("dd/mm/yyyy"));
    case QMetaType::QDateTime:
        return formatDateTime(v.toDateTime(), QStringLiteral("General Date"));
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("Vero") : QStringLiteral("Falso");
    default:
        break;
    }
    if (isNumberType(v))
        return formatNumber(v.toDouble(), QString());
    const QString s = v.toString();
    if (s.trimmed().isEmpty() || (!s.isEmpty() && s[0] == QChar(0)))
        return def;
    return s;
}

QString ValoreTesto(const QVariant& v, const QString& def)
{
    // The copy takes the change that the other overload makes to a blank default.
    QString d = def;
    return ValoreTesto(v, d);
}

double ValoreDecimale(const QVariant& v, bool* ok)
{
    return valoreDecimale(v, ok, parseNumber);
}

double ValoreCifra(const TestoCifra& c, bool* ok)
{
    if (c.cifra) {
        if (ok)
            *ok = true;
        return *c.cifra;
    }
    return ValoreDecimale(c.testo.trimmed(), ok);
}

double DecimaleMemorizzato(const QVariant& v, bool* ok)
{
    return valoreDecimale(v, ok, parseStoredNumber);
}

double ValoreDaTesto(const QVariant& v, bool* ok)
{
    // ok tells only whether there was a value: "abc" gives 0 with ok still true, where
    // ValoreDecimale reports false.
    if (ok)
        *ok = !isNullValue(v);
    if (isNullValue(v))
        return 0;
    if (isNumberType(v))
        return v.toDouble();
    // parseNumber already reads both separator conventions, which is what
    // the separator repair gave after a failed regional conversion; a text
    // that is not numeric counts as "0".
    bool good = false;
    const double d = parseNumber(v.toString(), &good);
    return good ? d : 0;
}

bool IsNumeric(const QVariant& v)
{
    return isNumeric(v, parseNumber);
}

bool IsNumericMemorizzato(const QVariant& v)
{
    return isNumeric(v, parseStoredNumber);
}

} // namespace vestra
