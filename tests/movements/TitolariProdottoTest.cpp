// The holders of a product: which mandates and holders are listed, their
// balances, the removal of closed positions, the order, the marks and the
// two prints.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTableView>

#include "core/LookupFixture.h"
#include "core/Sessione.h"
#include "core/ui/MenuHooks.h"
#include "movements/TitolariProdotto.h"
#include "movements/ui/MovxProd.h"

namespace vestra::test {
namespace {

// The tests below work on this book: clients 100, 200 and 300, five causals, and product 0012 with
// unit value 10 on 31/12/2023 and 12 on 31/12/2024. A test adds mandates and movements, calls
// CaricaTitolari to fill WMovXprod, then reads the rows with LeggiTitolari.
class Titolari : public LookupDb
{
public:
    void SetUp() override
    {
        LookupDb::SetUp();
        // Message boxes go through the script from here on, so the window test can read their
        // texts.
        msgbox_script::enable();
        cliente({100, QStringLiteral("ROSSI MARIO")});
        cliente({200, QStringLiteral("BIANCHI LUCA")});
        // ZZZZZ sets client 300 apart: mandate M3 of the first test, held by this client alone, is
        // worth 120 and is still listed only when chiusi is true.
        cliente({300, QStringLiteral("VERDI ANNA"), {}, {}, {}, QStringLiteral("ZZZZZ")});
        // Tipo decides how a movement counts in a balance. V and P move units, X adds or subtracts
        // its amount, and Y changes nothing, as the CED movement with 7 units shows below.
        run(QStringLiteral("INSERT INTO TabCausali (Codice, Descrizione, Segno, Tipo) VALUES "
                           "('VER', 'VERSAMENTO', '+', 'V'), ('PRE', 'PRELIEVO', '-', 'P'),"
                           "('PM+', 'PLUS', '+', 'X'), ('PM-', 'MINUS', '-', 'X'), ('CED', 'CEDOLA', '+', 'Y')"));
        prodotto(QStringLiteral("0012"));
        indice(QStringLiteral("0012"), d(31, 12, 2023), 10);
        indice(QStringLiteral("0012"), d(31, 12, 2024), 12);
    }
    // The period is the whole of 2024, so the opening balance falls on 31/12/2023 and the closing
    // one on 31/12/2024, the two days that have a unit value.
    static OpzioniTitolari opzioni(bool chiusi = false)
    {
        OpzioniTitolari o;
        o.prodotto = QStringLiteral("0012");
        o.dataInizio = d(1, 1, 2024);
        o.dataFine = d(31, 12, 2024);
        o.chiusi = chiusi;
        return o;
    }
    // Reads the stored list without extracting again, so CaricaTitolari has to run first. Each
    // entry is mandate, client and closing balance.
    static QStringList elenco(const QString& ordine = OrdineTitolari(1, 1))
    {
        QStringList l;
        for (const RigaTitolare& r : LeggiTitolari(ordine))
            l << QStringLiteral("%1 %2 %3").arg(r.mandato).arg(r.cliente).arg(r.saldo);
        return l;
    }
};

TEST_F(Titolari, EachMandateWithMovementsOncePerHolder)
{
    mandato(QStringLiteral("M1"), QStringLiteral("0012"), {{100, 0}});
    mandato(QStringLiteral("M2"), QStringLiteral("0012"), {{100, 0}, {200, 0}});
    mandato(QStringLiteral("M3"), QStringLiteral("0012"), {{300, 0}});
    // M4 has a holder but no movement, so it is missing even from the list made with chiusi true.
    mandato(QStringLiteral("M4"), QStringLiteral("0012"), {{100, 0}});
    movimento(QStringLiteral("M1"), QStringLiteral("VER"), d(1, 6, 2023), 1000, 100);
    movimento(QStringLiteral("M2"), QStringLiteral("VER"), d(1, 6, 2023), 1000, 50);
    movimento(QStringLiteral("M3"), QStringLiteral("VER"), d(1, 6, 2023), 1000, 10);
    ASSERT_TRUE(CaricaTitolari(opzioni()).ok);
    // M1 is worth 100 units x 12 = 1200. M2 appears once for each of its two holders, each time
    // with the whole 50 x 12 = 600 and not a share of it.
    EXPECT_EQ(elenco(OrdineTitolari(3, 1)), (QStringList{"M1 100 1200", "M2 100 600", "M2 200 600"}));
    ASSERT_TRUE(CaricaTitolari(opzioni(true)).ok);
    EXPECT_EQ(elenco(OrdineTitolari(3, 1)), (QStringList{"M1 100 1200", "M2 100 600", "M2 200 600", "M3 300 120"}));

    // A failed extraction keeps the list as it was.
    run(QStringLiteral("CREATE TRIGGER lavoro.rifiuta BEFORE UPDATE ON WMovXprod BEGIN SELECT RAISE(ABORT, 'no'); END"));
    EXPECT_FALSE(CaricaTitolari(opzioni()).ok);
    // With chiusi false a successful extraction would give three rows; four shows that the earlier
    // list, M3 included, survived.
    EXPECT_EQ(elenco(OrdineTitolari(3, 1)).size(), 4);
}

TEST_F(Titolari, EachShapeOfAProductListsTheHoldersOfTheRowItNames)
{
    // An older book's product beside its twin ("G002", "G002 ") and one
    // stored with a blank before it (" H03"), each held in a mandate.
    const struct {
        const char* codice;
        const char* mandato;
        int cliente;
    } prodotti[] = {{"G002", "MG", 100}, {"G002 ", "MGS", 200}, {" H03", "MH", 100}};
    for (const auto& p : prodotti) {
        run(QStringLiteral("INSERT INTO TabProdotti (Codice, Descrizione) VALUES (?, 'GEMELLO')"),
            {QString::fromLatin1(p.codice)});
        mandato(QString::fromLatin1(p.mandato), QString::fromLatin1(p.codice), {{p.cliente, 0}});
        // These products have no unit value stored here, so each mandate is valued by amount and
        // shows 1000.
        movimento(QString::fromLatin1(p.mandato), QStringLiteral("VER"), d(1, 6, 2023), 1000, 100);
    }
    // Each spelling of G002 finds only its own mandate. H03 typed without the blank has no row of
    // its own and reaches the one stored with it.
    for (const auto& [testo, attesi] : std::initializer_list<std::pair<const char*, QStringList>>{
             {"G002", {"MG 100 1000"}}, {"G002 ", {"MGS 200 1000"}}, {"H03", {"MH 100 1000"}},
             {" H03", {"MH 100 1000"}}}) {
        OpzioniTitolari o = opzioni(true);
        o.prodotto = QString::fromLatin1(testo);
        ASSERT_TRUE(CaricaTitolari(o).ok) << testo;
        EXPECT_EQ(elenco(OrdineTitolari(3, 1)), attesi) << "[" << testo << "]";
    }
    // The window opened on a product row (the unit values' product menu
    // hands over its stored key) keeps that row, and extracts its holders.
    menuHooks() = MenuHooks{};
    for (const auto& [chiave, descrizione, mandato] : std::initializer_list<std::tuple<const char*, const char*, const char*>>{
             {"G002", "G PIANO", "MG"}, {"G002 ", "G SPAZIO", "MGS"}, {" H03", "H PRIMA", "MH"}}) {
        // All three rows start with the description GEMELLO; a different one for each lets the
        // DesMer label tell which row the window found.
        run(QStringLiteral("UPDATE TabProdotti SET Descrizione = ? WHERE Codice = ?"),
            {QString::fromLatin1(descrizione), QString::fromLatin1(chiave)});
        MovxProd w;
        w.setPlCodice(QString::fromLatin1(chiave));
        w.setPlData2(d(31, 12, 2024));
        // The key keeps its blanks: trimming "G002 " here would move the window to the twin
        // product.
        EXPECT_EQ(w.Txt(1)->text().toStdString(), chiave);
        EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("DesMer"))->text().toStdString(), descrizione);
        w.CmdRp(2)->click();
        QStringList mandati;
        for (const RigaTitolare& r : w.modello()->righe())
            mandati << r.mandato;
        EXPECT_EQ(mandati, QStringList{QString::fromLatin1(mandato)}) << "[" << chiave << "]";
    }
}

