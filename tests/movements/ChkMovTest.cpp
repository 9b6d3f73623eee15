// The movement search window: its state at load, the checks of the filter
// fields and their messages, the pick lists, the sort by heading press, the
// checkpoint questions, picking a movement and leaving.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "core/Sessione.h"
#include "core/StatoCore.h"
#include "core/db/Connessioni.h"
#include "core/ui/MenuHooks.h"
#include "core/ui/Riprova.h"
#include "movements/ui/ChkMov.h"
#include "movements/ui/ListeMovimento.h"
#include "platform/db/Database.h"
#include "platform/ui/Griglia.h"
#include "platform/ui/MsgBox.h"
#include "platform/util/Orologio.h"
#include "services/ui/ListaCli.h"
#include "support/Attese.h"
#include "support/Libro.h"
#include "support/TestEnv.h"

using namespace vestra;
using test::d;

namespace {

// The fixture writes a small book before every test: mandate A1234 of product 0012 held by client
// 1, and B77 of product 0099 held by clients 2 and 3. The window is then shown and activated,
// because its checks run on focus changes. Message boxes are scripted: shown() keeps what was
// asked and pushAnswer supplies the replies.
class ChkMovTest : public ::testing::Test, protected test::Libro {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(env.valid());
        ASSERT_TRUE(env.start());
        ASSERT_TRUE(CreaDatabaseMancanti());
        if (!statoCore().gfDbDatiAperto)
            ApriDataBase(nullptr);
        ASSERT_TRUE(Database::current().isOpen());
        msgbox_script::enable();
        msgbox_script::clear();
        // The window fills both dates from today, so the day is fixed before it is built. TearDown
        // passes a null date to undo this.
        fissaOggi(QDate(2024, 3, 15));
        Database& b = db();
        ASSERT_TRUE(b.exec(QStringLiteral("INSERT INTO TabCausali (Codice, Descrizione, Segno, Tipo) VALUES"
                                          " ('001', 'VERSAMENTO', '+', 'V'), ('002', 'PRELIEVO', '-', 'P')")));
        ASSERT_TRUE(b.exec(QStringLiteral("INSERT INTO TabProdotti (Codice, Descrizione) VALUES ('0012', 'FONDO'), ('0099', 'ALTRO')")));
        ASSERT_TRUE(b.exec(QStringLiteral("INSERT INTO TabModalita (Codice, Descrizione) VALUES ('01', 'UNICA'), ('02', 'PAC')")));
        cliente({1, QStringLiteral("ROSSI MARIO")});
        cliente({2, QStringLiteral("ROSSI ANNA")});
        cliente({3, QStringLiteral("VERDI LUCA")});
        mandato(QStringLiteral("A1234"), QStringLiteral("0012"), {{1, 0}});
        mandato(QStringLiteral("B77"), QStringLiteral("0099"), {{3, 0}, {2, 0}});
        ASSERT_TRUE(b.exec(QStringLiteral("UPDATE Mandati SET ManPiano = '02' WHERE ManMandato = 'B77'")));
        ASSERT_TRUE(b.exec(QStringLiteral("UPDATE Mandati SET ManPiano = '01' WHERE ManMandato = 'A1234'")));
        // Values the window must clear at load; with 0 and an empty string here the load test
        // would prove nothing.
        sessione().glCliCodice = 9;
        sessione().gsMandato = QStringLiteral("X");
        w = std::make_unique<ChkMov>();
        w->show();
        // Focus moves only in an active window, so a test must not start before this holds.
        ASSERT_TRUE(prova::attivata(w.get()));
    }
    void TearDown() override
    {
        // The window is destroyed first, while the database it works on is still open.
        w.reset();
        fissaOggi(QDate());
        msgbox_script::clear();
        msgbox_script::enable(false);
        ChiudiDataBase();
    }
    // The first date blank: no lower bound (the rows are dated before today).
    void periodoAperto()
    {
        // Fields 6 to 8 are day, month and year of the start. The end, 9 to 11, stays at 15 03
        // 2024, so movements of the first days of March are found.
        for (int i : {6, 7, 8})
            w->Txt(i)->setText(QStringLiteral(" "));
    }
    // Types into a field as the user does: enter it, replace its text.
    void scrivi(int campo, const QString& testo)
    {
        // Real key events, not setText, so that input filters act and a full field moves the focus
        // on. The selection makes the typed text replace the blank that fills an empty field.
        w->Txt(campo)->setFocus();
        w->Txt(campo)->selectAll();
        QTest::keyClicks(w->Txt(campo), testo);
    }
    void esci(int campo)
    {
        // Leaving to a field that is checked quietly (the causal is blank).
        w->Txt(campo == 4 ? 3 : 4)->setFocus();
        // Lets whatever the focus change has queued run before the test looks at messages and
        // texts.
        QCoreApplication::processEvents();
    }
    // The movement codes in the order of the result rows, so one comparison checks both which
    // movements were found and how they are sorted.
    QList<qint64> codici() const
    {
        QList<qint64> c;
        const RigheTrovate& righe = w->modello()->esito().righe;
        for (size_t i = 0; i < righe.size(); ++i)
            c << righe[i].codice;
        return c;
    }
    void premiIntestazione(int colonna, Qt::MouseButton b)
    {
        // The section position below is relative to the viewport; a column scrolled out of sight
        // would put the press outside it.
        w->Grid1()->scrollTo(w->modello()->index(0, colonna));
        QHeaderView* h = w->Grid1()->horizontalHeader();
        // The middle of the heading, away from the edges where a press would resize the column.
        const QPoint p(h->sectionViewportPosition(colonna) + h->sectionSize(colonna) / 2, h->height() / 2);
        QTest::mousePress(h->viewport(), b, {}, p);
        QTest::mouseRelease(h->viewport(), b, {}, p);
    }
    // Counts the saved width layouts of this window: the sign of whether closing it stored them.
    int righeLayout() const
    {
        return db().scalar(QStringLiteral("SELECT COUNT(*) FROM LayOutCol WHERE Griglia = 'ChkMov'")).toInt();
    }

