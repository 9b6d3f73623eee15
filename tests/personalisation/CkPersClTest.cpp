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
#include <QRadioButton>
#include <QScrollBar>
#include <QAbstractButton>
#include <QAction>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include "core/FrameFixture.h"
#include "core/Impostazioni.h"
#include "core/Percorsi.h"
#include "core/Sessione.h"
#include "core/ui/Geometria.h"
#include "core/ui/MenuHooks.h"
#include "personalisation/ui/CkPersCl.h"
#include "personalisation/ui/PersPort.h"
#include "personalisation/ui/ModelliControllo.h"
#include "personalisation/ui/PannelloVarianza.h"
#include "platform/db/Database.h"
#include "platform/ini/Ini.h"
#include "platform/ui/Griglia.h"
#include "platform/ui/MsgBox.h"
#include "platform/util/DayNumber.h"
#include "platform/util/Orologio.h"
#include "services/PeriodDates.h"
#include "support/Libro.h"
#include "support/Tasti.h"
#include "support/TestiTagliati.h"
#include "book/Book.h"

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
        CkPersCl::motore().preparaMovimenti = [](const OpzioniMovimentiCheck&) {
            EsitoPreparazioneCheck e;
            e.eseguita = true;
            return e;
        };
        CkPersCl::motore().controllaCliente = [this](const OpzioniCheck& o) {
            controllati.push_back(o.cliente);
            periodi.push_back({o.dataDa, o.dataA});
            EsitoControllo e;
            e.eseguito = true;
            e.mostra = true;
            db().exec(QStringLiteral("DELETE FROM WWkPersCli"));
            const QString sql = QStringLiteral(
                "INSERT INTO WWkPersCli (WkMandato, WkGruppo, WkProdotto, WkProdDescr, WkInvEff, WkSaldo,"
                " WkDifferenza, WkDiffPerc, WkPercPrfMin, WkPercPrfMax, WkColore) VALUES (?,?,?,?,?,?,?,?,?,?,?)");
            const QString m = QStringLiteral("M%1").arg(o.cliente);
            const QVariantList righe[] = {
                {m + "01", "A", "AZ1", "AZIONARIO EUROPA", 10000, 10250, 250, 2.5, 3, 10, "255"},
                {m + "02", "B", "OB1", "OBBLIGAZIONARIO", 5000, 5600, 600, 12, -2, 8, "32768"},
                {m + "03", "B", "OB2", "MONETARIO", 2000, 2010, 10, 0.5, -1, 4, "N0"},
                {"   A", ".", "A", "AZIONARI", 10000, 10250, 250, 2.5, 3, 10, "255"},
                {"   B", ".", "B", "OBBLIGAZIONARI", 7000, 7610, 610, 8.71, -2, 8, "32768"},
                {"   z", ".", ".", "               TOTALE", 17000, 17860, 860, 5.06, 0, 9, "0"},
            };
            for (const QVariantList& r : righe)
                if (!db().exec(sql, r)) {
                    e.esito = Esito::fallito(db().lastError());
                    return e;
                }
            db().exec(QStringLiteral("UPDATE CliCkPersCli SET CliCheck = 'C' WHERE CliCodice = ?"), {o.cliente});
            e.saldo = 17860;
            e.righeGruppo = 2;
            return e;
        };
    }
    void TearDown() override
    {
        CkPersCl::motore() = CkPersCl::Motore{};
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
    std::vector<std::pair<int, int>> periodi;   // the period of each check run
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

// F3 of the situation: the check of its client opens in this program, over
// the situation, and closing it ends neither the program nor the opener's
// client, work table and period.
TEST_F(CkPersClTest, CheckOpenedFromAnotherWindowStaysInThisProgram)
{
    ASSERT_NO_FATAL_FAILURE(avvia());
    clienti({3, 5, 7});
    frame->show();
    QWidget opener(frame.get(), Qt::Dialog);
    opener.show();
    for (const bool conLimiti : {true, false}) {
        SCOPED_TRACE(conLimiti ? "check" : "limits window");
        sessione().glCliCodice = 7;
        sessione().gsTabMovLavoro = QStringLiteral("MovCliente");
        sessione().giPeriodo = 3;
        controllati.clear();
        QString cliente, nomeFinestra;
        bool modale = false;
        QTimer::singleShot(0, [&] {
            QWidget* ospite = QApplication::activeModalWidget();
            ASSERT_NE(ospite, nullptr);
            modale = ospite->parentWidget() == &opener;
            auto* f = ospite->findChild<FinestraPersonalizzazione*>();
            ASSERT_NE(f, nullptr);
            nomeFinestra = f->objectName();
            auto* campo = f->findChild<QLineEdit*>(QStringLiteral("Txt(1)"));
            if (!campo)
                campo = f->findChild<QLineEdit*>(QStringLiteral("txt(1)"));
            // The check runs when its window becomes active.
            EXPECT_TRUE(prova::attivata(ospite));
            (void)QTest::qWaitFor([&] { return !conLimiti || !controllati.empty(); }, prova::limite());
            cliente = campo ? campo->text() : QString();
            f->close();
        });
        ApriControlloPortafoglioCliente(&opener, 5, conLimiti);
        QCoreApplication::processEvents();
        EXPECT_TRUE(modale);
        EXPECT_EQ(nomeFinestra, conLimiti ? "CkPersCl" : "PersPort");
        EXPECT_EQ(cliente, "5");
        if (conLimiti) {
            EXPECT_EQ(controllati, std::vector<int>{5});
        }
        EXPECT_TRUE(uscite.empty());
        EXPECT_EQ(impostazioni().glClienteAvvio, 0);
        EXPECT_EQ(sessione().glCliCodice, 7);
        EXPECT_EQ(sessione().gsTabMovLavoro, "MovCliente");
        EXPECT_EQ(sessione().giPeriodo, 3);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
}

// Asked with the opener's period (the situation's), the check runs over it
// and its boxes show it, whatever the date picker's period: the start
// empty for the whole history, the end a day before today included. The
// limits window shows the same period.
TEST_F(CkPersClTest, CheckOpenedWithAPeriodRunsOverIt)
{
    ASSERT_NO_FATAL_FAILURE(avvia());
    clienti({3, 5, 7});
    frame->show();
    QWidget opener(frame.get(), Qt::Dialog);
    opener.show();
    const int fine = static_cast<int>(dayNumber(QDate(2024, 6, 10)));
    const int inizio = static_cast<int>(dayNumber(QDate(2023, 6, 11)));
    struct Caso {
        bool conLimiti;
        int dataDa;
        QString da;
    };
    for (const Caso& c : {Caso{true, 2, "//"}, Caso{true, inizio, "11/06/2023"}, Caso{false, inizio, "11/06/2023"}}) {
        SCOPED_TRACE(c.conLimiti ? "check" : "limits window");
        SCOPED_TRACE(c.dataDa);
        sessione().glCliCodice = 7;
        sessione().giPeriodo = 3;   // the last twelve months up to today
        periodi.clear();
        QString da, a;
        QTimer::singleShot(0, [&] {
            QWidget* ospite = QApplication::activeModalWidget();
            ASSERT_NE(ospite, nullptr);
            auto* f = ospite->findChild<FinestraPersonalizzazione*>();
            ASSERT_NE(f, nullptr);
            EXPECT_TRUE(prova::attivata(ospite));
            (void)QTest::qWaitFor([&] { return !c.conLimiti || !periodi.empty(); }, prova::limite());
            const auto campo = [f](int i) {
                auto* e = f->findChild<QLineEdit*>(QStringLiteral("Txt(%1)").arg(i));
                if (!e)
                    e = f->findChild<QLineEdit*>(QStringLiteral("txt(%1)").arg(i));
                return e ? e->text().trimmed() : QStringLiteral("?");
            };
            da = campo(3) + "/" + campo(4) + "/" + campo(5);
            a = campo(6) + "/" + campo(7) + "/" + campo(8);
            f->close();
        });
        ApriControlloPortafoglioPeriodo(&opener, 5, c.conLimiti, c.dataDa, fine);
        QCoreApplication::processEvents();
        EXPECT_EQ(da, c.da);
        EXPECT_EQ(a, "10/06/2024");
        if (c.conLimiti) {
            ASSERT_FALSE(periodi.empty());
            EXPECT_EQ(periodi.back(), (std::pair<int, int>{c.dataDa <= 2 ? 2 : c.dataDa, fine}));
        }
        EXPECT_EQ(sessione().glCliCodice, 7);
    }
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
    QTest::keyClick(ck->TDBGridCli(), Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(sessione().glCliCodice, 7);
    // The exit button first closes the list, then the window.
    ck->CmdEsci_Click();
    EXPECT_TRUE(ck->PctGrdCli()->isHidden());
    EXPECT_TRUE(uscite.empty());
    EXPECT_EQ(ck->CmdEsci()->text(), "&USCITA");
}

// The next client's check that fails (his movement copy, the check itself)
// or shows nothing (within his limits while only the clients beyond theirs
// are listed): the figures of the client shown before leave the grids, and
// their print is no longer offered under his name.
TEST_F(CkPersClTest, ACheckThatFailsOrShowsNothingLeavesNoFiguresOfTheClientBefore)
{
    enum class Caso { CopiaFallita, ControlloFallito, NienteDaMostrare };
    const auto controllo = CkPersCl::motore().controllaCliente;
    for (const Caso caso : {Caso::CopiaFallita, Caso::ControlloFallito, Caso::NienteDaMostrare}) {
        SCOPED_TRACE(int(caso));
        ASSERT_NO_FATAL_FAILURE(avvia());
        clienti({3, 5});
        CkPersCl::motore().controllaCliente = controllo;
        CkPersCl::motore().preparaMovimenti = [](const OpzioniMovimentiCheck&) {
            EsitoPreparazioneCheck e;
            e.eseguita = true;
            return e;
        };
        CkPersCl* ck = apri(0);
        ASSERT_NE(ck, nullptr);
        auto* stampa = ck->findChild<QAction*>(QStringLiteral("Mcp_stampa"));
        ASSERT_NE(stampa, nullptr);
        ck->Naviga('P');
        ASSERT_EQ(ck->modelloRighe(2)->rowCount(), 1);
        EXPECT_TRUE(stampa->isEnabled());

        if (caso == Caso::CopiaFallita)
            CkPersCl::motore().preparaMovimenti = [](const OpzioniMovimentiCheck&) {
                EsitoPreparazioneCheck e;
                e.eseguita = true;
                e.esito.errore = EsitoSaldiIniziali::Errore::Copia;
                e.esito.messaggio = QStringLiteral("COPIA NON RIUSCITA");
                return e;
            };
        else
            CkPersCl::motore().controllaCliente = [caso, controllo](const OpzioniCheck& o) {
                EsitoControllo e = controllo(o);
                if (caso == Caso::ControlloFallito)
                    e.esito = Esito::fallito(QStringLiteral("CONTROLLO NON RIUSCITO"));
                else
                    e.mostra = false;
                return e;
            };
        ck->Naviga('+');
        EXPECT_EQ(ck->Txt(1)->text(), "5");
        for (int g = 0; g < 3; ++g)
            EXPECT_EQ(ck->modelloRighe(g)->rowCount(), 0) << "grid " << g;
        EXPECT_FALSE(stampa->isEnabled());
    }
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
    const int topGruppi = TopTwips(ck->TDBGrid1(1));
    ASSERT_GT(TopTwips(ck->TDBGrid1(0)), topGruppi);
    ck->chkCheCK(1)->setChecked(false);
    ck->DisponiTutto();
    EXPECT_TRUE(ck->TDBGrid1(1)->isHidden());
    EXPECT_EQ(TopTwips(ck->TDBGrid1(0)), topGruppi);
    ck->chkCheCK(1)->setChecked(true);
    ck->DisponiTutto();
    EXPECT_FALSE(ck->TDBGrid1(1)->isHidden());
    EXPECT_GT(TopTwips(ck->TDBGrid1(0)), topGruppi);

    // A frame narrower than the check view needs is widened.
    ImpostaWidthTwips(frame.get(), 10000);
    QCoreApplication::processEvents();
    EXPECT_GE(WidthTwips(frame.get()), 11600);
}

// The portfolio's band of totals shows its figures and headings whole, at
// the desktop's font and at one half larger, in the window as it opens and
// in one narrower than the columns: a comma clipped by a scroll bar reads
// "17.860.00", a heading past the window's edge is not read. Narrower, the
// band scrolls with the grids under it.
TEST_F(CkPersClTest, TheTotalBandShowsItsFiguresAndHeadingsWhole)
{
    const QFont carattere = QApplication::font();
    struct Ripristina {
        QFont f;
        ~Ripristina() { QApplication::setFont(f); }
    } ripristina{carattere};
    for (double scala : {1.0, 1.5})
    for (bool stretta : {false, true}) {
        SCOPED_TRACE(std::to_string(scala) + (stretta ? " narrow" : " as it opens"));
        QFont f = carattere;
        f.setPointSizeF(carattere.pointSizeF() * scala);
        QApplication::setFont(f);
        ASSERT_NO_FATAL_FAILURE(avvia());
        clienti({3, 5});
        CkPersCl* ck = apri(0);
        ASSERT_NE(ck, nullptr);
        ck->Naviga('P');
        Griglia* banda = ck->TDBGrid1(2);
        ASSERT_TRUE(prova::finche([&] { return banda->model()->rowCount() > 0 && banda->isVisible(); }));
        if (stretta) {
            QWidget* finestra = ck->parentWidget() ? ck->parentWidget() : ck;
            finestra->resize(finestra->width() * 2 / 3, finestra->height());
        }
        prova::calma();
        EXPECT_FALSE(banda->horizontalScrollBar()->isVisible());
        EXPECT_FALSE(banda->verticalScrollBar()->isVisible());
        // The figures' descent (the commas' tails) lies inside the row, the
        // row inside what the band shows.
        const QRect riga = banda->visualRect(banda->model()->index(0, 0));
        EXPECT_GE(riga.height(), banda->fontMetrics().height());
        EXPECT_TRUE(banda->viewport()->rect().contains(riga))
            << riga.y() << "+" << riga.height() << " in " << banda->viewport()->height();
        QList<test::TestoTagliato> tagliati;
        for (const test::TestoTagliato& t : test::testiTagliati(ck->window()))
            if (t.controllo.startsWith(banda->objectName()) || t.controllo.startsWith(ck->LbTitolo(2)->objectName()))
                tagliati << t;
        EXPECT_TRUE(tagliati.isEmpty()) << test::descrivi(tagliati).toStdString();
        if (stretta) {
            QScrollBar* sotto = ck->TDBGrid1(0)->horizontalScrollBar();
            ASSERT_GT(sotto->maximum(), 0) << "the narrow window needs no scrolling";
            sotto->setValue(sotto->maximum());
            prova::calma();
            EXPECT_GT(banda->horizontalScrollBar()->value(), 0);
        }
        frame.reset();
    }
}

TEST_F(CkPersClTest, ScreenshotOfTheCheckScreenOnTheDemoBook)
{
    // The real engine on the demo's book, with the demo's limits: every
    // third client, each of its mandates and its portfolio.
    CkPersCl::motore() = CkPersCl::Motore{};
    ASSERT_NO_FATAL_FAILURE(avvia());
    book::Dimensioni dim = book::Dimensioni::piccolo();
    dim.fine = static_cast<int>(dayNumber(oggi()));
    QString errore;
    ASSERT_TRUE(book::genera(db(), dim, nullptr, &errore)) << errore.toStdString();
    ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO PersPortafoglio (PpCliente, PpMandato, PpPercPrfMin, PpPercPrfMax,"
                                         " PpPercAlcMin, PpPercAlcMax, PpPercRendim, PpPercVarian, PpData, PpOut)"
                                         " SELECT CoCliente, CoMandato, -5, 8, 0, 40, 4, 6, ?, ' ' FROM Cointestatari"
                                         " WHERE CoCliente % 3 = 1 AND CoIntestato < 1"),
                          {dim.fine}));
    ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO PersPortafoglio (PpCliente, PpMandato, PpPercPrfMin, PpPercPrfMax,"
                                         " PpPercRendim, PpPercVarian, PpData, PpOut)"
                                         " SELECT DISTINCT PpCliente, '   z', -3, 6, 4, 6, ?, ' ' FROM PersPortafoglio"),
                          {dim.fine}));
    CkPersCl* ck = apri(0);
    ASSERT_NE(ck, nullptr);
    ASSERT_GT(ck->modelloClienti()->rowCount(), 1);
    // The first client whose check fills all three grids.
    bool pieno = false;
    ck->Naviga('P');
    for (int i = 0; i < ck->modelloClienti()->rowCount() && !pieno; ++i) {
        pieno = ck->modelloRighe(0)->rowCount() > 0 && ck->modelloRighe(1)->rowCount() > 0
            && ck->modelloRighe(2)->rowCount() > 0;
        if (!pieno)
            ck->Naviga('+');
    }
    ASSERT_TRUE(pieno);
    QCoreApplication::processEvents();
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(ck->TDBGrid1(i)->isHidden()) << i;
    const QPixmap foto = frame->grab();
    ASSERT_FALSE(foto.isNull());
    EXPECT_TRUE(foto.save(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("check_screen.png"))));
}

