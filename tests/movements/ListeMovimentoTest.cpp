// The pick lists of the movement windows: which lines each fill lists, what
// it decides about the client, the line layout, and how the list is used
// (a line is taken only by Enter or a double click).
#include <gtest/gtest.h>

#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QTest>

#include "core/Impostazioni.h"
#include "movements/ElencoProdotti.h"
#include "movements/ListeMovimentoDati.h"
#include "movements/ui/ListeMovimento.h"
#include "support/Attese.h"
#include "support/DbPrincipale.h"
#include "support/Libro.h"

using namespace vestra;
using test::Libro;

namespace {

// Each test starts from the clients and mandates filled in here, and the expected lists below are
// worked out from these rows. Adding a mandate changes the blank-text cases, which list the whole
// set: seven mandates and eight lines, since 300 has two holders.
struct ListeMovimentoTest : test::DbPrincipale {
    void SetUp() override
    {
        test::DbPrincipale::SetUp();
        // The names are picked for prefix searches: ROSS matches three clients, ROSSI two, VERDI
        // none. Client 7 is the one with a category, which the client search treats as closed, and
        // 1234567 is longer than the code column of a line.
        const struct {
            int codice;
            const char* nome;
            const char* categoria;
        } clienti[] = {
            {15, "ROSSI MARIO", ""},       {40, "ROSSI ANNA", ""},   {7, "ROSSETTI LUCA", "ZZZZZ"},
            {1234567, "LUNGHI PIERO", ""}, {20, "BIANCHI ELSA", ""},
        };
        for (const auto& c : clienti)
            Libro::cliente({c.codice, QString::fromLatin1(c.nome), {}, {}, {}, QString::fromLatin1(c.categoria)});
        Libro::mandato(QStringLiteral("120"), QStringLiteral("P1"), {{20, 0}});
        Libro::mandato(QStringLiteral("121"), QStringLiteral("P1"), {{20, 0}});
        // Holder 40 goes in before 15, and mandate B2 before A1, while the expected lists give
        // 300/15 before 300/40 and A1 before B2. A fill that returned rows in insertion order
        // would therefore fail.
        Libro::mandato(QStringLiteral("300"), QStringLiteral("P2"), {{40, 0}, {15, 0}});
        Libro::mandato(QStringLiteral("B2"), QStringLiteral("P1"), {{15, 0}});
        Libro::mandato(QStringLiteral("A1"), QStringLiteral("P1"), {{15, 0}});
        Libro::mandato(QStringLiteral("77"), QStringLiteral("P3"), {{7, 0}});
        Libro::mandato(QStringLiteral("900"), QStringLiteral("P3"), {{1234567, 0}});
    }

    static ContestoLista contesto(VarianteLista v, int cifre = 9) { return ContestoLista{v, cifre}; }
    // Reduces each line to "mandate/client" and keeps the order, so one comparison catches a
    // missing, repeated or misplaced line. Names are not part of it and are checked separately.
    static QStringList coppie(const RiempimentoLista& r)
    {
        QStringList s;
        for (const RigaListaMovimento& riga : r.righe)
            s << riga.mandato + QLatin1Char('/') + QString::number(riga.cliente);
        return s;
    }
};

} // namespace

