// The balances export's per-product work for one client with 60 mandates in
// 30 products and 8,000 movements over 15 years: the valuation grouped by
// product, the per-product lists (with the first-day value of every product,
// the heavier branch), and the per-product figures of the CSV lines
// (average cost of every mandate, effective investment of every product).
// Target: lists and figures together under 100 ms. Then the text file's
// own work on the same client: the totals line (copy of the whole history),
// the mandate blocks of every product, the yearly return of 20 categories
// over 15 years, the composition of the file, the weekly series over the
// 15 years and the fund-house block (a reference product set, the fund
// house holding half of the client's products). Target: the whole file
// under 3 s.
#include <benchmark/benchmark.h>

#include "services/ui/SaldiInizialiUi.h"
#include "BenchDb.h"
#include "core/Sessione.h"
#include "core/ui/MovimentiAvvisi.h"
#include "core/Impostazioni.h"
#include "platform/util/DayNumber.h"
#include "situation/EsportaSaldi.h"
#include "situation/EsportaSaldiCsv.h"
#include "situation/FigureProdotto.h"
#include "situation/SituazioneMandati.h"

using namespace vestra;

namespace {

struct Preparato {
    book::Riepilogo r;
    OpzioniSaldiProdotti o;
    std::vector<QString> mandati;
};

const Preparato& preparato()
{
    static Preparato p = [] {
        book::Dimensioni d;
        d.clienti = 50;
        d.mandati = 500;
        d.movimenti = 40000;
        d.prodotti = 30;
        d.dateIndici = 3915;
        d.monete = 4;
        d.mandatiClientePesante = 60;
        d.movimentiClientePesante = 8000;
        d.anniClientePesante = 15;
        d.sottoCategorie = 4;               // 24 categories, 20 of them in the block
        Preparato x;
        bench::apriLibro(d, &x.r);
        sessione().glCliCodice = 1;
        sessione().gsTabMovLavoro = QStringLiteral("MovCliente");
        const Esito e = CopiaMovimentiCliente(true, false, 2, x.r.ultimoGiorno);
        if (!e.ok) {
            std::fprintf(stderr, "copy failed: %s\n", qPrintable(e.testo()));
            std::exit(1);
        }
        ContestoSituazione c;
        c.cliente = 1;
        c.dataDa = x.r.primoGiorno;
        c.dataA = x.r.ultimoGiorno;
        c.dataInizioCoperta = c.dataDa;
        c.valutazione.tabMovimenti = QStringLiteral("MovCliente");
        c.valutazione.netto = true;
        c.valutazione.dataA = c.dataA;
        c.valutazione.mandati.mostraChiusi = true;
        StatoRatei ratei;
        if (!CalcolaSituazioneMandati(c, ratei).calcolata) {
            std::fprintf(stderr, "valuation failed\n");
            std::exit(1);
        }
        QSqlQuery q = db().query(QStringLiteral("SELECT FinMandato FROM MovimentiFinti ORDER BY FinMandato"));
        while (q.next())
            x.mandati.push_back(q.value(0).toString());
        x.o.dataInizio = x.r.primoGiorno;   // on the first movement: every product's first-day value
        x.o.dataSituazione = x.r.ultimoGiorno;
        x.o.dataPrimoMovimento = db().scalar(QStringLiteral("SELECT Min(MovData) FROM MovCliente")).toInt();
        x.o.figure.tabMovimenti = QStringLiteral("Movimenti");
        x.o.figure.cliente = 1;
        x.o.figure.dataA = x.r.ultimoGiorno;
        // The fund house: every other product the client holds; one causal
        // code left out of the per-causal sets.
        if (!db().exec(QStringLiteral("INSERT INTO TabPellaro (Codice) SELECT DISTINCT ManProdotto FROM Mandati"
                                      " INNER JOIN Cointestatari ON CoMandato = ManMandato WHERE CoCliente = 1"
                                      " AND CAST(substr(ManProdotto, 2) AS INTEGER) % 2 = 0"))
            || !db().exec(QStringLiteral("INSERT INTO TabPellaroC (Codice) SELECT Min(Codice) FROM TabCausali"))) {
            std::fprintf(stderr, "fund house: %s\n", qPrintable(db().lastError()));
            std::exit(1);
        }
        return x;
    }();
    return p;
}

void BM_ListeEFigureProdotti(benchmark::State& state)
{
    const Preparato& p = preparato();
    size_t prodotti = 0;
    for (auto _ : state) {
        const std::vector<RigaAggregatoSaldi> righe = AggregatoSaldi(false);
        const SaldiProdotti s = PreparaSaldiProdotti(righe, p.o);
        for (const SaldoProdotto& sp : s.prodotti)
            benchmark::DoNotOptimize(InvestitoProdotto(sp.codice, p.o.figure));
        for (const QString& m : p.mandati)
            benchmark::DoNotOptimize(CostoMedioMandato(m, p.o.figure));
        prodotti = s.prodotti.size();
    }
    state.counters["products"] = double(prodotti);
    state.counters["mandates"] = double(p.mandati.size());
}
BENCHMARK(BM_ListeEFigureProdotti)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_SaldiCsv(benchmark::State& state)
{
    const Preparato& p = preparato();
    modificaImpostazioni().gasTipoEC[0] = QStringLiteral("TUTTO");
    QStringList categorie;
    QSqlQuery q = db().query(QStringLiteral("SELECT DISTINCT Categoria FROM TabProdotti ORDER BY Categoria LIMIT 20"));
    while (q.next())
        categorie << q.value(0).toString();
    const int annoFine = dateFromDayNumber(p.r.ultimoGiorno).year();
    OpzioniCategoria oc;
    oc.cliente = 1;
    oc.primoMovimento = p.o.dataPrimoMovimento;
    oc.limite = p.r.ultimoGiorno;
    OpzioniTotaliSaldi ot;
    ot.saldi = opzioniSaldiInizialiCorrenti();
    ot.dataA = p.r.ultimoGiorno;
    QByteArray file;
    double tTotali = 0, tBlocchi = 0, tCategorie = 0, tSettimane = 0, tCasa = 0;
    OpzioniCasaFondi of;
    of.cliente = 1;
    of.riferimento = db().scalar(QStringLiteral("SELECT Min(Codice) FROM TabPellaro")).toString();
    int righeCasa = 0;
    OpzioniSettimane os;
    os.cliente = 1;
    os.dataInizio = p.r.primoGiorno;    // the whole 15 years, week by week
    os.dataSituazione = p.r.ultimoGiorno;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        DatiSaldiCsv d;
        d.cliente = 1;
        d.totali = TotaliSaldiAllaData(2, ot).testo;
        tTotali += t.nsecsElapsed() / 1e6;
        t.restart();
        d.aggregato = AggregatoSaldi(false);
        d.saldi = PreparaSaldiProdotti(d.aggregato, p.o);
        d.annoCorrente = annoFine;
        d.rigaInizioCategorie = 400;
        for (const QString& c : categorie) {
            CategoriaCsv cc{c, true, {}};
            for (int a = annoFine - 14; a <= annoFine; ++a)
                cc.anni << PercentualeCategoria(c, int(dayNumber(QDate(a, 1, 1))), int(dayNumber(QDate(a, 12, 31))), oc);
            d.categorie.push_back(cc);
        }
        tCategorie += t.nsecsElapsed() / 1e6;
        t.restart();
        d.descrizione = [](const QString& c) { return c; };
        d.indici = [&](const QString& c) {
            return IndiciInizioFine(c, p.o.dataInizio, p.o.dataSituazione, p.o.indici, QStringLiteral("#,##0.00"));
        };
        d.blocchi = [&](const QString& c) { return BlocchiMandatiProdotto(c, p.o.dataSituazione, true, p.o.figure); };
        file = ComponiSaldiCsv(d);
        tBlocchi += t.nsecsElapsed() / 1e6;
        t.restart();
        d.settimane = SerieSettimanale(os);
        tSettimane += t.nsecsElapsed() / 1e6;
        t.restart();
        d.casaFondi = true;
        d.righeCasaFondi = SerieCasaFondi(of);
        righeCasa = int(d.righeCasaFondi.size());
        file = ComponiSaldiCsv(d);
        tCasa += t.nsecsElapsed() / 1e6;
    }
    const double n = double(state.iterations());
    state.counters["totals_ms"] = tTotali / n;
    state.counters["categories_x_years_ms"] = tCategorie / n;
    state.counters["lines_blocks_ms"] = tBlocchi / n;
    state.counters["weekly_ms"] = tSettimane / n;
    state.counters["fund_house_ms"] = tCasa / n;
    state.counters["fund_house_rows"] = righeCasa;
    state.counters["whole_ms"] = (tTotali + tCategorie + tBlocchi + tSettimane + tCasa) / n;
    state.counters["bytes"] = double(file.size());
}
BENCHMARK(BM_SaldiCsv)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
