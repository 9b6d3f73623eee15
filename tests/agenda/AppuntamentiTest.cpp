// The diary's store: the key look-up and the write-back of the agenda's
// working buffer.
#include <gtest/gtest.h>

#include "FixtureAgenda.h"
#include "agenda/Agenda.h"
#include "agenda/AppuntiAgenda.h"
#include "agenda/Appuntamenti.h"
#include "agenda/GestioneAgenda.h"

using namespace vestra;

namespace {

using AppuntamentiTest = test::FixtureAgenda;

// Exercises the appointment store through its key of client, time and intervention code. Most
// tests fill a record with buffer(), hand it to RipristinaAppuntamento, then read the row back
// with LeggiAppuntamento or with plain SQL, which also shows blanks and the ApDelete mark. Two
// further tests send the same key through the agenda panel's functions and through the clipboard's
// paste, so that they have to agree with the diary on what counts as the same row. The fixed
// values in buffer() differ from those of the row being edited, which makes an overwritten field
// visible.
RecAppuntamento buffer(int cliente, double data, const QString& azione)
{
    RecAppuntamento a;
    a.ApCliente = cliente;
    a.ApData = data;
    a.ApAzione = azione;
    a.ApNote = QStringLiteral("Telefonare");
    a.ApStato = QStringLiteral("B");
    a.ApCausa = QStringLiteral("Revisione");
    a.ApAnno = 24;
    a.ApAllarm = 15;
    a.ApDocumento = QStringLiteral("/doc/a.pdf");
    a.ApDurata = 3;
    return a;
}

// A template day is the first of a month in 1900 as a day number counted from 30 December 1899:
// January gives 2, and September gives 1 + 244 = 245. Month 13 gives 0, and 1 January 1901 is
// already outside the template range. The year mark keeps two digits, so 2000 reads 0, the same
// value an unmarked row carries.
TEST_F(AppuntamentiTest, TemplateDaysMonthNamesAndYearMark)
{
    EXPECT_EQ(GiornoModello(9), 245);
    EXPECT_EQ(GiornoModello(1), 2);
    EXPECT_EQ(GiornoModello(13), 0);
    EXPECT_TRUE(DataModello(GiornoModello(12)));
    EXPECT_FALSE(DataModello(giorno(1, 1, 1901)));
    EXPECT_EQ(MarcaAnno(giorno(15, 3, 2024, 10)), 24);
    EXPECT_EQ(MarcaAnno(giorno(1, 1, 2000)), 0);
    ASSERT_EQ(gasMesi().size(), 12);
    EXPECT_EQ(gasMesi().first(), QStringLiteral("GENNAIO"));
    EXPECT_EQ(gasMesi().at(8), QStringLiteral("SETTEMBRE"));
}

TEST_F(AppuntamentiTest, WritingTheBufferAddsOrEditsOneRow)
{
    int ricalcola = 0;
    // Client 0 is refused. The shared counter also has to stay at 0 through both refusals, because
    // a refused write gives the caller nothing to reload.
    RecAppuntamento vuoto = buffer(0, giorno(12, 3, 2024, 10), QStringLiteral("VIS"));
    EXPECT_FALSE(RipristinaAppuntamento(vuoto, &ricalcola).ok);
    // A template day is never overwritten by an appointment.
    EXPECT_FALSE(RipristinaAppuntamento(buffer(5, GiornoModello(3), QStringLiteral("VIS")), &ricalcola).ok);
    EXPECT_EQ(righe(QStringLiteral("Appuntamenti")), 0);
    EXPECT_EQ(ricalcola, 0);

    // A stored row with the time as another program rounded it.
    appuntamento(5, 45363.41666666667, QStringLiteral("VIS"), QStringLiteral("S"), 23, QStringLiteral("C"));
    // Ten o'clock is 10/24 of a day, 0.41666..., while the stored row was cut to eleven decimals.
    // The two doubles need not be equal, so the key's time has to match within a tolerance or a
    // second row would appear.
    RecAppuntamento a = buffer(5, giorno(12, 3, 2024, 10), QStringLiteral("VIS"));
    ASSERT_TRUE(RipristinaAppuntamento(a, &ricalcola).ok);
    EXPECT_EQ(ricalcola, 1);
    ASSERT_EQ(righe(QStringLiteral("Appuntamenti")), 1);
    const auto r = LeggiAppuntamento(5, giorno(12, 3, 2024, 10), QStringLiteral("VIS"));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->ApData, 45363.41666666667);   // the key stays as stored
    EXPECT_EQ(r->ApNote, QStringLiteral("Telefonare"));
    EXPECT_EQ(r->ApStato, QStringLiteral("B"));
    EXPECT_EQ(r->ApAnno, 24);
    EXPECT_EQ(r->ApDurata, 3);
    EXPECT_EQ(r->ApAllarm, 15);
    EXPECT_EQ(r->ApDocumento, QStringLiteral("/doc/a.pdf"));
    // The row was seeded as deleted (S), closed (C) and marked 23. Writing on its key brings it
    // back to life as well as replacing its fields.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT ApDelete FROM Appuntamenti")).toString(), QStringLiteral("N"));

