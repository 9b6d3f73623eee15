// A product deleted with everything that hangs on it: a book of 20 products
// where one holds 500 mandates (about 50,000 movements), deleted by the
// editor's cascade in one transaction, against the same statements run
// bare by raw SQLite. The rows are put back between passes, outside the
// timing.
#include <benchmark/benchmark.h>

#include "BenchDb.h"
#include "mandates/products/EditorProdotto.h"
#include "platform/db/Transaction.h"

using namespace vestra;

namespace {

// The tables that ripristina refills, in this order. Each name needs a temporary copy called "s"
// plus the name, made in prodotto(): a table added here without its copy makes the restore fail.
const char* const kTabelle[] = {"Movimenti", "Cointestatari", "MandatiPac", "Cedole", "Mandati", "TabMultiPartner",
                                "TabProdotti"};

// Builds the book once, loads one product with mandates, saves its rows in temporary tables and
// returns its code. Later calls just return the code.
const QString& prodotto()
{
    static const QString codice = [] {
        book::Dimensioni d;
        d.clienti = 300;
        d.mandati = 2000;
        d.movimenti = 200000;
        d.prodotti = 20;
        d.cifreProdotto = 3;
        d.dateIndici = 200;
        d.monete = 3;
        d.giorniCambi = 400;
        book::Riepilogo r;
        bench::apriLibro(d, &r);
        Database& b = db();
        // 2000 mandates over 20 products make about 100 each, so the largest product normally
        // still has to grow.
        const QString c = b.scalar(QStringLiteral("SELECT ManProdotto FROM Mandati GROUP BY ManProdotto"
                                                  " ORDER BY COUNT(*) DESC LIMIT 1")).toString();
        // The product with the most mandates is brought to 500 of them.
        const int ha = b.scalar(QStringLiteral("SELECT COUNT(*) FROM Mandati WHERE ManProdotto = ?"), {c}).toInt();
        // With 120 mandates already there, LIMIT is 380 and that many are moved over from other
        // products. The max matters: SQLite reads a negative LIMIT as no limit, so a product with
        // more than 500 would otherwise take every mandate in the book.
        b.exec(QStringLiteral("UPDATE Mandati SET ManProdotto = ? WHERE ManMandato IN (SELECT ManMandato FROM"
                              " Mandati WHERE ManProdotto <> ? ORDER BY ManMandato LIMIT ?)"),
               {c, c, std::max(0, 500 - ha)});
        // Up to five partner rows, so that the delete on TabMultiPartner has something to remove.
        b.exec(QStringLiteral("INSERT INTO TabMultiPartner (MpProdotto, MpCategoria, MpPercentuale)"
                              " SELECT ?, Codice, 10 FROM TabCategorie LIMIT 5"),
               {c});
        // The copies have to be taken after the update and the insert above, or they would miss
        // the mandates moved to the product and its partner rows.
        const QString mandati = QStringLiteral("(SELECT ManMandato FROM Mandati WHERE ManProdotto = '%1')").arg(c);
        // The copies the rows are put back from.
        b.exec(QStringLiteral("CREATE TEMP TABLE sMovimenti AS SELECT * FROM Movimenti WHERE MovMandato IN ") + mandati);
        b.exec(QStringLiteral("CREATE TEMP TABLE sCointestatari AS SELECT * FROM Cointestatari WHERE CoMandato IN ")
               + mandati);
        b.exec(QStringLiteral("CREATE TEMP TABLE sMandatiPac AS SELECT * FROM MandatiPac WHERE PacMandato IN ") + mandati);
        b.exec(QStringLiteral("CREATE TEMP TABLE sCedole AS SELECT * FROM Cedole WHERE CeMandato IN ") + mandati);
        b.exec(QStringLiteral("CREATE TEMP TABLE sMandati AS SELECT * FROM Mandati WHERE ManProdotto = ?"), {c});
        b.exec(QStringLiteral("CREATE TEMP TABLE sTabMultiPartner AS SELECT * FROM TabMultiPartner WHERE MpProdotto = ?"),
               {c});
        b.exec(QStringLiteral("CREATE TEMP TABLE sTabProdotti AS SELECT * FROM TabProdotti WHERE Codice = ?"), {c});
        std::fprintf(stderr, "product %s: %d mandates, %d movements\n", qPrintable(c),
                     b.scalar(QStringLiteral("SELECT COUNT(*) FROM sMandati")).toInt(),
                     b.scalar(QStringLiteral("SELECT COUNT(*) FROM sMovimenti")).toInt());
        return c;
    }();
    return codice;
}

// The row in TabProdotti stands for the whole set: if it is there, nothing is put back. This works
// because a pass deletes everything in one transaction. Before the first pass the rows are still
// in place, and inserting them again would duplicate them.
void ripristina()
{
    // Only once a pass has deleted them.
    if (db().scalar(QStringLiteral("SELECT COUNT(*) FROM TabProdotti WHERE Codice = ?"), {prodotto()}).toInt() > 0)
        return;
    Transaction t;
    // arg fills both places with the same name, for example main.Movimenti from temp.sMovimenti.
    // SELECT * fits because the copies were created with the same columns in the same order.
    for (const char* tab : kTabelle)
        db().exec(QStringLiteral("INSERT INTO main.%1 SELECT * FROM temp.s%1").arg(QLatin1String(tab)));
    t.commit();
}

// Runs the body once per iteration on a restored book and keeps the best CPU and wall times, in
// milliseconds, under the given name. The report in main finds them by that name.
template <typename F>
void passi(benchmark::State& state, const char* nome, F&& corpo)
{
    bench::Migliore& m = bench::migliori()[nome];
    for (auto _ : state) {
        state.PauseTiming();
        // Runs before both clocks are read, so the restore is in neither the manual time nor the
        // best times.
        ripristina();
        state.ResumeTiming();
        const double c0 = bench::cpuSecondi();
        const auto t0 = std::chrono::steady_clock::now();
        corpo();
        const std::chrono::duration<double> s = std::chrono::steady_clock::now() - t0;
        const double c = bench::cpuSecondi() - c0;
        // The time handed to the library is CPU time in seconds, not wall time; the registration
        // needs UseManualTime for it to be used.
        state.SetIterationTime(c);
        m.cpu = std::min(m.cpu, c * 1000);
        m.muro = std::min(m.muro, s.count() * 1000);
    }
}

void BM_CancellaProdotto(benchmark::State& state)
{
    // Fetched before the loop, so that building the book is not part of the first pass.
    const QString c = prodotto();
    passi(state, "cancella prodotto", [&] {
        const Esito e = CancellaProdotto(c, QStringLiteral("Movimenti"), 0);
        if (!e.ok)
            state.SkipWithError(qPrintable(e.testo()));
    });
}
BENCHMARK(BM_CancellaProdotto)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();

// The floor: the same deletes, bound and stepped by raw SQLite in one
// transaction (without the unit-value step).
void BM_CancellaProdottoPavimento(benchmark::State& state)
{
    const QByteArray c = prodotto().toUtf8();
    // The order matters: the first four deletes find their rows through Mandati, so the mandates
    // must still exist when they run. With Mandati emptied first, the subqueries would return
    // nothing and the child rows would stay.
    static const char* const sql[] = {
        "DELETE FROM Movimenti WHERE MovMandato IN (SELECT ManMandato FROM Mandati WHERE ManProdotto = ?)",
        "DELETE FROM Cointestatari WHERE CoMandato IN (SELECT ManMandato FROM Mandati WHERE ManProdotto = ?)",
        "DELETE FROM MandatiPac WHERE PacMandato IN (SELECT ManMandato FROM Mandati WHERE ManProdotto = ?)",
        "DELETE FROM Cedole WHERE CeMandato IN (SELECT ManMandato FROM Mandati WHERE ManProdotto = ?)",
        "DELETE FROM Mandati WHERE ManProdotto = ?",
        "DELETE FROM TabMultiPartner WHERE MpProdotto = ?",
        "DELETE FROM TabProdotti WHERE Codice = ?",
    };
    // The statements are made once, ahead of the passes, so a pass pays for reset, bind and step
    // alone.
    std::vector<std::unique_ptr<bench::Grezza>> g;
    for (const char* s : sql)
        g.push_back(std::make_unique<bench::Grezza>(s));
    passi(state, "pavimento cancellazione", [&] {
        bench::Grezza::esegui("BEGIN IMMEDIATE");
        for (auto& s : g) {
            // SQLite refuses to bind a statement that has been stepped and not reset, so the reset
            // comes first.
            s->reset();
            s->testo(0, c);
            s->riga();
        }
        bench::Grezza::esegui("COMMIT");
    });
}
BENCHMARK(BM_CancellaProdottoPavimento)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();

} // namespace

int main(int argc, char** argv)
{
    return bench::principale(argc, argv, [] {
        // The second and third names must match those given to passi.
        bench::stampaRapporto("cancella prodotto", "cancella prodotto", "pavimento cancellazione");
    });
}
