// The situation window's risk panel and pies (contents, placement, exits),
// the pie data file handed to the spreadsheet, the average-interest print
// and the mandates and products print driven from the menu.
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSqlQuery>
#include <QTableView>

#include "SituazioneFixture.h"
#include "core/Impostazioni.h"
#include "core/Percorsi.h"
#include "core/Sessione.h"
#include "platform/ini/Ini.h"
#include "platform/report/ReportOutput.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Twips.h"
#include "platform/util/Format.h"
#include "platform/util/Orologio.h"
#include "situation/DatiRischio.h"
#include "situation/ui/RipartizioneRischio.h"
#include "situation/ui/SitCliente.h"
#include "situation/ui/TortaCategorie.h"
#include "support/ProgrammaProva.h"
#include "vestra/BuildInfo.h"

using namespace vestra;
using vestra::test::d;

namespace {

// Builds one client with three mandates, each in a product of a different kind, values them over
// 2024 and drives the situation window through its menu. SetUp fills the database, points the
// paths into the test's own folder and sets the session before a window is opened. Each test then
// triggers a menu entry with clic and reads the result from the panels, the written files, the
// print tables, or the recorded messages and print jobs. Those two records live outside the
// fixture, so SetUp empties them and the tests count from zero.
class SitClienteRischio : public vestra::test::Situazione
{
public:
    void SetUp() override
    {
        // The base fixture goes first: the lines below already use its database and its folder.
        Situazione::SetUp();
        Database::Options o;
        o.createIfMissing = true;
        // A failed assertion here ends SetUp, and the test body is then not run.
        ASSERT_TRUE(db().attach(Database::kVisits, dir.filePath("VisiteDV.mdb"), Database::kSchemaVisits, o));
        fissaOggi(QDate(2024, 12, 31));
        msgbox_script::clear();
        report::print_script::clear();
        report::print_script::setCartella(dir.path());
        percorsi().gsFileIni = dir.filePath("Vestra11PP.ini");
        percorsi().gsCartellaReport = QStringLiteral(VESTRA_SOURCE_DIR "/reports/");
        // Only the path is set here. The folder itself is made by the test that puts report files
        // in it.
        percorsi().gsCartellaReportOperatore = dir.filePath("op") + "/";
        percorsi().gsCartellaWork = dir.path() + "/";
        run("DELETE FROM TabCategorie");
        run("INSERT INTO TabCategorie (Codice, Totale, Colore) VALUES ('AZI', 'B', 255), ('OBB', 'B', 65280),"
            " ('POL', 'A', NULL)");
        prodotto("PAZI", "EUR", 0, "AZI");
        prodotto("POBB", "EUR", 0, "OBB");
        prodotto("PPOL", "EUR", 0, "POL");
        // Good/bad classes: bond 1, equity 5, pension 7.
        run("UPDATE TabProdotti SET BuoniCattivi = CASE Codice WHEN 'PAZI' THEN '5' WHEN 'POBB' THEN '1' ELSE '7' END");
        // Unit values fall on the first of each month, from 11 in January to 22 in December, the
        // same for the three products.
        for (const char* p : {"PAZI", "POBB", "PPOL"})
            for (int m = 1; m <= 12; ++m)
                indice(p, d(1, m), 10.0 + m);
        // The quotes in the name are deliberate: the pie file has to double them and the mandates
        // print has to store them unchanged.
        cliente({1, QStringLiteral("ROSSI \"MARIO\""), QStringLiteral("12")});
        mandato("M1", "PAZI", {{1, 0}});
        mandato("M2", "POBB", {{1, 0}});
        mandato("M3", "PPOL", {{1, 0}});
        movimento("M1", "VER", d(10, 1), 1000, 100);
        movimento("M2", "VER", d(5, 3), 2000, 200);
        movimento("M3", "VER", d(7, 2), 700, 70);
        modificaImpostazioni().gasTipoEC[0] = QStringLiteral("TUTTO");
        modificaImpostazioni().gsVitaRiv.clear();
        modificaImpostazioni().gsBancaRete.clear();
        // With this caller the window copies the client's movements into its own work table
        // instead of reading an opener's.
        sessione().gyChiamante = 11;
        sessione().glCliCodice = 1;
        sessione().glDataDa = d(1, 1);
        sessione().glDataA = d(31, 12);
    }
    static void clic(SitCliente& w, const char* voce)
    {
        QAction* a = w.voce(QString::fromLatin1(voce));
        // A missing entry fails the test but leaves only this helper, so the caller's next lines
        // still run.
        ASSERT_TRUE(a) << voce;
        a->trigger();
    }
};

TEST_F(SitClienteRischio, RiskPanelShowsTheClassificationAndTheExitsGiveTheBaseBack)
{
    SitCliente w;
    w.show();
    ASSERT_TRUE(w.ultimoCalcolo().grigliaPiena);
    clic(w, "Mu_ripRischio");
    RipartizioneRischio* p = w.rischio();
    ASSERT_TRUE(p->isVisible());
    EXPECT_FALSE(w.griglia()->isEnabled());
    EXPECT_TRUE(msgbox_script::shown().empty());

    // Lightest kind first: pension, equity, bond.
    const DatiRipartizioneRischio r = LeggiRipartizioneRischio();
    // The test reads the distribution again through the same function, so the weights below are
    // compared with computed data and not with fixed numbers.
    ASSERT_TRUE(r.letta);
    const char* attese[] = {"Previdenziale", "Azionario", "Obbligazionario"};
    // The bar starts at 70 twips and each segment must begin where the one before ends. Adding up
    // the real pixel widths shows a gap or an overlap between segments.
    int x = twipsToPx(70);
    double somma = 0;
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(p->lbRTit(k)->text(), attese[k]);
        EXPECT_FALSE(p->lbRImp(k)->text().isEmpty());
        EXPECT_EQ(p->lbRperc(k)->text(), formatNumber(r.righe[size_t(k)].peso, QString()));
        // A whole weight would be written without decimals, so the comma shows that the fraction
        // reaches the label.
        EXPECT_TRUE(p->lbRperc(k)->text().contains(QLatin1Char(','))) << k;
        EXPECT_EQ(p->pctPerc(k)->x(), x) << k;
        EXPECT_EQ(p->pctPerc(k)->y(), twipsToPx(1530));
        x += p->pctPerc(k)->width();
        somma += r.righe[size_t(k)].peso;
    }
    // Three weights rounded to two decimals can miss 100 by up to 0.015, hence the tolerance.
    EXPECT_NEAR(somma, 100, 0.02);
    EXPECT_EQ(p->lbRTit(0)->palette().color(QPalette::WindowText), QColor(0, 0, 192));
    EXPECT_EQ(p->pctPerc(2)->palette().color(QPalette::Window), QColor(128, 255, 128));

