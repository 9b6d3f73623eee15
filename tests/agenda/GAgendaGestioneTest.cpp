// The agenda's edit panel: new and changed appointments, exit, the memo
// client, the reminder and the checks.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "FixtureAgenda.h"
#include "agenda/Appuntamenti.h"
#include "agenda/GestioneAgenda.h"
#include "agenda/ui/GAgenda.h"
#include "core/Percorsi.h"
#include "core/Sessione.h"
#include "core/ui/kit/Kit.h"
#include "support/Attese.h"

using namespace vestra;

namespace {

// Drives the edit panel through the window's own methods and numbered boxes, then reads the tables
// to see what was really written. SetUp runs before each test, so they all start from the same two
// states, two clients and one intervention, and add their own appointments. Message boxes are
// scripted, so a question needs its answer queued before the call that asks it.
struct GAgendaGestioneTest : test::FixtureAgenda {
    void SetUp() override
    {
        test::FixtureAgenda::SetUp();
        msgbox_script::enable();
        percorsi().gsFileIni = dir.filePath(QStringLiteral("vestra.ini"));
        ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO tabStatiApp (Codice, Descrizione, Colore, Tipo) VALUES"
                                             " ('A', 'APERTO', 0, ' '), ('C', 'CHIUSO', 0, 'C')")));
        // The doubled quote stores O'BRIEN, a name with an apostrophe that ReminderAndChecks later
        // looks up by name.
        ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO Clienti (CliCodice, CliRagsoc) VALUES (100, 'ROSSI'),"
                                             " (200, 'O''BRIEN')")));
        azione(QStringLiteral("VIS"), QStringLiteral("VISITA"), 255);
        // Set before a test builds its window: the day view then stands on this Tuesday, which is
        // why a double click at 10:30 gives 45363.4375.
        sessione().glDataDa = kMartedi;
    }
    // A day number whose fraction is the time of day: 10:00 is kMartedi + 10.0 / 24, and 10:30
    // adds 10.5 / 24 = 0.4375.
    static constexpr int kMartedi = 45363;   // 12/03/2024
    // Finds the row by its exact time text, so the tests do not depend on the hour at which the
    // day grid starts. A time that is not in the grid gives -1.
    static int rigaOra(const GAgenda& w, const QString& ora)
    {
        const auto& r = w.modelloGiorno()->righe();
        for (int i = 0; i < r.size(); ++i)
            if (r.at(i).ora == ora)
                return i;
        return -1;
    }
};

TEST_F(GAgendaGestioneTest, NewWithoutClientGoesToTheMemoClientOnce)
{
    GAgenda w;
    w.cmdWekDay_Click();   // the day view
    w.DoppioClickGiorno(rigaOra(w, QStringLiteral("10:30")), GgNominativo);
    EXPECT_FALSE(w.pctGest()->isHidden());
    EXPECT_DOUBLE_EQ(w.buffer().data, 45363.4375);
    w.ConfermaGestione();
    EXPECT_TRUE(w.pctGest()->isHidden());
    // The time is a floating-point fraction of a day, so it is matched within 1e-6 of a day, less
    // than a tenth of a second, and not by equality.
    EXPECT_EQ(righe("Appuntamenti WHERE ApCliente = 999999999 AND ABS(ApData - 45363.4375) < 1e-6"), 1);
    EXPECT_EQ(righe("Clienti WHERE CliCodice = 999999999 AND CliRagsoc = '.' AND CliSesso = 'X'"), 1);
    w.DoppioClickGiorno(rigaOra(w, QStringLiteral("11:00")), GgNominativo);
    w.ConfermaGestione();
    // The second confirmation must reuse the memo client made by the first, not insert it again.
    EXPECT_EQ(righe("Clienti WHERE CliCodice = 999999999"), 1);
    EXPECT_EQ(sessione().gyRicalcola, 1);
}

