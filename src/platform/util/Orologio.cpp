#include "platform/util/Orologio.h"
#include "platform/util/DayNumber.h"

namespace vestra {

namespace {
QDate& giornoFissato()
{
    static QDate d;
    return d;
}
} // namespace

QDate oggi()
{
    return giornoFissato().isValid() ? giornoFissato() : QDate::currentDate();
}

QDateTime adesso()
{
    const QDateTime ora = QDateTime::currentDateTime();
    return giornoFissato().isValid() ? QDateTime(giornoFissato(), ora.time()) : ora;
}

int oggiGiorno()
{
    return static_cast<int>(dayNumber(oggi()));
}

void fissaOggi(const QDate& giorno)
{
    giornoFissato() = giorno;
}

} // namespace vestra
