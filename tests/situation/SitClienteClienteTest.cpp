// The situation window's summary under the mandate list, the header's
// client search and date checks with their messages, and the entries that
// follow the client (team, matching, co-holders).
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QAbstractButton>
#include <QTest>
#include <QPushButton>
#include <QTableView>

#include "SituazioneFixture.h"
#include "core/Impostazioni.h"
#include "core/Sessione.h"
#include "core/StatoCore.h"
#include "core/ui/MenuHooks.h"
#include "core/ui/StatoFinestre.h"
#include "core/ui/kit/Kit.h"
#include "platform/ui/MsgBox.h"
#include "platform/util/Orologio.h"
#include "situation/ClienteSituazione.h"
#include "situation/ui/ModelliSituazione.h"
#include "situation/ui/SitCliente.h"
#include "situation/ui/TortaCategorie.h"

using namespace vestra;
using vestra::test::d;

namespace {

class SitClienteCliente : public vestra::test::Situazione
{
public:
    void SetUp() override
    {
        Situazione::SetUp();
        fissaOggi(QDate(2024, 12, 31));
        msgbox_script::clear();
        run("DELETE FROM TabCategorie");
        run("INSERT INTO TabCategorie (Codice, Totale, Colore) VALUES ('AZI', 'B', 255), ('OBB', 'B', 65280),"
            " ('POL', 'A', NULL)");
        prodotto("PAZI", "EUR", 0, "AZI");
        prodotto("POBB", "EUR", 0, "OBB");
        prodotto("PPOL", "EUR", 0, "POL");
        for (const char* p : {"PAZI", "POBB", "PPOL"})
            for (int m = 1; m <= 12; ++m)
                indice(p, d(1, m), 10.0 + m);
        cliente({1, QStringLiteral("ROSSI MARIO"), QStringLiteral("12")});
        cliente({2, QStringLiteral("ROSSINI ANNA"), QStringLiteral("BIANCHI")});
        cliente({3, QStringLiteral("VERDI LUCA"), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), 4});
        mandato("M1", "PAZI", {{1, 0}});
        mandato("M2", "POBB", {{1, 0}});
        mandato("M3", "PPOL", {{1, 0}, {3, 1}});   // shared with client 3
        mandato("M9", "PAZI", {{2, 0}});
        movimento("M1", "VER", d(10, 1), 1000, 100);
        movimento("M2", "VER", d(5, 3), 2000, 200);
        movimento("M3", "VER", d(7, 2), 700, 70);
        movimento("M9", "VER", d(7, 2), 500, 50);
        modificaImpostazioni().gasTipoEC[0] = QStringLiteral("TUTTO");
        modificaImpostazioni().gsVitaRiv.clear();
        modificaImpostazioni().gsBancaRete.clear();
        sessione().gyChiamante = 11;
        sessione().glCliCodice = 1;
        sessione().glDataDa = d(1, 1);
        sessione().glDataA = d(31, 12);
    }
    // The grid texts of the column that holds the product (code 02).
    static QStringList colonnaProdotto(const SitCliente& w)
    {
        const ModelloSituazione* m = w.modello();
        int col = -1;
        for (int i = 0; i < int(m->layout().colonne.size()); ++i)
            if (m->layout().colonne[size_t(i)].codice == 2)
                col = i;
        QStringList t;
        for (int r = 0; col >= 0 && r < m->rowCount(); ++r)
            t << m->riga(r).celle.value(col);
        return t;
    }
};