TEST_F(Titolari, BalancesAtTheDayBeforeTheStartAndAtTheEnd)
{
    mandato(QStringLiteral("M1"), QStringLiteral("0012"), {{100, 0}});
    movimento(QStringLiteral("M1"), QStringLiteral("VER"), d(1, 6, 2023), 1000, 100);
    // Dated on the first day of the period, so it is left out of the opening balance and counted
    // in the closing one. Its 3 and 2 make the 5 of spese.
    movimento(QStringLiteral("M1"), QStringLiteral("PRE"), d(1, 1, 2024), 240, 20, 3, 2);
    movimento(QStringLiteral("M1"), QStringLiteral("PM+"), d(1, 3, 2023), 50);
    movimento(QStringLiteral("M1"), QStringLiteral("CED"), d(1, 4, 2024), 30, 7);
    movimento(QStringLiteral("M1"), QStringLiteral("VER"), d(1, 2, 2025), 500, 40);
    ASSERT_TRUE(CaricaTitolari(opzioni()).ok);
    const QVector<RigaTitolare> r = LeggiTitolari(OrdineTitolari(1, 1));
    ASSERT_EQ(r.size(), 1);
    // Opening: 100 units x 10 = 1000, plus the 50 of PM+, is 1050. Closing: 80 units x 12 = 960,
    // plus the same 50, is 1010. The deposit of 2025 falls after the end and does not count.
    EXPECT_DOUBLE_EQ(r[0].saldoIni, 1050);
    EXPECT_DOUBLE_EQ(r[0].saldo, 1010);
    EXPECT_DOUBLE_EQ(r[0].spese, 5);

    // A foreign product: each balance divided by its own day's rate.
    run(QStringLiteral("UPDATE TabProdotti SET Moneta = 'USD'"));
    cambio(QStringLiteral("USD"), d(31, 12, 2023), 2);
    cambio(QStringLiteral("USD"), d(31, 12, 2024), 4);
    ASSERT_TRUE(CaricaTitolari(opzioni()).ok);
    const QVector<RigaTitolare> u = LeggiTitolari(OrdineTitolari(1, 1));
    // 1050 / 2 = 525 and 1010 / 4 = 252.5; using the opening rate for both would give 505 at the
    // end.
    EXPECT_DOUBLE_EQ(u[0].saldoIni, 525);
    EXPECT_DOUBLE_EQ(u[0].saldo, 252.5);
}

