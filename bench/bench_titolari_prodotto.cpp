// The holders of the most held product of a default book with 20 products:
// WMovXprod rebuilt (mandates x holders) with every mandate's balances.
// Floor: one raw grouped scan of that product's movements.
#include <benchmark/benchmark.h>

#include "BenchDb.h"
#include "movements/TitolariProdotto.h"
#include "platform/db/Database.h"

using namespace vestra;

namespace {

// Builds the book on the first call and keeps it in a function-local static, so later calls return
// the same summary without generating it again.
const book::Riepilogo& libro()
{
    static book::Riepilogo r = [] {
        book::Dimensioni d;
        d.prodotti = 20;
        book::Riepilogo x;
        bench::apriLibro(d, &x);
        return x;
    }();
    return r;
}

void BM_TitolariProdotto(benchmark::State& state)
{
    const book::Riepilogo& r = libro();
    OpzioniTitolari o;
    // Ranks products by their number of movement rows, not of mandates. It runs before the
    // measured steps, so its cost stays out of both timings.
    o.prodotto = db().scalar(QStringLiteral(
                                 "SELECT Mandati.ManProdotto FROM Movimenti INNER JOIN Mandati"
                                 " ON Movimenti.MovMandato = Mandati.ManMandato GROUP BY Mandati.ManProdotto"
                                 " ORDER BY COUNT(*) DESC LIMIT 1"))
                     .toString();
    o.dataFine = r.ultimoGiorno;
    o.dataInizio = r.ultimoGiorno - 365;
    o.indici = OpzioniIndici::daGlobali();
    // Yields one row per mandate: column 1 is the signed quota balance, column 2 the plain sum of
    // amounts. Quotas of 10 under '+' and 4 under '-' give 6; any other sign adds 0. Only the end
    // day bounds the scan, because a balance needs the earlier movements too.
    bench::Grezza grezza(
        "SELECT Movimenti.MovMandato, SUM(CASE TabCausali.Segno WHEN '+' THEN Movimenti.MovQuote"
        " WHEN '-' THEN -Movimenti.MovQuote ELSE 0 END), SUM(Movimenti.MovImporto)"
        " FROM (Movimenti INNER JOIN Mandati ON Movimenti.MovMandato = Mandati.ManMandato)"
        " INNER JOIN TabCausali ON TabCausali.Codice = Movimenti.MovCausale"
        " WHERE Mandati.ManProdotto = ? AND Movimenti.MovData <= ? GROUP BY Movimenti.MovMandato");
    const QByteArray codice = o.prodotto.toUtf8();
    int righe = 0;
    bench::misuraInsieme(state, {
        {"movxprod", [&] {
             // A failed load ends the process, so no time is reported for an incomplete table.
             if (!CaricaTitolari(o).ok)
                 std::exit(1);
             righe = db().scalar(QStringLiteral("SELECT COUNT(*) FROM WMovXprod")).toInt();
             benchmark::DoNotOptimize(righe);
         }},
        {"movxprod-floor", [&] {
             grezza.testo(0, codice);
             grezza.intero(1, o.dataFine);
             double somma = 0;
             while (grezza.riga())
                 somma += grezza.reale(1) + grezza.reale(2);
             // The statement is shared by all iterations and must be reset before the next one
             // binds and steps it again.
             grezza.reset();
             benchmark::DoNotOptimize(somma);
         }},
    });
    state.counters["titolari"] = righe;
}
BENCHMARK(BM_TitolariProdotto)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(0.5);

} // namespace

int main(int argc, char** argv)
{
    // The last two names must match the labels given to misuraInsieme.
    return bench::principale(argc, argv, [] { bench::stampaRapporto("movxprod", "movxprod", "movxprod-floor"); });
}
