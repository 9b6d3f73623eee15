// The appointment list's edit panel, row menus, double clicks and box checks.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>

#include "FixtureAgenda.h"
#include "agenda/Appuntamenti.h"
#include "agenda/ui/EleAppun.h"
#include "core/Sessione.h"
#include "core/ui/MenuHooks.h"
#include "core/ui/kit/Kit.h"
#include "platform/ui/Griglia.h"
#include "platform/util/Orologio.h"
#include "services/external/Applicativi.h"

using namespace vestra;

namespace {

// Drives the appointment list's window as a user would: pick a row, open the edit panel in one of
// its modes, change numbered text boxes, confirm, then compare the database and the reloaded list.
// The fixture fixes today at 15 March 2024, scripts the message boxes so that none waits for a
// click, and replaces the links to other windows with counters. Its data hold two stored
// appointments, a March template and a client paired with the template's owner. The session's
// client has to be set before the window is built.
struct EleAppunPannelloTest : test::FixtureAgenda {
    void SetUp() override
    {
        test::FixtureAgenda::SetUp();
        msgbox_script::enable();
        fissaOggi(QDate(2024, 3, 15));
        // Type C marks the closed state; the other two have a blank type.
        for (const auto& [codice, descrizione, tipo] :
             {std::tuple{"A", "APERTO", " "}, std::tuple{"C", "CHIUSO", "C"}, std::tuple{"S", "SOSPESO", " "}})
            ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO tabStatiApp (Codice, Descrizione, Tipo) VALUES (?, ?, ?)"),
                                  {codice, descrizione, tipo}));
        azione(QStringLiteral("VIS"), QStringLiteral("VISITA"), 255);
        // Client 300 shares pairing number 5 with client 100, which is what brings 100's March
        // visit into the list a second time as a paired row. The quote in O'BRIEN serves the
        // search by name.
        ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO Clienti (CliCodice, CliRagsoc, CliVisite, CliAbbinamento)"
                                             " VALUES (100, 'ROSSI', '  S         ', 5), (200, 'O''BRIEN', '', 0),"
                                             " (300, 'VERDI', '', 5)")));
        ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO AbbVisite VALUES (5, 100)")));
        appuntamento(100, giorno(10, 3, 2024, 15, 30), QStringLiteral("VIS"));
        appuntamento(100, giorno(20, 3, 2024, 15, 30), QStringLiteral("VIS"));
        appuntamento(100, GiornoModello(3), QStringLiteral("VIS"));
        // These callbacks capture the fixture. TearDown has to clear them, or they would point to
        // a destroyed object once the test is over.
        menuHooks().apriSituazioneCliente = [this](QWidget*) { ++situazioni; };
        menuHooks().apriRicercaClienti = [](QWidget*) {};
        for (const char* nome : {"GesCli", "GesCliB"})
            registraAnagraficaClienti(QString::fromLatin1(nome), [this] { ++anagrafiche; });
    }
    void TearDown() override
    {
        menuHooks().apriSituazioneCliente = nullptr;
        menuHooks().apriRicercaClienti = nullptr;
        for (const char* nome : {"GesCli", "GesCliB"})
            registraAnagraficaClienti(QString::fromLatin1(nome), nullptr);
        // A null date ends the fixed day, so that it does not carry over into tests that run later
        // in the same process.
        fissaOggi(QDate());
        test::FixtureAgenda::TearDown();
    }
    // Returns the first row with this origin, client and calendar day, or -1. The origin is S for
    // a stored appointment, a blank for a periodic row and A for a paired one. Indexes go stale
    // when the list reloads, so the tests look the row up again after each write.
    static int riga(const EleAppun& w, const QString& origine, const QDate& giorno, int cliente = 100)
    {
        const auto& r = w.modello()->righe();
        for (int i = 0; i < r.size(); ++i)
            if (r.at(i).Origine == origine && r.at(i).Codice == cliente && dateFromDayNumber(r.at(i).Data) == giorno)
                return i;
        return -1;
    }
    // Reads one column straight from the table. The column name goes in as text because SQL cannot
    // bind an identifier, so it must come from the test itself. The time matches within 1e-6 of a
    // day, about 0.09 seconds, and trailing blanks of the code are ignored.
    static QString campo(const QString& colonna, int cliente, double data, const QString& azione)
    {
        return db().scalar(QStringLiteral("SELECT %1 FROM Appuntamenti WHERE ApCliente = ? AND ABS(ApData - ?) < 1e-6"
                                          " AND RTRIM(ApAzione) = ?").arg(colonna),
                           {cliente, data, azione})
            .toString();
    }
    // Fills the boxes by their numbers: 1 to 6 hold the period's two dates, 9 and 10 the client,
    // 11 to 15 the appointment's date and time, 16 and 17 the intervention.
    static void testi(EleAppun& w, std::initializer_list<std::pair<int, const char*>> t)
    {
        for (const auto& [n, v] : t)
            w.Txt(n)->setText(QString::fromUtf8(v));
    }
    int situazioni = 0;
    int anagrafiche = 0;
};

