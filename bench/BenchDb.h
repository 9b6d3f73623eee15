#pragma once
// Shared set-up of the benchmarks (main makes the Qt application object): a
// temporary folder with fresh database files on the program's connection
// (with the program's own page-cache sizes), and a generated book. Built once per
// process; the folder goes when the process ends, also when it is stopped
// by a signal.
//
// Also the floor the engines are measured against: raw SQLite statements on
// the same connection and files (Grezza), and a reporter that keeps each
// benchmark's best iteration so that a benchmark can print, after its
// table, engine time / floor time as "ratio <what> <engine/floor>".
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <ctime>

#include "RimozioneSegnali.h"
#include "book/Book.h"
#include "core/Globals.h"
#include "platform/db/Database.h"

namespace vestra::bench {

// The benchmark's folder. The connection is closed before the folder and
// everything in it (databases, journals) is removed: at the end of main, or
// when the process exits.
class Cartella
{
public:
    static Cartella& get()
    {
        static Cartella c;
        return c;
    }
    QString filePath(const QString& nome) const { return dir_->filePath(nome); }
    void rimuovi()
    {
        if (!dir_)
            return;
        db().close();
        dimenticaAlSegnale(dir_->path());
        dir_.reset();
    }
    ~Cartella() { rimuovi(); }

private:
    // The program's connection is made first, so that it outlives this
    // object at exit.
    // Ctrl-C or a kill removes it too.
    Cartella()
    {
        (void)db();
        dir_ = std::make_unique<QTemporaryDir>();
        rimuoviAncheAlSegnale(dir_->path());
    }
    std::unique_ptr<QTemporaryDir> dir_;
};

inline void chiudiLibro() { Cartella::get().rimuovi(); }

inline void apriLibro(const book::Dimensioni& dim, book::Riepilogo* r)
{
    // The application object is main's.
    if (!QCoreApplication::instance()) {
        std::fprintf(stderr, "no application object\n");
        std::exit(1);
    }
    Cartella& dir = Cartella::get();

    resetGlobals();
    // The program's cache sizes: 64 MB per file, more for the unit values.
    Database::Options o;
    o.createIfMissing = true;
    Database::Options oIndici = o;
    oIndici.cacheSizeKiB = Database::kCacheUnitValuesKiB;
    Database& d = db();
    if (!d.open(dir.filePath("DatiDV.mdb"), Database::kSchemaMain, o)
        || !d.attach(Database::kUnitValues, dir.filePath("IndiciDV.mdb"), Database::kSchemaUnitValues, oIndici)
        || !d.attach(Database::kWork, dir.filePath("WorkDV.mdb"), Database::kSchemaWork, o)) {
        std::fprintf(stderr, "cannot open databases: %s\n", qPrintable(d.lastError()));
        std::exit(1);
    }
    // The visits file, for a book with visits.
    if (dim.visitePerCliente > 0 && !d.attach(Database::kVisits, dir.filePath("VisiteDV.mdb"), Database::kSchemaVisits, o)) {
        std::fprintf(stderr, "cannot open databases: %s\n", qPrintable(d.lastError()));
        std::exit(1);
    }
    // Qt's connection registry comes to life with the first open, after the
    // folder object, so it would be gone when the folder's destructor closes
    // the connection. A handler registered now runs before it goes.
    static const bool chiusuraRegistrata = [] {
        std::atexit([] { Cartella::get().rimuovi(); });
        return true;
    }();
    (void)chiusuraRegistrata;
    QElapsedTimer t;
    t.start();
    QString err;
    if (!book::genera(d, dim, r, &err)) {
        std::fprintf(stderr, "book generation failed: %s\n", qPrintable(err));
        std::exit(1);
    }
    std::fprintf(stderr, "book: %d clients, %d mandates, %lld movements, %lld unit values, %lld rates in %.1f s\n",
                 r->clienti, r->mandati, r->movimenti, r->indici, r->cambi, t.elapsed() / 1000.0);
}

// The book of these sizes, with its summary: call it once, from a static.
inline book::Riepilogo apriLibro(const book::Dimensioni& dim)
{
    book::Riepilogo r;
    apriLibro(dim, &r);
    return r;
}

// Book sizes that several benchmarks share.
// The full-size book of bench_valuation: every product valued daily and a
// heavy client of 60 mandates and 3,000 movements over 20 years.
// VESTRA_BENCH_CLIENTI sets the number of clients (mandates and movements
// follow in proportion).
inline book::Dimensioni dimensioniValutazione()
{
    book::Dimensioni d;
    const int clienti = qEnvironmentVariableIntValue("VESTRA_BENCH_CLIENTI");
    if (clienti > 0) {
        d.mandati = d.mandati / d.clienti * clienti;
        d.movimenti = d.movimenti / d.clienti * clienti;
        d.clienti = clienti;
    }
    d.quotaSettimanali = 0;
    d.mandatiClientePesante = 60;
    d.movimentiClientePesante = 3000;
    d.anniClientePesante = 20;
    return d;
}

// A small book (50 clients, 400 mandates, 20,000 movements, 60 products)
// whose client 1 holds the mandates and movements given, over ten years.
inline book::Dimensioni dimensioniPiccolo(int mandatiPesante, int movimentiPesante)
{
    book::Dimensioni d;
    d.clienti = 50;
    d.mandati = 400;
    d.movimenti = 20000;
    d.prodotti = 60;
    d.dateIndici = 300;
    d.giorniCambi = 400;
    d.monete = 4;
    d.mandatiClientePesante = mandatiPesante;
    d.movimentiClientePesante = movimentiPesante;
    d.anniClientePesante = 10;
    return d;
}

// The unit-value windows' book: 2,000 products with ten years of daily
// values, the fund categories of Tipo "N" (the dated mode lists them).
inline book::Dimensioni dimensioniIndici()
{
    book::Dimensioni d = book::Dimensioni::soloProdotti(2000);
    d.dateIndici = 2500;
    d.quotaSettimanali = 0;
    d.giorniCambi = 400;
    d.fondiTipoN = true;
    return d;
}

// A raw SQLite statement on the program's connection: prepared once, bound,
// stepped and reset by hand, values read straight from the engine.
class Grezza
{
public:
    explicit Grezza(const char* sql)
    {
        h_ = static_cast<sqlite3*>(sqliteHandle(db().sql()));
        if (!h_ || sqlite3_prepare_v3(h_, sql, -1, SQLITE_PREPARE_PERSISTENT, &st_, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "floor statement failed: %s\n%s\n", h_ ? sqlite3_errmsg(h_) : "no connection", sql);
            std::exit(1);
        }
    }
    ~Grezza() { sqlite3_finalize(st_); }
    Grezza(const Grezza&) = delete;
    Grezza& operator=(const Grezza&) = delete;

