// The movement duplication for the heavy client: its 8,000 movements in 60
// mandates copied onto an existing client, one new mandate per source
// mandate, each movement in its own savepoint of one transaction. Floor:
// the same rows inserted by raw statements in one transaction.
#include <benchmark/benchmark.h>

#include "BenchDb.h"
#include "movements/DuplicaMovimenti.h"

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

RichiestaCopiaMov richiesta()
{
    RichiestaCopiaMov r;
    r.selezione.cliente = 1;
    r.selezione.dal = 2;
    r.selezione.al = libro().ultimoGiorno;
    r.clienteDestinazione = 2;
    return r;
}

int copiati = 0;

void motore()
{
    const EsitoCopiaMov e = DuplicaMovimenti(richiesta());
    if (!e.esito.ok) {
        std::fprintf(stderr, "copy failed: %s\n", qPrintable(e.esito.testo()));
        std::exit(1);
    }
    copiati = e.copiati;
    // The next pass copies the same source again, into the next letters.
}

void pavimento()
{
    static bench::Grezza leggi("SELECT m.MovMandato, m.MovData, m.MovImporto, m.MovQuote FROM Movimenti AS m"
                               " WHERE m.MovMandato IN (SELECT CoMandato FROM Cointestatari WHERE CoCliente = 1"
                               " AND CoIntestato < 1) ORDER BY m.MovMandato, m.MovData");
    static bench::Grezza scrivi("INSERT INTO Movimenti (MovCodice, MovMandato, MovData, MovImporto, MovQuote, MovTipo)"
                                " VALUES ((SELECT MAX(MovCodice) + 1 FROM Movimenti), ?, ?, ?, ?, 'F')");
    std::vector<std::tuple<QByteArray, double, double, double>> v;
    while (leggi.riga())
        v.emplace_back(leggi.testo(0) + "F", leggi.reale(1), leggi.reale(2), leggi.reale(3));
    leggi.reset();
    bench::Grezza::esegui("BEGIN IMMEDIATE");
    for (const auto& [m, d, i, q] : v) {
        scrivi.testo(0, m);
        scrivi.decimale(1, d);
        scrivi.decimale(2, i);
        scrivi.decimale(3, q);
        scrivi.riga();
        scrivi.reset();
    }
    bench::Grezza::esegui("COMMIT");
    bench::Grezza::esegui("DELETE FROM Movimenti WHERE MovTipo = 'F'");
}

void BM_CopiaMovimenti(benchmark::State& state)
{
    libro();
    bench::misuraInsieme(state, {{"copiamov", motore}, {"copiamov-floor", pavimento}});
    state.counters["movimenti"] = copiati;
}
BENCHMARK(BM_CopiaMovimenti)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    return bench::principale(argc, argv, [] {
        bench::stampaRapporto("copiamov", "copiamov", "copiamov-floor");
        std::printf("copiamov movements %d\n", copiati);
    });
}