TEST_F(EleAppunPannelloTest, NewAppointmentFromThePickedRowsDay)
{
    sessione().glCliCodice = 100;
    EleAppun w;
    testi(w, {{1, "01"}, {2, "03"}, {3, "2024"}, {4, "31"}, {5, "03"}, {6, "2024"}});
    w.CostruisciElenco();
    ASSERT_TRUE(w.SelezionaRiga(riga(w, "S", QDate(2024, 3, 10))));
    // The argument is the panel's mode: 2 enters a new appointment, 1 edits the picked one and 0
    // defines an assistance appointment.
    w.ImpostaPannelloAppuntamento(2);
    EXPECT_EQ(w.lbGesApp()->text(), QStringLiteral("INSERIMENTO DI UN NUOVO APPUNTAMENTO"));
    QStringList boxes;
    for (int n = 9; n <= 15; ++n)
        boxes << w.Txt(n)->text();
    // The day comes from the picked row but the time does not: the row is at 15:30 and the panel
    // proposes 08:00.
    EXPECT_EQ(boxes, (QStringList{"100", "ROSSI", "10", "03", "2024", "08", "00"}));
    EXPECT_FALSE(w.Txt(9)->isEnabled());
    EXPECT_FALSE(w.Txt(14)->isEnabled());   // the time switch is off
    // With no state chosen, the confirmation has to fall back to A. The intervention box is left
    // alone as well, and the row is then found under the code ".".
    w.cmbStato()->setCurrentIndex(-1);
    w.Conferma();
    const double otto = giorno(10, 3, 2024, 8);
    EXPECT_EQ(campo("ApStato", 100, otto, "."), QStringLiteral("A"));
    EXPECT_EQ(campo("ApDelete", 100, otto, "."), QStringLiteral("N"));
    EXPECT_EQ(campo("ApAnno", 100, otto, "."), QStringLiteral("0"));
    EXPECT_TRUE(w.pctGest()->isHidden());
    int elencati = 0;
    for (const auto& r : w.modello()->righe())
        elencati += std::abs(r.DataOra - otto) < 1e-6 ? 1 : 0;
    // Exactly one listed row proves both that the list was reloaded and that the new appointment
    // did not enter it twice.
    EXPECT_EQ(elencati, 1);
}

