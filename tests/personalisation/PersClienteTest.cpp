// The asset situation window: the client typed or handed over, the field
// checks with their messages, and the grid and totals after the copy.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>

#include "core/FrameFixture.h"
#include "core/Impostazioni.h"
#include "core/Percorsi.h"
#include "core/Sessione.h"
#include "core/ui/MenuHooks.h"
#include "platform/report/ReportOutput.h"
#include "vestra/BuildInfo.h"
#include "personalisation/ui/PersCliente.h"
#include "platform/db/Database.h"
#include "platform/ui/Griglia.h"
#include "platform/ui/MsgBox.h"
#include "platform/util/Orologio.h"
#include "support/Libro.h"

using namespace vestra;

namespace {

// Checks the asset situation of one client by sending focus events, keys and double clicks to the
// window and reading back its boxes, grid, panels and messages. The fixture seeds one client with
// one mandate whose product has two prices, so the expected value tells the current price from the
// amount paid. The client reaches the window either typed into a box or placed in the session
// before the window is built. Hooks stand in for the other windows and hand their results back
// through the session.
class PersClienteTest : public test::FrameFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(FrameFixture::SetUp());
        ASSERT_TRUE(env.start());
        msgbox_script::enable();
        fissaOggi(QDate(2024, 12, 31));
        esegui("INSERT INTO TabCausali (Codice, Segno, Tipo) VALUES ('ZV', '+', 'V')");
        esegui("INSERT INTO TabCategorie (Codice, Tipo) VALUES ('AZI', 'T')");
        esegui("INSERT INTO Clienti (CliCodice, CliRagsoc) VALUES (1, 'ROSSI MARIO')");
        test::Libro::prodotto("EU1");
        test::Libro::indice("EU1", test::d(1, 1), 10);
        // This is the latest price before the fixed date of 31 December, so the situation is
        // valued at 12 and not at the 10 of January.
        test::Libro::indice("EU1", test::d(1, 12), 12);
        test::Libro::mandato("M1", "EU1", {{1, 0}});
        // 100 units for 1000, that is 10 each; at 12 they are worth the 1200 that the tests
        // expect.
        libro.movimento("M1", "ZV", test::d(2, 1), 1000, 100);
        esegui("UPDATE Movimenti SET MovIndice = 10");
    }
    void TearDown() override
    {
        finestra.reset();
        fissaOggi(QDate());
        msgbox_script::enable(false);
        FrameFixture::TearDown();
    }
    static void esegui(const QString& sql)
    {
        ASSERT_TRUE(db().exec(sql)) << sql.toStdString() << ": " << db().lastError().toStdString();
    }
    // The box is entered, takes the text and is left.
    void lascia(int i, const QString& testo)
    {
        // sendEvent delivers at once and does not take ownership, so the events can live on the
        // stack and the window has reacted when the call returns. Neither a shown window nor real
        // keyboard focus is needed.
        QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
        QCoreApplication::sendEvent(finestra->txt(i), &in);
        finestra->txt(i)->setText(testo);
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(finestra->txt(i), &out);
    }

    test::Libro libro;
    std::unique_ptr<PersCliente> finestra;
};

} // namespace

TEST_F(PersClienteTest, CodiceDigitatoCalcolaLaSituazione)
{
    finestra = std::make_unique<PersCliente>();
    EXPECT_EQ(finestra->windowTitle(), "SITUAZIONE PATRIMONIALE PER CLIENTE");
    auto* stampa = finestra->findChild<QPushButton*>("CmdRp(1)");
    // isHidden reads the button's own state. isVisible would be false in any case here, because
    // the window itself is never shown.
    EXPECT_TRUE(stampa->isHidden());
    lascia(1, "1");
    ASSERT_EQ(finestra->modello()->rowCount(), 1) << msgbox_script::shownTexts().join(" / ").toStdString();
    EXPECT_EQ(finestra->txt(2)->text().trimmed(), "ROSSI MARIO");
    EXPECT_EQ(finestra->modello()->data(finestra->modello()->index(0, ColSitImportoAtt), Qt::DisplayRole).toString(),
              "         1.200");
    EXPECT_EQ(finestra->pannello(0), "Mand.  1");
    EXPECT_EQ(finestra->pannello(3), "Tot.att.  1.200");
    EXPECT_FALSE(stampa->isHidden());
}

