// The unit-value window: its two modes at opening, the filters and the
// paired boxes, the date in hand and its arrows, the field checks with
// their messages, and what it leaves to its opener.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include "core/Globals.h"
#include "core/Percorsi.h"
#include "core/Sessione.h"
#include "core/StatoCore.h"
#include "core/db/Connessioni.h"
#include "core/ui/Riprova.h"
#include "core/ui/MenuHooks.h"
#include "platform/db/Database.h"
#include "platform/ini/Ini.h"
#include "platform/ui/Griglia.h"
#include "platform/ui/MsgBox.h"
#include "platform/util/Orologio.h"
#include "prices/StatoPrezzi.h"
#include "prices/ui/GesIndici.h"
#include "prices/ui/ModelloIndici.h"
#include "prices/FixtureIndici.h"
#include "support/Tasti.h"

using namespace vestra;
using test::d;
using test::GesIndiciTest;

namespace {

TEST_F(GesIndiciTest, ApertaDaiMovimenti)
{
    // The caller constant passed to apri picks the mode. Opened from the movements, the window
    // offers the date boxes and the variation tick box; opened from the situation it hides both,
    // as the next test shows.
    apri(kIndiciDaMovimenti);
    EXPECT_TRUE(w->windowTitle().endsWith(QStringLiteral(") GESTIONE INDICI")));
    EXPECT_EQ(codici(), QStringList({"E1", "E2", "E3"}));
    EXPECT_TRUE(w->chkValuta(0)->isChecked());
    EXPECT_FALSE(w->chkValuta(1)->isChecked());
    EXPECT_TRUE(w->pctData()->isVisible());
    EXPECT_TRUE(w->Check2()->isVisible());
    EXPECT_FALSE(w->frmDitta()->isVisible());
    EXPECT_FALSE(w->Cmdc(1)->isEnabled());
    EXPECT_TRUE(w->Cmdc(3)->isEnabled());
    // The latest date holding values, on or before today.
    EXPECT_EQ(w->Txt(1)->text() + w->Txt(2)->text() + w->Txt(3)->text(), QStringLiteral("15032025"));
    EXPECT_EQ(w->DataCorrente(), d(15, 3, 2025));
    // The date in hand is 15 March, but this row's latest value is from 14 March. The row falls
    // back to that earlier value, marks it with "#" and shows the date it really belongs to.
    EXPECT_EQ(cella(0, ModelloIndici::ColValore), QStringLiteral("12,00"));
    EXPECT_EQ(cella(0, ModelloIndici::ColNonAllaData), QStringLiteral("#"));
    EXPECT_EQ(cella(0, ModelloIndici::ColData), QStringLiteral("14/03/25"));
    // The label stays hidden because 15 March holds values of its own, even though the first row
    // had to fall back to the day before.
    EXPECT_TRUE(w->LabData()->isHidden());
    // Column widths from the longest texts: 20 characters at least.
    EXPECT_GE(w->larghezzaColonna(ModelloIndici::ColDescrizione), 20 * 110 + 70);
    // Opening in this mode removes no values, so no recalculation is asked for; the situation mode
    // below does set the flag.
    EXPECT_EQ(sessione().gyRicalcola, 0);
}

TEST_F(GesIndiciTest, ApertaDallaSituazione)
{
    // T2 is given no value, so its row must be listed with an empty value cell rather than left
    // out.
    prodotto("T2", "EUR", "TIT", 2);
    valore("E1", 109574, 55);   // a value typed by hand of an ordinary product goes
    apri(kIndiciDaSituazione);
    EXPECT_TRUE(w->windowTitle().endsWith(QStringLiteral(") GESTIONE INDICI DEI TITOLI")));
    EXPECT_EQ(codici(), QStringList({"T1", "T2"}));
    EXPECT_FALSE(w->pctData()->isVisible());
    EXPECT_FALSE(w->Check2()->isVisible());
    EXPECT_EQ(cella(0, ModelloIndici::ColValore), QStringLiteral("101,00"));
    EXPECT_EQ(cella(0, ModelloIndici::ColNonAllaData), QString());
    EXPECT_EQ(cella(1, ModelloIndici::ColValore), QString());
    // Opening deletes the E1 row stored under this date and leaves one row, so the clean-up must
    // not touch the values of the titles that this mode lists.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM Indici WHERE IndData = 109574")).toInt(), 1);
    EXPECT_EQ(sessione().gyRicalcola, 1);   // values removed: the valuation changed
    // Closing hands the working date back through the shared price state, where the opener reads
    // it.
    w->Cmdc(0)->click();
    EXPECT_EQ(statoPrezzi().gdtDataRiferimento, 109574);
}

TEST_F(GesIndiciTest, FiltriEValute)
{
    apri(kIndiciDaMovimenti);
    // "Valuta" on, "Euro" off: only the foreign products.
    w->chkValuta(1)->click();
    EXPECT_FALSE(w->cmdValuta()->isVisible());
    // Both boxes are ticked now, so there is nothing to swap and the swap button is hidden. U1
    // comes between E2 and E3: the list is not in code order, and the expected order matters here.
    EXPECT_EQ(codici(), QStringList({"E1", "E2", "U1", "E3"}));
    w->chkValuta(0)->click();
    EXPECT_TRUE(w->cmdValuta()->isVisible());
    EXPECT_EQ(codici(), QStringList({"U1"}));
    EXPECT_EQ(cella(0, ModelloIndici::ColMoneta), QStringLiteral("GBP"));
    EXPECT_EQ(cella(0, ModelloIndici::ColNonAllaData), QString());
    // The last ticked box cannot be unticked; the list stays.
    w->modello()->righe()[0].marca = QStringLiteral("M");
    // The "M" written into row 0 is a probe. A reload would rebuild the rows and lose it, so
    // finding it afterwards proves that the refused click put the tick back without reading the
    // list again.
    w->chkValuta(1)->click();
    EXPECT_TRUE(w->chkValuta(1)->isChecked());
    EXPECT_EQ(w->modello()->righe()[0].marca, QStringLiteral("M"));
    // "&Cambia" swaps the two lists.
    w->cmdValuta()->click();
    EXPECT_TRUE(w->chkValuta(0)->isChecked());
    EXPECT_FALSE(w->chkValuta(1)->isChecked());
    EXPECT_EQ(codici(), QStringList({"E1", "E2", "E3"}));
    // None of the three euro products counts as closed, so the list empties; going back to the
    // active ones must bring all three back.
    w->optClose()->click();
    EXPECT_TRUE(codici().isEmpty());
    w->optAttivi()->click();
    EXPECT_EQ(codici().size(), 3);
}

TEST_F(GesIndiciTest, SocietaNellaReteCrv)
{
    // The network code has to be set before the window opens, since the firm frame is visible here
    // but hidden in the first test, which leaves the setting alone.
    modificaImpostazioni().gsCodiceRete = QStringLiteral("CRV");
    esegui("UPDATE TabProdotti SET Finanziaria = 'A' WHERE Codice = 'E2'");
    apri(kIndiciDaMovimenti);
    EXPECT_TRUE(w->frmDitta()->isVisible());
    EXPECT_FALSE(w->cmdDitta()->isVisible());
    // With E2 alone assigned to firm 'A', unticking box 1 drops E2 and leaves E1 and E3. The swap
    // then turns the pair round and leaves E2. The button shows while one box of the two is
    // ticked, as with the currencies.
    w->chkDitta(1)->click();   // "Corvel" off: only the other firm
    EXPECT_TRUE(w->cmdDitta()->isVisible());
    EXPECT_EQ(codici(), QStringList({"E1", "E3"}));
    w->cmdDitta()->click();
    EXPECT_EQ(codici(), QStringList({"E2"}));
    w->chkDitta(1)->click();   // the last box ticked stays ticked
    EXPECT_TRUE(w->chkDitta(1)->isChecked());
    EXPECT_EQ(codici(), QStringList({"E2"}));
}

TEST_F(GesIndiciTest, VariazioneERicordo)
{
    apri(kIndiciDaMovimenti);
    EXPECT_EQ(w->VediVariazione(), 0);
    EXPECT_TRUE(w->tdbgCambi()->isColumnHidden(ModelloIndici::ColVariazione));
    // The width is taken before the tick because showing the extra columns must also widen the
    // window.
    const int base = w->LarghezzaFinestra();
    w->Check2()->click();
    EXPECT_FALSE(w->tdbgCambi()->isColumnHidden(ModelloIndici::ColVariazione));
    EXPECT_GT(w->LarghezzaFinestra(), base);
    // The columns come into view filled.
    EXPECT_EQ(cella(0, ModelloIndici::ColValoreOrig), QStringLiteral("10,00"));
    // The variation is a percentage of the original value: from 10,00 on 3 March to 12,00 now is 2
    // / 10 * 100 = 20,00.
    EXPECT_EQ(cella(0, ModelloIndici::ColVariazione), QStringLiteral("20,00"));
    EXPECT_EQ(cella(0, ModelloIndici::ColDataOrig), QStringLiteral("03/03/25"));
    // The tick is written to the server ini file by the time the window has closed, and the next
    // opening reads it back. The reopened window must also have the columns filled, not just the
    // box ticked.
    w->Cmdc(0)->click();
    EXPECT_EQ(LeggiIni(percorsi().gsFileIniServer, QStringLiteral("PARAMETRI"), QStringLiteral("GESINDICIF5")),
              QStringLiteral("1"));
    apri(kIndiciDaMovimenti);
    EXPECT_TRUE(w->Check2()->isChecked());
    EXPECT_EQ(cella(0, ModelloIndici::ColVariazione), QStringLiteral("20,00"));
}

TEST_F(GesIndiciTest, DataInManoEFrecce)
{
    apri(kIndiciDaMovimenti);
    // A date typed and left: the values of that date.
    scriviData(QStringLiteral("10"), QStringLiteral("03"), QStringLiteral("2025"));
    // A typed date is taken when the focus leaves the year box, so that box must really hold the
    // focus first. Events are run after each move so that both focus changes are handled before
    // the checks.
    w->Txt(3)->setFocus();
    QCoreApplication::processEvents();
    w->tdbgCambi()->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(w->DataCorrente(), d(10, 3, 2025));
    EXPECT_EQ(cella(0, ModelloIndici::ColData), QStringLiteral("03/03/25"));
    // 10 March has no values at all, so the label names the date the values come from, 3 March.
    EXPECT_FALSE(w->LabData()->isHidden());
    EXPECT_EQ(w->LabData()->text(), QStringLiteral("del 03/03/2025"));
    // The shared reference date follows as soon as the typed date is accepted, without waiting for
    // the window to close.
    EXPECT_EQ(statoPrezzi().gdtDataRiferimento, d(10, 3, 2025));

    // One day back, then a jump forward to the next date with values.
    w->imgDown(0)->click();
    // Arrow pair 0 moves by one day whether or not values exist there; pair 1 jumps between dates
    // that hold values. From 9 March the next is 14 March, and back from there it is 3 March.
    EXPECT_EQ(w->DataCorrente(), d(9, 3, 2025));
    w->imgUp(1)->click();
    EXPECT_EQ(w->DataCorrente(), d(14, 3, 2025));
    EXPECT_EQ(w->Txt(1)->text(), QStringLiteral("14"));
    w->imgDown(1)->click();
    EXPECT_EQ(w->DataCorrente(), d(3, 3, 2025));
    // Today: the forward arrow does nothing.
    w->Txt(1)->setText(QStringLiteral("20"));
    w->imgUp(0)->click();
    EXPECT_EQ(w->Txt(1)->text(), QStringLiteral("20"));
    EXPECT_TRUE(msgbox_script::shownTexts().isEmpty());

    // A jump that would land 30 days or more after today is refused.
    valore("E2", d(25, 4, 2025), 3);
    // From 19 March the next date with values is 25 April, 36 days after today, 20 March, so the
    // jump is refused with a message. The date in hand then reads 20 March, not the 19 typed in
    // the box.
    w->Txt(1)->setText(QStringLiteral("19"));
    w->imgUp(1)->click();
    EXPECT_EQ(msgbox_script::shownTexts(), QStringList({"Non ci sono INDICI oltre questa data"}));
    EXPECT_EQ(w->DataCorrente(), d(20, 3, 2025));
}

TEST_F(GesIndiciTest, ControlliDeiCampi)
{
    apri(kIndiciDaMovimenti);
    // For day and month boxes the error number equals the box number, and 0 means accepted. The
    // date in hand (boxes 1 to 3) is compulsory, while in the start date a blank or "0" day
    // passes.
    const struct {
        int campo;
        const char* testo;
        int errore;
    } casi[] = {
        {1, "0", 1}, {1, "32", 1}, {1, "31", 0}, {2, "13", 2}, {2, "", 2}, {4, "0", 0}, {4, "", 0}, {4, "32", 4},
        {5, "13", 5}, {7, "32", 7}, {8, "13", 8},
    };
    for (const auto& c : casi) {
        w->Txt(c.campo)->setText(QString::fromLatin1(c.testo));
        EXPECT_EQ(w->ControllaCampo(c.campo), c.errore) << c.campo << " '" << c.testo << "'";
    }
    // Fills three boxes in a row and checks the last one, because the year box is where the date
    // is judged as a whole. That is why 31 February gives error 3 although its day and month pass
    // on their own.
    auto data = [&](int primo, const char* g, const char* m, const char* a) {
        w->Txt(primo)->setText(QString::fromLatin1(g));
        w->Txt(primo + 1)->setText(QString::fromLatin1(m));
        w->Txt(primo + 2)->setText(QString::fromLatin1(a));
        return w->ControllaCampo(primo + 2);
    };
    EXPECT_EQ(data(1, "11", "04", "1949"), 3);    // before 12/04/1949
    EXPECT_EQ(data(1, "12", "04", "1949"), 0);    // asks: more than 180 days back
    EXPECT_EQ(data(1, "21", "03", "2025"), 3);    // after today
    EXPECT_EQ(data(1, "31", "02", "2025"), 3);
    EXPECT_EQ(data(4, "", "", ""), 0);
    EXPECT_EQ(data(4, "30", "02", "2024"), 6);
    EXPECT_EQ(data(7, "1", "1", "2024"), 0);
    // An end date may not be half filled: a missing month gives the whole-date error 9, whereas
    // the start date left wholly blank passed above.
    EXPECT_EQ(data(7, "1", "", "2024"), 9);

    // The old-date question: 181 days back asks, 180 does not.
    msgbox_script::clear();
    // Even with No as the scripted answer, the check on the 181-day date below still returns 0:
    // the answer does not become a field error.
    msgbox_script::pushAnswer(vbNo);
    const QDate oggiData(2025, 3, 20);
    auto indietro = [&](int giorni) {
        const QDate x = oggiData.addDays(-giorni);
        return data(1, qPrintable(QString::number(x.day())), qPrintable(QString::number(x.month())),
                    qPrintable(QString::number(x.year())));
    };
    // Counted from 20 March 2025, 180 days back is 21 September 2024 and 181 is 20 September, so
    // the two calls sit on either side of the limit.
    EXPECT_EQ(indietro(180), 0);
    EXPECT_TRUE(msgbox_script::shownTexts().isEmpty());
    EXPECT_EQ(indietro(181), 0);
    ASSERT_EQ(msgbox_script::shown().size(), 1u);
    EXPECT_EQ(msgbox_script::shown()[0].text, QStringLiteral("DATA DI OLTRE 6 MESI: CONFERMI?"));
    EXPECT_TRUE(msgbox_script::shown()[0].title.endsWith(QStringLiteral(" -DATA VECCHIA")));

    // The export product: numbers are left-filled, unknown codes refused.
    prodotto("0007", "EUR", "FON", 5);
    w->Txt(10)->setText(QStringLiteral("7"));
    EXPECT_EQ(w->ControllaCampo(10), 0);
    EXPECT_EQ(w->Txt(10)->text(), QStringLiteral("0007"));
    EXPECT_EQ(w->MerDes()->text(), QStringLiteral("PRODOTTO 0007"));
    // An unknown code gives error 10 and leaves the description of the last product found in
    // place.
    w->Txt(10)->setText(QStringLiteral("NONCE"));
    EXPECT_EQ(w->ControllaCampo(10), 10);
    EXPECT_EQ(w->MerDes()->text(), QStringLiteral("PRODOTTO 0007"));

    // The messages, and the day field for a wrong date.
    msgbox_script::clear();
    const struct {
        int errore, campo;
        const char* testo;
    } messaggi[] = {{1, 1, "GIORNO DATA INDICE ERRATO"}, {3, 1, "DATA INDICE ERRATA"}, {6, 4, "DATA INIZIALE ERRATA"},
                    {9, 7, "DATA FINALE ERRATA"},        {8, 8, "MESE FINALE ERRATO"},  {10, 10, "PRODOTTO INESISTENTE"}};
    for (const auto& m : messaggi) {
        // The return value is the box that should get the focus. Whole-date errors 3, 6 and 9 lead
        // to the day boxes 1, 4 and 7; the other errors lead to the box with the same number.
        EXPECT_EQ(w->MostraErroreCampo(m.errore), m.campo);
        EXPECT_EQ(msgbox_script::shown().back().text, QString::fromLatin1(m.testo));
        EXPECT_TRUE(msgbox_script::shown().back().title.endsWith(QStringLiteral(" -ERRORE N. %1").arg(m.errore)));
    }
}

TEST_F(GesIndiciTest, ErroreSulCampoRiportaAlGiorno)
{
    apri(kIndiciDaMovimenti);
    // The year box takes the focus first so that leaving it triggers the whole-date check.
    // 11/04/1949 is one day before the earliest date allowed.
    w->Txt(3)->setFocus();
    QCoreApplication::processEvents();
    w->Txt(1)->setText(QStringLiteral("11"));
    w->Txt(2)->setText(QStringLiteral("04"));
    w->Txt(3)->setText(QStringLiteral("1949"));
    w->tdbgCambi()->setFocus();
    QCoreApplication::processEvents();
    // A second round of events lets anything posted during the first one run, so the checks see
    // the settled focus and would also catch a repeated message.
    QCoreApplication::processEvents();
    EXPECT_EQ(msgbox_script::shownTexts(), QStringList({"DATA INDICE ERRATA"}));
    EXPECT_EQ(w->focusWidget(), w->Txt(1));
}

TEST_F(GesIndiciTest, CtrlRAfterARefusedDateGivesBackWhatTheBoxHeldBefore)
{
    struct Caso {
        int casella;
        const char* rifiutato;
        Qt::Key uscita;
    };
    // A wrong month moves on to the year by itself: one message, for the
    // month, not one more for the date and the day as the focus comes back.
    const Caso casi[] = {
        {1, "0", Qt::Key_Tab}, {1, "0", Qt::Key_Return}, {1, "32", Qt::Key_Tab}, {2, "13", Qt::Key_Tab}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(QStringLiteral("box %1 key %2").arg(c.casella).arg(int(c.uscita)).toStdString());
        apri(kIndiciDaMovimenti);
        // Key presses and focus changes depend on an active window, so the case stops here if
        // activation fails instead of failing later for an unrelated reason.
        QApplication::setActiveWindow(w.get());
        ASSERT_TRUE(prova::attivata(w.get()));
        const prova::CtrlRDopoRifiuto r = prova::ctrlRDopoRifiuto(w->Txt(c.casella), nullptr, c.rifiutato, c.uscita);
        // Guards the next check: if the box had held the refused text from the start, finding it
        // unchanged would prove nothing about Ctrl+R.
        EXPECT_NE(r.prima, QString::fromLatin1(c.rifiutato));
        EXPECT_EQ(r.dopo, r.prima);
        w.reset();
    }
}

TEST_F(GesIndiciTest, RicercaRapidaEChiavi)
{
    apri(kIndiciDaMovimenti);
    QTest::keyClick(w->tdbgCambi(), Qt::Key_F4);
    EXPECT_TRUE(w->pctChkProd()->isVisible());
    QTest::keyClicks(w->Txt(11), QStringLiteral("e3"));
    EXPECT_EQ(w->Txt(11)->text(), QStringLiteral("E3"));   // capitals
    // Row 2 is E3, third in the list E1, E2, E3: typing in the search box moves the grid's current
    // row without filtering the list.
    EXPECT_EQ(w->tdbgCambi()->currentIndex().row(), 2);
    QTest::keyClick(w->Txt(11), Qt::Key_F2);
    EXPECT_FALSE(w->pctChkProd()->isVisible());
    // Only digits in the date fields.
    w->Txt(1)->setFocus();
    w->Txt(1)->clear();
    QTest::keyClicks(w->Txt(1), QStringLiteral("a1"));
    EXPECT_EQ(w->Txt(1)->text(), QStringLiteral("1"));
}

TEST_F(GesIndiciTest, OpenerDellaSituazione)
{
    registraGesIndici();
    // Registration must fill the hook first; the assertion ends the test before an empty hook
    // could be called.
    ASSERT_TRUE(bool(menuHooks().apriGesIndici));
    sessione().gyChiamante = kIndiciDaSituazione;
    // The opener returns after the window is closed, so the click that closes it has to be queued
    // beforehand. The timer fires once events run and looks for the window among the top-level
    // widgets, since the opener does not hand it over.
    QTimer::singleShot(0, [] {
        for (QWidget* x : QApplication::topLevelWidgets())
            if (auto* g = qobject_cast<GesIndici*>(x))
                g->Cmdc(0)->click();
    });
    menuHooks().apriGesIndici(nullptr);
    EXPECT_EQ(statoPrezzi().gdtDataRiferimento, 109574);
}

} // namespace
