// Indexed look-ups of the data layer: Seek on the unit-value table runs per
// mandate of every valuation, so it must stay a few microseconds on a
// table of millions of rows (2,000 products x 2,500 days = 5M rows).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include "platform/db/Database.h"
#include "platform/db/Recordset.h"

using namespace vestra;

namespace {


struct UnitValues {
    QTemporaryDir dir;
    Database db{QStringLiteral("bench-db")};
    int products = 0;
    int days = 0;

    UnitValues(int p, int d) : products(p), days(d)
    {
        Database::Options o;
        o.createIfMissing = true;
        o.cacheSizeKiB = Database::kCacheUnitValuesKiB;   // as the program attaches the file
        db.open(dir.filePath("IndiciDV.mdb"), Database::kSchemaUnitValues, o);
        db.exec("PRAGMA synchronous=OFF");
        db.begin();
        db.exec("WITH RECURSIVE p(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM p WHERE n < ?), "
                "d(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM d WHERE n < ?) "
                "INSERT INTO Indici (IndProdotto, IndData, IndValore, IndValoreMon, IndMoneta) "
                "SELECT printf('P%05d', p.n), 40000 + d.n * 2, 10 + d.n * 0.001, 10, 'EUR' FROM p, d",
                {p, d});
        db.commit();
    }
};

UnitValues& book()
{
    static int argc = 1;
    static char name[] = "bench_db";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    static UnitValues u(2000, 2500);
    return u;
}

} // namespace

// "<=" on (product, day): the latest value at or before a day.
static void BM_SeekUnitValueAtDate(benchmark::State& state)
{
    UnitValues& u = book();
    Recordset rs(u.db, "Indici");
    rs.setIndex("primaria");
    auto* rng = QRandomGenerator::global();
    for (auto _ : state) {
        const QString prod = QString::asprintf("P%05d", int(rng->bounded(u.products)) + 1);
        const double day = 40000 + rng->bounded(u.days * 2) + 1;
        benchmark::DoNotOptimize(rs.seek("<=", {prod, day}));
        benchmark::DoNotOptimize(rs.number("IndValore"));
    }
}
BENCHMARK(BM_SeekUnitValueAtDate);

// "=" on the full key.
static void BM_SeekUnitValueExact(benchmark::State& state)
{
    UnitValues& u = book();
    Recordset rs(u.db, "Indici");
    rs.setIndex("primaria");
    auto* rng = QRandomGenerator::global();
    for (auto _ : state) {
        const QString prod = QString::asprintf("P%05d", int(rng->bounded(u.products)) + 1);
        const double day = 40000 + 2 * (int(rng->bounded(u.days)) + 1);
        benchmark::DoNotOptimize(rs.seek("=", {prod, day}));
    }
}
BENCHMARK(BM_SeekUnitValueExact);