// A fund with no unit value stored is valued by amount, as the situation
// values it: at each end, what was put in it by then in the view.
TEST_F(Titolari, AFundValuedByAmountShowsItsEffectiveInvestment)
{
    prodotto(QStringLiteral("0099"));
    mandato(QStringLiteral("M1"), QStringLiteral("0099"), {{100, 0}});
    movimento(QStringLiteral("M1"), QStringLiteral("VER"), d(1, 6, 2023), 1000, 37, 20);
    movimento(QStringLiteral("M1"), QStringLiteral("PRE"), d(1, 3, 2024), 100, 4);
    struct Caso {
        bool netto;
        double iniziale, finale;
    };
    // The units, 37 and 4, play no part. Net takes the 20 of costs off the deposit: 1000 - 20 =
    // 980, then 980 - 100 = 880 after the withdrawal. Gross leaves them in: 1000, then 900.
    for (const Caso& c : {Caso{true, 980, 880}, Caso{false, 1000, 900}}) {
        OpzioniTitolari o = opzioni();
        o.prodotto = QStringLiteral("0099");
        o.netto = c.netto;
        ASSERT_TRUE(CaricaTitolari(o).ok);
        const QVector<RigaTitolare> r = LeggiTitolari(OrdineTitolari(1, 1));
        ASSERT_EQ(r.size(), 1);
        EXPECT_DOUBLE_EQ(r[0].saldoIni, c.iniziale) << c.netto;
        EXPECT_DOUBLE_EQ(r[0].saldo, c.finale) << c.netto;
    }
}

