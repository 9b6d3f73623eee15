// The situation's related clients and visits on the heavy client's book
// (300 clients, client 1 with 60 mandates and 8,000 movements over 20
// years): a visit registered (the client valued with its closed mandates,
// then the two rows written), a team list of every client of the book, the
// co-holders of a client, and the client's interventions.
#include <benchmark/benchmark.h>

#include "BenchDb.h"
#include "core/Impostazioni.h"
#include "services/InterventiCliente.h"
#include "services/ui/ValutazioneClienteUi.h"
#include "situation/SquadreSituazione.h"
#include "situation/VisitaSituazione.h"

using namespace vestra;

namespace {

const book::Riepilogo& libro()
{
    static book::Riepilogo r = [] {
        book::Riepilogo x;
        bench::apriLibro(book::Dimensioni::clientePesante(), &x);
        Database& b = db();
        Database::Options o;
        o.createIfMissing = true;
        if (!b.attach(Database::kVisits, bench::Cartella::get().filePath(QStringLiteral("VisiteDV.mdb")),
                      Database::kSchemaVisits, o)
            || !b.exec(QStringLiteral("INSERT INTO Squadre (Squadra, Cliente) SELECT 900, CliCodice FROM Clienti"))
            || !b.exec(QStringLiteral("INSERT INTO TabAzioni (TbaCodice, TbaDescrizione, TbaColore)"
                                      " VALUES ('A', 'LETTERA', 255), ('B', 'TELEFONATA', 65280)"))
            || !b.exec(QStringLiteral("INSERT INTO Azioni (AzCliente, AzCodice, AzDelete)"
                                      " SELECT CliCodice, 'A', ' ' FROM Clienti"))) {
            std::fprintf(stderr, "visits set-up failed: %s\n", qPrintable(b.lastError()));
            std::exit(1);
        }
        return x;
    }();
    return r;
}

void BM_RegistraVisita(benchmark::State& state)
{
    const book::Riepilogo& r = libro();
    VisitaDaRegistrare v;
    v.cliente = 1;
    v.data = r.ultimoGiorno;
    v.dataA = r.ultimoGiorno;
    v.dataSaldo = r.ultimoGiorno;
    v.saldoClassi = 1000;
    v.tipoElenco = impostazioni().gasTipoEC[0];
    v.valutazione = opzioniValutazioneCorrenti(kTipoECVisite);
    for (auto _ : state) {
        const EsitoVisita e = RegistraVisita(v);
        if (!e.esito.ok || !e.scritta)
            state.SkipWithError(qPrintable(e.esito.testo()));
    }
}
BENCHMARK(BM_RegistraVisita)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_ElencoSquadraTuttiClienti(benchmark::State& state)
{
    const book::Riepilogo& r = libro();
    int righe = 0;
    for (auto _ : state)
        righe = int(ElencoClientiSquadra(TipoElencoSquadra::Squadra, 900).righe.size());
    if (righe != r.clienti + r.squadre)   // the team pseudo-clients are clients too
        state.SkipWithError("wrong member count");
    state.counters["rows"] = righe;
}
BENCHMARK(BM_ElencoSquadraTuttiClienti)->Unit(benchmark::kMillisecond);

void BM_CointestatariEInterventi(benchmark::State& state)
{
    libro();
    for (auto _ : state) {
        benchmark::DoNotOptimize(VociCointestatari(1));
        benchmark::DoNotOptimize(InterventiCliente(1));
    }
}
BENCHMARK(BM_CointestatariEInterventi)->Unit(benchmark::kMillisecond);

} // namespace
