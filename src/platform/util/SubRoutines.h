#pragma once
// Small stateless routines used between database values, settings, screen
// texts and numbers: separators, fixed-width texts, two-digit date parts,
// the agenda's time steps, the weekday label and the floating-panel drag.
// (The hourglass pair is in platform/ui/BusyCursor.h.)
#include <QDate>
#include <QPoint>
#include <QString>
#include <QVariant>

#include <optional>

class QLabel;
class QWidget;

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
// Sets the label's text to the Italian weekday name and its colour (Sunday
// red, Saturday orange, other days blue).
void NomeGiorno(QLabel* label, double date);
void NomeGiorno(QLabel* label, const QDate& date);
// What a path holds before its last separator ("/" or "\"); "" when none.
QString CartellaDelPercorso(const QString& path);

// Lets the user drag a panel with the mouse: called from the mouse-press
// handler of the panel's title (globalPress = where the button went down).
// A top-level window is handed to the window manager; a child panel follows
// the mouse inside its parent until the button is released.
void TrascinaPannello(QWidget* panel, QPoint globalPress);
void TrascinaPannello(QWidget* panel);
// Installs that behaviour on a handle (the title label) for its panel.
void attachPanelDrag(QWidget* handle, QWidget* panel);

} // namespace vestra
