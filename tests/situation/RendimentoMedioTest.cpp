// The average-yield workbook: balances written into a workbook built here,
// its formulas computed, the two figures stored as the client's
// whole-portfolio limits; the file itself is never touched.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include "core/LookupFixture.h"
#include "platform/xlsx/ArchivioZip.h"
#include "situation/RendimentoMedio.h"

using namespace vestra;

namespace {

// Runs CalcolaRendimentoMedio on small workbooks written to a temporary directory, and
// SalvaRendimentoMedio on the lookup database. SetUp writes the sheets, takes a digest of the
// closed file and fills `in` with a request that succeeds. Each calculation test then changes
// fields of `in` and calls again, so within a test a field keeps its value from one case to the
// next. The saving test reads the stored row back through riga().
class RendMedio : public vestra::test::LookupDb
{
public:
    void SetUp() override
    {
        LookupDb::SetUp();
        // A skip in SetUp keeps the test body from running too, so the saving test is skipped with
        // the others.
        if (!RendimentoMedioDisponibile())
            GTEST_SKIP() << "built without the workbook engine";
        ASSERT_TRUE(cartella.isValid());
        file = cartella.filePath("rendimento.xlsx");
        // Balances sheet: two figures of column B, rows 5-9, in D2:D3 (the
        // engine's MAX and MIN take single values, not ranges: sums only);
        // results sheet: the same figures doubled; D5 a text.
        lxw_workbook* wb = workbook_new(file.toUtf8().constData());
        // libxlsxwriter counts rows and columns from 0, so (1, 3) is D2 and (4, 3) is D5, while
        // in.riga and in.colonna count from 1.
        lxw_worksheet* saldi = workbook_add_worksheet(wb, "Saldi");
        // The library saves 0 as a formula's result when none is given, so a non-zero figure shows
        // that the formula was computed.
        worksheet_write_formula(saldi, 1, 3, "=SUM(B5:B9)/100", nullptr);
        worksheet_write_formula(saldi, 2, 3, "=SUM(B8:B9)-SUM(B5:B5)", nullptr);
        worksheet_write_string(saldi, 4, 3, "nessun numero", nullptr);
        lxw_worksheet* ris = workbook_add_worksheet(wb, "Risultati");
        worksheet_write_formula(ris, 1, 3, "=Saldi!D2*2", nullptr);
        worksheet_write_formula(ris, 2, 3, "=Saldi!D3*2", nullptr);
        // workbook_close writes the file and frees the workbook with its sheets: the digest must
        // come after it, and wb, saldi and ris must not be used again.
        ASSERT_EQ(workbook_close(wb), LXW_NO_ERROR);
        impronta = hash();

        in.file = file;
        in.foglioSaldi = QStringLiteral("saldi");      // any case
        in.foglioRisultati = QStringLiteral("Risultati");
        in.riga = 2;
        in.colonna = 4;
        // Four two-digit column numbers. The second pair places the balances: 02 is column B,
        // which the formulas add up. 00 leaves a column unwritten.
        in.colonne = QStringLiteral("01020304");
        in.nomeCliente = QStringLiteral("ROSSI MARIO");
        // Index i stands for sheet row i + 1, so indexes 4 to 8 land in B5:B9.
        in.righe.resize(9);
        // The third decimal of 100.123 shows when rounding happens: 300.377 doubled gives 600.75,
        // while doubling an already rounded 300.38 would give 600.76.
        const double saldi5[] = {100.123, 200, 300, 400.5};
        for (int i = 0; i < 4; ++i)
            in.righe[size_t(4 + i)] = {QStringLiteral("P%1").arg(i), QStringLiteral("PRODOTTO %1").arg(i), true,
                                       saldi5[i], 1, 2};
        // The false flag must keep 999 out of B9; otherwise the doubled yield would be 39.99
        // instead of 20.01.
        in.righe[8] = {QStringLiteral("P9"), QStringLiteral("SENZA VALORE"), false, 999, 999, 999};
    }
    // Reads `file`, not in.file, so it still describes the SetUp workbook after a test has pointed
    // `in` elsewhere. An unreadable file gives an empty array, which matches no digest.
    QByteArray hash() const
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256) : QByteArray();
    }
    // The column order is the one the expected lists follow. A missing row or a failed query gives
    // an empty list, so a comparison with ten values fails.
    static QVariantList riga(int cliente)
    {
        QSqlQuery q(db().sql());
        q.prepare("SELECT PpPercPrfMin, PpPercPrfMax, PpPercAlcMin, PpPercAlcMax, PpPercVarInf, PpPercVarSup, PpOut,"
                  " PpData, PpPercRendim, PpPercVarian FROM PersPortafoglio WHERE PpCliente = ? AND PpMandato = '   z'");
        q.addBindValue(cliente);
        QVariantList v;
        if (q.exec() && q.next())
            for (int i = 0; i < 10; ++i)
                v << q.value(i);
        return v;
    }
    QTemporaryDir cartella;
    QString file;
    QByteArray impronta;
    IngressoRendimentoMedio in;
};

} // namespace