    // Centred on the window's outer size.
    const QSize esterna = w.frameGeometry().size();
    EXPECT_EQ(p->pos(), QPoint((esterna.width() - p->width()) / 2, (esterna.height() - p->height()) / 2));

    // A box the opener locked stays locked after the exit.
    EXPECT_FALSE(w.campo(1)->isEnabled());
    p->Command1()->click();
    EXPECT_FALSE(p->isVisible());
    EXPECT_TRUE(w.griglia()->isEnabled());
    EXPECT_TRUE(w.campo(3)->isEnabled());
    EXPECT_FALSE(w.campo(1)->isEnabled());

    // Twice in a row: the same figures; F2 hides the panel and, with no pie
    // panel open, gives the base back.
    const QString peso = p->lbRperc(2)->text();
    clic(w, "Mu_ripRischio");
    // The second opening finds the base already disabled. That must not become the state given
    // back, or the grid would stay locked after F2.
    clic(w, "Mu_ripRischio");
    EXPECT_EQ(p->lbRperc(2)->text(), peso);
    EXPECT_FALSE(w.griglia()->isEnabled());
    QShortcut* f2 = nullptr;
    for (QShortcut* s : w.findChildren<QShortcut*>())
        if (s->key() == QKeySequence(Qt::Key_F2))
            f2 = s;
    ASSERT_TRUE(f2);
    // Emitting the signal by hand works even on a disabled shortcut, so its enabled state is
    // checked first.
    ASSERT_TRUE(f2->isEnabled());
    emit f2->activated();
    EXPECT_FALSE(p->isVisible());
    EXPECT_TRUE(w.griglia()->isEnabled());
    EXPECT_FALSE(f2->isEnabled());

    // The base panel's exit closes the window.
    w.uscitaBase()->click();
    EXPECT_FALSE(w.isVisible());
}

