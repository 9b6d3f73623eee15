// The pension window's prints before the report runs: the client of the
// generated book holding the most pension-fund movements, copied and valued
// over his whole history, then the situation rows (PrtPensioni, each
// mandate's base data and first date) and the movement detail (PrtCorpo,
// every movement of the valued mandates in one read). The floor of the
// detail reads the same rows with the same joins and writes them with raw
// statements in one transaction.
//
// VESTRA_BENCH_CLIENTI sets the number of clients (mandates and movements
// follow in proportion).
#include <benchmark/benchmark.h>

#include "BenchDb.h"
#include "pensions/MovimentiPensione.h"
#include "pensions/StampaFondi.h"
#include "pensions/ValutazioneFondi.h"
#include "platform/util/DayNumber.h"
#include "platform/util/Format.h"

using namespace vestra;

namespace {

// Filled once and read by both benchmarks: the client picks whose figures are printed, the two
// counts turn iterations into items processed.
struct Preparata {
    book::Riepilogo r;
    int cliente = 0;
    long long movimenti = 0;
    int mandati = 0;
};

// The static is built on the first call and kept for the whole process, so book, copy and
// valuation are paid for once. The steps inside depend on their order: the client comes from the
// opened book, and the last count needs both the copied movements and the valued mandates.
const Preparata& preparata()
{
    static Preparata p = [] {
        Preparata x;
        book::Dimensioni d;
        const int clienti = qEnvironmentVariableIntValue("VESTRA_BENCH_CLIENTI");
        if (clienti > 0) {
            // Integer division comes first, so the ratio per client is cut to a whole number:
            // 2,500 mandates for 1,000 clients scaled to 200 gives 2 * 200 = 400, not 500. The
            // client count must change last, because both lines divide by the old one.
            d.mandati = d.mandati / d.clienti * clienti;
            d.movimenti = d.movimenti / d.clienti * clienti;
            d.clienti = clienti;
        }
        d.quotaSettimanali = 0;
        d.causaliFondi = true;
        bench::apriLibro(d, &x.r);
        // Joined through the holders, so a movement of a mandate with two holders counts once for
        // each of them. On a tie, either client may come first.
        bench::Grezza q("SELECT CoCliente, COUNT(*) FROM Cointestatari INNER JOIN Mandati ON ManMandato = CoMandato"
                        " INNER JOIN TabProdotti ON Codice = ManProdotto INNER JOIN Movimenti ON MovMandato = ManMandato"
                        " WHERE BuoniCattivi = '8' GROUP BY CoCliente ORDER BY COUNT(*) DESC LIMIT 1");
        if (!q.riga()) {
            std::fprintf(stderr, "no pension-fund client in the book\n");
            std::exit(1);
        }
        x.cliente = int(q.intero64(0));
        OpzioniMovimentiPensione m;
        m.cliente = x.cliente;
        m.dataInizio = x.r.primoGiorno;
        m.dataFine = x.r.ultimoGiorno;
        if (!CopiaMovimentiPensione(m).ok) {
            std::fprintf(stderr, "copy failed\n");
            std::exit(1);
        }
        OpzioniFondi o;
        o.cliente = x.cliente;
        o.dataFine = x.r.ultimoGiorno;
        o.dataPrima = x.r.primoGiorno;
        o.chiusi = true;
        const RisultatoFondi r = CalcolaSituazioneFondi(o);
        x.mandati = int(r.fondi.size());
        // Only movements of mandates the valuation wrote are counted, the same filter the floor's
        // read uses. An aggregate without GROUP BY gives one row even when nothing matches, hence
        // no check on the step.
        bench::Grezza n("SELECT COUNT(*) FROM MovPensione WHERE MovMandato IN (SELECT FinMandato FROM MovimentiFinti)");
        n.riga();
        x.movimenti = n.intero64(0);
        std::fprintf(stderr, "client %d: %d pension mandates valued, %lld movements in the copy\n", x.cliente,
                     x.mandati, x.movimenti);
        return x;
    }();
    return p;
}

OpzioniStampaFondi opzioni(bool dettaglio)
{
    OpzioniStampaFondi o;
    o.dettaglio = dettaglio;
    o.testa.codice = QString::number(preparata().cliente);
    o.testa.dataPrima = preparata().r.primoGiorno;
    o.testa.dataStampa = preparata().r.ultimoGiorno;
    return o;
}

// A failed print marks the benchmark as skipped with its error text, so its time is not reported
// as a result.
void esegui(benchmark::State& state, bool dettaglio)
{
    const EsitoStampaFondi e = PreparaStampaFondi(opzioni(dettaglio));
    if (!e.esito.ok)
        state.SkipWithError(qPrintable(e.esito.testo()));
    benchmark::DoNotOptimize(e.righe);
}

// The same detail with raw statements: the three tables emptied, the
// header and every movement of the valued mandates written in one
// transaction, the sign of the withdrawals applied.
void pavimento()
{
    // The deletes stand before BEGIN, so each commits by itself and that cost belongs to the
    // floor. Without them every iteration would add its rows to those of the last.
    bench::Grezza::esegui("DELETE FROM PrtTesta");
    bench::Grezza::esegui("DELETE FROM PrtCorpo");
    bench::Grezza::esegui("DELETE FROM PrtPensioni");
    bench::Grezza::esegui("BEGIN IMMEDIATE");
    bench::Grezza::esegui("INSERT INTO PrtTesta (TCampo1) VALUES ('1')");
    // Columns are read by position below, so their order matters. The LEFT JOIN keeps movements
    // whose mandate has no matching plan, and EXISTS instead of a join keeps a mandate with
    // several holders from repeating its movements.
    static bench::Grezza leggi(
        "SELECT m.MovCodice, m.MovMandato, m.MovTipo, p.Descrizione, c.Descrizione, mo.Descrizione, c.Segno,"
        " m.MovImporto, m.MovQuote, m.MovData, m.MovIndice, m.MovSpese, m.MovCommissioni"
        " FROM MovPensione m INNER JOIN Mandati ma ON ma.ManMandato = m.MovMandato"
        " INNER JOIN TabProdotti p ON p.Codice = ma.ManProdotto INNER JOIN TabCausali c ON c.Codice = m.MovCausale"
        " LEFT JOIN TabModalita mo ON mo.Codice = ma.ManPiano"
        " WHERE m.MovMandato IN (SELECT FinMandato FROM MovimentiFinti)"
        " AND EXISTS (SELECT 1 FROM Cointestatari WHERE Cointestatari.CoMandato = ma.ManMandato)"
        " ORDER BY m.MovMandato, m.MovData, m.MovCodice");
    static bench::Grezza scrivi("INSERT INTO PrtCorpo (CCampo1, CCampo2, CCampo3, CCampo4, CCampo5, CCampo6, CCampo7,"
                                " CNumero1, CNumero2, CNumero3, CNumero4, CNumero5)"
                                " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    leggi.reset();
    while (leggi.riga()) {
        // Only a leading minus turns the sign; an empty one counts as plus. With "-", an amount of
        // 100 and 8 quotas are written as -100 and -8, while index, expenses and commissions stay
        // as read.
        const double segno = leggi.testo(6).startsWith('-') ? -1 : 1;
        // Parameters count from 0, and their order differs from the read: the type, column 2, goes
        // to CCampo7, and the index goes before the quotas.
        scrivi.testo(0, leggi.testo(0));
        scrivi.testo(1, leggi.testo(1));
        scrivi.testo(2, leggi.testo(3));
        scrivi.testo(3, formatDate(dateFromDayNumber(int(leggi.reale(9))), QStringLiteral("dd/mm/yy")).toUtf8());
        scrivi.testo(4, leggi.testo(4));
        scrivi.testo(5, leggi.testo(5));
        scrivi.testo(6, leggi.testo(2));
        scrivi.decimale(7, leggi.reale(7) * segno);
        scrivi.decimale(8, leggi.reale(10));
        scrivi.decimale(9, leggi.reale(8) * segno);
        scrivi.decimale(10, leggi.reale(11));
        scrivi.decimale(11, leggi.reale(12));
        scrivi.riga();
        // SQLite refuses new bindings on a stepped statement until it is reset.
        scrivi.reset();
    }
    bench::Grezza::esegui("COMMIT");
}

void BM_StampaFondi_Situazione(benchmark::State& state)
{
    // Called ahead of the measure so that building the book stays out of the timed part.
    preparata();
    bench::misura(state, "situazione", [&] { esegui(state, false); });
    state.SetItemsProcessed(state.iterations() * preparata().mandati);
}
BENCHMARK(BM_StampaFondi_Situazione)->Unit(benchmark::kMillisecond)->Iterations(20)->UseManualTime();

void BM_StampaFondi_Dettaglio(benchmark::State& state)
{
    preparata();
    bench::misuraInsieme(state, {{"dettaglio", [&] { esegui(state, true); }}, {"pavimento", [] { pavimento(); }}});
    state.SetItemsProcessed(state.iterations() * preparata().movimenti);
}
BENCHMARK(BM_StampaFondi_Dettaglio)->Unit(benchmark::kMillisecond)->Iterations(20)->UseManualTime();

} // namespace

int main(int argc, char** argv)
{
    return bench::principale(argc, argv, [] {
        bench::stampaRapporto("stampafondi", "dettaglio", "pavimento");
        const auto& m = bench::migliori();
        // A benchmark filter may leave this one out; the test then avoids a throwing at() and a
        // needless build of the book.
        if (m.count("situazione"))
            std::printf("situation rows: %.3f ms cpu for %d mandates\n", m.at("situazione").cpu, preparata().mandati);
    });
}
