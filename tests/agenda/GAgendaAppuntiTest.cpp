// The agenda's picking, copy, move and paste, generation from a template,
// delete, state change, close-all, export, hints and the fixed time column.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

#include "FixtureAgenda.h"
#include "agenda/AppuntiAgenda.h"
#include "agenda/Appuntamenti.h"
#include "agenda/ui/GAgenda.h"
#include "agenda/ui/PannelloExtra.h"
#include "core/Percorsi.h"
#include "core/Sessione.h"
#include "core/ui/kit/Kit.h"
#include "platform/ini/Ini.h"
#include "platform/ui/ColonneFisse.h"
#include "services/Csv.h"
#include "support/Attese.h"
#include "support/ProgrammaProva.h"

using namespace vestra;

namespace {

// Each test builds a GAgenda on a small known diary, drives it through its click and press
// handlers, then compares both the widgets and the stored rows. The session, the paths and the
// message box script live outside the fixture, so SetUp puts them back to a known state before
// each test.
struct GAgendaAppuntiTest : test::FixtureAgenda {
    void SetUp() override
    {
        test::FixtureAgenda::SetUp();
        // With the script on, a test queues the answer before the call that asks the question, and
        // reads afterwards which texts were shown. Clearing drops what an earlier test left
        // recorded.
        msgbox_script::enable();
        msgbox_script::clear();
        percorsi().gsFileIni = dir.filePath(QStringLiteral("vestra.ini"));
        percorsi().gsCartellaTemp = dir.path() + QLatin1Char('/');
        // Stored as A, S, C, but the state menu lists them by code: entry 0 is A, 1 is C and 2 is
        // S.
        ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO tabStatiApp (Codice, Descrizione, Colore, Tipo) VALUES"
                                             " ('A', 'APERTO', 0, 'A'), ('S', 'SOSPESO', 255, 'S'),"
                                             " ('C', 'CHIUSO', 0, 'C')")));
        ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO Clienti (CliCodice, CliRagsoc) VALUES (100, 'ROSSI'),"
                                             " (200, 'BIANCHI')")));
        azione(QStringLiteral("VIS"), QStringLiteral("VISITA"), 255);
        // Set before a window is built, because the window opens on this date; a test that wants
        // another day changes it first. The flag next to it starts at 0 so that a 1 later shows
        // that a write asked for a recalculation.
        sessione().glDataDa = kMartedi;
        sessione().gyRicalcola = 0;
    }
    void TearDown() override
    {
        msgbox_script::clear();
        test::FixtureAgenda::TearDown();
    }
    static constexpr int kMartedi = 45426;   // 14/05/2024
    // Whole days plus the fraction of the day: 10:00 is 10/24, so about 45426.416667.
    static constexpr double kDieci = kMartedi + 10.0 / 24;

    // Every field of the appointment, so that a copy can be compared whole.
    static void completo(int cliente, double data, const QString& azione, const QString& stato = "S")
    {
        // Inserted first and then filled by an update, because the shared helper covers just part
        // of the columns. The values differ from the defaults, so a field lost in a copy shows up
        // in the comparison.
        appuntamento(cliente, data, azione, "N", 0, stato);
        ASSERT_TRUE(db().exec(QStringLiteral("UPDATE Appuntamenti SET ApNote = 'PORTARE MODULI', ApCausa = 'RINNOVO',"
                                             " ApAllarm = 90, ApDocumento = '/doc/a.pdf', ApAnno = 23, ApDurata = 1"
                                             " WHERE ApCliente = ? AND ABS(ApData - ?) < 1e-6"),
                              {cliente, data}));
    }
    // Every stored field but the date, for comparing two rows.
    static QString campi(int cliente, double data)
    {
        QSqlQuery q = db().query(QStringLiteral("SELECT ApCliente, ApAzione, ApNote, ApStato, ApCausa, ApAllarm,"
                                                " ApDocumento, ApAnno, ApDurata, ApDelete FROM Appuntamenti"
                                                " WHERE ApCliente = ? AND ABS(ApData - ?) < 1e-6"),
                                 {cliente, data});
        if (!q.next())
            return QStringLiteral("<none>");
        QStringList r;
        // The limit must equal the number of columns selected above; change both together, along
        // with the literal strings the tests expect.
        for (int i = 0; i < 10; ++i)
            r << q.value(i).toString();
        return r.join(QLatin1Char('|'));
    }
    // Searches by the text shown in the time column, since row numbers shift with the appointments
    // of the day. The -1 for a missing time is also the row that PremutoGiorno takes as the
    // heading.
    static int rigaGiorno(const GAgenda& w, const QString& ora)
    {
        const auto& r = w.modelloGiorno()->righe();
        for (int i = 0; i < r.size(); ++i)
            if (r.at(i).ora == ora)
                return i;
        return -1;
    }
    static int rigaSettimana(const GAgenda& w, const QString& ora)
    {
        const auto& r = w.modelloSettimana()->righe();
        for (int i = 0; i < r.size(); ++i)
            if (r.at(i).ora == ora)
                return i;
        return -1;
    }
    // Looks up by object name because the caption can hold data, as in "&A=APERTO".
    static QAction* voce(const GAgenda& w, const QString& nome)
    {
        for (QAction* a : w.MuA_Base()->actions())
            if (a->objectName() == nome)
                return a;
        return nullptr;
    }
    // The entries a user sees, by name.
    static QStringList visibili(const GAgenda& w)
    {
        QStringList r;
        // An action's visible flag does not depend on the menu being open, so the list can be read
        // after chiudiMenu. It follows the menu's order, so comparisons check the order as well.
        for (QAction* a : w.MuA_Base()->actions())
            if (a->isVisible() && !a->isSeparator())
                r << a->objectName();
        return r;
    }
    static void chiudiMenu(GAgenda& w)
    {
        // A right press opens the menu; hiding it leaves the entries as the press set them and
        // lets the test go on.
        w.MuA_Base()->hide();
    }
    static void vistaGiorno(GAgenda& w)
    {
        // The button names the view it would switch to, so "&DAY" means that the week is showing.
        // Calling this in the day view does nothing.
        if (w.cmdWekDay()->text() == QLatin1String("&DAY"))
            w.cmdWekDay_Click();
    }
};

