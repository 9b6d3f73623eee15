// Valuation of every client of a generated book (1,000 clients, 10,000
// mandates, 1,000,000 movements, 2,000 products x 2,500 unit-value days),
// and of one heavy client (60 mandates, 3,000 movements over 20 years).
#include <benchmark/benchmark.h>

#include "BenchDb.h"
#include "core/lookups/Indici.h"
#include "services/valuation/Valutazione.h"

using namespace vestra;

namespace {

const book::Riepilogo& libro()
{
    static book::Riepilogo r = [] {
        book::Dimensioni d;   // the full-size defaults, every product valued daily
        d.quotaSettimanali = 0;
        d.mandatiClientePesante = 60;
        d.movimentiClientePesante = 3000;
        d.anniClientePesante = 20;
        book::Riepilogo x;
        bench::apriLibro(d, &x);
        return x;
    }();
    return r;
}

OpzioniValutazione opzioni(int cliente)
{
    OpzioniValutazione o;
    o.cliente = cliente;
    o.netto = true;
    return o;
}

void BM_ValutaLibro(benchmark::State& state)
{
    const book::Riepilogo& r = libro();
    double somma = 0;
    for (auto _ : state) {
        ProdottiCache cache;   // one run over the book
        for (int c = 1; c <= r.clienti; ++c) {
            const EsitoValutazione e = valutaCliente(0, r.ultimoGiorno, opzioni(c), &cache);
            if (!e.ok)
                state.SkipWithError(qPrintable(e.errore));
            somma += e.totali.valore + e.tir;
        }
    }
    benchmark::DoNotOptimize(somma);
    state.SetItemsProcessed(state.iterations() * r.clienti);
    state.counters["clients"] = r.clienti;
}
BENCHMARK(BM_ValutaLibro)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ClientePesante(benchmark::State& state)
{
    const book::Riepilogo& r = libro();
    double somma = 0;
    int mandati = 0, righe = 0;
    for (auto _ : state) {
        const EsitoValutazione e = valutaCliente(0, r.ultimoGiorno, opzioni(1));
        somma += e.tir;
        mandati = int(e.mandati.size());
        righe = e.righe;
    }
    benchmark::DoNotOptimize(somma);
    state.counters["mandates"] = mandati;
    state.counters["movements"] = righe;
}
BENCHMARK(BM_ClientePesante)->Unit(benchmark::kMillisecond)->Iterations(20);

// A year-by-year style start inside the period: opening values per mandate.
void BM_ValutaLibroDaInizioAnno(benchmark::State& state)
{
    const book::Riepilogo& r = libro();
    double somma = 0;
    for (auto _ : state) {
        ProdottiCache cache;
        for (int c = 1; c <= r.clienti; ++c)
            somma += valutaCliente(r.ultimoGiorno - 365, r.ultimoGiorno, opzioni(c), &cache).tir;
    }
    benchmark::DoNotOptimize(somma);
    state.SetItemsProcessed(state.iterations() * r.clienti);
}
BENCHMARK(BM_ValutaLibroDaInizioAnno)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