TEST_F(EleAppunPannelloTest, AssistanceOnAPeriodicRowMarksItsTemplate)
{
    sessione().glCliCodice = 100;
    EleAppun w;
    w.chkQuali(0)->setCheckState(Qt::Checked);
    // The template is stored on a day of 1900 and is listed under the first of its month in the
    // year shown, here 1 March 2024.
    const int r = riga(w, " ", QDate(2024, 3, 1));
    ASSERT_GE(r, 0);
    ASSERT_TRUE(w.SelezionaRiga(r));
    // A periodic row offers the template's deletion, a paired one does not.
    QMenu* m = w.MenuRiga();
    ASSERT_EQ(m, w.MuA_Base());
    EXPECT_TRUE(m->findChild<QAction*>(QStringLiteral("MuA_Delete"))->isVisible());
    w.ImpostaPannelloAppuntamento(0);
    EXPECT_EQ(w.lbGesApp()->text(), QStringLiteral("DEFINIZIONE APPUNTAMENTO DI ASSISTENZA"));
    EXPECT_EQ(w.Txt(13)->text(), QStringLiteral("2024"));
    w.Conferma();
    // Day 61 is 1 March 1900, the template itself. Confirming leaves the mark 24 there, for the
    // year 2024, and creates a real appointment on the fixed today at 08:00 whose note is the
    // intervention's description.
    EXPECT_EQ(campo("ApAnno", 100, 61, "VIS"), QStringLiteral("24"));
    EXPECT_EQ(campo("ApNote", 100, giorno(15, 3, 2024, 8), "VIS"), QStringLiteral("VISITA"));
    // The periodic row now shows as closed, although the confirmation created a separate
    // appointment: the year mark on the template tells that this visit has been dealt with.
    EXPECT_EQ(w.modello()->righe().at(riga(w, " ", QDate(2024, 3, 1))).Stato, QStringLiteral("C"));
    // The closed row takes the fourth kind's colour.
    EXPECT_EQ(w.modello()->index(riga(w, " ", QDate(2024, 3, 1)), 0).data(Qt::BackgroundRole).value<QColor>(),
              ColoreDaNumero(0x9090FF));

    const int a = riga(w, "A", QDate(2024, 3, 1), 300);
    ASSERT_GE(a, 0);
    ASSERT_TRUE(w.SelezionaRiga(a));
    EXPECT_FALSE(w.MenuRiga()->findChild<QAction*>(QStringLiteral("MuA_Delete"))->isVisible());
}

TEST_F(EleAppunPannelloTest, ChangeStateDeleteAndMoveKeepTheStoredTime)
{
    sessione().glCliCodice = 100;
    EleAppun w;
    const double dieci = giorno(10, 3, 2024, 15, 30);
    ASSERT_TRUE(w.SelezionaRiga(riga(w, "S", QDate(2024, 3, 10))));
    w.ImpostaPannelloAppuntamento(1);
    // The edit mode loads the stored time, where a new appointment would propose 08:00.
    EXPECT_EQ(w.Txt(14)->text() + w.Txt(15)->text(), QStringLiteral("1530"));
    EXPECT_EQ(w.Txt(18)->text(), QStringLiteral("causa"));
    w.Conferma();
    // Still the three seeded rows: two appointments and the template.
    EXPECT_EQ(righe("Appuntamenti WHERE ApCliente = 100"), 3);
    EXPECT_EQ(campo("ApCausa", 100, dieci, "VIS"), QStringLiteral("causa"));
    // Confirmed as it opened: nothing stored, the year's mark included.
    EXPECT_EQ(campo("ApAnno", 100, dieci, "VIS"), QStringLiteral("0"));
    EXPECT_TRUE(w.pctGest()->isHidden());
    // A change is stored, with the mark of the year typed.
    ASSERT_TRUE(w.SelezionaRiga(riga(w, "S", QDate(2024, 3, 10))));
    // The panel closed on the first confirmation, so the row is picked and the panel opened again
    // before the real change.
    w.ImpostaPannelloAppuntamento(1);
    w.Txt(18)->setText(QStringLiteral("CAMBIATA"));
    w.Conferma();
    EXPECT_EQ(campo("ApCausa", 100, dieci, "VIS"), QStringLiteral("CAMBIATA"));
    EXPECT_EQ(campo("ApAnno", 100, dieci, "VIS"), QStringLiteral("24"));

    // The state menu ticks the row's state and writes the new one.
    ASSERT_TRUE(w.SelezionaRiga(riga(w, "S", QDate(2024, 3, 10))));
    QMenu* m = w.MenuRiga();
    ASSERT_EQ(m, w.MuS_Base());
    EXPECT_TRUE(m->actions().at(0)->isChecked());
    EXPECT_FALSE(m->actions().at(1)->isChecked());
    // The argument is the menu entry's caption, from which the code S is taken; the ampersand is
    // the shortcut mark.
    w.CambiaStato(QStringLiteral("&S=SOSPESO"));
    EXPECT_EQ(campo("ApStato", 100, dieci, "VIS"), QStringLiteral("S"));

    // Moved onto the key of another live appointment: asked first.
    ASSERT_TRUE(w.SelezionaRiga(riga(w, "S", QDate(2024, 3, 10))));
    w.ImpostaPannelloAppuntamento(1);
    w.Txt(11)->setText(QStringLiteral("20"));
    w.Txt(18)->setText(QStringLiteral("spostato"));
    // Answers are queued before the call that asks, since the scripted box replies at once.
    msgbox_script::pushAnswer(vbNo);
    w.Conferma();
    EXPECT_EQ(msgbox_script::shownTexts().last(), QStringLiteral("APPUNTAMENTO GIA' ESISTENTE: LO SOSTITUISCO?"));
    EXPECT_FALSE(w.pctGest()->isHidden());
    EXPECT_EQ(campo("ApCausa", 100, giorno(20, 3, 2024, 15, 30), "VIS"), QStringLiteral("causa"));
    // After a No both appointments are intact and the panel stays open with what was typed, so the
    // second Conferma repeats the same move without filling it in again.
    EXPECT_EQ(campo("ApStato", 100, dieci, "VIS"), QStringLiteral("S"));
    msgbox_script::pushAnswer(vbYes);
    w.Conferma();
    EXPECT_EQ(campo("ApCausa", 100, giorno(20, 3, 2024, 15, 30), "VIS"), QStringLiteral("spostato"));
    // The row at the old time is gone and not merely marked, since this count has no ApDelete
    // filter. The target's reason has been replaced by the typed one.
    EXPECT_EQ(righe("Appuntamenti WHERE ApCliente = 100 AND ABS(ApData - ?) < 1e-6", {dieci}), 0);

    // Deleted: hidden, not removed.
    ASSERT_TRUE(w.SelezionaRiga(riga(w, "S", QDate(2024, 3, 20))));
    w.CancellaAppuntamento();
    EXPECT_EQ(campo("ApDelete", 100, giorno(20, 3, 2024, 15, 30), "VIS"), QStringLiteral("S"));
    EXPECT_EQ(riga(w, "S", QDate(2024, 3, 20)), -1);
}

