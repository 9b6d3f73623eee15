// Client readers and writers on a fresh set of database files.
#include <gtest/gtest.h>

#include "core/Sessione.h"
#include "core/StatoCore.h"
#include "core/db/Archivi.h"
#include "core/db/Clienti.h"
#include "core/ui/ClientiAvvisi.h"
#include "core/db/Connessioni.h"
#include "platform/ui/MsgBox.h"
#include "support/Libro.h"
#include "support/TestEnv.h"

using namespace vestra;
namespace ms = vestra::msgbox_script;

namespace {

// Each test starts on its own database environment. The message script is emptied only after the
// start, so that a count of shown messages covers just what the test itself causes.
struct ClienteFixture : ::testing::Test {
    test::TestEnv env;
    void SetUp() override
    {
        ASSERT_TRUE(env.start());
        ms::clear();
    }
    Database& d() { return gdbDati(); }
    // Adds a client row directly, without the writers under test. An argument left out goes in as
    // an empty QVariant, which stands for Null; the postal code is the same for every client.
    void cliente(int codice, const QString& nome, const QVariant& estesa = QVariant(),
                 const QVariant& ultimaVisita = QVariant())
    {
        test::Libro::cliente(
            {.codice = codice, .nome = nome, .estesa = estesa, .cap = "20100", .ultimaVisita = ultimaVisita});
    }
    // Reads the column from the table and not from the session's record, since a read may correct
    // the one and leave the other as it was. Null comes out as 0 too.
    int ultimaSalvata(int codice)
    {
        return d().scalar("SELECT CliUltimaVisita FROM Clienti WHERE CliCodice = ?", {codice}).toInt();
    }
};

} // namespace

TEST_F(ClienteFixture, UnknownCodeLeavesAClearedRecord)
{
    cliente(1, "Rossi");
    // Fills the record first: the blanks expected below then prove that reading code 99 cleared
    // it, not that it was never filled.
    LeggiCliente(1);
    LeggiCliente(99);
    const RecCliente& c = sessione().gCliente;
    EXPECT_EQ(c.CliCodice, 0);
    EXPECT_EQ(c.CliRagsoc, QString(35, ' '));
    EXPECT_EQ(c.CliCap, "     ");
    EXPECT_EQ(c.CliOraVisita, "0    ");
    EXPECT_EQ(c.NomeVisualizzato, "");
    EXPECT_EQ(c.CliNote, "");
    EXPECT_TRUE(ms::shown().empty());

    // The name reader also leaves code 0 for an unknown client, but puts question marks in the
    // name where the full reader leaves blanks.
    LeggiNomeCliente(99);
    EXPECT_EQ(sessione().gCliente.CliCodice, 0);
    EXPECT_EQ(sessione().gCliente.CliRagsoc.trimmed(), "???");
}

TEST_F(ClienteFixture, ReadsFieldsAndBuildsTheDisplayName)
{
    struct Case {
        int codice;
        const char* nome;
        QVariant estesa;
        const char* visualizzato;
    };
    // Name and extension are trimmed, then joined with " >". A blank or Null extension adds no
    // separator, so client 2 is plain "Bianchi".
    const Case cases[] = {
        {1, "  Rossi Mario ", QVariant("  & Figli "), "Rossi Mario >& Figli"},
        {2, "Bianchi", QVariant("   "), "Bianchi"},
        {3, "Verdi", QVariant(), "Verdi"},
    };
    for (const Case& c : cases)
        cliente(c.codice, c.nome, c.estesa);
    for (const Case& c : cases) {
        LeggiCliente(c.codice);
        EXPECT_EQ(sessione().gCliente.CliCodice, c.codice);
        EXPECT_EQ(sessione().gCliente.NomeVisualizzato, c.visualizzato);
        EXPECT_EQ(sessione().gCliente.CliRagsoc.size(), 35);
        LeggiNomeCliente(c.codice);
        EXPECT_EQ(sessione().gCliente.NomeVisualizzato, c.visualizzato);
    }
    // The loop left client 3 in the record, so client 1 is read again.
    LeggiCliente(1);
    EXPECT_EQ(sessione().gCliente.CliCap, "20100");
    EXPECT_EQ(sessione().gCliente.CliNote, " ");      // free text from an empty column
    EXPECT_EQ(sessione().gCliente.CliDossier, " ");
}

