#include "services/valuation/Tir.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "platform/util/CpuState.h"
#include "platform/util/Format.h"

namespace vestra {

int segnoArrotondato6(double value)
{
    // Only values near zero can round to zero; skip the formatter elsewhere.
    if (std::fabs(value) >= 0.001)
        return value > 0 ? 1 : -1;
    const double r = roundByFormat(value, 6);
    return r > 0 ? 1 : (r < 0 ? -1 : 0);
}

namespace {

// The flows of one day added together, with what the sums need of the day
// formed once per search: a client has hundreds of flows but far fewer
// distinct days, and the search forms up to 100 sums over them.
struct Giorno {
    double giorno;
    double esponente;   // giorno / 365, the power of a compounded factor
    double importo;     // the day's flows, added in list order
};

// A discounted sum formed by the search, with a bound on how far it may be
// from the sum formed directly (0 when it was), and the rate it is at.
struct Somma {
    double valore = 1;
    double margine = 0;
    double tasso = 0;
};

// The discounted sums of one search. Beyond 365 days a flow is divided by
// (1 + r)^(d / 365). Formed directly that costs an exp and a division per
// distinct day and sum, and a client followed for twenty years has
// thousands of days. When those days are whole numbers, the discount
// (1 + r)^(-d / 365) is instead the product of two entries of two small
// tables formed once per sum, one for the low bits of d and one for the
// rest: a few dozen exp per sum, and a multiplication per day. Such a sum
// differs from the direct one by a few units in the last place of its
// terms; it comes with a bound on that difference, and wherever a step of
// the search could turn on it (rendiCerto) the sums compared are formed
// directly: the steps, their number and the rate are exactly those of the
// direct sums. A sum whose discounts or amounts come near the ends of the
// double range is formed directly, so that a failing sum fails as before.
class SommeScontate
{
public:
    explicit SommeScontate(const FlussiTir& f)
    {
        if (!perCasella(f))
            perFusione(f);
        preparaTabelle();
    }

    // Discounted sum at rate r. Returns false on an arithmetic failure,
    // which the original platform trapped and we must detect by hand.
    bool somma(double r, Somma& f)
    {
        // The search forms up to 100 sums: start each from a clean vector
        // state (see CpuState.h), whatever ran before.
        clearUpperVectorState();
        f.tasso = r;
        f.margine = 0;
        const double base = 1 + r;
        const double lnBase = base > 0 ? std::log(base) : 0;
        if (tabelle_.empty() || !(base > 0) || !sommaDaTabelle(r, lnBase, f))
            return sommaDiretta(r, base, lnBase, f.valore);
        return true;
    }

    // Forms directly the sums a step is about to compare (the last one and
    // the one it is weighed against, when there is one) if their bounds
    // leave the step in doubt: near the 0.01 that ends the search, near
    // zero (the sign, rounded to six decimals or not; a sum of exactly 0),
    // or near each other. False on an arithmetic failure (which the direct
    // sum of a rate whose table sum succeeded never meets).
    bool rendiCerto(Somma& f, Somma* precedente)
    {
        if (f.margine == 0 && (!precedente || precedente->margine == 0))
            return true;
        const double a = std::fabs(f.valore);
        const bool dubbio = std::fabs(a - 0.01) <= f.margine || a <= 1e-6 + f.margine
                            || (precedente
                                && std::fabs(std::fabs(precedente->valore) - a) <= f.margine + precedente->margine);
        if (!dubbio)
            return true;
        for (Somma* x : {&f, precedente}) {
            if (x && x->margine > 0) {
                clearUpperVectorState();
                const double base = 1 + x->tasso;
                if (!sommaDiretta(x->tasso, base, base > 0 ? std::log(base) : 0, x->valore))
                    return false;
                x->margine = 0;
            }
        }
        return true;
    }

private:
    static constexpr int kBitsBassi = 6;
    static constexpr int kMascheraBassi = (1 << kBitsBassi) - 1;
    // Within these a table sum and the direct one both succeed: no
    // factor is 0 or infinite, no term or sum overflows.
    static constexpr double kScontoMinimo = 1e-200;
    static constexpr double kScontoMassimo = 1e200;
    static constexpr double kImportoMassimo = 1e50;
    // Summed block by block (sommaPerBlocchi) only when every amount is 0
    // or at least this large: an amount times a low entry is then a
    // normal number.
    static constexpr double kImportoMinimoBlocchi = 1e-50;
    static constexpr double kPrimoAnnoMassimo = 1e250;
    static constexpr double kGiornoMassimo = 1 << 24;
    static constexpr double kCaselleMassime = 1 << 20;
    static constexpr size_t kCaselleTenute = 1 << 16;