TEST_F(EleAppunPannelloTest, BoxChecks)
{
    // With no client in the session, the client code box can be edited; in the first test, which
    // had client 100, it was locked.
    sessione().glCliCodice = 0;
    EleAppun w;
    w.show();
    w.ImpostaPannelloAppuntamento(2);
    EXPECT_TRUE(w.Txt(9)->isEnabled());
    // Each case gives the boxes to fill, the box to check, the error number expected and the box
    // that should take the focus. The last two differ for whole dates: 31/02/2024 is found wrong
    // on the year box, 13, but the focus returns to the day box, 11.
    const struct {
        std::initializer_list<std::pair<int, const char*>> testi;
        int campo;
        int errore;
        int fuoco;
        const char* messaggio;
    } casi[] = {
        {{{11, "45"}}, 11, 11, 11, "GIORNO APPUNTAMENTO ERRATO"},
        {{{11, "31"}, {12, "02"}, {13, "2024"}}, 13, 13, 11, "DATA APPUNTAMENTO ERRATA"},
        {{{1, "31"}, {2, "02"}, {3, "2024"}}, 3, 3, 1, "DATA INIZIALE ERRATA"},
        {{{5, "13"}}, 5, 5, 5, "MESE FINALE ERRATO"},
        {{{16, "ZZ"}}, 16, 16, 16, "AZIONE NON CODIFICATA"},
        {{{14, "25"}}, 14, 14, 14, "ORA APPUNTAMENTO ERRATA"},
        {{{15, "60"}}, 15, 15, 15, "MINUTI APPUNTAMENTO ERRATI"},
        {{{9, "555"}}, 9, 9, 9, "CODICE CLIENTE INESISTENTE"},
    };
    for (const auto& c : casi) {
        testi(w, c.testi);
        const int errore = w.ControllaCampoAppuntamento(c.campo);
        EXPECT_EQ(errore, c.errore) << c.messaggio;
        // Cleared each time, so that exactly one message belongs to the case at hand.
        msgbox_script::clear();
        EXPECT_EQ(w.MostraErroreAppuntamento(errore), c.fuoco) << c.messaggio;
        ASSERT_EQ(msgbox_script::shown().size(), 1u);
        EXPECT_EQ(msgbox_script::shown().at(0).text, QString::fromUtf8(c.messaggio));
        EXPECT_TRUE(msgbox_script::shown().at(0).title.endsWith(QStringLiteral(" -ERRORE N. %1").arg(errore)));
    }
    EXPECT_EQ(w.Txt(17)->text(), QStringLiteral(" "));
    w.Txt(16)->setText(QStringLiteral("VIS"));
    EXPECT_EQ(w.ControllaCampoAppuntamento(16), 0);
    // A valid code fills the description box and colours it with the number seeded for VIS, 255.
    // The unknown ZZ before it had left that box with a single blank.
    EXPECT_EQ(w.Txt(17)->text(), QStringLiteral("VISITA"));
    EXPECT_EQ(w.Txt(17)->palette().color(QPalette::Text), ColoreDaNumero(255));

    // A client by name; no name and no code: the placeholder client, once.
    w.Txt(9)->setText(QString());
    w.Txt(10)->setText(QStringLiteral("O'BRIEN"));
    EXPECT_EQ(w.ControllaCampoAppuntamento(10), 0);
    EXPECT_EQ(w.Txt(9)->text(), QStringLiteral("200"));
    EXPECT_EQ(w.Txt(10)->text(), QStringLiteral("O'BRIEN"));
    // The first pass creates the placeholder client and the second has to reuse it, which the
    // count of one below confirms.
    for (int volta = 0; volta < 2; ++volta) {
        w.Txt(9)->setText(QString());
        w.Txt(10)->setText(QString());
        EXPECT_EQ(w.ControllaCampoAppuntamento(10), 0);
        EXPECT_EQ(w.Txt(9)->text(), QStringLiteral("999999999"));
        EXPECT_EQ(w.Txt(10)->text(), QStringLiteral("."));
    }
    EXPECT_EQ(righe("Clienti WHERE CliCodice = 999999999 AND CliSesso = 'X'"), 1);

    // Hour 25 on confirmation: the message, nothing written, the panel stays.
    testi(w, {{11, "15"}, {12, "03"}, {13, "2024"}, {14, "25"}, {15, "00"}, {16, ""}});
    const int prima = righe("Appuntamenti");
    msgbox_script::clear();
    w.Conferma();
    // One message and no more: confirmation stops at the first wrong box and does not go on to
    // write.
    EXPECT_EQ(msgbox_script::shownTexts(), QStringList{"ORA APPUNTAMENTO ERRATA"});
    EXPECT_EQ(righe("Appuntamenti"), prima);
    EXPECT_TRUE(w.pctGest()->isVisible());
    // A look-up after the error: the window stays.
    w.ApriRicercaCampo();
    EXPECT_TRUE(w.isVisible());
    w.Txt(14)->setText(QStringLiteral("09"));
    // Correcting the hour alone is enough, because the rejected confirmation kept the other boxes
    // as typed.
    w.Conferma();
    EXPECT_EQ(righe("Appuntamenti"), prima + 1);
}

