// The client editors GesCli (standard) and GesCliB (network): what each
// edition offers when opened, how a client is shown, what Confirm stores,
// Delete with the deletion window's answer, the keys of the box ring and a
// refused store.
#include "Fissaggio.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

#include "clients/ui/GesCli.h"
#include "core/Sessione.h"
#include "core/ui/MenuHooks.h"
#include "platform/util/DayNumber.h"
#include "support/Attese.h"

using namespace vestra;

namespace {

// Drives one client editor window at a time against a fresh database and compares what the window
// shows with what the tables hold afterwards. The client code travels through the session: apri
// puts it in glCliCodice, builds the window for an edition, loads it and shows it, and code 0
// means no client yet. The window's mode goes from 0, waiting for a code, to 1, inserting, or 2,
// changing a stored client. Session and menu hooks are shared, so a hook set by a test has to be
// taken back.
class GesCliTest : public test::FissaggioClienti {
protected:
    void TearDown() override
    {
        // The window goes first, while the database it works on is still open; the base TearDown
        // closes it.
        w.reset();
        // The hook is global and outlives the fixture, so a deletion answer left here would reach
        // the next test.
        menuHooks().apriCkDelCli = nullptr;
        FissaggioClienti::TearDown();
    }
    void apri(EdizioneCliente ed, int codice)
    {
        // The code must be in the session before Carica, which reads the client to show from
        // there. The ASSERT below ends only this helper, not the test that called it.
        sessione().glCliCodice = codice;
        w = std::make_unique<GesCli>(ed);
        w->Carica();
        w->show();
        ASSERT_TRUE(prova::attivata(w.get()));
        QCoreApplication::processEvents();
    }
    QStringList comandi() const
    {
        QStringList c;
        // The order is the one the expected lists are written in, not the index order: 0 confirm,
        // 3 cancel, 2 delete, 4 print, 1 exit. isVisibleTo asks about the button relative to the
        // window, so the answer doesn't depend on the window itself being on screen.
        for (int i : {0, 3, 2, 4, 1})
            if (w->CmdI(i)->isVisibleTo(w.get()))
                c << w->CmdI(i)->text();
        return c;
    }
    // The cast gives null for a box that is not a line edit, and the callers use the result
    // unchecked: pass only indexes of text boxes.
    QLineEdit* casella(int i) const { return qobject_cast<QLineEdit*>(w->Txt(i)); }
    static QVariant colonna(int codice, const char* nome)
    {
        // A column name can't be bound as a parameter, so it goes into the SQL text and only the
        // code is bound. Pass literals as names.
        return db().scalar(QStringLiteral("SELECT %1 FROM Clienti WHERE CliCodice = ?").arg(QLatin1String(nome)), {codice});
    }
    static int righe(const char* tabella, int codice)
    {
        // Works for tables that have a CliCodice column; a client without rows counts 0.
        return db()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CliCodice = ?").arg(QLatin1String(tabella)), {codice})
            .toInt();
    }
    // Leaving the code box: the focus moves to box 1.
    void lasciaCodice()
    {
        // Only a box that has the focus can lose it: if box 0 is not the focused one, this call
        // doesn't trigger the handling of the code.
        w->Txt(1)->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
    }
    void premi(int campo, Qt::Key tasto)
    {
        // The box gets the focus, and the events of entering it are worked off, before the key
        // arrives. What the window notes on entry, such as the current box, is then in place when
        // the key is handled.
        w->Txt(campo)->setFocus(Qt::OtherFocusReason);
        QCoreApplication::processEvents();
        QTest::keyClick(w->Txt(campo), tasto);
        QCoreApplication::processEvents();
    }