// The sequence is pick, copy, press the target, paste. The source must stay as it was, and the
// copy must match it in all the fields that campi reads.
TEST_F(GAgendaAppuntiTest, CopyPastesAWholeSecondAppointmentAtTheCellPressed)
{
    completo(100, kDieci, QStringLiteral("VIS"));
    GAgenda w;
    ASSERT_TRUE(w.pronta());
    // The week of 13/05: Tuesday is column 2, Thursday 16/05 column 4.
    ASSERT_TRUE(w.LeggiCellaSettimana(rigaSettimana(w, QStringLiteral("10:00")), 2));
    // Copying writes nothing yet: it puts the window in a pending mode, shows the mode and the
    // held appointment in two labels and hides the weekend box. The paste ends the mode.
    w.MuA_Copy_Click();
    EXPECT_EQ(w.modoAppunti(), ModoAppunti::Copia);
    EXPECT_FALSE(w.lbModo()->isHidden());
    EXPECT_EQ(w.lbModo()->text(), QStringLiteral("Copia"));
    EXPECT_EQ(w.lbCut()->text(), QStringLiteral("14/05/24 10:00 - ROSSI - PORTARE MODULI"));
    EXPECT_EQ(w.lbCut()->palette().color(QPalette::Window), ColoreDaNumero(0xC0FFC0));
    EXPECT_TRUE(w.chkWeekEnd()->isHidden());
    // A press on an empty cell keeps the held appointment; the menu offers the paste.
    w.PremutoSettimana(rigaSettimana(w, QStringLiteral("11:30")), 4, Qt::RightButton, QPoint(10, 10));
    chiudiMenu(w);
    EXPECT_EQ(visibili(w), (QStringList{"MuA_Paste", "MuA_Modif", "Mua_memo", "MuA_Fine0"}));
    EXPECT_DOUBLE_EQ(w.appuntamento().ApData, kDieci);
    voce(w, QStringLiteral("MuA_Paste"))->trigger();
    // Thursday the 16th is 45428 and 11:30 is 11.5/24, so 45428.479166. The filter of the next
    // query, kDieci + 1, falls on Wednesday and keeps the Tuesday source out.
    const double copia = 45428 + 11.5 / 24;
    EXPECT_NEAR(db().scalar(QStringLiteral("SELECT ApData FROM Appuntamenti WHERE ApData > ?"), {kDieci + 1}).toDouble(),
                45428.479166, 1e-6);
    EXPECT_EQ(campi(100, copia), campi(100, kDieci));
    EXPECT_EQ(campi(100, kDieci), QStringLiteral("100|VIS|PORTARE MODULI|S|RINNOVO|90|/doc/a.pdf|23|1|N"));
    EXPECT_EQ(w.modoAppunti(), ModoAppunti::Nessuno);
    EXPECT_TRUE(w.lbCut()->isHidden());
    EXPECT_EQ(sessione().gyRicalcola, 1);
}

