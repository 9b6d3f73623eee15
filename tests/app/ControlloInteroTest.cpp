// The check maximised inside the main frame, the frame maximised as the
// program starts: the limits window opened over it, the client's limits
// confirmed and the window closed, the check comes back drawn whole, its
// entry strip and its grids reaching as far as they did before. Walked by
// keys and clicks from the main frame, offscreen and under a window manager.
#include <QApplication>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QScreen>
#include <QStyle>
#include <QStyleOption>
#include <QTest>
#include <optional>
#include <utility>

#include "app/Modali.h"
#include "app/ProgrammaProva.h"
#include "personalisation/ui/CkPersCl.h"
#include "personalisation/ui/ModelliControllo.h"
#include "personalisation/ui/PersPort.h"
#include "platform/ui/MsgBox.h"

namespace vestra::test {
namespace {

QString messaggi() { return msgbox_script::shownTexts().join(QLatin1Char('|')); }

// How far right the check draws, in its own pixels: the entry strip, and
// the farthest of the grids on show, each as far as the panels it lies on
// let it be seen.
struct Portata {
    int striscia = 0;
    int griglie = 0;
    bool operator==(const Portata&) const = default;
};

std::ostream& operator<<(std::ostream& o, const Portata& p)
{
    return o << "strip to " << p.striscia << " px, grids to " << p.griglie << " px";
}

int finoA(CkPersCl* ck, QWidget* w)
{
    if (!w || !w->isVisible())
        return 0;
    const QRect vista = w->visibleRegion().boundingRect();
    return vista.isEmpty() ? 0 : w->mapTo(ck, vista.topRight()).x() + 1;
}

Portata portata(CkPersCl* ck)
{
    Portata p;
    p.striscia = finoA(ck, ck->findChild<QWidget*>(QStringLiteral("pctBase")));
    for (int i = 0; i < 3; ++i)
        p.griglie = std::max(p.griglie, finoA(ck, ck->TDBGrid1(i)));
    return p;
}

// Clicks the button `bottone` of the controls a maximised window inside
// the frame puts in the frame's menu bar, as the user clicks it.
void clicControlliCornice(QMenuBar* barra, QStyle::SubControl bottone)
{
    QWidget* controlli = barra->cornerWidget(Qt::TopRightCorner);
    ASSERT_TRUE(controlli && controlli->isVisible()) << "no window controls in the frame's menu bar";
    QStyleOptionComplex o;
    o.initFrom(controlli);
    o.subControls = QStyle::SC_MdiMinButton | QStyle::SC_MdiNormalButton | QStyle::SC_MdiCloseButton;
    const QRect r = controlli->style()->subControlRect(QStyle::CC_MdiControls, &o, bottone, controlli);
    QTest::mouseMove(controlli, r.center());
    clic(controlli, r.center());
}

// A double click on the title bar of a window inside the frame, where its
// title is: maximised, it is restored; restored, maximised.
void doppioClicBarraTitolo(QMdiSubWindow* sub)
{
    QStyleOptionTitleBar o;
    o.initFrom(sub);
    o.subControls = QStyle::SC_All;
    o.titleBarFlags = sub->windowFlags();
    o.titleBarState = int(sub->windowState());
    o.rect = QRect(0, 0, sub->width(), sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, &o, sub));
    doppioClic(sub, sub->style()->subControlRect(QStyle::CC_TitleBar, &o, QStyle::SC_TitleBarLabel, sub).center());
}

class ControlloIntero : public ProgrammaProva {
protected:
    void SetUp() override
    {
        ProgrammaProva::SetUp();
        if (HasFatalFailure())
            return;
        // Left maximised, the program starts maximised.
        frame().setWindowState(frame().windowState() | Qt::WindowMaximized);
        ASSERT_TRUE(prova::finche([this] { return frame().isMaximized(); }));
        riavvia();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(prova::finche([this] {
            return frame().isMaximized()
                && frame().frameGeometry().size() == frame().screen()->availableGeometry().size();
        }));
    }

    // "Funzioni" > "Controllo": the check, maximised in the frame, as the
    // window in use.
    CkPersCl* apriControllo()
    {
        menu(&frame(), {QStringLiteral("Funzioni"), QStringLiteral("Controllo")});
        auto* ck = qobject_cast<CkPersCl*>(frame().finestraFunzione(0));
        if (!ck) {
            ADD_FAILURE() << "no check";
            return nullptr;
        }
        prova::finche([ck] { return ck->isVisible() && ck->parentWidget()->isMaximized(); });
        return ck;
    }

