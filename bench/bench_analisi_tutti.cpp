// The check of every personalised client in one run, over the generated
// book with 1,000 clients, 10,000 mandates, 1,500,000 movements (150 per
// mandate on average) and 5,000,000 unit values: limits on every mandate and
// on every client's portfolio, the whole history of each client checked at
// the book's last day, against the floor of the whole-book valuation (one
// ordered scan of the movements, one probe per product and currency):
// "ratio check-all". The run reads the book's movements once (book_read:
// the ordered read, the rows kept for the clients, their limits and the
// mandates' products); the counters split the rest between each client's
// copy (his rows taken from the book read, or his own reads when he needs
// opening rows) and the checks (valuation, look-ups, yields, comparisons and
// writes). VESTRA_BENCH_PER_CLIENTE=1 runs the check client by client, each
// reading his own movements, as it did before the book was read once.
#include <QElapsedTimer>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

#include "BenchDb.h"
#include "personalisation/AnalisiTuttiClienti.h"
#include "personalisation/ClientiPersonalizzati.h"
#include "services/ui/SaldiInizialiUi.h"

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
AnalisiTuttiClienti::Motore motoreCronometrato(double& cpuCopia, double& cpuControllo, double& cpuLibro)
{
    AnalisiTuttiClienti::Motore m = qEnvironmentVariableIntValue("VESTRA_BENCH_PER_CLIENTE") == 1
                                        ? AnalisiTuttiClienti::motoreClientePerCliente()
                                        : AnalisiTuttiClienti::motorePredefinito();
    if (m.leggiLibro) {
        auto leggi = m.leggiLibro;
        m.leggiLibro = [leggi, &cpuLibro](const OpzioniMovimentiCheck& o, const QVector<int>& clienti) {
            const double c0 = cpuMs();
            auto l = leggi(o, clienti);
            cpuLibro += cpuMs() - c0;
            return l;
        };
    }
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
    o.saldi = opzioniSaldiInizialiCorrenti();
    o.dataDa = 2;   // empty start fields: 01/01/1900, the whole history
    o.dataA = r.ultimoGiorno;
    double copia = 0, controllo = 0, libro = 0, cpuCopia = 0, cpuControllo = 0, cpuLibro = 0, cpuTotale = 0, muro = 0;
    int clienti = 0, falliti = 0;
    for (auto _ : state) {
        cpuCopia = cpuControllo = cpuLibro = 0;
        const double c0 = cpuMs();
        QElapsedTimer t;
        t.start();
        {   // the run object goes (and whatever it still holds is written) inside the timing
            AnalisiTuttiClienti a(o, motoreCronometrato(cpuCopia, cpuControllo, cpuLibro));
            const Esito e = a.avvia();
            if (!e.ok) {
                state.SkipWithError(qPrintable(e.testo()));
                break;
            }
            while (a.inCorso())
                if (!a.prossimo().esito.ok)
                    ++falliti;
            copia = a.msCopia() - a.msLibro();
            libro = a.msLibro();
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
    state.counters["ms_per_client"] = clienti > 0 ? (libro + copia + controllo) / clienti : 0;
    state.counters["copy_cpu_ms"] = cpuCopia;
    state.counters["book_read_ms"] = libro;
    state.counters["book_read_cpu_ms"] = cpuLibro;
    state.counters["check_cpu_ms"] = cpuControllo;
    // The whole run (list rebuild and the commits between clients included).
    state.counters["run_wall_ms"] = muro;
    state.counters["run_cpu_ms"] = cpuTotale;
    state.counters["wall_ms_per_client"] = clienti > 0 ? muro / clienti : 0;
    state.counters["cpu_ms_per_client"] = clienti > 0 ? cpuTotale / clienti : 0;
    state.counters["checked"] =
        db().scalar(QStringLiteral("SELECT COUNT(*) FROM CliCkPersCli WHERE CliCheck = 'C'")).toInt();
    bench::Migliore& m = bench::migliori()["check-all"];
    m.cpu = std::min(m.cpu, cpuTotale);
    m.muro = std::min(m.muro, muro);
}
BENCHMARK(BM_AnalisiTuttiClienti)->Unit(benchmark::kMillisecond)->Iterations(1);

// The floor of the run, as for the valuation of the whole book: every
// movement read once in one ordered scan (the columns a valuation uses),
// and the last unit value of every product and the last rate of every
// currency at the book's last day.
void BM_PavimentoScansione(benchmark::State& state)
{
    const book::Riepilogo& r = libro();
    bench::Grezza q("SELECT MovMandato, MovData, MovCodice, MovImporto, MovQuote, MovSpese, MovCommissioni, MovCausale"
                    " FROM Movimenti ORDER BY MovMandato, MovData");
    bench::Grezza ind("SELECT IndValoreMon FROM Indici WHERE IndProdotto = ? AND IndData <= ? AND IndData > 2"
                      " ORDER BY IndData DESC LIMIT 1");
    bench::Grezza cmb("SELECT CmbValore FROM TabCambi WHERE CmbMoneta = ? AND CmbData <= ? ORDER BY CmbData DESC LIMIT 1");
    std::vector<QByteArray> prodotti, monete;
    {
        bench::Grezza p("SELECT DISTINCT ManProdotto FROM Mandati");
        while (p.riga())
            prodotti.push_back(p.testo(0));
        bench::Grezza m("SELECT DISTINCT Moneta FROM TabProdotti WHERE Moneta <> 'EUR'");
        while (m.riga())
            monete.push_back(m.testo(0));
    }
    double somma = 0;
    bench::misura(state, "check-all-pavimento", [&] {
        bench::Grezza::esegui("BEGIN");
        while (q.riga())
            somma += q.byte(0) + q.reale(1) + double(q.intero64(2)) + q.reale(3) + q.reale(4) + q.reale(5)
                     + q.reale(6) + q.byte(7);
        q.reset();
        for (const QByteArray& c : prodotti) {
            ind.testo(0, c);
            ind.intero(1, r.ultimoGiorno);
            if (ind.riga())
                somma += ind.reale(0);
            ind.reset();
        }
        for (const QByteArray& c : monete) {
            cmb.testo(0, c);
            cmb.intero(1, r.ultimoGiorno);
            if (cmb.riga())
                somma += cmb.reale(0);
            cmb.reset();
        }
        bench::Grezza::esegui("COMMIT");
    });
    benchmark::DoNotOptimize(somma);
}
BENCHMARK(BM_PavimentoScansione)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

} // namespace

int main(int argc, char** argv)
{
    return bench::principale(argc, argv, [] {
        // The run's processor time (its commits included) against the floor.
        bench::stampaRapporto("check-all", "check-all", "check-all-pavimento");
        const auto& m = bench::migliori();
        if (m.count("check-all") && libro().clienti > 0)
            std::printf("check-all per client %.3f ms cpu\n", m.at("check-all").cpu / libro().clienti);
    });
}
