// The client editors' writes: the next code over every table that keeps a
// client code, the columns each edition stores and their text rules, the
// insert-only new client, the last visit read afresh, and the transaction
// of Confirm and Delete when a step fails.
#include "Fissaggio.h"

#include "core/db/Clienti.h"
#include "platform/util/DayNumber.h"

using namespace vestra;

namespace {

// The checks read the tables back with campo and righe instead of trusting the record in memory,
// because an edition may leave some of the record's fields unstored.
class ScritturaClienteTest : public test::FissaggioClienti {
protected:
    // The column name goes into the text because SQL cannot bind a name; the code is bound.
    static QVariant campo(int codice, const char* colonna)
    {
        return db().scalar(QStringLiteral("SELECT %1 FROM Clienti WHERE CliCodice = ?").arg(QLatin1String(colonna)),
                           {codice});
    }
    static int righe(const char* tabella, int codice)
    {
        return db().scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CliCodice = ?").arg(QLatin1String(tabella)),
                           {codice}).toInt();
    }
    // PulisciCliente works on the session's shared record, so calling this also changes the
    // session. The result is a copy, and setting the code or other fields on it does not touch the
    // session. The client need not be new: a later test uses it with a stored code.
    static RecCliente nuovo(int codice)
    {
        PulisciCliente();
        RecCliente c = sessione().gCliente;
        c.CliCodice = codice;
        return c;
    }
};

// The next code is one above the highest in use below the given bound; gaps are not filled. With 5
// and 12 stored it is 13, though 1 is free.
TEST_F(ScritturaClienteTest, NextCodeSkipsTheBoundAndEveryCodeInUse)
{
    bool ok = false;
    EXPECT_EQ(ProssimoCodiceCliente(kCodiceLimiteStandard, ok), 1);
    EXPECT_TRUE(ok);
    anagrafica(5, QStringLiteral("A"));
    anagrafica(12, QStringLiteral("B"));
    // A client stored at the standard bound itself must not count for that bound, or the next code
    // would jump past it. Under the network bound the same code is an ordinary one, and the answer
    // is one above it.
    anagrafica(kCodiceLimiteStandard, QStringLiteral("C"));
    EXPECT_EQ(ProssimoCodiceCliente(kCodiceLimiteStandard, ok), 13);
    EXPECT_EQ(ProssimoCodiceCliente(kCodiceLimiteRete, ok), kCodiceLimiteStandard + 1);
    // A deleted client's team, pairing or linked-person rows keep its code.
    struct Caso {
        const char* sql;
        int atteso;
    };
    // The rows stay in place from one case to the next, so each code must be higher than those
    // before it: 20, 30, 40 over the 12 already stored. In CliCollegati it is CliBase, the 40,
    // that has to be seen.
    const Caso casi[] = {
        {"INSERT INTO AbbVisite (Abbinamento, AbbCliente) VALUES (1, 20)", 21},
        {"INSERT INTO Squadre (Squadra, Cliente) VALUES (1, 30)", 31},
        {"INSERT INTO CliCollegati (CliCodice, CliBase) VALUES (1, 40)", 41},
    };
    for (const Caso& c : casi) {
        ASSERT_TRUE(db().exec(QString::fromLatin1(c.sql))) << qPrintable(db().lastError());
        EXPECT_EQ(ProssimoCodiceCliente(kCodiceLimiteStandard, ok), c.atteso) << c.sql;
    }
}

