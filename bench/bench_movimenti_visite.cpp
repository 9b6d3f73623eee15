// The movements of the heavy client between two visits: MovCliInd rebuilt
// (every movement of the client's mandates in the period, once each) and
// read back for the list. Floor: a raw pass of the same selection.
#include <benchmark/benchmark.h>

#include "BenchDb.h"
#include "movements/MovimentiTraVisite.h"

using namespace vestra;

namespace {

const book::Riepilogo& libro()
{
    static book::Riepilogo r = bench::apriLibro(bench::dimensioniPiccolo(40, 8000));
    return r;
}

void BM_MovimentiTraVisite(benchmark::State& state)
{
    const book::Riepilogo& r = libro();
    // The last two years of the heavy client.
    const int a = r.ultimoGiorno, da = a - 730;
    bench::Grezza grezza(
        "SELECT Movimenti.MovCodice, Movimenti.MovImporto, Movimenti.MovQuote, Movimenti.MovData"
        " FROM Movimenti INNER JOIN Mandati ON Movimenti.MovMandato = Mandati.ManMandato"
        " WHERE Movimenti.MovData BETWEEN ? AND ?"
        " AND EXISTS (SELECT 1 FROM Cointestatari WHERE Cointestatari.CoMandato = Movimenti.MovMandato"
        " AND (Cointestatari.CoCliente = ? OR Cointestatari.CoIntestato = ?))"
        " ORDER BY Movimenti.MovData, Movimenti.MovCodice");
    int righe = 0;
    bench::misuraInsieme(state, {
        {"movcliind", [&] {
             if (!CaricaMovCliInd(QStringLiteral("Movimenti"), 1, da, a).ok)
                 std::exit(1);
             righe = int(LeggiMovCliInd().size());
             benchmark::DoNotOptimize(righe);
         }},
        {"movcliind-floor", [&] {
             grezza.intero(0, da);
             grezza.intero(1, a);
             grezza.intero(2, 1);
             grezza.intero(3, 1);
             double somma = 0;
             while (grezza.riga())
                 somma += grezza.reale(1) + grezza.reale(2) + grezza.intero64(0);
             grezza.reset();
             benchmark::DoNotOptimize(somma);
         }},
    });
    state.counters["righe"] = righe;
}
BENCHMARK(BM_MovimentiTraVisite)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(0.5);

} // namespace

int main(int argc, char** argv)
{
    return bench::principale(argc, argv, [] { bench::stampaRapporto("movcliind", "movcliind", "movcliind-floor"); });
}
