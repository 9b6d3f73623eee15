// The list of the mandate duplication for the heavy client, in both modes:
// the client's movements copied into MovPersCli (by balance with the opening
// rows) and every mandate valued in one walk. Floor: one raw pass over the
// client's movements summing units and amounts by mandate.
#include <benchmark/benchmark.h>

#include "BenchDb.h"
#include "movements/DuplicaMandati.h"
#include "services/ui/SaldiInizialiUi.h"

using namespace vestra;

namespace {

const book::Riepilogo& libro()
{
    // The static is built on the first call only, so both modes, and any repeated run of the
    // benchmark, work on one and the same book.
    static book::Riepilogo r = bench::apriLibro(bench::dimensioniPiccolo(60, 30000));
    return r;
}

void BM_CopiaMandati(benchmark::State& state)
{
    const book::Riepilogo& r = libro();
    OpzioniCopiaMan o;
    o.cliente = 1;
    // Argument 0 asks for the list by balance and argument 1 for the invested one. The same flag
    // picks the two result names below, so engine and floor stay paired.
    o.investito = state.range(0) != 0;
    o.dataIniziale = r.ultimoGiorno;
    o.dataRegistrazione = r.ultimoGiorno;
    o.indici = OpzioniIndici::daGlobali();
    o.saldi = opzioniSaldiInizialiCorrenti();
    // Built before the timed passes and reused by them. A mandate with 100 units in on a '+'
    // reason and 30 out on a '-' gives 70; other signs count as 0.
    bench::Grezza grezza(
        "SELECT Movimenti.MovMandato, SUM(CASE TabCausali.Segno WHEN '+' THEN Movimenti.MovQuote"
        " WHEN '-' THEN -Movimenti.MovQuote ELSE 0 END), SUM(Movimenti.MovImporto - Movimenti.MovSpese)"
        " FROM Movimenti INNER JOIN TabCausali ON TabCausali.Codice = Movimenti.MovCausale"
        " WHERE Movimenti.MovData <= ? AND Movimenti.MovMandato IN"
        " (SELECT CoMandato FROM Cointestatari WHERE CoCliente = ? AND CoIntestato < 1)"
        " GROUP BY Movimenti.MovMandato");
    int righe = 0;
    const char* motore = o.investito ? "copiaman-investito" : "copiaman-saldo";
    const char* pavimento = o.investito ? "copiaman-investito-floor" : "copiaman-saldo-floor";
    bench::misuraInsieme(state, {
        {motore, [&] {
             // The preparation belongs to the timed pass and must come first, because the
             // valuation works on the movements it copies.
             if (!PreparaMovimentiLavoro(o).ok)
                 std::exit(1);
             righe = int(CalcolaSaldiMandati(o).righe.size());
             benchmark::DoNotOptimize(righe);
         }},
        {pavimento, [&] {
             // Parameters count from 0 here: the day limit, then client 1, the same client as in
             // the options.
             grezza.intero(0, o.dataIniziale);
             grezza.intero(1, 1);
             double somma = 0;
             while (grezza.riga())
                 somma += grezza.reale(1) + grezza.reale(2);
             // Rewinds the statement so that the next pass can bind and step it again.
             grezza.reset();
             benchmark::DoNotOptimize(somma);
         }},
    });
    state.counters["mandati"] = righe;
}
BENCHMARK(BM_CopiaMandati)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(0.5);

} // namespace

int main(int argc, char** argv)
{
    return bench::principale(argc, argv, [] {
        // These names must match the ones given to the measurement above.
        bench::stampaRapporto("copiaman-saldo", "copiaman-saldo", "copiaman-saldo-floor");
        bench::stampaRapporto("copiaman-investito", "copiaman-investito", "copiaman-investito-floor");
    });
}
