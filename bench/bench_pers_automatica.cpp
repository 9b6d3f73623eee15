// The automatic set-up of limits over the generated book (1,000 clients,
// 10,000 mandates, 1,000,000 movements): every client valued at the book's
// last day in one pass, every client above the minimum given its rows.
// Each iteration starts from an empty limits table.
#include <benchmark/benchmark.h>

#include "BenchDb.h"
#include "personalisation/Performance.h"
#include "personalisation/PersonalizzazioneAutomatica.h"

using namespace vestra;

namespace {

const book::Riepilogo& libro()
{
    static book::Riepilogo r = [] {
        book::Dimensioni d;   // the standard book
        book::Riepilogo x;
        bench::apriLibro(d, &x);
        CompletaPerformance();
        db().exec(QStringLiteral("UPDATE Performance SET PfPrfMin = -5, PfPrfMax = 10, PfRendim = 4, PfVarian = 8"));
        return x;
    }();
    return r;
}

void BM_PersonalizzaTutti(benchmark::State& state)
{
    const book::Riepilogo& r = libro();
    OpzioniPersAutomatica o;
    o.saldoMinimo = double(state.range(0));
    o.giorno = r.ultimoGiorno;
    EsitoPersAutomatica e;
    for (auto _ : state) {
        state.PauseTiming();
        db().exec(QStringLiteral("DELETE FROM PersPortafoglio"));
        state.ResumeTiming();
        e = PersonalizzaTutti(o);
        if (!e.ok)
            state.SkipWithError(qPrintable(e.errore));
    }
    state.counters["clients"] = double(e.clienti);
    state.counters["rows"] = double(e.nuoviMandati);
}
BENCHMARK(BM_PersonalizzaTutti)->Arg(0)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
