// The client search statement and its rows: each criterion, the literal
// handling of quotes and LIKE characters, the closed, team, pairing, month
// and action filters, the order of a heading, and the two prints.
#include "Fissaggio.h"

#include <QSet>

#include "clients/RicercaClienti.h"

using namespace vestra;

namespace {

// Four clients are seeded for each test, and codici sends a set of criteria through the statement
// builder and the query, so these tests check which rows come back rather than the SQL text. Tests
// that add clients use codes from 5 up, as 1 to 4 are taken.
class RicercaClientiTest : public test::FissaggioClienti {
protected:
    // ALFA, CALFA and L'ALFA share letters so that a name search has something to tell apart.
    // Client 2 is the closed one, through its ZZZZZ; client 3 brings the apostrophe and kind X,
    // client 4 a double quote. Expected lists further down count on these four, so a change here
    // moves many results.
    void SetUp() override
    {
        FissaggioClienti::SetUp();
        anagrafica(1, QStringLiteral("ALFA"));
        anagrafica(2, QStringLiteral("CALFA"), QStringLiteral("ZZZZZ"));
        anagrafica(3, QStringLiteral("L'ALFA"), QStringLiteral(" "), {{QStringLiteral("CliSesso"), QStringLiteral("X")}});
        anagrafica(4, QStringLiteral("D\"X"));
    }
    // The codes keep the order of the rows, so comparing the list checks the order as well as the
    // clients found. EXPECT is used because ASSERT returns without a value and would not compile
    // in a function that returns a list; after a failed query the test goes on with whatever rows
    // the result holds.
    static QList<int> codici(const CriteriRicercaClienti& c)
    {
        const EsitoRicercaAnagrafiche e = cercaAnagrafiche(sqlRicercaAnagrafiche(c));
        EXPECT_TRUE(e.ok) << qPrintable(e.errore);
        QList<int> l;
        for (const ClienteTrovato& t : e.righe)
            l << t.codice;
        return l;
    }
};

// With no heading chosen the rows are expected by code: by name, client 4 (D"X) would come before
// client 3 (L'ALFA).
TEST_F(RicercaClientiTest, EachCriterionFindsItsClients)
{
    // Client 5 is the sole match expected for each of the column criteria below, so a criterion
    // applied to the wrong column shows up as an empty list.
    anagrafica(5, QStringLiteral("città nuova"), QStringLiteral(" "),
               {{QStringLiteral("CliPartitaIva"), QStringLiteral("01234567890")},
                {QStringLiteral("CliCodiceFiscale"), QStringLiteral("RSSMRA80A01F205X")},
                {QStringLiteral("CliCap"), QStringLiteral("20121")},
                {QStringLiteral("CliProvincia"), QStringLiteral("MI")},
                {QStringLiteral("CliTelefono"), QStringLiteral("02 5551234")},
                {QStringLiteral("CliAttivita"), QStringLiteral("COM")},
                {QStringLiteral("CliRelazione"), QStringLiteral("AMI")},
                {QStringLiteral("CliReferenze"), QStringLiteral("BUO")},
                {QStringLiteral("CliRiconosci"), QStringLiteral("DOC")}});
    // Client 6 holds the LIKE characters as plain text and client 7 has letters in their places. A
    // typed "%B_C\" must find 6 alone, while "A?B*D" fits both: in 7, ? takes X and * takes YCZ.
    anagrafica(6, QStringLiteral("A%B_C\\D"));
    anagrafica(7, QStringLiteral("AXBYCZD"));
    using C = CriteriRicercaClienti;
    // The lambda receives fresh criteria and sets just what its case is about; nome ends up in the
    // failure message, since a loop would otherwise not tell which case broke.
    struct Caso {
        const char* nome;
        std::function<void(C&)> imposta;
        QList<int> attesi;
    };
    // Client 2 also contains ALF, but a search without the closed flag leaves it out, hence {1, 3}
    // for " ALF ", whose outer blanks are dropped. "0123" starts the stored VAT number 01234567890
    // and finds it; "1234" is inside it and does not. The telephone is searched anywhere, so "555"
    // finds "02 5551234". The CITTÀ case matters because SQLite's own LIKE folds the case of ASCII
    // letters and not of À.
    const Caso casi[] = {
        {"no criterion: every open client", [](C&) {}, {1, 3, 4, 5, 6, 7}},
        {"closed clients only", [](C& c) { c.chiusi = true; }, {2}},
        {"kind X", [](C& c) { c.sesso = QStringLiteral("X"); }, {3}},
        {"name anywhere", [](C& c) { c.nome = QStringLiteral(" ALF "); }, {1, 3}},
        {"apostrophe is text", [](C& c) { c.nome = QStringLiteral("'"); }, {3}},
        {"double quote is text", [](C& c) { c.nome = QStringLiteral("\""); }, {4}},
        {"accented letter in any case", [](C& c) { c.nome = QStringLiteral("CITTÀ"); }, {5}},
        {"percent, underscore, backslash literal", [](C& c) { c.nome = QStringLiteral("%B_C\\"); }, {6}},
        {"typed * and ? are wildcards", [](C& c) { c.nome = QStringLiteral("A?B*D"); }, {6, 7}},
        {"tax code with a quote: nothing", [](C& c) { c.codiceFiscale = QStringLiteral("A'B"); }, {}},
        {"VAT number prefix", [](C& c) { c.partitaIva = QStringLiteral("0123"); }, {5}},
        {"VAT number not inside", [](C& c) { c.partitaIva = QStringLiteral("1234"); }, {}},
        {"tax code prefix", [](C& c) { c.codiceFiscale = QStringLiteral("rssm"); }, {5}},
        {"postcode", [](C& c) { c.cap = QStringLiteral("201"); }, {5}},
        {"province", [](C& c) { c.provincia = QStringLiteral("M"); }, {5}},
        {"telephone anywhere", [](C& c) { c.telefono = QStringLiteral("555"); }, {5}},
        {"activity, relation, reference, recognition", [](C& c) {
             // Each value is the first two letters of what client 5 stores (COM, AMI, BUO, DOC),
             // so the four map codes are matched here as starts of the code.
             c.attivita = QStringLiteral("CO");
             c.relazione = QStringLiteral("AM");
             c.referenze = QStringLiteral("BU");
             c.riconosci = QStringLiteral("DO");
         }, {5}},
        {"criteria combine", [](C& c) { c.nome = QStringLiteral("ALFA"); c.sesso = QStringLiteral("X"); }, {3}},
    };
    for (const Caso& k : casi) {
        // New criteria for each case: a value left from the one before would narrow the next
        // search.
        C c;
        k.imposta(c);
        EXPECT_EQ(codici(c), k.attesi) << k.nome;
    }
}

// One client data set serves four filters. Each is tried alone, with the criteria emptied in
// between, because filters left set would combine.
TEST_F(RicercaClientiTest, TeamPairingMonthAndActionFilters)
{
    Database& b = db();
    // Every client starts with no team, no pairing and no visit plan, so the rows found below come
    // from the updates that follow and not from defaults of the fixture.
    ASSERT_TRUE(b.exec(QStringLiteral("UPDATE Clienti SET CliRagsocEstesa = ' ', CliAbbinamento = 0, CliVisite = NULL")));
    ASSERT_TRUE(b.exec(QStringLiteral("UPDATE Clienti SET CliRagsocEstesa = '12' WHERE CliCodice = 3")));
    // A team can be missing in two ways: client 1 has a blank and client 4 a NULL. The team filter
    // must pass over both and give client 3 alone.
    ASSERT_TRUE(b.exec(QStringLiteral("UPDATE Clienti SET CliRagsocEstesa = NULL WHERE CliCodice = 4")));
    ASSERT_TRUE(b.exec(QStringLiteral("UPDATE Clienti SET CliAbbinamento = 7 WHERE CliCodice = 4")));
    // July planned: "S" at 7 and a blank at 13; the other rows miss one of them.
    ASSERT_TRUE(b.exec(QStringLiteral("UPDATE Clienti SET CliVisite = '      S      ' WHERE CliCodice = 1")));
    // July is marked for client 3 too, but so is place 13, the mark VisiteDaMesi writes when no
    // month is planned. That is enough to keep the client out of the July search.
    ASSERT_TRUE(b.exec(QStringLiteral("UPDATE Clienti SET CliVisite = '      S     S' WHERE CliCodice = 3")));
    // January is planned here besides July. The pattern has ? for the months not asked for, so an
    // extra month does not drop client 4.
    ASSERT_TRUE(b.exec(QStringLiteral("UPDATE Clienti SET CliVisite = 'S     S      ' WHERE CliCodice = 4")));
    // Client 1 has two live TEL rows, client 3 one marked as deleted with S, client 4 another
    // action. The filter must skip the deleted row and must not list client 1 twice, as a plain
    // join would.
    ASSERT_TRUE(b.exec(QStringLiteral("INSERT INTO Azioni (AzCliente, AzCodice, AzDelete) VALUES"
                                      " (1, 'TEL', ' '), (1, 'TEL', ' '), (3, 'TEL', 'S'), (4, 'VIS', ' ')")));
    CriteriRicercaClienti c;
    c.gruppi = true;
    EXPECT_EQ(codici(c), QList<int>({3}));
    c = {};
    c.abbinati = true;
    EXPECT_EQ(codici(c), QList<int>({4}));
    c = {};
    // The array counts from 0 and the pattern's places from 1: index 6 is July, the seventh
    // character after six ?.
    c.mesi[6] = true;
    EXPECT_EQ(patternMesi(c.mesi), QStringLiteral("??????S?????"));
    EXPECT_EQ(codici(c), QList<int>({1, 4}));
    c = {};
    c.azione = QStringLiteral("TEL");
    EXPECT_EQ(codici(c), QList<int>({1}));   // once, though it has two live rows
}

// A typed code that equals a catalogue row exactly, blanks included, stands for that row.
// Otherwise outer blanks and case are ignored and the plain row is meant. Holders are sorted out
// the same way, so a stored ' VIS', equal to no row, counts as a holder of 'VIS'.
TEST_F(RicercaClientiTest, TheActionFilterFindsTheHoldersOfTheCatalogueRowTheCodeNames)
{
    // 'VIS ' and 'VIS' in the catalogue; client 3 holds ' VIS', which no
    // row holds exactly: the plain shape's. 'TEL' is not in the catalogue.
    Database& b = db();
    // The two rows differ by one trailing blank. A search that trims both sides would merge them
    // and give clients 1, 3 and 4 for either.
    ASSERT_TRUE(b.exec(QStringLiteral("INSERT INTO TabAzioni (TbaCodice, TbaDescrizione, TbaColore) VALUES"
                                      " ('VIS ', 'VISITA SPAZIO', 0), ('VIS', 'VISITA', 0)")));
    ASSERT_TRUE(b.exec(QStringLiteral("INSERT INTO Azioni (AzCliente, AzCodice, AzDelete) VALUES"
                                      " (1, 'VIS ', ' '), (4, 'VIS', ' '), (3, ' VIS', ' '), (1, ' TEL', ' ')")));
    struct Caso {
        const char* azione;
        QList<int> clienti;
    };
    // "VIS " is a row of its own and finds client 1 alone. " VIS" equals no row, falls back to
    // 'VIS' and finds 3 and 4. TEL has no catalogue row, yet "tel " still finds the stored ' TEL'.
    // "VI" finds nobody, because an action code is compared whole and not by its start, unlike the
    // map codes in the next test.
    for (const Caso& k : {Caso{"VIS ", {1}}, Caso{"VIS", {3, 4}}, Caso{"vis", {3, 4}}, Caso{" VIS", {3, 4}},
                          Caso{"TEL", {1}}, Caso{"tel ", {1}}, Caso{"VI", {}}}) {
        CriteriRicercaClienti c;
        c.azione = QString::fromLatin1(k.azione);
        QList<int> trovati = codici(c);
        // What matters here is who is found, not in which order, so the codes are sorted to match
        // the ascending expected lists.
        std::sort(trovati.begin(), trovati.end());
        EXPECT_EQ(trovati, k.clienti) << "[" << k.azione << "]";
    }
}

// A map code is the start of the client's code; when it names a row of its
// code table, the clients of that very code are those holding that row, in
// whatever shape they store it, and not those of its twin: a key picked
// with its blanks is its own row beside its twin.
TEST_F(RicercaClientiTest, AMapCodeListsTheHoldersOfTheRowItNames)
{
    // The pointer to member ties a code table and its column to the criterion that searches it, so
    // the same cases run over the four maps. A new map needs one more entry in the array and no
    // new cases.
    struct Mappa {
        const char* tabella;
        const char* colonna;
        QString CriteriRicercaClienti::*criterio;
    };
    const Mappa mappe[] = {
        {"TabCliAttivita", "CliAttivita", &CriteriRicercaClienti::attivita},
        {"TabCliRelazioni", "CliRelazione", &CriteriRicercaClienti::relazione},
        {"TabCliReferenze", "CliReferenze", &CriteriRicercaClienti::referenze},
        {"TabCliRiconoscimenti", "CliRiconosci", &CriteriRicercaClienti::riconosci},
    };
    // 'Z' beside 'Z ', ' Y' alone, 'X' held by nobody; 'ZA' held but not in
    // the table.
    const std::pair<int, const char*> clienti[] = {{10, "Z"}, {11, "Z "}, {12, " Z"}, {13, "ZA"},
                                                   {14, " Y"}, {15, "Y"}, {16, "z"}, {17, "ZA "}};
    for (const auto& [codice, mappa] : clienti)
        anagrafica(codice, QStringLiteral("MAPPA %1").arg(codice));
    struct Caso {
        const char* testo;
        QList<int> clienti;
    };
    // "Z " gives 11, its exact holder, plus 13 and 17, whose ZA is longer. "Z" gives 10, 12 and
    // 16, the shapes of the plain row, plus the same two, but not 11, which belongs to the twin. "
    // Y" has no twin, so it and "Y" reach the same two clients. A blank is no criterion at all:
    // the list is every open client, including 1, 3 and 4, who hold no map code.
    const Caso casi[] = {
        {"Z ", {11, 13, 17}},            // the key picked, and the longer codes
        {"Z", {10, 12, 13, 16, 17}},     // typed: the plain row
        {"z", {10, 12, 13, 16, 17}},
        {" Y", {14, 15}},                // the key picked of a code stored alone with a blank
        {"Y", {14, 15}},                 // typed: the same row
        {"X", {}},                       // a row nobody holds
        {"ZA", {13, 17}},                // no row: the start of the code
        {"Q", {}},
        {" ", {1, 3, 4, 10, 11, 12, 13, 14, 15, 16, 17}},
    };
    for (const Mappa& m : mappe) {
        const QString tabella = QString::fromLatin1(m.tabella);
        const QString colonna = QString::fromLatin1(m.colonna);
        ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO %1 (Codice, Descrizione) VALUES"
                                             " ('Z', 'ZETA'), ('Z ', 'ZETA SPAZIO'), (' Y', 'IPSILON'), ('X', 'ICS')")
                                  .arg(tabella)))
            << qPrintable(db().lastError());
        // The four columns are emptied before each round; codes left from the previous map would
        // otherwise remain on the clients beside the column under test.
        ASSERT_TRUE(db().exec(QStringLiteral("UPDATE Clienti SET CliAttivita = NULL, CliRelazione = NULL,"
                                             " CliReferenze = NULL, CliRiconosci = NULL")));
        // The code and the client are bound as values, which keeps the blanks of "Z " as they are;
        // a column name cannot be bound, so it is put into the text.
        for (const auto& [codice, mappa] : clienti)
            ASSERT_TRUE(db().exec(QStringLiteral("UPDATE Clienti SET %1 = ? WHERE CliCodice = ?").arg(colonna),
                                  {QString::fromLatin1(mappa), codice}));
        for (const Caso& k : casi) {
            CriteriRicercaClienti c;
            // This sets one of the four text criteria through the member pointer and leaves the
            // others empty, so a result can come from that map alone.
            c.*m.criterio = QString::fromLatin1(k.testo);
            QList<int> trovati = codici(c);
            std::sort(trovati.begin(), trovati.end());
            EXPECT_EQ(trovati, k.clienti) << m.colonna << " [" << k.testo << "]";
        }
        ASSERT_TRUE(db().exec(QStringLiteral("DELETE FROM %1").arg(tabella)));
    }
}

