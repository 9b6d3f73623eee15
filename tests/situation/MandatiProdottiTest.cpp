// The mandates and products print: which reports ask for the account, the
// account as stored and the refill of Liquidazioni from the valuation.
#include <QSqlQuery>

#include "core/LookupFixture.h"
#include "situation/MandatiProdotti.h"
#include "situation/TestoPdf.h"

namespace vestra::test {
namespace {

using MandatiProdotti = LookupDb;

// The rules need no database, so this is a plain TEST. It has its own suite name because
// GoogleTest does not let TEST and TEST_F share one.
TEST(MandatiProdottiRegole, CurrentAccountReportsAndTheirAccount)
{
    struct Caso { const char* report; bool liquidazione; };
    // The name must contain the whole of "liquidaz", in upper or lower case and with or without an
    // extension: "Liquida.vrpt" is one letter short.
    for (const Caso& c : {Caso{"liquidaz2.vrpt", true}, Caso{"LIQUIDAZ", true}, Caso{"LiQuIdAzIoNi.rpt", true},
                          Caso{"Mandati1.vrpt", false}, Caso{"Liquida.vrpt", false}, Caso{"", false}})
        EXPECT_EQ(ReportLiquidazione(QString::fromLatin1(c.report)), c.liquidazione) << c.report;
    // A blank or null account becomes one space. Any other text is kept as typed, outer blanks and
    // apostrophe included.
    EXPECT_EQ(ContoLiquidazione(QStringLiteral("   ")), " ");
    EXPECT_EQ(ContoLiquidazione(QString()), " ");
    EXPECT_EQ(ContoLiquidazione(QStringLiteral(" 12'34 ")), " 12'34 ");
    EXPECT_EQ(FamigliaReportMandati(QStringLiteral("TLM")), "Liquidaz*");
    EXPECT_EQ(FamigliaReportMandati(QStringLiteral("ALT")), "Mandati*");
}

TEST_F(MandatiProdotti, OneRowPerValuedMandateWithNameAndAccountAsTyped)
{
    for (int i = 1; i <= 3; ++i)
        run("INSERT INTO MovimentiFinti (FinCodice, FinMandato, FinProdottoDes) VALUES (?, ?, ?)",
            {i, QStringLiteral("M%1").arg(i), QStringLiteral("FONDO %1").arg(i)});
    // An old row is left in place so that the count also proves the refill replaces the contents:
    // kept, it would make four rows.
    run("INSERT INTO Liquidazioni (Nome) VALUES ('vecchia')");
    // The double quotes in the name and the apostrophe in the account would break a statement
    // built by joining texts. Both must come back unchanged.
    const QString nome = QStringLiteral("ROSSI \"IL GRANDE\" SRL");
    const QString conto = QStringLiteral("C/C 12'34");
    int righe = 0;
    const Esito e = RiempiLiquidazioni(nome, conto, 42, &righe);
    ASSERT_TRUE(e.ok) << e.testo().toStdString();
    EXPECT_EQ(righe, 3);
    // Ordering by mandate lets n follow the numbers used for the inserts, so row n must hold
    // "FONDO n" and "Mn".
    QSqlQuery q = db().query(QStringLiteral("SELECT Nome, Conto, Fondo, Mandato, Codice FROM Liquidazioni ORDER BY Mandato"));
    int n = 0;
    while (q.next()) {
        ++n;
        EXPECT_EQ(q.value(0).toString(), nome);
        EXPECT_EQ(q.value(1).toString(), conto);
        EXPECT_EQ(q.value(2).toString(), QStringLiteral("FONDO %1").arg(n));
        EXPECT_EQ(q.value(3).toString(), QStringLiteral("M%1").arg(n));
        EXPECT_EQ(q.value(4).toInt(), 42);
    }
    EXPECT_EQ(n, 3);

    if (conPdfToText()) {
        const QString mandati = testoLayout(QStringLiteral("Mandati"), dir.filePath("m.pdf"));
        const QString liquidaz = testoLayout(QStringLiteral("Liquidaz"), dir.filePath("l.pdf"));
        for (const QString& t : {mandati, liquidaz})
            for (const char* atteso : {"ROSSI \"IL GRANDE\" SRL", "FONDO 3", "M2"})
                EXPECT_TRUE(t.contains(QLatin1String(atteso))) << atteso;
        EXPECT_TRUE(liquidaz.contains(conto));
        // Both reports print from the same rows, but only Liquidaz shows the account.
        EXPECT_FALSE(mandati.contains(conto));
    }
}

TEST_F(MandatiProdotti, AFailedRefillIsToldAndChangesNothing)
{
    run("INSERT INTO Liquidazioni (Nome) VALUES ('vecchia')");
    // Without its source table the refill can't finish. The old row must still be there
    // afterwards, so clearing the table and filling it stand or fall together.
    run("DROP TABLE MovimentiFinti");
    const Esito e = RiempiLiquidazioni(QStringLiteral("X"), QString(), 1);
    EXPECT_FALSE(e.ok);
    EXPECT_FALSE(e.errore.isEmpty());
    EXPECT_EQ(count("SELECT COUNT(*) FROM Liquidazioni WHERE Nome = 'vecchia'"), 1);
}

} // namespace
} // namespace vestra::test
