// The duplication of mandates onto a fictitious client: the valuation by
// balance and by effective investment, the free codes, the copy of one
// mandate, and the window's checks, copy and list.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QSqlQuery>
#include <QtTest/QTest>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

#include "core/LookupFixture.h"
#include "core/Sessione.h"
#include "core/ui/MenuHooks.h"
#include "movements/DuplicaMandati.h"
#include "services/ui/SaldiInizialiUi.h"
#include "movements/ui/CopiaMan.h"
#include "platform/util/Orologio.h"
#include "support/Attese.h"

namespace vestra::test {
namespace {

// The book behind these tests: client 100 is the source and 200 the target; mandate 12345 of
// product 0012 takes in 100 units and gives out 20, so 80 remain. At 12.5 on the start day they
// are worth 1000. Valuation and copy are tested both directly and through the window, which takes
// its source client and start day from the session.
class CopiaManDb : public LookupDb
{
public:
    void SetUp() override
    {
        LookupDb::SetUp();
        msgbox_script::enable();
        // The hooks are global, so they are emptied before and after each test.
        menuHooks() = MenuHooks{};
        // The registration day follows today; the fixed day also gives the "150424" added to a new
        // client's name.
        fissaOggi(QDate(2024, 4, 15));
        cliente({100, QStringLiteral("ROSSI MARIO")});
        cliente({200, QStringLiteral("BIANCHI LUCA")});
        // The type decides how effective investment treats a movement: V, P and T move money by
        // their sign, while Y, the coupon, is left out of the sum.
        run(QStringLiteral("INSERT INTO TabCausali (Codice, Descrizione, Segno, Tipo) VALUES "
                           "('VER', 'VERSAMENTO', '+', 'V'), ('PRE', 'PRELIEVO', '-', 'P'),"
                           "('TRE', 'TRASF. ENTRATA', '+', 'T'), ('TRU', 'TRASF. USCITA', '-', 'T'),"
                           "('CED', 'CEDOLA', '+', 'Y'), ('SI+', 'SALDO INIZIALE', '+', 'V'),"
                           "('PM+', 'PLUS', '+', 'X'), ('PM-', 'MINUS', '-', 'X')"));
        prodotto(QStringLiteral("0012"));
        run(QStringLiteral("UPDATE TabProdotti SET Descrizione = 'FONDO PROVA', Gruppo = 'B' WHERE Codice = '0012'"));
        // Two different unit values, so that a result shows which day was used: 12.5 for the
        // balance at the start day, 15 for effective investment at the registration day.
        indice(QStringLiteral("0012"), d(31, 3), 12.5);
        indice(QStringLiteral("0012"), d(15, 4), 15);
        mandato(QStringLiteral("12345"), QStringLiteral("0012"), {{100, 0}});
        movimento(QStringLiteral("12345"), QStringLiteral("VER"), d(10, 1), 1000, 100, 10);
        movimento(QStringLiteral("12345"), QStringLiteral("PRE"), d(10, 2), 240, 20, 5);
        // Stands for the state in which the program opens the window: the source client, the start
        // day and the choice between net and gross.
        Sessione& s = sessione();
        s.glCliCodice = 100;
        s.gCliente.CliRagsoc = QStringLiteral("ROSSI MARIO");
        s.glDataA = d(31, 3);
        s.gsNettoLordo = QStringLiteral("N");
    }
    void TearDown() override
    {
        // A hook set by a test may capture its local variables by reference, so it must not
        // outlive the test.
        menuHooks() = MenuHooks{};
        fissaOggi(QDate());
        LookupDb::TearDown();
    }
    // The same client and days as the session above, for calling the valuation without a window.
    // investito sums the money put in instead of valuing the units; lordo takes that sum gross.
    static OpzioniCopiaMan opzioni(bool investito, bool lordo = false)
    {
        OpzioniCopiaMan o;
        o.cliente = 100;
        o.investito = investito;
        o.lordo = lordo;
        o.dataIniziale = d(31, 3);
        o.dataRegistrazione = d(15, 4);
        o.saldi = opzioniSaldiInizialiCorrenti();
        return o;
    }
    // Prepares the working movements anew at each call before summing them, so movements a test
    // adds between two calls are counted.
    static ValutazioneCopiaMan valuta(const OpzioniCopiaMan& o)
    {
        const Esito e = PreparaMovimentiLavoro(o);
        EXPECT_TRUE(e.ok) << e.testo().toStdString();
        return CalcolaSaldiMandati(o);
    }
    // All mandate codes in order, compared before and after a copy that must write nothing.
    static QStringList mandatiScritti()
    {
        QStringList l;
        QSqlQuery q = db().query(QStringLiteral("SELECT ManMandato FROM Mandati ORDER BY ManMandato"));
        while (q.next())
            l << q.value(0).toString();
        return l;
    }
};

TEST_F(CopiaManDb, BalanceListsUnitsTimesTheStartDaysUnitValue)
{
    CopiaMan w(0);
    EXPECT_EQ(w.windowTitle(), "DUPLICA MANDATI PER SALDO SU CLIENTE FITTIZIO");
    // Net or gross makes no difference to units times unit value, so the choice is disabled here.
    EXPECT_FALSE(w.Combo1()->isEnabled());
    ASSERT_EQ(w.modello()->rowCount(), 1);
    const ModelloCopiaMan* m = w.modello();
    EXPECT_EQ(m->headerData(ModelloCopiaMan::Importo, Qt::Horizontal).toString(), "    SALDO");
    // A blank in this column means the row is not marked.
    EXPECT_EQ(m->testo(0, ModelloCopiaMan::Segno), " ");
    EXPECT_EQ(m->testo(0, ModelloCopiaMan::Mandato), "12345");
    EXPECT_EQ(m->testo(0, ModelloCopiaMan::Prodotto), "0012-FONDO PROVA           ");
    // The share of the total: a single mandate holds all of it.
    EXPECT_EQ(m->testo(0, ModelloCopiaMan::Quota), "100,00");
    // 80 units times 12.5. The texts are padded on the left so that the figures line up.
    EXPECT_EQ(m->testo(0, ModelloCopiaMan::Importo), "     1.000,00");
    EXPECT_EQ(m->testo(0, ModelloCopiaMan::Quote), "       80,000");
    EXPECT_EQ(m->testo(0, ModelloCopiaMan::Indice), "      12,50");
    EXPECT_EQ(w.pannello(0), "Mandati  1");
    EXPECT_EQ(w.pannello(1), "Saldo  1.000,00");
    EXPECT_FALSE(w.pctNewCli()->isHidden());
    EXPECT_EQ(w.lbPrimoMov()->text(), "Primo mov: 10/01/2024");
}

TEST_F(CopiaManDb, AnOpeningOnTheStartDayCountsTheStartDaysMovementsOnce)
{
    // Adds 40 units on the start day itself, where an opening balance and the day's movements
    // could overlap.
    movimento(QStringLiteral("12345"), QStringLiteral("VER"), d(31, 3), 500, 40);
    for (int saldoIniOggi : {0, 1}) {
        OpzioniCopiaMan o = opzioni(false);
        o.saldoIniOggi = saldoIniOggi;
        const ValutazioneCopiaMan v = valuta(o);
        ASSERT_EQ(v.righe.size(), 1) << saldoIniOggi;
        // 80 + 40 = 120 units, worth 120 x 12.5 = 1500, with either setting. Counting the day
        // twice would give 160, leaving it out 80.
        EXPECT_DOUBLE_EQ(v.righe[0].quote, 120) << saldoIniOggi;
        EXPECT_DOUBLE_EQ(v.righe[0].importo, 1500) << saldoIniOggi;
    }
}

TEST_F(CopiaManDb, EffectiveInvestmentNetOrGrossAtTheRegistrationUnitValue)
{
    // Transfers in and out count, coupons add units but no money.
    struct Caso {
        bool lordo;
        double importo, quote;
    } casi[] = {{false, 750, 50}, {true, 765, 51}};
    // The units come from the money, not from the 80 held: 750 / 15 = 50 net and 765 / 15 = 51
    // gross.
    for (const Caso& c : casi) {
        const ValutazioneCopiaMan v = valuta(opzioni(true, c.lordo));
        ASSERT_EQ(v.righe.size(), 1);
        EXPECT_DOUBLE_EQ(v.righe[0].importo, c.importo) << c.lordo;
        EXPECT_DOUBLE_EQ(v.righe[0].quote, c.quote) << c.lordo;
        EXPECT_DOUBLE_EQ(v.righe[0].indice, 15) << c.lordo;
    }
    // The last argument, 3 and 1 for the transfers, comes off the amount in the net sum and stays
    // in it in the gross one. The coupon's 40 must appear in neither.
    movimento(QStringLiteral("12345"), QStringLiteral("TRE"), d(1, 3), 300, 10, 3);
    movimento(QStringLiteral("12345"), QStringLiteral("TRU"), d(2, 3), 100, 5, 1);
    movimento(QStringLiteral("12345"), QStringLiteral("CED"), d(3, 3), 40, 2);
    // 750 + 297 - 99 = 948, the figure the window shows below under the net choice.
    EXPECT_DOUBLE_EQ(valuta(opzioni(true, false)).righe[0].importo, 750 + 297 - 99);
    EXPECT_DOUBLE_EQ(valuta(opzioni(true, true)).righe[0].importo, 765 + 300 - 100);

    // The window sums by the session's choice and puts it back at closing.
    {
        // 1 opens the window by effective investment, 0 by balance. The session holds "N", so it
        // starts on the net sum.
        CopiaMan w(1);
        EXPECT_EQ(w.windowTitle(), "DUPLICA MANDATI PER INVESTITO EFFETTIVO SU CLIENTE FITTIZIO");
        EXPECT_EQ(w.modello()->headerData(ModelloCopiaMan::Importo, Qt::Horizontal).toString(), " INV.EFFETT.");
        EXPECT_EQ(w.modello()->testo(0, ModelloCopiaMan::Importo), "       948,00");
        // Setting the index from code does not emit activated, which Qt keeps for the user's
        // choice, so the signal is emitted by hand.
        w.Combo1()->setCurrentIndex(1);
        Q_EMIT w.Combo1()->activated(1);
        EXPECT_EQ(w.modello()->testo(0, ModelloCopiaMan::Importo), "       965,00");
        w.reject();
    }
    EXPECT_EQ(sessione().gsNettoLordo, "N");
}

TEST_F(CopiaManDb, WhichMandatesAreListedAndHow)
{
    // Sold out; units that round to 0,000; a product valued by amount in
    // another group listed first; a product without a unit value.
    prodotto(QStringLiteral("0001"));
    run(QStringLiteral("UPDATE TabProdotti SET Descrizione = 'CONTO', Gruppo = 'A' WHERE Codice = '0001'"));
    indice(QStringLiteral("0001"), d(1, 1), 1);
    mandato(QStringLiteral("V1"), QStringLiteral("0012"), {{100, 0}});
    mandato(QStringLiteral("Z1"), QStringLiteral("0012"), {{100, 0}});
    mandato(QStringLiteral("C1"), QStringLiteral("0001"), {{100, 0}});
    // V1 takes in 10 units and gives out the same 10, so nothing is left to list.
    movimento(QStringLiteral("V1"), QStringLiteral("VER"), d(1, 1), 100, 10);
    movimento(QStringLiteral("V1"), QStringLiteral("PRE"), d(2, 1), 100, 10);
    // 0.0004 units are not zero, but they round to 0,000 at three decimals, and the mandate is
    // left out.
    movimento(QStringLiteral("Z1"), QStringLiteral("VER"), d(1, 1), 100, 0.0004);
    movimento(QStringLiteral("C1"), QStringLiteral("VER"), d(1, 1), 250, 250);
    const ValutazioneCopiaMan v = valuta(opzioni(false));
    ASSERT_EQ(v.righe.size(), 2);
    // Group A comes before group B, so C1 precedes 12345 although it was written later.
    EXPECT_EQ(v.righe[0].mandato, "C1");
    EXPECT_TRUE(v.righe[0].perImporto);
    EXPECT_EQ(v.righe[1].mandato, "12345");
    // 250 by amount plus 80 x 12.5 = 1000.
    EXPECT_DOUBLE_EQ(v.totale, 1250);

    CopiaMan w(0);
    ASSERT_EQ(w.modello()->rowCount(), 2);
    // For a product valued by amount, units and unit value say nothing, so both show dashes.
    EXPECT_EQ(w.modello()->testo(0, ModelloCopiaMan::Quote), "      --");
    EXPECT_EQ(w.modello()->testo(0, ModelloCopiaMan::Indice), "      --");
    // 250 / 1250 = 20 % and 1000 / 1250 = 80 %.
    EXPECT_EQ(w.modello()->testo(0, ModelloCopiaMan::Quota), " 20,00");
    EXPECT_EQ(w.modello()->testo(1, ModelloCopiaMan::Quota), " 80,00");

    // Nothing to share out: the shares stay blank.
    ValutazioneCopiaMan zero;
    zero.righe = {RigaCopiaMan{QStringLiteral("X"), QStringLiteral("A"), QStringLiteral("0001"), {}, {}, 0, 1, 1, true}};
    // The model is filled by hand, without database or window, to reach the case in which a share
    // has no total to be divided by.
    ModelloCopiaMan m(true);
    m.imposta(zero);
    EXPECT_EQ(m.testo(0, ModelloCopiaMan::Quota), "");
}

TEST_F(CopiaManDb, NoActiveMandateIsSaidAndNothingIsListed)
{
    // Takes out the remaining 80 units before the start day.
    movimento(QStringLiteral("12345"), QStringLiteral("PRE"), d(1, 3), 800, 80);
    // Cleared before the window is built, because the message appears during construction.
    msgbox_script::clear();
    CopiaMan w(1);
    EXPECT_EQ(msgbox_script::shownTexts(), QStringList{"Nessun mandato attivo"});
    EXPECT_EQ(w.modello()->rowCount(), 0);
    // With nothing to copy, the panel for the target client stays hidden.
    EXPECT_TRUE(w.pctNewCli()->isHidden());
}

TEST_F(CopiaManDb, FreeCodesFollowTheLettersAndIgnoreCase)
{
    // A free code is the source code plus the first letter not yet in use. The letter is added,
    // never replaced: 123A becomes 123AA.
    struct Caso {
        QString sorgente;
        QStringList esistenti;
        QString atteso;   // "" none
    } casi[] = {
        {QStringLiteral("123"), {}, QStringLiteral("123A")},
        {QStringLiteral("123"), {QStringLiteral("123A"), QStringLiteral("123B")}, QStringLiteral("123C")},
        {QStringLiteral("123A"), {}, QStringLiteral("123AA")},
        // "a" is taken when "A" exists: with A to Z none is free.
        {QStringLiteral("777"), {}, QString()},
    };
    // Takes all 26 letters after 777, so that the last case finds no code.
    for (QChar c = QLatin1Char('A'); c <= QLatin1Char('Z'); c = QChar(c.unicode() + 1))
        mandato(QStringLiteral("777") + c, QStringLiteral("0012"), {{100, 0}});
    for (const Caso& c : casi) {
        // A row in Mandati alone makes a code taken; no holder is needed.
        for (const QString& e : c.esistenti)
            run(QStringLiteral("INSERT INTO Mandati (ManMandato, ManProdotto) VALUES (?, '0012')"), {e});
        // No free code comes back as an empty optional, turned here into the "" of the table.
        EXPECT_EQ(CodiceLiberoMandato(c.sorgente).value_or(QString()), c.atteso) << c.sorgente.toStdString();
        // Each case starts without the codes of the one before. The pattern also removes the
        // fixture's 12345, which no case here uses.
        run(QStringLiteral("DELETE FROM Mandati WHERE ManMandato LIKE '123%'"));
    }
}

TEST_F(CopiaManDb, OneMandateIsCopiedWithItsHolderAndOpeningMovementOrNotAtAll)
{
    // The awkward values of a source: an apostrophe inside the text and NULL fields, which must
    // not stop the copy.
    run(QStringLiteral("UPDATE Mandati SET ManNote = 'D''ANGELO', ManTipo = '7', ManContraente = NULL,"
                       " ManRataImp = NULL WHERE ManMandato = '12345'"));
    // A and B are taken, so the copy becomes 12345C.
    mandato(QStringLiteral("12345A"), QStringLiteral("0012"), {{300, 0}});
    mandato(QStringLiteral("12345B"), QStringLiteral("0012"), {{300, 0}});
    // Amount, units and unit value agree: 80 x 12.5 = 1000.
    MandatoDaCopiare m{QStringLiteral("12345"), QStringLiteral("0012"), QStringLiteral("EUR"), 1000, 80, 12.5};
    const EsitoDuplica e = DuplicaMandato(m, 200, d(15, 4), QStringLiteral("EUR"));
    ASSERT_TRUE(e.esito.ok) << e.esito.testo().toStdString();
    EXPECT_EQ(e.nuovoMandato, "12345C");
    QSqlQuery r = db().query(QStringLiteral(
        "SELECT ManProdotto, ManNote, ManTipo, ManContraente, ManRataImp FROM Mandati WHERE ManMandato = '12345C'"));
    ASSERT_TRUE(r.next());
    EXPECT_EQ(r.value(0).toString(), "0012");
    EXPECT_EQ(r.value(1).toString(), "D'ANGELO");
    EXPECT_EQ(r.value(2).toString(), "7");
    EXPECT_EQ(r.value(3).toString(), "");
    EXPECT_EQ(r.value(4).toDouble(), 0);
    // The copy belongs to the target client alone, as an open holding.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Cointestatari WHERE CoMandato = '12345C' AND CoCliente = 200"
                                   " AND CoIntestato = 0 AND CoChiuso = ' '")),
              1);
    QSqlQuery mv = db().query(QStringLiteral(
        "SELECT MovCodice, MovCausale, MovData, MovQuote, MovImporto, MovImportoMon, MovIndice, MovIndiceMon,"
        " MovIndiceCmb, MovTipo, MovSpese, MovMonetaImp FROM Movimenti WHERE MovMandato = '12345C'"));
    ASSERT_TRUE(mv.next());
    // The fixture wrote movements 1 and 2, so the opening movement gets the next code.
    EXPECT_EQ(mv.value(0).toInt(), 3);
    // The opening movement carries the program's own causal code, not the VER used by the fixture.
    EXPECT_EQ(mv.value(1).toString(), "001");
    EXPECT_EQ(mv.value(2).toInt(), d(15, 4));
    EXPECT_DOUBLE_EQ(mv.value(3).toDouble(), 80);
    EXPECT_DOUBLE_EQ(mv.value(4).toDouble(), 1000);
    // The mandate is in euro, so the amount and unit value in currency equal those in euro and the
    // exchange rate is 1.
    EXPECT_DOUBLE_EQ(mv.value(5).toDouble(), 1000);
    EXPECT_DOUBLE_EQ(mv.value(6).toDouble(), 12.5);
    EXPECT_DOUBLE_EQ(mv.value(7).toDouble(), 12.5);
    EXPECT_DOUBLE_EQ(mv.value(8).toDouble(), 1);
    EXPECT_EQ(mv.value(9).toString(), "I");
    EXPECT_DOUBLE_EQ(mv.value(10).toDouble(), 0);
    EXPECT_EQ(mv.value(11).toString(), "EUR");
    EXPECT_FALSE(mv.next());

    // A failed write leaves nothing of that mandate.
    run(QStringLiteral("CREATE TRIGGER rifiuta BEFORE INSERT ON Movimenti BEGIN SELECT RAISE(ABORT, 'no'); END"));
    // Taken after the trigger is in place and with 12345C already there, so the next attempt would
    // be 12345D.
    const QStringList prima = mandatiScritti();
    const EsitoDuplica f = DuplicaMandato(m, 200, d(15, 4), QStringLiteral("EUR"));
    EXPECT_FALSE(f.esito.ok);
    // The message names the source mandate, not the code the copy would have had.
    EXPECT_EQ(f.esito.messaggio, "ERRORE NELLA DUPLICA DEL MANDATO 12345");
    EXPECT_EQ(mandatiScritti(), prima);
    // The trigger refuses only the movement, so this shows that the holder row goes with it, as
    // the mandate row did above: the copy is written whole or not at all.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Cointestatari WHERE CoMandato = '12345D'")), 0);
    // Dropped so that the refusal below can come only from the lack of a free code.
    run(QStringLiteral("DROP TRIGGER rifiuta"));

    // No free code: nothing written, never onto an existing mandate.
    for (QChar c = QLatin1Char('D'); c <= QLatin1Char('Z'); c = QChar(c.unicode() + 1))
        mandato(QStringLiteral("12345") + c, QStringLiteral("0012"), {{300, 0}});
    // By now every letter from A to Z follows 12345: A and B from the start, C from the copy, the
    // rest from the loop.
    const int movimenti = count(QStringLiteral("SELECT COUNT(*) FROM Movimenti"));
    const EsitoDuplica n = DuplicaMandato(m, 200, d(15, 4), QStringLiteral("EUR"));
    EXPECT_FALSE(n.esito.ok);
    EXPECT_EQ(n.esito.messaggio, "NESSUN CODICE LIBERO PER IL MANDATO 12345");
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Movimenti")), movimenti);
}

