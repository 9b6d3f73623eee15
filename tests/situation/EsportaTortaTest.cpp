// The pie data file: its lines byte for byte, the padding to line 30, the
// grid rows kept, cut and stopped, and a write that fails.
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/util/DayNumber.h"
#include "situation/EsportaTorta.h"
#include "support/Libro.h"

namespace vestra::test {
namespace {

// One set of data that reaches each rule of the grid part; a test that needs other values changes
// its own copy.
DatiTorta datiTorta()
{
    DatiTorta t;
    t.cliente = 7;
    t.nome = QStringLiteral("  ROSSI MARIO ");
    t.saldo = 12345.67;
    t.versato = 10000;
    t.prelevato = 1000;
    t.trasferitoP = 500;
    // The negative transfer keeps its sign in the file, and the total line is the plain sum: 500 +
    // (-200) = 300,00.
    t.trasferitoN = -200;
    t.dataDa = d(1, 1);
    t.dataA = d(31, 12);
    t.categorie = {QStringLiteral("AZ"), QStringLiteral("OB"), QStringLiteral("LIQ")};
    t.percentuali = {QStringLiteral(" 50,00%"), QStringLiteral(" 30,00%"), QStringLiteral(" 20,00%")};
    t.layout = QStringLiteral("00021005");   // columns: 00, product, balance, 05
    t.colonneFisse = 2;
    // Row by row: the code before the dash is dropped; a blank first cell skips the row; a name
    // without a dash is cut to 23 characters; a dash that comes too late leaves the name empty;
    // the "=====" row ends the export, so "0099-DOPO" is not written.
    t.griglia = {
        {QStringLiteral("1"), QStringLiteral("0012-FONDO ALFA"), QStringLiteral("1.000,00"), QStringLiteral("10,00")},
        {QStringLiteral("  "), QStringLiteral("0013-SALTATA"), QStringLiteral("5"), QStringLiteral("6")},
        {QStringLiteral("2"), QStringLiteral("SENZA TRATTINO MOLTO LUNGO"), QStringLiteral("2"), QStringLiteral("3")},
        {QStringLiteral("3"), QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ-tardi"), QStringLiteral("9"), QString()},
        {QStringLiteral("4"), QStringLiteral("=====%saldo"), QStringLiteral("="), QStringLiteral("=")},
        {QStringLiteral("5"), QStringLiteral("0099-DOPO"), QStringLiteral("1"), QStringLiteral("1")},
    };
    return t;
}

TEST(EsportaTorta, FileIsWrittenByteForByte)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const EsitoTorta e = EsportaTorta(datiTorta(), dir.path());
    ASSERT_TRUE(e.esito.ok) << e.esito.testo().toStdString();
    EXPECT_EQ(e.fileCsv, dir.filePath("torta.csv"));
    EXPECT_EQ(e.fileXls, dir.filePath("torta.xls"));

    // The file opens with the UTF-8 byte order mark. The client's name is trimmed, while the
    // percentages keep their leading blank.
    QByteArray atteso("\xEF\xBB\xBF"
                      "  Cliente    ;  7   ;ROSSI MARIO\r\n"
                      "Saldo Totale;12.345,67\r\n"
                      "VERSATO;10.000,00\r\n"
                      "PRELEVATO ;1.000,00\r\n"
                      "TRASFERITO + ;500,00\r\n"
                      "TRASFERITO - ;-200,00\r\n"
                      "TRASFERITO TOT.;300,00\r\n"
                      "           dal ;01/01/2024;   al ;31/12/2024\r\n"
                      "Categoria;colore;%\r\n"
                      "AZ;; 50,00%\r\n"
                      "OB;; 30,00%\r\n"
                      "LIQ;; 20,00%\r\n");
    for (int riga = 13; riga <= 30; ++riga)
        atteso += " \r\n";
    // The balance comes out twice: once right after the name, then again among the grid's own
    // columns.
    atteso += "FONDO ALFA;1.000,00;1.000,00;10,00;\r\n"
              "SENZA TRATTINO MOLTO LU;2;2;3;\r\n"
              ";9;9;;\r\n";
    QFile f(e.fileCsv);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), atteso);
}

TEST(EsportaTorta, ManyCategoriesNeedNoPaddingAndTextsCannotBreakTheLayout)
{
    DatiTorta t = datiTorta();
    t.categorie.clear();
    t.percentuali.clear();
    for (int i = 0; i < 21; ++i) {
        t.categorie << QStringLiteral("C%1").arg(i);
        t.percentuali << QStringLiteral("1%");
    }
    // A text that starts with "=" gets an apostrophe in front, so a spreadsheet does not take it
    // for a formula. The ";" in the name below is handled by quoting the cell.
    t.categorie[0] = QStringLiteral("=SOMMA(A1)");
    t.nome = QStringLiteral("BIANCHI; VERDI");
    const QStringList r = RigheTorta(t);
    // This has to be an ASSERT, because r[30] is read below.
    ASSERT_GE(r.size(), 31);
    EXPECT_EQ(r[0], "  Cliente    ;  7   ;\"BIANCHI; VERDI\"");
    EXPECT_EQ(r[9], "'=SOMMA(A1);;1%");
    EXPECT_EQ(r[29], "C20;;1%");
    EXPECT_EQ(r[30], "FONDO ALFA;1.000,00;1.000,00;10,00;");
}

TEST(EsportaTorta, AFailedWriteIsToldAndLeavesNoFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Two folder levels are missing, and the export is expected to report that and not to create
    // them.
    const QString cartella = dir.filePath("manca/ancora");
    const EsitoTorta e = EsportaTorta(datiTorta(), cartella);
    EXPECT_FALSE(e.esito.ok);
    EXPECT_FALSE(e.esito.messaggio.isEmpty());
    EXPECT_FALSE(QFile::exists(e.fileCsv));
}

} // namespace
} // namespace vestra::test
