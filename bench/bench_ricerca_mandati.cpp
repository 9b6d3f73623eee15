// The mandate search on the default book: the prefix "10" (some 12,000
// holder rows, with the holder's and the real holder's names) and the list
// of jointly held mandates, against the same rows read by raw SQLite. One
// statement per search.
#include <benchmark/benchmark.h>

#include "BenchDb.h"
#include "mandates/RicercaMandati.h"

using namespace vestra;

namespace {

// Opens the book on the first call; later calls find the static already set and do nothing.
// Movements, index dates and exchange-rate days are set by hand, while the other sizes keep their
// defaults. The raw statements below read only holders, mandates and clients.
void libro()
{
    static const bool pronto = [] {
        book::Dimensioni d;
        d.movimenti = 20000;
        d.dateIndici = 50;
        d.giorniCambi = 50;
        book::Riepilogo r;
        bench::apriLibro(d, &r);
        return true;
    }();
    (void)pronto;
}

void BM_RicercaMandati(benchmark::State& state)
{
    libro();
    int righe = 0;
    // The timed part covers the search and the text built for each row found. The name given here
    // is the one main uses to pair this measurement with its floor.
    bench::misura(state, "ricerca", [&] {
        QStringList testi;
        const QVector<RigaMandatoTrovata> trovate = CercaMandati({QStringLiteral("10"), 0, QString()});
        testi.reserve(trovate.size());
        for (const RigaMandatoTrovata& r : trovate)
            testi << RigaGesMand(r, 9);
        righe = int(testi.size());
    });
    state.counters["righe"] = righe;
}
BENCHMARK(BM_RicercaMandati)->Unit(benchmark::kMillisecond)->Iterations(10)->UseManualTime();

void BM_RicercaMandatiPavimento(benchmark::State& state)
{
    libro();
    // The two bounds repeat the LIKE prefix as a range that an index on the mandate code can
    // serve: '1099' falls inside, '11' is the first value outside. The left joins keep a holder
    // row whose client is missing, and a CoIntestato of 0 leaves the real holder's columns NULL.
    bench::Grezza q("SELECT k.CoMandato, k.CoCliente, k.CoIntestato, m.ManProdotto, m.ManScadenza,"
                    " c.CliRagsoc, c.CliCodice, r.CliRagsoc, r.CliCodice"
                    " FROM Cointestatari k INNER JOIN Mandati m ON m.ManMandato = k.CoMandato"
                    " LEFT JOIN Clienti c ON c.CliCodice = k.CoCliente"
                    " LEFT JOIN Clienti r ON r.CliCodice = k.CoIntestato AND k.CoIntestato > 0"
                    " WHERE k.CoMandato LIKE '10%' AND k.CoMandato >= '10' AND k.CoMandato < '11'"
                    " ORDER BY k.CoMandato, k.CoCliente");
    long long somma = 0;
    bench::misura(state, "pavimento ricerca", [&] {
        // The statement is prepared once, outside the timed part, and has to be rewound before
        // each run reads the rows again.
        q.reset();
        while (q.riga())
            somma += q.byte(0) + q.intero64(1) + q.intero64(2) + q.byte(3) + q.intero64(4) + q.byte(5) + q.byte(7);
    });
    benchmark::DoNotOptimize(somma);
}
BENCHMARK(BM_RicercaMandatiPavimento)->Unit(benchmark::kMillisecond)->Iterations(10)->UseManualTime();

void BM_Cointestati(benchmark::State& state)
{
    libro();
    int righe = 0;
    bench::misura(state, "cointestati", [&] {
        QStringList testi;
        for (const RigaCointestati& r : ElencoCointestati())
            testi << TestoCointestati(r, 9);
        righe = int(testi.size());
    });
    state.counters["righe"] = righe;
}
BENCHMARK(BM_Cointestati)->Unit(benchmark::kMillisecond)->Iterations(10)->UseManualTime();

void BM_CointestatiPavimento(benchmark::State& state)
{
    libro();
    // The subquery keeps mandates with more than one holder row: a mandate with two holders gives
    // two adjacent rows, one with a single holder gives none.
    bench::Grezza q("SELECT k.CoMandato, k.CoCliente, c.CliRagsoc, c.CliCodice FROM Cointestatari k"
                    " LEFT JOIN Clienti c ON c.CliCodice = k.CoCliente"
                    " WHERE k.CoMandato IN (SELECT CoMandato FROM Cointestatari GROUP BY CoMandato"
                    " HAVING COUNT(*) > 1) ORDER BY k.CoMandato, k.CoCliente");
    long long somma = 0;
    bench::misura(state, "pavimento cointestati", [&] {
        q.reset();
        while (q.riga())
            somma += q.byte(0) + q.intero64(1) + q.byte(2);
    });
    benchmark::DoNotOptimize(somma);
}
BENCHMARK(BM_CointestatiPavimento)->Unit(benchmark::kMillisecond)->Iterations(10)->UseManualTime();

} // namespace

int main(int argc, char** argv)
{
    return bench::principale(argc, argv, [] {
        // The second and third names must match those passed to misura above, first the program's
        // search and then its raw floor.
        bench::stampaRapporto("ricerca-mandati", "ricerca", "pavimento ricerca");
        bench::stampaRapporto("cointestati", "cointestati", "pavimento cointestati");
    });
}