TEST_F(ListeMovimentoTest, HoldersOfTheMandatesStartingWithTheText)
{
    using V = VarianteLista;
    // Mandates sort as text, so 77 comes after 300 and before 900, and the letters come last.
    // Blank text with no client lists nothing in GesMovim but every holder in ChkMov and AggMovCl.
    struct Caso {
        const char* nome;
        V variante;
        const char* testo;
        int cliente;
        QStringList righe;
        // Counts distinct mandates, not lines: text "300" gives two lines and a count of 1, while
        // "12" gives two lines and a count of 2.
        int mandati;
        const char* primo;
        // A client is decided when one mandate is left and no current client was passed, except in
        // ChkMov. For "300" the lines are 15 then 40, and the last one, 40, is taken.
        int clienteDeciso;   // 0: the fill decides nothing
    } casi[] = {
        {"prefix, two mandates, no client", V::GesMovim, "12", 0, {"120/20", "121/20"}, 2, "120", 0},
        {"two holders, no client: the last decides", V::GesMovim, "300", 0, {"300/15", "300/40"}, 1, "300", 40},
        {"two holders, current client", V::GesMovim, "300", 15, {"300/15"}, 1, "300", 0},
        {"case does not count", V::GesMovim, "b", 0, {"B2/15"}, 1, "B2", 15},
        {"blank, current client: own mandates", V::GesMovim, " ", 15, {"300/15", "A1/15", "B2/15"}, 3, "300", 0},
        {"blank, no client: nothing", V::GesMovim, "", 0, {}, 0, "", 0},
        {"blank, no client, ChkMov: nothing", V::ChkMov, "", 0,
         {"120/20", "121/20", "300/15", "300/40", "77/7", "900/1234567", "A1/15", "B2/15"}, 7, "120", 0},
        {"blank, no client, AggMovCl: every holder", V::AggMovCl, "", 0,
         {"120/20", "121/20", "300/15", "300/40", "77/7", "900/1234567", "A1/15", "B2/15"}, 7, "120", 0},
        {"blank, client, AggMovCl: the client's rows", V::AggMovCl, "", 15, {"300/15", "A1/15", "B2/15"}, 3, "300", 0},
        {"one mandate in AggMovCl decides", V::AggMovCl, "9", 0, {"900/1234567"}, 1, "900", 1234567},
        {"ChkMov never decides", V::ChkMov, "9", 0, {"900/1234567"}, 1, "900", 0},
        {"no such mandate", V::GesMovim, "X", 0, {}, 0, "", 0},
        {"a wildcard is literal", V::GesMovim, "1%", 0, {}, 0, "", 0},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const RiempimentoLista r = cointestatariMandato(contesto(c.variante), QString::fromLatin1(c.testo), c.cliente);
        // A failed fill ends the test here with its error text, as the checks below would say
        // nothing useful about an unfilled result.
        ASSERT_TRUE(r.ok) << r.errore.toStdString();
        EXPECT_EQ(coppie(r), c.righe);
        EXPECT_EQ(r.mandati, c.mandati);
        EXPECT_EQ(r.primoMandato, QString::fromLatin1(c.primo));
        EXPECT_EQ(r.clienteDeciso, c.clienteDeciso != 0);
        // When nothing is decided the result carries client 0, even if a current client was passed
        // in: the case "300" with client 15 expects 0, not 15.
        EXPECT_EQ(r.cliente, c.clienteDeciso);
    }
    const RiempimentoLista r = cointestatariMandato(contesto(VarianteLista::GesMovim), QStringLiteral("300"), 0);
    EXPECT_EQ(r.nomeCliente, QStringLiteral("ROSSI ANNA"));
    EXPECT_EQ(r.righe.at(0).nome, QStringLiteral("ROSSI MARIO"));
}