    // Another code or another minute is another appointment.
    ASSERT_TRUE(RipristinaAppuntamento(buffer(5, giorno(12, 3, 2024, 10, 1), QStringLiteral("VIS"))).ok);
    ASSERT_TRUE(RipristinaAppuntamento(buffer(5, giorno(12, 3, 2024, 10), QStringLiteral("TEL"))).ok);
    EXPECT_EQ(righe(QStringLiteral("Appuntamenti")), 3);
}

TEST_F(AppuntamentiTest, AnEmptyCodeIsStoredBlankAndFoundAgainAndABlankStateIsA)
{
    RecAppuntamento a = buffer(7, giorno(2, 4, 2024, 9, 30), QString());
    a.ApStato = QStringLiteral(" ");
    ASSERT_TRUE(RipristinaAppuntamento(a).ok);
    // Joining the two columns around a bar keeps the blank code visible: the expected text is one
    // space, the bar, then A.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT ApAzione || '|' || ApStato FROM Appuntamenti")).toString(),
              QStringLiteral(" |A"));
    // A null code and a single blank must lead to the same row; otherwise the second write below
    // would add an appointment instead of replacing the note.
    ASSERT_TRUE(LeggiAppuntamento(7, a.ApData, QString()));
    ASSERT_TRUE(LeggiAppuntamento(7, a.ApData, QStringLiteral(" ")));
    a.ApNote = QStringLiteral("seconda");
    ASSERT_TRUE(RipristinaAppuntamento(a).ok);
    EXPECT_EQ(righe(QStringLiteral("Appuntamenti")), 1);
    EXPECT_EQ(LeggiAppuntamento(7, a.ApData, QString())->ApNote, QStringLiteral("seconda"));
}

// An appointment's intervention stored with blanks on either side is the
// same appointment to every road that finds it by its key (client, time,
// code): the diary's read and write-back, the agenda panel's write and its
// in-place correction update that row, never add a second one.
TEST_F(AppuntamentiTest, AnInterventionStoredWithBlanksIsTheSameAppointmentOnEveryRoad)
{
    const double quando = giorno(12, 3, 2024, 10);
    struct Strada {
        const char* nome;
        // Writes the note "NUOVA" on the key (7, quando, "CLX"); the agenda
        // panel hands the code as it loaded it.
        std::function<bool(const QString& caricata)> scrivi;
    };
    const Strada strade[] = {
        {"diary", [&](const QString&) {
             RecAppuntamento a = buffer(7, quando, QStringLiteral("CLX"));
             a.ApNote = QStringLiteral("NUOVA");
             return RipristinaAppuntamento(a).ok;
         }},
        {"agenda panel", [&](const QString& caricata) {
             AppuntamentoAgenda a;
             // The original key equals the new one, which makes this an edit in place. The code is
             // passed with its blanks, unlike the other two roads, which give the plain CLX.
             a.cliente = a.clienteOriginale = 7;
             a.data = a.dataOriginale = quando;
             a.azione = a.azioneOriginale = caricata;
             a.note = QStringLiteral("NUOVA");
             return ScriviAppuntamentoAgenda(a, false) == EsitoAppuntamento::Scritto;
         }},
        {"agenda correction", [&](const QString&) {
             return CorreggiAppuntamentoAgenda(7, quando, QStringLiteral("CLX"), QStringLiteral("NUOVA"), QString());
         }},
    };
    for (const char* memorizzata : {" CLX", "CLX ", "CLX"}) {
        for (const Strada& s : strade) {
            SCOPED_TRACE(std::string(s.nome) + ", stored \"" + memorizzata + "\"");
            ASSERT_TRUE(db().exec(QStringLiteral("DELETE FROM Appuntamenti")));
            appuntamento(7, quando, QString::fromLatin1(memorizzata));
            ASSERT_TRUE(LeggiAppuntamento(7, quando, QStringLiteral("CLX"))) << "not found by its key";
            EXPECT_TRUE(s.scrivi(QString::fromLatin1(memorizzata)));
            // group_concat joins all the rows of the table, so one comparison proves three things:
            // the note was written, the code kept its blanks, and no second row exists. For " CLX"
            // the result must be "[ CLX]=NUOVA".
            EXPECT_EQ(db().scalar(QStringLiteral("SELECT group_concat('[' || ApAzione || ']=' || ApNote) FROM"
                                                 " Appuntamenti"))
                          .toString()
                          .toStdString(),
                      "[" + std::string(memorizzata) + "]=NUOVA");
        }
    }
}

