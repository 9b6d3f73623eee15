// The balances export's per-product work for one client with 60 mandates in
// 30 products and 8,000 movements over 15 years: the valuation grouped by
// product, the per-product lists (with the first-day value of every product,
// the heavier branch), and the per-product figures of the CSV lines
// (average cost of every mandate, effective investment of every product).
// Target: lists and figures together under 100 ms.
#include <benchmark/benchmark.h>

#include "BenchDb.h"
#include "core/Sessione.h"
#include "core/lookups/MovimentiCliente.h"
#include "situation/EsportaSaldi.h"
#include "situation/FigureProdotto.h"
#include "situation/SituazioneMandati.h"

using namespace vestra;

namespace {

struct Preparato {
    book::Riepilogo r;
    OpzioniSaldiProdotti o;
    std::vector<QString> mandati;
};

const Preparato& preparato()
{
    static Preparato p = [] {
        book::Dimensioni d;
        d.clienti = 50;
        d.mandati = 500;
        d.movimenti = 40000;
        d.prodotti = 30;
        d.dateIndici = 3915;
        d.monete = 4;
        d.mandatiClientePesante = 60;
        d.movimentiClientePesante = 8000;
        d.anniClientePesante = 15;
        Preparato x;
        bench::apriLibro(d, &x.r);
        sessione().glCliCodice = 1;
        sessione().gsTabMovLavoro = QStringLiteral("MovCliente");
        const Esito e = CopiaMovimentiCliente(true, false, 2, x.r.ultimoGiorno);
        if (!e.ok) {
            std::fprintf(stderr, "copy failed: %s\n", qPrintable(e.testo()));
            std::exit(1);
        }
        ContestoSituazione c;
        c.cliente = 1;
        c.dataDa = x.r.primoGiorno;
        c.dataA = x.r.ultimoGiorno;
        c.dataInizioCoperta = c.dataDa;
        c.valutazione.tabMovimenti = QStringLiteral("MovCliente");
        c.valutazione.netto = true;
        c.valutazione.dataA = c.dataA;
        c.valutazione.mandati.mostraChiusi = true;
        StatoRatei ratei;
        if (!CalcolaSituazioneMandati(c, ratei).calcolata) {
            std::fprintf(stderr, "valuation failed\n");
            std::exit(1);
        }
        QSqlQuery q = db().query(QStringLiteral("SELECT FinMandato FROM MovimentiFinti ORDER BY FinMandato"));
        while (q.next())
            x.mandati.push_back(q.value(0).toString());
        x.o.dataInizio = x.r.primoGiorno;   // on the first movement: every product's first-day value
        x.o.dataSituazione = x.r.ultimoGiorno;
        x.o.dataPrimoMovimento = db().scalar(QStringLiteral("SELECT Min(MovData) FROM MovCliente")).toInt();
        x.o.figure.tabMovimenti = QStringLiteral("Movimenti");
        x.o.figure.cliente = 1;
        x.o.figure.dataA = x.r.ultimoGiorno;
        return x;
    }();
    return p;
}

void BM_ListeEFigureProdotti(benchmark::State& state)
{
    const Preparato& p = preparato();
    size_t prodotti = 0;
    for (auto _ : state) {
        const std::vector<RigaAggregatoSaldi> righe = AggregatoSaldi(false);
        const SaldiProdotti s = PreparaSaldiProdotti(righe, p.o);
        for (const SaldoProdotto& sp : s.prodotti)
            benchmark::DoNotOptimize(InvestitoProdotto(sp.codice, p.o.figure));
        for (const QString& m : p.mandati)
            benchmark::DoNotOptimize(CostoMedioMandato(m, p.o.figure));
        prodotti = s.prodotti.size();
    }
    state.counters["products"] = double(prodotti);
    state.counters["mandates"] = double(p.mandati.size());
}
BENCHMARK(BM_ListeEFigureProdotti)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
