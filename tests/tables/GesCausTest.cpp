// The causal codes editor: searches with any typed text, the code box on
// leaving, type, action and sign, the direct creation of a missing causal,
// deleting, the grid's colours, tips and sort, and the movement search's F4;
// the lists moved and back, and a confirm given straight from a box.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>

#include "core/Percorsi.h"
#include "core/StatoCore.h"
#include "core/ui/MenuHooks.h"
#include "platform/ini/Ini.h"
#include "platform/ui/Griglia.h"
#include "platform/ui/MsgBox.h"
#include "support/DbPrincipale.h"
#include "support/Liste.h"
#include "support/RigheEsatte.h"
#include "support/Tasti.h"
#include "tables/Causali.h"
#include "tables/CodiceSostituito.h"
#include "tables/ui/GesCaus.h"
#include "tables/ui/RegistraTabelle.h"

using namespace vestra;

namespace {

// Drives the causal editor as a user would, finding its widgets by object name, and checks what
// the boxes show, which messages appear and what the table holds. The window has a list with
// search boxes and an edit panel; a preset code opens the panel at once, otherwise a button does.
// Preset and picked codes travel through the shared statoCore(), and messages are recorded by a
// script that also supplies the answers. An answer must therefore be queued before the click that
// raises its question.
struct GesCausTest : test::DbPrincipale {
    // The server settings path is shared by the whole process, so the value found at the start is
    // kept and put back in TearDown.
    QString iniPrima;
    void SetUp() override
    {
        test::DbPrincipale::SetUp();
        // Messages are recorded, whatever a suite run before left.
        msgbox_script::enable();
        iniPrima = percorsi().gsFileIniServer;
        percorsi().gsFileIniServer = dir.filePath(QStringLiteral("Server.ini"));
        // Withdrawals of the codes listed here, LQT and RIS, are proposed as total liquidations.
        // Several tests below depend on these two names.
        ScriviIni(percorsi().gsFileIniServer, QStringLiteral("PARAMETRI"), QStringLiteral("Causali0"),
                  QStringLiteral("LQT,RIS"));
        // The four codes that later tests spare in their clean-ups with NOT IN. Changing one here
        // means changing those statements too.
        ASSERT_TRUE(db().exec(QStringLiteral(
            "INSERT INTO TabCausali (Codice, Descrizione, Segno, Tipo, Azione) VALUES"
            " ('VER', 'VERSAMENTO', '+', 'V', 0), ('PRE', 'PRELIEVO', '-', 'P', 10),"
            " ('DAB', 'D''A''B SPECIALE', 'N', 'X', 70), ('007', 'SETTE', '+', 'V', 1)")));
    }
    void TearDown() override
    {
        percorsi().gsFileIniServer = iniPrima;
        test::DbPrincipale::TearDown();
    }
    // The preset goes into the shared state before the window is built. Called without arguments
    // it also clears whatever an earlier window left there, so the editor starts on its list.
    std::unique_ptr<GesCaus> apri(const QString& codice = QString(), const QString& descrizione = QString())
    {
        statoCore().gsCodiceScelto = codice;
        statoCore().gsDescrizioneScelta = descrizione;
        auto w = std::make_unique<GesCaus>();
        EXPECT_TRUE(w->prepara());
        w->show();
        // Many of the editor's rules run as a box is left, and focus moves properly only in an
        // active window. The events are then processed so that showing and activation have taken
        // effect.
        QApplication::setActiveWindow(w.get());
        QCoreApplication::processEvents();
        return w;
    }
    // A wrong name or widget type gives a null pointer, and the tests use most results without
    // checking, so the names must match the form's exactly.
    template <class T = QWidget>
    static T* c(const GesCaus& w, const char* nome)
    {
        return w.findChild<T*>(QString::fromLatin1(nome));
    }
    // Read from the model row by row, so the result has the order shown in the grid.
    static QStringList codici(const GesCaus& w)
    {
        QStringList r;
        for (int i = 0; i < w.modello()->rowCount(); ++i)
            r << w.modello()->riga(i).codice;
        return r;
    }
    // Sets the text in one go after giving the box the focus. No key events are sent; tests that
    // depend on real typing use the key helpers instead.
    static void scrivi(const GesCaus& w, const char* campo, const QString& testo)
    {
        auto* e = c<QLineEdit>(w, campo);
        e->setFocus();
        e->setText(testo);
    }
    // Opens the edit panel on a new code typed in the code box.
    static void nuova(const GesCaus& w, const QString& codice)
    {
        scrivi(w, "CodTab", codice);
        c<QPushButton>(w, "cmdRt(1)")->click();
        // A failed ASSERT ends this helper alone, so the calling test continues even though the
        // panel did not open.
        ASSERT_FALSE(c(w, "pctDati")->isHidden());
    }
};

} // namespace

TEST_F(GesCausTest, SearchesByCodeAndByDescriptionWithAnyText)
{
    auto w = apri();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("GESTIONE CAUSALI"));
    EXPECT_EQ(codici(*w), (QStringList{"007", "DAB", "PRE", "VER"}));
    scrivi(*w, "CodTab", QStringLiteral("V"));
    EXPECT_EQ(codici(*w), QStringList{QStringLiteral("VER")});
    EXPECT_FALSE(c<QPushButton>(*w, "cmdRt(0)")->isHidden());
    EXPECT_EQ(w->marcatore(), 1);

    // The code is emptied first so that the description alone drives the search that follows.
    c<QLineEdit>(*w, "CodTab")->clear();
    // A hidden widget cannot take the focus, so the box is shown before text is put into it.
    c<QLineEdit>(*w, "DescTab")->show();
    scrivi(*w, "DescTab", QStringLiteral("D'A'B"));
    EXPECT_TRUE(c<QLineEdit>(*w, "CodTab")->isHidden());
    EXPECT_EQ(codici(*w), QStringList{QStringLiteral("DAB")});
    // Typed quotes are plain text: a doubled one does not stand for a single quote, so D'A'' does
    // not match D'A'B SPECIALE.
    scrivi(*w, "DescTab", QStringLiteral("D'A''"));
    EXPECT_TRUE(codici(*w).isEmpty());
    // Neither odd text may surface as a database error message.
    EXPECT_TRUE(msgbox_script::shown().empty());
}

TEST_F(GesCausTest, TheCodeBoxPadsNumbersOnLeaving)
{
    struct Caso {
        const char* testo;
        const char* dopo;
    } casi[] = {{"7", "007"}, {"12", "012"}, {"A7", "A7"}, {"1234", "1234"}};
    // One window serves all the cases, so each text replaces the padded result of the one before.
    auto w = apri();
    for (const Caso& k : casi) {
        scrivi(*w, "CodTab", QString::fromLatin1(k.testo));
        // The padding happens as the box loses the focus; the grid is just somewhere else to go.
        c(*w, "TDBGrid1")->setFocus();
        EXPECT_EQ(c<QLineEdit>(*w, "CodTab")->text(), QString::fromLatin1(k.dopo)) << k.testo;
    }
    // Left blank, the description box takes over.
    scrivi(*w, "CodTab", QString());
    c(*w, "TDBGrid1")->setFocus();
    EXPECT_TRUE(c<QLineEdit>(*w, "CodTab")->isHidden());
    EXPECT_FALSE(c<QLineEdit>(*w, "DescTab")->isHidden());
}

TEST_F(GesCausTest, TypeActionAndSign)
{
    auto w = apri();
    nuova(*w, QStringLiteral("NUO"));
    auto* tipo = c<QComboBox>(*w, "cmbCaus");
    auto* azione = c<QComboBox>(*w, "cmbAzione");
    auto* segno = c<QLineEdit>(*w, "Txt(2)");
    // A new causal starts with one blank as its sign, not with an empty box.
    EXPECT_EQ(segno->text(), QStringLiteral(" "));
    // Picking this type fills in both the sign N and the action at once. The action label is
    // compared letter by letter, as the list spells it.
    tipo->setCurrentIndex(tipo->findText(QStringLiteral("R=REINVESTIMENTO")));
    EXPECT_EQ(segno->text(), QStringLiteral("N"));
    EXPECT_EQ(azione->currentText(), QStringLiteral("Reinverstimento"));

    // The sign is emptied so that a proposal, if one were made, would be seen.
    segno->clear();
    tipo->setCurrentIndex(tipo->findText(QStringLiteral("V=VERSAMENTO")));
    EXPECT_EQ(segno->text(), QString());   // several actions: no proposal yet
    // With the action chosen the sign can be proposed, and a deposit gives a plus.
    azione->setCurrentIndex(2);
    EXPECT_EQ(segno->text(), QStringLiteral("+"));
    tipo->setCurrentIndex(tipo->findText(QStringLiteral("T=TRASFERIMENTO")));
    azione->setCurrentIndex(2);
    EXPECT_EQ(segno->text(), QStringLiteral("-"));
    // The item's data holds the action number that is stored, while its text is the label shown.
    EXPECT_EQ(azione->currentData().toInt(), 22);
}

