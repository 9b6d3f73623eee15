#pragma once
// The stored limits of a personalised client (PersPortafoglio: one row per
// mandate, per product group and for the whole portfolio) and the row keys
// they are stored under.
#include <QHash>
#include <QString>
#include <optional>
#include <utility>

namespace vestra {

// Row key of the whole portfolio: three blanks and a lower-case z. Group
// keys ("   " + group code) sort below it, mandate codes above it.
inline const QString kChiavePortafoglio = QStringLiteral("   z");
// Row key of a product group.
QString chiaveGruppo(const QString& gruppo);
// True for the key of a group or of the whole portfolio.
bool chiaveNonMandato(const QString& chiave);

// The ten limits of a row, in percent; an empty field reads as 0.
struct LimitiPers {
    double prfMin = 0, prfMax = 0;     // performance
    double alcMin = 0, alcMax = 0;     // allocation (weight in the portfolio)
    double rendim = 0, varian = 0;     // expected yield and its variance
    double varInf = 0, varSup = 0;     // deviation of the variance, 0: the general one
    double adeguaMin = 0, adeguaMax = 0;
    int data = 0;                      // PpData: the day the row was saved, 0 when empty
};

// The stored row of the client under the key (compared exactly, never
// trimmed); nothing when the client has no such row. A database failure
// raises ErroreDati: a row that cannot be read is never taken as absent.
std::optional<LimitiPers> leggiLimitiPers(int cliente, const QString& chiave);

// Every stored row of a client, read at once for a valuation that looks up
// many keys. A database failure raises ErroreDati.
class LimitiCliente
{
public:
    explicit LimitiCliente(int cliente);
    // The rows read already (leggiLimitiClienti).
    explicit LimitiCliente(QHash<QString, LimitiPers> righe) : righe_(std::move(righe)) {}
    std::optional<LimitiPers> trova(const QString& chiave) const;

private:
    QHash<QString, LimitiPers> righe_;
};

// Every stored row of every client, by client, in one read (the run over
// all clients). A database failure raises ErroreDati.
QHash<int, QHash<QString, LimitiPers>> leggiLimitiClienti();

} // namespace vestra
