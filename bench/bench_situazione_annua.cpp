// The year-by-year situation of the heavy client (60 mandates, 8,000
// movements over 20 years): every year valued from 1 January to
// 31 December and, from the second year, from the start to 31 December,
// all in one pass, against one valuation of the client's whole period.
// Two valuations a year: the target is a ratio of 30 or less.
#include <benchmark/benchmark.h>

#include "BenchDb.h"
#include "services/valuation/Valutazione.h"
#include "visits/SituazioneAnnua.h"

using namespace vestra;

namespace {

const book::Riepilogo& libro()
{
    static book::Riepilogo r = [] {
        book::Riepilogo x;
        bench::apriLibro(book::Dimensioni::clientePesante(), &x);
        return x;
    }();
    return r;
}

int g_anni = 0;

void BM_SituazioneAnnua(benchmark::State& state)
{
    const book::Riepilogo& r = libro();
    OpzioniSitAnnua o;
    o.valutazione.cliente = 1;
    o.valutazione.oggi = r.ultimoGiorno;
    o.dataInizio = r.primoGiorno;
    o.dataFine = r.ultimoGiorno;
    bench::misuraInsieme(state, {
        {"sitannua", [&] {
             const EsitoSitAnnua e = CalcolaSitAnnua(o);
             if (!e.ok)
                 std::exit(1);
             g_anni = int(e.righe.size());
             benchmark::DoNotOptimize(e.versato);
         }},
        {"valutazione", [&] {
             const EsitoValutazione e = valutaCliente(r.primoGiorno, r.ultimoGiorno, o.valutazione);
             benchmark::DoNotOptimize(e.tir);
         }},
    });
    state.counters["anni"] = g_anni;
}
BENCHMARK(BM_SituazioneAnnua)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    return bench::principale(argc, argv, [] {
        const auto& m = bench::migliori();
        const auto a = m.find("sitannua");
        if (a != m.end())
            std::printf("sitannua %.1f ms for %d years\n", a->second.cpu, g_anni);
        bench::stampaRapporto("sitannua/valutazione", "sitannua", "valutazione");
    });
}
