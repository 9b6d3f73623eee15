// The agenda's side lists: the periodic templates of a month not yet used
// for the typed year, the open appointments up to a cut-off, the shared sort,
// the press on a template and both double clicks; and where the edit panel
// opens.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

#include "FixtureAgenda.h"
#include "agenda/Appuntamenti.h"
#include "agenda/ElenchiAgenda.h"
#include "agenda/ui/GAgenda.h"
#include "agenda/ui/PannelloExtra.h"
#include "core/Impostazioni.h"
#include "core/Percorsi.h"
#include "core/Sessione.h"
#include "core/ui/kit/Kit.h"
#include "platform/ui/Twips.h"
#include "platform/util/Orologio.h"
#include "services/external/Applicativi.h"
#include "support/Attese.h"
#include "support/TestiTagliati.h"

using namespace vestra;

namespace {

struct ElenchiAgendaTest : test::FixtureAgenda {
    void SetUp() override
    {
        test::FixtureAgenda::SetUp();
        msgbox_script::enable();
        percorsi().gsFileIni = dir.filePath(QStringLiteral("vestra.ini"));
        fissaOggi(QDate(2024, 3, 12));
        ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO tabStatiApp (Codice, Descrizione, Colore, Tipo) VALUES"
                                             " ('A', 'APERTO', 255, 'A'), ('S', 'SOSPESO', 33023, 'S'),"
                                             " ('C', 'CHIUSO', 0, 'C'), ('N', 'NOTA', 0, ' ')")));
        ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO Clienti (CliCodice, CliRagsoc) VALUES (1, 'ROSSI'),"
                                             " (2, 'BIANCHI'), (3, 'VERDI')")));
        azione(QStringLiteral("VIS"), QStringLiteral("VISITA"), 32768);
        azione(QStringLiteral("TEL"), QStringLiteral("TELEFONARE"), 255);
        sessione().glDataDa = int(giorno(12, 3, 2024));
    }
    void TearDown() override
    {
        fissaOggi(QDate());
        test::FixtureAgenda::TearDown();
    }
    static QStringList nomi(const QVector<RigaExtra>& r)
    {
        QStringList n;
        for (const RigaExtra& x : r)
            n << x.nominativo;
        return n;
    }
    static QStringList nomi(const PannelloExtra* p) { return nomi(p->modello()->righe()); }
    // Open appointments: one of each state, and the ones no list shows.
    void sospesi()
    {
        appuntamento(1, giorno(10, 3, 2024, 9), QStringLiteral("VIS"), "N", 0, "A");
        appuntamento(2, giorno(14, 5, 2024, 15, 30), QStringLiteral("TEL"), "N", 0, "S");
        appuntamento(3, giorno(12, 3, 2024, 23), QStringLiteral("VIS"), "N", 0, "S");
        appuntamento(1, giorno(1, 3, 2024, 10), QStringLiteral("VIS"), "N", 0, "C");   // closed
        appuntamento(2, giorno(2, 3, 2024, 10), QStringLiteral("VIS"), "N", 0, "N");   // a state of no kind
        appuntamento(3, giorno(3, 3, 2024, 10), QStringLiteral("VIS"), "S", 0, "A");   // deleted
        appuntamento(4, giorno(4, 3, 2024, 10), QStringLiteral("VIS"), "N", 0, "A");   // no such client
        appuntamento(1, giorno(1, 3, 1900), QStringLiteral("VIS"), "N", 0, "A");       // a template
    }
};