// A move stays in the window until it is pasted: the first window is closed while holding the
// appointment, the second one completes the move.
TEST_F(GAgendaAppuntiTest, MoveMarksTheHeldRowOnlyInTheWindow)
{
    completo(100, kDieci, QStringLiteral("VIS"));
    const QString prima = campi(100, kDieci);
    {
        // The inner block destroys this window before the second one is built, so nothing pending
        // carries over.
        GAgenda w;
        vistaGiorno(w);
        const int r = rigaGiorno(w, QStringLiteral("10:00"));
        w.PremutoGiorno(r, Qt::LeftButton, QPoint());
        w.MuA_Cut_Click();
        EXPECT_EQ(w.modoAppunti(), ModoAppunti::Sposta);
        EXPECT_EQ(w.lbModo()->text(), QStringLiteral("Sposta"));
        EXPECT_EQ(w.lbCut()->palette().color(QPalette::Window), ColoreDaNumero(0xC0E0FF));
        // Both rows of the hour-long appointment carry the marker.
        for (int k : {r, r + 1})
            EXPECT_EQ(w.modelloGiorno()->data(w.modelloGiorno()->index(k, GgNote), Qt::BackgroundRole).value<QColor>(),
                      ColoreDaNumero(0xC0E0C0));
        EXPECT_EQ(campi(100, kDieci), prima);
        // The close box while held: the stored row as it was.
        w.reject();
    }
    EXPECT_EQ(campi(100, kDieci), prima);

    GAgenda w;
    vistaGiorno(w);
    w.PremutoGiorno(rigaGiorno(w, QStringLiteral("10:00")), Qt::LeftButton, QPoint());
    w.MuA_Cut_Click();
    // Pasted at 15:00: the old key gone, the appointment there with its own state.
    w.PremutoGiorno(rigaGiorno(w, QStringLiteral("15:00")), Qt::LeftButton, QPoint());
    w.MuA_Paste_Click();
    // The old row is really gone, not flagged: a flagged one would still be returned by campi,
    // ending in S.
    EXPECT_EQ(campi(100, kDieci), QStringLiteral("<none>"));
    EXPECT_EQ(campi(100, kMartedi + 15.0 / 24), prima);
    EXPECT_EQ(righe("Appuntamenti"), 1);
    // Moved and pasted onto its own slot: unchanged.
    const double quindici = kMartedi + 15.0 / 24;
    // Here source and target have the same key. The row must survive its own move, and must not be
    // taken for another appointment in the way: the last check finds no question asked.
    w.PremutoGiorno(rigaGiorno(w, QStringLiteral("15:00")), Qt::LeftButton, QPoint());
    w.MuA_Cut_Click();
    w.PremutoGiorno(rigaGiorno(w, QStringLiteral("15:00")), Qt::LeftButton, QPoint());
    w.MuA_Paste_Click();
    EXPECT_EQ(campi(100, quindici), prima);
    EXPECT_EQ(righe("Appuntamenti"), 1);
    EXPECT_TRUE(msgbox_script::shownTexts().isEmpty());
}

// Both rows belong to the same client, so moving the 10:00 one to 11:00 lands on a row already
// stored.
TEST_F(GAgendaAppuntiTest, PasteOntoAnotherLiveAppointmentAsksFirst)
{
    completo(100, kDieci, QStringLiteral("VIS"));
    appuntamento(100, kMartedi + 11.0 / 24, QStringLiteral("VIS"));
    GAgenda w;
    vistaGiorno(w);
    w.PremutoGiorno(rigaGiorno(w, QStringLiteral("10:00")), Qt::LeftButton, QPoint());
    w.MuA_Cut_Click();
    w.PremutoGiorno(rigaGiorno(w, QStringLiteral("11:00")), Qt::LeftButton, QPoint());
    msgbox_script::pushAnswer(vbNo);
    w.MuA_Paste_Click();
    EXPECT_EQ(msgbox_script::shownTexts(), QStringList{"APPUNTAMENTO GIA' ESISTENTE: LO SOSTITUISCO?"});
    // The target row as the helper inserted it: note and cause are its fixed texts, then come
    // alarm 0, a blank document, year 0, duration 0 and the flag N.
    EXPECT_EQ(campi(100, kMartedi + 11.0 / 24), QStringLiteral("100|VIS|nota|A|causa|0| |0|0|N"));
    // A refusal leaves the move pending on the same target, so the second paste needs neither a
    // new cut nor a new press.
    EXPECT_EQ(w.modoAppunti(), ModoAppunti::Sposta);
    msgbox_script::pushAnswer(vbYes);
    w.MuA_Paste_Click();
    // Two rows become one: the moved appointment has left 10:00 and taken the place of the one at
    // 11:00.
    EXPECT_EQ(righe("Appuntamenti"), 1);
    EXPECT_EQ(campi(100, kMartedi + 11.0 / 24), QStringLiteral("100|VIS|PORTARE MODULI|S|RINNOVO|90|/doc/a.pdf|23|1|N"));

    // A failed write says so, keeps everything and the paste pending.
    w.PremutoGiorno(rigaGiorno(w, QStringLiteral("11:00")), Qt::LeftButton, QPoint());
    w.MuA_Copy_Click();
    w.PremutoGiorno(rigaGiorno(w, QStringLiteral("16:00")), Qt::LeftButton, QPoint());
    // Blocked after the copy and the press, at 16:00 where no row stands, so the insert itself is
    // what fails and no question comes before the error.
    bloccaInserimenti(QStringLiteral("Appuntamenti"));
    msgbox_script::clear();
    w.MuA_Paste_Click();
    ASSERT_EQ(msgbox_script::shownTexts().size(), 1);
    EXPECT_TRUE(msgbox_script::shownTexts().at(0).startsWith(QStringLiteral("ERRORE IN SCRITTURA APPUNTAMENTO")));
    EXPECT_EQ(righe("Appuntamenti"), 1);
    EXPECT_EQ(w.modoAppunti(), ModoAppunti::Copia);
}

