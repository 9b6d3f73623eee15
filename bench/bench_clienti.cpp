// The client search on a book of 20,000 clients: "&ESEGUI" without criteria
// (every open client, by code) into the list's model, and a name "contains"
// search, each against its floor: the same statement read raw from SQLite.
#include <benchmark/benchmark.h>

#include "BenchDb.h"
#include "clients/RicercaClienti.h"
#include "clients/ui/ChkCli.h"
#include "core/db/Clienti.h"
#include "platform/util/DayNumber.h"
#include "clients/Localita.h"
#include "clients/StatoClienti.h"
#include "clients/ui/Abbinamenti.h"
#include "clients/ui/GesCli.h"
#include "clients/ui/GesLocalita.h"
#include "core/Sessione.h"
#include "core/ui/ClientiAvvisi.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>

using namespace vestra;

namespace {

// Builds the book of 20,000 clients the first time it is called; the other benchmarks of the run
// share it. The appointments and the towns are added to it later by the benchmarks that need them.
void libro()
{
    static const bool fatto = [] {
        book::Dimensioni d;
        d.clienti = 20000;
        d.mandati = 20000;
        d.movimenti = 20000;
        d.prodotti = 50;
        d.dateIndici = 10;
        d.quotaSettimanali = 0;
        d.monete = 2;
        d.giorniCambi = 10;
        book::Riepilogo x;
        bench::apriLibro(d, &x);
        // Every client open, one in fifty closed.
        if (!db().exec(QStringLiteral("UPDATE Clienti SET CliCategoria = CASE WHEN CliCodice % 50 = 0"
                                      " THEN 'ZZZZZ' ELSE ' ' END"))) {
            // Without the categories the searches would be measured on the wrong set of clients,
            // so the run stops here.
            std::fprintf(stderr, "set-up failed: %s\n", qPrintable(db().lastError()));
            std::exit(1);
        }
        return true;
    }();
    (void)fatto;
}

// Sixteen columns, with the code first. The loop in pavimento reads indexes 0 to 15, so a change
// to this list must be made there too.
const char* const kColonne =
    "CliCodice, CliAbbinamento, CliRagsocEstesa, CliRagsoc, CliIndirizzo, CliCap, CliLocalita, CliProvincia,"
    " CliNazione, CliSesso, CliCodiceFiscale, CliContoCo, CliAttivita, CliRelazione, CliReferenze, CliRiconosci";

// The floor: the statement prepared once, every column of every row read.
long long pavimento(bench::Grezza& q, const QByteArray& legame = {})
{
    // The values read are added up and returned, so that the reads have a result the caller uses.
    long long n = 0;
    // The search without criteria has no parameter in its statement and passes no argument, so
    // nothing is bound for it.
    if (!legame.isEmpty())
        q.testo(0, legame);
    while (q.riga()) {
        n += q.intero64(0);
        for (int c = 1; c < 16; ++c)
            n += q.byte(c);
    }
    // Makes the statement ready for the next pass, which may bind it again.
    q.reset();
    return n;
}

void BM_RicercaSenzaCriteri(benchmark::State& state)
{
    libro();
    ModelloRicercaClienti modello;
    const QByteArray sql = QByteArray("SELECT ") + kColonne
                           + " FROM Clienti WHERE (COALESCE(CliCategoria, '') <> 'ZZZZZ') ORDER BY CliCodice ASC";
    bench::Grezza q(sql.constData());
    long long n = 0;
    // Both sides are measured in the same benchmark: the application's path builds the SQL, reads
    // the rows and moves them into the model, while the floor reads the same columns with the same
    // filter and order.
    bench::misuraInsieme(state, {{"chkcli-all", [&] {
                                      EsitoRicercaAnagrafiche e = cercaAnagrafiche(sqlRicercaAnagrafiche({}));
                                      modello.imposta(std::move(e.righe));
                                      n += modello.rowCount();
                                  }},
                                 {"chkcli-all-floor", [&] { n += pavimento(q); }}});
    // A plain comparison is enough here, without COALESCE, because libro() has given every client
    // a category that is not null.
    const int aperti = db().scalar(QStringLiteral("SELECT COUNT(*) FROM Clienti WHERE CliCategoria <> 'ZZZZZ'")).toInt();
    // One client in fifty is closed, so about 19,600 of 20,000 stay open. The lower bound catches
    // a book that came out too small, where the two counts could still agree.
    if (modello.rowCount() != aperti || aperti < 19000)
        state.SkipWithError("wrong number of clients");
    benchmark::DoNotOptimize(n);
}
BENCHMARK(BM_RicercaSenzaCriteri)->Iterations(10)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_RicercaNomeContiene(benchmark::State& state)
{
    libro();
    ModelloRicercaClienti modello;
    // The pattern starts with a wildcard, so SQLite cannot seek the name in an index and has to
    // test the clients one by one.
    const QByteArray sql = QByteArray("SELECT ") + kColonne
                           + " FROM Clienti WHERE (CliRagSoc LIKE ? ESCAPE '\\') AND (COALESCE(CliCategoria, '') <>"
                             " 'ZZZZZ') ORDER BY CliCodice ASC";
    bench::Grezza q(sql.constData());
    CriteriRicercaClienti c;
    // The criterion is the bare text; the floor binds the complete pattern, %ROSS%.
    c.nome = QStringLiteral("ROSS");
    long long n = 0;
    bench::misuraInsieme(state, {{"chkcli-name", [&] {
                                      EsitoRicercaAnagrafiche e = cercaAnagrafiche(sqlRicercaAnagrafiche(c));
                                      modello.imposta(std::move(e.righe));
                                      n += modello.rowCount();
                                  }},
                                 {"chkcli-name-floor", [&] { n += pavimento(q, QByteArray("%ROSS%")); }}});
    // A search that finds nobody would compare two nearly empty reads.
    if (modello.righe().isEmpty())
        state.SkipWithError("no client found");
    benchmark::DoNotOptimize(n);
}
BENCHMARK(BM_RicercaNomeContiene)->Iterations(10)->Unit(benchmark::kMillisecond)->UseManualTime();

// 200,000 appointments of every client, and a 1900 plan of twelve
// periodic appointments for clients 1000, 2000 ... 10000; written once.
bool scriviAppuntamenti()
{
    // The outcome is kept in a static, failure included: a second benchmark gets the same answer
    // and does not insert the rows twice.
    static const bool scritti = [] {
        Database& b = db();
        Database::Options o;
        o.createIfMissing = true;
        // Attaches the visits database in the bench folder, creating it if missing, then fills it.
        // i runs from 0 to 199,999, so each of the 20,000 clients gets ten appointments. Their day
        // numbers start at 40,000, far above the 2 to 337 that the periodic reads ask for.
        const bool ok = b.attach(Database::kVisits, bench::Cartella::get().filePath(QStringLiteral("VisiteDV.mdb")),
                                 Database::kSchemaVisits, o)
                        && b.exec(QStringLiteral(
                            "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 199999)"
                            " INSERT INTO Appuntamenti (ApCliente, ApData, ApAzione, ApDelete)"
                            " SELECT 1 + i % 20000, 40000 + i % 3000 + 0.5, 'VIS', ' ' FROM n"));
        // Ten clients with twelve rows each, one on the first day of every month of 1900: 120 rows
        // for the periodic reads to find among the others.
        for (int c = 1; ok && c <= 10; ++c)
            for (int m = 1; m <= 12; ++m)
                if (!b.exec(QStringLiteral("INSERT INTO Appuntamenti (ApCliente, ApData, ApAzione, ApDelete)"
                                           " VALUES (?, ?, 'RIN', ' ')"),
                            {c * 1000, dayNumber(QDate(1900, m, 1))}))
                    return false;
        return ok;
    }();
    return scritti;
}

// The client editor's refill on activation: the twelve periodic actions
// of a client among 200,000 appointments (10 clients a 1900 plan each).
void BM_AzioniPeriodiche(benchmark::State& state)
{
    libro();
    const bool scritti = scriviAppuntamenti();
    if (!scritti) {
        state.SkipWithError("appointments set-up failed");
        return;
    }
    // The day range takes in the twelve plan rows. ApDelete < 'S' lets through the blank mark
    // written by the set-up, since a space sorts before S, and ApAzione > ' ' drops rows with no
    // action.
    bench::Grezza q("SELECT ApData, ApAzione FROM Appuntamenti WHERE ApCliente = ? AND ApData >= 2 AND ApData <= 337"
                    " AND ApAzione > ' ' AND ApDelete < 'S' ORDER BY ApData, ApAzione");
    long long n = 0;
    bench::misuraInsieme(state, {{"azioni-anno", [&] {
                                      // One pass covers all ten clients that have a plan, 1000 to
                                      // 10000, and the floor below goes through the same ten.
                                      for (int c = 1; c <= 10; ++c)
                                          n += AzioniAppuntamentiAnno(c * 1000)[4].size();
                                  }},
                                 {"azioni-anno-floor", [&] {
                                      for (int c = 1; c <= 10; ++c) {
                                          q.intero(0, c * 1000);
                                          while (q.riga())
                                              n += q.byte(1);
                                          // The reset comes before the next client's code is
                                          // bound, because SQLite does not accept a bind on a
                                          // statement still in use.
                                          q.reset();
                                      }
                                  }}});
    if (n == 0)
        state.SkipWithError("no periodic action found");
    benchmark::DoNotOptimize(n);
}
BENCHMARK(BM_AzioniPeriodiche)->Iterations(20)->Unit(benchmark::kMillisecond)->UseManualTime();

// The same refill seen from the window: the editor on a client with its
// twelve periodic appointments, activated again after a child window
// closed (MostraCliente: every box, the plan, the interventions). The floor
// is the raw read of the twelve appointments.
void BM_RiattivazioneEditor(benchmark::State& state)
{
    libro();
    if (!scriviAppuntamenti()) {
        state.SkipWithError("appointments set-up failed");
        return;
    }
    for (auto _ : state)
    for (EdizioneCliente ed : {EdizioneCliente::Standard, EdizioneCliente::Rete}) {
        // The client is chosen through the session before the editor is built and loaded; 5000 is
        // one of the ten that have a plan.
        sessione().glCliCodice = 5000;
        GesCli w(ed);
        w.Carica();
        w.show();
        QCoreApplication::processEvents();
        // A first activation, not timed, fills the window, and the pending events are processed
        // before any clock starts. The rounds below therefore measure a refill and not the
        // opening.
        w.Attivazione();
        QCoreApplication::processEvents();
        // December is the last of the twelve plan rows, so finding it set shows that the plan
        // reached the window.
        if (w.myModo() != 2 || !w.meseProgrammato(12)) {
            state.SkipWithError("client not shown");
            return;
        }
        bench::Grezza q("SELECT ApData, ApAzione FROM Appuntamenti WHERE ApCliente = 5000 AND ApData >= 2 AND"
                        " ApData <= 337 AND ApAzione > ' ' AND ApDelete < 'S' ORDER BY ApData, ApAzione");
        long long n = 0;
        // The names keep the two editions apart in the results and must match the ones in main.
        const char* nome = ed == EdizioneCliente::Standard ? "gescli-refill" : "gescliB-refill";
        const char* nomePavimento = ed == EdizioneCliente::Standard ? "gescli-refill-floor" : "gescliB-refill-floor";
        // Each round times one refill and then one raw read, so both sides run under the same
        // conditions, and the best of twenty is kept for each.
        for (int giro = 0; giro < 20; ++giro) {
            bench::Migliore& a = bench::migliori()[nome];
            const auto t0 = std::chrono::steady_clock::now();
            const double c0 = bench::cpuSecondi();
            w.Attivazione();
            a.cpu = std::min(a.cpu, (bench::cpuSecondi() - c0) * 1000);
            a.muro = std::min(a.muro, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() * 1000);
            bench::Migliore& b = bench::migliori()[nomePavimento];
            const auto t1 = std::chrono::steady_clock::now();
            const double c1 = bench::cpuSecondi();
            while (q.riga())
                n += q.byte(1);
            q.reset();
            b.cpu = std::min(b.cpu, (bench::cpuSecondi() - c1) * 1000);
            b.muro = std::min(b.muro, std::chrono::duration<double>(std::chrono::steady_clock::now() - t1).count() * 1000);
        }
        benchmark::DoNotOptimize(n);
    }
}
// One iteration is enough because the rounds are inside. The time the library prints also covers
// building and showing the windows; the figures to compare are the best times in the report.
BENCHMARK(BM_RiattivazioneEditor)->Iterations(1)->Unit(benchmark::kMillisecond);

// The town picker's search of two letters among 20,000 towns: the engine
// (a range on the key's index, at most 99 towns), the picker filling its
// list, and the floor (the same statement read raw).
void BM_CercaLocalita(benchmark::State& state)
{
    libro();
    // Each name is three letters taken from i, then i itself, which keeps the names distinct: 0
    // gives "AAA 0", 12 gives "MAA 12" and 688 gives "MAB 688". The postal code is padded to five
    // digits, so 12 becomes 00012.
    static const bool scritte = db().exec(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 19999)"
        " INSERT OR IGNORE INTO LOCALITA (LocLocalita, LocCAP, LocProvincia, LocPrefisso, LocRegione)"
        " SELECT char(65 + i % 26) || char(65 + (i / 26) % 26) || char(65 + (i / 676) % 26) || ' ' || i,"
        " substr('0000' || (i % 99999), -5), 'MI', '02', 'LOM' FROM n"));
    if (!scritte || ContaLocalita() < 20000) {
        state.SkipWithError("towns set-up failed");
        return;
    }
    statoClienti().gsLocalita.clear();
    // The picker is built and loaded once, outside the timing; a pass only types the letters and
    // searches again.
    GesLocalita picker;
    picker.Carica();
    // The range from 'MA' up to but not including 'MB' is the prefix search written as two bounds,
    // with the same limit of 99 that is passed to CercaLocalita.
    bench::Grezza q("SELECT LocLocalita, LocCAP, LocProvincia, LocPrefisso, LocRegione FROM LOCALITA"
                    " WHERE LocLocalita >= 'MA' AND LocLocalita < 'MB' ORDER BY LocLocalita, LocCAP LIMIT 99");
    long long n = 0;
    bench::misuraInsieme(state, {{"localita-2", [&] { n += CercaLocalita(QStringLiteral("MA"), 99).size(); }},
                                 {"localita-2-picker", [&] {
                                      picker.CodTab()->setText(QStringLiteral("MA"));
                                      picker.CercaLocalita();
                                      n += picker.numeroLocalita();
                                  }},
                                 {"localita-2-floor", [&] {
                                      while (q.riga())
                                          n += q.byte(0);
                                      q.reset();
                                  }}});
    // Names starting with MA come from i = 12 + 676k. Below 20,000 k runs from 0 to 29, which
    // makes 30 towns, so the limit of 99 does not cut the list.
    if (CercaLocalita(QStringLiteral("MA"), 99).size() != 30)
        state.SkipWithError("wrong number of towns");
    benchmark::DoNotOptimize(n);
}
BENCHMARK(BM_CercaLocalita)->Iterations(20)->Unit(benchmark::kMillisecond)->UseManualTime();