    test::TestEnv env;
    std::unique_ptr<ChkMov> w;
};

} // namespace

TEST_F(ChkMovTest, LoadShowsTodayAndClearsTheCurrentClientAndMandate)
{
    EXPECT_EQ(w->windowTitle(), QStringLiteral("RICERCA MOVIMENTI"));
    // Fields 1 to 5 hold a single space, then come start and end date, both the fixed day.
    const QStringList attesi = {" ", " ", " ", " ", " ", "15", "03", "2024", "15", "03", "2024"};
    for (int i = 1; i <= 11; ++i)
        EXPECT_EQ(w->Txt(i)->text(), attesi.at(i - 1)) << "Txt(" << i << ")";
    EXPECT_EQ(w->modello()->rowCount(), 0);
    EXPECT_FALSE(w->CmdR(1)->isVisible());
    EXPECT_EQ(sessione().glCliCodice, 0);
    EXPECT_EQ(sessione().gsMandato, QString());
    // A double click on the grid before any search picks nothing.
    w->ScegliRiga();
    EXPECT_TRUE(w->isVisible());
}

TEST_F(ChkMovTest, FieldChecksAndTheirMessages)
{
    // One row per check. A code is padded before it is looked up, so "9" stays in the field as
    // "009" even when refused, while "AB" is left as typed.
    struct Caso {
        const char* nome;
        int campo;
        const char* testo;
        const char* diventa;    // the field's text after the check
        const char* messaggio;  // nullptr: accepted
        int fuoco;              // field with the focus after an error
    } casi[] = {
        {"product padded", 3, "12", "0012", nullptr, 0},
        {"product not coded", 3, "AB", "AB", "PRODOTTO NON CODIFICATO", 3},
        {"causal padded", 4, "1", "001", nullptr, 0},
        {"causal not coded", 4, "9", "009", "CAUSALE NON CODIFICATA", 4},
        {"day above 31", 6, "32", "32", "GIORNO INIZIALE ERRATO", 6},
        {"month above 12", 10, "13", "13", "MESE FINALE ERRATO", 10},
        {"one client: the stored name", 2, "verdi", "VERDI LUCA", nullptr, 0},
        {"no client", 2, "BIANCHI", "BIANCHI", "CLIENTE NON CODIFICATO", 2},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        msgbox_script::clear();
        // After an error the focus is back in the field, so focus alone does not tell that the
        // check is still to come. Leaving once more would show the message twice and break the
        // count of one below, hence the test for an empty message list.
        scrivi(c.campo, QString::fromLatin1(c.testo));
        // A full field moves on, and is checked, by itself.
        if (msgbox_script::shown().empty() && w->Txt(c.campo)->hasFocus())
            esci(c.campo);
        EXPECT_EQ(w->Txt(c.campo)->text(), QString::fromLatin1(c.diventa));
        if (c.messaggio) {
            ASSERT_EQ(msgbox_script::shown().size(), 1u);
            EXPECT_EQ(msgbox_script::shown().at(0).text, QString::fromLatin1(c.messaggio));
            // The title carries the number of the field that failed.
            EXPECT_TRUE(msgbox_script::shown().at(0).title.endsWith(QStringLiteral(" -ERRORE N. %1").arg(c.fuoco)));
            EXPECT_TRUE(w->Txt(c.fuoco)->hasFocus());
        } else {
            EXPECT_TRUE(msgbox_script::shown().empty());
        }
        // The cases share one window: a wrong value left behind would be checked again in the next
        // case. The filters go back to blank, the day and month to valid numbers.
        w->Txt(c.campo)->setText(QStringLiteral(" "));
        if (c.campo == 6 || c.campo == 10)
            w->Txt(c.campo)->setText(c.campo == 6 ? QStringLiteral("15") : QStringLiteral("03"));
    }
    EXPECT_EQ(w->Txt(5)->text(), QString());   // the last client text found nobody
    EXPECT_EQ(sessione().glCliCodice, 0);
}