    std::unique_ptr<GesCli> w;
};

// With no client the standard edition offers only the exit, while the network edition already
// offers confirm and cancel. With client 12 it is the other way round: the standard edition shows
// all five commands and the network edition leaves out confirm and cancel.
TEST_F(GesCliTest, WhatEachEditionOffersWhenOpened)
{
    anagrafica(12, QStringLiteral("ROSSI MARIO"));
    const QStringList tutti{QStringLiteral("&CONFERMA"), QStringLiteral("&ANNULLA"), QStringLiteral("&ELIMINA"),
                            QStringLiteral("&STAMPA"), QStringLiteral("&USCITA")};
    struct Caso {
        EdizioneCliente ed;
        int codice;
        QStringList comandi;
    } casi[] = {
        {EdizioneCliente::Standard, 0, {QStringLiteral("&USCITA")}},
        {EdizioneCliente::Rete, 0, {QStringLiteral("&CONFERMA"), QStringLiteral("&ANNULLA"), QStringLiteral("&USCITA")}},
        {EdizioneCliente::Standard, 12, tutti},
        {EdizioneCliente::Rete, 12, {QStringLiteral("&ELIMINA"), QStringLiteral("&STAMPA"), QStringLiteral("&USCITA")}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.codice);
        apri(c.ed, c.codice);
        EXPECT_EQ(comandi(), c.comandi);
        if (c.codice == 0) {
            EXPECT_TRUE(w->Txt(0)->isEnabled());
            EXPECT_EQ(casella(0)->text(), QStringLiteral("0"));
            EXPECT_EQ(QApplication::focusWidget(), w->Txt(0));
            EXPECT_FALSE(w->frmVisite()->isEnabled());
        } else {
            EXPECT_EQ(w->windowTitle(), QStringLiteral("VARIAZIONE ANAGRAFICHE"));
            EXPECT_FALSE(w->Txt(0)->isEnabled());
            EXPECT_EQ(QApplication::focusWidget(), w->Txt(1));
            EXPECT_EQ(casella(3)->text(), QStringLiteral("ROSSI MARIO"));
            EXPECT_EQ(w->myModo(), 2);
        }
        // Dropped before the next apri, which builds the new window before its assignment would
        // destroy the old one; without this two editors would exist at once.
        w.reset();
    }
}

TEST_F(GesCliTest, ShowsAgeBirthDateAndVisitPlan)
{
    // The appointment is in May 1900 and belongs to client 3, the last of the three cases, so only
    // that one has something to show in month 5.
    const double maggio = dayNumber(QDate(1900, 5, 1));
    ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO Appuntamenti (ApCliente, ApData, ApAzione, ApDelete)"
                                         " VALUES (3, ?, 'RIN', ' ')"),
                          {maggio}));
    struct Caso {
        int eta;
        const char* lista;
    } casi[] = {{0, " "}, {50, "50"}, {75, "75"}};
    int codice = 1;
    for (const Caso& c : casi) {
        // A birth day number of 0 has to leave the three date boxes empty. The visit plan is 13
        // characters long: twelve month places, all blank here, then one more holding S.
        anagrafica(codice, QStringLiteral("CLIENTE %1").arg(codice), QStringLiteral(" "),
                   {{QStringLiteral("CliEta"), c.eta}, {QStringLiteral("CliNatoIl"), 0},
                    {QStringLiteral("CliVisite"), QString(12, QLatin1Char(' ')) + QLatin1Char('S')}});
        apri(EdizioneCliente::Rete, codice);
        EXPECT_EQ(w->cmbEta()->currentText(), QString::fromLatin1(c.lista)) << c.eta;
        for (int i : {14, 15, 16})
            EXPECT_TRUE(casella(i)->text().isEmpty());
        if (codice == 3) {
            // A blank plan month with a periodic appointment shows it.
            EXPECT_TRUE(w->meseProgrammato(5));
            EXPECT_EQ(w->Txt(43)->palette().color(QPalette::Base), QColor(0, 255, 0));
            EXPECT_TRUE(w->cmdCau(5)->isVisibleTo(w.get()));
            EXPECT_EQ(w->cmdCau(5)->text(), QStringLiteral("RIN"));
            EXPECT_FALSE(w->meseProgrammato(4));
            EXPECT_FALSE(w->cmdCau(4)->isVisibleTo(w.get()));
        }
        w.reset();
        ++codice;
    }
}

