// A daily coupon schedule over thirty years (some 11,000 coupons): written
// from scratch, and copied into the display table, against the bare
// statements on the same files.
#include <benchmark/benchmark.h>

#include "BenchDb.h"
#include "mandates/Cedole.h"
#include "platform/util/DayNumber.h"

using namespace vestra;

namespace {

// All three benchmarks work on this one mandate, so the display benchmark can use the coupons left
// by the generation.
const QString kMandato = QStringLiteral("BENCH00001");

void libro()
{
    static const bool pronto = [] {
        book::Dimensioni d = book::Dimensioni::soloProdotti(10);
        book::Riepilogo r;
        bench::apriLibro(d, &r);
        return true;
    }();
    (void)pronto;
}

DatiCedole giornaliere()
{
    // Both ends included, these thirty years hold 30 x 365 days plus 8 leap days, 10,958 in all.
    return {1, 1, QDate(2000, 1, 1), QDate(2029, 12, 31), 1.25, 12.5, 0};
}

void BM_GeneraCedoleGiornaliere(benchmark::State& state)
{
    libro();
    bench::misura(state, "genera cedole", [&] {
        const Esito e = GeneraCedole(kMandato, 0, giornaliere());
        if (!e.ok)
            state.SkipWithError(qPrintable(e.testo()));
    });
    // Counted after ten passes over the same mandate: a figure near one schedule shows that each
    // pass replaced the rows instead of adding to them.
    state.counters["cedole"] = ContaCedole(kMandato);
}
BENCHMARK(BM_GeneraCedoleGiornaliere)->Unit(benchmark::kMillisecond)->Iterations(10)->UseManualTime();

// The floor of the generation: the same delete and inserts by raw SQLite in
// one transaction.
void BM_GeneraCedolePavimento(benchmark::State& state)
{
    libro();
    // The dates are worked out before the timing, so the floor measures the statements alone.
    const QVector<RigaCedola> righe = CalcolaCedole(giornaliere(), 0);
    const QByteArray codice = kMandato.toUtf8();
    bench::Grezza canc("DELETE FROM Cedole WHERE CeMandato = ? AND CeData >= ?");
    // The amounts are fixed in the text: 0.16 is 12.5 percent of 1.25 (0.15625) rounded to two
    // decimals. If giornaliere() changes, these must follow.
    bench::Grezza ins("INSERT INTO Cedole (CeMandato, CeData, CeImporto, CeSpese, CeCommissioni, CeStato,"
                      " CeMovPlus, CeMovPrel) VALUES (?, ?, 1.25, 0.16, 0, 1, 0, 0)");
    bench::misura(state, "pavimento genera", [&] {
        bench::Grezza::esegui("BEGIN IMMEDIATE");
        // The delete clears the previous pass, from day 0 on like the generation, and must come
        // before the inserts or it would remove the new rows.
        canc.reset();
        canc.testo(0, codice);
        canc.intero(1, 0);
        canc.riga();
        for (const RigaCedola& r : righe) {
            ins.reset();
            ins.testo(0, codice);
            ins.intero(1, r.data);
            ins.riga();
        }
        bench::Grezza::esegui("COMMIT");
    });
}
BENCHMARK(BM_GeneraCedolePavimento)->Unit(benchmark::kMillisecond)->Iterations(10)->UseManualTime();

void BM_CaricaCedoleVideo(benchmark::State& state)
{
    libro();
    // Needed when this benchmark is run alone by a filter and no generation has come before it.
    if (ContaCedole(kMandato) == 0)
        (void)GeneraCedole(kMandato, 0, giornaliere());
    // A day about half-way through the schedule, so there are coupons on both sides of it.
    const int oggi = static_cast<int>(dayNumber(QDate(2015, 6, 30)));
    bench::misura(state, "carica video", [&] {
        const Esito e = CaricaCedoleVideo(kMandato, oggi);
        if (!e.ok)
            state.SkipWithError(qPrintable(e.testo()));
    });
}
BENCHMARK(BM_CaricaCedoleVideo)->Unit(benchmark::kMillisecond)->Iterations(10)->UseManualTime();

} // namespace

int main(int argc, char** argv)
{
    return bench::principale(argc, argv, [] {
        bench::stampaRapporto("genera cedole", "genera cedole", "pavimento genera");
        // Lists every measured name, which also covers "carica video", the one without a floor to
        // compare with.
        for (const auto& [nome, m] : bench::migliori())
            std::printf("%-24s best %9.3f ms cpu (%9.3f wall)\n", nome.c_str(), m.cpu, m.muro);
    });
}
