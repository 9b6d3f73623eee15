// The movement editors' writes on the default book (1,000 clients, 10,000
// mandates, 1,000,000 movements): a save in a coupon mandate that rebuilds
// its 40 coupons, the deletion of a mandate's last movement with its holders
// and its archive copy, and a schedule of 11,000 daily coupons.
#include <benchmark/benchmark.h>

#include "BenchDb.h"
#include "core/Percorsi.h"
#include "movements/ScritturaMovimenti.h"
#include "platform/db/Transaction.h"

using namespace vestra;

namespace {

const book::Riepilogo& libro()
{
    static book::Riepilogo r = [] {
        book::Riepilogo x;
        bench::apriLibro(book::Dimensioni(), &x);
        percorsi().gsTabMovimenti = QStringLiteral("Movimenti");
        return x;
    }();
    return r;
}

void esegui(const QString& sql, const QVariantList& binds = {})
{
    if (!db().exec(sql, binds)) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(sql), qPrintable(db().lastError()));
        std::exit(1);
    }
}

// A monthly coupon mandate whose schedule, from its first movement, holds
// 40 coupons; each save finds it without a purchase date and rebuilds it.
void BM_SalvaGesMovimMandatoCedole(benchmark::State& state)
{
    const book::Riepilogo& r = libro();
    const int giorno = r.ultimoGiorno - 2000;
    const QDate primo = QDate(1899, 12, 30).addDays(giorno);
    const int scadenza = int(QDate(1899, 12, 30).daysTo(primo.addMonths(39)));
    esegui(QStringLiteral("DELETE FROM Mandati WHERE ManMandato = 'BENCHCED'"));
    esegui(QStringLiteral("INSERT INTO Mandati (ManMandato, ManProdotto, ManTipo, ManPeriodo, ManTipoPeriodo,"
                          " ManCedola, ManScadenza) VALUES ('BENCHCED', '0001', '1', 1, 2, 0.5, ?)"),
           {scadenza});
    esegui(QStringLiteral("INSERT INTO Cointestatari (CoMandato, CoCliente, CoIntestato) VALUES ('BENCHCED', 1, 0)"));

    SalvataggioGesMovim s;
    s.colonne.mandato = QStringLiteral("BENCHCED");
    s.colonne.causale = QStringLiteral("002");
    s.colonne.data = giorno;
    s.colonne.monetaImp = QStringLiteral("EUR");
    s.colonne.importoMon = 10000;
    s.colonne.importo = 10000;
    s.colonne.monetaInd = QStringLiteral("EUR");
    s.colonne.indiceMon = 10;
    s.colonne.indice = 10;
    s.colonne.quote = 1000;
    s.prodotto = QStringLiteral("0001");
    s.cliente = 1;
    const EsitoScrittura primoSalvataggio = SalvaGesMovim(s);
    if (!primoSalvataggio.esito.ok) {
        state.SkipWithError(qPrintable(primoSalvataggio.esito.testo()));
        return;
    }
    s.codice = primoSalvataggio.codice;
    int cedole = 0;
    for (auto _ : state) {
        state.PauseTiming();
        esegui(QStringLiteral("UPDATE Mandati SET ManAcquistoDat = NULL WHERE ManMandato = 'BENCHCED'"));
        state.ResumeTiming();
        const EsitoScrittura e = SalvaGesMovim(s);
        if (!e.esito.ok)
            state.SkipWithError(qPrintable(e.esito.testo()));
    }
    cedole = db().scalar(QStringLiteral("SELECT COUNT(*) FROM Cedole WHERE CeMandato = 'BENCHCED'")).toInt();
    state.counters["coupons"] = cedole;
}
BENCHMARK(BM_SalvaGesMovimMandatoCedole)->Unit(benchmark::kMillisecond)->Iterations(100)->UseRealTime();

