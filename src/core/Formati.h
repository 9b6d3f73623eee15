#pragma once
// Amount and percentage formats that depend on the settings of the global
// state (display currency, lire factor, percentage ceiling).
#include <QString>

namespace vestra {

// The amount in the display currency: times the lire factor when amounts are
// shown in lire, else unchanged.
double ConvertiValutaBase(double importo);

// The amount for a list or a file: blank (width blanks) when it is 0, else
// converted to the display currency and formatted ("#,###,###,##0.00" in
// euro, "#,###,###,##0" in lire); right-aligned in width when width >= 0
// (a longer text stays whole).
QString FormattaImporto(double importo, int larghezza);

// A large amount in its own currency: no decimals for lire, two otherwise;
// a trailing separator is dropped; a blank result gives the default text.
QString FormattaNumeroGrande(const QString& valuta, double importo, const QString& testoDefault);

// True when |a * 100 / b| (0 when b is 0), as a single-precision number, is
// below the percentage ceiling gsgPercMax.
bool PercentualeSottoMassimo(double a, double b);

} // namespace vestra
