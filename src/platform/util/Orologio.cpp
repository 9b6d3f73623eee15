#include "platform/util/Orologio.h"
#include "platform/util/DayNumber.h"

#include <chrono>

namespace vestra {

namespace {
QDate& giornoFissato()
{
    static QDate d;
    return d;
}

QTime& oraFissata()
{
    static QTime t;
    return t;
}
} // namespace

QDate oggi()
{
    return giornoFissato().isValid() ? giornoFissato() : QDate::currentDate();
}

QDateTime adesso()
{
    const QDateTime ora = QDateTime::currentDateTime();
    if (!giornoFissato().isValid())
        return ora;
    return QDateTime(giornoFissato(), oraFissata().isValid() ? oraFissata() : ora.time());
}

int oggiGiorno()
{
    if (giornoFissato().isValid())
        return static_cast<int>(dayNumber(giornoFissato()));
    // Reading the calendar date goes through the time zone rules; the
    // valuations ask for it once per client. Asked again within a second,
    // the same day is given (the clock is read afresh after that).
    using Orologio = std::chrono::steady_clock;
    static thread_local Orologio::time_point valido{};
    static thread_local int giorno = 0;
    const Orologio::time_point ora = Orologio::now();
    if (giorno == 0 || ora >= valido) {
        giorno = static_cast<int>(dayNumber(QDate::currentDate()));
        valido = ora + std::chrono::seconds(1);
    }
    return giorno;
}

void fissaOggi(const QDate& giorno, const QTime& ora)
{
    giornoFissato() = giorno;
    oraFissata() = giorno.isValid() ? ora : QTime();
}

} // namespace vestra