TEST_F(CkPersClTest, OptionsWriteTheirKeys)
{
    const QString condiviso = env.root() + QStringLiteral("condiviso.ini");
    ScriviIni(condiviso, QStringLiteral("BASE"), QStringLiteral("x"), QStringLiteral("1"));
    env.setIni(QStringLiteral("PATH"), QStringLiteral("Fileini"), condiviso);
    ASSERT_NO_FATAL_FAILURE(avvia());
    clienti({3, 5});
    CkPersCl* ck = apri(0);
    ASSERT_NE(ck, nullptr);
    ck->Naviga('P');
    auto* percAss = ck->findChild<QComboBox*>("cmbPercAss");
    auto* nettoLordo = ck->findChild<QComboBox*>("Combo1");
    auto scegli = [](QComboBox* c, int i) {
        c->setCurrentIndex(i);
        Q_EMIT c->activated(i);
    };
    auto clic = [ck](const char* nome) {
        QAbstractButton* b = ck->findChild<QAbstractButton*>(QString::fromLatin1(nome));
        b->click();
    };
    struct Caso {
        const char* nome;
        std::function<void()> azione;
        const char* chiave;
        bool suCondiviso;
        const char* atteso;   // nullptr: never written
    };
    const Caso casi[] = {
        {"Versato chosen with the mouse is not yet written",
         [&] { scegli(percAss, 1); }, "PercAssC", true, nullptr},
        {"Versato, then leaving the box", [&] {
             percAss->setFocus();
             QCoreApplication::processEvents();
             ck->Txt(2)->setFocus();
             QCoreApplication::processEvents();
         }, "PercAssC", true, "V"},
        {"Lordo is never written", [&] { scegli(nettoLordo, 1); }, "NettoLordo", false, nullptr},
        {"Gruppi unticked", [&] { clic("chkCheCK(1)"); }, "CHKPERS1", false, "N"},
        {"Gruppi ticked again", [&] { clic("chkCheCK(1)"); }, "CHKPERS1", false, "S"},
        {"coupons", [&] { clic("chkCedole"); }, "VediCedole", false, "1"},
        {"limit values", [&] { clic("chkValori"); }, "VediValori", false, "1"},
        {"adjustment columns", [&] { clic("chkVedi"); }, "VediAdeg", false, "1"},
        {"all mandates", [&] { clic("optMand(0)"); }, "CHKTUTTI", false, "0"},
        {"value columns of the list", [&] { clic("cmdVediVal"); }, "ChVediVal", true, "N"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        c.azione();
        QCoreApplication::processEvents();
        const QString file = c.suCondiviso ? condiviso : env.localIni();
        const QString letto = LeggiIni(file, kPar, QLatin1String(c.chiave));
        if (c.atteso)
            EXPECT_EQ(letto, QLatin1String(c.atteso));
        else
            EXPECT_TRUE(letto.isEmpty()) << letto.toStdString();
    }
    // Gross amounts go to the check even though they are never stored.
    EXPECT_FALSE(controllati.empty());

    // The allocation switch twice leaves its key as it was.
    const QString prima = LeggiIni(env.localIni(), kPar, QStringLiteral("GestAlloc"));
    EXPECT_EQ(prima, "N");
    ck->Mcp_Alloc_Click();
    EXPECT_EQ(LeggiIni(env.localIni(), kPar, QStringLiteral("GestAlloc")), "S");
    EXPECT_TRUE(ck->chkCheCK(3)->isChecked());
    EXPECT_FALSE(ck->TDBGrid1(0)->isColumnHidden(ModelloRigheControllo::PesoSaldo));
    ck->Mcp_Alloc_Click();
    EXPECT_EQ(LeggiIni(env.localIni(), kPar, QStringLiteral("GestAlloc")), prima);
    EXPECT_TRUE(ck->TDBGrid1(0)->isColumnHidden(ModelloRigheControllo::PesoSaldo));
}

TEST_F(CkPersClTest, BalanceDeviationTakesOverTheChecksAndGivesThemBack)
{
    env.setIni(kPar, QStringLiteral("CHKPERS1"), QStringLiteral("S"));
    env.setIni(kPar, QStringLiteral("CHKPERS2"), QStringLiteral("N"));
    ASSERT_NO_FATAL_FAILURE(avvia());
    clienti({3});
    CkPersCl* ck = apri(0);
    ASSERT_NE(ck, nullptr);
    auto* scSaldo = ck->findChild<QCheckBox*>("chkScSaldo");
    auto* tutti = ck->findChild<QRadioButton*>("optMand(1)");
    auto* soloOltre = ck->findChild<QRadioButton*>("optMand(0)");
    auto spunte = [ck] {
        return std::vector<bool>{ck->chkCheCK(0)->isChecked(), ck->chkCheCK(1)->isChecked(),
                                 ck->chkCheCK(2)->isChecked()};
    };
    ASSERT_EQ(spunte(), (std::vector<bool>{true, true, false}));
    ASSERT_TRUE(soloOltre->isChecked());   // CHKTUTTI blank: option 0
    tutti->click();
    scSaldo->click();
    EXPECT_EQ(spunte(), (std::vector<bool>{true, false, true}));
    EXPECT_TRUE(tutti->isChecked());
    EXPECT_TRUE(ck->findChild<QAction*>("Mcp_ModScSaldo")->isVisible());
    scSaldo->click();
    EXPECT_EQ(spunte(), (std::vector<bool>{true, true, false}));
    // Back to the option read at opening, not to the later click.
    EXPECT_TRUE(soloOltre->isChecked());
    EXPECT_FALSE(ck->findChild<QAction*>("Mcp_ModScSaldo")->isVisible());
    EXPECT_EQ(LeggiIni(env.localIni(), kPar, QStringLiteral("CHKPERS1")), "S");
}

TEST_F(CkPersClTest, ClientListSortAndOpening)
{
    ASSERT_NO_FATAL_FAILURE(avvia());
    clienti({3, 5, 7});
    db().exec(QStringLiteral("UPDATE CliCkPersCli SET CliRagsoc = 'ZETA' WHERE CliCodice = 3"));
    CkPersCl* ck = apri(0);
    ASSERT_NE(ck, nullptr);
    auto codici = [ck] {
        std::vector<int> v;
        for (const ClientePers& c : ck->modelloClienti()->righe())
            v.push_back(c.codice);
        return v;
    };
    // In name order at opening.
    EXPECT_EQ(codici(), (std::vector<int>{5, 7, 3}));
    struct Passo {
        int colonna, riga;
        Qt::MouseButton pulsante;
        std::vector<int> atteso;
    };
    const Passo passi[] = {
        {0, -1, Qt::LeftButton, {3, 5, 7}},     // heading of the code, ascending
        {0, -1, Qt::RightButton, {7, 5, 3}},    // the other button: descending
        {1, 0, Qt::LeftButton, {7, 5, 3}},      // a data row: nothing
        {-1, -1, Qt::LeftButton, {7, 5, 3}},    // beyond the last column: nothing
        {1, -1, Qt::LeftButton, {5, 7, 3}},     // the name again
    };
    for (const Passo& p : passi) {
        ck->rilascioElenco(p.colonna, p.riga, p.pulsante);
        EXPECT_EQ(codici(), p.atteso) << p.colonna << "," << p.riga;
    }
    // Enter on a row opens that client.
    ck->Mcp_elenco_Click();
    ck->TDBGridCli()->setFocus();
    ck->TDBGridCli()->setCurrentIndex(ck->modelloClienti()->index(1, 0));
    QTest::keyClick(ck->TDBGridCli(), Qt::Key_Return);
    EXPECT_TRUE(ck->PctGrdCli()->isHidden());
    EXPECT_EQ(controllati.back(), 7);
}

// The run over all clients from the automatic-analysis panel: every client
// checked with its progress line, the stop ending the run after the client
// in hand, only the stop acting meanwhile, and the client shown before the
// run shown again at its end.
TEST_F(CkPersClTest, RunOverAllClients)
{
    struct Caso {
        int fermaAl;                     // 0: never stopped; else the stop arrives during this client
        std::vector<int> analizzati;     // the clients checked by the run, in order
    };
    const Caso casi[] = {
        {0, {1, 2, 3, 4, 5}},
        {2, {1, 2}},
    };
    const auto controlla = CkPersCl::motore().controllaCliente;
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.fermaAl);
        ASSERT_NO_FATAL_FAILURE(avvia());
        clienti({5, 3, 1, 4, 2});
        CkPersCl::motore().ricreaElenco = [] {
            db().exec(QStringLiteral("UPDATE CliCkPersCli SET CliCheck = ' '"));
            return Esito::riuscito();
        };
        CkPersCl* ck = apri(0);
        ASSERT_NE(ck, nullptr);
        ck->Naviga('U');
        ASSERT_EQ(ck->Txt(1)->text(), "5");
        controllati.clear();

        auto* autom = ck->findChild<QAction*>("Mcp_Autom");
        ASSERT_NE(autom, nullptr);
        EXPECT_TRUE(autom->isVisible());
        ck->Mcp_Autom_Click();
        // The end it runs to told: the end boxes' day, today here.
        EXPECT_EQ(ck->findChild<QLabel*>("lbTitPP")->text(),
                  "ANALISI AUTOMATICA DEI CLIENTI\nCON PERSONALIZZAZIONE (5)\nFINO AL " +
                      oggi().toString("dd/MM/yyyy"));
        EXPECT_TRUE(ck->findChild<QRadioButton*>("optPP(0)")->isChecked());

        QStringList progresso;
        CkPersCl::motore().controllaCliente = [&, ck, controlla](const OpzioniCheck& o) {
            if (ck->analisiInCorso()) {
                progresso << ck->findChild<QLabel*>("MsgNCli")->text();
                // Nothing else acts while the run goes: a second start, a move, a delete.
                ck->cmdPP_Click(0);
                ck->Naviga('+');
                ck->Mcp_Cancel_Click();
                if (static_cast<int>(controllati.size()) + 1 == c.fermaAl)
                    ck->cmdPP_Click(2);
            }
            return controlla(o);
        };
        ck->cmdPP_Click(0);
        EXPECT_TRUE(ck->analisiInCorso());
        EXPECT_FALSE(ck->findChild<QPushButton*>("cmdPP(2)")->isHidden());
        for (int i = 0; i < 100 && ck->analisiInCorso(); ++i)
            QCoreApplication::processEvents();
        ASSERT_FALSE(ck->analisiInCorso());
        EXPECT_TRUE(msgbox_script::shownTexts().isEmpty());
        CkPersCl::motore().controllaCliente = controlla;

        // The run, then the check of the client shown before it.
        std::vector<int> atteso = c.analizzati;
        atteso.push_back(5);
        EXPECT_EQ(controllati, atteso);
        QStringList righe;
        for (size_t i = 0; i < c.analizzati.size(); ++i)
            righe << QStringLiteral("%1)  cliente: %2").arg(i + 1).arg(c.analizzati[i]);
        EXPECT_EQ(progresso, righe);
        EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM CliCkPersCli WHERE CliCheck = 'C'").toInt(),
                  static_cast<int>(c.analizzati.size()) + (c.fermaAl ? 1 : 0));
        EXPECT_EQ(ck->Txt(1)->text(), "5");
        EXPECT_EQ(ck->Txt(2)->text(), "CLIENTE 5");
        EXPECT_TRUE(ck->findChild<QWidget*>("pctPP")->isHidden());
        EXPECT_TRUE(ck->findChild<QLabel*>("MsgNCli")->isHidden());
        EXPECT_TRUE(ck->findChild<QPushButton*>("cmdPP(2)")->isHidden());
    }
}

