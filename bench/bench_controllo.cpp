// The check of one personalised client: the heavy client of the book (60
// mandates, 8,000 movements over 20 years) valued over its whole history,
// compared with limits on every mandate, group and the portfolio, and its
// outcome stored. The work copy is built once; each iteration is one check.
#include <benchmark/benchmark.h>

#include "BenchDb.h"
#include "core/Sessione.h"
#include "personalisation/ClientiPersonalizzati.h"
#include "personalisation/ControlloCliente.h"
#include "personalisation/MovimentiCheck.h"
#include "personalisation/PortafoglioPers.h"
#include "services/ui/SaldiInizialiUi.h"

using namespace vestra;

namespace {

const book::Riepilogo& libro()
{
    static book::Riepilogo r = [] {
        book::Dimensioni d = book::Dimensioni::clientePesante();
        book::Riepilogo x;
        bench::apriLibro(d, &x);
        // Limits on every mandate of the client, its groups and the portfolio.
        Database& b = db();
        if (!b.exec(QStringLiteral("INSERT INTO PersPortafoglio (PpCliente, PpMandato, PpPercPrfMin, PpPercPrfMax,"
                                   " PpPercAlcMin, PpPercAlcMax, PpAdeguaMin)"
                                   " SELECT 1, CoMandato, -5, 10, 0, 5, 2 FROM Cointestatari WHERE CoCliente = 1"))
            || !b.exec(QStringLiteral("INSERT INTO PersPortafoglio (PpCliente, PpMandato, PpPercPrfMin, PpPercPrfMax)"
                                      " SELECT DISTINCT 1, '   ' || Gruppo, -5, 10 FROM TabProdotti"
                                      " WHERE Gruppo IS NOT NULL"))
            || !b.exec(QStringLiteral("INSERT INTO PersPortafoglio (PpCliente, PpMandato, PpPercPrfMin, PpPercPrfMax)"
                                      " VALUES (1, '   z', -5, 10)"))
            || !RicreaElencoClientiPers().ok) {
            std::fprintf(stderr, "limits set-up failed: %s\n", qPrintable(b.lastError()));
            std::exit(1);
        }
        return x;
    }();
    return r;
}

OpzioniCheck opzioni(const book::Riepilogo& r)
{
    OpzioniCheck o;
    o.saldi = opzioniSaldiInizialiCorrenti();
    o.cliente = 1;
    o.dataDa = 2;                 // 01/01/1900: the whole history, as the run over all clients
    o.dataA = r.ultimoGiorno;
    o.nomeCliente = QStringLiteral("CLIENTE 1");
    return o;
}

void prepara(benchmark::State& state, const OpzioniCheck& o)
{
    const EsitoPreparazioneCheck p = PreparaMovimentiCliente(o.movimenti());
    if (!p.ok())
        state.SkipWithError(qPrintable(p.esito.messaggio));
}

void BM_ControllaPersCliente(benchmark::State& state)
{
    const book::Riepilogo& r = libro();
    const OpzioniCheck o = opzioni(r);
    prepara(state, o);
    int righe = 0;
    for (auto _ : state) {
        const EsitoControllo e = ControllaPersCliente(o);
        if (!e.esito.ok)
            state.SkipWithError(qPrintable(e.esito.testo()));
        righe = e.totaleEsiti();
    }
    state.counters["rows"] = db().scalar(QStringLiteral("SELECT COUNT(*) FROM WWkPersCli")).toInt();
    state.counters["outcomes"] = righe;
    state.counters["movements"] = db().scalar(QStringLiteral("SELECT COUNT(*) FROM MovCkPersCli")).toInt();
}
BENCHMARK(BM_ControllaPersCliente)->Unit(benchmark::kMillisecond)->Iterations(100);

// The same with every option that adds work: the adjustment (a look-up and
// an update per row), the balance-deviation analysis and the real yield.
void BM_ControllaPersClienteTutteLeOpzioni(benchmark::State& state)
{
    const book::Riepilogo& r = libro();
    OpzioniCheck o = opzioni(r);
    o.adegua = true;
    o.scostamentoSaldo = true;
    o.varSaldoMin = -100;
    o.varSaldoMax = 100;
    o.rendimentoReale = true;
    o.cedole = true;
    prepara(state, o);
    for (auto _ : state) {
        const EsitoControllo e = ControllaPersCliente(o);
        if (!e.esito.ok)
            state.SkipWithError(qPrintable(e.esito.testo()));
    }
}
BENCHMARK(BM_ControllaPersClienteTutteLeOpzioni)->Unit(benchmark::kMillisecond)->Iterations(30);

// The per-client limits window's build for the same client: its own copy
// of the movements (the whole history), the valuation, the limits of every
// row from the saved rows or the product defaults, the rows written.
void BM_CalcolaPortafoglioPers(benchmark::State& state)
{
    const book::Riepilogo& r = libro();
    OpzioniPortafoglioPers o;
    o.saldi = opzioniSaldiInizialiCorrenti();
    o.cliente = 1;
    o.dataDa = 2;
    o.dataA = r.ultimoGiorno;
    o.tipoPerformance = state.range(0) == 0;
    for (auto _ : state) {
        const EsitoPortafoglioPers e = CalcolaPortafoglioPers(o);
        if (!e.esito.ok)
            state.SkipWithError(qPrintable(e.esito.testo()));
    }
    state.counters["rows"] = db().scalar(QStringLiteral("SELECT COUNT(*) FROM WkPersPortafoglio")).toInt();
}
// 0: Performance (no yields); 1: Rendimenti (every yield solved).
BENCHMARK(BM_CalcolaPortafoglioPers)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
