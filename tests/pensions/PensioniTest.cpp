// The pension window: its two modes, the computation chain (what runs once,
// what runs again), the client and period fields with their checks, the
// interventions list, and what it hands back to its opener.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QPushButton>
#include <QDir>
#include <QFile>
#include "core/Percorsi.h"
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QPlainTextEdit>
#include <QFrame>
#include <QTableView>

#include "FixtureFondi.h"
#include "core/Sessione.h"
#include "core/ui/MenuHooks.h"
#include "pensions/ui/Pensioni.h"
#include "platform/ui/Griglia.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Twips.h"
#include "platform/util/Orologio.h"
#include "support/RigheEsatte.h"
#include "support/Tasti.h"

using namespace vestra;
using vestra::test::d;

namespace {

// Test data shared by the window tests: client 1234 holds mandate M1 and client 77 holds M9, both
// on product FP1, whose index is 10 on 01/01/2009 and 12 on 31/12/2024. Over its whole life M1
// adds up to 100 + 20 + 10 = 130 units, worth 130 * 12 = 1560 at the last index. The expected
// units and balances below come from these rows, so a change here moves figures in several tests.
class FinestraPensioni : public test::FixtureFondi
{
public:
    void SetUp() override
    {
        // The base fixture goes first, because the calls below already write clients, funds,
        // indexes and movements.
        FixtureFondi::SetUp();
        msgbox_script::enable();
        msgbox_script::clear();
        // Today is pinned because the window proposes it as the end date. With the real clock the
        // 31/12/2024 expected by several tests would hold for one day only.
        fissaOggi(QDate(2024, 12, 31));
        test::Cliente c;
        c.codice = 1234;
        c.nome = QStringLiteral("ROSSI MARIO");
        Libro::cliente(c);
        c.codice = 77;
        c.nome = QStringLiteral("BIANCHI LUCA");
        Libro::cliente(c);
        fondo("M1", "FP1", 0, {{1234, 0}});
        // The second client has a fund on the same product, so a valuation that mixed up the
        // clients would show M9 beside M1, or in its place.
        fondo("M9", "FP1", 0, {{77, 0}});
        indice("FP1", d(1, 1, 2009), 10);
        indice("FP1", d(31, 12, 2024), 12);
        // The three movements of M1 fall in 2009, 2011 and 2024 so that a period can take in one,
        // two or all of them and give a different number of units each time.
        movimento("M1", "VER", d(1, 6, 2009), 1000, 100);
        movimento("M1", "VES", d(1, 6, 2011), 200, 20);
        movimento("M1", "VER", d(1, 6, 2024), 100, 10);
        movimento("M9", "VER", d(1, 6, 2011), 100, 10);
    }
    void TearDown() override
    {
        msgbox_script::enable(false);
        FixtureFondi::TearDown();
    }
    static QStringList testiData(Pensioni& w)
    {
        // Boxes 3 to 5 are day, month and year of the start date, 6 to 8 those of the end date;
        // the list keeps that order, so its first three entries are the start.
        QStringList r;
        for (int i = 3; i <= 8; ++i)
            r << w.Txt(i)->text();
        return r;
    }
    static void scriviData(Pensioni& w, int primo, const QString& g, const QString& m, const QString& a)
    {
        // Setting the text moves no focus. A test that wants the date checked or used must then
        // call LasciaCampo on one of the three boxes.
        w.Txt(primo)->setText(g);
        w.Txt(primo + 1)->setText(m);
        w.Txt(primo + 2)->setText(a);
    }
    // The session as the client situation leaves it when it opens the window.
    static void daSituazione(int cliente, int da, int a, int chiamante = 0)
    {
        // The caller number decides how the window starts. With 70 it keeps these dates and takes
        // over the movements in MovCliente; with 0 it proposes its own dates, from the client's
        // first movement to today, and makes its own copy. Tests that need given dates without a
        // caller also set giPeriodo to 4.
        Sessione& s = sessione();
        s.glCliCodice = cliente;
        s.glDataDa = da;
        s.glDataA = a;
        s.gyChiamante = chiamante;
        s.gsTabMovLavoro = QStringLiteral("MovCliente");
        s.gsNettoLordo = QStringLiteral("N");
    }
};

// Opened on its own, the window leaves both client boxes enabled and proposes only the end date.
// Both counters must still be 0 after the first activation, since there is no client to value yet.
TEST_F(FinestraPensioni, WithoutAClientNothingIsComputed)
{
    Pensioni w;
    ASSERT_TRUE(w.fondiAperti());
    w.show();
    QApplication::processEvents();
    EXPECT_TRUE(w.windowTitle().startsWith("SITUAZIONE FONDI PENSIONE"));
    EXPECT_FALSE(w.windowTitle().contains("da altra funzione"));
    EXPECT_TRUE(w.windowState() & Qt::WindowMaximized);
    EXPECT_TRUE(w.Txt(1)->isEnabled());
    EXPECT_TRUE(w.Txt(2)->isEnabled());
    EXPECT_EQ(w.dataFineProposta(), d(31, 12, 2024));
    EXPECT_EQ(w.Txt(6)->text() + w.Txt(7)->text() + w.Txt(8)->text(), "31122024");
    EXPECT_EQ(w.calcoli(), 0);
    EXPECT_EQ(w.preparazioni(), 0);
    EXPECT_FALSE(w.griglia()->isVisible());
}

TEST_F(FinestraPensioni, FromTheSituationItValuesItsOwnCopyAndGivesTheSessionBack)
{
    // The situation's copy of another client, which the window must never write.
    run("INSERT INTO MovCliente (MovCodice, MovMandato, MovCausale, MovData, MovImporto, MovQuote)"
        " SELECT MovCodice, MovMandato, MovCausale, MovData, MovImporto, MovQuote FROM Movimenti"
        " WHERE MovMandato = 'M1' AND MovData BETWEEN ? AND ?", {d(1, 1, 2010), d(31, 12, 2012)});
    // The period 2010-2012 holds only the movement of 01/06/2011, hence one row. The count is kept
    // to compare again after the window has recomputed and after it has closed.
    const int primaOpener = count("SELECT COUNT(*) FROM MovCliente");
    ASSERT_EQ(primaOpener, 1);
    daSituazione(1234, d(1, 1, 2010), d(31, 12, 2012), 70);
    {
        Pensioni w;
        EXPECT_EQ(testiData(w), QStringList({"01", "01", "2010", "31", "12", "2012"}));
        EXPECT_FALSE(w.Txt(1)->isEnabled());
        EXPECT_FALSE(w.Txt(2)->isEnabled());
        EXPECT_EQ(w.Txt(2)->text(), "ROSSI MARIO");
        w.show();
        QApplication::processEvents();
        EXPECT_TRUE(w.windowTitle().startsWith("SITUAZIONE FONDI PENSIONE  (da altra funzione)   | "));
        EXPECT_EQ(w.calcoli(), 1);
        EXPECT_EQ(w.preparazioni(), 0);   // the opener's copy is taken over, not made again
        EXPECT_EQ(count("SELECT COUNT(*) FROM MovPensione"), 1);
        EXPECT_TRUE(w.situazioneCalcolata());
        ASSERT_EQ(w.risultato().fondi.size(), 1u);
        // Only the 20 units of 2011 are in the copy taken over. It has no opening row, so the 100
        // units of 2009 are not counted yet.
        EXPECT_DOUBLE_EQ(w.risultato().fondi[0].quote, 20);

        // The layout's three fixed columns are frozen in the grid.
        EXPECT_EQ(w.griglia()->colonneCongelate(), 3);
        ASSERT_NE(w.griglia()->vistaCongelata(), nullptr);
        EXPECT_TRUE(w.griglia()->vistaCongelata()->isVisible());
        // Columns count from 0: the three frozen ones are 0, 1 and 2, so column 3 is the first
        // that the frozen view must hide.
        EXPECT_TRUE(w.griglia()->vistaCongelata()->isColumnHidden(3));
        EXPECT_FALSE(w.griglia()->vistaCongelata()->isColumnHidden(2));

        // A second activation keeps one caption.
        w.show();
        QApplication::processEvents();
        EXPECT_EQ(w.windowTitle().count('|'), 1);

        // A new start date: a new copy (with the opening row) into MovPensione only.
        scriviData(w, 3, "01", "01", "2011");
        // Leaving the year box completes the new start date. The copy made now opens with the
        // units held before 01/01/2011, 100 units at index 10 = 1000, and adds the 20 of June
        // 2011, which gives the 120 expected below.
        w.LasciaCampo(5);
        EXPECT_EQ(w.preparazioni(), 1);
        EXPECT_EQ(w.calcoli(), 2);
        ASSERT_EQ(w.risultato().fondi.size(), 1u);
        EXPECT_DOUBLE_EQ(w.risultato().fondi[0].quote, 120);
        EXPECT_DOUBLE_EQ(w.risultato().fondi[0].saldoIniziale, 1000);
        EXPECT_EQ(count("SELECT COUNT(*) FROM MovCliente"), primaOpener);
        EXPECT_EQ(sessione().gsTabMovLavoro, "MovPensione");
        w.close();
    }
    // The session is read after the block has ended, when the window is both closed and destroyed.
    // Inside the block gsTabMovLavoro still named the window's own table; here it must name the
    // opener's again, and the dates must be the opener's, not the 2011 typed in the window.
    const Sessione& s = sessione();
    EXPECT_EQ(s.glCliCodice, 1234);
    EXPECT_EQ(s.glDataDa, d(1, 1, 2010));
    EXPECT_EQ(s.glDataA, d(31, 12, 2012));
    EXPECT_EQ(s.gsTabMovLavoro, "MovCliente");
    EXPECT_EQ(s.gsNettoLordo, "N");
    EXPECT_EQ(s.gyRicalcola, 1);   // the opener's valuation rows were replaced
    EXPECT_EQ(count("SELECT COUNT(*) FROM MovCliente"), primaOpener);
}

// A refused date must give exactly one message, send the focus to the day box of its own date and
// start no computation, whichever of the three boxes was being left.
TEST_F(FinestraPensioni, FieldChecksAndTheirFocus)
{
    daSituazione(1234, d(1, 1, 2010), d(31, 12, 2012));
    Pensioni w;
    w.show();
    QApplication::processEvents();
    const int calcoli = w.calcoli();
    struct Caso {
        int campo;
        QStringList data;   // start or end boxes
        QString messaggio;
        int numero, fuoco;
    };
    // Each case is wrong at a different level. 31/02/2011 has a valid day and a valid month and
    // fails only as a whole date, so it is caught on leaving the year; month 13 and day 32 fail on
    // their own box. The error number equals the field number, while the focus is always 3 or 6.
    const std::vector<Caso> casi = {
        {5, {"31", "02", "2011"}, "DATA INIZIALE ERRATA", 5, 3},
        {4, {"01", "13", "2011"}, "MESE INIZIALE ERRATO", 4, 3},
        {3, {"32", "01", "2011"}, "GIORNO INIZIALE ERRATO", 3, 3},
        {8, {"30", "02", "2012"}, "DATA FINALE ERRATA", 8, 6},
        {7, {"01", "13", "2012"}, "MESE FINALE ERRATO", 7, 6},
    };
    for (const Caso& c : casi) {
        msgbox_script::clear();
        const int primo = c.campo <= 5 ? 3 : 6;
        scriviData(w, primo, c.data[0], c.data[1], c.data[2]);
        // Entering and leaving are called directly, in the order in which the focus would cause
        // them, so the case does not depend on which box really has the focus.
        w.EntraCampoPensioni(c.campo);
        w.LasciaCampo(c.campo);
        ASSERT_EQ(msgbox_script::shown().size(), 1u) << c.messaggio.toStdString();
        EXPECT_EQ(msgbox_script::shown()[0].text, c.messaggio);
        EXPECT_TRUE(msgbox_script::shown()[0].title.endsWith(" -ERRORE N. " + QString::number(c.numero)));
        EXPECT_EQ(w.campoCorrente(), c.fuoco);
        EXPECT_EQ(w.calcoli(), calcoli);
        // A valid date goes back in before the next case. Otherwise a wrong start date would still
        // be in its boxes while the end date is being checked.
        scriviData(w, primo, primo == 3 ? "01" : "31", primo == 3 ? "01" : "12", primo == 3 ? "2010" : "2012");
    }
    // A day the old month lacks, while the month is still being typed: no
    // message, and the boxes keep what was typed.
    msgbox_script::clear();
    // 31/01/2010 is valid when the day box is left; changing the month to 02 makes 31/02/2010. The
    // first case above shows that such a date is refused on leaving the year, so leaving the month
    // must stay silent and must not correct the day.
    scriviData(w, 3, "31", "01", "2010");
    w.EntraCampoPensioni(3);
    w.LasciaCampo(3);
    w.Txt(4)->setText("02");
    w.EntraCampoPensioni(4);
    w.LasciaCampo(4);
    EXPECT_TRUE(msgbox_script::shown().empty());
    EXPECT_EQ(testiData(w).mid(0, 3), QStringList({"31", "02", "2010"}));
}

// The two client boxes lead to the same result: whichever is filled, the other follows and one
// computation runs. The counter is carried through the whole test, so each step proves both what
// it computes and what it leaves alone.
TEST_F(FinestraPensioni, ClientByCodeOrNameComputesOnceAndOnlyOnAChange)
{
    Pensioni w;
    w.show();
    QApplication::processEvents();
    w.Txt(1)->setText(" ");
    w.EntraCampoPensioni(1);
    // The box is blank on entry and holds 1234 on leaving, so this counts as a change of client:
    // one copy of the movements and one computation.
    w.Txt(1)->setText("1234");
    w.LasciaCampo(1);
    EXPECT_EQ(w.Txt(2)->text(), "ROSSI MARIO");
    EXPECT_EQ(w.calcoli(), 1);
    EXPECT_EQ(w.preparazioni(), 1);
    EXPECT_EQ(sessione().glCliCodice, 1234);

    // The same code typed again: nothing.
    w.EntraCampoPensioni(1);
    w.Txt(1)->setText("1234");
    w.LasciaCampo(1);
    EXPECT_EQ(w.calcoli(), 1);

    // An unknown code: its message, the client cleared, nothing computed.
    msgbox_script::clear();
    w.EntraCampoPensioni(1);
    w.Txt(1)->setText("999");
    w.LasciaCampo(1);
    ASSERT_EQ(msgbox_script::shown().size(), 1u);
    EXPECT_EQ(msgbox_script::shown()[0].text, "CODICE CLIENTE INESISTENTE");
    EXPECT_EQ(sessione().glCliCodice, 0);
    EXPECT_EQ(w.calcoli(), 1);

    // A name matching one client: code and name filled, one computation.
    w.EntraCampoPensioni(2);
    w.Txt(2)->setText("BIANCHI");
    w.LasciaCampo(2);
    EXPECT_EQ(w.Txt(1)->text(), "77");
    EXPECT_EQ(w.Txt(2)->text(), "BIANCHI LUCA");
    EXPECT_EQ(w.calcoli(), 2);
    ASSERT_EQ(w.risultato().fondi.size(), 1u);
    // M9 is the mandate of client 77. The check shows that the figures were replaced too, and not
    // just the name in the box.
    EXPECT_EQ(w.risultato().fondi[0].mandato, "M9");

    // A name matching none.
    msgbox_script::clear();
    w.EntraCampoPensioni(2);
    w.Txt(2)->setText("VERDI");
    w.LasciaCampo(2);
    ASSERT_EQ(msgbox_script::shown().size(), 1u);
    EXPECT_EQ(msgbox_script::shown()[0].text, "CLIENTE NON CODIFICATO");
    EXPECT_EQ(w.calcoli(), 2);
}

// Each cause of a recompute is tried twice where it can repeat: the first time the counter goes up
// by one, the second time it must stay, because nothing has changed since.
TEST_F(FinestraPensioni, ViewAndChangedDataRecomputeOnceAndTheFlagGoesBack)
{
    daSituazione(1234, d(1, 1, 2010), d(31, 12, 2012));
    {
        Pensioni w;
        w.show();
        QApplication::processEvents();
        ASSERT_EQ(w.calcoli(), 1);
        EXPECT_EQ(w.preparazioni(), 1);
        // The start proposed from the client's first movement.
        EXPECT_EQ(testiData(w), QStringList({"01", "06", "2009", "31", "12", "2024"}));
        w.combo1()->setCurrentIndex(1);
        // In Qt setCurrentIndex does not emit activated, which is kept for a choice made by the
        // user. The test emits it by hand to reach the window's handler.
        Q_EMIT w.combo1()->activated(1);
        EXPECT_EQ(w.calcoli(), 2);
        EXPECT_TRUE(w.lordo());
        Q_EMIT w.combo1()->activated(1);
        EXPECT_EQ(w.calcoli(), 2);

        // A window opened from here changed the movements: they reach the figures.
        const double prima = w.risultato().fondi.at(0).quote;
        // The new movement of 10 units goes into the stored movements, not into the window's copy.
        // The units can rise by 10 only if the recompute makes the copy again.
        movimento("M1", "VER", d(1, 6, 2012), 100, 10);
        sessione().gyRicalcola = 1;
        w.RicalcolaSeVariato();
        EXPECT_EQ(w.calcoli(), 3);
        EXPECT_DOUBLE_EQ(w.risultato().fondi.at(0).quote, prima + 10);
        // The flag is consumed by the recompute. If it stayed at 1, the second call below would
        // compute again for the same change.
        EXPECT_EQ(sessione().gyRicalcola, 0);
        w.RicalcolaSeVariato();
        EXPECT_EQ(w.calcoli(), 3);

        w.checkClose()->click();
        EXPECT_EQ(w.calcoli(), 4);
        w.close();
    }
    // The window had set the flag back to 0 for itself, yet on closing it must be 1 for the
    // opener. The gross view chosen inside must not leak out either, so the session reads N again.
    EXPECT_EQ(sessione().gyRicalcola, 1);
    EXPECT_EQ(sessione().gsNettoLordo, "N");
}

// The list grows with its rows up to a limit and disappears when empty. The cases are one row,
// seven rows and none.
TEST_F(FinestraPensioni, InterventionsListHeight)
{
    run("INSERT INTO TabAzioni (TbaCodice, TbaDescrizione, TbaColore) VALUES ('A1', 'UNO', 255), ('A2', 'DUE', 0),"
        " ('A3', 'TRE', 0), ('A4', 'QUATTRO', 0), ('A5', 'CINQUE', 0), ('A6', 'SEI', 0), ('A7', 'SETTE', 0),"
        " ('A8', 'OTTO', 0)");
    run("INSERT INTO Azioni (AzCliente, AzCodice, AzDelete) VALUES (1234, 'A1', ' '), (1234, 'A8', 'S')");
    daSituazione(1234, d(1, 1, 2010), d(31, 12, 2012));
    Pensioni w;
    w.show();
    QApplication::processEvents();
    QTableView* t = w.interventi();
    // The expected heights are worked out in twips from the real row height and converted at the
    // end, so that rounding to pixels happens once, as in the expected formula.
    const int riga = pxToTwips(t->verticalHeader()->defaultSectionSize());
    ASSERT_TRUE(t->isVisible());
    EXPECT_EQ(t->model()->rowCount(), 1);   // the deleted one never shows
    const int bordo = 2 * t->frameWidth();   // the rows' height is inside the frame
    // One row gets its own height plus 10 twips, not the 5 per row of the longer list.
    EXPECT_EQ(t->height() - bordo, twipsToPx(riga + 10));

    for (const char* c : {"A2", "A3", "A4", "A5", "A6", "A7"})
        run("INSERT INTO Azioni (AzCliente, AzCodice, AzDelete) VALUES (1234, ?, ' ')", {QString::fromLatin1(c)});
    // The rows were added straight to the table, so the list has to be loaded again before the
    // model can show them.
    w.CaricaInterventiCliente();
    EXPECT_EQ(t->model()->rowCount(), 7);
    // Seven rows are in the model but the height is that of four, so the others are reached by
    // scrolling.
    EXPECT_EQ(t->height() - bordo, twipsToPx(4 * (riga + 5)));

    run("DELETE FROM Azioni");
    w.CaricaInterventiCliente();
    EXPECT_FALSE(t->isVisible());
}

} // namespace

