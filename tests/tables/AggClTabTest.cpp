// The client classification tables: captions and messages from the table's
// names, insert mode, change mode, the search through the code-table editor
// and a refused save.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "core/StatoCore.h"
#include "core/ui/MenuHooks.h"
#include "platform/ui/MsgBox.h"
#include "support/Attese.h"
#include "support/DbPrincipale.h"
#include "tables/ui/AggClTab.h"
#include "tables/ui/RegistraTabelle.h"

using namespace vestra;

namespace {

// Drives the editor window as a user would, by keys, clicks and scripted message boxes, and checks
// the result in the database. The window takes its table from the shared state, so SetUp names
// TabCliRelazioni there before a test builds its Form. Form shows and activates the window because
// the look-up runs when focus leaves the code field. Answers are pushed before the action that
// raises their box.
struct ClTab : test::DbPrincipale {
    void SetUp() override
    {
        test::DbPrincipale::SetUp();
        msgbox_script::enable();
        statoCore().gsNomeTabella = "TabCliRelazioni";
    }
    // Gives an empty string when no row holds the code, which is how a test tells that nothing was
    // written.
    static QString descrizione(const QString& codice)
    {
        return db().scalar("SELECT Descrizione FROM TabCliRelazioni WHERE Codice = ?", {codice}).toString();
    }
};

struct Form {
    AggClTab w;
    QLineEdit* cod1;
    QLineEdit* btxt;
    Form()
    {
        w.show();
        QApplication::setActiveWindow(&w);
        // ASSERT cannot be used in a constructor, so a failed activation is recorded and the test
        // goes on.
        EXPECT_TRUE(prova::attivata(&w));
        cod1 = w.findChild<QLineEdit*>("Cod1");
        btxt = w.findChild<QLineEdit*>("Btxt(1)");
        cod1->setFocus();
        QCoreApplication::processEvents();
    }
    QPushButton* b(const char* n) { return w.findChild<QPushButton*>(n); }
    void digita(const QString& t)
    {
        cod1->setText(t);
        // setText alone does not leave the field; the Tab does, and that starts the look-up.
        QTest::keyClick(cod1, Qt::Key_Tab);
        QCoreApplication::processEvents();
    }
};

} // namespace

TEST_F(ClTab, NamesFollowTheTable)
{
    struct Caso {
        const char* tabella;
        const char* singolare;
        const char* titolo;
    } casi[] = {
        {"TabCliAttivita", "ATTIVITA'", "GESTIONE ATTIVITA' CLIENTI"},
        {"TabCliReferenze", "REFERENZA", "GESTIONE REFERENZE CLIENTI"},
        {"TabCliRelazioni", "RELAZIONE", "GESTIONE RELAZIONI CLIENTI"},
        {"TabCliRiconoscimenti", "RICONOSCIMENTO", "GESTIONE RICONOSCIMENTI CLIENTI"},
    };
    for (const Caso& c : casi) {
        // Has to be set before the window is built, as caption and messages are derived from it.
        statoCore().gsNomeTabella = c.tabella;
        AggClTab w;
        ASSERT_TRUE(w.aperta()) << c.tabella;
        EXPECT_EQ(w.nomeSingolare(), c.singolare);
        EXPECT_EQ(w.windowTitle(), c.titolo);
    }
    // A name of no table is refused before any statement.
    statoCore().gsNomeTabella = "Clienti; DROP TABLE Layout";
    // The box comes up while the window is being constructed, so the Cancel must already be
    // waiting.
    msgbox_script::pushAnswer(vbCancel);
    AggClTab w;
    EXPECT_FALSE(w.aperta());
    EXPECT_TRUE(db().hasTable("Layout"));
}

