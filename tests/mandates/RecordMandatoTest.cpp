// The mandate record, its types, the code rule and the schema of files made
// by earlier builds.
#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "core/db/Connessioni.h"
#include "mandates/RecordMandato.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"
#include "support/TestEnv.h"

using namespace vestra;

namespace {

// Checks how mandates and their holders are written, read back and interpreted, and how an old
// file is brought up to the present columns. The upgrade test builds its file with scriviGrezzo,
// which runs plain SQL over a connection of its own, so that Database first meets the file when it
// opens it. The record and holder tests use the shared connection of a started environment and do
// their writes inside a Transaction that they commit themselves; the code rule needs no database.
void scriviGrezzo(const QString& file, const QStringList& istruzioni)
{
    {
        // The inner block destroys d before removeDatabase is called: Qt expects no QSqlDatabase
        // object to be using a connection when it is removed.
        QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("grezzo"));
        d.setDatabaseName(file);
        ASSERT_TRUE(d.open());
        for (const QString& s : istruzioni)
            ASSERT_TRUE(QSqlQuery(d).exec(s)) << s.toStdString();
        d.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("grezzo"));
}

} // namespace

// A main file written before the mandate and product columns existed gains
// them on opening, and keeps its rows.
TEST(SchemaMandati, EarlierFileGainsColumnsRowsKept)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("DatiDV.mdb");
    // The tables have only a few columns and one row each, so each column looked for below must
    // have been added by the opening.
    scriviGrezzo(file, {"CREATE TABLE Clienti (CliCodice INTEGER)",   // every book has it
                        "CREATE TABLE Mandati (ManMandato TEXT COLLATE NOCASE NOT NULL DEFAULT '', "
                        "ManProdotto TEXT COLLATE NOCASE, ManMappa TEXT COLLATE NOCASE)",
                        "INSERT INTO Mandati VALUES ('M1', 'P1', 'C')",
                        "CREATE TABLE TabProdotti (Codice TEXT COLLATE NOCASE NOT NULL DEFAULT '', "
                        "Descrizione TEXT COLLATE NOCASE)",
                        "INSERT INTO TabProdotti VALUES ('P1', 'Fondo')"});
    // An object with its own connection name, separate from the shared book, which this test does
    // not start.
    Database db(QStringLiteral("vecchio"));
    ASSERT_TRUE(db.open(file, Database::kSchemaMain)) << db.lastError().toStdString();
    const QStringList mandati = db.columns("Mandati");
    for (const char* c : {"ManScadenzaImp", "ManStato", "ManISIN", "ManEmissioneDat", "ManEmissioneImp", "ManCommissioni",
                          "ManTassazione", "ManSito", "ManPassWd", "ManFrazionamento", "ManPercorso"})
        EXPECT_TRUE(mandati.contains(c)) << c;
    const QStringList prodotti = db.columns("TabProdotti");
    for (const char* c : {"ISIN", "Periodo", "TipoPeriodo", "AcqInvEff", "EmissioneDat", "EmissioneImp", "AcquistoDat",
                          "AcquistoImp", "ScadenzaDat", "ScadenzaImp", "Tasso", "Tassazione"})
        EXPECT_TRUE(prodotti.contains(c)) << c;
    EXPECT_EQ(db.scalar("SELECT ManMappa FROM Mandati WHERE ManMandato = 'M1'").toString(), "C");
    EXPECT_EQ(db.scalar("SELECT Descrizione FROM TabProdotti WHERE Codice = 'P1'").toString(), "Fondo");
    db.close();
}

// GoogleTest builds a new fixture for each test, so env starts again each time and the counts over
// whole tables see only the rows of that test.
class RecordMandatoFixture : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(env.start()); }
    test::TestEnv env;
};

