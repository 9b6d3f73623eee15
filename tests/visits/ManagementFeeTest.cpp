// The management-fee statement: the fee and commission rules, a mandate's
// row, the client groups by code, the products' empty percentages.
#include <gtest/gtest.h>

#include <QFile>
#include <QSqlQuery>

#include "book/Book.h"
#include "core/LookupFixture.h"
#include "visits/ManagementFee.h"

namespace vestra::test {
namespace {

// Seeds one product, P1, priced at 12.5 on 31 December 2024, so that expected figures can be
// worked out by hand: 800 units are worth 10000. The tests add clients, mandates and movements,
// then call EstraiManagementFee, which reports totals through a TotaliFee and leaves its rows in
// PrtCorpo, where corpo() reads them back. The tests that extract twice expect the second run's
// rows alone, so an extraction has to replace the earlier rows and not add to them. The window
// tests further down use the same data through EleMFee.
class Fee : public LookupDb
{
public:
    void SetUp() override
    {
        LookupDb::SetUp();
        run("INSERT INTO TabCausali (Codice, Descrizione, Segno, Tipo) VALUES ('VER', 'VERSAMENTO', '+', 'V'),"
            " ('PRE', 'PRELIEVO', '-', 'P')");
        prodotto("P1");
        // By the rule FeeAndCommissionRules checks, 2 with a share of 50 gives an effective 1%,
        // and 1 with a share of 0 stays 1%. Most expected fees below are therefore 1% of the
        // balance, and expenses are 20% of a movement's own.
        run("UPDATE TabProdotti SET Perc1 = 2, Perc2 = 50, Perc3 = 1, Perc4 = 0, PercSpese = 20, Descrizione = 'FONDO'");
        indice("P1", d(31, 12, 2024), 12.5);
    }
    // The two dates are given in the wrong order on purpose: each test that uses these options
    // also checks that the extraction puts them right before it selects movements.
    static OpzioniFee anno()
    {
        OpzioniFee o;
        o.dataDa = d(31, 12, 2024);   // swapped with the end
        o.dataA = d(1, 1, 2024);
        return o;
    }
    // Returns one string for each row, with the columns joined by a bar, in the order the rows
    // were inserted. The columns are counted by the commas in the list, so an SQL expression with
    // a comma of its own would throw the count off.
    static QStringList corpo(const QString& colonne)
    {
        QStringList l;
        QSqlQuery q = db().query("SELECT " + colonne + " FROM PrtCorpo ORDER BY rowid");
        while (q.next()) {
            QStringList r;
            for (int i = 0; i < colonne.count(',') + 1; ++i)
                r << q.value(i).toString();
            l << r.join('|');
        }
        return l;
    }
};

TEST_F(Fee, FeeAndCommissionRules)
{
    const struct {
        double perc, quota, attesa;
    } casi[] = {{2, 50, 1}, {2, 0, 2}, {0, 1.5, 1.5}, {0, 0, 0}};
    // When the first percentage is not 0, the second is a share of it: 2 with 50 gives 1. A share
    // of 0 means no reduction, so 2 stays 2. When the first is 0, the second is itself the
    // percentage, so 1.5 stays 1.5.
    for (const auto& c : casi)
        EXPECT_DOUBLE_EQ(PercentualeEffettiva(c.perc, c.quota), c.attesa) << c.perc << " " << c.quota;
    // The commission is the effective percentage of the amount: 0.5% of 2000 is 10.
    EXPECT_DOUBLE_EQ(QuotaCommissioneMovimento(2000, 0.5, 0), 10);
    EXPECT_DOUBLE_EQ(QuotaCommissioneMovimento(2000, 0, 0), 0);
}

TEST_F(Fee, AMandatesRowAndTheTotals)
{
    cliente({7, QStringLiteral("ROSSI")});
    mandato("M1", "P1", {{7, 0}});
    movimento("M1", "VER", d(10, 1, 2024), 10000, 800, 0, 100);
    movimento("M1", "VER", d(31, 12, 2024), 1000, 80);   // on the end day: left out
    // Only the first movement gets a commission of its own, 0.5% of 10000, which is 50.
    run("UPDATE Movimenti SET MovPerc1 = 0.5, MovPerc2 = 0 WHERE MovCodice = 1");
    OpzioniFee o = anno();
    o.mandati = true;
    TotaliFee t;
    ASSERT_TRUE(EstraiManagementFee(o, t).ok);
    // The balance is 800 units at 12.5, 10000, and both fees are 1% of it, 100. The 70 is 20% of
    // the movement's 100 of expenses, 20, plus the commission of 50. Counting the end day's 80
    // units would make the balance 11000.
    EXPECT_EQ(corpo("CCampo3, CCampo4, CCampo5, CCampo6, CCampo7, CCampo8, CCampo9, CNumero1, CNumero5"),
              QStringList{"10.000,00|1,0000|100,00|70,00|1,0000|100,00|01/01/2024|7|100"});
    EXPECT_DOUBLE_EQ(t.saldo, 10000);
    EXPECT_DOUBLE_EQ(t.fee1, 100);
    EXPECT_DOUBLE_EQ(t.spese, 70);
    // By product, a product without expense percentage takes the default.
    run("UPDATE TabProdotti SET PercSpese = 0");
    o.perProdotto = true;
    o.percCommissioni = 10;
    ASSERT_TRUE(EstraiManagementFee(o, t).ok);
    // The default of 10% now stands in for the product's 0: 10% of 100 is 10, and with the
    // commission of 50 it makes 60. A product row carries 0 where a client row has the client's
    // code.
    EXPECT_EQ(corpo("CCampo1, CCampo2, CCampo6, CNumero1"), QStringList{"P1-FONDO|M1|60,00|0"});
}

TEST_F(Fee, ClientGroupsGoByCodeNotByName)
{
    cliente({21, QStringLiteral("ROSSI")});
    cliente({22, QStringLiteral("ROSSI")});
    mandato("M1", "P1", {{21, 0}});
    mandato("M2", "P1", {{22, 0}});
    movimento("M1", "VER", d(10, 1, 2024), 1000, 80);
    movimento("M2", "VER", d(10, 1, 2024), 500, 40);
    TotaliFee t;
    ASSERT_TRUE(EstraiManagementFee(anno(), t).ok);
    // Two clients with the same name must give two rows; grouping by name would merge them into
    // one of 1500. Without the mandate option the mandate column holds a single blank, not an
    // empty text.
    EXPECT_EQ(corpo("CNumero1, CCampo2, CNumero3"), (QStringList{"21| |1000", "22| |500"}));
    // One client only; a list type naming no category lists nothing.
    OpzioniFee o = anno();
    o.cliente = 22;
    ASSERT_TRUE(EstraiManagementFee(o, t).ok);
    EXPECT_EQ(corpo("CNumero1"), QStringList{"22"});
    o.tipoElenco = "NESSUNO";
    ASSERT_TRUE(EstraiManagementFee(o, t).ok);
    EXPECT_EQ(t.righe, 0);
}

TEST_F(Fee, AJointMandateCountsInFullForEachHolder)
{
    cliente({21, QStringLiteral("ROSSI")});
    cliente({22, QStringLiteral("VERDI")});
    mandato("M1", "P1", {{21, 0}, {22, 0}});
    mandato("M2", "P1", {{22, 0}});
    movimento("M1", "VER", d(10, 1, 2024), 1000, 80, 0, 50);
    movimento("M2", "VER", d(10, 1, 2024), 500, 40);
    OpzioniFee o = anno();
    o.mandati = true;
    TotaliFee t;
    ASSERT_TRUE(EstraiManagementFee(o, t).ok);
    // M1 appears under both holders with its whole 1000 and its whole 10 of expenses, 20% of 50;
    // nothing is split between them.
    EXPECT_EQ(corpo("CNumero1, CCampo2, CNumero3, CNumero6"),
              (QStringList{"21|M1|1000|10", "22|M1|1000|10", "22|M2|500|0"}));
    // The totals add up the rows, so the joint mandate counts twice: 1000 + 1000 + 500 is 2500,
    // the fee is 1% of that, 25, and the expenses are 10 + 10.
    EXPECT_DOUBLE_EQ(t.saldo, 2500);
    EXPECT_DOUBLE_EQ(t.fee1, 25);
    EXPECT_DOUBLE_EQ(t.spese, 20);
}

// Every client's statement reads the book's movements once; each row is the
// one the client's own statement gives (mandate by mandate), bit for bit,
// over a seeded book with joint mandates, in both kinds of movement.
TEST_F(Fee, EveryClientInOneReadGivesEachClientsOwnRows)
{
    // The rows SetUp added go first, so that none of them mixes with the generated book.
    run("DELETE FROM TabCausali");
    run("DELETE FROM TabProdotti");
    run("DELETE FROM Indici");
    book::Dimensioni dim = book::Dimensioni::piccolo();
    dim.fine = d(31, 12, 2024);
    book::Riepilogo r;
    QString errore;
    ASSERT_TRUE(book::genera(db(), dim, &r, &errore)) << errore.toStdString();
    // Set after the generation, so that the products have a known effective fee, 40% of 1.5, that
    // is 0.6, and the movements with a code divisible by 7 a commission of 0.25%.
    run("UPDATE TabProdotti SET Perc1 = 1.5, Perc2 = 40, Perc3 = 0.5, Perc4 = 0, PercSpese = 10");
    run("UPDATE Movimenti SET MovPerc1 = 0.25, MovPerc2 = 0 WHERE MovCodice % 7 = 0");
    const QString colonne = QStringLiteral("CCampo1, CCampo2, CNumero1, CNumero3, CNumero4, CNumero5, CNumero6, CNumero7,"
                                           " CNumero8");
    for (bool soloVP : {false, true}) {
        OpzioniFee o;
        // The period ends 30 before the book does, so the later movements must be left out by both
        // ways of reading.
        o.dataDa = dim.fine - 400;
        o.dataA = dim.fine - 30;
        o.mandati = true;
        o.chiusi = true;
        o.soloVP = soloVP;
        TotaliFee t;
        ASSERT_TRUE(EstraiManagementFee(o, t).ok);
        const QStringList tutti = corpo(colonne);
        // More rows than clients proves that some clients have several mandates; without this the
        // comparison below could pass on a trivial book.
        ASSERT_GT(tutti.size(), r.clienti);
        QStringList unoAUno;
        // The codes asked for go past r.clienti by r.squadre. A holder with a code outside this
        // range would have rows in the single read and none here, and the comparison would fail.
        for (int c = 1; c <= r.clienti + r.squadre; ++c) {
            o.cliente = c;
            ASSERT_TRUE(EstraiManagementFee(o, t).ok);
            unoAUno << corpo(colonne);
        }
        QStringList a = tutti, b = unoAUno;
        // The single read and the client by client reads may list rows in a different order, so
        // both are sorted. Sorting keeps duplicates, so a row read twice still shows as a
        // difference.
        a.sort();
        b.sort();
        EXPECT_EQ(a, b) << soloVP;
    }
}

TEST_F(Fee, EmptyProductPercentagesAreNormalised)
{
    run("INSERT INTO TabProdotti (Codice) VALUES ('P2')");
    ASSERT_TRUE(NormalizzaPercentualiProdotti(1.5).ok);
    QSqlQuery q = db().query("SELECT Perc1, Perc2, Perc3, Perc4, PercSpese FROM TabProdotti WHERE Codice = 'P2'");
    ASSERT_TRUE(q.next());
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(q.value(i).toDouble(), 0);
    EXPECT_DOUBLE_EQ(q.value(4).toDouble(), 1.5);
    EXPECT_FALSE(q.value(0).isNull());
}

// The statement reads a Null expense percentage as the default the window's
// opening stores in its place: a book that cannot be written, where the
// opening stores nothing, shows the figures of one that can. An opening that
// finds no Null percentage writes nothing.
TEST_F(Fee, ANullExpensePercentageCountsAsTheDefaultStoredOrNot)
{
    cliente({7, QStringLiteral("ROSSI")});
    mandato("M1", "P1", {{7, 0}});
    movimento("M1", "VER", d(10, 1, 2024), 10000, 800, 0, 100);
    run("UPDATE TabProdotti SET PercSpese = NULL");
    OpzioniFee o = anno();
    o.mandati = true;
    o.percCommissioni = 30;
    const QString colonne = QStringLiteral("CCampo3, CCampo4, CCampo5, CCampo6, CCampo7, CCampo8, CNumero1");
    TotaliFee nonScritta;
    // The first extraction runs while the column is still Null, the second after the default has
    // been stored. Turning the two around would leave the Null case untested.
    ASSERT_TRUE(EstraiManagementFee(o, nonScritta).ok);
    const QStringList righe = corpo(colonne);
    ASSERT_TRUE(NormalizzaPercentualiProdotti(o.percCommissioni).ok);
    TotaliFee scritta;
    ASSERT_TRUE(EstraiManagementFee(o, scritta).ok);
    EXPECT_EQ(corpo(colonne), righe);
    EXPECT_DOUBLE_EQ(nonScritta.spese, scritta.spese);
    // 30% of the movement's 100 of expenses, which also shows that the two runs did not merely
    // agree on 0.
    EXPECT_DOUBLE_EQ(scritta.spese, 100 * 0.3);

    // Reads the whole database file as bytes, because a rewrite of the same values would not show
    // in any figure.
    const auto file = [this] {
        QFile f(dir.filePath("DatiDV.mdb"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray prima = file();
    ASSERT_TRUE(NormalizzaPercentualiProdotti(o.percCommissioni).ok);
    EXPECT_EQ(file(), prima);
}

} // namespace
} // namespace vestra::test

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <QCheckBox>
#include <QTimer>

#include "core/Percorsi.h"
#include "core/Sessione.h"
#include "core/ui/Geometria.h"
#include "platform/ui/Twips.h"
#include "core/ui/MenuHooks.h"
#include "platform/ini/Ini.h"
#include "platform/ui/Griglia.h"
#include "platform/util/Orologio.h"
#include "services/ui/Datario.h"
#include "visits/ui/EleMFee.h"

namespace vestra::test {
namespace {

TEST_F(Fee, WindowTotalsSortingAndDoubleClick)
{
    msgbox_script::enable();
    menuHooks() = MenuHooks{};
    int situazioni = 0;
    menuHooks().apriSituazioneCliente = [&](QWidget*) { ++situazioni; };
    cliente({21, QStringLiteral("ROSSI")});
    cliente({22, QStringLiteral("BIANCHI")});
    mandato("M1", "P1", {{21, 0}});
    mandato("M2", "P1", {{22, 0}});
    movimento("M1", "VER", d(10, 1, 2024), 1000, 80);
    movimento("M2", "VER", d(10, 1, 2024), 500, 10);
    // Client 0 stands for all clients, the mode in which a double click on a row can open that
    // client's situation.
    sessione().glCliCodice = 0;
    {
        EleMFee w;
        EXPECT_EQ(w.modello()->rowCount(), 0);
        EXPECT_FALSE(w.CmdR(1)->isEnabled());
        w.Txt(4)->setText("31");
        w.Txt(5)->setText("12");
        w.Txt(6)->setText("2024");
        w.CmdR(2)->click();
        ASSERT_EQ(w.modello()->rowCount(), 2);
        // The balance comes from the units and not from the amounts paid: 80 and 10 units at 12.5
        // are 1000 and 125, although the second client paid in 500.
        EXPECT_EQ(w.lbSaldo()->text(), "1.125,00");
        EXPECT_EQ(w.lbPFee(0)->text(), "1,0000");
        EXPECT_TRUE(w.CmdR(1)->isEnabled());
        // Ordered by name: the same heading twice reads once.
        const int letture = w.letture();
        w.Ordina(0, Qt::LeftButton);
        EXPECT_EQ(w.letture(), letture);
        // The right button sorts in descending order. The second click asks for the order already
        // in place, so only one new read is counted, and client 21 comes first.
        w.Ordina(2, Qt::RightButton);
        w.Ordina(2, Qt::RightButton);
        EXPECT_EQ(w.letture(), letture + 1);
        EXPECT_EQ(w.modello()->data(w.modello()->index(0, 8), Qt::EditRole).toInt(), 21);
        // A heading from 8 on keeps the field, takes the direction.
        w.Ordina(9, Qt::LeftButton);
        EXPECT_EQ(w.modello()->data(w.modello()->index(0, 8), Qt::EditRole).toInt(), 22);
        w.DoppioClick(0);
        EXPECT_EQ(situazioni, 1);
        // The session's client must be 0 again after the double click, or the window would go on
        // as if opened for one client.
        EXPECT_EQ(sessione().glCliCodice, 0);
        // Nothing left to value: the percentages stay blank.
        run("DELETE FROM Movimenti");
        w.CmdR(2)->click();
        // With no balance there is nothing to divide the fee by.
        EXPECT_EQ(w.lbPFee(0)->text(), "");
        w.reject();
    }
    // Opened for a client: a double click opens nothing.
    sessione().glCliCodice = 21;
    EleMFee w;
    w.DoppioClick(0);
    EXPECT_EQ(situazioni, 1);
    w.reject();
    // The hook holds a reference to the local counter, so it must not outlive this test.
    menuHooks() = MenuHooks{};
}

TEST_F(Fee, WindowLoadNormalisesWithTheIniPercentageAndProductRowsOpenNothing)
{
    msgbox_script::enable();
    menuHooks() = MenuHooks{};
    int situazioni = 0;
    menuHooks().apriSituazioneCliente = [&](QWidget*) { ++situazioni; };
    const QString ini = percorsi().gsFileIni;
    percorsi().gsFileIni = dir.filePath("Vestra11PP.ini");
    // Written with a decimal comma, as the ini holds it, and expected as 1.5 in the table once the
    // window has opened.
    ScriviIni(percorsi().gsFileIni, "PARAMETRI", "PercCommissioni", "1,5");
    run("INSERT INTO TabProdotti (Codice) VALUES ('P2')");
    cliente({21, QStringLiteral("ROSSI")});
    mandato("M1", "P1", {{21, 0}});
    movimento("M1", "VER", d(10, 1, 2024), 1000, 80);
    sessione().glCliCodice = 0;
    // At 15 twips to the pixel the screen is 1000 by 600 pixels, and the taskbar takes the last
    // 32, from 568 to 600. The window may therefore reach down to 9000 - 480 = 8520 twips.
    impostaSchermoDiProva(Schermo{15000, 9000, QRect(0, 568, 1000, 32)});
    {
        EleMFee w;
        // Every client: down to the taskbar along the bottom.
        EXPECT_NEAR(HeightTwips(&w), 9000 - TopTwips(&w) - pxToTwips(32), 20);
        EXPECT_DOUBLE_EQ(db().scalar("SELECT PercSpese FROM TabProdotti WHERE Codice = 'P2'").toDouble(), 1.5);
        EXPECT_DOUBLE_EQ(db().scalar("SELECT Perc1 FROM TabProdotti WHERE Codice = 'P2'").toDouble(), 0);
        w.Txt(4)->setText("31");
        w.Txt(5)->setText("12");
        w.Txt(6)->setText("2024");
        w.chkMerce()->click();   // by product: rebuilds at once
        ASSERT_EQ(w.modello()->rowCount(), 1);
        EXPECT_EQ(w.modello()->headerData(0, Qt::Horizontal).toString(), "PRODOTTO");
        // A product row has no client behind it, so the hook must not be called even though the
        // window is open for all clients.
        w.DoppioClick(0);
        EXPECT_EQ(situazioni, 0);
        w.reject();
    }
    // The test screen and the ini path are shared by the whole process and would otherwise carry
    // over into later tests.
    impostaSchermoDiProva(std::nullopt);
    percorsi().gsFileIni = ini;
    menuHooks() = MenuHooks{};
}

TEST_F(Fee, CalendarFillsItsSideThroughTheFullPeriodDefault)
{
    // Left with F2 the picker gives today; an end before the start pulls the
    // start back to it.
    msgbox_script::enable();
    fissaOggi(QDate(2025, 3, 20));
    sessione().glCliCodice = 0;
    const int periodo = sessione().giPeriodo;
    {
        EleMFee w;
        w.Txt(1)->setText("01");
        w.Txt(2)->setText("06");
        w.Txt(3)->setText("2025");
        // The timer has to be set before the click: the picker holds the click until it is left,
        // and the queued call is what leaves it.
        QTimer::singleShot(0, [] { Datario::condiviso()->esciF2(); });
        w.findChild<QPushButton*>("cmdData(1)")->click();
        QStringList caselle;
        for (int i = 1; i <= 6; ++i)
            caselle << w.Txt(i)->text();
        // The picker writes 20/03/2025 into the end boxes, 4 to 6. The start typed above,
        // 01/06/2025, is later than that, so boxes 1 to 3 take the same day.
        EXPECT_EQ(caselle, (QStringList{"20", "03", "2025", "20", "03", "2025"}));
        EXPECT_EQ(w.modello()->rowCount(), 0);   // no client: not rebuilt
        w.reject();
    }
    // Picking a date here must not change the period kept in the session.
    EXPECT_EQ(sessione().giPeriodo, periodo);
    fissaOggi(QDate());
}

} // namespace
} // namespace vestra::test