// The panel alone: kinds, colours, bar; an unknown kind blanks its caption
// and amount (colours kept) but still sizes its segment; 0 shows no amount.
TEST(RipartizioneRischioPannello, RowsAndBarFollowTheKinds)
{
    RipartizioneRischio p;
    // This name hides the date helper d for the rest of the test.
    DatiRipartizioneRischio d;
    d.letta = true;
    d.righe[0] = {20, QStringLiteral("O"), 0};
    d.righe[1] = {30, QStringLiteral("A"), 1234.5};
    d.righe[2] = {50, QStringLiteral("P"), 99};
    p.mostra(d);
    const char* didascalie[] = {"Obbligazionario", "Azionario", "Previdenziale"};
    // The segments take 50 twips per percent: 20, 30 and 50 give 1000, 1500 and 2500. The left
    // edges add up from 70: 70 + 1000 = 1070, then 1070 + 1500 = 2570.
    const int sinistra[] = {70, 1070, 2570}, larghezza[] = {1000, 1500, 2500};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(p.lbRTit(k)->text(), didascalie[k]);
        EXPECT_EQ(p.pctPerc(k)->geometry(), QRect(twipsToPx(sinistra[k]), twipsToPx(1530), twipsToPx(larghezza[k]),
                                                  twipsToPx(240)))
            << k;
    }
    EXPECT_EQ(p.lbRImp(0)->text(), "");
    EXPECT_EQ(p.lbRImp(1)->text(), "1.234,50");
    EXPECT_EQ(p.lbRTit(1)->palette().color(QPalette::WindowText), QColor(192, 0, 0));
    EXPECT_EQ(p.pctPerc(1)->palette().color(QPalette::Window), QColor(255, 128, 128));

    d.righe[1] = {30, QStringLiteral("Z"), 500};
    p.mostra(d);
    EXPECT_EQ(p.lbRTit(1)->text(), "");
    EXPECT_EQ(p.lbRImp(1)->text(), "");
    EXPECT_EQ(p.lbRperc(1)->text(), "30");
    EXPECT_EQ(p.pctPerc(1)->width(), twipsToPx(1500));
    // The colour is the one the earlier call set for kind A in this row; the unknown kind leaves
    // it as it was.
    EXPECT_EQ(p.lbRTit(1)->palette().color(QPalette::WindowText), QColor(192, 0, 0));
}

TEST_F(SitClienteRischio, PiesInALowWindowSitAtTheTopWithTheRiskPanelOnTheBottom)
{
    SitCliente w;
    w.show();
    // Without this the layout's minimum size could keep the window taller than the 330 asked for
    // below.
    w.layout()->setSizeConstraint(QLayout::SetNoConstraint);
    w.resize(700, 330);
    clic(w, "Mu_torta");
    TortaCategorie* t = w.torta();
    RipartizioneRischio* p = w.rischio();
    ASSERT_TRUE(t->isVisible());
    ASSERT_TRUE(p->isVisible());
    // Makes sure the low case is really tested. With one panel at the top and the other on the
    // bottom edge, the two then overlap.
    ASSERT_LT(w.height(), t->height() + p->height());
    EXPECT_EQ(t->y(), 0);
    EXPECT_EQ(p->y() + p->height(), w.height());
    EXPECT_EQ(w.uscitaTorte()->width(), t->width());
    EXPECT_FALSE(w.griglia()->isEnabled());

    w.uscitaTorte()->click();
    EXPECT_FALSE(t->isVisible());
    EXPECT_FALSE(p->isVisible());
    EXPECT_TRUE(w.griglia()->isEnabled());

    // Placement in a roomy window: centred, the risk panel right beneath.
    const auto [pt, pr] = RipartizioneRischio::posizioniTorte(QSize(1000, 900), QSize(990, 860), QSize(600, 300),
                                                             QSize(346, 145));
    // Across, the pies are centred on the second size: (990 - 600) / 2 = 195. Down, both panels
    // are centred as one block on the first: (900 - 300 - 145) / 2 = 227, the half dropped.
    EXPECT_EQ(pt, QPoint(195, 227));
    // The risk panel is centred across on the first size, (1000 - 346) / 2 = 327, and starts where
    // the pies end, 227 + 300 = 527.
    EXPECT_EQ(pr, QPoint(327, 527));
    w.reject();
}

