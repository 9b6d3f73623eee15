// The situation window's print panel: the menus that open it and the
// options they load, the full good/bad form, the confirm's checks and what
// it stores, the statement printed from the window and the statements of a
// group's members.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QTest>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

#include "SituazioneFixture.h"
#include "core/Impostazioni.h"
#include "core/Percorsi.h"
#include "core/Sessione.h"
#include "platform/ini/Ini.h"
#include "platform/report/ReportOutput.h"
#include "platform/ui/MsgBox.h"
#include "platform/util/Orologio.h"
#include "situation/TestoPdf.h"
#include "situation/ui/ModelliSituazione.h"
#include "situation/ui/PannelloStampe.h"
#include "situation/ui/SitCliente.h"
#include "support/Attese.h"
#include "vestra/BuildInfo.h"

using namespace vestra;
using vestra::test::d;

namespace {

// Fixture of the print panel tests: three clients, two of them with a mandate in the same fund
// PAZI, and one group holding all three. The tests read printed jobs and message boxes back from
// script objects instead of a printer and a user, so SetUp empties both records before each test.
class Pannello : public vestra::test::Situazione
{
public:
    void SetUp() override
    {
        Situazione::SetUp();
        // Today is pinned to the last day of the session's period, so the date boxes and the
        // valuation give the same figures on whatever day the tests run.
        fissaOggi(QDate(2024, 12, 31));
        percorsi().gsFileIni = dir.filePath("Vestra11PP.ini");
        percorsi().gsCartellaReport = QStringLiteral(VESTRA_SOURCE_DIR "/reports/");
        percorsi().gsCartellaReportOperatore = dir.filePath("operatore/");
        report::print_script::clear();
        report::print_script::setCartella(dir.path());
        report::print_script::setStampanti({QStringLiteral("Ufficio")}, QStringLiteral("Ufficio"));
        modificaImpostazioni().gsTipoStampa = QStringLiteral("D");
        modificaImpostazioni().gasTipoEC[0] = QStringLiteral("TUTTO");
        prodotto("PAZI", "EUR", 0, "AZI");
        run("INSERT INTO TabCategorie (Codice, Descrizione, Totale) VALUES ('AZI', 'Azionari', '1')");
        // The unit value on the first of month m is 10 + m: 11 in January, 22 in December. At
        // 31/12 the last one is 22, so M1's 100 units are worth 2200, the figure the print tests
        // look for.
        for (int m = 1; m <= 12; ++m)
            indice("PAZI", d(1, m), 10.0 + m);
        cliente({1, QStringLiteral("ROSSI MARIO")});
        cliente({2, QStringLiteral("VERDI ANNA")});
        cliente({3, QStringLiteral("BIANCHI LUCA")});
        mandato("M1", "PAZI", {{1, 0}});
        mandato("M3", "PAZI", {{3, 0}});
        // One deposit for each mandate, with 100 and 70 units. Client 2 gets neither mandate nor
        // movement, and the group loop test relies on that to see a member passed over.
        movimento("M1", "VER", d(10, 1), 1000, 100);
        movimento("M3", "VER", d(7, 2), 700, 70);
        run("INSERT INTO Squadre (Squadra, Cliente) VALUES (5, 1), (5, 2), (5, 3)");
        // SitCliente is built without arguments: the client and the period it opens on come from
        // the session, so these are set before a test creates the window.
        sessione().glCliCodice = 1;
        sessione().glDataDa = d(1, 1);
        sessione().glDataA = d(31, 12);
        msgbox_script::clear();
    }
    // QAction::trigger() runs the connected slots before it returns, but does nothing on a
    // disabled action: a test that sees no effect may simply have met a greyed item.
    static void trigger(SitCliente& w, const char* nome) { w.voce(QString::fromLatin1(nome))->trigger(); }
    // The window's own label when it has one.
    static QLabel* etichetta(SitCliente& w, const char* nome, const QString& testo)
    {
        auto* l = w.findChild<QLabel*>(QString::fromLatin1(nome));
        if (!l) {
            // The window is the parent, so it deletes the label with itself. The object name set
            // next lets a second call with the same name find this label instead of adding
            // another.
            l = new QLabel(&w);
            l->setObjectName(QString::fromLatin1(nome));
        }
        l->setText(testo);
        return l;
    }
};

// The panel shows on the first request, also when the user was in the grid
// or a box of the header: their taking the focus hides the panels, and the
// base disabled under the panel hands the focus on.
TEST_F(Pannello, PanelShowsOnTheFirstRequestWhateverHadTheFocus)
{
    const char* voci[] = {"Msc_ECCliente", "Msc_DMCliente"};
    for (const char* voce : voci) {
        for (int campo : {0, 3, 9}) {   // 0: the grid; else a header box
            SCOPED_TRACE(std::string(voce) + " " + std::to_string(campo));
            // A new window on each pass, because it is the first request that is tested: a panel
            // already opened once would start from another state.
            SitCliente w;
            w.show();
            QApplication::setActiveWindow(&w);
            // Qt gives the keyboard focus only inside the active window. Without this check the
            // focus assertions below could fail for a reason that has nothing to do with the
            // panel.
            ASSERT_TRUE(prova::attivata(&w));
            QWidget* fuoco = campo == 0 ? static_cast<QWidget*>(w.griglia()) : w.campo(campo);
            // A disabled widget refuses setFocus() and a hidden one does not get the focus until
            // it is shown, so the starting condition is checked before it is relied on.
            ASSERT_TRUE(fuoco->isVisible() && fuoco->isEnabled());
            fuoco->setFocus(Qt::MouseFocusReason);
            // Events are drained twice: here so that the focus change is fully handled before the
            // menu, and after the trigger so that a late hide of the panel would be seen by the
            // checks.
            QCoreApplication::processEvents();
            trigger(w, voce);
            QCoreApplication::processEvents();
            PannelloStampe* p = w.pannelloStampe();
            ASSERT_TRUE(p->isVisible());
            EXPECT_GT(p->width(), 0);
            EXPECT_GT(p->height(), 0);
            // On top, where the user looks: its middle is its own.
            QWidget* sopra = w.childAt(p->geometry().center());
            // childAt() returns the innermost visible child at the point, so a good answer is the
            // panel or one of its controls. Any widget stacked over the panel would be returned in
            // its place.
            EXPECT_TRUE(sopra == p || p->isAncestorOf(sopra));
            EXPECT_TRUE(p->PrtSI->hasFocus());
            w.PrtNO_Click();
            w.reject();
        }
    }
}

TEST_F(Pannello, StatementMenusLoadTheirOptions)
{
    // Written before the menu runs, since the menu loads the options. It is the one option set
    // here, and chkPar[1] is the one box of the three expected ticked.
    ScriviIni(percorsi().gsFileIni, "PARAMETRI", "PrintPercent", "1");
    SitCliente w;
    w.show();
    PannelloStampe* p = w.pannelloStampe();
    auto* combo = w.findChild<QComboBox*>();
    trigger(w, "Msc_ECCliente");
    // isHidden() reports whether the widget itself was hidden, whatever its parents do, so it
    // tells the panel's own state even when the window is not exposed on a screen.
    EXPECT_FALSE(p->isHidden());
    // The height tells the two layouts apart: 1500 twips for the statement's short panel, 6400 for
    // the full good/bad form.
    EXPECT_EQ(p->altezzaTwips(), 1500);
    EXPECT_EQ(p->lbStampe->text(), "Estratto conto Cliente per mandato");
    EXPECT_TRUE(p->chkPar[1]->isChecked());
    EXPECT_EQ(p->chkPar[1]->text(), "% Assoluta di scostamento");
    EXPECT_FALSE(p->chkPar[2]->isChecked());
    EXPECT_FALSE(p->chkPar[3]->isChecked());
    EXPECT_TRUE(p->Option1[0]->isChecked());
    EXPECT_TRUE(p->findChild<QComboBox*>() && p->findChild<QComboBox*>()->isHidden());
    EXPECT_FALSE(w.griglia()->isEnabled());   // the grid waits under the panel
    EXPECT_EQ(w.modoStampa(), 0);

    // The exit leaves the mode as it was and gives the grid back.
    w.impostaModoStampa(1);
    w.PrtNO_Click();
    EXPECT_TRUE(p->isHidden());
    EXPECT_TRUE(w.griglia()->isEnabled());
    // The menu had set 0 and the test then put 1 by hand, so both a reset and a second write of
    // the menu's mode on exit would show here.
    EXPECT_EQ(w.modoStampa(), 1);

    // Group and matching menus act only on a chosen code.
    trigger(w, "Msc_DMAbbin");
    // No matching code has been chosen in this window, so the item must return before it opens
    // anything.
    EXPECT_TRUE(p->isHidden());
    // The blanks around the code are deliberate: " 5 " must still count as a chosen group.
    QLabel* team = etichetta(w, "lbTeam", " 5 ");
    trigger(w, "Msc_ECTeam");
    EXPECT_EQ(w.modoStampa(), 1);
    EXPECT_EQ(p->lbStampe->text(), "Estratto conto del Gruppo");
    w.PrtNO_Click();
    // Same group, but now the client box is blank. With a client shown, the menu sets mode 1, the
    // member by member run; without one it sets mode 0 and a heading for the group as a whole.
    w.campo(1)->setText(" ");
    trigger(w, "Msc_ECTeam");
    EXPECT_EQ(w.modoStampa(), 0);
    EXPECT_EQ(p->lbStampe->text(), "Estratto conto di Gruppo per mandato");
    w.PrtNO_Click();
    team->setText("abc");
    // 7 is a marker that none of the menus used here sets. Finding it unchanged after the trigger
    // proves that a group code which is not a number stops the item before it touches the mode.
    w.impostaModoStampa(7);
    trigger(w, "Msc_DMTeam");
    EXPECT_EQ(w.modoStampa(), 7);

    // The movement detail shares the panel with the statement but turns it round: the second
    // option is chosen, the percentage box disappears and the combo box is shown.
    trigger(w, "Msc_DMCliente");
    EXPECT_EQ(p->lbStampe->text(), "Dettaglio dei movimenti");
    EXPECT_TRUE(p->Option1[1]->isChecked());
    EXPECT_TRUE(p->chkPar[1]->isHidden());
    EXPECT_FALSE(combo->isHidden());
    w.PrtNO_Click();
    w.reject();
}

TEST_F(Pannello, FullFormReadsTitlesAndTotals)
{
    SitCliente w;
    w.show();
    PannelloStampe* p = w.pannelloStampe();
    // The first opening runs with no BUONCATT entry in the ini and no row in TotaliVari, so what
    // is checked up to the exit are the defaults.
    w.PreparaPannelloStampe(1);
    EXPECT_EQ(p->altezzaTwips(), 6400);
    // These boxes hold titles and stay empty without an ini entry. The indexes left out include
    // amounts, such as 2 and 22, which start from "0", and the date in 14, 15 and 16.
    for (int i : {0, 1, 3, 4, 6, 7, 9, 10, 17, 18, 20, 21})
        EXPECT_TRUE(p->Btxt[size_t(i)]->text().isEmpty()) << i;
    EXPECT_FALSE(p->chkBCPir->isChecked());
    EXPECT_FALSE(p->chkMovBC->isChecked());
    EXPECT_EQ(p->Btxt[2]->text(), "0");
    EXPECT_EQ(p->Btxt[22]->text(), "0");
    EXPECT_EQ(p->Btxt[14]->text() + p->Btxt[15]->text() + p->Btxt[16]->text(), "31122024");
    w.PrtNO_Click();

    const QString ini = percorsi().gsFileIni;
    ScriviIni(ini, "BUONCATT", "TITOLO1", "Scad. uno");
    // Both TITS04 and TITS04_1 are written with different texts, so that the check on box 17 shows
    // which one is used: it must be TITS04_1.
    ScriviIni(ini, "BUONCATT", "TITS04", "Saldo base");
    ScriviIni(ini, "BUONCATT", "TITS04_1", "Saldo scelto");
    ScriviIni(ini, "BUONCATT", "SITBCPIR", "1");
    // One row for the session's client with a positive and a negative amount. 250 fills box 22 and
    // ticks its option; -40 fills box 2 and leaves its option off.
    run("INSERT INTO TotaliVari (UMCliente, UMData, UMMonetario, UMTotAScad) VALUES (1, ?, 250, -40)", {d(1, 6)});
    // The form reads the ini and the table each time it is prepared, so a second call on the same
    // window must replace the defaults seen above.
    w.PreparaPannelloStampe(1);
    EXPECT_EQ(p->Btxt[0]->text(), "Scad. uno");
    EXPECT_EQ(p->Btxt[17]->text(), "Saldo scelto");
    EXPECT_TRUE(p->chkBCPir->isChecked());
    EXPECT_EQ(p->Btxt[22]->text(), "250");
    EXPECT_TRUE(p->chkTotUltMon->isChecked());
    EXPECT_EQ(p->Btxt[2]->text(), "-40");
    EXPECT_FALSE(p->chkTotAScade->isChecked());   // a negative amount ticks nothing

    // The two totals options exclude each other.
    p->chkTotAScade->setChecked(true);
    // setChecked() emits toggled but not clicked, so the exclusion has to work on the change of
    // state and not just on a mouse click. The area pct2Tot follows chk2Totali in both directions.
    p->chk2Totali->setChecked(true);
    EXPECT_FALSE(p->chkTotAScade->isChecked());
    EXPECT_FALSE(p->pct2Tot->isHidden());
    p->chkTotAScade->setChecked(true);
    EXPECT_FALSE(p->chk2Totali->isChecked());
    EXPECT_TRUE(p->pct2Tot->isHidden());
    w.PrtNO_Click();
    w.reject();
}

TEST_F(Pannello, GoodBadConfirmChecksAndStores)
{
    SitCliente w;
    w.show();
    PannelloStampe* p = w.pannelloStampe();
    int buoniCattivi = 0;
    // The window's calculation is replaced by a counter: a call for printing adds 1, any other
    // adds 100. The final value 1 therefore means exactly one call, made with true.
    w.calcolaBuoniCattivi = [&](bool stampa) { buoniCattivi += stampa ? 1 : 100; };
    w.PreparaPannelloStampe(1);
    // PreparaPannelloStampe() is called directly here, so the mode that the good/bad menu item
    // would set is put in by hand.
    w.impostaModoStampa(3);
    // The blanks check the trimming: the two title boxes come out joined by a single blank in the
    // message, "Tot. scad.", and the first is stored in the ini as "Tot.".
    p->Btxt[0]->setText("  Tot. ");
    p->Btxt[1]->setText("scad.");
    p->Btxt[2]->setText("0");
    // An option ticked with an amount of 0 is refused. The panel stays open and the mode stays 3,
    // so the user can correct the box and confirm again.
    p->chkTotAScade->setChecked(true);
    w.PrtSI_Click();
    EXPECT_EQ(msgbox_script::shownTexts(), QStringList{"INDICARE L'IMPORTO Tot. scad."});
    EXPECT_FALSE(p->isHidden());
    EXPECT_EQ(w.modoStampa(), 3);

    msgbox_script::clear();
    p->chkTotAScade->setChecked(false);
    p->chkMovBC->setChecked(true);
    // 31/02/2024 does not exist. With chkMovBC ticked the start date is needed, so the confirm
    // stops on it before it prints.
    p->Btxt[11]->setText("31");
    p->Btxt[12]->setText("02");
    p->Btxt[13]->setText("2024");
    w.PrtSI_Click();
    EXPECT_EQ(msgbox_script::shownTexts(), QStringList{"Data iniziale ERRATA"});
    EXPECT_FALSE(p->isHidden());

    // Outside visit mode: no stored totals.
    msgbox_script::clear();
    // Changing the month alone makes the date valid, 31/1/2024, and shows that a month of one
    // digit is accepted.
    p->Btxt[12]->setText("1");
    p->Btxt[22]->setText("1500");
    p->chkTotUltMon->setChecked(false);
    p->chkBCPir->setChecked(true);
    w.PrtSI_Click();
    EXPECT_TRUE(msgbox_script::shownTexts().isEmpty()) << msgbox_script::shownTexts().join("|").toStdString();
    EXPECT_TRUE(p->isHidden());
    // 9 is the mode left by a confirm that went through; a refused one leaves the mode untouched,
    // as the 3 above shows.
    EXPECT_EQ(w.modoStampa(), 9);
    EXPECT_EQ(buoniCattivi, 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM TotaliVari"), 0);
    EXPECT_EQ(LeggiIni(percorsi().gsFileIni, "BUONCATT", "TITOLO1"), "Tot.");
    EXPECT_EQ(LeggiIni(percorsi().gsFileIni, "BUONCATT", "MOVMOVBC"), "1");

    // In visit mode the unticked amount is stored as 0, kept in the window.
    w.campo(9)->setProperty("modoVisita", true);
    // Visit mode is a dynamic property on header box 9. The successful confirm hid the panel, so
    // the form is prepared again and the mode set back to 3 before the second round.
    w.PreparaPannelloStampe(1);
    w.impostaModoStampa(3);
    // The confirm above stored MOVMOVBC as 1; the box is cleared so that the period movements play
    // no part in this round.
    p->chkMovBC->setChecked(false);
    p->Btxt[22]->setText("1500");
    p->chkTotUltMon->setChecked(false);
    w.PrtSI_Click();
    // The same 1500 ends up in two ways: the window keeps the typed amount, while the table gets 0
    // because its option is off.
    EXPECT_DOUBLE_EQ(w.ulterioreMonetario(), 1500);
    EXPECT_EQ(count("SELECT COUNT(*) FROM TotaliVari WHERE UMCliente = 1 AND UMMonetario = 0"), 1);
    w.reject();
}

TEST_F(Pannello, StatementFromTheWindow)
{
    SitCliente w;
    w.show();
    ASSERT_GT(w.calcoli(), 0);
    int visite = 0;
    // The recording of the visit is replaced by a counter, so the test sees whether the confirm
    // asks for it without writing any visit.
    w.registraVisita = [&] { ++visite; };
    trigger(w, "Msc_ECCliente");
    w.PrtSI_Click();
    EXPECT_TRUE(msgbox_script::shownTexts().isEmpty()) << msgbox_script::shownTexts().join("|").toStdString();
    EXPECT_EQ(w.modoStampa(), 9);
    EXPECT_EQ(visite, 0);                        // not in visit mode
    // An ASSERT, as the next line reads the first element: with an empty list the test must stop
    // here.
    ASSERT_EQ(report::print_script::lavori().size(), 2u);   // the statement, then its category summary
    EXPECT_EQ(report::print_script::lavori()[0].titolo, "Modulo:  'Sitxcli'");
    // 100 units at the last unit value, 22, give 2200.
    EXPECT_EQ(count("SELECT COUNT(*) FROM PrtCorpo WHERE CCampo2 = 'M1' AND CNumero4 = 2200"), 1);

    // The movement detail of the same client.
    trigger(w, "Msc_DMCliente");
    // Set after the menu and before the confirm: the confirm itself must look at the mode, and the
    // count goes from 0 to 1.
    w.campo(9)->setProperty("modoVisita", true);
    w.PrtSI_Click();
    EXPECT_EQ(visite, 1);
    // One more job and not two: the movement detail is not followed by a category summary.
    ASSERT_EQ(report::print_script::lavori().size(), 3u);
    EXPECT_EQ(report::print_script::lavori()[2].titolo, "Modulo:  'sitxclid'");
    EXPECT_EQ(count("SELECT COUNT(*) FROM PrtCorpo WHERE CCampo2 = 'M1' AND CNumero1 = 1000"), 1);
    w.reject();
}

// The statement's footer shows the grid's totals in the view chosen on the
// window: fees on the deposit, on both transfers and on the withdrawal make
// every figure differ between the two views.
TEST_F(Pannello, StatementFooterShowsTheGridsTotalsInEitherView)
{
    if (!vestra::test::conPdfToText())
        GTEST_SKIP() << "pdftotext missing";
    // Runs before the other movements are added, so the fee of 25 falls on the deposit alone; each
    // later movement brings its own fees.
    run("UPDATE Movimenti SET MovSpese = 25 WHERE MovMandato = 'M1'");
    movimento("M1", "TRI", d(10, 3), 500, 40, 12, 3);
    movimento("M1", "TRU", d(10, 4), 300, 20, 6);
    movimento("M1", "PRE", d(10, 5), 200, 15, 4);
    SitCliente w;
    w.show();
    auto* vista = w.findChild<QComboBox*>(QStringLiteral("Combo1"));
    ASSERT_TRUE(vista);
    QList<double> investiti;
    for (int voce : {1, 0}) {   // "Lordo", "Netto"
        SCOPED_TRACE(vista->itemText(voce).toStdString());
        vista->setCurrentIndex(voce);
        // setCurrentIndex() does not emit activated, which Qt keeps for a choice made by the user.
        // It is emitted by hand so that the window recalculates as it would after a click.
        Q_EMIT vista->activated(voce);
        // The grid's total row, by column code.
        QMap<int, double> totali;
        const LayoutGriglia& l = w.modello()->layout();
        // Totals are read back from the displayed text, which uses Italian separators: "1.234,50"
        // loses its dots, then the comma becomes a point, and 1234.5 is stored. The column code is
        // the key, so a column moved in the layout does not matter.
        for (int r = 0; r < w.modello()->rowCount(); ++r)
            if (w.modello()->riga(r).tipo == RigaSituazione::Tipo::Totale)
                for (size_t i = 0; i < l.colonne.size(); ++i)
                    totali[l.colonne[i].codice] = QString(w.modello()->riga(r).celle.value(int(i)))
                                                      .remove(QLatin1Char('.'))
                                                      .replace(QLatin1Char(','), QLatin1Char('.'))
                                                      .toDouble();
        // operator[] on a QMap inserts 0 for a missing key, so an absent column would be compared
        // as a zero total. This check stops the test first.
        for (int codice : {5, 6, 7, 8})
            ASSERT_TRUE(totali.contains(codice)) << "the grid shows no column " << codice;
        investiti << totali[8];

        // Emptied on each pass, so that front() is the statement of the view just chosen and not
        // the one printed before.
        report::print_script::clear();
        trigger(w, "Msc_ECCliente");
        w.PrtSI_Click();
        ASSERT_FALSE(report::print_script::lavori().empty()) << msgbox_script::shownTexts().join("|").toStdString();
        const QString testo = vestra::test::testoPdf(report::print_script::lavori().front().pdf);
        // Transfers out are printed without their sign.
        EXPECT_EQ(vestra::test::importiRiga(testo, QStringLiteral("Trasf. + / -")),
                  (QList<double>{totali[5], -totali[6], totali[8]}))
            << testo.toStdString();
        // The third amount of the line is compared. value(2) gives 0 when the line has fewer
        // amounts, so a missing line shows as a mismatch and not as a crash.
        EXPECT_EQ(vestra::test::importiRiga(testo, QStringLiteral("Versato lordo")).value(2), totali[7]);
    }
    // Guards the whole test: if the choice of view had no effect, both passes could agree with the
    // grid and prove nothing.
    EXPECT_NE(investiti[0], investiti[1]);
    w.reject();
}

TEST_F(Pannello, GroupLoopAsksForMembersWithMovements)
{
    SitCliente w;
    w.show();
    QLabel* team = etichetta(w, "lbTeam", "5");
    trigger(w, "Msc_ECTeam");
    ASSERT_EQ(w.modoStampa(), 1);
    // Answers are queued before the confirm, which asks its questions while it runs. Two are
    // enough for three members, because client 2 has no movements and is not asked about.
    msgbox_script::pushAnswer(vbNo);
    msgbox_script::pushAnswer(vbNo);
    w.PrtSI_Click();
    const auto& shown = msgbox_script::shown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text, "Stampo Estratto Conto del Cliente\n1 - ROSSI MARIO");
    EXPECT_EQ(shown[1].text, "Stampo Estratto Conto del Cliente\n3 - BIANCHI LUCA");
    EXPECT_EQ(shown[0].title, "Stampa EC del Gruppo");
    EXPECT_TRUE(report::print_script::lavori().empty());
    EXPECT_EQ(w.campo(1)->text(), "3");          // the screen ends on the last member
    // The run empties the group label when it ends, so a second run needs the code written again.
    EXPECT_TRUE(team->text().isEmpty());
    EXPECT_EQ(w.modoStampa(), 9);

    // A Yes prints that member.
    team->setText("5");
    // The client box still holds 3 from the first run, so the menu takes the member by member path
    // again; the run starts anew from client 1 whatever client is shown.
    trigger(w, "Msc_ECTeam");
    msgbox_script::clear();
    msgbox_script::pushAnswer(vbYes);
    msgbox_script::pushAnswer(vbNo);
    w.PrtSI_Click();
    // The Yes goes to the first question, client 1, and the No to client 3. Two jobs in all show
    // that the refused member printed nothing.
    EXPECT_EQ(report::print_script::lavori().size(), 2u);   // that member's statement and its summary
    EXPECT_EQ(count("SELECT COUNT(*) FROM PrtCorpo WHERE CCampo2 = 'M1'"), 1);
    w.reject();
}

} // namespace