TEST_F(ClTab, InsertThenChangeThenSearch)
{
    Form f;
    // A lone blank counts as no code: the user is asked for one and no insert question follows.
    f.digita(" ");
    EXPECT_EQ(msgbox_script::shownTexts(), QStringList{"INDICARE RELAZIONE"});
    msgbox_script::clear();
    msgbox_script::pushAnswer(vbYes);
    f.digita("AMI");
    EXPECT_EQ(msgbox_script::shownTexts(), QStringList{"RELAZIONE INESISTENTE: INSERISCI"});
    EXPECT_EQ(f.w.windowTitle(), "INSERIMENTO RELAZIONI CLIENTI");
    EXPECT_FALSE(f.cod1->isEnabled());
    EXPECT_FALSE(f.b("Cmdv(2)")->isVisible());
    EXPECT_EQ(descrizione("AMI"), QString());   // nothing written yet
    f.btxt->setText("AMICO");
    f.b("Cmdv(1)")->click();
    EXPECT_EQ(descrizione("AMI"), "AMICO");
    EXPECT_TRUE(f.cod1->isEnabled());
    EXPECT_EQ(f.cod1->text(), "AMI");   // the saved code stays, selected
    EXPECT_EQ(f.w.windowTitle(), "GESTIONE RELAZIONI CLIENTI");
    // "A" is enough to find AMI, so the record opens for change with its description loaded.
    f.digita("A");
    EXPECT_EQ(f.w.windowTitle(), "VARIAZIONE RELAZIONI CLIENTI");
    EXPECT_EQ(f.btxt->text(), "AMICO");
    f.b("Cmdv(3)")->click();

    // F4: the code-table editor on this table; its pick fills code and description.
    registraTabelle(nullptr, nullptr);
    QString tabellaAperta;
    f.cod1->setFocus();
    f.cod1->setText("A");
    // Set before the key press, because F4 blocks in the modal editor and only its event loop can
    // run this.
    QTimer::singleShot(0, [&] {
        QWidget* m = QApplication::activeModalWidget();
        ASSERT_TRUE(m);
        tabellaAperta = statoCore().gsNomeTabella;
        // The modal call returns only after this lambda ends, so the choice set below is there
        // when the window reads it.
        m->close();
        // What the editor hands back for a picked row.
        statoCore().gsCodiceScelto = "AMI";
        statoCore().gsDescrizioneScelta = "AMICO";
    });
    QTest::keyClick(f.cod1, Qt::Key_F4);
    EXPECT_EQ(tabellaAperta, "TabCliRelazioni");
    EXPECT_EQ(f.cod1->text(), "AMI");
    EXPECT_EQ(f.btxt->text(), "AMICO");
}

TEST_F(ClTab, ARefusedSaveIsShownAndLeavesNoTransaction)
{
    // ABORT undoes the insert but leaves an open transaction open, so the depth of 0 below needs
    // an explicit rollback.
    ASSERT_TRUE(db().exec("CREATE TRIGGER rifiuta BEFORE INSERT ON TabCliRelazioni BEGIN SELECT RAISE(ABORT, 'no'); END"));
    Form f;
    msgbox_script::pushAnswer(vbYes);
    f.digita("XYZ");
    f.btxt->setText("PROVA");
    // Drops the insert question, so that the single box counted below is the save error.
    msgbox_script::clear();
    f.b("Cmdv(1)")->click();
    ASSERT_EQ(msgbox_script::shown().size(), 1u);
    EXPECT_TRUE(msgbox_script::shown()[0].text.startsWith("ERRORE IN AGGIORNAMENTO TABELLA"));
    EXPECT_EQ(db().transactionDepth(), 0);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM TabCliRelazioni").toInt(), 0);
    EXPECT_FALSE(f.cod1->isEnabled());   // the entry stays for another try
}

TEST_F(ClTab, TheSharedKeysSkipTheLookUpAndEnterStaysInTheDescription)
{
    // F2 closes through "&USCITA" without looking the typed code up.
    {
        Form f;
        // No row begins with "ZZ", so a look-up would have raised the insert question; the empty
        // list below shows that none ran.
        f.cod1->setText("ZZ");
        msgbox_script::clear();
        QTest::keyClick(f.cod1, Qt::Key_F2);
        QCoreApplication::processEvents();
        EXPECT_FALSE(f.w.isVisible());
        EXPECT_TRUE(msgbox_script::shownTexts().isEmpty());
    }
    // Enter in the key field moves on (here: the insert question); in the
    // description it stays there, its text selected.
    Form f;
    f.cod1->setText("AB");
    msgbox_script::pushAnswer(vbYes);
    QTest::keyClick(f.cod1, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(f.w.windowTitle(), "INSERIMENTO RELAZIONI CLIENTI");
    ASSERT_TRUE(f.btxt->hasFocus());
    QTest::keyClicks(f.btxt, "AMICO");
    QTest::keyClick(f.btxt, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_TRUE(f.btxt->hasFocus());
    // Focus alone would also hold if Enter were ignored; the selection shows that the key was
    // handled.
    EXPECT_EQ(f.btxt->selectedText(), "AMICO");
    QTest::keyClick(f.btxt, Qt::Key_Down);
    EXPECT_TRUE(f.btxt->hasFocus());
}
