// What the check screen exports and prints: the CSV of the check rows, the
// header of one client's check print with its filter, the list of
// personalised clients by filter and sort, and the two layouts rendered.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QStandardPaths>

#include "core/LookupFixture.h"
#include "core/Percorsi.h"
#include "personalisation/StampeControllo.h"
#include "platform/report/ReportDocument.h"
#include "platform/report/ReportOutput.h"
#include "services/Csv.h"
#include "vestra/BuildInfo.h"

using namespace vestra;
using vestra::test::LookupDb;

namespace {

// Each test starts from the same four check rows and four clients on top of the LookupDb database.
// The figures and names expected further down are worked out from these rows, so a change to one
// of them reaches several tests.
class StampeControllo : public LookupDb
{
public:
    void SetUp() override
    {
        LookupDb::SetUp();
        const QString sql = QStringLiteral(
            "INSERT INTO WWkPersCli (WkMandato, WkGruppo, WkProdotto, WkProdDescr, WkInvEff, WkSaldo,"
            " WkDifferenza, WkDiffPerc, WkPercPrfMin, WkPercPrfMax, WkColore) VALUES (?,?,?,?,?,?,?,?,?,?,?)");
        // A colour that starts with N marks a row inside its limits, so M03 is the row the CSV and
        // the filtered print must leave out. The last row is the total of the three others: 10000
        // + 5000 + 2000 = 17000 paid in, 17860 of balance, 860 of difference, which is 5.06 per
        // cent. Its group "." sorts before "A", which puts it first in the CSV.
        const QVariantList righe[] = {
            {"M01", "A", "AZ1", "AZIONARIO EUROPA", 10000, 10250, 250, 2.5, 3, 10, "255"},
            {"M02", "B", "OB1", "OBBLIGAZIONARIO", 5000, 5600, 600, 12, -2, 8, "32768"},
            {"M03", "B", "OB2", "MONETARIO NEI LIMITI", 2000, 2010, 10, 0.5, -1, 4, "N0"},
            {"   z", ".", ".", "TOTALE", 17000, 17860, 860, 5.06, 0, 9, "0"},
        };
        for (const QVariantList& r : righe)
            run(sql, r);
        struct Cli {
            int codice;
            const char* nome;
            // Goes to CliOut0 to CliOut4 in this order; a blank means the client is not out on
            // that check. The ticks of the list filter use the same positions.
            const char* out[5];
        };
        // The first three clients are each out on one different check, so a filter result shows
        // which tick let a client in. NERI is out on none and can appear only when the list is not
        // filtered.
        const Cli clienti[] = {
            {1, "ROSSI", {"M", " ", " ", " ", " "}},
            {2, "BIANCHI", {" ", " ", "S", " ", " "}},
            {3, "VERDI", {" ", "G", " ", " ", " "}},
            {4, "NERI", {" ", " ", " ", " ", " "}},
        };
        // The balance is 1000 times the code, which gives each client its own figure: NERI has
        // 4000, looked for as "4.000" in the printed list.
        for (const Cli& c : clienti)
            run("INSERT INTO CliCkPersCli (CliCodice, CliRagsoc, CliOut0, CliOut1, CliOut2, CliOut3, CliOut4, CliCheck,"
                " CliSaldo) VALUES (?, ?, ?, ?, ?, ?, ?, 'C', ?)",
                {c.codice, c.nome, c.out[0], c.out[1], c.out[2], c.out[3], c.out[4], 1000.0 * c.codice});
    }

    // Reads the print rows in the order they were inserted, without sorting them again, so that a
    // comparison with the expected list also checks the sort of the preparation.
    static QStringList corpo()
    {
        QStringList out;
        QSqlQuery q = db().query("SELECT CNumero1, CCampo1 FROM PrtCorpo ORDER BY rowid");
        while (q.next())
            out << q.value(0).toString() + " " + q.value(1).toString();
        return out;
    }