// RIS is in the Causali0 list and gets the total liquidation with its minus sign. PRZ is not, so
// it gets the partial one and its sign stays the initial blank.
TEST_F(GesCausTest, AWithdrawalOfACodeInCausali0IsProposedAsTotal)
{
    struct Caso {
        const char* codice;
        const char* azione;
        const char* segno;
    } casi[] = {{"RIS", "Liquidazione Totale", "-"}, {"PRZ", "Liquidazione Parziale", " "}};
    for (const Caso& k : casi) {
        auto w = apri();
        nuova(*w, QString::fromLatin1(k.codice));
        auto* tipo = c<QComboBox>(*w, "cmbCaus");
        // The list must hold the focus before its value changes, because the proposal under test
        // is made when the list is left.
        tipo->setFocus();
        tipo->setCurrentIndex(tipo->findText(QStringLiteral("P=PRELIEVO")));
        // Moving on to the action list is what leaves the type list.
        c(*w, "cmbAzione")->setFocus();
        EXPECT_EQ(c<QComboBox>(*w, "cmbAzione")->currentText(), QString::fromLatin1(k.azione)) << k.codice;
        EXPECT_EQ(c<QLineEdit>(*w, "Txt(2)")->text(), QString::fromLatin1(k.segno)) << k.codice;
    }
}

TEST_F(GesCausTest, AWrongSignIsRefusedOnLeavingAndOnSaving)
{
    auto w = apri();
    nuova(*w, QStringLiteral("NUO"));
    auto* tipo = c<QComboBox>(*w, "cmbCaus");
    // A type is chosen so that the sign is what the save below has to object to.
    tipo->setCurrentIndex(0);
    scrivi(*w, "Txt(2)", QStringLiteral("X"));
    c(*w, "Cod2")->setFocus();
    // Waits for both the message and the return of the focus, which need not have happened by the
    // time setFocus returns.
    prova::finche([&w] { return !msgbox_script::shown().empty() && c(*w, "Txt(2)")->hasFocus(); });
    ASSERT_EQ(msgbox_script::shown().size(), 1u);
    EXPECT_EQ(msgbox_script::shown().front().text, QStringLiteral("SEGNO ERRATO O ESISTENTE"));
    EXPECT_EQ(msgbox_script::shown().front().title,
              QCoreApplication::applicationName().toUpper() + QStringLiteral(" -ERRORE N. 2"));
    EXPECT_EQ(msgbox_script::shown().front().buttons, vbOKOnly + vbCritical);
    // The user is put back in the box that holds the wrong sign.
    EXPECT_TRUE(c(*w, "Txt(2)")->hasFocus());

    msgbox_script::clear();
    // click() presses the button without moving the focus, so the sign box is not left and this
    // refusal comes from the save itself.
    c<QPushButton>(*w, "CmdT(0)")->click();
    EXPECT_EQ(msgbox_script::shownTexts(), QStringList{QStringLiteral("SEGNO ERRATO O ESISTENTE")});
    EXPECT_FALSE(LeggiCausale(QStringLiteral("NUO")).has_value());
    // After a refusal the panel stays open for correction.
    EXPECT_FALSE(c(*w, "pctDati")->isHidden());
}

TEST_F(GesCausTest, ACausalWithoutTypeIsNotSaved)
{
    auto w = apri();
    nuova(*w, QStringLiteral("NUO"));
    c<QLineEdit>(*w, "Txt(1)")->setText(QStringLiteral("NUOVA"));
    c<QPushButton>(*w, "CmdT(0)")->click();
    EXPECT_EQ(msgbox_script::shownTexts(), QStringList{QStringLiteral("INDICARE TIPO E AZIONE DELLA CAUSALE")});
    EXPECT_FALSE(LeggiCausale(QStringLiteral("NUO")).has_value());
    EXPECT_FALSE(c(*w, "pctDati")->isHidden());
    // The refusal must not cost the user what was already typed.
    EXPECT_EQ(c<QLineEdit>(*w, "Txt(1)")->text(), QStringLiteral("NUOVA"));
}

TEST_F(GesCausTest, TheMissingLiquidationCausalIsCreatedDirectly)
{
    // Registering the tables module sets the hook through which other parts of the program open
    // this editor.
    registraTabelle(nullptr, nullptr);
    ASSERT_TRUE(menuHooks().apriGesCaus);
    // The hook opens a modal dialog and returns when it closes, so the steps on the dialog are
    // queued beforehand and run inside its event loop.
    QTimer::singleShot(0, [] {
        auto* w = qobject_cast<GesCaus*>(QApplication::activeModalWidget());
        ASSERT_NE(w, nullptr);
        EXPECT_FALSE(w->findChild<QWidget*>(QStringLiteral("pctDati"))->isHidden());
        // The delete button is hidden because this causal is not stored yet.
        EXPECT_TRUE(w->findChild<QWidget*>(QStringLiteral("CmdT(2)"))->isHidden());
        EXPECT_EQ(w->findChild<QLineEdit*>(QStringLiteral("Cod2"))->text(), QStringLiteral("LQT"));
        // The code and the sign in the boxes are the ones passed to the hook.
        EXPECT_EQ(w->findChild<QLineEdit*>(QStringLiteral("Txt(2)"))->text(), QStringLiteral("-"));
        auto* tipo = w->findChild<QComboBox*>(QStringLiteral("cmbCaus"));
        // The type comes first, since it decides what the action list offers.
        tipo->setCurrentIndex(tipo->findText(QStringLiteral("P=PRELIEVO")));
        auto* azione = w->findChild<QComboBox*>(QStringLiteral("cmbAzione"));
        azione->setCurrentIndex(azione->findText(QStringLiteral("Liquidazione Totale")));
        // The confirm closes the dialog, and that lets the call below return with the code.
        w->findChild<QPushButton*>(QStringLiteral("CmdT(0)"))->click();
    });
    const QString codice = menuHooks().apriGesCaus(nullptr, QStringLiteral("LQT"), QStringLiteral("LIQUIDAZIONE TOTALE"),
                                                   QStringLiteral("-"));
    EXPECT_EQ(codice, QStringLiteral("LQT"));
    const auto lqt = LeggiCausale(QStringLiteral("LQT"));
    ASSERT_TRUE(lqt.has_value());
    EXPECT_EQ(lqt->descrizione, QStringLiteral("LIQUIDAZIONE TOTALE"));
    EXPECT_EQ(lqt->segno, QStringLiteral("-"));
    EXPECT_EQ(lqt->tipo, QStringLiteral("P"));
    // 11 is the action number behind the label Liquidazione Totale.
    EXPECT_EQ(lqt->azione, 11);

    // "&USCITA" creates nothing and returns nothing.
    QTimer::singleShot(0, [] {
        auto* w = QApplication::activeModalWidget();
        ASSERT_NE(w, nullptr);
        w->findChild<QPushButton*>(QStringLiteral("CmdT(1)"))->click();
    });
    // An empty result is how the caller learns that the user left without creating anything.
    EXPECT_EQ(menuHooks().apriGesCaus(nullptr, QStringLiteral("LQX"), QStringLiteral("ALTRA"), QStringLiteral("-")),
              QString());
    EXPECT_FALSE(LeggiCausale(QStringLiteral("LQX")).has_value());
}

