// The average cost per product: the groups by holder and mandate, the band
// on one side of the reference cost, the cell texts, the print tables and
// the window's fields.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QTest>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/Globals.h"
#include "core/Impostazioni.h"
#include "core/LookupFixture.h"
#include "core/Sessione.h"
#include "movements/CostoMedioProdotto.h"
#include "movements/ui/EleCMProdotto.h"
#include "platform/util/Orologio.h"

namespace vestra::test {
namespace {

// The fixture's mandate M1 holds this product; a test that asks about another code has to add the
// product, its unit value and its mandate itself.
const QString kProdotto = QStringLiteral("P00001");

// Mandate M1 ends with 100 - 20 = 80 units worth 10 each. What went in less what came out is 1,000
// - 300 = 700 gross, or 990 - 300 = 690 with the fee of 10 taken off, so the average cost is 690 /
// 80 = 8.625. Changing a movement in SetUp shifts the expected figures of the tests that list M1.
class CostoMedio : public LookupDb
{
public:
    void SetUp() override
    {
        // The base set-up goes first because the rows below are written into the database it
        // prepares.
        LookupDb::SetUp();
        fissaOggi(QDate(2024, 6, 30));
        // Messages are recorded for the tests to read, instead of waiting for a click that an
        // unattended run would not give.
        msgbox_script::enable();
        cliente({100, QStringLiteral("BIANCHI LUCA")});
        cliente({200, QStringLiteral("ROSSI MARIO")});
        // The name is that of holder 200 under another code, so a grouping by name alone would
        // merge the two into one row.
        cliente({300, QStringLiteral("ROSSI MARIO")});
        run(QStringLiteral("INSERT INTO TabCausali (Codice, Descrizione, Segno, Tipo, Azione) VALUES "
                           "('VER', 'VERSAMENTO', '+', 'V', 0), ('PRE', 'PRELIEVO', '-', 'P', 0)"));
        prodotto(kProdotto);
        // The update has no WHERE, so it must run before a test adds products with descriptions of
        // their own.
        run(QStringLiteral("UPDATE TabProdotti SET Descrizione = 'FONDO PROVA'"));
        // d takes the day and then the month, so d(10, 2) below is 10 February. The unit value is
        // dated before both movements.
        indice(kProdotto, d(1, 1), 10);
        mandato(QStringLiteral("M1"), kProdotto, {{100, 0}});
        movimento(QStringLiteral("M1"), QStringLiteral("VER"), d(10, 1), 1000, 100, 10);
        movimento(QStringLiteral("M1"), QStringLiteral("PRE"), d(10, 2), 300, 20);
    }
    void TearDown() override
    {
        // Replaces the day fixed in SetUp, so that 30 June 2024 does not stay pinned once the test
        // is over.
        fissaOggi(QDate());
        LookupDb::TearDown();
    }
    // The reference cost is 8 and the default limit is an amount, which gives a band from 8 to 9.
    // With percento the limit is a share of the cost, so 10 gives 8 to 8.8. A negative limit puts
    // the band below the cost.
    static RichiestaCostoMedio richiesta(double limite = 1, bool percento = false)
    {
        RichiestaCostoMedio r;
        r.prodotto = kProdotto;
        r.indiceAttuale = 10;
        r.costo = 8;
        r.limite = limite;
        r.percento = percento;
        return r;
    }
};

TEST_F(CostoMedio, OneRowPerHolderAndMandateInsideTheBand)
{
    const EsitoCostoMedio e = CalcolaCostoMedio(richiesta());
    ASSERT_TRUE(e.esito.ok);
    // Asserted, not just expected, because the next line reads row 0 and an empty list has none.
    ASSERT_EQ(e.righe.size(), 1);
    const QStringList c = TestiRigaCostoMedio(e.righe[0], 1, FormatiEleMov());
    // From the fourth cell on: cost 690 / 80 = 8.625; gain 80 x 10 - 690 = 110; gain in percent
    // 110 / 690 = 15.94; 80 units at the reference cost of 8 = 640; then 700 gross, 690 net and
    // the 80 units. The blanks and padding are part of the expected text.
    EXPECT_EQ(c, (QStringList{"  1", "M1", "   100-BIANCHI LUCA" + QString(23, ' '), "         8,625", "110,00",
                              "  15,94", "640,00", "700,00", "690,00", "        80,000"}));

    struct Caso {
        const char* nome;
        double limite;
        bool percento, cmMovPos;
        bool elencato;
    };
    // With cmMovPos the cost is what was paid in over the units bought, 990 / 100 = 9.9, which is
    // above the band of 8 to 9. The percent case gives 8 to 8.8 and holds 8.625. The limit of -1
    // gives 7 to 8 and leaves it out.
    const Caso casi[] = {
        {"cost on units bought (9,900)", 1, false, true, false},
        {"10 percent of 8", 10, true, false, true},
        {"band below the cost", -1, false, false, false},
    };
    for (const Caso& k : casi) {
        RichiestaCostoMedio r = richiesta(k.limite, k.percento);
        r.cmMovPos = k.cmMovPos;
        EXPECT_EQ(CalcolaCostoMedio(r).righe.size(), k.elencato ? 1 : 0) << k.nome;
    }
    // A zero reference cost or unit value, or an unknown product, computes nothing.
    RichiestaCostoMedio r = richiesta();
    r.costo = 0;
    EXPECT_FALSE(CalcolaCostoMedio(r).eseguito);
    r = richiesta();
    r.prodotto = QStringLiteral("NOPE");
    EXPECT_FALSE(CalcolaCostoMedio(r).eseguito);
    r = richiesta();
    // A movement table name that is not a plain name is an error and shows in esito.ok, while the
    // two cases above are checked through eseguito, which tells whether a computation took place.
    r.tabellaMovimenti = QStringLiteral("Movimenti; DELETE FROM Clienti");
    EXPECT_FALSE(CalcolaCostoMedio(r).esito.ok);
}

TEST_F(CostoMedio, TwoHoldersOfOneNameEachGetTheMandatesOwnFigures)
{
    mandato(QStringLiteral("M2"), kProdotto, {{200, 0}, {300, 0}});
    // No fee here, so the cost is 850 / 100 = 8.5, inside the default band of 8 to 9.
    movimento(QStringLiteral("M2"), QStringLiteral("VER"), d(10, 1), 850, 100);
    const EsitoCostoMedio e = CalcolaCostoMedio(richiesta());
    ASSERT_EQ(e.righe.size(), 3);
    EXPECT_EQ(e.righe[1].mandato, "M2");
    EXPECT_EQ(e.righe[1].cliente, 200);
    EXPECT_EQ(e.righe[2].cliente, 300);
    // The figures are not shared out between the holders: both rows carry the full 100 units and
    // the full 850, so adding up the rows would count the mandate twice.
    for (int i : {1, 2}) {
        EXPECT_DOUBLE_EQ(e.righe[i].costoMedio, 8.5);
        EXPECT_DOUBLE_EQ(e.righe[i].quote, 100);
        EXPECT_DOUBLE_EQ(e.righe[i].lordo, 850);
    }
}

TEST_F(CostoMedio, PrintWritesHeaderAndOneBodyRowPerListedRow)
{
    const EsitoCostoMedio e = CalcolaCostoMedio(richiesta());
    TestataCostoMedio t;
    t.prodotto = kProdotto;
    t.tipoLimite = 1;
    // A footer row left by an earlier print; the count of 0 below shows that printing clears the
    // footer table even though it writes nothing there.
    run(QStringLiteral("INSERT INTO PrtPiede (PCampo1) VALUES ('vecchio')"));
    ASSERT_TRUE(StampaCostoMedio(t, {TestiRigaCostoMedio(e.righe[0], 1, FormatiEleMov())}).ok);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT TCampo7 FROM PrtTesta")).toString(), "1");
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PrtCorpo")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PrtPiede")), 0);
    // The print receives the cell texts, so "110,00" and "700,00" have to be turned back into the
    // numbers 110 and 700.
    EXPECT_DOUBLE_EQ(db().scalar(QStringLiteral("SELECT CNumero1 FROM PrtCorpo")).toDouble(), 110);
    EXPECT_DOUBLE_EQ(db().scalar(QStringLiteral("SELECT CNumero2 FROM PrtCorpo")).toDouble(), 700);
}

