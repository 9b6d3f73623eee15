// The movement search engine: what the filters find, the period bounds, the
// orders, the totals and average cost, the checkpoint, and what the grid
// cells show.
#include <gtest/gtest.h>

#include "movements/RicercaMovimenti.h"
#include "movements/ui/ChkMov.h"
#include "platform/util/DayNumber.h"
#include "support/DbPrincipale.h"
#include "support/Libro.h"

using namespace vestra;
using test::d;
using test::Libro;

namespace {

// Libro is a base here, so the tests call its helpers for clients, mandates and movements
// unqualified. The fixture inserts no movements; each test adds its own and compares codes, orders
// or totals against them.
struct RicercaMovimentiTest : test::DbPrincipale, Libro {
    void SetUp() override
    {
        test::DbPrincipale::SetUp();
        // Sign and kind together decide what the totals add. 001, 002 and 003 count, while 004,
        // 005 and 006 are listed without being added, because of their kind, their pairing of sign
        // and kind, or their missing sign.
        const struct {
            const char* codice;
            const char* descrizione;
            const char* segno;
            const char* tipo;
        } causali[] = {
            {"001", "VERSAMENTO", "+", "V"}, {"002", "PRELIEVO", "-", "P"}, {"003", "SWITCH N", "N", "T"},
            {"004", "RIMBORSO", "+", "R"},   {"005", "USCITA V", "-", "V"}, {"006", "SENZA SEGNO", nullptr, "V"},
        };
        // A null sign is bound as SQL NULL and not as an empty string, so that 006 really has no
        // sign.
        for (const auto& c : causali)
            ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO TabCausali (Codice, Descrizione, Segno, Tipo) VALUES (?, ?, ?, ?)"),
                                  {QString::fromLatin1(c.codice), QString::fromLatin1(c.descrizione),
                                   c.segno ? QVariant(QString::fromLatin1(c.segno)) : QVariant(),
                                   QString::fromLatin1(c.tipo)}));
        ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO TabModalita (Codice, Descrizione) VALUES ('01', 'UNICA'), ('02', 'PAC')")));
        cliente({1, QStringLiteral("ALFA")});
        cliente({2, QStringLiteral("BETA")});
        cliente({3, QStringLiteral("O'REILLY")});
        mandato(QStringLiteral("A1234"), QStringLiteral("0012"), {{1, 0}});
        // Two holders mean that each movement of B77 comes back as two result lines, one per
        // client. Several expected lists and the totals tests depend on this.
        mandato(QStringLiteral("B77"), QStringLiteral("0012"), {{1, 0}, {2, 0}});
        mandato(QStringLiteral("O'R1"), QStringLiteral("0099"), {{3, 0}});
        mandato(QStringLiteral("SENZA"), QStringLiteral("0012"), {});
        // The plan code of the mandate leads to the modality shown: B77 gives PAC and A1234 gives
        // UNICA. O'R1 gets none, which the sort by modality uses.
        ASSERT_TRUE(db().exec(QStringLiteral("UPDATE Mandati SET ManPiano = '02' WHERE ManMandato = 'B77'"))) << db().lastError().toStdString();
        ASSERT_TRUE(db().exec(QStringLiteral("UPDATE Mandati SET ManPiano = '01' WHERE ManMandato = 'A1234'")));
    }
    // Leaves the other fields at their defaults and sets an end date late enough to take in all
    // the movements of these tests. Each test then narrows just the field it is about.
    static FiltroRicercaMovimenti tutto()
    {
        FiltroRicercaMovimenti f;
        f.al = d(31, 12, 2030);
        return f;
    }
    // Repeated codes are kept, so a movement with two holders shows up twice in the comparison.
    static QList<qint64> codici(const EsitoRicercaMovimenti& e)
    {
        QList<qint64> c;
        for (size_t i = 0; i < e.righe.size(); ++i)
            c << e.righe[i].codice;
        return c;
    }
};

} // namespace

