// A new client, from the main frame: the check screen with its code box
// empty offers "Varie..." (on an empty book and on one with clients) and its
// F9 opens the client editor on a new client; F4 in its code box opens the
// client search; and no entry of "Funzioni" ends the program on an empty
// book.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "agenda/ElencoAppuntamenti.h"
#include "agenda/ui/AggAzion.h"
#include "agenda/ui/EleAppun.h"
#include "agenda/ui/ElencoAzioni.h"
#include "agenda/ui/GAgenda.h"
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
    void clienteNelControllo(CkPersCl* ck, int* cliente);
    static QStringList elencati(EleAppun* app);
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

// An appointment made on the empty book: a new client from the check (F9
// with the code box empty), his code typed, his appointments ("Varie..." >
// "Imposta Appuntamento"), "Nuovo", the panel as it opens, "CONFERMA". The
// list shows it at once, with the state the program gives an appointment
// saved without one, and the state list offers the program's own states
// (never the cut marker); the list opened again, with the activation given
// back as a window manager gives it, still shows it.
// A new client made from the check (F9 with the code box empty), then his
// code typed in the check.
void PrimoCliente::clienteNelControllo(CkPersCl* ck, int* cliente)
{
    bool aperta = false;
    quandoApre<GesCli>([cliente](GesCli* w) { inserisciCliente(w, QStringLiteral("ROSSI MARIO"), cliente); },
                       &aperta);
    tastoFinestra(ck->Txt(1), Qt::Key_F9);
    ASSERT_TRUE(aperta) << "F9 opened no client editor";
    ASSERT_EQ(nome(*cliente), QStringLiteral("ROSSI MARIO"));
    prova::scrivi(ck->Txt(1), QString::number(*cliente));
    prova::tab(ck->Txt(1));
    const int c = *cliente;
    ASSERT_TRUE(prova::finche([ck, c] { return ck->clienteCorrente() == c; }));
}

// The client's code of each row the appointment list shows, its
// intervention and its state.
QStringList PrimoCliente::elencati(EleAppun* app)
{
    QStringList r;
    for (int i = 0; i < app->modello()->rowCount(); ++i) {
        const RigaElencoAppuntamento& riga = app->modello()->righe().at(i);
        r << app->modello()->testo(i, PaCodice).trimmed() + QLatin1Char('/') + riga.CauCod.trimmed()
                 + QLatin1Char('/') + riga.Stato.trimmed();
    }
    return r;
}

TEST_F(PrimoCliente, AnAppointmentMadeOnTheEmptyBookIsListed)
{
    CkPersCl* ck = apriControllo();
    ASSERT_NE(ck, nullptr);
    int cliente = 0;
    ASSERT_NO_FATAL_FAILURE(clienteNelControllo(ck, &cliente));
    bool aperta = false;
    // No intervention chosen: the list shows its "." placeholder.
    const QStringList atteso{QString::number(cliente) + QStringLiteral("/./A")};
    QStringList dopoConferma, stati, riaperto, nellaSettimana;
    quandoApre<EleAppun>(
        [&](EleAppun* app) {
            EXPECT_TRUE(elencati(app).isEmpty());
            menu(app, {QStringLiteral("Nuovo")});
            auto* pannello = app->findChild<QWidget*>(QStringLiteral("pctGest"));
            ASSERT_TRUE(prova::finche([pannello] { return pannello->isVisible(); }));
            for (int i = 0; i < app->cmbStato()->count(); ++i)
                stati << app->cmbStato()->itemText(i);
            premi(app, QStringLiteral("&CONFERMA"));
            (void)prova::finche([&] { return !elencati(app).isEmpty(); });
            dopoConferma = elencati(app);
            // The agenda, on the appointment's week: its week view shows it.
            bool giornaliera = false;
            quandoApre<GAgenda>(
                [&](GAgenda* g) {
                    for (const RigaSettimana& r : g->modelloSettimana()->righe())
                        for (const CellaSettimana& c : r.giorni)
                            if (c.cliente != 0)
                                nellaSettimana << QString::number(c.cliente) + QLatin1Char('/') + c.stato.trimmed();
                    g->reject();
                },
                &giornaliera);
            menu(app, {QStringLiteral("Agenda")});
            EXPECT_TRUE(giornaliera) << "no agenda from the appointments";
            app->reject();
        },
        &aperta);
    menu(ck, {QStringLiteral("Varie..."), QStringLiteral("Imposta Appuntamento")});
    ASSERT_TRUE(aperta) << "no appointments; " << msgbox_script::shownTexts().join('|').toStdString();
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT ApStato FROM Appuntamenti WHERE ApCliente = ?"), {cliente}).toString(),
              QStringLiteral("A"));
    EXPECT_EQ(dopoConferma, atteso);
    EXPECT_EQ(nellaSettimana, QStringList{QString::number(cliente) + QStringLiteral("/A")});
    EXPECT_EQ(stati, (QStringList{QStringLiteral("A=DA FARE"), QStringLiteral("C=CHIUSO")}));

    riattivazione() = Riattivazione::ComeGestoreFinestre;
    quandoApre<EleAppun>(
        [&](EleAppun* app) {
            riaperto = elencati(app);
            app->reject();
        },
        &aperta);
    menu(ck, {QStringLiteral("Varie..."), QStringLiteral("Imposta Appuntamento")});
    attivazioniDate();
    riattivazione() = Riattivazione::NellaChiusura;
    ASSERT_TRUE(aperta) << "no appointments again; " << msgbox_script::shownTexts().join('|').toStdString();
    EXPECT_EQ(riaperto, atteso);
}