TEST_F(ElenchiAgendaTest, PeriodicTemplatesOfTheMonthNotUsedForTheYear)
{
    const double marzo = GiornoModello(3);
    ASSERT_EQ(marzo, 61);
    appuntamento(1, marzo, QStringLiteral("VIS"), "N", 0);
    appuntamento(2, marzo, QStringLiteral("TEL"), "N", 23);
    appuntamento(3, marzo, QStringLiteral("VIS"), "N", 24);   // used for 2024
    appuntamento(3, marzo, QStringLiteral("TEL"), "S", 0);    // deleted
    appuntamento(1, marzo, QStringLiteral("ZZZ"), "N", 0);    // not in the catalogue
    appuntamento(1, GiornoModello(4), QStringLiteral("VIS"), "N", 0);

    EXPECT_EQ(nomi(CaricaElencoPeriodici(3, 24, 1, false)), (QStringList{"BIANCHI", "ROSSI"}));
    EXPECT_EQ(nomi(CaricaElencoPeriodici(3, 25, 1, false)), (QStringList{"BIANCHI", "ROSSI", "VERDI"}));
    EXPECT_TRUE(CaricaElencoPeriodici(0, 24, 1, false).isEmpty());
    const QVector<RigaExtra> r = CaricaElencoPeriodici(3, 24, 1, true);
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r.at(0).note, QStringLiteral("VISITA"));
    EXPECT_EQ(r.at(0).colore, 32768);
    EXPECT_EQ(r.at(0).cliente, 1);

    const QDate oggi(2024, 3, 12);
    EXPECT_EQ(MeseElencoPeriodici(QStringLiteral(" "), oggi), 3);
    EXPECT_EQ(MeseElencoPeriodici(QStringLiteral("3"), oggi), 3);
    EXPECT_EQ(MeseElencoPeriodici(QStringLiteral("13"), oggi), 0);
    EXPECT_EQ(MeseElencoPeriodici(QStringLiteral("0"), oggi), 0);
    EXPECT_EQ(TitoloElencoPeriodici(3), QString(23, ' ') + QStringLiteral("APPUNTAMENTI PERIODICI DI MARZO"));
    EXPECT_EQ(TitoloElencoPeriodici(0), QString(23, ' ') + QStringLiteral("APPUNTAMENTI PERIODICI DI "));

    // The window: month "3", year "2024" on the periodic list.
    GAgenda w;
    w.Txt(2)->setText(QStringLiteral("3"));
    w.Txt(3)->setText(QStringLiteral("2024"));
    w.chkQuali(0)->setChecked(true);
    PannelloExtra* p = w.pctExtra(0);
    EXPECT_FALSE(p->isHidden());
    EXPECT_EQ(p->lbTitExtra()->text(), TitoloElencoPeriodici(3));
    EXPECT_EQ(nomi(p), (QStringList{"BIANCHI", "ROSSI"}));
    EXPECT_EQ(w.ordineExtra(), 1);
    w.Txt(3)->setText(QStringLiteral("2025"));
    w.CaricaElencoExtra(0);
    EXPECT_EQ(nomi(p).size(), 3);
    // A month that is none lists nothing.
    w.Txt(2)->setText(QStringLiteral("13"));
    w.CaricaElencoExtra(0);
    EXPECT_TRUE(nomi(p).isEmpty());
    w.chkQuali(0)->setChecked(false);
    EXPECT_TRUE(p->isHidden());
}

