#pragma once
// Null-safe conversions of database values, settings and typed texts. The
// program's regional convention is the Italian one (decimal ","), whatever
// the machine locale; the texts of boxes and grids are read with parseNumber
// (Format.h), which reads what the program shows ("1.000" is one thousand)
// and also takes the C form ("1234.5"). Texts the program or an older one
// stored (settings, files) keep the reading they were written with: see
// ValoreMemorizzato.
#include <QString>
#include <QVariant>

#include <optional>
#include <utility>

namespace vestra {

// null or blank -> 0; a QDate/QDateTime or a text with two "/" -> its day
// number ("dd/mm/yyyy[ hh:mm[:ss]]", fraction kept; a text that is no valid
// date -> 0); a number or numeric text -> its value; a boolean -> -1/0;
// anything else -> 0.
double ValoreNumerico(const QVariant& v);
// A blank default becomes " " (also in the caller's variable); null, blank or
// a text starting with Chr(0) -> the default; otherwise the text, untrimmed
// (numbers in the general Italian form "1234,5", dates "dd/mm/yyyy").
QString ValoreTesto(const QVariant& v, QString& def);
QString ValoreTesto(const QVariant& v, const QString& def = QString());
// null or blank -> 0; otherwise converted; ok=false (result 0) for a text
// that is not a number.
double ValoreDecimale(const QVariant& v, bool* ok = nullptr);
// Regional conversion with the separator repair ("1.234,5" -> 1234.5); a
// text that is not a number gives 0. A null value is a conversion failure:
// 0 with ok=false.
double ValoreDaTesto(const QVariant& v, bool* ok = nullptr);
// VB IsNumeric, as the program used it: numbers and booleans are numeric;
// null, dates and blank texts are not; a text is numeric when parseNumber
// accepts it (blanks around it, an optional sign, digits with "." and ","
// grouping or decimal separators, an optional exponent).
bool IsNumeric(const QVariant& v);

// A figure box as the code behind it reads it: its text, and the figure it
// was filled with while it still shows that figure unchanged (the text may
// round it: "1.234,57" for 1234,5678). A box the user changed has no figure
// and its text counts as typed.
struct TestoCifra {
    QString testo;
    std::optional<double> cifra;
    TestoCifra() = default;
    TestoCifra(QString t, std::optional<double> c = std::nullopt) : testo(std::move(t)), cifra(c) {}
};
// The figure when there is one, else the text read as ValoreDecimale reads
// it (blank 0; ok=false and 0 for a text no reading fits).
double ValoreCifra(const TestoCifra& c, bool* ok = nullptr);

// ValoreNumerico and ValoreDecimale for a stored text (a setting, a file's
// field): parseStoredNumber, so "0.500" or "1.125" written in the C form by
// QString::number keep meaning what they meant.
double ValoreMemorizzato(const QVariant& v);
double DecimaleMemorizzato(const QVariant& v, bool* ok = nullptr);
bool IsNumericMemorizzato(const QVariant& v);

// File-existence test: attributes 0 look for a file, 16 also find folders.
// A path that starts with a quote loses the quotes (also in the caller's
// variable): "\"/opt/p\" -x" becomes "/opt/p -x", which is not found.
// No wildcard expansion: "*" and "?" are ordinary characters.
// File-system errors go through ErroreFile (Files.h): retry or give up.
bool EsisteFile(QString& path, int attributes = 0);
bool EsisteFile(const QString& path, int attributes = 0);

} // namespace vestra
