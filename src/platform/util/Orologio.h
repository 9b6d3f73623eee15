#pragma once
// The one clock of the program: every "today" and "now" comes from here, so
// tests can pin the day and get the same dates on every run.
#include <QDate>
#include <QDateTime>

namespace vestra {

QDate oggi();
QDateTime adesso();
// Today's day number (whole days from 30/12/1899).
int oggiGiorno();

// Pins today to `giorno`. The time of day keeps running unless `ora` is
// given, when the clock stands at it. An invalid date goes back to the
// system clock.
void fissaOggi(const QDate& giorno, const QTime& ora = QTime());

} // namespace vestra
