// The code-table engine: which names open, the search range with its limit,
// the list lines, and what a write or a delete leaves in the table.
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "platform/db/Transaction.h"
#include "support/DbPrincipale.h"
#include "core/CodiciTabelle.h"
#include "tables/CodiciTabella.h"
#include "tables/TipiMandato.h"

using namespace vestra;

namespace {

// Exercises the engine that reads and writes simple code-and-description tables, given just the
// table's name. A test first opens a table, which yields a descriptor with its column names and
// widths, and then passes that descriptor to the search, read, save and delete functions. The
// seeded TabModalita serves the general cases, and tables created inside a test serve those that
// need special sizes or constraints. The last tests use the mandate types, where the same rows are
// also reached through a second reader and writer.
struct CodiciTabellaTest : test::DbPrincipale {
    void SetUp() override
    {
        test::DbPrincipale::SetUp();
        // The table is taken as empty at this point: the searches with no text expect exactly
        // these six rows.
        ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO TabModalita (Codice, Descrizione) VALUES ('R', 'RATE'),"
                                             " ('RA', 'RATEALE'), ('RZ', 'RIMBORSO'), ('S', 'SINGOLO'), ('Q', 'QUOTA'),"
                                             " ('01', 'UNICA SOLUZIONE')")));
    }
    // Meant for tables that must open. A failure is reported, but the descriptor is still
    // returned, so the test runs on and may fail again further down.
    TabellaCodici apri(const QString& nome)
    {
        TabellaCodici t;
        const Esito e = ApriTabellaCodici(nome, t);
        EXPECT_TRUE(e.ok) << e.testo().toStdString();
        return t;
    }
    static QStringList codici(const ElencoCodici& e)
    {
        QStringList c;
        for (const RigaCodice& r : e.righe)
            c << r.codice;
        return c;
    }
};

} // namespace

// Refusals come in two kinds. A name with characters beyond a plain identifier is turned down
// without the opening error message; a well-formed name that is missing, sits in another file or
// lacks a second column gets that message.
TEST_F(CodiciTabellaTest, OnlyPlainNamesOfMainFileTablesOpen)
{
    QTemporaryDir altro;
    Database::Options o;
    o.createIfMissing = true;
    ASSERT_TRUE(db().attach(Database::kWork, altro.filePath(QStringLiteral("WorkDV.mdb")), Database::kSchemaWork, o));
    // This table exists in the attached work file alone, so the connection knows it and yet the
    // engine must not open it.
    ASSERT_TRUE(db().exec(QStringLiteral("CREATE TABLE lavoro.TabSoloLavoro (Codice TEXT, Descrizione TEXT)")));
    ASSERT_TRUE(db().exec(QStringLiteral("CREATE TABLE TabUnaColonna (Codice TEXT)")));
    struct Caso {
        const char* nome;
        bool apre;
        bool messaggio;
    } casi[] = {
        {"TabModalita", true, false},
        {"Clienti; DROP TABLE Clienti", false, false},
        {"TabModalita\"", false, false},
        {"TabNonCi", false, true},
        {"TabSoloLavoro", false, true},
        {"TabUnaColonna", false, true},
    };
    for (const Caso& c : casi) {
        TabellaCodici t;
        const Esito e = ApriTabellaCodici(QString::fromLatin1(c.nome), t);
        EXPECT_EQ(e.ok, c.apre) << c.nome;
        EXPECT_EQ(e.messaggio.startsWith(QStringLiteral("ERRORE IN APERTURA TABELLA ")), c.messaggio) << c.nome;
    }
    // The name carrying a DROP statement must have been refused as a name and not run as SQL.
    EXPECT_TRUE(db().hasTable(QStringLiteral("Clienti")));
}

TEST_F(CodiciTabellaTest, WidthsComeFromTheDeclaredSizesCappedAt10And40)
{
    // Both sizes are over the caps: 12 is cut to 10 and 60 to 40, while the declared description
    // size is still reported as 60.
    ASSERT_TRUE(db().exec(QStringLiteral("CREATE TABLE TabLarga (Codice TEXT(12), Descrizione TEXT(60))")));
    // Here the columns have other names and a third one follows. The first two are taken as code
    // and description, whatever they are called.
    ASSERT_TRUE(db().exec(QStringLiteral("CREATE TABLE TabStretta (Cod TEXT(3), Des TEXT(20), Altro TEXT)")));
    struct Caso {
        const char* nome;
        int codice, descrizione, dichiarata;
        const char* campoDescrizione;
    } casi[] = {
        {"TabModalita", 2, 40, 40, "Descrizione"},   // no size declared for the description
        {"TabLarga", 10, 40, 60, "Descrizione"},
        {"TabStretta", 3, 20, 20, "Des"},
    };
    for (const Caso& c : casi) {
        const TabellaCodici t = apri(QString::fromLatin1(c.nome));
        EXPECT_EQ(t.lungCodice, c.codice) << c.nome;
        EXPECT_EQ(t.lungDescrizione, c.descrizione) << c.nome;
        EXPECT_EQ(t.lungDescrizioneDichiarata, c.dichiarata) << c.nome;
        EXPECT_EQ(t.campoDescrizione, QString::fromLatin1(c.campoDescrizione)) << c.nome;
    }
}