    // Where a day beyond the first year finds its discount.
    struct Voce {
        double importo;
        int basso;   // index in the low table
        int alto;    // index in the high table (after the low one)
    };
    // The days that share a high entry (they follow one another), with the
    // sum of their amounts' magnitudes.
    struct Blocco {
        int alto;
        std::uint32_t inizio, fine;   // in voci_
        double assoluti;
    };

    // Days in order, the flows of one day added in list order. When every
    // day is a whole number in a range not much wider than the list (as
    // the valuation gives them), each day has its box: the flows are added
    // into it in list order and the boxes read in day order.
    bool perCasella(const FlussiTir& f)
    {
        const auto& imp = f.importi();
        const auto& gg = f.giorni();
        const size_t n = imp.size();
        double massimo = 0;
        // Whole days within the boxes' range (a whole-number test without
        // floor, a library call on the baseline instruction set).
        for (double g : gg) {
            if (!(g >= 0 && g < kCaselleMassime) || std::signbit(g) || g != double(std::int64_t(g)))
                return false;
            massimo = std::max(massimo, g);
        }
        if (massimo > 64 * double(n) + 4096)
            return false;
        const size_t caselle = size_t(massimo) + 1;
        // The boxes of a search of a few thousand days are kept by the
        // thread for the next one (a check solves thousands of flow sets):
        // only the boxes marked full are read, each written first.
        thread_local std::vector<double> sommeTenute;
        thread_local std::vector<std::uint64_t> pieneTenute;
        std::vector<double> sommeProprie;
        std::vector<std::uint64_t> pieneProprie;
        const bool tenute = caselle <= kCaselleTenute;
        std::vector<double>& caselleSomme = tenute ? sommeTenute : sommeProprie;
        std::vector<std::uint64_t>& piene = tenute ? pieneTenute : pieneProprie;
        if (caselleSomme.size() < caselle)
            caselleSomme.resize(caselle);
        piene.assign((caselle + 63) / 64, 0);
        double* const somme = caselleSomme.data();
        size_t distinti = 0;
        for (size_t i = 0; i < n; ++i) {
            const size_t d = size_t(gg[i]);
            std::uint64_t& parola = piene[d >> 6];
            const std::uint64_t bit = std::uint64_t(1) << (d & 63);
            if (parola & bit) {
                somme[d] += imp[i];
            } else {
                parola |= bit;
                somme[d] = imp[i];
                ++distinti;
            }
        }
        giorni_.reserve(distinti);
        for (size_t w = 0; w < piene.size(); ++w) {
            for (std::uint64_t parola = piene[w]; parola != 0; parola &= parola - 1) {
                const size_t d = (w << 6) + size_t(std::countr_zero(parola));
                const double g = double(d);
                giorni_.push_back(Giorno{g, g / 365, somme[d]});
            }
        }
        return true;
    }

    // Any other days: a valuation lists each mandate's flows in day order,
    // so the list is a few ascending runs, merged pairwise (stably: ties
    // keep list order) rather than sorted from scratch.
    void perFusione(const FlussiTir& f)
    {
        const auto& imp = f.importi();
        const auto& gg = f.giorni();
        std::vector<std::pair<double, size_t>> ordine(imp.size());
        std::vector<size_t> inizi{0};
        for (size_t i = 0; i < ordine.size(); ++i) {
            ordine[i] = {gg[i], i};
            if (i > 0 && gg[i] < gg[i - 1])
                inizi.push_back(i);
        }
        const auto prima = [](const auto& a, const auto& b) { return a.first < b.first; };
        while (inizi.size() > 1) {
            std::vector<size_t> uniti;
            for (size_t k = 0; k < inizi.size(); k += 2) {
                uniti.push_back(inizi[k]);
                if (k + 1 < inizi.size()) {
                    const size_t fine = k + 2 < inizi.size() ? inizi[k + 2] : ordine.size();
                    std::inplace_merge(ordine.begin() + std::ptrdiff_t(inizi[k]), ordine.begin() + std::ptrdiff_t(inizi[k + 1]),
                                       ordine.begin() + std::ptrdiff_t(fine), prima);
                }
            }
            inizi.swap(uniti);
        }
        giorni_.reserve(ordine.size());
        for (const auto& [g, i] : ordine) {
            if (!giorni_.empty() && giorni_.back().giorno == g)
                giorni_.back().importo += imp[i];
            else
                giorni_.push_back(Giorno{g, g / 365, imp[i]});
        }
    }

