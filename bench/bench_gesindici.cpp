// The unit-value window on a book of 2,000 products with ten years of daily
// values (about 5 million rows): the load of the values at a date, which
// runs at every date change, arrow, filter and save, with "Variazione %"
// on; the opening (ordering rows, clean-up, product list); and the save of
// every row ("&MODIFICA TUTTI" then "&CONFERMA") in one transaction.
//
// The floors: the same two probes per product on the (product, day) key,
// and the same writes, run as raw statements.
#include <benchmark/benchmark.h>

#include "BenchDb.h"
#include "prices/ElencoIndici.h"
#include "prices/RigheOrdine.h"
#include "prices/ScritturaIndici.h"
#include "platform/util/Format.h"

using namespace vestra;

namespace {

const book::Riepilogo& libro()
{
    static book::Riepilogo r = bench::apriLibro(bench::dimensioniIndici());
    return r;
}

int giornoMedio()
{
    const book::Riepilogo& r = libro();
    return r.primoGiorno + (r.ultimoGiorno - r.primoGiorno) / 2;
}

// Dated mode, both currency boxes: every active product of a normal category.
FiltroIndici filtroEntrambe()
{
    FiltroIndici f;
    f.valuta = true;
    return f;
}

const QVector<RigaIndice>& righe()
{
    static const QVector<RigaIndice> r = [] {
        libro();
        const EsitoRigheOrdine e = PreparaRigheOrdine(kIndiciDaMovimenti, QStringLiteral("EUR"));
        if (!e.esito.ok) {
            std::fprintf(stderr, "ordering rows failed: %s\n", qPrintable(e.esito.testo()));
            std::exit(1);
        }
        return CaricaProdotti(filtroEntrambe());
    }();
    return r;
}

void caricaMotore()
{
    QVector<RigaIndice> x = righe();
    RichiestaValori r;
    r.giorno = giornoMedio();
    r.variazione = true;
    CaricaIndiciAllaData(x, r);
    benchmark::DoNotOptimize(x.data());
}

void caricaPavimento()
{
    static bench::Grezza valore("SELECT IndData, IndMoneta, IndValoreMon FROM Indici WHERE IndProdotto = ?"
                                " AND IndData <= ? AND IndData > 2 ORDER BY IndData DESC LIMIT 1");
    static bench::Grezza precedente("SELECT IndData, IndValoreMon FROM Indici WHERE IndProdotto = ?"
                                    " AND IndData < ? AND IndData > 2 ORDER BY IndData DESC LIMIT 1");
    static const std::vector<QByteArray> codici = [] {
        std::vector<QByteArray> c;
        for (const RigaIndice& r : righe())
            c.push_back(r.codice.toUtf8());
        return c;
    }();
    const int giorno = giornoMedio();
    double somma = 0;
    // One read transaction, as the engine's single statement has.
    bench::Grezza::esegui("BEGIN");
    for (const QByteArray& c : codici) {
        valore.testo(0, c);
        valore.intero(1, giorno);
        if (valore.riga()) {
            const int d = int(valore.reale(0));
            somma += valore.reale(2) + valore.byte(1);
            precedente.testo(0, c);
            precedente.intero(1, d);
            if (precedente.riga())
                somma += precedente.reale(1);
            precedente.reset();
        }
        valore.reset();
    }
    bench::Grezza::esegui("COMMIT");
    benchmark::DoNotOptimize(somma);
}

void BM_GesIndiciCarica(benchmark::State& state)
{
    righe();
    bench::misuraInsieme(state, {{"gesindici-load", caricaMotore}, {"gesindici-load-floor", caricaPavimento}});
    state.counters["righe"] = double(righe().size());
}
BENCHMARK(BM_GesIndiciCarica)->UseManualTime()->Unit(benchmark::kMillisecond);

// Opening: the ordering rows (none to add) and the clean-up, the product
// list and the nearest date holding values.
void BM_GesIndiciApertura(benchmark::State& state)
{
    righe();
    bench::misura(state, "gesindici-open", [] {
        const EsitoRigheOrdine e = PreparaRigheOrdine(kIndiciDaMovimenti, QStringLiteral("EUR"));
        benchmark::DoNotOptimize(e.aggiunte);
        const QVector<RigaIndice> r = CaricaProdotti(filtroEntrambe());
        benchmark::DoNotOptimize(r.data());
        benchmark::DoNotOptimize(CercaDataIndici(giornoMedio(), 2));
    });
}
BENCHMARK(BM_GesIndiciApertura)->UseManualTime()->Unit(benchmark::kMillisecond);

// "&MODIFICA TUTTI" then "&CONFERMA": every row with a value is written at
// the date in hand (its rate looked up, the euro value rounded), in one
// transaction.
const QVector<IndiceDaSalvare>& daSalvare()
{
    static const QVector<IndiceDaSalvare> v = [] {
        QVector<RigaIndice> x = righe();
        RichiestaValori r;
        r.giorno = giornoMedio();
        CaricaIndiciAllaData(x, r);
        QVector<IndiceDaSalvare> s;
        for (const RigaIndice& riga : x)
            if (riga.valore && *riga.valore != 0)
                s.push_back({riga.codice, riga.moneta, *riga.valore});
        return s;
    }();
    return v;
}

void salvaMotore()
{
    const EsitoSalvaIndici e = SalvaIndici(daSalvare(), giornoMedio(), OpzioniIndici{});
    if (!e.esito.ok) {
        std::fprintf(stderr, "save failed: %s\n", qPrintable(e.esito.testo()));
        std::exit(1);
    }
}

void salvaPavimento()
{
    static bench::Grezza scrivi("INSERT INTO Indici (IndProdotto, IndData, IndMoneta, IndValoreMon, IndValore)"
                                " VALUES (?, ?, ?, ?, ?) ON CONFLICT (IndProdotto, IndData) DO UPDATE SET"
                                " IndMoneta = excluded.IndMoneta, IndValoreMon = excluded.IndValoreMon,"
                                " IndValore = excluded.IndValore");
    struct Riga {
        QByteArray codice, moneta;
        double valore;
    };
    static const std::vector<Riga> righeGrezze = [] {
        std::vector<Riga> r;
        for (const IndiceDaSalvare& v : daSalvare())
            r.push_back({v.codice.toUtf8(), v.moneta.toUtf8(), v.valore});
        return r;
    }();
    const int giorno = giornoMedio();
    bench::Grezza::esegui("BEGIN IMMEDIATE");
    for (const Riga& r : righeGrezze) {
        scrivi.testo(0, r.codice);
        scrivi.intero(1, giorno);
        scrivi.testo(2, r.moneta);
        scrivi.decimale(3, r.valore);
        scrivi.decimale(4, r.valore);
        scrivi.riga();
        scrivi.reset();
    }
    bench::Grezza::esegui("COMMIT");
}

void BM_GesIndiciConferma(benchmark::State& state)
{
    daSalvare();
    bench::misuraInsieme(state, {{"gesindici-save", salvaMotore}, {"gesindici-save-floor", salvaPavimento}});
    state.counters["righe"] = double(daSalvare().size());
}
BENCHMARK(BM_GesIndiciConferma)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::principale(argc, argv, [] {
        bench::stampaRapporto("gesindici-load", "gesindici-load", "gesindici-load-floor");
        bench::stampaRapporto("gesindici-save", "gesindici-save", "gesindici-save-floor");
    });
}