TEST_F(Titolari, ClosedPositionsGoUnlessKept)
{
    // A balance counts to the thousandth; a euro fund at unit value 1 is
    // valued by amount, held only while what was put in it is above 0 to
    // the cent.
    struct Caso {
        const char* nome;
        // The deposit is 10 and the withdrawal 10 minus this. At unit value 2, 0.0002 units are
        // worth 0.0004, which rounds to 0.000 and goes, while 0.0003 give 0.0006, which rounds to
        // 0.001 and stays. At unit value 1 the cut is the cent: 0.0006 rounds to 0.00, 0.006 to
        // 0.01.
        double quote;           // left at the end, in units and in amount
        double indice;
        bool chiusi;
        // With the product in the first list, a position at 0 stays unless its last causal is in
        // the second; an empty second list closes nothing.
        QString quotati, causali0;
        bool resta;
    } casi[] = {
        {"worth 0,0004 is nothing", 0.0002, 2, false, {}, {}, false},
        {"worth 0,0006 stays", 0.0003, 2, false, {}, {}, true},
        {"0,0006 euro by amount is nothing", 0.0006, 1, false, {}, {}, false},
        {"0,006 euro by amount stays", 0.006, 1, false, {}, {}, true},
        {"negative goes", -5, 2, false, {}, {}, false},
        {"negative by amount goes", -5, 1, false, {}, {}, false},
        {"chiusi keeps all", -5, 1, true, {}, {}, true},
        {"listed product stays", 0, 1, false, QStringLiteral("0012|"), QStringLiteral("XXX"), true},
        {"listed, last causal in the list", 0, 1, false, QStringLiteral("0012|"), QStringLiteral("PRE"), false},
        {"listed, empty list", 0, 1, false, QStringLiteral("0012|"), QString(), true},
    };
    // The end date loses its own unit value, so the closing balance is priced from an earlier day.
    // The loop gives every row of 0012 the same value, so the results do not depend on which day
    // is read.
    indice(QStringLiteral("0012"), d(30, 12, 2024), 1);
    run(QStringLiteral("DELETE FROM Indici WHERE IndData = ?"), {d(31, 12, 2024)});
    mandato(QStringLiteral("M1"), QStringLiteral("0012"), {{100, 0}});
    movimento(QStringLiteral("M1"), QStringLiteral("VER"), d(1, 2, 2024), 10, 10);
    // The code is kept so that the loop can rewrite this one movement for each case. It is also
    // the last movement, so PRE is the causal the listed cases look for.
    const int prelievo = movimento(QStringLiteral("M1"), QStringLiteral("PRE"), d(1, 3, 2024), 10, 10);
    for (const Caso& c : casi) {
        // A case of -5 makes the withdrawal 15 against a deposit of 10.
        run(QStringLiteral("UPDATE Movimenti SET MovQuote = ?, MovImporto = ? WHERE MovCodice = ?"),
            {10 - c.quote, 10 - c.quote, prelievo});
        run(QStringLiteral("UPDATE Indici SET IndValore = ?, IndValoreMon = ? WHERE IndProdotto = '0012'"),
            {c.indice, c.indice});
        OpzioniTitolari o = opzioni(c.chiusi);
        o.prodottiQuotati = c.quotati;
        o.causali0 = c.causali0;
        ASSERT_TRUE(CaricaTitolari(o).ok) << c.nome;
        EXPECT_EQ(LeggiTitolari(QString()).size(), c.resta ? 1 : 0) << c.nome;
    }
}

