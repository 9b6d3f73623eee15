// The average-yield step that follows every client typed into the situation
// window: load a workbook with 200 product rows and formulas over them, write
// the balances, compute, read the two figures and store them. Target: well
// under 150 ms a run.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include "BenchDb.h"
#include "situation/RendimentoMedio.h"

using namespace vestra;

namespace {

void BM_RendimentoMedio(benchmark::State& state)
{
    if (!RendimentoMedioDisponibile()) {
        state.SkipWithError("built without the workbook engine");
        return;
    }
    // The book is made once, for every run the library asks for.
    static const bool aperto = [] {
        book::Riepilogo r;
        bench::apriLibro(book::Dimensioni::piccolo(), &r);
        return true;
    }();
    benchmark::DoNotOptimize(aperto);
    QTemporaryDir cartella;
    const QString file = QDir(cartella.path()).filePath("rendimento.xlsx");
    lxw_workbook* wb = workbook_new(file.toUtf8().constData());
    lxw_worksheet* ws = workbook_add_worksheet(wb, "Saldi");
    for (int i = 0; i < 200; ++i) {
        const std::string f = "=B" + std::to_string(i + 3) + "*C" + std::to_string(i + 3) + "/100";
        worksheet_write_formula(ws, lxw_row_t(i + 2), 5, f.c_str(), nullptr);
    }
    worksheet_write_formula(ws, 0, 7, "=SUM(F3:F202)/SUM(B3:B202)*100", nullptr);
    worksheet_write_formula(ws, 1, 7, "=SUM(D3:D202)-SUM(C3:C202)", nullptr);
    workbook_close(wb);

    IngressoRendimentoMedio in;
    in.file = file;
    in.foglioSaldi = QStringLiteral("Saldi");
    in.riga = 1;
    in.colonna = 8;
    in.colonne = QStringLiteral("01020304");
    in.nomeCliente = QStringLiteral("CLIENTE DI PROVA");
    in.righe.resize(202);
    for (int i = 2; i < 202; ++i)
        in.righe[size_t(i)] = {QStringLiteral("P%1").arg(i), QStringLiteral("PRODOTTO %1").arg(i), i % 7 != 0,
                               1000.0 + i, 900.0 + i, 950.0 + i};
    for (auto _ : state) {
        const EsitoRendimentoMedio e = CalcolaRendimentoMedio(in);
        if (!e.esito.ok) {
            state.SkipWithError(qPrintable(e.esito.messaggio));
            break;
        }
        SalvaRendimentoMedio(1, e.rendimento, e.varianza);
        benchmark::DoNotOptimize(e.rendimento);
    }
}
BENCHMARK(BM_RendimentoMedio)->Unit(benchmark::kMillisecond);

} // namespace
