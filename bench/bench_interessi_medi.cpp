// The average-interest statement of the heavy client: the walk over its work
// copy of 8,000 movements (joined with the causals, in date order) into the
// body rows, before anything is written or printed. Target: under 50 ms.
#include <benchmark/benchmark.h>

#include "BenchDb.h"
#include "core/Sessione.h"
#include "core/ui/MovimentiAvvisi.h"
#include "situation/InteressiMedi.h"

using namespace vestra;

namespace {

const book::Riepilogo& libroInteressi()
{
    static book::Riepilogo r = [] {
        book::Riepilogo x = bench::apriLibro(bench::dimensioniPiccolo(40, 8000));
        sessione().gsTabMovLavoro = QStringLiteral("MovCliente");
        sessione().glCliCodice = 1;
        const Esito e = CopiaMovimentiCliente(true, false, 2, x.ultimoGiorno);
        if (!e.ok) {
            std::fprintf(stderr, "copy failed: %s\n", qPrintable(e.testo()));
            std::exit(1);
        }
        return x;
    }();
    return r;
}

void BM_RigheInteressiMedi(benchmark::State& state)
{
    const book::Riepilogo& r = libroInteressi();
    const int letti = db().scalar(QStringLiteral("SELECT COUNT(*) FROM MovCliente")).toInt();
    size_t righe = 0;
    bench::misura(state, "interessi medi", [&] {
        righe = RigheInteressiMedi(QStringLiteral("MovCliente"), 1.25, r.ultimoGiorno, 1.0).size();
        benchmark::DoNotOptimize(righe);
    });
    state.counters["movimenti"] = letti;
    state.counters["righe"] = double(righe);
    state.counters["migliore_ms"] = bench::migliori()["interessi medi"].cpu;
}
BENCHMARK(BM_RigheInteressiMedi)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(0.5);

} // namespace