TEST_F(CostoMedio, WindowFieldsAndComputation)
{
    prodotto(QStringLiteral("0012"));
    // Values left by another window; they are set before the constructor runs because it is the
    // constructor that must clear them.
    sessione().glCliCodice = 7;
    sessione().gsMandato = QStringLiteral("X");
    EleCMProdotto w;
    EXPECT_EQ(sessione().glCliCodice, 0);
    EXPECT_TRUE(sessione().gsMandato.isEmpty());
    EXPECT_FALSE(w.CmdRp(1)->isVisibleTo(&w));

    w.Txt(1)->setText(QStringLiteral("12"));
    // ControllaCampo returns 0 for an accepted field and also rewrites it: "12" is completed to
    // the stored code "0012". An unknown code returns 1.
    EXPECT_EQ(w.ControllaCampo(1), 0);
    EXPECT_EQ(w.Txt(1)->text(), "0012");
    w.Txt(1)->setText(QStringLiteral("ZZZ"));
    EXPECT_EQ(w.ControllaCampo(1), 1);

    w.Txt(1)->setText(kProdotto);
    EXPECT_EQ(w.ControllaCampo(1), 0);
    EXPECT_EQ(w.DesMer()->text(), "FONDO PROVA");
    EXPECT_DOUBLE_EQ(w.indiceAttuale(), 10);
    // Accepting the product also fills field 2 with its unit value, with a leading blank as part
    // of the text.
    EXPECT_EQ(w.Txt(2)->text(), " 10");
    // Point and comma must both read as 8. With the limit of 1 the band is then 8 to 9 and M1, at
    // 8.625, is listed.
    for (const char* costo : {"8.0", "8,0"}) {
        w.Txt(3)->setText(QString::fromLatin1(costo));
        w.ControllaCampo(3);
        w.Txt(4)->setText(QStringLiteral("1"));
        w.Elabora();
        EXPECT_EQ(w.modello()->rowCount(), 1) << costo;
        EXPECT_TRUE(w.CmdRp(1)->isVisibleTo(&w)) << costo;
    }
    // A zero reference cost leaves the list and keeps the print hidden.
    w.Txt(3)->setText(QStringLiteral("0"));
    w.Elabora();
    EXPECT_EQ(w.modello()->rowCount(), 1);
    EXPECT_FALSE(w.CmdRp(1)->isVisibleTo(&w));
}