TEST_F(ChkMovTest, AWrongDateFailsOnLeavingTheYearAndBlankDatesPass)
{
    scrivi(6, QStringLiteral("31"));
    scrivi(7, QStringLiteral("02"));
    // 31 and 02 are each within range; the date can be judged only once the year completes it.
    EXPECT_TRUE(msgbox_script::shown().empty());   // day and month pass alone
    scrivi(8, QStringLiteral("2024"));   // full: the focus moves on
    ASSERT_EQ(msgbox_script::shown().size(), 1u);
    EXPECT_EQ(msgbox_script::shown().at(0).text, QStringLiteral("DATA INIZIALE ERRATA"));
    // The error is numbered after the year, field 8, where the check ran, but the focus goes back
    // to the day, field 6.
    EXPECT_TRUE(msgbox_script::shown().at(0).title.endsWith(QStringLiteral(" -ERRORE N. 8")));
    EXPECT_TRUE(w->Txt(6)->hasFocus());

    msgbox_script::clear();
    for (int i : {9, 10, 11})
        w->Txt(i)->setText(QString());
    // Called directly, without moving the focus; 0 means that no field is wrong.
    EXPECT_EQ(w->ControllaFiltriMovimenti(11), 0);
    // "&USCITA" with a wrong field closes without a message.
    scrivi(3, QStringLiteral("AB"));
    // A mouse click rather than click(), so that the button can take the focus from field 3 as it
    // does for the user. The same "AB" gives PRODOTTO NON CODIFICATO when the focus goes to
    // another field.
    QTest::mouseClick(w->CmdR(0), Qt::LeftButton);
    EXPECT_TRUE(msgbox_script::shown().empty());
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(sessione().glMovimento, 0);
}

TEST_F(ChkMovTest, SeveralClientsShowTheListThenSearch)
{
    periodoAperto();
    movimento(QStringLiteral("B77"), QStringLiteral("001"), d(1, 3), 100, 10);
    movimento(QStringLiteral("A1234"), QStringLiteral("001"), d(1, 3), 100, 10);
    // The list shows ROSSI ANNA first (by name); confirming picks her.
    QTimer conferma;
    // The timer must run before the field is left: the list comes up during that step, and the
    // lines after it expect the choice to be made. Ticks that find no visible list do nothing.
    QObject::connect(&conferma, &QTimer::timeout, [] {
        ListaCli* l = ListaCli::istanza();
        if (l->isVisible())
            l->ConfermaCliente();
    });
    conferma.start(20);
    scrivi(2, QStringLiteral("ROSSI"));
    esci(2);
    EXPECT_EQ(sessione().glCliCodice, 2);
    EXPECT_EQ(w->Txt(5)->text(), QStringLiteral("2"));
    // Code 1 is the movement on B77, which ANNA holds; the one on A1234 belongs to client 1 and
    // stays out.
    EXPECT_EQ(codici(), QList<qint64>{1});   // searched at once, for that client
}

