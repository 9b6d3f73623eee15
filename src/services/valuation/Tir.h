#pragma once
// Money-weighted internal rate of return of a list of dated cash flows: the
// flow list filled by the client valuation and the stepping solver.
#include <vector>

namespace vestra {

// Cash flows seen from the investor's side: positive for money put in
// (opening value, deposits, transfers in), negative for money taken out
// (withdrawals, transfers out, the closing balance). Days count from each
// mandate's own origin (day 1). Flow i (1-based, as the callers number them)
// is stored at index i-1.
class FlussiTir
{
public:
    int count() const { return static_cast<int>(importi_.size()); }
    bool empty() const { return importi_.empty(); }
    void clear() { importi_.clear(); giorni_.clear(); }
    void reserve(int n) { importi_.reserve(n); giorni_.reserve(n); }
    void add(double importo, double giorno) { importi_.push_back(importo); giorni_.push_back(giorno); }
    // Removes the flows appended after the first n (a mandate left out).
    void truncate(int n)
    {
        if (n < count()) { importi_.resize(n); giorni_.resize(n); }
    }
    // 1-based access, as the flows are numbered.
    double importo(int i) const { return importi_[i - 1]; }
    double giorno(int i) const { return giorni_[i - 1]; }
    void setGiorno(int i, double g) { giorni_[i - 1] = g; }

    const std::vector<double>& importi() const { return importi_; }
    const std::vector<double>& giorni() const { return giorni_; }

private:
    std::vector<double> importi_;
    std::vector<double> giorni_;
};

// How a search judges its steps. The valuation's rule is the default; the
// portfolio check's yield takes the sign of a sum exactly, keeps the first
// sign for the whole search and has no zero-sum shortcut.
struct VarianteTir {
    bool segnoArrotondato = true;   // sign of a sum rounded to six decimals
    bool segnoSeguito = true;       // an accepted step takes the new sum's sign
    bool sommaZeroAzzera = true;    // a rejected step with a sum of exactly 0 gives rate 0
    // The situation's search: more than one pass, each of at most 100 sums
    // and ended early after `tentativi` rejected steps in a row; a pass that
    // fails lowers the step base by 0.01 (below zero: back to 0.09 with the
    // start rate raised by half). 1: the single search described below.
    int passate = 1;
    int tentativi = 10;
};

// Annual rate in percent over the flows, or 0 when the flows are all of one
// sign, the list is empty, or the computation fails (a zero or non-finite
// discount factor, a rate below -100 % raised to a fractional power, an
// overflow; fallito, optional, tells this last case apart). Starts from
// segno x 10 %; steps of 9 points, a third of the step after a rejected
// one; stops when the discounted sum is within 0.01 of zero or after 100
// evaluations. Moves flow 1 to day 0 when the last flow is before day 365.
// evaluations (optional) receives the number of sums formed.
double CalcolaTirMandato(FlussiTir& flussi, int segno, int* evaluations = nullptr, const VarianteTir& variante = {},
                         bool* fallito = nullptr);

// Sign (-1, 0, +1) of a value rounded to six decimals by formatting.
int segnoArrotondato6(double value);

} // namespace vestra