TEST_F(SitClienteRischio, PieFileGoesToTheSpreadsheetWithBothPaths)
{
    const QString uscita = dir.filePath("argomenti");
    const QString prog = test::creaProgrammaProva(dir.filePath("foglio.sh"), uscita);
    // The configured spreadsheet is a test program that leaves the arguments it receives in the
    // file uscita.
    ScriviIni(percorsi().gsFileIni, "APPLICATIVI", "EXCEL", prog);
    SitCliente w;
    w.show();
    ASSERT_TRUE(w.ultimoCalcolo().grigliaPiena);
    clic(w, "Mu_tortaXls");
    EXPECT_TRUE(msgbox_script::shown().empty());
    EXPECT_EQ(test::argomentiRicevuti(uscita), (QStringList{dir.filePath("torta.csv"), dir.filePath("torta.xls")}));
    QFile f(dir.filePath("torta.csv"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Rows end in CR LF; splitting on the LF leaves the CR at the end of each expected row.
    const QList<QByteArray> righe = f.readAll().split('\n');
    ASSERT_GT(righe.size(), 31);
    EXPECT_EQ(righe[0], "\xEF\xBB\xBF  Cliente    ;  1   ;\"ROSSI \"\"MARIO\"\"\"\r");
    QStringList categorie;
    for (int i = 9; i <= 11; ++i)
        categorie << QString::fromUtf8(righe[i]).section(QLatin1Char(';'), 0, 0);
    // Sorted because the test checks which categories are written, not their order.
    categorie.sort();
    EXPECT_EQ(categorie, (QStringList{"AZI", "OBB", "POL"}));
    EXPECT_EQ(righe[12], " \r");
    EXPECT_EQ(righe[29], " \r");
    w.reject();

    // A folder that cannot be written: told, nothing launched.
    QFile::remove(uscita);
    percorsi().gsCartellaWork = dir.filePath("manca/") ;
    sessione().glCliCodice = 1;
    SitCliente x;
    x.show();
    clic(x, "Mu_tortaXls");
    EXPECT_EQ(msgbox_script::shown().size(), 1u);
    EXPECT_FALSE(QFile::exists(uscita));
    x.reject();
}

TEST_F(SitClienteRischio, AverageInterestPrintsItsReport)
{
    SitCliente w;
    w.show();
    ASSERT_TRUE(w.ultimoCalcolo().valutata);
    clic(w, "Msc_IntMedi");
    EXPECT_TRUE(msgbox_script::shown().empty()) << msgbox_script::shownTexts().join("|").toStdString();
    ASSERT_EQ(report::print_script::lavori().size(), 1u);
    EXPECT_EQ(sessione().gsModuloStampa, "InterMed");
    // One row for each of the client's three mandates.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM PrtCorpo").toInt(), 3);
    w.reject();
}

TEST_F(SitClienteRischio, MandatesPrintAsksTheAccountOnlyForCurrentAccountReports)
{
    // The folder must exist before the copies, since QFile::copy does not create it.
    QDir(dir.path()).mkpath("op");
    QFile::copy(QStringLiteral(VESTRA_SOURCE_DIR "/reports/Liquidaz.vrpt"), dir.filePath("op/liquidaz2.vrpt"));
    QFile::copy(QStringLiteral(VESTRA_SOURCE_DIR "/reports/Mandati.vrpt"), dir.filePath("op/Mandati1.vrpt"));
    SitCliente w;
    w.show();
    ASSERT_TRUE(w.ultimoCalcolo().valutata);
    QString proposta;
    QString scelta;
    int domande = 0;
    // The two hooks answer in place of the dialogs. They capture by reference, so assigning scelta
    // between clicks decides the next print, and leaving it empty stands for a cancelled choice.
    w.scegliReportMandati = [&](const QString&, const QString& famiglia) {
        proposta = famiglia;
        return scelta;
    };
    w.chiediContoMandati = [&] {
        ++domande;
        // The apostrophe would break an SQL text built by joining strings.
        return QStringLiteral("12'34");
    };

    // Cancelled: nothing changes.
    run("INSERT INTO Liquidazioni (Nome) VALUES ('prima')");
    clic(w, "Msc_PrtManProd");
    EXPECT_EQ(proposta, "Liquidaz*.vrpt");
    // The marker row survives only if a cancelled choice leaves the table unfilled.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Liquidazioni WHERE Nome = 'prima'"), 1);
    EXPECT_TRUE(report::print_script::lavori().empty());

    // The folder altrove is never created; the report of this name is in op, and the print is
    // still expected to go through.
    scelta = dir.filePath("altrove/liquidaz2.vrpt");
    clic(w, "Msc_PrtManProd");
    EXPECT_EQ(domande, 1);
    EXPECT_TRUE(msgbox_script::shown().empty()) << msgbox_script::shownTexts().join("|").toStdString();
    ASSERT_EQ(report::print_script::lavori().size(), 1u);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Liquidazioni WHERE Nome = ? AND Conto = ? AND Codice = 1",
                    {QStringLiteral("ROSSI \"MARIO\""), QStringLiteral("12'34")}),
              3);

    scelta = dir.filePath("op/Mandati1.vrpt");
    clic(w, "Msc_PrtManProd");
    // Still one question, from the print before: a Mandati report does not ask for the account,
    // and its three rows hold an empty one.
    EXPECT_EQ(domande, 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Liquidazioni WHERE Conto = ''"), 3);
    EXPECT_EQ(report::print_script::lavori().size(), 2u);

    // A refill that fails is told and prints nothing.
    run("DROP TABLE Liquidazioni");
    clic(w, "Msc_PrtManProd");
    EXPECT_EQ(msgbox_script::shown().size(), 1u);
    // Still the two jobs of the earlier prints.
    EXPECT_EQ(report::print_script::lavori().size(), 2u);
    w.reject();
}

} // namespace
