// The movement list of a mandate: the running figures and totals of a fill,
// its orders, the long-list question, the holders above the list, the print
// tables, and the window's round trips through the movement editor.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "core/Impostazioni.h"
#include "core/LookupFixture.h"
#include "core/Sessione.h"
#include "core/ui/MenuHooks.h"
#include "movements/ElencoMovimentiMandato.h"
#include "movements/ui/EleMovCl.h"
#include "platform/util/Orologio.h"
#include "services/valuation/ValutazioneLavoro.h"
#include "services/ui/EsportaCsv.h"
#include "support/Attese.h"
#include "support/TestiTagliati.h"

namespace vestra::test {
namespace {

// The mandate the session points to. SetUp does not create it: each test adds it with the product
// and holders it needs.
const QString kMandato = QStringLiteral("000000001");
// The work copy the list reads; the rows written by lavoro go into this table.
const QString kTabella = QStringLiteral("MovCliente");

// The unit value of product 0012 is 12, and the session is set as the window expects to find it:
// work copy, mandate, client 100 and the net view. The list function takes its own request
// instead, so a test of the fill alone does not depend on the session.
class ElencoMovimenti : public LookupDb
{
public:
    void SetUp() override
    {
        LookupDb::SetUp();
        fissaOggi(QDate(2024, 6, 30));
        msgbox_script::enable();
        // Starts with no window openers, so a test that needs the movement editor or the mandate
        // window must install its own.
        menuHooks() = MenuHooks{};
        cliente({100, QStringLiteral("ROSSI MARIO")});
        cliente({205, QStringLiteral("BIANCHI LUCA")});
        cliente({310, QStringLiteral("VERDI ANNA")});
        cliente({42, QStringLiteral("NERI PAOLO")});
        run(QStringLiteral("INSERT INTO TabCausali (Codice, Descrizione, Segno, Tipo, Azione) VALUES "
                           "('VER', 'VERSAMENTO', '+', 'V', 0), ('PRE', 'PRELIEVO', '-', 'P', 0), "
                           "('CED', 'CEDOLA', '-', 'Y', 91)"));
        prodotto(QStringLiteral("0012"));
        run(QStringLiteral("UPDATE TabProdotti SET Descrizione = 'FONDO EURO' WHERE Codice = '0012'"));
        // Dated before the movements of the tests, and the 12 that the expected values of product
        // 0012 are multiplied by.
        indice(QStringLiteral("0012"), d(1, 1), 12);
        Sessione& s = sessione();
        s.gsTabMovLavoro = kTabella;
        s.gsMandato = kMandato;
        s.glCliCodice = 100;
        s.glDataA = 0;
        // "N" is the net view, so the window of the euro case shows 500 invested and not the 510
        // of the gross view.
        s.gsNettoLordo = QStringLiteral("N");
    }
    void TearDown() override
    {
        // The hooks installed by a test capture its local variables by reference; left in place
        // they would point to variables that no longer exist.
        menuHooks() = MenuHooks{};
        fissaOggi(QDate());
        LookupDb::TearDown();
    }