// The list closes with the summary: a category row per category, a class
// total per class (the class met first first, a blank row between blocks),
// the grand total and the stored total; the export twin gets the grand row
// and the stored total under the balance; the pies get a slice per category.
TEST_F(SitClienteCliente, SummaryFollowsTheList)
{
    run("INSERT INTO TotaliVari (UMCliente, UMData, UMMonetario, UMTotAScad) VALUES (1, ?, 1234.5, 0)",
        {d(30, 6)});
    SitCliente w;
    w.show();
    ASSERT_TRUE(w.ultimoCalcolo().grigliaPiena) << w.ultimoCalcolo().erroreGriglia.toStdString();
    ASSERT_TRUE(w.griglia()->isVisible());
    const ModelloSituazione* m = w.modello();
    std::vector<RigaSituazione::Tipo> tipi;
    for (int r = 0; r < m->rowCount(); ++r)
        tipi.push_back(m->riga(r).tipo);
    const QStringList prodotto = colonnaProdotto(w);
    const int primaCategoria = int(std::find(tipi.begin(), tipi.end(), RigaSituazione::Tipo::Categoria) - tipi.begin());
    ASSERT_LT(primaCategoria, int(tipi.size()));
    EXPECT_EQ(tipi[size_t(primaCategoria - 1)], RigaSituazione::Tipo::Riga);
    using T = RigaSituazione::Tipo;
    const std::vector<T> atteso = {T::Categoria, T::Categoria, T::TotaleClasse, T::Vuota,  T::Categoria,
                                   T::TotaleClasse, T::Riga,   T::Totale,       T::TotaleMemorizzato};
    EXPECT_EQ(std::vector<T>(tipi.begin() + primaCategoria, tipi.end()), atteso);
    const QStringList coda = prodotto.mid(primaCategoria);
    ASSERT_EQ(coda.size(), 9);
    // Classes in the order the list met them: "B" (AZI, OBB) before "A".
    EXPECT_TRUE(coda[0].startsWith(QStringLiteral("AZI"))) << coda[0].toStdString();
    EXPECT_TRUE(coda[1].startsWith(QStringLiteral("OBB"))) << coda[1].toStdString();
    EXPECT_EQ(coda[2], QStringLiteral("      Totali generali (B)"));
    EXPECT_TRUE(coda[4].startsWith(QStringLiteral("POL"))) << coda[4].toStdString();
    EXPECT_EQ(coda[5], QStringLiteral("      Totali generali (A)"));
    EXPECT_EQ(coda[7], QStringLiteral("                     T O T A L I"));
    EXPECT_EQ(coda[8], QStringLiteral("                     Totale Ult. Monet."));

    const std::vector<QStringList>& xls = w.modelloXlsSint()->righe();
    ASSERT_GE(xls.size(), 2u);
    EXPECT_EQ(xls[xls.size() - 2].value(0), QStringLiteral("TOTALI GENERALI"));
    EXPECT_EQ(xls.back(), (QStringList{"", "", "", "", "1.234,50"}));

    EXPECT_EQ(w.riepilogo().classi.size(), 2u);
    EXPECT_EQ(w.torta()->spicchi().size(), 3u);
    EXPECT_FALSE(w.torta()->isVisible());
    w.reject();
}

// A failed read of the summary leaves the grid hidden and says why once.
TEST_F(SitClienteCliente, SummaryFailureHidesTheGrid)
{
    run("DROP TABLE TotaliVari");
    SitCliente w;
    w.show();
    EXPECT_TRUE(w.ultimoCalcolo().valutata);
    // The stored totals are optional: without their table the summary
    // still closes the list.
    EXPECT_TRUE(w.ultimoCalcolo().grigliaPiena);
    w.reject();

    sessione().glCliCodice = 1;
    run("DROP TABLE TabCategorie");
    SitCliente x;
    x.show();
    EXPECT_FALSE(x.ultimoCalcolo().grigliaPiena);
    EXPECT_FALSE(x.griglia()->isVisible());
    QStringList detti;
    for (const auto& m : msgbox_script::shown())
        detti << m.text;
    EXPECT_EQ(msgbox_script::shown().size(), 1u) << detti.join(QStringLiteral(" | ")).toStdString();
    x.reject();
}

// The eleven messages of the header boxes, titled with their number; the
// focus goes back to the day box of a wrong month or date.
TEST_F(SitClienteCliente, HeaderMessagesAndTheBoxTheyReturnTo)
{
    sessione().glCliCodice = 0;
    SitCliente w;
    const char* const testi[] = {
        "CODICE CLIENTE INESISTENTE", "CLIENTE NON CODIFICATO", "GIORNO INIZIALE ERRATO",
        "MESE INIZIALE ERRATO",       "DATA INIZIALE ERRATA",   "GIORNO FINALE ERRATO",
        "MESE FINALE ERRATO",         "DATA FINALE ERRATA",     "GIORNO ULTIMA VISITA ERRATO",
        "MESE ULTIMA VISITA ERRATO",  "DATA ULTIMA VISITA ERRATA",
    };
    const int ritorno[] = {1, 2, 3, 3, 3, 6, 6, 6, 9, 9, 9};
    for (int i = 1; i <= 11; ++i) {
        msgbox_script::clear();
        w.MostraErroreCampo(i);
        ASSERT_EQ(msgbox_script::shown().size(), 1u) << i;
        EXPECT_EQ(msgbox_script::shown()[0].text, QString::fromLatin1(testi[i - 1])) << i;
        EXPECT_EQ(msgbox_script::shown()[0].title, QStringLiteral("VESTRA11 -ERRORE N. %1").arg(i)) << i;
        EXPECT_EQ(msgbox_script::shown()[0].buttons & vbCritical, vbCritical) << i;
        EXPECT_EQ(w.campoInErrore(), ritorno[i - 1]) << i;
    }
}