    void testo(int i, const QByteArray& v) { sqlite3_bind_text(st_, i + 1, v.constData(), int(v.size()), SQLITE_STATIC); }
    void intero(int i, int v) { sqlite3_bind_int(st_, i + 1, v); }
    void decimale(int i, double v) { sqlite3_bind_double(st_, i + 1, v); }
    bool riga()
    {
        const int rc = sqlite3_step(st_);
        if (rc == SQLITE_ROW)
            return true;
        if (rc != SQLITE_DONE) {
            std::fprintf(stderr, "floor step failed: %s\n", sqlite3_errmsg(h_));
            std::exit(1);
        }
        return false;
    }
    void reset() { sqlite3_reset(st_); }
    double reale(int c) const { return sqlite3_column_double(st_, c); }
    long long intero64(int c) const { return sqlite3_column_int64(st_, c); }
    int byte(int c) const
    {
        const unsigned char* t = sqlite3_column_text(st_, c);
        return sqlite3_column_bytes(st_, c) + (t ? t[0] : 0);
    }
    QByteArray testo(int c) const
    {
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st_, c));
        return QByteArray(t ? t : "", sqlite3_column_bytes(st_, c));
    }
    // A raw read transaction around a floor pass.
    static void esegui(const char* sql)
    {
        auto* h = static_cast<sqlite3*>(sqliteHandle(db().sql()));
        if (sqlite3_exec(h, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "%s failed: %s\n", sql, sqlite3_errmsg(h));
            std::exit(1);
        }
    }

