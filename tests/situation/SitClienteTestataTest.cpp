// The situation window's header boxes (exit checks and what they
// recompute), its keys and caption, the calendar buttons, the display
// options and the firm switch.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include "SituazioneFixture.h"
#include "core/Impostazioni.h"
#include "core/Percorsi.h"
#include "core/Sessione.h"
#include "platform/ini/Ini.h"
#include "platform/ui/MsgBox.h"
#include "platform/util/DayNumber.h"
#include "platform/util/Orologio.h"
#include "services/PeriodDates.h"
#include "situation/ui/ModelliSituazione.h"
#include "situation/ui/SitCliente.h"
#include "support/Attese.h"

using namespace vestra;
using vestra::test::d;

namespace {

// Drives the window without a user. SetUp gives two clients one mandate each on the same product,
// the tests enter values through the window's own handlers or through Qt events, and calcoli()
// tells how many valuations ran, so a check can demand exactly one or none.
class Testata : public vestra::test::Situazione
{
public:
    void SetUp() override
    {
        // The base must run first: it prepares the database and the causal codes, and the rows
        // written below, such as the "VER" movements, rely on both.
        Situazione::SetUp();
        fissaOggi(QDate(2024, 12, 31));
        // With the script enabled the message boxes are recorded and read back through shown(), so
        // no modal box stops the test. Clearing the record drops what an earlier test left in it.
        msgbox_script::enable();
        msgbox_script::clear();
        percorsi().gsFileIni = dir.filePath(QStringLiteral("Vestra11PP.ini"));
        // Both settings paths lead to one file in the test's directory, so a value written through
        // gsFileIni is also found by a read through gsFileIniServer.
        percorsi().gsFileIniServer = percorsi().gsFileIni;
        prodotto("PAZI", "EUR", 0, "AZI");
        // The unit value rises by 1 each month, from 11 on 1 January to 22 on 1 December, so a
        // mandate's value depends on the dates chosen.
        for (int m = 1; m <= 12; ++m)
            indice("PAZI", d(1, m), 10.0 + m);
        cliente({1, QStringLiteral("ROSSI MARIO")});
        cliente({2, QStringLiteral("BIANCHI ANNA")});
        mandato("M1", "PAZI", {{1, 0}});
        mandato("M2", "PAZI", {{2, 0}});
        movimento("M1", "VER", d(10, 1), 1000, 100);
        movimento("M2", "VER", d(10, 2), 500, 50);
        // This text reaches the window's title; CaptionComposedOnce looks for it after "Tipo: ".
        modificaImpostazioni().gasTipoEC[0] = QStringLiteral("TUTTO");
        sessione().gyChiamante = 11;
        sessione().giPeriodo = kPeriodoRangeDate;   // the period boxes open for typing
        // The calendar hook is static and so shared by all windows. It is saved here because
        // CalendarButtons replaces it.
        vecchioCalendario_ = SitCliente::calendario();
    }
    void TearDown() override
    {
        // Without this the hook would keep a lambda that refers to a local variable of a finished
        // test, and a later calendar click would write through it.
        SitCliente::calendario() = vecchioCalendario_;
        Situazione::TearDown();
    }
    // A window opened on client 1 for 2024.
    static void perCliente()
    {
        // Call this before building the window, which takes client and period from the session as
        // it opens. Such a window has already computed when the test starts, and its client boxes
        // are disabled.
        sessione().glCliCodice = 1;
        sessione().glDataDa = d(1, 1);
        sessione().glDataA = d(31, 12);
    }
    // Typing into box i: entered, given the text, left.
    static void digita(SitCliente& w, int i, const QString& testo)
    {
        // The handlers are called directly, so no real focus moves and the result does not depend
        // on the window being active. setText sends no key events either; the tests of typed
        // characters use QTest::keyClicks instead.
        w.Txt_GotFocus(i);
        w.campo(i)->setText(testo);
        w.Txt_LostFocus(i);
    }
    template <class T> static T* figlio(SitCliente& w, const char* nome)
    {
        // Gives null when no child has this name and type, so callers either assert the pointer or
        // rely on the child being there.
        return w.findChild<T*>(QString::fromLatin1(nome));
    }

private:
    std::function<void(QWidget*)> vecchioCalendario_;
};

// A box that fails: its message, the day box of the date emptied to a blank
// and nothing recomputed.
TEST_F(Testata, FieldExitFailures)
{
    // "vuoto" is the box that must end up blank and "resta" the text that must stay in the box
    // just left, null when that is not checked. For endMonth13 box 7 keeps "13" while box 6, the
    // day of the same date, is blanked.
    struct Caso { const char* nome; int campo; const char* testo; const char* messaggio; int vuoto; const char* resta; };
    const Caso casi[] = {
        {"unknownCode", 1, "99", "CODICE CLIENTE INESISTENTE", 1, nullptr},
        {"endMonth13", 7, "13", "MESE FINALE ERRATO", 6, "13"},
        {"startDay32", 3, "32", "GIORNO INIZIALE ERRATO", 3, nullptr},
    };
    for (const Caso& c : casi) {
        msgbox_script::clear();
        // Each case gets a new window, opened without a client, so calcoli() starts from 0 and
        // must still be 0 after the refused value.
        SitCliente w;
        w.show();
        digita(w, c.campo, QString::fromLatin1(c.testo));
        // An assertion and not an expectation, because the next lines read element 0 of the list.
        ASSERT_EQ(msgbox_script::shown().size(), 1u) << c.nome;
        EXPECT_EQ(msgbox_script::shown()[0].text, QString::fromLatin1(c.messaggio)) << c.nome;
        // The title ends with the number of the box that was left, not of the one blanked: for
        // endMonth13 it is 7, although box 6 is emptied.
        EXPECT_TRUE(msgbox_script::shown()[0].title.endsWith(QStringLiteral(" -ERRORE N. %1").arg(c.campo)))
            << c.nome;
        // The emptied box holds one blank, not an empty text, and the comparison tells the two
        // apart.
        EXPECT_EQ(w.campo(c.vuoto)->text(), QStringLiteral(" ")) << c.nome;
        if (c.resta) {
            EXPECT_EQ(w.campo(c.campo)->text(), QString::fromLatin1(c.resta)) << c.nome;
        }
        EXPECT_EQ(w.calcoli(), 0) << c.nome;
        w.reject();
    }
}

// Each part of 29/02/2023 is acceptable alone, but 2023 is not a leap year, so only the check of
// the whole date can refuse it.
TEST_F(Testata, InvalidEndDateEmptiesTheDayBox)
{
    perCliente();
    SitCliente w;
    w.show();
    // Taken after show() because a window opened on a client has computed already; the test
    // compares against this count, not against 0.
    const int prima = w.calcoli();
    // Day and month are set without running their exit checks, so the single message expected
    // below can come only from leaving the year box.
    w.campo(6)->setText(QStringLiteral("29"));
    w.campo(7)->setText(QStringLiteral("02"));
    digita(w, 8, QStringLiteral("2023"));
    EXPECT_EQ(msgbox_script::shownTexts(), QStringList{QStringLiteral("DATA FINALE ERRATA")});
    EXPECT_EQ(w.campo(6)->text(), QStringLiteral(" "));
    EXPECT_EQ(w.calcoli(), prima);
    w.reject();
}

// A new client typed in an empty window: the name comes, the period start
// follows his first movement and one computation runs; leaving the box
// again unchanged computes nothing.
TEST_F(Testata, NewClientComputesOnce)
{
    SitCliente w;
    w.show();
    // Without a client in the session, opening must compute nothing. The counts 1 and 2 further
    // down depend on this start.
    ASSERT_EQ(w.calcoli(), 0);
    digita(w, 1, QStringLiteral("1"));
    EXPECT_TRUE(msgbox_script::shown().empty());
    EXPECT_EQ(w.campo(2)->text(), QStringLiteral("ROSSI MARIO"));
    EXPECT_EQ(w.calcoli(), 1);
    EXPECT_TRUE(w.ultimoCalcolo().copiata);
    // Client 1 holds only M1, so one mandate here shows that client 2's movements stayed out.
    EXPECT_EQ(w.ultimoCalcolo().valutazione.mandati.size(), 1u);
    digita(w, 1, QStringLiteral("1"));
    EXPECT_EQ(w.calcoli(), 1);
    digita(w, 1, QStringLiteral("2"));
    EXPECT_EQ(w.calcoli(), 2);
    // The second client's only mandate is M2; finding it at the front shows that the result was
    // replaced and does not still hold M1.
    EXPECT_EQ(w.ultimoCalcolo().valutazione.mandati.front().mandato, QStringLiteral("M2"));
    w.reject();
}

// Leaving a date box acts only when the date has changed: 31 to 31 computes nothing, 31 to 30
// computes once, 30 again nothing. The visit date in boxes 9 to 11 takes no part in the valuation,
// so changing it only clears its "modoVisita" mark.
TEST_F(Testata, PeriodChangeRecomputesVisitDateOnlyUnmarks)
{
    perCliente();
    SitCliente w;
    w.show();
    const int prima = w.calcoli();
    digita(w, 6, QStringLiteral("31"));                       // the same date
    EXPECT_EQ(w.calcoli(), prima);
    digita(w, 6, QStringLiteral("30"));
    EXPECT_EQ(w.calcoli(), prima + 1);
    EXPECT_EQ(w.ultimoCalcolo().tabella.isEmpty(), false);
    // The new end date must also reach the session, from which the window takes its period.
    EXPECT_EQ(sessione().glDataA, d(30, 12));
    digita(w, 6, QStringLiteral("30"));
    EXPECT_EQ(w.calcoli(), prima + 1);
    // The mark is set by hand so that its removal can be seen. Leaving box 9 with its own text
    // must keep it, and only the new day "01" may clear it.
    w.campo(9)->setProperty("modoVisita", true);
    digita(w, 9, w.campo(9)->text());                          // unchanged
    EXPECT_TRUE(w.campo(9)->property("modoVisita").toBool());
    digita(w, 9, QStringLiteral("01"));
    EXPECT_FALSE(w.campo(9)->property("modoVisita").toBool());
    EXPECT_EQ(w.calcoli(), prima + 1);
    EXPECT_TRUE(msgbox_script::shown().empty());
    w.reject();
}

// ---- Keys and caption ------------------------------------------------------------------

TEST_F(Testata, TypedCharactersByBox)
{
    SitCliente w;
    w.show();
    struct Caso { int campo; const char* tasti; const char* atteso; };
    // The code and year boxes drop letters, so "a7" leaves "7" and "x2" leaves "2"; the name box
    // accepts letters but turns them into capitals, giving "A7".
    const Caso casi[] = {{1, "a7", "7"}, {2, "a7", "A7"}, {5, "x2", "2"}};
    for (const Caso& c : casi) {
        w.campo(c.campo)->clear();
        w.campo(c.campo)->setFocus();
        // Real key events are needed here, because text put in with setText would not pass through
        // the handling of key presses.
        QTest::keyClicks(w.campo(c.campo), QString::fromLatin1(c.tasti));
        EXPECT_EQ(w.campo(c.campo)->text(), QString::fromLatin1(c.atteso)) << c.campo;
    }
    w.reject();
}

// A wider window widens the client's name; the code and date boxes keep the
// width of their digits.
TEST_F(Testata, WideningTheWindowWidensOnlyTheName)
{
    perCliente();
    SitCliente w;
    w.show();
    // The layout runs on posted events, so they are processed before the width is read, and again
    // after the resize; otherwise the old geometry would be measured.
    QCoreApplication::processEvents();
    const int nome = w.campo(2)->width();
    w.resize(w.width() + 600, w.height());
    QCoreApplication::processEvents();
    // Of the 600 pixels added, at least 500 must go to the name; the rest is tolerance for the
    // other parts of the window.
    EXPECT_GE(w.campo(2)->width(), nome + 500);
    for (int i : {1, 3, 4, 5, 6, 7, 8, 9, 10, 11}) {
        // Expected digits by box: 7 for the client code, 4 for the years and 2 for days and
        // months. The years are boxes 5, 8 and 11, the ones with remainder 2 when divided by 3.
        // Box 2, the name, is left out of the list.
        const int cifre = i == 1 ? 7 : (i % 3 == 2 ? 4 : 2);
        // The limit is the width of that many zeros in the box's own font plus 20 pixels, so it
        // holds whatever font the machine uses.
        EXPECT_LE(w.campo(i)->width(),
                  w.campo(i)->fontMetrics().horizontalAdvance(QString(cifre, QLatin1Char('0'))) + 20)
            << "Txt_" << i;
    }
    w.reject();
}

// Return goes one box forward from 1 to 11 and then leaves the header, while Down on box 11 and Up
// on box 1 wrap round. No client is set in the session, so boxes 1 and 2 take part in the walk.
TEST_F(Testata, EnterAndArrowsWalkTheHeader)
{
    SitCliente w;
    w.show();
    w.campo(1)->setFocus();
    for (int i = 1; i < 11; ++i) {
        // The key is sent to whichever widget has the focus, so a wrong step must stop the test
        // here and not send Return somewhere else.
        ASSERT_EQ(w.focusWidget(), w.campo(i)) << i;
        QTest::keyClick(w.focusWidget(), Qt::Key_Return);
    }
    ASSERT_EQ(w.focusWidget(), w.campo(11));
    QTest::keyClick(w.campo(11), Qt::Key_Down);
    EXPECT_EQ(w.focusWidget(), w.campo(1));
    QTest::keyClick(w.campo(1), Qt::Key_Up);
    EXPECT_EQ(w.focusWidget(), w.campo(11));
    QTest::keyClick(w.campo(11), Qt::Key_Return);
    EXPECT_NE(w.focusWidget(), w.campo(11));
    // After Return on the last box the focus must be outside the header altogether, not wrapped to
    // box 1 as with Down.
    for (int i = 1; i <= 11; ++i)
        EXPECT_NE(w.focusWidget(), w.campo(i)) << i;
    w.reject();
}

// With the client given by the session, boxes 1 and 2 are disabled. The first box that can take
// the focus is then 3, and Down from 11, Up from 3 and Home must all reckon with that.
TEST_F(Testata, ArrowsSkipDisabledClientBoxes)
{
    perCliente();
    SitCliente w;
    w.show();
    w.campo(11)->setFocus();
    QTest::keyClick(w.campo(11), Qt::Key_Down);
    EXPECT_EQ(w.focusWidget(), w.campo(3));
    QTest::keyClick(w.campo(3), Qt::Key_Up);
    EXPECT_EQ(w.focusWidget(), w.campo(11));
    QTest::keyClick(w.campo(11), Qt::Key_Home);
    EXPECT_EQ(w.focusWidget(), w.campo(3));
    w.reject();
}

TEST_F(Testata, F2ClosesTheLiquidationPanel)
{
    perCliente();
    SitCliente w;
    // The test builds this panel under the object name pctBase, so that it can be found by name
    // when F2 is pressed.
    auto* base = new QWidget(&w);
    base->setObjectName(QStringLiteral("pctBase"));
    // The window's own liquidation panel when it has one.
    QWidget* liquida = w.findChild<QWidget*>(QStringLiteral("pctLiquida"));
    // A panel is made only if the window has none, because with two children of the same name
    // findChild could return the wrong one.
    if (!liquida) {
        liquida = new QWidget(&w);
        liquida->setObjectName(QStringLiteral("pctLiquida"));
    }
    w.show();
    liquida->show();
    // Puts the window in the state it has while the liquidation panel is open. F2 must hide the
    // panel and enable the base again, and must leave the window itself open.
    base->setEnabled(false);
    QTest::keyClick(&w, Qt::Key_F2);
    EXPECT_TRUE(liquida->isHidden());
    EXPECT_TRUE(base->isEnabled());
    EXPECT_TRUE(w.isVisible());
    w.reject();
}

// The title must be composed afresh at each activation. If attiva() appended to the current title,
// the second call would repeat its parts and the comparison with the first title would fail.
TEST_F(Testata, CaptionComposedOnce)
{
    SitCliente w;
    w.show();
    w.attiva();
    const QString una = w.windowTitle();
    w.attiva();
    EXPECT_EQ(w.windowTitle(), una);
    EXPECT_TRUE(una.startsWith(QStringLiteral("SIT. MANDATI   | Tipo: TUTTO | "))) << una.toStdString();
    // The name ends with a blank on purpose: it must come out untrimmed at the end of the title.
    sessione().gsSquadraNome = QStringLiteral("FAMIGLIA ");
    w.attiva();
    EXPECT_EQ(w.windowTitle(), una + QStringLiteral(" | Sqd.= FAMIGLIA "));
    w.reject();
}

TEST_F(Testata, PanelBoxesFilterTheirKeys)
{
    SitCliente w;
    auto* memo = new QWidget(&w);
    // The memo panel and its Text1 box are made here under these names, while pctStampe and its
    // boxes must already exist in the window.
    memo->setObjectName(QStringLiteral("pctMemo"));
    auto* text1 = new QLineEdit(memo);
    text1->setObjectName(QStringLiteral("Text1"));
    auto* stampe = w.findChild<QWidget*>(QStringLiteral("pctStampe"));
    ASSERT_TRUE(stampe);
    QLineEdit* btxt[23] = {};
    for (int i = 0; i <= 22; ++i) {
        btxt[i] = stampe->findChild<QLineEdit*>(QStringLiteral("Btxt_%1").arg(i));
        ASSERT_TRUE(btxt[i]) << i;
    }
    w.show();
    memo->show();
    stampe->show();
    // Point, slash and backslash are dropped and the letters become capitals, so seven keys leave
    // the four characters "AB1C".
    QTest::keyClicks(text1, QStringLiteral("ab./1\\c"));
    EXPECT_EQ(text1->text(), QStringLiteral("AB1C"));
    struct Caso { int indice; const char* tasti; const char* atteso; };
    // Four kinds of box: box 0 makes capitals, box 2 takes digits and a point, box 11 takes two
    // digits and box 13 four. In box 11 "1a23" loses the letter, then the 3 finds the box full,
    // which leaves "12".
    const Caso casi[] = {{0, "ab", "AB"}, {2, "1.5x", "1.5"},
                         {11, "1a23", "12"}, {13, "20245", "2024"}};
    for (const Caso& c : casi) {
        QTest::keyClicks(btxt[c.indice], QString::fromLatin1(c.tasti));
        EXPECT_EQ(btxt[c.indice]->text(), QString::fromLatin1(c.atteso)) << c.indice;
    }
    w.reject();
}

// The statement or movement choice shows the causal filter only for
// movements; the three print boxes change colour with the focus.
TEST_F(Testata, PrintPanelChoices)
{
    SitCliente w;
    auto* stampe = w.findChild<QWidget*>(QStringLiteral("pctStampe"));
    ASSERT_TRUE(stampe);
    auto* ec = stampe->findChild<QRadioButton*>(QStringLiteral("Option1_0"));
    auto* mov = stampe->findChild<QRadioButton*>(QStringLiteral("Option1_1"));
    auto* chk04 = stampe->findChild<QCheckBox*>(QStringLiteral("chk04"));
    ASSERT_TRUE(ec && mov && chk04);
    // The statement choice is set before the window is shown, so the filter's hidden state can be
    // checked before any click.
    ec->setChecked(true);
    w.show();
    stampe->show();
    auto* filtro = figlio<QComboBox>(w, "Combo2");
    EXPECT_TRUE(filtro->isHidden());
    mov->click();
    EXPECT_FALSE(filtro->isHidden());
    ec->click();
    EXPECT_TRUE(filtro->isHidden());
    for (auto [tipo, colore] : {std::pair{QEvent::FocusIn, QColor(0, 128, 128)},
                                std::pair{QEvent::FocusOut, QColor(207, 255, 207)}}) {
        // The focus events are sent straight to the box, so the colours can be checked without the
        // window being active: dark teal on entering and pale green on leaving.
        QFocusEvent f(tipo, Qt::TabFocusReason);
        QCoreApplication::sendEvent(chk04, &f);
        EXPECT_EQ(chk04->palette().color(QPalette::Window), colore);
    }
    w.reject();
}

// The "Differenziale" dates: a day of 0 or a wrong date says so.
TEST_F(Testata, DifferentialDates)
{
    SitCliente w;
    auto* stampe = w.findChild<QWidget*>(QStringLiteral("pctStampe"));
    ASSERT_TRUE(stampe);
    // Sized 17 so that an index equals the number in the box's name; elements 0 to 10 stay null
    // and are not used.
    QLineEdit* btxt[17] = {};
    for (int i = 11; i <= 16; ++i) {
        btxt[i] = stampe->findChild<QLineEdit*>(QStringLiteral("Btxt_%1").arg(i));
        ASSERT_TRUE(btxt[i]) << i;
    }
    w.show();
    stampe->show();
    // Sends only the focus-out event, which is enough to run the exit check of the box and moves
    // no real focus.
    auto lascia = [](QLineEdit* e) {
        QFocusEvent fuori(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(e, &fuori);
    };
    struct Caso { int indice; const char* g; const char* m; const char* a; bool errore; };
    // The check looks only as far as the box being left. Leaving day 11 with "15" is accepted
    // while month and year are still empty, leaving month 12 also judges the month, and leaving 13
    // or 16 judges the whole date: 29/02 fails in 2023 and passes in 2024.
    const Caso casi[] = {
        {11, "", "", "", true}, {11, "0", "", "", true}, {11, "15", "", "", false},
        {12, "15", "13", "", true}, {13, "29", "02", "2023", true}, {13, "29", "02", "2024", false},
        {16, "31", "04", "2024", true},
    };
    for (const Caso& c : casi) {
        msgbox_script::clear();
        // First box of the date that the case belongs to: 11 for boxes 11 to 13 and 14 for boxes
        // 14 to 16. Day, month and year go into b, b + 1 and b + 2.
        const int b = c.indice <= 13 ? 11 : 14;
        btxt[b]->setText(QString::fromLatin1(c.g));
        btxt[b + 1]->setText(QString::fromLatin1(c.m));
        btxt[b + 2]->setText(QString::fromLatin1(c.a));
        lascia(btxt[c.indice]);
        EXPECT_EQ(msgbox_script::shownTexts(),
                  c.errore ? QStringList{QStringLiteral("DATA ERRATA")} : QStringList())
            << c.indice << " " << c.g << "/" << c.m << "/" << c.a;
    }
    w.reject();
}

// ---- Calendar buttons -------------------------------------------------------------------

TEST_F(Testata, CalendarButtons)
{
    // Window and picker exchange the date through sessione().gdtData: the window puts the box's
    // date there, the hook runs in place of the picker and may change it, and the window reads it
    // back. A value of -1 means that no date was chosen.
    perCliente();
    SitCliente w;
    w.show();
    const int prima = w.calcoli();
    const QString fine = w.campo(6)->text() + w.campo(7)->text() + w.campo(8)->text();
    double mostrata = 0;
    SitCliente::calendario() = [&mostrata](QWidget*) {
        mostrata = sessione().gdtData;
        sessione().gdtData = -1;   // left with F2
    };
    // Button 1 serves the end date in boxes 6 to 8, button 0 the start date in 3 to 5 and button 2
    // the visit date in 9 to 11.
    w.cmdData_Click(1);
    EXPECT_EQ(mostrata, d(31, 12));
    EXPECT_EQ(w.campo(6)->text() + w.campo(7)->text() + w.campo(8)->text(), fine);
    // After a picker left without a choice the session must hold the date shown before and not the
    // -1, and neither the boxes nor the computation count may change.
    EXPECT_EQ(sessione().gdtData, d(31, 12));
    EXPECT_EQ(w.calcoli(), prima);

    // Empty start boxes: the picker opens on today.
    for (int i = 3; i <= 5; ++i)
        w.campo(i)->clear();
    w.cmdData_Click(0);
    EXPECT_EQ(mostrata, oggiGiorno());

    // The visit date: a date comes back into its boxes, the period option stays.
    sessione().giPeriodo = 2;
    w.campo(9)->setProperty("modoVisita", true);
    SitCliente::calendario() = [](QWidget*) {
        // While the picker is open the period option is expected at -99; the 2 set above must be
        // back once the click returns.
        EXPECT_EQ(sessione().giPeriodo, -99);
        sessione().gdtData = d(5, 3);
    };
    w.cmdData_Click(2);
    EXPECT_EQ(sessione().giPeriodo, 2);
    // Day and month are filled to two digits, so 5 March 2024 reads "05032024" over the three
    // boxes.
    EXPECT_EQ(w.campo(9)->text() + w.campo(10)->text() + w.campo(11)->text(), QStringLiteral("05032024"));
    EXPECT_FALSE(w.campo(9)->property("modoVisita").toBool());
    EXPECT_EQ(w.calcoli(), prima);
    w.reject();
}

// ---- Options -------------------------------------------------------------------------------

// The window opens in the net or gross view of the settings file (blank is
// net), whatever view the session was left in, as the check and the limits
// open: the effective investment counts the fees in the gross view only.
TEST_F(Testata, OpensInTheViewOfTheSettingsFile)
{
    // Adds a payment of 200 with 5 and 3 of fees, so the two views differ: 1000 + 200 = 1200
    // gross, and 1200 - 8 = 1192 net.
    movimento("M1", "VER", d(10, 3), 200, 20, 5, 3);
    struct Caso { const char* valore; const char* sessione; int voce; double investito; };
    // In each case the session starts in the opposite view to the one expected, so a window that
    // kept the session's value would fail.
    const Caso casi[] = {{"L", "N", 1, 1200}, {"", "L", 0, 1192}, {"N", "L", 0, 1192}};
    perCliente();
    for (const Caso& c : casi) {
        ScriviIni(percorsi().gsFileIni, "PARAMETRI", "NettoLordo", c.valore);
        sessione().gsNettoLordo = QString::fromLatin1(c.sessione);
        SitCliente w;
        w.show();
        EXPECT_EQ(figlio<QComboBox>(w, "Combo1")->currentIndex(), c.voce) << c.valore;
        EXPECT_NEAR(finti()["M1"]["FinEffett"].toDouble(), c.investito, 1e-9) << c.valore;
        w.reject();
    }
}

// The product column's options are the settings file's at each opening: a
// change of the file shows at the next one.
TEST_F(Testata, ProductColumnOptionsReadAtEachOpening)
{
    struct Caso { const char* larghezza; const char* senzaPesi; int caratteri; bool pesi; };
    // The width in characters is multiplied by 108: 45 gives 4860, 50 gives 5400, and a blank
    // setting falls back to 33, which gives 3564. The weight rows disappear only with "1".
    const Caso casi[] = {{"45", "0", 45, true}, {"50", "1", 50, false}, {"", "", 33, true}};
    run("INSERT INTO TabCategorie (Codice, Totale) VALUES ('AZI', '1')");   // the grid lists its products
    perCliente();
    for (const Caso& c : casi) {
        ScriviIni(percorsi().gsFileIni, "PARAMETRI", "CrtXprodotto", c.larghezza);
        ScriviIni(percorsi().gsFileIni, "PARAMETRI", "MettiCatPesi", c.senzaPesi);
        // Set before every opening, so that each window lays out its columns from the same
        // available width.
        modificaImpostazioni().giLarghezzaArea = 12000;
        SitCliente w;
        w.show();
        int larghezza = 0;
        // The product column is the one with code 2. If it were missing, the width would stay 0
        // and the check below would fail.
        for (const ColonnaGriglia& col : w.ultimoCalcolo().layout.colonne)
            if (col.codice == 2)
                larghezza = col.larghezza;
        EXPECT_EQ(larghezza, c.caratteri * 108) << c.larghezza;
        bool pesi = false;
        for (int r = 0; r < w.modello()->rowCount(); ++r)
            pesi = pesi || w.modello()->riga(r).tipo == RigaSituazione::Tipo::Pesi;
        EXPECT_EQ(pesi, c.pesi) << c.larghezza;
        w.reject();
    }
}

// Only a user's click may start a valuation, while a value set by code must not. The running count
// n is raised exactly where one more computation is expected.
TEST_F(Testata, OptionClicksActCodeValuesDoNot)
{
    perCliente();
    SitCliente w;
    w.show();
    int n = w.calcoli();
    auto* combo = figlio<QComboBox>(w, "Combo1");
    auto* chiusi = figlio<QCheckBox>(w, "CheckClose");
    auto* iniOggi = figlio<QToolButton>(w, "cmdSaldiIniOggi");
    ASSERT_TRUE(combo && chiusi && iniOggi);

    combo->setCurrentIndex(1);
    // setCurrentIndex does not emit activated, which Qt keeps for the user's choice, so the test
    // emits it itself. The second emission repeats the same choice and must not compute again.
    Q_EMIT combo->activated(1);
    Q_EMIT combo->activated(1);
    EXPECT_EQ(w.calcoli(), ++n);
    EXPECT_EQ(sessione().gsNettoLordo, QStringLiteral("L"));

    // setChecked emits toggled but not clicked, so nothing may be computed. It also leaves the box
    // checked, which is why the click below unchecks it and the option becomes 0.
    chiusi->setChecked(true);   // by code
    EXPECT_EQ(w.calcoli(), n);
    chiusi->click();
    EXPECT_EQ(w.calcoli(), ++n);
    EXPECT_EQ(impostazioni().gyMandatiChiusi, 0);
    EXPECT_FALSE(w.ultimoCalcolo().copiata);

    // Kept so that, after two clicks, the button can be shown to have returned to its first text
    // and not just to some other one.
    const QString tip = iniOggi->toolTip();
    iniOggi->click();
    EXPECT_EQ(iniOggi->text(), QStringLiteral("O"));
    EXPECT_EQ(sessione().gySaldoIniOggi, 1);
    EXPECT_EQ(iniOggi->toolTip(),
              QStringLiteral("Calcolo del 'Saldo iniziale' sui valori del giorno (click per valori di ieri) "));
    iniOggi->click();
    EXPECT_EQ(iniOggi->text(), QStringLiteral("I"));
    EXPECT_EQ(iniOggi->toolTip(), tip);
    EXPECT_EQ(sessione().gySaldoIniOggi, 0);
    // Each of the two clicks computes once, the return to the first state included.
    EXPECT_EQ(w.calcoli(), n + 2);
    EXPECT_TRUE(w.ultimoCalcolo().copiata);
    w.reject();
}

// The option must be stored even when there is nothing to value, and without a client the click
// may not start a computation.
TEST_F(Testata, JointHoldingsWithoutAClientOnlySetTheOption)
{
    SitCliente w;
    w.show();
    figlio<QCheckBox>(w, "chkMarry")->click();
    EXPECT_TRUE(sessione().gfCointestazioni);
    EXPECT_EQ(w.calcoli(), 0);
    w.reject();
}

// ---- Firm switch -----------------------------------------------------------------------------

TEST_F(Testata, FirmButtonByNetworkSuffixAndClient)
{
    // Only client 1 gets the 'A' that the cases below depend on; client 2 is the one without it.
    run("UPDATE Clienti SET CliAgevolazione = 'A' WHERE CliCodice = 1");
    struct Caso { const char* rete; const char* suffisso; int cliente; bool visibile; const char* testo; };
    // With network TLM the button stays hidden. With CRV and no suffix it needs a client marked
    // 'A', so 1 has it and 2 does not. With "_CV" client 2 has it as well, but client 0, meaning
    // none, does not.
    const Caso casi[] = {
        {"TLM", "", 1, false, "&CORVEL"},   {"TLM", "_CV", 2, false, "&CORVEL"},
        {"CRV", "", 1, true, "CORVEL"},     {"CRV", "", 2, false, "CORVEL"},
        {"CRV", "_CV", 2, true, "ORBELIX"}, {"CRV", "_CV", 0, false, "ORBELIX"},
    };
    for (const Caso& c : casi) {
        modificaImpostazioni().gsCodiceRete = QString::fromLatin1(c.rete);
        percorsi().gsSuffissoRete = QString::fromLatin1(c.suffisso);
        // The movements table must match the suffix, as it would after a real switch.
        percorsi().gsTabMovimenti = QStringLiteral("Movimenti") + percorsi().gsSuffissoRete;
        sessione().glCliCodice = c.cliente;
        sessione().glDataDa = d(1, 1);
        sessione().glDataA = d(31, 12);
        // Empties the client record in the session, so that a case cannot read the mark of the
        // client used before it.
        sessione().gCliente = RecCliente();
        SitCliente w;
        auto* b = figlio<QPushButton>(w, "cmCorvel");
        ASSERT_TRUE(b);
        // The window is not shown in this test, so isVisible() would be false in every case;
        // isHidden() tells whether the button itself was hidden.
        EXPECT_EQ(!b->isHidden(), c.visibile) << c.rete << c.suffisso << c.cliente;
        EXPECT_EQ(b->text(), QString::fromLatin1(c.testo)) << c.rete << c.suffisso << c.cliente;
    }
}

TEST_F(Testata, FirmSwitchValuesTheOtherFirm)
{
    run("UPDATE Clienti SET CliAgevolazione = 'A' WHERE CliCodice = 1");
    // Client 1 now holds M1, whose movement is in Movimenti, and C1, whose movement is in
    // Movimenti_CV. The mandate found in the result therefore tells which table was valued.
    mandato("C1", "PAZI", {{1, 0}});
    run("INSERT INTO Movimenti_CV (MovCodice, MovMandato, MovCausale, MovData, MovImporto, MovQuote)"
        " VALUES (900, 'C1', 'VER', ?, 700, 70)", {d(3, 3)});
    modificaImpostazioni().gsCodiceRete = QStringLiteral("CRV");
    perCliente();
    SitCliente w;
    w.show();
    auto* b = figlio<QPushButton>(w, "cmCorvel");
    ASSERT_EQ(b->text(), QStringLiteral("CORVEL"));
    ASSERT_EQ(w.ultimoCalcolo().valutazione.mandati.front().mandato, QStringLiteral("M1"));
    b->click();
    // The switch must be written to the settings file as well as to the paths in memory.
    EXPECT_EQ(LeggiIni(percorsi().gsFileIni, QStringLiteral("PARAMETRI"), QStringLiteral("SOC_ACTIV")),
              QStringLiteral("_CV"));
    EXPECT_EQ(percorsi().gsTabMovimenti, QStringLiteral("Movimenti_CV"));
    EXPECT_EQ(b->text(), QStringLiteral("ORBELIX"));
    ASSERT_EQ(w.ultimoCalcolo().valutazione.mandati.size(), 1u);
    EXPECT_EQ(w.ultimoCalcolo().valutazione.mandati.front().mandato, QStringLiteral("C1"));
    b->click();
    EXPECT_EQ(LeggiIni(percorsi().gsFileIni, QStringLiteral("PARAMETRI"), QStringLiteral("SOC_ACTIV")), QString());
    EXPECT_EQ(percorsi().gsTabMovimenti, QStringLiteral("Movimenti"));
    w.reject();
}

// ---- Balances export -----------------------------------------------------------------------

TEST_F(Testata, RecentAmountsGatheredWhenTheExportIsOn)
{
    prodotto("0084", "EUR", 0, "AZI");
    indice("0084", d(1, 1), 10);
    mandato("E1", "0084", {{1, 0}});
    // The base fixture's causal codes do not include 001, so it is added before a movement uses
    // it.
    run("INSERT INTO TabCausali (Codice, Segno, Tipo, Azione) VALUES ('001', '+', 'V', 0)");
    movimento("E1", "001", d(20, 12), 250, 25);
    perCliente();
    // The same data are valued with the export off and then on, so only the setting can explain
    // the difference between 0 and 250.
    for (const char* esp : {"N", "si"}) {
        ScriviIni(percorsi().gsFileIni, QStringLiteral("PARAMETRI"), QStringLiteral("EspSaldi"), QString::fromLatin1(esp));
        ScriviIni(percorsi().gsFileIni, QStringLiteral("PARAMETRI"), QStringLiteral("Causali0"), QStringLiteral("001"));
        SitCliente w;
        w.show();
        // Product 0084 stands at position 8 of the export's table, and its amount is looked for at
        // the same position of causali0.
        ASSERT_EQ(w.tabelleEspSaldi().prodotti.value(8), QStringLiteral("0084"));
        const auto& t = w.saldiRecenti().causali0();
        // The list may be shorter than nine entries when nothing was gathered; a missing entry
        // then counts as 0.
        EXPECT_EQ(t.size() > 8 ? t[8] : 0.0, esp[0] == 's' ? 250.0 : 0.0) << esp;
        w.reject();
    }
}

// Alt takes the user to the menus: that is no leaving of the client box, so
// its check (the client's look-up and the computation) waits; back from the
// menus with Esc, a Tab leaves the box and runs it.
TEST_F(Testata, AltToTheMenusIsNoLeavingOfABox)
{
    SitCliente w;
    w.show();
    // Real focus changes are tested here, so the window has to be active first; the handlers are
    // not called directly as digita does.
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(prova::attivata(&w));
    auto* barra = w.findChild<QMenuBar*>();
    ASSERT_TRUE(barra && barra->isVisible());
    QLineEdit* codice = w.campo(1);
    ASSERT_TRUE(codice->isVisible() && codice->isEnabled());
    QTest::mouseClick(codice, Qt::LeftButton, {}, QPoint(4, codice->height() / 2));
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), codice);
    QTest::keyClicks(codice, QStringLiteral("1"));
    QTest::keyClick(codice, Qt::Key_Alt, Qt::AltModifier);
    QCoreApplication::processEvents();
    // If Alt did not move the focus to the menu bar, the checks after it would pass without
    // testing anything, so the test stops here.
    ASSERT_EQ(QApplication::focusWidget(), barra) << "Alt does not reach the menus";
    EXPECT_EQ(w.calcoli(), 0) << "the box was checked on the way to the menus";
    EXPECT_TRUE(msgbox_script::shown().empty());
    QTest::keyClick(barra, Qt::Key_Escape);
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), codice);
    // Coming back with Esc must not run the check either, although the box has lost the focus and
    // received it again.
    EXPECT_EQ(w.calcoli(), 0);
    // Tab is a real leaving of the box: the text "1", typed before the trip to the menus, is
    // looked up now and the one computation runs.
    QTest::keyClick(codice, Qt::Key_Tab);
    QCoreApplication::processEvents();
    EXPECT_EQ(w.campo(2)->text(), QStringLiteral("ROSSI MARIO"));
    EXPECT_EQ(w.calcoli(), 1);
    w.reject();
}

} // namespace
