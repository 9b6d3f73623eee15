// Valuation of every client of a generated book (1,000 clients, 10,000
// mandates, 1,000,000 movements, 2,000 products x 2,500 unit-value days) in
// one ordered read of the movements, and client by client; and of one heavy
// client (the situation's: 150 mandates, 25,000 movements over 15 years);
// each against its floor: the same rows read with raw SQLite on the same
// connection, once.
//
// VESTRA_BENCH_CLIENTI sets the number of clients (mandates and movements
// follow in proportion) for the scaling table.
#include <benchmark/benchmark.h>

#include <QSet>
#include <vector>

#include "BenchDb.h"
#include "core/lookups/Indici.h"
#include "services/valuation/Valutazione.h"
#include "services/valuation/ValutazioneClienti.h"

using namespace vestra;

namespace {

const book::Riepilogo& libro()
{
    static book::Riepilogo r = [] {
        // The full-size book, with the situation's heavy client of 150 mandates.
        book::Dimensioni d = bench::dimensioniValutazione();
        d.mandatiClientePesante = 150;
        d.movimentiClientePesante = 25000;
        d.anniClientePesante = 15;
        return bench::apriLibro(d);
    }();
    return r;
}

OpzioniValutazione opzioni(int cliente)
{
    OpzioniValutazione o;
    o.cliente = cliente;
    o.netto = true;
    return o;
}

std::vector<int> tuttiIClienti()
{
    std::vector<int> v(size_t(libro().clienti));
    for (size_t c = 0; c < v.size(); ++c)
        v[c] = int(c) + 1;
    return v;
}

// A pass over the book, as a run over every client goes: one pass object,
// one read transaction, the movements read once.
double valutaLibro(benchmark::State& state, int inizio, int fine)
{
    double somma = 0;
    PassataValutazione passata;
    passata.apriTransazione();
    valutaClienti(inizio, fine, opzioni(0), tuttiIClienti(), [&](size_t, EsitoValutazione&& e) {
        if (!e.ok)
            state.SkipWithError(qPrintable(e.errore));
        somma += e.totali.valore + e.tir;
    }, &passata);
    passata.chiudiTransazione();
    return somma;
}

// The same pass client by client, as a screen values one client.
double valutaLibroPerCliente(benchmark::State& state, int inizio, int fine)
{
    const book::Riepilogo& r = libro();
    double somma = 0;
    PassataValutazione passata;
    passata.apriTransazione();
    for (int c = 1; c <= r.clienti; ++c) {
        const EsitoValutazione e = valutaCliente(inizio, fine, opzioni(c), &passata);
        if (!e.ok)
            state.SkipWithError(qPrintable(e.errore));
        somma += e.totali.valore + e.tir;
    }
    passata.chiudiTransazione();
    return somma;
}

// A year-by-year style start inside the period: opening values per mandate.
void BM_ValutaLibroDaInizioAnno(benchmark::State& state)
{
    const book::Riepilogo& r = libro();
    double somma = 0;
    bench::misura(state, "libro-anno", [&] { somma += valutaLibro(state, r.ultimoGiorno - 365, r.ultimoGiorno); });
    benchmark::DoNotOptimize(somma);
    state.SetItemsProcessed(state.iterations() * r.clienti);
}
BENCHMARK(BM_ValutaLibroDaInizioAnno)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

// ----- The floor: the same rows read with raw SQLite ----------------------

// The products of the given mandates (all when empty) and their foreign
// currencies: one "last value on or before" probe each per pass.
struct Probe {
    std::vector<QByteArray> prodotti, monete;
};

Probe probeDi(const char* dove)
{
    Probe p;
    {
        bench::Grezza q((std::string("SELECT DISTINCT ManProdotto FROM Mandati") + dove).c_str());
        while (q.riga())
            p.prodotti.push_back(q.testo(0));
    }
    bench::Grezza q((std::string("SELECT DISTINCT Moneta FROM TabProdotti WHERE Moneta <> 'EUR' AND Codice IN"
                                 " (SELECT ManProdotto FROM Mandati") + dove + ")").c_str());
    while (q.riga())
        p.monete.push_back(q.testo(0));
    return p;
}

double leggiProbe(const Probe& p, int giorno)
{
    static bench::Grezza ind("SELECT IndValoreMon FROM Indici WHERE IndProdotto = ? AND IndData <= ? AND IndData > 2"
                             " ORDER BY IndData DESC LIMIT 1");
    static bench::Grezza cmb("SELECT CmbValore FROM TabCambi WHERE CmbMoneta = ? AND CmbData <= ?"
                             " ORDER BY CmbData DESC LIMIT 1");
    double s = 0;
    for (const QByteArray& c : p.prodotti) {
        ind.testo(0, c);
        ind.intero(1, giorno);
        if (ind.riga())
            s += ind.reale(0);
        ind.reset();
    }
    for (const QByteArray& m : p.monete) {
        cmb.testo(0, m);
        cmb.intero(1, giorno);
        if (cmb.riga())
            s += cmb.reale(0);
        cmb.reset();
    }
    return s;
}

// The columns the walk uses, summed so that nothing is skipped.
double leggiRiga(const bench::Grezza& q, int primo)
{
    return q.reale(primo) + double(q.intero64(primo + 1)) + q.reale(primo + 2) + q.reale(primo + 3)
           + q.reale(primo + 4) + q.reale(primo + 5) + q.byte(primo + 6);
}

// Client by client, as the engine goes: the client's mandates, then per
// mandate one ordered index range of its movements.
double leggiCliente(int cliente)
{
    static bench::Grezza man(
        "SELECT ManMandato, ManProdotto FROM Mandati WHERE ManMandato IN"
        " (SELECT CoMandato FROM Cointestatari WHERE CoCliente = ? AND CoIntestato < 1"
        " UNION SELECT CoMandato FROM Cointestatari WHERE CoIntestato = ?) ORDER BY ManMandato");
    static bench::Grezza mov("SELECT MovData, MovCodice, MovImporto, MovQuote, MovSpese, MovCommissioni, MovCausale"
                             " FROM Movimenti WHERE MovMandato = ? ORDER BY MovData");
    double s = 0;
    man.intero(0, cliente);
    man.intero(1, cliente);
    while (man.riga()) {
        const QByteArray m = man.testo(0);
        s += man.byte(1);
        mov.testo(0, m);
        while (mov.riga())
            s += leggiRiga(mov, 0);
        mov.reset();
    }
    man.reset();
    return s;
}

// The whole book as one ordered scan of the movements, with one probe per
// distinct product and currency.
double scansioneLibro(bench::Grezza& q, const Probe& p, int giorno)
{
    double somma = 0;
    bench::Grezza::esegui("BEGIN");
    while (q.riga())
        somma += leggiRiga(q, 1) + q.byte(0);
    q.reset();
    somma += leggiProbe(p, giorno);
    bench::Grezza::esegui("COMMIT");
    return somma;
}

// The book client by client, as the engine goes.
double libroPerCliente(const Probe& p, int clienti, int giorno)
{
    double somma = 0;
    bench::Grezza::esegui("BEGIN");
    for (int c = 1; c <= clienti; ++c)
        somma += leggiCliente(c);
    somma += leggiProbe(p, giorno);
    bench::Grezza::esegui("COMMIT");
    return somma;
}

// The flows and seed sign of each valued client, as a valuation leaves them
// for its rate search: the search alone is then timed on the same input.
struct Ricerca {
    FlussiTir flussi;
    int segno = 0;
};

std::vector<Ricerca> ricerche(const std::vector<int>& clienti, int inizio, int fine)
{
    std::vector<Ricerca> v;
    PassataValutazione passata;
    for (int c : clienti) {
        EsitoValutazione e = valutaCliente(inizio, fine, opzioni(c), &passata);
        if (e.ok && e.righe > 0)
            v.push_back(Ricerca{std::move(e.flussi), e.segno});
    }
    return v;
}

// The rate searches of a pass alone, as the valuation runs them (on a copy:
// a search may move the first flow's day).
double cercaTassi(const std::vector<Ricerca>& v)
{
    double somma = 0;
    for (const Ricerca& x : v) {
        FlussiTir f = x.flussi;
        somma += CalcolaTirMandato(f, x.segno);
    }
    return somma;
}

// The whole book: the engine, the per-client floor and the one-scan floor,
// paired in each iteration; also the pass's rate searches alone, which the
// floors do not do.
void BM_LibroControPavimento(benchmark::State& state)
{
    const book::Riepilogo& r = libro();
    std::vector<int> tutti(r.clienti);
    for (int c = 1; c <= r.clienti; ++c)
        tutti[c - 1] = c;
    const std::vector<Ricerca> tassi = ricerche(tutti, 0, r.ultimoGiorno);
    const Probe p = probeDi("");
    bench::Grezza q("SELECT MovMandato, MovData, MovCodice, MovImporto, MovQuote, MovSpese, MovCommissioni, MovCausale"
                    " FROM Movimenti ORDER BY MovMandato, MovData");
    double somma = 0;
    bench::misuraInsieme(state, {{"libro", [&] { somma += valutaLibro(state, 0, r.ultimoGiorno); }},
                                 {"libro-per-cliente", [&] { somma += valutaLibroPerCliente(state, 0, r.ultimoGiorno); }},
                                 {"libro-pavimento-clienti", [&] { somma += libroPerCliente(p, r.clienti, r.ultimoGiorno); }},
                                 {"libro-pavimento", [&] { somma += scansioneLibro(q, p, r.ultimoGiorno); }},
                                 {"libro-tassi", [&] { somma += cercaTassi(tassi); }}});
    benchmark::DoNotOptimize(somma);
    state.counters["clients"] = r.clienti;
}
BENCHMARK(BM_LibroControPavimento)->Unit(benchmark::kMillisecond)->Iterations(4)->UseManualTime();

// The heavy client alone (its own pass, as a screen values one client)
// against its floor.
void BM_PesanteControPavimento(benchmark::State& state)
{
    const book::Riepilogo& r = libro();
    const Probe p = probeDi(" WHERE ManMandato IN (SELECT CoMandato FROM Cointestatari WHERE CoCliente = 1)");
    const std::vector<Ricerca> tasso = ricerche({1}, 0, r.ultimoGiorno);
    double somma = 0;
    int mandati = 0, righe = 0;
    bench::misuraInsieme(state, {{"pesante", [&] {
                                      const EsitoValutazione e = valutaCliente(0, r.ultimoGiorno, opzioni(1));
                                      somma += e.tir;
                                      mandati = int(e.mandati.size());
                                      righe = e.righe;
                                  }},
                                 {"pesante-pavimento", [&] {
                                      bench::Grezza::esegui("BEGIN");
                                      somma += leggiCliente(1) + leggiProbe(p, r.ultimoGiorno);
                                      bench::Grezza::esegui("COMMIT");
                                  }},
                                 {"pesante-tasso", [&] { somma += cercaTassi(tasso); }}});
    benchmark::DoNotOptimize(somma);
    state.counters["mandates"] = mandati;
    state.counters["movements"] = righe;
}
BENCHMARK(BM_PesanteControPavimento)->Unit(benchmark::kMillisecond)->Iterations(30)->UseManualTime();

} // namespace