TEST_F(ClienteFixture, StoredLastVisitFollowsTheVisitsFile)
{
    cliente(1, "Rossi", QVariant(), QVariant());      // Null: reads as 0
    cliente(2, "Bianchi", QVariant(), 45000);          // no visits: set back to 0
    // Client 3's visit is later than both of client 1's: a maximum taken over all clients would
    // store 46000 instead of 45200.
    ASSERT_TRUE(d().exec("INSERT INTO VisiteN (VsCliente, VsData) VALUES (1, 45100), (1, 45200), (3, 46000)"));

    // The read fills the record first and corrects the table after, so the new date reaches the
    // record only at the second read.
    LeggiCliente(1);
    EXPECT_EQ(sessione().gCliente.CliUltimaVisita, 0);   // the record keeps what was read
    EXPECT_EQ(ultimaSalvata(1), 45200);
    LeggiCliente(1);
    EXPECT_EQ(sessione().gCliente.CliUltimaVisita, 45200);
    // The date is a limit: before 45150 the visit of 45200 does not count and 45100 is found;
    // before 45000 there is none, hence 0.
    EXPECT_EQ(UltimaVisitaCliente(45150), 45100);
    EXPECT_EQ(UltimaVisitaCliente(45000), 0);

    LeggiCliente(2);
    EXPECT_EQ(sessione().gCliente.CliUltimaVisita, 45000);
    EXPECT_EQ(ultimaSalvata(2), 0);
}

// The reader closes the table only if it opened it itself. When a caller already has it open, flag
// and recordset must survive the read, or the caller would lose its table midway.
TEST_F(ClienteFixture, ReaderLeavesASharedTableAsItFoundIt)
{
    cliente(1, "Rossi");
    LeggiCliente(1);
    EXPECT_FALSE(statoCore().gfClientiAperto);
    QString t = "Clienti";
    ApriClienti(t);
    ASSERT_TRUE(statoCore().gfClientiAperto);
    LeggiCliente(1);
    EXPECT_TRUE(statoCore().gfClientiAperto);
    EXPECT_TRUE(grsClienti().isOpen());
    ChiudiClienti();
}

TEST_F(ClienteFixture, AFailedReadKeepsTheWholePreviousClient)
{
    cliente(1, "Rossi", "Srl");
    LeggiCliente(1);
    // A copy, not a reference: the next read works on the same session record, and the comparison
    // would otherwise be of the record with itself.
    const RecCliente before = sessione().gCliente;
    ASSERT_TRUE(d().exec("ALTER TABLE Clienti RENAME TO ClientiVecchi"));
    ms::pushAnswer(vbCancel);   // the table's own open message
    LeggiCliente(2);
    const QStringList texts = ms::shownTexts();
    ASSERT_EQ(texts.size(), 2);
    EXPECT_TRUE(texts[0].startsWith("ERRORE IN APERTURA ARCHIVIO 'CLIENTI'\n"));
    EXPECT_EQ(texts[1], "ERRORE NELLA TABELLA CLIENTI");
    EXPECT_EQ(sessione().gCliente.CliCodice, before.CliCodice);
    EXPECT_EQ(sessione().gCliente.NomeVisualizzato, before.NomeVisualizzato);
}

TEST_F(ClienteFixture, ProspectiveClientCodesAndQuotes)
{
    // Empty table: code 1.
    sessione().glCliCodice = 0;
    EXPECT_EQ(CreaClientePotenziale("Nuovo"), 1);
    // The reserved high codes are skipped.
    cliente(999999999, ".");
    cliente(999999998, "Limite");
    cliente(41, "Rossi");
    const QString strano = "D'Amico \"Gino\"";
    // Both reserved codes are passed over, so the highest remaining code, 41, gives 42. The name
    // holds both kinds of quotes and must come back unchanged.
    EXPECT_EQ(CreaClientePotenziale(strano), 42);
    EXPECT_TRUE(ms::shown().empty());
    EXPECT_EQ(d().scalar("SELECT CliRagsoc FROM Clienti WHERE CliCodice = 42").toString(), strano);
    // The copy starts from the current client.
    ASSERT_TRUE(d().exec("UPDATE Clienti SET CliLocalita = ' Milano ', CliCategoria = 'AB ' WHERE CliCodice = 41"));
    // This code selects the client to copy: town and category come from client 41, trimmed, while
    // the name is the one passed in.
    sessione().glCliCodice = 41;
    EXPECT_EQ(CreaClientePotenziale("  Copia  "), 43);
    EXPECT_EQ(d().scalar("SELECT CliRagsoc || '|' || CliLocalita || '|' || CliCategoria FROM Clienti WHERE CliCodice = 43")
                  .toString(),
              "Copia|Milano|AB");
    // With 999999998 taken, the next code below the bound is the placeholder's:
    // the clash is reported and nothing is written.
    EXPECT_EQ(ScriviNuovoCliente(0), 0);
    ASSERT_EQ(ms::shown().size(), 1u);
    EXPECT_TRUE(ms::shown()[0].text.startsWith("Errore in scrittura: Cliente non generato\n"));
    EXPECT_TRUE(ms::shown()[0].title.endsWith(" -ERRORE N. 1"));
    // Codes 1, 41, 42, 43 and the two high ones: the failed write added no row.
    EXPECT_EQ(d().scalar("SELECT COUNT(*) FROM Clienti").toInt(), 6);
}

