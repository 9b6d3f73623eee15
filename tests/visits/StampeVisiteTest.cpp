// The visits prints: what the work tables hold for the report, the report
// names, and a failure that leaves the tables empty.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QSqlRecord>

#include "core/LookupFixture.h"
#include "core/Percorsi.h"
#include "core/Sessione.h"
#include "core/ui/MenuHooks.h"
#include "platform/ini/Ini.h"
#include "platform/report/ReportOutput.h"
#include "platform/util/Orologio.h"
#include "visits/StampeVisite.h"
#include "visits/ui/EleVisit.h"
#include "visits/ui/GesVisit.h"
#include "vestra/BuildInfo.h"

namespace vestra::test {
namespace {

// Fixture with one client, code 7, who has two visits and one totals row. Each test runs a print
// and then reads back PrtTesta (the header) and PrtCorpo (the body), so the expected figures below
// all depend on the amounts seeded in SetUp.
class Stampe : public LookupDb
{
public:
    void SetUp() override
    {
        LookupDb::SetUp();
        msgbox_script::enable();
        msgbox_script::clear();
        // The hooks, the fixed date and the print script outlive a single test, so they are set
        // here and reset again in TearDown.
        menuHooks() = MenuHooks{};
        report::print_script::clear();
        report::print_script::setCartella(dir.path());
        percorsi().gsFileIni = dir.filePath("Vestra11PP.ini");
        percorsi().gsCartellaReport = QStringLiteral(VESTRA_SOURCE_DIR "/reports/");
        percorsi().gsCartellaReportOperatore = dir.filePath("op") + "/";
        fissaOggi(QDate(2005, 4, 10));
        cliente({7, QStringLiteral("ROSSI MARIO")});
        run("INSERT INTO VisiteN (VsCliente, VsData, VsSaldo, VsVersato) VALUES (7, ?, 1000, 900), (7, ?, 800, 700)",
            {d(10, 3, 2005), d(1, 2, 2005)});
        // The 50 is what the prints add to a balance: 1000 becomes 1050 in the visits print, and
        // 100 becomes 150 in the last visits print.
        run("INSERT INTO TotaliVari (UMCliente, UMData, UMMonetario, UMTotAScad) VALUES (7, ?, 50, 0)", {d(28, 2, 2005)});
        ScriviIni(percorsi().gsFileIni, "BUONCATT", "TITUMON_1", "LIQ.");
        ScriviIni(percorsi().gsFileIni, "BUONCATT", "TITUMON_2", "C/C");
        sessione().glCliCodice = 7;
        sessione().glDataA = d(31, 3, 2005);
    }
    void TearDown() override
    {
        menuHooks() = MenuHooks{};
        fissaOggi(QDate());
        report::print_script::clear();
        LookupDb::TearDown();
    }
    // Returns one string per PrtCorpo row, in insertion order, with the columns in the order asked
    // for and joined by '|'. A NULL reads as "<null>", so a figure that was never written can't
    // pass for a zero or an empty text.
    static QStringList corpo(const QString& colonne)
    {
        QStringList l;
        QSqlQuery q = db().query("SELECT " + colonne + " FROM PrtCorpo ORDER BY rowid");
        while (q.next()) {
            QStringList r;
            for (int i = 0; i < q.record().count(); ++i)
                r << (q.value(i).isNull() ? QStringLiteral("<null>") : q.value(i).toString());
            l << r.join('|');
        }
        return l;
    }
};

TEST_F(Stampe, AbsolutePrintAddsTheTotalsToTheNewestBalance)
{
    GesVisit w;
    w.Option1(0)->click();
    w.cmdCli_Click(3);
    EXPECT_TRUE(msgbox_script::shownTexts().isEmpty()) << msgbox_script::shownTexts().join('|').toStdString();
    ASSERT_EQ(report::print_script::lavori().size(), 1u);
    EXPECT_EQ(sessione().gsModuloStampa, "Visite");
    QSqlQuery q = db().query("SELECT TCampo1, TCampo2, TCampo8, TNumero1, TCampo9, TNumero2 FROM PrtTesta");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), "      7");
    EXPECT_EQ(q.value(1).toString().trimmed(), "ROSSI MARIO");
    EXPECT_EQ(q.value(2).toString(), "LIQ. C/C");
    EXPECT_DOUBLE_EQ(q.value(3).toDouble(), 50);
    EXPECT_TRUE(q.value(4).isNull());
    EXPECT_TRUE(q.value(5).isNull());
    // Only one row was fetched, so the SELECT is still active. It is closed before the next print
    // rewrites the table it reads.
    q.finish();
    // Only the newest visit takes the total: 1000 + 50 = 1050, while the older one stays at 800.
    EXPECT_EQ(corpo("CCampo1, CNumero5, CNumero1"), (QStringList{"10/03/05|1050|900", "01/02/05|800|700"}));

