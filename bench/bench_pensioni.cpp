// The pension screen's three steps (period, copy with opening rows into
// MovPensione, fund valuation into MovimentiFinti) for every client holding
// a pension-fund mandate (class "8") of a generated book with the pension
// causals (opening balances, subsequent and additional deposits), over the
// last five years, against the client valuation of the same clients and
// period in one pass.
//
// Two lower bounds of the copy alone, in raw SQLite against the same
// floor: the copy's own statement (emptying, INSERT ... SELECT of the
// client's period rows, one transaction per client) into MovPensione with
// its two indexes, and the same rows into a table without any index. They
// show how much of the distance to the floor the copy table itself takes.
//
// VESTRA_BENCH_CLIENTI sets the number of clients (mandates and movements
// follow in proportion).
#include <benchmark/benchmark.h>

#include <vector>

#include "BenchDb.h"
#include "core/lookups/Indici.h"
#include "pensions/MovimentiPensione.h"
#include "pensions/ValutazioneFondi.h"
#include "platform/util/DayNumber.h"
#include "services/valuation/Valutazione.h"

using namespace vestra;

namespace {

struct Libro {
    book::Riepilogo r;
    std::vector<int> clienti;   // those with a pension-fund mandate
};

const Libro& libro()
{
    static Libro l = [] {
        book::Dimensioni d;
        const int clienti = qEnvironmentVariableIntValue("VESTRA_BENCH_CLIENTI");
        if (clienti > 0) {
            d.mandati = d.mandati / d.clienti * clienti;
            d.movimenti = d.movimenti / d.clienti * clienti;
            d.clienti = clienti;
        }
        d.quotaSettimanali = 0;
        d.causaliFondi = true;
        Libro x;
        bench::apriLibro(d, &x.r);
        bench::Grezza q("SELECT DISTINCT CoCliente FROM Cointestatari INNER JOIN Mandati ON ManMandato = CoMandato"
                        " INNER JOIN TabProdotti ON Codice = ManProdotto WHERE BuoniCattivi = '8' ORDER BY CoCliente");
        while (q.riga())
            x.clienti.push_back(int(q.intero64(0)));
        std::fprintf(stderr, "%zu clients with a pension fund\n", x.clienti.size());
        return x;
    }();
    return l;
}

int fine() { return libro().r.ultimoGiorno; }
int inizio() { return fine() - 5 * 365; }

// CPU seconds of the copy (with the opening rows) and of the valuation,
// over the best iteration's run as over any other: what each step costs.
double gCopia = 0, gValutazione = 0;

double pensioni(benchmark::State& state)
{
    gCopia = gValutazione = 0;
    double somma = 0;
    CacheIndici cache;
    for (int c : libro().clienti) {
        DataInCampi da = CampiDaData(dateFromDayNumber(inizio()));
        DataInCampi a = CampiDaData(dateFromDayNumber(fine()));
        const PeriodoPensione p = LeggiPeriodo(da, a, fine());
        OpzioniMovimentiPensione m;
        m.cliente = c;
        m.dataInizio = p.dataInizio;
        m.dataFine = p.dataFine;
        const double c0 = bench::cpuSecondi();
        const EsitoMovimentiPensione e = CopiaMovimentiPensione(m);
        const double c1 = bench::cpuSecondi();
        gCopia += c1 - c0;
        if (!e.ok)
            state.SkipWithError(qPrintable(e.messaggio));
        OpzioniFondi o;
        o.cliente = c;
        o.dataFine = p.dataFine;
        o.dataPrima = p.dataPrima;
        const RisultatoFondi r = CalcolaSituazioneFondi(o, &cache);
        gValutazione += bench::cpuSecondi() - c1;
        if (!r.avvisi.empty() && !r.riuscita)
            state.SkipWithError(qPrintable(r.avvisi.back().testo));
        somma += r.totaleSaldo;
    }
    return somma;
}

double valutazione(benchmark::State& state)
{
    double somma = 0;
    PassataValutazione passata;
    passata.apriTransazione();
    for (int c : libro().clienti) {
        OpzioniValutazione o;
        o.cliente = c;
        o.netto = true;
        const EsitoValutazione e = valutaCliente(inizio(), fine(), o, &passata);
        if (!e.ok)
            state.SkipWithError(qPrintable(e.errore));
        somma += e.totali.valore;
    }
    passata.chiudiTransazione();
    return somma;
}

// The copy of every client's period rows in raw SQLite, as the program's
// copy does it, into the table given.
void copiaGrezza(const char* tabella)
{
    const QByteArray svuota = QByteArray("DELETE FROM ") + tabella;
    const QByteArray copia = QByteArray("INSERT INTO ") + tabella +
        " SELECT Movimenti.* FROM Movimenti WHERE Movimenti.MovData BETWEEN ? AND ?"
        " AND Movimenti.MovMandato IN (SELECT Mandati.ManMandato FROM Mandati WHERE Mandati.ManMandato IN"
        " (SELECT CoMandato FROM Cointestatari WHERE CoCliente = ?))";
    bench::Grezza d(svuota.constData());
    bench::Grezza q(copia.constData());
    for (int c : libro().clienti) {
        bench::Grezza::esegui("BEGIN");
        while (d.riga()) {
        }
        d.reset();
        q.intero(0, inizio());
        q.intero(1, fine());
        q.intero(2, c);
        while (q.riga()) {
        }
        q.reset();
        bench::Grezza::esegui("COMMIT");
    }
}

void BM_PensioniControValutazione(benchmark::State& state)
{
    double somma = 0;
    (void)libro();   // the book is opened before the raw statements use its connection
    bench::Grezza::esegui("CREATE TABLE IF NOT EXISTS lavoro.CopiaSenzaIndici AS SELECT * FROM lavoro.MovPensione WHERE 0");
    bench::misuraInsieme(state, {{"pensioni", [&] { somma += pensioni(state); }},
                                 {"valutazione", [&] { somma += valutazione(state); }},
                                 {"copia-grezza", [] { copiaGrezza("lavoro.MovPensione"); }},
                                 {"copia-senza-indici", [] { copiaGrezza("lavoro.CopiaSenzaIndici"); }}});
    bench::Grezza::esegui("DROP TABLE lavoro.CopiaSenzaIndici");
    benchmark::DoNotOptimize(somma);
    state.SetItemsProcessed(state.iterations() * int(libro().clienti.size()));
}
BENCHMARK(BM_PensioniControValutazione)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

} // namespace

int main(int argc, char** argv)
{
    return bench::principale(argc, argv, [] {
        bench::stampaRapporto("pensioni/valutazione", "pensioni", "valutazione");
        // Not the program: the raw copy alone against the same floor.
        bench::stampaRapporto("copia-grezza/valutazione", "copia-grezza", "valutazione");
        bench::stampaRapporto("copia-senza-indici/valutazione", "copia-senza-indici", "valutazione");
        const auto& m = bench::migliori();
        std::printf("last run: copy %.1f ms cpu, valuation %.1f ms cpu\n", gCopia * 1000, gValutazione * 1000);
        if (m.count("pensioni") && !libro().clienti.empty())
            std::printf("per-client %.4f ms cpu (%.4f wall) over %zu clients\n",
                        m.at("pensioni").cpu / double(libro().clienti.size()),
                        m.at("pensioni").muro / double(libro().clienti.size()), libro().clienti.size());
    });
}
