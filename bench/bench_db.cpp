// Indexed look-ups of the data layer: Seek on the unit-value table runs per
// mandate of every valuation, so it must stay a few microseconds on a
// table of millions of rows (2,000 products x 2,500 days = 5M rows).
#include <benchmark/benchmark.h>

#include <QRandomGenerator>
#include <QTemporaryDir>

#include "RimozioneSegnali.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "services/ui/ListaCli.h"

#include <QSqlQuery>

using namespace vestra;

namespace {


struct UnitValues {
    QTemporaryDir dir;
    Database db{QStringLiteral("bench-db")};
    int products = 0;
    int days = 0;

    UnitValues(int p, int d) : products(p), days(d)
    {
        bench::rimuoviAncheAlSegnale(dir.path());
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

namespace {

// 50,000 clients for the client list's name search; a few hundred names
// carry accented capitals, as names typed by the operators do.
struct ClientBook {
    QTemporaryDir dir;
    Database db{QStringLiteral("bench-clients")};

    ClientBook()
    {
        bench::rimuoviAncheAlSegnale(dir.path());
        Database::Options o;
        o.createIfMissing = true;
        db.open(dir.filePath("DatiDV.mdb"), Database::kSchemaMain, o);
        db.exec("PRAGMA synchronous=OFF");
        db.begin();
        db.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 50000) "
                "INSERT INTO Clienti (CliCodice, CliRagsoc, CliIndirizzo, CliLocalita, CliCategoria) "
                "SELECT i, CASE WHEN i % 173 = 0 THEN 'CITTÀ ÈLITE ' ELSE "
                "substr('ROSSI    BIANCHI  VERDI    FERRARI  ESPOSITOROMANO   COLOMBO  RICCI    MARINO   GRECO    ', "
                "(i % 10) * 9 + 1, 9) END || printf(' %05d', i), 'VIA ROMA 1', 'MILANO', 'A' FROM n");
        db.commit();
    }
};

ClientBook& clients()
{
    static ClientBook c;
    return c;
}

} // namespace

// The client list's search as the window runs it: a name prefix, sorted by
// name, every row read (about 5,000 of the 50,000 for "rossi").
static void BM_ClientNameSearch(benchmark::State& state, const char* typed)
{
    ClientBook& c = clients();
    const RicercaNomi r = sqlRicercaNomi(QString::fromUtf8(typed), true, 1, 1);
    int rows = 0;
    for (auto _ : state) {
        QSqlQuery q = c.db.query(r.sql, r.binds);
        rows = 0;
        while (q.next())
            ++rows;
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = rows;
}
BENCHMARK_CAPTURE(BM_ClientNameSearch, rossi, "rossi");
BENCHMARK_CAPTURE(BM_ClientNameSearch, rossi_00042, "rossi 00042");
BENCHMARK_CAPTURE(BM_ClientNameSearch, citta, "città");
