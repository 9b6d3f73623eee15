// The balances workbook export: the balances sheet's cells written into an
// .xlsx made by another program, read back with a spreadsheet reader; the
// template for a missing workbook; the refusals that leave files alone.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <optional>
#include <variant>

#include <xlsxwriter.h>

#include "platform/xlsx/ArchivioZip.h"
#include "situation/CartellaCalcolata.h"
#include "situation/EsportaSaldiXls.h"

#if __has_include(<orcus/orcus_xlsx.hpp>)
// The reader is optional at build time: without the orcus headers Lettura compiles to stubs that
// return nothing, and the fixture skips its tests before a stub result could be compared.
#define XLS_CON_LETTORE 1
#include <ixion/address.hpp>
#include <ixion/cell_access.hpp>
#include <ixion/model_context.hpp>
#include <orcus/orcus_xlsx.hpp>
#include <orcus/spreadsheet/document.hpp>
#include <orcus/spreadsheet/factory.hpp>
#endif

using namespace vestra;

namespace {

using Valore = std::variant<std::monostate, double, QString>;   // empty, number, text

// The workbook as a spreadsheet reader sees it.
class Lettura
{
public:
    // The whole file is loaded here into doc_, so a Lettura shows the workbook as it was at
    // construction. Build a new one after each export.
    explicit Lettura(const QString& file)
    {
#ifdef XLS_CON_LETTORE
        orcus::spreadsheet::import_factory f{doc_};
        orcus::orcus_xlsx lettore(&f);
        lettore.read_file(file.toStdString());
#else
        Q_UNUSED(file);
#endif
    }
    // Names come in workbook order, and the position in this list is the 0-based sheet number that
    // cella and formula take.
    QStringList fogli() const
    {
        QStringList n;
#ifdef XLS_CON_LETTORE
        for (size_t i = 0; i < doc_.get_sheet_count(); ++i) {
            const std::string_view s = doc_.get_sheet_name(orcus::spreadsheet::sheet_t(i));
            n << QString::fromUtf8(s.data(), qsizetype(s.size()));
        }
#endif
        return n;
    }
    // Row and column 1-based.
    Valore cella(int foglio, int riga, int colonna) const
    {
#ifdef XLS_CON_LETTORE
        const ixion::model_context& cxt = doc_.get_model_context();
        // ixion addresses are 0-based in the order sheet, row, column, so cella(1, 5, 2) reads B5
        // of the second sheet as (1, 4, 1). The sheet number is passed through unchanged.
        const ixion::abs_address_t a(foglio, riga - 1, colonna - 1);
        if (cxt.get_celltype(a) == ixion::celltype_t::numeric)
            return cxt.get_numeric_value(a);
        if (cxt.get_celltype(a) == ixion::celltype_t::string) {
            const ixion::cell_access c = cxt.get_cell_access(a);
            const std::string_view s = c.get_string_value();
            return QString::fromUtf8(s.data(), qsizetype(s.size()));
        }
#else
        Q_UNUSED(foglio);
        Q_UNUSED(riga);
        Q_UNUSED(colonna);
#endif
        // Formula cells end here as well as empty ones, since only numeric and string cells are
        // returned above. An expected monostate therefore means "no plain value"; use formula() to
        // ask whether a formula is there.
        return std::monostate{};
    }
    bool formula(int foglio, int riga, int colonna) const
    {
#ifdef XLS_CON_LETTORE
        return doc_.get_model_context().get_celltype(ixion::abs_address_t(foglio, riga - 1, colonna - 1))
            == ixion::celltype_t::formula;
#else
        Q_UNUSED(foglio);
        Q_UNUSED(riga);
        Q_UNUSED(colonna);
        return false;
#endif
    }

private:
#ifdef XLS_CON_LETTORE
    // The size is the full .xlsx grid, 1048576 rows by 16384 columns.
    orcus::spreadsheet::document doc_{orcus::spreadsheet::range_size_t{1048576, 16384}};
#endif
};

// Each test gets its own temporary folder with a fresh Saldi.xlsx, plus an export input that is
// already valid; the tests change only the fields they are about.
class SaldiXls : public ::testing::Test
{
protected:
    void SetUp() override
    {
#ifndef XLS_CON_LETTORE
        // A skip in SetUp returns at once and the test body is not run, so nothing below has to
        // work without the reader.
        GTEST_SKIP() << "no spreadsheet reader to read the workbook back";
#endif
        ASSERT_TRUE(dir.isValid());
        in.cartella = dir.path();
        in.file = dir.filePath("Saldi.xlsx");
        cartella(in.file, "un titolo");
        in.foglio = QStringLiteral("saldi");   // any case
        // Two digits for each column, in the order description, balance and the two other amounts:
        // here A, B, C and D. 00 or a missing pair means that the column is not written.
        in.colonne = QStringLiteral("01020304");
        in.nomeCliente = QStringLiteral("ROSSI MARIO");
        // Index i stands for sheet row i + 1, so righe[4] is row 5. Entries left with an empty
        // product are not written: the title in A1 survives an export although righe[0] covers row
        // 1.
        in.righe.resize(9);
        in.righe[4] = {QStringLiteral("P1"), QStringLiteral("PRODOTTO UNO"), true, 1234.5, 1000, 1100};
        // The flag is false, so the 999s must never show up: the row gets its description and
        // zeros in the amount columns.
        in.righe[5] = {QStringLiteral("P2"), QStringLiteral("SENZA VALORE"), false, 999, 999, 999};
    }
    // A workbook of another program: a notes sheet, then the balances sheet
    // with a title in A1, a styled cell in B5 and a total formula in B20.
    static void cartella(const QString& file, const char* titolo)
    {
        // Creating a workbook on an existing path replaces that file when it is closed, which lets
        // a test call this helper again to start afresh.
        lxw_workbook* wb = workbook_new(file.toUtf8().constData());
        // The order of the add calls fixes the sheet order: Note is sheet 0 and Saldi is sheet 1
        // in the reader, sheet1.xml and sheet2.xml inside the archive.
        lxw_worksheet* note = workbook_add_worksheet(wb, "Note");
        worksheet_write_string(note, 0, 0, "appunti", nullptr);
        lxw_worksheet* saldi = workbook_add_worksheet(wb, "Saldi");
        lxw_format* grassetto = workbook_add_format(wb);
        format_set_bold(grassetto);
        worksheet_write_string(saldi, 0, 0, titolo, nullptr);
        // libxlsxwriter counts rows and columns from 0, so (4, 1) is B5 and (19, 1) below is B20.
        // The 1 in B5 is a marker: it is still there whenever an export does not write that cell.
        worksheet_write_number(saldi, 4, 1, 1, grassetto);
        worksheet_write_formula(saldi, 19, 1, "=SUM(B1:B19)", nullptr);
        // ASSERT needs a function that returns void, and its failure leaves only this helper: the
        // caller goes on.
        ASSERT_EQ(workbook_close(wb), LXW_NO_ERROR);
    }
    // A file that cannot be opened gives the same empty array as an empty file.
    static QByteArray byte(const QString& nome)
    {
        QFile f(nome);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QTemporaryDir dir;
    IngressoSaldiXls in;
};

} // namespace

TEST_F(SaldiXls, BalancesWrittenAtTheColumnsOfTheSettings)
{
    struct Caso {
        const char* colonne;
        // (row, column, value) expected on the balances sheet
        std::vector<std::tuple<int, int, Valore>> celle;
    };
    // The client's name goes to row 1 of the balance column, so it moves from B1 to Z1 when the
    // second pair changes from 02 to 26. In the second case the description column is 00: A5 and
    // A6 stay empty, and B5 keeps the 1 of the original workbook.
    const Caso casi[] = {
        {"01020304",
         {{1, 1, QString("un titolo")}, {1, 2, QString("ROSSI MARIO")},
          {5, 1, QString("PRODOTTO UNO")}, {5, 2, 1234.5}, {5, 3, 1000.0}, {5, 4, 1100.0},
          {6, 1, QString("SENZA VALORE")}, {6, 2, 0.0}, {6, 3, 0.0}, {6, 4, 0.0},
          {1, 26, std::monostate{}}, {5, 26, std::monostate{}}}},
        {"00260000",
         {{1, 26, QString("ROSSI MARIO")}, {5, 26, 1234.5}, {6, 26, 0.0},
          {1, 2, std::monostate{}}, {5, 1, std::monostate{}}, {5, 2, 1.0}, {6, 1, std::monostate{}}}},
        {"0226",   // the last two columns blank: not written
         {{1, 26, QString("ROSSI MARIO")}, {5, 2, QString("PRODOTTO UNO")}, {5, 26, 1234.5}, {6, 26, 0.0},
          {5, 3, std::monostate{}}, {5, 4, std::monostate{}}}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.colonne);
        // The export writes into the same file at each pass, so the workbook is rebuilt first.
        // Otherwise A5 would still hold the description from the first case and the empty cells
        // expected by the second would fail.
        cartella(in.file, "un titolo");
        in.colonne = QString::fromLatin1(c.colonne);
        const Esito e = EsportaSaldiXls(in);
        ASSERT_TRUE(e.ok) << e.testo().toStdString();
        const Lettura l(in.file);
        ASSERT_EQ(l.fogli(), (QStringList{"Note", "Saldi"}));
        // The comparison covers the type as well as the value: a balance stored as the text
        // "1234.5" would not equal the number 1234.5.
        for (const auto& [riga, colonna, valore] : c.celle)
            EXPECT_EQ(l.cella(1, riga, colonna), valore) << riga << "," << colonna;
        EXPECT_TRUE(l.formula(1, 20, 2));                        // the workbook's own formula stays
        EXPECT_EQ(l.cella(0, 1, 1), Valore(QString("appunti"))); // the other sheet is untouched
    }
}

TEST_F(SaldiXls, AProductOnRowOneReplacesTheNameAndABlankSheetNameMeansTheFirst)
{
    // Index 0 is row 1, and with balance column 02 its 77 lands in B1, the cell that otherwise
    // takes the client's name. The product has to win.
    in.righe[0] = {QStringLiteral("P1"), QStringLiteral("PRODOTTO UNO"), true, 77, 0, 0};
    in.foglio = QStringLiteral("  ");
    ASSERT_TRUE(EsportaSaldiXls(in).ok);
    const Lettura l(in.file);
    EXPECT_EQ(l.cella(0, 1, 2), Valore(77.0));
    EXPECT_EQ(l.cella(0, 5, 2), Valore(1234.5));
    // B5 of the sheet called Saldi still has its own 1, which shows that the blank name picked the
    // sheet by position and did not fall back to the usual name.
    EXPECT_EQ(l.cella(1, 5, 2), Valore(1.0));
}

TEST_F(SaldiXls, AMissingWorkbookStartsFromTheTemplate)
{
    // The template has a title of its own, "modello", so A1 of the result tells which workbook the
    // new file was started from.
    cartella(ModelloSaldiXls(dir.path()), "modello");
    const QByteArray modello = byte(ModelloSaldiXls(dir.path()));
    // The blanks around the path must be dropped: the result is looked for below under the bare
    // name.
    in.file = QStringLiteral("  ") + dir.filePath("XK001234.xlsx") + QStringLiteral(" ");
    const Esito e = EsportaSaldiXls(in);
    ASSERT_TRUE(e.ok) << e.testo().toStdString();
    const Lettura l(dir.filePath("XK001234.xlsx"));
    EXPECT_EQ(l.cella(1, 1, 1), Valore(QString("modello")));
    EXPECT_EQ(l.cella(1, 5, 2), Valore(1234.5));
    // The template is compared byte for byte, as the balances belong in the copy and the next
    // missing workbook starts from the same template.
    EXPECT_EQ(byte(ModelloSaldiXls(dir.path())), modello);
}

namespace {

// What the file stores at a cell of a sheet part, without computing
// anything: the formula and the value beside it.
std::pair<QString, QString> memorizzata(const QString& file, const QString& parte, const QString& ref)
{
    QFile f(file);
    ArchivioZip zip;
    QByteArray xml;
    // A file that does not open, a bad archive and a missing part all give an empty pair, which
    // then fails the comparison in the test.
    if (!f.open(QIODevice::ReadOnly) || !zip.leggi(f.readAll(), nullptr) || !zip.contenuto(parte, xml, nullptr))
        return {};
    // The formula is optional but the value is not: a plain number gives an empty first half,
    // while a formula stored without a value does not match at all. The pattern expects r to be
    // the first attribute of the cell and allows others, such as a style, after it.
    const QRegularExpression cella(QStringLiteral("<c r=\"%1\"[^>]*>(?:<f[^>]*>([^<]*)</f>)?<v>([^<]*)</v>").arg(ref));
    const QRegularExpressionMatch m = cella.match(QString::fromUtf8(xml));
    return m.hasMatch() ? std::pair{m.captured(1), m.captured(2)} : std::pair<QString, QString>{};
}

} // namespace

// The workbook's formulas, on the balances sheet and on another one, are
// stored with the results they give for the balances written: a reader that
// shows what the file holds without computing reads the totals of this
// client, not the template's. Where the spreadsheet engine is not built in
// the formulas stay, for the spreadsheet program to compute.
TEST_F(SaldiXls, FormulasAreStoredWithTheirResultsForTheBalancesWritten)
{
    lxw_workbook* wb = workbook_new(in.file.toUtf8().constData());
    lxw_worksheet* note = workbook_add_worksheet(wb, "Note");
    // This formula sits on the sheet the export does not write to, yet depends on B5 of the other
    // one, so its stored result is right only if the entire workbook is computed again.
    worksheet_write_formula(note, 1, 0, "=Saldi!B5*2", nullptr);
    lxw_worksheet* saldi = workbook_add_worksheet(wb, "Saldi");
    worksheet_write_string(saldi, 1, 0, "Totale", nullptr);
    // The stored result is set to 0 on purpose, so a total that was not recomputed cannot be taken
    // for the right one.
    worksheet_write_formula_num(saldi, 1, 1, "=SUM(B5:B100)", nullptr, 0);
    worksheet_write_formula(saldi, 2, 1, "=A2", nullptr);   // a text
    ASSERT_EQ(workbook_close(wb), LXW_NO_ERROR);
    // Index 7 is row 8, inside the summed range B5:B100.
    in.righe[7] = {QStringLiteral("P3"), QStringLiteral("TERZO"), true, 100.25, 0, 0};

    const Esito e = EsportaSaldiXls(in);
    ASSERT_TRUE(e.ok) << e.testo().toStdString();
    const auto totale = memorizzata(in.file, "xl/worksheets/sheet2.xml", "B2");
    // The formula text is checked before the early return, because it has to survive with or
    // without the engine. The file stores it without the leading "=".
    EXPECT_EQ(totale.first, QStringLiteral("SUM(B5:B100)"));
    if (!CartellaCalcolata::disponibile())
        return;
    EXPECT_EQ(totale.second, QStringLiteral("1334.75"));   // 1234.5 + 0 + 100.25
    EXPECT_EQ(memorizzata(in.file, "xl/worksheets/sheet2.xml", "B3"), (std::pair<QString, QString>{"A2", "Totale"}));
    // 1234.5 in Saldi!B5 times 2 gives 2469.
    EXPECT_EQ(memorizzata(in.file, "xl/worksheets/sheet1.xml", "A2"), (std::pair<QString, QString>{"Saldi!B5*2", "2469"}));
}

TEST_F(SaldiXls, RefusalsLeaveEveryFileAsItWas)
{
    struct Caso {
        QString file, foglio, messaggio;
    };
    const QString manca = dir.filePath("manca.xlsx");
    // None of the files named here exists except Saldi.xlsx. The .xls and .ods paths still get the
    // message about their format, so the extension is judged before the file is looked for. The
    // first case is refused because this folder has no template to start from.
    const Caso casi[] = {
        {manca, "Saldi", "File esterno inesistente"},
        {in.file, "x", "IL FOGLIO  'x'  NON ESISTE"},
        {dir.filePath("vecchio.xls"), "Saldi",
         QString("Il file ") + dir.filePath("vecchio.xls") + QString::fromUtf8("\nè in formato .xls: salvarlo in formato .xlsx")},
        {dir.filePath("calc.ods"), "Saldi",
         QString("Il file ") + dir.filePath("calc.ods") + QString::fromUtf8("\nè in formato .ods: salvarlo in formato .xlsx")},
    };
    const QByteArray originale = byte(in.file);
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.messaggio.toStdString());
        // Each case works on a copy, so a changed file or sheet name does not carry over to the
        // next one.
        IngressoSaldiXls k = in;
        k.file = c.file;
        k.foglio = c.foglio;
        const Esito e = EsportaSaldiXls(k);
        EXPECT_FALSE(e.ok);
        EXPECT_EQ(e.messaggio, c.messaggio);
    }
    EXPECT_EQ(byte(in.file), originale);
    // The folder listing also catches leftovers: no refusal may create the missing workbook or
    // leave a temporary file behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"Saldi.xlsx"});
}

