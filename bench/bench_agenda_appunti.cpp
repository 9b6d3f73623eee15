// The agenda's close-all on the agenda's book (5,000 clients, 50,000
// appointments): 2,000 listed open appointments closed in one transaction,
// against its floor, the same keyed update prepared once and stepped per
// key straight on SQLite. Target: under 200 ms. The rows are opened again
// between iterations, outside the time.
#include <benchmark/benchmark.h>

#include <vector>

#include "BenchDb.h"
#include "agenda/AppuntiAgenda.h"
#include "agenda/Appuntamenti.h"

using namespace vestra;

namespace {

// Serves as the LIMIT of the list query, the smallest list accepted at set-up, and the count that
// both the engine and the floor must report.
constexpr int kElencati = 2000;

// Each side takes its own part of a row: riapri the rowid and the old state, the engine the key,
// the floor the key with the trimmed action.
struct Elencato {
    long long rowid = 0;
    QByteArray stato;
    ChiaveAppuntamento chiave;
    // Kept here as bytes because Grezza binds text without copying it, so the buffer must still
    // exist when the statement is stepped.
    QByteArray azione;
};

std::vector<Elencato>& elencati()
{
    static std::vector<Elencato> e;
    return e;
}

// The benchmark library may call the benchmark function several times; the static initialiser
// builds the book and the list on the first call only.
void apri()
{
    static const bool fatto = [] {
        book::Riepilogo r;
        const book::Dimensioni dim = book::Dimensioni::agenda();
        bench::apriLibro(dim, &r);
        Database& b = db();
        Database::Options o;
        o.createIfMissing = true;
        QString errore;
        // apriLibro attaches the visits file only when visitePerCliente is above zero. The
        // appointments are generated only if this attach succeeds.
        if (!b.attach(Database::kVisits, bench::Cartella::get().filePath(QStringLiteral("VisiteDV.mdb")),
                      Database::kSchemaVisits, o)
            || !book::generaAgenda(b, dim, nullptr, &errore)) {
            std::fprintf(stderr, "agenda set-up failed: %s %s\n", qPrintable(b.lastError()), qPrintable(errore));
            std::exit(1);
        }
        // What the open list shows: live appointments in an open state, oldest first.
        bench::Grezza q("SELECT rowid, ApStato, ApCliente, ApData, ApAzione FROM Appuntamenti"
                        " WHERE ApDelete < 'S' AND ApData >= 1000 AND ApStato IN ('A', 'S') ORDER BY ApData LIMIT ?");
        q.intero(0, kElencati);
        while (q.riga()) {
            Elencato e;
            e.rowid = q.intero64(0);
            e.stato = q.testo(1);
            e.chiave = {int(q.intero64(2)), q.reale(3), QString::fromUtf8(q.testo(4))};
            e.azione = q.testo(4).trimmed();
            elencati().push_back(e);
        }
        if (int(elencati().size()) < kElencati) {
            std::fprintf(stderr, "the book lists only %d open appointments\n", int(elencati().size()));
            std::exit(1);
        }
        return true;
    }();
    (void)fatto;
}

// The listed rows open again, as before the close.
void riapri()
{
    // A single transaction spares a commit for each row.
    bench::Grezza::esegui("BEGIN IMMEDIATE");
    bench::Grezza u("UPDATE Appuntamenti SET ApStato = ? WHERE rowid = ?");
    for (const Elencato& e : elencati()) {
        u.testo(0, e.stato);
        u.intero(1, int(e.rowid));
        u.riga();
        // SQLite refuses new bindings on a statement that has been stepped and not reset, so the
        // reset must come before the next row's values.
        u.reset();
    }
    bench::Grezza::esegui("COMMIT");
}

int pavimento()
{
    bench::Grezza::esegui("BEGIN IMMEDIATE");
    // The inner SELECT narrows each key to one row, the lowest ApDelete first and then the lowest
    // rowid, so a key adds at most 1 to the count.
    bench::Grezza u("UPDATE Appuntamenti SET ApStato = 'C' WHERE rowid = (SELECT rowid FROM Appuntamenti"
                    " WHERE ApCliente = ? AND ApData BETWEEN ? AND ? AND RTRIM(ApAzione) = ?"
                    " ORDER BY ApDelete, rowid LIMIT 1)");
    auto* h = static_cast<sqlite3*>(sqliteHandle(db().sql()));
    int chiuse = 0;
    for (const Elencato& e : elencati()) {
        u.intero(0, e.chiave.cliente);
        // The date is a floating-point value, so it is matched within a tolerance on both sides,
        // ends included.
        u.decimale(1, e.chiave.data - kTolleranzaData);
        u.decimale(2, e.chiave.data + kTolleranzaData);
        u.testo(3, e.azione);
        u.riga();
        u.reset();
        // An update that finds no row adds 0, so a missed key shows up as a total below kElencati.
        chiuse += sqlite3_changes(h);
    }
    bench::Grezza::esegui("COMMIT");
    return chiuse;
}

// Each iteration times the engine and the floor once each, on rows opened
// again before each of them.
void BM_ChiudiTutti(benchmark::State& state)
{
    apri();
    // Built before the loop so that gathering the keys is not timed.
    QVector<ChiaveAppuntamento> chiavi;
    for (const Elencato& e : elencati())
        chiavi.append(e.chiave);
    int chiuse = 0, grezze = 0;
    // Returns CPU seconds, which SetIterationTime expects, but stores the best in milliseconds:
    // 0.15 s of CPU is returned as 0.15 and kept as 150.
    const auto tempo = [](const char* nome, const std::function<void()>& f) {
        bench::Migliore& m = bench::migliori()[nome];
        const double c0 = bench::cpuSecondi();
        const auto t0 = std::chrono::steady_clock::now();
        f();
        const std::chrono::duration<double> s = std::chrono::steady_clock::now() - t0;
        const double c = bench::cpuSecondi() - c0;
        m.cpu = std::min(m.cpu, c * 1000);
        m.muro = std::min(m.muro, s.count() * 1000);
        return c;
    };
    for (auto _ : state) {
        riapri();
        double totale = tempo("agenda-close-all", [&] { chiuse = ChiudiAppuntamenti(chiavi); });
        // The engine has just closed these rows; without this the floor would start from rows
        // already in state 'C'.
        riapri();
        totale += tempo("agenda-close-all-floor", [&] { grezze = pavimento(); });
        state.SetIterationTime(totale);
    }
    state.counters["closed"] = chiuse;
    state.counters["floor_closed"] = grezze;
    // The counts are those of the last iteration. A side that closed fewer rows would have done
    // less work, and its time could not be compared.
    if (chiuse != kElencati || grezze != kElencati) {
        std::fprintf(stderr, "closed %d, floor %d of %d\n", chiuse, grezze, kElencati);
        std::exit(1);
    }
}
BENCHMARK(BM_ChiudiTutti)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace

int main(int argc, char** argv)
{
    return bench::principale(argc, argv, [] {
        const auto& m = bench::migliori();
        // With a filter that skips the benchmark there is no entry; find leaves the map unchanged,
        // where operator[] would add one holding the 1e300 start values.
        if (const auto it = m.find("agenda-close-all"); it != m.end())
            std::printf("%-22s %9.3f ms cpu (%9.3f wall), %d rows (target 200 ms)\n", "agenda-close-all", it->second.cpu,
                        it->second.muro, kElencati);
        bench::stampaRapporto("agenda-close-all", "agenda-close-all", "agenda-close-all-floor");
    });
}