// A heading gives the main column and the mouse button its direction: 1 is ascending, 2
// descending. For the postcode the ties follow, and they stay ascending whichever button was used.
TEST_F(RicercaClientiTest, HeadingOrderKeepsItsTiesAndComesApartFromTheCriteria)
{
    EXPECT_EQ(ordineRicercaAnagrafiche(5, 1), QStringLiteral("CliCap ASC, CliAbbinamento ASC, CliRagSoc"));
    EXPECT_EQ(ordineRicercaAnagrafiche(5, 2), QStringLiteral("CliCap DESC, CliAbbinamento ASC, CliRagSoc"));
    // Columns 0 and 25 both order by the client's code, and it takes no ties, nor does the second
    // telephone.
    EXPECT_EQ(ordineRicercaAnagrafiche(0, 1), QStringLiteral("CliCodice ASC"));
    EXPECT_EQ(ordineRicercaAnagrafiche(25, 2), QStringLiteral("CliCodice DESC"));
    EXPECT_EQ(ordineRicercaAnagrafiche(12, 1), QStringLiteral("CliTelefono2 ASC"));
    Database& b = db();
    // Built so that each level of the order decides something. Client 4 has the lower postcode; 1
    // and 3 share theirs and are split by pairing, 1 against 0. Client 3 thus precedes 1, although
    // by name ALFA would come before L'ALFA.
    ASSERT_TRUE(b.exec(QStringLiteral("UPDATE Clienti SET CliCap = '20100', CliAbbinamento = 0")));
    ASSERT_TRUE(b.exec(QStringLiteral("UPDATE Clienti SET CliCap = '10100' WHERE CliCodice = 4")));
    ASSERT_TRUE(b.exec(QStringLiteral("UPDATE Clienti SET CliAbbinamento = 1 WHERE CliCodice = 1")));
    CriteriRicercaClienti c;
    c.colonnaOrdine = 5;
    EXPECT_EQ(codici(c), QList<int>({4, 3, 1}));
    c.pulsanteOrdine = 2;
    // Descending moves client 4 to the end but leaves 3 before 1. Reversing the whole ascending
    // list would give 1, 3, 4 instead.
    EXPECT_EQ(codici(c), QList<int>({3, 1, 4}));
    // A criterion holding " ORDER " stays a criterion.
    c.nome = QStringLiteral(" ORDER BY");
    // The order travels in a field of its own, so nobody has to search the statement for the word
    // ORDER, which a typed name can contain. The search still runs and finds no client of that
    // name.
    const SqlRicercaClienti q = sqlRicercaAnagrafiche(c);
    EXPECT_EQ(q.ordine, QStringLiteral("CliCap DESC, CliAbbinamento ASC, CliRagSoc"));
    EXPECT_TRUE(codici(c).isEmpty());
}

