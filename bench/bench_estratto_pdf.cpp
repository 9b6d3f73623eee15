// The client statement printed to PDF end to end, for the situation's heavy
// client (150 mandates, 25,000 movements over 15 years): the print tables
// filled from the valuation and the grid (PreparaStampaSituazione), the
// report's layout read, its rows read back, laid out and written as PDF
// bytes; over the last year, once by mandate (with the rates of categories
// and groups) and once with the movement detail. The floor: the same rows' text
// (every field of the header and body rows) read with raw SQLite and drawn
// straight into a PDF with QPdfWriter, a line per row.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include "BenchDb.h"
#include "SituazionePreparata.h"
#include "core/Sessione.h"
#include "core/lookups/MovimentiCliente.h"
#include "services/ui/SaldiInizialiUi.h"
#include "situation/MovimentiSituazione.h"
#include "platform/report/Layout.h"
#include "platform/report/ReportData.h"
#include "platform/report/ReportDocument.h"
#include "platform/report/ReportOutput.h"
#include "services/print/ModuloStampa.h"
#include "situation/GrigliaSituazione.h"
#include "situation/LayoutGriglia.h"
#include "situation/RiepilogoSituazione.h"
#include "situation/SituazioneMandati.h"
#include "situation/StampaSituazione.h"
#include "situation/TotaliCategoria.h"
#include "vestra/BuildInfo.h"

using namespace vestra;

namespace {

using Preparata = bench::SituazionePreparata;

// The heavy client of the situation's benchmark, copied and valued over the
// last year as the window does.
const Preparata& preparata()
{
    static Preparata p = [] {
        Preparata x;
        book::Dimensioni d;
        d.clienti = 300;
        d.mandati = 3000;
        d.movimenti = 300000;
        d.prodotti = 400;
        d.dateIndici = 3915;   // 15 years of business days
        d.giorniCambi = 5500;
        d.monete = 8;
        d.mandatiClientePesante = 150;
        d.movimentiClientePesante = 25000;
        d.anniClientePesante = 15;
        d.tipiMandatoCifra = true;
        d.sottoCategorie = 5;
        bench::apriLibro(d, &x.r);
        // The period's copy with each mandate's opening row, as the window
        // makes it.
        ParametriMovCliente pm;
        pm.cliente = 1;
        pm.dataDa = x.r.ultimoGiorno - 365;
        pm.dataSaldoIniziale = pm.dataDa;
        pm.dataA = x.r.ultimoGiorno;
        pm.oggi = x.r.ultimoGiorno;
        pm.saldi = opzioniSaldiInizialiCorrenti();
        pm.cointestazioni = sessione().gfCointestazioni;
        const EsitoMovCliente copia = PreparaMovCliente(pm);
        if (!copia.esito.ok) {
            std::fprintf(stderr, "copy failed: %s\n", qPrintable(copia.esito.testo()));
            std::exit(1);
        }
        bench::valutaCliente1(x, x.r.ultimoGiorno - 365);
        return x;
    }();
    return p;
}

QString cartellaPdf()
{
    static QTemporaryDir d;
    return d.path();
}

// The print tables of one statement, as the window fills them, and the
// report to run.
EsitoStampaSituazione tabelle(const Preparata& p, CorpoStampa corpo)
{
    OpzioniTotaliCategoria ot;
    ot.cliente = 1;
    ot.dataA = p.c.dataA;
    CacheIndici cache(ot.indici);
    TotaliCategoria tassi(ot, &cache);
    ContestoStampaSituazione s = bench::contestoStampaCliente1(p, corpo);
    if (corpo == CorpoStampa::Mandati) {
        ContestoRiepilogo cr;
        cr.cliente = 1;
        cr.dataA = p.c.dataA;
        cr.saldoClassi = p.v.saldoClassi;
        const RiepilogoSituazione rs = TotaliSituazione(cr, p.layout, s.categorie, s.classi, tassi, &s.cambi);
        s.totaliClassi = rs.classi;
        s.gruppi = rs.gruppi;
        s.totali.percTotale = rs.totPercAss;
        s.totali.tirTotale = rs.totTir;
        s.tassi = &tassi;
    }
    s.cache = &cache;
    s.totali.saldo = p.v.saldoClassi;
    return PreparaStampaSituazione(s);
}

// The statement end to end: print tables, layout, rows read back, pages
// laid out, PDF bytes. The PDF's size in bytes.
qint64 estrattoPdf(benchmark::State& state, const Preparata& p, CorpoStampa corpo, int* righe)
{
    const EsitoStampaSituazione e = tabelle(p, corpo);
    if (!e.esito.ok || e.righe == 0) {
        state.SkipWithError(e.esito.ok ? "no rows" : qPrintable(e.esito.testo()));
        return 0;
    }
    *righe = e.righe;
    QString path, errore;
    if (cercaModulo(e.modulo, QString(), QStringLiteral(VESTRA_SOURCE_DIR "/reports/"), &path) != RicercaModulo::Trovato) {
        state.SkipWithError("report not found");
        return 0;
    }
    std::optional<report::Layout> layout = report::Layout::load(path, &errore);
    report::DatiReport dati;
    if (!layout || !report::leggiDati(*layout, db().sql(), {}, dati, &errore)) {
        state.SkipWithError(qPrintable(errore));
        return 0;
    }
    const report::Documento doc(std::move(*layout), std::move(dati));
    const QString pdf = QDir(cartellaPdf()).filePath(QStringLiteral("estratto.pdf"));
    if (!report::scriviPdf(doc, pdf, &errore)) {
        state.SkipWithError(qPrintable(errore));
        return 0;
    }
    return QFile(pdf).size();
}

// The floor: every field of the header and body rows the print left, read
// as text with raw SQLite and drawn into a PDF, a line per row.
qint64 pavimentoPdf()
{
    const QString pdf = QDir(cartellaPdf()).filePath(QStringLiteral("pavimento.pdf"));
    {
        QPdfWriter w(pdf);
        w.setPageSize(QPageSize(QPageSize::A4));
        w.setResolution(300);
        QPainter painter(&w);
        QFont f(QStringLiteral("Liberation Sans"));
        f.setPointSize(8);
        painter.setFont(f);
        const int passo = painter.fontMetrics().height();
        const int altezza = painter.viewport().height();
        const int larghezza = painter.viewport().width();
        int y = passo;
        auto* h = static_cast<sqlite3*>(sqliteHandle(db().sql()));
        for (const char* sql : {"SELECT * FROM PrtTesta", "SELECT * FROM PrtCorpo"}) {
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(h, sql, -1, &st, nullptr) != SQLITE_OK) {
                std::fprintf(stderr, "floor statement failed: %s\n", sqlite3_errmsg(h));
                std::exit(1);
            }
            const int colonne = sqlite3_column_count(st);
            while (sqlite3_step(st) == SQLITE_ROW) {
                if (y + passo > altezza) {
                    w.newPage();
                    y = passo;
                }
                int x = 0;
                for (int c = 0; c < colonne; ++c) {
                    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
                    const int n = sqlite3_column_bytes(st, c);
                    if (!t || n == 0)
                        continue;
                    const QString testo = QString::fromUtf8(t, n);
                    painter.drawText(x % larghezza, y, testo);
                    x += 60 * 12;   // twelve characters a field
                }
                y += passo;
            }
            sqlite3_finalize(st);
        }
    }
    return QFile(pdf).size();
}