TEST_F(ScritturaClienteTest, VisitPlanAndTypedDates)
{
    bool mesi[12] = {};
    // The plan is 13 characters: one for each month, then an S when no month is chosen. With
    // January and December set it is S, ten blanks, S and a closing blank, the blank that the
    // month search asks for.
    EXPECT_EQ(VisiteDaMesi(mesi), QString(12, QLatin1Char(' ')) + QLatin1Char('S'));
    mesi[0] = mesi[11] = true;
    EXPECT_EQ(VisiteDaMesi(mesi), QStringLiteral("S") + QString(10, QLatin1Char(' ')) + QStringLiteral("S "));
    // A date that does not exist gives 0, the same as three empty boxes; it is not moved on to
    // March. Blanks around the typed digits do not matter.
    EXPECT_EQ(GiornoDaCaselle(QStringLiteral("31"), QStringLiteral("2"), QStringLiteral("1970")), 0);
    EXPECT_EQ(GiornoDaCaselle(QStringLiteral(" 5"), QStringLiteral("03 "), QStringLiteral("1970")),
              int(dayNumber(QDate(1970, 3, 5))));
    EXPECT_EQ(GiornoDaCaselle({}, {}, {}), 0);
    // Two-digit years: 00-29 in the 2000s, 30-99 in the 1900s.
    EXPECT_EQ(GiornoDaCaselle(QStringLiteral("5"), QStringLiteral("3"), QStringLiteral("29")), int(dayNumber(QDate(2029, 3, 5))));
    EXPECT_EQ(GiornoDaCaselle(QStringLiteral("5"), QStringLiteral("3"), QStringLiteral("30")), int(dayNumber(QDate(1930, 3, 5))));
    EXPECT_EQ(GiornoDaCaselle(QStringLiteral("5"), QStringLiteral("3"), QStringLiteral("0")), int(dayNumber(QDate(2000, 3, 5))));
}

// One record carries a value for each rule of the new-client write, and the stored row is then
// read back column by column.
TEST_F(ScritturaClienteTest, NewStandardClientStartsClosedWithTrimmedTexts)
{
    ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO ClientiNew (CliCodice) VALUES (13)")));
    // Two visits, so that the later one, 45100, must be chosen over both the earlier visit and the
    // 1 in the record.
    ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO VisiteN (VsCliente, VsData) VALUES (13, 45000), (13, 45100)")));
    RecCliente c = nuovo(13);
    // Outer blanks go first and the cut comes after. "ROSSI" and its two inner blanks make 7
    // characters, and 72 X fill up to 79. Cutting the raw text at 79 before trimming would leave
    // just 70 X.
    c.CliRagsoc = QStringLiteral("  ROSSI  ") + QString(90, QLatin1Char('X'));
    c.CliIndirizzo = QStringLiteral("   ");
    c.CliRagsocEstesa = QStringLiteral("7");
    c.CliAbbinamento = 4;
    c.CliUltimaVisita = 1;   // a stale copy
    c.CliSesso = QStringLiteral("M");
    c.CliAgevolazione = QStringLiteral("A");
    c.CliCategoria = QStringLiteral("ZZZZZ");   // what the editor's "Chiuso" shows a new client
    RecCliente scritto;
    // The last argument receives the record as stored, with the visit read from the table, so a
    // caller need not load the client again.
    const Esito e = ConfermaCliente(c, EdizioneCliente::Standard, true, &scritto);
    ASSERT_TRUE(e.ok) << qPrintable(e.testo());
    EXPECT_EQ(campo(13, "CliRagsoc").toString(), QStringLiteral("ROSSI  ") + QString(72, QLatin1Char('X')));
    EXPECT_EQ(campo(13, "CliIndirizzo").toString(), QStringLiteral(" "));
    EXPECT_EQ(campo(13, "CliCategoria").toString(), QStringLiteral("ZZZZZ"));
    // Team, pairing and CliAgevolazione were filled in above, yet a new client of the standard
    // edition gets them blank or zero.
    EXPECT_EQ(campo(13, "CliRagsocEstesa").toString(), QStringLiteral(" "));
    EXPECT_EQ(campo(13, "CliAbbinamento").toInt(), 0);
    EXPECT_EQ(campo(13, "CliAgevolazione").toString(), QStringLiteral(" "));
    EXPECT_EQ(campo(13, "CliUltimaVisita").toInt(), 45100);
    EXPECT_EQ(campo(13, "CliDocRilascIl").toString(), QString(10, QLatin1Char(' ')));
    EXPECT_EQ(campo(13, "CliVisite").toString().size(), 13);
    // The pending row in ClientiNew goes away as part of the same confirmation.
    EXPECT_EQ(righe("ClientiNew", 13), 0);
    EXPECT_EQ(scritto.CliCategoria, QStringLiteral("ZZZZZ"));
    EXPECT_EQ(scritto.CliUltimaVisita, 45100);
    // A new client with an automatic code never overwrites a stored one.
    c.CliRagsoc = QStringLiteral("ALTRO");
    // Code 13 is now taken. Confirming as new has to fail instead of updating, or two users given
    // the same next code would overwrite each other's client.
    const Esito doppio = ConfermaCliente(c, EdizioneCliente::Standard, true);
    EXPECT_FALSE(doppio.ok);
    EXPECT_EQ(doppio.messaggio, QStringLiteral("Errore in scrittura: operazione impossibile"));
    EXPECT_TRUE(campo(13, "CliRagsoc").toString().startsWith(QStringLiteral("ROSSI")));
}