// The team is stored as text, here " 15" with a leading blank, and must arrive in the row as the
// number 15.
TEST_F(RicercaClientiTest, RowsCarryTheListColumns)
{
    anagrafica(9, QStringLiteral("ZETA"), QStringLiteral(" "),
               {{QStringLiteral("CliRagsocEstesa"), QStringLiteral(" 15")},
                {QStringLiteral("CliAbbinamento"), 4},
                {QStringLiteral("CliContoCo"), QStringLiteral("IT00X")}});
    CriteriRicercaClienti c;
    c.nome = QStringLiteral("ZETA");
    const EsitoRicercaAnagrafiche e = cercaAnagrafiche(sqlRicercaAnagrafiche(c));
    // ASSERT and not EXPECT: with no row, the reads of righe[0] below would go out of range.
    ASSERT_EQ(e.righe.size(), 1);
    EXPECT_EQ(e.righe[0].gruppo, 15);
    EXPECT_EQ(e.righe[0].abbinamento, 4);
    EXPECT_EQ(e.righe[0].indirizzo, QStringLiteral("VIA ROMA 1"));
    EXPECT_EQ(e.righe[0].contoCo, QStringLiteral("IT00X"));
}

// Deriving from the search fixture brings its four clients and criteria helper along; the prints
// start from the same statement as the list on screen. Each test gets a new object and so an
// untouched testata.
class StampaClientiTest : public RicercaClientiTest {
protected:
    // Ordering by rowid reads the names as they were inserted, so a comparison also checks that
    // the print kept the order of the list.
    static QStringList nomi(const QString& tabella)
    {
        QStringList l;
        QSqlQuery q = db().query(QStringLiteral("SELECT CliRagsoc FROM ") + tabella + QStringLiteral(" ORDER BY rowid"));
        while (q.next())
            l << q.value(0).toString();
        return l;
    }
    TestataStampaClienti testata;
};