TEST_F(GesCausTest, ACausalUsedByAMovementIsKept)
{
    ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO Movimenti (MovCodice, MovMandato, MovCausale, MovData)"
                                         " VALUES (1, 'M1', 'VER', 45000)")));
    auto w = apri();
    scrivi(*w, "CodTab", QStringLiteral("VER"));
    c<QPushButton>(*w, "cmdRt(1)")->click();   // "&GESTISCI"
    EXPECT_EQ(c<QLineEdit>(*w, "Txt(1)")->text(), QStringLiteral("VERSAMENTO"));
    EXPECT_EQ(c<QComboBox>(*w, "cmbCaus")->currentText(), QStringLiteral("V=VERSAMENTO"));
    ASSERT_FALSE(c(*w, "CmdT(2)")->isHidden());
    // No answer is queued, because a causal in use is refused outright and no question comes
    // first.
    c<QPushButton>(*w, "CmdT(2)")->click();
    EXPECT_EQ(msgbox_script::shownTexts(),
              QStringList{QStringLiteral("NON CANCELLO VER: CAUSALE USATA NEI MOVIMENTI")});
    EXPECT_FALSE(c(*w, "pctDati")->isHidden());
    EXPECT_TRUE(LeggiCausale(QStringLiteral("VER")).has_value());
    // Leaving the panel brings the list back, where the next code can be typed.
    c<QPushButton>(*w, "CmdT(1)")->click();
    EXPECT_FALSE(c(*w, "pctElenco")->isHidden());

    msgbox_script::clear();
    // The answer waits in the script until the delete of PRE asks its question.
    msgbox_script::pushAnswer(vbYes);
    scrivi(*w, "CodTab", QStringLiteral("PRE"));
    c<QPushButton>(*w, "cmdRt(1)")->click();
    c<QPushButton>(*w, "CmdT(2)")->click();
    EXPECT_EQ(msgbox_script::shownTexts(), QStringList{QStringLiteral("Elimino il codice PRE ?")});
    EXPECT_FALSE(LeggiCausale(QStringLiteral("PRE")).has_value());
    // A delete that goes through returns to the list, unlike the refused one above, which stayed
    // on the panel.
    EXPECT_FALSE(c(*w, "pctElenco")->isHidden());
}

TEST_F(GesCausTest, GridColoursTipsAndHeadingSort)
{
    auto w = apri();
    const ModelloCausali* m = w->modello();
    ASSERT_EQ(codici(*w), (QStringList{"007", "DAB", "PRE", "VER"}));
    // In code order row 0 is 007 and row 1 is DAB, and their codes are drawn in different colours.
    EXPECT_EQ(m->data(m->index(0, CauCodice), Qt::ForegroundRole).value<QColor>(), QColor(0, 0, 0xAA));
    EXPECT_EQ(m->data(m->index(1, CauCodice), Qt::ForegroundRole).value<QColor>(), QColor(0xAA, 0, 0));
    // Row 2 is PRE with action 10. The tip gives the meaning of the number, and the code column of
    // the same row has none.
    EXPECT_TRUE(m->data(m->index(2, CauAzione), Qt::ToolTipRole).toString().contains(QStringLiteral("Liquidazione Parziale")));
    EXPECT_FALSE(m->data(m->index(2, CauCodice), Qt::ToolTipRole).isValid());
    EXPECT_EQ(m->headerData(CauAzione, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Az"));

    auto* griglia = c<Griglia>(*w, "TDBGrid1");
    // The right button sorts in descending order: N, then minus, then plus. 007 and VER both have
    // a plus and stay in code order.
    Q_EMIT griglia->intestazioneCliccata(CauSegno, Qt::RightButton);
    EXPECT_EQ(codici(*w), (QStringList{"DAB", "PRE", "007", "VER"}));
    // The left button sorts in ascending order. By chance the descriptions give the same sequence
    // as the signs did, so the descending sort after it is what shows that the column has changed.
    Q_EMIT griglia->intestazioneCliccata(CauDescrizione, Qt::LeftButton);
    EXPECT_EQ(codici(*w), (QStringList{"DAB", "PRE", "007", "VER"}));
    Q_EMIT griglia->intestazioneCliccata(CauDescrizione, Qt::RightButton);
    EXPECT_EQ(codici(*w), (QStringList{"VER", "007", "PRE", "DAB"}));
}

TEST_F(GesCausTest, ADoubleClickPicksTheRow)
{
    auto w = apri();
    auto* griglia = c<Griglia>(*w, "TDBGrid1");
    // Row 2 of the list in code order is PRE.
    griglia->setCurrentIndex(w->modello()->index(2, 0));
    Q_EMIT griglia->doubleClicked(griglia->currentIndex());
    // The dialog closes as accepted, and the choice is handed to the caller through the shared
    // state.
    EXPECT_EQ(w->result(), QDialog::Accepted);
    EXPECT_EQ(statoCore().gsCodiceScelto, QStringLiteral("PRE"));
    EXPECT_EQ(statoCore().gsDescrizioneScelta, QStringLiteral("PRELIEVO"));

    // A preset code opens the edit panel on that causal.
    auto g = apri(QStringLiteral("PRE"));
    EXPECT_FALSE(c(*g, "pctDati")->isHidden());
    EXPECT_EQ(c<QLineEdit>(*g, "Cod2")->text(), QStringLiteral("PRE"));
    EXPECT_EQ(c<QLineEdit>(*g, "Txt(1)")->text(), QStringLiteral("PRELIEVO"));
    // The preset is used up on opening. Left in place, it could be taken for a code picked by the
    // user.
    EXPECT_TRUE(statoCore().gsCodiceScelto.isEmpty());
}

// A stored causal shows its own sign and action, whatever its type's list
// would propose (a withdrawal of a code in "Causali0" included), and a
// confirm after every box was entered and left changes nothing stored; a
// description longer than the box is shown whole.
TEST_F(GesCausTest, AStoredCausalKeepsItsOwnSignAndActionThroughAnUnchangedConfirm)
{
    // 9 + 246 characters make the 255 expected below.
    const QString lunga = QStringLiteral("RISCATTO ") + QString(246, QLatin1Char('R'));
    // Three rows that their type's proposals would alter: RIS is a partial withdrawal although its
    // code is in Causali0, REI has a plus and action 0 where its type proposes N, and NUA has no
    // action at all.
    ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO TabCausali (Codice, Descrizione, Segno, Tipo, Azione) VALUES"
                                         " ('RIS', ?, '-', 'P', 10), ('REI', NULL, '+', 'R', 0),"
                                         " ('NUA', 'SENZA AZIONE', 'N', 'Y', NULL)"),
                          {lunga}));
    struct Caso {
        const char* codice;
        const char* segno;
        const char* azione;
        int lunghezza;
    } casi[] = {{"RIS", "-", "Liquidazione Parziale", 255},
                {"REI", "+", "Versamento Iniziale", 0},
                {"NUA", "N", "", 12}};
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.codice);
        const QString codice = QString::fromLatin1(k.codice);
        // The row is taken before the window opens, so any later difference comes from the editor.
        const QStringList prima = prova::righeEsatte(QStringLiteral("TabCausali"), QStringLiteral("Codice = ?"), {codice});
        auto w = apri(codice);
        EXPECT_EQ(c<QLineEdit>(*w, "Txt(2)")->text(), QString::fromLatin1(k.segno));
        EXPECT_EQ(c<QComboBox>(*w, "cmbAzione")->currentText(), QString::fromLatin1(k.azione));
        EXPECT_EQ(c<QLineEdit>(*w, "Txt(1)")->text().size(), k.lunghezza);
        c(*w, "Txt(1)")->setFocus();
        // Three Tabs lead from the description to the action list, entering and leaving the boxes
        // between them, which is when proposals could overwrite stored values.
        prova::tasti(QStringLiteral("\t\t\t"));
        EXPECT_EQ(QApplication::focusWidget(), c(*w, "cmbAzione"));
        // Going back leaves the action list too, so its own leave rule has run before the confirm.
        c(*w, "Txt(1)")->setFocus();
        EXPECT_EQ(c<QComboBox>(*w, "cmbAzione")->currentText(), QString::fromLatin1(k.azione));
        // A mouse click takes the focus along, as a user's click does.
        QTest::mouseClick(c<QPushButton>(*w, "CmdT(0)"), Qt::LeftButton);
        EXPECT_TRUE(msgbox_script::shownTexts().isEmpty()) << msgbox_script::shownTexts().join('|').toStdString();
        EXPECT_TRUE(c(*w, "pctDati")->isHidden());
        EXPECT_EQ(prova::righeEsatte(QStringLiteral("TabCausali"), QStringLiteral("Codice = ?"), {codice}), prima);
    }
}

