// The pension window's menus and hand-overs: which entries show, the double
// click by the column under the pointer, the duplications and the situation
// (a new valuation after them), the portfolio check's launch, and the two
// prints from the menu.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QKeyEvent>
#include <QFocusEvent>
#include <QProcess>
#include <QStandardPaths>
#include <QRadioButton>

#include "FixtureFondi.h"
#include "core/Percorsi.h"
#include "core/Sessione.h"
#include "core/ui/MenuHooks.h"
#include "pensions/ui/Pensioni.h"
#include "platform/report/ReportOutput.h"
#include "platform/ui/Griglia.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Twips.h"
#include "platform/util/Orologio.h"
#include "services/ui/ControlloPortafoglioUi.h"
#include "services/external/Applicativi.h"
#include "services/ui/RicercaCodice.h"
#include <QTableView>
#include <QScrollBar>
#include <QTest>
#include <QLabel>
#include "core/Impostazioni.h"
#include "vestra/BuildInfo.h"

using namespace vestra;
using vestra::test::d;

namespace {

// Gives the tests client 1234 with the pension mandate M1 and client 55 with no mandate, and
// replaces message boxes, printers and today's date with scripted ones, so that nothing waits for
// a user and results don't depend on the day.
class MenuPensioni : public test::FixtureFondi
{
public:
    void SetUp() override
    {
        FixtureFondi::SetUp();
        msgbox_script::enable();
        msgbox_script::clear();
        // The same day as the last price and as the end date set by daSituazione, so the valuation
        // finds the price of 12.
        fissaOggi(QDate(2024, 12, 31));
        test::Cliente c;
        c.codice = 1234;
        c.nome = QStringLiteral("ROSSI MARIO");
        Libro::cliente(c);
        c.codice = 55;
        c.nome = QStringLiteral("SENZA FONDI");
        Libro::cliente(c);
        fondo("M1", "FP1", 0, {{1234, 0}});
        indice("FP1", d(1, 1, 2009), 10);
        indice("FP1", d(31, 12, 2024), 12);
        // M1 ends with 100 - 20 = 80 units, worth 960 at the closing price of 12; the print tests
        // build on these figures.
        movimento("M1", "VER", d(1, 6, 2009), 1000, 100);
        movimento("M1", "PRE", d(1, 6, 2011), 200, 20);
        percorsi().gsCartellaReport = QStringLiteral(VESTRA_SOURCE_DIR "/reports/");
        percorsi().gsCartellaReportOperatore = dir.filePath("operatore/");
        modificaImpostazioni().gsTipoStampa = QStringLiteral("D");
        // No client handed over: a window opened now starts empty, and a test must type a client
        // or call daSituazione first.
        sessione().glCliCodice = 0;
        // The recorded print jobs are shared by all tests in the process, so they are emptied
        // before the tests count them.
        report::print_script::clear();
        report::print_script::setCartella(dir.path());
        report::print_script::setStampanti({QStringLiteral("Ufficio")}, QStringLiteral("Ufficio"));
        salvati_ = menuHooks();
    }
    void TearDown() override
    {
        // The tests install lambdas that capture their own local variables by reference. Left in
        // place, a later call would reach variables that no longer exist. The base fixture is
        // taken down last, in reverse of SetUp.
        menuHooks() = salvati_;
        impostaAvvioControllo({});
        msgbox_script::enable(false);
        FixtureFondi::TearDown();
    }
    // Fills the session as the client situation does before opening the pension window. The tests
    // call it before constructing Pensioni, which takes its client and period from there.
    static void daSituazione(int cliente)
    {
        Sessione& s = sessione();
        s.glCliCodice = cliente;
        s.glDataDa = d(1, 1, 2009);
        s.glDataA = d(31, 12, 2024);
        s.gyChiamante = 0;
        s.gsTabMovLavoro = QStringLiteral("MovCliente");
        s.gsNettoLordo = QStringLiteral("N");
        s.giPeriodo = 4;
    }
    // Tells whether a user could reach an entry. An unknown name also fails the test here, so an
    // EXPECT_FALSE on the result can't pass by a misspelling.
    static bool mostrata(Pensioni& w, const char* nome)
    {
        QAction* a = w.voce(QString::fromLatin1(nome));
        EXPECT_TRUE(a) << nome;
        if (!a)
            return false;
        // An entry inside a menu still reports itself visible when its menu is hidden, so the
        // menu's heading is checked, together with the entry being enabled.
        if (auto* m = qobject_cast<QMenu*>(a->parent()); m && m->menuAction())
            return m->menuAction()->isVisible() && a->isEnabled();
        return a->isVisible();
    }
    // Index of the first mandate row, or -1 if there is none. Heading rows come before it, so
    // callers that click on it ask for more than 0.
    static int rigaMandato(Pensioni& w)
    {
        const auto& r = w.grigliaFondi().righe;
        for (size_t i = 0; i < r.size(); ++i)
            if (r[i].tipo == TipoRigaFondi::Mandato)
                return int(i);
        return -1;
    }

private:
    MenuHooks salvati_;
};

TEST_F(MenuPensioni, EntriesFollowTheClientAndTheValuation)
{
    {
        Pensioni w;
        w.show();
        QApplication::processEvents();
        // No client: only "&Uscita" and "&Layout".
        for (const char* n : {"Msc_scheda", "Msc_Memo", "Msc_ECCliente", "Msc_CopiaMand", "Msc_chkPort", "Msc_SitXcli"})
            EXPECT_FALSE(mostrata(w, n)) << n;
        EXPECT_TRUE(mostrata(w, "Msc_end"));
        EXPECT_TRUE(mostrata(w, "Msc_layout"));
        EXPECT_FALSE(mostrata(w, "MuSchXls"));
        // A client typed here: every menu, the situation of its own too.
        w.Txt(1)->setText(" ");
        // Calling the handlers directly stands in for the focus entering and leaving the client
        // box; leaving it with 1234 is what loads the client.
        w.EntraCampoPensioni(1);
        w.Txt(1)->setText("1234");
        w.LasciaCampo(1);
        for (const char* n : {"Msc_scheda", "Msc_Memo", "Msc_ECCliente", "Msc_DMCliente", "Msc_chkPort", "Msc_SitXcli"})
            EXPECT_TRUE(mostrata(w, n)) << n;
        w.close();
    }
    // Opened from the situation: no second situation; without valuation rows no prints.
    daSituazione(55);
    Pensioni w;
    w.show();
    QApplication::processEvents();
    // Client 55 has no mandates, but duplication stays available; it doesn't depend on valuation
    // rows as the print entry does.
    EXPECT_TRUE(mostrata(w, "Msc_CopiaMand"));
    EXPECT_FALSE(mostrata(w, "Msc_SitXcli"));
    EXPECT_FALSE(mostrata(w, "Msc_ECCliente"));
    w.close();
}

TEST_F(MenuPensioni, DoubleClickByTheColumnUnderThePointer)
{
    daSituazione(1234);
    Pensioni w;
    w.show();
    QApplication::processEvents();
    const int r = rigaMandato(w);
    ASSERT_GT(r, 0);
    int aperte = 0;
    bool cambia = false;
    // Stands in for the movement list. Setting gyRicalcola is how that list tells the window that
    // something changed; with cambia false the window must keep its valuation.
    menuHooks().apriEleMovCl = [&](QWidget*) {
        ++aperte;
        EXPECT_EQ(sessione().gsMandato, "M1");
        if (cambia)
            sessione().gyRicalcola = 1;
    };
    Griglia* g = w.griglia();
    const int posizione = w.layout().ColonnaPosizione;
    // The mouse press gives the window the pointer's x and the double click gives it the row, so
    // the press has to come first. The x is counted from the column's left edge.
    auto clic = [&](int colonna, int x) {
        w.Grid1_MouseDown(g->columnViewportPosition(colonna) + x);
        w.Grid1_DblClick(r);
    };
    const int calcoli = w.calcoli();
    clic(posizione, g->columnWidth(posizione) / 2);
    EXPECT_EQ(aperte, 1);
    EXPECT_EQ(w.calcoli(), calcoli);   // nothing changed there: no recompute
    cambia = true;
    clic(posizione, g->columnWidth(posizione) / 2);
    EXPECT_EQ(aperte, 2);
    EXPECT_EQ(w.calcoli(), calcoli + 1);
    // On the column's edges, or on the heading rows: nothing.
    clic(posizione, 0);
    // An offset of the full width is the right edge, where the next column begins; like offset 0
    // it belongs to neither column.
    clic(posizione, g->columnWidth(posizione));
    // A valid x inside the column, so that row 0 alone is the reason nothing opens.
    w.Grid1_MouseDown(g->columnViewportPosition(posizione) + 5);
    w.Grid1_DblClick(0);
    EXPECT_EQ(aperte, 2);
    EXPECT_FALSE(w.pannelloMandato()->isVisible());
    // In the fund-name column: the panel.
    clic(w.layout().ColonnaNomeFondo, 5);
    EXPECT_TRUE(w.pannelloMandato()->isVisible());
    EXPECT_EQ(aperte, 2);
    w.cmdNoteMand_Click(3);
    w.close();
}

// The position and fund-name columns are frozen: a user's double click lands
// on the frozen pane, also once the grid has scrolled sideways.
TEST_F(MenuPensioni, DoubleClickOnTheFrozenColumnsAfterAScroll)
{
    daSituazione(1234);
    Pensioni w;
    w.show();
    QApplication::processEvents();
    const int r = rigaMandato(w);
    ASSERT_GT(r, 0);
    int aperte = 0;
    menuHooks().apriEleMovCl = [&](QWidget*) { ++aperte; };
    Griglia* g = w.griglia();
    // The frozen columns are drawn by a second table view laid over the grid, with its own
    // viewport that receives the mouse there.
    QTableView* v = g->vistaCongelata();
    ASSERT_NE(v, nullptr);
    const int posizione = w.layout().ColonnaPosizione;
    ASSERT_LT(posizione, g->colonneCongelate());
    g->horizontalScrollBar()->setValue(g->horizontalScrollBar()->maximum());
    QApplication::processEvents();
    // If the grid were wide enough not to scroll, the test would pass without having tried the
    // scrolled case.
    ASSERT_GT(g->horizontalScrollBar()->value(), 0);
    // Measured in the frozen view, whose columns stay put; the main view's position for the same
    // column has moved left with the scroll.
    const QPoint p(v->columnViewportPosition(posizione) + v->columnWidth(posizione) / 2,
                   v->rowViewportPosition(r) + v->rowHeight(r) / 2);
    // The full sequence of a real double click: the press comes first and supplies the column that
    // the double click then uses.
    QTest::mousePress(v->viewport(), Qt::LeftButton, {}, p);
    QTest::mouseRelease(v->viewport(), Qt::LeftButton, {}, p);
    QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, p);
    EXPECT_EQ(aperte, 1);
    EXPECT_EQ(sessione().gsMandato, "M1");
    w.close();
}

