// A new client, from the main frame: the check screen with its code box
// empty offers "Varie..." (on an empty book and on one with clients) and its
// F9 opens the client editor on a new client; F4 in its code box opens the
// client search; and no entry of "Funzioni" ends the program on an empty
// book.
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "app/Modali.h"
#include "app/ProgrammaProva.h"
#include "clients/ui/ChkCli.h"
#include "clients/ui/GesCli.h"
#include "core/FineProgramma.h"
#include "core/Sessione.h"
#include "personalisation/ui/CkPersCl.h"
#include "personalisation/ui/PersPort.h"
#include "platform/db/Database.h"
#include "platform/ui/MsgBox.h"

namespace vestra::test {
namespace {


// A key as the window system delivers it to the window of w, once the user
// has clicked into w: the window's shortcuts (menu entries) see it first.
void tastoFinestra(QWidget* w, Qt::Key k)
{
    clic(w);
    if (!prova::raggiungibile(w))
        return;
    QTest::keyClick(w->window()->windowHandle(), k);
    QCoreApplication::processEvents();
}

QPushButton* uscita(QWidget* w) { return pulsante(w, QStringLiteral("&USCITA")); }

// The editor opened on a new client: the code box empty and open; left
// empty it takes the next free code and offers the insert, which stores
// the name typed.
void inserisciCliente(GesCli* w, const QString& nome, int* inserito)
{
    EXPECT_EQ(w->myModo(), 0);
    EXPECT_TRUE(w->Txt(0)->isEnabled());
    prova::tasto(w->Txt(0), Qt::Key_Tab);
    EXPECT_EQ(w->CmdI(0)->text(), QStringLiteral("&INSERISCI"));
    *inserito = sessione().glCliCodice;
    prova::scrivi(w->Txt(3), nome);
    clic(w->CmdI(0));
    clic(uscita(w));
}

// The empty book the program's own set-up leaves.
class PrimoCliente : public ProgrammaProva {
protected:
    PrimoCliente() { m_conLibro = false; }
    CkPersCl* apriControllo()
    {
        menu(&frame(), {QStringLiteral("Funzioni"), QStringLiteral("Controllo")});
        auto* ck = qobject_cast<CkPersCl*>(frame().finestraFunzione(0));
        EXPECT_NE(ck, nullptr) << "no check screen";
        return ck;
    }
    void editorESituazione();
    static QString nome(int codice)
    {
        return db().scalar(QStringLiteral("SELECT TRIM(CliRagsoc) FROM Clienti WHERE CliCodice = ?"), {codice}).toString();
    }
};

// The check screen with its code box empty, on the empty book and on one
// that holds clients: "Varie..." is offered and its F9 opens the editor on
// a new client; F4 in the code box opens the client search; a client typed
// there without limits of his own keeps "Varie..." and its situation.
void PrimoCliente::editorESituazione()
{
    CkPersCl* ck = apriControllo();
    ASSERT_NE(ck, nullptr);
    ASSERT_TRUE(ck->Txt(1)->text().trimmed().isEmpty());
    QAction* varie = ck->findChild<QMenu*>(QStringLiteral("Mcp_Varie"))->menuAction();
    EXPECT_TRUE(varie->isVisible()) << "no \"Varie...\" with the box empty";

    // F9 with the code box empty: the editor on a new client.
    const int atteso = db().scalar(QStringLiteral("SELECT COALESCE(MAX(CliCodice), 0) + 1 FROM Clienti")).toInt();
    bool aperta = false;
    int inserito = 0;
    quandoApre<GesCli>([&inserito](GesCli* w) { inserisciCliente(w, QStringLiteral("ROSSI MARIO"), &inserito); },
                       &aperta);
    tastoFinestra(ck->Txt(1), Qt::Key_F9);
    ASSERT_TRUE(aperta) << "F9 opened no client editor";
    EXPECT_EQ(inserito, atteso);
    EXPECT_EQ(nome(atteso), QStringLiteral("ROSSI MARIO")) << msgbox_script::shownTexts().join('|').toStdString();
    EXPECT_TRUE(msgbox_script::shownTexts().contains(MessaggioClienteRegistrato(atteso, QStringLiteral("ROSSI MARIO"))))
        << msgbox_script::shownTexts().join('|').toStdString();

    // F4 in the code box: the client search.
    msgbox_script::clear();
    quandoApre<ChkCli>([](ChkCli* w) { w->reject(); }, &aperta);
    clic(ck->Txt(1));
    prova::tasto(ck->Txt(1), Qt::Key_F4);
    EXPECT_TRUE(aperta) << "F4 opened no client search";
    EXPECT_TRUE(msgbox_script::shownTexts().isEmpty()) << msgbox_script::shownTexts().join('|').toStdString();

    // The new client typed: "Varie..." and its situation stay.
    prova::scrivi(ck->Txt(1), QString::number(atteso));
    prova::tasto(ck->Txt(1), Qt::Key_Tab);
    prova::finche([varie] { return varie->isVisible(); });
    EXPECT_TRUE(varie->isVisible()) << "no \"Varie...\" for a client without limits";
    EXPECT_TRUE(ck->findChild<QAction*>(QStringLiteral("Mcp_sitxcli"))->isVisible());
}

TEST_F(PrimoCliente, TheCheckScreenOffersTheEditorOnANewClientAndTheSearch)
{
    editorESituazione();
}

class ClienteNuovo : public PrimoCliente {
protected:
    ClienteNuovo() { m_conLibro = true; }
};

TEST_F(ClienteNuovo, TheCheckScreenOffersTheEditorOnANewClientAndTheSearch)
{
    editorESituazione();
}

// A name no client has, typed in the check's name box, is refused and the
// box keeps the focus; the user goes back to the code box (by click or by
// Shift+Tab), types the client's code and leaves it with Tab: the client's
// name comes back, with no new refusal, and the check is on that client.
TEST_F(ClienteNuovo, AfterANameOfNoClientTheCodeTypedAgainBringsTheNameBack)
{
    CkPersCl* ck = apriControllo();
    ASSERT_NE(ck, nullptr);
    const QString atteso = nome(kCliente);
    ASSERT_FALSE(atteso.isEmpty());
    for (bool perClic : {true, false}) {
        SCOPED_TRACE(perClic ? "back by click" : "back by Shift+Tab");
        prova::scrivi(ck->Txt(1), QString::number(kCliente));
        prova::tab(ck->Txt(1));
        ASSERT_TRUE(prova::finche([&] { return ck->clienteCorrente() == kCliente && ck->Txt(2)->hasFocus(); }));
        msgbox_script::clear();
        prova::tasti(QStringLiteral("NESSUNO COSI\t"));
        ASSERT_TRUE(prova::finche([] { return !msgbox_script::shownTexts().isEmpty(); }));
        EXPECT_EQ(msgbox_script::shownTexts(), QStringList{QStringLiteral("CLIENTE NON CODIFICATO")});
        ASSERT_TRUE(prova::finche([ck] { return ck->Txt(2)->hasFocus(); }));

        msgbox_script::clear();
        if (perClic)
            clicETasti(static_cast<QLineEdit*>(ck->Txt(1)), QString());
        else
            prova::tasto(ck->Txt(2), Qt::Key_Backtab);
        ASSERT_TRUE(prova::finche([ck] { return ck->Txt(1)->hasFocus(); }))
            << msgbox_script::shownTexts().join('|').toStdString();
        // What the box holds, rubbed out as a user does.
        prova::tasto(ck->Txt(1), Qt::Key_End);
        while (!ck->Txt(1)->text().isEmpty() && !::testing::Test::HasFailure())
            prova::tasto(ck->Txt(1), Qt::Key_Backspace);
        prova::tasti(QString::number(kCliente) + QStringLiteral("\t"));
        ASSERT_TRUE(prova::finche([ck] { return ck->Txt(2)->hasFocus(); }));
        prova::calma();
        EXPECT_EQ(ck->Txt(2)->text().trimmed(), atteso);
        EXPECT_EQ(ck->clienteCorrente(), kCliente);
        EXPECT_TRUE(msgbox_script::shownTexts().isEmpty()) << msgbox_script::shownTexts().join('|').toStdString();
        // The name as the code brought it leaves the box without a word.
        prova::tab(ck->Txt(2));
        prova::calma();
        EXPECT_TRUE(msgbox_script::shownTexts().isEmpty()) << msgbox_script::shownTexts().join('|').toStdString();
    }
}

// Each entry of "Funzioni" clicked with the check screen open: the program
// goes on, and a window without clients to show says so. The limits window
// opened there, closed as a user closes it (its "&Fine" menu, its exit
// button), closes alone: the check screen stays, and no empty frame.
TEST_F(PrimoCliente, NoEntryOfFunzioniEndsTheProgramSilently)
{
    bool fine = false;
    impostaUscitaProcesso([&fine](int) { fine = true; });
    ASSERT_NE(apriControllo(), nullptr);
    const auto attendi = [] { prova::calma(); };
    for (int chiusura : {0, 1}) {
        SCOPED_TRACE(chiusura);
        msgbox_script::clear();
        menu(&frame(), {QStringLiteral("Funzioni"), QStringLiteral("Imposta Cliente")});
        attendi();
        ASSERT_FALSE(fine) << "the program ended; said: " << msgbox_script::shownTexts().join('|').toStdString();
        EXPECT_EQ(msgbox_script::shownTexts(), QStringList{QStringLiteral("Nessun cliente con personalizzazione")});
        auto* limiti = qobject_cast<PersPort*>(frame().finestraFunzione(4));
        ASSERT_NE(limiti, nullptr) << "no limits window";
        const QPointer<QWidget> cornice = limiti->parentWidget();
        msgbox_script::clear();
        if (chiusura == 0)
            menu(limiti, {QStringLiteral("Fine")});
        else
            clic(uscita(limiti));
        attendi();
        ASSERT_FALSE(fine) << "closing the limits window ended the program; said: "
                           << msgbox_script::shownTexts().join('|').toStdString();
        EXPECT_TRUE(!cornice || !cornice->isVisible()) << "an empty frame stayed";
        EXPECT_NE(frame().finestraFunzione(0), nullptr) << "the check screen closed";
    }
    for (const QString& voce : {QStringLiteral("Gestione Cliente"), QStringLiteral("Controllo")}) {
        menu(&frame(), {QStringLiteral("Funzioni"), voce});
        attendi();
        EXPECT_FALSE(fine) << voce.toStdString() << " ended the program";
    }
    impostaUscitaProcesso([](int) {});
}

} // namespace
} // namespace vestra::test