    // A row of the work copy.
    static void lavoro(int codice, const QString& causale, int data, double importo, double quote, double indiceMon,
                       double spese = 0, double movIndice = 0, const QString& mandato = kMandato)
    {
        // The values follow the column order, not the parameter order: spese goes before quote,
        // and movIndice before indiceMon. Commissions are 0, the movement's own exchange rate is 1
        // and the type is 'R' on every row written here.
        run(QStringLiteral("INSERT INTO MovCliente (MovCodice, MovMandato, MovCausale, MovData, MovImporto, MovSpese, "
                           "MovCommissioni, MovQuote, MovIndice, MovIndiceMon, MovIndiceCmb, MovTipo) "
                           "VALUES (?, ?, ?, ?, ?, ?, 0, ?, ?, ?, 1, 'R')"),
            {codice, mandato, causale, data, importo, spese, quote, movIndice, indiceMon});
    }
    // The euro case: a deposit, a withdrawal and a coupon.
    void casoEuro(const QList<QPair<int, int>>& titolari = {{100, 0}})
    {
        mandato(kMandato, QStringLiteral("0012"), titolari);
        // The deposit of 1,000 is 99 units at 10 plus a fee of 10. The withdrawal is 40 units at
        // 11 without a fee, and the coupon of 50 moves no units.
        lavoro(11, QStringLiteral("VER"), d(10, 1), 1000, 99, 10, 10);
        lavoro(12, QStringLiteral("PRE"), d(10, 2), 440, 40, 11);
        lavoro(13, QStringLiteral("CED"), d(10, 3), 50, 0, 0, 0, 1);
    }
    static RichiestaEleMov richiesta()
    {
        RichiestaEleMov r;
        r.mandato = kMandato;
        r.tabella = kTabella;
        // 30 June, the same day the fixture fixes as today; the unit values stored by the tests
        // are in force by then.
        r.dataValutazione = d(30, 6);
        return r;
    }
    // One column as the grid shows it, trimmed of its padding. Going through TestiRigaEleMov
    // checks number formats and "=" cells together with the figures.
    static QStringList colonna(const EsitoEleMov& e, int c, bool estero = false)
    {
        QStringList l;
        for (int i = 0; i < e.righe.size(); ++i)
            l << TestiRigaEleMov(e.righe[i], i + 1, estero, FormatiEleMov()).value(c).trimmed();
        return l;
    }
    // The movement codes in list order, which is all that the tests of the ordering compare.
    static QList<int> codici(const EsitoEleMov& e)
    {
        QList<int> l;
        for (const RigaEleMov& r : e.righe)
            l << r.codice;
        return l;
    }
};

// ---- The fill -------------------------------------------------------------------

TEST_F(ElencoMovimenti, RunningFiguresAndTotalsFollowTheViewAndTheCostRule)
{
    casoEuro();
    const EsitoEleMov e = CaricaMovimenti(richiesta());
    ASSERT_TRUE(e.esito.ok) << e.esito.testo().toStdString();
    // Running net cost: 990 / 99 = 10.00 after the deposit, then (990 - 440) / 59 = 9.32 after the
    // withdrawal. The coupon has no units, so its cells show "=".
    EXPECT_EQ(colonna(e, EmCostoMedio), (QStringList{"10,00", "9,32", "="}));
    // The deposit is worth 99 x 12 = 1,188 against 990 net, a gain of 198. The 40 units withdrawn
    // for 440 would be worth 480 now, hence -40.
    EXPECT_EQ(colonna(e, EmPlusMinus), (QStringList{"198,00", "-40,00", "="}));
    // The percentage is taken on the amount of the movement, fee included: 198 / 1,000 = 19.80 and
    // -40 / 440 = -9.09.
    EXPECT_EQ(colonna(e, EmDiff), (QStringList{"19,80", "-9,09", "="}));
    EXPECT_EQ(colonna(e, EmValore), (QStringList{"1.188,00", "480,00", "="}));
    EXPECT_FALSE(e.estero);
    EXPECT_DOUBLE_EQ(e.quoteTotali, 59);
    EXPECT_DOUBLE_EQ(e.totaleSpese, 10);

    struct Caso {
        const char* nome;
        bool netto, cmMovPos;
        const char* investito;
        const char* costo;
    };
    // Net investment is 990 - 440 - 50 = 500 and gross is 510; over 59 units they give 8.475 and
    // 8.644. On units bought the cost is 990 / 99 = 10. The balance, 59 x 12 = 708, is the same in
    // the three cases.
    const Caso casi[] = {
        {"net", true, false, "500,00", "8,475"},
        {"net, cost on units bought", true, true, "500,00", "10,000"},
        {"gross", false, false, "510,00", "8,644"},
    };
    for (const Caso& c : casi) {
        RichiestaEleMov r = richiesta();
        r.netto = c.netto;
        r.cmMovPos = c.cmMovPos;
        const EsitoEleMov x = CaricaMovimenti(r);
        const auto v = ValoriStato(x, QStringLiteral("EUR"), QStringLiteral("EUR"), FormatiEleMov());
        EXPECT_EQ(v[0], "3") << c.nome;
        EXPECT_EQ(v[1], c.investito) << c.nome;
        EXPECT_EQ(v[2], "708,00") << c.nome;
        EXPECT_EQ(v[3], c.costo) << c.nome;
        EXPECT_EQ(v[4], "59,000") << c.nome;
    }
}

TEST_F(ElencoMovimenti, AForeignProductIsValuedThroughTheRate)
{
    prodotto(QStringLiteral("0077"), QStringLiteral("USD"));
    // 20 is the value in dollars and 16 the same value in euro, in agreement with the rate below:
    // 20 / 1.25 = 16.
    indice(QStringLiteral("0077"), d(1, 1), 20, 16);
    cambio(QStringLiteral("USD"), d(1, 1), 1.25);
    mandato(kMandato, QStringLiteral("0077"));
    lavoro(1, QStringLiteral("VER"), d(10, 1), 100, 10, 12.5);
    const EsitoEleMov e = CaricaMovimenti(richiesta());
    ASSERT_TRUE(e.esito.ok);
    EXPECT_TRUE(e.estero);
    EXPECT_DOUBLE_EQ(e.cambio, 1.25);
    // The value in euro is 10 units x 16 = 160.
    EXPECT_EQ(colonna(e, EmValore, true), QStringList{"160,00"});
    // This column shows the rate stored with the movement, which lavoro sets to 1, and not the
    // current rate of 1.25.
    EXPECT_EQ(colonna(e, EmCambio, true), QStringList{"1,000000"});
    EXPECT_EQ(IntestazioneEleMov(EmImportoValuta, e.valutaMandato), "IMPORTO USD");
    const auto v = ValoriStato(e, e.valutaMandato, QStringLiteral("EUR"), FormatiEleMov());
    // The dollar part is the euro amount times the current rate: 160 x 1.25 = 200, and below 100 x
    // 1.25 = 125.
    EXPECT_EQ(v[2], "160,00 = USD 200,00");
    EXPECT_EQ(v[1], "100,00 = USD 125,00");
}

// A fund with no unit value stored yet (its look-up gives 1) is valued by
// amount: the list shows the balance the situation shows, in either view,
// and no row shows a loss of what it moved.
TEST_F(ElencoMovimenti, AFundWithoutUnitValuesShowsTheSituationsBalance)
{
    prodotto(QStringLiteral("0099"));
    mandato(kMandato, QStringLiteral("0099"));
    // 1,000 units at the fallback value of 1 would be worth 1,000 against 100,000 paid in, the
    // false loss this case guards against.
    lavoro(1, QStringLiteral("VER"), d(10, 1), 100000, 1000, 100, 500);
    lavoro(2, QStringLiteral("PRE"), d(10, 2), 20000, 200, 100, 100);
    struct Caso {
        bool netto;
        const char* saldo;
        QStringList valori;
    };
    // In the net balance the withdrawal comes off whole, 99,500 - 20,000 = 79,500; in the gross
    // one it comes off less its fee, 100,000 - 19,900 = 80,100. The row values go the other way:
    // the withdrawal shows 19,900 net and 20,000 gross.
    const Caso casi[] = {{true, "79.500,00", {"99.500,00", "19.900,00"}},
                         {false, "80.100,00", {"100.000,00", "20.000,00"}}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.netto ? "net" : "gross");
        RichiestaEleMov r = richiesta();
        r.netto = c.netto;
        const EsitoEleMov e = CaricaMovimenti(r);
        ASSERT_TRUE(e.esito.ok) << e.esito.testo().toStdString();
        EXPECT_DOUBLE_EQ(e.indiceAttuale, 1);

        OpzioniValutazione o;
        o.netto = c.netto;
        // The situation must read the same work copy and the same view as the list, or the two
        // balances would not be comparable.
        o.tabMovimenti = kTabella;
        const EsitoMandatiLavoro situazione = valutaMandatiLavoro(d(1, 1), r.dataValutazione, d(1, 1), o);
        ASSERT_TRUE(situazione.ok) << situazione.errore.toStdString();
        ASSERT_EQ(situazione.mandati.size(), 1u);
        EXPECT_DOUBLE_EQ(e.valoreAttuale, situazione.mandati[0].saldo);
        EXPECT_EQ(ValoriStato(e, e.valutaMandato, QStringLiteral("EUR"), FormatiEleMov())[2], c.saldo);
        EXPECT_EQ(colonna(e, EmValore), c.valori);
        // Valued by amount, a row is worth exactly what it moved, so gain and percentage are zero.
        EXPECT_EQ(colonna(e, EmPlusMinus), (QStringList{"0,00", "0,00"}));
        EXPECT_EQ(colonna(e, EmDiff), (QStringList{"0,00", "0,00"}));
    }

