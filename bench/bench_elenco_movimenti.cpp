// The movement list of one mandate holding 5,000 movements in the client's
// work copy: the fill in date order and a re-sort by amount (the query, the
// running figures and the totals), against a raw pass of the same join.
// Target: each fill under 50 ms.
#include <benchmark/benchmark.h>

#include "BenchDb.h"
#include "core/Sessione.h"
#include "core/ui/MovimentiAvvisi.h"
#include "movements/ElencoMovimentiMandato.h"

using namespace vestra;

namespace {

// Shared by every measurement in the run: the book's summary, the mandate to list and its row
// count in the work copy, taken before the list's joins.
struct Libro {
    book::Riepilogo riepilogo;
    QString mandato;
    int righe = 0;
};

const Libro& libro()
{
    // Built on the first call and kept for the whole process, so the book is opened and the copy
    // made once, however often the benchmark function is entered.
    static Libro l = [] {
        Libro x;
        bench::apriLibro(bench::dimensioniPiccolo(1, 5000), &x.riepilogo);
        // The copy call takes neither a table nor a client, so both go into the session before it.
        sessione().gsTabMovLavoro = QStringLiteral("MovCliente");
        sessione().glCliCodice = 1;
        const Esito e = CopiaMovimentiCliente(true, false, 2, x.riepilogo.ultimoGiorno);
        if (!e.ok) {
            std::fprintf(stderr, "copy failed: %s\n", qPrintable(e.testo()));
            std::exit(1);
        }
        // Takes the mandate with the most rows in the copy, the heaviest list this client can
        // give.
        QSqlQuery q = db().query(QStringLiteral(
            "SELECT MovMandato, COUNT(*) AS n FROM MovCliente GROUP BY MovMandato ORDER BY n DESC LIMIT 1"));
        // With GROUP BY an empty table gives no row at all, not a zero count, so this catches an
        // empty copy.
        if (!q.next()) {
            std::fprintf(stderr, "no movements copied\n");
            std::exit(1);
        }
        x.mandato = q.value(0).toString();
        x.righe = q.value(1).toInt();
        return x;
    }();
    return l;
}

RichiestaEleMov richiesta(int colonna, int verso)
{
    const Libro& l = libro();
    RichiestaEleMov r;
    r.mandato = l.mandato;
    r.tabella = QStringLiteral("MovCliente");
    r.dataValutazione = l.riepilogo.ultimoGiorno;
    r.colonnaOrdine = colonna;
    r.verso = verso;
    return r;
}

void BM_ElencoMovimenti(benchmark::State& state)
{
    const Libro& l = libro();
    // Book, requests and UTF-8 key are all prepared here, outside the lambdas that are measured.
    const RichiestaEleMov perData = richiesta(EmData, 1);
    const RichiestaEleMov perImporto = richiesta(EmImporto, 2);
    const QByteArray mandato = l.mandato.toUtf8();
    // The inner joins drop a movement whose causal, mandate or product is missing, so fewer rows
    // than the copy holds can come back.
    bench::Grezza grezza(
        "SELECT DISTINCT MovCliente.MovCodice, MovCliente.MovTipo, MovCliente.MovData, MovCliente.MovImporto, "
        "MovCliente.MovSpese, MovCliente.MovCommissioni, MovCliente.MovQuote, MovCliente.MovIndice, "
        "MovCliente.MovIndiceMon, MovCliente.MovIndiceCmb, MovCliente.MovImportoMon, MovCliente.MovPerc1, "
        "MovCliente.MovPerc2, TabProdotti.Descrizione, TabProdotti.Moneta, TabCausali.Descrizione, TabCausali.Tipo, "
        "TabCausali.Azione, TabCausali.Segno"
        " FROM ((TabCausali INNER JOIN MovCliente ON TabCausali.Codice = MovCliente.MovCausale)"
        " INNER JOIN Mandati ON MovCliente.MovMandato = Mandati.ManMandato)"
        " INNER JOIN TabProdotti ON Mandati.ManProdotto = TabProdotti.Codice"
        " WHERE MovMandato = ? ORDER BY MovData, MovCodice");
    int letti = 0;
    double somma = 0;
    bench::misuraInsieme(state, {
        {"elemovcl-fill", [&] {
             const EsitoEleMov e = CaricaMovimenti(perData);
             letti = int(e.righe.size());
             benchmark::DoNotOptimize(e.costoMedio);
         }},
        {"elemovcl-sort", [&] {
             const EsitoEleMov e = CaricaMovimenti(perImporto);
             benchmark::DoNotOptimize(e.costoMedio);
         }},
        {"elemovcl-floor", [&] {
             // Parameters and columns both count from 0: 3 is MovImporto, 6 MovQuote, 1 MovTipo,
             // 15 the causal's description and 18 its Segno.
             grezza.testo(0, mandato);
             somma = 0;
             while (grezza.riga())
                 somma += grezza.reale(3) + grezza.reale(6) + grezza.byte(1) + grezza.byte(15) + grezza.byte(18);
             grezza.reset();
             benchmark::DoNotOptimize(somma);
         }},
    });
    // Rows returned by the date-order fill, to set beside "copia", the mandate's count in the
    // copy.
    state.counters["righe"] = letti;
    state.counters["copia"] = l.righe;
}
BENCHMARK(BM_ElencoMovimenti)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(0.5);

} // namespace

int main(int argc, char** argv)
{
    return bench::principale(argc, argv, [] {
        const auto& m = bench::migliori();
        // These keys must match the names given to misuraInsieme; one with no result is skipped.
        for (const char* k : {"elemovcl-fill", "elemovcl-sort"}) {
            const auto it = m.find(k);
            if (it != m.end())
                std::printf("%-22s %9.3f ms cpu (target 50 ms)\n", k, it->second.cpu);
        }
        bench::stampaRapporto("elemovcl-fill", "elemovcl-fill", "elemovcl-floor");
        // The amount sort is also compared with the floor in date order.
        bench::stampaRapporto("elemovcl-sort", "elemovcl-sort", "elemovcl-floor");
    });
}