private:
    sqlite3* h_ = nullptr;
    sqlite3_stmt* st_ = nullptr;
};

// Best (shortest) iteration of each benchmark, in milliseconds of the
// process's CPU time and of the wall clock: the engine and its floor run in
// the same process on the same files. The ratios use CPU time, which a
// busy machine (other builds, other benchmarks) disturbs far less than the
// wall clock; the data are in memory, so waiting on the disk is not part
// of either.
struct Migliore {
    double cpu = 1e300;
    double muro = 1e300;
};

inline std::map<std::string, Migliore>& migliori()
{
    static std::map<std::string, Migliore> m;
    return m;
}

inline double cpuSecondi()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Times each iteration of a benchmark by hand and keeps the best.
template <typename F>
void misura(benchmark::State& state, const char* nome, F&& corpo)
{
    Migliore& m = migliori()[nome];
    for (auto _ : state) {
        const double c0 = cpuSecondi();
        const auto t0 = std::chrono::steady_clock::now();
        corpo();
        const std::chrono::duration<double> s = std::chrono::steady_clock::now() - t0;
        const double c = cpuSecondi() - c0;
        state.SetIterationTime(c);
        m.cpu = std::min(m.cpu, c * 1000);
        m.muro = std::min(m.muro, s.count() * 1000);
    }
}

// Paired runs: each iteration runs every body once, in an order that turns
// by one each time (so no body always runs first, on colder caches), and
// each body keeps its own best time. The iteration time is the sum.
struct Corpo {
    const char* nome;
    std::function<void()> f;
};

inline void misuraInsieme(benchmark::State& state, const std::vector<Corpo>& corpi)
{
    size_t giro = 0;
    for (auto _ : state) {
        double totale = 0;
        for (size_t k = 0; k < corpi.size(); ++k) {
            const Corpo& c = corpi[(giro + k) % corpi.size()];
            Migliore& m = migliori()[c.nome];
            const double c0 = cpuSecondi();
            const auto t0 = std::chrono::steady_clock::now();
            c.f();
            const std::chrono::duration<double> s = std::chrono::steady_clock::now() - t0;
            const double cpu = cpuSecondi() - c0;
            totale += cpu;
            m.cpu = std::min(m.cpu, cpu * 1000);
            m.muro = std::min(m.muro, s.count() * 1000);
        }
        state.SetIterationTime(totale);
        ++giro;
    }
}

// Prints "<what> engine <ms> floor <ms>" and "ratio <what> <engine/floor>"
// when both were measured.
inline void stampaRapporto(const char* cosa, const char* motore, const char* pavimento)
{
    const auto& m = migliori();
    const auto a = m.find(motore), b = m.find(pavimento);
    if (a == m.end() || b == m.end() || b->second.cpu <= 0)
        return;
    std::printf("%-22s engine %9.3f ms cpu (%9.3f wall)  floor %9.3f ms cpu (%9.3f wall)\n", cosa, a->second.cpu,
                a->second.muro, b->second.cpu, b->second.muro);
    std::printf("ratio %s %.2f\n", cosa, a->second.cpu / b->second.cpu);
}

// The benchmark main: the table, then the ratios, then the folder removed.
// The application object is a local of main (a bench that shows windows
// makes its QApplication before calling this; otherwise it is made here), so
// it goes before the statics and Qt's own exit routines.
template <typename F>
int principale(int argc, char** argv, F&& rapporti)
{
    int argcQt = 1;
    char nomeQt[] = "bench";
    char* argvQt[] = {nomeQt, nullptr};
    std::optional<QCoreApplication> app;
    if (!QCoreApplication::instance())
        app.emplace(argcQt, argvQt);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    std::fflush(stdout);
    std::printf("\n");
    rapporti();
    std::fflush(stdout);
    benchmark::Shutdown();
    chiudiLibro();
    return 0;
}

} // namespace vestra::bench