TEST_F(StampaClientiTest, ListPrintCopiesEveryListedClientInOrderWithTheHeader)
{
    // The two print tables must have the columns of Clienti. A column added there has to be added
    // to both of them as well, or these checks fail.
    EXPECT_EQ(db().columns(QStringLiteral("PrtClienti")), db().columns(QStringLiteral("Clienti")));
    EXPECT_EQ(db().columns(QStringLiteral("WPrtClienti")), db().columns(QStringLiteral("Clienti")));
    CriteriRicercaClienti c;
    // Column 0 with button 2 is the code descending: client 3 comes before client 1, and the
    // closed client 2 stays out.
    c.nome = QStringLiteral("ALF");
    c.colonnaOrdine = 0;
    c.pulsanteOrdine = 2;
    testata.campi[2] = QStringLiteral("ALF");
    testata.chiusi = false;
    // Header and criteria are filled separately. The team flag is set here and not in c, so it
    // changes the printed heading while both clients are still listed.
    testata.gruppi = true;
    const Esito e = riempiStampaClienti(sqlRicercaAnagrafiche(c), testata, false);
    ASSERT_TRUE(e.ok) << qPrintable(e.testo());
    EXPECT_EQ(nomi(QStringLiteral("PrtClienti")), QStringList({QStringLiteral("L'ALFA"), QStringLiteral("ALFA")}));
    // campi[2] is expected in TCampo3, as the array counts from 0 and the columns from 1; TCampo6,
    // not filled here, holds one blank. An aggregate returns a row even for an empty table, so the
    // final count is what proves there is exactly one header.
    QSqlQuery q = db().query(QStringLiteral("SELECT TCampo3, TCampo6, TCampo12, TCampo14, COUNT(*) FROM PrtTesta"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("ALF"));
    EXPECT_EQ(q.value(1).toString(), QStringLiteral(" "));
    EXPECT_EQ(q.value(2).toString(), QStringLiteral(" "));
    EXPECT_EQ(q.value(3).toString(), QStringLiteral("IN GRUPPO"));
    EXPECT_EQ(q.value(4).toInt(), 1);
}

// A label is dropped when an earlier one at the same address has the same cleaned name or one that
// starts with it. Address comparison ignores outer blanks and case: client 2's " via uno " is
// client 1's "VIA UNO".
TEST_F(StampaClientiTest, LabelsOnePerNameAndAddress)
{
    // The seeded clients would get labels too, and their codes 1 to 4 are needed again below.
    ASSERT_TRUE(db().exec(QStringLiteral("DELETE FROM Clienti")));
    struct Riga {
        int codice;
        const char* nome;
        const char* indirizzo;
    };
    const Riga righe[] = {
        {1, "ALFA BETA*", "VIA UNO"}, {2, "ALFA BETA=", " via uno "}, {3, "ALFA BETA 2", "VIA UNO"},
        {4, "ALFA BETA", "VIA DUE"},  {5, "ALFA", "VIA UNO"},          {6, "GAMMA 12", "VIA TRE"},
    };
    for (const Riga& r : righe)
        anagrafica(r.codice, QString::fromLatin1(r.nome), QStringLiteral(" "),
                   {{QStringLiteral("CliIndirizzo"), QString::fromLatin1(r.indirizzo)}});
    // The cleaning takes digits, blanks, = and * off the end until another character stops it.
    // "ALFA 12 3" loses both numbers, while "ALFA 2B" ends in a letter and stays whole.
    EXPECT_EQ(nomeEtichetta(QStringLiteral("ALFA BETA 2 =*  ")), QStringLiteral("ALFA BETA"));
    EXPECT_EQ(nomeEtichetta(QStringLiteral("ALFA 2B")), QStringLiteral("ALFA 2B"));
    EXPECT_EQ(nomeEtichetta(QStringLiteral("ALFA 12 3")), QStringLiteral("ALFA"));
    // The labels are made in the list's order: the first of a name at an
    // address gets it; ALFA finds ALFA BETA at its address.
    CriteriRicercaClienti c;
    const Esito e = riempiStampaClienti(sqlRicercaAnagrafiche(c), testata, true);
    ASSERT_TRUE(e.ok) << qPrintable(e.testo());
    EXPECT_EQ(nomi(QStringLiteral("PrtClienti")),
              QStringList({QStringLiteral("ALFA BETA"), QStringLiteral("ALFA BETA"), QStringLiteral("GAMMA")}));
    // Two labels read ALFA BETA, so the names alone cannot tell which clients were kept. The codes
    // show that 1 stands for 2 and 3, and that 4 has its own label at VIA DUE.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT group_concat(CliCodice) FROM PrtClienti")).toString(),
              QStringLiteral("1,4,6"));
}

