#pragma once
// Small stateless routines used between database values, settings, screen
// texts and numbers: separators, fixed-width texts, two-digit date parts,
// the agenda's time steps and the weekday's name and colour. (The weekday
// label and the floating-panel drag are in platform/ui/Pannelli.h, the
// hourglass pair in platform/ui/BusyCursor.h.)
#include <QDate>
#include <QString>
#include <QVariant>

#include <optional>

namespace vestra {

// For SQL literals: a blank text becomes "0", the first "," becomes "."; the
// caller's variable receives the same text.
QString PuntoDecimale(QString& text);
// A blank text gives "0"; otherwise the trimmed text with "," and "." swapped.
QString ScambiaSeparatori(const QString& text);
// The text without any occurrence of ch.
QString TogliCarattere(const QString& ch, const QString& text);
// The value's text trimmed, with zeros before it up to width when it is a
// number shorter than width; otherwise the trimmed text.
QString ZeriSinistra(const QVariant& value, int width);
// The value's text trimmed and right-aligned in width blanks; an empty or
// longer text comes back as the value's text, untrimmed.
QString AllineaTesto(const QVariant& value, int width);

// The largest (smallest) value: a when a > b (a < b), else b; then c and d
// when given and strictly larger (smaller).
double Massimo(double a, double b, std::optional<double> c = std::nullopt, std::optional<double> d = std::nullopt);
double Minimo(double a, double b, std::optional<double> c = std::nullopt, std::optional<double> d = std::nullopt);

// Parts of a date (a day number or a QDate) as fixed-width texts.
QString GiornoDueCifre(double date);
QString GiornoDueCifre(const QDate& date);
QString MeseDueCifre(double date);
QString MeseDueCifre(const QDate& date);
QString AnnoQuattroCifre(double date);
QString AnnoQuattroCifre(const QDate& date);
// Day number of the month's last day; 0 for a month outside 1-12.
qint32 UltimoGiornoMese(int month, int year);
// Next (forward != 0) or previous agenda slot from a time given as "hhmm",
// by a step in the same digits (100 an hour, 30 half an hour); the day runs
// from 08:00 to 22:30 and wraps. Result "hh:mm".
QString SommaOrario(const QString& time, int forward, int step);
// The Italian weekday name of a date and the colour it is shown in (Sunday
// red, Saturday orange, other days blue), the colour as the program stores
// colours: red + 256 * green + 65536 * blue. An invalid date: empty name.
struct NomeDelGiorno {
    QString nome;
    int colore = 0;
};
NomeDelGiorno GiornoDellaSettimana(const QDate& date);
// What a path holds before its last separator ("/" or "\"); "" when none.
QString CartellaDelPercorso(const QString& path);

} // namespace vestra
