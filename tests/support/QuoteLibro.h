#pragma once
// The units of a whole book against the movement editors' rule: each
// movement whose units count is worked out again from its stored figures
// (amount, fees, commissions, currencies, unit value and rate) as the
// editors work it out when its units box is emptied.
#include <QString>
#include <QStringList>

namespace vestra {
class Database;
}

namespace vestra::test {

struct QuoteDelLibro {
    int contate = 0;            // movements whose units count
    QStringList difformi;       // "code: stored <> worked out", and rows the rule cannot read
    int conSpese = 0;           // deposits whose fees or commissions bought no units
    int conSpeseEstere = 0;     // the same in funds of another currency
    QStringList sottoZero;      // mandates holding fewer than no units
    int vuotati = 0;            // mandates emptied by their last withdrawal
};

// Over every movement of the book open on the connection. Amounts must be
// in euros (the editors read another currency's rate from the day's list).
QuoteDelLibro QuoteDelLibroAllaRegola(Database& d);

} // namespace vestra::test