    // Loads the layout's data under the filter, writes the PDF and gives back its text through
    // pdftotext, where the last "-" sends the text to standard output. The checks are EXPECT
    // because ASSERT cannot be used in a function that returns a value; after a failure it goes
    // on, and the caller's search for its texts fails too.
    static QString pdfText(const report::Layout& l, const report::Filtro& f, const QString& pdf)
    {
        report::DatiReport dati;
        QString error;
        EXPECT_TRUE(report::leggiDati(l, db().sql(), f, dati, &error)) << error.toStdString();
        EXPECT_TRUE(report::scriviPdf(report::Documento(l, dati), pdf, &error)) << error.toStdString();
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        p.waitForFinished(30000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }
};

TEST_F(StampeControllo, CsvOfTheCheckRows)
{
    // The folder is set first, with its closing slash, because the export path is expected inside
    // it.
    percorsi().gsCartellaTemp = dir.path() + "/";
    EXPECT_EQ(PercorsoRigheCheckCsv(1234), dir.path() + "/expppc1234.csv");
    const ContenutoCheckCsv c = ContenutoRigheCheckCsv();
    ASSERT_TRUE(c.esito.ok);
    // Counts the data rows without the heading: M01, M02 and the total.
    EXPECT_EQ(c.righe, 3);
    // The last line also ends in CR LF; skipping empty parts drops the piece after it, leaving the
    // heading and three rows.
    const QStringList righe = QString::fromUtf8(c.contenuto).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(righe.size(), 4);
    EXPECT_TRUE(righe[0].startsWith("MANDATO;GRUPPO;PRODOTTO;PRODDESCR;VERSATO;")) << righe[0].toStdString();
    EXPECT_TRUE(righe[0].endsWith("VARSALDMAX;"));
    EXPECT_FALSE(c.contenuto.contains("MONETARIO NEI LIMITI"));   // marked inside its limits: hidden
    // By group and product; an empty field gives nothing, decimals in Italian.
    EXPECT_TRUE(righe[1].startsWith("   z;.;.;TOTALE;;17000;")) << righe[1].toStdString();
    // The empty fields between semicolons are columns the fixture does not fill, and 2.5 comes out
    // as "2,5".
    EXPECT_TRUE(righe[2].startsWith("M01;A;AZ1;AZIONARIO EUROPA;;10000;;10250;250;2,5;")) << righe[2].toStdString();

    // Leaves just M03, which is hidden. With no row to export the content is wholly empty, without
    // even the heading line.
    run("DELETE FROM WWkPersCli WHERE WkColore NOT LIKE 'N%'");
    EXPECT_EQ(ContenutoRigheCheckCsv().righe, 0);
    EXPECT_TRUE(ContenutoRigheCheckCsv().contenuto.isEmpty());
}

TEST_F(StampeControllo, HeaderOfTheClientCheck)
{
    struct Caso {
        bool soloOltre;
        QString tcampo14;
    };
    const Caso casi[] = {{false, ""}, {true, "FONDI OLTRE I LIMITI"}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.soloOltre);
        TestataStampaCheck t;
        t.codice = "1234";
        t.nome = "ROSSI MARIO";
        // The blanks around day and month are dropped but no zero is added: " 5" and "3 " give
        // "5/3/2024".
        t.dataDa = TestoDataStampa(" 5", "3 ", "2024");
        t.dataA = TestoDataStampa("31", "12", "2024");
        t.nettoLordo = "N";
        // The fourth text of this group is expected in TCampo9 and the fourth of the total in
        // TCampo13.
        t.fuori = {"10.000", "10.250", "250", "2,5%"};
        t.totale = {"17.000", "17.860", "860", "5,1%"};
        t.soloOltreLimiti = c.soloOltre;
        ASSERT_TRUE(PreparaStampaPersonalizzazione(t).ok);
        // Both cases run on the same database, so a count of 1 in the second pass shows that the
        // new header replaces the old one.
        EXPECT_EQ(count("SELECT COUNT(*) FROM PrtTesta"), 1);
        QSqlQuery q = db().query("SELECT TCampo1, TCampo3, TCampo4, TCampo5, TCampo9, TCampo13, TCampo14 FROM PrtTesta");
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toString(), "1234");
        EXPECT_EQ(q.value(1).toString(), "5/3/2024");   // as the boxes stand, not padded
        EXPECT_EQ(q.value(2).toString(), "31/12/2024");
        EXPECT_EQ(q.value(3).toString(), "N");
        EXPECT_EQ(q.value(4).toString(), "2,5%");
        EXPECT_EQ(q.value(5).toString(), "5,1%");
        EXPECT_EQ(q.value(6).toString(), c.tcampo14);
        // All four rows are there in both cases, M03 included: the flag changes the header text,
        // while the rows inside their limits are left out later by the filter given to the report.
        EXPECT_EQ(count("SELECT COUNT(*) FROM WkPersCli"), 4);
    }
}