// Two labels start with ALFA when client 3 comes up, and the first is at VIA UNO, another address.
// Looking just at the first match would let client 3 through; the one at VIA DUE has to be found
// for it to be left out.
TEST_F(StampaClientiTest, LabelOfAShorterNameAtAKnownAddressIsLeftOut)
{
    ASSERT_TRUE(db().exec(QStringLiteral("DELETE FROM Clienti")));
    anagrafica(1, QStringLiteral("ALFA BETA 2"), QStringLiteral(" "), {{QStringLiteral("CliIndirizzo"), QStringLiteral("VIA UNO")}});
    anagrafica(2, QStringLiteral("ALFA BETA"), QStringLiteral(" "), {{QStringLiteral("CliIndirizzo"), QStringLiteral("VIA DUE")}});
    anagrafica(3, QStringLiteral("ALFA"), QStringLiteral(" "), {{QStringLiteral("CliIndirizzo"), QStringLiteral("VIA DUE")}});
    const Esito e = riempiStampaClienti(sqlRicercaAnagrafiche({}), testata, true);
    ASSERT_TRUE(e.ok) << qPrintable(e.testo());
    EXPECT_EQ(nomi(QStringLiteral("PrtClienti")), QStringList({QStringLiteral("ALFA BETA"), QStringLiteral("ALFA BETA")}));
}

// A good list print comes first, so there is something to lose: the three open clients and one
// header. The label print that follows cannot finish without WPrtClienti, and it must leave both
// counts as they were.
TEST_F(StampaClientiTest, AFailingStepLeavesTheWorkTablesAsTheyWere)
{
    ASSERT_TRUE(riempiStampaClienti(sqlRicercaAnagrafiche({}), testata, false).ok);
    ASSERT_TRUE(db().exec(QStringLiteral("DROP TABLE WPrtClienti")));
    const Esito e = riempiStampaClienti(sqlRicercaAnagrafiche({}), testata, true);
    EXPECT_FALSE(e.ok);
    EXPECT_FALSE(e.messaggio.isEmpty());
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM PrtClienti")).toInt(), 3);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM PrtTesta")).toInt(), 1);
}

} // namespace
