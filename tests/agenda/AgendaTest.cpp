// The agenda's day and week views, its dates and the in-place corrections.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>

#include "FixtureAgenda.h"
#include "agenda/Agenda.h"
#include "agenda/Appuntamenti.h"
#include "agenda/ui/GAgenda.h"
#include "core/Percorsi.h"
#include "core/Sessione.h"
#include "core/ui/kit/Kit.h"
#include "platform/util/Orologio.h"

using namespace vestra;

namespace {

// Supplies two appointment states and three clients on top of the base fixture. State A has a
// colour, Z has colour 0, and no other code is added here, which the tests use for an unknown
// state.
struct AgendaTest : test::FixtureAgenda {
    void SetUp() override
    {
        // The base set-up comes first because the folder and the database used below belong to it.
        test::FixtureAgenda::SetUp();
        // Message boxes are answered from a script: a test pushes the answer before the call that
        // asks, and reads the texts shown afterwards.
        msgbox_script::enable();
        percorsi().gsFileIni = dir.filePath(QStringLiteral("vestra.ini"));
        ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO tabStatiApp (Codice, Descrizione, Colore, Tipo) VALUES"
                                             " ('A', 'APERTO', 255, ' '), ('Z', 'ZERO', 0, ' ')")));
        ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO Clienti (CliCodice, CliRagsoc) VALUES (1, 'ROSSI'),"
                                             " (2, 'BIANCHI'), (999999999, '.')")));
    }
    void TearDown() override
    {
        // Undoes the fixed date of the "today" test, so it does not carry over to the next one.
        fissaOggi(QDate());
        test::FixtureAgenda::TearDown();
    }
    // Adds an appointment. The duration counts the half hours after the first: 0 fills one row, 1
    // an hour, 3 two hours, 15 eight hours.
    static void app(int cliente, double data, int durata = 0, const QString& stato = QStringLiteral("A"),
                    const QString& cancellato = QStringLiteral("N"))
    {
        appuntamento(cliente, data, QStringLiteral("VIS"), cancellato, 0, stato);
        // last_insert_rowid() refers to the row just added, so no other insert may come between
        // the two statements.
        db().exec(QStringLiteral("UPDATE Appuntamenti SET ApDurata = ? WHERE rowid = last_insert_rowid()"), {durata});
    }
    static QStringList ore(const QVector<RigaGiorno>& r)
    {
        QStringList o;
        for (const auto& x : r)
            o << x.ora;
        return o;
    }
    // A day number; the time is added as a fraction of a day, so marted + 10.0 / 24 is 10:00.
    const int marted = int(giorno(12, 3, 2024));   // Tuesday 12/03/2024
};

