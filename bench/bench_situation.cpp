// The client situation's valuation: every mandate of a work copy valued at
// the period end into MovimentiFinti (coupon rows, one ordered pass, one
// rate search per mandate), for the heavy client (150 mandates, 25,000
// movements over 15 years) and for a 15-member team (100,000 movements);
// and the rate search in passes on 25,000 flows, converging or not.
// Counters: rows read, mandates written, statements run per valuation.
#include <memory>
#include <QSqlQuery>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cmath>

#include "BenchDb.h"
#include "core/Sessione.h"
#include "core/ui/MovimentiAvvisi.h"
#include "services/ui/SaldiInizialiUi.h"
#include "services/valuation/Tir.h"
#include "situation/CicloSituazione.h"
#include "situation/EsportazioneSaldi.h"
#include "situation/GrigliaSituazione.h"
#include "situation/MovimentiSituazione.h"
#include "situation/LayoutGriglia.h"
#include "situation/RiepilogoSituazione.h"
#include "situation/SituazioneMandati.h"
#include "situation/TotaliCategoria.h"
#include "situation/ui/ContestiSessione.h"
#include "situation/ui/ModelliSituazione.h"

using namespace vestra;

namespace {

const book::Riepilogo& libro()
{
    static book::Riepilogo r = [] {
        book::Dimensioni d;
        d.clienti = 300;
        d.mandati = 3000;
        d.movimenti = 300000;
        d.prodotti = 400;
        d.dateIndici = 3915;            // 15 years of business days
        d.giorniCambi = 5500;
        d.monete = 8;
        d.mandatiClientePesante = 150;
        d.movimentiClientePesante = 25000;
        d.anniClientePesante = 15;
        d.membriSquadra = 15;
        d.mandatiSquadra = 600;
        d.movimentiSquadra = 100000;
        d.tipiMandatoCifra = true;
        d.sottoCategorie = 5;
        book::Riepilogo x;
        bench::apriLibro(d, &x);
        return x;
    }();
    return r;
}

// Statements stepped on the connection while the counter is on.
int gIstruzioni = 0;
int contaIstruzioni(unsigned, void*, void*, void*)
{
    ++gIstruzioni;
    return 0;
}

// The work copy of client 1, or of the team's members one after the other.
void preparaCopia(bool squadra, int dataA)
{
    sessione().gsTabMovLavoro = QStringLiteral("MovCliente");
    sessione().glSquadraCodice = 0;
    bool primo = true;
    const int ultimo = squadra ? 16 : 1;
    for (int c = squadra ? 2 : 1; c <= ultimo; ++c) {
        sessione().glCliCodice = c;
        const Esito e = CopiaMovimentiCliente(primo, false, 2, dataA);
        if (!e.ok) {
            std::fprintf(stderr, "copy failed: %s\n", qPrintable(e.testo()));
            std::exit(1);
        }
        primo = false;
    }
}

ContestoSituazione contesto(const book::Riepilogo& r)
{
    ContestoSituazione c;
    c.cliente = 1;
    c.dataDa = r.ultimoGiorno - 365;
    c.dataA = r.ultimoGiorno;
    c.dataInizioCoperta = c.dataDa;
    c.valutazione.tabMovimenti = QStringLiteral("MovCliente");
    c.valutazione.netto = true;
    c.valutazione.dataA = c.dataA;
    RegoleMandati& g = c.valutazione.mandati;
    g.sommaXPerVista = true;
    g.quoteLireImporto = true;
    g.mostraChiusi = true;
    g.tir.passate = 50;
    g.tir.tentativi = 10;
    return c;
}

void valuta(benchmark::State& state, bool squadra, bool espSaldi = false)
{
    const book::Riepilogo& r = libro();
    preparaCopia(squadra, r.ultimoGiorno);
    const ContestoSituazione c = contesto(r);
    StatoRatei ratei;
    RisultatoSituazione ris;
    int istruzioni = 0;
    // With the balances export on: every product of the book on a sheet row,
    // the recent movements gathered as the valuation reads them.
    ImpostazioniEspSaldi imp;
    imp.attiva = true;
    imp.causali0 = QStringLiteral("001|002|003");
    imp.causali1 = QStringLiteral("004|005");
    QVector<QString> righe(1);
    QSqlQuery q = db().query(QStringLiteral("SELECT Codice FROM TabProdotti ORDER BY Codice"));
    while (q.next())
        righe << q.value(0).toString();
    SaldiRecenti recenti;
    GanciValutazione ganci;
    ganci.movimento = [&recenti](const MovimentoLavoro& m) { recenti.movimento(m); };
    ganci.mandatoTenuto = [&recenti](const MandatoValutato&) { recenti.mandatoTenuto(); };
    for (auto _ : state) {
        gIstruzioni = 0;
        if (espSaldi)
            recenti.inizia(imp, righe, c.dataA);
        sqlite3_trace_v2(db().handle(), SQLITE_TRACE_STMT, contaIstruzioni, nullptr);
        ris = CalcolaSituazioneMandati(c, ratei, espSaldi ? &ganci : nullptr);
        sqlite3_trace_v2(db().handle(), 0, nullptr, nullptr);
        istruzioni = gIstruzioni;
        if (!ris.calcolata)
            state.SkipWithError(ris.avvisi.empty() ? "not valued" : qPrintable(ris.avvisi.front().testo));
    }
    state.counters["rows"] = ris.righe;
    state.counters["mandates"] = double(ris.mandati.size());
    state.counters["statements"] = istruzioni;
}

void BM_CalcolaSituazioneMandati_Cliente(benchmark::State& state) { valuta(state, false); }
BENCHMARK(BM_CalcolaSituazioneMandati_Cliente)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_CalcolaSituazioneMandati_Squadra(benchmark::State& state) { valuta(state, true); }
BENCHMARK(BM_CalcolaSituazioneMandati_Squadra)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_CalcolaSituazioneMandati_ClienteEspSaldi(benchmark::State& state) { valuta(state, false, true); }
BENCHMARK(BM_CalcolaSituazioneMandati_ClienteEspSaldi)->Unit(benchmark::kMillisecond)->Iterations(20);

// The grid's list and its export rows filled into both models from the
// heavy client's valuation (the summary rows are not part of it).
// The client (or the team) copied and valued, with what the grid fill
// needs: the layout parameters and the grid context over the same cache.
struct Valutata {
    ContestoSituazione c;
    std::unique_ptr<CacheIndici> cache;   // the window's, for one recompute
    RisultatoSituazione v;
    ParametriLayout pl;
    ContestoGriglia cg;
};

bool valuta(Valutata& x, const book::Riepilogo& r, bool squadra)
{
    preparaCopia(squadra, r.ultimoGiorno);
    x.c = contesto(r);
    x.cache = std::make_unique<CacheIndici>(x.c.valutazione.indici);
    x.c.cache = x.cache.get();
    StatoRatei ratei;
    x.v = CalcolaSituazioneMandati(x.c, ratei);
    if (!x.v.calcolata)
        return false;
    x.pl.dataDa = x.c.dataDa;
    x.pl.dataA = x.c.dataA;
    x.pl.dataSaldoIniziale = x.c.dataDa;
    x.pl.primoMovimento = r.primoGiorno;
    x.cg.cliente = 1;
    x.cg.dataA = x.c.dataA;
    x.cg.dataSaldoIniziale = x.c.dataDa;
    x.cg.saldoClassi = x.v.saldoClassi;
    x.cg.cache = x.cache.get();
    return true;
}

void BM_MostraSituazione_Cliente(benchmark::State& state)
{
    const book::Riepilogo& r = libro();
    Valutata x;
    if (!valuta(x, r, false)) {
        state.SkipWithError("not valued");
        return;
    }
    const ParametriLayout& pl = x.pl;
    const ContestoGriglia& cg = x.cg;
    ModelloSituazione griglia;
    ModelloXlsSint xls;
    int istruzioni = 0, righe = 0;
    for (auto _ : state) {
        gIstruzioni = 0;
        sqlite3_trace_v2(db().handle(), SQLITE_TRACE_STMT, contaIstruzioni, nullptr);
        const LayoutGriglia layout = ImpostaLayoutGriglia(pl);
        SituazioneGriglia g = MostraSituazione(cg, layout);
        righe = int(g.righe.size());
        griglia.imposta(layout, std::move(g.righe));
        xls.imposta(std::move(g.export_));
        sqlite3_trace_v2(db().handle(), 0, nullptr, nullptr);
        istruzioni = gIstruzioni;
    }
    state.counters["rows"] = righe;
    state.counters["statements"] = istruzioni;
}
BENCHMARK(BM_MostraSituazione_Cliente)->Unit(benchmark::kMillisecond)->Iterations(50);

// The summary after the list: the work copy read once, every category,
// class and the whole rated, the class, grand and stored totals; for the
// heavy client and for the team's copy.
void riepilogo(benchmark::State& state, bool squadra)
{
    const book::Riepilogo& r = libro();
    Valutata x;
    if (!valuta(x, r, squadra)) {
        state.SkipWithError("not valued");
        return;
    }
    const ContestoSituazione& c = x.c;
    const RisultatoSituazione& v = x.v;
    const ParametriLayout& pl = x.pl;
    const ContestoGriglia& cg = x.cg;
    CacheIndici& cache = *x.cache;
    const LayoutGriglia layout = ImpostaLayoutGriglia(pl);
    const SituazioneGriglia g = MostraSituazione(cg, layout);
    OpzioniTotaliCategoria ot;
    ot.cliente = 1;
    ot.dataA = c.dataA;
    ContestoRiepilogo cr;
    cr.cliente = 1;
    cr.dataA = c.dataA;
    cr.saldoClassi = v.saldoClassi;
    int istruzioni = 0, righe = 0, categorie = 0;
    for (auto _ : state) {
        gIstruzioni = 0;
        sqlite3_trace_v2(db().handle(), SQLITE_TRACE_STMT, contaIstruzioni, nullptr);
        std::vector<SlotCategoria> slot = g.categorie;
        CambiUsati cambi;
        TotaliCategoria tassi(ot, &cache);
        const RiepilogoSituazione s = TotaliSituazione(cr, layout, slot, g.classi, tassi, &cambi);
        benchmark::DoNotOptimize(s.totTir);
        sqlite3_trace_v2(db().handle(), 0, nullptr, nullptr);
        istruzioni = gIstruzioni;
        righe = tassi.righeLette();
        categorie = int(slot.size());
    }
    state.counters["rows"] = righe;
    state.counters["categories"] = categorie;
    state.counters["statements"] = istruzioni;
}
void BM_RiepilogoSituazione_Cliente(benchmark::State& state) { riepilogo(state, false); }
BENCHMARK(BM_RiepilogoSituazione_Cliente)->Unit(benchmark::kMillisecond)->Iterations(20);
void BM_RiepilogoSituazione_Squadra(benchmark::State& state) { riepilogo(state, true); }
BENCHMARK(BM_RiepilogoSituazione_Squadra)->Unit(benchmark::kMillisecond)->Iterations(10);

// The whole fill the window makes after the valuation: the grid's list
// and its summary, every category, class and the whole rated, for the
// heavy client (30 categories, 3 classes) and for the team's copy.
// Counters: grid rows, movement rows read, statements.
void grigliaERiepilogo(benchmark::State& state, bool squadra)
{
    const book::Riepilogo& r = libro();
    Valutata x;
    if (!valuta(x, r, squadra)) {
        state.SkipWithError("not valued");
        return;
    }
    OpzioniTotaliCategoria ot;
    ot.cliente = 1;
    ot.dataA = x.c.dataA;
    ContestoRiepilogo cr;
    cr.cliente = 1;
    cr.dataA = x.c.dataA;
    cr.saldoClassi = x.v.saldoClassi;
    int istruzioni = 0, righe = 0, lette = 0;
    for (auto _ : state) {
        gIstruzioni = 0;
        sqlite3_trace_v2(db().handle(), SQLITE_TRACE_STMT, contaIstruzioni, nullptr);
        const LayoutGriglia layout = ImpostaLayoutGriglia(x.pl);
        SituazioneGriglia g = MostraSituazione(x.cg, layout);
        CambiUsati cambi;
        TotaliCategoria tassi(ot, x.cache.get());
        const RiepilogoSituazione s = TotaliSituazione(cr, layout, g.categorie, g.classi, tassi, &cambi);
        sqlite3_trace_v2(db().handle(), 0, nullptr, nullptr);
        istruzioni = gIstruzioni;
        righe = int(g.righe.size() + s.righe.size());
        lette = tassi.righeLette();
    }
    state.counters["gridRows"] = righe;
    state.counters["rows"] = lette;
    state.counters["statements"] = istruzioni;
}
void BM_MostraSituazioneRiepilogo_Cliente(benchmark::State& state) { grigliaERiepilogo(state, false); }
BENCHMARK(BM_MostraSituazioneRiepilogo_Cliente)->Unit(benchmark::kMillisecond)->Iterations(20);
void BM_MostraSituazioneRiepilogo_Squadra(benchmark::State& state) { grigliaERiepilogo(state, true); }
BENCHMARK(BM_MostraSituazioneRiepilogo_Squadra)->Unit(benchmark::kMillisecond)->Iterations(10);

// 25,000 flows: paid in over 17 years and a closing value the search
// reaches; or paid in within one year against a closing value of almost
// nothing, whose root lies below -100 %: the search runs its 50 passes.
FlussiTir flussi(bool converge)
{
    FlussiTir f;
    const int n = 25000;
    if (converge) {
        for (int i = 1; i < n; ++i)
            f.add(100.0, 1 + (i - 1) * 0.25);
        f.add(-100.0 * (n - 1) * 1.3, 1 + n * 0.25);
    } else {
        for (int i = 1; i < n; ++i)
            f.add(1.0, 1 + (i - 1) * 0.0145);
        f.add(-0.001, 364);
    }
    return f;
}

void tir(benchmark::State& state, bool converge)
{
    VarianteTir v;
    v.passate = 50;
    v.tentativi = 10;
    int somme = 0;
    double r = 0;
    for (auto _ : state) {
        FlussiTir f = flussi(converge);
        r = CalcolaTirMandato(f, 1, &somme, v);
    }
    state.counters["sums"] = somme;
    state.counters["rate"] = r;
}
void BM_CalcolaTir_25000_Converge(benchmark::State& state) { tir(state, true); }
BENCHMARK(BM_CalcolaTir_25000_Converge)->Unit(benchmark::kMillisecond);
void BM_CalcolaTir_25000_NonConverge(benchmark::State& state) { tir(state, false); }
BENCHMARK(BM_CalcolaTir_25000_NonConverge)->Unit(benchmark::kMillisecond);

// The situation window's work copy from empty: the heavy client's period
// (with the opening rows of each mandate) or the whole 15-member team.
ParametriMovCliente parametriCopia(const book::Riepilogo& r, int cliente)
{
    ParametriMovCliente p;
    p.cliente = cliente;
    p.dataDa = r.ultimoGiorno - 365;
    p.dataSaldoIniziale = p.dataDa;
    p.dataA = r.ultimoGiorno;
    p.oggi = r.ultimoGiorno;
    p.saldi = opzioniSaldiInizialiCorrenti();
    p.cointestazioni = sessione().gfCointestazioni;
    return p;
}

std::vector<int> membriSquadra()
{
    std::vector<int> m;
    for (int c = 3; c <= 16; ++c)
        m.push_back(c);
    return m;
}

void copia(benchmark::State& state, bool squadra)
{
    const book::Riepilogo& r = libro();
    EsitoMovCliente e;
    for (auto _ : state) {
        e = squadra ? PreparaMovSquadra(parametriCopia(r, 2), membriSquadra(), false)
                    : PreparaMovCliente(parametriCopia(r, 1));
        if (!e.esito.ok)
            state.SkipWithError(qPrintable(e.esito.testo()));
    }
    state.counters["rows"] = e.righe;
}
void BM_PreparaMovCliente_Cliente(benchmark::State& state) { copia(state, false); }
BENCHMARK(BM_PreparaMovCliente_Cliente)->Unit(benchmark::kMillisecond)->Iterations(20);
void BM_PreparaMovSquadra_Squadra(benchmark::State& state) { copia(state, true); }
BENCHMARK(BM_PreparaMovSquadra_Squadra)->Unit(benchmark::kMillisecond)->Iterations(10);

// The window's first activation without painting: copy, valuation, layout
// and the grid's list.
void primaAttivazione(benchmark::State& state, bool squadra)
{
    const book::Riepilogo& r = libro();
    RichiestaSituazione q;
    q.cliente = squadra ? 2 : 1;
    q.periodo.dataDa = r.ultimoGiorno - 365;
    q.periodo.dataSaldoIniziale = q.periodo.dataDa;
    q.periodo.dataInizioCoperta = q.periodo.dataDa;
    q.periodo.dataA = r.ultimoGiorno;
    q.oggi = r.ultimoGiorno;
    q.squadra = squadra;
    q.periodoLibero = false;
    if (squadra)
        q.membri = membriSquadra();
    StatoRatei ratei;
    EsitoSituazione e;
    for (auto _ : state) {
        e = CalcolaSituazioneCorrente(q, ratei);
        if (!e.grigliaPiena)
            state.SkipWithError("grid not filled");
    }
    state.counters["mandates"] = double(e.valutazione.mandati.size());
    state.counters["gridRows"] = double(e.griglia.righe.size());
}
void BM_PrimaAttivazione_Cliente(benchmark::State& state) { primaAttivazione(state, false); }
BENCHMARK(BM_PrimaAttivazione_Cliente)->Unit(benchmark::kMillisecond)->Iterations(10);
void BM_PrimaAttivazione_Squadra(benchmark::State& state) { primaAttivazione(state, true); }
BENCHMARK(BM_PrimaAttivazione_Squadra)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
