// The good/bad analysis of the situation: the per-mandate walk of the
// classification for the heavy client (60 mandates, 8,000 movements,
// compute-only) and for a 15-member team (100,000 movements, print mode
// with every member's copy); the category summary rows for the heavy
// client's categories (rates included, report not run).
#include <benchmark/benchmark.h>

#include "BenchDb.h"
#include "core/Sessione.h"
#include "core/ui/MovimentiAvvisi.h"
#include "situation/BuoniCattivi.h"
#include "situation/GrigliaSituazione.h"
#include "situation/LayoutGriglia.h"
#include "situation/RiepilogoSituazione.h"
#include "situation/SituazioneMandati.h"
#include "situation/TotaliCategoria.h"
#include "situation/TotaliPiede.h"

using namespace vestra;

namespace {

// The book is built inside a function-local static, so the first benchmark that asks for it pays
// for the build and the later ones get the same summary back. Each benchmark calls this before its
// loop, which keeps the build out of the timing.
const book::Riepilogo& libro()
{
    static book::Riepilogo r = [] {
        book::Dimensioni d = book::Dimensioni::clientePesante();
        d.sottoCategorie = 5;
        d.tipiMandatoCifra = true;
        d.membriSquadra = 15;
        d.mandatiSquadra = 600;
        d.movimentiSquadra = 100000;
        d.movimenti = 250000;
        d.mandati = 3000;
        book::Riepilogo x;
        bench::apriLibro(d, &x);
        return x;
    }();
    return r;
}

// The situation's copy: client 1, or every member of the team (2 .. 16).
void copia(int primo, int ultimo, int dataA)
{
    // The session fields are set before the copy starts: the work table name, no team, and then
    // the client code, one client per turn of the loop.
    sessione().gsTabMovLavoro = QStringLiteral("MovCliente");
    sessione().glSquadraCodice = 0;
    for (int c = primo; c <= ultimo; ++c) {
        sessione().glCliCodice = c;
        // The first argument is true for the first client of the range alone. With a range of 2 to
        // 4 the calls get true, false, false.
        const Esito e = CopiaMovimentiCliente(c == primo, false, 2, dataA);
        if (!e.ok) {
            std::fprintf(stderr, "copy failed: %s\n", qPrintable(e.testo()));
            std::exit(1);
        }
    }
    // The loop leaves the session on the last client copied, so it is put back on the first, the
    // one the callers then analyse.
    sessione().glCliCodice = primo;
}

ContestoBuoniCattivi contesto(const book::Riepilogo& r, int cliente)
{
    ContestoBuoniCattivi c;
    c.cliente = cliente;
    c.dataSituazione = r.ultimoGiorno;
    // Both start dates are 2, the same value that copia passes to CopiaMovimentiCliente, and the
    // closing date is the book's last day in both places.
    c.dataInizio = 2;
    c.dataMovimenti = 2;
    c.oggi = r.ultimoGiorno;
    return c;
}

void BM_CalcolaBuoniCattivi_Cliente(benchmark::State& state)
{
    const book::Riepilogo& r = libro();
    copia(1, 1, r.ultimoGiorno);
    const ContestoBuoniCattivi c = contesto(r, 1);
    const PannelloBuoniCattivi p;
    // Declared outside the loop because the counters below read the classes of the last pass.
    EsitoBuoniCattivi e;
    for (auto _ : state) {
        e = CalcolaBuoniCattivi(false, c, p);
        // An empty result counts as a failure too, since a pass that classified nothing would give
        // a time with no meaning.
        if (!e.ok() || e.vuota)
            state.SkipWithError("not classified");
    }
    state.counters["movements"] = db().scalar(QStringLiteral("SELECT COUNT(*) FROM MovCliente")).toDouble();
    // Adds up classes 1 to 6; element 0 is left out of the total.
    state.counters["total"] = e.classi[1] + e.classi[2] + e.classi[3] + e.classi[4] + e.classi[5] + e.classi[6];
}
BENCHMARK(BM_CalcolaBuoniCattivi_Cliente)->Unit(benchmark::kMillisecond)->Iterations(20);

// Print mode for a team shown through its first member: the other fourteen
// members' movements and opening rows are copied, then all are walked.
void BM_CalcolaBuoniCattivi_Squadra(benchmark::State& state)
{
    const book::Riepilogo& r = libro();
    // Only the first member is copied here. The copy of the others belongs to the print mode and
    // so falls inside the timed call.
    copia(2, 2, r.ultimoGiorno);
    ContestoBuoniCattivi c = contesto(r, 2);
    c.squadra = 1;
    const PannelloBuoniCattivi p;
    for (auto _ : state) {
        const EsitoBuoniCattivi e = CalcolaBuoniCattivi(true, c, p);
        if (!e.ok() || e.vuota)
            state.SkipWithError(qPrintable(e.esito.testo()));
    }
    // The count comes from MovCliBC, not from the MovCliente table that copia names and the client
    // benchmark counts.
    state.counters["movements"] = db().scalar(QStringLiteral("SELECT COUNT(*) FROM MovCliBC")).toDouble();
}
BENCHMARK(BM_CalcolaBuoniCattivi_Squadra)->Unit(benchmark::kMillisecond)->Iterations(5);

// The category summary rows of the heavy client over one year.
void BM_StampaTotaliPiede_Cliente(benchmark::State& state)
{
    const book::Riepilogo& r = libro();
    copia(1, 1, r.ultimoGiorno);
    ContestoSituazione cs;
    cs.cliente = 1;
    cs.dataDa = r.ultimoGiorno - 365;
    cs.dataA = r.ultimoGiorno;
    cs.dataInizioCoperta = cs.dataDa;
    cs.valutazione.tabMovimenti = QStringLiteral("MovCliente");
    cs.valutazione.netto = true;
    cs.valutazione.dataA = cs.dataA;
    StatoRatei ratei;
    // The set-up follows the order of the data: the valuation gives the class balances, the layout
    // gives the columns, the grid gives the categories and classes, and the summary gives the
    // classes to print. None of it is timed.
    const RisultatoSituazione v = CalcolaSituazioneMandati(cs, ratei);
    if (!v.calcolata) {
        state.SkipWithError("not valued");
        return;
    }
    ParametriLayout pl;
    pl.dataDa = cs.dataDa;
    pl.dataA = cs.dataA;
    pl.dataSaldoIniziale = cs.dataDa;
    pl.primoMovimento = r.primoGiorno;
    // One layout serves both the grid and the summary, so the two work on the same columns.
    const LayoutGriglia layout = ImpostaLayoutGriglia(pl);
    ContestoGriglia cg;
    cg.cliente = 1;
    cg.dataA = cs.dataA;
    cg.dataSaldoIniziale = cs.dataDa;
    cg.saldoClassi = v.saldoClassi;
    const SituazioneGriglia g = MostraSituazione(cg, layout);
    OpzioniTotaliCategoria ot;
    ot.cliente = 1;
    ot.dataA = cs.dataA;
    ContestoRiepilogo cr;
    cr.cliente = 1;
    cr.dataA = cs.dataA;
    // These are the same balances the grid was given; taking them from another valuation would let
    // grid and summary disagree.
    cr.saldoClassi = v.saldoClassi;
    std::vector<SlotCategoria> slot = g.categorie;
    TotaliCategoria primi(ot);
    RiepilogoSituazione s = TotaliSituazione(cr, layout, slot, g.classi, primi);
    const ContestoTotaliPiede c;
    int righe = 0;
    for (auto _ : state) {
        // The classes are copied afresh and the rate totals rebuilt on each pass, so a pass does
        // not start from what the previous one left in them. The copy is small but it is part of
        // the measured time. The slots are shared by all passes.
        std::vector<TotaleClasse> classi = s.classi;
        TotaliCategoria tassi(ot);
        const EsitoTotaliPiede e = StampaTotaliPiede(c, slot, classi, tassi);
        if (!e.esito.ok)
            state.SkipWithError(qPrintable(e.esito.testo()));
        righe = e.righe;
    }
    state.counters["rows"] = righe;
    state.counters["classes"] = double(s.classi.size());
}
BENCHMARK(BM_StampaTotaliPiede_Cliente)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