// The entries that hand the client of the code box and the check period on
// to other windows, and the list type that checks the client again.
TEST_F(CkPersClTest, MenuEntriesHandTheClientOn)
{
    ASSERT_NO_FATAL_FAILURE(avvia());
    clienti({3, 5});
    CkPersCl* ck = apri(0);
    ASSERT_NE(ck, nullptr);
    ck->Naviga('P');
    ASSERT_EQ(ck->Txt(1)->text(), "3");
    for (const char* nome : {"Mcp_Stampe", "Mcp_Varie"})
        EXPECT_TRUE(ck->findChild<QMenu*>(nome)->menuAction()->isVisible()) << nome;
    EXPECT_FALSE(ck->findChild<QAction*>("Mcp_VarSaldo")->isVisible());
    EXPECT_TRUE(ck->findChild<QAction*>("Mcp_sitxcli")->isVisible());

    struct Visto {
        int cliente, da, a;
    };
    std::vector<Visto> situazioni;
    menuHooks().apriSituazioneCliente = [&](QWidget*) {
        situazioni.push_back({sessione().glCliCodice, sessione().glDataDa, sessione().glDataA});
    };
    ck->findChild<QAction*>("Mcp_sitxcli")->trigger();
    ASSERT_EQ(situazioni.size(), 1u);
    EXPECT_EQ(situazioni[0].cliente, 3);
    // The start boxes closed hold the option's own start: the situation
    // works it out from the option and the end (a start below 3).
    EXPECT_EQ(situazioni[0].da, ck->Txt(3)->isEnabled() ? ck->dataDa() : 0);
    EXPECT_EQ(situazioni[0].a, ck->dataA());
    EXPECT_GT(situazioni[0].a, 0);
    // No client in the code box: nothing opens.
    ck->Txt(1)->clear();
    ck->findChild<QAction*>("Mcp_sitxcli")->trigger();
    EXPECT_EQ(situazioni.size(), 1u);
    menuHooks().apriSituazioneCliente = nullptr;
    ck->Txt(1)->setText("3");

    // The list type: confirmed, the caption follows and the client is checked
    // again; closed without confirming, nothing happens.
    struct Caso {
        bool conferma;
        bool ricontrollato;
    };
    for (const Caso c : {Caso{false, false}, Caso{true, true}}) {
        SCOPED_TRACE(c.conferma);
        const QString titolo = ck->windowTitle();
        controllati.clear();
        menuHooks().apriTipiElenco = [&](QWidget*, int tipo) {
            EXPECT_EQ(tipo, 4);
            if (c.conferma)
                modificaImpostazioni().gasTipoEC[4] = QStringLiteral("NUOVO");
            return c.conferma;
        };
        ck->findChild<QAction*>("Mcp_TipEc")->trigger();
        EXPECT_EQ(!controllati.empty(), c.ricontrollato);
        if (c.conferma)
            EXPECT_EQ(ck->windowTitle(), "CONTROLLO PERSONALIZZAZIONE DEL PORTAFOGLIO   | Tipo: NUOVO");
        else
            EXPECT_EQ(ck->windowTitle(), titolo);
    }
    menuHooks().apriTipiElenco = nullptr;
}

