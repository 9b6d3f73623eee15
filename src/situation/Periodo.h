#pragma once
// The period of the client situation, read from the six date boxes of the
// window's header, and the date of the last unit value on or before a day.
#include <QString>

#include "services/PeriodDates.h"

namespace vestra {

// What the situation keeps of its period between two readings (day numbers).
struct StatoPeriodo {
    int dataDa = 0;              // start as typed; 2 (01/01/1900) when not a date
    int dataSaldoIniziale = 0;   // first day of the copied movements
    int dataInizioCoperta = 0;   // first day covered (the valuation may move it back)
    int dataA = 0;               // end: the valuation date
    int dataUltimoIndice = 0;    // last unit value on or before the end
    int dataValutazione = 0;     // the smaller of the end and the last unit value
    int dataIndiciTrovata = 0;   // last unit-value day found; kept when a search finds none
};

// The header's day, month and year boxes of the start and of the end.
struct TestiPeriodo {
    QString giornoDa, meseDa, annoDa;
    QString giornoA, meseA, annoA;
};

// Date of the last unit value to use for a day: the day itself when the
// shared setting UltIndOggi is "N", else the last unit-value day on or before
// it (the one found before when there is none; the day itself when none was
// ever found). Database failures raise ErroreDati.
int DataUltimoIndice(int data, const QString& ultIndOggi, StatoPeriodo& stato);

// Reads the boxes into stato. An invalid start becomes 2 and its boxes are
// emptied; an invalid end becomes the last unit-value day known, written back
// into its boxes (dd, mm, yyyy). A start after the end becomes the end. periodo and saldoIniOggi are the session's
// giPeriodo and gySaldoIniOggi. Returns the boxes as the window must show them.
TestiPeriodo LeggiPeriodo(const TestiPeriodo& testi, int periodo, int saldoIniOggi, const QString& ultIndOggi,
                          StatoPeriodo& stato);


} // namespace vestra
