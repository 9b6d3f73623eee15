// The rows of an accumulation plan and the table of their types.
#include <gtest/gtest.h>

#include <QSqlQuery>

#include "core/db/Connessioni.h"
#include "mandates/PianiPac.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"
#include "support/Libro.h"
#include "support/TestEnv.h"

using namespace vestra;
using test::d;

namespace {

// Checks how plan rows and their types are stored, on an environment started anew for each test
// with types 1 and 2 already in the table. Plan rows travel as a fixed array whose position is the
// stored PacIndice, and type 0 marks an empty position. Saving goes through salva, which supplies
// the transaction; types are written and deleted by their own functions, which must keep the plan
// rows in step with them.
class PianiPacFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(env.start());
        ASSERT_TRUE(gdbDati().exec("INSERT INTO TabTipiPac (Codice, Descrizione) VALUES (1, 'RIMBORSO'),"
                                   " (2, 'CEDOLA')"));
    }
    // Commits only when the save succeeded; otherwise t is destroyed uncommitted and the rows stay
    // as they were. EXPECT is used because ASSERT cannot return from a function that gives a bool.
    static bool salva(const QString& m, const RighePac& r, bool* completo = nullptr)
    {
        Transaction t;
        QString errore;
        const bool ok = SalvaRighePac(m, r, completo, &errore);
        EXPECT_TRUE(ok) << errore.toStdString();
        return ok && t.commit();
    }
    // "position:type" of the stored rows of the mandate.
    static QStringList memorizzate(const QString& m)
    {
        QStringList r;
        QSqlQuery q = gdbDati().query("SELECT PacIndice, PacTipo FROM MandatiPac WHERE PacMandato = ? ORDER BY PacIndice",
                                      {m});
        while (q.next())
            r << QStringLiteral("%1:%2").arg(q.value(0).toInt()).arg(q.value(1).toInt());
        return r;
    }
    test::TestEnv env;
};

} // namespace

// The save makes the stored rows equal to the rows shown; a row is complete
// only with amount, period, unit and date.
TEST_F(PianiPacFixture, SaveFollowsTheRowsShown)
{
    // Zero-filled, so the positions not set here have type 0 and are not stored. The fields are
    // type, amount, period, unit and date.
    RighePac r{};
    r[0] = {1, 100, 1, 2, d(1, 2, 2024)};
    r[4] = {2, 50, 3, 2, d(15, 1, 2024)};
    r[7] = {5, 10, 1, 3, d(1, 1, 2025)};   // a code without a type row
    bool completo = false;
    ASSERT_TRUE(salva("M'1", r, &completo));
    EXPECT_TRUE(completo);
    EXPECT_EQ(memorizzate("M'1"), (QStringList{"0:1", "4:2", "7:5"}));

    struct Caso {
        const char* cosa;
        int riga;
        RigaPac valore;
        QStringList atteso;
        bool completo;
    };
    // The cases build on each other, since r is not reset. In the second, row 0 has only its type
    // and is still stored, while row 7 keeps completo true: one complete row is enough. Taking the
    // date from row 7 then turns it false.
    const QList<Caso> casi{
        {"row 4's type cleared", 4, {}, {"0:1", "7:5"}, true},
        {"a type with blanks", 0, {1, 0, 0, 0, 0}, {"0:1", "7:5"}, true},
        {"and no complete row left", 7, {5, 10, 1, 3, 0}, {"0:1", "7:5"}, false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.cosa);
        r[size_t(c.riga)] = c.valore;
        ASSERT_TRUE(salva("M'1", r, &completo));
        EXPECT_EQ(memorizzate("M'1"), c.atteso);
        EXPECT_EQ(completo, c.completo);
    }
    const RighePac letti = CaricaRighePac("M'1");
    EXPECT_EQ(letti[0], (RigaPac{1, 0, 0, 0, 0}));
    EXPECT_EQ(letti[7].tipo, 5);   // shown by its code, kept
    EXPECT_EQ(letti[4].tipo, 0);
}