TEST_F(ElenchiAgendaTest, OpenListCutOffsAndStates)
{
    sospesi();
    const QDate oggi(2024, 3, 12);
    EXPECT_EQ(GiornoTaglioSospesi(TaglioSospesi::Oggi, QStringLiteral("14/05/2024"), oggi), int(giorno(12, 3, 2024)));
    EXPECT_EQ(GiornoTaglioSospesi(TaglioSospesi::AllaData, QStringLiteral("14/05/2024"), oggi),
              int(giorno(14, 5, 2024)));
    EXPECT_EQ(GiornoTaglioSospesi(TaglioSospesi::AllaData, QStringLiteral("31/02/2024"), oggi),
              int(giorno(12, 3, 2024)));
    EXPECT_EQ(GiornoTaglioSospesi(TaglioSospesi::Tutti, QString(), oggi), 410000);
    // Today's list takes in the whole of today; closed, stateless, deleted,
    // clientless and template rows never show.
    EXPECT_EQ(nomi(CaricaElencoSospesi(int(giorno(12, 3, 2024)), 0, false)), (QStringList{"ROSSI", "VERDI"}));
    EXPECT_EQ(nomi(CaricaElencoSospesi(410000, 0, false)), (QStringList{"ROSSI", "VERDI", "BIANCHI"}));
    EXPECT_EQ(nomi(CaricaElencoSospesi(410000, 0, true)), (QStringList{"BIANCHI", "VERDI", "ROSSI"}));
    const QVector<RigaExtra> r = CaricaElencoSospesi(410000, 1, false);
    EXPECT_EQ(nomi(r), (QStringList{"BIANCHI", "ROSSI", "VERDI"}));
    EXPECT_EQ(r.at(0).colore, 33023);
    EXPECT_EQ(r.at(0).stato, QStringLiteral("S"));

    GAgenda w;
    w.chkQuali(1)->setChecked(true);
    PannelloExtra* p = w.pctExtra(1);
    EXPECT_EQ(w.ordineExtra(), 0);
    EXPECT_EQ(nomi(p), (QStringList{"ROSSI", "VERDI"}));
    EXPECT_TRUE(p->cmdClosAll()->isHidden());
    // "alla Data" follows the typed date; an impossible one counts as today.
    w.Txt(1)->setText(QStringLiteral("31"));
    w.Txt(2)->setText(QStringLiteral("05"));
    p->Option1(1)->click();
    EXPECT_FALSE(p->cmdClosAll()->isHidden());
    EXPECT_EQ(nomi(p).size(), 3);
    w.Txt(1)->setText(QStringLiteral("31"));
    w.Txt(2)->setText(QStringLiteral("02"));
    w.CaricaElencoExtra(1);
    EXPECT_EQ(nomi(p), (QStringList{"ROSSI", "VERDI"}));
    p->Option1(2)->click();
    EXPECT_TRUE(p->cmdClosAll()->isHidden());
    EXPECT_EQ(nomi(p).size(), 3);
    // The ordinary open state's letter is drawn in white; rows in their state's colour.
    const QModelIndex stato = p->modello()->index(0, p->modello()->colonnaStato());
    EXPECT_EQ(p->modello()->data(stato, Qt::ForegroundRole).value<QColor>(), ColoreDaNumero(0xFFFFFF));
    EXPECT_EQ(p->modello()->data(p->modello()->index(0, 1), Qt::ForegroundRole).value<QColor>(), ColoreDaNumero(255));
}

TEST_F(ElenchiAgendaTest, SortByHeadingPressSharedByBothLists)
{
    sospesi();
    GAgenda w;
    w.chkQuali(1)->setChecked(true);
    w.pctExtra(1)->Option1(2)->click();
    PannelloExtra* p = w.pctExtra(1);
    // Left on "NOMINATIVO" ascending, right descending.
    w.PremutoExtra(1, -1, 1, Qt::LeftButton);
    EXPECT_EQ(nomi(p), (QStringList{"BIANCHI", "ROSSI", "VERDI"}));
    w.PremutoExtra(1, -1, 1, Qt::RightButton);
    EXPECT_EQ(nomi(p), (QStringList{"VERDI", "ROSSI", "BIANCHI"}));
    EXPECT_TRUE(w.versoExtraDiscendente());
    // "CODICE" has no sort of its own: the list is read without one.
    w.PremutoExtra(1, -1, 6, Qt::LeftButton);
    EXPECT_EQ(nomi(p).size(), 3);
    // The periodic list reloaded now takes the same column.
    w.PremutoExtra(1, -1, 1, Qt::LeftButton);
    appuntamento(2, GiornoModello(3), QStringLiteral("VIS"), "N", 0);
    appuntamento(1, GiornoModello(3), QStringLiteral("TEL"), "N", 0);
    w.Txt(2)->setText(QStringLiteral("03"));
    w.pctExtra(0)->show();
    w.CaricaElencoExtra(0);
    EXPECT_EQ(nomi(w.pctExtra(0)), (QStringList{"BIANCHI", "ROSSI", "ROSSI"}));
    // Through the grid: a press on the heading sorts.
    w.resize(twipsToPx(12800), twipsToPx(9000));
    w.show();
    ASSERT_TRUE(prova::esposta(&w));
    QHeaderView* h = p->tdbgExtra()->horizontalHeader();
    const QPoint nome(h->sectionViewportPosition(1) + 10, h->height() / 2);
    QTest::mouseClick(h->viewport(), Qt::RightButton, {}, nome);
    EXPECT_EQ(nomi(p), (QStringList{"VERDI", "ROSSI", "BIANCHI"}));
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, nome);
    EXPECT_EQ(nomi(p), (QStringList{"BIANCHI", "ROSSI", "VERDI"}));
}