namespace {

// Adds the ways into the mandate's panel. Some tests call the window's handlers directly, which is
// enough for the data; others send real mouse and key events, which also exercise the focus, the
// frozen columns and the buttons.
class PannelloFondo : public FinestraPensioni
{
public:
    // The grid row of the mandate (or of its option) in the window.
    static int riga(Pensioni& w, TipoRigaFondi tipo)
    {
        // The first row of the wanted type is returned, which is enough with one mandate for the
        // client; -1 means there is none, so tests check it before using it as a row.
        const auto& r = w.grigliaFondi().righe;
        for (size_t i = 0; i < r.size(); ++i)
            if (r[i].tipo == tipo)
                return int(i);
        return -1;
    }
    // A double click at x pixels from the column's left edge (the middle
    // when x is negative).
    static void doppioClick(Pensioni& w, int riga, int colonna, int x = -1)
    {
        const int sinistra = w.griglia()->columnViewportPosition(colonna);
        // The double click handler receives only the row. The column has to come from the position
        // given to the mouse-down handler, so this call must be made first.
        w.Grid1_MouseDown(sinistra + (x < 0 ? w.griglia()->columnWidth(colonna) / 2 : x));
        w.Grid1_DblClick(riga);
    }
    // The user's double click on the fund name of a row (a frozen column).
    static void doppioClickUtente(Pensioni& w, int riga)
    {
        QTableView* v = w.griglia()->vistaCongelata();
        // gtest allows ASSERT macros only in functions returning void, and a failure leaves this
        // helper alone, not the test that called it.
        ASSERT_NE(v, nullptr);
        const int c = w.layout().ColonnaNomeFondo;
        // The point is in the coordinates of the frozen view's viewport, the widget that receives
        // the mouse events. Its centre keeps the click clear of the cell's edges.
        const QPoint p(v->columnViewportPosition(c) + v->columnWidth(c) / 2,
                       v->rowViewportPosition(riga) + v->rowHeight(riga) / 2);
        QTest::mousePress(v->viewport(), Qt::LeftButton, {}, p);
        QTest::mouseRelease(v->viewport(), Qt::LeftButton, {}, p);
        QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, p);
    }
    static QPushButton* pulsante(Pensioni& w, int k)
    {
        // Buttons are found by object name, and k is the same index that cmdNoteMand_Click takes:
        // 0 confirms, 1 brings back the stored figures, 3 leaves.
        return w.findChild<QPushButton*>(QStringLiteral("cmdNoteMand(%1)").arg(k));
    }
};