// The variance deviation entry opens the shared panel on the bounds in
// force; a confirmed pair is kept above 100 as typed, saved, and the
// client checked again with the screen usable once more.
TEST_F(CkPersClTest, VarianceDeviationPanelConfirmsAndChecksAgain)
{
    env.setIni(kPar, QStringLiteral("varmin"), QStringLiteral("10"));
    env.setIni(kPar, QStringLiteral("varmax"), QStringLiteral("20"));
    ASSERT_NO_FATAL_FAILURE(avvia());
    clienti({3});
    CkPersCl* ck = apri(0);
    ASSERT_NE(ck, nullptr);
    ck->findChild<QAction*>("Mcp_ModScVarz")->trigger();
    QCoreApplication::processEvents();
    auto* pannello = ck->findChild<PannelloVarianza*>();
    ASSERT_NE(pannello, nullptr);
    EXPECT_TRUE(pannello->isVisible());
    EXPECT_EQ(pannello->casella(1)->text(), "10");
    EXPECT_EQ(pannello->casella(2)->text(), "20");
    const size_t prima = controllati.size();
    pannello->casella(2)->setText(QStringLiteral("150"));
    pannello->comando(0);
    QCoreApplication::processEvents();
    EXPECT_FALSE(pannello->isVisible());
    EXPECT_EQ(LeggiIni(env.localIni(), kPar, QStringLiteral("varmax")), "150");
    EXPECT_GT(controllati.size(), prima);
    // Opened again: the pair now in force.
    ck->findChild<QAction*>("Mcp_ModScVarz")->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(pannello->casella(2)->text(), "150");
    pannello->comando(2);
}

