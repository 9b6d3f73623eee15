// The last-visits list: the work table and its fill, the current balance,
// the order by grid column and the window's layout settings and period.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTest>

#include "book/Book.h"
#include "core/LookupFixture.h"
#include "core/Percorsi.h"
#include "core/Sessione.h"
#include "core/ui/MenuHooks.h"
#include "platform/ini/Ini.h"
#include "platform/ui/Griglia.h"
#include "platform/util/Orologio.h"
#include "visits/UltimeVisite.h"
#include "visits/ui/EleVisit.h"

namespace vestra::test {
namespace {

// Tests the last-visits list from its work table up to its window. CreaUltVisite builds the table
// as wide as the most visited client needs and returns that number of visits, which
// RiempiUltVisite and LeggiUltVisite then take, so it comes first wherever the table is filled
// directly; the window tests reach the same list through the buttons. SetUp pins today to 1 March
// 2025 and points the ini path into the test's own folder, because the window's period and layout
// depend on them.
class UltVisite : public LookupDb
{
public:
    void SetUp() override
    {
        LookupDb::SetUp();
        msgbox_script::enable();
        msgbox_script::clear();
        menuHooks() = MenuHooks{};
        percorsi().gsFileIni = dir.filePath("Vestra11PP.ini");
        percorsi().gsTabMovimenti = QStringLiteral("Movimenti");
        fissaOggi(QDate(2025, 3, 1));
        run("INSERT INTO TabCausali (Codice, Descrizione, Segno, Tipo) VALUES ('VER', 'VERSAMENTO', '+', 'V'),"
            " ('PRE', 'PRELIEVO', '-', 'P'), ('SPE', 'SPESE', '-', 'X'), ('CED', 'CEDOLA', '+', 'Y')");
    }
    void TearDown() override
    {
        // Hooks set by a test hold references to its local counters, so they must not outlive it.
        menuHooks() = MenuHooks{};
        fissaOggi(QDate());
        LookupDb::TearDown();
    }
    static void visita(int cliente, int giorno, double saldo, double ass = 0, double tir = 0)
    {
        run("INSERT INTO VisiteN (VsCliente, VsData, VsSaldo, VsPercAss, VsPercTir) VALUES (?, ?, ?, ?, ?)",
            {cliente, giorno, saldo, ass, tir});
    }
    static QStringList colonne()
    {
        QStringList l;
        // The work table lives in the attached lavoro database; field 1 of each table_info row is
        // the column's name.
        QSqlQuery q = db().query("PRAGMA lavoro.table_info(UltVisite)");
        while (q.next())
            l << q.value(1).toString();
        return l;
    }
    static QList<int> codici()
    {
        QList<int> l;
        // Ordered by code so that the checks do not depend on the order of insertion.
        QSqlQuery q = db().query("SELECT UvCodice FROM UltVisite ORDER BY UvCodice");
        while (q.next())
            l << q.value(0).toInt();
        return l;
    }
    static OpzioniUltVisite periodo2024()
    {
        OpzioniUltVisite o;
        o.dataDa = d(1, 1, 2024);
        o.dataA = d(31, 12, 2024);
        return o;
    }
};

TEST_F(UltVisite, TheTableHasAGroupPerVisitOfTheMostVisitedClient)
{
    // With no visits there is still one group. The table has 9 fixed columns and 4 per visit: 4 *
    // 1 + 9 = 13 here and 4 * 3 + 9 = 21 below, with the third group at positions 13 to 16.
    EXPECT_EQ(CreaUltVisite(), 1);
    EXPECT_EQ(colonne().size(), 13);
    for (int i = 0; i < 3; ++i)
        visita(1, d(1, 1) + i, 10);
    visita(2, d(1, 1), 10);
    visita(3, d(1, 1), 10);
    visita(3, d(2, 1), 10);
    EXPECT_EQ(CreaUltVisite(), 3);
    const QStringList c = colonne();
    ASSERT_EQ(c.size(), 21);
    EXPECT_EQ(c.first(), "UvCodice");
    EXPECT_EQ(c.at(13), "UvData3");
    EXPECT_EQ(c.at(16), "UvTir3");
    EXPECT_EQ(c.last(), "UvTotaleSC");
}

TEST_F(UltVisite, TheFillListsTheLatestVisitInThePeriodWithItsGroups)
{
    cliente({10, QStringLiteral("O\"BRIEN"), {}, QStringLiteral("VIA DELL'ORO")});
    cliente({11, QStringLiteral("VERDI")});
    cliente({12, QStringLiteral("NERI")});
    visita(10, d(5, 1, 2024), 1000, 2, 3);
    visita(10, d(20, 6, 2024), 1200, 4, 5);
    visita(11, d(3, 3, 2024), 10);
    visita(11, d(10, 1, 2025), 20);
    visita(12, d(1, 1, 2023), 5);
    visita(12, d(2, 1, 2023), 5);
    visita(12, d(3, 1, 2023), 5);
    // The second row is dated after the period's end, so the list must show 50 and 7, not 99.
    run("INSERT INTO TotaliVari (UMCliente, UMData, UMMonetario, UMTotAScad) VALUES (10, ?, 50, 7), (10, ?, 99, 99)",
        {d(1, 6, 2024), d(1, 1, 2025)});
    // The width counts visits whatever their date: client 12's three visits of 2023 make it 3.
    const int n = CreaUltVisite();
    ASSERT_EQ(n, 3);
    int clienti = 0;
    ASSERT_TRUE(RiempiUltVisite(n, periodo2024(), &clienti).ok);
    // Only client 10 is listed. Client 11 was seen within the period, but its latest visit is on
    // 10 January 2025; client 12's visits are all too early.
    EXPECT_EQ(clienti, 1);
    QSqlQuery q = db().query("SELECT UvNome, UvIndirizzo, UvData1, UvSaldo1, UvData2, UvData3, UvSaldo3, UvAss3,"
                             " UvTir3, UvNumVis, UvSaldoTot, UvTotaleUM, UvTotaleSC FROM UltVisite");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), "O\"BRIEN");
    EXPECT_EQ(q.value(1).toString(), "VIA DELL'ORO");
    // Visits run from the latest back. Days are serial numbers with 1 January 2024 at 45292, so 20
    // June is 45463 and 5 January is 45296.
    EXPECT_EQ(q.value(2).toInt(), 45463);
    EXPECT_DOUBLE_EQ(q.value(3).toDouble(), 1200);
    EXPECT_EQ(q.value(4).toInt(), 45296);
    // Client 10 has two visits, so the four fields of the third group read as 0.
    for (int i = 5; i <= 8; ++i)
        EXPECT_DOUBLE_EQ(q.value(i).toDouble(), 0);
    EXPECT_EQ(q.value(9).toInt(), 2);
    EXPECT_DOUBLE_EQ(q.value(10).toDouble(), 1200);
    EXPECT_DOUBLE_EQ(q.value(11).toDouble(), 50);
    EXPECT_DOUBLE_EQ(q.value(12).toDouble(), 7);
    EXPECT_FALSE(q.next());
    // An open SELECT can keep its table locked in SQLite, and this table is filled again below.
    q.finish();