// ---- the good/bad side of the window ----------------------------------------------

namespace {

// Titles of the recorded jobs in print order, so that a test can compare the whole sequence at
// once and a failure lists what was really printed.
QStringList titoliStampati()
{
    QStringList t;
    for (const auto& l : report::print_script::lavori())
        t << l.titolo;
    return t;
}

TEST_F(Pannello, StatementClassifiesAndPrintsTheCategorySummary)
{
    SitCliente w;
    w.show();
    ASSERT_GT(w.calcoli(), 0);
    trigger(w, "Msc_ECCliente");
    // Cleared on purpose: the print must count every kind whatever the user left, and the box
    // found ticked again afterwards shows that it did.
    w.pannelloStampe()->chkPar[3]->setChecked(false);
    w.PrtSI_Click();
    EXPECT_TRUE(msgbox_script::shownTexts().isEmpty()) << msgbox_script::shownTexts().join("|").toStdString();
    EXPECT_EQ(titoliStampati(), (QStringList{"Modulo:  'Sitxcli'", "Modulo:  'SitxCat'"}));
    // The client's own mandate only (M3 is client 3's), valued at 22.
    EXPECT_EQ(count("SELECT COUNT(*) FROM BuoniCattivi WHERE ClaSaldo1 = 2200 AND ClaSaldoTotale = 2200"), 1);
    EXPECT_TRUE(w.pannelloStampe()->chkPar[3]->isChecked());   // every kind counted
    // The summary replaced the statement's footer with one row per category.
    EXPECT_EQ(count("SELECT COUNT(*) FROM PrtPiede"), 1);
    // The category comes from the fund's AZI code set up in the fixture, and the amount is again
    // 100 units at 22.
    EXPECT_EQ(count("SELECT COUNT(*) FROM PrtPiede WHERE PCampo1 = 'AZI' AND PNumero10 = 2200"), 1);
    w.reject();
}

TEST_F(Pannello, StatementInVisitModeRecordsTheVisit)
{
    SitCliente w;
    w.show();
    // Boxes 9, 10 and 11 are the day, month and year of the visit. 15/12 differs from the pinned
    // today, 31/12, so the stored date can only match if it comes from the boxes.
    w.campo(9)->setText("15");
    w.campo(10)->setText("12");
    w.campo(11)->setText("2024");
    w.SegnaDataVisita("S");
    trigger(w, "Msc_ECCliente");
    w.PrtSI_Click();
    EXPECT_EQ(count("SELECT COUNT(*) FROM Clienti WHERE CliCodice = 1 AND CliUltimaVisita = ?", {d(15, 12)}), 1);
    // The statement produces more than one job, but the visit must be written once.
    EXPECT_EQ(count("SELECT COUNT(*) FROM VisiteN"), 1);
    w.reject();
}

TEST_F(Pannello, GoodBadItemOpensTheFullPanelWithTheRemittances)
{
    run("INSERT INTO DistCausali (Codice, Segno) VALUES ('A', '+')");
    // The amounts tell the two ways of rounding apart: 10.40 + 20.30 = 30.70 gives 31, while
    // rounding each one first would give 10 + 20 = 30. Client 1 alone gives 10.
    for (auto [cliente, importo] : {std::pair{1, 10.40}, std::pair{2, 20.30}})
        run("INSERT INTO Distinte04 (dstCliente, dstData, dstImporto, dstMoneta, dstCausale) VALUES (?, ?, ?, 'EUR', 'A')",
            {cliente, d(1, 1, 2020), importo});
    SitCliente w;
    w.show();
    PannelloStampe* p = w.pannelloStampe();
    auto* team = w.findChild<QLabel*>("lbTeam");
    ASSERT_TRUE(team);
    struct Caso { const char* squadra; const char* saldo04; };
    // The team's members summed, then rounded; no team: the client alone.
    for (const Caso& k : {Caso{"5", "31"}, Caso{"", "10"}}) {
        team->setText(k.squadra);
        p->chkPar[2]->setChecked(false);   // whatever an earlier print left
        trigger(w, "Msc_PrtBuoniCattivi");
        EXPECT_FALSE(p->isHidden());
        EXPECT_EQ(p->altezzaTwips(), 6400);
        EXPECT_EQ(w.modoStampa(), 3);
        EXPECT_EQ(p->lbStampe->text(), "Stampa \"Buoni e Cattivi\"");
        EXPECT_EQ(p->Btxt[19]->text(), k.saldo04) << k.squadra;
        const char* didascalie[] = {"Peso % OBBLIGAZIONARIO", "Peso % AZIONARIO", "Peso % PREVIDENZIALE"};
        // The check boxes are counted from 1 and the captions from 0. Box 2, cleared just before
        // the menu, must come back ticked like the others.
        for (int i = 1; i <= 3; ++i) {
            EXPECT_EQ(p->chkPar[size_t(i)]->text(), didascalie[i - 1]);
            EXPECT_TRUE(p->chkPar[size_t(i)]->isChecked()) << i;
        }
        EXPECT_TRUE(p->Option1[0]->isChecked());
        EXPECT_FALSE(w.griglia()->isEnabled());
        // Closing the panel gives the grid back, so the next pass starts from the same state as
        // the first.
        w.PrtNO_Click();
    }
    EXPECT_TRUE(msgbox_script::shownTexts().isEmpty()) << msgbox_script::shownTexts().join("|").toStdString();
    w.reject();
}

TEST_F(Pannello, GoodBadConfirmPrintsTheClassesAndThePeriodMovements)
{
    SitCliente w;
    w.show();
    PannelloStampe* p = w.pannelloStampe();
    trigger(w, "Msc_PrtBuoniCattivi");
    p->chkBCPir->setChecked(true);
    p->chkMovBC->setChecked(true);
    // Boxes 11, 12 and 13 take the start of the period, 1/1/2024. M1's deposit of 10/1 falls
    // inside it.
    for (int i = 0; i < 3; ++i)
        p->Btxt[size_t(11 + i)]->setText(QStringList{"1", "1", "2024"}[i]);
    w.PrtSI_Click();
    EXPECT_EQ(w.modoStampa(), 9);
    EXPECT_EQ(count("SELECT COUNT(*) FROM BuoniCattivi WHERE ClaSaldo1 = 2200"), 1);
    // Equal counts mean that no row belongs to another mandate, such as client 3's M3. An empty
    // table would pass too, 0 against 0, which is why the next line asks for at least one row.
    EXPECT_EQ(count("SELECT COUNT(*) FROM MovMovBC"), count("SELECT COUNT(*) FROM MovMovBC WHERE MovMandato = 'M1'"));
    EXPECT_GT(count("SELECT COUNT(*) FROM MovMovBC"), 0);
    const QStringList t = titoliStampati();
    // Looks for the title anywhere in the list, since this confirm may print other jobs around the
    // movements.
    EXPECT_TRUE(t.contains("Modulo:  'MovMovBC'")) << t.join("|").toStdString();
    w.reject();
}

} // namespace