// Each call starts from the file as saved: in the last one column B is empty, although the two
// earlier calls put balances there, so D2 gives 0.
TEST_F(RendMedio, FiguresFromTheWorkbookFormulasAndTheFileUntouched)
{
    // 1000.623 / 100 and 400.5 + 0 - 100.123 (the unvalued product counts 0),
    // doubled on the results sheet.
    EsitoRendimentoMedio r = CalcolaRendimentoMedio(in);
    ASSERT_TRUE(r.esito.ok) << r.esito.messaggio.toStdString() << r.esito.errore.toStdString();
    EXPECT_DOUBLE_EQ(r.rendimento, 20.01);
    EXPECT_DOUBLE_EQ(r.varianza, 600.75);

    // A results sheet that does not exist: read from the balances sheet.
    in.foglioRisultati = QStringLiteral("NESSUNO");
    r = CalcolaRendimentoMedio(in);
    ASSERT_TRUE(r.esito.ok);
    EXPECT_DOUBLE_EQ(r.rendimento, 10.01);
    EXPECT_DOUBLE_EQ(r.varianza, 300.38);

    // Only the balance column, at its default place 26: column B keeps nothing.
    in.colonne = QStringLiteral("00260000");
    r = CalcolaRendimentoMedio(in);
    ASSERT_TRUE(r.esito.ok);
    EXPECT_DOUBLE_EQ(r.rendimento, 0.0);
    EXPECT_EQ(hash(), impronta);
}

TEST_F(RendMedio, RefusedInputsGiveTheirMessage)
{
    // D5 of the balances sheet holds a text (only the balance column is
    // written, at 26); the results are read there, the results sheet being
    // named by no sheet.
    in.riga = 5;
    in.colonne = QStringLiteral("00260000");
    in.foglioRisultati = QStringLiteral("NESSUNO");
    EsitoRendimentoMedio r = CalcolaRendimentoMedio(in);
    EXPECT_FALSE(r.esito.ok);
    EXPECT_TRUE(r.esito.messaggio.contains(QStringLiteral("riga 5, colonna 4"))) << r.esito.messaggio.toStdString();

    in.riga = 2;
    in.colonne = QStringLiteral("01020304");
    in.foglioRisultati = QStringLiteral("Risultati");
    // The results sheet exists but does not stand in for the balances sheet: a missing results
    // sheet is tolerated, a missing balances sheet is refused.
    in.foglioSaldi = QStringLiteral("x");
    r = CalcolaRendimentoMedio(in);
    EXPECT_EQ(r.esito.messaggio, QStringLiteral("IL FOGLIO  'x'  NON ESISTE"));

    // This file is not created and foglioSaldi is still the wrong 'x', so the expected message
    // shows that the .xls format is refused before a missing file or sheet is reported.
    in.file = cartella.filePath("vecchio.xls");
    r = CalcolaRendimentoMedio(in);
    EXPECT_EQ(r.esito.messaggio, QStringLiteral("Il file ") + in.file + QStringLiteral("\nè in formato .xls: salvarlo in formato .xlsx"));
    EXPECT_EQ(hash(), impronta);
}