    // The grid has two columns per visit, the date and one cell for the balance with its
    // percentages, plus 9 others: 2 * 3 + 9 = 15.
    const QVector<RigaUltVisite> righe = LeggiUltVisite(n, false, 0, true, 2 * n + 9);
    ASSERT_EQ(righe.size(), 1);
    // The cell is padded text: 14 characters for the balance, then 8 for each percentage.
    EXPECT_EQ(CellaValoreVisita(righe[0].gruppi[0]), "      1.200,00    4,00    5,00");
    // A balance of 0 or below keeps its blanks, a negative percentage shows.
    EXPECT_EQ(CellaValoreVisita({1, -5, -3.5, 0}), QString(14, ' ') + "   -3,50" + QString(8, ' '));
    // This balance needs 16 characters, more than its 14, and widens the cell instead of being
    // cut; the two zero percentages leave 16 blanks.
    EXPECT_EQ(CellaValoreVisita({1, 1234567890.5, 0, 0}), "1.234.567.890,50" + QString(16, ' '));

    // The not-visited list: the clients without visits, closed ones apart.
    cliente({13, QStringLiteral("SENZA VISITE")});
    cliente({14, QStringLiteral("CHIUSO"), {}, {}, {}, QStringLiteral("ZZZZZ")});
    OpzioniUltVisite o = periodo2024();
    o.nonVisitati = true;
    ASSERT_TRUE(RiempiUltVisite(n, o).ok);
    // Client 12 stays out although it has no visit in the period: a visit at any date is enough to
    // count as visited.
    EXPECT_EQ(codici(), QList<int>{13});
    o.chiusi = true;
    // The flag swaps the open clients for the closed ones; it does not add them to the list.
    ASSERT_TRUE(RiempiUltVisite(n, o).ok);
    EXPECT_EQ(codici(), QList<int>{14});
}

