// The average cost per product on the default book, for the product with the
// most movements (of those held in units): one query over every movement of every holder of its
// mandates and one pass that closes each group when its key changes.
// Target: under 30 ms. Floor: a raw pass of the same join.
#include <benchmark/benchmark.h>

#include "BenchDb.h"
#include "movements/CostoMedioProdotto.h"

using namespace vestra;

namespace {

struct Libro {
    QString prodotto;
    int movimenti = 0;
};

const Libro& libro()
{
    static Libro l = [] {
        book::Riepilogo r;
        bench::apriLibro(book::Dimensioni(), &r);
        QSqlQuery q = db().query(QStringLiteral(
            "SELECT ManProdotto, COUNT(*) AS n FROM Movimenti INNER JOIN Mandati ON ManMandato = MovMandato"
            " GROUP BY ManProdotto HAVING SUM(MovQuote) > 0 ORDER BY n DESC LIMIT 1"));
        if (!q.next()) {
            std::fprintf(stderr, "no movements\n");
            std::exit(1);
        }
        Libro x;
        x.prodotto = q.value(0).toString();
        x.movimenti = q.value(1).toInt();
        return x;
    }();
    return l;
}

void BM_CostoMedioProdotto(benchmark::State& state)
{
    const Libro& l = libro();
    RichiestaCostoMedio r;
    r.prodotto = l.prodotto;
    r.indiceAttuale = 10;
    // A band wide enough to list every holder's mandate.
    r.costo = 0.000001;
    r.limite = 1e12;
    const QByteArray prodotto = l.prodotto.toUtf8();
    bench::Grezza grezza(
        "SELECT Movimenti.MovMandato, Movimenti.MovImporto, Movimenti.MovQuote, Movimenti.MovSpese, "
        "Movimenti.MovCommissioni, Clienti.CliRagsoc, Clienti.CliCodice, TabCausali.Tipo, TabCausali.Segno"
        " FROM Movimenti INNER JOIN Mandati ON Mandati.ManMandato = Movimenti.MovMandato"
        " INNER JOIN TabCausali ON TabCausali.Codice = Movimenti.MovCausale"
        " INNER JOIN Cointestatari ON Cointestatari.CoMandato = Mandati.ManMandato"
        " INNER JOIN Clienti ON Clienti.CliCodice = Cointestatari.CoCliente"
        " WHERE Mandati.ManProdotto = ? ORDER BY Clienti.CliRagsoc, Clienti.CliCodice, Movimenti.MovMandato");
    const int righe = int(CalcolaCostoMedio(r).righe.size());
    bench::misuraInsieme(state, {
        {"elecmprodotto", [&] {
             const EsitoCostoMedio e = CalcolaCostoMedio(r);
             benchmark::DoNotOptimize(e.righe.size());
         }},
        {"elecmprodotto-floor", [&] {
             grezza.testo(0, prodotto);
             double somma = 0;
             while (grezza.riga())
                 somma += grezza.reale(1) + grezza.reale(2) + grezza.intero64(6) + grezza.byte(5) + grezza.byte(8);
             grezza.reset();
             benchmark::DoNotOptimize(somma);
         }},
    });
    state.counters["righe"] = righe;
    state.counters["movimenti"] = l.movimenti;
}
BENCHMARK(BM_CostoMedioProdotto)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(0.5);

} // namespace

int main(int argc, char** argv)
{
    return bench::principale(argc, argv, [] {
        const auto& m = bench::migliori();
        const auto it = m.find("elecmprodotto");
        if (it != m.end())
            std::printf("%-22s %9.3f ms cpu (target 30 ms)\n", "elecmprodotto", it->second.cpu);
        bench::stampaRapporto("elecmprodotto", "elecmprodotto", "elecmprodotto-floor");
    });
}