// The same record is confirmed first by one edition and then by the other, with nearly every field
// changed, so a column that keeps its old value shows that the edition leaves it alone.
TEST_F(ScritturaClienteTest, EachEditionUpdatesItsOwnColumnsOnly)
{
    anagrafica(7, QStringLiteral("VERDI"), QStringLiteral(" "),
               {{QStringLiteral("CliAgevolazione"), QStringLiteral("A")},
                {QStringLiteral("CliTelefono"), QStringLiteral("02 123")},
                {QStringLiteral("CliCorRagsoc"), QStringLiteral("STUDIO")},
                {QStringLiteral("CliDocumento"), QStringLiteral("AB1")},
                {QStringLiteral("CliRagsocEstesa"), QStringLiteral("3")},
                {QStringLiteral("CliAbbinamento"), 2}});
    ASSERT_TRUE(CaricaCliente(7).ok);
    RecCliente c = sessione().gCliente;
    c.CliTelefono = QStringLiteral("99");
    c.CliCorRagsoc = QStringLiteral("NUOVO STUDIO");
    c.CliDocumento = QStringLiteral("ZZ9");
    c.CliRagsocEstesa = QStringLiteral(" ");
    c.CliAbbinamento = 0;
    c.CliCategoria = QStringLiteral(" ");
    c.CliEta = 60;
    // The standard edition stores CliCorRagsoc and the category, and leaves telephone, document,
    // team and pairing as they were. CliAgevolazione is a case apart: it is not kept but written
    // blank.
    ASSERT_TRUE(ConfermaCliente(c, EdizioneCliente::Standard, false).ok);
    EXPECT_EQ(campo(7, "CliAgevolazione").toString(), QStringLiteral(" "));
    EXPECT_EQ(campo(7, "CliTelefono").toString(), QStringLiteral("02 123"));
    EXPECT_EQ(campo(7, "CliCorRagsoc").toString(), QStringLiteral("NUOVO STUDIO"));
    EXPECT_EQ(campo(7, "CliDocumento").toString(), QStringLiteral("AB1"));
    EXPECT_EQ(campo(7, "CliRagsocEstesa").toString(), QStringLiteral("3"));
    EXPECT_EQ(campo(7, "CliAbbinamento").toInt(), 2);
    EXPECT_EQ(campo(7, "CliCategoria").toString(), QStringLiteral(" "));

    c.CliAgevolazione = QStringLiteral("A");
    c.CliCorRagsoc = QStringLiteral("ALTRO STUDIO");
    c.CliCategoria = QStringLiteral("ZZZZZ");
    // The network edition does the reverse for the contested columns: telephone and document now
    // arrive, CliAgevolazione keeps its A, and CliCorRagsoc remains NUOVO STUDIO although the
    // record says ALTRO STUDIO.
    ASSERT_TRUE(ConfermaCliente(c, EdizioneCliente::Rete, false).ok);
    EXPECT_EQ(campo(7, "CliAgevolazione").toString(), QStringLiteral("A"));
    EXPECT_EQ(campo(7, "CliTelefono").toString(), QStringLiteral("99"));
    EXPECT_EQ(campo(7, "CliCorRagsoc").toString(), QStringLiteral("NUOVO STUDIO"));
    EXPECT_EQ(campo(7, "CliDocumento").toString(), QStringLiteral("ZZ9"));
    EXPECT_EQ(campo(7, "CliEta").toInt(), 60);
    EXPECT_EQ(campo(7, "CliCategoria").toString(), QStringLiteral("ZZZZZ"));
}