TEST_F(ChkMovTest, PickListsFillTheFilterAndSearch)
{
    periodoAperto();
    movimento(QStringLiteral("B77"), QStringLiteral("001"), d(1, 3), 100, 10);
    movimento(QStringLiteral("A1234"), QStringLiteral("001"), d(1, 3), 100, 10);
    // Part of a code is enough: F4 on the mandate lists the holders of the mandates that match.
    scrivi(1, QStringLiteral("B7"));
    QTest::keyClick(w->Txt(1), Qt::Key_F4);
    ASSERT_TRUE(w->Lista()->isVisible());
    ASSERT_EQ(w->Lista()->count(), 2);   // the holders of B77: clients 2 and 3
    EXPECT_TRUE(w->lista()->attiva());
    // Down reaches VERDI LUCA and Return takes the row, which fills in the whole mandate code and
    // the client, searches and moves on to the product.
    QTest::keyClick(w->Lista(), Qt::Key_Down);
    QTest::keyClick(w->Lista(), Qt::Key_Return);
    EXPECT_FALSE(w->Lista()->isVisible());
    EXPECT_EQ(w->Txt(1)->text(), QStringLiteral("B77"));
    EXPECT_EQ(w->Txt(2)->text(), QStringLiteral("VERDI LUCA"));
    EXPECT_EQ(sessione().glCliCodice, 3);
    EXPECT_EQ(codici(), QList<qint64>{1});
    EXPECT_TRUE(w->Txt(3)->hasFocus());

    // F2 in the list takes nothing: the client filter stays as it was.
    w->Txt(2)->setText(QStringLiteral(" "));
    // The hidden client code goes together with the name; otherwise client 3 would still be set
    // from the pick above.
    w->Txt(5)->setText(QString());
    scrivi(1, QStringLiteral("A"));
    QTest::keyClick(w->Txt(1), Qt::Key_F4);
    ASSERT_TRUE(w->Lista()->isVisible());
    QTest::keyClick(w->Lista(), Qt::Key_F2);
    EXPECT_FALSE(w->Lista()->isVisible());
    EXPECT_TRUE(w->Txt(1)->hasFocus());
    // It was 3 after the first pick; with the client blank and nothing taken it is 0.
    EXPECT_EQ(sessione().glCliCodice, 0);

    // The mandates of the clients named.
    scrivi(2, QStringLiteral("ROSSI"));
    // The "A" typed before is removed, so that the count below rests on the name alone. On the
    // client field F4 lists mandates, not holders.
    w->Txt(1)->setText(QStringLiteral(" "));
    QTest::keyClick(w->Txt(2), Qt::Key_F4);
    ASSERT_TRUE(w->Lista()->isVisible());
    EXPECT_EQ(w->Lista()->count(), 2);   // B77 of ROSSI ANNA, A1234 of ROSSI MARIO
}

TEST_F(ChkMovTest, HeadingPressesSortAndTheOrderIsKept)
{
    periodoAperto();
    // The amounts of b and c are equal, so their order shows the second sort key, the date.
    const int a = movimento(QStringLiteral("A1234"), QStringLiteral("001"), d(2, 3), 300, 10);
    const int b = movimento(QStringLiteral("A1234"), QStringLiteral("001"), d(1, 3), 100, 10);
    const int c = movimento(QStringLiteral("A1234"), QStringLiteral("001"), d(3, 3), 100, 10);
    w->CmdR(2)->click();
    ASSERT_EQ(codici().size(), 3);
    // With one mandate the MODALITA' values are all equal too, so that press falls back on the
    // dates: 1, 2 and 3 March give b, a, c.
    struct Caso {
        const char* nome;
        int colonna;
        Qt::MouseButton tasto;
        QList<qint64> attesi;
    } casi[] = {
        {"IMPORTO left: ascending, date second", RcImporto, Qt::LeftButton, {b, c, a}},
        {"IMPORTO right: descending, date still ascending", RcImporto, Qt::RightButton, {a, b, c}},
        {"DATA right", RcData, Qt::RightButton, {c, a, b}},
        {"MODALITA' sorts", RcModalita, Qt::LeftButton, {b, a, c}},
    };
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.nome);
        premiIntestazione(k.colonna, k.tasto);
        EXPECT_EQ(codici(), k.attesi);
    }
    // The search button keeps the order last chosen.
    w->CmdR(2)->click();
    // Without a new heading press the order is still that of the last case.
    EXPECT_EQ(codici(), (QList<qint64>{b, a, c}));
    EXPECT_TRUE(msgbox_script::shown().empty());
}

