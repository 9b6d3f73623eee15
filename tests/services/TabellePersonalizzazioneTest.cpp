// The tables of the portfolio personalisation: row codes compared exactly,
// keys, and the statements the check screen runs on them.
#include <gtest/gtest.h>

#include <QSqlQuery>
#include <QStringList>

#include "core/LookupFixture.h"

using namespace vestra;
using vestra::test::LookupDb;

namespace {

// Runs literal SQL on the database that LookupDb provides and compares what comes back with
// expected values. Each test seeds its rows with run, then reads them through count for one number
// or codici for a list. Statements that must be refused go through db().exec, whose false result
// is the expected outcome. Portfolio row codes must differ by case and leading blanks, while
// product codes in Performance must match in any case.
class TabellePers : public LookupDb
{
public:
    // Returns the first column as text, in the order the query yields it, so a query that can
    // return several rows needs ORDER BY. A failed query is reported with its SQL and gives an
    // empty list; EXPECT is used because ASSERT cannot return from a non-void function.
    static QStringList codici(const QString& sql)
    {
        QStringList l;
        QSqlQuery q = db().query(sql);
        EXPECT_TRUE(q.isActive()) << sql.toStdString() << ": " << db().lastError().toStdString();
        while (q.next())
            l << q.value(0).toString();
        return l;
    }
};

TEST_F(TabellePers, PortfolioCodeIsNeverAGroupZ)
{
    // Group "Z", the portfolio "   z" and a mandate: three distinct keys.
    for (const char* m : {"   Z", "   z", "   1", "100000001"})
        run("INSERT INTO PersPortafoglio (PpCliente, PpMandato) VALUES (1, ?)", {QString::fromLatin1(m)});
    // A comparison that ignored case would also count "   Z" and give 2.
    EXPECT_EQ(count("SELECT COUNT(*) FROM PersPortafoglio WHERE PpMandato = '   z'"), 1);
    EXPECT_EQ(codici("SELECT PpMandato FROM PersPortafoglio WHERE PpCliente = 1 AND PpMandato = '   z'"),
              QStringList{"   z"});   // kept with its blanks
    // The same row twice is refused by the key.
    EXPECT_FALSE(db().exec("INSERT INTO PersPortafoglio (PpCliente, PpMandato) VALUES (1, '   z')"));

    const char* righe[] = {"   Z", "   z", "   1", "100000001", "A1"};
    for (const char* m : righe)
        run("INSERT INTO WWkPersCli (WkMandato, WkGruppo, WkProdotto, WkColore) VALUES (?, '.', 'P', '255')",
            {QString::fromLatin1(m)});
    EXPECT_EQ(codici("SELECT WkMandato FROM WWkPersCli WHERE (WkMandato = '   z')"), QStringList{"   z"});
    // Character codes decide the order: after three equal blanks, '1' (49) < 'Z' (90) < 'z' (122).
    // With the equality above and the query below, the five rows split 1 + 2 + 2.
    EXPECT_EQ(codici("SELECT WkMandato FROM WWkPersCli WHERE (WkMandato < '   z') ORDER BY WkMandato"),
              (QStringList{"   1", "   Z"}));
    // Here the first character decides: '1' and 'A' both sort after a blank (32).
    EXPECT_EQ(codici("SELECT WkMandato FROM WWkPersCli WHERE (WkMandato > '   z') ORDER BY WkMandato"),
              (QStringList{"100000001", "A1"}));
}

TEST_F(TabellePers, PrintCopyTakesEveryCheckRow)
{
    run("INSERT INTO WWkPersCli (WkMandato, WkColore) VALUES ('   z', '0'), ('M1', 'N255'), ('   A', '255')");
    run("DELETE FROM WkPersCli");
    // Without a column list the values go in by position, so both tables must keep the same
    // columns in the same order.
    run("INSERT INTO WkPersCli SELECT WWkPersCli.* FROM WWkPersCli");
    EXPECT_EQ(codici("SELECT WkMandato FROM WkPersCli ORDER BY WkMandato"), (QStringList{"   A", "   z", "M1"}));
}

TEST_F(TabellePers, ClientListIsRebuiltOneRowPerClient)
{
    run("INSERT INTO Clienti (CliCodice, CliRagsoc) VALUES (1, 'ROSSI'), (2, 'BIANCHI'), (3, 'VERDI')");
    // Client 1: several limit rows; client 2: only the portfolio row; 3: none.
    run("INSERT INTO PersPortafoglio (PpCliente, PpMandato) VALUES (1, '   z'), (1, 'M1'), (1, '   A'), (2, '   z')");
    // A leftover row: if the DELETE were skipped, client 9 would show up in the list below.
    run("INSERT INTO CliCkPersCli (CliCodice, CliCheck) VALUES (9, 'C')");

    run("DELETE FROM CliCkPersCli");
    // The join drops client 3, and GROUP BY folds client 1's three rows into one. Values pair with
    // columns by position, not alias: Hout1 fills CliOut2.
    run("INSERT INTO CliCkPersCli ( CliCodice, CliRagsoc, CliIndirizzo, CliCap, CliLocalita, CliProvincia,"
        " CliOut2, CliOut1, CliOut0, CliOut3, CliOut4, CliCheck )"
        " SELECT CliCodice, CliRagsoc, CliIndirizzo, CliCap, CliLocalita, CliProvincia,"
        " ' ' AS Hout1, ' ' AS Hout2, ' ' AS Hout3, ' ' AS Hout4, ' ' AS Hout5, ' ' AS Hcheck"
        " FROM PersPortafoglio INNER JOIN Clienti ON PersPortafoglio.PpCliente = Clienti.CliCodice"
        " GROUP BY Clienti.CliCodice, Clienti.CliRagsoc, Clienti.CliIndirizzo, Clienti.CliCap,"
        " Clienti.CliLocalita, Clienti.CliProvincia");
    EXPECT_EQ(codici("SELECT CliCodice FROM CliCkPersCli ORDER BY CliCodice"), (QStringList{"1", "2"}));
    // CliSaldo is not among the inserted columns, so it must stay NULL.
    EXPECT_EQ(count("SELECT COUNT(*) FROM CliCkPersCli WHERE CliOut0 = ' ' AND CliOut4 = ' ' AND CliCheck = ' '"
                    " AND CliSaldo IS NULL"),
              2);
    // One row per client: a second row for the same client is refused.
    EXPECT_FALSE(db().exec("INSERT INTO CliCkPersCli (CliCodice) VALUES (1)"));
}

TEST_F(TabellePers, DefaultsFoundByProductWhateverTheCase)
{
    run("INSERT INTO Performance (PfCodice, PfPrfMin, PfPrfMax) VALUES ('FONDO1', -5, 8)");
    // The 8 is the stored PfPrfMax, not a number of rows.
    EXPECT_EQ(count("SELECT PfPrfMax FROM Performance WHERE PfCodice = 'fondo1'"), 8);
    EXPECT_FALSE(db().exec("INSERT INTO Performance (PfCodice) VALUES ('Fondo1')"));
}

} // namespace