TEST_F(CostoMedio, EachShapeOfAProductIsTheRowItNames)
{
    // An older book's product beside its twin ("G002", "G002 ") and one
    // stored with a blank before it (" H03"), each with a mandate of its own.
    const struct {
        const char* codice;
        const char* descrizione;
        const char* mandato;
        int cliente;
    } prodotti[] = {{"G002", "G PIANO", "MG", 100}, {"G002 ", "G SPAZIO", "MGS", 200}, {" H03", "H PRIMA", "MH", 300}};
    for (const auto& p : prodotti) {
        run(QStringLiteral("INSERT INTO TabProdotti (Codice, Descrizione) VALUES (?, ?)"),
            {QString::fromLatin1(p.codice), QString::fromLatin1(p.descrizione)});
        indice(QString::fromLatin1(p.codice), d(1, 1), 10);
        mandato(QString::fromLatin1(p.mandato), QString::fromLatin1(p.codice), {{p.cliente, 0}});
        // Each of these mandates costs 990 / 100 = 9.9 a unit, outside the default band of 8 to 9,
        // hence the wide limit of 100 used further down.
        movimento(QString::fromLatin1(p.mandato), QStringLiteral("VER"), d(10, 1), 1000, 100, 10);
    }
    struct Caso {
        const char* testo;        // in the product box (a look-up hands back the stored key)
        const char* casella;      // the box once left
        const char* descrizione;
        const char* mandato;      // the only mandate computed
    } casi[] = {
        {"G002", "G002", "G PIANO", "MG"},
        {"G002 ", "G002 ", "G SPAZIO", "MGS"},
        {"H03", " H03", "H PRIMA", "MH"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::string("[") + c.testo + "]");
        EleCMProdotto w;
        w.Txt(1)->setText(QString::fromLatin1(c.testo));
        EXPECT_EQ(w.ControllaCampo(1), 0);
        // Compared as exact text, since "G002" and "G002 " differ by the final blank alone, while
        // "H03" must come back as the stored " H03".
        EXPECT_EQ(w.Txt(1)->text().toStdString(), c.casella);
        EXPECT_EQ(w.DesMer()->text(), QString::fromLatin1(c.descrizione));
        RichiestaCostoMedio r = richiesta(100);   // a band that holds every mandate
        // The request gets the text as typed and not the text the box was changed to, so the
        // computation has to find the stored key by itself.
        r.prodotto = QString::fromLatin1(c.testo);
        const EsitoCostoMedio e = CalcolaCostoMedio(r);
        ASSERT_TRUE(e.eseguito);
        ASSERT_EQ(e.righe.size(), 1);
        EXPECT_EQ(e.righe.front().mandato, QString::fromLatin1(c.mandato));
    }
}

