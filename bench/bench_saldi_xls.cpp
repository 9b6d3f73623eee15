// The balances workbook export: a workbook with 200 placed product rows,
// a total formula per row and a few hundred other cells is filled with the
// client's figures and written back whole (read, sheet rewritten, package
// packed, saved by rename).
#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include "situation/EsportaSaldiXls.h"

using namespace vestra;

namespace {

void BM_EsportaSaldiXls(benchmark::State& state)
{
    QTemporaryDir cartella;
    const QString file = QDir(cartella.path()).filePath("Saldi.xlsx");
    lxw_workbook* wb = workbook_new(file.toUtf8().constData());
    lxw_worksheet* ws = workbook_add_worksheet(wb, "Saldi");
    for (int i = 0; i < 200; ++i) {
        const std::string f = "=B" + std::to_string(i + 3) + "-D" + std::to_string(i + 3);
        worksheet_write_formula(ws, lxw_row_t(i + 2), 5, f.c_str(), nullptr);
        worksheet_write_string(ws, lxw_row_t(i + 2), 7, "nota", nullptr);
    }
    worksheet_write_formula(ws, 0, 7, "=SUM(F3:F202)", nullptr);
    workbook_close(wb);

    IngressoSaldiXls in;
    in.file = file;
    in.cartella = cartella.path();
    in.foglio = QStringLiteral("Saldi");
    in.colonne = QStringLiteral("01020304");
    in.nomeCliente = QStringLiteral("CLIENTE DI PROVA");
    in.righe.resize(202);
    for (int i = 2; i < 202; ++i)
        in.righe[size_t(i)] = {QStringLiteral("P%1").arg(i), QStringLiteral("PRODOTTO %1").arg(i), i % 7 != 0,
                               1000.0 + i, 900.0 + i, 950.0 + i};
    for (auto _ : state) {
        const Esito e = EsportaSaldiXls(in);
        if (!e.ok) {
            state.SkipWithError(qPrintable(e.testo()));
            break;
        }
    }
}
BENCHMARK(BM_EsportaSaldiXls)->Unit(benchmark::kMillisecond);

} // namespace