TEST_F(RicercaMovimentiTest, FiltersFindTheMovementsOfEachHolder)
{
    const int a = movimento(QStringLiteral("A1234"), QStringLiteral("001"), d(1, 3), 100);
    const int b = movimento(QStringLiteral("B77"), QStringLiteral("002"), d(2, 3), 50);
    const int o = movimento(QStringLiteral("O'R1"), QStringLiteral("001"), d(3, 3), 10);
    movimento(QStringLiteral("SENZA"), QStringLiteral("001"), d(3, 3), 10);      // no holder: never listed
    movimento(QStringLiteral("NOMAND"), QStringLiteral("001"), d(3, 3), 10);     // no mandate
    movimento(QStringLiteral("A1234"), QStringLiteral("999"), d(3, 3), 10);      // no causal
    // An empty string or a client of 0 means no filter. "12" is found in the middle of A1234. "%"
    // finds nothing, though as a wildcard it would match every mandate. Client 2 gets one line of
    // B77, without the line of the other holder.
    struct Caso {
        const char* nome;
        const char* mandato;
        int cliente;
        const char* prodotto;
        const char* causale;
        QList<qint64> attesi;
    } casi[] = {
        {"everything, B77 once per holder", "", 0, "", "", {a, b, b, o}},
        {"fragment anywhere in the code", "12", 0, "", "", {a}},
        {"fragment ignores case", "b7", 0, "", "", {b, b}},
        {"a quote is a character", "O'R", 0, "", "", {o}},
        {"a quote neither fails nor widens", "'", 0, "", "", {o}},
        {"percent is literal", "%", 0, "", "", {}},
        {"client: only that holder's line", "", 2, "", "", {b}},
        {"product", "", 0, "0099", "", {o}},
        {"causal", "", 0, "", "002", {b, b}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        FiltroRicercaMovimenti f = tutto();
        f.mandato = QString::fromLatin1(c.mandato);
        f.cliente = c.cliente;
        f.prodotto = QString::fromLatin1(c.prodotto);
        f.causale = QString::fromLatin1(c.causale);
        // Sorting by code makes the expected order certain, since a, b and o were inserted in that
        // order.
        f.colonnaOrdine = RcCodice;
        const EsitoRicercaMovimenti e = cercaMovimenti(f);
        ASSERT_TRUE(e.ok) << e.errore.toStdString();
        EXPECT_EQ(codici(e), c.attesi);
    }
}

TEST_F(RicercaMovimentiTest, AProductOrCausalInAnyShapeFiltersByTheRowItNames)
{
    // Codes an older book holds in two shapes, each a row of its own that
    // mandates and movements name exactly.
    ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO TabCausali (Codice, Descrizione, Segno, Tipo) VALUES"
                                         " ('7', 'SETTE CORTO', '+', 'V'), ('007', 'SETTE', '+', 'V'),"
                                         " ('ABC ', 'SPAZIO DOPO', '+', 'V')")));
    ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO TabProdotti (Codice, Descrizione) VALUES ('G002', 'G PIANO'),"
                                         " ('G002 ', 'G SPAZIO'), (' H03', 'H PRIMA')")));
    // Each mandate names one shape of a product and each movement one shape of a causal, so the
    // code that comes back shows exactly which row the filter chose.
    mandato(QStringLiteral("MG"), QStringLiteral("G002"));
    mandato(QStringLiteral("MGS"), QStringLiteral("G002 "));
    mandato(QStringLiteral("MH"), QStringLiteral(" H03"));
    const int g = movimento(QStringLiteral("MG"), QStringLiteral("7"), d(1, 3), 100);
    const int gs = movimento(QStringLiteral("MGS"), QStringLiteral("007"), d(1, 3), 100);
    const int h = movimento(QStringLiteral("MH"), QStringLiteral("ABC "), d(1, 3), 100);
    // A row matching the text exactly wins: "G002" finds g and "G002 " finds gs. Failing that,
    // spaces, case and leading zeros give way: "H03" reaches " H03", and "0007" reaches "007"
    // rather than "7". The last case shows that both filters must hold, as G002 goes with causal
    // 7.
    struct Caso {
        const char* prodotto;
        const char* causale;
        QList<qint64> attesi;
    } casi[] = {
        {"G002", "", {g}},  {"G002 ", "", {gs}}, {"H03", "", {h}},    {" H03", "", {h}},  {"", "7", {g}},
        {"", "007", {gs}},  {"", "0007", {gs}},  {"", "ABC", {h}},    {"", "abc ", {h}},  {"G002", "007", {}},
    };
    for (const Caso& c : casi) {
        // The brackets make leading and trailing spaces visible in a failure message, where they
        // are the whole difference between cases.
        SCOPED_TRACE(std::string("[") + c.prodotto + "] [" + c.causale + "]");
        FiltroRicercaMovimenti f = tutto();
        f.prodotto = QString::fromLatin1(c.prodotto);
        f.causale = QString::fromLatin1(c.causale);
        f.colonnaOrdine = RcCodice;
        const EsitoRicercaMovimenti e = cercaMovimenti(f);
        ASSERT_TRUE(e.ok) << e.errore.toStdString();
        EXPECT_EQ(codici(e), c.attesi);
    }
}

