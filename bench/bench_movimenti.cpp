// The movement windows on the default book (1,000 clients, 10,000 mandates,
// 1,000,000 movements): the pick lists of the holders and of a client's
// mandates, and the movement search by client, by a mandate fragment and
// with no filter (to its first checkpoint and to the end). The book is
// generated once for the run in the benchmark's temporary folder and
// removed with it. After the table: the best times and the memory peak.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include "BenchDb.h"
#include "movements/ListeMovimentoDati.h"
#include "movements/RicercaMovimenti.h"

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

FiltroRicercaMovimenti filtroVuoto()
{
    FiltroRicercaMovimenti f;
    f.dal = 0;
    f.al = libro().ultimoGiorno;
    return f;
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

// One client's movements, blank dates: the whole result and its totals.
void BM_RicercaPerCliente(benchmark::State& state)
{
    libro();
    FiltroRicercaMovimenti f = filtroVuoto();
    f.cliente = 2;
    int righe = 0;
    bench::misura(state, "ricerca cliente", [&] {
        const EsitoRicercaMovimenti e = cercaMovimenti(f, [](int) { return true; });
        if (!e.ok)
            state.SkipWithError(qPrintable(e.errore));
        righe = e.totali.righe;
    });
    state.counters["lines"] = righe;
}
BENCHMARK(BM_RicercaPerCliente)->Unit(benchmark::kMillisecond)->Iterations(20)->UseManualTime();

// A three-character mandate fragment anywhere in the code.
void BM_RicercaFrammentoMandato(benchmark::State& state)
{
    libro();
    FiltroRicercaMovimenti f = filtroVuoto();
    f.mandato = QStringLiteral("777");
    int righe = 0;
    bench::misura(state, "ricerca frammento", [&] {
        const EsitoRicercaMovimenti e = cercaMovimenti(f, [](int) { return true; });
        if (!e.ok)
            state.SkipWithError(qPrintable(e.errore));
        righe = e.totali.righe;
    });
    state.counters["lines"] = righe;
}
BENCHMARK(BM_RicercaFrammentoMandato)->Unit(benchmark::kMillisecond)->Iterations(20)->UseManualTime();

// No filter: up to the first checkpoint question (answered No).
void BM_RicercaVuotaPrimoControllo(benchmark::State& state)
{
    libro();
    const FiltroRicercaMovimenti f = filtroVuoto();
    int righe = 0;
    bench::misura(state, "ricerca vuota 1000", [&] {
        const EsitoRicercaMovimenti e = cercaMovimenti(f, [](int) { return false; });
        if (!e.ok)
            state.SkipWithError(qPrintable(e.errore));
        righe = e.totali.righe;
    });
    state.counters["lines"] = righe;
}
BENCHMARK(BM_RicercaVuotaPrimoControllo)->Unit(benchmark::kMillisecond)->Iterations(20)->UseManualTime();

// No filter, every question answered Yes: the whole book; paired with its
// floor, the same statement stepped by raw SQLite reading only the movement
// code (each iteration runs both, in turn first). The search runs as the
// window runs it again, in the memory of its previous rows (the first
// iteration maps its own).
void BM_RicercaVuotaTutta(benchmark::State& state)
{
    libro();
    const FiltroRicercaMovimenti f = filtroVuoto();
    int righe = 0;
    int testi = 0;
    QVariantList binds;
    const QByteArray sql = sqlRicercaMovimenti(f, &binds).toUtf8();
    bench::Grezza g(sql.constData());
    long long somma = 0;
    // As the window searches again: the previous result's rows lend their
    // memory to the new ones.
    EsitoRicercaMovimenti precedente;
    bench::misuraInsieme(state, {{"ricerca vuota tutta", [&] {
                                      EsitoRicercaMovimenti e = cercaMovimenti(f, [](int) { return true; },
                                                                               std::move(precedente.righe));
                                      if (!e.ok)
                                          state.SkipWithError(qPrintable(e.errore));
                                      righe = e.totali.righe;
                                      testi = int(e.testi.size());
                                      precedente = std::move(e);
                                  }},
                                 {"pavimento vuota", [&] {
                                      g.reset();
                                      g.intero(0, 0);
                                      g.intero(1, libro().ultimoGiorno);
                                      while (g.riga())
                                          somma += g.intero64(0);
                                  }}});
    benchmark::DoNotOptimize(somma);
    state.counters["lines"] = righe;
    // The rows held for the grid (the texts are shared through the dictionary).
    state.counters["rowsMB"] = double(righe) * sizeof(MovimentoTrovato) / 1e6;
    state.counters["texts"] = testi;
}
BENCHMARK(BM_RicercaVuotaTutta)->Unit(benchmark::kMillisecond)->Iterations(4)->UseManualTime();

// The same, sorted by client name descending (the sort adds to the scan).
void BM_RicercaVuotaOrdinata(benchmark::State& state)
{
    libro();
    FiltroRicercaMovimenti f = filtroVuoto();
    f.colonnaOrdine = RcRagsoc;
    f.discendente = true;
    int righe = 0;
    bench::misura(state, "ricerca vuota ordinata", [&] {
        const EsitoRicercaMovimenti e = cercaMovimenti(f, [](int) { return true; });
        if (!e.ok)
            state.SkipWithError(qPrintable(e.errore));
        righe = e.totali.righe;
    });
    state.counters["lines"] = righe;
}
BENCHMARK(BM_RicercaVuotaOrdinata)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

} // namespace

int main(int argc, char** argv)
{
    return bench::principale(argc, argv, [] {
        bench::stampaRapporto("ricerca vuota", "ricerca vuota tutta", "pavimento vuota");
        for (const auto& [nome, m] : bench::migliori())
            std::printf("%-24s best %9.3f ms cpu (%9.3f wall)\n", nome.c_str(), m.cpu, m.muro);
        rusage u{};
        getrusage(RUSAGE_SELF, &u);
        std::printf("memory peak (max RSS) %.1f MB\n", u.ru_maxrss / 1024.0);
    });
}
