#pragma once
// Questions about one mandate asked by the valuation code: is it closed, is
// it a balance-only mandate, and how much coupon has accrued on it since its
// latest coupon. Each reads the mandate through the Mandato record; a code
// that matches no mandate reads as blank texts and zero numbers (false, 0).
// A database failure raises ErroreDati: nothing here shows a message.
#include <QString>

namespace vestra {

// True when the mandate's closed flag (ManChiuso) holds any non-blank text.
bool MandatoChiuso(const QString& mandato);
// True when the mandate's type (ManTipo), trimmed, is exactly "9".
bool MandatoSoloSaldi(const QString& mandato);

// Coupon accrued on an ordinary mandate (type "1") with an instalment, from
// its latest coupon (table Cedole, dated on or before the end date) at the
// instalment amount per period, to 3 decimals.
//  - mode 1: the accrual inside the period: from the later of the coupon
//    and the start to the end date; a coupon dated on the end date gives its
//    own amount while it is still to detach (state 1), else 0;
//  - any other mode: the accrual at the start date (start - coupon date).
// No coupon, no elapsed day, a period of no length: 0.
double UltimaCedola(const QString& mandato, int dataInizio, int dataFine, int modo = 0);

// The facts of a mandate the accrual depends on, as the Mandato record
// gives them (type trimmed).
struct PianoCedole {
    QString tipo;
    int rata = 0;
    double rataImp = 0;
    int periodo = 0;
    int tipoPeriodo = 0;   // 1 days, 2 months, 3 years
};

// The same for a mandate whose facts the caller has already read (a walk
// over many mandates reads them all at once).
double UltimaCedola(const QString& mandato, const PianoCedole& piano, int dataInizio, int dataFine, int modo = 0);

} // namespace vestra