void statement(benchmark::State& state, CorpoStampa corpo, const char* nome, const char* floor)
{
    const Preparata& p = preparata();
    int righe = 0;
    qint64 byteMotore = 0, bytePavimento = 0;
    bench::misuraInsieme(state, {{nome, [&] { byteMotore = estrattoPdf(state, p, corpo, &righe); }},
                                 {floor, [&] { bytePavimento = pavimentoPdf(); }}});
    state.counters["rows"] = righe;
    state.counters["mandates"] = double(p.v.mandati.size());
    state.counters["pdfKiB"] = double(byteMotore) / 1024.0;
    state.counters["floorKiB"] = double(bytePavimento) / 1024.0;
}

void BM_EstrattoPdf_Mandati(benchmark::State& state)
{
    statement(state, CorpoStampa::Mandati, "estratto-mandati", "estratto-mandati-pavimento");
}
BENCHMARK(BM_EstrattoPdf_Mandati)->Unit(benchmark::kMillisecond)->Iterations(6)->UseManualTime();

void BM_EstrattoPdf_Movimenti(benchmark::State& state)
{
    statement(state, CorpoStampa::Movimenti, "estratto-movimenti", "estratto-movimenti-pavimento");
}
BENCHMARK(BM_EstrattoPdf_Movimenti)->Unit(benchmark::kMillisecond)->Iterations(6)->UseManualTime();

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);   // before the book: the PDF needs fonts
    return bench::principale(argc, argv, [] {
        bench::stampaRapporto("statement-pdf", "estratto-movimenti", "estratto-movimenti-pavimento");
        bench::stampaRapporto("statement-pdf-mandates", "estratto-mandati", "estratto-mandati-pavimento");
    });
}