    // The window shows it.
    EleMovCl w;
    // The session asks for the net view, hence 79,500 and not 80,100.
    EXPECT_EQ(w.pannello(3), "Saldo:  79.500,00");
}

// Transfers and switches out count in the view, as in the situation: a
// fee of 300 on a transfer out and of 100 on a switch out leave the list's
// effective investment and balance those of the situation, net and gross,
// for a fund with unit values and for one valued by amount.
TEST_F(ElencoMovimenti, EffectiveInvestmentAndBalanceAreTheSituations)
{
    run(QStringLiteral("INSERT INTO TabCausali (Codice, Descrizione, Segno, Tipo, Azione) VALUES "
                       "('TRU', 'TRASFERIMENTO IN USCITA', '-', 'T', 0), ('SWU', 'SWITCH IN USCITA', '-', 'S', 0)"));
    // Product 0099 gets no unit value, so it is the one valued by amount; 0012 has its 12 from
    // SetUp.
    prodotto(QStringLiteral("0099"));
    struct Caso {
        const char* prodotto;
        bool netto;
        double investito, saldo;
    };
    // Net: 99,500 in, 19,700 and 9,900 out; gross: 100,000, 20,000 and 10,000.
    const Caso casi[] = {
        {"0012", true, 69900, 840}, {"0012", false, 70000, 840},
        {"0099", true, 69900, 69900}, {"0099", false, 70000, 70000},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::string(c.prodotto) + (c.netto ? " net" : " gross"));
        // The cases share one mandate code and the same movement codes, so what the previous case
        // wrote has to go before the next is built.
        run(QStringLiteral("DELETE FROM MovCliente"));
        run(QStringLiteral("DELETE FROM Mandati"));
        run(QStringLiteral("DELETE FROM Cointestatari"));
        mandato(kMandato, QString::fromLatin1(c.prodotto));
        lavoro(1, QStringLiteral("VER"), d(10, 1), 100000, 1000, 100, 500);
        lavoro(2, QStringLiteral("TRU"), d(10, 2), 20000, 200, 100, 300);
        // 730 units leave 1,000 - 200 - 730 = 70, worth 70 x 12 = 840 for product 0012 in either
        // view. For 0099 the balance equals the investment: 69,900 net or 70,000 gross.
        lavoro(3, QStringLiteral("SWU"), d(10, 3), 10000, 730, 100, 100);
        RichiestaEleMov r = richiesta();
        r.netto = c.netto;
        const EsitoEleMov e = CaricaMovimenti(r);
        ASSERT_TRUE(e.esito.ok) << e.esito.testo().toStdString();

        OpzioniValutazione o;
        o.netto = c.netto;
        o.tabMovimenti = kTabella;
        const EsitoMandatiLavoro situazione = valutaMandatiLavoro(d(1, 1), r.dataValutazione, d(1, 1), o);
        ASSERT_TRUE(situazione.ok) << situazione.errore.toStdString();
        ASSERT_EQ(situazione.mandati.size(), 1u);
        // Half a cent of tolerance: the comparison is about the figure shown to two decimals, not
        // about the last bits of a sum.
        EXPECT_NEAR(situazione.mandati[0].investitoEffettivo, c.investito, 0.005);
        EXPECT_NEAR(situazione.mandati[0].saldo, c.saldo, 0.005);
        EXPECT_NEAR(e.investitoEffettivo, c.investito, 0.005);
        EXPECT_NEAR(e.valoreAttuale, c.saldo, 0.005);
    }
}

