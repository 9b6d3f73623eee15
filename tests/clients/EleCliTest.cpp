// The small client list: Enter twice confirms the first line, the code comes
// from the line's data whatever its length, "&USCITA" and an empty list
// change nothing, a check under way keeps the client unread, and the
// situation's list reports the button and line.
#include "Fissaggio.h"

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "clients/ui/EleCli.h"
#include "core/Sessione.h"
#include "core/ui/Geometria.h"
#include "services/ui/RicercaCodice.h"
#include "support/Attese.h"

using namespace vestra;

namespace {

// Two stored clients with codes of seven and eight digits, and the matching list lines. A code cut
// from the line's text at a fixed width would come out wrong for one of them.
class EleCliTest : public test::FissaggioClienti {
protected:
    void SetUp() override
    {
        FissaggioClienti::SetUp();
        registraEleCli();
        anagrafica(1234567, QStringLiteral("SETTE CIFRE"));
        anagrafica(12345678, QStringLiteral("OTTO CIFRE"));
        righe = {{1234567, RigaElencoCodice(1234567, QStringLiteral("X"), QStringLiteral("SETTE CIFRE"), {}, {}, {})},
                 {12345678, RigaElencoCodice(12345678, QStringLiteral("X"), QStringLiteral("OTTO CIFRE"), {}, {}, {})}};
        // Neither listed client has this code, so finding 99 afterwards means that nothing was
        // picked.
        sessione().glCliCodice = 99;
    }
    // Runs f on the modal list once it is showing.
    static void durante(std::function<void(EleCli*)> f)
    {
        QTimer::singleShot(0, [f] {
            auto* w = qobject_cast<EleCli*>(QApplication::activeModalWidget());
            if (!w) {
                ADD_FAILURE() << "no modal list";
                return;
            }
            EXPECT_TRUE(prova::attivata(w));
            f(w);
            // A list that f left open is closed here; otherwise the opening call would never
            // return and the test would hang.
            if (w->isVisible()) {
                ADD_FAILURE() << "the list is still open";
                w->reject();
            }
        });
    }
    static void invio(QWidget* dove)
    {
        QTest::keyClick(dove, Qt::Key_Return);
        QCoreApplication::processEvents();
    }

    QVector<RigaRicercaCodice> righe;
};

TEST_F(EleCliTest, EnterTwiceConfirmsTheFirstLineByItsCode)
{
    durante([](EleCli* w) {
        EXPECT_TRUE(w->Lista1()->hasFocus());
        EXPECT_EQ(w->Lista1()->currentRow(), 0);
        // The first Enter only moves the focus to the confirm button; the second presses it.
        invio(w->Lista1());
        EXPECT_TRUE(w->Cmde(0)->hasFocus());
        invio(w->Cmde(0));
    });
    MostraElencoCodici(nullptr, righe);
    EXPECT_EQ(sessione().glCliCodice, 1234567);
    // The pick also reads the client into the session, not just his code.
    EXPECT_EQ(sessione().gCliente.CliRagsoc.trimmed(), QStringLiteral("SETTE CIFRE"));
}

TEST_F(EleCliTest, ADoubleClickPicksItsLineButACheckUnderWayReadsNothing)
{
    // A giI other than zero stands for the check under way: the code is still handed over, but the
    // client's record stays empty.
    statoClienti().giI = 3;
    durante([](EleCli* w) {
        const QRect r = w->Lista1()->visualItemRect(w->Lista1()->item(1));
        // A list view takes its mouse events on the viewport, and visualItemRect gives its place
        // in the same coordinates.
        QTest::mouseClick(w->Lista1()->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(w->Lista1()->viewport(), Qt::LeftButton, {}, r.center());
    });
    MostraElencoCodici(nullptr, righe);
    EXPECT_EQ(sessione().glCliCodice, 12345678);
    EXPECT_TRUE(sessione().gCliente.CliRagsoc.trimmed().isEmpty());
}

TEST_F(EleCliTest, ExitAndAnEmptyListChangeNothing)
{
    durante([](EleCli* w) { w->Cmde(1)->click(); });
    MostraElencoCodici(nullptr, righe);
    EXPECT_EQ(sessione().glCliCodice, 99);
    // With no lines, the confirm button has nothing to pick.
    durante([](EleCli* w) { w->Cmde(0)->click(); });
    MostraElencoCodici(nullptr, {});
    EXPECT_EQ(sessione().glCliCodice, 99);
}

TEST_F(EleCliTest, SituationListReportsTheButtonAndLine)
{
    ASSERT_TRUE(menuHooks().eleCli);
    durante([](EleCli* w) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("SQUADRA 4"));
        // The extra buttons follow confirm (0) and exit (1), so the first of them is number 2.
        ASSERT_NE(w->Cmde(2), nullptr);
        EXPECT_EQ(w->Cmde(2)->text(), QStringLiteral("&GRUPPO"));
        w->Lista1()->setCurrentRow(1);
        w->Cmde(0)->click();
    });
    SceltaEleCli s = menuHooks().eleCli(nullptr, QStringLiteral("SQUADRA 4"), {QStringLiteral("A"), QStringLiteral("B")},
                                        {QStringLiteral("&GRUPPO")});
    EXPECT_EQ(s.pulsante, 0);
    // Lines count from 0: the second one was selected.
    EXPECT_EQ(s.riga, 1);
    durante([](EleCli* w) { w->Cmde(2)->click(); });
    s = menuHooks().eleCli(nullptr, QString(), {QStringLiteral("A")}, {QStringLiteral("&GRUPPO")});
    EXPECT_EQ(s.pulsante, 2);
    // This list only reports the choice; the session's client is left alone.
    EXPECT_EQ(sessione().glCliCodice, 99);
}

TEST_F(EleCliTest, TheWindowKeepsItsMinimumSizeAndButtonsAtTheBottom)
{
    EleCli w(nullptr, righe);
    w.show();
    w.resize(100, 100);
    QCoreApplication::processEvents();
    // At 96 dots per inch a pixel is 15 twips, so the margin allows for rounding to whole pixels:
    // 4000 twips are 266.67 pixels, and 266 pixels make 3990, still above 3985.
    EXPECT_GE(WidthTwips(&w), 9600 - 15);
    EXPECT_GE(HeightTwips(&w), 4000 - 15);
    // Measured against the height the window really took, not the 100 asked for.
    EXPECT_EQ(w.Cmde(0)->geometry().top(), w.height() - 25);
    EXPECT_EQ(w.Lista1()->width(), w.width() - 3);
}

} // namespace