int main(int argc, char** argv)
{
    return bench::principale(argc, argv, [] {
        bench::stampaRapporto("whole-book", "libro", "libro-pavimento");
        bench::stampaRapporto("whole-book-per-client", "libro-per-cliente", "libro-pavimento-clienti");
        bench::stampaRapporto("heavy-client", "pesante", "pesante-pavimento");
        // What the floors do not do: the rate search has no counterpart in a
        // raw read. The engine less its searches (each timed alone on the
        // same flows) against the same floor.
        const auto& m = bench::migliori();
        auto senzaTassi = [&m](const char* cosa, const char* motore, const char* tassi, const char* pavimento) {
            if (!m.count(motore) || !m.count(tassi) || !m.count(pavimento))
                return;
            const double t = m.at(tassi).cpu, e = m.at(motore).cpu, f = m.at(pavimento).cpu;
            std::printf("%-22s searches %9.3f ms cpu (%.0f %% of the engine)\n", cosa, t, 100 * t / e);
            std::printf("ratio %s-without-search %.2f\n", cosa, (e - t) / f);
        };
        senzaTassi("whole-book", "libro", "libro-tassi", "libro-pavimento");
        senzaTassi("whole-book-per-client", "libro-per-cliente", "libro-tassi", "libro-pavimento-clienti");
        senzaTassi("heavy-client", "pesante", "pesante-tasso", "pesante-pavimento");
        if (m.count("libro"))
            std::printf("per-client %.4f ms cpu (%.4f wall) over %d clients\n", m.at("libro").cpu / libro().clienti,
                        m.at("libro").muro / libro().clienti, libro().clienti);
    });
}
