// The movements of a period by good/bad class for a 10-member team (500
// mandates, 30,000 movements over 20 years) over its last year: each
// member's copy with opening rows and listed products, the walk per
// mandate and the print rows.
#include <benchmark/benchmark.h>

#include "BenchDb.h"
#include "core/Sessione.h"
#include "situation/MovimentiBC.h"

using namespace vestra;

namespace {

const book::Riepilogo& libro()
{
    static book::Riepilogo r = [] {
        book::Dimensioni d = book::Dimensioni::clientePesante();
        d.mandatiClientePesante = 0;
        d.movimentiClientePesante = 0;
        d.membriSquadra = 10;
        d.mandatiSquadra = 500;
        d.movimentiSquadra = 30000;
        book::Riepilogo x;
        bench::apriLibro(d, &x);
        return x;
    }();
    return r;
}

void BM_CalcolaMovMovBC_Squadra(benchmark::State& state)
{
    const book::Riepilogo& r = libro();
    ContestoMovMovBC c;
    c.cliente = 2;
    c.squadra = 1;
    sessione().glCliCodice = 2;
    sessione().gsTabMovLavoro = QStringLiteral("MovCliente");
    EsitoMovMovBC e;
    for (auto _ : state) {
        e = CalcolaMovMovBC(r.ultimoGiorno - 365, r.ultimoGiorno, c);
        if (!e.ok() || e.vuota)
            state.SkipWithError(qPrintable(e.esito.testo()));
    }
    state.counters["copied"] = db().scalar(QStringLiteral("SELECT COUNT(*) FROM MovMovBC")).toDouble();
    state.counters["end"] = e.classi[1].finale + e.classi[2].finale + e.classi[3].finale;
}
BENCHMARK(BM_CalcolaMovMovBC_Squadra)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