TEST_F(PersClienteTest, ControlliDeiCampi)
{
    finestra = std::make_unique<PersCliente>();
    for (int i = 1; i <= 8; ++i)
        finestra->txt(i)->setEnabled(true);   // the free period: every date typed
    struct Caso {
        int campo;
        const char* testo;
        int errore;
        const char* messaggio;
    };
    // In each case the box number, the code returned by validaCampo and the number in the message
    // title are the same.
    const Caso casi[] = {
        {1, "999", 1, "CODICE CLIENTE INESISTENTE"},
        {2, "ZZZ", 2, "CLIENTE NON CODIFICATO"},
        {3, "32", 3, "GIORNO INIZIALE ERRATO"},
        {7, "13", 7, "MESE FINALE ERRATO"},
    };
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.testo);
        msgbox_script::clear();
        finestra->txt(k.campo)->setText(k.testo);
        // validaCampo only returns the number; the message comes from leaving the box, which is
        // why one message is counted after both calls.
        EXPECT_EQ(finestra->validaCampo(k.campo), k.errore);
        lascia(k.campo, k.testo);
        ASSERT_EQ(msgbox_script::shown().size(), 1u);
        EXPECT_EQ(msgbox_script::shown()[0].text, k.messaggio);
        EXPECT_EQ(msgbox_script::shown()[0].title, QString("VESTRA - ERRORE N. %1").arg(k.errore));
        // The blank keeps this case's wrong value out of the next one.
        finestra->txt(k.campo)->setText(" ");
    }
    // A date is checked whole when its year is left; all blank is accepted.
    finestra->txt(3)->setText("31");
    finestra->txt(4)->setText("02");
    finestra->txt(5)->setText("2024");
    // Day 31 and month 02 are each in range, but 31/02/2024 does not exist, and the error is given
    // to the year box, 5. With day 29 the date is valid, 2024 being a leap year.
    EXPECT_EQ(finestra->validaCampo(5), 5);
    finestra->txt(3)->setText("29");
    EXPECT_EQ(finestra->validaCampo(5), 0);
    for (int i = 6; i <= 8; ++i)
        finestra->txt(i)->setText(" ");
    EXPECT_EQ(finestra->validaCampo(8), 0);
}

TEST_F(PersClienteTest, DaAltraFunzioneBloccaIlClienteECalcola)
{
    // The code must be in the session before the window is built: the title, the locked boxes, the
    // name and the calculation are all expected straight after construction, with no focus event
    // sent.
    sessione().glCliCodice = 1;
    finestra = std::make_unique<PersCliente>();
    EXPECT_EQ(finestra->windowTitle(), "SITUAZIONE PATRIMONIALE PER CLIENTE  (da altra funzione)");
    EXPECT_FALSE(finestra->txt(1)->isEnabled());
    EXPECT_FALSE(finestra->txt(2)->isEnabled());
    EXPECT_EQ(finestra->txt(2)->text().trimmed(), "ROSSI MARIO");
    EXPECT_EQ(finestra->situazione().mandati, 1);
}