// "Imposta pers. &Cliente" opens the limits window for the client once: a
// second time it only comes to the front.
TEST_F(CkPersClTest, LimitsWindowOpensOnce)
{
    ASSERT_NO_FATAL_FAILURE(avvia());
    clienti({3, 5});
    CkPersCl* ck = apri(0);
    ASSERT_NE(ck, nullptr);
    ck->Naviga('P');
    ASSERT_EQ(ck->Txt(1)->text(), "3");
    auto aperte = [] {
        QList<QWidget*> l;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("PersPort") && w->isVisible())
                l << w;
        return l;
    };
    ck->findChild<QAction*>("Mcp_imposta")->trigger();
    ck->findChild<QAction*>("Mcp_imposta")->trigger();
    const QList<QWidget*> l = aperte();
    ASSERT_EQ(l.size(), 1);
    EXPECT_EQ(l[0]->findChild<QLineEdit*>("Txt(1)")->text(), "3");
    l[0]->close();   // opened for a client: back to the check screen
    EXPECT_TRUE(aperte().isEmpty());
}

// A client checked with a zero balance is told so, then asked whether his
// limits go: the question keeps them unless Yes is chosen (Enter keeps
// them, since such a balance may only mean no unit value yet for the
// period).
TEST_F(CkPersClTest, TheZeroBalanceQuestionKeepsTheLimitsUnlessYes)
{
    const auto controlla = CkPersCl::motore().controllaCliente;
    CkPersCl::motore().controllaCliente = [controlla](const OpzioniCheck& o) {
        EsitoControllo e = controlla(o);
        e.saldoZero = o.cliente == 5;
        e.clienteInLista = true;
        return e;
    };
    for (const int risposta : {vbNo, vbYes}) {
        SCOPED_TRACE(risposta == vbYes ? "Yes" : "No");
        ASSERT_NO_FATAL_FAILURE(avvia());
        clienti({3, 5});
        CkPersCl* ck = apri(0);
        ASSERT_NE(ck, nullptr);
        msgbox_script::clear();
        msgbox_script::pushAnswer(vbOK);
        msgbox_script::pushAnswer(risposta);
        prova::scrivi(ck->Txt(1), QStringLiteral("5"));
        prova::tab(ck->Txt(1));
        ASSERT_TRUE(QTest::qWaitFor([] { return msgbox_script::shown().size() == 2; }, prova::limite()));
        EXPECT_EQ(msgbox_script::shown()[0].text, "CLIENTE CON SALDO A ZERO");
        EXPECT_EQ(msgbox_script::shown()[1].text,
                  "CONFERMI LA CANCELLAZIONE DELLA PERSONALIZZAZIONE\nDEL CLIENTE 5 - CLIENTE 5");
        EXPECT_EQ(msgbox_script::shown()[1].buttons, vbYesNo | vbQuestion | vbDefaultButton2);
        EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM CliCkPersCli WHERE CliCodice = 5").toInt(),
                  risposta == vbYes ? 0 : 1);
        EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM CliCkPersCli WHERE CliCodice = 3").toInt(), 1);
    }
}
