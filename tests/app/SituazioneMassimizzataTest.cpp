// The situation closed maximised, after a restart of the program: it opens
// maximised again, over the place and size it had before, whole on the
// screen once restored.
#include <QScreen>
#include <QTest>

#include "app/Modali.h"
#include "app/ProgrammaProva.h"
#include "personalisation/ui/CkPersCl.h"
#include "platform/ui/MsgBox.h"
#include "situation/ui/SitCliente.h"

namespace vestra::test {
namespace {

class SituazioneMassimizzata : public ProgrammaProva {
protected:
    // The client's situation as the user opens it: the check from the main
    // frame, the client's code typed, "Varie..." > "Situazione cliente".
    void apriSituazione(const std::function<void(SitCliente*)>& passo)
    {
        bool aperta = false;
        quandoApre<SitCliente>(
            [&](SitCliente* sit) {
                passo(sit);
                if (sit->isVisible())
                    tasto(sit, Qt::Key_Escape);
                EXPECT_FALSE(sit->isVisible()) << "the situation did not close";
            },
            &aperta);
        menu(&frame(), {QStringLiteral("Funzioni"), QStringLiteral("Controllo")});
        auto* ck = qobject_cast<CkPersCl*>(frame().finestraFunzione(0));
        ASSERT_NE(ck, nullptr) << "no check";
        scrivi(ck->Txt(1), QString::number(kCliente));
        tab(ck->Txt(1));
        QTest::qWait(20);   // the box is checked once the focus has settled
        menu(ck, {QStringLiteral("Varie..."), QStringLiteral("Situazione cliente")});
        ASSERT_TRUE(aperta) << "no situation " << msgbox_script::shownTexts().join('|').toStdString();
    }
};

TEST_F(SituazioneMassimizzata, ClosedMaximisedItReopensMaximisedAfterARestart)
{
    QRect normale;
    apriSituazione([&](SitCliente* sit) {
        normale = sit->frameGeometry();
        // The title bar's maximise button: the window system's own.
        sit->setWindowState(sit->windowState() | Qt::WindowMaximized);
        QTest::qWait(20);
        EXPECT_TRUE(sit->isMaximized());
    });
    riavvia();
    apriSituazione([&](SitCliente* sit) {
        const QRect area = sit->screen()->availableGeometry();
        EXPECT_TRUE(sit->isMaximized());
        EXPECT_EQ(sit->frameGeometry().size(), area.size());
        // Restored, it has its place and size of before.
        sit->setWindowState(sit->windowState() & ~Qt::WindowMaximized);
        QTest::qWait(20);
        EXPECT_FALSE(sit->isMaximized());
        EXPECT_EQ(sit->frameGeometry(), normale);
        EXPECT_TRUE(area.contains(sit->frameGeometry()));
    });
}

} // namespace
} // namespace vestra::test