// The next code is the highest plus one, not the first gap: with 5 and 12 stored the window offers
// 13. It is worked out when the code box is left, and that step also turns the mode to 1 and the
// confirm button into an insert button.
TEST_F(GesCliTest, ConfirmOfANewStandardClient)
{
    anagrafica(5, QStringLiteral("CINQUE"));
    anagrafica(12, QStringLiteral("DODICI"));
    apri(EdizioneCliente::Standard, 0);
    lasciaCodice();
    EXPECT_EQ(w->myModo(), 1);
    EXPECT_EQ(casella(0)->text(), QStringLiteral("13"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("INSERIMENTO ANAGRAFICHE"));
    EXPECT_EQ(w->CmdI(0)->text(), QStringLiteral("&INSERISCI"));
    EXPECT_EQ(comandi(), (QStringList{QStringLiteral("&INSERISCI"), QStringLiteral("&ANNULLA"), QStringLiteral("&USCITA")}));
    w->impostaTesto(3, QStringLiteral("  ROSSI  "));
    // 31 February 1970 is no real date. The save goes through without a word about it and stores 0
    // as the birth day.
    w->impostaTesto(14, QStringLiteral("31"));
    w->impostaTesto(15, QStringLiteral("2"));
    w->impostaTesto(16, QStringLiteral("1970"));
    // Month boxes start at 39, so box 38 + n is month n: these clicks switch on January and
    // December, and CliVisite becomes S, ten blanks, S and a blank.
    QTest::mouseClick(w->Txt(39), Qt::LeftButton);
    QTest::mouseClick(w->Txt(50), Qt::LeftButton);
    // Confirmed from the name box: the cleared window checks nothing; the
    // only word is the one of the save.
    w->Txt(3)->setFocus();
    QCoreApplication::processEvents();
    QTest::mouseClick(w->CmdI(0), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(msgbox_script::shownTexts(), QStringList{MessaggioClienteRegistrato(13, QStringLiteral("ROSSI"))});

    // The name is stored without its outer blanks, a category not chosen becomes ZZZZZ, and an
    // address left empty is stored as one blank.
    EXPECT_EQ(colonna(13, "CliRagsoc").toString(), QStringLiteral("ROSSI"));
    EXPECT_EQ(colonna(13, "CliCategoria").toString(), QStringLiteral("ZZZZZ"));
    EXPECT_EQ(colonna(13, "CliIndirizzo").toString(), QStringLiteral(" "));
    EXPECT_EQ(colonna(13, "CliVisite").toString(), QStringLiteral("S") + QString(10, QLatin1Char(' ')) + QStringLiteral("S "));
    EXPECT_EQ(colonna(13, "CliNatoIl").toDouble(), 0);
    // The window opened without a client waits for the next one.
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->myModo(), 0);
    EXPECT_EQ(casella(0)->text(), QStringLiteral("0"));
    EXPECT_TRUE(w->Txt(0)->isEnabled());
    EXPECT_TRUE(statoClienti().gfRicercaDaAggiornare);
}

// A typed code no client has is a new client only when the user says so:
// the question, then No gives the code box back and stores nothing, Yes
// offers the insert under that code.
TEST_F(GesCliTest, ATypedCodeNoClientHasAsksBeforeInserting)
{
    anagrafica(12, QStringLiteral("DODICI"));
    const QString domanda = QStringLiteral("CODICE  500  INESISTENTE: LO VUOI INSERIRE");
    for (EdizioneCliente ed : {EdizioneCliente::Standard, EdizioneCliente::Rete}) {
        SCOPED_TRACE(ed == EdizioneCliente::Standard ? "GesCli" : "GesCliB");
        apri(ed, 0);
        msgbox_script::clear();
        // Answers are queued before the key that raises the question, because the box is answered
        // from the script while the key is being handled.
        msgbox_script::pushAnswer(vbNo);
        // The box holds 0, so the text is selected for the typed digits to replace it rather than
        // join it.
        casella(0)->selectAll();
        QTest::keyClicks(w->Txt(0), QStringLiteral("500"));
        QTest::keyClick(w->Txt(0), Qt::Key_Tab);
        QCoreApplication::processEvents();
        ASSERT_EQ(msgbox_script::shownTexts(), QStringList{domanda});
        EXPECT_TRUE(w->Txt(0)->isEnabled());
        EXPECT_EQ(QApplication::focusWidget(), w->Txt(0));
        EXPECT_EQ(sessione().glCliCodice, 0);

        msgbox_script::clear();
        msgbox_script::pushAnswer(vbYes);
        // After the No the focus is back in the code box with 500 still in it, so a second Tab is
        // enough to raise the same question.
        QTest::keyClick(w->Txt(0), Qt::Key_Tab);
        QCoreApplication::processEvents();
        ASSERT_EQ(msgbox_script::shownTexts(), QStringList{domanda});
        EXPECT_FALSE(w->Txt(0)->isEnabled());
        EXPECT_EQ(w->CmdI(0)->text(), QStringLiteral("&INSERISCI"));
        EXPECT_EQ(sessione().glCliCodice, 500);
        w->impostaTesto(3, QStringLiteral("CINQUECENTO"));
        w->Conferma();
        EXPECT_EQ(colonna(500, "CliRagsoc").toString().trimmed(), QStringLiteral("CINQUECENTO"));
        // The row has to go, or the second edition would find client 500 stored and ask nothing.
        ASSERT_TRUE(db().exec(QStringLiteral("DELETE FROM Clienti WHERE CliCodice = 500")));
        w.reset();
    }
}

// The age stored is the list position plus 49: position 0 gives 49 and position 11 gives 60. The
// check box is stored as the letter A when ticked and as a blank otherwise.
TEST_F(GesCliTest, ConfirmOfTheNetworkEditionStoresAgeAndFlag)
{
    struct Caso {
        int eta;            // list position
        bool corvel;
        int etaScritta;
        const char* agevolazione;
    } casi[] = {{0, false, 49, " "}, {11, true, 60, "A"}};
    apri(EdizioneCliente::Rete, 0);
    int codice = 1;
    for (const Caso& c : casi) {
        // One window serves both cases, since after a save it waits for the next client. The code
        // box must take the focus again so that lasciaCodice has something to leave; the codes
        // offered are then 1 and 2.
        casella(0)->setFocus();
        lasciaCodice();
        ASSERT_EQ(casella(0)->text(), QString::number(codice));
        w->impostaTesto(3, QStringLiteral("CLIENTE"));
        w->cmbEta()->setCurrentIndex(c.eta);
        w->chkCorvel()->setChecked(c.corvel);
        w->Conferma();
        EXPECT_EQ(colonna(codice, "CliEta").toInt(), c.etaScritta);
        EXPECT_EQ(colonna(codice, "CliAgevolazione").toString(), QString::fromLatin1(c.agevolazione));
        ++codice;
    }
}

TEST_F(GesCliTest, ConfirmOfAStoredStandardClientClosesTheWindow)
{
    // The flag and the phone number are filled beforehand and not touched in the window, so the
    // checks at the end can tell a save that keeps them from one that blanks them.
    anagrafica(12, QStringLiteral("DODICI"), QStringLiteral(" "),
               {{QStringLiteral("CliAgevolazione"), QStringLiteral("A")},
                {QStringLiteral("CliTelefono"), QStringLiteral("0511234")}});
    apri(EdizioneCliente::Standard, 12);
    w->impostaTesto(5, QStringLiteral("VIA NUOVA 2"));
    w->chkChiuso()->setChecked(true);
    w->Conferma();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(sessione().gyRicalcola, 1);
    EXPECT_EQ(sessione().glCliCodice, 12);
    EXPECT_EQ(colonna(12, "CliIndirizzo").toString(), QStringLiteral("VIA NUOVA 2"));
    // The network edition's flag, which this edition does not show, stays.
    EXPECT_EQ(colonna(12, "CliAgevolazione").toString(), QStringLiteral("A"));
    EXPECT_EQ(colonna(12, "CliTelefono").toString(), QStringLiteral("0511234"));
    EXPECT_EQ(colonna(12, "CliCategoria").toString(), QStringLiteral("ZZZZZ"));
}

TEST_F(GesCliTest, ARefusedStoreKeepsTheWindowAsItWas)
{
    anagrafica(12, QStringLiteral("DODICI"));
    // The refusal comes from the database itself: the trigger aborts an UPDATE on Clienti with
    // this text. Being TEMP, it belongs to this connection and is not written to the database
    // file.
    ASSERT_TRUE(db().exec(QStringLiteral("CREATE TEMP TRIGGER guasto BEFORE UPDATE ON Clienti"
                                         " BEGIN SELECT RAISE(ABORT, 'disco pieno'); END")));
    apri(EdizioneCliente::Standard, 12);
    w->impostaTesto(3, QStringLiteral("NUOVO NOME"));
    w->Conferma();
    ASSERT_EQ(msgbox_script::shownTexts().size(), 1);
    EXPECT_TRUE(msgbox_script::shownTexts().at(0).startsWith(QStringLiteral("Errore in scrittura: operazione impossibile\n")));
    EXPECT_TRUE(msgbox_script::shownTexts().at(0).contains(QStringLiteral("disco pieno")));
    // The typed name must survive in the box, with the window still in mode 2, so that the user
    // can try again, while the table keeps the old name.
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->myModo(), 2);
    EXPECT_EQ(casella(3)->text(), QStringLiteral("NUOVO NOME"));
    EXPECT_EQ(colonna(12, "CliRagsoc").toString().trimmed(), QStringLiteral("DODICI"));
}