TEST_F(RicercaMovimentiTest, PeriodBoundsFromTheDateBoxes)
{
    // Today is passed in as a value, so the expected end date does not depend on the day the test
    // runs.
    const int oggi = d(15, 6, 2024);
    // A date that does not exist, such as 31/02/2024, counts as blank: the start becomes 0 and the
    // end becomes today. A two-digit year 24 is read as 2024.
    struct Caso {
        const char* g;
        const char* m;
        const char* a;
        int prima;
        int ultima;
    } casi[] = {
        {"01", "03", "2024", d(1, 3), d(1, 3)},
        {" ", " ", " ", 0, oggi},
        {"31", "02", "2024", 0, oggi},
        {"1", "3", "24", d(1, 3), d(1, 3)},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::string(c.g) + "/" + c.m + "/" + c.a);
        const QString g = QString::fromLatin1(c.g), m = QString::fromLatin1(c.m), a = QString::fromLatin1(c.a);
        EXPECT_EQ(primaDataRicerca(g, m, a), c.prima);
        EXPECT_EQ(ultimaDataRicerca(g, m, a, oggi), c.ultima);
    }
    // Both ends are included.
    const int x = movimento(QStringLiteral("A1234"), QStringLiteral("001"), d(1, 3), 1);
    const int y = movimento(QStringLiteral("A1234"), QStringLiteral("001"), d(5, 3), 1);
    movimento(QStringLiteral("A1234"), QStringLiteral("001"), d(6, 3), 1);
    FiltroRicercaMovimenti f = tutto();
    f.dal = d(1, 3);
    f.al = d(5, 3);
    f.colonnaOrdine = RcCodice;
    // x and y lie exactly on the two bounds, and the movement of 6 March, one day later, must stay
    // out.
    EXPECT_EQ(codici(cercaMovimenti(f)), (QList<qint64>{x, y}));
}

