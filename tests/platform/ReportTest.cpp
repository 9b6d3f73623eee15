// The report renderer: layouts, data with filters, pages, outputs.
#include <gtest/gtest.h>

#include <algorithm>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUuid>

#include "platform/report/Layout.h"
#include "platform/report/ReportData.h"
#include "platform/report/ReportDocument.h"
#include "platform/report/ReportOutput.h"
#include "vestra/BuildInfo.h"

using namespace vestra;
using namespace vestra::report;

namespace {

// The directory is fixed at compile time by literal concatenation, so VESTRA_SOURCE_DIR has to
// expand to a string literal; the tests read the layouts straight from the source tree.
QString reportsDir() { return QStringLiteral(VESTRA_SOURCE_DIR "/reports"); }

// A database with the print work tables, as the work file has them.
class ReportDb : public ::testing::Test {
protected:
    // Gives each test an in-memory SQLite database of its own. Such a database lives exactly as
    // long as its connection, so a test starts with empty tables and has to insert whatever its
    // report shows.
    void SetUp() override
    {
        // A fresh connection name matters because addDatabase replaces a connection already
        // registered under the same name.
        name = QUuid::createUuid().toString();
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(QStringLiteral(":memory:"));
        ASSERT_TRUE(db.open());
        // Builds a numbered column list, texts before numbers: cols("TCampo", 18, "TNumero", 10)
        // gives "TCampo1 TEXT, ..., TCampo18 TEXT, TNumero1 REAL, ..., TNumero10 REAL", 28 columns
        // in all. The upper numbers are limits the tests lean on: TCampo40 and CCampo99 must stay
        // outside them.
        auto cols = [](const char* text, int nt, const char* num, int nn) {
            QStringList c;
            for (int i = 1; i <= nt; ++i)
                c << QStringLiteral("%1%2 TEXT").arg(QLatin1String(text)).arg(i);
            for (int i = 1; i <= nn; ++i)
                c << QStringLiteral("%1%2 REAL").arg(QLatin1String(num)).arg(i);
            return c.join(QStringLiteral(", "));
        };
        exec(QStringLiteral("CREATE TABLE PrtTesta (%1)").arg(cols("TCampo", 18, "TNumero", 10)));
        exec(QStringLiteral("CREATE TABLE PrtCorpo (%1)").arg(cols("CCampo", 21, "CNumero", 21)));
        exec(QStringLiteral("CREATE TABLE PrtPiede (%1)").arg(cols("PCampo", 20, "PNumero", 66)));
        exec(QStringLiteral("CREATE TABLE ChkVarSaldi (Cliente INTEGER, Nome TEXT, Mandato TEXT, ProdCod TEXT,"
                            " ProdDes TEXT, Saldo REAL, SaldoPerc REAL, SaldoTirx REAL, SaldoTot REAL)"));
        // The print script lives outside the fixture, so it is cleared here as well as in
        // TearDown: jobs and queued answers of one test must not be counted in the next.
        print_script::enable(true);
        print_script::clear();
        print_script::setCartella(tmp.path());
        // Two printers, "Ufficio" being the default. PrinterOutputs depends on both names and on
        // which of them is the default.
        print_script::setStampanti({QStringLiteral("Ufficio"), QStringLiteral("Sportello")}, QStringLiteral("Ufficio"));
    }
    void TearDown() override
    {
        print_script::clear();
        // The member handle has to be released before removeDatabase; Qt warns that the connection
        // is still in use if a QSqlDatabase copy of it is alive.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
    }
    // Runs one statement, its values bound in order to the "?" marks. It returns void because the
    // ASSERT_ macros need that; a failed one leaves this helper only, and the calling test goes on
    // with the failure recorded.
    void exec(const QString& sql, const QVariantList& binds = {})
    {
        QSqlQuery q(db);
        ASSERT_TRUE(q.prepare(sql)) << sql.toStdString();
        for (const QVariant& b : binds)
            q.addBindValue(b);
        ASSERT_TRUE(q.exec()) << sql.toStdString();
    }
    // The balance-deviation list of two clients: Rossi with n mandates
    // (R000...), then Verdi with three (V...).
    void fillDueClienti(int n)
    {
        // Emptied first because the paging tests call this again and again on the same database,
        // with a different n each time.
        exec(QStringLiteral("DELETE FROM ChkVarSaldi"));
        db.transaction();
        // One counter runs through both clients: n = 45 gives Rossi R000 to R044 and Verdi V045 to
        // V047. SaldoTot is repeated on each row of a client and is not the sum of its Saldo
        // values, so tests using this data count the total lines and do not check their amounts.
        for (int i = 0; i < n + 3; ++i) {
            const bool primo = i < n;
            exec(QStringLiteral("INSERT INTO ChkVarSaldi (Cliente, Nome, Mandato, Saldo, SaldoTot) VALUES (?, ?, ?, ?, ?)"),
                 {primo ? 10 : 20, primo ? QStringLiteral("Rossi Anna") : QStringLiteral("Verdi Carlo"),
                  mandatoDueClienti(n, i), 100.0 * i, primo ? 123.45 : 678.9});
        }
        db.commit();
    }
    static QString mandatoDueClienti(int n, int i)
    {
        // Zero-padded to three digits, so that up to 999 no mandate is part of another and a plain
        // text count finds each one exactly: i = 7 with n = 45 gives "R007". The paging tests also
        // search for a letter followed by three digits, so the shape must stay.
        return QStringLiteral("%1%2").arg(QLatin1Char(i < n ? 'R' : 'V')).arg(i, 3, 10, QLatin1Char('0'));
    }
    // The index of a page's first body line: the first non-empty line under
    // the column captions; lines.size() when there is none.
    static qsizetype primaRigaCorpo(const QStringList& lines)
    {
        qsizetype at = 0;
        while (at < lines.size() && !lines[at].contains(QLatin1String("Descrizione")))
            ++at;
        ++at;
        while (at < lines.size() && lines[at].trimmed().isEmpty())
            ++at;
        return std::min(at, lines.size());
    }
    // The asset situation of one client with n mandates.
    void fillSituation(int n)
    {
        // Nothing is deleted beforehand, so a second call in one test would add a second header
        // row, a second footer row and the same mandates again.
        exec(QStringLiteral("INSERT INTO PrtTesta (TCampo1, TCampo2) VALUES (?, ?)"),
             {QStringLiteral("  1234"), QStringLiteral("Bianchi Maria Luisa")});
        db.transaction();
        // Row 1 is "  1", "M000001", "P1-Fondo riga 1" and 1234.5. A single arg() fills both "%1"
        // marks of the description, since it replaces each occurrence of the lowest-numbered mark.
        for (int i = 1; i <= n; ++i)
            exec(QStringLiteral("INSERT INTO PrtCorpo (CCampo1, CCampo2, CCampo3, CCampo4, CCampo7, CNumero1)"
                                " VALUES (?, ?, 'A', ?, ?, ?)"),
                 {QStringLiteral("%1").arg(i, 3), QStringLiteral("M%1").arg(i, 6, 10, QLatin1Char('0')),
                  QStringLiteral("P%1-Fondo riga %1").arg(i), QStringLiteral("10.000"), 1234.5 * i});
        db.commit();
        // The decimals are chosen to show rounding to whole units in both directions: 1234567.4
        // has to print as 1.234.567 and 2345678.6 as 2.345.679.
        exec(QStringLiteral("INSERT INTO PrtPiede (PNumero1, PNumero2, PNumero3, PNumero4, PNumero66)"
                            " VALUES (1234567.4, 1000000, 2345678.6, 1345678.6, 66)"));
    }
    // Takes a shipped layout through the same steps as a real report: load the file, read its
    // tables from the fixture's database under the filter, join the two in a Documento. The tables
    // must be filled before the call, because the rows are read here and not at printing time.
    Documento document(const QString& file, const Filtro& f = {})
    {
        QString error;
        auto layout = Layout::load(QDir(reportsDir()).filePath(file), &error);
        // EXPECT_ and not ASSERT_, which cannot be used in a function that returns a value.
        EXPECT_TRUE(layout) << error.toStdString();
        DatiReport dati;
        EXPECT_TRUE(leggiDati(*layout, db, f, dati, &error)) << error.toStdString();
        return Documento(*layout, dati);
    }

