// The movement windows on the default book (1,000 clients, 10,000 mandates,
// 1,000,000 movements): the pick lists of the holders and of a client's
// mandates. The book is generated once for the run in the benchmark's
// temporary folder and removed with it. After the table: the best times
// and the memory peak.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include "BenchDb.h"
#include "movements/ListeMovimentoDati.h"

using namespace vestra;

namespace {

const book::Riepilogo& libro()
{
    static book::Riepilogo r = [] {
        book::Riepilogo x;
        bench::apriLibro(book::Dimensioni{}, &x);
        return x;
    }();
    return r;
}

// Every holder of every mandate (the real and simulated editor, blank
// mandate field, no client): names by one join.
void BM_ListaTuttiICointestatari(benchmark::State& state)
{
    libro();
    int righe = 0;
    bench::misura(state, "lista tutti", [&] {
        const RiempimentoLista r = cointestatariMandato({VarianteLista::AggMovCl, 9}, QString(), 0);
        if (!r.ok)
            state.SkipWithError(qPrintable(r.errore));
        righe = int(r.righe.size());
    });
    state.counters["lines"] = righe;
}
BENCHMARK(BM_ListaTuttiICointestatari)->Unit(benchmark::kMillisecond)->Iterations(20)->UseManualTime();

// The mandates of the clients whose name starts with one letter.
void BM_MandatiDeiClienti(benchmark::State& state)
{
    libro();
    int righe = 0;
    bench::misura(state, "mandati clienti", [&] {
        const RiempimentoLista r = mandatiCliente({VarianteLista::GesMovim, 9}, QStringLiteral("R"), QString(),
                                                  QString(), true);
        if (!r.ok)
            state.SkipWithError(qPrintable(r.errore));
        righe = int(r.righe.size());
    });
    state.counters["lines"] = righe;
}
BENCHMARK(BM_MandatiDeiClienti)->Unit(benchmark::kMillisecond)->Iterations(20)->UseManualTime();

} // namespace

int main(int argc, char** argv)
{
    return bench::principale(argc, argv, [] {
        for (const auto& [nome, m] : bench::migliori())
            std::printf("%-24s best %9.3f ms cpu (%9.3f wall)\n", nome.c_str(), m.cpu, m.muro);
        rusage u{};
        getrusage(RUSAGE_SELF, &u);
        std::printf("memory peak (max RSS) %.1f MB\n", u.ru_maxrss / 1024.0);
    });
}