    // The relative print: the grid's rows as shown, the "R" report.
    report::print_script::clear();
    w.Option1(1)->click();
    w.cmdCli_Click(3);
    EXPECT_EQ(sessione().gsModuloStampa, "VisiteR");
    // Here CNumero1 is the change since the previous visit, 900 - 700 = 200. The oldest visit has
    // nothing before it and keeps its 700. The balance stays at 1000, without the 50.
    EXPECT_EQ(corpo("CCampo1, CNumero1, CNumero5"), (QStringList{"10/03/05|200|1000", "01/02/05|700|800"}));
    EXPECT_TRUE(db().scalar("SELECT TCampo8 FROM PrtTesta").isNull());
    w.reject();
}

TEST_F(Stampe, ReportNamesOfTheRelativePrint)
{
    // The extension is dropped whatever its case, then "R.rpt" is appended. The base name keeps
    // its case, and a name with no extension gets one.
    EXPECT_EQ(ModuloVisiteRelative("VISITE.RPT"), "VISITER.rpt");
    EXPECT_EQ(ModuloVisiteRelative("Visite.rpt"), "VisiteR.rpt");
    EXPECT_EQ(ModuloVisiteRelative("Visite"), "VisiteR.rpt");
}

TEST_F(Stampe, LastVisitsPrintTakesTheFiguresFromTheRows)
{
    RigaUltVisite r;
    r.codice = 7;
    r.nome = "ROSSI MARIO";
    r.gruppi = {{d(10, 3, 2005), 1234567890.5, -3.5, 2.345}, {d(1, 2, 2005), 10, 1.5, 0}};
    r.saldoTot = 100;
    TestataUltimeVisite t;
    t.dataA = d(31, 3, 2005);
    ASSERT_TRUE(StampaUltimeVisite(t, {r}).ok);
    EXPECT_EQ(db().scalar("SELECT TCampo1 FROM PrtTesta").toString(), " ");
    EXPECT_EQ(db().scalar("SELECT TCampo2 FROM PrtTesta").toString(), "31/03/2005");
    // Two visits give one row. The first three figures come from the newest, with 2.345 rounded to
    // 2.35. CNumero4 is the difference between the second figures, -3.5 - 1.5 = -5, and CNumero5
    // is saldoTot plus the seeded total, 100 + 50.
    EXPECT_EQ(corpo("CCampo1, CCampo5, CNumero1, CNumero2, CNumero3, CNumero4, CNumero5"),
              QStringList{"7|10/03/05|1234567890.5|-3.5|2.35|-5|150"});

    // Not visited: no visit figures, the balance and the two totals.
    t.nonVisitati = true;
    r.gruppi.clear();
    ASSERT_TRUE(StampaUltimeVisite(t, {r}).ok);
    EXPECT_EQ(db().scalar("SELECT TCampo3 FROM PrtTesta").toString(), "1");
    EXPECT_EQ(corpo("CCampo5, CNumero1, CNumero2, CNumero3, CNumero4, CNumero5"),
              QStringList{"<null>|<null>|<null>|<null>|<null>|150"});

    // The third body row refused: both tables empty, step 3's message.
    run("CREATE TRIGGER lavoro.NoCorpo BEFORE INSERT ON PrtCorpo WHEN (SELECT COUNT(*) FROM PrtCorpo) >= 2"
        " BEGIN SELECT RAISE(ABORT, 'bloccato'); END");
    // The trigger lets two rows in and refuses the third, so the counts below prove that the
    // header and the rows already written are removed too.
    const Esito e = StampaUltimeVisite(t, {r, r, r});
    EXPECT_EQ(e.messaggio, "ERRORE 3: AGGIORNAMENTO TEMPORANEI DI STAMPA");
    EXPECT_EQ(count("SELECT COUNT(*) FROM PrtTesta"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM PrtCorpo"), 0);
    // An empty list empties nothing.
    run("INSERT INTO PrtTesta (TCampo1) VALUES ('x')");
    // The planted row must survive: with no rows to print, the call succeeds without clearing the
    // tables.
    EXPECT_TRUE(StampaUltimeVisite(t, {}).ok);
    EXPECT_EQ(count("SELECT COUNT(*) FROM PrtTesta"), 1);
}

TEST_F(Stampe, TheListWindowPrintsByItsKind)
{
    EleVisit w;
    w.Command1(1)->click();
    // The first button fills the list that the second one prints, so there is no point in going on
    // without the client.
    ASSERT_EQ(w.clienti(), 1);
    w.Command1(2)->click();
    EXPECT_TRUE(msgbox_script::shownTexts().isEmpty()) << msgbox_script::shownTexts().join('|').toStdString();
    EXPECT_EQ(report::print_script::lavori().size(), 1u);
    EXPECT_EQ(sessione().gsModuloStampa, "UltVisit");
    // CNumero1 carries the newest visit's VsSaldo here, whereas the GesVisit print puts VsVersato
    // in that column.
    EXPECT_EQ(corpo("CCampo1, CNumero1"), QStringList{"7|1000"});
    w.reject();
}

} // namespace
} // namespace vestra::test