// The description edited of a stored one longer than the box is stored as
// the box shows it, not cut to the box's own width.
TEST_F(GesCausTest, ALongStoredDescriptionEditedIsStoredAsShown)
{
    // Sixty characters are more than the 40 to which the engine cuts an overlong description in
    // its own tests.
    const QString lunga = QString(60, QLatin1Char('L'));
    ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO TabCausali (Codice, Descrizione, Segno, Tipo, Azione)"
                                         " VALUES ('LUN', ?, '-', 'P', 10)"),
                          {lunga}));
    auto w = apri(QStringLiteral("LUN"));
    auto* descrizione = c<QLineEdit>(*w, "Txt(1)");
    ASSERT_EQ(descrizione->text(), lunga);
    descrizione->setFocus();
    // Puts the cursor at the end with nothing selected, so that Backspace removes exactly one
    // letter.
    descrizione->end(false);
    // A real key press makes this an edit by the user, which setText would not.
    QTest::keyClick(descrizione, Qt::Key_Backspace);
    QTest::mouseClick(c<QPushButton>(*w, "CmdT(0)"), Qt::LeftButton);
    // One letter less than the 60 stored: the edit was kept and nothing else was cut away.
    EXPECT_EQ(LeggiCausale(QStringLiteral("LUN"))->descrizione, QString(59, QLatin1Char('L')));
}

// The edit panel's code typed over, key by key, then "&CONFERMA" clicked:
// another stored causal, which movements count by, is written over only
// after the question (Yes/No, No the default); No writes nothing and leaves
// the panel with what was typed. A new code adds its causal, the code opened
// saves its own, both without a word.
TEST_F(GesCausTest, ACodeTypedOverWithAnotherStoredOneAsksFirst)
{
    // Each row becomes one line of text, code first, so that a whole table can be compared at once
    // and a difference is easy to read.
    const auto tabella = [] {
        QStringList r;
        auto q = db().query(QStringLiteral("SELECT Codice, Descrizione, Segno, Tipo, Azione FROM TabCausali"
                                           " ORDER BY Codice"));
        while (q.next())
            r << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                             q.value(3).toString(), q.value(4).toString()}
                     .join(QLatin1Char(' '));
        return r;
    };
    const QStringList prima = tabella();
    ASSERT_EQ(prima, (QStringList{"007 SETTE + V 1", "DAB D'A'B SPECIALE N X 70", "PRE PRELIEVO - P 10",
                                  "VER VERSAMENTO + V 0"}));
    // Builds the expected table: drops the line of the given code, if there is one, and adds the
    // new line in order. With a code not yet stored, such as NUO, nothing is dropped and the table
    // grows by one.
    const auto con = [&prima](const QString& da, const QString& riga) {
        QStringList r = prima;
        // The blank after the code keeps a longer code that begins the same way from being dropped
        // as well.
        r.removeIf([&da](const QString& s) { return s.startsWith(da + QLatin1Char(' ')); });
        r << riga;
        r.sort();
        return r;
    };
    // A short number is the causal it pads to, as the movement editors pad
    // it: in the search box before "&INSERISCI", in the code box before the
    // confirm, whether the box was left or the confirm given from it.
    enum Via { Clic, AltC };
    struct Caso {
        const char* nome;
        const char* aperto;     // typed in the search box, then "&INSERISCI" or "&GESTISCI"
        const char* inCodice;   // what the code box then shows
        const char* digitato;   // typed over it in Cod2
        const char* chiesto;    // what the code box shows at the confirm, and the question asks
        const char* segno;      // typed in the sign box (nullptr: left alone)
        bool codiceUltimo;      // Cod2 typed last: the confirm is given from it
        Via via;
        int risposta;           // 0: nothing asked
        QStringList righe;      // the table afterwards
    };
    // The sign, type and action come from the causal that was opened. VER typed over with PRE and
    // answered Yes leaves "PRE NUOVA + V 0" while VER stays as it was. A question is expected when
    // the code at the confirm belongs to a stored row other than the one opened, so 007 opened and
    // typed again as 7 asks nothing.
    const Caso casi[] = {
        {"another stored code, No", "VER", "VER", "PRE", "PRE", nullptr, false, Clic, vbNo, prima},
        {"another stored code, Yes", "VER", "VER", "PRE", "PRE", nullptr, false, Clic, vbYes,
         con("PRE", "PRE NUOVA + V 0")},
        {"a stored code over a new one, No", "NUO", "NUO", "PRE", "PRE", "+", false, Clic, vbNo, prima},
        {"a new code", "VER", "VER", "NUO", "NUO", nullptr, false, Clic, 0, con("NUO", "NUO NUOVA + V 0")},
        {"the code opened", "VER", "VER", "VER", "VER", nullptr, false, Clic, 0, con("VER", "VER NUOVA + V 0")},
        {"a short stored number left, No", "VER", "VER", "7", "007", nullptr, false, Clic, vbNo, prima},
        {"a short stored number in hand, No", "VER", "VER", "7", "007", nullptr, true, Clic, vbNo, prima},
        {"a short stored number in hand by Alt+C, No", "VER", "VER", "7", "007", nullptr, true, AltC, vbNo, prima},
        {"a short stored number in hand, Yes", "VER", "VER", "7", "007", nullptr, true, Clic, vbYes,
         con("007", "007 NUOVA + V 0")},
        {"a short new number in hand", "VER", "VER", "5", "005", nullptr, true, Clic, 0,
         con("005", "005 NUOVA + V 0")},
        {"a short new number in hand by Alt+C", "VER", "VER", "5", "005", nullptr, true, AltC, 0,
         con("005", "005 NUOVA + V 0")},
        {"a short stored number inserted", "7", "007", "007", "007", nullptr, false, Clic, 0,
         con("007", "007 NUOVA + V 1")},
        {"a short stored number inserted and typed again", "7", "007", "7", "007", nullptr, true, AltC, 0,
         con("007", "007 NUOVA + V 1")},
    };
    // A click into the box, what it holds typed over key by key.
    const auto digita = [](QLineEdit* box, const QString& testo) {
        ASSERT_TRUE(prova::raggiungibile(box));
        QTest::mouseClick(box, Qt::LeftButton);
        prova::calma();   // the box's entry has run before the first key
        box->selectAll();
        // The old text goes by a key press, so the box sees the same events as when a user clears
        // it.
        QTest::keyClick(box, Qt::Key_Delete);
        prova::tastiIn(box, testo);
    };
    const auto clic = [](QWidget* b) {
        // Checks first that a click would reach the button; one that missed it would look like a
        // rule of the editor failing.
        ASSERT_TRUE(prova::raggiungibile(b));
        QTest::mouseClick(b, Qt::LeftButton);
        QCoreApplication::processEvents();
    };
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.nome);
        msgbox_script::clear();
        // The cases share one table, so added codes are removed and the three rows that a case may
        // have changed are set back. DAB is left alone, as no case writes it.
        ASSERT_TRUE(db().exec(QStringLiteral("DELETE FROM TabCausali WHERE Codice NOT IN ('VER', 'PRE', 'DAB',"
                                             " '007')")));
        ASSERT_TRUE(db().exec(QStringLiteral("UPDATE TabCausali SET Descrizione = 'VERSAMENTO', Segno = '+',"
                                             " Tipo = 'V', Azione = 0 WHERE Codice = 'VER'")));
        ASSERT_TRUE(db().exec(QStringLiteral("UPDATE TabCausali SET Descrizione = 'PRELIEVO', Segno = '-',"
                                             " Tipo = 'P', Azione = 10 WHERE Codice = 'PRE'")));
        ASSERT_TRUE(db().exec(QStringLiteral("UPDATE TabCausali SET Descrizione = 'SETTE', Segno = '+',"
                                             " Tipo = 'V', Azione = 1 WHERE Codice = '007'")));
        // Proves that the reset worked before the case relies on it.
        ASSERT_EQ(tabella(), prima);
        auto w = apri();
        ASSERT_NO_FATAL_FAILURE(digita(c<QLineEdit>(*w, "CodTab"), QString::fromLatin1(k.aperto)));
        ASSERT_NO_FATAL_FAILURE(clic(c<QPushButton>(*w, "cmdRt(1)")));
        ASSERT_FALSE(c(*w, "pctDati")->isHidden());
        auto* codice = c<QLineEdit>(*w, "Cod2");
        // A 7 typed in the search box has already become 007 by the time the panel shows it.
        ASSERT_EQ(codice->text(), QString::fromLatin1(k.inCodice));
        if (k.segno) {
            // A new causal: its sign first, as leaving the description asks.
            ASSERT_TRUE(c(*w, "Txt(1)")->hasFocus());
            prova::tasto(c<QLineEdit>(*w, "Txt(1)"), Qt::Key_Return);
            ASSERT_NO_FATAL_FAILURE(digita(c<QLineEdit>(*w, "Txt(2)"), QString::fromLatin1(k.segno)));
        }
        if (!k.codiceUltimo) {
            ASSERT_NO_FATAL_FAILURE(digita(codice, QString::fromLatin1(k.digitato)));
        }
        // Typing here also takes the focus out of the code box if the code was typed just before,
        // and so triggers the padding checked next.
        ASSERT_NO_FATAL_FAILURE(digita(c<QLineEdit>(*w, "Txt(1)"), QStringLiteral("NUOVA")));
        // The code box left shows the code the confirm reads.
        if (!k.codiceUltimo) {
            EXPECT_EQ(codice->text(), QString::fromLatin1(k.chiesto));
        }
        if (k.codiceUltimo) {
            // Typed last, the code box still holds the raw 7 as the confirm is given, so the
            // padding must happen on the way to the save.
            ASSERT_NO_FATAL_FAILURE(digita(codice, QString::fromLatin1(k.digitato)));
            ASSERT_TRUE(codice->hasFocus());
        }
        // Leaving the code box does not raise the question; that has to wait for the confirm.
        ASSERT_TRUE(msgbox_script::shown().empty()) << msgbox_script::shownTexts().join('|').toStdString();
        auto* conferma = c<QPushButton>(*w, "CmdT(0)");
        // The shared check queues the answer, runs the confirm, and then compares the question,
        // the table and the state of the panel.
        test::confermaCodiceDigitato(
            QString::fromLatin1(k.chiesto), k.risposta,
            [&] {
                if (k.via == AltC) {
                    ASSERT_TRUE(prova::raggiungibile(conferma));
                    // The key goes to whichever box has the focus, so this confirm starts there
                    // and not from a click on the button.
                    prova::altC(QApplication::focusWidget(), conferma);
                } else {
                    clic(conferma);
                }
            },
            [&] { EXPECT_EQ(tabella(), k.righe); }, c(*w, "pctDati"), codice, c<QLineEdit>(*w, "Txt(1)"));
    }
}