TEST_F(RicercaMovimentiTest, OrdersByColumnWithTheDateAscendingSecond)
{
    // Codes, dates and amounts run in different orders, so a sort on the wrong column gives a
    // visibly different list. m2 and m3 share the amount 100, which leaves their order to the
    // date.
    const int m1 = movimento(QStringLiteral("A1234"), QStringLiteral("001"), d(3, 3), 300);
    const int m2 = movimento(QStringLiteral("A1234"), QStringLiteral("001"), d(1, 3), 100);
    const int m3 = movimento(QStringLiteral("A1234"), QStringLiteral("001"), d(2, 3), 100);
    const int m4 = movimento(QStringLiteral("O'R1"), QStringLiteral("002"), d(4, 3), 200);
    // Descending applies to the chosen column alone. By amount it gives 300, 200, then the two of
    // 100 with 1 March before 2 March. By client name, O'REILLY comes first, followed by the three
    // movements of ALFA by ascending date.
    struct Caso {
        const char* nome;
        int colonna;
        bool discendente;
        QList<qint64> attesi;
    } casi[] = {
        {"amount ascending, date second", RcImporto, false, {m2, m3, m4, m1}},
        {"amount descending, date still ascending", RcImporto, true, {m1, m4, m2, m3}},
        {"code descending", RcCodice, true, {m4, m3, m2, m1}},
        {"date", RcData, false, {m2, m3, m1, m4}},
        {"client name descending", RcRagsoc, true, {m4, m2, m3, m1}},
        {"modality descending: none last", RcModalita, true, {m2, m3, m1, m4}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        FiltroRicercaMovimenti f = tutto();
        f.colonnaOrdine = c.colonna;
        f.discendente = c.discendente;
        const EsitoRicercaMovimenti e = cercaMovimenti(f);
        ASSERT_TRUE(e.ok) << e.errore.toStdString();
        EXPECT_EQ(codici(e), c.attesi);
    }
    // The grid has 14 columns, numbered from 0, so 14 is the first index past the end. RcPrg is
    // the line number within the result, not a value of the movement. Such columns must leave the
    // query without an order instead of failing.
    for (int colonna : {int(RcPrg), 14, 99}) {
        FiltroRicercaMovimenti f = tutto();
        f.colonnaOrdine = colonna;
        QVariantList binds;
        EXPECT_FALSE(sqlRicercaMovimenti(f, &binds).contains(QLatin1String("ORDER BY")));
    }
}

TEST_F(RicercaMovimentiTest, TotalsBySignAndKindAndTheAverageCost)
{
    struct Mov {
        const char* mandato;
        const char* causale;
        double importo, quote, spese, commissioni;
    };
    // The average cost is the net amount less fees, divided by the net units: 500 / 60 = 8,333,
    // (1000 - 12) / 100 = 9,880 and (100 - 7) / 10 = 9,300. With zero units or a negative result,
    // as in -400 / 60, it shows 0,000.
    struct Caso {
        const char* nome;
        QList<Mov> movimenti;
        // Zero amounts and zero fees leave only the label, whereas zero units are written as
        // 0,000. The average cost panel loses even its label when the result mixes products, here
        // 0012 and 0099.
        std::array<const char*, 5> pannelli;
    } casi[] = {
        {"deposit and withdrawal of one product",
         {{"A1234", "001", 1000, 100, 0, 0}, {"A1234", "002", 500, 40, 0, 0}},
         {"Mov.  2", "Imp.  500", "Quote  60,000", "Cst medio  8,333", "Sp./Comm.  "}},
        {"a second product empties the average cost",
         {{"A1234", "001", 1000, 100, 0, 0}, {"O'R1", "001", 10, 1, 0, 0}},
         {"Mov.  2", "Imp.  1.010", "Quote  101,000", "", "Sp./Comm.  "}},
        {"nothing found", {}, {"Mov.  0", "Imp.  ", "Quote  0,000", "Cst medio  0,000", "Sp./Comm.  "}},
        {"two holders: listed twice, added once",
         {{"B77", "001", 1000, 100, 5, 7}},
         {"Mov.  2", "Imp.  1.000", "Quote  100,000", "Cst medio  9,880", "Sp./Comm.  12"}},
        {"sign N adds like +; fees on withdrawals too",
         {{"A1234", "003", 200, 20, 0, 0}, {"A1234", "002", 100, 10, 3, 4}},
         {"Mov.  2", "Imp.  100", "Quote  10,000", "Cst medio  9,300", "Sp./Comm.  7"}},
        {"rows of other kinds are listed but not added",
         {{"A1234", "004", 200, 20, 9, 9}, {"A1234", "005", 100, 10, 9, 9}, {"A1234", "006", 100, 10, 9, 9}},
         {"Mov.  3", "Imp.  ", "Quote  0,000", "Cst medio  0,000", "Sp./Comm.  "}},
        {"a negative quotient shows zero",
         {{"A1234", "001", 100, 100, 0, 0}, {"A1234", "002", 500, 40, 0, 0}},
         {"Mov.  2", "Imp.  -400", "Quote  60,000", "Cst medio  0,000", "Sp./Comm.  "}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // All cases share one database, so the movements of the previous case must go before the
        // new ones are added, and numbering restarts at 1.
        ASSERT_TRUE(db().exec(QStringLiteral("DELETE FROM Movimenti")));
        prossimoMovimento(1);
        for (const Mov& m : c.movimenti)
            movimento(QString::fromLatin1(m.mandato), QString::fromLatin1(m.causale), d(1, 3), m.importo, m.quote,
                      m.spese, m.commissioni);
        const EsitoRicercaMovimenti e = cercaMovimenti(tutto());
        ASSERT_TRUE(e.ok) << e.errore.toStdString();
        // The comparison is made on the finished panel texts, so it covers rounding, separators
        // and empty values along with the sums.
        const auto testi = testiTotali(e.totali);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(testi[i], QString::fromUtf8(c.pannelli[i])) << "panel " << i + 1;
    }
}

TEST_F(RicercaMovimentiTest, CheckpointEveryThousandRows)
{
    // One transaction around the inserts avoids a commit for each of the 2500 rows. It is closed
    // before the search starts.
    ASSERT_TRUE(db().begin());
    for (int i = 0; i < 2500; ++i)
        movimento(QStringLiteral("A1234"), QStringLiteral("001"), d(1, 3), 1, 1);
    ASSERT_TRUE(db().commit());
    // The question comes at rows 1000 and 2000, before that row is kept. A refusal therefore
    // leaves 999 or 1999 rows, and a search that runs to the end keeps all 2500.
    struct Caso {
        QList<bool> risposte;
        QList<int> domande;
        int righe;
        bool interrotta;
    } casi[] = {
        {{true, true}, {1000, 2000}, 2500, false},
        {{true, false}, {1000, 2000}, 1999, true},
        {{false}, {1000}, 999, true},
    };
    for (const Caso& c : casi) {
        QList<int> domande;
        // A copy is needed because each answer is removed as it is used, while the case itself is
        // const. The list holds exactly as many answers as questions expected.
        QList<bool> risposte = c.risposte;
        const EsitoRicercaMovimenti e = cercaMovimenti(tutto(), [&](int letti) {
            domande << letti;
            return risposte.takeFirst();
        });
        EXPECT_EQ(domande, c.domande);
        EXPECT_EQ(int(e.righe.size()), c.righe);
        EXPECT_EQ(e.totali.righe, c.righe);
        // Each movement has one unit and a single holder, so the total of units must equal the
        // number of rows. This shows that the totals of an interrupted search cover just the rows
        // returned.
        EXPECT_EQ(e.totali.quote, c.righe);
        EXPECT_EQ(e.interrotta, c.interrotta);
    }
}

TEST_F(RicercaMovimentiTest, GridCells)
{
    movimento(QStringLiteral("B77"), QStringLiteral("001"), d(7, 3), 1234567.891, 12.3456, 1.5, 0);
    // There is no WHERE clause, so this must run while the movement of B77 is the only one. The
    // second movement is added afterwards and keeps its own commission.
    ASSERT_TRUE(db().exec(QStringLiteral("UPDATE Movimenti SET MovIndice = 9.87, MovCommissioni = NULL")));
    movimento(QStringLiteral("A1234"), QStringLiteral("002"), d(8, 3), 10, 10);
    ASSERT_TRUE(db().exec(QStringLiteral("UPDATE Movimenti SET MovIndice = 1 WHERE MovCodice = 2")));
    FiltroRicercaMovimenti f = tutto();
    // By client name the rows are the two movements of ALFA, the one of 7 March first, and then
    // the line of BETA.
    f.colonnaOrdine = RcRagsoc;
    ModelloRicercaMovimenti m;
    m.imposta(cercaMovimenti(f));
    ASSERT_EQ(m.rowCount(), 3);
    // Amounts are rounded to two decimals and units to three: 1234567.891 becomes 1.234.567,89 and
    // 12.3456 becomes 12,346. The NULL commission gives an empty cell. The leading spaces are part
    // of the expected text.
    const QStringList attesa = {"   1", "1", "B77", "07/03/24", "ALFA", "0012", "VERSAMENTO", "+",
                                "   1.234.567,89", "         9,87", "    12,346", "         1,50", "", "PAC"};
    QStringList riga;
    for (int c = 0; c < RcNumeroColonne; ++c)
        riga << m.cella(0, c);
    EXPECT_EQ(riga, attesa);
    // Row 2 is the same movement as row 0, for its second holder. A unit
    // value of exactly 1 shows "=" for the value and the units.
    EXPECT_EQ(m.cella(1, RcIndice), QStringLiteral("      ="));
    EXPECT_EQ(m.cella(1, RcQuote), QStringLiteral("     ="));
    EXPECT_EQ(m.cella(1, RcModalita), QStringLiteral("UNICA"));
    EXPECT_EQ(m.cella(2, RcRagsoc), QStringLiteral("BETA"));
    // The line number follows the position in the grid: this row shows 3 although its movement has
    // code 1.
    EXPECT_EQ(m.cella(2, RcPrg), QStringLiteral("   3"));
}

TEST_F(RicercaMovimentiTest, AFailedReadReturnsNoRows)
{
    movimento(QStringLiteral("A1234"), QStringLiteral("001"), d(1, 3), 1);
    FiltroRicercaMovimenti f = tutto();
    // The name is well formed but no such table exists, so the failure comes from reading and must
    // be reported through ok, with no rows.
    f.tabella = QStringLiteral("Movimenti_Assenti");
    EsitoRicercaMovimenti e = cercaMovimenti(f);
    EXPECT_FALSE(e.ok);
    EXPECT_TRUE(e.righe.empty());
    // Here the name is not a plain identifier. The search has to fail, and the Clienti table must
    // still exist afterwards, which shows that the second statement was not run.
    f.tabella = QStringLiteral("Movimenti; DROP TABLE Clienti");
    e = cercaMovimenti(f);
    EXPECT_FALSE(e.ok);
    EXPECT_TRUE(db().hasTable(QStringLiteral("Clienti")));
}