TEST_F(GesCliTest, DeleteFollowsTheDeletionWindowsAnswer)
{
    anagrafica(12, QStringLiteral("DODICI"));
    ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO ClientiNew (CliCodice) VALUES (12)")));
    // The client is refused first (its rows stay), then deleted.
    for (int rimasti : {2, 0}) {
        SCOPED_TRACE(rimasti);
        // Stands in for the deletion window, whose result is the number of rows still tied to the
        // client: anything above 0 stops the deletion, 0 lets it go on. The value is captured by
        // copy, so the hook stays valid after the loop variable is gone.
        menuHooks().apriCkDelCli = [rimasti](QWidget*) { return rimasti; };
        msgbox_script::clear();
        apri(EdizioneCliente::Standard, 12);
        msgbox_script::pushAnswer(vbYes);
        w->Elimina();
        const QStringList testi = msgbox_script::shownTexts();
        ASSERT_GE(testi.size(), 1);
        EXPECT_EQ(testi.at(0), QStringLiteral("CONFERMI LA CANCELLAZIONE DEL CLIENTE 12"));
        if (rimasti > 0) {
            ASSERT_EQ(testi.size(), 2);
            EXPECT_EQ(testi.at(1), QStringLiteral("Cancellazione non effettuata"));
            EXPECT_EQ(righe("Clienti", 12), 1);
            EXPECT_EQ(righe("ClientiNew", 12), 1);
            EXPECT_TRUE(w->isVisible());
        } else {
            EXPECT_EQ(righe("Clienti", 12), 0);
            // The client's row in ClientiNew must go along with the one in Clienti.
            EXPECT_EQ(righe("ClientiNew", 12), 0);
            EXPECT_FALSE(w->isVisible());
            EXPECT_EQ(sessione().gyRicalcola, 1);
        }
        w.reset();
    }
}

