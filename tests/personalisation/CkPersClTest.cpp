// The check screen inside the main frame: its start-up and closing, list and
// client mode, the single-client start, moving between clients, the entry
// strip's messages, and the layout of its grids.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QTest>

#include "core/FrameFixture.h"
#include "core/Impostazioni.h"
#include "core/Percorsi.h"
#include "core/Sessione.h"
#include "core/ui/Geometria.h"
#include "personalisation/ui/CkPersCl.h"
#include "personalisation/ui/ModelliControllo.h"
#include "platform/db/Database.h"
#include "platform/ini/Ini.h"
#include "platform/ui/Griglia.h"
#include "platform/ui/MsgBox.h"
#include "platform/util/DayNumber.h"
#include "platform/util/Orologio.h"
#include "services/PeriodDates.h"
#include "support/Libro.h"

using namespace vestra;

namespace {

const QString kPar = QStringLiteral("PARAMETRI");

class CkPersClTest : public test::FrameFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(FrameFixture::SetUp());
        menuHooks().creaFinestraFunzione = creaFinestraPersonalizzazione;
        fissaOggi(QDate(2024, 6, 28));
        // The check of one client, as the engine leaves it: a mandate of
        // each group, a group row each and the total.
        CkPersCl::motore().controllaCliente = [this](const OpzioniCheck& o) {
            controllati.push_back(o.cliente);
            db().exec(QStringLiteral("DELETE FROM WWkPersCli"));
            const QString sql = QStringLiteral(
                "INSERT INTO WWkPersCli (WkMandato, WkGruppo, WkProdotto, WkProdDescr, WkInvEff, WkSaldo,"
                " WkDifferenza, WkDiffPerc, WkPercPrfMin, WkPercPrfMax, WkColore) VALUES (?,?,?,?,?,?,?,?,?,?,?)");
            const QVariantList righe[] = {
                {"M" + QString::number(o.cliente) + "01", "A", "AZ1", "AZIONARIO EUROPA", 10000, 10250, 250, 2.5, 3, 10, "255"},
                {"M" + QString::number(o.cliente) + "02", "B", "OB1", "OBBLIGAZIONARIO", 5000, 5600, 600, 12, -2, 8, "32768"},
                {"M" + QString::number(o.cliente) + "03", "B", "OB2", "MONETARIO", 2000, 2010, 10, 0.5, -1, 4, "N0"},
                {"   A", ".", "A", "AZIONARI", 10000, 10250, 250, 2.5, 3, 10, "255"},
                {"   B", ".", "B", "OBBLIGAZIONARI", 7000, 7610, 610, 8.71, -2, 8, "32768"},
                {"   z", ".", ".", "               TOTALE", 17000, 17860, 860, 5.06, 0, 9, "0"},
            };
            for (const QVariantList& r : righe)
                if (!db().exec(sql, r))
                    return Esito::fallito(db().lastError());
            db().exec(QStringLiteral("UPDATE CliCkPersCli SET CliCheck = 'C' WHERE CliCodice = ?"), {o.cliente});
            return Esito::riuscito();
        };
    }
    void TearDown() override
    {
        CkPersCl::motore() = {};
        FrameFixture::TearDown();
    }

    // Start-up with a command line and the frame's load; the frame is shown
    // so that its windows get their events.
    void avvia(const QString& riga = QStringLiteral("ABC|9"))
    {
        frame.reset();
        ChiudiDataBase();
        ASSERT_TRUE(env.start(riga));
        ASSERT_TRUE(CreaDatabaseMancanti());
        frame = std::make_unique<Startup>(env.avvio);
        ASSERT_TRUE(frame->Carica());
        msgbox_script::enable();
        msgbox_script::clear();
    }
    // Personalised clients (and their client rows).
    void clienti(std::initializer_list<int> codici)
    {
        db().exec(QStringLiteral("DELETE FROM Clienti"));
        db().exec(QStringLiteral("DELETE FROM CliCkPersCli"));
        for (int c : codici) {
            test::Libro::cliente({c, QStringLiteral("CLIENTE %1").arg(c)});
            ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO CliCkPersCli (CliCodice, CliRagsoc, CliOut0, CliOut1,"
                                                 " CliOut2, CliOut3, CliOut4, CliCheck) VALUES (?, ?, ' ', ' ', ' ',"
                                                 " ' ', ' ', ' ')"),
                                  {c, QStringLiteral("CLIENTE %1").arg(c)}))
                << db().lastError().toStdString();
        }
    }
    void attiva()
    {
        frame->show();
        QApplication::setActiveWindow(frame.get());
        QEvent e(QEvent::WindowActivate);
        QCoreApplication::sendEvent(frame.get(), &e);
        QCoreApplication::processEvents();
    }
    CkPersCl* apri(int voce)
    {
        frame->show();
        QApplication::setActiveWindow(frame.get());
        frame->Mu_PersPort_Click(voce);
        QCoreApplication::processEvents();
        return qobject_cast<CkPersCl*>(frame->finestraFunzione(voce));
    }
    // Moves the focus from one box to another, as a user leaving the box.
    void lascia(CkPersCl* ck, int da, int a)
    {
        ck->Txt(da)->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        ck->Txt(a)->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
    }

    std::vector<int> controllati;
};

} // namespace