    // Kept beside the handle because TearDown needs the name after the handle itself has been
    // given up.
    QString name;
    QSqlDatabase db;
    // Holds the PDFs the tests write and serves as the print script's folder; it is deleted
    // together with the fixture object, after TearDown.
    QTemporaryDir tmp;
};

// The text of a PDF, one entry per page.
QStringList pdfPages(const QString& pdf)
{
    // Runs pdftotext with "-layout", which keeps words that share a printed line on one text line,
    // and "-" to write to standard output. A program that fails to start, takes over 30 seconds or
    // exits with an error gives an empty list, which callers see as missing pages or texts.
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    // pdftotext ends each page with a form feed, so the split leaves one blank piece after the
    // last page: "A\fB\f" becomes "A", "B" and "". Dropping that piece keeps the list's size equal
    // to the page count, which the "Pagina x di y" check needs.
    QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// Lets tests that read PDFs back skip themselves where the tool is not installed, instead of
// failing.
bool havePdfToText() { return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty(); }

} // namespace

TEST(ReportLayout, ShippedLayoutsParse)
{
    const QStringList files = QDir(reportsDir()).entryList({QStringLiteral("*.vrpt")});
    // An empty listing would let the loop pass without having checked a single layout.
    ASSERT_FALSE(files.isEmpty());
    for (const QString& f : files) {
        QString error;
        EXPECT_TRUE(Layout::load(QDir(reportsDir()).filePath(f), &error)) << f.toStdString() << ": " << error.toStdString();
    }
}

// Every heading and fixed text of every shipped layout is printed whole, as
// the reader needs them to tell the columns apart: never cut short to
// "Rend...." or "PLUS/MINU..." (read as a second "PLUS/MINUS" column) by a
// column too narrow for it in the layout's bold font.
TEST(ReportLayout, ColumnHeadingsArePrintedWhole)
{
    if (!havePdfToText())
        GTEST_SKIP() << "pdftotext missing";
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    // The PDF's text with its ligatures ("ff") spelled out and no blanks
    // (the text reader may leave out a narrow one, "% 2" read "%2").
    const auto semplice = [](QString t) {
        // Compatibility normalization turns a ligature into its separate letters. The expected
        // texts go through the same function as the page text, so "% 2" and "%2" compare equal.
        return t.normalized(QString::NormalizationForm_KC).remove(QRegularExpression(QStringLiteral("\\s")));
    };
    const QStringList files = QDir(reportsDir()).entryList({QStringLiteral("*.vrpt")});
    ASSERT_FALSE(files.isEmpty());
    for (const QString& f : files) {
        SCOPED_TRACE(f.toStdString());
        const auto layout = Layout::load(QDir(reportsDir()).filePath(f));
        ASSERT_TRUE(layout);
        // One blank row in each table: the group heading and footer, the
        // totals and the list print their fixed texts.
        QStringList testi;
        DatiReport dati;
        // Prepares one table for the print and notes what must appear. Fields named by the cells
        // become the table's columns; cells with neither field nor condition add their text to the
        // expected ones. Conditional texts are left out because whether they print depends on the
        // row's values, which are all blank here. The field list is taken by value, so the
        // caller's list stays as it was.
        const auto riga = [&testi](Tabella& t, const QList<Riga>& righe, QStringList campi) {
            for (const Riga& r : righe)
                for (const Cella& c : r) {
                    if (!c.campo.isEmpty())
                        campi << c.campo;
                    if (c.campo.isEmpty() && c.quando.isEmpty() && !c.testo.trimmed().isEmpty())
                        testi << c.testo;
                }
            // A field shown in two cells must still be one column of the table.
            campi.removeDuplicates();
            t.setCampi(campi);
            // Parentheses matter: they make a row of campi.size() empty values, one for each
            // column, where braces would make a list holding that number as its single value.
            t.righe().push_back(QVariantList(campi.size()));
        };
        // The body row needs the group's own fields as well as the columns' fields; the group
        // cells' fields are added inside riga.
        QStringList campiCorpo = layout->gruppo.campi;
        for (const Colonna& c : layout->colonne) {
            campiCorpo << c.campo;
            testi << c.intestazione;
        }
        riga(dati.testata, layout->testata.righe, {});
        riga(dati.corpo, layout->gruppo.testa + layout->gruppo.piede, campiCorpo);
        riga(dati.totali, layout->totali.righe, {});
        riga(dati.elenco, layout->elenco.testa + layout->elenco.righe, {});
        const QString pdf = QDir(tmp.path()).filePath(f + QStringLiteral(".pdf"));
        ASSERT_TRUE(scriviPdf(Documento(*layout, dati), pdf));
        const QString testo = semplice(pdfPages(pdf).join(QLatin1Char('\n')));
        EXPECT_FALSE(testo.contains(QChar(0x2026))) << testo.toStdString();
        // The search covers the text of all pages joined, so it asks that a text is printed
        // unbroken, not where it stands.
        for (const QString& s : testi)
            EXPECT_TRUE(testo.contains(semplice(s))) << "\"" << s.toStdString() << "\" is not printed whole";
    }
}

// Table, column and order names become part of the SQL text, where values can be bound but names
// cannot, so the parser has to turn down malformed ones before a statement is built. Alignment,
// empty columns and page size are plain layout errors refused at the same point.
TEST(ReportLayout, RefusesWhatCouldReachTheStatement)
{
    const struct { const char* json; const char* why; } cases[] = {
        {"{", "broken JSON"},
        {R"({"body":{"table":"PrtCorpo; DROP TABLE x","columns":[{"field":"CCampo1"}]}})", "table name"},
        {R"({"body":{"table":"PrtCorpo","columns":[{"field":"CCampo1) --"}]}})", "column name"},
        {R"({"body":{"table":"PrtCorpo","order":["rowid DESC"],"columns":[{"field":"CCampo1"}]}})", "order"},
        {R"({"header":{"table":"PrtTesta","lines":[[{"field":"a b"}]]}})", "cell field"},
        {R"({"header":{"table":"PrtTesta","lines":[[{"text":"x","when":["TCampo1","1=1"]}]]}})", "cell condition"},
        {R"({"body":{"table":"PrtCorpo","columns":[{"field":"CCampo1","align":"diagonal"}]}})", "alignment"},
        {R"({"body":{"table":"PrtCorpo","columns":[]}})", "no columns"},
        {R"({"page":{"size":"B7"}})", "page size"},
    };
    for (const auto& c : cases) {
        QString error;
        // A refusal has two parts, an empty result and a message; a layout turned down without a
        // reason counts as a failure too.
        EXPECT_FALSE(Layout::parse(c.json, &error)) << c.why;
        EXPECT_FALSE(error.isEmpty()) << c.why;
    }
}