// The trigger blocks only ClientiNew, yet the Clienti row must survive too: whichever table is
// tried first, the deletion is all or nothing. Two boxes appear, the question and then the error,
// and the window still shows the client.
TEST_F(GesCliTest, AFailedDeletionRemovesNothing)
{
    anagrafica(12, QStringLiteral("DODICI"));
    ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO ClientiNew (CliCodice) VALUES (12)")));
    ASSERT_TRUE(db().exec(QStringLiteral("CREATE TEMP TRIGGER guasto BEFORE DELETE ON ClientiNew"
                                         " BEGIN SELECT RAISE(ABORT, 'bloccato'); END")));
    apri(EdizioneCliente::Rete, 12);
    msgbox_script::pushAnswer(vbYes);
    w->Elimina();
    EXPECT_EQ(righe("Clienti", 12), 1);
    EXPECT_EQ(righe("ClientiNew", 12), 1);
    ASSERT_EQ(msgbox_script::shownTexts().size(), 2);
    EXPECT_TRUE(msgbox_script::shownTexts().at(1).contains(QStringLiteral("bloccato")));
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->myModo(), 2);
    EXPECT_EQ(casella(3)->text(), QStringLiteral("DODICI"));
}

TEST_F(GesCliTest, TheRingOfBoxes)
{
    anagrafica(12, QStringLiteral("DODICI"));
    apri(EdizioneCliente::Standard, 12);
    // Boxes 1 and 50 are the two ends: Up from 1 wraps to 50, and Down from 50 wraps back to 1.
    premi(1, Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), w->Txt(50));
    EXPECT_EQ(w->miCampoCorrente(), 50);
    premi(50, Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), w->Txt(1));
    // The mailing frame and the map panel are closed: their boxes are
    // skipped, as are the last-visit boxes.
    premi(26, Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), w->Txt(36));
    premi(17, Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), w->Txt(26));
    // Enter in the last month box sends Tab, nothing else.
    premi(50, Qt::Key_Return);
    EXPECT_NE(QApplication::focusWidget(), w->Txt(50));
    EXPECT_NE(QApplication::focusWidget(), w->Txt(1));
    EXPECT_FALSE(w->meseProgrammato(12));
    // Enter in a month box switches the month and moves on.
    premi(45, Qt::Key_Return);
    // Box 45 is month 7, by the same 38 + n rule.
    EXPECT_TRUE(w->meseProgrammato(7));
    EXPECT_EQ(QApplication::focusWidget(), w->Txt(46));
    // Ctrl+R puts back the text the box had when entered, selected.
    w->Txt(3)->setFocus(Qt::OtherFocusReason);
    QCoreApplication::processEvents();
    // setText changes the text without moving the focus, so the text remembered on entry is still
    // DODICI when Ctrl+R asks for it.
    casella(3)->setText(QStringLiteral("ALTRO"));
    QTest::keyClick(w->Txt(3), Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(casella(3)->text(), QStringLiteral("DODICI"));
    EXPECT_EQ(casella(3)->selectedText(), QStringLiteral("DODICI"));
}