// A template is a row of the same table stored under a day number below 367, while real dates are
// above 45000; the queries tell them apart by that limit. Its ApAnno holds the two-digit year it
// was last generated for, and that decides whether the periodic list offers it.
TEST_F(GAgendaAppuntiTest, GenerationFromATemplateAndItsDeletion)
{
    const double marzo = GiornoModello(3);
    appuntamento(100, marzo, QStringLiteral("VIS"));
    sessione().glDataDa = 45363;   // 12/03/2024
    GAgenda w;
    vistaGiorno(w);
    // The template pressed in the periodic list of March.
    w.chkQuali(0)->setChecked(true);
    ModelloExtra* periodici = w.pctExtra(0)->modello();
    ASSERT_EQ(periodici->rowCount(), 1);
    w.PremutoExtra(0, 0, 1, Qt::RightButton, QPoint(10, 10));
    // The press on the list opens a menu of its own, separate from MuA_Base, so chiudiMenu would
    // not close it.
    w.MuA_Extra()->hide();
    w.MuA_New_Click();
    EXPECT_EQ(w.lbModo()->text(), QStringLiteral("Genera"));
    EXPECT_EQ(w.lbCut()->text(), QStringLiteral("MARZO - ROSSI - VISITA"));
    EXPECT_EQ(w.appuntamento().ApAnno, 24);
    // While the generation is pending "&Nuovo " waits, and closing would write nothing.
    w.PremutoGiorno(rigaGiorno(w, QStringLiteral("09:00")), Qt::LeftButton, QPoint());
    w.MuA_Paste_Click();
    const double nove = 45363 + 9.0 / 24;
    // The new row takes its note from the action's description and its cause from a fixed text,
    // not 'nota' and 'causa' from the template. It opens in state A and carries year 24.
    EXPECT_EQ(campi(100, nove), QStringLiteral("100|VIS|VISITA|A|DA VISITE PERIODICHE|0||24|0|N"));
    // The template is stamped with the same year, which takes it off the list for 2024. Deleting
    // the generated appointment sets it back to 0 and the list shows it again.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT ApAnno FROM Appuntamenti WHERE ApData < 367")).toInt(), 24);
    EXPECT_EQ(periodici->rowCount(), 0);

    // Deleted: the template is offered again. "No" first changes nothing.
    w.PremutoGiorno(rigaGiorno(w, QStringLiteral("09:00")), Qt::RightButton, QPoint(5, 5));
    chiudiMenu(w);
    msgbox_script::pushAnswer(vbNo);
    w.MuA_Delete_Click();
    // The last character of campi is ApDelete: N for a live row, S for a deleted one.
    EXPECT_EQ(campi(100, nove).right(1), QStringLiteral("N"));
    msgbox_script::pushAnswer(vbYes);
    w.MuA_Delete_Click();
    EXPECT_EQ(msgbox_script::shownTexts().last(), QStringLiteral("Confermi la cancellazione dell'appuntamento"));
    EXPECT_EQ(campi(100, nove).right(1), QStringLiteral("S"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT ApAnno FROM Appuntamenti WHERE ApData < 367")).toInt(), 0);
    EXPECT_EQ(periodici->rowCount(), 1);
    EXPECT_TRUE(w.appuntamento().vuoto());

    // A deletion that cannot be written is said, and the appointment stays.
    appuntamento(200, 45363 + 15.0 / 24, QStringLiteral("VIS"));
    // The row was inserted behind the window's back, so the day must be loaded again before its
    // time can be found and pressed.
    w.CaricaGiorno();
    w.PremutoGiorno(rigaGiorno(w, QStringLiteral("15:00")), Qt::LeftButton, QPoint());
    // Deleting sets a flag through an UPDATE, so blocking inserts would not make it fail. The
    // trigger is dropped afterwards because the next step updates the table itself.
    ASSERT_TRUE(db().exec(QStringLiteral("CREATE TEMP TRIGGER niente BEFORE UPDATE ON Appuntamenti"
                                         " BEGIN SELECT RAISE(ABORT, 'scrittura rifiutata'); END")));
    msgbox_script::clear();
    msgbox_script::pushAnswer(vbYes);
    w.MuA_Delete_Click();
    // Two texts: the question, answered with yes, and then the error.
    ASSERT_EQ(msgbox_script::shownTexts().size(), 2);
    EXPECT_TRUE(msgbox_script::shownTexts().at(1).startsWith(QStringLiteral("ERRORE IN CANCELLAZIONE APPUNTAMENTO")));
    EXPECT_EQ(campi(200, 45363 + 15.0 / 24).right(1), QStringLiteral("N"));
    ASSERT_TRUE(db().exec(QStringLiteral("DROP TRIGGER niente")));

    // An ordinary appointment's deletion leaves the templates alone.
    db().exec(QStringLiteral("UPDATE Appuntamenti SET ApAnno = 24 WHERE ApData < 367"));
    appuntamento(100, 45363 + 14.0 / 24, QStringLiteral("VIS"));
    w.CaricaGiorno();
    w.PremutoGiorno(rigaGiorno(w, QStringLiteral("14:00")), Qt::LeftButton, QPoint());
    msgbox_script::pushAnswer(vbYes);
    w.MuA_Delete_Click();
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT ApAnno FROM Appuntamenti WHERE ApData < 367")).toInt(), 24);
}

// Three windows follow: one closed after a plain pick, one closed with a generation pending, and
// one that is offered a template while a move is held. In none of them may the template's row
// change.
TEST_F(GAgendaAppuntiTest, HeldAppointmentsAreNeverReplacedNorCopiedByTheExit)
{
    // A quarter past ten, 10.25/24, falls between the usual half-hour rows, so the row has to be
    // found by its exact time.
    const double dieciEUnQuarto = kMartedi + 10.25 / 24;
    appuntamento(100, dieciEUnQuarto, QStringLiteral("VIS"));
    const double marzo = GiornoModello(3);
    appuntamento(200, marzo, QStringLiteral("VIS"));
    const QString modelloPrima = campi(200, marzo);
    {
        GAgenda w;
        vistaGiorno(w);
        ASSERT_TRUE(w.LeggiRigaGiorno(rigaGiorno(w, QStringLiteral("10:15"))));
        EXPECT_DOUBLE_EQ(w.appuntamento().ApData, dieciEUnQuarto);
        // Its state from the menu: found by its own key.
        msgbox_script::clear();
        w.Mua_Stato_Click(2);   // A, C, S
        // Section 3, counted from 0, is ApStato in the list that campi builds.
        EXPECT_EQ(campi(100, dieciEUnQuarto).section('|', 3, 3), QStringLiteral("S"));
        QPushButton* uscita = w.findChild<QPushButton*>(QStringLiteral("cmdBase(0)"));
        uscita->click();
    }
    EXPECT_EQ(righe("Appuntamenti"), 2);
    // Leaving with an appointment picked must not store a copy of it at 08:00, so the client keeps
    // one row.
    EXPECT_EQ(righe("Appuntamenti WHERE ApCliente = 100 AND ABS(ApData - ?) < 1e-6", {kMartedi + 8.0 / 24}), 0);

    // A generation still pending when the window closes writes nothing onto the template.
    {
        GAgenda w;
        // Filled by hand and given straight to PrendiModello, which is enough to start a
        // generation without opening the periodic list.
        RecAppuntamento modello;
        modello.ApCliente = 200;
        modello.ApData = marzo;
        modello.ApAzione = QStringLiteral("VIS");
        modello.ApNote = QStringLiteral("VISITA");
        modello.ApCausa = QStringLiteral("DA VISITE PERIODICHE");
        ASSERT_TRUE(w.PrendiModello(modello));
        w.MuA_New_Click();
        // A generation runs in the Copia mode; what sets it apart for the user is the label, which
        // reads "Genera".
        ASSERT_EQ(w.modoAppunti(), ModoAppunti::Copia);
        w.findChild<QPushButton*>(QStringLiteral("cmdBase(0)"))->click();
    }
    EXPECT_EQ(campi(200, marzo), modelloPrima);

    // A template press while a move is held: refused; the paste moves the held one.
    GAgenda w;
    vistaGiorno(w);
    w.PremutoGiorno(rigaGiorno(w, QStringLiteral("10:15")), Qt::LeftButton, QPoint());
    w.MuA_Cut_Click();
    RecAppuntamento modello;
    modello.ApCliente = 200;
    modello.ApData = marzo;
    modello.ApAzione = QStringLiteral("VIS");
    EXPECT_FALSE(w.PrendiModello(modello));
    // With the template refused, this click has nothing to generate and must leave the pending
    // move as it is.
    w.MuA_New_Click();
    EXPECT_EQ(w.modoAppunti(), ModoAppunti::Sposta);
    // After 10:15 the rows go on at a quarter past: the paste takes the row's time.
    ASSERT_GE(rigaGiorno(w, QStringLiteral("12:15")), 0);
    w.PremutoGiorno(rigaGiorno(w, QStringLiteral("12:15")), Qt::LeftButton, QPoint());
    w.MuA_Paste_Click();
    EXPECT_EQ(campi(200, marzo), modelloPrima);
    EXPECT_EQ(righe("Appuntamenti WHERE ApCliente = 100"), 1);
    // The paste uses 12.25/24, the time on the pressed row, not the nearest half hour. Together
    // with the count above, this shows that the row moved and was not copied.
    EXPECT_EQ(righe("Appuntamenti WHERE ApCliente = 100 AND ABS(ApData - ?) < 1e-6", {kMartedi + 12.25 / 24}), 1);
}

// The cases run in order on one window and build on each other: a press below the rows keeps the
// appointment picked just before, and the heading case switches to the day view that the later
// ones need.
TEST_F(GAgendaAppuntiTest, MenuEntriesFollowWhatIsUnderThePointer)
{
    appuntamento(100, kDieci, QStringLiteral("VIS"));
    GAgenda w;
    const QStringList senzaRiga{"MuA_Build", "MuA_Modif", "Mua_memo", "MuA_Fine0"};
    struct Caso {
        const char* nome;
        // Kept as a function so that rigaGiorno is called when the case runs, after the switch of
        // view, and not while the table is being filled.
        std::function<void()> premi;
        QStringList attese;
    };
    const int dieci = rigaSettimana(w, QStringLiteral("10:00"));
    const QStringList conRiga{"MuA_Delete", "MuA_Cut", "MuA_Copy", "MuA_Build", "MuA_Modif",
                              "Mua_Stato(0)", "Mua_Stato(1)", "Mua_Stato(2)", "Mua_memo", "MuA_Fine0"};
    const Caso casi[] = {
        {"at load", [] {}, senzaRiga},
        {"empty week cell", [&] { w.PremutoSettimana(dieci, 3, Qt::RightButton, QPoint(5, 5)); }, senzaRiga},
        {"week appointment", [&] { w.PremutoSettimana(dieci, 2, Qt::RightButton, QPoint(5, 5)); }, conRiga},
        {"below the rows", [&] { w.PremutoSettimana(-2, 2, Qt::RightButton, QPoint(5, 5)); }, conRiga},
        {"day heading", [&] { vistaGiorno(w); w.PremutoGiorno(-1, Qt::RightButton, QPoint(5, 5)); }, senzaRiga},
        {"day appointment",
         [&] { w.PremutoGiorno(rigaGiorno(w, QStringLiteral("10:00")), Qt::RightButton, QPoint(5, 5)); }, conRiga},
        {"empty day row",
         [&] { w.PremutoGiorno(rigaGiorno(w, QStringLiteral("12:00")), Qt::RightButton, QPoint(5, 5)); }, senzaRiga},
    };
    for (const Caso& c : casi) {
        c.premi();
        chiudiMenu(w);
        EXPECT_EQ(visibili(w), c.attese) << c.nome;
    }
    // The picked appointment's state carries the check mark; the same state writes nothing.
    w.PremutoGiorno(rigaGiorno(w, QStringLiteral("10:00")), Qt::RightButton, QPoint(5, 5));
    chiudiMenu(w);
    EXPECT_EQ(voce(w, QStringLiteral("Mua_Stato(0)"))->text(), QStringLiteral("&A=APERTO"));
    EXPECT_TRUE(voce(w, QStringLiteral("Mua_Stato(0)"))->isChecked());
    EXPECT_FALSE(voce(w, QStringLiteral("Mua_Stato(1)"))->isChecked());
    // Any update now fails and would show an error box, so an empty list of texts proves that
    // choosing the current state did not try to write.
    ASSERT_TRUE(db().exec(QStringLiteral("CREATE TEMP TRIGGER niente BEFORE UPDATE ON Appuntamenti"
                                         " BEGIN SELECT RAISE(ABORT, 'scritto'); END")));
    msgbox_script::clear();
    w.Mua_Stato_Click(0);
    EXPECT_TRUE(msgbox_script::shownTexts().isEmpty());
    EXPECT_EQ(sessione().gyRicalcola, 0);
    // Another state that cannot be written is said.
    w.Mua_Stato_Click(1);
    ASSERT_EQ(msgbox_script::shownTexts().size(), 1);
    EXPECT_TRUE(msgbox_script::shownTexts().at(0).startsWith(QStringLiteral("ERRORE IN SCRITTURA APPUNTAMENTO")));
    EXPECT_EQ(w.appuntamento().ApStato, QStringLiteral("A"));
}

// Three of the four rows fall by the 31st of March. The suspended one counts as open too, so the
// list holds three rows, and the one of the 8th of April must stay untouched.
TEST_F(GAgendaAppuntiTest, CloseAllClosesTheListedRowsInOneGo)
{
    const double marzo = 45362;   // 11/03/2024
    appuntamento(100, marzo + 9.0 / 24, QStringLiteral("VIS"));
    appuntamento(100, marzo + 10.0 / 24, QStringLiteral("VIS"), "N", 0, "S");
    appuntamento(200, marzo + 1 + 9.0 / 24, QStringLiteral("VIS"));
    appuntamento(200, 45390 + 9.0 / 24, QStringLiteral("VIS"));   // 08/04: after the date, not listed
    sessione().glDataDa = int(marzo);
    GAgenda w;
    vistaGiorno(w);
    // Picked before the closing, so that the end of the test can check that the window's own copy
    // of the record follows the change.
    ASSERT_TRUE(w.LeggiRigaGiorno(rigaGiorno(w, QStringLiteral("09:00"))));
    // The open list "alla Data" 31/03/2024.
    w.ImpostaData(45382);
    w.chkQuali(1)->setChecked(true);
    PannelloExtra* aperti = w.pctExtra(1);
    aperti->Option1(1)->click();
    ASSERT_EQ(aperti->modello()->rowCount(), 3);
    msgbox_script::pushAnswer(vbNo);
    aperti->cmdClosAll()->click();
    ASSERT_EQ(msgbox_script::shown().size(), 1u);
    EXPECT_EQ(msgbox_script::shown()[0].text,
              QStringLiteral("Confermi la chiusura di tutti gli appuntamenti\n alla data  31/03/2024"));
    EXPECT_EQ(msgbox_script::shown()[0].title, QStringLiteral("CHIUSURA APPUNTAMENTI"));
    // The second button of a yes/no box is No, so pressing Enter by mistake closes nothing.
    EXPECT_EQ(msgbox_script::shown()[0].buttons, vbYesNo + vbQuestion + vbDefaultButton2);
    EXPECT_EQ(righe("Appuntamenti WHERE ApStato = 'C'"), 0);

    // A failure closes none and says so.
    ASSERT_TRUE(db().exec(QStringLiteral("CREATE TEMP TRIGGER terza BEFORE UPDATE ON Appuntamenti WHEN OLD.ApCliente = 200"
                                         " BEGIN SELECT RAISE(ABORT, 'scrittura rifiutata'); END")));
    msgbox_script::clear();
    msgbox_script::pushAnswer(vbYes);
    aperti->cmdClosAll()->click();
    ASSERT_EQ(msgbox_script::shownTexts().size(), 2);
    EXPECT_TRUE(msgbox_script::shownTexts().at(1).startsWith(QStringLiteral("ERRORE IN CHIUSURA APPUNTAMENTI")));
    EXPECT_EQ(righe("Appuntamenti WHERE ApStato = 'C'"), 0);
    // The flag stays at 0 after a refusal and a failed attempt; it goes to 1 with the closing that
    // succeeds.
    EXPECT_EQ(sessione().gyRicalcola, 0);
    ASSERT_TRUE(db().exec(QStringLiteral("DROP TRIGGER terza")));

    msgbox_script::pushAnswer(vbYes);
    aperti->cmdClosAll()->click();
    EXPECT_EQ(righe("Appuntamenti WHERE ApStato = 'C'"), 3);
    EXPECT_EQ(righe("Appuntamenti WHERE ApStato = 'A' AND ApData > 45390"), 1);
    EXPECT_EQ(aperti->modello()->rowCount(), 0);
    // The picked appointment keeps the closed state.
    EXPECT_EQ(w.appuntamento().ApStato, QStringLiteral("C"));
    EXPECT_EQ(sessione().gyRicalcola, 1);
    // An empty list, or a key no longer stored, writes nothing.
    EXPECT_EQ(ChiudiAppuntamenti({}), 0);
    // The function returns how many rows it closed. No appointment is stored on the 16th of March,
    // so this key matches nothing and gives 0.
    EXPECT_EQ(ChiudiAppuntamenti({{100, marzo + 5, QStringLiteral("VIS")}}), 0);
}

// The export writes the view on screen, AgendaWeek or AgendaDay, and starts the program set in the
// ini file with that path as its one argument.
TEST_F(GAgendaAppuntiTest, ExportWritesTheShownGrid)
{
    appuntamento(100, kDieci, QStringLiteral("VIS"));
    // An hour's length gives the appointment a continuation row, whose "=10:00" is needed by the
    // check on the day export.
    db().exec(QStringLiteral("UPDATE Appuntamenti SET ApDurata = 1"));
    const QString argomenti = dir.filePath(QStringLiteral("argomenti"));
    // The program is a script made for the test, which records the arguments it receives in a file
    // instead of opening anything.
    ScriviIni(percorsi().gsFileIni, QStringLiteral("APPLICATIVI"), QStringLiteral("Excel"),
              test::creaProgrammaProva(dir.filePath(QStringLiteral("foglio.sh")), argomenti));
    GAgenda w;
    const auto leggi = [](const QString& nome) {
        QFile f(PercorsoEsportazione(nome));
        // The byte order mark is removed so that the text starts at the first heading. A file that
        // cannot be opened reads as empty and fails the checks that follow.
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).remove(QChar(0xFEFF)) : QString();
    };
    w.cmdExcel_Click();
    EXPECT_EQ(test::argomentiRicevuti(argomenti), QStringList{PercorsoEsportazione(QStringLiteral("AgendaWeek"))});
    // Removed so that the second check cannot be met by the arguments of the first start.
    QFile::remove(argomenti);
    const QString settimana = leggi(QStringLiteral("AgendaWeek"));
    EXPECT_TRUE(settimana.startsWith(QStringLiteral("ORA;LUNEDÌ  13.05;MARTEDÌ  14.05;"))) << settimana.left(80).toStdString();
    EXPECT_TRUE(settimana.contains(QStringLiteral(";ROSSI;")));
    vistaGiorno(w);
    w.cmdExcel_Click();
    const QString giorno = leggi(QStringLiteral("AgendaDay"));
    EXPECT_TRUE(giorno.startsWith(QStringLiteral("ORA;A;NOMINATIVO;INTERV;NOTE;S;MOTIVO;CODICE;COLORE;prg;DOCUMENTO;\r\n")))
        << giorno.left(80).toStdString();
    // The continuation row's "=10:00" goes out as text.
    EXPECT_TRUE(giorno.contains(QStringLiteral(";'=10:00;"))) << giorno.toStdString();
    // Handed to the spreadsheet program.
    EXPECT_EQ(test::argomentiRicevuti(argomenti), QStringList{PercorsoEsportazione(QStringLiteral("AgendaDay"))});
    EXPECT_TRUE(msgbox_script::shownTexts().isEmpty());
}

// This test needs a window really on screen, because it works with cell positions, scroll ranges
// and visibility. The narrow width set below leaves the day grid wider than its view, so there is
// something to scroll.
TEST_F(GAgendaAppuntiTest, WeekHeadingHintsAndTheFixedTimeColumn)
{
    appuntamento(100, kDieci, QStringLiteral("VIS"));
    GAgenda w;
    w.resize(600, 500);
    w.show();
    ASSERT_TRUE(prova::esposta(&w));
    QTableView* g = w.tdbgWeek();
    const int r = rigaSettimana(w, QStringLiteral("10:00"));
    // Aims 5 pixels right and 3 down from the cell's corner, and sends to the viewport, where an
    // item view gets its mouse events. A move names no button of its own and reports the held ones
    // in tasti; a release names the left button.
    const auto muovi = [&](int riga, int colonna, Qt::MouseButtons tasti, QEvent::Type tipo = QEvent::MouseMove) {
        const QPoint p(g->columnViewportPosition(colonna) + 5, g->rowViewportPosition(riga) + 3);
        QMouseEvent e(tipo, p, g->viewport()->mapToGlobal(p), tipo == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      tasti, Qt::NoModifier);
        QCoreApplication::sendEvent(g->viewport(), &e);
    };
    // Without a button (or Ctrl) no hint.
    muovi(r, 2, Qt::NoButton);
    EXPECT_TRUE(w.pctTips()->isHidden());
    // The hint is read when the pointer enters another cell. Column 2 was already visited without
    // a button, so the pointer goes through column 3 first to make it a new cell.
    muovi(r, 3, Qt::LeftButton);
    muovi(r, 2, Qt::LeftButton);
    ASSERT_FALSE(w.pctTips()->isHidden());
    EXPECT_EQ(w.lbTip(0)->text(), QStringLiteral("100"));
    EXPECT_EQ(w.lbTip(1)->text(), QStringLiteral("ROSSI"));
    EXPECT_EQ(w.lbTip(2)->text(), QStringLiteral("VIS"));
    EXPECT_EQ(w.lbTip(3)->text(), QStringLiteral("nota"));
    EXPECT_EQ(w.Txt(1)->text(), QStringLiteral("14"));
    // Below the cell, inside the window.
    const QRect cella(g->viewport()->mapTo(&w, QPoint(g->columnViewportPosition(2), g->rowViewportPosition(r))),
                      QSize(g->columnWidth(2), g->rowHeight(r)));
    EXPECT_GE(w.pctTips()->y(), cella.bottom() - 10);
    EXPECT_LE(w.pctTips()->geometry().right(), w.width());
    // Within the same cell nothing is read again.
    w.lbTip(0)->setText(QStringLiteral("x"));
    {
        const QPoint p(g->columnViewportPosition(2) + 20, g->rowViewportPosition(r) + 5);
        QMouseEvent e(QEvent::MouseMove, p, g->viewport()->mapToGlobal(p), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(g->viewport(), &e);
    }
    EXPECT_EQ(w.lbTip(0)->text(), QStringLiteral("x"));
    muovi(r, 2, Qt::NoButton, QEvent::MouseButtonRelease);
    EXPECT_TRUE(w.pctTips()->isHidden());
    // Ctrl held, without a button, shows it too.
    muovi(r, 3, Qt::NoButton);
    {
        const QPoint p(g->columnViewportPosition(2) + 5, g->rowViewportPosition(r) + 3);
        // No button is held here, so muovi, which sends no modifiers, cannot be used; Ctrl alone
        // must bring up the hint.
        QMouseEvent e(QEvent::MouseMove, p, g->viewport()->mapToGlobal(p), Qt::NoButton, Qt::NoButton,
                      Qt::ControlModifier);
        QCoreApplication::sendEvent(g->viewport(), &e);
    }
    EXPECT_FALSE(w.pctTips()->isHidden());
    muovi(r, 2, Qt::NoButton, QEvent::MouseButtonRelease);

    // A day's heading: that day in the day view.
    w.PremutoSettimana(-1, 4, Qt::LeftButton, QPoint());
    EXPECT_EQ(w.cmdWekDay()->text(), QStringLiteral("&WEEK"));
    EXPECT_EQ(w.Txt(1)->text(), QStringLiteral("16"));
    EXPECT_FALSE(w.tdbgAgenda()->isHidden());

    // Scrolled sideways, the time column stays at the left edge and takes presses.
    w.ImpostaData(kMartedi);
    w.AggiornaAgenda();
    QTableView* giorno = w.tdbgAgenda();
    ColonneFisse* ora = w.colonnaOra();
    // Lets the layout settle, since the scroll range asserted next depends on it.
    QCoreApplication::processEvents();
    ASSERT_GT(giorno->horizontalScrollBar()->maximum(), 0);
    giorno->horizontalScrollBar()->setValue(giorno->horizontalScrollBar()->maximum());
    QCoreApplication::processEvents();
    // The grid's own time column has moved out of view on the left, so the one seen at the edge is
    // the separate pane, placed just inside the frame with the same width.
    EXPECT_LT(giorno->columnViewportPosition(GgOra), 0);
    EXPECT_TRUE(ora->isVisible());
    EXPECT_EQ(ora->x(), giorno->frameWidth());
    EXPECT_EQ(ora->width(), giorno->columnWidth(GgOra));
    EXPECT_EQ(ora->indexAt(QPoint(3, ora->rowViewportPosition(0) + 3)).column(), GgOra);
    const int dieci = rigaGiorno(w, QStringLiteral("10:00"));
    EXPECT_EQ(ora->indexAt(QPoint(3, ora->rowViewportPosition(dieci) + 3)).data().toString(), QStringLiteral("10:00"));
    // Scrolling down moves both panes together.
    giorno->verticalScrollBar()->setValue(3);
    EXPECT_EQ(ora->verticalScrollBar()->value(), 3);
    giorno->verticalScrollBar()->setValue(0);
    // A real click on the pane, while the grid is still scrolled sideways, must pick the
    // appointment just as a press on the grid does.
    QTest::mouseClick(ora->viewport(), Qt::LeftButton, {}, QPoint(3, ora->rowViewportPosition(dieci) + 3));
    EXPECT_EQ(w.appuntamento().ApCliente, 100);
    EXPECT_DOUBLE_EQ(w.appuntamento().ApData, kDieci);
}

} // namespace