// Checks the rows built for one day: the free grid, long, early and late appointments, overlaps,
// rows left out and the number of statements.
TEST_F(AgendaTest, DayView)
{
    const int d = marted;
    auto vuoto = CaricaGiorno(d);
    // Half hours from 08:00 to 22:30: 14.5 hours * 2 + 1 = 30 rows.
    ASSERT_EQ(vuoto.size(), 30);
    EXPECT_EQ(vuoto.first().ora, QStringLiteral("08:00"));
    EXPECT_EQ(vuoto.last().ora, QStringLiteral("22:30"));

    app(1, d + 10.0 / 24, 1);
    auto r = CaricaGiorno(d);
    ASSERT_EQ(r.size(), 30);
    // 10:00 is four half hours after 08:00, so index 4. The hour-long appointment also takes index
    // 5, whose document text points back to its start.
    EXPECT_EQ(r.at(4).ora, QStringLiteral("10:00"));
    EXPECT_EQ(r.at(4).nominativo, QStringLiteral("ROSSI"));
    EXPECT_EQ(r.at(5).ora, QStringLiteral("10:30"));
    EXPECT_EQ(r.at(5).documento, QStringLiteral("=10:00"));
    EXPECT_NEAR(r.at(5).apData, d + 10.0 / 24, 1e-9);   // the stored key on every row
    EXPECT_TRUE(r.at(6).vuota());

    // 07:00 first; 20:00 for eight hours stops at 24:00.
    app(2, d + 7.0 / 24);
    // Sixteen half hours from 20:00 would run to 04:00. Cut at 24:00 they leave nine rows, 20:00
    // to 24:00 inclusive, hence size - 9 for the first of them.
    app(2, d + 20.0 / 24, 15);
    r = CaricaGiorno(d);
    EXPECT_EQ(r.first().ora, QStringLiteral("07:00"));
    EXPECT_EQ(r.last().ora, QStringLiteral("24:00"));
    EXPECT_EQ(r.at(r.size() - 9).ora, QStringLiteral("20:00"));

    // Overlapping: A 09:00 for 2 h, B 10:00: the time column goes back.
    db().exec(QStringLiteral("DELETE FROM Appuntamenti"));
    app(1, d + 9.0 / 24, 3);
    app(2, d + 10.0 / 24);
    // Skips 08:00 and 08:30. A fills 09:00 to 10:30, B then starts again at 10:00, and the last
    // 10:30 is the row that follows B's single half hour.
    EXPECT_EQ(ore(CaricaGiorno(d)).mid(2, 6),
              (QStringList{"09:00", "09:30", "10:00", "10:30", "10:00", "10:30"}));
    // Not shown: 01:00, an unknown state, a deleted row.
    db().exec(QStringLiteral("DELETE FROM Appuntamenti"));
    app(1, d + 1.0 / 24);
    app(1, d + 11.0 / 24, 0, QStringLiteral("Q"));
    app(1, d + 12.0 / 24, 0, QStringLiteral("A"), QStringLiteral("S"));
    r = CaricaGiorno(d);
    EXPECT_EQ(r.size(), 30);
    EXPECT_TRUE(std::all_of(r.cbegin(), r.cend(), [](const RigaGiorno& x) { return x.vuota(); }));

    // 300 appointments in one day: all shown, one statement.
    db().exec(QStringLiteral("DELETE FROM Appuntamenti"));
    db().begin();
    // The start times cycle through 28 half hours, 08:00 to 21:30, so each slot gets ten or eleven
    // appointments. Only clients 1 and 2 of the 300 are in the client table, yet the count below
    // expects them all.
    for (int i = 0; i < 300; ++i)
        appuntamento(1 + i, d + (8 + (i % 28) / 2.0) / 24, QStringLiteral("A%1").arg(i));
    db().commit();
    int istruzioni = 0;
    r = CaricaGiorno(d, &istruzioni);
    EXPECT_EQ(std::count_if(r.cbegin(), r.cend(), [](const RigaGiorno& x) { return !x.vuota(); }), 300);
    EXPECT_EQ(istruzioni, 1);
}