// The intervention catalogue of the empty book, from the appointments: in
// the panel of a new appointment a double click on the intervention box
// shows the (empty) catalogue, whose "INTERVENTI" opens its editor; there
// "VIS" typed, the insert asked and answered Yes, its description,
// "CONFERMA", "USCITA". The catalogue lists it; a double click on it puts
// it in the appointment, which "CONFERMA" stores and the list shows.
TEST_F(PrimoCliente, AnInterventionMadeFromTheAppointmentsIsListedAndChosen)
{
    CkPersCl* ck = apriControllo();
    ASSERT_NE(ck, nullptr);
    int cliente = 0;
    ASSERT_NO_FATAL_FAILURE(clienteNelControllo(ck, &cliente));
    QStringList catalogo, dopoConferma;
    bool aperta = false, editore = false;
    quandoApre<EleAppun>(
        [&](EleAppun* app) {
            menu(app, {QStringLiteral("Nuovo")});
            auto* pannello = app->findChild<QWidget*>(QStringLiteral("pctGest"));
            ASSERT_TRUE(prova::finche([pannello] { return pannello->isVisible(); }));
            auto* azioni = app->findChild<QWidget*>(QStringLiteral("pctAzioni"));
            auto* griglia = app->findChild<QTableView*>(QStringLiteral("TDBGrid2"));
            const auto mostraCatalogo = [&] {
                doppioClic(app->Txt(16), app->Txt(16)->rect().center());
                return prova::finche([azioni] { return azioni->isVisible(); });
            };
            ASSERT_TRUE(mostraCatalogo());
            EXPECT_EQ(griglia->model()->rowCount(), 0);
            quandoApre<AggAzion>(
                [](AggAzion* w) {
                    prova::scrivi(w->Cod1(), QStringLiteral("VIS"));
                    msgbox_script::pushAnswer(vbYes);
                    prova::tab(w->Cod1());
                    ASSERT_TRUE(prova::finche([w] { return w->Btxt(1)->hasFocus(); }));
                    prova::scrivi(w->Btxt(1), QStringLiteral("VISITA"));
                    premi(w, QStringLiteral("&CONFERMA"));
                    premi(w, QStringLiteral("&USCITA"));
                },
                &editore);
            clic(azioni->findChild<QPushButton*>(QStringLiteral("cmzAzioni(1)")));
            ASSERT_TRUE(editore) << "no intervention editor";
            if (!azioni->isVisible()) {
                ASSERT_TRUE(mostraCatalogo());
            }
            for (int r = 0; r < griglia->model()->rowCount(); ++r)
                catalogo << griglia->model()->index(r, ModelloAzioni::Codice).data().toString().trimmed();
            ASSERT_EQ(catalogo, QStringList{QStringLiteral("VIS")});
            const QModelIndex vis = griglia->model()->index(0, ModelloAzioni::Codice);
            doppioClic(griglia->viewport(), griglia->visualRect(vis).center());
            EXPECT_EQ(app->Txt(16)->text().trimmed(), QStringLiteral("VIS"));
            premi(app, QStringLiteral("&CONFERMA"));
            (void)prova::finche([&] { return !elencati(app).isEmpty(); });
            dopoConferma = elencati(app);
            app->reject();
        },
        &aperta);
    menu(ck, {QStringLiteral("Varie..."), QStringLiteral("Imposta Appuntamento")});
    ASSERT_TRUE(aperta) << "no appointments; " << msgbox_script::shownTexts().join('|').toStdString();
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT TbaDescrizione FROM TabAzioni WHERE TbaCodice = 'VIS'")).toString(),
              QStringLiteral("VISITA"));
    EXPECT_EQ(dopoConferma, QStringList{QString::number(cliente) + QStringLiteral("/VIS/A")});
}

} // namespace
} // namespace vestra::test