TEST_F(ElencoMovimenti, HeadingsOrderTheListAndRunningColumnsDoNot)
{
    mandato(kMandato, QStringLiteral("0012"));
    lavoro(5, QStringLiteral("VER"), d(10, 1), 300, 1, 10);
    lavoro(3, QStringLiteral("VER"), d(10, 1), 100, 1, 10);
    lavoro(4, QStringLiteral("VER"), d(5, 3), 200, 1, 10);
    // A movement of another mandate in the same work copy; it must not turn up in any of the
    // orders.
    lavoro(9, QStringLiteral("VER"), d(5, 3), 50, 1, 10, 0, 0, QStringLiteral("000000002"));
    struct Caso {
        int colonna, verso;
        QList<int> attesi;
    };
    // Direction 1 is ascending and 2 descending, while 4 depends on the column: ascending for the
    // date, descending for the amount. Movements 3 and 5 share a date and stay in code order even
    // when the dates run backwards.
    const Caso casi[] = {
        {EmData, 1, {3, 5, 4}},
        {EmData, 2, {4, 3, 5}},
        {EmData, 4, {3, 5, 4}},
        {EmImporto, 4, {5, 4, 3}},
        {EmImporto, 1, {3, 4, 5}},
        {EmMovimento, 2, {5, 4, 3}},
    };
    for (const Caso& c : casi) {
        RichiestaEleMov r = richiesta();
        r.colonnaOrdine = c.colonna;
        r.verso = c.verso;
        EXPECT_EQ(codici(CaricaMovimenti(r)), c.attesi) << c.colonna << "/" << c.verso;
    }
    // These columns are counted or computed while the list is filled, or are not offered as an
    // order, so their headings must report that they cannot sort it.
    for (int c : {EmPrg, EmCausale, EmCostoMedio, EmValore, EmPlusMinus, EmDiff})
        EXPECT_FALSE(ColonnaOrdinabileEleMov(c)) << c;
}

TEST_F(ElencoMovimenti, TheThousandthRowAsksAndNoStopsBeforeIt)
{
    mandato(kMandato, QStringLiteral("0012"));
    // One transaction holds the 1,001 inserts, which spares a commit for each row.
    db().begin();
    for (int i = 1; i <= 1001; ++i)
        lavoro(i, QStringLiteral("VER"), d(1, 1) + i, 10, 1, 10);
    db().commit();
    QList<int> chiesti;
    RichiestaEleMov r = richiesta();
    // continua is called with the number of rows reached, and its answer decides whether the fill
    // goes on.
    r.continua = [&chiesti](int n) {
        chiesti << n;
        return false;
    };
    // The question comes before row 1,000 is added, so a refusal leaves 999 rows.
    EXPECT_EQ(CaricaMovimenti(r).righe.size(), 999);
    EXPECT_EQ(chiesti, QList<int>{1000});
    r.continua = [](int) { return true; };
    // With the answer yes the fill goes on to the end, past the row that raised the question.
    EXPECT_EQ(CaricaMovimenti(r).righe.size(), 1001);
}