// The notes belong to Mandati and the eight figures to FondiPensione, but one confirm writes both.
// The test goes through leaving, a failed confirm and a good one on the same mandate, comparing
// both tables and the computation counter each time.
TEST_F(PannelloFondo, ConfirmWritesNotesAndFiguresTogetherExitWritesNothing)
{
    run("UPDATE Mandati SET ManPeriodo = 3, ManTipoPeriodo = 2, ManPassWd = 'segreta', ManNote = 'PRIMA'"
        " WHERE ManMandato = 'M1'");
    daSituazione(1234, d(1, 1, 2010), d(31, 12, 2012));
    Pensioni w;
    w.show();
    QApplication::processEvents();
    const int r = riga(w, TipoRigaFondi::Mandato);
    ASSERT_GE(r, 0);
    doppioClick(w, r, w.layout().ColonnaNomeFondo);
    ASSERT_TRUE(w.pannelloMandato()->isVisible());
    EXPECT_TRUE(w.findChild<QLabel*>("lbNoteTit")->text().startsWith("Fondo  M1  FP1-"));
    EXPECT_EQ(w.base(5)->text(), "3 MESI");
    // The mask has eight asterisks while the stored password has seven letters, so not even its
    // length is shown.
    EXPECT_EQ(w.base(2)->text(), "********");
    // Boxes 10 to 17 stand for FpImporto1 to FpImporto8. M1 has no row in FondiPensione yet, and
    // each box then holds one space, not an empty text.
    for (int i = 10; i <= 17; ++i)
        EXPECT_EQ(w.Txt(i)->text(), " ");

    // "&USCITA": nothing written, nothing computed.
    const int calcoli = w.calcoli();
    w.Txt(10)->setText("999");
    w.cmdNoteMand_Click(3);
    EXPECT_FALSE(w.pannelloMandato()->isVisible());
    EXPECT_EQ(count("SELECT COUNT(*) FROM FondiPensione"), 0);
    EXPECT_EQ(w.calcoli(), calcoli);

    // A failed write of the figures: the notes stay as they were, the panel open.
    doppioClick(w, r, w.layout().ColonnaNomeFondo);
    w.note()->setPlainText("NUOVA");
    w.Txt(10)->setText("1200,5");
    // The trigger makes SQLite refuse the insert of the figures. The note on its own could still
    // be written, so finding PRIMA afterwards proves that the two writes stand or fall together.
    run("CREATE TEMP TRIGGER rifiuta BEFORE INSERT ON FondiPensione BEGIN SELECT RAISE(ABORT, 'rifiutato'); END");
    msgbox_script::clear();
    w.cmdNoteMand_Click(0);
    EXPECT_EQ(msgbox_script::shown().size(), 1u);
    EXPECT_TRUE(w.pannelloMandato()->isVisible());
    EXPECT_EQ(db().scalar("SELECT ManNote FROM Mandati WHERE ManMandato = 'M1'").toString(), "PRIMA");
    EXPECT_EQ(w.calcoli(), calcoli);

    // "&CONFERMA": one row, the blank boxes as 0, one recompute.
    run("DROP TRIGGER rifiuta");
    // The panel stayed open with what was typed, so the same confirm is repeated without filling
    // the boxes again: 1200,5 must now arrive as 1200.5 and the note as NUOVA.
    w.cmdNoteMand_Click(0);
    EXPECT_FALSE(w.pannelloMandato()->isVisible());
    EXPECT_EQ(count("SELECT COUNT(*) FROM FondiPensione WHERE FpMandato = 'M1' AND FpImporto1 = 1200.5"
                    " AND FpImporto2 = 0 AND FpImporto8 = 0"), 1);
    EXPECT_EQ(db().scalar("SELECT ManNote FROM Mandati WHERE ManMandato = 'M1'").toString(), "NUOVA");
    EXPECT_EQ(w.calcoli(), calcoli + 1);
}