TEST_F(CostoMedio, LeavingAnUnknownProductTellsAndKeepsTheFocus)
{
    EleCMProdotto w;
    w.show();
    // Focus is given only inside an active window, so the window is activated and the pending
    // events handled before the key is sent.
    QApplication::setActiveWindow(&w);
    w.Txt(1)->setFocus();
    QApplication::processEvents();
    w.Txt(1)->setText(QStringLiteral("ZZZ"));
    QTest::keyClick(w.Txt(1), Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_EQ(msgbox_script::shown().size(), 1u);
    EXPECT_EQ(msgbox_script::shown().front().text, "PRODOTTO NON CODIFICATO");
    EXPECT_EQ(msgbox_script::shown().front().title, QCoreApplication::applicationName().toUpper() + " -ERRORE N. 1");
    // The focus has to stay on the rejected field, otherwise the user could go on with a product
    // that does not exist.
    EXPECT_EQ(QApplication::focusWidget(), w.Txt(1));
    // A known code moves on to the unit value.
    w.Txt(1)->setText(kProdotto);
    QTest::keyClick(w.Txt(1), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), w.Txt(2));
    EXPECT_EQ(w.Txt(2)->text(), " 10");
}

// A figure typed with a point is read by the program's one reader (the
// thousands point before three digits, the decimal one otherwise) and shown
// back in the program's form; a text no reading fits stays as typed.
TEST_F(CostoMedio, APointTypedInAFigureIsReadAsTheProgramReadsIt)
{
    sessione().gsProdotto = kProdotto;
    EleCMProdotto w;
    w.show();
    QApplication::setActiveWindow(&w);
    // "0.125" has three digits after the point but a zero before it, so it is read as a decimal
    // and not as 125. "12.34.5" fits neither reading and is left alone.
    const struct {
        const char* digitato;
        const char* mostrato;
    } casi[] = {{"100.000", "100000"}, {"12.5", "12,5"}, {"0.125", "0,125"}, {"1.000,50", "1000,5"},
                {"12.34.5", "12.34.5"}};
    for (const auto& c : casi) {
        w.Txt(3)->setFocus();
        QApplication::processEvents();
        // The text of the previous case is still in the field; selecting it makes the typed keys
        // replace it instead of adding to it.
        w.Txt(3)->selectAll();
        QTest::keyClicks(w.Txt(3), QString::fromLatin1(c.digitato));
        // The figure is read and rewritten when the field is left, so the Tab must be handled
        // before the text is compared.
        QTest::keyClick(w.Txt(3), Qt::Key_Tab);
        QApplication::processEvents();
        EXPECT_EQ(w.Txt(3)->text().toStdString(), c.mostrato) << c.digitato;
    }
}

TEST_F(CostoMedio, PresetProductDisablesFieldOneAndTheArrowsSkipIt)
{
    // The preset has to be in the session before the window is built, as the constructor reads it.
    // With field 1 disabled the arrows go round fields 2, 3 and 4.
    sessione().gsProdotto = kProdotto;
    EleCMProdotto w;
    EXPECT_FALSE(w.Txt(1)->isEnabled());
    EXPECT_EQ(w.DesMer()->text(), "FONDO PROVA");
    w.SpostaCampo(-1);   // before field 2 comes field 4
    EXPECT_EQ(w.campoCorrente(), 4);
    w.SpostaCampo(1);    // after field 4 comes field 2
    EXPECT_EQ(w.campoCorrente(), 2);
}

} // namespace
} // namespace vestra::test