// The whole row written and read back; a second write of the same code
// edits the row, never adds one; texts are stored " " when empty.
TEST_F(RecordMandatoFixture, WrittenAndReadBackWhole)
{
    // piano and assicurato are left unset on purpose, to see what an untouched field reads back
    // as.
    RecMandato m;
    m.mandato = " M'01 ";
    m.prodotto = "0012";
    m.tipo = "4";
    m.scadenza = 46000;
    m.scadenzaImp = 101.5;
    m.rata = 45500;
    m.rataImp = 250;
    m.periodo = 6;
    m.tipoPeriodo = 2;
    m.stato = 3;
    m.isin = "IT0001234567";
    m.emissioneDat = 45000;
    m.emissioneImp = 99.5;
    m.acquistoDat = 45100;
    m.acquistoImp = 10000;
    m.cedola = 2.5;
    m.commissioni = 12;
    m.tassazione = 12.5;
    m.contraente = "IT60X0542811101000000123456";
    m.note = "RIGA 1\nRIGA 2";
    m.sito = "https://esempio.it";
    m.uid = "utente";
    m.passWd = " segreta ";
    m.percorso = "P3";
    m.das = true;
    m.mappa = "C";
    m.chiuso = true;
    {
        Transaction t;
        QString errore;
        ASSERT_TRUE(ScriviRecMandato(m, &errore)) << errore.toStdString();
        ASSERT_TRUE(t.commit());
    }
    // Found although the code was written as " M'01 ": the outer blanks are dropped and capitals
    // do not count in the search.
    const auto letto = LeggiRecMandato("m'01");
    ASSERT_TRUE(letto.has_value());
    // The record carries the code in the form it was asked for, not the "M'01" that was written.
    EXPECT_EQ(letto->mandato, "m'01");
    EXPECT_EQ(letto->prodotto, "0012");
    // Not set by the test, yet it reads back as "00".
    EXPECT_EQ(letto->piano, "00");
    EXPECT_EQ(letto->tipo, "4");
    EXPECT_EQ(letto->scadenza, 46000);
    EXPECT_DOUBLE_EQ(letto->scadenzaImp, 101.5);
    EXPECT_EQ(letto->rata, 45500);
    EXPECT_EQ(letto->periodo, 6);
    EXPECT_EQ(letto->tipoPeriodo, 2);
    EXPECT_EQ(letto->stato, 3);
    EXPECT_EQ(letto->isin, "IT0001234567");
    EXPECT_EQ(letto->emissioneDat, 45000);
    EXPECT_DOUBLE_EQ(letto->acquistoImp, 10000);
    EXPECT_DOUBLE_EQ(letto->tassazione, 12.5);
    EXPECT_EQ(letto->contraente, "IT60X0542811101000000123456");
    // Stored as a single blank, as the raw query below shows, but handed back as an empty text, so
    // callers need not test for " ".
    EXPECT_EQ(letto->assicurato, "");
    EXPECT_EQ(letto->note, "RIGA 1\nRIGA 2");
    // Unlike the code, the password keeps its outer blanks, which may be part of it.
    EXPECT_EQ(letto->passWd, " segreta ");
    EXPECT_EQ(letto->percorso, "P3");
    EXPECT_TRUE(letto->das);
    EXPECT_TRUE(letto->chiuso);
    EXPECT_EQ(letto->mappa, "C");
    EXPECT_EQ(gdbDati().scalar("SELECT ManAssicurato FROM Mandati").toString(), " ");

    // Only the two flags change; the code still has its blanks, so the second write must find the
    // row by the trimmed code.
    m.chiuso = false;
    m.das = false;
    {
        Transaction t;
        ASSERT_TRUE(ScriviRecMandato(m));
        ASSERT_TRUE(t.commit());
    }
    EXPECT_EQ(gdbDati().scalar("SELECT COUNT(*) FROM Mandati").toInt(), 1);
    // A flag that is off is written as a blank over the earlier mark, which the reading takes as
    // not set.
    EXPECT_EQ(gdbDati().scalar("SELECT ManChiuso FROM Mandati").toString(), " ");
    EXPECT_EQ(gdbDati().scalar("SELECT ManDAS FROM Mandati").toString(), " ");
    EXPECT_FALSE(LeggiRecMandato("NESSUNO").has_value());
}