// The eight figures are read as every number box reads them, typed or
// pasted; what is no finite number is refused with the box's message and
// nothing is written; the stored figures come back in the Italian form.
TEST_F(PannelloFondo, FiguresReadAsNumbersAndNonNumbersRefused)
{
    daSituazione(1234, d(1, 1, 2010), d(31, 12, 2012));
    Pensioni w;
    w.show();
    // Focus and keyboard shortcuts need an active window. Without this call the Ctrl+V below and
    // the later hasFocus checks would depend on the desktop.
    QApplication::setActiveWindow(&w);
    QApplication::processEvents();
    const int r = riga(w, TipoRigaFondi::Mandato);
    ASSERT_GE(r, 0);
    doppioClickUtente(w, r);
    ASSERT_TRUE(w.pannelloMandato()->isVisible());
    // Typing sends one key at a time, while pasting puts the whole text in at once through the
    // clipboard. Both ways have to end in the same reading of the number.
    auto scrivi = [&w](int box, const QString& testo, bool incolla) {
        QLineEdit* t = w.Txt(box);
        QTest::mouseClick(t, Qt::LeftButton);
        if (incolla) {
            QApplication::clipboard()->setText(testo);
            QTest::keyClick(t, Qt::Key_V, Qt::ControlModifier);
        } else {
            QTest::keyClicks(t, testo);
        }
    };
    scrivi(10, "1.000.000", false);
    scrivi(14, "1.000,50", true);
    msgbox_script::clear();
    QTest::mouseClick(pulsante(w, 0), Qt::LeftButton);
    EXPECT_TRUE(msgbox_script::shownTexts().isEmpty()) << msgbox_script::shownTexts().join('|').toStdString();
    ASSERT_FALSE(w.pannelloMandato()->isVisible());
    const QString figure = "SELECT FpImporto1 || '|' || FpImporto5 || '|' || FpImporto2 FROM FondiPensione"
                           " WHERE FpMandato = 'M1'";
    // Dots are read as thousands and the comma as the decimal sign: 1.000.000 gives 1000000 and
    // 1.000,50 gives 1000.5. Box 11 was left blank and is stored as 0. SQLite writes a real with a
    // decimal part, hence the .0.
    EXPECT_EQ(db().scalar(figure).toString().toStdString(), "1000000.0|1000.5|0.0");

    doppioClickUtente(w, riga(w, TipoRigaFondi::Mandato));
    ASSERT_TRUE(w.pannelloMandato()->isVisible());
    EXPECT_EQ(w.Txt(10)->text().toStdString(), "1000000");
    EXPECT_EQ(w.Txt(14)->text().toStdString(), "1000,5");

    struct Caso {
        int box;
        const char* testo;
        bool incolla;
        const char* messaggio;
    };
    // The texts fail in different ways: inf and nan are names that a number parser may accept,
    // 1e999 overflows a double, a lone minus has no digits and the last is a date. Each message
    // names the box at fault, so a shift between boxes and figures would show up too.
    const Caso casi[] = {{11, "inf", true, "RENDITA 1/3 ERRATA"},    {12, "nan", true, "RENDITA 1/2 ERRATA"},
                         {15, "1e999", true, "CAPITALE 1/3 ERRATO"}, {16, "-", false, "CAPITALE 1/2 ERRATO"},
                         {17, "1/2/2024", true, "CAPITALE 2/3 ERRATO"}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.testo);
        QTest::mouseClick(pulsante(w, 1), Qt::LeftButton);   // back to the stored figures
        // A letter is added to the notes so that there is something else to save. If the bad
        // figure did not stop the whole confirm, the X would be found in Mandati.
        QTest::keyClicks(w.note(), "X");
        scrivi(c.box, QString::fromLatin1(c.testo), c.incolla);
        msgbox_script::clear();
        QTest::mouseClick(pulsante(w, 0), Qt::LeftButton);
        EXPECT_EQ(msgbox_script::shownTexts().join('|').toStdString(), c.messaggio);
        EXPECT_TRUE(w.pannelloMandato()->isVisible());
        EXPECT_TRUE(w.Txt(c.box)->hasFocus());
        EXPECT_EQ(db().scalar(figure).toString().toStdString(), "1000000.0|1000.5|0.0");
        EXPECT_EQ(count("SELECT COUNT(*) FROM FondiPensione WHERE FpImporto2 <> 0 OR FpImporto3 <> 0"
                        " OR FpImporto6 <> 0 OR FpImporto7 <> 0 OR FpImporto8 <> 0"), 0);
        EXPECT_EQ(count("SELECT COUNT(*) FROM Mandati WHERE ManNote LIKE '%X%'"), 0);
    }
    QTest::mouseClick(pulsante(w, 3), Qt::LeftButton);
}