// An appointment cut or copied in the agenda and pasted at another time
// keeps its intervention as stored: a twin stored with blanks stays itself.
TEST_F(AppuntamentiTest, APastedAppointmentKeepsItsInterventionAsStored)
{
    const double alle10 = giorno(12, 3, 2024, 10), alle11 = giorno(12, 3, 2024, 11);
    for (const ModoAppunti modo : {ModoAppunti::Sposta, ModoAppunti::Copia}) {
        for (const char* memorizzata : {"VSX ", " VSX", "VSX"}) {
            SCOPED_TRACE(std::string(modo == ModoAppunti::Sposta ? "moved" : "copied") + ", stored \"" + memorizzata
                         + "\"");
            ASSERT_TRUE(db().exec(QStringLiteral("DELETE FROM Appuntamenti")));
            appuntamento(7, alle10, QString::fromLatin1(memorizzata));
            // Read by the plain code, yet the record has to carry the code as stored, since the
            // paste takes its intervention from this record.
            const std::optional<RecAppuntamento> tenuto = LeggiAppuntamento(7, alle10, QStringLiteral("VSX"));
            ASSERT_TRUE(tenuto);
            ASSERT_EQ(IncollaAppuntamento(*tenuto, modo, alle11, false), EsitoAppuntamento::Scritto);
            const QString attesa = QLatin1Char('[') + QString::fromLatin1(memorizzata) + QLatin1Char(']');
            // A move must leave one row and a copy two. The query below has no ApDelete filter, so
            // a source row merely marked deleted by a move would be counted and fail the test.
            QStringList attese{attesa};
            if (modo == ModoAppunti::Copia)
                attese << attesa;
            QStringList lette;
            auto q = db().query(QStringLiteral("SELECT '[' || ApAzione || ']' FROM Appuntamenti ORDER BY ApData"));
            while (q.next())
                lette << q.value(0).toString();
            EXPECT_EQ(lette, attese);
        }
    }
}

TEST_F(AppuntamentiTest, AFailedWriteIsToldAndDoesNotAskForARefresh)
{
    // Only inserts are blocked and the table is empty, so the write has to take the insert path
    // and fail there. Reading still works, which is why ApriAppuntamenti succeeds until the table
    // is dropped.
    bloccaInserimenti(QStringLiteral("Appuntamenti"));
    int ricalcola = 0;
    const Esito e = RipristinaAppuntamento(buffer(5, giorno(12, 3, 2024, 10), QStringLiteral("VIS")), &ricalcola);
    EXPECT_FALSE(e.ok);
    EXPECT_FALSE(e.messaggio.isEmpty());
    EXPECT_EQ(ricalcola, 0);
    EXPECT_TRUE(ApriAppuntamenti().ok);
    ASSERT_TRUE(db().exec(QStringLiteral("DROP TABLE visite.Appuntamenti")));
    const Esito apertura = ApriAppuntamenti();
    EXPECT_FALSE(apertura.ok);
    // Only the beginning is compared, which leaves room for further detail after it.
    EXPECT_TRUE(apertura.messaggio.startsWith(QStringLiteral("ERRORE IN APERTURA TABELLA 'APPUNTAMENTI'")));
}

} // namespace