namespace {

// What the edit panel shows of a causal: sign, type letter, action.
struct Mostrata {
    QString segno;
    QString tipo;
    // Starts at -1 for no action, because 0 is a real action and could not be told from a missing
    // one.
    int azione = -1;
    // Comparing all three values at once lets a test check the panel with a single line.
    bool operator==(const Mostrata&) const = default;
};

// The test framework finds this function by its name and uses it to print readable values when a
// comparison fails.
void PrintTo(const Mostrata& m, std::ostream* os)
{
    *os << '\'' << m.segno.toStdString() << "' " << m.tipo.toStdString() << ' ' << m.azione;
}

Mostrata mostrata(const GesCaus& w)
{
    auto* tipo = w.findChild<QComboBox*>(QStringLiteral("cmbCaus"));
    // With nothing selected the data would convert to 0, which is a real action, so the index is
    // looked at below before the number is read.
    auto* azione = w.findChild<QComboBox*>(QStringLiteral("cmbAzione"));
    return {w.findChild<QLineEdit*>(QStringLiteral("Txt(2)"))->text(), tipo->currentText().left(1),
            azione->currentIndex() >= 0 ? azione->currentData().toInt() : -1};
}

// Puts the stored row in the same form as the boxes, so the two compare directly. A code that is
// not stored gives the empty value with action -1.
Mostrata memorizzata(const QString& codice)
{
    const std::optional<Causale> c = LeggiCausale(codice);
    return c ? Mostrata{c->segno, c->tipo, c->azione} : Mostrata{};
}

// The confirm given straight from the box in hand, by a click on
// "CONFERMA" or by Alt+C, until the edit panel closes (three at most); what
// the boxes showed at each.
QList<Mostrata> confermaDallaCasella(GesCaus& w, bool conAltC)
{
    auto* pulsante = w.findChild<QPushButton*>(QStringLiteral("CmdT(0)"));
    auto* pannello = w.findChild<QWidget*>(QStringLiteral("pctDati"));
    QList<Mostrata> viste;
    // The limit of three keeps a panel that refuses to close from hanging the test.
    for (int n = 0; n < 3 && !pannello->isHidden(); ++n) {
        // Noted before the confirm, so the last entry is what the boxes showed at the confirm that
        // closed the panel.
        viste << mostrata(w);
        // If the button cannot be reached the loop ends, and the check after it reports the panel
        // as still open.
        if (!prova::raggiungibile(pulsante))
            break;
        if (conAltC)
            prova::altC(QApplication::focusWidget(), pulsante);
        else
            QTest::mouseClick(pulsante, Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    EXPECT_TRUE(pannello->isHidden()) << msgbox_script::shownTexts().join('|').toStdString();
    return viste;
}

} // namespace

// The type or the action list moved one row and back, by the wheel, by the
// keys or by clicks in it, shows the stored sign and action again, and a
// confirm given from the list changes nothing stored.
TEST_F(GesCausTest, AListMovedAndBackKeepsTheStoredSignAndAction)
{
    // The rows are chosen to differ from what is proposed: LQT has action 10, though its code in
    // Causali0 suggests 11, and REI has a plus where its type suggests N.
    ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO TabCausali (Codice, Descrizione, Segno, Tipo, Azione) VALUES"
                                         " ('REI', 'REINVESTIMENTO', '+', 'R', 0), ('SWI', 'SWITCH', '-', 'T', 22),"
                                         " ('LQT', 'LIQUIDAZIONE', '-', 'P', 10)")));
    for (const char* codice : {"REI", "SWI", "LQT", "VER", "DAB"}) {
        for (const char* nomeLista : {"cmbCaus", "cmbAzione"}) {
            for (const prova::ModoLista& via : prova::kModiLista) {
                for (const bool conAltC : {false, true}) {
                    SCOPED_TRACE(std::string(codice) + " " + nomeLista + " by " + via.nome
                                 + (conAltC ? ", Alt+C" : ", click"));
                    const QString cod = QString::fromLatin1(codice);
                    const QStringList prima =
                        prova::righeEsatte(QStringLiteral("TabCausali"), QStringLiteral("Codice = ?"), {cod});
                    // The stored values serve twice, for the panel as it opens and for the panel
                    // after the list has moved and come back.
                    const Mostrata stored = memorizzata(cod);
                    auto w = apri(cod);
                    ASSERT_EQ(mostrata(*w), stored);
                    auto* lista = c<QComboBox>(*w, nomeLista);
                    // A list with a single entry has nowhere to move, so that combination is
                    // skipped.
                    if (lista->count() < 2)
                        continue;
                    prova::viaERitorno(lista, via.via);
                    // The focus must still be in the list, or the confirm below would not be the
                    // one given straight from it.
                    ASSERT_EQ(QApplication::focusWidget(), lista);
                    EXPECT_EQ(mostrata(*w), stored);
                    confermaDallaCasella(*w, conAltC);
                    EXPECT_TRUE(msgbox_script::shownTexts().isEmpty())
                        << msgbox_script::shownTexts().join('|').toStdString();
                    // The whole row is compared, not just the sign and the action that the panel
                    // shows.
                    EXPECT_EQ(prova::righeEsatte(QStringLiteral("TabCausali"), QStringLiteral("Codice = ?"), {cod}),
                              prima);
                }
            }
        }
    }
}