TEST_F(UltVisite, CurrentBalanceByTheListsOwnRule)
{
    cliente({10, QStringLiteral("ROSSI")});
    cliente({12, QStringLiteral("BIANCHI")});
    prodotto("P1");
    indice("P1", d(1, 1), 10);
    mandato("M1", "P1", {{10, 0}});                 // 100 units: 1000
    mandato("M2", "P1", {{10, 0}});                 // closed: nothing
    mandato("M3", "P1", {{10, 0}});                 // expenses only: -30, nothing
    mandato("M4", "P1", {{10, 0}, {12, 10}});       // two rows name him: once
    mandato("M5", "P1", {{12, 10}});                // only as real holder
    run("UPDATE Mandati SET ManChiuso = CASE ManMandato WHEN 'M2' THEN 'S' ELSE ' ' END");
    // At 10 a unit this comes to 1000.004, which must count as 1000. The CED movement below
    // carries 5 units that would add 50 and must not.
    movimento("M1", "VER", d(2, 1), 1000, 100.0004);
    movimento("M1", "CED", d(3, 1), 77, 5);
    movimento("M2", "VER", d(2, 1), 500, 50);
    movimento("M3", "SPE", d(2, 1), 30);
    movimento("M4", "VER", d(2, 1), 200, 20);
    movimento("M5", "VER", d(2, 1), 300, 30);
    movimento("M1", "VER", d(1, 3), 9999, 999);     // after the day
    OpzioniUltVisite o;
    CacheIndici cache;
    // M1 gives 1000 and M4 gives 200. Marriage then adds the 300 of M5, and lifting the open-only
    // filter adds the 500 of M2.
    EXPECT_DOUBLE_EQ(SaldoAttualeCliente(10, d(31, 1), o, cache), 1200);
    o.marriage = true;
    EXPECT_DOUBLE_EQ(SaldoAttualeCliente(10, d(31, 1), o, cache), 1500);
    o.mandatiAperti = false;
    EXPECT_DOUBLE_EQ(SaldoAttualeCliente(10, d(31, 1), o, cache), 2000);

    // The not-visited list always takes it; the visited one when asked.
    visita(12, d(5, 1), 1);
    const int n = CreaUltVisite();
    OpzioniUltVisite lista;
    lista.dataA = d(31, 1);
    lista.nonVisitati = true;
    ASSERT_TRUE(RiempiUltVisite(n, lista).ok);
    EXPECT_DOUBLE_EQ(db().scalar("SELECT UvSaldoTot FROM UltVisite WHERE UvCodice = 10").toDouble(), 1200);
    EXPECT_TRUE(db().scalar("SELECT UvNumVis FROM UltVisite WHERE UvCodice = 10").isNull());
    lista.nonVisitati = false;
    ASSERT_TRUE(RiempiUltVisite(n, lista).ok);
    // Client 12 is now the one listed, with the balance of 1 stored at its visit.
    EXPECT_DOUBLE_EQ(db().scalar("SELECT UvSaldoTot FROM UltVisite").toDouble(), 1);
    lista.saldoAttuale = true;
    ASSERT_TRUE(RiempiUltVisite(n, lista).ok);
    // Client 12 stands only in holder rows paired with 10, which give it nothing while marriage is
    // off, so the 1 becomes 0.
    EXPECT_DOUBLE_EQ(db().scalar("SELECT UvSaldoTot FROM UltVisite").toDouble(), 0);
}