TEST_F(PianiPacFixture, RowsLoadByPosition)
{
    // Position 12 and the row of M2 must not turn up in the plan of M1.
    ASSERT_TRUE(gdbDati().exec("INSERT INTO MandatiPac (PacMandato, PacIndice, PacTipo, PacRata, PacPeriodo,"
                               " PacTipoPer, PacData) VALUES ('M1', 7, 2, 25.5, 3, 2, ?), ('M1', 12, 1, 1, 1, 1, 1),"
                               " ('M2', 0, 1, 1, 1, 1, 1)",
                               {d(1, 3, 2024)}));
    const RighePac r = CaricaRighePac("M1");
    for (int i = 0; i < kRighePac; ++i)
        EXPECT_EQ(r[size_t(i)].tipo, i == 7 ? 2 : 0) << i;
    EXPECT_EQ(r[7], (RigaPac{2, 25.5, 3, 2, d(1, 3, 2024)}));
    // A date that does not exist gives 0, as do empty fields; blanks around the numbers and a
    // missing leading zero are accepted.
    EXPECT_EQ(GiornoDaCampi("31", "02", "2024"), 0);
    EXPECT_EQ(GiornoDaCampi(" 29", "2", "2024 "), d(29, 2, 2024));
    EXPECT_EQ(GiornoDaCampi("", "", ""), 0);
}

// Types: renamed, recoded (rows follow), and deleted with or without their
// rows.
TEST_F(PianiPacFixture, TypeTableKeepsItsRows)
{
    ASSERT_TRUE(gdbDati().exec("INSERT INTO MandatiPac (PacMandato, PacIndice, PacTipo) VALUES ('M1', 0, 1),"
                               " ('M2', 3, 1), ('M2', 4, 2)"));
    EXPECT_EQ(CaricaTipiPac(), (QVector<TipoPac>{{1, "RIMBORSO"}, {2, "CEDOLA"}}));
    // The long description is cut when stored, here to 17 characters with no blank at the end.
    ASSERT_TRUE(ScriviTipoPac(1, {1, "RIMBORSO PARZIALE LUNGO"}).ok);
    EXPECT_EQ(CaricaTipiPac().first().descrizione, "RIMBORSO PARZIALE");
    // The first argument is the code the type has now, the record holds the new one: both rows of
    // type 1 move to 7.
    ASSERT_TRUE(ScriviTipoPac(1, {7, "RIMBORSO"}).ok);
    EXPECT_EQ(gdbDati().scalar("SELECT COUNT(*) FROM MandatiPac WHERE PacTipo = 7").toInt(), 2);
    // Code 2 is taken, so it is refused both for a recoded type and for a new one, which is passed
    // as nullopt.
    EXPECT_FALSE(ScriviTipoPac(7, {2, "DOPPIO"}).ok);
    EXPECT_FALSE(ScriviTipoPac(std::nullopt, {2, "DOPPIO"}).ok);
    ASSERT_TRUE(ScriviTipoPac(std::nullopt, {3, "NUOVO"}).ok);

    EXPECT_TRUE(TipoPacUsato(7));
    EXPECT_FALSE(TipoPacUsato(3));
    // Starts as true so that the first deletion, which removes no plan rows, is seen to set it to
    // false.
    bool eliminate = true;
    ASSERT_TRUE(EliminaTipoPac(3, false, &eliminate).ok);
    EXPECT_FALSE(eliminate);
    ASSERT_TRUE(EliminaTipoPac(7, true, &eliminate).ok);
    EXPECT_TRUE(eliminate);
    // The two rows of type 7 went with it; the row of type 2 stays.
    EXPECT_EQ(gdbDati().scalar("SELECT COUNT(*) FROM MandatiPac").toInt(), 1);
    EXPECT_EQ(CaricaTipiPac(), (QVector<TipoPac>{{2, "CEDOLA"}}));
}
