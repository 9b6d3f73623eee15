#pragma once
// The coupon schedule of a mandate (table Cedole) and its display copy
// (WCedole of the work file): the dates from the first coupon to the
// maturity, one period apart, with the amount, the tax withheld and the
// commissions of each coupon.
#include <QDate>
#include <QString>
#include <QVector>
#include <optional>

#include "core/lookups/ErroreDati.h"

namespace vestra {

// The coupon data of a mandate as its editor holds them.
struct DatiCedole {
    int periodo = 0;          // units between two coupons
    int unita = 0;            // 1 days, 2 months, 3 years; 0 none
    QDate prima;              // first coupon (invalid: none)
    QDate scadenza;           // maturity (invalid: none)
    double importo = 0;       // coupon amount
    double aliquota = 0;      // tax rate in percent
    double commissioni = 0;
};

struct RigaCedola {
    int data = 0;             // day number
    double importo = 0;
    double spese = 0;         // tax withheld
    double commissioni = 0;
    bool operator==(const RigaCedola&) const = default;
};

// A date moved on by n units (calendar addition: a day the target month
// lacks becomes its last day).
QDate AvanzaPeriodo(const QDate& d, int n, int unita);

// True when the data are complete enough for a schedule: a period, a unit,
// an amount, a valid purchase date and a valid maturity (the first coupon
// is not part of the test).
bool CedoleGenerabili(int periodo, int unita, double importo, const QDate& acquisto, const QDate& scadenza);

// The first coupon one period after the purchase; none when the period,
// the unit or the purchase date is missing.
std::optional<QDate> PrimaCedolaDaAcquisto(int periodo, int unita, const QDate& acquisto);

// The rows of the schedule dated on or after `da` (day number): amounts
// rounded to 2 decimals, the tax amount x rate / 100 (0 for a rate of 0 or
// less). Empty when the data are incomplete (no period, unit, first coupon,
// maturity or amount).
QVector<RigaCedola> CalcolaCedole(const DatiCedole& d, int da);
bool DatiCedoleCompleti(const DatiCedole& d);

// Rewrites the mandate's coupons from `da` on: the rows dated on or after
// it are deleted and the schedule's rows inserted, in state 1 with no
// linked movements, in one transaction. Incomplete data delete nothing.
Esito GeneraCedole(const QString& mandato, int da, const DatiCedole& d);

// Number of coupon rows of the mandate.
int ContaCedole(const QString& mandato);

// Refills the display copy with the mandate's coupons, those dated after
// the display day with 5 added to their state, in one transaction.
Esito CaricaCedoleVideo(const QString& mandato, int dataVisione);

// One row of the display copy, by date.
struct RigaCedolaVideo {
    QString mandato;
    int data = 0;
    double importo = 0;
    double spese = 0;
    double commissioni = 0;
    int stato = 0;
    int movPlus = 0;
    int movPrel = 0;
};
// The display copy as the grid shows it. Raises ErroreDati on a failed read.
QVector<RigaCedolaVideo> LeggiCedoleVideo();

// The label of a coupon state as the display copy holds it ("Da staccare",
// "Da staccare." after the display date, ...); "" for any other value.
QString EtichettaStatoCedola(int stato);

} // namespace vestra