// Client 7 has no row, so one is added with zeros and a blank PpOut around the two figures; client
// 8 has one, and its other columns must survive.
TEST_F(RendMedio, WholePortfolioRowAddedOrOnlyItsFiguresChanged)
{
    SalvaRendimentoMedio(7, 10.01, 400.5);
    EXPECT_EQ(riga(7), (QVariantList{0.0, 0.0, 0.0, 0.0, 0.0, 0.0, " ", 0.0, 10.01, 400.5}));

    // The second key differs by its capital Z alone; a save that ignored case would overwrite its
    // figures of 1 as well.
    run("INSERT INTO PersPortafoglio (PpCliente, PpMandato, PpPercPrfMin, PpPercPrfMax, PpPercAlcMin, PpPercAlcMax,"
        " PpPercVarInf, PpPercVarSup, PpOut, PpData, PpPercRendim, PpPercVarian)"
        " VALUES (8, '   z', 1, 2, 3, 4, 5, 6, 'X', 45000, 7, 8), (8, '   Z', 0, 0, 0, 0, 0, 0, ' ', 0, 1, 1)");
    SalvaRendimentoMedio(8, 2.5, 3.25);
    EXPECT_EQ(riga(8), (QVariantList{1.0, 2.0, 3.0, 4.0, 5.0, 6.0, "X", 45000.0, 2.5, 3.25}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM PersPortafoglio WHERE PpCliente = 8 AND PpMandato = '   Z' AND PpPercRendim = 1"), 1);
    EXPECT_EQ(db().transactionDepth(), 0);
}

// Had the formula in B5 been kept, D2 would give 2 * 10 = 20; 1001.23 is 100.123 * 10, so the
// balance replaced it before D2 was computed. The empty D3 is accepted, unlike the text of D5 in
// the refusal test.
TEST_F(RendMedio, AFormulaUnderTheBalancesGivesWayToThemAndAnEmptyResultCountsZero)
{
    // B5, where the first balance goes, holds a formula of its own; D2 reads
    // it; D3, the variance, is empty.
    const QString altro = cartella.filePath("sovrapposto.xlsx");
    lxw_workbook* wb = workbook_new(altro.toUtf8().constData());
    lxw_worksheet* saldi = workbook_add_worksheet(wb, "Saldi");
    worksheet_write_formula(saldi, 4, 1, "=1+1", nullptr);
    worksheet_write_formula(saldi, 1, 3, "=B5*10", nullptr);
    ASSERT_EQ(workbook_close(wb), LXW_NO_ERROR);
    in.file = altro;
    in.foglioRisultati = QString();
    const EsitoRendimentoMedio r = CalcolaRendimentoMedio(in);
    ASSERT_TRUE(r.esito.ok) << r.esito.testo().toStdString();
    EXPECT_DOUBLE_EQ(r.rendimento, 1001.23);
    EXPECT_DOUBLE_EQ(r.varianza, 0.0);
}

TEST_F(RendMedio, OpenDocumentWorkbookComputedTheSameWay)
{
    // A small .ods: D2 the balances over 100, D3 twice the first balance.
    const QByteArray contenuto =
        R"(<?xml version="1.0" encoding="UTF-8"?>)"
        R"(<office:document-content xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" )"
        R"(xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" )"
        R"(xmlns:of="urn:oasis:names:tc:opendocument:xmlns:of:1.2" office:version="1.2">)"
        R"(<office:body><office:spreadsheet><table:table table:name="Saldi">)"
        R"(<table:table-row><table:table-cell/></table:table-row>)"
        R"(<table:table-row><table:table-cell table:number-columns-repeated="3"/>)"
        R"(<table:table-cell table:formula="of:=SUM([.B5:.B9])/100" office:value-type="float" office:value="0"/></table:table-row>)"
        R"(<table:table-row><table:table-cell table:number-columns-repeated="3"/>)"
        R"(<table:table-cell table:formula="of:=[.B5]*2" office:value-type="float" office:value="0"/></table:table-row>)"
        R"(</table:table></office:spreadsheet></office:body></office:document-content>)";
    ArchivioZip z;
    QString e;
    // The OpenDocument package format wants the mimetype entry first in the archive, hence the
    // order of these calls.
    ASSERT_TRUE(z.aggiungi("mimetype", "application/vnd.oasis.opendocument.spreadsheet", &e));
    ASSERT_TRUE(z.aggiungi("content.xml", contenuto, &e));
    ASSERT_TRUE(z.aggiungi("META-INF/manifest.xml",
                           R"(<?xml version="1.0" encoding="UTF-8"?><manifest:manifest )"
                           R"(xmlns:manifest="urn:oasis:names:tc:opendocument:xmlns:manifest:1.0">)"
                           R"(<manifest:file-entry manifest:full-path="content.xml" manifest:media-type="text/xml"/>)"
                           R"(</manifest:manifest>)",
                           &e));
    in.file = cartella.filePath("rendimento.ods");
    QFile f(in.file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(z.scrivi());
    // Closing flushes buffered bytes, which the calculation needs because it is given just the
    // path.
    f.close();
    in.foglioRisultati = QString();
    const EsitoRendimentoMedio r = CalcolaRendimentoMedio(in);
    ASSERT_TRUE(r.esito.ok) << r.esito.testo().toStdString();
    EXPECT_DOUBLE_EQ(r.rendimento, 10.01);
    EXPECT_DOUBLE_EQ(r.varianza, 200.25);
}