// With "RAT" in description order the range ends at RATZZZ: RATE and RATEALE fall inside it and
// RIMBORSO does not. With "R" in code order R, RA and RZ are in, and S is past the end.
TEST_F(CodiciTabellaTest, ASearchListsFromTheTextUpToTheTextAndZzz)
{
    const TabellaCodici t = apri(QStringLiteral("TabModalita"));
    struct Caso {
        const char* testo;
        OrdineCodici ordine;
        QStringList codici;
    } casi[] = {
        {"R", OrdineCodici::Codice, {"R", "RA", "RZ"}},
        {"r", OrdineCodici::Codice, {"R", "RA", "RZ"}},
        {"", OrdineCodici::Codice, {"01", "Q", "R", "RA", "RZ", "S"}},
        {"RAT", OrdineCodici::Descrizione, {"R", "RA"}},
        {"", OrdineCodici::Descrizione, {"Q", "R", "RA", "RZ", "S", "01"}},
        {"D'A'B", OrdineCodici::Descrizione, {}},
    };
    for (const Caso& c : casi) {
        // A limit of 0 means no limit.
        const ElencoCodici e = ElencoTabellaCodici(t, QString::fromLatin1(c.testo), c.ordine, 0);
        // An error must stop the test here, because the D'A'B case expects an empty list and a
        // failed search could pass for one.
        ASSERT_TRUE(e.ok) << e.errore.toStdString();
        EXPECT_EQ(codici(e), c.codici) << c.testo;
    }
    // An empty box may give a null text: it lists everything too.
    EXPECT_EQ(ElencoTabellaCodici(t, QString(), OrdineCodici::Descrizione, 0).righe.size(), 6);
}

TEST_F(CodiciTabellaTest, TheLimitTellsWhetherMoreRowsWereThere)
{
    ASSERT_TRUE(db().exec(QStringLiteral("CREATE TABLE TabLunga (Codice TEXT(5), Descrizione TEXT(20))")));
    // One transaction around the inserts spares a separate commit for each of the 301 rows.
    Transaction tr;
    // The codes run from R000 to R300, one row more than the limit of 300 used below.
    for (int i = 0; i < 301; ++i)
        ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO TabLunga VALUES (?, 'X')"),
                              {QStringLiteral("R%1").arg(i, 3, 10, QLatin1Char('0'))}));
    ASSERT_TRUE(tr.commit());
    const TabellaCodici t = apri(QStringLiteral("TabLunga"));
    const ElencoCodici limitato = ElencoTabellaCodici(t, QStringLiteral("R"), OrdineCodici::Codice, 300);
    EXPECT_EQ(limitato.righe.size(), 300);
    // The flag tells a list that was cut from one that merely ends: 301 rows match, 300 come back,
    // and it is set.
    EXPECT_TRUE(limitato.altre);
    const ElencoCodici tutto = ElencoTabellaCodici(t, QStringLiteral("R"), OrdineCodici::Codice, 0);
    EXPECT_EQ(tutto.righe.size(), 301);
    EXPECT_FALSE(tutto.altre);
    // R2 matches R200 to R299, which is 100 rows and well under the limit, so nothing is left
    // over.
    EXPECT_FALSE(ElencoTabellaCodici(t, QStringLiteral("R2"), OrdineCodici::Codice, 300).altre);
}

