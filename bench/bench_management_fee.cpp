// The management-fee statement of every client, by client, on the book of
// bench_valuation with fee percentages on its products, against the
// valuation of the same clients at the end day in one pass (valutaCliente):
// the statement's own walk must cost no more than the valuation. Both read
// every movement of every mandate, so the two stay close: the best of seven
// alternated runs each keeps the figure steady on a busy machine.
//
// VESTRA_BENCH_CLIENTI sets the number of clients (mandates and movements
// follow in proportion).
#include <benchmark/benchmark.h>

#include <QSqlQuery>
#include <vector>

#include "BenchDb.h"
#include "services/valuation/Valutazione.h"
#include "visits/ManagementFee.h"

using namespace vestra;

namespace {

const book::Riepilogo& libro()
{
    static book::Riepilogo r = [] {
        book::Dimensioni d = bench::dimensioniValutazione();
        d.percentualiFee = true;
        return bench::apriLibro(d);
    }();
    return r;
}

int g_clienti = 0;

void BM_ManagementFee(benchmark::State& state)
{
    const book::Riepilogo& r = libro();
    OpzioniFee o;
    o.dataDa = r.ultimoGiorno - 365;
    o.dataA = r.ultimoGiorno;
    std::vector<int> clienti;
    {
        QSqlQuery q = db().query(QStringLiteral("SELECT DISTINCT CoCliente FROM Cointestatari ORDER BY CoCliente"));
        while (q.next())
            clienti.push_back(q.value(0).toInt());
    }
    g_clienti = int(clienti.size());
    int righe = 0;
    bench::misuraInsieme(state, {
        {"managfee", [&] {
             TotaliFee t;
             if (!EstraiManagementFee(o, t).ok)
                 std::exit(1);
             righe = t.righe;
             benchmark::DoNotOptimize(t.saldo);
         }},
        {"valutazione", [&] {
             double somma = 0;
             PassataValutazione passata;
             passata.apriTransazione();
             for (int c : clienti) {
                 OpzioniValutazione ov;
                 ov.cliente = c;
                 somma += valutaCliente(0, r.ultimoGiorno, ov, &passata).totali.valore;
             }
             passata.chiudiTransazione();
             benchmark::DoNotOptimize(somma);
         }},
    });
    state.counters["righe"] = righe;
}
BENCHMARK(BM_ManagementFee)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);

} // namespace

int main(int argc, char** argv)
{
    return bench::principale(argc, argv, [] {
        const auto& m = bench::migliori();
        const auto a = m.find("managfee");
        if (a != m.end() && g_clienti > 0)
            std::printf("managfee %.3f ms per client (%d clients)\n", a->second.cpu / g_clienti, g_clienti);
        bench::stampaRapporto("managfee/valutazione", "managfee", "valutazione");
    });
}