TEST_F(ListeMovimentoTest, MandatesOfTheClientsWhoseNameStartsWithTheText)
{
    // With the mandate box filled, the current mandate narrows the list: "3" with current "300"
    // drops A1 and B2 of ROSSI MARIO and keeps both holders of 300. Within a client the lines
    // follow the mandate code.
    struct Caso {
        const char* nome;
        VarianteLista variante;
        const char* cliente;
        const char* mandato;
        const char* corrente;
        QStringList righe;
    } casi[] = {
        // Client after client by name: ROSSETTI (closed), ROSSI ANNA, ROSSI MARIO.
        {"editor finds closed clients", VarianteLista::GesMovim, "ROSS", "", "", {"77/7", "300/40", "300/15", "A1/15", "B2/15"}},
        {"search leaves them out", VarianteLista::ChkMov, "ROSS", "", "", {"300/40", "300/15", "A1/15", "B2/15"}},
        {"with a mandate, only the current one", VarianteLista::GesMovim, "ROSSI", "3", "300", {"300/40", "300/15"}},
        {"no client", VarianteLista::GesMovim, "VERDI", "", "", {}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const RiempimentoLista r =
            mandatiCliente(contesto(c.variante), QString::fromLatin1(c.cliente), QString::fromLatin1(c.mandato),
                           QString::fromLatin1(c.corrente), c.variante != VarianteLista::ChkMov);
        ASSERT_TRUE(r.ok) << r.errore.toStdString();
        EXPECT_EQ(coppie(r), c.righe);
    }
}

TEST_F(ListeMovimentoTest, LineLayoutPerWindow)
{
    using V = VarianteLista;
    // A list by mandate right-aligns the client code, and a list by client left-aligns it. The
    // mandate is cut to the given number of characters, so "123456" with 4 becomes "1234", but a
    // client code too long for its column is written whole and pushes the name right.
    struct Caso {
        V variante;
        bool perCliente;
        int cifre;
        const char* mandato;
        int cliente;
        const char* atteso;
    } casi[] = {
        {V::GesMovim, false, 9, "123456789", 1234, "123456789      1234ROSSI"},
        {V::AggMovCl, false, 9, "123", 1234, "123         1234ROSSI"},
        {V::ChkMov, false, 9, "123", 1234, "123            1234 ROSSI"},
        {V::GesMovim, true, 9, "123", 1234, "123       1234      ROSSI"},
        {V::GesMovim, false, 4, "123456", 5, "1234         5ROSSI"},
        {V::AggMovCl, false, 6, "1", 1234567, "1      1234567ROSSI"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.atteso);
        EXPECT_EQ(lineaLista(contesto(c.variante, c.cifre), c.perCliente, QString::fromLatin1(c.mandato), c.cliente,
                             QStringLiteral("ROSSI")),
                  QString::fromLatin1(c.atteso));
    }
}

TEST_F(ListeMovimentoTest, ProductListsMatchWholeCodes)
{
    // Codes are compared entry by entry, ignoring case and outer spaces. Searching for the text
    // "AB|" would wrongly find AB inside "XAB|". A blank product matches nothing, even where the
    // list has an empty entry such as "||".
    struct Caso {
        const char* prodotto;
        const char* elenco;
        bool atteso;
    } casi[] = {
        {"AB", "XAB|CD|", false}, {"CD", "XAB|CD|", true}, {"cd", "XAB|CD|", true}, {"XAB", "XAB|CD|", true},
        {"", "XAB||CD|", false},  {" ", "|", false},       {"CD", " CD |", true},   {"C", "XAB|CD|", false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::string(c.prodotto) + " in " + c.elenco);
        EXPECT_EQ(prodottoInElenco(QString::fromLatin1(c.prodotto), QString::fromLatin1(c.elenco)), c.atteso);
    }
    // The two settings hold different codes, so B1 shows the difference: it is refused by the
    // first check and accepted by the one that looks at both lists.
    modificaImpostazioni().gsVitaRiv = QStringLiteral("V1|");
    modificaImpostazioni().gsBancaRete = QStringLiteral("B1|");
    EXPECT_TRUE(prodottoVitaRiv(QStringLiteral("V1")));
    EXPECT_FALSE(prodottoVitaRiv(QStringLiteral("B1")));
    EXPECT_TRUE(prodottoVitaRivOBancaRete(QStringLiteral("B1")));
}

TEST_F(ListeMovimentoTest, ALineIsTakenOnlyByEnterOrADoubleClick)
{
    QDialog finestra;
    finestra.resize(600, 400);
    // The dialog owns these widgets and deletes them. The list object is declared after the
    // dialog, so it is destroyed first, while its widget still exists.
    auto* campo = new QLineEdit(&finestra);
    auto* altro = new QLineEdit(&finestra);
    auto* widget = new QListWidget(&finestra);
    widget->setGeometry(3, 24, 587, 20);
    ListaMovimento lista(widget, VarianteLista::AggMovCl);
    QSignalSpy scelte(&lista, &ListaMovimento::scelta);
    finestra.show();
    // Focus moves only inside an active window, and the checks below depend on focus entering and
    // leaving the list.
    ASSERT_TRUE(prova::attivata(&finestra));

    // A client code longer than its column still comes back whole.
    RiempimentoLista r = lista.cointestatariMandato(QStringLiteral("9"), 0);
    ASSERT_EQ(r.mandati, 1);
    lista.mostra();
    QTest::mouseClick(widget->viewport(), Qt::LeftButton, {}, widget->visualItemRect(widget->item(0)).center());
    EXPECT_TRUE(lista.attiva());
    QTest::keyClick(widget, Qt::Key_Return);
    // A count of one covers the mouse click as well: had the single click also taken the line,
    // there would be two signals here.
    ASSERT_EQ(scelte.count(), 1);
    // Taking the signal out empties the spy, so the later counts start again from zero.
    const auto s = scelte.takeFirst().at(0).value<SceltaLista>();
    EXPECT_EQ(s.mandato, QStringLiteral("900"));
    EXPECT_EQ(s.cliente, 1234567);
    EXPECT_EQ(s.nome, QStringLiteral("LUNGHI PIERO"));
    EXPECT_FALSE(widget->isVisible());

    // Tab out of a holders list takes nothing (not even the line at the
    // position of the mandate count).
    r = lista.cointestatariMandato(QStringLiteral("300"), 0);
    // This fill has two lines but one mandate, so the mandate count used as a position would point
    // at the line of client 40.
    lista.mostra();
    QTest::mouseClick(widget->viewport(), Qt::LeftButton, {}, widget->visualItemRect(widget->item(0)).center());
    altro->setFocus();
    // Lets pending events run before the checks, so that any reaction to the lost focus that was
    // queued has already happened.
    QCoreApplication::processEvents();
    EXPECT_EQ(scelte.count(), 0);
    EXPECT_FALSE(lista.attiva());

    // A double click takes the line clicked.
    lista.mostra();
    // The position is read after the list is shown, because showing it can change its size. The
    // lines are still those of mandate 300, as leaving the list did not clear them, and item 1 is
    // client 40.
    const QPoint riga1 = widget->visualItemRect(widget->item(1)).center();
    QTest::mouseClick(widget->viewport(), Qt::LeftButton, {}, riga1);
    QTest::mouseDClick(widget->viewport(), Qt::LeftButton, {}, riga1);
    ASSERT_EQ(scelte.count(), 1);
    EXPECT_EQ(scelte.takeFirst().at(0).value<SceltaLista>().cliente, 40);
    (void)campo;
}

TEST_F(ListeMovimentoTest, SearchWindowListEntryAndCancel)
{
    QDialog finestra;
    finestra.resize(600, 200);
    auto* campo = new QLineEdit(&finestra);
    auto* widget = new QListWidget(&finestra);
    widget->setGeometry(3, 24, 587, 20);
    ListaMovimento lista(widget, VarianteLista::ChkMov);
    QSignalSpy scelte(&lista, &ListaMovimento::scelta);
    QSignalSpy vuote(&lista, &ListaMovimento::vuota);
    QSignalSpy annullate(&lista, &ListaMovimento::annullata);
    finestra.show();
    ASSERT_TRUE(prova::attivata(&finestra));
    // Gives the focus a field to come from, so that the list is entered from an edit box as in
    // use.
    campo->setFocus();

    // Entering an empty list hands the focus back, with nothing to take.
    lista.cointestatariMandato(QStringLiteral("X"), 0);
    // The widget is shown and focused directly, without mostra(), so that it is the arrival of the
    // focus on an empty list that raises the signal.
    widget->show();
    widget->setFocus();
    EXPECT_EQ(vuote.count(), 1);
    EXPECT_EQ(lista.contatore(), -1);

    // Many lines: the list grows down to the bottom of the window and no
    // further; the first line is selected.
    for (int i = 0; i < 30; ++i)
        Libro::mandato(QStringLiteral("M%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("P1"), {{20, 0}});
    // The thirty codes run from M00 to M29, padded so that text order equals number order. The
    // focus goes back to the edit box before the list is filled and entered again.
    campo->setFocus();
    lista.cointestatariMandato(QStringLiteral("M"), 0);
    lista.mostra();
    EXPECT_TRUE(lista.attiva());
    EXPECT_EQ(widget->currentRow(), 0);
    // The widget starts 20 high at y 24. In a window 200 high, with its top unmoved, it has to end
    // up 176 high.
    EXPECT_EQ(widget->y() + widget->height(), finestra.contentsRect().height());

    // F2 takes nothing and hides the list.
    QTest::keyClick(widget, Qt::Key_F2);
    EXPECT_EQ(scelte.count(), 0);
    EXPECT_EQ(annullate.count(), 1);
    EXPECT_FALSE(widget->isVisible());
    EXPECT_EQ(lista.contatore(), -1);
}