TEST_F(ElencoMovimenti, AnUnknownWorkCopyOrAMissingTableIsAFailureWithNoRows)
{
    // The work copy does hold three movements, so an empty list below comes from the failure and
    // not from a lack of data.
    casoEuro();
    RichiestaEleMov r = richiesta();
    r.tabella = QStringLiteral("MovCliente; DROP TABLE Clienti");
    EsitoEleMov e = CaricaMovimenti(r);
    EXPECT_FALSE(e.esito.ok);
    EXPECT_TRUE(e.righe.isEmpty());
    // Now the name is a plain one but its table is gone, so the failure comes from the read itself
    // and carries the message checked below.
    run(QStringLiteral("DROP TABLE lavoro.MovPensione"));
    r.tabella = QStringLiteral("MovPensione");
    e = CaricaMovimenti(r);
    EXPECT_FALSE(e.esito.ok);
    EXPECT_EQ(e.esito.messaggio, "ERRORE NELLA LETTURA DEI MOVIMENTI");
}

// ---- Holders --------------------------------------------------------------------

TEST_F(ElencoMovimenti, HoldersHeaderNamesJointHoldersAndTheRealHolder)
{
    struct Caso {
        const char* nome;
        QList<QPair<int, int>> titolari;
        const char* lbCli;
        const char* lbCoin;
        QStringList altri;
        const char* marriage;
        int clienteMandato;
    };
    // A second number other than 0 names the client for whom the first holds the mandate. Seen
    // from client 100: with 42 beside it, 100 holds for NERI PAOLO and the joint holder is not
    // listed; with 100 beside 205, BIANCHI LUCA holds for client 100 and the two labels swap.
    // clienteMandato is the last holder in the joint case, 310.
    const Caso casi[] = {
        {"alone", {{100, 0}}, "Cliente", "", {}, "", 100},
        {"joint", {{100, 0}, {205, 0}, {310, 0}}, "Cliente", "Cointest.", {"BIANCHI LUCA", "VERDI ANNA"}, "", 310},
        {"in name only", {{100, 42}, {205, 0}}, "Cliente", "Marriage", {}, "NERI PAOLO", 100},
        {"real holder", {{100, 0}, {205, 100}}, "Marriage", "Cliente", {"BIANCHI LUCA"}, "", 205},
    };
    int n = 0;
    for (const Caso& c : casi) {
        // A new mandate code for each case, M1 to M4, so the holders of one case do not mix with
        // those of the next.
        const QString m = QStringLiteral("M%1").arg(++n);
        mandato(m, QStringLiteral("0012"), c.titolari);
        const IntestatariEleMov h = LeggiIntestatari(m, 100);
        EXPECT_EQ(h.nomeCliente, "ROSSI MARIO") << c.nome;
        EXPECT_EQ(h.lbCli, c.lbCli) << c.nome;
        EXPECT_EQ(h.lbCoin, c.lbCoin) << c.nome;
        EXPECT_EQ(h.coIntestatari, c.altri) << c.nome;
        EXPECT_EQ(h.marriage, c.marriage) << c.nome;
        EXPECT_EQ(h.clienteMandato, c.clienteMandato) << c.nome;
    }
}

// ---- Print ----------------------------------------------------------------------