// The balances of a whole list (each mandate's movements read once: in one
// read of the book for every client, mandate by mandate for a few visited
// ones) are each client's own balance bit for bit, with and without
// "Marriage" and closed mandates.
TEST_F(UltVisite, ListBalancesAreEachClientsOwnBitForBit)
{
    run("DELETE FROM TabCausali");
    book::Dimensioni dim = book::Dimensioni::piccolo();
    dim.fine = d(31, 12, 2024);
    book::Riepilogo r;
    QString errore;
    ASSERT_TRUE(book::genera(db(), dim, &r, &errore)) << errore.toStdString();
    for (int c : {3, 8, 9})
        visita(c, d(1, 6, 2024), 1);
    const int n = CreaUltVisite();
    for (bool nonVisitati : {true, false}) {
        for (bool marriage : {false, true}) {
            for (bool aperti : {true, false}) {
                OpzioniUltVisite o;
                o.dataDa = d(1, 1, 2024);
                // A hundred days before the book's end, 22 September 2024, so the list's day falls
                // inside the book and the June visits are still in the period.
                o.dataA = dim.fine - 100;
                o.nonVisitati = nonVisitati;
                o.saldoAttuale = true;
                o.marriage = marriage;
                o.mandatiAperti = aperti;
                ASSERT_TRUE(RiempiUltVisite(n, o).ok);
                QSqlQuery q = db().query("SELECT UvCodice, UvSaldoTot FROM UltVisite");
                int righe = 0, conSaldo = 0;
                while (q.next()) {
                    // A new cache for each client keeps the expected value independent of what was
                    // read for another.
                    CacheIndici cache(o.indici);
                    const double atteso = SaldoAttualeCliente(q.value(0).toInt(), o.dataA, o, cache);
                    // EXPECT_EQ and not EXPECT_DOUBLE_EQ, which accepts a difference of a few
                    // units in the last place; adding the same amounts in another order could
                    // differ by that much.
                    EXPECT_EQ(q.value(1).toDouble(), atteso)
                        << q.value(0).toInt() << " " << nonVisitati << marriage << aperti;
                    ++righe;
                    conSaldo += atteso != 0;
                }
                // The two lists complement each other: the three visited clients in one, the rest
                // of the book's clients and squadre in the other.
                EXPECT_EQ(righe, nonVisitati ? r.clienti + r.squadre - 3 : 3);
                if (!aperti) {
                    // Keeps the comparison from passing on zeros alone.
                    EXPECT_GT(conSaldo, 0);
                }
            }
        }
    }
}

TEST_F(UltVisite, AFailedInsertLeavesTheTableEmptyAndSaysWhy)
{
    cliente({10, QStringLiteral("ROSSI")});
    cliente({11, QStringLiteral("VERDI")});
    visita(10, d(5, 1), 1);
    visita(11, d(5, 1), 1);
    const int n = CreaUltVisite();
    ASSERT_TRUE(RiempiUltVisite(n, periodo2024()).ok);
    ASSERT_EQ(codici(), (QList<int>{10, 11}));
    // ABORT undoes only the refused statement, so rows put in by earlier statements go only if the
    // fill takes them out.
    run("CREATE TRIGGER lavoro.NoUltVisite BEFORE INSERT ON UltVisite WHEN NEW.UvCodice = 11"
        " BEGIN SELECT RAISE(ABORT, 'bloccato'); END");
    const Esito e = RiempiUltVisite(n, periodo2024());
    EXPECT_FALSE(e.ok);
    // messaggio is a constant text, while errore carries the database's own words.
    EXPECT_EQ(e.messaggio, kErroreUltVisite);
    EXPECT_TRUE(e.errore.contains("bloccato"));
    EXPECT_TRUE(codici().isEmpty());
}

TEST_F(UltVisite, OrderByGridColumnFollowsTheParityRule)
{
    const int colonne = 2 * 3 + 9;
    // Columns 0 to 4 come before the visits. From 5 to 10 the odd ones are dates and the even ones
    // balances, so column 8 belongs to visit (8 - 5) / 2 + 1 = 2; the closing columns start at 2 *
    // 3 + 5 = 11. Ties go by name, ascending even under DESC; the code column needs no tie-break.
    const struct {
        int colonna;
        bool asc;
        QString atteso;
    } casi[] = {{0, true, " ORDER BY UvCodice ASC"},
                {3, false, " ORDER BY UvCAP DESC, UvNome ASC"},
                {5, true, " ORDER BY UvData1 ASC, UvNome ASC"},
                {7, true, " ORDER BY UvData2 ASC, UvNome ASC"},
                {8, true, " ORDER BY UvSaldo2 ASC, UvNome ASC"},
                {11, false, " ORDER BY UvNumVis DESC, UvNome ASC"},
                {12, true, " ORDER BY UvSaldoTot ASC, UvNome ASC"},
                {14, true, " ORDER BY UvTotaleSC ASC, UvNome ASC"}};
    for (const auto& c : casi)
        EXPECT_EQ(OrdineUltVisite(c.colonna, c.asc, colonne, false), c.atteso) << c.colonna;
    // The not-visited list: column 5 is the balance; beyond its columns, the table's order.
    EXPECT_EQ(OrdineUltVisite(5, false, 8, true), " ORDER BY UvSaldoTot DESC, UvNome ASC");
    EXPECT_EQ(OrdineUltVisite(9, true, 8, true), "");
}