TEST_F(ClienteFixture, ProspectiveClientWithAnExistingName)
{
    cliente(5, "D'Amico \"Gino\"");
    struct Case {
        int answer;
        int expected;   // -1: a new code
        int rows;
    };
    // Cancel creates nothing and returns 0, No returns the existing client 5, Yes creates 6. Yes
    // comes last because the rows add up across the rounds, and a second client of that name would
    // change the later ones.
    for (const Case& c : {Case{vbCancel, 0, 1}, Case{vbNo, 5, 1}, Case{vbYes, 6, 2}}) {
        ms::clear();
        ms::pushAnswer(c.answer);
        EXPECT_EQ(CreaClientePotenziale("D'Amico \"Gino\""), c.expected);
        ASSERT_EQ(ms::shown().size(), 1u);
        EXPECT_EQ(ms::shown()[0].text, "Il cliente D'Amico \"Gino\" esiste già\nNe creo un'altro?");
        EXPECT_EQ(ms::shown()[0].title, "CREAZIONE CLIENTE POTENZIALE");
        EXPECT_EQ(ms::shown()[0].buttons, vbYesNoCancel + vbQuestion);
        EXPECT_EQ(d().scalar("SELECT COUNT(*) FROM Clienti").toInt(), c.rows);
    }
}

TEST_F(ClienteFixture, NewClientWithAGivenOrNextCode)
{
    PulisciCliente();
    sessione().gCliente.CliRagsoc = ".";
    sessione().gCliente.CliSesso = "X";
    // Code 0 asks for the next free code; any other value is the code to use. The fields written
    // are those of the session's record.
    EXPECT_EQ(ScriviNuovoCliente(0), 1);
    EXPECT_EQ(ScriviNuovoCliente(999999999), 999999999);
    EXPECT_EQ(ScriviNuovoCliente(0), 2);                    // the placeholder is skipped
    EXPECT_EQ(ScriviNuovoCliente(999999999), 999999999);    // exists: nothing written
    EXPECT_EQ(d().scalar("SELECT COUNT(*) FROM Clienti").toInt(), 3);
    EXPECT_EQ(d().scalar("SELECT CliSesso FROM Clienti WHERE CliCodice = 2").toString(), "X");
    EXPECT_EQ(d().scalar("SELECT CliCap FROM Clienti WHERE CliCodice = 2").toString(), "");   // blanks written empty
    EXPECT_TRUE(ms::shown().empty());
}

TEST_F(ClienteFixture, PeriodicAppointmentActionOfAMonth)
{
    cliente(7, "Rossi");
    LeggiCliente(7);
    // 01/03/1900 = day 61; 01/04/1900 = day 92.
    ASSERT_TRUE(d().exec("INSERT INTO Appuntamenti (ApCliente, ApData, ApAzione, ApDelete) VALUES "
                         "(7, 61, 'TEL', 'N'), (7, 61, 'VIS', 'S'), (7, 92, ' ', 'N'), (8, 92, 'LET', 'N')"));
    // Client 7 has two rows on day 61, but the one with 'S' in ApDelete is left out. In April his
    // only action is blank, and 'LET' belongs to client 8, so the result is empty.
    EXPECT_EQ(AzioniAppuntamentiGiorno(3), "TEL");
    EXPECT_EQ(AzioniAppuntamentiGiorno(4), "");
}
