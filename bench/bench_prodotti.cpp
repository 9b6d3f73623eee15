// The product search re-queries as the user types: one statement into the
// model's rows, on a master of 20,000 products.
#include <benchmark/benchmark.h>

#include "BenchDb.h"
#include "services/ProdottiRicerca.h"

using namespace vestra;

namespace {

const book::Riepilogo& libro()
{
    static book::Riepilogo r = [] {
        book::Dimensioni d = book::Dimensioni::soloProdotti(20000);
        book::Riepilogo x;
        bench::apriLibro(d, &x);
        return x;
    }();
    return r;
}

// Typing a code: "P", "P1", "P12", ... each a fresh query.
void BM_RicercaPerCodice(benchmark::State& state)
{
    libro();
    const QString testo = QStringLiteral("P0123").left(int(state.range(0)));
    size_t righe = 0;
    for (auto _ : state) {
        FiltroProdotti f;
        f.testo = testo;
        f.campo = 1;
        const EsitoProdotti e = CercaProdotti(f);
        if (!e.ok)
            state.SkipWithError(qPrintable(e.errore));
        righe = size_t(e.righe.size());
        benchmark::DoNotOptimize(e.righe.data());
    }
    state.counters["righe"] = double(righe);
}
BENCHMARK(BM_RicercaPerCodice)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);

// A fragment of the description, closed products included: a full scan.
void BM_RicercaPerDescrizione(benchmark::State& state)
{
    libro();
    size_t righe = 0;
    for (auto _ : state) {
        FiltroProdotti f;
        f.testo = QStringLiteral("12");
        f.campo = 2;
        f.ancheChiusi = true;
        const EsitoProdotti e = CercaProdotti(f);
        if (!e.ok)
            state.SkipWithError(qPrintable(e.errore));
        righe = size_t(e.righe.size());
        benchmark::DoNotOptimize(e.righe.data());
    }
    state.counters["righe"] = double(righe);
}
BENCHMARK(BM_RicercaPerDescrizione)->Unit(benchmark::kMillisecond);

} // namespace
