// What the check screen reads after each check: the rows of its three grids
// from the check table, for a client with many mandates (the rows of every
// mandate, of its groups and the total, as the check leaves them, a quarter
// of them marked inside their limits).
#include <benchmark/benchmark.h>

#include "BenchDb.h"
#include "personalisation/VistaControllo.h"

using namespace vestra;

namespace {

constexpr int kMandati = 2000;

void prepara()
{
    static const bool fatto = [] {
        book::Dimensioni d;
        d.clienti = 10;
        d.mandati = 20;
        d.movimenti = 200;
        d.prodotti = 20;
        d.dateIndici = 10;
        d.giorniCambi = 10;
        book::Riepilogo r;
        bench::apriLibro(d, &r);
        Database& b = db();
        b.begin();
        for (int i = 0; i < kMandati; ++i) {
            const QString gruppo = QString(QChar('A' + i % 8));
            b.exec(QStringLiteral("INSERT INTO WWkPersCli (WkMandato, WkGruppo, WkProdotto, WkProdDescr, WkInvEff,"
                                  " WkSaldo, WkDifferenza, WkDiffPerc, WkPercPrfMin, WkPercPrfMax, WkColore, WkSfondo)"
                                  " VALUES (?, ?, ?, 'PRODOTTO', 1000, 1100, 100, 10, -5, 8, ?, 16777215)"),
                   {QStringLiteral("M%1").arg(i, 9, 10, QChar('0')), gruppo, QStringLiteral("P%1").arg(i % 50),
                    i % 4 == 0 ? QStringLiteral("N255") : QStringLiteral("255")});
        }
        for (int g = 0; g < 8; ++g)
            b.exec(QStringLiteral("INSERT INTO WWkPersCli (WkMandato, WkGruppo, WkProdotto, WkColore)"
                                  " VALUES (?, '.', ?, '0')"),
                   {QStringLiteral("   ") + QChar('A' + g), QString(QChar('A' + g))});
        b.exec(QStringLiteral("INSERT INTO WWkPersCli (WkMandato, WkGruppo, WkProdotto, WkColore)"
                              " VALUES ('   z', '.', '.', '0')"));
        return b.commit();
    }();
    if (!fatto) {
        std::fprintf(stderr, "set-up failed: %s\n", qPrintable(db().lastError()));
        std::exit(1);
    }
}

void BM_LeggiRigheControllo(benchmark::State& state)
{
    prepara();
    int righe = 0;
    for (auto _ : state) {
        righe = static_cast<int>(LeggiRigheControllo(VistaRighe::Mandati).size()
                                 + LeggiRigheControllo(VistaRighe::Gruppi).size()
                                 + LeggiRigheControllo(VistaRighe::Totale).size());
    }
    state.counters["righe"] = righe;
}
BENCHMARK(BM_LeggiRigheControllo)->Unit(benchmark::kMillisecond);

} // namespace