TEST_F(ElencoMovimenti, PrintWritesTheListAsShownOrNothingAtAll)
{
    casoEuro();
    const EsitoEleMov e = CaricaMovimenti(richiesta());
    // The print takes the cells as shown, texts and not figures, so what is printed is what the
    // list displays.
    QVector<QStringList> celle;
    for (int i = 0; i < e.righe.size(); ++i)
        celle << TestiRigaEleMov(e.righe[i], i + 1, false, FormatiEleMov());
    TestataStampaEleMov t;
    t.cliente = 100;
    t.valoreAttuale = e.valoreAttuale;
    t.investito = e.investitoEffettivo;
    ASSERT_TRUE(StampaMovimenti(t, celle).ok);
    // The header's gain is the current value less the investment: 708 - 500 = 208.
    EXPECT_DOUBLE_EQ(db().scalar(QStringLiteral("SELECT TNumero7 FROM PrtTesta")).toDouble(), 208);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PrtCorpo")), 3);
    // "=" cells print 0; amounts over a thousand are read back whole.
    EXPECT_DOUBLE_EQ(db().scalar(QStringLiteral("SELECT CNumero2 FROM PrtCorpo WHERE CCampo1 = '13'")).toDouble(), 0);
    EXPECT_DOUBLE_EQ(db().scalar(QStringLiteral("SELECT CNumero8 FROM PrtCorpo WHERE CCampo1 = '11'")).toDouble(),
                     1188);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT CCampo5 FROM PrtCorpo WHERE CCampo1 = '11'")).toString(), "R");

    // The blank row of an empty list.
    QStringList vuota(EmNumeroColonne);
    // An empty list is handed over as one row with a cell for each column, of which just the first
    // holds a blank.
    vuota[0] = QStringLiteral(" ");
    ASSERT_TRUE(StampaMovimenti(t, {vuota}).ok);
    // One row and not four: a new print replaces the rows of the previous one.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PrtCorpo")), 1);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT CCampo5 FROM PrtCorpo")).toString(), " ");

    // A failure leaves the tables as they were.
    run(QStringLiteral("CREATE TRIGGER lavoro.rifiuta BEFORE INSERT ON PrtCorpo BEGIN SELECT RAISE(ABORT, 'no'); END"));
    // The trigger refuses the first body row, by which time a print has already begun to replace
    // the old one.
    const Esito x = StampaMovimenti(t, celle);
    EXPECT_FALSE(x.ok);
    EXPECT_EQ(x.messaggio, "ERRORE 3: AGGIORNAMENTO TEMPORANEI DI STAMPA");
    // The single blank row of the previous print is back: neither the three new rows nor an
    // emptied table, so the whole print is undone together.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PrtCorpo")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PrtTesta")), 1);
}

// ---- The window -----------------------------------------------------------------

TEST_F(ElencoMovimenti, WindowShowsTheMandateAndItsTotals)
{
    // Same movements as the plain euro case but with three holders; the joint holders affect the
    // labels and the box, not the totals.
    casoEuro({{100, 0}, {205, 0}, {310, 0}});
    EleMovCl w;
    EXPECT_EQ(w.pannello(1), "Mov. 3");
    EXPECT_EQ(w.pannello(2), "Inv.Eff.:  500,00");
    EXPECT_EQ(w.pannello(3), "Saldo:  708,00");
    EXPECT_EQ(w.pannello(4), "Costo Medio:  8,475");
    EXPECT_EQ(w.pannello(5), "Quote:  59,000");
    EXPECT_EQ(w.etichetta("LMandato")->text(), kMandato);
    EXPECT_EQ(w.etichetta("lbMerce")->text(), "0012");
    EXPECT_EQ(w.etichetta("LbNL")->text(), "Netto");
    EXPECT_EQ(w.etichetta("LbCoin")->text(), "Cointest.");
    // The two holders besides client 100, who has a label of his own.
    EXPECT_EQ(w.CmbCoin()->count(), 2);
    // The exchange rate and the currency amount have no meaning for a euro product, so both
    // columns stay hidden.
    EXPECT_TRUE(w.Grid1()->isColumnHidden(EmCambio));
    EXPECT_TRUE(w.Grid1()->isColumnHidden(EmImportoValuta));
    EXPECT_FALSE(w.pctCambio()->isVisibleTo(&w));
    EXPECT_EQ(sessione().gsProdotto, "0012");
    EXPECT_EQ(sessione().glCliCodice, 100);
    // Opening the window and filling the list is not a change, so the caller is not asked to
    // recompute.
    EXPECT_EQ(sessione().gyRicalcola, 0);

    // A heading of running figures leaves the order alone.
    w.PremiIntestazione(EmCostoMedio, 1);
    EXPECT_EQ(w.colonnaOrdine(), EmData);
    // The second argument is the direction, 2 for descending, which puts the deposit of 1,000,
    // movement 11, on top.
    w.PremiIntestazione(EmImporto, 2);
    EXPECT_EQ(w.modello()->cella(0, EmMovimento), "11");
}

// A simulated movement's code, longer than the stored ones, shows whole in
// "MOVIM.": cut to "90000..." it reads as another code.
TEST_F(ElencoMovimenti, ASimulatedMovementsCodeShowsWhole)
{
    casoEuro();
    lavoro(900000001, QStringLiteral("VER"), d(10, 4), 500, 40, 12.5);
    // lavoro writes every movement with type 'R', so the type of a simulated one is set
    // afterwards.
    run(QStringLiteral("UPDATE MovCliente SET MovTipo = 'X' WHERE MovCodice = 900000001"));
    EleMovCl w;
    w.resize(1200, 500);
    w.show();
    // Whether a text is cut depends on the real column widths, which are known once the window is
    // on screen.
    ASSERT_TRUE(prova::esposta(&w));
    int riga = -1;
    for (int r = 0; r < w.modello()->rowCount(); ++r)
        if (w.modello()->cella(r, EmMovimento).trimmed() == QLatin1String("900000001"))
            riga = r;
    // Without this row in the list the check below would find no cut code and pass for the wrong
    // reason.
    ASSERT_GE(riga, 0);
    QList<TestoTagliato> codici;
    // Keeps the cut texts of the movement column alone; a text cut elsewhere in the window is not
    // what this test is about.
    for (const TestoTagliato& t : testiTagliati(&w))
        if (t.controllo.endsWith(QStringLiteral(" colonna %1").arg(EmMovimento)))
            codici << t;
    EXPECT_TRUE(codici.isEmpty()) << descrivi(codici).toStdString();
}