// Only FpImporto7 is set, which gives M1 one option row, 1/2. Opened from there, the panel names
// the option in its title instead of the product, but shows the figures of the whole mandate, with
// 500 in box 16.
TEST_F(PannelloFondo, OptionRowOpensThePanelOfItsMandate)
{
    run("INSERT INTO FondiPensione (FpMandato, FpImporto1, FpImporto2, FpImporto3, FpImporto4, FpImporto5, FpImporto6,"
        " FpImporto7, FpImporto8) VALUES ('M1', 0, 0, 0, 0, 0, 0, 500, 0)");
    daSituazione(1234, d(1, 1, 2010), d(31, 12, 2012));
    Pensioni w;
    w.show();
    QApplication::processEvents();
    const int r = riga(w, TipoRigaFondi::Opzione);
    ASSERT_GE(r, 0);
    doppioClick(w, r, w.layout().ColonnaNomeFondo);
    ASSERT_TRUE(w.pannelloMandato()->isVisible());
    EXPECT_EQ(w.findChild<QLabel*>("lbNoteTit")->text(), "Fondo  M1  1/2");
    EXPECT_EQ(w.Txt(16)->text(), "500");
    w.cmdNoteMand_Click(3);
    // A summary row has no mandate: nothing opens.
    doppioClick(w, riga(w, TipoRigaFondi::TotaleGruppo), w.layout().ColonnaNomeFondo);
    EXPECT_FALSE(w.pannelloMandato()->isVisible());
}