TEST_F(Titolari, OrderMarksAndPrints)
{
    mandato(QStringLiteral("M1"), QStringLiteral("0012"), {{100, 0}});
    mandato(QStringLiteral("M2"), QStringLiteral("0012"), {{200, 0}});
    movimento(QStringLiteral("M1"), QStringLiteral("VER"), d(1, 2, 2024), 1000, 10, 10, 5);
    movimento(QStringLiteral("M1"), QStringLiteral("PM-"), d(1, 3, 2024), 20);
    movimento(QStringLiteral("M2"), QStringLiteral("VER"), d(1, 2, 2024), 2400, 20);
    ASSERT_TRUE(CaricaTitolari(opzioni()).ok);
    // M1 is 10 x 12 = 120 less the 20 of PM-, so 100; M2 is 20 x 12 = 240. Column 6 sorts on the
    // balance, with 1 ascending and 2 descending.
    EXPECT_EQ(elenco(OrdineTitolari(6, 1)), (QStringList{"M1 100 100", "M2 200 240"}));
    EXPECT_EQ(elenco(OrdineTitolari(6, 2)), (QStringList{"M2 200 240", "M1 100 100"}));

    OpzioniStampaTitolari s;
    s.prodotto = QStringLiteral("0012");
    s.dataFine = d(31, 12, 2024);
    s.ordine = OrdineTitolari(6, 2);
    // A row left by an earlier print: one refused because nothing is marked must leave it in
    // place.
    run(QStringLiteral("INSERT INTO PrtCorpo (CCampo1) VALUES ('vecchio')"));
    const EsitoStampaTitolari nessuno = StampaTitolari(s);
    EXPECT_FALSE(nessuno.marcati);
    EXPECT_EQ(nessuno.esito.messaggio, "Nessun Cliente è stato selezionato");
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PrtCorpo")), 1);

    ASSERT_TRUE(MarcaTitolari(true).ok);
    // Every row is marked, so the first inversion leaves none and the second marks them all again
    // for the print below.
    ASSERT_TRUE(InvertiTitolari().ok);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM WMovXprod WHERE QSel = 'S'")), 0);
    ASSERT_TRUE(InvertiTitolari().ok);

    // Totals: the marked rows in list order.
    ASSERT_TRUE(StampaTitolari(s).esito.ok);
    QSqlQuery t = db().query(QStringLiteral("SELECT MovMandato FROM SWMovXprod ORDER BY rowid"));
    QStringList ordine;
    while (t.next())
        ordine << t.value(0).toString();
    EXPECT_EQ(ordine, (QStringList{"M2", "M1"}));
    // No start date was set in s, so its field holds a single blank.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT TCampo3 || '|' || TCampo4 FROM PrtTesta")).toString(), " |31/12/2024");

    // Detail, net: amount less fees and commissions; "X" as "P".
    ASSERT_TRUE(MarcaTitolare(LeggiTitolari(OrdineTitolari(3, 1)).at(1).id, false).ok);
    s.dettaglio = true;
    ASSERT_TRUE(StampaTitolari(s).esito.ok);
    QSqlQuery c = db().query(QStringLiteral(
        "SELECT CNumero1, CNumero2, CCampo3, CNumero3, CNumero6, CCampo4, CCampo5 FROM PrtCorpo ORDER BY rowid"));
    // The first row is already M1's deposit, so the old contents of PrtCorpo are gone. 1000 - 15 =
    // 985 is the net amount, and the 15 has its own column.
    ASSERT_TRUE(c.next());
    EXPECT_EQ(c.value(0).toInt(), 1);
    EXPECT_EQ(c.value(1).toInt(), 100);
    EXPECT_EQ(c.value(2).toString(), "+");
    EXPECT_DOUBLE_EQ(c.value(3).toDouble(), 985);
    EXPECT_DOUBLE_EQ(c.value(4).toDouble(), 15);
    EXPECT_EQ(c.value(6).toString(), "01/02/24");
    ASSERT_TRUE(c.next());
    EXPECT_EQ(c.value(2).toString(), "P");
    EXPECT_DOUBLE_EQ(c.value(3).toDouble(), -20);
    EXPECT_FALSE(c.next());
}