TEST_F(ElencoMovimenti, WindowOfAForeignProductShowsTheCurrency)
{
    prodotto(QStringLiteral("0077"), QStringLiteral("USD"));
    indice(QStringLiteral("0077"), d(1, 1), 20, 16);
    cambio(QStringLiteral("USD"), d(1, 1), 1.25);
    mandato(kMandato, QStringLiteral("0077"));
    lavoro(1, QStringLiteral("VER"), d(10, 1), 100, 10, 12.5);
    EleMovCl w;
    EXPECT_EQ(w.pannello(3), "Saldo:  160,00 = USD 200,00");
    EXPECT_FALSE(w.Grid1()->isColumnHidden(EmCambio));
    EXPECT_TRUE(w.pctCambio()->isVisibleTo(&w));
    EXPECT_EQ(w.modello()->headerData(EmImportoValuta, Qt::Horizontal).toString(), "IMPORTO USD");
    // The 15 columns of a euro mandate plus the exchange rate and the currency amount.
    EXPECT_EQ(ColonneVisibili(w.Grid1()).size(), 17);
}

TEST_F(ElencoMovimenti, NewMovementRefillsAndEveryCloseReportsTheChange)
{
    casoEuro({{100, 0}, {205, 0}, {310, 0}});
    int clienteEditore = -1;
    long movimentoEditore = -1;
    // Stands in for the movement editor and notes the client and movement it was given through the
    // session. Movement 0 means a new one, which it writes; gyRicalcola = 1 tells the list that
    // something was saved.
    menuHooks().apriAggMovCl = [&](QWidget*) {
        clienteEditore = sessione().glCliCodice;
        movimentoEditore = sessione().glMovimento;
        if (sessione().glMovimento == 0)
            lavoro(20, QStringLiteral("VER"), d(20, 6), 120, 10, 12);
        sessione().gyRicalcola = 1;
    };
    {
        EleMovCl w;
        EXPECT_EQ(ColonneVisibili(w.Grid1()).size(), 15);
        w.CmdR(2)->click();
        // The editor works on the client of the mandate, the last joint holder 310, while the list
        // was opened for client 100. The session must be back on 100 once the editor closes.
        EXPECT_EQ(clienteEditore, 310);
        EXPECT_EQ(movimentoEditore, 0);
        EXPECT_EQ(sessione().glCliCodice, 100);
        EXPECT_EQ(w.pannello(1), "Mov. 4");
        // The new movement of 20 June is the latest of the four, so by date it is in row 3, and
        // the list places itself on it.
        EXPECT_EQ(w.Grid1()->currentIndex().row(), 3);
        EXPECT_EQ(w.modello()->cella(3, EmMovimento), "20");

        // A double click on a row changes that movement; the list comes
        // back by date.
        w.PremiIntestazione(EmImporto, 2);
        // By descending amount row 0 is movement 11 with 1,000, which is the code the editor must
        // receive.
        w.Grid1()->setCurrentIndex(w.modello()->index(0, EmImporto));
        sessione().gyRicalcola = 0;
        w.DoppioClickGriglia();
        EXPECT_EQ(movimentoEditore, 11);
        EXPECT_EQ(w.colonnaOrdine(), EmData);

        // Cleared so that the 1 found after the close can come only from the window, which has to
        // remember the changes made while it was open.
        sessione().gyRicalcola = 0;
        w.reject();   // Esc and the close box do what "&USCITA" does
    }
    // Read after the window is gone, as its caller would.
    EXPECT_EQ(sessione().gyRicalcola, 1);
}

