// The opening rows of one heavy client: 60 mandates, 8,000 movements over
// 20 years, daily unit values for 20 years, ordinary mandates with a coupon
// schedule (so the accrued coupon is looked up for every mandate). Each
// iteration starts from an empty work table and writes every opening row.
#include <benchmark/benchmark.h>

#include "BenchDb.h"
#include "core/Sessione.h"
#include "personalisation/MovimentiCheck.h"
#include "personalisation/RendimentoPers.h"
#include "services/ui/SaldiInizialiUi.h"

using namespace vestra;

namespace {

const book::Riepilogo& libro()
{
    static book::Riepilogo r = [] {
        book::Dimensioni d = book::Dimensioni::clientePesante();
        book::Riepilogo x;
        bench::apriLibro(d, &x);

        // The heavy client's mandates become ordinary mandates with a
        // quarterly coupon, the latest a month before the benchmark's start.
        Database& b = db();
        const int inizio = x.ultimoGiorno - 365;
        if (!b.exec(QStringLiteral("UPDATE Mandati SET ManTipo = '1', ManRata = 1, ManRataImp = 25,"
                                   " ManPeriodo = 3, ManTipoPeriodo = 2"
                                   " WHERE ManMandato IN (SELECT CoMandato FROM Cointestatari WHERE CoCliente = 1)"))
            || !b.exec(QStringLiteral("INSERT INTO Cedole (CeMandato, CeData, CeStato, CeImporto)"
                                      " SELECT CoMandato, ?, 2, 25 FROM Cointestatari WHERE CoCliente = 1"),
                       {inizio - 30})) {
            std::fprintf(stderr, "coupon set-up failed: %s\n", qPrintable(b.lastError()));
            std::exit(1);
        }
        return x;
    }();
    return r;
}

void BM_CreaSaldiIniziali(benchmark::State& state)
{
    const book::Riepilogo& r = libro();
    sessione().glCliCodice = 1;
    sessione().gsTabMovLavoro = QStringLiteral("MovCkPersCli");
    const int inizio = r.ultimoGiorno - 365;
    int righe = 0;
    for (auto _ : state) {
        state.PauseTiming();
        db().exec(QStringLiteral("DELETE FROM MovCkPersCli"));
        state.ResumeTiming();
        const EsitoSaldiIniziali e = CreaSaldiIniziali(true, inizio, r.ultimoGiorno, 4, true);
        if (!e.ok())
            state.SkipWithError(qPrintable(e.messaggio));
        righe = e.righe;
    }
    state.counters["rows"] = righe;
}
BENCHMARK(BM_CreaSaldiIniziali)->Unit(benchmark::kMillisecond)->Iterations(50);

// The whole first step of a check: copy of the period and opening rows.
void BM_PreparaMovimentiLavoro(benchmark::State& state)
{
    const book::Riepilogo& r = libro();
    sessione().glCliCodice = 1;
    sessione().gsTabMovLavoro = QStringLiteral("MovCkPersCli");
    const int inizio = r.ultimoGiorno - 365;
    for (auto _ : state) {
        const EsitoSaldiIniziali e = PreparaMovimentiLavoro(true, true, inizio, r.ultimoGiorno, 4, true);
        if (!e.ok())
            state.SkipWithError(qPrintable(e.messaggio));
    }
}
BENCHMARK(BM_PreparaMovimentiLavoro)->Unit(benchmark::kMillisecond)->Iterations(50);

// The check's balance of a client (the statement type of the balance):
// every movement of the client's mandates read once.
void BM_SaldoClienteTipoEC(benchmark::State& state)
{
    const book::Riepilogo& r = libro();
    double saldo = 0;
    for (auto _ : state) {
        const EsitoSaldoTipoEC e = SaldoClienteTipoEC(1, r.ultimoGiorno, true);
        if (!e.esito.ok)
            state.SkipWithError(qPrintable(e.esito.testo()));
        saldo = e.totale;
    }
    benchmark::DoNotOptimize(saldo);
}
BENCHMARK(BM_SaldoClienteTipoEC)->Unit(benchmark::kMillisecond)->Iterations(50);

// The check's yield of the whole portfolio over the last year: the flows of
// every movement, then the rate search.
void BM_CalcolaTirPortafoglio(benchmark::State& state)
{
    const book::Riepilogo& r = libro();
    OpzioniRendimento o;
    o.cliente = 1;
    o.dataDa = r.ultimoGiorno - 365;
    o.dataA = r.ultimoGiorno;
    double tir = 0;
    for (auto _ : state) {
        FlussiRendimento stato;
        tir = CalcolaTirPortafoglio(o, stato);
    }
    benchmark::DoNotOptimize(tir);
}
BENCHMARK(BM_CalcolaTirPortafoglio)->Unit(benchmark::kMillisecond)->Iterations(50);

} // namespace
