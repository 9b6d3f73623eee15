// The main frame maximised by the user: a window opened over it and closed
// again leaves it maximised, and the program left maximised starts again
// maximised, normal size coming back when restored.
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include "app/Modali.h"
#include "app/ProgrammaProva.h"
#include "clients/ui/GesCli.h"
#include "core/Percorsi.h"
#include "personalisation/ui/CkPersCl.h"
#include "platform/ini/Ini.h"
#include "platform/ui/MsgBox.h"
#include "support/Messaggi.h"

namespace vestra::test {
namespace {

class CorniceMassimizzata : public ProgrammaProva {};

TEST_F(CorniceMassimizzata, ItStaysMaximisedWhenTheClientEditorClosesAndAfterARestart)
{
    // The check from the main frame sizes the frame for itself; then the
    // title bar's maximise button, the window system's own.
    menu(&frame(), {QStringLiteral("Funzioni"), QStringLiteral("Controllo")});
    auto* ck = qobject_cast<CkPersCl*>(frame().finestraFunzione(0));
    ASSERT_NE(ck, nullptr) << "no check";
    frame().setWindowState(frame().windowState() | Qt::WindowMaximized);
    prova::finche([this] {
        return frame().isMaximized()
            && frame().frameGeometry().size() == frame().screen()->availableGeometry().size();
    });
    ASSERT_TRUE(frame().isMaximized());
    const QRect area = frame().screen()->availableGeometry();
    ASSERT_EQ(frame().frameGeometry().size(), area.size());

    // "Varie..." > "Gestione Anagrafica", a new client inserted, "&USCITA".
    bool aperta = false;
    quandoApre<GesCli>(
        [&](GesCli* w) {
            prova::tab(w->Txt(0));
            ASSERT_EQ(w->CmdI(0)->text(), QStringLiteral("&INSERISCI"));
            prova::scrivi(w->Txt(3), QStringLiteral("CLIENTE NUOVO"));
            premi(w, w->CmdI(0)->text());
            premi(w, QStringLiteral("&USCITA"));
            EXPECT_FALSE(w->isVisible()) << messaggi().toStdString();
        },
        &aperta);
    menu(ck, {QStringLiteral("Varie..."), QStringLiteral("Gestione Anagrafica")});
    ASSERT_TRUE(aperta) << "no client editor from the check";
    prova::finche([&] { return frame().isMaximized() && frame().frameGeometry().size() == area.size(); });
    EXPECT_TRUE(frame().isMaximized()) << "the frame went back to its normal size";
    EXPECT_EQ(frame().frameGeometry().size(), area.size());

    // Left maximised ("Uscita"), started again: maximised, and restored it
    // is whole on the screen.
    riavvia();
    prova::finche([&] { return frame().isMaximized() && frame().frameGeometry().size() == area.size(); });
    EXPECT_TRUE(frame().isMaximized()) << "the frame opened at its normal size";
    EXPECT_EQ(frame().frameGeometry().size(), area.size());
    frame().setWindowState(frame().windowState() & ~Qt::WindowMaximized);
    prova::finche([&] { return !frame().isMaximized() && frame().frameGeometry().width() < area.width(); });
    EXPECT_FALSE(frame().isMaximized());
    EXPECT_LT(frame().frameGeometry().width(), area.width());
    EXPECT_TRUE(area.contains(frame().frameGeometry()));

    // Left at its normal size, it starts at its normal size.
    riavvia();
    prova::finche([this] { return !frame().isMaximized(); });
    EXPECT_FALSE(frame().isMaximized());
}

// Maximised before any function opens: "Funzioni" > "Controllo" opens over
// it without taking it back to its normal size, the check's "Fine" leaves
// it maximised, and the program left so starts maximised.
TEST_F(CorniceMassimizzata, ItStaysMaximisedWhenTheCheckOpensOverItAndAfterTheChecksEnd)
{
    frame().setWindowState(frame().windowState() | Qt::WindowMaximized);
    prova::finche([this] {
        return frame().isMaximized()
            && frame().frameGeometry().size() == frame().screen()->availableGeometry().size();
    });
    ASSERT_TRUE(frame().isMaximized());
    const QRect area = frame().screen()->availableGeometry();
    ASSERT_EQ(frame().frameGeometry().size(), area.size());

    menu(&frame(), {QStringLiteral("Funzioni"), QStringLiteral("Controllo")});
    auto* ck = qobject_cast<CkPersCl*>(frame().finestraFunzione(0));
    ASSERT_NE(ck, nullptr) << "no check";
    prova::finche([&] { return frame().isMaximized() && frame().frameGeometry().size() == area.size(); });
    EXPECT_TRUE(frame().isMaximized()) << "the check took the frame back to its normal size";
    EXPECT_EQ(frame().frameGeometry().size(), area.size());

    menu(ck, {QStringLiteral("Fine")});
    prova::finche(
        [this] { return !frame().finestraFunzione(0) || !frame().finestraFunzione(0)->isVisible(); });
    EXPECT_TRUE(!frame().finestraFunzione(0) || !frame().finestraFunzione(0)->isVisible())
        << "the check is still open";
    EXPECT_TRUE(frame().isMaximized());
    EXPECT_EQ(frame().frameGeometry().size(), area.size());

    riavvia();
    prova::finche([&] { return frame().isMaximized() && frame().frameGeometry().size() == area.size(); });
    EXPECT_EQ(LeggiIni(percorsi().gsFileIni, QStringLiteral("PARAMETRI"), QStringLiteral("StartUp")),
              QStringLiteral("M"));
    EXPECT_TRUE(frame().isMaximized()) << "the frame opened at its normal size";
    EXPECT_EQ(frame().frameGeometry().size(), area.size());
}

} // namespace
} // namespace vestra::test
