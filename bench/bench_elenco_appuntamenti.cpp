// The appointment list of every client over twelve months with all four
// kinds, on the agenda's book (5,000 clients, 50,000 appointments, 20,000
// templates, 500 pairing groups), against its floor: the same reads and one
// prepared insert per row in one transaction, straight on SQLite.
#include <benchmark/benchmark.h>

#include <QHash>
#include <unordered_map>

#include "BenchDb.h"
#include "agenda/Agenda.h"
#include "agenda/Appuntamenti.h"
#include "agenda/ElencoAppuntamenti.h"
#include "agenda/UsciteElencoAppuntamenti.h"
#include "platform/util/DayNumber.h"

using namespace vestra;

namespace {

// Both globals are 0 until apri() has run, so each benchmark calls it before reading them or
// building the options.
int g_fine = 0;
int g_lunedi = 0;   // the crowded week

void apri()
{
    // The static makes the set-up run once, and the benchmarks in this program then share the one
    // book.
    static const bool fatto = [] {
        book::Riepilogo r;
        const book::Dimensioni dim = book::Dimensioni::agenda();
        bench::apriLibro(dim, &r);
        g_fine = r.ultimoGiorno;
        Database& b = db();
        Database::Options o;
        o.createIfMissing = true;
        QString errore;
        if (!b.attach(Database::kVisits, bench::Cartella::get().filePath(QStringLiteral("VisiteDV.mdb")),
                      Database::kSchemaVisits, o)
            || !book::generaAgenda(b, dim, &g_lunedi, &errore)) {
            std::fprintf(stderr, "agenda set-up failed: %s %s\n", qPrintable(b.lastError()), qPrintable(errore));
            std::exit(1);
        }
        return true;
    }();
    (void)fatto;
}

OpzioniElencoAppuntamenti opzioni()
{
    OpzioniElencoAppuntamenti o;
    const QDate fine = dateFromDayNumber(g_fine);
    // Goes back to the first day of the month eleven months earlier, so the period touches twelve
    // months. A book ending on 15 March 2025 gives 1 April 2024.
    const QDate inizio = QDate(fine.year(), fine.month(), 1).addMonths(-11);
    o.inizio = dayNumber(inizio);
    o.fine = g_fine;
    for (int k = 0; k < 12; ++k) {
        const QDate m = inizio.addMonths(k);
        // The slot is the calendar month and the value its year. In the same example slots 0 to 2
        // hold 2025 and slots 3 to 11 hold 2024, so no slot is filled twice.
        o.anniMesi[size_t(m.month() - 1)] = m.year();
    }
    // Only the engine is steered by this. The floor does not look at it and writes its rows of
    // every kind regardless.
    o.quali = {1, 1, 1, 1};
    return o;
}

// The client's part of a list row, copied out so that it outlives the statement it was read from.
// The periodic and pairing steps use it again later.
struct Cliente {
    long long codice = 0;
    std::array<QByteArray, 8> testi;
    double abbinamento = 0;
    long long ultima = 0;
};

// Reads eleven consecutive columns starting at primo, in the order of the column list in
// pavimento. A query that puts its own column first passes 1 instead of 0.
Cliente cliente(const bench::Grezza& r, int primo)
{
    Cliente c;
    c.codice = r.intero64(primo);
    for (int i = 0; i < 8; ++i)
        c.testi[size_t(i)] = r.testo(primo + 1 + i);
    c.abbinamento = r.reale(primo + 9);
    c.ultima = r.intero64(primo + 10);
    return c;
}

// The floor: the four reads of the build and one prepared insert per row.
int pavimento(const OpzioniElencoAppuntamenti& o)
{
    using bench::Grezza;
    // Code, eight texts, pairing, last visit: cliente() reads by position, so this order cannot
    // change alone. Each query that uses it must name the client table c, and its own columns
    // appended after these start at 11.
    const char* colonne = "c.CliCodice, c.CliRagsoc, c.CliIndirizzo, c.CliLocalita, c.CliCap, c.CliProvincia,"
                          " c.CliTelefono, c.CliTelefono1, c.CliTelefono2, c.CliAbbinamento, c.CliUltimaVisita";
    // Emptying and refilling share one transaction, so each pass starts from an empty list and
    // pays for a single commit.
    Grezza::esegui("BEGIN IMMEDIATE");
    Grezza::esegui("DELETE FROM WprtAppunt");
    Grezza ins("INSERT INTO WprtAppunt (PaPrg, PaCodice, PaRagsoc, PaIndirizzo, PaLocalita, PaCap, PaProvincia,"
               " PaTelefono, PaTelefono1, PaTelefono2, PaAbbinamento, PaUltimaVisita, PaTipo, PaData, PaCauCod,"
               " PaCauDescr, PaColore, PaOrigine, PaStato, PaChiuso, PaDataOra)"
               " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    int righe = 0;
    // Clients that already have a row. The pairing step at the end reads it to avoid listing a
    // client again.
    std::unordered_map<long long, bool> scritti;
    const QByteArray blank(" ");
    const auto scrivi = [&](const Cliente& c, const QByteArray& tipo, double data, const QByteArray& cod,
                            const QByteArray& descr, const QByteArray& origine, const QByteArray& stato,
                            double dataOra) {
        scritti[c.codice] = true;
        // Incremented before binding, so the numbering starts at 1 and the last number equals the
        // count returned.
        ins.intero(0, ++righe);
        ins.intero(1, int(c.codice));
        for (int i = 0; i < 8; ++i)
            ins.testo(2 + i, c.testi[size_t(i)]);
        ins.decimale(10, c.abbinamento);
        ins.intero(11, int(c.ultima));
        ins.testo(12, tipo);
        ins.decimale(13, data);
        ins.testo(14, cod);
        ins.testo(15, descr);
        ins.testo(16, blank);
        ins.testo(17, origine);
        ins.testo(18, stato);
        // The state is bound twice on purpose, to PaStato and then to PaChiuso.
        ins.testo(19, stato);
        ins.decimale(20, dataOra);
        ins.riga();
        ins.reset();
    };
    // Templates by client. They lie on days 2 to 366, that is within 1900, while real appointments
    // start at 367. Loading them all once avoids a query for each client and month.
    std::unordered_map<long long, std::vector<std::pair<double, QByteArray>>> modelli;
    {
        Grezza r("SELECT ApCliente, ApData, ApAzione FROM Appuntamenti WHERE ApData >= 2 AND ApData < 367"
                 " AND ApDelete < 'S' ORDER BY ApCliente, ApData, ApAzione");
        while (r.riga())
            modelli[r.intero64(0)].push_back({r.reale(1), r.testo(2)});
    }
    std::vector<std::pair<Cliente, QByteArray>> piani;
    {
        // The LIKE only narrows the clients to those with some 'S' in their plan; which months are
        // due is tested in the loop below. Column 11 is the plan, right after the client's eleven.
        Grezza r((QByteArray("SELECT ") + colonne
                  + ", c.CliVisite FROM Clienti c WHERE c.CliVisite LIKE '%S%' ORDER BY c.CliCodice").constData());
        while (r.riga())
            piani.push_back({cliente(r, 0), r.testo(11)});
    }
    // Each periodic row's client and date, kept in writing order as the input of the pairing step.
    std::vector<std::pair<Cliente, double>> periodiche;
    for (int n = 1; n <= 12; ++n) {
        // A month without a year is outside the period.
        if (o.anniMesi[size_t(n - 1)] <= 0)
            continue;
        const double data = dayNumber(QDate(o.anniMesi[size_t(n - 1)], n, 1));
        // The month is a half-open range of model days. December has no following month to ask
        // for, so it ends at 367, where the real appointments begin.
        const double primo = GiornoModello(n), dopo = n == 12 ? 367 : GiornoModello(n + 1);
        for (const auto& [c, p] : piani) {
            // Position n - 1 of the plan is month n: "NNS" makes only March due. The length is
            // tested first because a plan may have fewer than twelve characters.
            if (p.size() < n || p.at(n - 1) != 'S')
                continue;
            bool trovato = false;
            if (const auto it = modelli.find(c.codice); it != modelli.end())
                for (const auto& [d, a] : it->second)
                    if (d >= primo && d < dopo) {
                        trovato = true;
                        // The row is dated the first of the month in its real year, while the
                        // template's own day goes to PaDataOra. The action serves as both code and
                        // description.
                        scrivi(c, blank, data, a, a, blank, blank, d);
                        periodiche.push_back({c, data});
                    }
            // A due month still gets one row when the client has no template in it. Two templates
            // in the month give two rows, none gives this one with a blank action.
            if (!trovato) {
                scrivi(c, blank, data, blank, blank, blank, blank, primo);
                periodiche.push_back({c, data});
            }
        }
    }
    {
        Grezza r((QByteArray("SELECT ") + colonne
                  + ", a.ApData, a.ApAzione, a.ApNote, a.ApStato, s.Tipo FROM Appuntamenti a INNER JOIN tabStatiApp s"
                    " ON a.ApStato = s.Codice INNER JOIN Clienti c ON a.ApCliente = c.CliCodice"
                    " WHERE a.ApData >= ? AND a.ApData < ? AND a.ApDelete < 'S' AND a.ApData >= 367"
                    " ORDER BY a.ApData, a.ApCliente, a.ApAzione").constData());
        r.decimale(0, o.inizio);
        // The upper bound is exclusive and one day later, so an appointment at 18:00 on the last
        // day, stored as that day plus 0.75, is still included.
        r.decimale(1, o.fine + 1);
        const QByteArray s("S");
        // The floor drops the time for PaData, and the full value goes to PaDataOra.
        while (r.riga())
            scrivi(cliente(r, 0), s, std::floor(r.reale(11)), r.testo(12), r.testo(13), s, r.testo(14), r.reale(11));
    }
    {
        std::unordered_map<long long, std::vector<Cliente>> gruppi;
        Grezza r((QByteArray("SELECT v.AbbCliente, ") + colonne
                  + " FROM AbbVisite v INNER JOIN Clienti c ON c.CliAbbinamento = v.Abbinamento"
                    " ORDER BY v.AbbCliente, v.rowid, c.CliCodice").constData());
        // Column 0 is the client who owns the pairing, so the paired client starts at column 1.
        while (r.riga())
            gruppi[r.intero64(0)].push_back(cliente(r, 1));
        const QByteArray a("A");
        // This has to come last, since it skips clients already written by the steps above. scrivi
        // marks each one it adds, so a client paired with several others appears once, with the
        // date of the first periodic row that reaches it.
        for (const auto& [c, data] : periodiche)
            if (const auto it = gruppi.find(c.codice); it != gruppi.end())
                for (const Cliente& m : it->second)
                    if (!scritti[m.codice]) {
                        scrivi(m, blank, data, blank, blank, a, blank, data);
                    }
    }
    Grezza::esegui("COMMIT");
    return righe;
}

void BM_ElencoAppuntamenti(benchmark::State& state)
{
    apri();
    const OpzioniElencoAppuntamenti o = opzioni();
    int righe = 0, grezze = 0;
    bench::misuraInsieme(state, {
        {"appointment-list", [&] { righe = CostruisciElencoAppuntamenti(o).righe; }},
        {"appointment-list-floor", [&] { grezze = pavimento(o); }},
    });
    // Both counts are reported side by side, without a check that they agree.
    state.counters["rows"] = righe;
    state.counters["floor_rows"] = grezze;
}
BENCHMARK(BM_ElencoAppuntamenti)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_OrdinaElenco(benchmark::State& state)
{
    apri();
    // The list is built once outside the measurement, so only reading it back in order of locality
    // is timed.
    CostruisciElencoAppuntamenti(opzioni());
    int righe = 0;
    bench::misura(state, "appointment-list-sort", [&] {
        righe = int(LeggiElencoAppuntamenti(PaLocalita, 1, true).size());
    });
    state.counters["rows"] = righe;
}
BENCHMARK(BM_OrdinaElenco)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(0.5);

// The list's print copy and its "&Tutti i dati" export (each under 300 ms).
void BM_StampaEdEsportazione(benchmark::State& state)
{
    apri();
    // Print and export both work on the list stored here, and its building is not timed.
    CostruisciElencoAppuntamenti(opzioni());
    qsizetype byte = 0;
    bench::misuraInsieme(state, {
        {"appointment-print", [&] {
             if (!PreparaStampaAppuntamenti({"01/01/2025", "31/12/2025", " ", " "}, PaData, 1))
                 std::exit(1);
         }},
        {"appointment-export", [&] { byte = ContenutoEsportazioneAppuntamenti(PaData, 1, true, {}).size(); }},
    });
    state.counters["csv_bytes"] = double(byte);
}
BENCHMARK(BM_StampaEdEsportazione)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The agenda on the crowded week (300 appointments, 40 at Tuesday 09:00).
void BM_AgendaSettimanaAffollata(benchmark::State& state)
{
    apri();
    int righeSettimana = 0, righeGiorno = 0, istruzioni = 0;
    // The day view opens the day after g_lunedi, the crowded Tuesday.
    bench::misuraInsieme(state, {
        {"agenda-week", [&] { righeSettimana = int(CaricaSettimana(g_lunedi, &istruzioni).size()); }},
        {"agenda-day", [&] { righeGiorno = int(CaricaGiorno(g_lunedi + 1, &istruzioni).size()); }},
    });
    state.counters["week_rows"] = righeSettimana;
    state.counters["day_rows"] = righeGiorno;
    state.counters["statements"] = istruzioni;
}
BENCHMARK(BM_AgendaSettimanaAffollata)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(0.5);

} // namespace

int main(int argc, char** argv)
{
    return bench::principale(argc, argv, [] {
        const auto& m = bench::migliori();
        // A name is looked up before printing because a run restricted to some benchmarks leaves
        // the others without a result.
        for (const char* k : {"appointment-list", "appointment-list-sort", "appointment-print", "appointment-export",
                              "agenda-week", "agenda-day"})
            if (const auto it = m.find(k); it != m.end())
                std::printf("%-22s %9.3f ms cpu (%9.3f wall)\n", k, it->second.cpu, it->second.muro);
        bench::stampaRapporto("appointment-list", "appointment-list", "appointment-list-floor");
    });
}
