// The situation closed maximised, after a restart of the program: it opens
// maximised again, over the place and size it had before, whole on the
// screen once restored.
#include <QScreen>
#include <QTest>
#include <functional>

#include "app/Modali.h"
#include "app/ProgrammaProva.h"
#include "platform/ui/MsgBox.h"
#include "situation/ui/SitCliente.h"

namespace vestra::test {
namespace {

class SituazioneMassimizzata : public ProgrammaProva {
protected:
    // The client's situation through the shared step (the check from the
    // main frame, his code typed, "Varie..." > "Situazione cliente");
    // `passo` runs in it, then Escape closes it.
    void situazione(const std::function<void(SitCliente*)>& passo)
    {
        bool aperta = false;
        quandoApre<SitCliente>(
            [&](SitCliente* sit) {
                passo(sit);
                if (sit->isVisible())
                    prova::tasto(sit, Qt::Key_Escape);
                EXPECT_FALSE(sit->isVisible()) << "the situation did not close";
            },
            &aperta);
        apriSituazione(kCliente);
        ASSERT_TRUE(aperta) << "no situation " << msgbox_script::shownTexts().join('|').toStdString();
    }
};

TEST_F(SituazioneMassimizzata, ClosedMaximisedItReopensMaximisedAfterARestart)
{
    QRect normale;
    situazione([&](SitCliente* sit) {
        normale = sit->frameGeometry();
        // The title bar's maximise button: the window system's own.
        sit->setWindowState(sit->windowState() | Qt::WindowMaximized);
        prova::finche([sit] { return sit->isMaximized(); });
        EXPECT_TRUE(sit->isMaximized());
    });
    riavvia();
    situazione([&](SitCliente* sit) {
        const QRect area = sit->screen()->availableGeometry();
        EXPECT_TRUE(sit->isMaximized());
        EXPECT_EQ(sit->frameGeometry().size(), area.size());
        // Restored, it has its place and size of before.
        sit->setWindowState(sit->windowState() & ~Qt::WindowMaximized);
        prova::finche([&] { return !sit->isMaximized() && sit->frameGeometry() == normale; });
        EXPECT_FALSE(sit->isMaximized());
        EXPECT_EQ(sit->frameGeometry(), normale);
        EXPECT_TRUE(area.contains(sit->frameGeometry()));
    });
}

} // namespace
} // namespace vestra::test