// A confirm that changes nothing keeps the fund's row and the mandate's
// notes as stored, to the bit: a Null figure shown blank, a 0, figures with
// more digits than shown, a Null note, after the boxes were entered and
// left. A figure changed writes that figure alone.
TEST_F(PannelloFondo, AnUnchangedConfirmKeepsTheStoredFiguresAndNotes)
{
    run("UPDATE Mandati SET ManNote = NULL WHERE ManMandato = 'M1'");
    run("INSERT INTO FondiPensione (FpMandato, FpImporto1, FpImporto2, FpImporto3, FpImporto4, FpImporto5, FpImporto6,"
        " FpImporto7, FpImporto8) VALUES ('M1', NULL, 0, 1234.5678901234567, 0.1 + 0.2, 1e15 / 3, NULL,"
        " -0.000000123456789, 12.3456789)");
    // The rows are read again at each call, the fund's row first and the mandate's after it. The
    // last step relies on that order when it edits entry 0.
    const auto righe = [] {
        return prova::righeEsatte(QStringLiteral("FondiPensione"), QStringLiteral("FpMandato = 'M1'"))
               + prova::righeEsatte(QStringLiteral("Mandati"), QStringLiteral("ManMandato = 'M1'"));
    };
    const QStringList prima = righe();
    daSituazione(1234, d(1, 1, 2010), d(31, 12, 2012));
    Pensioni w;
    w.show();
    QApplication::setActiveWindow(&w);
    QApplication::processEvents();
    // Three runs: from the first figure with a click, from the notes with a click, and from the
    // first figure with Alt+C, where the confirm is reached without clicking the button.
    for (const auto& [dalleNote, conAlt] : {std::pair{false, false}, {true, false}, {false, true}}) {
        SCOPED_TRACE(dalleNote ? "from the notes" : "from the first figure");
        SCOPED_TRACE(conAlt ? "Alt+C" : "click");
        doppioClickUtente(w, riga(w, TipoRigaFondi::Mandato));
        ASSERT_TRUE(w.pannelloMandato()->isVisible());
        // FpImporto1 is Null and FpImporto2 is 0, yet both boxes show one space. The text alone
        // cannot tell them apart, so a confirm that wrote back what the boxes show would turn one
        // into the other.
        EXPECT_EQ(w.Txt(10)->text(), " ");
        EXPECT_EQ(w.Txt(11)->text(), " ");
        // The boxes entered and left by clicks and Tab.
        if (dalleNote)
            QTest::mouseClick(w.note()->viewport(), Qt::LeftButton);
        QTest::mouseClick(w.Txt(10), Qt::LeftButton);
        // Seven Tabs, each sent to whatever has the focus at that moment, go on from box 10
        // through the other figures, so that entering and leaving a box is tried as well.
        for (int i = 10; i < 17; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        msgbox_script::clear();
        if (conAlt)
            prova::altC(QApplication::focusWidget(), pulsante(w, 0));
        else
            QTest::mouseClick(pulsante(w, 0), Qt::LeftButton);
        EXPECT_TRUE(msgbox_script::shownTexts().isEmpty()) << msgbox_script::shownTexts().join('|').toStdString();
        EXPECT_FALSE(w.pannelloMandato()->isVisible());
        EXPECT_EQ(righe(), prima) << prova::testoRighe(righe());
    }

    // One figure typed: that column alone changes.
    doppioClickUtente(w, riga(w, TipoRigaFondi::Mandato));
    ASSERT_TRUE(w.pannelloMandato()->isVisible());
    QTest::mouseClick(w.Txt(15), Qt::LeftButton);
    // The blank in the box is selected first so that the typed figure replaces it.
    w.Txt(15)->selectAll();
    QTest::keyClicks(w.Txt(15), "500");
    QTest::mouseClick(pulsante(w, 0), Qt::LeftButton);
    EXPECT_FALSE(w.pannelloMandato()->isVisible());
    QStringList attese = prima;
    // Box 15 is FpImporto6, Null until now. The expected rows are the original ones with this
    // single value replaced, so any other column touched by the confirm makes the comparison fail.
    attese[0].replace(QStringLiteral("FpImporto6=null:"), QStringLiteral("FpImporto6=real:500"));
    EXPECT_EQ(righe(), attese) << prova::testoRighe(righe());
}

// Tab in the notes moves on to the first figure, as from every other box,
// and puts no tab character in them: a Null note and a written one, entered
// by a click, left by Tab and confirmed, stay as stored.
TEST_F(PannelloFondo, TabLeavesTheNotesAndTypesNothingInThem)
{
    const QVariant note[] = {QVariant(), QStringLiteral("RISCATTO PARZIALE")};
    // A new window is opened for each note, after the note has been stored, so the second run
    // starts from what is in the table and not from the panel of the first.
    for (const QVariant& stored : note) {
        SCOPED_TRACE(stored.isNull() ? "Null note" : "written note");
        run("UPDATE Mandati SET ManNote = ? WHERE ManMandato = 'M1'", {stored});
        const QStringList prima = prova::righeEsatte(QStringLiteral("Mandati"), QStringLiteral("ManMandato = 'M1'"));
        daSituazione(1234, d(1, 1, 2010), d(31, 12, 2012));
        Pensioni w;
        w.show();
        QApplication::setActiveWindow(&w);
        QApplication::processEvents();
        doppioClickUtente(w, riga(w, TipoRigaFondi::Mandato));
        ASSERT_TRUE(w.pannelloMandato()->isVisible());
        ASSERT_TRUE(prova::raggiungibile(w.note()->viewport()));
        // A text edit receives the mouse on its viewport but the keys on itself, which is why the
        // click and the Tab below go to different widgets.
        QTest::mouseClick(w.note()->viewport(), Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_TRUE(w.note()->hasFocus());
        const QString mostrate = w.note()->toPlainText();
        // By default QPlainTextEdit inserts a tab character for this key. That character would
        // make the note differ from the stored one, and the confirm would then save it.
        QTest::keyClick(w.note(), Qt::Key_Tab);
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), w.Txt(10));
        EXPECT_EQ(w.note()->toPlainText(), mostrate);
        msgbox_script::clear();
        QTest::mouseClick(pulsante(w, 0), Qt::LeftButton);
        EXPECT_TRUE(msgbox_script::shownTexts().isEmpty()) << msgbox_script::shownTexts().join('|').toStdString();
        EXPECT_FALSE(w.pannelloMandato()->isVisible());
        EXPECT_EQ(prova::righeEsatte(QStringLiteral("Mandati"), QStringLiteral("ManMandato = 'M1'")), prima)
            << prova::testoRighe(prova::righeEsatte(QStringLiteral("Mandati"), QStringLiteral("ManMandato = 'M1'")));
    }
}

} // namespace