TEST_F(ChkMovTest, CheckpointQuestionsAndTheCountShown)
{
    periodoAperto();
    // One transaction for the 2500 inserts; a commit for each would make the test slow.
    ASSERT_TRUE(db().begin());
    for (int i = 0; i < 2500; ++i)
        movimento(QStringLiteral("A1234"), QStringLiteral("001"), d(1, 3), 1, 1);
    ASSERT_TRUE(db().commit());
    struct Caso {
        // 2500 movements bring two questions, the second at 2000. No there leaves 1999 rows, since
        // the movement that raises the question is not kept.
        QList<int> risposte;
        int righe;
    } casi[] = {{{vbYes, vbYes}, 2500}, {{vbYes, vbNo}, 1999}};
    for (const Caso& c : casi) {
        msgbox_script::clear();
        // The answers are queued before the search, which asks while it runs, and are used in the
        // order pushed.
        for (int r : c.risposte)
            msgbox_script::pushAnswer(r);
        w->EseguiRicercaMovimenti();
        ASSERT_EQ(msgbox_script::shown().size(), 2u);
        EXPECT_EQ(msgbox_script::shown().at(1).text, QStringLiteral("ESTRATTI 2000 MOVIMENTI: CONTINUO"));
        EXPECT_TRUE(msgbox_script::shown().at(1).title.endsWith(QStringLiteral(" -MOVIMENTI")));
        // The second button is the default, so a hasty Enter means No and stops the search.
        EXPECT_EQ(msgbox_script::shown().at(1).buttons, vbYesNo + vbQuestion + vbDefaultButton2);
        EXPECT_EQ(w->modello()->rowCount(), c.righe);
        EXPECT_EQ(w->pannello(1), QStringLiteral("Mov.  %1").arg(c.righe));
        EXPECT_TRUE(w->CmdR(1)->isVisible());
    }
}

TEST_F(ChkMovTest, NothingFoundHidesTheSelectButton)
{
    periodoAperto();
    movimento(QStringLiteral("A1234"), QStringLiteral("001"), d(1, 3), 1000, 100);
    w->EseguiRicercaMovimenti();
    // The button has to be visible first, or finding it hidden at the end would prove nothing.
    EXPECT_TRUE(w->CmdR(1)->isVisible());
    // The one movement is on product 0012, so this filter matches none.
    scrivi(3, QStringLiteral("99"));
    w->EseguiRicercaMovimenti();
    // Count, units and average cost are written as zeros, the amounts are left blank. The average
    // has no units to divide by and still reads 0,000.
    const QStringList attesi = {"Mov.  0", "Imp.  ", "Quote  0,000", "Cst medio  0,000", "Sp./Comm.  "};
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(w->pannello(i), attesi.at(i - 1));
    EXPECT_FALSE(w->CmdR(1)->isVisible());
}