TEST_F(CkPersClTest, FirstStartWithEmptySettingsAndClosing)
{
    // A shared settings file: the main frame reads the window height there.
    const QString condiviso = env.root() + QStringLiteral("condiviso.ini");
    ScriviIni(condiviso, QStringLiteral("BASE"), QStringLiteral("x"), QStringLiteral("1"));
    env.setIni(QStringLiteral("PATH"), QStringLiteral("Fileini"), condiviso);
    ASSERT_NO_FATAL_FAILURE(avvia());
    ASSERT_EQ(percorsi().gsFileIniServer, condiviso);
    clienti({1});
    CkPersCl* ck = apri(0);
    ASSERT_NE(ck, nullptr);

    EXPECT_EQ(ck->impostazioniLette().giorniRecenti, 30);
    EXPECT_EQ(ck->findChild<QLineEdit*>("txtGgGiovane")->text(), "30");
    EXPECT_EQ(ck->findChild<QComboBox*>("cmbPercAss")->currentText(), "Investito");
    EXPECT_EQ(ck->findChild<QComboBox*>("Combo1")->currentText(), "Netto");
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(ck->chkCheCK(i)->isChecked()) << i;
    EXPECT_EQ(ck->impostazioniLette().coloreMinSfondo, "16777215");
    EXPECT_EQ(ck->impostazioniLette().coloreMinTesto, "255");
    EXPECT_EQ(ck->impostazioniLette().coloreRecentiTesto, "0");
    // The work area of the test screen is wider than 13000 twips; the
    // description column then takes up the slack of the frame.
    EXPECT_EQ(ck->impostazioniLette().larghezzaColonna2, 3600);
    const QString colonna2 = QString::number(ck->larghezzaColonna(2));
    EXPECT_TRUE(ck->PctGrdCli()->isHidden());
    EXPECT_EQ(WidthTwips(ck->PctGrdCli()), WidthTwips(frame.get()));
    EXPECT_EQ(sessione().gsTabMovLavoro, "MovCkPersCli");

    ImpostaHeightTwips(frame.get(), 8100);
    ck->CmdEsci_Click();
    QCoreApplication::processEvents();
    EXPECT_EQ(uscite, std::vector<int>{0});
    EXPECT_EQ(LeggiIni(env.localIni(), kPar, QStringLiteral("sXcLenCol2")), colonna2);
    EXPECT_EQ(LeggiIni(env.localIni(), kPar, QStringLiteral("CkCChiusi")), "0");
    // Where the main frame reads it from, and only there.
    EXPECT_EQ(LeggiIni(condiviso, kPar, QStringLiteral("PpEleCLiH")), "8100");
    EXPECT_EQ(LeggiIni(env.localIni(), kPar, QStringLiteral("PpEleCLiH")), "");
}

