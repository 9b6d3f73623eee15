// The code tables: the picker's list of a 10,000-row code table (the first
// 300 rows, as the long-list rule stops there, and the whole table), and
// the check that a causal is used by no movement before it is deleted, on a
// book of a million movements, for a causal nobody uses and for one in use.
// Each against its floor: the same statement run raw on the same connection.
#include <benchmark/benchmark.h>

#include "BenchDb.h"
#include "platform/db/Transaction.h"
#include "tables/Causali.h"
#include "tables/CodiciTabella.h"

using namespace vestra;

namespace {

constexpr int kRigheTabella = 10000;

const TabellaCodici& tabella()
{
    static TabellaCodici t = [] {
        book::Dimensioni d;
        d.clienti = 1000;
        d.mandati = 10000;
        d.movimenti = 1000000;
        d.prodotti = 200;
        d.dateIndici = 50;
        d.monete = 2;
        d.giorniCambi = 50;
        book::Riepilogo r;
        bench::apriLibro(d, &r);
        Database& b = db();
        if (!b.exec(QStringLiteral("CREATE TABLE TabBench (Codice TEXT(10) COLLATE NOCASE NOT NULL DEFAULT '',"
                                   " Descrizione TEXT(40) COLLATE NOCASE)"))
            || !b.exec(QStringLiteral("CREATE UNIQUE INDEX TabBench_primaria ON TabBench (Codice)"))
            || !b.exec(QStringLiteral("CREATE INDEX TabBench_secondaria ON TabBench (Descrizione)"))) {
            std::fprintf(stderr, "%s\n", qPrintable(b.lastError()));
            std::exit(1);
        }
        Transaction tr(b);
        for (int i = 0; i < kRigheTabella; ++i)
            b.exec(QStringLiteral("INSERT INTO TabBench VALUES (?, ?)"),
                   {QStringLiteral("C%1").arg(i, 5, 10, QLatin1Char('0')),
                    QStringLiteral("DESCRIZIONE DEL CODICE %1").arg(kRigheTabella - i)});
        tr.commit();
        TabellaCodici x;
        if (!ApriTabellaCodici(QStringLiteral("TabBench"), x).ok) {
            std::fprintf(stderr, "TabBench does not open\n");
            std::exit(1);
        }
        // The engine must list what the floor lists.
        const ElencoCodici e = ElencoTabellaCodici(x, QString(), OrdineCodici::Descrizione, 0);
        if (!e.ok || e.righe.size() != kRigheTabella) {
            std::fprintf(stderr, "the list has %d rows: %s\n", int(e.righe.size()), qPrintable(e.errore));
            std::exit(1);
        }
        return x;
    }();
    return t;
}

// The raw list: the same range statement, every row read.
int pavimentoElenco(bench::Grezza& q, int limite)
{
    q.testo(0, QByteArray());
    q.testo(1, QByteArrayLiteral("zzz"));
    q.intero(2, limite);
    int n = 0;
    while (q.riga()) {
        benchmark::DoNotOptimize(q.testo(0));
        benchmark::DoNotOptimize(q.testo(1));
        ++n;
    }
    q.reset();
    return n;
}

void BM_ElencoCodici300(benchmark::State& state)
{
    const TabellaCodici& t = tabella();
    bench::Grezza q("SELECT Codice, Descrizione FROM TabBench WHERE Codice BETWEEN ? AND ?"
                    " ORDER BY Codice LIMIT ?");
    int n = 0;
    bench::misuraInsieme(state, {{"elenco300", [&] { n += ElencoTabellaCodici(t, QString(), OrdineCodici::Codice, 300).righe.size(); }},
                                 {"elenco300-pavimento", [&] { n += pavimentoElenco(q, 301); }}});
    benchmark::DoNotOptimize(n);
}
BENCHMARK(BM_ElencoCodici300)->Iterations(20)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_ElencoCodiciTutti(benchmark::State& state)
{
    const TabellaCodici& t = tabella();
    bench::Grezza q("SELECT Codice, Descrizione FROM TabBench WHERE Descrizione BETWEEN ? AND ?"
                    " ORDER BY Descrizione, Codice LIMIT ?");
    int n = 0;
    bench::misuraInsieme(state, {{"elenco", [&] { n += ElencoTabellaCodici(t, QString(), OrdineCodici::Descrizione, 0).righe.size(); }},
                                 {"elenco-pavimento", [&] { n += pavimentoElenco(q, -1); }}});
    benchmark::DoNotOptimize(n);
}
BENCHMARK(BM_ElencoCodiciTutti)->Iterations(10)->Unit(benchmark::kMillisecond)->UseManualTime();

// The check that a causal is used, on a causal nobody uses (both movement
// tables are read to the end), on a numbered one nobody uses (the book's
// "001": movements naming "1" or "0001" would use it) and on one the
// book's movements use. The floor asks each table for one row of the code
// as stored.
void causaleUsata(benchmark::State& state, const char* codice, bool inUso, const char* motore, const char* pavimento)
{
    (void)tabella();
    bench::Grezza m("SELECT 1 FROM Movimenti WHERE MovCausale = ? LIMIT 1");
    bench::Grezza cv("SELECT 1 FROM Movimenti_CV WHERE MovCausale = ? LIMIT 1");
    const QByteArray c(codice);
    bool usata = false, trovata = false;
    bench::misuraInsieme(state, {{motore, [&] { usata = CausaleUsata(QString::fromLatin1(c)); }},
                                 {pavimento, [&] {
                                      trovata = false;
                                      for (bench::Grezza* q : {&m, &cv}) {
                                          q->testo(0, c);
                                          trovata = trovata || q->riga();
                                          q->reset();
                                      }
                                  }}});
    // Both must give the same answer, the one the code was picked for.
    if (usata != inUso || trovata != inUso) {
        std::fprintf(stderr, "causal %s: engine %d, floor %d\n", codice, int(usata), int(trovata));
        std::exit(1);
    }
}

void BM_CausaleNonUsata(benchmark::State& state)
{
    causaleUsata(state, "ZZZ", false, "usata", "usata-pavimento");
}
BENCHMARK(BM_CausaleNonUsata)->Iterations(6)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_CausaleNumerataNonUsata(benchmark::State& state)
{
    causaleUsata(state, "001", false, "usata-num", "usata-num-pavimento");
}
BENCHMARK(BM_CausaleNumerataNonUsata)->Iterations(6)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_CausaleUsata(benchmark::State& state)
{
    causaleUsata(state, "VER", true, "usata-si", "usata-si-pavimento");
}
BENCHMARK(BM_CausaleUsata)->Iterations(6)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace

int main(int argc, char** argv)
{
    return bench::principale(argc, argv, [] {
        bench::stampaRapporto("code-list-300", "elenco300", "elenco300-pavimento");
        bench::stampaRapporto("code-list-all", "elenco", "elenco-pavimento");
        bench::stampaRapporto("causal-in-use", "usata", "usata-pavimento");
        bench::stampaRapporto("causal-in-use-number", "usata-num", "usata-num-pavimento");
        bench::stampaRapporto("causal-in-use-used", "usata-si", "usata-si-pavimento");
    });
}