// Each box changed and the confirm given straight from it, by a click or
// Alt+C: what its leave proposes (the total liquidation of a code in
// "Causali0" and its sign) is shown by a first confirm, and the row stored
// is what the boxes showed at the confirm that stored it.
TEST_F(GesCausTest, AConfirmStraightFromAChangedBoxStoresWhatTheBoxesShow)
{
    // LQT starts as a deposit, so changing it to a withdrawal makes the Causali0 rule apply.
    ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO TabCausali (Codice, Descrizione, Segno, Tipo, Azione) VALUES"
                                         " ('LQT', 'LIQUIDAZIONE', '+', 'V', 0)")));
    struct Caso {
        const char* nome;
        const char* codice;
        std::function<void(GesCaus&)> cambia;
        Mostrata attesa;   // stored at last
        int conferme;      // confirms given to store it
    };
    // Makes the step that changes the type. It holds just the pointer to the label, which is
    // enough because the labels are string literals and outlive it.
    const auto tipo = [](const char* etichetta) {
        return [etichetta](GesCaus& w) {
            auto* l = w.findChild<QComboBox*>(QStringLiteral("cmbCaus"));
            // The keys leave the focus in the list, so the confirm finds a changed box that has
            // not been left yet.
            prova::portaA(l, l->findText(QString::fromLatin1(etichetta)), prova::ViaLista::Tasti);
        };
    };
    // LQT needs two confirms: the first leaves the type list, which proposes action 11 and a
    // minus, and the second stores them. VER needs one: its withdrawal has action 10, and the plus
    // it already has is kept.
    const Caso casi[] = {
        {"type to a withdrawal of a code in Causali0", "LQT", tipo("P=PRELIEVO"), {"-", "P", 11}, 2},
        {"type to a withdrawal", "VER", tipo("P=PRELIEVO"), {"+", "P", 10}, 1},
        {"action", "VER",
         [](GesCaus& w) {
             auto* l = w.findChild<QComboBox*>(QStringLiteral("cmbAzione"));
             prova::portaA(l, 2, prova::ViaLista::Tasti);
         },
         {"+", "V", 2}, 1},
        {"sign", "VER",
         [](GesCaus& w) {
             auto* segno = w.findChild<QLineEdit*>(QStringLiteral("Txt(2)"));
             prova::scrivi(segno, QStringLiteral("-"));
         },
         {"-", "V", 0}, 1},
    };
    for (const Caso& k : casi) {
        for (const bool conAltC : {false, true}) {
            SCOPED_TRACE(std::string(k.nome) + (conAltC ? ", Alt+C" : ", click"));
            // Every case runs twice, by click and by Alt+C, and the first run changes its row, so
            // both rows are set back.
            ASSERT_TRUE(db().exec(QStringLiteral("UPDATE TabCausali SET Segno = '+', Tipo = 'V', Azione = 0"
                                                 " WHERE Codice IN ('LQT', 'VER')")));
            msgbox_script::clear();
            const QString cod = QString::fromLatin1(k.codice);
            auto w = apri(cod);
            k.cambia(*w);
            const QList<Mostrata> viste = confermaDallaCasella(*w, conAltC);
            EXPECT_TRUE(msgbox_script::shownTexts().isEmpty()) << msgbox_script::shownTexts().join('|').toStdString();
            // Stops here if no confirm was given, since last() on an empty list is not allowed.
            ASSERT_FALSE(viste.isEmpty());
            EXPECT_EQ(viste.size(), k.conferme);
            // The stored row must match what was on screen at the last confirm, so a value changed
            // behind the user's back would fail here even if it were the expected one.
            EXPECT_EQ(memorizzata(cod), viste.last());
            EXPECT_EQ(memorizzata(cod), k.attesa);
        }
    }
}

// A causal stored with a blank after its code (as an older book may hold)
// is that causal: its code typed in the search box opens it as stored, and
// its confirm writes it over instead of adding the code beside it; typed
// (in lower case) over another causal's code it is asked about as a stored
// code is. By a click and by Alt+C.
TEST_F(GesCausTest, ACausalStoredWithABlankAfterItsCodeIsThatCausal)
{
    // The fixture's four rows are left out, so the result shows whether ABC was changed in place
    // or a second row was added.
    const auto tabella = [] {
        QStringList r;
        auto q = db().query(QStringLiteral("SELECT Codice || '=' || Descrizione FROM TabCausali"
                                           " WHERE Codice NOT IN ('VER', 'PRE', 'DAB', '007') ORDER BY Codice"));
        while (q.next())
            r << q.value(0).toString();
        return r;
    };
    // A short local name for the shared helper that types a new text over the old one.
    const auto digita = prova::riscrivi;
    struct Caso {
        const char* nome;
        const char* aperto;     // typed in the search box, then "&GESTISCI"
        const char* digitato;   // typed over the code (nullptr: left alone)
        bool conAltC;
        int risposta;           // 0: nothing asked
        QStringList righe;
    };
    const QStringList prima{QStringLiteral("ABC =VECCHIA")};
    // The expected texts keep the blank before the equals sign: "ABC =NUOVA" means the old row was
    // changed under its own key. In the third case the editor is on VER when abc is typed, so the
    // stored row belongs to another causal and No leaves it as it was.
    const Caso casi[] = {
        {"opened, click", "ABC", nullptr, false, 0, {QStringLiteral("ABC =NUOVA")}},
        {"opened, Alt+C", "ABC", nullptr, true, 0, {QStringLiteral("ABC =NUOVA")}},
        {"typed over another code in lower case, No", "VER", "abc", true, vbNo, prima},
    };
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.nome);
        msgbox_script::clear();
        ASSERT_TRUE(db().exec(QStringLiteral("DELETE FROM TabCausali WHERE Codice NOT IN ('VER', 'PRE', 'DAB', '007')")));
        ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO TabCausali (Codice, Descrizione, Segno, Tipo, Azione)"
                                             " VALUES ('ABC ', 'VECCHIA', '+', 'V', 1)")));
        auto w = apri();
        ASSERT_NO_FATAL_FAILURE(digita(c<QLineEdit>(*w, "CodTab"), QString::fromLatin1(k.aperto)));
        auto* gestisci = c<QPushButton>(*w, "cmdRt(1)");
        ASSERT_TRUE(prova::raggiungibile(gestisci));
        QTest::mouseClick(gestisci, Qt::LeftButton);
        prova::calma();
        ASSERT_FALSE(c(*w, "pctDati")->isHidden());
        auto* codice = c<QLineEdit>(*w, "Cod2");
        auto* descrizione = c<QLineEdit>(*w, "Txt(1)");
        // In the third case the panel shows VER, so this check applies where ABC itself was
        // opened.
        if (!k.digitato) {
            EXPECT_EQ(descrizione->text(), QStringLiteral("VECCHIA")) << "not opened as stored";
        }
        ASSERT_NO_FATAL_FAILURE(digita(descrizione, QStringLiteral("NUOVA")));
        if (k.digitato) {
            // The code is typed after the description, so it is still the box in hand when the
            // confirm is given.
            ASSERT_NO_FATAL_FAILURE(digita(codice, QString::fromLatin1(k.digitato)));
        }
        // Queued before the confirm, because the question is answered from the script as it
        // appears.
        if (k.risposta)
            msgbox_script::pushAnswer(k.risposta);
        auto* conferma = c<QPushButton>(*w, "CmdT(0)");
        ASSERT_TRUE(prova::raggiungibile(conferma));
        if (k.conAltC)
            prova::altC(QApplication::focusWidget(), conferma);
        else
            QTest::mouseClick(conferma, Qt::LeftButton);
        prova::calma();
        if (k.risposta) {
            // The question names the code in capitals and without its blank, although abc was
            // typed and "ABC " is stored.
            EXPECT_EQ(msgbox_script::shownTexts(),
                      QStringList{QStringLiteral("CODICE ABC GIA' ESISTENTE: LO SOSTITUISCO?")});
        } else {
            EXPECT_TRUE(msgbox_script::shownTexts().isEmpty()) << msgbox_script::shownTexts().join('|').toStdString();
        }
        EXPECT_EQ(tabella(), k.righe);
    }
}

namespace {

// The causals beside the fixture's own, as "code=description", in code order.
QStringList causaliAggiunte()
{
    // Read straight from the database, so the blanks in a stored code stay visible in the
    // comparison.
    QStringList r;
    auto q = db().query(QStringLiteral("SELECT Codice || '=' || Descrizione FROM TabCausali"
                                       " WHERE Codice NOT IN ('VER', 'PRE', 'DAB', '007') ORDER BY Codice"));
    while (q.next())
        r << q.value(0).toString();
    return r;
}

} // namespace