TEST_F(CopiaManDb, TheMovementCopysMandateHasFixedValuesAndOneHolder)
{
    // Values that must not be carried over: unlike DuplicaMandato, this copy writes fixed ones,
    // plan "00" and a blank note.
    run(QStringLiteral("UPDATE Mandati SET ManNote = 'NOTA', ManPiano = '12' WHERE ManMandato = '12345'"));
    // A holder row left without its mandate. 12345A still counts as free, and the copy must end
    // with one holder row, not two.
    run(QStringLiteral("INSERT INTO Cointestatari (CoMandato, CoCliente, CoIntestato, CoChiuso) VALUES ('12345A', 200, 0, ' ')"));
    const auto nuovo = CreaMandatoCopia(QStringLiteral("12345"), QStringLiteral("0012"), 200);
    ASSERT_TRUE(nuovo);
    EXPECT_EQ(*nuovo, "12345A");
    QSqlQuery r = db().query(QStringLiteral(
        "SELECT ManProdotto, ManPiano, ManTipo, ManMappa, ManNote, ManUId, ManScadenza FROM Mandati WHERE ManMandato = '12345A'"));
    ASSERT_TRUE(r.next());
    EXPECT_EQ(r.value(0).toString(), "0012");
    EXPECT_EQ(r.value(1).toString(), "00");
    EXPECT_EQ(r.value(2).toString(), "0");
    EXPECT_EQ(r.value(3).toString(), "F");
    EXPECT_EQ(r.value(4).toString(), " ");
    EXPECT_EQ(r.value(5).toString(), " ");
    EXPECT_EQ(r.value(6).toInt(), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Cointestatari WHERE CoMandato = '12345A'")), 1);

    // The two mandate choices of a client with three mandates.
    mandato(QStringLiteral("M2"), QStringLiteral("0012"), {{100, 0}});
    // A mandate with two holders must appear once in the client's lists.
    mandato(QStringLiteral("M3"), QStringLiteral("0012"), {{300, 0}, {100, 300}});
    QComboBox sorgente, destinazione;
    CaricaMandatiCliente(&sorgente, &destinazione, 100);
    // A blank entry plus 12345, M2 and M3. The destination list has no blank, hence 3.
    ASSERT_EQ(sorgente.count(), 4);
    EXPECT_EQ(sorgente.itemText(0), " ");
    EXPECT_EQ(destinazione.count(), 3);
    // Loading again replaces the earlier entries; for a client without mandates just the blank of
    // the source list remains.
    CaricaMandatiCliente(&sorgente, &destinazione, 999);
    EXPECT_EQ(sorgente.count(), 1);
    EXPECT_EQ(destinazione.count(), 0);
}

TEST_F(CopiaManDb, TheWindowCopiesOntoAnExistingOrANewClient)
{
    // With A and B taken, the first copy in this test becomes 12345C and the second 12345D.
    mandato(QStringLiteral("12345A"), QStringLiteral("0012"), {{300, 0}});
    mandato(QStringLiteral("12345B"), QStringLiteral("0012"), {{300, 0}});
    {
        CopiaMan w(0);
        ASSERT_EQ(w.modello()->rowCount(), 1);
        msgbox_script::clear();
        w.DuplicaMandati();
        EXPECT_EQ(msgbox_script::shownTexts(), QStringList{"Selezionare almeno un Mandato"});

        // A new client: the addition is the registration day, the user says No.
        w.modello()->marca(0, true);
        msgbox_script::clear();
        // The answer is queued before the call, because the question is asked inside
        // DuplicaMandati.
        msgbox_script::pushAnswer(vbNo);
        w.DuplicaMandati();
        EXPECT_EQ(w.Txt(8)->text(), "150424");
        ASSERT_EQ(msgbox_script::shown().size(), 1u);
        // The name is padded to 35 characters in the question, so the expected text is padded too.
        EXPECT_EQ(msgbox_script::shown()[0].text, "Creo il nuovo Cliente " + QStringLiteral("ROSSI MARIO 150424").leftJustified(35));
        EXPECT_EQ(msgbox_script::shown()[0].title, "NUOVO CLIENTE");
        // After No, neither client nor copy is made, and the window can be used again as the next
        // steps do.
        EXPECT_EQ(mandatiScritti(), (QStringList{"12345", "12345A", "12345B"}));

        // An existing client.
        w.Txt(6)->setText(QStringLiteral("200"));
        // With a client code in field 6 the target exists, so no question is asked and the closing
        // message is the only one.
        msgbox_script::clear();
        w.DuplicaMandati();
        EXPECT_EQ(msgbox_script::shownTexts(), QStringList{"Duplica regolarmente effettuata"});
        // The session is left on the target client, which is why the next window needs it set back
        // to 100.
        EXPECT_EQ(sessione().glCliCodice, 200);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Cointestatari WHERE CoMandato = '12345C' AND CoCliente = 200")), 1);
        // After a copy the list is hidden and the fields are blank, so the same marks cannot be
        // copied twice by mistake.
        EXPECT_TRUE(w.Grid1()->isHidden());
        EXPECT_EQ(w.Txt(1)->text(), " ");
        w.reject();
    }
    // Yes: the new client is a copy of the source under the new name.
    sessione().glCliCodice = 100;
    CopiaMan w(0);
    w.modello()->marca(0, true);
    // Emptied so that the addition to the name is worked out again from the registration day.
    w.Txt(8)->setText(QString());
    msgbox_script::clear();
    msgbox_script::pushAnswer(vbYes);
    w.DuplicaMandati();
    const int nuovo = sessione().glCliCodice;
    // The new client gets a code above the highest one in use, 200.
    EXPECT_GT(nuovo, 200);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT TRIM(CliRagsoc) FROM Clienti WHERE CliCodice = ?"), {nuovo}).toString(),
              "ROSSI MARIO 150424");
    // 12345C now exists from the first copy, so this one takes the next letter.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Cointestatari WHERE CoMandato = '12345D' AND CoCliente = ?"),
                    {nuovo}),
              1);
    w.reject();
}

