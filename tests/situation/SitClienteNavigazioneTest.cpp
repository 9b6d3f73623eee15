// The situation window's related clients, visits, interventions and the
// functions it opens: what each handler hands over, what it opens and what
// it does when that window returns.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTableView>

#include "SituazioneFixture.h"
#include "core/Impostazioni.h"
#include "core/Sessione.h"
#include "core/ui/MenuHooks.h"
#include "platform/ui/MsgBox.h"
#include "platform/util/Orologio.h"
#include "situation/SquadreSituazione.h"
#include "platform/ui/Twips.h"
#include "situation/ui/SitCliente.h"

using namespace vestra;
using vestra::test::d;

namespace {

class Navigazione : public vestra::test::Situazione
{
public:
    void SetUp() override
    {
        Situazione::SetUp();
        fissaOggi(QDate(2024, 12, 31));
        msgbox_script::enable();
        prodotto("PAZI", "EUR", 0, "AZI");
        for (int m = 1; m <= 12; ++m)
            indice("PAZI", d(1, m), 10.0 + m);
        // Client 1 is in team 12 and matching 4; it holds J1 with client 2.
        cliente({1, "ROSSI MARIO", "12", QVariant(), QVariant(), QVariant(), QVariant(), 4});
        cliente({2, "VERDI ANNA"});
        cliente({3, "NERI ADA"});
        mandato("M1", "PAZI", {{1, 0}});
        mandato("M2", "PAZI", {{2, 0}});
        mandato("J1", "PAZI", {{1, 0}, {2, 1}});
        movimento("M1", "VER", d(10, 1), 1000, 100);
        movimento("M2", "VER", d(10, 2), 2000, 200);
        movimento("J1", "VER", d(10, 3), 500, 50);
        run("INSERT INTO Squadre (Squadra, Cliente) VALUES (12, 1), (12, 2), (12, 777)");
        run("INSERT INTO AbbVisite (Abbinamento, AbbCliente) VALUES (4, 1), (4, 3)");
        modificaImpostazioni().gasTipoEC[0] = QStringLiteral("TUTTO");
        sessione().glCliCodice = 1;
        sessione().glDataDa = d(1, 1);
        sessione().glDataA = d(31, 12);
        sessione().gyChiamante = 11;
    }
    void TearDown() override
    {
        menuHooks() = MenuHooks();
        Situazione::TearDown();
    }
    // The pick list answering with a button and a line, remembering what
    // it was shown.
    struct EleCliFinto {
        QString titolo;
        QStringList righe, altri;
        int volte = 0;
    };
    static void eleCli(EleCliFinto& f, SceltaEleCli risposta)
    {
        menuHooks().eleCli = [&f, risposta](QWidget*, const QString& t, const QStringList& r, const QStringList& a) {
            f.titolo = t;
            f.righe = r;
            f.altri = a;
            ++f.volte;
            return risposta;
        };
    }
    static QStringList mandatiValutati(const SitCliente& w)
    {
        QStringList m;
        for (const auto& v : w.ultimoCalcolo().valutazione.mandati)
            m << v.mandato;
        m.sort();
        return m;
    }
};

// "&GRUPPO" values the whole team: every member's mandates, the header
// showing the team in red bold, and no client in hand.
TEST_F(Navigazione, TeamListAndWholeTeamValuation)
{
    SitCliente w;
    w.show();
    ASSERT_EQ(w.calcoli(), 1);
    ASSERT_EQ(w.findChild<QLabel*>("lbTeam")->text(), QStringLiteral("12"));
    ASSERT_TRUE(w.voce("Msc_team")->isVisible());
    EleCliFinto f;
    eleCli(f, {2, -1});
    w.voce("Msc_team")->trigger();
    EXPECT_EQ(f.titolo, QStringLiteral("ELENCO CLIENTI COMPONENTI IL GRUPPO N. 12"));
    EXPECT_EQ(f.altri, QStringList{QStringLiteral("&GRUPPO")});
    ASSERT_EQ(f.righe.size(), 3);
    for (const QString& r : f.righe)
        EXPECT_EQ(r.size(), kLarghezzaRigaSquadra);
    EXPECT_TRUE(f.righe[2].contains(QStringLiteral("*** CODICE INESISTENTE ***")));

    EXPECT_TRUE(w.situazioneSquadra());
    EXPECT_EQ(w.calcoli(), 2);
    EXPECT_EQ(mandatiValutati(w), (QStringList{"J1", "M1", "M2"}));
    EXPECT_EQ(w.campo(1)->text(), QString());
    EXPECT_EQ(w.campo(2)->text(), QStringLiteral("GRUPPO 12"));
    EXPECT_TRUE(w.campo(2)->font().bold());
    EXPECT_EQ(w.campo(2)->palette().color(QPalette::Text), QColor(255, 0, 0));
    EXPECT_EQ(sessione().glCliCodice, 0);

    // The team label opens the list again; leaving it values the team once more.
    eleCli(f, {1, -1});
    w.MostraElencoSquadra(QStringLiteral("S"));
    EXPECT_EQ(f.volte, 2);
    EXPECT_EQ(w.calcoli(), 3);
    EXPECT_TRUE(w.situazioneSquadra());
    w.reject();
}

// The client already shown chosen again: nothing is recomputed. The matching
// list has no whole-team button; a member chosen there becomes the client.
TEST_F(Navigazione, MemberChoiceAndMatchingList)
{
    SitCliente w;
    w.show();
    EleCliFinto f;
    eleCli(f, {0, 0});
    w.voce("Msc_team")->trigger();
    EXPECT_EQ(f.volte, 1);
    EXPECT_EQ(w.calcoli(), 1);
    EXPECT_FALSE(w.situazioneSquadra());

    eleCli(f, {0, 1});
    w.voce("Msc_abbin")->trigger();
    EXPECT_EQ(f.titolo, QStringLiteral("ELENCO CLIENTI ABBINATI PER LE VISITE: N. 4"));
    EXPECT_TRUE(f.altri.isEmpty());
    EXPECT_EQ(w.calcoli(), 2);
    EXPECT_EQ(w.campo(1)->text(), QStringLiteral("3"));
    EXPECT_EQ(w.campo(2)->text(), QStringLiteral("NERI ADA"));
    // Client 3 has neither team nor matching: their items go.
    EXPECT_FALSE(w.voce("Msc_team")->isVisible());
    EXPECT_FALSE(w.voce("Msc_abbin")->isVisible());
    EXPECT_EQ(w.findChild<QLabel*>("lbTeam")->text(), QString());
    w.reject();
}

// A co-holder picked in the panel: the caption names it, one recompute, and
// the client record is the co-holder's.
TEST_F(Navigazione, CoHolderPick)
{
    SitCliente w;
    w.show();
    auto* lista = w.findChild<QListWidget*>("ListSquad");
    ASSERT_EQ(lista->count(), 2);
    EXPECT_TRUE(w.findChild<QWidget*>("cmdSquad")->isVisible());
    lista->setCurrentRow(1);
    emit lista->itemClicked(lista->item(1));
    EXPECT_EQ(w.calcoli(), 2);
    EXPECT_TRUE(w.windowTitle().contains(QStringLiteral(" | Sqd.= VERDI ANNA"))) << w.windowTitle().toStdString();
    EXPECT_EQ(sessione().gCliente.CliCodice, 2);
    EXPECT_EQ(w.campo(1)->text(), QStringLiteral("2"));
    EXPECT_FALSE(w.voce("Msc_team")->isVisible());
    EXPECT_FALSE(w.findChild<QWidget*>("pctSquad")->isVisible());
    w.reject();
}

// "Imposta &Visita": Yes marks and registers; No unmarks and writes nothing,
// unless the box keeps the mark.
TEST_F(Navigazione, VisitFromTheMenu)
{
    SitCliente w;
    w.show();
    msgbox_script::clear();
    msgbox_script::pushAnswer(vbYes);
    w.voce("Msc_Visita")->trigger();
    ASSERT_EQ(msgbox_script::shown().size(), 1u);
    EXPECT_EQ(msgbox_script::shown()[0].text, QStringLiteral("Imposto la data come ultima visita"));
    EXPECT_EQ(msgbox_script::shown()[0].title, QStringLiteral("ULTIMA VISITA"));
    EXPECT_TRUE(w.dataVisitaSegnata());
    EXPECT_EQ(w.campo(9)->palette().color(QPalette::Text), QColor(255, 0, 0));
    EXPECT_EQ(w.dataVisita(), d(31, 12));
    EXPECT_EQ(count("SELECT COUNT(*) FROM VisiteN WHERE VsCliente = 1 AND VsData = ?", {d(31, 12)}), 1);
    EXPECT_EQ(count("SELECT CliUltimaVisita FROM Clienti WHERE CliCodice = 1"), d(31, 12));

    msgbox_script::pushAnswer(vbNo);
    w.voce("Msc_Visita")->trigger();
    EXPECT_FALSE(w.dataVisitaSegnata());
    EXPECT_EQ(count("SELECT COUNT(*) FROM VisiteN"), 1);

    w.findChild<QCheckBox*>("chkVisita")->click();
    EXPECT_TRUE(w.dataVisitaSegnata());
    msgbox_script::pushAnswer(vbNo);
    w.voce("Msc_Visita")->trigger();
    EXPECT_TRUE(w.dataVisitaSegnata());
    w.reject();
}

// The interventions list: hidden without any, its rows in their colours,
// refreshed when the interventions window closes.
TEST_F(Navigazione, InterventionsListAndRefresh)
{
    run("INSERT INTO TabAzioni (TbaCodice, TbaDescrizione, TbaColore) VALUES ('A', 'LETTERA', 255), ('B', 'TEL', 0)");
    run("INSERT INTO Azioni (AzCliente, AzCodice, AzDelete) VALUES (1, 'A', ' '), (1, 'B', 'S')");
    SitCliente w;
    w.show();
    auto* g = w.findChild<QTableView*>("TDBGrid1");
    ASSERT_TRUE(g->isVisible());
    ASSERT_EQ(g->model()->rowCount(), 1);
    EXPECT_EQ(g->model()->index(0, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(255, 0, 0));
    EXPECT_EQ(g->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("TbaColore"));
    // The colour paints the rows; its column is not shown.
    EXPECT_FALSE(g->isColumnHidden(1));
    EXPECT_TRUE(g->isColumnHidden(2));
    const int unaRiga = g->height();

    int aperture = 0;
    menuHooks().apriInterventi = [&](QWidget*, int posX, int posY) {
        ++aperture;
        // From the menu: near the window's left edge, under its title bar.
        EXPECT_EQ(posX, pxToTwips(w.x()) + 360);
        EXPECT_GT(posY, pxToTwips(w.y()));
        EXPECT_EQ(sessione().glCliCodice, 1);
        run("INSERT INTO Azioni (AzCliente, AzCodice, AzDelete) VALUES (1, 'B', ' '), (1, 'A', ' ')");
    };
    w.voce("Msc_Azione")->trigger();
    EXPECT_EQ(aperture, 1);
    EXPECT_EQ(g->model()->rowCount(), 3);
    EXPECT_GT(g->height(), unaRiga);

    run("DELETE FROM Azioni");
    menuHooks().apriInterventi = nullptr;
    w.voce("Msc_Azione")->trigger();
    EXPECT_FALSE(g->isVisible());
    w.reject();
}

// The functions opened from the menus: the hand-over before, the step after.
TEST_F(Navigazione, OpenedFunctionsHandOverAndAfterSteps)
{
    SitCliente w;
    w.show();
    Impostazioni& imp = modificaImpostazioni();
    imp.gasTipoEC[10] = QStringLiteral("VARIAZ");
    imp.gasTipoEC[12] = QStringLiteral("FEE");

    // Management fees: the list type in slot 12 while open, the old one after;
    // asked again from inside (the list opened this situation) -> the message.
    int fee = 0;
    menuHooks().apriEleMFee = [&](QWidget* opener) {
        ++fee;
        EXPECT_EQ(opener, &w);
        EXPECT_EQ(impostazioni().gasTipoEC[12], QStringLiteral("TUTTO"));
        msgbox_script::clear();
        w.voce("Mu_Mfee")->trigger();
        EXPECT_EQ(msgbox_script::shownTexts(), QStringList{QStringLiteral("Gestione MANAGEMENT FEE già attivo")});
    };
    w.voce("Mu_Mfee")->trigger();
    EXPECT_EQ(fee, 1);
    EXPECT_EQ(impostazioni().gasTipoEC[12], QStringLiteral("FEE"));

    menuHooks().apriVarIndici = [&](QWidget*) { EXPECT_EQ(impostazioni().gasTipoEC[10], QStringLiteral("TUTTO")); };
    w.voce("Mu_VarInd")->trigger();
    EXPECT_EQ(impostazioni().gasTipoEC[10], QStringLiteral("VARIAZ"));

    // Unit values: revalued only when they changed something.
    const int prima = w.calcoli();
    int ricalcola = 0;
    menuHooks().apriGesIndici = [&](QWidget*) {
        EXPECT_EQ(sessione().gyChiamante, 11);
        sessione().gyRicalcola = ricalcola;
    };
    w.voce("Msc_indTt")->trigger();
    EXPECT_EQ(w.calcoli(), prima);
    ricalcola = 1;
    w.voce("Msc_indTt")->trigger();
    EXPECT_EQ(w.calcoli(), prima + 1);

    // Lire/Euro: always switches, revalues and shows the notice.
    sessione().gsValutaBase = imp.gsCodEuro;
    int avvisi = 0;
    menuHooks().apriEspMonB = [&](QWidget*) { ++avvisi; };
    w.voce("Msc_Moneta")->trigger();
    EXPECT_EQ(sessione().gsValutaBase, imp.gsCodLire);
    EXPECT_EQ(avvisi, 1);
    EXPECT_EQ(w.calcoli(), prima + 2);

    // Duplications: the mode handed over, the work table's name back after.
    QList<int> modi;
    menuHooks().apriCopiaMan = [&](QWidget*, int modo) {
        modi << modo;
        sessione().gsTabMovLavoro = QStringLiteral("MovCopiaMan");
    };
    w.voce("Msc_CopiaMand")->trigger();
    w.voce("Msc_CopiaMandInv")->trigger();
    EXPECT_EQ(modi, (QList<int>{0, 1}));
    EXPECT_EQ(sessione().gsTabMovLavoro, QStringLiteral("MovCliente"));

    // List type: a change copies and values again, no change does nothing.
    bool cambiato = false;
    menuHooks().apriTipiElenco = [&](QWidget*, int tipo) {
        EXPECT_EQ(tipo, 0);
        return cambiato;
    };
    const int primaTipo = w.calcoli();
    w.voce("Msc_TipoEC")->trigger();
    EXPECT_EQ(w.calcoli(), primaTipo);
    cambiato = true;
    w.voce("Msc_TipoEC")->trigger();
    EXPECT_EQ(w.calcoli(), primaTipo + 1);
    EXPECT_TRUE(w.ultimoCalcolo().copiata);

    // Stored situations: the kind and the position next to the window.
    QString tipo;
    menuHooks().apriSitCliSt = [&](QWidget*, const QString& t, const QString& x, const QString& y) {
        tipo = t;
        EXPECT_GE(x.toInt(), 320);
        EXPECT_GE(y.toInt(), 1100);
    };
    w.voce("Msc_Call")->trigger();
    EXPECT_EQ(tipo, QStringLiteral("SxC"));

    // The portfolio check of the client opens in this program: the check
    // itself once the client has limits, his limits window before.
    QList<std::pair<int, bool>> controlli;
    menuHooks().controlloPortafoglioCliente = [&](QWidget* opener, int cliente, bool conLimiti) {
        EXPECT_EQ(opener, &w);
        controlli.append({cliente, conLimiti});
    };
    const int cliente = sessione().glCliCodice;
    w.voce("Msc_chkPort")->trigger();
    ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO PersPortafoglio (PpCliente, PpMandato) VALUES (?, 'X')"),
                          {cliente}))
        << db().lastError().toStdString();
    w.voce("Msc_chkPort")->trigger();
    EXPECT_EQ(controlli, (QList<std::pair<int, bool>>{{cliente, false}, {cliente, true}}));
    // Where the check can take a period, it gets the situation's own: from
    // the client's first movement (10/01) to the end handed over.
    QList<std::pair<int, int>> periodi;
    menuHooks().controlloPortafoglioPeriodo = [&](QWidget* opener, int c, bool conLimiti, int dataDa, int dataA) {
        EXPECT_EQ(opener, &w);
        EXPECT_EQ(c, cliente);
        EXPECT_TRUE(conLimiti);
        periodi.append({dataDa, dataA});
    };
    w.voce("Msc_chkPort")->trigger();
    EXPECT_EQ(periodi, (QList<std::pair<int, int>>{{d(10, 1), d(31, 12)}}));
    EXPECT_EQ(controlli.size(), 2);
    menuHooks().controlloPortafoglioPeriodo = nullptr;
    menuHooks().controlloPortafoglioCliente = nullptr;
    w.reject();
}

} // namespace
