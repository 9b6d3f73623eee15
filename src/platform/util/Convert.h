#pragma once
// Null-safe conversions of database values, settings and typed texts.
#include <QString>
#include <QVariant>

namespace vestra {

// null or blank -> 0; a text with two "/" -> its day number (dd/mm/yyyy,
// fraction kept); a number or numeric text -> its value; anything else -> 0.
double ValoreNumerico(const QVariant& v);
// A blank default becomes " " (also in the caller's variable); null, blank or
// a text starting with Chr(0) -> the default; otherwise the text, untrimmed.
QString ValoreTesto(const QVariant& v, QString& def);
QString ValoreTesto(const QVariant& v, const QString& def = QString());
// null or blank -> 0; otherwise converted; ok=false for non-numeric text.
double ValoreDecimale(const QVariant& v, bool* ok = nullptr);
// Regional conversion with the separator repair ("1.234,5" -> 1234.5).
double ValoreDaTesto(const QVariant& v);
// VB IsNumeric over a text, as the program used it.
bool IsNumeric(const QVariant& v);

// File-existence test: attributes 0 look for a file, 16 also find folders.
// A path written in quotes loses them (also in the caller's variable).
// No wildcard expansion: "*" and "?" are ordinary characters.
bool EsisteFile(QString& path, int attributes = 0);
bool EsisteFile(const QString& path, int attributes = 0);

} // namespace vestra