// Null or blank type letters count as "F"; a letter of no type gives none;
// a blank or Null closed flag is open, any text closed.
TEST_F(RecordMandatoFixture, TypeLetterAndClosedFlag)
{
    // A and B have no usable letter, Null and blank; Q in C belongs to no type; E has an empty
    // closed flag, which counts as open just like a blank one.
    ASSERT_TRUE(gdbDati().exec("INSERT INTO Mandati (ManMandato, ManMappa, ManChiuso) VALUES "
                               "('A', NULL, NULL), ('B', ' ', ' '), ('C', 'Q', 'S'), ('D', 'C', 'X'), ('E', 'Y', '')"));
    struct Caso {
        const char* mandato;
        const char* lettera;
        // nullopt stands for a letter without a type, which differs from 0, the type of "F".
        std::optional<int> tipo;
        bool chiuso;
    };
    for (const Caso& c : {Caso{"A", "F", 0, false}, Caso{"B", "F", 0, false}, Caso{"C", "Q", std::nullopt, true},
                          Caso{"D", "C", 4, true}, Caso{"E", "Y", 9, false}}) {
        SCOPED_TRACE(c.mandato);
        const auto m = LeggiRecMandato(c.mandato);
        ASSERT_TRUE(m.has_value());
        EXPECT_EQ(m->mappa, c.lettera);
        EXPECT_EQ(TipoDaMappa(m->mappa), c.tipo);
        EXPECT_EQ(m->chiuso, c.chiuso);
    }
    const EsitoLista tipi = VociTipiMandato();
    ASSERT_TRUE(tipi.ok);
    // The position is the type number plus 1, since 0 is kept for no match: "F" is type 0 and sits
    // at 1, type 9 at 10, while letter Q and type 12 give 0.
    EXPECT_EQ(PosizioneMappaMandato(tipi.voci, "F"), 1);
    EXPECT_EQ(PosizioneMappaMandato(tipi.voci, "Q"), 0);
    EXPECT_EQ(PosizioneTipoMandato(tipi.voci, 9), 10);
    EXPECT_EQ(PosizioneTipoMandato(tipi.voci, 12), 0);
}

TEST(CodiceMandatoRule, LengthWithinBounds)
{
    struct Caso {
        const char* testo;
        bool valido;
        const char* codice;
    };
    for (const Caso& c : {Caso{"12345", false, "12345"}, Caso{"123456", true, "123456"},
                          Caso{"123456789", true, "123456789"}, Caso{" 1234567 ", true, "1234567"},
                          Caso{"1234567890", false, "1234567890"}, Caso{"   ", false, ""}}) {
        SCOPED_TRACE(c.testo);
        // Both bounds are included and the length is taken after trimming: 6 and 9 characters
        // pass, 5 and 10 do not. The trimmed code is returned even when it is refused.
        const CodiceMandato r = ControllaCodiceMandato(c.testo, 6, 9);
        EXPECT_EQ(r.valido, c.valido);
        EXPECT_EQ(r.codice, c.codice);
    }
}

// Holder rows: the pair is sought before a row is added, a real holder
// below 1 counts as none, and a file that repeats a pair keeps working.
TEST_F(RecordMandatoFixture, HolderRowsSeekThePair)
{
    // The pair M1 and 2 is there twice, as a file without a unique key may hold it; the other two
    // rows have a negative and a Null real holder.
    ASSERT_TRUE(gdbDati().exec("INSERT INTO Cointestatari (CoMandato, CoCliente, CoIntestato) VALUES "
                               "('M1', 1, -3), ('M1', 2, 7), ('M1', 2, 7), ('M2', 1, NULL)"));
    // Counts rows, not different holders: the repeated pair counts twice.
    EXPECT_EQ(ContaIntestatari("M1"), 3);
    EXPECT_EQ(ContaIntestatari("M9"), 0);
    EXPECT_EQ(IntestatoReale("M1", 1), 0);
    EXPECT_EQ(IntestatoReale("M1", 2), 7);
    EXPECT_EQ(IntestatoReale("M2", 1), 0);
    // A pair with no row gives 0 as well, so the result does not tell a missing holder from one
    // without a real holder.
    EXPECT_EQ(IntestatoReale("M1", 5), 0);
    {
        Transaction t;
        // This pair exists, so its -3 becomes 9 and M1 stays at 3 rows; the pair of M3 does not,
        // so a row is added.
        ASSERT_TRUE(ScriviCointestatario("M1", 1, 9));
        ASSERT_TRUE(ScriviCointestatario("M3", 4, 0));
        ASSERT_TRUE(t.commit());
    }
    EXPECT_EQ(IntestatoReale("M1", 1), 9);
    EXPECT_EQ(ContaIntestatari("M1"), 3);
    EXPECT_EQ(ContaIntestatari("M3"), 1);
    // A new holder row starts with a blank closed flag, not a Null.
    EXPECT_EQ(gdbDati().scalar("SELECT CoChiuso FROM Cointestatari WHERE CoMandato = 'M3'").toString(), " ");
}