TEST_F(MenuPensioni, DuplicationsAndTheSituationAreFollowedByANewValuation)
{
    Pensioni w;
    w.show();
    QApplication::processEvents();
    w.Txt(1)->setText(" ");
    w.EntraCampoPensioni(1);
    w.Txt(1)->setText("1234");
    w.LasciaCampo(1);
    QList<int> modi;
    // The fake duplication leaves behind what could upset the window: another work table in the
    // session and an emptied valuation.
    menuHooks().apriCopiaMan = [&](QWidget*, int modo) {
        modi << modo;
        sessione().gsTabMovLavoro = QStringLiteral("MovPersCli");
        db().exec(QStringLiteral("DELETE FROM MovimentiFinti"));   // its own valuation
    };
    int situazioni = 0;
    menuHooks().apriSituazioneCliente = [&](QWidget*) {
        ++situazioni;
        EXPECT_EQ(sessione().gyChiamante, 0);   // a new situation with its own copy
        EXPECT_EQ(sessione().glDataDa, w.periodo().dataInizio);
        sessione().gsTabMovLavoro = QStringLiteral("MovCliente");
    };
    // Each entry must bring back the session's work table, run exactly one new valuation and
    // restore M1's single row. The counter is read again on each turn, so an extra run can't hide
    // a missing one.
    for (const char* voce : {"Msc_CopiaMandInv", "Msc_CopiaMand", "Msc_SitXcli"}) {
        const int calcoli = w.calcoli();
        w.voce(QString::fromLatin1(voce))->trigger();
        EXPECT_EQ(sessione().gsTabMovLavoro, "MovPensione") << voce;
        EXPECT_EQ(w.calcoli(), calcoli + 1) << voce;
        EXPECT_EQ(count("SELECT COUNT(*) FROM MovimentiFinti"), 1) << voce;
    }
    // Follows the loop's order: the Inv entry comes first and passes 1, the plain copy passes 0.
    EXPECT_EQ(modi, (QList<int>{1, 0}));
    EXPECT_EQ(situazioni, 1);
    w.close();
}

