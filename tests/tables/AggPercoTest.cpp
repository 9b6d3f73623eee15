// The investment paths editor: the record form of the one-field tables on
// Percorsi with its own words, no code list, and the mandate editor's hook.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>

#include "core/ui/MenuHooks.h"
#include "platform/ui/MsgBox.h"
#include "support/Attese.h"
#include "support/DbPrincipale.h"
#include "tables/ui/AggPerco.h"

using namespace vestra;

namespace {

struct PercorsiFondi : test::DbPrincipale {
    void SetUp() override
    {
        test::DbPrincipale::SetUp();
        msgbox_script::enable();
        msgbox_script::clear();
    }
    static QStringList codici()
    {
        QStringList r;
        QSqlQuery q = db().query("SELECT Codice FROM Percorsi ORDER BY Codice");
        while (q.next())
            r << q.value(0).toString();
        return r;
    }
};

struct Form {
    AggPerco w;
    QLineEdit* cod1;
    QLabel* panel;
    Form()
    {
        w.show();
        QApplication::setActiveWindow(&w);
        EXPECT_TRUE(prova::attivata(&w));
        cod1 = w.findChild<QLineEdit*>("Cod1");
        panel = w.findChild<QLabel*>("Panel1");
        cod1->setFocus();
        QCoreApplication::processEvents();
    }
    QPushButton* b(const char* n) { return w.findChild<QPushButton*>(n); }
    void digita(const QString& t)
    {
        cod1->setText(t);
        QTest::keyClick(cod1, Qt::Key_Tab);
        QCoreApplication::processEvents();
    }
};

} // namespace

TEST_F(PercorsiFondi, InsertsInCapitalsAsksToDeleteAndRefusesABlank)
{
    Form f;
    ASSERT_TRUE(f.w.aperta());
    EXPECT_EQ(f.w.objectName(), "AggPerco");
    EXPECT_EQ(f.w.windowTitle(), "GESTIONE PERCORSI DI INVESTIMENTO DEI FONDI PENSIONE");
    EXPECT_EQ(f.panel->text(), " Record totali=0");
    EXPECT_EQ(f.cod1->maxLength(), 20);

    // Typed letters become capitals.
    f.cod1->setText(QString());
    QTest::keyClicks(f.cod1, "az");
    EXPECT_EQ(f.cod1->text(), "AZ");

    // An unknown path: the question, Yes inserts it.
    msgbox_script::pushAnswer(vbYes);
    f.digita("AZIONARIO");
    ASSERT_EQ(msgbox_script::shownTexts(), QStringList{"PERCORSO INESISTENTE: INSERISCI"});
    EXPECT_TRUE(msgbox_script::shown()[0].title.endsWith(" -INSERIMENTO"));
    EXPECT_EQ(codici(), QStringList{"AZIONARIO"});
    EXPECT_EQ(f.panel->text(), " Record totali=1");

    // F4 has no list here: nothing opens, nothing is said.
    msgbox_script::clear();
    QTest::keyClick(f.cod1, Qt::Key_F4);
    EXPECT_TRUE(msgbox_script::shown().empty());

    // A blank code is refused.
    f.digita("   ");
    EXPECT_EQ(msgbox_script::shownTexts(), QStringList{"INDICARE UN PERCORSO"});

    // Its beginning finds it; delete asks first.
    msgbox_script::clear();
    f.digita("AZ");
    ASSERT_EQ(f.cod1->text(), "AZIONARIO");
    msgbox_script::pushAnswer(vbYes);
    f.b("Cmdv(2)")->click();
    EXPECT_EQ(msgbox_script::shownTexts(), QStringList{"CONFERMI LA CANCELLAZIONE DEL PERCORSO"});
    EXPECT_TRUE(codici().isEmpty());
}

TEST_F(PercorsiFondi, TheMandateEditorsButtonOpensIt)
{
    registraAggPerco();
    ASSERT_TRUE(menuHooks().apriAggPerco);
    ASSERT_TRUE(db().exec("DROP TABLE Percorsi"));
    // Without the table: the Retry/Cancel box, and the window never shows.
    msgbox_script::pushAnswer(vbCancel);
    menuHooks().apriAggPerco(nullptr);
    ASSERT_EQ(msgbox_script::shown().size(), 1u);
    EXPECT_TRUE(msgbox_script::shown()[0].text.startsWith("ERRORE IN APERTURA TABELLA 'PERCORSI'"));
    menuHooks().apriAggPerco = nullptr;
}