TEST(ControllaDataTestata, DayMonthAndDateBoxes)
{
    struct Caso { int campo; const char* g; const char* m; const char* a; int errore; };
    const Caso casi[] = {
        {3, "31", "", "", 0},          {3, "32", "", "", 3},          {3, "0", "", "", 0},
        {4, "", "12", "", 0},          {4, "", "13", "", 4},          {5, "", "", "", 0},
        {5, "30", "02", "2024", 5},    {5, "29", "02", "2024", 0},    {5, "1", "", "2024", 5},
        {6, "40", "", "", 6},          {7, "", "99", "", 7},          {8, "31", "04", "2024", 8},
        {9, "32", "", "", 9},          {10, "", "13", "", 10},        {11, "", "", "", 11},
        {11, "15", "06", "2024", 0},   {11, "15", "06", "", 11},
    };
    for (const Caso& c : casi)
        EXPECT_EQ(ControllaDataTestata(c.campo, c.g, c.m, c.a), c.errore)
            << c.campo << " " << c.g << "/" << c.m << "/" << c.a;
}

// The client by code or by name prefix, as the header's exit check finds
// it; an unknown code or name fails with its box.
TEST_F(SitClienteCliente, ClientByCodeOrName)
{
    sessione().glCliCodice = 0;
    SitCliente w;
    auto esci = [&w](int campo, const QString& testo, const QString& ingresso = QString()) {
        w.campo(campo)->setText(testo);
        w.impostaTestoIngresso(ingresso);
        return w.CercaCliente(campo);
    };
    struct Caso { const char* nome; int campo; const char* testo; bool passa; int errore; const char* codice; const char* ragsoc; };
    const Caso casi[] = {
        {"code", 1, "3", true, 0, "3", "VERDI LUCA"},
        {"unknownCode", 1, "77", false, 1, "77", nullptr},
        {"emptyCode", 1, "", true, 0, "", nullptr},
        {"oneName", 2, "ROSSIN", true, 0, "2", "ROSSINI ANNA"},
        {"noName", 2, "ZETA", false, 2, nullptr, nullptr},
    };
    for (const Caso& c : casi) {
        w.PulisciTestata();
        const bool passa = esci(c.campo, QString::fromLatin1(c.testo));
        EXPECT_EQ(passa, c.passa) << c.nome;
        EXPECT_EQ(w.campoInErrore(), c.errore) << c.nome;
        if (c.codice) {
            EXPECT_EQ(w.campo(1)->text(), QString::fromLatin1(c.codice)) << c.nome;
        }
        if (c.ragsoc) {
            EXPECT_EQ(w.campo(2)->text(), QString::fromLatin1(c.ragsoc)) << c.nome;
        }
        EXPECT_EQ(sessione().glCliCodice, c.passa && c.codice && *c.codice ? QString::fromLatin1(c.codice).toInt() : 0)
            << c.nome;
    }
    // An empty name empties the code box, without a message.
    w.campo(1)->setText(QStringLiteral("3"));
    EXPECT_TRUE(esci(2, QString(), QStringLiteral("VERDI LUCA")));
    EXPECT_TRUE(w.campo(1)->text().isEmpty());
    EXPECT_TRUE(msgbox_script::shown().empty());
}