TEST_F(MenuPensioni, PortfolioCheckStartsThisProgramWithOneArgument)
{
    percorsi().gsOperatore = QStringLiteral("OP");
    daSituazione(1234);
    Pensioni w;
    w.show();
    QApplication::processEvents();
    // Without this hook the check is started as a separate process; the end of the test sets it
    // again and expects no process.
    menuHooks().controlloPortafoglioCliente = nullptr;
    QStringList argomenti;
    bool riesce = true;
    // Takes the place of the process launch: keeps the arguments for the checks below and answers
    // with riesce, so a failed start can be played too.
    impostaAvvioControllo([&](const QString& programma, const QStringList& a) {
        EXPECT_EQ(programma, QCoreApplication::applicationFilePath());
        argomenti = a;
        return riesce;
    });
    w.voce("Msc_chkPort")->trigger();
    ASSERT_EQ(argomenti.size(), 1);
    EXPECT_TRUE(argomenti[0].startsWith("OP|4|")) << argomenti[0].toStdString();
    EXPECT_TRUE(argomenti[0].endsWith("|1234"));
    // A stored portfolio row for the client turns the argument's second field from 4 to 0.
    run("INSERT INTO PersPortafoglio (PpCliente, PpMandato) VALUES (1234, 'M1')");
    w.voce("Msc_chkPort")->trigger();
    EXPECT_TRUE(argomenti[0].startsWith("OP|0|"));
    // Four bars make five fields, all packed in the one argument; the receiver has to split it by
    // position.
    EXPECT_EQ(argomenti[0].count('|'), 4);
    EXPECT_TRUE(msgbox_script::shown().empty());
    // A start that returns false must end in a message, while the two earlier launches showed
    // none.
    riesce = false;
    w.voce("Msc_chkPort")->trigger();
    EXPECT_EQ(msgbox_script::shownTexts(), QStringList{"Il programma delle PERSONALIZZAZIONI non esiste"});
    // With the check wired in, it opens here instead.
    msgbox_script::clear();
    QList<std::pair<int, bool>> controlli;
    menuHooks().controlloPortafoglioCliente = [&](QWidget*, int cliente, bool limiti) {
        controlli.append({cliente, limiti});
    };
    w.voce("Msc_chkPort")->trigger();
    EXPECT_EQ(controlli, (QList<std::pair<int, bool>>{{1234, true}}));
    w.close();
}