// The pairing and team windows opened over 20,000 clients: the selector of
// every client as a model and the members with one join. The floor reads
// the same client columns raw.
void BM_AperturaAbbinamenti(benchmark::State& state)
{
    libro();
    // The windows take their client from the session, so it is set before they are loaded.
    sessione().glCliCodice = 2;
    bench::Grezza q("SELECT CliCodice, CliRagsoc, CliIndirizzo, CliLocalita FROM Clienti"
                    " ORDER BY CliLocalita, CliIndirizzo, CliRagsoc");
    long long n = 0;
    bench::misuraInsieme(state, {{"abbinamenti-open", [&] {
                                      // The window is built, loaded and destroyed inside the pass,
                                      // so its destruction is timed as well. It is not shown, so
                                      // no painting is included.
                                      Abbinamenti w(Raggruppamento::Visite);
                                      w.Carica();
                                      n += w.List1()->count();
                                  }},
                                 {"gesteam-open", [&] {
                                      Abbinamenti w(Raggruppamento::Squadre);
                                      w.Carica();
                                      n += w.List1()->count();
                                  }},
                                 {"clients-floor", [&] {
                                      // One floor serves both windows: the code as a number and
                                      // the three text columns of every client, in the selector's
                                      // place.
                                      while (q.riga())
                                          n += q.intero64(0) + q.byte(1) + q.byte(2) + q.byte(3);
                                      q.reset();
                                  }}});
    benchmark::DoNotOptimize(n);
}
BENCHMARK(BM_AperturaAbbinamenti)->Iterations(5)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace

