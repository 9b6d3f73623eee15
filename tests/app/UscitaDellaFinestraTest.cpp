// F2, the program's exit key, acts on the window in hand inside the main
// frame: it presses that window's own "&USCITA", never the exit of another
// window the frame holds (the check's, which ends the program). Each window
// of "Funzioni" alone and over the check, the check over the limits window;
// and the panels that take F2 first: the check's "PARAMETRI DI
// VISUALIZZAZIONE" (also in the check a situation shows) and the limits
// window's client list. Walked by keys from the main frame, offscreen and
// under a window manager.
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScopeGuard>
#include <QTest>

#include "app/ClienteDigitato.h"
#include "app/Modali.h"
#include "app/ProgrammaProva.h"
#include "core/FineProgramma.h"
#include "personalisation/ui/CkPersCl.h"
#include "personalisation/ui/PersPort.h"
#include "platform/ui/MsgBox.h"
#include "situation/ui/SitCliente.h"
#include "support/Tasti.h"

namespace vestra::test {
namespace {

// The entries of "Funzioni" whose windows live in the frame.
enum class VoceUscita { Nessuna = -1, Controllo = 0, Performance = 2, Automatica = 3, Limiti = 4 };

class UscitaDellaFinestra : public ProgrammaProva {
protected:
    void SetUp() override
    {
        ProgrammaProva::SetUp();
        if (HasFatalFailure())
            return;
        // The program's end, counted where it would leave.
        impostaUscitaProcesso([this](int) { ++m_fini; });
    }

    // The window of the entry, opened from the frame's "Funzioni" as the
    // window in hand: the check and the limits window on kCliente, typed
    // in their code box with Enter.
    QWidget* apri(VoceUscita voce)
    {
        const QString testo = frame().Mu_PersPort(int(voce))->text().remove(QLatin1Char('&'));
        menu(&frame(), {QStringLiteral("Funzioni"), testo});
        QWidget* w = nullptr;
        prova::finche([&] { return (w = frame().finestraFunzione(int(voce))) && w->isVisible(); });
        if (!w) {
            ADD_FAILURE() << "no window from " << testo.toStdString();
            return nullptr;
        }
        if (auto* ck = qobject_cast<CkPersCl*>(w)) {
            clienteNelControllo(ck, kCliente);
        } else if (auto* limiti = qobject_cast<PersPort*>(w)) {
            clienteNeiLimiti(limiti, kCliente);
            prova::finche([limiti] { return limiti->clienteRighe() == kCliente; });
        }
        return w;
    }

    // A key as the keyboard sends it: to the widget that has the focus,
    // which lies in `finestra`, the window in hand.
    static void tastoIn(QWidget* finestra, Qt::Key tasto)
    {
        ASSERT_NE(finestra, nullptr) << "the window is gone";
        const auto inMano = [finestra] {
            QWidget* f = QApplication::focusWidget();
            return f && (f == finestra || finestra->isAncestorOf(f));
        };
        ASSERT_TRUE(prova::finche(inMano)) << "the focus is not in " << finestra->metaObject()->className();
        QTest::keyClick(QApplication::focusWidget(), tasto);
        prova::calma();
    }

    bool aperta(VoceUscita voce)
    {
        QWidget* w = frame().finestraFunzione(int(voce));
        return w && w->isVisible();
    }