// Checks how appointments of different days share the rows of a week, and the colours of a state
// with colour 0.
TEST_F(AgendaTest, WeekView)
{
    const int lunedi = PrimoGiornoSettimana(marted);
    EXPECT_EQ(dateFromDayNumber(lunedi), QDate(2024, 3, 11));
    EXPECT_EQ(CaricaSettimana(lunedi).size(), 30);
    app(1, marted + 9.0 / 24);
    app(2, marted + 9.0 / 24, 0, QStringLiteral("Z"));
    // The memo client is stored with the name '.', so finding MEMO in the cell proves that the
    // text comes from the note.
    app(kClienteMemo, marted + 1 + 9.0 / 24);
    db().exec(QStringLiteral("UPDATE Appuntamenti SET ApNote = 'MEMO' WHERE ApCliente = 999999999"));
    app(1, lunedi + 7.5 / 24);
    const auto r = CaricaSettimana(lunedi);
    EXPECT_EQ(r.first().ora, QStringLiteral("07:30"));
    QVector<RigaSettimana> nove;
    for (const auto& x : r)
        if (x.ora == QLatin1String("09:00"))
            nove << x;
    // Two clients at 09:00 on Tuesday need two rows with the same time. In giorni, 0 is Monday, so
    // Tuesday is 1 and Wednesday 2.
    ASSERT_EQ(nove.size(), 2);
    EXPECT_EQ(nove.at(0).giorni[1].testo, QStringLiteral("ROSSI"));
    EXPECT_EQ(nove.at(1).giorni[1].testo, QStringLiteral("BIANCHI"));
    EXPECT_EQ(nove.at(0).giorni[2].testo, QStringLiteral("MEMO"));   // Wednesday shares the first row
    // The width is split over five days without the flag and seven with it: 6000 / 5 = 1200, 6000
    // / 7 = 857 with the fraction dropped.
    EXPECT_EQ(LarghezzaGiornoSettimana(6000, false), 1200);
    EXPECT_EQ(LarghezzaGiornoSettimana(6000, true), 857);
    EXPECT_EQ(TitoloGiornoSettimana(lunedi, 1), QStringLiteral("MARTEDÌ  12.03"));

    // A state colour of 0: black text, no grey.
    ModelloSettimana m;
    m.imposta(r, lunedi, 2);
    int riga = -1;
    for (int i = 0; i < r.size(); ++i)
        if (r.at(i).ora == QLatin1String("09:00") && r.at(i).giorni[1].cliente == 2)
            riga = i;
    ASSERT_GE(riga, 0);
    // Model column 0 is not a day, so Tuesday, giorni[1], is column 2.
    EXPECT_EQ(m.index(riga, 2).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::black));
    EXPECT_FALSE(m.index(riga, 2).data(Qt::BackgroundRole).isValid());
}

TEST_F(AgendaTest, DatesTodayScrollAndRemembered)
{
    // Times go to the nearest half hour, a quarter past going up.
    EXPECT_EQ(OraCorrente(QTime(10, 14)), QStringLiteral("10:00"));
    EXPECT_EQ(OraCorrente(QTime(10, 15)), QStringLiteral("10:30"));
    EXPECT_EQ(ProssimaOra(QStringLiteral("23:30")), QStringLiteral("24:00"));
    EXPECT_EQ(ProssimaOra(QString()), QStringLiteral("08:00"));

    sessione().glDataDa = int(giorno(1, 3, 2024));
    sessione().glCliCodice = 1;
    {
        GAgenda w;
        ASSERT_TRUE(w.pronta());
        EXPECT_EQ(w.cmbOre()->count(), 31);
        EXPECT_EQ(w.cbDurata()->count(), 16);
        EXPECT_EQ(w.DataImpostata(), QStringLiteral("01/03/2024"));
        EXPECT_EQ(w.cmdWekDay()->text(), QStringLiteral("&DAY"));
        EXPECT_TRUE(w.cmbDate()->isHidden());
        // The scroll bar is an offset in days from the base date: 1 March + 30 = 31 March, and 0
        // goes back to it.
        w.HScroll1()->setValue(30);
        EXPECT_EQ(w.DataImpostata(), QStringLiteral("31/03/2024"));
        w.HScroll1()->setValue(0);
        // Twenty remembered dates, kept in order without doubles.
        for (int i = 20; i >= 1; --i) {
            w.ImpostaData(giorno(i, 1, 2025));
            w.MemorizzaData();
        }
        // The date stored last is stored again: 20 dates and the blank first entry still make 21.
        w.MemorizzaData();
        EXPECT_EQ(w.cmbDate()->count(), 21);
        EXPECT_EQ(w.cmbDate()->itemText(1), QStringLiteral("01/01/2025"));
        // A remembered date, then +1: the day after the base date.
        w.cmbDate()->setCurrentIndex(5);
        w.cmbDate_Click();
        EXPECT_EQ(w.DataImpostata(), QStringLiteral("05/01/2025"));
        // Choosing 05/01/2025 has not moved the base date, so one step gives 2 March 2024 and not
        // 6 January.
        w.HScroll1()->setValue(1);
        EXPECT_EQ(w.DataImpostata(), QStringLiteral("02/03/2024"));
        // Delete: No keeps, Yes removes.
        msgbox_script::pushAnswer(vbNo);
        w.cmbDate_Delete();
        EXPECT_EQ(w.cmbDate()->count(), 21);
        EXPECT_EQ(msgbox_script::shownTexts().last(), QStringLiteral("Confermi la cancellazione della data  '05/01/2025'"));
        msgbox_script::pushAnswer(vbYes);
        w.cmbDate_Delete();
        EXPECT_EQ(w.cmbDate()->count(), 20);
        // Changed while the window is open, to tell a real restore of client 1 from a value nobody
        // touched.
        sessione().glCliCodice = 77;
        w.reject();
        EXPECT_EQ(sessione().glCliCodice, 1);   // any way of closing gives the client back
    }
    // A second window, opened after the first is destroyed, must find the dates that were kept,
    // without the deleted one.
    GAgenda w;
    EXPECT_EQ(w.cmbDate()->count(), 20);   // 19 dates and the blank entry
    EXPECT_FALSE(w.cmbDate()->isHidden());

    // Today's button.
    fissaOggi(QDate(2024, 3, 13));
    w.cmdOggi_Click();
    EXPECT_EQ(w.DataImpostata(), QStringLiteral("13/03/2024"));
    EXPECT_EQ(dateFromDayNumber(w.primoGiorno()), QDate(2024, 3, 11));
    // Section 0 is not a day, so section 3 is Wednesday 13, the fixed today, and has a colour of
    // its own; Tuesday, section 2, shows the ordinary one.
    EXPECT_EQ(w.modelloSettimana()->headerData(3, Qt::Horizontal, Qt::ForegroundRole).value<QColor>(),
              ColoreDaNumero(0xC0));
    EXPECT_EQ(w.modelloSettimana()->headerData(2, Qt::Horizontal, Qt::ForegroundRole).value<QColor>(),
              ColoreDaNumero(0x800000));
}