TEST_F(UltVisite, WindowSettingsOrderAndClientCount)
{
    cliente({10, QStringLiteral("ROSSI")});
    cliente({11, QStringLiteral("VERDI")});
    visita(10, d(5, 1, 2024), 100);
    visita(11, d(5, 2, 2024), 200);
    visita(11, d(5, 3, 2024), 300);
    // Stored before the window is built, which takes it as versoOrdine 2, latest visit first.
    ScriviIni(percorsi().gsFileIni, "EleVisit", "SORT", "2");
    {
        EleVisit w;
        EXPECT_EQ(w.windowTitle(), " ELENCO DELLE VISITE AI CLIENTI ");
        EXPECT_EQ(w.numeroVisite(), 2);
        EXPECT_EQ(w.colonnaOrdine(), 5);
        EXPECT_EQ(w.versoOrdine(), 2);
        // Client 11 has two visits, so the grid has 2 * 2 + 9 columns.
        EXPECT_EQ(w.modello()->columnCount(), 13);
        EXPECT_TRUE(w.Grid1()->isColumnHidden(2));
        EXPECT_FALSE(w.Command1(2)->isEnabled());
        // An empty period finds nobody.
        w.Txt(1)->setText("01");
        w.Txt(2)->setText("01");
        w.Txt(3)->setText("2025");
        // The boxes are filled from code without moving the focus, so the dates are computed by a
        // direct call.
        w.CalcolaDatePeriodo();
        w.Command1(1)->click();
        EXPECT_EQ(w.clienti(), 0);
        EXPECT_FALSE(w.cmdExcel()->isEnabled());
        for (int i = 1; i <= 3; ++i)
            w.Txt(i)->clear();
        w.CalcolaDatePeriodo();
        // Three blank boxes give 0, which sets no lower limit: both clients come back.
        EXPECT_EQ(w.periodo(0), 0);
        w.Command1(1)->click();
        EXPECT_EQ(w.clienti(), 2);
        EXPECT_TRUE(w.Command1(2)->isEnabled());
        // Latest visit first.
        EXPECT_EQ(w.modello()->testo(0, 0), "11");
        EXPECT_EQ(w.modello()->testo(0, 5), "05/03/24");
        EXPECT_EQ(w.modello()->headerData(7, Qt::Horizontal).toString(), "2°");
        w.OrdinaPerColonna(1, Qt::LeftButton);
        EXPECT_EQ(w.modello()->testo(0, 1), "ROSSI");

        // The layout confirmed with the same balance: headings only.
        w.chkCol(0)->setChecked(true);
        w.chkCol(3)->setChecked(true);
        // Removed behind the window's back: a plain reread of the table would show one row, so the
        // 2 rows after the confirmation rule that out.
        run("DELETE FROM lavoro.UltVisite WHERE UvCodice = 10");
        w.ConfermaLayout();
        EXPECT_FALSE(w.Grid1()->isColumnHidden(2));
        EXPECT_EQ(w.modello()->headerData(6, Qt::Horizontal).toString(), "     SALDO        %ASS");
        EXPECT_EQ(w.modello()->rowCount(), 2);
        // A different balance refills.
        w.optSaldo(1)->setChecked(true);
        w.ConfermaLayout();
        // The fill has put client 10's row back into the table.
        EXPECT_EQ(w.modello()->rowCount(), 2);
        EXPECT_EQ(w.modello()->headerData(10, Qt::Horizontal).toString(), "SALDO ATTUALE");
        w.chkNonVisitati()->click();
        EXPECT_EQ(w.windowTitle(), " ELENCO DELLE VISITE AI CLIENTI   NON VISITATI");
        // Both clients have visits, so the other list is empty.
        EXPECT_EQ(w.clienti(), 0);
        w.reject();
    }
    EXPECT_EQ(LeggiIni(percorsi().gsFileIni, "EleVisit", "COL0"), "1");
    EXPECT_EQ(LeggiIni(percorsi().gsFileIni, "EleVisit", "SALDO"), "1");
}