    // The tables pay when the days beyond a year outnumber their entries
    // and every such day is a whole number (as the valuation gives them).
    void preparaTabelle()
    {
        size_t primo = giorni_.size();
        for (size_t i = 0; i < giorni_.size(); ++i) {
            const double g = giorni_[i].giorno;
            if (g <= 365)
                continue;
            if (!(g < kGiornoMassimo) || g != double(std::int64_t(g)) || !(std::fabs(giorni_[i].importo) <= kImportoMassimo))
                return;
            if (primo == giorni_.size())
                primo = i;
        }
        if (primo == giorni_.size())
            return;
        // Days come in order: what follows the first day beyond a year is
        // beyond it too (a NaN day would have stopped us above).
        const int primoAlto = static_cast<int>(giorni_[primo].giorno) >> kBitsBassi;
        const int ultimoAlto = static_cast<int>(giorni_.back().giorno) >> kBitsBassi;
        const int bitsAlti = std::bit_width(unsigned(ultimoAlto));
        const size_t voci = size_t(1 << kBitsBassi) + (size_t(1) << bitsAlti);
        if (giorni_.size() - primo <= 2 * voci)
            return;
        primoOltre_ = primo;
        primoAlto_ = primoAlto;
        bitsAlti_ = bitsAlti;
        primoE_.reserve(primo);
        primoI_.reserve(primo);
        for (size_t i = 0; i < primo; ++i) {
            primoE_.push_back(giorni_[i].esponente);
            primoI_.push_back(giorni_[i].importo);
            const double v = std::fabs(giorni_[i].importo);
            if (!std::isnan(importoPrimoAnno_) && (std::isnan(v) || v > importoPrimoAnno_))
                importoPrimoAnno_ = v;
        }
        voci_.reserve(giorni_.size() - primo);
        bool perBlocchi = true;
        for (size_t i = primo; i < giorni_.size(); ++i) {
            const int n = static_cast<int>(giorni_[i].giorno);
            const Voce v{giorni_[i].importo, n & kMascheraBassi, (1 << kBitsBassi) + (n >> kBitsBassi)};
            const double a = std::fabs(v.importo);
            perBlocchi = perBlocchi && (a == 0 || a >= kImportoMinimoBlocchi);
            if (blocchi_.empty() || blocchi_.back().alto != v.alto)
                blocchi_.push_back(Blocco{v.alto, std::uint32_t(voci_.size()), std::uint32_t(voci_.size()), 0});
            blocchi_.back().fine++;
            blocchi_.back().assoluti += a;
            voci_.push_back(v);
        }
        if (!perBlocchi)
            blocchi_.clear();
        // The high table from 0 up: each entry is formed from a smaller one.
        ultimoAlto_ = ultimoAlto;
        tabelle_.assign(voci, 0);
    }

    // Adds a day's amount divided by its factor, as the direct sum does;
    // false when the factor is 0 or either is not a finite number.
    static bool aggiungiTermine(double importo, double g, double& somma)
    {
        if (g == 0 || !std::isfinite(g))
            return false;
        const double t = importo / g;
        if (!std::isfinite(t))
            return false;
        somma += t;
        return true;
    }

    // The days within a year as the direct sum forms them; false on a
    // failure.
    bool sommaPrimoAnno(double r, size_t fine, double& somma) const
    {
        for (size_t i = 0; i < fine; ++i) {
            const Giorno& x = giorni_[i];
            if (!aggiungiTermine(x.importo, 1 + r * x.giorno / 365, somma))
                return false;
        }
        return true;
    }