// Edits cells through the day model and reads the table back, to check that texts are cut to
// length and that a free row cannot be edited.
TEST_F(AgendaTest, InPlaceCorrections)
{
    // 10:15 lies between two half-hour rows, so the row is searched for below instead of being
    // worked out from the time.
    const double t = marted + 10.25 / 24;   // 10:15
    app(1, t);
    sessione().glDataDa = marted;
    GAgenda w;
    w.cmdWekDay_Click();
    EXPECT_EQ(w.cmdWekDay()->text(), QStringLiteral("&WEEK"));
    ModelloGiorno* m = w.modelloGiorno();
    int riga = -1;
    for (int i = 0; i < m->rowCount(); ++i)
        if (!m->righe().at(i).vuota())
            riga = i;
    ASSERT_GE(riga, 0);
    EXPECT_TRUE(m->setData(m->index(riga, GgNote), QString(120, QLatin1Char('n'))));
    EXPECT_TRUE(m->setData(m->index(riga, GgMotivo), QString(60, QLatin1Char('m'))));
    // 120 characters of note are stored as 100 and 60 of reason as 50. The query needs no
    // condition because the table holds one row.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT length(ApNote) || '/' || length(ApCausa) FROM Appuntamenti")).toString(),
              QStringLiteral("100/50"));
    EXPECT_EQ(sessione().gyRicalcola, 1);
    // An empty slot stores nothing.
    EXPECT_FALSE(m->setData(m->index(0, GgNote), QStringLiteral("x")));
    EXPECT_EQ(righe("Appuntamenti"), 1);
}

// Without the table the constructor asks the user, so the answer has to be pushed before the
// window is made; after Cancel it still returns, with pronta() false.
TEST_F(AgendaTest, TableThatCannotOpen)
{
    ASSERT_TRUE(db().exec(QStringLiteral("DROP TABLE Appuntamenti")));
    msgbox_script::pushAnswer(vbCancel);
    GAgenda w;
    EXPECT_FALSE(w.pronta());
    EXPECT_TRUE(msgbox_script::shownTexts().at(0).startsWith(QStringLiteral("ERRORE IN APERTURA TABELLA 'APPUNTAMENTI'\n")));
    EXPECT_EQ(msgbox_script::shown().at(0).title, QStringLiteral("ERRORE"));
}

} // namespace