TEST_F(PersClienteTest, TastiTraLeCaselle)
{
    finestra = std::make_unique<PersCliente>();
    for (int i = 1; i <= 8; ++i)
        finestra->txt(i)->setEnabled(true);   // the free period: every date typed
    struct Caso {
        int da;
        Qt::Key tasto;
        int a;
    };
    for (const Caso& c : std::vector<Caso>{{1, Qt::Key_Down, 2}, {8, Qt::Key_Down, 1}, {1, Qt::Key_Up, 8},
                                           {3, Qt::Key_Return, 4}, {5, Qt::Key_Up, 4}}) {
        SCOPED_TRACE(std::to_string(c.da) + " -> " + std::to_string(c.a));
        QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
        QCoreApplication::sendEvent(finestra->txt(c.da), &in);
        EXPECT_TRUE(finestra->tasto(c.tasto));
        EXPECT_EQ(finestra->campoCorrente(), c.a);
    }
    // With every box disabled the move gives up instead of looping.
    for (int i = 1; i <= 8; ++i)
        finestra->txt(i)->setEnabled(false);
    // The key still counts as handled, though there is no box to move to.
    EXPECT_TRUE(finestra->tasto(Qt::Key_Down));
    for (int i = 1; i <= 8; ++i)
        finestra->txt(i)->setEnabled(true);

    // F4 on the code box: the client search fills code and name.
    menuHooks().apriRicercaClienti = [](QWidget*) {
        sessione().glCliCodice = 1;
        sessione().gCliente.CliCodice = 1;
        sessione().gCliente.NomeVisualizzato = "ROSSI MARIO";
    };
    // Keys act on the box last entered, so box 1 has to receive the focus before F4 is sent.
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QCoreApplication::sendEvent(finestra->txt(1), &in);
    EXPECT_TRUE(finestra->tasto(Qt::Key_F4));
    EXPECT_EQ(finestra->txt(1)->text(), "1");
    EXPECT_EQ(finestra->txt(2)->text(), "ROSSI MARIO");
    menuHooks().apriRicercaClienti = nullptr;
}

TEST_F(PersClienteTest, DoppioClicSullaGriglia)
{
    sessione().glCliCodice = 1;
    finestra = std::make_unique<PersCliente>();
    ASSERT_EQ(finestra->modello()->rowCount(), 1);
    QStringList aperti;
    menuHooks().apriEleMovCl = [&](QWidget*) {
        aperti << QString("%1/%2").arg(sessione().glCliCodice).arg(sessione().gsMandato);
        // A movement added meanwhile: the situation follows it.
        libro.movimento("M1", "ZV", test::d(3, 1), 1000, 100);
        // The flag asks the window to calculate again once the hook returns: 200 units at 12 give
        // the 2400 expected below.
        sessione().gyRicalcola = 1;
    };
    menuHooks().apriEleCMProdotto = [&](QWidget*) { aperti << "CM " + sessione().gsProdotto; };
    finestra->Grid_DblClick(0, ColSitPercIniz);   // another column: nothing
    EXPECT_TRUE(aperti.isEmpty());
    finestra->Grid_DblClick(0, ColSitMandato);
    // The exact list also shows that the mandate column did not call the product hook, which would
    // have added a "CM" entry.
    ASSERT_EQ(aperti, QStringList{"1/M1"});
    EXPECT_EQ(finestra->modello()->data(finestra->modello()->index(0, ColSitImportoAtt), Qt::DisplayRole).toString(),
              "         2.400");
    // These lambdas hold references to locals of this test, so they must not stay in the hooks
    // after it returns.
    menuHooks().apriEleMovCl = nullptr;
    menuHooks().apriEleCMProdotto = nullptr;
}

TEST_F(PersClienteTest, StampaInPdf)
{
    sessione().glCliCodice = 1;
    finestra = std::make_unique<PersCliente>();
    QTemporaryDir dir;
    report::print_script::enable(true);
    report::print_script::clear();
    report::print_script::setCartella(dir.path());
    report::print_script::setStampanti({"Ufficio"}, "Ufficio");
    percorsi().gsCartellaReport = QStringLiteral(VESTRA_SOURCE_DIR "/reports/");
    percorsi().gsCartellaReportOperatore = dir.path() + "/";
    modificaImpostazioni().gsTipoStampa = QStringLiteral("D");
    msgbox_script::clear();
    finestra->comando(1);
    report::print_script::enable(false);
    EXPECT_TRUE(msgbox_script::shown().empty()) << msgbox_script::shownTexts().join(" / ").toStdString();
    ASSERT_EQ(report::print_script::lavori().size(), 1u);
    // Only a file that is not empty is required; its content is not read. The size has to be taken
    // while dir exists, as QTemporaryDir deletes its folder when it goes out of scope.
    EXPECT_GT(QFileInfo(report::print_script::lavori()[0].pdf).size(), 0);
}