TEST(ReportText, ValuesAreShownTheItalianWay)
{
    // Numbers get "." between thousands and "," before the decimals, rounded to the format:
    // 1234567.891 gives 1.234.567,89. Texts pass through untouched even when a format is given,
    // leading blanks included, so "  1.234" is not read as a number. An empty format leaves 1234
    // without grouping and shows 0.5 as "0,5"; a null value prints as nothing.
    const struct { QVariant v; const char* fmt; const char* expected; } cases[] = {
        {QVariant(), "#,##0.00", ""},
        {1234567.891, "#,###,###,##0.00", "1.234.567,89"},
        {-1234.5, "#,###,###,##0.00", "-1.234,50"},
        {QStringLiteral("  1.234"), "#,##0.00", "  1.234"},
        {QStringLiteral("      --"), "#,##0.00", "      --"},
        {QStringLiteral("  1.234"), "", "  1.234"},
        {qlonglong(1234), "", "1234"},
        {0.5, "", "0,5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Documento::testo(c.v, QLatin1String(c.fmt)).toStdString(), std::string(c.expected))
            << c.v.toString().toStdString();
}

TEST_F(ReportDb, FiltersAreBoundAndChecked)
{
    // Each value's index is also the row's CCampo1, by which the results are recognized. Row 3
    // holds a real null and row 5 a text with quotes, which must be treated as data.
    const char* colours[] = {"V", "N", "Nx", nullptr, "G", "x' OR '1'='1"};
    for (int i = 0; i < 6; ++i)
        exec(QStringLiteral("INSERT INTO PrtCorpo (CCampo1, CCampo2, CNumero1) VALUES (?, ?, ?)"),
             {QString::number(i), colours[i] ? QVariant(QString::fromLatin1(colours[i])) : QVariant(QMetaType(QMetaType::QString)), i * 10.0});
    // The layout shows CCampo1 alone, while the filters below name CCampo2 and CNumero1: a filter
    // may use a column of the table that is not printed.
    auto layout = Layout::parse(R"({"body":{"table":"PrtCorpo","columns":[{"field":"CCampo1"}]}})");
    ASSERT_TRUE(layout);
    // "Does not begin with N" must keep row 3, although in SQL a NOT LIKE on a null is neither
    // true nor false and would drop it. Column names match whatever their case ("ccampo2").
    // Several conditions must all hold: at least 20 and below 40 leaves rows 2 and 3, whose
    // numbers are 20 and 30.
    const struct { Filtro f; QStringList expected; } cases[] = {
        {{}, {"0", "1", "2", "3", "4", "5"}},
        {{{"CCampo2", Operatore::NonIniziaCon, "N"}}, {"0", "3", "4", "5"}},
        {{{"CCampo2", Operatore::IniziaCon, "N"}}, {"1", "2"}},
        {{{"ccampo2", Operatore::Uguale, "x' OR '1'='1"}}, {"5"}},
        {{{"CCampo2", Operatore::Uguale, "V' OR 1=1 --"}}, {}},
        {{{"CNumero1", Operatore::MaggioreUguale, 20}, {"CNumero1", Operatore::Minore, 40}}, {"2", "3"}},
        {{{"CCampo2", Operatore::Nullo, {}}}, {"3"}},
    };
    for (const auto& c : cases) {
        DatiReport dati;
        QString error;
        ASSERT_TRUE(leggiDati(*layout, db, c.f, dati, &error)) << error.toStdString();
        QStringList got;
        for (const auto& r : dati.corpo.righe())
            got << r[dati.corpo.indice(QStringLiteral("CCampo1"))].toString();
        EXPECT_EQ(got, c.expected) << (c.f.isEmpty() ? "" : c.f[0].valore.toString().toStdString());
    }
    // A filter's column name cannot be bound like its value, so an unknown name and an expression
    // in its place both have to end in an error, not in a query.
    for (const QString& bad : {QStringLiteral("Nessuno"), QStringLiteral("CCampo1 OR 1=1")}) {
        DatiReport dati;
        QString error;
        EXPECT_FALSE(leggiDati(*layout, db, {{bad, Operatore::Uguale, 1}}, dati, &error));
        EXPECT_FALSE(error.isEmpty());
    }
}

TEST_F(ReportDb, MissingTableOrFieldIsAnError)
{
    // Well-formed names that the fixture's tables do not have: CCampo is numbered up to 21 and
    // TCampo up to 18. In the last case the missing field is used by a cell's condition alone and
    // must be found all the same.
    const char* layouts[] = {
        R"({"body":{"table":"NonEsiste","columns":[{"field":"CCampo1"}]}})",
        R"({"body":{"table":"PrtCorpo","columns":[{"field":"CCampo99"}]}})",
        R"({"header":{"table":"PrtTesta","lines":[[{"field":"TCampo40"}]]}})",
        R"({"header":{"table":"PrtTesta","lines":[[{"field":"TCampo1","when":"TCampo40"}]]}})",
    };
    for (const char* json : layouts) {
        auto layout = Layout::parse(json);
        // Parsing has to succeed here, because it knows nothing of the database; the fault may
        // show up only when the data is read.
        ASSERT_TRUE(layout) << json;
        DatiReport dati;
        QString error;
        EXPECT_FALSE(leggiDati(*layout, db, {}, dati, &error)) << json;
        EXPECT_FALSE(error.isEmpty());
    }
}

// The asset situation over several pages: header and captions on every page,
// every row once, totals at the end, page numbers, Italian numbers.
TEST_F(ReportDb, PdfHasEveryRowOverSeveralPages)
{
    if (!havePdfToText())
        GTEST_SKIP() << "pdftotext missing";
    // Enough rows for the three pages asked for below, so that there is at least one page between
    // the first and the last.
    const int rows = 120;
    fillSituation(rows);
    const Documento doc = document(QStringLiteral("PersCli.vrpt"));
    const QString pdf = QDir(tmp.path()).filePath(QStringLiteral("situazione.pdf"));
    ASSERT_TRUE(scriviPdf(doc, pdf));
    const QStringList pages = pdfPages(pdf);
    ASSERT_GE(pages.size(), 3);
    const QString all = pages.join(QLatin1Char('\n'));
    for (int n = 0; n < pages.size(); ++n) {
        const QString& page = pages[n];
        EXPECT_TRUE(page.contains(QLatin1String("Situazione patrimoniale"))) << n;
        EXPECT_TRUE(page.contains(QLatin1String("Bianchi Maria Luisa"))) << n;
        EXPECT_TRUE(page.contains(QLatin1String("1234"))) << n;
        EXPECT_TRUE(page.contains(QLatin1String("IMPORTO ATT."))) << n;
        EXPECT_TRUE(page.contains(QStringLiteral("Pagina %1 di %2").arg(n + 1).arg(pages.size()))) << n;
    }
    for (int i = 1; i <= rows; ++i) {
        const QString mandate = QStringLiteral("M%1").arg(i, 6, 10, QLatin1Char('0'));
        // The six padded digits make the count reliable: M000001 is not part of M000010.
        EXPECT_EQ(all.count(mandate), 1) << mandate.toStdString();
        // The layout prints amounts in whole units, so the expected text is rounded first: row 10
        // is 12345 and must appear as 12.345.
        const QString amount = QLocale(QLocale::Italian).toString(qRound(1234.5 * i));
        EXPECT_TRUE(all.contains(amount)) << amount.toStdString();
    }
    // Totals: once, on the last page, after the last row.
    EXPECT_EQ(all.count(QLatin1String("Totale attuale")), 1);
    EXPECT_TRUE(pages.last().contains(QLatin1String("2.345.679")));
    EXPECT_TRUE(pages.last().contains(QLatin1String("1.234.567")));
    // If the last row ended on an earlier page, its indexOf here would be -1 and the comparison
    // would still hold, as totals standing alone on the last page are in order too.
    EXPECT_GT(pages.last().indexOf(QLatin1String("Totale iniziale")),
              pages.last().indexOf(QStringLiteral("M%1").arg(rows, 6, 10, QLatin1Char('0'))));
}

TEST_F(ReportDb, GroupBreaksGiveHeadingAndTotalPerClient)
{
    if (!havePdfToText())
        GTEST_SKIP() << "pdftotext missing";
    // Inserted with the clients mixed and V2 ahead of V1, so the printed order has to come from
    // the report's sorting. Each client's tot equals the sum of its saldo values: 1000 + 2000.75 =
    // 3000.75 and 500.25 + 1000.25 = 1500.5.
    const struct { int cliente; const char* nome; const char* mandato; double saldo; double tot; } rows[] = {
        {20, "Verdi Carlo", "V2", 500.25, 1500.5},
        {10, "Rossi Anna", "R1", 1000, 3000.75},
        {20, "Verdi Carlo", "V1", 1000.25, 1500.5},
        {10, "Rossi Anna", "R2", 2000.75, 3000.75},
    };
    for (const auto& r : rows)
        exec(QStringLiteral("INSERT INTO ChkVarSaldi (Cliente, Nome, Mandato, Saldo, SaldoTot) VALUES (?, ?, ?, ?, ?)"),
             {r.cliente, QString::fromUtf8(r.nome), QString::fromUtf8(r.mandato), r.saldo, r.tot});
    const QString pdf = QDir(tmp.path()).filePath(QStringLiteral("scost.pdf"));
    ASSERT_TRUE(scriviPdf(document(QStringLiteral("CkScSald.vrpt")), pdf));
    const QString text = pdfPages(pdf).join(QLatin1Char('\n'));
    // Clients in order, each followed by its own mandates and total.
    const QStringList order = {"Rossi Anna", "R1", "1.000,00", "R2", "2.000,75", "Totale cliente", "3.000,75",
                               "Verdi Carlo", "V1", "V2", "Totale cliente", "1.500,50"};
    // Each search begins where the last match ended, which is what turns a list of texts into a
    // check of their order. "Totale cliente" can thus be listed twice: the first match belongs to
    // Rossi, the second has to come after V2.
    qsizetype at = 0;
    for (const QString& s : order) {
        const qsizetype found = text.indexOf(s, at);
        ASSERT_GE(found, 0) << s.toStdString() << " after " << at << "\n" << text.toStdString();
        at = found + s.size();
    }
}

// Wherever the page break falls, a group's total stays on the page of the
// group's last row: a page never opens with a total that belongs to rows
// the reader cannot see.
TEST_F(ReportDb, GroupTotalNeverOpensAPage)
{
    if (!havePdfToText())
        GTEST_SKIP() << "pdftotext missing";
    int spezzati = 0;
    // Consecutive lengths move the end of Rossi's group down one row at a time, so the page break
    // meets it at different points: among the rows, next to the total, or after it.
    for (int n = 45; n <= 85; ++n) {
        fillDueClienti(n);
        const QString pdf = QDir(tmp.path()).filePath(QStringLiteral("gruppi%1.pdf").arg(n));
        ASSERT_TRUE(scriviPdf(document(QStringLiteral("CkScSald.vrpt")), pdf));
        const QStringList pages = pdfPages(pdf);
        ASSERT_FALSE(pages.isEmpty());
        EXPECT_EQ(pages.join(QLatin1Char('\n')).count(QLatin1String("Totale cliente")), 2) << n;
        // Starts from the second page, since the question is what follows a break.
        for (int p = 1; p < pages.size(); ++p) {
            ++spezzati;
            const QStringList lines = pages[p].split(QLatin1Char('\n'));
            const qsizetype at = primaRigaCorpo(lines);
            // Stops before the indexing below: an index equal to lines.size() means the page has
            // nothing under its captions.
            ASSERT_LT(at, lines.size()) << n;
            EXPECT_FALSE(lines[at].trimmed().startsWith(QLatin1String("Totale cliente")))
                << "rows " << n << ", page " << p + 1 << ":\n" << pages[p].toStdString();
        }
    }
    EXPECT_GT(spezzati, 0);   // the cases really cross a page
}

// A client whose rows run over several pages: each continuation page names
// the client again, marked " (segue)", right under the captions; the heading
// is never marked anywhere else, and no row is lost or printed twice.
TEST_F(ReportDb, GroupHeadingRepeatedOnContinuationPages)
{
    if (!havePdfToText())
        GTEST_SKIP() << "pdftotext missing";
    int continuazioni = 0;
    // Rossi runs over three or four pages; across the range the last break
    // falls inside Verdi's group, right before it, and on Rossi's total.
    for (int n = 174; n <= 181; ++n) {
        fillDueClienti(n);
        const QString pdf = QDir(tmp.path()).filePath(QStringLiteral("segue%1.pdf").arg(n));
        ASSERT_TRUE(scriviPdf(document(QStringLiteral("CkScSald.vrpt")), pdf));
        const QStringList pages = pdfPages(pdf);
        ASSERT_GE(pages.size(), 2) << n;
        const QString all = pages.join(QLatin1Char('\n'));
        for (int i = 0; i < n + 3; ++i) {
            const QString mandato = mandatoDueClienti(n, i);
            // A row lost at a break would count 0 and one printed on both sides of it 2.
            EXPECT_EQ(all.count(mandato), 1) << n << " " << mandato.toStdString();
        }
        EXPECT_EQ(all.count(QLatin1String("Totale cliente")), 2) << n;
        EXPECT_FALSE(pages[0].contains(QLatin1String("(segue)"))) << n;
        // The client whose rows a page shows: 'R' Rossi, 'V' Verdi.
        auto clienti = [](const QString& page) {
            // Gives "R", "V", "RV" or nothing, according to the mandates found on the page. Word
            // boundaries and three digits keep names such as "Rossi" and "Verdi" from counting, so
            // a page with just a client's heading or total is not taken as showing its rows.
            QString found;
            for (QChar c : {u'R', u'V'})
                if (QRegularExpression(QStringLiteral("\\b%1\\d{3}\\b").arg(c)).match(page).hasMatch())
                    found += c;
            return found;
        };
        for (int p = 1; p < pages.size(); ++p) {
            const QStringList lines = pages[p].split(QLatin1Char('\n'));
            const qsizetype at = primaRigaCorpo(lines);
            ASSERT_LT(at, lines.size()) << n;
            const QString& first = lines[at];
            // A group goes on here when its rows are on this page and the one before.
            QString segue;
            // At most one client can satisfy this: rows come in client order, so once Verdi has
            // rows on the previous page Rossi has none left for this one.
            for (QChar c : clienti(pages[p]))
                if (clienti(pages[p - 1]).contains(c))
                    segue = c == u'R' ? QStringLiteral("10  Rossi Anna (segue)") : QStringLiteral("20  Verdi Carlo (segue)");
            const std::string where = "rows " + std::to_string(n) + ", page " + std::to_string(p + 1) + ":\n"
                + pages[p].toStdString();
            // Checked on pages without a continuation as well, where the mark must be absent: a
            // page opening with Verdi's first row gets the plain heading.
            EXPECT_EQ(pages[p].count(QLatin1String("(segue)")), segue.isEmpty() ? 0 : 1) << where;
            if (!segue.isEmpty()) {
                ++continuazioni;
                // Blanks are removed on both sides because their number in the extracted text
                // depends on the cells' positions. The comparison is for equality, so the heading
                // must be alone on its line.
                EXPECT_EQ(first.simplified().replace(QLatin1String(" "), QLatin1String("")),
                          segue.simplified().replace(QLatin1String(" "), QLatin1String(""))) << where;
            }
        }
    }
    // Keeps the test from passing on data that never continued a group, for instance after a
    // layout change that fits more rows on a page.
    EXPECT_GT(continuazioni, 0);
}

// A column that wraps: a description wider than it goes on over further
// lines of its row, whole (never cut with "…"), the row's other cells on its
// first line; a description that fits takes one line; rows that grow over
// several pages keep every row once, each row's lines on one page, the next
// row below the last of them.
TEST_F(ReportDb, AWrappedColumnPrintsItsTextsWholeOverTheLinesOfTheirRow)
{
    if (!havePdfToText())
        GTEST_SKIP() << "pdftotext missing";
    // A small A5 page with a narrow wrapping column, so that long descriptions need several lines
    // and 60 rows fill at least three pages.
    const auto layout = Layout::parse(R"({"title":"Prova","page":{"size":"A5"},"body":{"table":"PrtCorpo","columns":[)"
                                      R"({"caption":"COD","field":"CCampo1","width":14},)"
                                      R"({"caption":"DESCRIZIONE","field":"CCampo3","width":30,"wrap":true},)"
                                      R"({"caption":"SALDO","field":"CNumero1","width":24,"align":"right","format":"#,##0.00"}]}})");
    ASSERT_TRUE(layout);
    const int righe = 60;
    // Each third row gets a short text, such as "BREVE 3"; the others get a long one ending in
    // their number, such as "... NUMERO 4". Short and tall rows thus alternate, and the number at
    // the end shows whether the tail was printed.
    const auto descrizione = [](int i) {
        return i % 3 == 0 ? QStringLiteral("BREVE %1").arg(i)
                          : QStringLiteral("FONDI OBBLIGAZIONARI EURO CORPORATE A BREVE TERMINE NUMERO %1").arg(i);
    };
    db.transaction();
    for (int i = 1; i <= righe; ++i)
        exec(QStringLiteral("INSERT INTO PrtCorpo (CCampo1, CCampo3, CNumero1) VALUES (?, ?, ?)"),
             {QStringLiteral("R%1").arg(i, 3, 10, QLatin1Char('0')), descrizione(i), 1000.5 * i});
    db.commit();
    DatiReport dati;
    QString error;
    ASSERT_TRUE(leggiDati(*layout, db, {}, dati, &error)) << error.toStdString();
    const QString pdf = QDir(tmp.path()).filePath(QStringLiteral("acapo.pdf"));
    ASSERT_TRUE(scriviPdf(Documento(*layout, dati), pdf));
    const QStringList pages = pdfPages(pdf);
    ASSERT_GE(pages.size(), 3);
    const QString all = pages.join(QLatin1Char('\n'));
    EXPECT_FALSE(all.contains(QChar(0x2026))) << all.toStdString();
    for (int i = 1; i <= righe; ++i) {
        const QString codice = QStringLiteral("R%1").arg(i, 3, 10, QLatin1Char('0'));
        SCOPED_TRACE(codice.toStdString());
        ASSERT_EQ(all.count(codice), 1);
        // The row's lines: from its code to the next row's, on one page.
        QString riga;
        for (const QString& page : pages) {
            const qsizetype at = page.indexOf(codice);
            if (at < 0)
                continue;
            // The search starts four characters on, past the row's own code, or it would find that
            // again. The last row of a page has no code after it, and a length of -1 then takes
            // the rest of the page. As the text comes from a single page, a row split by a break
            // would miss words below.
            const QRegularExpressionMatch dopo = QRegularExpression(QStringLiteral("\\bR\\d{3}\\b")).match(page, at + 4);
            riga = page.mid(at, dopo.hasMatch() ? dopo.capturedStart() - at : -1);
        }
        // The description's words are struck off in order while walking through the row's text,
        // and anything else, such as the amount, is passed over. Words left at the end were cut,
        // moved to another page or broken in the middle.
        QStringList attese = descrizione(i).split(QLatin1Char(' '));
        for (const QString& parola : riga.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
            if (!attese.isEmpty() && parola == attese.front())
                attese.removeFirst();
        EXPECT_TRUE(attese.isEmpty()) << "misses " << attese.join(' ').toStdString() << " in:\n" << riga.toStdString();
        QStringList linee;
        // The last row of a page takes the page's foot along with it; the "Pagina" line and blank
        // ones must not count as lines of the row.
        for (const QString& l : riga.split(QLatin1Char('\n')))
            if (!l.trimmed().isEmpty() && !l.contains(QLatin1String("Pagina")))
                linee << l;
        ASSERT_FALSE(linee.isEmpty());
        // The amount sits in a column that does not wrap, so it belongs beside the first line of
        // the description: for row 10 that is 10.005,00.
        EXPECT_TRUE(linee.front().contains(QLocale(QLocale::Italian).toString(1000.5 * i, 'f', 2)))
            << "the amount on the row's first line: " << riga.toStdString();
        // A description that fits takes one line, a longer one more.
        EXPECT_EQ(linee.size() == 1, i % 3 == 0) << riga.toStdString();
    }
}

TEST_F(ReportDb, PreviewIsPlacedAndZoomedAndShowsEveryPage)
{
    fillSituation(120);
    const Documento doc = document(QStringLiteral("PersCli.vrpt"));
    Opzioni o;
    o.tipo = QStringLiteral("V");
    o.titolo = QStringLiteral("Modulo:  'PersCli'");
    o.preview = 5;
    o.zoom = 4;
    // With the script enabled the preview is recorded as a job, whose title, zoom and page count
    // can be read back below.
    ASSERT_EQ(esegui(doc, o), Esito::Eseguito);
    ASSERT_EQ(print_script::lavori().size(), 1u);
    const auto& job = print_script::lavori()[0];
    EXPECT_EQ(job.titolo, o.titolo);
    EXPECT_TRUE(job.salvaPdf);
    // Zoom code 4 stands for a custom factor of 0.75, as in the table of the ZoomCodes test.
    EXPECT_EQ(job.zoom.modo, QPrintPreviewWidget::CustomZoom);
    EXPECT_DOUBLE_EQ(job.zoom.fattore, 0.75);
    const QString pdf = QDir(tmp.path()).filePath(QStringLiteral("a.pdf"));
    ASSERT_TRUE(scriviPdf(doc, pdf));
    // The preview and the PDF of the same document must break into the same number of pages.
    // Without pdftotext that comparison is left out, but the minimum of three pages is still asked
    // for.
    if (havePdfToText()) {
        EXPECT_EQ(job.pagine, pdfPages(pdf).size());
    }
    EXPECT_GE(job.pagine, 3);
}

// The steps build on each other: the options object is changed from one to the next, and the
// recorded jobs add up to three, so moving a step changes the indexes and counts of those after
// it.
TEST_F(ReportDb, PrinterOutputs)
{
    fillSituation(3);
    const Documento doc = document(QStringLiteral("PersCli.vrpt"));
    Opzioni o;
    o.titolo = QStringLiteral("Modulo:  'PersCli'");
    o.copie = 2;

    // "P" cancelled: nothing printed, no error.
    o.tipo = QStringLiteral("P");
    // The answer has to be queued before esegui is called, as the print dialog takes it during the
    // call.
    print_script::pushRisposta(false);
    QString error;
    // A cancelled dialog has a result of its own, apart from Errore, so that a caller can stay
    // silent about it.
    EXPECT_EQ(esegui(doc, o, &error), Esito::Annullato);
    EXPECT_TRUE(print_script::lavori().empty());
    EXPECT_TRUE(error.isEmpty());

    // "P" confirmed on the printer chosen in the dialog.
    print_script::pushRisposta(true, QStringLiteral("Sportello"));
    EXPECT_EQ(esegui(doc, o), Esito::Eseguito);
    ASSERT_EQ(print_script::lavori().size(), 1u);
    EXPECT_EQ(print_script::lavori()[0].stampante, QStringLiteral("Sportello"));
    EXPECT_EQ(print_script::lavori()[0].copie, 2);

    // "D" goes to the named printer; the default stays what it was.
    o.tipo = QStringLiteral("D");
    // The blanks around the name are deliberate: the job must be recorded for "Sportello" without
    // them.
    o.stampante = QStringLiteral(" Sportello ");
    EXPECT_EQ(esegui(doc, o), Esito::Eseguito);
    ASSERT_EQ(print_script::lavori().size(), 2u);
    EXPECT_EQ(print_script::lavori()[1].stampante, QStringLiteral("Sportello"));
    EXPECT_TRUE(QFile::exists(print_script::lavori()[1].pdf));
    EXPECT_EQ(stampantePredefinita(), QStringLiteral("Ufficio"));

    // A blank name means the default printer; an unknown one is an error.
    o.stampante.clear();
    EXPECT_EQ(esegui(doc, o), Esito::Eseguito);
    EXPECT_EQ(print_script::lavori().back().stampante, QStringLiteral("Ufficio"));
    o.stampante = QStringLiteral("Sparita");
    // The type is still "D" here. The message has to name the printer that was not found, and the
    // count must stay at three: nothing falls back to the default printer.
    EXPECT_EQ(esegui(doc, o, &error), Esito::Errore);
    EXPECT_TRUE(error.contains(QLatin1String("Sparita")));
    EXPECT_EQ(print_script::lavori().size(), 3u);
}

TEST(ReportPreview, PlacesByTheEightChoices)
{
    const QRect screen(0, 0, 1200, 900);
    // The same screen with a 40-pixel strip taken from each side in turn, as a taskbar would take
    // it.
    const QRect bottom(0, 0, 1200, 860), right(0, 0, 1160, 900), top(0, 40, 1200, 860), left(40, 0, 1160, 900);
    // Sizes and positions draw on both rectangles. The half heights are 450, half of the screen's
    // 900 and not of the 860 available, while the edges follow the available area: choice 3 ends
    // at its bottom, 860 - 450 = 410, and choice 6 at 860 - 600 = 260. Choice 5 is centred on the
    // screen, (900 - 600) / 2 = 150, even with a strip on the left. Full widths are one pixel
    // short of the area, 1160 giving 1159.
    const struct { int preview; QRect avail; QRect expected; } cases[] = {
        {0, bottom, {0, 0, 1199, 860}},
        {0, left, {40, 0, 1159, 900}},
        {0, top, {0, 40, 1199, 860}},
        {0, right, {0, 0, 1159, 900}},
        {1, top, {0, 40, 1199, 450}},
        {2, left, {40, 225, 1159, 450}},
        {3, bottom, {0, 410, 1199, 450}},
        {4, top, {200, 40, 800, 600}},
        {5, bottom, {200, 150, 800, 600}},
        {5, left, {200, 150, 800, 600}},
        {6, bottom, {200, 260, 800, 600}},
        {7, left, {40, 0, 0, 0}},
        {9, top, {0, 0, 0, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rettangoloAnteprima(c.preview, screen, c.avail), c.expected) << c.preview;
}

TEST(ReportPreview, ZoomCodes)
{
    // Codes 0 and 5 give the same result, a custom zoom at full size. For the two fitting modes
    // the factor is expected to be 1.0, though the mode decides the size shown.
    const struct { int zoom; QPrintPreviewWidget::ZoomMode mode; double factor; } cases[] = {
        {0, QPrintPreviewWidget::CustomZoom, 1.0}, {1, QPrintPreviewWidget::FitToWidth, 1.0},
        {2, QPrintPreviewWidget::FitInView, 1.0}, {3, QPrintPreviewWidget::CustomZoom, 0.5},
        {4, QPrintPreviewWidget::CustomZoom, 0.75}, {5, QPrintPreviewWidget::CustomZoom, 1.0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(zoomAnteprima(c.zoom).modo, c.mode) << c.zoom;
        EXPECT_DOUBLE_EQ(zoomAnteprima(c.zoom).fattore, c.factor) << c.zoom;
    }
}