TEST_F(ChkMovTest, PickingReturnsTheCodeWithoutSavingTheWidths)
{
    periodoAperto();
    movimento(QStringLiteral("A1234"), QStringLiteral("001"), d(1, 3), 1000, 100);
    const int b = movimento(QStringLiteral("A1234"), QStringLiteral("002"), d(2, 3), 10, 1);
    w->EseguiRicercaMovimenti();
    // Row 1 is the movement of 2 March, b; the column does not matter.
    w->Grid1()->setCurrentIndex(w->modello()->index(1, 3));
    w->ScegliRiga();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(sessione().glMovimento, b);
    // Picking a movement leaves the widths unsaved; the exit button at the end of this test saves
    // them.
    EXPECT_EQ(righeLayout(), 0);

    // Select mode: Enter in the grid picks its current row.
    w = std::make_unique<ChkMov>();
    w->show();
    ASSERT_TRUE(prova::attivata(w.get()));
    // A new window starts again from today's dates, 15 March, which would leave out both
    // movements.
    periodoAperto();
    w->EseguiRicercaMovimenti();
    // The same button switches to select mode and, with its new caption, back to searching.
    w->CmdR(1)->click();
    EXPECT_TRUE(w->modoSelezione());
    EXPECT_EQ(w->CmdR(1)->text(), QStringLiteral("&X RICERCA"));
    QTest::keyClick(w->Grid1(), Qt::Key_Down);
    QTest::keyClick(w->Grid1(), Qt::Key_Return);
    EXPECT_EQ(sessione().glMovimento, b);

    // "&USCITA" returns 0 and saves the widths.
    w = std::make_unique<ChkMov>();
    w->show();
    w->CmdR(0)->click();
    EXPECT_EQ(sessione().glMovimento, 0);
    EXPECT_EQ(righeLayout(), 1);
}

TEST_F(ChkMovTest, EnterAndArrowsMoveThroughTheFields)
{
    w->Txt(1)->setFocus();
    QTest::keyClick(w->Txt(1), Qt::Key_Up);
    // Up from the first field wraps round to the last one, the year of the end date.
    EXPECT_TRUE(w->Txt(11)->hasFocus());
    QTest::keyClick(w->Txt(11), Qt::Key_Return);
    EXPECT_TRUE(w->CmdR(2)->hasFocus());
    w->Txt(4)->setFocus();
    QTest::keyClick(w->Txt(4), Qt::Key_Return);
    EXPECT_TRUE(w->Txt(6)->hasFocus());   // the hidden client code is skipped
    // Digits only in the dates, capitals in the codes.
    scrivi(7, QStringLiteral("a1"));
    // The letter never enters the field, and one digit does not fill it, so the focus stays.
    EXPECT_EQ(w->Txt(7)->text(), QStringLiteral("1"));
    scrivi(1, QStringLiteral("ab"));
    EXPECT_EQ(w->Txt(1)->text(), QStringLiteral("AB"));
}

TEST_F(ChkMovTest, AReadFailureShowsAMessageAndNoTotals)
{
    periodoAperto();
    movimento(QStringLiteral("A1234"), QStringLiteral("001"), d(1, 3), 1000, 100);
    w->EseguiRicercaMovimenti();
    // A good search comes first, so that rows and totals are there to be cleared.
    ASSERT_EQ(w->modello()->rowCount(), 1);
    // The search reads this table, so without it the query fails.
    ASSERT_TRUE(db().exec(QStringLiteral("DROP TABLE TabModalita")));
    w->EseguiRicercaMovimenti();
    ASSERT_EQ(msgbox_script::shown().size(), 1u);
    EXPECT_TRUE(msgbox_script::shown().at(0).text.startsWith(QStringLiteral("ERRORE IN LETTURA ARCHIVIO")));
    EXPECT_EQ(w->modello()->rowCount(), 0);
    // Empty, not "Mov.  0": a failed read must not look like a search that found nothing.
    EXPECT_EQ(w->pannello(1), QString());
    EXPECT_FALSE(w->CmdR(1)->isVisible());
}

TEST_F(ChkMovTest, TheMovementSearchIsReachableThroughItsOpener)
{
    // Removes the fixture's window, so that the timer can find only the one the opener creates.
    w.reset();
    // A leftover value that the opener must replace with 0 when nothing is picked.
    sessione().glMovimento = 7;
    QTimer chiudi;
    // Cerca returns once its window is closed, so the exit press has to come from a timer started
    // beforehand. It looks among the top-level widgets because the test has no pointer to that
    // window.
    QObject::connect(&chiudi, &QTimer::timeout, [] {
        for (QWidget* t : QApplication::topLevelWidgets())
            if (auto* c = qobject_cast<ChkMov*>(t); c && c->isVisible())
                c->CmdR(0)->click();
    });
    chiudi.start(20);
    EXPECT_EQ(ChkMov::Cerca(nullptr), 0);
    EXPECT_EQ(sessione().glMovimento, 0);
}
