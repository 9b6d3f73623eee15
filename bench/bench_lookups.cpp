// Unit value and exchange rate look-ups on a full-size Indici (2,000
// products x 2,500 days) and TabCambi (40 currencies x 5,000 days), each
// against its floor: the one-probe raw SQLite query on the same files.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "BenchDb.h"
#include "core/lookups/Indici.h"
#include "platform/db/Transaction.h"

using namespace vestra;

namespace {

// Opens the book on the first call and keeps its summary, from which the case lists take their
// product and day ranges.
const book::Riepilogo& libro()
{
    static book::Riepilogo r = [] {
        book::Dimensioni d;
        // Clients, mandates and movements stay few because the raw look-ups read none of them; the
        // volume goes into values and rates.
        d.clienti = 10;
        d.mandati = 10;
        d.movimenti = 100;
        d.prodotti = 2000;
        d.dateIndici = 2500;
        d.quotaSettimanali = 0;
        d.monete = 40;
        d.giorniCambi = 5000;
        d.squadre = 0;
        book::Riepilogo x;
        bench::apriLibro(d, &x);
        return x;
    }();
    return r;
}

constexpr int kCasi = 100000;

const std::vector<std::pair<QString, int>>& casiIndici()
{
    // A fixed seed and a static list give engine and floor the same cases in every pass.
    static const std::vector<std::pair<QString, int>> casi = [] {
        const book::Riepilogo& r = libro();
        std::mt19937 rng(42);
        std::uniform_int_distribution<int> prodotto(1, r.prodotti);
        // The range runs 30 days past each end. A day before the first value finds no row, and one
        // after the last falls back to the latest value.
        std::uniform_int_distribution<int> giorno(r.primoGiorno - 30, r.ultimoGiorno + 30);
        std::vector<std::pair<QString, int>> v;
        // The number is padded to five digits: 7 becomes P00007 and 2000 becomes P02000.
        for (int i = 0; i < kCasi; ++i)
            v.emplace_back(QStringLiteral("P%1").arg(prodotto(rng), 5, 10, QLatin1Char('0')), giorno(rng));
        return v;
    }();
    return casi;
}

const std::vector<std::pair<QString, int>>& casiCambi()
{
    static const std::vector<std::pair<QString, int>> casi = [] {
        const book::Riepilogo& r = libro();
        static const char* const monete[] = {"USD", "GBP", "CHF", "JPY", "SEK", "NOK", "DKK", "CAD", "AUD", "NZD",
                                             "HKD", "SGD", "CNY", "INR", "BRL", "MXN", "ZAR", "TRY", "PLN", "CZK",
                                             "HUF", "RON", "BGN", "ISK", "KRW", "IDR", "THB", "MYR", "PHP", "ILS",
                                             "CLP", "COP", "PEN", "ARS", "EGP", "SAR", "AED", "TWD", "KZT", "UAH"};
        std::mt19937 rng(7);
        // Both bounds are inclusive and must follow the 40 entries of monete; a shorter array
        // would be read past its end.
        std::uniform_int_distribution<int> m(0, 39);
        std::uniform_int_distribution<int> giorno(r.ultimoGiorno - 5000, r.ultimoGiorno + 30);
        std::vector<std::pair<QString, int>> v;
        for (int i = 0; i < kCasi; ++i)
            v.emplace_back(QString::fromLatin1(monete[m(rng)]), giorno(rng));
        return v;
    }();
    return casi;
}

// A raw one-probe query over a case list, as the floor of a look-up.
class Sonda
{
public:
    // Converts the codes to UTF-8 once, before any timing, so the floor doesn't pay for it in each
    // pass.
    Sonda(const char* sql, const std::vector<std::pair<QString, int>>& casi) : q_(sql)
    {
        for (const auto& c : casi)
            casi_.emplace_back(c.first.toUtf8(), c.second);
    }
    // Runs one probe per case and returns the sum of the values found; a case without a row adds
    // nothing.
    double passa()
    {
        double somma = 0;
        for (const auto& c : casi_) {
            q_.testo(0, c.first);
            q_.intero(1, c.second);
            if (q_.riga())
                somma += q_.reale(0);
            // Needed whether or not a row was found, since the next case binds the same statement
            // again.
            q_.reset();
        }
        return somma;
    }

private:
    bench::Grezza q_;
    std::vector<std::pair<QByteArray, int>> casi_;
};

// The whole case list is one timed pass; engine and floor are paired in
// each iteration, and the best pass of each counts. As in a valuation
// pass, the look-ups share one read transaction and the product facts.
void BM_ValoreIndiceProdotto(benchmark::State& state)
{
    // Must come before the statement and the transaction: the first call opens the book they work
    // on.
    const auto& casi = casiIndici();
    const OpzioniIndici o;
    ProdottiCache cache;
    // Takes the latest value on or before the day: with rows at 100 and 107, day 105 gives the one
    // at 100. Rows dated 2 or lower are left out.
    Sonda sonda("SELECT IndValoreMon FROM Indici WHERE IndProdotto = ? AND IndData <= ? AND IndData > 2"
                " ORDER BY IndData DESC LIMIT 1", casi);
    double somma = 0;
    // Held across all passes, so SQLite needn't take and release its read lock for each look-up.
    Transaction tr(db());
    bench::misuraInsieme(state, {{"indice", [&] {
                                      for (const auto& c : casi)
                                          somma += ValoreIndiceProdotto(c.first, c.second, o, &cache).valore;
                                  }},
                                 {"indice-pavimento", [&] { somma += sonda.passa(); }}});
    benchmark::DoNotOptimize(somma);
    // Each iteration runs the list twice, once by the engine and once by the floor: 6 iterations
    // count 1,200,000 items. The item rate therefore mixes both; the report in main separates
    // them.
    state.SetItemsProcessed(state.iterations() * kCasi * 2);
}
BENCHMARK(BM_ValoreIndiceProdotto)->Iterations(6)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_CambioAllaData(benchmark::State& state)
{
    const auto& casi = casiCambi();
    const OpzioniIndici o;
    // The same probe on the currency and day; here the engine call takes no product cache.
    Sonda sonda("SELECT CmbValore FROM TabCambi WHERE CmbMoneta = ? AND CmbData <= ? AND CmbData > 2"
                " ORDER BY CmbData DESC LIMIT 1", casi);
    double somma = 0;
    Transaction tr(db());
    bench::misuraInsieme(state, {{"cambio", [&] {
                                      for (const auto& c : casi)
                                          somma += CambioAllaData(c.first, c.second, o).valore;
                                  }},
                                 {"cambio-pavimento", [&] { somma += sonda.passa(); }}});
    benchmark::DoNotOptimize(somma);
    state.SetItemsProcessed(state.iterations() * kCasi * 2);
}
BENCHMARK(BM_CambioAllaData)->Iterations(6)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace

int main(int argc, char** argv)
{
    return bench::principale(argc, argv, [] {
        bench::stampaRapporto("unit-value", "indice", "indice-pavimento");
        bench::stampaRapporto("exchange-rate", "cambio", "cambio-pavimento");
    });
}
