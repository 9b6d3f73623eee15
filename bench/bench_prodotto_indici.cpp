// A product confirmed with unit values by date: the row, its marker and the
// currency written on every unit value of the product (some 5,000 days),
// against the bare UPDATE of those rows on the same files.
#include <benchmark/benchmark.h>

#include "BenchDb.h"
#include "mandates/products/RecordProdotto.h"
#include "platform/db/Transaction.h"

using namespace vestra;

namespace {

const QString& prodotto()
{
    static const QString codice = [] {
        book::Dimensioni d = book::Dimensioni::soloProdotti(200);
        d.dateIndici = 5000;
        book::Riepilogo r;
        bench::apriLibro(d, &r);
        return db().scalar(QStringLiteral("SELECT IndProdotto FROM Indici GROUP BY IndProdotto "
                                          "ORDER BY COUNT(*) DESC LIMIT 1")).toString();
    }();
    return codice;
}

void BM_ConfermaProdottoIndici(benchmark::State& state)
{
    const auto p = LeggiProdotto(prodotto());
    if (!p) {
        state.SkipWithError("no product");
        return;
    }
    RecProdotto r = *p;
    r.noIndici = kIndiciSi;
    int giro = 0;
    bench::misura(state, "conferma prodotto", [&] {
        r.moneta = (++giro % 2) ? QStringLiteral("USD") : QStringLiteral("CHF");
        const Esito e = ConfermaProdotto(r, QStringLiteral("EUR"));
        if (!e.ok)
            state.SkipWithError(qPrintable(e.testo()));
    });
    state.counters["righe"] = db().scalar(QStringLiteral("SELECT COUNT(*) FROM Indici WHERE IndProdotto = ?"),
                                          {prodotto()}).toDouble();
}
BENCHMARK(BM_ConfermaProdottoIndici)->Unit(benchmark::kMillisecond)->Iterations(20)->UseManualTime();

// The floor: the one UPDATE of the currency, in a transaction, by raw SQLite.
void BM_ConfermaProdottoPavimento(benchmark::State& state)
{
    const QByteArray codice = prodotto().toUtf8();
    bench::Grezza g("UPDATE Indici SET IndMoneta = ? WHERE IndProdotto = ?");
    int giro = 0;
    const QByteArray usd("USD"), chf("CHF");
    bench::misura(state, "pavimento valuta", [&] {
        bench::Grezza::esegui("BEGIN IMMEDIATE");
        g.reset();
        g.testo(0, (++giro % 2) ? usd : chf);
        g.testo(1, codice);
        g.riga();
        bench::Grezza::esegui("COMMIT");
    });
}
BENCHMARK(BM_ConfermaProdottoPavimento)->Unit(benchmark::kMillisecond)->Iterations(20)->UseManualTime();

} // namespace

int main(int argc, char** argv)
{
    return bench::principale(argc, argv, [] {
        bench::stampaRapporto("conferma prodotto", "conferma prodotto", "pavimento valuta");
    });
}
