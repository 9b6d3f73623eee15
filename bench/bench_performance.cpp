// Opening the editor of default limits per product on a master of 5,000
// products: rows for the products that have none, the checked copy of the
// table, the list read for the grid; and the restore the exit runs.
#include <benchmark/benchmark.h>

#include "BenchDb.h"
#include "personalisation/Performance.h"

using namespace vestra;

namespace {

const book::Riepilogo& libro()
{
    static book::Riepilogo r = [] {
        book::Dimensioni d = book::Dimensioni::soloProdotti(5000);
        book::Riepilogo x;
        bench::apriLibro(d, &x);
        return x;
    }();
    return r;
}

// The first opening: every product gets its row.
void BM_CompletaPerformanceVuota(benchmark::State& state)
{
    libro();
    int aggiunte = 0;
    for (auto _ : state) {
        state.PauseTiming();
        db().exec(QStringLiteral("DELETE FROM Performance"));
        state.ResumeTiming();
        aggiunte = CompletaPerformance();
    }
    state.counters["rows"] = aggiunte;
}
BENCHMARK(BM_CompletaPerformanceVuota)->Unit(benchmark::kMillisecond)->Iterations(30);

// A later opening: completion (nothing to add), copy, the list by code.
void BM_AperturaGesPerformance(benchmark::State& state)
{
    libro();
    CompletaPerformance();
    size_t righe = 0;
    for (auto _ : state) {
        CompletaPerformance();
        const CopiaPerformance c = CopiaDiSicurezzaPerformance();
        if (!c.valida)
            state.SkipWithError(qPrintable(c.errore));
        righe = size_t(leggiPerformance(TipoLimiti::Rendimenti).size());
    }
    state.counters["rows"] = double(righe);
}
BENCHMARK(BM_AperturaGesPerformance)->Unit(benchmark::kMillisecond)->Iterations(30);

// A heading click: the list read again, sorted by a limit.
void BM_OrdinaPerLimite(benchmark::State& state)
{
    libro();
    CompletaPerformance();
    for (auto _ : state)
        benchmark::DoNotOptimize(leggiPerformance(TipoLimiti::Rendimenti, OrdinePerformance{ColPfLimite3, false}));
}
BENCHMARK(BM_OrdinaPerLimite)->Unit(benchmark::kMillisecond)->Iterations(30);

// "&RIPRISTINA" / "&USCITA" after an edit: the table put back from the copy.
void BM_RipristinaPerformance(benchmark::State& state)
{
    libro();
    CompletaPerformance();
    const CopiaPerformance c = CopiaDiSicurezzaPerformance();
    for (auto _ : state) {
        state.PauseTiming();
        db().exec(QStringLiteral("UPDATE Performance SET PfPrfMin = PfPrfMin + 1"
                                 " WHERE PfCodice = (SELECT MIN(PfCodice) FROM Performance)"));
        state.ResumeTiming();
        const Esito e = RipristinaPerformance(c);
        if (!e)
            state.SkipWithError(qPrintable(e.testo()));
    }
}
BENCHMARK(BM_RipristinaPerformance)->Unit(benchmark::kMillisecond)->Iterations(30);

} // namespace