// AggMovCl's real deletion of a mandate's last movement: the question's
// look-up, then the movement, both holders, the mandate and the archive copy.
void BM_CancellaUltimoMovimentoMandato(benchmark::State& state)
{
    const book::Riepilogo& r = libro();
    for (auto _ : state) {
        state.PauseTiming();
        esegui(QStringLiteral("INSERT INTO Mandati (ManMandato, ManProdotto) VALUES ('BENCHDEL', '0001')"));
        esegui(QStringLiteral("INSERT INTO Cointestatari (CoMandato, CoCliente, CoIntestato)"
                              " VALUES ('BENCHDEL', 1, 0), ('BENCHDEL', 2, 0)"));
        const int codice = db().scalar(QStringLiteral("SELECT MAX(MovCodice) + 1 FROM Movimenti")).toInt();
        esegui(QStringLiteral("INSERT INTO Movimenti (MovCodice, MovMandato, MovData) VALUES (?, 'BENCHDEL', ?)"),
               {codice, r.ultimoGiorno});
        esegui(QStringLiteral("INSERT INTO MovCliente (MovCodice, MovMandato, MovData) VALUES (?, 'BENCHDEL', ?)"),
               {codice, r.ultimoGiorno});
        state.ResumeTiming();
        const CancellazionePrevista p = PreparaCancellazione(codice);
        const Esito e = CancellaMovimento(codice, p.ultimo, QStringLiteral("MovCliente"));
        if (!e.ok || !p.ultimo)
            state.SkipWithError(e.ok ? "the mandate was not found empty" : qPrintable(e.testo()));
    }
}
BENCHMARK(BM_CancellaUltimoMovimentoMandato)->Unit(benchmark::kMillisecond)->Iterations(100)->UseRealTime();

// A daily coupon schedule of 11,000 coupons (30 years), written in one
// transaction.
void BM_CedoleGiornaliere(benchmark::State& state)
{
    const book::Riepilogo& r = libro();
    const int giorno = r.ultimoGiorno - 11000;
    esegui(QStringLiteral("DELETE FROM Mandati WHERE ManMandato = 'BENCHDAY'"));
    esegui(QStringLiteral("INSERT INTO Mandati (ManMandato, ManProdotto, ManTipo, ManPeriodo, ManTipoPeriodo,"
                          " ManCedola, ManScadenza) VALUES ('BENCHDAY', '0001', '1', 1, 1, 0.01, ?)"),
           {giorno + 10999});
    esegui(QStringLiteral("INSERT INTO Movimenti (MovCodice, MovMandato, MovData, MovImportoMon)"
                          " SELECT MAX(MovCodice) + 1, 'BENCHDAY', ?, 1000 FROM Movimenti"),
           {giorno});
    for (auto _ : state) {
        state.PauseTiming();
        esegui(QStringLiteral("UPDATE Mandati SET ManAcquistoDat = NULL WHERE ManMandato = 'BENCHDAY'"));
        state.ResumeTiming();
        Transaction t;
        RicostruisciCedole(QStringLiteral("BENCHDAY"), giorno, 1000);
        t.commit();
    }
    state.counters["coupons"] =
        db().scalar(QStringLiteral("SELECT COUNT(*) FROM Cedole WHERE CeMandato = 'BENCHDAY'")).toInt();
}
BENCHMARK(BM_CedoleGiornaliere)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

} // namespace

namespace {

// The floor of the two writes above: one row changed and committed in the
// main file alone, and in the main and the work file together (the atomic
// commit of two files syncs both and their super-journal).
void BM_PavimentoCommit(benchmark::State& state)
{
    libro();
    const bool dueFile = state.range(0) == 2;
    esegui(QStringLiteral("INSERT INTO MovCliente (MovCodice, MovMandato) VALUES (1, 'BENCHFLOOR')"));
    int n = 0;
    for (auto _ : state) {
        Transaction t;
        esegui(QStringLiteral("UPDATE Clienti SET CliCategoria = ? WHERE CliCodice = 1"), {QString::number(++n)});
        if (dueFile)
            esegui(QStringLiteral("UPDATE MovCliente SET MovData = ? WHERE MovCodice = 1"), {n});
        t.commit();
    }
    esegui(QStringLiteral("DELETE FROM MovCliente WHERE MovCodice = 1"));
}
BENCHMARK(BM_PavimentoCommit)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(100)->UseRealTime();

} // namespace