TEST(RigheFoglioSaldi, PlacedProductsTakeTheFirstEntryOfTheirExactCode)
{
    SaldiProdotti s;
    s.prodotti = {{"P1", 10, 1, 2, 0}, {"P1", 20, 3, 4, 0}, {"p2", 30, 5, 6, 0}};
    // The index in the placement is the sheet row and index 0 is not used, so six entries give
    // five rows and r[i] comes from placement[i + 1]: "P1" at index 2 is r[1].
    const QVector<QString> placement = {"", "", "P1", "  ", "P2", "P3"};
    const std::vector<RigaFoglioSaldi> r =
        RigheFoglioSaldi(placement, s, [](const QString& p) { return QStringLiteral("D-") + p; });
    ASSERT_EQ(r.size(), 5u);
    EXPECT_TRUE(r[0].prodotto.isEmpty());
    EXPECT_EQ(r[1].prodotto, QStringLiteral("P1"));
    EXPECT_EQ(r[1].descrizione, QStringLiteral("D-P1"));
    EXPECT_TRUE(r[1].valorizzato);
    // P1 is listed twice with balances 10 and 20; the first entry is taken and the two are not
    // summed.
    EXPECT_EQ((std::tuple{r[1].saldo, r[1].iniziale, r[1].investito}), (std::tuple{10.0, 1.0, 2.0}));
    EXPECT_TRUE(r[2].prodotto.trimmed().isEmpty());
    // The description function would give "D-  " for the blank code, so an empty text shows that a
    // blank placement gets no description.
    EXPECT_TRUE(r[2].descrizione.isEmpty());
    EXPECT_FALSE(r[3].valorizzato);   // "p2" is another code
    EXPECT_FALSE(r[4].valorizzato);
}