// The client search opens only over the highlighted code box in edit and
// puts the client chosen in the header.
TEST_F(SitClienteCliente, ClientSearchOverTheHighlightedCodeBox)
{
    sessione().glCliCodice = 0;
    SitCliente w;   // the code box is the box in edit
    int aperture = 0;
    menuHooks().apriRicercaClienti = [&aperture](QWidget*) {
        ++aperture;
        sessione().glCliCodice = 3;
        sessione().gCliente.CliRagsoc = QStringLiteral("VERDI LUCA   ");
    };
    w.ApriRicercaCampo();
    EXPECT_EQ(aperture, 0);
    QPalette p = w.campo(1)->palette();
    p.setColor(QPalette::Base, ColoreDaNumero(impostazioni().glColoreEvidenza));
    w.campo(1)->setPalette(p);
    w.campo(1)->setText(QStringLiteral("VER"));
    w.ApriRicercaCampo();
    EXPECT_EQ(aperture, 1);
    EXPECT_EQ(statoCore().gsCodiceScelto, QStringLiteral("VER"));
    EXPECT_TRUE(statoFinestre().gfCampoGestito);
    EXPECT_EQ(w.campo(1)->text(), QStringLiteral("3"));
    EXPECT_EQ(w.campo(2)->text(), QStringLiteral("VERDI LUCA"));

    // F4 and a double click on the highlighted box open the same search.
    w.show();
    w.campo(1)->setFocus();
    w.campo(1)->setPalette(p);
    QTest::keyClick(w.campo(1), Qt::Key_F4);
    EXPECT_EQ(aperture, 2);
    w.campo(1)->setPalette(p);
    QTest::mouseDClick(w.campo(1), Qt::LeftButton);
    EXPECT_EQ(aperture, 3);
    w.reject();
    menuHooks().apriRicercaClienti = nullptr;
}

// The entries that follow the client: team (a number in CliRagsocEstesa),
// matching, and the co-holder list, each holder once.
TEST_F(SitClienteCliente, EntriesAndCoHoldersFollowTheClient)
{
    struct Caso { int cliente; bool squadra; const char* team; bool abbin; QStringList cointestatari; };
    const Caso casi[] = {
        {1, true, "12", false, {"     1 - ROSSI MARIO", "     3 - VERDI LUCA"}},
        {2, false, "", false, {}},
        {3, false, "", true, {"     1 - ROSSI MARIO", "     3 - VERDI LUCA"}},
    };
    for (const Caso& c : casi) {
        sessione().glCliCodice = c.cliente;
        SitCliente w;
        w.show();
        const QString n = QString::number(c.cliente);
        EXPECT_EQ(w.voce("Msc_team")->isVisible(), c.squadra) << n.toStdString();
        EXPECT_EQ(w.voce("Msc_ECTeam")->isVisible(), c.squadra) << n.toStdString();
        EXPECT_EQ(w.findChild<QLabel*>("lbTeam")->text(), QString::fromLatin1(c.team)) << n.toStdString();
        EXPECT_EQ(w.voce("Msc_abbin")->isVisible(), c.abbin) << n.toStdString();
        EXPECT_EQ(w.voce("Msc_ECCliente")->isVisible(), w.ultimoCalcolo().valutata) << n.toStdString();
        const QListWidget* lista = w.findChild<QListWidget*>("ListSquad");
        QStringList voci;
        for (int i = 0; i < lista->count(); ++i)
            voci << lista->item(i)->text();
        EXPECT_EQ(voci, c.cointestatari) << n.toStdString();
        EXPECT_EQ(!w.findChild<QAbstractButton*>("cmdSquad")->isHidden(), !c.cointestatari.isEmpty()) << n.toStdString();
        w.reject();
    }
    // No client: every client entry is hidden.
    sessione().glCliCodice = 0;
    SitCliente vuota;
    for (const char* v : {"Msc_team", "Msc_ECCliente", "Msc_scheda", "Msc_TipoEC", "Msc_Pensione"})
        EXPECT_FALSE(vuota.voce(QString::fromLatin1(v))->isVisible()) << v;
    EXPECT_FALSE(vuota.menu("Msc_Varie")->menuAction()->isVisible());
}

// A client typed in the header of an empty window: the co-holder button
// follows him, as it does at opening.
TEST_F(SitClienteCliente, CoHolderButtonFollowsAClientTypedInTheHeader)
{
    sessione().glCliCodice = 0;
    SitCliente w;
    w.show();
    QApplication::setActiveWindow(&w);
    QCoreApplication::processEvents();
    auto* squadra = w.findChild<QAbstractButton*>("cmdSquad");
    EXPECT_TRUE(squadra->isHidden());
    for (const auto& [cliente, visibile] : {std::pair{"1", true}, std::pair{"2", false}}) {
        w.campo(1)->setFocus();
        w.campo(1)->setText(QString::fromLatin1(cliente));
        QTest::keyClick(w.campo(1), Qt::Key_Tab);
        EXPECT_EQ(w.campo(1)->text(), QString::fromLatin1(cliente));
        EXPECT_EQ(!squadra->isHidden(), visibile) << cliente;
    }
    w.reject();
}

} // namespace
