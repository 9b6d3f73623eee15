// The actions on one mandate from the situation grid, on the book of the
// heavy client (300 clients, 20 years of movements): a total liquidation with
// its plus/minus row (next code over the whole movement table, unit value at
// the date, one transaction), a typed balance, and the re-read of the
// mandate's marks that rewrites its cell after an action.
#include <QSqlQuery>
#include <benchmark/benchmark.h>

#include "BenchDb.h"
#include "core/Sessione.h"
#include "situation/AzioniMandato.h"
#include "situation/DatiMandato.h"

using namespace vestra;

namespace {

struct Scelta {
    QString mandato, prodotto;
    int giorno = 0;
};

const Scelta& scelta()
{
    static Scelta s = [] {
        book::Riepilogo r;
        bench::apriLibro(book::Dimensioni::clientePesante(), &r);
        Scelta x;
        QSqlQuery q = db().query(QStringLiteral(
            "SELECT ManMandato, ManProdotto FROM Mandati WHERE ManMandato IN"
            " (SELECT CoMandato FROM Cointestatari WHERE CoCliente = 1) ORDER BY ManMandato LIMIT 1"));
        if (!q.next()) {
            std::fprintf(stderr, "no mandate of client 1\n");
            std::exit(1);
        }
        x.mandato = q.value(0).toString();
        x.prodotto = q.value(1).toString();
        x.giorno = r.ultimoGiorno;
        return x;
    }();
    return s;
}

void BM_RegistraLiquidazione(benchmark::State& state)
{
    const Scelta& s = scelta();
    RichiestaLiquidazione r;
    r.mandato = s.mandato;
    r.prodotto = s.prodotto;
    r.causale = QStringLiteral("PRE");
    r.data = s.giorno;
    r.oggi = s.giorno;
    r.importo = 1500;
    r.saldo = 1000;
    for (auto _ : state) {
        const EsitoMovimenti e = RegistraLiquidazione(r);
        if (!e.esito.ok)
            state.SkipWithError(qPrintable(e.esito.testo()));
    }
}
BENCHMARK(BM_RegistraLiquidazione)->Unit(benchmark::kMillisecond)->Iterations(100);

void BM_RegistraSaldoAttuale(benchmark::State& state)
{
    const Scelta& s = scelta();
    RichiestaSaldo r;
    r.mandato = s.mandato;
    r.causale = QStringLiteral("PM+");
    r.data = s.giorno;
    r.oggi = s.giorno;
    r.saldoPrecedente = 1000;
    r.saldo = 1200;
    for (auto _ : state) {
        const EsitoMovimenti e = RegistraSaldoAttuale(r);
        if (!e.esito.ok)
            state.SkipWithError(qPrintable(e.esito.testo()));
    }
}
BENCHMARK(BM_RegistraSaldoAttuale)->Unit(benchmark::kMillisecond)->Iterations(100);

void BM_MarcheDopoAzione(benchmark::State& state)
{
    const Scelta& s = scelta();
    for (auto _ : state) {
        const DatiMandato d = LeggiDatiMandato(s.mandato);
        benchmark::DoNotOptimize(d.marcaTipo);
    }
}
BENCHMARK(BM_MarcheDopoAzione)->Unit(benchmark::kMicrosecond);

} // namespace