TEST_F(MenuPensioni, PrintsFromTheMenu)
{
    // A second total group: the header sums both.
    run("INSERT INTO TabCategorie (Codice, Descrizione, Tipo, Totale) VALUES ('PRE2', 'ALTRI FONDI', 'T', '2')");
    // Puts M1's category in total group 1 and the new one in group 2, which gives the grid the two
    // groups asserted below.
    run("UPDATE TabCategorie SET Totale = '1' WHERE Codice = 'PREV'");
    Libro::prodotto("FP2", "EUR", 0, "PRE2", "8");
    Libro::mandato("M2", "FP2", {{1234, 0}});
    indice("FP2", d(1, 1, 2009), 10);
    movimento("M2", "VER", d(1, 6, 2010), 500, 50);
    daSituazione(1234);
    Pensioni w;
    w.show();
    QApplication::processEvents();
    ASSERT_TRUE(w.voce("Msc_ECCliente")->isEnabled());
    ASSERT_EQ(w.grigliaFondi().gruppi.size(), 2u);
    w.voce("Msc_ECCliente")->trigger();
    ASSERT_EQ(report::print_script::lavori().size(), 1u);
    EXPECT_EQ(report::print_script::lavori()[0].titolo, "Modulo:  'Pensioni'");
    EXPECT_EQ(count("SELECT COUNT(*) FROM PrtPensioni WHERE Mandato = 'M1'"), 1);
    // Payments of both groups, 1000 for M1 and 500 for M2; M1's withdrawal of 200 is not taken off
    // this figure.
    EXPECT_DOUBLE_EQ(db().scalar("SELECT TNumero2 FROM PrtTesta").toDouble(), 1500);
    EXPECT_DOUBLE_EQ(db().scalar("SELECT TNumero2 FROM PrtTesta").toDouble(),
                     db().scalar("SELECT SUM(FinVNetto) FROM MovimentiFinti").toDouble());
    EXPECT_FALSE(w.pannelloStampe()->isVisible());

    // The detail: its panel with the movement kind; withdrawals only.
    w.voce("Msc_DMCliente")->trigger();
    ASSERT_TRUE(w.pannelloStampe()->isVisible());
    EXPECT_TRUE(w.option1(1)->isChecked());
    EXPECT_TRUE(w.combo2()->isVisible());
    w.combo2()->setCurrentIndex(2);   // PRELIEVI
    w.PrtSI_Click();
    EXPECT_FALSE(w.pannelloStampe()->isVisible());
    ASSERT_EQ(report::print_script::lavori().size(), 2u);
    EXPECT_EQ(report::print_script::lavori()[1].titolo, "Modulo:  'sitxclid'");
    // Of the three movements just M1's withdrawal passes the filter, and it is printed with a
    // minus sign.
    EXPECT_EQ(count("SELECT COUNT(*) FROM PrtCorpo"), 1);
    EXPECT_DOUBLE_EQ(db().scalar("SELECT CNumero1 FROM PrtCorpo").toDouble(), -200);

    // A kind without movements: the message, no report.
    w.voce("Msc_DMCliente")->trigger();
    w.combo2()->setCurrentIndex(3);   // REINVESTIMENTI
    w.PrtSI_Click();
    EXPECT_EQ(msgbox_script::shownTexts(), QStringList{"NESSUN MOVIMENTO PER I DATI IMPOSTATI"});
    // Still the two jobs from before: the refused print must not leave an empty one behind.
    EXPECT_EQ(report::print_script::lavori().size(), 2u);
    // "EC" hides the kind list.
    w.voce("Msc_DMCliente")->trigger();
    // A click rather than setChecked, because only a click emits the clicked signal as a user
    // would.
    w.option1(0)->click();
    EXPECT_FALSE(w.combo2()->isVisible());
    w.PrtNO_Click();
    EXPECT_FALSE(w.pannelloStampe()->isVisible());
    w.close();
}