// Temporary triggers make one chosen statement fail, which lets the test stop a write halfway and
// look at what is left.
TEST_F(ScritturaClienteTest, AFailedStoreOrDeleteChangesNothing)
{
    anagrafica(8, QStringLiteral("BIANCHI"));
    ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO ClientiNew (CliCodice) VALUES (8)")));
    ASSERT_TRUE(db().exec(QStringLiteral("CREATE TEMP TRIGGER guasto BEFORE UPDATE ON Clienti"
                                         " BEGIN SELECT RAISE(ABORT, 'disco pieno'); END")));
    RecCliente c = nuovo(8);
    c.CliRagsoc = QStringLiteral("NERI");
    const Esito e = ConfermaCliente(c, EdizioneCliente::Standard, false);
    EXPECT_FALSE(e.ok);
    // The user's message is a fixed text, while the database's own reason goes to errore; both
    // must survive the rollback.
    EXPECT_EQ(e.messaggio, QStringLiteral("Errore in scrittura: operazione impossibile"));
    EXPECT_TRUE(e.errore.contains(QStringLiteral("disco pieno")));
    EXPECT_EQ(campo(8, "CliRagsoc").toString(), QStringLiteral("BIANCHI"));
    // The row in ClientiNew must still be there: removing it when the client was not stored would
    // lose the pending entry.
    EXPECT_EQ(righe("ClientiNew", 8), 1);

    // The deletion touches two tables, and this trigger stops it at ClientiNew. ABORT undoes just
    // the failing statement, so it takes the transaction to keep the row in Clienti if that one
    // was deleted first.
    ASSERT_TRUE(db().exec(QStringLiteral("CREATE TEMP TRIGGER guasto2 BEFORE DELETE ON ClientiNew"
                                         " BEGIN SELECT RAISE(ABORT, 'bloccato'); END")));
    EXPECT_FALSE(EliminaCliente(8).ok);
    EXPECT_EQ(righe("Clienti", 8), 1);
    // The first trigger is still active, but it fires on updates and does not stand in the way of
    // a delete.
    ASSERT_TRUE(db().exec(QStringLiteral("DROP TRIGGER guasto2")));
    EXPECT_TRUE(EliminaCliente(8).ok);
    EXPECT_EQ(righe("Clienti", 8), 0);
    EXPECT_EQ(righe("ClientiNew", 8), 0);
}

} // namespace

namespace {

// The yearly read must give month by month what the single-month read gives; the fixed
// expectations at the end keep the two from being wrong together.
TEST_F(ScritturaClienteTest, TheTwelvePeriodicActionsInOneRead)
{
    auto giorno = [](int a, int m, int g) { return dayNumber(QDate(a, m, g)); };
    struct Riga {
        int cliente;
        double data;
        const char* azione;
        const char* cancellata;
    };
    // Periodic appointments sit on the first day of a month of 1900. May has three rows: RIN is
    // expected, not ZED, which was inserted first, nor ABC, which is marked deleted. The others
    // must not be picked up: MEZ is half a day past 1 January, ANN is in 1901, ALT belongs to
    // client 6.
    const Riga righe[] = {
        {5, giorno(1900, 5, 1), "ZED", " "}, {5, giorno(1900, 5, 1), "RIN", " "},
        {5, giorno(1900, 5, 1), "ABC", "S"}, {5, giorno(1900, 1, 1) + 0.5, "MEZ", " "},
        {5, giorno(1901, 2, 1), "ANN", " "}, {5, giorno(1900, 12, 1), "DIC", " "},
        {6, giorno(1900, 3, 1), "ALT", " "},
    };
    for (const Riga& r : righe)
        ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO Appuntamenti (ApCliente, ApData, ApAzione, ApDelete)"
                                             " VALUES (?, ?, ?, ?)"),
                              {r.cliente, r.data, QString::fromLatin1(r.azione), QString::fromLatin1(r.cancellata)}));
    const std::array<QString, 12> azioni = AzioniAppuntamentiAnno(5);
    // The single-month read takes just the month, so its client has to be set in the session
    // first. Months run from 1, the array from 0.
    sessione().gCliente.CliCodice = 5;
    for (int m = 1; m <= 12; ++m)
        EXPECT_EQ(azioni[size_t(m - 1)], AzioniAppuntamentiGiorno(m)) << m;
    EXPECT_EQ(azioni[4], QStringLiteral("RIN"));
    EXPECT_EQ(azioni[11], QStringLiteral("DIC"));
    EXPECT_TRUE(azioni[0].isEmpty());
}

} // namespace