TEST_F(GAgendaGestioneTest, ChangeExitAndClientMove)
{
    appuntamento(100, kMartedi + 10.0 / 24, QStringLiteral("VIS"));
    GAgenda w;
    // The appointment is addressed by client, date with time, and intervention code together, so
    // all three must match the row inserted above.
    w.ModificaAppuntamento(100, kMartedi + 10.0 / 24, QStringLiteral("VIS"));
    EXPECT_EQ(w.lbTitGest()->text(), QStringLiteral("GESTIONE APPUNTAMENTO DI  MARTEDÌ  12/03/24  ore  10:00"));
    EXPECT_EQ(w.Txt(7)->text(), QStringLiteral("ROSSI"));
    // Exit after edits: the row as it was, and still there while the panel was open.
    EXPECT_EQ(righe("Appuntamenti"), 1);
    w.Txt(10)->setText(QStringLiteral("CAMBIATO"));
    w.UscitaGestione();
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT ApCausa FROM Appuntamenti")).toString(), QStringLiteral("causa"));
    // Another client: one live row, under the new client.
    w.ModificaAppuntamento(100, kMartedi + 10.0 / 24, QStringLiteral("VIS"));
    w.Txt(6)->setText(QStringLiteral("200"));
    // The name is emptied along with the code change, so ROSSI does not stay beside code 200.
    w.Txt(7)->setText(QString());
    w.ConfermaGestione();
    // ApDelete below 'S' selects the live rows. A move that left the old row live under client 100
    // would count 2 here.
    EXPECT_EQ(righe("Appuntamenti WHERE ApDelete < 'S'"), 1);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT ApCliente FROM Appuntamenti")).toInt(), 200);
    // Onto the key of another live appointment: asked; No writes nothing.
    appuntamento(100, kMartedi + 10.0 / 24, QStringLiteral("VIS"));
    w.ModificaAppuntamento(200, kMartedi + 10.0 / 24, QStringLiteral("VIS"));
    w.Txt(6)->setText(QStringLiteral("100"));
    w.Txt(7)->setText(QString());
    // Queued first because the question comes up inside ConfermaGestione.
    msgbox_script::pushAnswer(vbNo);
    w.ConfermaGestione();
    EXPECT_EQ(msgbox_script::shownTexts().last(), QStringLiteral("APPUNTAMENTO GIA' ESISTENTE: LO SOSTITUISCO?"));
    // Still the moved row of client 200 and the new one of client 100. The panel also stays open,
    // so the user can choose another key.
    EXPECT_EQ(righe("Appuntamenti"), 2);
    EXPECT_FALSE(w.pctGest()->isHidden());
}

TEST_F(GAgendaGestioneTest, ReminderAndChecks)
{
    // The minutes are turned into the larger unit: 90 / 60 = 1.5 in unit 1 (hours), and 2880 /
    // 1440 = 2 in unit 2 (days).
    const Avviso a = AvvisoDaMinuti(90);
    EXPECT_EQ(a.quantita, 1.5);
    EXPECT_EQ(a.unita, 1);
    EXPECT_EQ(AvvisoDaMinuti(2880).quantita, 2);
    EXPECT_EQ(AvvisoDaMinuti(2880).unita, 2);
    const double dieci = kMartedi + 10.0 / 24;
    // One day is taken off Tuesday 10:00, giving Monday at the same time. The negative 30 minutes
    // below falls after the appointment, at 10:30.
    EXPECT_EQ(TestoSveglia(dieci, MinutiAvviso(1, 2)), QStringLiteral("LUNEDÌ\n11/03/24  10:00"));
    EXPECT_EQ(TestoSveglia(dieci, MinutiAvviso(-30, 0)), QStringLiteral("MARTEDÌ\n12/03/24  10:30"));

    appuntamento(100, dieci, QStringLiteral("VIS"));
    // Stored in minutes; the panel must show it as 1,5 hours, with a decimal comma.
    db().exec(QStringLiteral("UPDATE Appuntamenti SET ApAllarm = 90"));
    GAgenda w;
    w.ModificaAppuntamento(100, dieci, QStringLiteral("VIS"));
    EXPECT_EQ(w.Txt(11)->text(), QStringLiteral("1,5"));
    EXPECT_EQ(w.cmbAllarm()->currentText(), QStringLiteral("ore"));
    EXPECT_FALSE(w.pctAvvisa()->isHidden());
    // Changing the text is enough to hide the reminder part; nothing is confirmed in between.
    w.Txt(11)->setText(QStringLiteral("0"));
    EXPECT_TRUE(w.pctAvvisa()->isHidden());

    // Checks.
    w.Txt(2)->setText(QStringLiteral("13"));
    // ControllaCampo returns the number of the box at fault, or 0 when the value is accepted.
    EXPECT_EQ(w.ControllaCampo(2), 2);
    msgbox_script::clear();
    EXPECT_EQ(w.MostraErrore(2), 2);
    EXPECT_EQ(msgbox_script::shownTexts(), QStringList{"MESE ERRATO"});
    // The number returned is not always the one passed in: 2 gives 2, but 3 gives 1.
    EXPECT_EQ(w.MostraErrore(3), 1);
    w.Txt(2)->setText(QStringLiteral("03"));
    w.Txt(8)->setText(QStringLiteral("ZZ"));
    EXPECT_EQ(w.ControllaCampo(8), 8);
    // An unknown code leaves a single space as its description, not an empty text.
    EXPECT_EQ(w.Txt(9)->text(), QStringLiteral(" "));
    // An apostrophe in the code must end as an ordinary unknown code, with the same result as ZZ.
    w.Txt(8)->setText(QStringLiteral("D'A"));
    EXPECT_EQ(w.ControllaCampo(8), 8);
    // With the code empty, the name alone has to find the client, and the check fills in code 200.
    w.Txt(6)->setText(QString());
    w.Txt(7)->setText(QStringLiteral("O'BRIEN"));
    EXPECT_EQ(w.ControllaCampo(7), 0);
    EXPECT_EQ(w.Txt(6)->text(), QStringLiteral("200"));
    // The picker: code, description in its colour, on to the reason.
    w.CercaCodice(8);
    EXPECT_FALSE(w.pctAzioni()->isHidden());
    w.ScegliAzione(0);
    EXPECT_EQ(w.Txt(8)->text(), QStringLiteral("VIS"));
    EXPECT_EQ(w.Txt(9)->text(), QStringLiteral("VISITA"));
    EXPECT_EQ(w.Txt(9)->palette().color(QPalette::Text), ColoreDaNumero(255));
    // The focus goes past box 9, the description just filled in, to the reason in box 10.
    EXPECT_EQ(w.campo(), 10);
    EXPECT_TRUE(w.pctAzioni()->isHidden());
}