TEST_F(ElencoMovimenti, ColumnWidthsAreKeptAndThePrgHeadingRestoresThem)
{
    casoEuro();
    {
        EleMovCl w;
        w.Grid1()->setLarghezzaTwips(EmCausale, 2010);
        // Leaving through Uscita is what stores the widths; the second window below has to read
        // them back.
        w.Uscita();
    }
    EleMovCl w;
    EXPECT_EQ(w.Grid1()->larghezzaTwips(EmCausale), 2010);
    w.resize(1200, 500);
    w.show();
    QHeaderView* h = w.Grid1()->horizontalHeader();
    // Presses the middle of a heading with real mouse events, because the grid remembers what was
    // pressed last and a double click or Enter acts on that. The positions are right only once the
    // window is shown and laid out.
    auto premi = [&](int colonna) {
        const QPoint p(h->sectionViewportPosition(colonna) + h->sectionSize(colonna) / 2, h->height() / 2);
        QTest::mousePress(h->viewport(), Qt::LeftButton, {}, p);
        QTest::mouseRelease(h->viewport(), Qt::LeftButton, {}, p);
    };
    // Another heading: a double click does nothing.
    premi(EmCostoMedio);
    w.DoppioClickGriglia();
    EXPECT_TRUE(msgbox_script::shown().empty());
    EXPECT_EQ(w.colonnaOrdine(), EmData);
    // The fixed column's heading offers the original widths.
    premi(EmPrg);
    // The answer is queued before the double click, since the question is asked and answered
    // inside that call.
    msgbox_script::pushAnswer(vbYes);
    w.DoppioClickGriglia();
    ASSERT_EQ(msgbox_script::shown().size(), 1u);
    EXPECT_EQ(msgbox_script::shown().front().text, "CONFERMI L'IMPOSTAZIONE ORIGINALE DELLE COLONNE");
    EXPECT_EQ(w.Grid1()->larghezzaTwips(EmCausale), 3000);
    // Restoring the widths must not bring back the columns hidden for a euro product.
    EXPECT_TRUE(w.Grid1()->isColumnHidden(EmCambio));
    // A press on an ordering heading orders the list.
    premi(EmImporto);
    EXPECT_EQ(w.colonnaOrdine(), EmImporto);
    // A first press orders upwards, so the coupon of 50, movement 13, comes first.
    EXPECT_EQ(w.modello()->cella(0, EmMovimento), "13");

    // Enter on the grid: after a heading press nothing, after a press on a
    // row the editor opens on it.
    QList<long> aperti;
    menuHooks().apriAggMovCl = [&aperti](QWidget*) { aperti << sessione().glMovimento; };
    QApplication::setActiveWindow(&w);
    w.Grid1()->setFocus();
    QApplication::processEvents();
    // The last press was on a heading, so no row is chosen and Enter must not open the editor even
    // though the grid has a current cell.
    QTest::keyClick(w.Grid1(), Qt::Key_Return);
    EXPECT_TRUE(aperti.isEmpty());
    // With the amounts ascending (50, 440, 1,000) row 1 is the withdrawal, movement 12.
    const QRect cella = w.Grid1()->visualRect(w.modello()->index(1, EmCausale));
    QTest::mouseClick(w.Grid1()->viewport(), Qt::LeftButton, {}, cella.center());
    QTest::keyClick(w.Grid1(), Qt::Key_Return);
    EXPECT_EQ(aperti, QList<long>{12});
}

TEST_F(ElencoMovimenti, WindowLongListAndMandateWindowFallbacks)
{
    mandato(kMandato, QStringLiteral("0012"));
    db().begin();
    for (int i = 1; i <= 1000; ++i)
        lavoro(i, QStringLiteral("VER"), d(1, 1) + i, 10, 1, 10);
    db().commit();
    // The list is filled while the window is being built, so the answer to the long-list question
    // must be ready before the constructor runs.
    msgbox_script::pushAnswer(vbNo);
    EleMovCl w;
    // Of the 1,000 stored movements the refusal leaves 999, as row 1,000 is the one that raises
    // the question.
    EXPECT_EQ(w.pannello(1), "Mov. 999");
    ASSERT_FALSE(msgbox_script::shown().empty());
    EXPECT_EQ(msgbox_script::shown().back().text, "ESTRATTI 1000 MovCliente: CONTINUO");

    // No mandate window: the user is told, the list stays.
    msgbox_script::clear();
    w.DoppioClickMandato();
    ASSERT_EQ(msgbox_script::shown().size(), 1u);
    EXPECT_EQ(w.pannello(1), "Mov. 999");
    // A mandate window that wrote: header and list again, by date.
    int aperture = 0;
    // Stands in for a mandate window that saved something: it checks that the session names the
    // mandate shown and raises gyRicalcola.
    menuHooks().apriGesMand = [&](QWidget*) {
        ++aperture;
        EXPECT_EQ(sessione().gsMandato, kMandato);
        sessione().gyRicalcola = 1;
    };
    // Reading the list again meets the thousandth row again, and this time the answer is to go on,
    // so 1,000 movements are shown.
    msgbox_script::pushAnswer(vbYes);
    w.DoppioClickMandato();
    EXPECT_EQ(aperture, 1);
    EXPECT_EQ(w.pannello(1), "Mov. 1000");
    // A change made through the mandate window is remembered too, so that closing the list can
    // report it.
    EXPECT_EQ(w.movimentiVariati(), 1);
}

} // namespace
} // namespace vestra::test