// A plus of 60 (54 net) stays out of the units but is part of the balance
// the grid shows: the situation print shows that same balance, row and total.
TEST_F(MenuPensioni, TheSituationPrintShowsTheGridsBalance)
{
    // No units, an amount of 60 and 6 to take off: the balance becomes 80 x 12 + 54 = 1014.
    movimento("M1", "PM+", d(1, 6, 2012), 60, 0, 6);
    daSituazione(1234);
    Pensioni w;
    w.show();
    QApplication::processEvents();
    const int r = rigaMandato(w);
    ASSERT_GE(r, 0);
    // Column positions depend on the layout in use, so the balance is looked up by its field
    // number.
    const int colSaldo = ColonnaDelCampoFondi(w.layout().codici, 9);
    const QString saldo = w.grigliaFondi().righe[size_t(r)].celle[colSaldo].trimmed();
    EXPECT_EQ(saldo, "1.014,00");   // 80 units at 12, and 54
    w.voce("Msc_ECCliente")->trigger();
    ASSERT_EQ(report::print_script::lavori().size(), 1u);
    EXPECT_DOUBLE_EQ(db().scalar("SELECT Saldo FROM PrtPensioni WHERE Mandato = 'M1'").toDouble(), 1014);
    // With a single mandate the total in the header equals the row.
    EXPECT_DOUBLE_EQ(db().scalar("SELECT TNumero4 FROM PrtTesta").toDouble(), 1014);
    // The printed page is read back: without the PDF text tool that half
    // would pass unseen, so its absence is a failure.
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        << "pdftotext (poppler-utils, scripts/install-deps) is needed to read the statement";
    QProcess p;
    // The -layout option keeps what is printed side by side on one text line, and the final dash
    // sends the text to standard output.
    p.start(QStringLiteral("pdftotext"),
            {QStringLiteral("-layout"), report::print_script::lavori()[0].pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QStringList linee = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'));
    QStringList conSaldo;
    // Searches for the grid's own formatted text, so the print must match in separators and
    // decimals too. Runs of blanks are reduced to one for the comparison below.
    for (const QString& l : linee)
        if (l.contains(saldo))
            conSaldo << l.simplified();
    // The mandate's row first, then the total line, in the order of the page.
    ASSERT_EQ(conSaldo.size(), 2) << linee.join('\n').toStdString();
    EXPECT_TRUE(conSaldo[1].contains("Saldo totale 1.014,00")) << conSaldo[1].toStdString();
    w.close();
}

TEST_F(MenuPensioni, HandOversOfTheOtherEntries)
{
    run("INSERT INTO TabAzioni (TbaCodice, TbaDescrizione, TbaColore) VALUES ('A1', 'UNO', 255)");
    run("INSERT INTO Azioni (AzCliente, AzCodice, AzDelete) VALUES (1234, 'A1', ' ')");
    daSituazione(1234);
    Pensioni w;
    w.show();
    QApplication::processEvents();
    // A reference to the live session, so the hooks below see the values as they are when the
    // window calls them.
    const Sessione& s = sessione();

    int appuntamenti = 0;
    registraElencoAppuntamenti([&](QWidget*) {
        ++appuntamenti;
        EXPECT_EQ(s.glDataDa, oggiGiorno());
        EXPECT_EQ(s.glDataA, 0);
        EXPECT_EQ(s.glCliCodice, 1234);
    });
    w.voce("Msc_Appuntamento")->trigger();
    EXPECT_EQ(appuntamenti, 1);
    // Removed at once, since the registered lambda refers to the local counter.
    registraElencoAppuntamenti({});

    // The interventions: from the menu near the window's left edge, from
    // the list to its left; the list read again afterwards.
    QList<int> posizioni;
    // Adds an intervention while the list is open, so the row count shows whether the window reads
    // it again: one at the start, two after the menu, three after the double click.
    menuHooks().apriInterventi = [&](QWidget*, int x, int) {
        posizioni << x;
        run("INSERT INTO Azioni (AzCliente, AzCodice, AzDelete) VALUES (1234, 'A1', ' ')");
    };
    // Screen positions are handed over in twips, not pixels, so the expected values are converted
    // the same way.
    const int sinistra = pxToTwips(w.x());
    w.voce("Msc_Azione")->trigger();
    EXPECT_EQ(w.interventi()->model()->rowCount(), 2);
    w.TDBGrid1_DblClick();
    EXPECT_EQ(w.interventi()->model()->rowCount(), 3);
    ASSERT_EQ(posizioni.size(), 2);
    EXPECT_EQ(posizioni[0], sinistra + 360);
    EXPECT_EQ(posizioni[1], pxToTwips(w.interventi()->mapTo(&w, QPoint(0, 0)).x()) + sinistra - 6480);
    // Still the one valuation made on opening.
    EXPECT_EQ(w.calcoli(), 1);   // no field was checked on the way

    // The client editor: the pension age shown again.
    int editor = 0;
    // The client editor is registered under a name that depends on the network code, so the test
    // asks for that name instead of fixing one.
    const QString finestra = FinestraAnagraficaClienti(impostazioni().gsCodiceRete);
    registraAnagraficaClienti(finestra, [&] {
        ++editor;
        // Changes the age straight in the table: the label can show 67 only if the window reads
        // the client again.
        run("UPDATE Clienti SET CliEta = 67 WHERE CliCodice = 1234");
    });
    w.voce("Msc_gesCli")->trigger();
    EXPECT_EQ(editor, 1);
    EXPECT_EQ(w.findChild<QLabel*>("lbEta")->text(), "67");
    registraAnagraficaClienti(finestra, {});

    // Lire/Euro twice: the notice each time, the currency back as it was.
    int avvisi = 0;
    menuHooks().apriEspMonB = [&](QWidget*) { ++avvisi; };
    const QString valuta = s.gsValutaBase;
    // The entry works as a switch, so a second trigger must bring the starting currency back.
    w.voce("Msc_Moneta")->trigger();
    EXPECT_NE(s.gsValutaBase, valuta);
    w.voce("Msc_Moneta")->trigger();
    EXPECT_EQ(s.gsValutaBase, valuta);
    EXPECT_EQ(avvisi, 2);

    // Stored situations of the pension kind, beside the window.
    QString tipo;
    menuHooks().apriSitCliSt = [&](QWidget*, const QString& t, const QString& x, const QString& y) {
        tipo = t;
        // The position travels as text: 320 twips right of the window's corner and 1100 below it.
        EXPECT_EQ(x.toInt(), pxToTwips(w.pos()).x() + 320);
        EXPECT_EQ(y.toInt(), pxToTwips(w.pos()).y() + 1100);
    };
    w.voce("Msc_Call")->trigger();
    EXPECT_EQ(tipo, "SfP");
    w.close();
}

TEST_F(MenuPensioni, PanelsMoveByTheirTitlesAndTheGridKeys)
{
    daSituazione(1234);
    Pensioni w;
    w.show();
    QApplication::processEvents();
    const std::pair<const char*, QWidget*> pannelli[] = {
        {"lbNoteTit", w.pannelloMandato()}, {"lbStampe", w.pannelloStampe()}, {"lbStorico", w.pannelloMemo()}};
    for (const auto& [titolo, pannello] : pannelli) {
        auto* t = w.findChild<QLabel*>(QString::fromLatin1(titolo));
        ASSERT_TRUE(t) << titolo;
        pannello->show();
        const QPoint prima = pannello->pos();
        const QPointF locale(5, 5);
        // The local point stays at 5,5 while the screen position goes from 100,100 to 130,120. The
        // panel must follow the screen position, as the title moves along with it, and so shifts
        // by 30,20.
        QMouseEvent premi(QEvent::MouseButtonPress, locale, QPointF(100, 100), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(t, &premi);
        // In a move event no button has just changed, but the left one is still held; the drag
        // depends on that second value.
        QMouseEvent muovi(QEvent::MouseMove, locale, QPointF(130, 120), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(t, &muovi);
        QMouseEvent lascia(QEvent::MouseButtonRelease, locale, QPointF(130, 120), Qt::LeftButton, Qt::NoButton,
                           Qt::NoModifier);
        QApplication::sendEvent(t, &lascia);
        EXPECT_EQ(pannello->pos(), prima + QPoint(30, 20)) << titolo;
        pannello->hide();
    }

    // The grid taking the focus puts the print panel away; Home goes to the
    // first field that can be typed in (the client is locked here).
    w.voce("Msc_DMCliente")->trigger();
    ASSERT_TRUE(w.pannelloStampe()->isVisible());
    // Sent directly to the grid, so the panel's closing doesn't depend on whether the platform
    // really moves the focus.
    QFocusEvent fuoco(QEvent::FocusIn, Qt::MouseFocusReason);
    QApplication::sendEvent(w.griglia(), &fuoco);
    EXPECT_FALSE(w.pannelloStampe()->isVisible());
    // QApplication reports a focus widget only within the active window, so the window is
    // activated before Home is tried.
    QApplication::setActiveWindow(&w);
    QKeyEvent home(QEvent::KeyPress, Qt::Key_Home, Qt::NoModifier);
    QApplication::sendEvent(w.griglia(), &home);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), w.Txt(3));
    w.close();
}

} // namespace