// Closing the window with the panel open writes nothing; the picker takes a
// row with Enter and closes when its list loses the focus.
TEST_F(GAgendaGestioneTest, CloseBoxWritesNothingAndThePickerTakesEnter)
{
    azione(QStringLiteral("ALT"), QStringLiteral("ALTRO"), 128);
    appuntamento(100, kMartedi + 10.0 / 24, QStringLiteral("VIS"));
    {
        // The inner block destroys the window before the table is read, so a write made on closing
        // or on destruction would be seen too.
        GAgenda w;
        w.show();
        ASSERT_TRUE(prova::esposta(&w));
        w.ModificaAppuntamento(100, kMartedi + 10.0 / 24, QStringLiteral("VIS"));
        w.Txt(9)->setText(QStringLiteral("CAMBIATA"));
        w.Txt(6)->setText(QStringLiteral("200"));
        // The picker by F4 on the intervention field; Enter on its second row.
        w.Txt(8)->setFocus();
        QTest::keyClick(w.Txt(8), Qt::Key_F4);
        ASSERT_FALSE(w.pctAzioni()->isHidden());
        auto* lista = w.pctAzioni()->findChild<QTableView*>(QStringLiteral("TDBGrid2"));
        ASSERT_TRUE(lista);
        ASSERT_EQ(lista->model()->rowCount(), 2);   // ALTRO, VISITA
        // Row 0 is ALTRO although VIS was inserted first.
        lista->setCurrentIndex(lista->model()->index(0, 0));
        QTest::keyClick(lista, Qt::Key_Return);
        EXPECT_EQ(w.Txt(8)->text(), QStringLiteral("ALT"));
        EXPECT_EQ(w.Txt(9)->text(), QStringLiteral("ALTRO"));
        EXPECT_EQ(w.Txt(9)->palette().color(QPalette::Text), ColoreDaNumero(128));
        EXPECT_EQ(w.campo(), 10);
        EXPECT_TRUE(w.pctAzioni()->isHidden());
        // Opened again and left for another field: it closes.
        w.CercaCodice(8);
        // The list must really hold the focus, since losing it is what closes the picker in the
        // next step.
        ASSERT_TRUE(lista->hasFocus());
        w.Txt(10)->setFocus();
        EXPECT_TRUE(w.pctAzioni()->isHidden());
        w.close();
    }
    EXPECT_EQ(righe("Appuntamenti"), 1);
    // Client and note are joined to check both in one read; the 200 typed in the client box must
    // not have reached the row.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT ApCliente || ApNote FROM Appuntamenti")).toString(),
              QStringLiteral("100nota"));
}

TEST_F(GAgendaGestioneTest, EditPanelAndPickerMoveByTheirTitles)
{
    GAgenda w;
    w.resize(1200, 800);
    w.show();
    // Each panel is paired with the label that serves as its drag handle.
    test::pannelliTrascinatiDalTitolo(&w, {{"pctGest", "lbTitGest"}, {"pctAzioni", "Label4"}});
}

} // namespace