// A causal that a movement names is never deleted, whatever shape its code
// is stored in (an older book kept blanks before or after it) and whatever
// shape the movement names it in; an unused one goes alone. Typed "ABC" in
// the search box, which lists it, "&GESTISCI", "&ELIMINA".
TEST_F(GesCausTest, ACausalInUseIsKeptInWhicheverShapeItIsStored)
{
    const auto digita = prova::riscrivi;
    struct Caso {
        const char* memorizzata;
        const char* movimento;   // nullptr: no movement names it
    };
    // The mixed pairs matter most: "ABC " stored with a movement naming ABC, and " ABC" with abc,
    // must count as in use although the texts differ.
    const Caso casi[] = {{"ABC", "ABC"},  {"ABC ", "ABC "}, {" ABC", " ABC"}, {"ABC ", "ABC"},
                         {" ABC", "abc"}, {"ABC", nullptr},  {"ABC ", nullptr}, {" ABC", nullptr}};
    for (const Caso& k : casi) {
        const QString memorizzata = QString::fromLatin1(k.memorizzata);
        SCOPED_TRACE(std::string("stored \"") + k.memorizzata + "\", movement "
                     + (k.movimento ? std::string("\"") + k.movimento + "\"" : std::string("none")));
        msgbox_script::clear();
        ASSERT_TRUE(db().exec(QStringLiteral("DELETE FROM TabCausali WHERE Codice NOT IN ('VER', 'PRE', 'DAB', '007')")));
        // Movements left from the case before would make an unused causal look used.
        ASSERT_TRUE(db().exec(QStringLiteral("DELETE FROM Movimenti")));
        ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO TabCausali (Codice, Descrizione, Segno, Tipo, Azione)"
                                             " VALUES (?, 'VECCHIA', '+', 'V', 1)"),
                              {memorizzata}));
        if (k.movimento) {
            ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO Movimenti (MovCodice, MovMandato, MovCausale, MovData)"
                                                 " VALUES (7, 'M1', ?, 45000)"),
                                  {QString::fromLatin1(k.movimento)}));
        }
        auto w = apri();
        ASSERT_NO_FATAL_FAILURE(digita(c<QLineEdit>(*w, "CodTab"), QStringLiteral("ABC")));
        // Listed, in whichever shape it is stored, and managed as listed.
        EXPECT_EQ(codici(*w).join('|').toStdString(), k.memorizzata);
        auto* gestisci = c<QPushButton>(*w, "cmdRt(1)");
        ASSERT_TRUE(prova::raggiungibile(gestisci));
        // The caption tells whether the typed code was recognised: it would read &INSERISCI for a
        // code taken as new.
        EXPECT_EQ(gestisci->text().toStdString(), "&GESTISCI");
        QTest::mouseClick(gestisci, Qt::LeftButton);
        prova::calma();
        ASSERT_FALSE(c(*w, "pctDati")->isHidden());
        EXPECT_EQ(c<QLineEdit>(*w, "Txt(1)")->text(), QStringLiteral("VECCHIA")) << "not opened as stored";
        // The question comes up just when the delete is allowed, so no answer is queued for a
        // causal in use.
        if (!k.movimento)
            msgbox_script::pushAnswer(vbYes);
        auto* elimina = c<QPushButton>(*w, "CmdT(2)");
        ASSERT_TRUE(prova::raggiungibile(elimina));
        QTest::mouseClick(elimina, Qt::LeftButton);
        prova::calma();
        if (k.movimento) {
            // The message shows the plain code, whichever shape is stored.
            EXPECT_EQ(msgbox_script::shownTexts(),
                      QStringList{QStringLiteral("NON CANCELLO ABC: CAUSALE USATA NEI MOVIMENTI")});
            EXPECT_EQ(causaliAggiunte(), QStringList{memorizzata + QStringLiteral("=VECCHIA")});
        } else {
            EXPECT_EQ(msgbox_script::shownTexts(), QStringList{QStringLiteral("Elimino il codice ABC ?")});
            EXPECT_TRUE(causaliAggiunte().isEmpty()) << causaliAggiunte().join('|').toStdString();
        }
        // Counts the whole table, so a delete that took one of the fixture's four rows would show
        // here.
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM TabCausali")).toInt(),
                  4 + (k.movimento ? 1 : 0));
    }
}

// A causal typed in another shape than the one stored (a blank before or
// after it, fewer or more zeros, an accented capital with a blank) lists the
// stored row it names, and only it: "&GESTISCI" opens that row with
// "&ELIMINA".
TEST_F(GesCausTest, AStoredCausalTypedInAnotherShapeIsListed)
{
    struct Caso {
        const char* memorizzata;
        const char* digitato;
    };
    // In the case of 7 typed as 07 neither text is the padded form 007, yet both stand for the
    // same number and the row must be found.
    const Caso casi[] = {{"7", " 7"},   {"7", "7 "},   {"7", "07"},          {" H3", "H3 "},
                         {"007", " 007"}, {"ABC", "ABC "}, {"\xc3\x89", "\xc3\x89 "}};
    const auto digita = prova::riscrivi;
    for (const Caso& k : casi) {
        // The accented letter is written as two UTF-8 bytes; read as Latin-1 it would turn into
        // two characters.
        const QString memorizzata = QString::fromUtf8(k.memorizzata);
        SCOPED_TRACE(std::string("stored \"") + k.memorizzata + "\", typed \"" + k.digitato + "\"");
        msgbox_script::clear();
        // The fixture's rows go too, 007 among them, since it would compete with the stored 7.
        ASSERT_TRUE(db().exec(QStringLiteral("DELETE FROM TabCausali")));
        ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO TabCausali (Codice, Descrizione, Segno, Tipo, Azione)"
                                             " VALUES (?, 'MEMORIZZATA', '+', 'V', 1)"),
                              {memorizzata}));
        auto w = apri();
        ASSERT_NO_FATAL_FAILURE(digita(c<QLineEdit>(*w, "CodTab"), QString::fromUtf8(k.digitato)));
        // The stored text is expected, not the typed one: " 7" lists the row 7.
        EXPECT_EQ(codici(*w), QStringList{memorizzata});
        auto* gestisci = c<QPushButton>(*w, "cmdRt(1)");
        EXPECT_EQ(gestisci->text(), QStringLiteral("&GESTISCI"));
        ASSERT_TRUE(prova::raggiungibile(gestisci));
        QTest::mouseClick(gestisci, Qt::LeftButton);
        prova::calma();
        ASSERT_FALSE(c(*w, "pctDati")->isHidden());
        EXPECT_EQ(c<QLineEdit>(*w, "Txt(1)")->text(), QStringLiteral("MEMORIZZATA"));
        EXPECT_FALSE(c(*w, "CmdT(2)")->isHidden()) << "no &ELIMINA on a stored row";
        EXPECT_TRUE(msgbox_script::shownTexts().isEmpty()) << msgbox_script::shownTexts().join('|').toStdString();
    }
}

// A movement names causal 007 in any shape the causal box reads as 007 ("7",
// " 7", "0007", "00007", "007 "): the causal is kept. A twin stored "7" is
// the row a movement's "7" names, and 007 then goes.
TEST_F(GesCausTest, ACausalNamedWithFewerOrMoreZerosIsInUse)
{
    const auto digita = prova::riscrivi;
    struct Caso {
        const char* movimento;
        const char* gemella;   // a row stored beside 007, or nullptr
        bool usata;
    };
    // With a row 7 stored, a movement's 7 names that row exactly and 007 is free. A movement's
    // 0007 matches neither row exactly and is read as 007, so 007 stays in use even with the twin
    // there.
    const Caso casi[] = {{"7", nullptr, true},   {" 7", nullptr, true}, {"0007", nullptr, true},
                         {"00007", nullptr, true}, {"007 ", nullptr, true}, {"7", "7", false},
                         {"0007", "7", true}};
    for (const Caso& k : casi) {
        SCOPED_TRACE(std::string("movement \"") + k.movimento + "\"" + (k.gemella ? ", \"7\" stored" : ""));
        msgbox_script::clear();
        // 007 is removed as well, since a case may or may not have deleted it, and is then
        // inserted afresh.
        ASSERT_TRUE(db().exec(QStringLiteral("DELETE FROM TabCausali WHERE Codice NOT IN ('VER', 'PRE', 'DAB')")));
        ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO TabCausali (Codice, Descrizione, Segno, Tipo, Azione)"
                                             " VALUES ('007', 'SETTE', '+', 'V', 1)")));
        if (k.gemella) {
            ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO TabCausali (Codice, Descrizione, Segno, Tipo, Azione)"
                                                 " VALUES (?, 'GEMELLA', '+', 'V', 1)"),
                                  {QString::fromLatin1(k.gemella)}));
        }
        ASSERT_TRUE(db().exec(QStringLiteral("DELETE FROM Movimenti")));
        ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO Movimenti (MovCodice, MovMandato, MovCausale, MovData)"
                                             " VALUES (7, 'M1', ?, 45000)"),
                              {QString::fromLatin1(k.movimento)}));
        // The engine's own check, for any caller.
        EXPECT_EQ(CausaleUsata(QStringLiteral("007")), k.usata);
        auto w = apri();
        // Both 007 and its twin may be stored. The exact text must open 007, which the description
        // SETTE confirms further down.
        ASSERT_NO_FATAL_FAILURE(digita(c<QLineEdit>(*w, "CodTab"), QStringLiteral("007")));
        auto* gestisci = c<QPushButton>(*w, "cmdRt(1)");
        ASSERT_TRUE(prova::raggiungibile(gestisci));
        QTest::mouseClick(gestisci, Qt::LeftButton);
        prova::calma();
        ASSERT_FALSE(c(*w, "pctDati")->isHidden());
        EXPECT_EQ(c<QLineEdit>(*w, "Txt(1)")->text(), QStringLiteral("SETTE"));
        // Asked just when no movement stands in the way.
        if (!k.usata)
            msgbox_script::pushAnswer(vbYes);
        auto* elimina = c<QPushButton>(*w, "CmdT(2)");
        ASSERT_TRUE(prova::raggiungibile(elimina));
        QTest::mouseClick(elimina, Qt::LeftButton);
        prova::calma();
        EXPECT_EQ(msgbox_script::shownTexts(),
                  QStringList{k.usata ? QStringLiteral("NON CANCELLO 007: CAUSALE USATA NEI MOVIMENTI")
                                      : QStringLiteral("Elimino il codice 007 ?")});
        // The comparison is exact about the zeros, so the twin 7 is not counted in place of 007.
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM TabCausali WHERE Codice = '007'")).toInt(),
                  k.usata ? 1 : 0);
    }
}

