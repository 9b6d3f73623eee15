#include "situation/Periodo.h"

#include <QDateTime>
#include <algorithm>

#include "core/Percorsi.h"
#include "core/lookups/Indici.h"
#include "platform/ini/Ini.h"
#include "platform/util/DayNumber.h"
#include "platform/util/Format.h"

namespace vestra {

namespace {

// Day, month and year joined day first; 0 when they make no date.
int giornoDaTesti(const QString& g, const QString& m, const QString& a)
{
    QDateTime dt;
    const QString testo = g.trimmed() + QLatin1Char('/') + m.trimmed() + QLatin1Char('/') + a.trimmed();
    if (!parseDateText(testo, dt) || !dt.date().isValid())
        return 0;
    return int(dayNumber(dt.date()));
}

} // namespace

int DataUltimoIndice(int data, const QString& ultIndOggi, StatoPeriodo& stato)
{
    if (const std::optional<int> trovata = UltimaDataIndici(data))
        stato.dataIndiciTrovata = *trovata;
    else if (stato.dataIndiciTrovata == 0)
        // No priced day yet (a new book's funds have none, their ordering
        // rows are no unit value): the day itself stands for it, so that
        // the situation, its prints and its visits run to that day.
        stato.dataIndiciTrovata = data;
    if (fineAOggi(ultIndOggi))
        return data;
    return stato.dataIndiciTrovata;
}

TestiPeriodo LeggiPeriodo(const TestiPeriodo& testi, int periodo, int saldoIniOggi, const QString& ultIndOggi,
                          StatoPeriodo& stato)
{
    TestiPeriodo fuori = testi;
    const int da = giornoDaTesti(testi.giornoDa, testi.meseDa, testi.annoDa);
    if (da > 0) {
        stato.dataDa = da;
        stato.dataSaldoIniziale = da + (periodo != 0 ? saldoIniOggi : 0);
    } else {
        stato.dataDa = 2;
        stato.dataSaldoIniziale = 2;
        fuori.giornoDa.clear();
        fuori.meseDa.clear();
        fuori.annoDa.clear();
    }
    stato.dataInizioCoperta = stato.dataDa;
    const int a = giornoDaTesti(testi.giornoA, testi.meseA, testi.annoA);
    if (a > 0) {
        stato.dataA = a;
        stato.dataUltimoIndice = DataUltimoIndice(a, ultIndOggi, stato);
    } else {
        stato.dataA = stato.dataUltimoIndice;
        const QDate d = dateFromDayNumber(stato.dataA);
        fuori.giornoA = formatDate(d, QStringLiteral("dd"));
        fuori.meseA = formatDate(d, QStringLiteral("mm"));
        fuori.annoA = formatDate(d, QStringLiteral("yyyy"));
    }
    // Never a period that starts after its end (a client whose first
    // movement comes after the last unit value): it starts on its end, as
    // the date picker's periods do.
    if (da > 0 && stato.dataA > 0 && stato.dataDa > stato.dataA) {
        stato.dataDa = stato.dataA;
        stato.dataSaldoIniziale = stato.dataA + (periodo != 0 ? saldoIniOggi : 0);
        stato.dataInizioCoperta = stato.dataA;
        const QDate d = dateFromDayNumber(stato.dataA);
        fuori.giornoDa = formatDate(d, QStringLiteral("dd"));
        fuori.meseDa = formatDate(d, QStringLiteral("mm"));
        fuori.annoDa = formatDate(d, QStringLiteral("yyyy"));
    }
    stato.dataValutazione = std::min(stato.dataA, stato.dataUltimoIndice);
    return fuori;
}

} // namespace vestra