    // The days within a year in four partial sums, with the sum of their
    // magnitudes and a bound on how far that sum may be from the direct
    // one; false (nothing formed) unless every term is sure to be finite.
    // The factor 1 + r (d / 365) takes the day's exponent formed once: one
    // division per term instead of two, two terms at a time. It moves with
    // d one way, rounding included: the first and last days bound every
    // other.
    bool primoAnnoSicuro(double r, double& somma, double& grandezze, double& margine) const
    {
        const size_t fine = primoOltre_;
        if (fine == 0)
            return true;
        const double g0 = 1 + r * primoE_[0];
        const double g1 = 1 + r * primoE_[fine - 1];
        const double minimo = std::min(g0, g1);
        if (!std::isfinite(g0) || !std::isfinite(g1) || !(minimo > 0) || !(importoPrimoAnno_ <= kImportoMassimo)
            || !(importoPrimoAnno_ / minimo <= kPrimoAnnoMassimo / 2))
            return false;
        using V2 = double __attribute__((vector_size(16)));
        using V2i = long long __attribute__((vector_size(16)));
        const V2i senzaSegno = {0x7fffffffffffffffLL, 0x7fffffffffffffffLL};
        const V2 uno = {1, 1}, tasso = {r, r};
        const auto carica = [](const double* p) {
            V2 v;
            std::memcpy(&v, p, sizeof v);
            return v;
        };
        V2 a01 = {0, 0}, a23 = {0, 0}, m01 = {0, 0}, m23 = {0, 0};
        const double* e = primoE_.data();
        const double* q = primoI_.data();
        size_t i = 0;
        for (; i + 4 <= fine; i += 4) {
            const V2 t01 = carica(q + i) / (uno + tasso * carica(e + i));
            const V2 t23 = carica(q + i + 2) / (uno + tasso * carica(e + i + 2));
            a01 += t01;
            a23 += t23;
            m01 += (V2)((V2i)t01 & senzaSegno);
            m23 += (V2)((V2i)t23 & senzaSegno);
        }
        double a0 = a01[0], a1 = a01[1], a2 = a23[0], a3 = a23[1];
        double m0 = m01[0], m1 = m01[1], m2 = m23[0], m3 = m23[1];
        for (; i < fine; ++i) {
            const double t0 = q[i] / (1 + r * e[i]);
            a0 += t0;
            m0 += std::fabs(t0);
        }
        somma = (a0 + a1) + (a2 + a3);
        grandezze = (m0 + m1) + (m2 + m3);
        // Each term is within (4 |r| / g + 4) units of the last place of
        // the direct one (g the least factor: the exponent formed first
        // moves r d / 365 by two units, which the factor may magnify), and
        // each way of adding the terms errs by at most their number of
        // units of the sum of magnitudes. Taken twice over.
        const double eps = std::numeric_limits<double>::epsilon();
        margine = eps * (8 * std::fabs(r) / minimo + 8 + 4 * double(fine)) * 1.1 * grandezze;
        return std::isfinite(somma) && std::isfinite(margine);
    }

