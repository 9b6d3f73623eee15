// The unit-value variation list on a book of 2,000 products with ten years
// of daily values: the work table emptied, refilled for the list type and
// every product valued at a start and an end day, in one transaction.
//
// The floor: the same insert, and the same two look-ups per product as
// plain index probes (last dated value on or before each day) with the
// same row updates, run as raw statements.
#include <benchmark/benchmark.h>

#include "BenchDb.h"
#include "prices/VariazioniIndici.h"

using namespace vestra;

namespace {

const book::Riepilogo& libro()
{
    static book::Riepilogo r = bench::apriLibro(bench::dimensioniIndici());
    return r;
}

RichiestaVariazioni richiesta()
{
    const book::Riepilogo& l = libro();
    RichiestaVariazioni r;
    r.tipoElenco = QStringLiteral("TUTTO");
    r.fine = l.ultimoGiorno;
    r.inizio = l.ultimoGiorno - 61;
    return r;
}

void motore()
{
    const EsitoVariazioni e = CalcolaVariazioni(richiesta());
    if (!e.esito.ok) {
        std::fprintf(stderr, "variation failed: %s\n", qPrintable(e.esito.testo()));
        std::exit(1);
    }
    benchmark::DoNotOptimize(e.righe);
}

void pavimento()
{
    static bench::Grezza valore("SELECT IndValoreMon, IndData FROM Indici WHERE IndProdotto = ?"
                                " AND IndData <= ? AND IndData > 2 ORDER BY IndData DESC LIMIT 1");
    static bench::Grezza scrivi("UPDATE WVarIndici SET VOldVal = ?, VOldData = ?, VNewVal = ?, VNewData = ?,"
                                " VPercento = ? WHERE rowid = ?");
    const RichiestaVariazioni r = richiesta();
    bench::Grezza::esegui("BEGIN IMMEDIATE");
    bench::Grezza::esegui("DELETE FROM WVarIndici");
    bench::Grezza::esegui(
        "INSERT INTO WVarIndici (VCodice, VDescrizione, VCategoria, VMoneta, VOldVal, VNewVal, VPercento,"
        " VOldData, VNewData, VNoIndici, VNoOldData, VNoNewData)"
        " SELECT p.Codice, p.Descrizione, p.Categoria, p.Moneta, 0, 0, 0, 0, 0, p.NoIndici, ' ', ' '"
        " FROM TabProdotti AS p INNER JOIN TabCategorie AS c ON p.Categoria = c.Codice"
        " WHERE EXISTS (SELECT 1 FROM Indici AS i WHERE i.IndProdotto = p.Codice) AND c.Tipo = 'N'"
        " AND p.NoIndici = 0");
    static bench::Grezza righe("SELECT rowid, VCodice FROM WVarIndici");
    std::vector<std::pair<long long, QByteArray>> v;
    while (righe.riga())
        v.emplace_back(righe.intero64(0), righe.testo(1));
    righe.reset();
    for (const auto& [id, codice] : v) {
        double x[2] = {0, 0};
        double g[2] = {0, 0};
        const int giorni[2] = {r.inizio, *r.fine};
        for (int k = 0; k < 2; ++k) {
            valore.testo(0, codice);
            valore.intero(1, giorni[k]);
            if (valore.riga()) {
                x[k] = valore.reale(0);
                g[k] = valore.reale(1);
            }
            valore.reset();
        }
        scrivi.decimale(0, x[0]);
        scrivi.decimale(1, g[0]);
        scrivi.decimale(2, x[1]);
        scrivi.decimale(3, g[1]);
        scrivi.decimale(4, x[0] != 0 ? (x[1] - x[0]) * 100 / x[0] : 0);
        scrivi.intero(5, int(id));
        scrivi.riga();
        scrivi.reset();
    }
    bench::Grezza::esegui("COMMIT");
}

void BM_VarIndici(benchmark::State& state)
{
    libro();
    bench::misuraInsieme(state, {{"varindici", motore}, {"varindici-floor", pavimento}});
    state.counters["righe"] = double(CalcolaVariazioni(richiesta()).righe);
}
BENCHMARK(BM_VarIndici)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::principale(argc, argv, [] { bench::stampaRapporto("varindici", "varindici", "varindici-floor"); });
}
