// The client statement printed from the situation, before the report runs:
// the heavy client (60 mandates, 8,000 movements over 20 years, 12
// categories in 3 total classes) copied and valued over its whole history,
// then the grid's summary (every category, class, group and the whole
// rated) and the print tables filled. The same fill without rates shows
// the share the rates take; the movement detail writes every movement of
// the 60 mandates.
#include <benchmark/benchmark.h>

#include "BenchDb.h"
#include "SituazionePreparata.h"
#include "core/Sessione.h"
#include "core/ui/MovimentiAvvisi.h"
#include "situation/GrigliaSituazione.h"
#include "situation/LayoutGriglia.h"
#include "situation/RiepilogoSituazione.h"
#include "situation/SituazioneMandati.h"
#include "situation/StampaSituazione.h"
#include "situation/TotaliCategoria.h"

using namespace vestra;

namespace {

using Preparata = bench::SituazionePreparata;

const Preparata& preparata()
{
    static Preparata p = [] {
        Preparata x;
        book::Dimensioni d = book::Dimensioni::clientePesante();
        d.tipiMandatoCifra = true;
        d.sottoCategorie = 2;
        bench::apriLibro(d, &x.r);
        sessione().gsTabMovLavoro = QStringLiteral("MovCliente");
        sessione().glCliCodice = 1;
        if (!CopiaMovimentiCliente(true, false, x.r.primoGiorno, x.r.ultimoGiorno).ok) {
            std::fprintf(stderr, "copy failed\n");
            std::exit(1);
        }
        bench::valutaCliente1(x, x.r.primoGiorno);
        return x;
    }();
    return p;
}

// One statement: the summary with its rates (when conTassi) and the print
// tables; the context as the window builds it.
EsitoStampaSituazione stampa(const Preparata& p, CorpoStampa corpo, bool conTassi, int* categorie)
{
    OpzioniTotaliCategoria ot;
    ot.cliente = 1;
    ot.dataA = p.c.dataA;
    CacheIndici cache(ot.indici);
    TotaliCategoria tassi(ot, &cache);
    ContestoStampaSituazione s = bench::contestoStampaCliente1(p, corpo);
    if (conTassi) {
        ContestoRiepilogo cr;
        cr.cliente = 1;
        cr.dataA = p.c.dataA;
        cr.saldoClassi = p.v.saldoClassi;
        const RiepilogoSituazione rs = TotaliSituazione(cr, p.layout, s.categorie, s.classi, tassi, &s.cambi);
        s.totaliClassi = rs.classi;
        s.gruppi = rs.gruppi;
        s.totali.percTotale = rs.totPercAss;
        s.totali.tirTotale = rs.totTir;
        s.tassi = &tassi;
    }
    s.cache = &cache;
    s.totali.saldo = p.v.saldoClassi;
    *categorie = int(s.categorie.size());
    return PreparaStampaSituazione(s);
}

void statement(benchmark::State& state, CorpoStampa corpo, bool conTassi)
{
    const Preparata& p = preparata();
    EsitoStampaSituazione e;
    int categorie = 0;
    for (auto _ : state) {
        e = stampa(p, corpo, conTassi, &categorie);
        if (!e.esito.ok)
            state.SkipWithError(qPrintable(e.esito.testo()));
    }
    state.counters["rows"] = e.righe;
    state.counters["mandates"] = double(p.v.mandati.size());
    state.counters["categories"] = categorie;
    state.counters["movements"] = p.v.righe;
}

void BM_StampaSituazione_Mandati(benchmark::State& state) { statement(state, CorpoStampa::Mandati, true); }
BENCHMARK(BM_StampaSituazione_Mandati)->Unit(benchmark::kMillisecond)->Iterations(20);
void BM_StampaSituazione_MandatiSenzaTassi(benchmark::State& state) { statement(state, CorpoStampa::Mandati, false); }
BENCHMARK(BM_StampaSituazione_MandatiSenzaTassi)->Unit(benchmark::kMillisecond)->Iterations(20);
void BM_StampaSituazione_Dettaglio(benchmark::State& state) { statement(state, CorpoStampa::Movimenti, false); }
BENCHMARK(BM_StampaSituazione_Dettaglio)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
