// The check of every personalised client in one run, over the generated
// book with 1,000 clients, 10,000 mandates, 1,500,000 movements (150 per
// mandate on average) and 5,000,000 unit values: limits on every mandate and
// on every client's portfolio, the whole history of each client copied and
// checked at the book's last day. The counters split the time between the
// movement copies (with the opening positions, and the portfolio yield's
// movements read in the same pass) and the checks (valuation, look-ups,
// yields, comparisons and writes).
#include <QElapsedTimer>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <ctime>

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

double cpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// The program's routines, with the processor time of each part counted
// (the run's own counters are wall time, which the disk syncs dominate).
AnalisiTuttiClienti::Motore motoreCronometrato(double& cpuCopia, double& cpuControllo)
{
    AnalisiTuttiClienti::Motore m = AnalisiTuttiClienti::motorePredefinito();
    auto prepara = m.preparaMovimenti;
    auto controlla = m.controllaCliente;
    m.preparaMovimenti = [prepara, &cpuCopia](const OpzioniMovimentiCheck& o) {
        const double c0 = cpuMs();
        auto e = prepara(o);
        cpuCopia += cpuMs() - c0;
        return e;
    };
    m.controllaCliente = [controlla, &cpuControllo](const OpzioniCheck& o) {
        const double c0 = cpuMs();
        auto e = controlla(o);
        cpuControllo += cpuMs() - c0;
        return e;
    };
    return m;
}

void BM_AnalisiTuttiClienti(benchmark::State& state)
{
    const book::Riepilogo& r = libro();
    OpzioniCheck o;
    o.dataDa = 2;   // empty start fields: 01/01/1900, the whole history
    o.dataA = r.ultimoGiorno;
    double copia = 0, controllo = 0, cpuCopia = 0, cpuControllo = 0, cpuTotale = 0, muro = 0;
    int clienti = 0, falliti = 0;
    for (auto _ : state) {
        cpuCopia = cpuControllo = 0;
        const double c0 = cpuMs();
        QElapsedTimer t;
        t.start();
        {   // the run object goes (and whatever it still holds is written) inside the timing
            AnalisiTuttiClienti a(o, motoreCronometrato(cpuCopia, cpuControllo));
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
        cpuTotale = cpuMs() - c0;
        muro = static_cast<double>(t.nsecsElapsed()) / 1e6;
    }
    state.counters["clients"] = clienti;
    state.counters["failed"] = falliti;
    state.counters["copy_ms"] = copia;
    state.counters["check_ms"] = controllo;
    state.counters["ms_per_client"] = clienti > 0 ? (copia + controllo) / clienti : 0;
    state.counters["copy_cpu_ms"] = cpuCopia;
    state.counters["check_cpu_ms"] = cpuControllo;
    // The whole run (list rebuild and the commits between clients included).
    state.counters["run_wall_ms"] = muro;
    state.counters["run_cpu_ms"] = cpuTotale;
    state.counters["wall_ms_per_client"] = clienti > 0 ? muro / clienti : 0;
    state.counters["cpu_ms_per_client"] = clienti > 0 ? cpuTotale / clienti : 0;
    state.counters["checked"] =
        db().scalar(QStringLiteral("SELECT COUNT(*) FROM CliCkPersCli WHERE CliCheck = 'C'")).toInt();
}
BENCHMARK(BM_AnalisiTuttiClienti)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
