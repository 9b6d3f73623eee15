// A report of 2,000 body rows read from the print work tables and written as
// a PDF (target: under 2 seconds).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "platform/report/Layout.h"
#include "platform/report/ReportData.h"
#include "platform/report/ReportDocument.h"
#include "platform/report/ReportOutput.h"
#include "vestra/BuildInfo.h"

using namespace vestra::report;

namespace {

// Builds the three print tables in an in-memory database, with one heading row, one footer row and
// the given number of body rows. The connection stays registered under the name "bench" until the
// caller removes it.
QSqlDatabase fill(int rows)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench"));
    db.setDatabaseName(QStringLiteral(":memory:"));
    db.open();
    QSqlQuery q(db);
    QStringList c;
    // Text and number columns alternate, 21 of each. The insert below fills eleven of them and the
    // others stay NULL.
    for (int i = 1; i <= 21; ++i)
        c << QStringLiteral("CCampo%1 TEXT").arg(i) << QStringLiteral("CNumero%1 REAL").arg(i);
    q.exec(QStringLiteral("CREATE TABLE PrtCorpo (%1)").arg(c.join(QLatin1Char(','))));
    c.clear();
    for (int i = 1; i <= 18; ++i)
        c << QStringLiteral("TCampo%1 TEXT").arg(i);
    q.exec(QStringLiteral("CREATE TABLE PrtTesta (%1)").arg(c.join(QLatin1Char(','))));
    c.clear();
    for (int i = 1; i <= 66; ++i)
        c << QStringLiteral("PNumero%1 REAL").arg(i);
    q.exec(QStringLiteral("CREATE TABLE PrtPiede (%1)").arg(c.join(QLatin1Char(','))));
    q.exec(QStringLiteral("INSERT INTO PrtTesta (TCampo1, TCampo2) VALUES ('  1234', 'Bianchi Maria Luisa')"));
    q.exec(QStringLiteral("INSERT INTO PrtPiede (PNumero1, PNumero2, PNumero3, PNumero4) VALUES (1e6, 9e5, 1.2e6, 3e5)"));
    db.transaction();
    // CNumero1 stands between CCampo8 and CCampo9, so the ninth value bound must be the number.
    // Binding is by position: the order of the addBindValue calls has to follow this list.
    q.prepare(QStringLiteral("INSERT INTO PrtCorpo (CCampo1, CCampo2, CCampo3, CCampo4, CCampo5, CCampo6, CCampo7,"
                             " CCampo8, CNumero1, CCampo9, CCampo10) VALUES (?,?,?,?,?,?,?,?,?,?,?)"));
    for (int i = 1; i <= rows; ++i) {
        q.addBindValue(QStringLiteral("%1").arg(i, 3));
        q.addBindValue(QStringLiteral("M%1").arg(i, 8, 10, QLatin1Char('0')));
        q.addBindValue(QStringLiteral("A"));
        // Both %1 markers take the same number: row 100 gives "P3-Fondo azionario Europa 3". The
        // texts repeat every 97 rows.
        q.addBindValue(QStringLiteral("P%1-Fondo azionario Europa %1").arg(i % 97));
        q.addBindValue(QStringLiteral("  1,234"));
        q.addBindValue(QStringLiteral("  2,345"));
        q.addBindValue(QStringLiteral("    12.345"));
        q.addBindValue(QStringLiteral("    1.234,567"));
        q.addBindValue(12345.67 * i);
        q.addBindValue(QStringLiteral("    1.234,567"));
        q.addBindValue(QStringLiteral("     10,123"));
        q.exec();
    }
    db.commit();
    return db;
}

void BM_Pdf2000Rows(benchmark::State& state)
{
    {
        // This handle has to be destroyed before removeDatabase is called, since Qt warns about a
        // connection still in use; hence the enclosing block.
        const QSqlDatabase db = fill(int(state.range(0)));
        QString error;
        const auto layout = Layout::load(QStringLiteral(VESTRA_SOURCE_DIR "/reports/PersCli.vrpt"), &error);
        if (!layout) {
            state.SkipWithError(error.toUtf8().constData());
            return;
        }
        QTemporaryDir tmp;
        const QString pdf = QDir(tmp.path()).filePath(QStringLiteral("bench.pdf"));
        for (auto _ : state) {
            // Each iteration needs fresh data because the document takes it over by move. The time
            // covers reading the tables, building the document and writing the PDF, but not
            // filling the tables or loading the layout.
            DatiReport dati;
            leggiDati(*layout, db, {}, dati, &error);
            const Documento doc(*layout, std::move(dati));
            if (!scriviPdf(doc, pdf, &error))
                state.SkipWithError(error.toUtf8().constData());
        }
        // Every iteration writes to the same path, so this is the size of the last PDF. It is read
        // while the temporary directory still exists.
        state.counters["KiB"] = double(QFileInfo(pdf).size()) / 1024.0;
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench"));
}

} // namespace

BENCHMARK(BM_Pdf2000Rows)->Arg(2000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // The PDF needs fonts: a GUI application, offscreen unless told.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // QApplication gets its own arguments, leaving the benchmark flags to the library. It keeps
    // references to them, so they must live as long as the application object.
    int argcQt = 1;
    char nomeQt[] = "bench_report";
    char* argvQt[] = {nomeQt, nullptr};
    QApplication app(argcQt, argvQt);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