TEST_F(ElenchiAgendaTest, TemplatePressFillsTheBufferAndDoubleClicksMove)
{
    sospesi();
    appuntamento(2, GiornoModello(3), QStringLiteral("TEL"), "N", 23);
    db().exec(QStringLiteral("UPDATE Appuntamenti SET ApDurata = 2 WHERE ApCliente = 2 AND ApData = 61"));
    GAgenda w;
    w.Txt(2)->setText(QStringLiteral("03"));
    w.chkQuali(0)->setChecked(true);
    w.chkQuali(1)->setChecked(true);
    // By name: BIANCHI's template first.
    ASSERT_EQ(w.pctExtra(0)->modello()->rowCount(), 2);
    // A click on the open list leaves the buffer alone.
    w.PremutoExtra(1, 0, 1, Qt::LeftButton);
    EXPECT_TRUE(w.appuntamento().vuoto());
    w.PremutoExtra(0, 0, 1, Qt::LeftButton);
    const RecAppuntamento& a = w.appuntamento();
    EXPECT_EQ(a.ApCliente, 2);
    EXPECT_EQ(a.ApData, 61);
    EXPECT_EQ(a.ApAzione, QStringLiteral("TEL"));
    EXPECT_EQ(a.ApNote, QStringLiteral("TELEFONARE"));
    EXPECT_EQ(a.ApStato, QStringLiteral("A"));
    EXPECT_EQ(a.ApCausa, QStringLiteral("DA VISITE PERIODICHE"));
    EXPECT_EQ(a.ApAnno, 23);
    EXPECT_EQ(a.ApDurata, 2);
    EXPECT_FALSE(w.MuA_Extra()->isVisible());
    // The right button opens the template's menu.
    w.PremutoExtra(0, 0, 1, Qt::RightButton, QPoint(10, 10));
    EXPECT_TRUE(w.MuA_Extra()->isVisible());
    w.MuA_Extra()->hide();
    // A double click on the template opens its client's card.
    int aperto = 0;
    const QString finestra = FinestraAnagraficaClienti(impostazioni().gsCodiceRete);
    registraAnagraficaClienti(finestra, [&] { aperto = sessione().glCliCodice; });
    w.DoppioClickExtra(0, 0);
    registraAnagraficaClienti(finestra, nullptr);
    EXPECT_EQ(aperto, 2);

    // Double click on the open appointment of 14/05 at 15:30: the agenda goes there.
    w.Option1_Click(2);
    const auto& righe = w.pctExtra(1)->modello()->righe();
    int riga = -1;
    for (int i = 0; i < righe.size(); ++i)
        if (righe.at(i).cliente == 2)
            riga = i;
    ASSERT_GE(riga, 0);
    w.DoppioClickExtra(1, riga);
    EXPECT_EQ(w.Txt(1)->text(), QStringLiteral("14"));
    EXPECT_EQ(w.Txt(2)->text(), QStringLiteral("05"));
    EXPECT_EQ(w.Txt(3)->text(), QStringLiteral("2024"));
    EXPECT_EQ(w.cmbOre()->currentText(), QStringLiteral("15:30"));
    EXPECT_EQ(w.DataImpostata(), QStringLiteral("14/05/2024"));
    // The periodic list now shows May's templates (none).
    EXPECT_EQ(w.pctExtra(0)->modello()->rowCount(), 0);
    EXPECT_EQ(w.pctExtra(0)->lbTitExtra()->text(), TitoloElencoPeriodici(5));
}