TEST_F(StampeControllo, ListOfPersonalisedClients)
{
    struct Caso {
        const char* nome;
        bool soloOltre;
        // Looked at only when soloOltre is set: the last case has no tick and soloOltre off, and
        // still lists everybody.
        std::array<bool, kTipiEsito> spunte;
        OrdineElencoPers ordine;
        QStringList atteso;
    };
    OrdineElencoPers perCodice;
    OrdineElencoPers perNomeDisc{2, false, "CliRagsoc"};
    // Ticks add up: the first and third let in ROSSI through CliOut0 and BIANCHI through CliOut2,
    // and leave out VERDI, who is out on the second. No tick at all means no filter, not an empty
    // list.
    const Caso casi[] = {
        {"all", false, {true, true, true, false, false}, perCodice, {"1 ROSSI", "2 BIANCHI", "3 VERDI", "4 NERI"}},
        {"mandates and portfolio", true, {true, false, true, false, false}, perCodice, {"1 ROSSI", "2 BIANCHI"}},
        {"no box ticked", true, {false, false, false, false, false}, perCodice,
         {"1 ROSSI", "2 BIANCHI", "3 VERDI", "4 NERI"}},
        {"groups, by name descending", true, {false, true, false, false, false}, perNomeDisc, {"3 VERDI"}},
        {"all by name descending", false, {}, perNomeDisc, {"3 VERDI", "1 ROSSI", "4 NERI", "2 BIANCHI"}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        ASSERT_TRUE(PreparaStampaElencoPers(c.soloOltre, c.spunte, c.ordine).ok);
        EXPECT_EQ(corpo(), c.atteso);
    }
    // A sort field that is not a plain name never reaches the statement.
    OrdineElencoPers cattivo{1, true, "CliCodice; DROP TABLE CliCkPersCli"};
    // The preparation still succeeds. Only the number of clients is checked here, not the order
    // they come in.
    ASSERT_TRUE(PreparaStampaElencoPers(false, {}, cattivo).ok);
    EXPECT_EQ(corpo().size(), 4);
}

TEST_F(StampeControllo, LayoutsRenderTheirFields)
{
    // The text can be read back only with this external program, so the test is skipped where it
    // is not installed.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext missing";
    TestataStampaCheck t;
    t.codice = "1234";
    t.nome = "ROSSI MARIO";
    t.dataDa = "1/1/2024";
    t.dataA = "31/12/2024";
    t.nettoLordo = "N";
    t.totale = {"17.000", "17.860", "860", "5,1%"};
    t.soloOltreLimiti = true;
    ASSERT_TRUE(PreparaStampaPersonalizzazione(t).ok);
    // Both prints are prepared before either is rendered, so preparing the list must leave the
    // header of the check in place.
    ASSERT_TRUE(PreparaStampaElencoPers(false, {}, OrdineElencoPers{}).ok);

    QString error;
    const auto ck = report::Layout::load(QStringLiteral(VESTRA_SOURCE_DIR "/reports/PersClCK.vrpt"), &error);
    ASSERT_TRUE(ck) << error.toStdString();
    // Drops M03, marked "N0", and keeps the colours "255", "32768" and "0", the last being the
    // total row.
    const QString testo = pdfText(
        *ck, {report::Condizione{"WkColore", report::Operatore::NonIniziaCon, QStringLiteral("N")}},
        dir.filePath("ck.pdf"));
    for (const char* atteso : {"ROSSI MARIO", "1234", "1/1/2024", "31/12/2024", "FONDI OLTRE I LIMITI",
                               "AZIONARIO EUROPA", "OBBLIGAZIONARIO", "17.860", "5,1%"})
        EXPECT_TRUE(testo.contains(QLatin1String(atteso))) << atteso << "\n" << testo.toStdString();
    EXPECT_FALSE(testo.contains("MONETARIO NEI LIMITI"));

    const auto el = report::Layout::load(QStringLiteral(VESTRA_SOURCE_DIR "/reports/PersELEN.vrpt"), &error);
    ASSERT_TRUE(el) << error.toStdString();
    const QString elenco = pdfText(*el, {}, dir.filePath("el.pdf"));
    for (const char* atteso : {"ROSSI", "BIANCHI", "VERDI", "NERI", "4.000"})
        EXPECT_TRUE(elenco.contains(QLatin1String(atteso))) << atteso << "\n" << elenco.toStdString();
}

} // namespace
