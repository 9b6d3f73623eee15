// The agenda's side lists on the agenda's book (5,000 clients, 50,000
// appointments, 20,000 templates): the open list "Tutti" over 10,000 open
// appointments (target: reloaded under 100 ms) and the periodic list of a
// month, each against its floor, the same statement stepped straight on
// SQLite with the texts copied out.
#include <benchmark/benchmark.h>

#include <vector>

#include "BenchDb.h"
#include "agenda/Appuntamenti.h"
#include "agenda/ElenchiAgenda.h"
#include "platform/util/DayNumber.h"

using namespace vestra;

namespace {

// Used twice: as the number of open appointments the set-up aims at, and as the row count the
// open-list benchmark insists on.
const int kAperti = 10000;

void apri()
{
    // Both benchmarks call this function, but the static initialiser runs once, so the book is
    // built and its states are changed a single time.
    static const bool fatto = [] {
        book::Riepilogo r;
        const book::Dimensioni dim = book::Dimensioni::agenda();
        bench::apriLibro(dim, &r);
        Database& b = db();
        Database::Options o;
        o.createIfMissing = true;
        QString errore;
        // The order matters: the visits file has to be attached before the agenda is generated,
        // and the || skips the generation when attaching fails.
        if (!b.attach(Database::kVisits, bench::Cartella::get().filePath(QStringLiteral("VisiteDV.mdb")),
                      Database::kSchemaVisits, o)
            || !book::generaAgenda(b, dim, nullptr, &errore)) {
            std::fprintf(stderr, "agenda set-up failed: %s %s\n", qPrintable(b.lastError()), qPrintable(errore));
            std::exit(1);
        }
        // The book's states are of no kind: "S" becomes the suspended kind,
        // and enough live appointments are suspended to make 10,000 open.
        const int gia = b.scalar(QStringLiteral("SELECT COUNT(*) FROM Appuntamenti WHERE ApStato = 'S'"
                                                " AND ApDelete < 'S' AND ApData >= 1000")).toInt();
        if (!b.exec(QStringLiteral("UPDATE tabStatiApp SET Tipo = 'S' WHERE Codice = 'S'"))
            || !b.exec(QStringLiteral("UPDATE Appuntamenti SET ApStato = 'S' WHERE rowid IN (SELECT rowid FROM"
                                      " Appuntamenti WHERE ApStato = 'A' AND ApDelete < 'S' AND ApData >= 1000"
                                      " ORDER BY rowid LIMIT ?)"),
                       {kAperti - gia})) {
            std::fprintf(stderr, "open appointments: %s\n", qPrintable(b.lastError()));
            std::exit(1);
        }
        return true;
    }();
    (void)fatto;
}

// One output row of the floor. The fields follow the column order of both statements, because the
// rows are filled by position.
struct Riga {
    double data;
    QByteArray nome, azione, note, stato, causa;
    long long cliente, colore;
};

// The floor: the engine's statement, its rows copied out as bytes.
size_t pavimento(const char* sql, double da, double a, int anno = -1)
{
    // The statement object is created in each call, so its set-up is part of the floor's time.
    bench::Grezza r(sql);
    r.decimale(0, da);
    r.decimale(1, a);
    // The default of -1 stands for a statement with two parameters, such as the open list. The
    // periodic one has a third, the year.
    if (anno >= 0)
        r.intero(2, anno);
    std::vector<Riga> righe;
    while (r.riga())
        righe.push_back({r.reale(0), r.testo(1), r.testo(2), r.testo(3), r.testo(4), r.testo(5), r.intero64(6),
                         r.intero64(7)});
    return righe.size();
}

// The column order must stay in step with Riga. The inner joins drop an appointment whose state or
// client is not in its table.
const char* const kSospesi =
    "SELECT a.ApData, c.CliRagsoc, a.ApAzione, a.ApNote, a.ApStato, a.ApCausa, a.ApCliente, s.Colore"
    " FROM (Appuntamenti a INNER JOIN tabStatiApp s ON a.ApStato = s.Codice)"
    " INNER JOIN Clienti c ON a.ApCliente = c.CliCodice"
    " WHERE a.ApDelete < 'S' AND a.ApData BETWEEN ? AND ? AND (s.Tipo = 'S' OR s.Tipo = 'A')"
    " ORDER BY a.ApData ASC";

// The action's description fills the place that the notes have in the open list, so both
// statements can share one reader. An appointment whose ApAnno equals the year passed is left out,
// and so is one where it is null, since the comparison is then not true.
const char* const kPeriodici =
    "SELECT a.ApData, c.CliRagsoc, a.ApAzione, z.TbaDescrizione, a.ApStato, a.ApCausa, a.ApCliente, z.TbaColore"
    " FROM (Appuntamenti a INNER JOIN Clienti c ON a.ApCliente = c.CliCodice)"
    " INNER JOIN TabAzioni z ON a.ApAzione = z.TbaCodice"
    " WHERE a.ApData BETWEEN ? AND ? AND a.ApDelete < 'S' AND a.ApAnno <> ?"
    " ORDER BY c.CliRagsoc ASC";

void BM_ElencoSospesiTutti(benchmark::State& state)
{
    apri();
    size_t righe = 0, grezze = 0;
    // Days carry the time as a fraction, so the floor adds 0.99 to the last day to take in
    // appointments up to about 23:45 on it.
    bench::misuraInsieme(state, {
        {"agenda-open-list", [&] { righe = size_t(CaricaElencoSospesi(kGiornoTuttiSospesi, 0, false).size()); }},
        {"agenda-open-list-floor", [&] { grezze = pavimento(kSospesi, 1000, kGiornoTuttiSospesi + 0.99); }},
    });
    // The two times can be compared only if both sides return the same rows, so a different count
    // ends the run instead of giving a ratio.
    if (righe != size_t(kAperti) || grezze != righe) {
        std::fprintf(stderr, "open list: %zu rows, floor %zu, expected %d\n", righe, grezze, kAperti);
        std::exit(1);
    }
    state.counters["rows"] = double(righe);
}
BENCHMARK(BM_ElencoSospesiTutti)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_ElencoPeriodici(benchmark::State& state)
{
    apri();
    size_t righe = 0, grezze = 0;
    // Templates are kept on model days, one for each month here. The floor searches a narrow band
    // around March's day instead of testing two doubles for equality. Month 3 and year 24 must
    // match the engine's call.
    const double marzo = GiornoModello(3);
    bench::misuraInsieme(state, {
        {"agenda-periodic-list", [&] { righe = size_t(CaricaElencoPeriodici(3, 24, 1, false).size()); }},
        {"agenda-periodic-list-floor",
         [&] { grezze = pavimento(kPeriodici, marzo - kTolleranzaData, marzo + kTolleranzaData, 24); }},
    });
    // No row count is fixed in advance for this list, so the engine and the floor are checked
    // against each other.
    if (grezze != righe) {
        std::fprintf(stderr, "periodic list: %zu rows, floor %zu\n", righe, grezze);
        std::exit(1);
    }
    state.counters["rows"] = double(righe);
}
BENCHMARK(BM_ElencoPeriodici)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(0.5);

} // namespace

int main(int argc, char** argv)
{
    return bench::principale(argc, argv, [] {
        bench::stampaRapporto("agenda-open-list", "agenda-open-list", "agenda-open-list-floor");
        bench::stampaRapporto("agenda-periodic-list", "agenda-periodic-list", "agenda-periodic-list-floor");
    });
}
