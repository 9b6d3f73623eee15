// Settings reads and number formatting run per row of big reports and per
// field of every screen: they must stay cheap.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/ini/Ini.h"
#include "platform/util/Convert.h"
#include "platform/util/Format.h"

using namespace vestra;

// Looks up keys in a generated file of 40 sections with 25 keys each. Section and key are asked
// for in a different letter case from the one written.
static void BM_LeggiIni(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("bench.ini");
    {
        // The inner scope destroys the QFile, which flushes and closes it, before the first lookup
        // is given the path.
        QFile f(file);
        f.open(QIODevice::WriteOnly);
        for (int s = 0; s < 40; ++s) {
            f.write(QString("[Sezione%1]\r\n").arg(s).toLatin1());
            for (int k = 0; k < 25; ++k)
                f.write(QString("Chiave%1=valore %2 ;commento\r\n").arg(k).arg(s * 100 + k).toLatin1());
        }
    }
    int i = 0;
    for (auto _ : state) {
        // The key number runs from 0 to 24 and starts again, so the lookups pass over the whole
        // section instead of repeating one key.
        benchmark::DoNotOptimize(LeggiIni(file, "SEZIONE17", QString("chiave%1").arg(i++ % 25)));
    }
}
BENCHMARK(BM_LeggiIni);

static void BM_FormatAmount(benchmark::State& state)
{
    const QString pattern = QStringLiteral("#,###,###,##0.00");
    double v = 1234567.891;
    for (auto _ : state) {
        benchmark::DoNotOptimize(formatNumber(v, pattern));
        v += 0.37;
    }
}
BENCHMARK(BM_FormatAmount);

static void BM_FormatDate(benchmark::State& state)
{
    const QString pattern = QStringLiteral("dd/mm/yyyy");
    double v = 37653;
    for (auto _ : state) {
        benchmark::DoNotOptimize(formatNumber(v, pattern));
        v += 1;
    }
}
BENCHMARK(BM_FormatDate);

static void BM_RoundByFormat(benchmark::State& state)
{
    double v = 12.3456;
    for (auto _ : state) {
        benchmark::DoNotOptimize(roundByFormat(v, 2));
        v += 0.001;
    }
}
BENCHMARK(BM_RoundByFormat);

static void BM_ValoreNumerico(benchmark::State& state)
{
    const QVariant values[] = {QVariant(QString("1.234,5")), QVariant(42.5), QVariant(QString("01/02/2003")), QVariant()};
    int i = 0;
    // The mask takes the four values in turn: index 4 becomes 0 again. If the array changes
    // length, the mask must change with it.
    for (auto _ : state)
        benchmark::DoNotOptimize(ValoreNumerico(values[i++ & 3]));
}
BENCHMARK(BM_ValoreNumerico);
