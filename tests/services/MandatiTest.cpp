// Mandate predicates and the coupon accrued since the latest coupon.
#include <gtest/gtest.h>

#include <vector>

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "core/LookupFixture.h"
#include "core/lookups/ErroreDati.h"
#include "services/Mandati.h"

using namespace vestra;
using vestra::test::LookupDb;

namespace {

// Adds rows to the lookup database for the tests below. With the defaults a mandate has no
// instalment schedule and a NULL closing flag.
class Mandati : public LookupDb
{
public:
    // Type and flag are QVariants so that a test can store NULL, which an empty QVariant binds, as
    // distinct from blank text.
    void mandato(const QString& codice, const QVariant& tipo, int rata = 0, double rataImp = 0, int periodo = 0,
                 int tipoPeriodo = 0, const QVariant& chiuso = QVariant())
    {
        run("INSERT INTO Mandati (ManMandato, ManProdotto, ManTipo, ManRata, ManRataImp, ManPeriodo, ManTipoPeriodo,"
            " ManChiuso) VALUES (?, 'P1', ?, ?, ?, ?, ?, ?)",
            {codice, tipo, rata, rataImp, periodo, tipoPeriodo, chiuso});
    }
    void cedola(const QString& mandato, int data, int stato, double importo)
    {
        run("INSERT INTO Cedole (CeMandato, CeData, CeStato, CeImporto) VALUES (?, ?, ?, ?)",
            {mandato, data, stato, importo});
    }
    // Dates are plain day numbers, so the cases can give their days as offsets from this one,
    // negative for days before it.
    const int inizio = test::d(1, 3, 2024);
};

// Blanks around the 9 do not matter. A blank type, a NULL one and a mandate that does not exist
// all answer false.
TEST_F(Mandati, SoloSaldiOnlyForTypeNine)
{
    mandato("T9", "9");
    mandato("T9B", " 9 ");
    mandato("T1", "1");
    mandato("T4", "4");
    mandato("TB", " ");
    mandato("TN", QVariant());
    EXPECT_TRUE(MandatoSoloSaldi("T9"));
    EXPECT_TRUE(MandatoSoloSaldi("T9B"));
    for (const char* c : {"T1", "T4", "TB", "TN", "NESSUNO"})
        EXPECT_FALSE(MandatoSoloSaldi(c)) << c;
}

// The text itself is not interpreted: "x" closes a mandate as "S" does. A flag of blanks only
// counts as empty, and an unknown mandate is not closed.
TEST_F(Mandati, ChiusoWhenTheFlagHoldsAnyText)
{
    mandato("C1", "1", 0, 0, 0, 0, "S");
    mandato("C2", "1", 0, 0, 0, 0, "x");
    mandato("A1", "1", 0, 0, 0, 0, " ");
    mandato("A2", "1");
    EXPECT_TRUE(MandatoChiuso("C1"));
    EXPECT_TRUE(MandatoChiuso("C2"));
    EXPECT_FALSE(MandatoChiuso("A1"));
    EXPECT_FALSE(MandatoChiuso("A2"));
    EXPECT_FALSE(MandatoChiuso("NESSUNO"));
}

// The period is a number and a unit: in the cases below 30 with type 1 is thirty days, 3 with type
// 2 a quarter and 1 with type 3 a year.
struct CasoCedola {
    const char* nome;
    const char* tipo;
    int rata;
    double rataImp;
    int periodo;
    int tipoPeriodo;
    std::vector<std::tuple<int, int, double>> cedole;   // day from the start, state, amount
    int fine;                                           // day from the start
    int modo;
    double atteso;
};

// Mandati already derives from the test base class, so only the parameter interface is added;
// TEST_P needs both.
class UltimaCedolaCasi : public Mandati, public ::testing::WithParamInterface<CasoCedola> {};

TEST_P(UltimaCedolaCasi, Accrual)
{
    const CasoCedola& c = GetParam();
    // The apostrophe in the code would break any statement that pasted it unescaped into the SQL
    // text.
    mandato("M'1", c.tipo, c.rata, c.rataImp, c.periodo, c.tipoPeriodo);
    for (const auto& [giorno, stato, importo] : c.cedole)
        cedola("M'1", inizio + giorno, stato, importo);
    EXPECT_DOUBLE_EQ(UltimaCedola("M'1", inizio, inizio + c.fine, c.modo), c.atteso) << c.nome;
}

// Mode 0 counts days from the latest coupon to the start: 30 * 45 / 90 = 15, and with the
// stretched quarter 30 * 90 / 91, rounded to 29.67. Mode 1 counts to the end: 60 over 30 days is 2
// a day, so 20 days from the start give 40, and 15 days from the coupon on day 5 give 30. A coupon
// falling on the end day gives its own amount in state 1 and nothing in state 2. The yearly case
// uses 365 days: 365 * 73 / 365 = 73.
INSTANTIATE_TEST_SUITE_P(
    Casi, UltimaCedolaCasi,
    ::testing::Values(
        // Quarterly coupon of 30, the latest 45 days before the start.
        CasoCedola{"quarter half gone", "1", 1, 30, 3, 2, {{-45, 2, 30}}, 30, 0, 15.0},
        // A whole period elapsed: the period is stretched to 91 days.
        CasoCedola{"whole quarter", "1", 1, 30, 3, 2, {{-200, 2, 30}, {-90, 2, 30}}, 30, 0, 29.670},
        // A coupon between start and end is the latest: days are negative.
        CasoCedola{"coupon inside the period", "1", 1, 30, 3, 2, {{-45, 2, 30}, {10, 1, 30}}, 30, 0, 0.0},
        // Mode 1 counts from the start when the coupon is older.
        CasoCedola{"mode 1 from the start", "1", 1, 60, 30, 1, {{-10, 2, 60}}, 20, 1, 40.0},
        CasoCedola{"mode 1 coupon on the end, to detach", "1", 1, 60, 30, 1, {{-10, 2, 60}, {20, 1, 12.5}}, 20, 1, 12.5},
        CasoCedola{"mode 1 coupon on the end, cashed", "1", 1, 60, 30, 1, {{-10, 2, 60}, {20, 2, 12.5}}, 20, 1, 0.0},
        // Mode 1 from the coupon when it is inside the period.
        CasoCedola{"mode 1 from a coupon inside", "1", 1, 60, 30, 1, {{5, 2, 60}}, 20, 1, 30.0},
        CasoCedola{"yearly, 73 days", "1", 1, 365, 1, 3, {{-73, 2, 1}}, 0, 0, 73.0},
        CasoCedola{"balance-only mandate", "9", 1, 30, 3, 2, {{-45, 2, 30}}, 30, 0, 0.0},
        CasoCedola{"type 4", "4", 1, 30, 3, 2, {{-45, 2, 30}}, 30, 0, 0.0},
        CasoCedola{"no instalment", "1", 0, 30, 3, 2, {{-45, 2, 30}}, 30, 0, 0.0},
        CasoCedola{"no instalment amount", "1", 1, 0, 3, 2, {{-45, 2, 30}}, 30, 0, 0.0},
        CasoCedola{"no coupon", "1", 1, 30, 3, 2, {}, 30, 0, 0.0},
        CasoCedola{"unknown period type", "1", 1, 30, 3, 7, {{-45, 2, 30}}, 30, 0, 0.0},
        // A schedule without a period accrues nothing (never an instalment a day).
        CasoCedola{"period of no length", "1", 1, 30, 0, 2, {{-45, 2, 30}}, 30, 0, 0.0}));

TEST_F(Mandati, UnknownMandateAccruesNothing)
{
    // The coupon alone would suit the first case above; without a mandate row there is no schedule
    // to apply to it.
    cedola("NESSUNO", inizio - 45, 2, 30);
    EXPECT_EQ(UltimaCedola("NESSUNO", inizio, inizio + 30, 0), 0.0);
}

// The mandate has a valid schedule, so the calculation gets as far as the missing coupon table.
// The error must be thrown, since a result of 0 would look like a mandate without coupons.
TEST_F(Mandati, ReadErrorReachesTheCaller)
{
    mandato("M1", "1", 1, 30, 3, 2);
    run("DROP TABLE Cedole");
    EXPECT_THROW(UltimaCedola("M1", inizio, inizio + 30, 0), ErroreDati);
}

TEST(CedoleSchema, OlderFileGainsTheCouponColumns)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("DatiDV.mdb");
    {
        // The inner block destroys the connection and its query before removeDatabase, which Qt
        // requires to be called with neither still in use.
        QSqlDatabase v = QSqlDatabase::addDatabase("QSQLITE", "cedole_vecchio");
        v.setDatabaseName(path);
        ASSERT_TRUE(v.open());
        QSqlQuery q(v);
        ASSERT_TRUE(q.exec("CREATE TABLE Clienti (CliCodice INTEGER)"));   // every book has it
        ASSERT_TRUE(q.exec("CREATE TABLE Cedole (CeMandato TEXT)"));
        ASSERT_TRUE(q.exec("INSERT INTO Cedole (CeMandato) VALUES ('M1')"));
        v.close();
    }
    QSqlDatabase::removeDatabase("cedole_vecchio");

    Database d(QStringLiteral("cedole_nuovo"));
    ASSERT_TRUE(d.open(path, Database::kSchemaMain)) << d.lastError().toStdString();
    EXPECT_TRUE(d.columns("Cedole").contains("CeImporto"));
    // The update names all three added columns, so it also proves CeData and CeStato, which the
    // check above does not. The count then shows that the old row outlived the change.
    EXPECT_TRUE(d.exec("UPDATE Cedole SET CeData = 45000, CeStato = 1, CeImporto = 12.5 WHERE CeMandato = 'M1'"));
    EXPECT_EQ(d.scalar("SELECT COUNT(*) FROM Cedole").toInt(), 1);
    d.close();
}

} // namespace