TEST_F(GesCliTest, TheMapParametersOpenTheirTable)
{
    anagrafica(12, QStringLiteral("DODICI"));
    QStringList tabelle;
    // Each of the four buttons must put its table name in the shared state before calling the
    // hook, which can read it only from there.
    menuHooks().apriAggClTab = [&tabelle](QWidget*) { tabelle << statoCore().gsNomeTabella; };
    apri(EdizioneCliente::Standard, 12);
    w->cmdMappa()->click();
    EXPECT_TRUE(w->pctMappa()->isVisible());
    for (int i = 0; i < 4; ++i)
        w->cmdParMappa(i)->click();
    EXPECT_EQ(tabelle, (QStringList{QStringLiteral("TabCliRelazioni"), QStringLiteral("TabCliRiconoscimenti"),
                                    QStringLiteral("TabCliReferenze"), QStringLiteral("TabCliAttivita")}));
    EXPECT_FALSE(w->mfSaltaAttivazione());
    // The hook holds a reference to the local list, and TearDown resets only the deletion hook, so
    // it has to be cleared here.
    menuHooks().apriAggClTab = nullptr;
}

} // namespace

// A save in a window waiting for the next client clears the form: the user
// is told the client was stored, under which code. A window opened on a
// client closes instead, and says nothing.
TEST_F(GesCliTest, ASaveThatClearsTheFormSaysTheClientWasStored)
{
    for (EdizioneCliente ed : {EdizioneCliente::Standard, EdizioneCliente::Rete}) {
        SCOPED_TRACE(ed == EdizioneCliente::Standard ? "standard" : "rete");
        apri(ed, 0);
        casella(0)->setFocus(Qt::MouseFocusReason);
        QCoreApplication::processEvents();
        lasciaCodice();
        // The code is read from the window, not fixed: the first edition's client stays in the
        // table, so the second edition is offered another one.
        const int codice = casella(0)->text().toInt();
        ASSERT_GT(codice, 0);
        casella(3)->setFocus(Qt::MouseFocusReason);
        casella(3)->selectAll();
        QTest::keyClicks(casella(3), QStringLiteral("NUOVO CLIENTE"));
        msgbox_script::clear();
        // A real mouse click needs a button that is shown and enabled. Checking it first tells an
        // unavailable button from a save that failed.
        ASSERT_TRUE(w->CmdI(0)->isVisible() && w->CmdI(0)->isEnabled());
        QTest::mouseClick(w->CmdI(0), Qt::LeftButton);
        QCoreApplication::processEvents();
        EXPECT_EQ(colonna(codice, "CliRagsoc").toString().trimmed(), QStringLiteral("NUOVO CLIENTE"));
        ASSERT_EQ(msgbox_script::shown().size(), 1u) << msgbox_script::shownTexts().join('|').toStdString();
        EXPECT_EQ(msgbox_script::shown()[0].text, MessaggioClienteRegistrato(codice, QStringLiteral("NUOVO CLIENTE")));
        EXPECT_EQ(msgbox_script::shown()[0].text,
                  QStringLiteral("CLIENTE %1 - NUOVO CLIENTE REGISTRATO").arg(codice));
        EXPECT_EQ(msgbox_script::shown()[0].buttons, vbOKOnly + vbInformation);
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(w->myModo(), 0);
        EXPECT_TRUE(casella(3)->text().trimmed().isEmpty()) << "the form clears for the next client";
        w.reset();
    }

    // The opposite case: client 12 is confirmed unchanged, and the closing window is the only sign
    // of the save.
    anagrafica(12, QStringLiteral("DODICI"));
    apri(EdizioneCliente::Standard, 12);
    msgbox_script::clear();
    QTest::mouseClick(w->CmdI(0), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(msgbox_script::shown().empty()) << msgbox_script::shownTexts().join('|').toStdString();
}