    // The sum with the tables and its bound; false when a discount falls
    // outside the safe range (the caller then forms the sum directly).
    bool sommaDaTabelle(double r, double lnBase, Somma& f)
    {
        // Each entry is the product of the powers of its day's binary
        // digits, (1 + r)^(-2^j / 365): a few dozen exp per search rather
        // than one per entry. Every factor adds its rounding to the entry;
        // the bound below counts them.
        double* t = tabelle_.data();
        double potenze[32];
        for (int j = 0; j < kBitsBassi + bitsAlti_; ++j)
            potenze[j] = std::exp(-(double(1 << j) / 365) * lnBase);
        // An entry is the one without its highest digit times that digit's
        // power: the powers multiplied from the lowest digit up, one
        // multiplication per entry.
        const auto riempi = [&potenze](double* tab, int voci, int primoBit) {
            tab[0] = 1;
            for (int n = 1; n < voci; ++n) {
                const int alto = std::bit_width(unsigned(n)) - 1;
                tab[n] = tab[n - (1 << alto)] * potenze[primoBit + alto];
            }
        };
        const int bassi = 1 << kBitsBassi;
        riempi(t, bassi, 0);
        riempi(t + bassi, int(tabelle_.size()) - bassi, kBitsBassi);
        // The days within a year: in four partial sums when no term can
        // fail (primoAnnoSicuro, with its own bound), else exactly as the
        // direct sum forms them.
        double s = 0;
        double mPrimo = 0;
        double margPrimo = 0;
        if (!primoAnnoSicuro(r, s, mPrimo, margPrimo)) {
            s = 0;
            mPrimo = 0;
            margPrimo = 0;
            if (!sommaPrimoAnno(r, primoOltre_, s))
                return false;
        }
        if (!(std::fabs(s) <= kPrimoAnnoMassimo))
            return false;
        // Four partial sums (and sums of magnitudes, for the bound): the
        // additions need not wait on one another. A discount is the product
        // of a low and a high entry, and rounding keeps order: when the
        // products of the tables' extremes lie in the safe range, every
        // discount does, and no term needs checking.
        const auto [bMin, bMax] = std::minmax_element(t, t + bassi);
        const auto [aMin, aMax] = std::minmax_element(t + bassi + primoAlto_, t + bassi + ultimoAlto_ + 1);
        double termini = 0, grandezze = 0;
        if (*bMin * *aMin > kScontoMinimo && *bMax * *aMax < kScontoMassimo) {
            if (!blocchi_.empty())
                sommaPerBlocchi(t, *bMax, termini, grandezze);
            else
                sommaTermini<false>(t, termini, grandezze);
        } else if (!sommaTermini<true>(t, termini, grandezze)) {
            return false;
        }
        f.valore = s + termini;
        // Each term differs from the direct one (an exp of (d / 365) ln(1 + r)
        // and a division) by at most (4 |x| + 6) units of the last place,
        // x the exponent, and two more for each power its two entries
        // multiply (at most one per binary digit); each way of adding n
        // terms errs by at most n units of the sum of magnitudes. Taken
        // twice over, with room for a term that falls below the normal range.
        const double eps = std::numeric_limits<double>::epsilon();
        grandezze *= 1.1;
        const double xMassimo = std::fabs(lnBase) * giorni_.back().giorno / 365;
        const double nTermini = double(giorni_.size());
        f.margine = eps * ((8 * xMassimo + 16 + 4 * (kBitsBassi + bitsAlti_)) * grandezze
                           + 4 * nTermini * (std::fabs(s) + grandezze + 1.1 * mPrimo))
                    + margPrimo + nTermini * 1e-300;
        return std::isfinite(f.valore);
    }

    // The terms beyond the first year in four partial sums, added as
    // (0 + 1) + (2 + 3), with the sum of their magnitudes; with Controlla,
    // false when a discount falls outside the safe range.
    template <bool Controlla>
    bool sommaTermini(const double* t, double& somma, double& grandezze) const
    {
        // Four named partial sums, unrolled by hand: as an array indexed in
        // a loop the compiler keeps them in memory.
        double a0 = 0, a1 = 0, a2 = 0, a3 = 0;
        double m0 = 0, m1 = 0, m2 = 0, m3 = 0;
        bool sicuro = true;
        const auto termine = [t, &sicuro](const Voce& v) {
            const double sconto = t[v.basso] * t[v.alto];
            if constexpr (Controlla)
                sicuro = sicuro && sconto > kScontoMinimo && sconto < kScontoMassimo;
            return v.importo * sconto;
        };
        const size_t n = voci_.size();
        const Voce* v = voci_.data();
        size_t i = 0;
        for (; i + 4 <= n; i += 4) {
            const double t0 = termine(v[i]), t1 = termine(v[i + 1]), t2 = termine(v[i + 2]), t3 = termine(v[i + 3]);
            a0 += t0;
            a1 += t1;
            a2 += t2;
            a3 += t3;
            m0 += std::fabs(t0);
            m1 += std::fabs(t1);
            m2 += std::fabs(t2);
            m3 += std::fabs(t3);
        }
        for (; i < n; ++i) {
            const double t0 = termine(v[i]);
            a0 += t0;
            m0 += std::fabs(t0);
        }
        somma = (a0 + a1) + (a2 + a3);
        grandezze = (m0 + m1) + (m2 + m3);
        return sicuro;
    }