    int m_fini = 0;
};

// F2 in each window of "Funzioni", alone and over another: the window in
// hand closes by its own exit, the one under it stays. The program ends
// where that window's own exit ends it: the check's, the default limits'
// and the automatic set-up's; never the limits window's.
TEST_F(UscitaDellaFinestra, F2ClosesTheWindowInHandOnly)
{
    struct Caso {
        const char* nome;
        VoceUscita sotto;   // the window opened first
        VoceUscita sopra;  // the window in hand
        int fini;    // program ends by its exit
    };
    const Caso casi[] = {
        {"the check alone", VoceUscita::Nessuna, VoceUscita::Controllo, 1},
        {"the limits window alone", VoceUscita::Nessuna, VoceUscita::Limiti, 0},
        {"the default limits alone", VoceUscita::Nessuna, VoceUscita::Performance, 1},
        {"the automatic set-up alone", VoceUscita::Nessuna, VoceUscita::Automatica, 1},
        {"the limits window over the check", VoceUscita::Controllo, VoceUscita::Limiti, 0},
        {"the default limits over the check", VoceUscita::Controllo, VoceUscita::Performance, 1},
        {"the automatic set-up over the check", VoceUscita::Controllo, VoceUscita::Automatica, 1},
        {"the check over the limits window", VoceUscita::Limiti, VoceUscita::Controllo, 1},
    };
    bool primo = true;
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        ASSERT_NO_FATAL_FAILURE(riavviataDopoIlPrimo(primo));
        if (c.sotto != VoceUscita::Nessuna) {
            ASSERT_NE(apri(c.sotto), nullptr);
        }
        QWidget* sopra = apri(c.sopra);
        ASSERT_NE(sopra, nullptr);
        msgbox_script::clear();
        m_fini = 0;

        tastoIn(sopra, Qt::Key_F2);
        EXPECT_TRUE(prova::finche([&] { return !aperta(c.sopra); })) << "F2 left the window in hand open";
        EXPECT_EQ(m_fini, c.fini) << "program ends";
        if (c.sotto != VoceUscita::Nessuna) {
            EXPECT_TRUE(aperta(c.sotto)) << "F2 closed the window under the one in hand";
        }
        EXPECT_EQ(msgbox_script::shownTexts().join(QLatin1Char('|')), QString());

        // The window under it is the window in hand now: F2 there is its own.
        if (c.sotto != VoceUscita::Nessuna && c.fini == 0) {
            QWidget* sotto = frame().finestraFunzione(int(c.sotto));
            ASSERT_NE(sotto, nullptr);
            tastoIn(sotto, Qt::Key_F2);
            EXPECT_TRUE(prova::finche([&] { return !aperta(c.sotto); })) << "F2 left the window under open";
            EXPECT_EQ(m_fini, c.sotto == VoceUscita::Controllo ? 1 : 0) << "program ends";
        }
    }
}

// The check's parameter panel (F5, "PARAMETRI DI VISUALIZZAZIONE"), alone
// and over the limits window: F2 closes the panel and nothing else, F5
// opens it again at once; with the panel closed F2 is the check's exit.
TEST_F(UscitaDellaFinestra, F2ClosesTheChecksParameterPanelFirst)
{
    for (const bool sopraLimiti : {false, true}) {
        SCOPED_TRACE(sopraLimiti ? "over the limits window" : "alone");
        if (sopraLimiti) {
            ASSERT_NO_FATAL_FAILURE(riavviata());
            ASSERT_NE(apri(VoceUscita::Limiti), nullptr);
        }
        const QPointer<CkPersCl> ck = qobject_cast<CkPersCl*>(apri(VoceUscita::Controllo));
        ASSERT_NE(ck, nullptr);
        const QPointer<QWidget> pannello = ck->findChild<QWidget*>(QStringLiteral("pctParam"));
        ASSERT_NE(pannello, nullptr);
        m_fini = 0;
        for (int volta = 0; volta < 2; ++volta) {
            SCOPED_TRACE(volta == 0 ? "first time" : "opened again");
            tastoIn(ck, Qt::Key_F5);
            ASSERT_TRUE(prova::finche([pannello] { return pannello && pannello->isVisible(); })) << "F5 showed no panel";
            tastoIn(ck, Qt::Key_F2);
            ASSERT_TRUE(aperta(VoceUscita::Controllo)) << "F2 closed the check";
            EXPECT_TRUE(prova::finche([pannello] { return !pannello->isVisible(); })) << "F2 left the panel open";
            EXPECT_EQ(m_fini, 0) << "F2 on the panel ended the program";
            if (sopraLimiti) {
                EXPECT_TRUE(aperta(VoceUscita::Limiti));
            }
        }
        tastoIn(ck, Qt::Key_F2);
        EXPECT_TRUE(prova::finche([this] { return !aperta(VoceUscita::Controllo); })) << "F2 left the check open";
        EXPECT_EQ(m_fini, 1);
        if (sopraLimiti) {
            EXPECT_TRUE(aperta(VoceUscita::Limiti)) << "the check's exit closed the limits window";
        }
    }
}

// The check a situation shows (the check's F11, then F3 in the situation):
// F5, then F2 closes its panel only; F2 again closes that check, and the
// situation is in hand again. The program goes on.
TEST_F(UscitaDellaFinestra, F2InTheChecksPanelOverASituationClosesThePanelOnly)
{
    auto* ck = qobject_cast<CkPersCl*>(apri(VoceUscita::Controllo));
    ASSERT_NE(ck, nullptr);
    m_fini = 0;
    bool situazione = false, ospitato = false, pannelloChiuso = false, ospiteChiuso = false;
    quandoApre<SitCliente>(
        [&](SitCliente* sit) {
            quandoApre<QDialog>(
                [&](QDialog* ospite) {
                    auto* dentro = ospite->findChild<CkPersCl*>();
                    ASSERT_NE(dentro, nullptr) << "not the check";
                    QWidget* pannello = dentro->findChild<QWidget*>(QStringLiteral("pctParam"));
                    ASSERT_NE(pannello, nullptr);
                    tastoIn(dentro, Qt::Key_F5);
                    ASSERT_TRUE(prova::finche([pannello] { return pannello->isVisible(); })) << "F5 showed no panel";
                    tastoIn(dentro, Qt::Key_F2);
                    pannelloChiuso = prova::finche([pannello] { return !pannello->isVisible(); });
                    EXPECT_TRUE(ospite->isVisible()) << "F2 on the panel closed the check";
                    if (!ospite->isVisible())
                        return;
                    tastoIn(dentro, Qt::Key_F2);
                    ospiteChiuso = prova::finche([ospite] { return !ospite->isVisible(); });
                },
                &ospitato, sit);
            tastoIn(sit, Qt::Key_F3);
            prova::finche([&] { return ospitato && QApplication::activeModalWidget() == sit; });
            EXPECT_TRUE(sit->isVisible()) << "the situation closed with the check";
            attivazioniDate();
            menu(sit, {QStringLiteral("Uscita")});
        },
        &situazione);
    tastoIn(ck, Qt::Key_F11);
    prova::finche([&] { return situazione && !QApplication::activeModalWidget(); });
    ASSERT_TRUE(situazione) << "no situation from F11";
    ASSERT_TRUE(ospitato) << "no check from F3";
    EXPECT_TRUE(pannelloChiuso) << "F2 left the panel open";
    EXPECT_TRUE(ospiteChiuso) << "F2 left the check over the situation open";
    EXPECT_TRUE(aperta(VoceUscita::Controllo));
    EXPECT_EQ(m_fini, 0) << "the program ended";
}

// The limits window's client list ("Elenco") shown, alone and over the
// check: F2 is the list's, not the program's exit key. It sends the focus
// to the name box, so the list goes as it does on any leave; the window and
// the program go on. With the list gone F2 is the window's exit.
TEST_F(UscitaDellaFinestra, F2WithTheLimitsClientListShownLeavesTheListOnly)
{
    for (const bool sopraControllo : {false, true}) {
        SCOPED_TRACE(sopraControllo ? "over the check" : "alone");
        if (sopraControllo) {
            ASSERT_NO_FATAL_FAILURE(riavviata());
            ASSERT_NE(apri(VoceUscita::Controllo), nullptr);
        }
        const QPointer<PersPort> limiti = qobject_cast<PersPort*>(apri(VoceUscita::Limiti));
        ASSERT_NE(limiti, nullptr);
        const QPointer<QListWidget> lista = limiti->findChild<QListWidget*>(QStringLiteral("ListCli"));
        QLineEdit* nome = limiti->findChild<QLineEdit*>(QStringLiteral("Txt(2)"));
        ASSERT_TRUE(lista && nome);
        msgbox_script::clear();
        m_fini = 0;
        menu(limiti, {QStringLiteral("Elenco")});
        ASSERT_TRUE(prova::finche([lista] { return lista->isVisible() && lista->hasFocus(); })) << "no client list";
        // The name box takes the focus; the list's leave then reloads the
        // client it stands on, which may take the focus on (the change
        // from the name box is told first).
        bool alNome = false;
        const QMetaObject::Connection fuoco =
            QObject::connect(qApp, &QApplication::focusChanged, nome,
                             [&alNome, nome](QWidget* prima, QWidget* ora) { alNome |= prima == nome || ora == nome; });
        const auto stacca = qScopeGuard([fuoco] { QObject::disconnect(fuoco); });
        tastoIn(limiti, Qt::Key_F2);
        ASSERT_TRUE(aperta(VoceUscita::Limiti)) << "F2 closed the limits window";
        EXPECT_TRUE(prova::finche([lista] { return !lista->isVisible(); })) << "the list stayed";
        EXPECT_TRUE(alNome) << "F2 did not go to the name box";
        EXPECT_EQ(m_fini, 0) << "the program ended";
        EXPECT_EQ(msgbox_script::shownTexts().join(QLatin1Char('|')), QString());
        if (sopraControllo) {
            EXPECT_TRUE(aperta(VoceUscita::Controllo));
        }
        tastoIn(limiti, Qt::Key_F2);
        EXPECT_TRUE(prova::finche([this] { return !aperta(VoceUscita::Limiti); })) << "F2 left the limits window open";
        EXPECT_EQ(m_fini, 0) << "the program ended";
        if (sopraControllo) {
            EXPECT_TRUE(aperta(VoceUscita::Controllo)) << "F2 closed the check";
        }
    }
}

} // namespace
} // namespace vestra::test