TEST_F(UltVisite, DoubleClickOpensTheClientsScreensByColumn)
{
    cliente({10, QStringLiteral("ROSSI")});
    visita(10, d(5, 1, 2024), 100);
    int situazioni = 0, visite = 0;
    // The double click hands the client over through the session, with a starting day of 0, so the
    // values are checked while the hook runs.
    menuHooks().apriSituazioneCliente = [&](QWidget*) {
        ++situazioni;
        EXPECT_EQ(sessione().glCliCodice, 10);
        EXPECT_EQ(sessione().glDataDa, 0);
    };
    // Takes the place of the visits screen: it stores a newer visit and returns true, as a screen
    // that changed something.
    menuHooks().apriGesVisit = [&](QWidget*) {
        ++visite;
        run("INSERT INTO VisiteN (VsCliente, VsData, VsSaldo) VALUES (10, ?, 777)", {d(6, 1, 2024)});
        return true;
    };
    EleVisit w;
    w.show();
    w.Command1(1)->click();
    ASSERT_EQ(w.clienti(), 1);
    w.DoppioClick(0, 1);
    EXPECT_EQ(situazioni, 1);
    w.DoppioClick(0, 6);
    EXPECT_EQ(visite, 1);
    // The list was filled again: the new visit is the latest.
    EXPECT_EQ(w.modello()->testo(0, 5), "06/01/24");
    // A press 30 twips inside a heading's left edge does not sort.
    const int x = w.Grid1()->columnViewportPosition(1) + 2;
    EXPECT_FALSE(w.Grid1()->provaIntestazione(QPoint(x, 5)));
    EXPECT_TRUE(w.Grid1()->provaIntestazione(QPoint(w.Grid1()->columnViewportPosition(1) + 40, 5)));
}

TEST_F(UltVisite, PeriodBoxErrorsAndKeys)
{
    EleVisit w;
    w.show();
    // A box reports the focus only while its window is the active one.
    QApplication::setActiveWindow(&w);
    // A wrong day is reported as soon as box 1 is left; an impossible date such as 31 February is
    // reported on leaving box 3. Either way the focus ends in box 1.
    const struct {
        QStringList inizio;
        int lascia;
        QString messaggio;
        int fuoco;
    } casi[] = {{{"32", "", ""}, 1, "GIORNO INIZIALE ERRATO", 1},
                {{"00", "05", "2024"}, 3, "DATA INIZIALE ERRATA", 1},
                {{"31", "02", "2024"}, 3, "DATA INIZIALE ERRATA", 1}};
    for (const auto& c : casi) {
        msgbox_script::clear();
        for (int i = 0; i < 3; ++i)
            w.Txt(i + 1)->setText(c.inizio.at(i));
        w.Txt(c.lascia)->setFocus();
        QApplication::processEvents();
        // Moves to a different box from the one under test, since only losing the focus starts the
        // check.
        w.Txt(c.lascia == 1 ? 2 : 1)->setFocus();
        QApplication::processEvents();
        ASSERT_EQ(msgbox_script::shownTexts(), QStringList{c.messaggio});
        EXPECT_TRUE(w.Txt(c.fuoco)->hasFocus());
    }
    msgbox_script::clear();
    w.Txt(5)->setText("13");
    // The return value is the number of the box in error.
    EXPECT_EQ(w.ControllaCampoPeriodo(5), 5);
    for (int i = 1; i <= 3; ++i)
        w.Txt(i)->clear();
    // Month 03 alone gives 1 March 2025, which is also the pinned today that three blank boxes
    // give below.
    w.Txt(5)->setText("03");
    w.CalcolaDatePeriodo();
    EXPECT_EQ(w.periodo(0), 0);
    EXPECT_EQ(w.periodo(1), d(1, 3, 2025));
    for (int i = 4; i <= 6; ++i)
        w.Txt(i)->clear();
    w.CalcolaDatePeriodo();
    EXPECT_EQ(w.periodo(1), d(1, 3, 2025));
    // Up from box 1 to box 6, Enter from 3 to 4.
    w.Txt(1)->setFocus();
    // The boxes form a ring here: Up on the first goes to the last.
    QTest::keyClick(w.Txt(1), Qt::Key_Up);
    EXPECT_TRUE(w.Txt(6)->hasFocus());
    w.Txt(3)->setFocus();
    QTest::keyClick(w.Txt(3), Qt::Key_Return);
    EXPECT_TRUE(w.Txt(4)->hasFocus());
    EXPECT_TRUE(msgbox_script::shownTexts().isEmpty());
}

} // namespace
} // namespace vestra::test