    // The terms beyond the first year block by block: a block's amounts
    // times their low entries (four partial sums), then times the block's
    // high entry; one multiplication per day instead of two. No discount
    // can fail here (the caller checked the tables' extremes). Both
    // entries of a discount lie on the same side of 1 and their product in
    // the safe range, so each entry does too; with amounts of 0 or at
    // least kImportoMinimoBlocchi nothing overflows and nothing but a
    // block's last product can fall below the normal range (by less than
    // the bound's allowance). The magnitudes are bounded by the blocks'
    // amounts times the largest low entry and the block's high one: the
    // caller's bound holds with them (each term still takes two roundings
    // of a product, and the additions are fewer per sum).
    void sommaPerBlocchi(const double* t, double bassoMassimo, double& somma, double& grandezze) const
    {
        const Voce* v = voci_.data();
        double totale = 0, assoluti = 0;
        for (const Blocco& b : blocchi_) {
            double a0 = 0, a1 = 0, a2 = 0, a3 = 0;
            size_t i = b.inizio;
            for (; i + 4 <= b.fine; i += 4) {
                a0 += v[i].importo * t[v[i].basso];
                a1 += v[i + 1].importo * t[v[i + 1].basso];
                a2 += v[i + 2].importo * t[v[i + 2].basso];
                a3 += v[i + 3].importo * t[v[i + 3].basso];
            }
            for (; i < b.fine; ++i)
                a0 += v[i].importo * t[v[i].basso];
            const double alto = t[b.alto];
            totale += ((a0 + a1) + (a2 + a3)) * alto;
            assoluti += b.assoluti * alto;
        }
        somma = totale;
        grandezze = assoluti * bassoMassimo;
    }

    // One exp per day beyond a year.
    bool sommaDiretta(double r, double base, double lnBase, double& somma) const
    {
        somma = 0;
        for (const Giorno& x : giorni_) {
            const double d = x.giorno;
            double g;
            if (d > 365) {
                const double esponente = x.esponente;
                if (base > 0) {
                    g = std::exp(esponente * lnBase);
                } else {
                    // A negative base raised to a fractional power has no
                    // real value; a zero base gives a zero factor (division
                    // by zero).
                    if (base < 0 && esponente != std::floor(esponente))
                        return false;
                    g = std::pow(base, esponente);
                }
            } else {
                g = 1 + r * d / 365;
            }
            if (!aggiungiTermine(x.importo, g, somma))
                return false;
        }
        return std::isfinite(somma);
    }