TEST_F(ElenchiAgendaTest, EditPanelOpensByTheClickedRow)
{
    GAgenda w;
    w.resize(twipsToPx(12800), twipsToPx(9000));
    w.show();
    ASSERT_TRUE(prova::esposta(&w));
    w.cmdWekDay_Click();   // the day view
    QTableView* g = w.tdbgAgenda();
    const auto cima = [&](int riga) {
        return g->viewport()->mapTo(&w, g->visualRect(w.modelloGiorno()->index(riga, 0)).topLeft()).y();
    };
    // Near the top: under the row after the clicked one.
    w.DoppioClickGiorno(2, GgNominativo);
    ASSERT_FALSE(w.pctGest()->isHidden());
    EXPECT_EQ(w.pctGest()->y(), cima(3) - twipsToPx(40));
    EXPECT_EQ(w.pctGest()->x(), twipsToPx(550));
    w.UscitaGestione();
    // Low in the window: above the clicked row.
    int bassa = 0;
    for (int r = 0; r < w.modelloGiorno()->rowCount(); ++r)
        if (g->viewport()->rect().contains(g->visualRect(w.modelloGiorno()->index(r, 0))))
            bassa = r;
    w.DoppioClickGiorno(bassa, GgNominativo);
    EXPECT_EQ(w.pctGest()->y(), cima(bassa) - w.pctGest()->height() - twipsToPx(30));
    EXPECT_LE(w.pctGest()->y() + w.pctGest()->height(), w.height());
    w.UscitaGestione();
    // The week: at the clicked column, kept inside the window on the right.
    w.cmdWekDay_Click();
    QTableView* s = w.tdbgWeek();
    w.DoppioClickSettimana(1, 1);
    const int sinistra = s->viewport()->mapTo(&w, QPoint(s->columnViewportPosition(1), 0)).x();
    EXPECT_EQ(w.pctGest()->x(), sinistra);
    w.UscitaGestione();
    w.DoppioClickSettimana(1, 5);
    EXPECT_EQ(w.pctGest()->x() + w.pctGest()->width(), w.width() - twipsToPx(30));
}

// Both lists, the open one "alla Data", and the edit panel with its reminder:
// every text readable, the grab written with VESTRA_CATTURE.
TEST_F(ElenchiAgendaTest, ListsAndPanelShowTheirTextsWhole)
{
    sospesi();
    appuntamento(2, GiornoModello(3), QStringLiteral("TEL"), "N", 0);
    GAgenda w;
    w.resize(twipsToPx(12800), twipsToPx(9000));
    w.show();
    ASSERT_TRUE(prova::esposta(&w));
    w.chkQuali(0)->setChecked(true);
    w.chkQuali(1)->setChecked(true);
    w.pctExtra(1)->Option1(1)->click();
    w.cmdWekDay_Click();
    w.DoppioClickGiorno(1, GgNominativo);
    w.Txt(11)->setText(QStringLiteral("90"));
    QCoreApplication::processEvents();
    // The lists lie against the bottom edge, the open one lowest.
    EXPECT_EQ(w.pctExtra(1)->y() + w.pctExtra(1)->height(), w.height());
    EXPECT_EQ(w.pctExtra(0)->y() + w.pctExtra(0)->height(), w.pctExtra(1)->y());
    if (const QString cartella = qEnvironmentVariable("VESTRA_CATTURE"); !cartella.isEmpty())
        w.grab().save(cartella + QStringLiteral("/GAgendaElenchi.png"));
    const auto tagliati = test::testiTagliati(&w);
    EXPECT_TRUE(tagliati.isEmpty()) << test::descrivi(tagliati).toStdString();
}

} // namespace
