// The check of every personalised client in one run, over the generated
// book with 1,000 clients, 10,000 mandates, 1,500,000 movements (150 per
// mandate on average) and 5,000,000 unit values: limits on every mandate and
// on every client's portfolio, the whole history of each client copied and
// checked at the book's last day. The counters split the time between the
// movement copies (with the opening positions) and the checks (valuation,
// look-ups, yields, comparisons and writes).
#include <benchmark/benchmark.h>

#include <cstdio>

#include "BenchDb.h"
#include "personalisation/AnalisiTuttiClienti.h"
#include "personalisation/ClientiPersonalizzati.h"

using namespace vestra;

namespace {

const book::Riepilogo& libro()
{
    static book::Riepilogo r = [] {
        book::Dimensioni d;
        d.movimenti = 1500000;
        d.quotaSettimanali = 0;   // every product daily: 2,000 x 2,500 = 5,000,000 unit values
        book::Riepilogo x;
        bench::apriLibro(d, &x);
        Database& b = db();
        if (!b.exec(QStringLiteral("INSERT OR IGNORE INTO PersPortafoglio (PpCliente, PpMandato, PpPercPrfMin,"
                                   " PpPercPrfMax, PpPercAlcMin, PpPercAlcMax)"
                                   " SELECT CoCliente, CoMandato, -5, 10, 0, 20 FROM Cointestatari"))
            || !b.exec(QStringLiteral("INSERT OR IGNORE INTO PersPortafoglio (PpCliente, PpMandato, PpPercPrfMin,"
                                      " PpPercPrfMax) SELECT CliCodice, '   z', -5, 10 FROM Clienti"))) {
            std::fprintf(stderr, "limits set-up failed: %s\n", qPrintable(b.lastError()));
            std::exit(1);
        }
        return x;
    }();
    return r;
}

void BM_AnalisiTuttiClienti(benchmark::State& state)
{
    const book::Riepilogo& r = libro();
    OpzioniCheck o;
    o.dataDa = 2;   // empty start fields: 01/01/1900, the whole history
    o.dataA = r.ultimoGiorno;
    double copia = 0, controllo = 0;
    int clienti = 0, falliti = 0;
    for (auto _ : state) {
        AnalisiTuttiClienti a(o);
        const Esito e = a.avvia();
        if (!e.ok) {
            state.SkipWithError(qPrintable(e.testo()));
            break;
        }
        while (a.inCorso())
            if (!a.prossimo().esito.ok)
                ++falliti;
        copia = a.msCopia();
        controllo = a.msControllo();
        clienti = a.totali();
    }
    state.counters["clients"] = clienti;
    state.counters["failed"] = falliti;
    state.counters["copy_ms"] = copia;
    state.counters["check_ms"] = controllo;
    state.counters["ms_per_client"] = clienti > 0 ? (copia + controllo) / clienti : 0;
    state.counters["checked"] =
        db().scalar(QStringLiteral("SELECT COUNT(*) FROM CliCkPersCli WHERE CliCheck = 'C'")).toInt();
}
BENCHMARK(BM_AnalisiTuttiClienti)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