TEST_F(CopiaManDb, FieldChecksSayWhatIsWrongAndGoBackToTheDay)
{
    CopiaMan w(0);
    w.show();
    w.activateWindow();
    // The checks run when a field loses the focus, which needs an active window.
    ASSERT_TRUE(prova::attivata(&w));
    // campo is the field being left, fuoco the one that has the focus after the error. A wrong day
    // or month keeps it; a date wrong as a whole, such as 31/02, fails at the year and goes back
    // to its day.
    struct Caso {
        int campo;
        QString giorno, mese, anno;
        QString messaggio;
        int fuoco;
    } casi[] = {
        {3, QStringLiteral("32"), QStringLiteral("03"), QStringLiteral("2024"), QStringLiteral("GIORNO INIZIALE ERRATO"), 3},
        {4, QStringLiteral("31"), QStringLiteral("13"), QStringLiteral("2024"), QStringLiteral("MESE INIZIALE ERRATO"), 4},
        {5, QStringLiteral("31"), QStringLiteral("02"), QStringLiteral("2024"), QStringLiteral("DATA INIZIALE ERRATA"), 3},
        {11, QStringLiteral("31"), QStringLiteral("02"), QStringLiteral("2024"), QStringLiteral("DATA DI REGISTRAZIONE ERRATA"), 9},
    };
    for (const Caso& c : casi) {
        // The first field of the date in question: 3 for the start, 9 for the registration.
        const int b = c.campo >= 9 ? 9 : 3;
        // Both dates are made valid first, or the wrong one of the case before would add its own
        // message.
        for (int i : {3, 9}) {
            w.Txt(i)->setText(QStringLiteral("01"));
            w.Txt(i + 1)->setText(QStringLiteral("03"));
            w.Txt(i + 2)->setText(QStringLiteral("2024"));
        }
        w.Txt(c.campo)->setFocus();
        QCoreApplication::processEvents();
        w.Txt(c.campo)->setFocus();   // the recomputation on leaving the last field hid the panel
        QCoreApplication::processEvents();
        // The texts are set while the focus is in the field under test, so nothing is checked
        // until it is left.
        w.Txt(b)->setText(c.giorno);
        w.Txt(b + 1)->setText(c.mese);
        w.Txt(b + 2)->setText(c.anno);
        msgbox_script::clear();
        // Leaving to the grid runs the check of campo alone, which must give a single message.
        w.Grid1()->setFocus();
        QCoreApplication::processEvents();
        ASSERT_EQ(msgbox_script::shown().size(), 1u) << c.campo;
        EXPECT_EQ(msgbox_script::shown()[0].text, c.messaggio);
        EXPECT_TRUE(msgbox_script::shown()[0].title.endsWith(" -ERRORE N. " + QString::number(c.campo)));
        EXPECT_EQ(QApplication::focusWidget(), w.Txt(c.fuoco)) << c.campo;
    }
    w.reject();
}

