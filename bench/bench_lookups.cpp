// Unit value and exchange rate look-ups on a full-size Indici (2,000
// products x 2,500 days) and TabCambi (40 currencies x 5,000 days).
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "BenchDb.h"
#include "core/lookups/Indici.h"
#include "platform/db/Transaction.h"

using namespace vestra;

namespace {

const book::Riepilogo& libro()
{
    static book::Riepilogo r = [] {
        book::Dimensioni d;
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

void BM_ValoreIndiceProdotto(benchmark::State& state)
{
    const book::Riepilogo& r = libro();
    std::mt19937 rng(42);
    std::uniform_int_distribution<int> prodotto(1, r.prodotti);
    std::uniform_int_distribution<int> giorno(r.primoGiorno - 30, r.ultimoGiorno + 30);
    std::vector<std::pair<QString, int>> casi;
    for (int i = 0; i < 100000; ++i)
        casi.emplace_back(QStringLiteral("P%1").arg(prodotto(rng), 5, 10, QLatin1Char('0')), giorno(rng));
    ProdottiCache cache;
    size_t i = 0;
    double somma = 0;
    // As in a valuation pass: the look-ups share one read transaction.
    Transaction tr(db());
    for (auto _ : state) {
        const auto& c = casi[i++ % casi.size()];
        somma += ValoreIndiceProdotto(c.first, c.second, &cache);
    }
    benchmark::DoNotOptimize(somma);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ValoreIndiceProdotto)->Iterations(100000)->Unit(benchmark::kMicrosecond);

void BM_CambioAllaData(benchmark::State& state)
{
    const book::Riepilogo& r = libro();
    static const char* const monete[] = {"USD", "GBP", "CHF", "JPY", "SEK", "NOK", "DKK", "CAD", "AUD", "NZD",
                                         "HKD", "SGD", "CNY", "INR", "BRL", "MXN", "ZAR", "TRY", "PLN", "CZK",
                                         "HUF", "RON", "BGN", "ISK", "KRW", "IDR", "THB", "MYR", "PHP", "ILS",
                                         "CLP", "COP", "PEN", "ARS", "EGP", "SAR", "AED", "TWD", "KZT", "UAH"};
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> m(0, 39);
    std::uniform_int_distribution<int> giorno(r.ultimoGiorno - 5000, r.ultimoGiorno + 30);
    std::vector<std::pair<QString, int>> casi;
    for (int i = 0; i < 100000; ++i)
        casi.emplace_back(QString::fromLatin1(monete[m(rng)]), giorno(rng));
    size_t i = 0;
    double somma = 0;
    Transaction tr(db());
    for (auto _ : state) {
        const auto& c = casi[i++ % casi.size()];
        somma += CambioAllaData(c.first, c.second);
    }
    benchmark::DoNotOptimize(somma);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CambioAllaData)->Iterations(100000)->Unit(benchmark::kMicrosecond);

} // namespace