// Earlier editors stored one code in two shapes, each a row of its own that
// movements name exactly: "7" beside "007", "X1" beside "X1 ", "H3" beside
// " H3". Each row, listed and opened with "&GESTISCI", shows its own data;
// "&CONFERMA" and "&ELIMINA" change that row and only it.
TEST_F(GesCausTest, EachShapeOfACodeIsARowOfItsOwn)
{
    const auto digita = prova::riscrivi;
    // Pairs the two shapes with the text that lists each of them, so that the search text could
    // differ from the stored code.
    struct Libro {
        const char* forme[2];
        const char* cercati[2];   // typed in the search box to list each
    };
    const Libro libri[] = {{{"007", "7"}, {"007", "7"}}, {{"X1", "X1 "}, {"X1", "X1 "}}, {{"H3", " H3"}, {"H3", " H3"}}};
    enum Azione { Gestisci, Conferma, Elimina };
    for (const Libro& l : libri) {
        for (int i = 0; i < 2; ++i) {
            for (Azione a : {Gestisci, Conferma, Elimina}) {
                const QString forma = QString::fromLatin1(l.forme[i]);
                // 1 - i is the index of the other shape, 1 for 0 and 0 for 1.
                const QString gemella = QString::fromLatin1(l.forme[1 - i]);
                SCOPED_TRACE(std::string("\"") + l.forme[i] + "\" beside \"" + l.forme[1 - i] + "\", "
                             + (a == Gestisci ? "&GESTISCI" : a == Conferma ? "&CONFERMA" : "&ELIMINA"));
                msgbox_script::clear();
                ASSERT_TRUE(db().exec(QStringLiteral("DELETE FROM TabCausali")));
                // The twins differ in sign, type and action as well as in description, so they are
                // two complete causals under one code.
                ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO TabCausali (Codice, Descrizione, Segno, Tipo, Azione)"
                                                     " VALUES (?, 'PRIMA', '+', 'V', 1), (?, 'SECONDA', '-', 'P', 10)"),
                                      {QString::fromLatin1(l.forme[0]), QString::fromLatin1(l.forme[1])}));
                const QString propria = i == 0 ? QStringLiteral("PRIMA") : QStringLiteral("SECONDA");
                const QString altrui = i == 0 ? QStringLiteral("SECONDA") : QStringLiteral("PRIMA");
                auto w = apri();
                ASSERT_NO_FATAL_FAILURE(digita(c<QLineEdit>(*w, "CodTab"), QString::fromLatin1(l.cercati[i])));
                // Done in one of the three runs; in the others the button is clicked with the box
                // still in hand, so both ways out of the box are covered.
                if (a == Gestisci) {
                    // Left by Tab, the box reads the shape typed as its own
                    // row, not as the rule's twin.
                    prova::tasto(c<QLineEdit>(*w, "CodTab"), Qt::Key_Tab);
                    prova::calma();
                    // A typed 7 must stay 7 here, where the padding rule alone would turn it into
                    // 007 and so into the twin.
                    EXPECT_EQ(c<QLineEdit>(*w, "CodTab")->text().trimmed(), forma.trimmed());
                }
                // The row of that shape, chosen in the list when it lists both.
                auto* griglia = c<Griglia>(*w, "TDBGrid1");
                // Looks for the exact shape, blanks included. It stays at -1 if the row is not
                // listed, and the test then stops with the codes that were.
                int riga = -1;
                for (int r = 0; r < w->modello()->rowCount(); ++r)
                    if (w->modello()->riga(r).codice == forma)
                        riga = r;
                ASSERT_GE(riga, 0) << "not listed: " << codici(*w).join('|').toStdString();
                // With one row listed there is nothing to choose. With two, the click decides
                // which one the button opens.
                if (w->modello()->rowCount() > 1) {
                    // The rectangle is in the coordinates of the grid's viewport, so the click
                    // goes to the viewport and not to the grid.
                    const QRect cella = griglia->visualRect(w->modello()->index(riga, CauDescrizione));
                    ASSERT_TRUE(prova::raggiungibile(griglia->viewport(), cella.center()));
                    QTest::mouseClick(griglia->viewport(), Qt::LeftButton, {}, cella.center());
                    prova::calma();
                }
                auto* gestisci = c<QPushButton>(*w, "cmdRt(1)");
                ASSERT_TRUE(prova::raggiungibile(gestisci));
                QTest::mouseClick(gestisci, Qt::LeftButton);
                prova::calma();
                ASSERT_FALSE(c(*w, "pctDati")->isHidden());
                // The code is compared without its blanks; it is the description that tells which
                // twin was opened.
                EXPECT_EQ(c<QLineEdit>(*w, "Cod2")->text().trimmed(), forma.trimmed());
                EXPECT_EQ(c<QLineEdit>(*w, "Txt(1)")->text(), propria) << "not the row listed";
                // The row under test comes first, so the steps below can change or remove entry 0.
                // The list must not be sorted before they have run.
                QStringList attese{forma + QLatin1Char('=') + propria, gemella + QLatin1Char('=') + altrui};
                if (a == Conferma) {
                    ASSERT_NO_FATAL_FAILURE(digita(c<QLineEdit>(*w, "Txt(1)"), QStringLiteral("NUOVA")));
                    auto* conferma = c<QPushButton>(*w, "CmdT(0)");
                    ASSERT_TRUE(prova::raggiungibile(conferma));
                    QTest::mouseClick(conferma, Qt::LeftButton);
                    prova::calma();
                    // Saving a row under its own key must not ask whether to replace a code, even
                    // with the twin stored beside it.
                    EXPECT_TRUE(msgbox_script::shownTexts().isEmpty()) << msgbox_script::shownTexts().join('|').toStdString();
                    attese[0] = forma + QStringLiteral("=NUOVA");
                } else if (a == Elimina) {
                    msgbox_script::pushAnswer(vbYes);
                    auto* elimina = c<QPushButton>(*w, "CmdT(2)");
                    ASSERT_TRUE(prova::raggiungibile(elimina));
                    QTest::mouseClick(elimina, Qt::LeftButton);
                    prova::calma();
                    EXPECT_EQ(msgbox_script::shownTexts(),
                              QStringList{QStringLiteral("Elimino il codice ") + forma.trimmed() + QStringLiteral(" ?")});
                    // The opened row is gone, and the twin must remain with its own description.
                    attese.removeFirst();
                }
                attese.sort();
                QStringList righe;
                auto q = db().query(QStringLiteral("SELECT Codice || '=' || Descrizione FROM TabCausali ORDER BY Codice"));
                while (q.next())
                    righe << q.value(0).toString();
                // Both lists get the same sort, so the comparison does not depend on how the
                // database orders codes that differ by a blank.
                righe.sort();
                EXPECT_EQ(righe, attese);
            }
        }
    }
}