TEST_F(CodiciTabellaTest, ListLinesArePaddedOrCutToTheWidths)
{
    ASSERT_TRUE(db().exec(QStringLiteral("CREATE TABLE TabProva (Codice TEXT(4), Descrizione TEXT(20))")));
    const TabellaCodici t = apri(QStringLiteral("TabProva"));
    const RigaCodice r{QStringLiteral("AB"), QStringLiteral("UNA DESCRIZIONE PIU' LUNGA DI VENTI")};
    // The code is padded from two characters to its width of 4, then comes the separator, then the
    // first 20 characters of the description.
    EXPECT_EQ(RigaElencoCodici(t, r, OrdineCodici::Codice), QStringLiteral("AB   - UNA DESCRIZIONE PIU'"));
    const QString perDescrizione = RigaElencoCodici(t, r, OrdineCodici::Descrizione);
    EXPECT_EQ(perDescrizione, QStringLiteral("UNA DESCRIZIONE PIU' - AB  "));
    // The code starts right after the description's width and " - ".
    EXPECT_EQ(perDescrizione.mid(t.lungDescrizione + 2).trimmed(), QStringLiteral("AB"));
}

TEST_F(CodiciTabellaTest, WritesAddOrChangeByTrimmedCodeAndRefuseABlankOne)
{
    const TabellaCodici t = apri(QStringLiteral("TabModalita"));
    ASSERT_TRUE(SalvaCodiceTabella(t, QStringLiteral(" MI "), QStringLiteral("MILANO")).ok);
    // The lower-case code must reach the row MI written just above, and 50 characters of
    // description are cut to the width of 40.
    ASSERT_TRUE(SalvaCodiceTabella(t, QStringLiteral("mi"), QString(50, QLatin1Char('X'))).ok);
    const auto r = LeggiCodiceTabella(t, QStringLiteral("MI"));
    ASSERT_TRUE(r.has_value());
    // The row keeps its key as stored.
    EXPECT_EQ(r->codice, QStringLiteral("MI"));
    EXPECT_EQ(r->descrizione, QString(40, QLatin1Char('X')));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM TabModalita WHERE Codice = 'MI'")).toInt(), 1);

    const int prima = db().scalar(QStringLiteral("SELECT COUNT(*) FROM TabModalita")).toInt();
    // Three blanks are no code once trimmed, so the write is refused before any row is added.
    const Esito vuoto = SalvaCodiceTabella(t, QStringLiteral("   "), QStringLiteral("NIENTE"));
    EXPECT_FALSE(vuoto.ok);
    EXPECT_EQ(vuoto.messaggio, QStringLiteral("INDICARE UN CODICE"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM TabModalita")).toInt(), prima);

    ASSERT_TRUE(EliminaCodiceTabella(t, QStringLiteral("MI")).ok);
    EXPECT_FALSE(LeggiCodiceTabella(t, QStringLiteral("MI")).has_value());
    // The neighbouring row R shows that the delete took the one code it was given.
    EXPECT_TRUE(LeggiCodiceTabella(t, QStringLiteral("R")).has_value());
}

TEST_F(CodiciTabellaTest, ARefusedWriteSaysWhy)
{
    // The CHECK constraint makes the database itself refuse the description NO, which brings out
    // the engine's error path.
    ASSERT_TRUE(db().exec(QStringLiteral("CREATE TABLE TabRigida (Codice TEXT(4) NOT NULL,"
                                         " Descrizione TEXT(20) CHECK (Descrizione <> 'NO'))")));
    const TabellaCodici t = apri(QStringLiteral("TabRigida"));
    const Esito e = SalvaCodiceTabella(t, QStringLiteral("A"), QStringLiteral("NO"));
    EXPECT_FALSE(e.ok);
    EXPECT_EQ(e.messaggio, QStringLiteral("ERRORE IN AGGIORNAMENTO TABELLA TabRigida"));
    // The message names the table for the user, and the database's own reason travels separately
    // in errore.
    EXPECT_FALSE(e.errore.isEmpty());
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM TabRigida")).toInt(), 0);
}

// Earlier editors stored one code in two shapes, each a row of its own that
// mandates name exactly ("K" beside "K " or " K"). The mandate types, written
// through their own writer and deleted as a code table: the shape given
// finds its own row, a code stored alone with a blank before it is found by
// its plain shape, and a write or a delete by a row's key changes it alone.
TEST_F(CodiciTabellaTest, EachShapeOfACodeIsARowOfItsOwn)
{
    const TabellaCodici t = apri(QStringLiteral("TabTipiMand"));
    // A null second entry stands for a book where the code is stored alone, with a blank before
    // it.
    const char* const libri[][2] = {{"K", "K "}, {"K", " K"}, {" K", nullptr}};
    const auto righe = [] {
        QStringList r;
        auto q = db().query(QStringLiteral("SELECT Codice || '=' || Descrizione FROM TabTipiMand"
                                           " WHERE trim(Codice) = 'K'"));
        while (q.next())
            r << q.value(0).toString();
        // Sorted here and not in SQL, so that the order is the one the expected lists get from
        // their own sort.
        r.sort();
        return r;
    };
    for (const auto& l : libri) {
        // Takes the stored shapes in turn. The index also tells which description belongs to the
        // shape, PRIMA for the first row and SECONDA for the second.
        for (int i = 0; i < (l[1] ? 2 : 1); ++i) {
            const QString forma = QString::fromLatin1(l[i]);
            const QString propria = i == 0 ? QStringLiteral("PRIMA") : QStringLiteral("SECONDA");
            SCOPED_TRACE(std::string("\"") + l[i] + "\" beside \"" + (l[1] ? l[1 - i] : "") + "\"");
            // Puts the book back to its starting rows. It runs twice in each round, before the
            // writes and again before the delete. A failed ASSERT in it leaves the lambda and not
            // the whole test.
            const auto semina = [&] {
                ASSERT_TRUE(db().exec(QStringLiteral("DELETE FROM TabTipiMand")));
                ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO TabTipiMand (Codice, Descrizione, Tipo, Colonna)"
                                                     " VALUES (?, 'PRIMA', '1', 1)"),
                                      {QString::fromLatin1(l[0])}));
                if (l[1]) {
                    ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO TabTipiMand (Codice, Descrizione, Tipo, Colonna)"
                                                         " VALUES (?, 'SECONDA', '1', 1)"),
                                          {QString::fromLatin1(l[1])}));
                }
            };
            semina();
            const QStringList prima = righe();
            // With a twin beside it the exact shape must be asked for. Stored alone, " K" is asked
            // for as "K" and must still be found.
            const auto tipo = LeggiTipoMandato(l[1] ? forma : forma.trimmed());
            ASSERT_TRUE(tipo.has_value());
            EXPECT_EQ(tipo->codice, forma);
            EXPECT_EQ(tipo->descrizione, propria);
            const auto riga = LeggiCodiceTabella(t, l[1] ? forma : forma.trimmed());
            ASSERT_TRUE(riga.has_value());
            EXPECT_EQ(riga->codice, forma);
            // A copy of the row read carries the stored key, blanks included, and that key is what
            // makes the save hit this row and not its twin.
            TipoMandato nuovo = *tipo;
            nuovo.descrizione = QStringLiteral("NUOVA");
            ASSERT_TRUE(SalvaTipoMandato(nuovo).ok);
            QStringList attese = prima;
            attese.removeAll(forma + QLatin1Char('=') + propria);
            attese << forma + QStringLiteral("=NUOVA");
            attese.sort();
            EXPECT_EQ(righe(), attese);
            ASSERT_TRUE(SalvaCodiceTabella(t, forma, QStringLiteral("ANCORA")).ok);
            // The anchors and the equals sign tie the replacement to one shape: for "K" the line
            // "K =..." does not match. The list stays in order, since the two shapes differ before
            // the description begins.
            attese.replaceInStrings(QRegularExpression(QStringLiteral("^") + QRegularExpression::escape(forma)
                                                       + QStringLiteral("=NUOVA$")),
                                    forma + QStringLiteral("=ANCORA"));
            EXPECT_EQ(righe(), attese);
            semina();
            ASSERT_TRUE(EliminaCodiceTabella(t, forma).ok);
            // What is left must be the original rows less the one deleted; its twin keeps its
            // first description.
            attese = prima;
            attese.removeAll(forma + QLatin1Char('=') + propria);
            EXPECT_EQ(righe(), attese);
        }
    }
}

// An older book may hold a code with lower-case accented letters; the code
// boxes upper-case every letter, so the typed code must still name that row
// (the key columns' own collation folds A-Z only).
TEST_F(CodiciTabellaTest, ACodeStoredWithLowerCaseAccentedLettersIsFoundTypedInCapitals)
{
    ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO TabTipiMand (Codice, Descrizione, Tipo, Colonna)"
                                         " VALUES (?, 'VECCHIO', '1', 1)"),
                          {QStringLiteral("\u00e8")}));
    // The capital, the stored lower-case letter and the capital between blanks must all lead to
    // the same row.
    for (const QString& digitato : {QStringLiteral("\u00c8"), QStringLiteral("\u00e8"), QStringLiteral(" \u00c8 ")}) {
        const std::optional<CodiceMemorizzato> riga =
            TrovaCodice({QStringLiteral("TabTipiMand"), QStringLiteral("Codice")}, digitato);
        ASSERT_TRUE(riga.has_value()) << digitato.toStdString();
        // The key returned is the one stored, in lower case, and not what was typed; a caller can
        // then address the row exactly.
        EXPECT_EQ(riga->chiave.toStdString(), "\u00e8");
    }
}