TEST_F(CkPersClTest, ListModeOffersNavigationOnlyWithSeveralClients)
{
    struct Caso {
        int voce;
        std::initializer_list<int> codici;
        bool navigazione;
    };
    const Caso casi[] = {
        {0, {1, 2}, true},
        {0, {1}, false},
        {1, {1, 2}, false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(testing::Message() << "voce " << c.voce << ", " << c.codici.size() << " clienti");
        ASSERT_NO_FATAL_FAILURE(avvia());
        clienti(c.codici);
        CkPersCl* ck = apri(c.voce);
        ASSERT_NE(ck, nullptr);
        EXPECT_EQ(ck->elencoClienti(), c.voce == 0);
        EXPECT_EQ(ck->navigazione(), c.navigazione);
        EXPECT_EQ(!ck->findChild<QWidget*>("pctUpDw(1)")->isHidden(), c.navigazione);
        EXPECT_EQ(!ck->findChild<QLabel*>("LbRec(2)")->isHidden(), c.navigazione);
        EXPECT_EQ(ck->findChild<QAction*>("Mcp_elenco")->isVisible(), c.navigazione);
        // Nothing is checked until a client is chosen.
        EXPECT_TRUE(controllati.empty());
        EXPECT_TRUE(ck->Picture1()->isHidden());
    }
}

TEST_F(CkPersClTest, SingleClientStartOpensOnThatClient)
{
    ASSERT_NO_FATAL_FAILURE(avvia(QStringLiteral("ABC|1|0|0|5")));
    clienti({3, 5, 7});
    attiva();
    auto* ck = qobject_cast<CkPersCl*>(frame->finestraFunzione(1));
    ASSERT_NE(ck, nullptr);
    EXPECT_TRUE(uscite.empty());
    EXPECT_EQ(ck->Txt(1)->text(), "5");
    EXPECT_EQ(ck->Txt(2)->text(), "CLIENTE 5");
    EXPECT_EQ(controllati, std::vector<int>{5});
    EXPECT_EQ(sessione().gyRicalcola, 0);
    EXPECT_EQ(ck->modelloRighe(0)->rowCount(), 2);
    // The list cannot change the client in single-client mode.
    ck->ApriClienteDaElenco(0);
    EXPECT_EQ(controllati, std::vector<int>{5});
}

TEST_F(CkPersClTest, NavigationWrapsAndFollowsAltArrows)
{
    ASSERT_NO_FATAL_FAILURE(avvia());
    clienti({3, 5, 7});
    CkPersCl* ck = apri(0);
    ASSERT_NE(ck, nullptr);
    struct Passo {
        QChar direzione;
        int atteso;
    };
    const Passo passi[] = {{'P', 3}, {'U', 7}, {'+', 3}, {'-', 7}, {'-', 5}, {'+', 7}};
    for (const Passo& p : passi) {
        SCOPED_TRACE(testing::Message() << p.direzione.toLatin1() << " -> " << p.atteso);
        ck->Naviga(p.direzione);
        EXPECT_EQ(sessione().glCliCodice, p.atteso);
        EXPECT_EQ(ck->Txt(1)->text(), QString::number(p.atteso));
        EXPECT_EQ(controllati.back(), p.atteso);
    }
    // The check view with its three grids; rows inside their limits are
    // left out of the mandate grid, the total is always there.
    EXPECT_FALSE(ck->Picture1()->isHidden());
    EXPECT_EQ(ck->modelloRighe(0)->rowCount(), 2);
    EXPECT_EQ(ck->modelloRighe(1)->rowCount(), 2);
    EXPECT_EQ(ck->modelloRighe(2)->rowCount(), 1);
    EXPECT_EQ(ck->findChild<QLabel*>("LbRec(0)")->text(), "3");

    // Alt+Down is the next client, Alt+Up the previous one.
    ck->Txt(2)->setFocus();
    QTest::keyClick(ck->Txt(2), Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(sessione().glCliCodice, 3);
    QTest::keyClick(ck->Txt(2), Qt::Key_Up, Qt::AltModifier);
    EXPECT_EQ(sessione().glCliCodice, 7);
    // Not while the client list covers the window.
    ck->Mcp_elenco_Click();
    EXPECT_FALSE(ck->PctGrdCli()->isHidden());
    EXPECT_EQ(sessione().glCliCodice, 7);
    // The exit button first closes the list, then the window.
    ck->CmdEsci_Click();
    EXPECT_TRUE(ck->PctGrdCli()->isHidden());
    EXPECT_TRUE(uscite.empty());
    EXPECT_EQ(ck->CmdEsci()->text(), "&USCITA");
}

TEST_F(CkPersClTest, OpeningAClientFromTheList)
{
    ASSERT_NO_FATAL_FAILURE(avvia());
    clienti({3, 5});
    CkPersCl* ck = apri(0);
    ASSERT_NE(ck, nullptr);
    ck->Mcp_elenco_Click();
    ASSERT_FALSE(ck->PctGrdCli()->isHidden());
    EXPECT_EQ(ck->CmdEsci()->text(), "X");
    const int riga = ck->modelloClienti()->rigaDi(5);
    ASSERT_GE(riga, 0);
    ck->ApriClienteDaElenco(riga);
    EXPECT_TRUE(ck->PctGrdCli()->isHidden());
    EXPECT_EQ(ck->CmdEsci()->text(), "&USCITA");
    EXPECT_EQ(controllati, std::vector<int>{5});
    EXPECT_EQ(ck->Txt(2)->text(), "CLIENTE 5");
}

TEST_F(CkPersClTest, FieldMessages)
{
    ASSERT_NO_FATAL_FAILURE(avvia());
    clienti({3});
    // Free dates: the period boxes are open for typing.
    sessione().giPeriodo = kPeriodoRangeDate;
    CkPersCl* ck = apri(0);
    ASSERT_TRUE(ck->Txt(3)->isEnabled());
    ASSERT_NE(ck, nullptr);
    struct Caso {
        const char* nome;
        std::vector<std::pair<int, const char*>> testi;   // box, text
        int lasciato;                                     // the box left (for box lasciato + 1)
        const char* messaggio;                            // "" none
        int numero;
        int fuoco;
    };
    const Caso casi[] = {
        {"code of no client", {{1, "0"}}, 1, "CODICE CLIENTE INESISTENTE", 1, 1},
        {"code not known", {{1, "999"}}, 1, "CODICE CLIENTE INESISTENTE", 1, 1},
        {"name of no client", {{2, "NESSUNO COSI"}}, 2, "CLIENTE NON CODIFICATO", 2, 2},
        {"start day", {{3, "32"}}, 3, "GIORNO INIZIALE ERRATO", 3, 3},
        {"start month", {{4, "13"}}, 4, "MESE INIZIALE ERRATO", 4, 4},
        {"start date", {{3, "31"}, {4, "02"}, {5, "2024"}}, 5, "DATA INIZIALE ERRATA", 5, 3},
        {"end day", {{6, "32"}}, 6, "GIORNO FINALE ERRATO", 6, 6},
        {"end month", {{7, "13"}}, 7, "MESE FINALE ERRATO", 7, 7},
        {"end date", {{6, "31"}, {7, "02"}, {8, "2024"}}, 8, "DATA FINALE ERRATA", 8, 6},
        {"31 passes its day box", {{3, "31"}, {4, "02"}}, 3, "", 0, 4},
        {"02 passes its month box", {{3, "31"}, {4, "02"}}, 4, "", 0, 5},
        {"empty date", {{3, ""}, {4, ""}, {5, ""}}, 5, "", 0, 6},
        {"a real date", {{6, "28"}, {7, "02"}, {8, "2024"}}, 8, "", 0, 1},
        {"empty code", {{1, ""}}, 1, "", 0, 2},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        ck->Txt(1)->clear();
        ck->Txt(2)->clear();
        for (int i = 3; i <= 8; ++i)
            ck->Txt(i)->setText(QStringLiteral("01"));
        ck->Txt(5)->setText(QStringLiteral("2024"));
        ck->Txt(8)->setText(QStringLiteral("2024"));
        for (const auto& [box, testo] : c.testi)
            ck->Txt(box)->setText(QString::fromLatin1(testo));
        msgbox_script::clear();
        const int prossimo = c.lasciato == 8 ? 1 : c.lasciato + 1;
        lascia(ck, c.lasciato, prossimo);
        const auto& visti = msgbox_script::shown();
        if (*c.messaggio) {
            ASSERT_EQ(visti.size(), 1u);
            EXPECT_EQ(visti[0].text, QString::fromLatin1(c.messaggio));
            EXPECT_EQ(visti[0].title, QStringLiteral("VESTRA - ERRORE N. %1").arg(c.numero));
            EXPECT_EQ(visti[0].buttons, vbCritical | vbOKOnly);
        } else {
            EXPECT_TRUE(visti.empty());
        }
        EXPECT_EQ(QApplication::focusWidget(), ck->Txt(c.fuoco));
    }
}

TEST_F(CkPersClTest, ExitButtonNeverValidates)
{
    ASSERT_NO_FATAL_FAILURE(avvia());
    clienti({3});
    sessione().giPeriodo = kPeriodoRangeDate;
    CkPersCl* ck = apri(0);
    ASSERT_NE(ck, nullptr);
    ck->Txt(3)->setFocus();
    QCoreApplication::processEvents();
    ck->Txt(3)->setText(QStringLiteral("45"));
    // The button takes no focus, so the box is never left for it.
    EXPECT_EQ(ck->CmdEsci()->focusPolicy(), Qt::NoFocus);
    QTest::mouseClick(ck->CmdEsci(), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_TRUE(msgbox_script::shown().empty()) << msgbox_script::shownTexts().join("|").toStdString();
    EXPECT_EQ(uscite, std::vector<int>{0});
}

TEST_F(CkPersClTest, TitlesAndGridsFollowTheColumns)
{
    ASSERT_NO_FATAL_FAILURE(avvia());
    clienti({3, 5});
    CkPersCl* ck = apri(0);
    ASSERT_NE(ck, nullptr);
    ck->Naviga('P');
    const int larghezze[] = {600, 400, 2600, 1200, 1200, 1200};
    for (int c = 0; c < 6; ++c)
        ck->impostaLarghezzaColonna(c, larghezze[c]);
    ck->DisponiTutto();
    EXPECT_EQ(ck->misure().inizioPerformance, 7218);
    EXPECT_EQ(LeftTwips(ck->LbTitolo(0)), 7218);
    EXPECT_EQ(LeftTwips(ck->LbTitolo(2)), 7218);
    EXPECT_EQ(WidthTwips(ck->LbTitolo(2)), WidthTwips(ck->LbTitolo(0)) - 10);
    EXPECT_EQ(LeftTwips(ck->pctLine()), 7208);

    // Unticking "Gruppi" moves the mandate grid up to where the groups were.
    ck->chkCheCK(1)->setChecked(false);
    ck->DisponiTutto();
    ck->chkCheCK(1)->setChecked(true);
    ck->DisponiTutto();

    // A frame narrower than the check view needs is widened.
    ImpostaWidthTwips(frame.get(), 10000);
    QCoreApplication::processEvents();
    EXPECT_GE(WidthTwips(frame.get()), 11600);
}

TEST_F(CkPersClTest, ScreenshotOfTheCheckScreen)
{
    ASSERT_NO_FATAL_FAILURE(avvia());
    clienti({3, 5});
    CkPersCl* ck = apri(0);
    ASSERT_NE(ck, nullptr);
    ck->Naviga('P');
    QCoreApplication::processEvents();
    for (int i = 0; i < 3; ++i) {
        EXPECT_GT(ck->modelloRighe(i)->rowCount(), 0) << i;
    }
    const QPixmap foto = frame->grab();
    ASSERT_FALSE(foto.isNull());
    EXPECT_TRUE(foto.save(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("check_screen.png"))));
}