    std::vector<Giorno> giorni_;
    size_t primoOltre_ = 0;       // first day beyond a year
    int primoAlto_ = 0;           // high part of that day
    int ultimoAlto_ = 0;          // high part of the last day
    int bitsAlti_ = 0;            // binary digits of the last day's high part
    double importoPrimoAnno_ = 0; // largest amount within a year (NaN: one is not a number)
    std::vector<double> primoE_;  // the days within a year: exponents
    std::vector<double> primoI_;  //   and amounts
    std::vector<Voce> voci_;      // the days from primoOltre_ on
    std::vector<Blocco> blocchi_; // voci_ by high entry; empty: term by term
    std::vector<double> tabelle_; // low table, then high table; empty: no tables
};

// The search in passes (VarianteTir::passate > 1). The flows of one sign
// only give 0; an arithmetic failure gives 0 with fallito set; otherwise
// the rate of the last sum formed, converged or not.
double tirInPassate(FlussiTir& flussi, int segno, int* evaluations, const VarianteTir& variante, bool* fallito)
{
    auto segnoDi = [&variante](double v) {
        return variante.segnoArrotondato ? segnoArrotondato6(v) : (v > 0 ? 1 : (v < 0 ? -1 : 0));
    };
    if (flussi.giorno(flussi.count()) < 365)
        flussi.setGiorno(1, 0);
    int positivi = 0, negativi = 0;
    for (double importo : flussi.importi()) {
        if (importo >= 0)
            ++positivi;
        else
            ++negativi;
    }
    SommeScontate scontate(flussi);

    double base = 0.09;
    double ampiezza = 0.1;
    Somma F;
    double r = 0;
    int somme = 0;
    for (int passata = 1; std::fabs(F.valore) >= 0.01 && passata <= variante.passate; ++passata) {
        r = segno * ampiezza;
        double r0 = r;
        double passo = 0;
        Somma precedente{0, 0, 0};
        int s = 0;
        int tentativi = 0;
        F = Somma();
        bool riuscita = false;
        for (int iterazione = 1;; ++iterazione) {
            if (std::fabs(F.valore) < 0.01) {
                riuscita = true;
                break;
            }
            if (iterazione > 100)
                break;
            r = r - passo;
            if (!scontate.somma(r, F)) {
                if (fallito)
                    *fallito = true;
                return 0;
            }
            if (evaluations)
                *evaluations = ++somme;
            if (positivi == 0 || negativi == 0)
                return 0;
            if (!scontate.rendiCerto(F, iterazione == 1 ? nullptr : &precedente)) {
                if (fallito)
                    *fallito = true;
                return 0;
            }
            if (tentativi >= variante.tentativi)
                break;
            if (iterazione == 1) {
                precedente = F;
                s = segnoDi(F.valore);
                passo = s * base;
            } else if (std::fabs(precedente.valore) < std::fabs(F.valore) || s != segnoDi(F.valore)) {
                r = r0;
                if (F.valore == 0 && variante.sommaZeroAzzera)
                    r = 0;
                passo = passo / 3;
                ++tentativi;
            } else {
                precedente = F;
                r0 = r;
                if (variante.segnoSeguito)
                    s = segnoDi(F.valore);
                tentativi = 0;
            }
        }
        if (!riuscita) {
            if (base > 0) {
                base -= 0.01;
            } else {
                ampiezza *= 1.5;
                base = 0.09;
            }
        }
    }
    const double tir = r * 100;
    return std::isfinite(tir) ? tir : 0;
}

} // namespace

double CalcolaTirMandato(FlussiTir& flussi, int segno, int* evaluations, const VarianteTir& variante, bool* fallito)
{
    if (evaluations)
        *evaluations = 0;
    if (fallito)
        *fallito = false;
    auto segnoDi = [&variante](double v) {
        return variante.segnoArrotondato ? segnoArrotondato6(v) : (v > 0 ? 1 : (v < 0 ? -1 : 0));
    };
    if (flussi.empty())
        return 0;
    if (variante.passate > 1)
        return tirInPassate(flussi, segno, evaluations, variante, fallito);

    double r = segno * 0.1;
    double r0 = r;
    double passo = 0;
    Somma precedente{0, 0, 0};
    Somma F;
    int s = 0;
    int iterazioni = 0;

    if (flussi.giorno(flussi.count()) < 365)
        flussi.setGiorno(1, 0);

    // What does not depend on the rate is formed once: the signs of the
    // flows and the flows gathered by day.
    int positivi = 0, negativi = 0;
    for (double importo : flussi.importi()) {
        if (importo >= 0)
            ++positivi;
        else
            ++negativi;
    }
    SommeScontate scontate(flussi);

    for (;;) {
        if (std::fabs(F.valore) < 0.01)
            break;
        if (++iterazioni > 100)
            break;
        r = r - passo;
        if (!scontate.somma(r, F)) {
            if (fallito)
                *fallito = true;
            return 0;
        }
        if (evaluations)
            *evaluations = iterazioni;
        if (positivi == 0 || negativi == 0)
            return 0;
        if (!scontate.rendiCerto(F, iterazioni == 1 ? nullptr : &precedente)) {
            if (fallito)
                *fallito = true;
            return 0;
        }
        if (iterazioni == 1) {
            precedente = F;
            s = segnoDi(F.valore);
            passo = s * 0.09;
        } else if (std::fabs(precedente.valore) < std::fabs(F.valore) || s != segnoDi(F.valore)) {
            r = r0;
            if (F.valore == 0 && variante.sommaZeroAzzera)
                r = 0;
            passo = passo / 3;
        } else {
            precedente = F;
            r0 = r;
            if (variante.segnoSeguito)
                s = segnoDi(F.valore);
        }
    }
    const double tir = r * 100;
    return std::isfinite(tir) ? tir : 0;
}

} // namespace vestra