namespace {

TEST_F(FinestraPensioni, SnapshotFileOfTheGrid)
{
    percorsi().gsCartellaLavoro = dir.path() + "/";
    daSituazione(1234, d(1, 1, 2024), d(31, 12, 2024));
    sessione().giPeriodo = 4;   // free dates: the period stays as the situation had it
    Pensioni w;
    w.show();
    QApplication::processEvents();
    // The snapshot needs at least one mandate in the grid. Without this check the refusal tested
    // next could come from an empty grid rather than from the name.
    ASSERT_GT(w.grigliaFondi().mandati, 0);

    w.text1()->setText("..\\X");
    msgbox_script::clear();
    w.MemorizzaSituazioneFondi();
    ASSERT_EQ(msgbox_script::shown().size(), 1u);   // refused: nothing outside the work folder
    EXPECT_TRUE(QDir(dir.path()).entryList({"SfP*"}).isEmpty());

    w.text1()->setText("ANNUALE");
    msgbox_script::clear();
    w.MemorizzaSituazioneFondi();
    EXPECT_TRUE(msgbox_script::shown().empty());
    // The file name is made of SfP, the client code on six digits (001234), the end date as year,
    // month and day (241231) and the name typed by the user.
    QFile f(dir.filePath("SfP001234241231ANNUALE.csv"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> righe = f.readAll().split('\n');
    // The lines at index 1, 2 and 3 are read below, so the size is checked first. They are trimmed
    // where the whole line matters, to drop a carriage return if there is one.
    ASSERT_GT(righe.size(), 4);
    EXPECT_EQ(righe[1].trimmed(), "1234;ROSSI MARIO;01/01/2024;31/12/2024;;;0;Netto;");
    EXPECT_EQ(righe[2].trimmed().count(';'), 27);   // 25 columns: count, fixed and 25 widths
    EXPECT_TRUE(righe[3].startsWith("PR; N. POSIZ.;"));
}

TEST_F(FinestraPensioni, NoSnapshotWithoutFunds)
{
    percorsi().gsCartellaLavoro = dir.path() + "/";
    // The first movement is of 2009, so in 2000 the client holds nothing and the grid has no
    // mandate. The name typed below is a valid one, which leaves the missing funds as the reason
    // for the refusal.
    daSituazione(1234, d(1, 1, 2000), d(31, 12, 2000));   // before any movement
    sessione().giPeriodo = 4;
    Pensioni w;
    w.show();
    QApplication::processEvents();
    w.text1()->setText("VUOTO");
    msgbox_script::clear();
    w.MemorizzaSituazioneFondi();
    ASSERT_EQ(msgbox_script::shown().size(), 1u);
    EXPECT_EQ(msgbox_script::shown()[0].text, "NESSUN FONDO PENSIONE DA MEMORIZZARE");
    EXPECT_TRUE(QDir(dir.path()).entryList({"SfP*"}).isEmpty());
}

} // namespace

// F7: the grid's amounts in lire without decimals, then the notice; again,
// back to euro.
TEST_F(FinestraPensioni, F7ShowsTheAmountsInLireThenTheNotice)
{
    int avvisi = 0;
    const auto prima = menuHooks().apriEspMonB;
    // The notice is replaced by a counter, so no other window opens during the test. The lambda
    // refers to a local variable, which is why the previous hook is put back before the test ends.
    menuHooks().apriEspMonB = [&avvisi](QWidget*) { ++avvisi; };
    daSituazione(1234, d(1, 1, 2010), d(31, 12, 2024));
    {
        Pensioni w;
        w.show();
        QApplication::processEvents();
        // The row is looked up again at each call because F7 changes the texts in the grid. With
        // no mandate row it returns an empty list, and value() then gives an empty text instead of
        // reading out of range.
        auto celleMandato = [&w] {
            for (const RigaFondi& r : w.grigliaFondi().righe)
                if (r.tipo == TipoRigaFondi::Mandato)
                    return r.celle;
            return QStringList();
        };
        const QStringList euro = celleMandato();
        int saldo = -1;
        // The balance column is found by its euro text, 130 units * 12 = 1.560,00, so the test
        // does not depend on the column's position.
        for (int c = 0; c < euro.size(); ++c)
            if (euro[c].trimmed() == "1.560,00")
                saldo = c;
        ASSERT_GE(saldo, 0) << euro.join('|').toStdString();
        QTest::keyClick(&w, Qt::Key_F7);
        // 1560 * 1936.27 = 3020581.2, shown without decimals. The second F7 must give back exactly
        // 1.560,00, which a conversion of the rounded lire could miss.
        EXPECT_EQ(celleMandato().value(saldo).trimmed(), "3.020.581");
        EXPECT_EQ(avvisi, 1);
        QTest::keyClick(&w, Qt::Key_F7);
        EXPECT_EQ(celleMandato().value(saldo).trimmed(), "1.560,00");
        EXPECT_EQ(avvisi, 2);
        w.close();
    }
    menuHooks().apriEspMonB = prima;
}
