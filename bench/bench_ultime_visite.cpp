// The last-visits list filled for every open client with the current
// balance and "Marriage" (RiempiUltVisite), on the book of bench_valuation
// with about five visits a client, against the valuation of the same
// clients at the same day in one pass (valutaCliente), and in one read of
// the movements (valutaClienti, as the list reads them): the list's own
// balance rule must cost no more than the valuation.
//
// VESTRA_BENCH_CLIENTI sets the number of clients (mandates and movements
// follow in proportion).
#include <benchmark/benchmark.h>

#include <QSqlQuery>
#include <vector>

#include "BenchDb.h"
#include "services/valuation/Valutazione.h"
#include "services/valuation/ValutazioneClienti.h"
#include "visits/UltimeVisite.h"

using namespace vestra;

namespace {

const book::Riepilogo& libro()
{
    static book::Riepilogo r = [] {
        book::Dimensioni d = bench::dimensioniValutazione();
        d.visitePerCliente = 5;
        return bench::apriLibro(d);
    }();
    return r;
}

OpzioniUltVisite opzioni(const book::Riepilogo& r)
{
    OpzioniUltVisite o;
    o.dataA = r.ultimoGiorno;
    o.saldoAttuale = true;
    o.marriage = true;
    // The generated book writes "N" in every mandate's closed flag, which the
    // list's rule takes for closed: with closed mandates left out nothing
    // would be read.
    o.mandatiAperti = false;
    return o;
}

int g_clienti = 0;

void BM_UltimeVisite(benchmark::State& state)
{
    const book::Riepilogo& r = libro();
    const int n = CreaUltVisite();
    const OpzioniUltVisite o = opzioni(r);
    // The clients the list takes, valued the same way by the valuation.
    int listati = 0;
    if (!RiempiUltVisite(n, o, &listati).ok)
        std::exit(1);
    std::vector<int> clienti;
    {
        QSqlQuery q = db().query(QStringLiteral("SELECT UvCodice FROM lavoro.UltVisite ORDER BY UvCodice"));
        while (q.next())
            clienti.push_back(q.value(0).toInt());
    }
    g_clienti = listati;
    bench::misuraInsieme(state, {
        {"ultvisite", [&] {
             int scritti = 0;
             if (!RiempiUltVisite(n, o, &scritti).ok)
                 std::exit(1);
             benchmark::DoNotOptimize(scritti);
         }},
        {"valutazione", [&] {
             double somma = 0;
             PassataValutazione passata;
             passata.apriTransazione();
             for (int c : clienti) {
                 OpzioniValutazione ov;
                 ov.cliente = c;
                 ov.cointestazioni = true;
                 const EsitoValutazione e = valutaCliente(0, r.ultimoGiorno, ov, &passata);
                 somma += e.totali.valore;
             }
             passata.chiudiTransazione();
             benchmark::DoNotOptimize(somma);
         }},
        {"valutazione-una-lettura", [&] {
             double somma = 0;
             OpzioniValutazione ov;
             ov.cointestazioni = true;
             valutaClienti(0, r.ultimoGiorno, ov, clienti,
                           [&](size_t, EsitoValutazione&& e) { somma += e.totali.valore; });
             benchmark::DoNotOptimize(somma);
         }},
    });
    state.counters["clienti"] = listati;
}
BENCHMARK(BM_UltimeVisite)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    return bench::principale(argc, argv, [] {
        const auto& m = bench::migliori();
        const auto a = m.find("ultvisite");
        if (a != m.end() && g_clienti > 0)
            std::printf("ultvisite %.3f ms per client (%d clients)\n", a->second.cpu / g_clienti, g_clienti);
        bench::stampaRapporto("ultvisite/valutazione", "ultvisite", "valutazione");
        bench::stampaRapporto("ultvisite/valutazione-una-lettura", "ultvisite", "valutazione-una-lettura");
    });
}