    static void suCliente(CkPersCl* ck, int cliente)
    {
        prova::scrivi(ck->Txt(1), QString::number(cliente));
        prova::tasto(ck->Txt(1), Qt::Key_Return);
        prova::finche([ck, cliente] { return ck->clienteCorrente() == cliente && ck->Picture1()->isVisible(); });
    }
};

// Each road to the limits window over the check, with and without a client
// in the check: the limits of client kCliente confirmed, the window closed.
TEST_F(ControlloIntero, TheCheckComesBackWholeAfterTheClientsLimitsAreConfirmed)
{
    enum class Strada { Menu, F12 };
    struct Caso {
        const char* nome;
        Strada strada;
        bool conCliente;
    };
    const Caso casi[] = {
        {"\"Imposta Cliente\" with the client in the check", Strada::Menu, true},
        {"\"Imposta Cliente\" with no client in the check", Strada::Menu, false},
        {"the check's F12", Strada::F12, true},
    };

    // What the check draws on the client, opened on him from the frame
    // (the first case opens it so), is the measure of a check drawn whole.
    std::optional<Portata> intera;
    bool primo = true;
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // The check's end is the program's: each case on a program started
        // again, maximised as it was left.
        if (!std::exchange(primo, false)) {
            riavvia();
            ASSERT_FALSE(HasFatalFailure());
            ASSERT_TRUE(prova::finche([this] { return frame().isMaximized(); }));
        }
        CkPersCl* ck = apriControllo();
        ASSERT_NE(ck, nullptr);
        // With no client the limits' recompute shows the client the list
        // stands on: its first in name order.
        int atteso = kCliente;
        if (c.conCliente) {
            suCliente(ck, kCliente);
            if (!intera) {
                intera = portata(ck);
                ASSERT_GT(intera->griglie, 400) << *intera;
                ASSERT_GT(intera->striscia, 400) << *intera;
            }
            EXPECT_EQ(portata(ck), *intera);
        } else {
            ASSERT_FALSE(ck->modelloClienti()->righe().isEmpty());
            atteso = ck->modelloClienti()->righe().front().codice;
        }
        ASSERT_TRUE(intera) << "the first case opens the check on a client";

        PersPort* limiti = nullptr;
        if (c.strada == Strada::Menu) {
            menu(&frame(), {QStringLiteral("Funzioni"), QStringLiteral("Imposta Cliente")});
            prova::finche([this] { return qobject_cast<PersPort*>(frame().finestraFunzione(4)) != nullptr; });
            limiti = qobject_cast<PersPort*>(frame().finestraFunzione(4));
            ASSERT_NE(limiti, nullptr) << "no limits window";
            auto* codice = limiti->findChild<QLineEdit*>(QStringLiteral("Txt(1)"));
            prova::scrivi(codice, QString::number(kCliente));
            prova::tasto(codice, Qt::Key_Return);
        } else {
            prova::tasto(ck->Txt(1), Qt::Key_F12);
            prova::finche([&limiti] {
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (auto* p = qobject_cast<PersPort*>(w); p && p->isVisible())
                        limiti = p;
                return limiti != nullptr;
            });
            ASSERT_NE(limiti, nullptr) << "no limits window from F12";
        }
        prova::finche([limiti] { return limiti->clienteRighe() == kCliente && pulsante(limiti, QStringLiteral("CONFERMA")); });
        QPointer<PersPort> aperta(limiti);
        premi(limiti, QStringLiteral("&CONFERMA"));
        // From the menu the window stays, without a client, until "&USCITA";
        // for one client the confirm closes it.
        if (aperta && aperta->isVisible())
            premi(aperta, QStringLiteral("&USCITA"));
        prova::finche([&] { return !aperta || !aperta->isVisible(); });
        ASSERT_TRUE(!aperta || !aperta->isVisible()) << "the limits window did not close " << messaggi().toStdString();

        prova::finche([&] { return ck->clienteCorrente() == atteso && portata(ck) == *intera; });
        EXPECT_EQ(ck->Txt(1)->text().trimmed(), QString::number(atteso));
        EXPECT_TRUE(ck->parentWidget()->isMaximized());
        EXPECT_EQ(portata(ck), *intera) << "the check is not drawn whole";
    }
}

// Shown straight into maximised, the check has a normal size all the same:
// the frame's restore button gives it the area the frame has at its normal
// size, drawn in that room; maximised again by a double click on its title
// bar, it is whole again.
TEST_F(ControlloIntero, RestoredByTheFramesButtonItFillsTheFramesNormalAreaAndMaximisedAgainItIsWhole)
{
    CkPersCl* ck = apriControllo();
    ASSERT_NE(ck, nullptr);
    suCliente(ck, kCliente);
    const Portata intera = portata(ck);
    auto* sub = qobject_cast<QMdiSubWindow*>(ck->parentWidget());
    ASSERT_NE(sub, nullptr);

    clicControlliCornice(frame().menuBar(), QStyle::SC_MdiNormalButton);
    ASSERT_TRUE(prova::finche([sub] { return !sub->isMaximized(); }));
    const QSize normale = frame().normalGeometry().size() - (frame().size() - frame().areaLavoro()->size());
    EXPECT_EQ(sub->size(), normale);
    // Narrower than the grids' columns: the strip and the grids reach the
    // window's edge, and scroll.
    const Portata ristretta = portata(ck);
    EXPECT_EQ(ristretta.striscia, ck->width()) << ristretta;
    EXPECT_EQ(ristretta.griglie, std::min(ck->width(), intera.griglie)) << ristretta;

    doppioClicBarraTitolo(sub);
    prova::finche([&] { return sub->isMaximized() && portata(ck) == intera; });
    EXPECT_TRUE(sub->isMaximized());
    EXPECT_EQ(portata(ck), intera);
}

} // namespace
} // namespace vestra::test
