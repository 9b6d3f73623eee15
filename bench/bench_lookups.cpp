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

constexpr int kCasi = 100000;

const std::vector<std::pair<QString, int>>& casiIndici()
{
    static const std::vector<std::pair<QString, int>> casi = [] {
        const book::Riepilogo& r = libro();
        std::mt19937 rng(42);
        std::uniform_int_distribution<int> prodotto(1, r.prodotti);
        std::uniform_int_distribution<int> giorno(r.primoGiorno - 30, r.ultimoGiorno + 30);
        std::vector<std::pair<QString, int>> v;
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
        std::uniform_int_distribution<int> m(0, 39);
        std::uniform_int_distribution<int> giorno(r.ultimoGiorno - 5000, r.ultimoGiorno + 30);
        std::vector<std::pair<QString, int>> v;
        for (int i = 0; i < kCasi; ++i)
            v.emplace_back(QString::fromLatin1(monete[m(rng)]), giorno(rng));
        return v;
    }();
    return casi;
}

// The whole case list is one timed iteration; the best of several counts.
void BM_ValoreIndiceProdotto(benchmark::State& state)
{
    const auto& casi = casiIndici();
    const OpzioniIndici o;
    ProdottiCache cache;   // the product facts of a pass
    double somma = 0;
    // As in a valuation pass: the look-ups share one read transaction.
    Transaction tr(db());
    bench::misura(state, "indice", [&] {
        for (const auto& c : casi)
            somma += ValoreIndiceProdotto(c.first, c.second, o, &cache).valore;
    });
    benchmark::DoNotOptimize(somma);
    state.SetItemsProcessed(state.iterations() * kCasi);
}
BENCHMARK(BM_ValoreIndiceProdotto)->Iterations(5)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_PavimentoValoreIndice(benchmark::State& state)
{
    const auto& casi = casiIndici();
    std::vector<std::pair<QByteArray, int>> grezzi;
    for (const auto& c : casi)
        grezzi.emplace_back(c.first.toUtf8(), c.second);
    bench::Grezza q("SELECT IndValoreMon FROM Indici WHERE IndProdotto = ? AND IndData <= ? AND IndData > 2"
                    " ORDER BY IndData DESC LIMIT 1");
    double somma = 0;
    bench::Grezza::esegui("BEGIN");
    bench::misura(state, "indice-pavimento", [&] {
        for (const auto& c : grezzi) {
            q.testo(0, c.first);
            q.intero(1, c.second);
            if (q.riga())
                somma += q.reale(0);
            q.reset();
        }
    });
    bench::Grezza::esegui("COMMIT");
    benchmark::DoNotOptimize(somma);
    state.SetItemsProcessed(state.iterations() * kCasi);
}
BENCHMARK(BM_PavimentoValoreIndice)->Iterations(5)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_CambioAllaData(benchmark::State& state)
{
    const auto& casi = casiCambi();
    const OpzioniIndici o;
    double somma = 0;
    Transaction tr(db());
    bench::misura(state, "cambio", [&] {
        for (const auto& c : casi)
            somma += CambioAllaData(c.first, c.second, o).valore;
    });
    benchmark::DoNotOptimize(somma);
    state.SetItemsProcessed(state.iterations() * kCasi);
}
BENCHMARK(BM_CambioAllaData)->Iterations(5)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_PavimentoCambio(benchmark::State& state)
{
    const auto& casi = casiCambi();
    std::vector<std::pair<QByteArray, int>> grezzi;
    for (const auto& c : casi)
        grezzi.emplace_back(c.first.toUtf8(), c.second);
    bench::Grezza q("SELECT CmbValore FROM TabCambi WHERE CmbMoneta = ? AND CmbData <= ? AND CmbData > 2"
                    " ORDER BY CmbData DESC LIMIT 1");
    double somma = 0;
    bench::Grezza::esegui("BEGIN");
    bench::misura(state, "cambio-pavimento", [&] {
        for (const auto& c : grezzi) {
            q.testo(0, c.first);
            q.intero(1, c.second);
            if (q.riga())
                somma += q.reale(0);
            q.reset();
        }
    });
    bench::Grezza::esegui("COMMIT");
    benchmark::DoNotOptimize(somma);
    state.SetItemsProcessed(state.iterations() * kCasi);
}
BENCHMARK(BM_PavimentoCambio)->Iterations(5)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace

int main(int argc, char** argv)
{
    return bench::principale(argc, argv, [] {
        bench::stampaRapporto("unit-value", "indice", "indice-pavimento");
        bench::stampaRapporto("exchange-rate", "cambio", "cambio-pavimento");
    });
}