// The platform must be chosen before QApplication is built, because Qt reads the variable at that
// point. A value already set is respected, so the windows can still be shown on a real screen.
int main(int argc, char** argv)
{
    // The editor bench shows windows: the application comes first.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt gets its own argument list, leaving the benchmark's options untouched for principale.
    // QApplication keeps references to argc and argv, so these must live as long as it does.
    int argcQt = 1;
    char nomeQt[] = "bench_clienti";
    char* argvQt[] = {nomeQt, nullptr};
    QApplication app(argcQt, argvQt);
    return bench::principale(argc, argv, [] {
        bench::stampaRapporto("chkcli-all", "chkcli-all", "chkcli-all-floor");
        bench::stampaRapporto("chkcli-name", "chkcli-name", "chkcli-name-floor");
        bench::stampaRapporto("periodic-actions-10-clients", "azioni-anno", "azioni-anno-floor");
        bench::stampaRapporto("gescli-refill", "gescli-refill", "gescli-refill-floor");
        bench::stampaRapporto("gescliB-refill", "gescliB-refill", "gescliB-refill-floor");
        bench::stampaRapporto("towns-2-letters", "localita-2", "localita-2-floor");
        // The picker is set against the same raw read as the engine, so the gap between this line
        // and the one before is the cost of filling the list.
        bench::stampaRapporto("towns-2-letters-picker", "localita-2-picker", "localita-2-floor");
        bench::stampaRapporto("abbinamenti-open", "abbinamenti-open", "clients-floor");
        bench::stampaRapporto("gesteam-open", "gesteam-open", "clients-floor");
    });
}