TEST_F(Titolari, TheWindowExtractsSortsMarksAndOpensARow)
{
    menuHooks() = MenuHooks{};
    mandato(QStringLiteral("M1"), QStringLiteral("0012"), {{100, 0}});
    mandato(QStringLiteral("M2"), QStringLiteral("0012"), {{200, 0}});
    movimento(QStringLiteral("M1"), QStringLiteral("VER"), d(1, 2, 2024), 1000, 10);
    movimento(QStringLiteral("M2"), QStringLiteral("VER"), d(1, 2, 2024), 2400, 20);
    run(QStringLiteral("UPDATE TabProdotti SET Descrizione = 'FONDO PROVA'"));
    MovxProd w;
    w.setPlCodice(QStringLiteral("12"));
    w.setPlData2(d(31, 12, 2024));
    // The short code 12 is completed to the stored 0012, and the box is locked.
    EXPECT_EQ(w.Txt(1)->text(), "0012");
    EXPECT_FALSE(w.Txt(1)->isEnabled());
    // Setting product and date does not extract; the list stays empty until CmdRp(2) is clicked.
    EXPECT_EQ(w.modello()->rowCount(), 0);
    w.CmdRp(2)->click();
    auto mandati = [&] {
        QStringList l;
        for (const RigaTitolare& r : w.modello()->righe())
            l << r.mandato;
        return l;
    };
    EXPECT_EQ(mandati(), (QStringList{"M1", "M2"}));
    w.premutoIntestazione(6, 2);
    EXPECT_EQ(mandati(), (QStringList{"M2", "M1"}));
    w.premutoIntestazione(6, 1);
    EXPECT_EQ(mandati(), (QStringList{"M1", "M2"}));

    // Print with nothing marked; marks by the options and the inversion.
    msgbox_script::clear();
    w.StampaTitolari();
    EXPECT_EQ(msgbox_script::shownTexts(), QStringList{"Nessun Cliente è stato selezionato"});
    w.Option1(0)->click();
    EXPECT_EQ(w.modello()->righe().at(0).sel, "S");
    EXPECT_EQ(w.modello()->data(w.modello()->index(0, 2), Qt::BackgroundRole).value<QBrush>().color(),
              QColor(224, 255, 224));
    w.cmdInverti()->click();
    EXPECT_EQ(w.modello()->righe().at(1).sel, " ");
    // Inverting by the button also moves the option choice, here to Option1(2).
    EXPECT_TRUE(w.Option1(2)->isChecked());

    // A row: the situation, or with the list by mandate the mandate's movements;
    // a change made there extracts again.
    int situazioni = 0, elenchi = 0;
    // The list is sorted by rising balance, so row 0 is M1 of client 100. The client reaches the
    // hook through the session, not as an argument.
    menuHooks().apriSituazioneCliente = [&](QWidget*) {
        ++situazioni;
        EXPECT_EQ(sessione().glCliCodice, 100);
    };
    menuHooks().apriEleMovCl = [&](QWidget*) {
        ++elenchi;
        EXPECT_EQ(sessione().gsMandato, "M2");
        EXPECT_EQ(sessione().gsTabMovLavoro, "MovCliente");
        // Plays a user who edits a movement. With gyRicalcola at 1 the window extracts again on
        // return: 30 units x 12 = 360 instead of 240.
        run(QStringLiteral("UPDATE Movimenti SET MovQuote = 30 WHERE MovMandato = 'M2'"));
        sessione().gyRicalcola = 1;
    };
    w.ApriRiga(0);
    EXPECT_EQ(situazioni, 1);
    // Sorting on column 3, the mandate, changes what ApriRiga opens. Descending order puts M2 on
    // row 0.
    w.premutoIntestazione(3, 2);
    w.ApriRiga(0);
    EXPECT_EQ(elenchi, 1);
    EXPECT_DOUBLE_EQ(w.modello()->righe().at(0).saldo, 360);
    w.reject();
    // The lambdas capture local counters by reference, so they must not outlive this test in the
    // global hooks.
    menuHooks() = MenuHooks{};
}

} // namespace
} // namespace vestra::test