TEST_F(EleAppunPannelloTest, DoubleClickByColumn)
{
    // The memo client's record is inserted here because this test never goes through the check
    // that creates it.
    ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO Clienti (CliCodice, CliRagsoc) VALUES (999999999, '.')")));
    appuntamento(kClienteMemo, giorno(16, 3, 2024, 9), QStringLiteral(""));
    sessione().glCliCodice = 0;
    EleAppun w;
    const int memo = riga(w, "S", QDate(2024, 3, 16), kClienteMemo);
    ASSERT_GE(memo, 0);
    w.TDBGrid1()->setCurrentIndex(w.modello()->index(memo, PaCodice));
    // On the memo row, the code column opens no client situation, while the date column still
    // opens the client registry.
    w.DoppioClick(PaCodice);
    EXPECT_EQ(situazioni, 0);
    w.DoppioClick(PaData);
    EXPECT_EQ(anagrafiche, 1);
    w.TDBGrid1()->setCurrentIndex(w.modello()->index(riga(w, "S", QDate(2024, 3, 10)), PaRagsoc));
    w.DoppioClick(PaRagsoc);
    EXPECT_EQ(situazioni, 1);
    // Opening the situation also makes the row's client the current one of the session, which
    // started at 0.
    EXPECT_EQ(sessione().glCliCodice, 100);
    w.DoppioClick(PaCauDescr);
    EXPECT_EQ(w.lbGesApp()->text(), QStringLiteral("VARIAZIONE DELL'APPUNTAMENTO"));
    // The window is never shown in this test, so isVisible would be false even for an open panel;
    // isHidden reports the panel's own state.
    EXPECT_FALSE(w.pctGest()->isHidden());
}

} // namespace