TEST_F(CopiaManDb, TheMandateCodeOpensItsMovementsOfTheSourceClient)
{
    CopiaMan w(0);
    ASSERT_EQ(w.modello()->rowCount(), 1);
    int aperture = 0;
    // Stands in for the movements window: it counts the openings and checks, at that moment, that
    // the session already names the mandate, the source client, the start day and the work table.
    menuHooks().apriEleMovCl = [&](QWidget*) {
        ++aperture;
        EXPECT_EQ(sessione().gsMandato, "12345");
        EXPECT_EQ(sessione().glCliCodice, 100);
        EXPECT_EQ(sessione().glDataA, d(31, 3));
        EXPECT_EQ(sessione().gsTabMovLavoro, "MovPersCli");
        // The payment and the withdrawal of 12345, the client's two movements.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MovPersCli")), 2);
    };
    sessione().glCliCodice = 200;   // left by a look-up of the target
    // On any column but the mandate code tried here, the product, a double click marks the row and
    // opens nothing.
    w.Grid1_DblClick(0, ModelloCopiaMan::Prodotto);
    EXPECT_TRUE(w.modello()->marcata(0));
    EXPECT_EQ(aperture, 0);
    w.Grid1_DblClick(0, ModelloCopiaMan::Mandato);
    EXPECT_EQ(aperture, 1);
    // The list is still filled after the movements have been shown.
    ASSERT_EQ(w.modello()->rowCount(), 1);

    // Marks: all, none, inverted.
    w.Option1(0)->click();
    EXPECT_TRUE(w.modello()->marcata(0));
    // The one marked row becomes unmarked, and the option moves from "all" to the one for a mixed
    // or inverted choice.
    w.cmdInverti()->click();
    EXPECT_FALSE(w.modello()->marcata(0));
    EXPECT_TRUE(w.Option1(2)->isChecked());
    w.reject();
}

} // namespace
} // namespace vestra::test
