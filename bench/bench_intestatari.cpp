// The holders of a heavy client (200 mandates, 16,000 movements): the
// mandate list of the holder-move window, the list of the client deletion
// with its movement counts, and the deletion cascade itself, each against
// the same statements by raw SQLite.
#include <benchmark/benchmark.h>

#include "BenchDb.h"
#include "mandates/ComandiMandato.h"

using namespace vestra;

namespace {

// Every benchmark calls this first, so any one can run alone under a filter. The static's
// initialiser opens the book on the first call only, and later calls cost next to nothing.
void libro()
{
    static const bool pronto = [] {
        book::Dimensioni d = book::Dimensioni::clientePesante();
        d.dateIndici = 250;
        d.giorniCambi = 400;
        d.mandatiClientePesante = 200;
        d.movimentiClientePesante = 16000;
        book::Riepilogo r;
        bench::apriLibro(d, &r);
        return true;
    }();
    (void)pronto;
}

void BM_ListaCkDelCli(benchmark::State& state)
{
    libro();
    int righe = 0;
    bench::misura(state, "lista ckdelcli", [&] { righe = int(MandatiConMovimenti(1, "Movimenti").size()); });
    state.counters["righe"] = righe;
}
BENCHMARK(BM_ListaCkDelCli)->Unit(benchmark::kMillisecond)->Iterations(20)->UseManualTime();

void BM_ListaCkDelCliPavimento(benchmark::State& state)
{
    libro();
    // The correlated count gives one row for each holder row of the client, with 0 for a mandate
    // that has no movements; a plain inner join would drop that mandate.
    bench::Grezza q("SELECT c.CoMandato, (SELECT COUNT(*) FROM Movimenti m WHERE m.MovMandato = c.CoMandato)"
                    " FROM Cointestatari c WHERE c.CoCliente = ? ORDER BY c.CoMandato");
    long long somma = 0;
    bench::misura(state, "pavimento ckdelcli", [&] {
        // SQLite takes new bindings only on a reset statement, and the previous pass left this one
        // stepped to its end. Parameters count from 0 in this wrapper.
        q.reset();
        q.intero(0, 1);
        while (q.riga())
            somma += q.byte(0) + q.intero64(1);
    });
    // Using the sum keeps the compiler from dropping the column reads, which are part of the
    // floor's cost.
    benchmark::DoNotOptimize(somma);
}
BENCHMARK(BM_ListaCkDelCliPavimento)->Unit(benchmark::kMillisecond)->Iterations(20)->UseManualTime();

void BM_ListaAggCoint(benchmark::State& state)
{
    libro();
    int righe = 0;
    bench::misura(state, "lista aggcoint", [&] { righe = int(MandatiDelCliente(1).size()); });
    state.counters["righe"] = righe;
}
BENCHMARK(BM_ListaAggCoint)->Unit(benchmark::kMillisecond)->Iterations(20)->UseManualTime();

void BM_ListaAggCointPavimento(benchmark::State& state)
{
    libro();
    // Both joins are inner, so a holder row whose mandate or product is missing gives no line.
    bench::Grezza q("SELECT c.CoMandato, p.Codice, p.Descrizione FROM Cointestatari c"
                    " INNER JOIN Mandati m ON m.ManMandato = c.CoMandato"
                    " INNER JOIN TabProdotti p ON p.Codice = m.ManProdotto"
                    " WHERE c.CoCliente = ? ORDER BY c.CoMandato");
    long long somma = 0;
    bench::misura(state, "pavimento aggcoint", [&] {
        q.reset();
        q.intero(0, 1);
        while (q.riga())
            somma += q.byte(0) + q.byte(1) + q.byte(2);
    });
    benchmark::DoNotOptimize(somma);
}
BENCHMARK(BM_ListaAggCointPavimento)->Unit(benchmark::kMillisecond)->Iterations(20)->UseManualTime();

// The cascade runs inside an outer transaction rolled back after each pass
// (outside the time), so every pass deletes the same rows.
template <typename F>
void cascata(benchmark::State& state, const char* nome, F&& corpo)
{
    // The entry is created on first use. The name has to match the one main passes to
    // stampaRapporto, or the pair can't be reported.
    bench::Migliore& m = bench::migliori()[nome];
    for (auto _ : state) {
        // Without the outer transaction the deletions would stay, and the next pass would time an
        // empty cascade.
        if (!vestra::db().begin()) {
            state.SkipWithError("begin failed");
            return;
        }
        const double c0 = bench::cpuSecondi();
        const auto t0 = std::chrono::steady_clock::now();
        corpo();
        const std::chrono::duration<double> s = std::chrono::steady_clock::now() - t0;
        const double c = bench::cpuSecondi() - c0;
        vestra::db().rollback();
        // The benchmark table shows CPU seconds, while the best times are kept in milliseconds:
        // 0.012 s is stored as 12. CPU and wall minima are taken separately and may come from
        // different passes.
        state.SetIterationTime(c);
        m.cpu = std::min(m.cpu, c * 1000);
        m.muro = std::min(m.muro, s.count() * 1000);
    }
}

void BM_CascataCliente(benchmark::State& state)
{
    libro();
    cascata(state, "cascata cliente", [&] {
        const EsitoCancellazioneCliente e = CancellaMandatiCliente(1, "Movimenti");
        if (!e.ok())
            state.SkipWithError(qPrintable(e.errore));
    });
}
BENCHMARK(BM_CascataCliente)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();

void BM_CascataPavimento(benchmark::State& state)
{
    libro();
    // Mandates held by client 1 alone. One held by clients 1 and 2 has a row with another
    // CoCliente, so NOT EXISTS leaves it out and its movements survive.
    const char* soli = "(SELECT c.CoMandato FROM Cointestatari c WHERE c.CoCliente = 1 AND NOT EXISTS"
                       " (SELECT 1 FROM Cointestatari o WHERE o.CoMandato = c.CoMandato AND o.CoCliente <> 1))";
    // Cointestatari must go last, because each earlier statement finds its mandates through it;
    // emptied first, it would leave them nothing to delete. The last statement also takes the
    // client's rows in shared mandates, which stay with their other holders.
    const QByteArray passi[] = {
        QByteArray("DELETE FROM Movimenti WHERE MovMandato IN ") + soli,
        QByteArray("DELETE FROM MandatiPac WHERE PacMandato IN ") + soli,
        QByteArray("DELETE FROM Cedole WHERE CeMandato IN ") + soli,
        QByteArray("DELETE FROM Mandati WHERE ManMandato IN ") + soli,
        QByteArray("DELETE FROM Cointestatari WHERE CoCliente = 1"),
    };
    cascata(state, "pavimento cascata", [&] {
        for (const QByteArray& p : passi)
            bench::Grezza::esegui(p.constData());
    });
}
BENCHMARK(BM_CascataPavimento)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();

} // namespace

int main(int argc, char** argv)
{
    return bench::principale(argc, argv, [] {
        // Each line pairs a measured name with its floor, spelled exactly as in the benchmarks
        // above.
        bench::stampaRapporto("ckdelcli-lista", "lista ckdelcli", "pavimento ckdelcli");
        bench::stampaRapporto("aggcoint-lista", "lista aggcoint", "pavimento aggcoint");
        bench::stampaRapporto("ckdelcli-cascata", "cascata cliente", "pavimento cascata");
    });
}
