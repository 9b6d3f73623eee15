// The average-interest statement: the walk over the work copy (rows per
// qualifying movement, the closing row), the header, and the failures that
// must leave the print tables as they were.
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariantMap>

#include "situation/InteressiMedi.h"
#include "situation/SituazioneFixture.h"
#include "situation/StampaSituazione.h"
#include "situation/TestoPdf.h"

namespace vestra::test {
namespace {

class InteressiMedi : public Situazione
{
public:
    void SetUp() override
    {
        // The base set-up comes first, as it prepares the tables that lavoro() and the print write
        // to.
        Situazione::SetUp();
        c.codiceTesto = QStringLiteral("7");
        c.nomeTesto = QStringLiteral("ROSSI MARIO");
        c.dataDal = d(1, 1);
        c.dataAl = d(31, 12);
        // A single class is enough to get past the check for an empty list, and its round figures
        // make the daily gain exactly 1.
        TotaleClasse t;
        t.classe = QStringLiteral("A");
        t.saldo = 1366;      // a gain of 366 over the 366 days of 2024
        t.investito = 1000;
        c.classi = {t};
    }
    // Reads a whole print table in insertion order, so index 0 is the first row written. Values
    // are looked up by column name; a name that is not in the table reads as 0 or as an empty
    // text, so check the spelling when a test expects either.
    static std::vector<QVariantMap> tabella(const char* nome)
    {
        std::vector<QVariantMap> r;
        QSqlQuery q = db().query(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(QLatin1String(nome)));
        while (q.next()) {
            QVariantMap m;
            for (int i = 0; i < q.record().count(); ++i)
                m.insert(q.record().fieldName(i), q.value(i));
            r.push_back(m);
        }
        return r;
    }
    ContestoInteressiMedi c;
};

TEST_F(InteressiMedi, LoneDepositRunsToThePeriodEnd)
{
    // The only movement is also the last, so its row runs to the end of the period and no separate
    // closing row is written.
    lavoro("M1", "VER", d(1, 3), 1000);
    const EsitoInteressiMedi e = PreparaInteressiMedi(c);
    ASSERT_TRUE(e.ok()) << e.esito.testo().toStdString();
    // Both ends of the period count: 1 January to 31 December 2024 makes 366 days.
    EXPECT_EQ(e.giorni, 366);
    EXPECT_DOUBLE_EQ(e.guadagno, 1.0);

    const auto testa = tabella("PrtTesta");
    ASSERT_EQ(testa.size(), 1u);
    EXPECT_EQ(testa[0]["TCampo1"].toString(), "7");
    EXPECT_EQ(testa[0]["TCampo3"].toString(), "01/01/2024");
    EXPECT_EQ(testa[0]["TCampo4"].toString(), "31/12/2024");
    EXPECT_EQ(testa[0]["TCampo5"].toString(), " ");
    EXPECT_EQ(testa[0]["TCampo8"].toString(), "366,00");
    EXPECT_EQ(testa[0]["TCampo11"].toString(), "1,000000");
    EXPECT_EQ(testa[0]["TNumero1"].toInt(), 366);

    const auto corpo = tabella("PrtCorpo");
    ASSERT_EQ(corpo.size(), 1u);
    EXPECT_EQ(corpo[0]["CCampo1"].toString(), "01/03/2024");
    EXPECT_DOUBLE_EQ(corpo[0]["CNumero1"].toDouble(), 0);
    EXPECT_DOUBLE_EQ(corpo[0]["CNumero2"].toDouble(), 1000);
    EXPECT_DOUBLE_EQ(corpo[0]["CNumero3"].toDouble(), 1000);
    // From 1 March to 31 December, both included, there are 306 days. At a gain of 1 a day that is
    // 306, and over a capital of 1000 it is 30.6 per cent.
    EXPECT_EQ(corpo[0]["CNumero4"].toInt(), d(31, 12) - d(1, 3) + 1);
    EXPECT_DOUBLE_EQ(corpo[0]["CNumero5"].toDouble(), 306);
    EXPECT_DOUBLE_EQ(corpo[0]["CNumero6"].toDouble(), 30.6);

    // The printed page is checked only where pdftotext can be run; the table checks above hold
    // without it.
    if (conPdfToText()) {
        const QString testo = testoLayout(kModuloInterMed, dir.filePath("im.pdf"));
        for (const char* atteso : {"ROSSI MARIO", "01/03/2024", "1.000,00", "1,000000", "30,60"})
            EXPECT_TRUE(testo.contains(QLatin1String(atteso))) << atteso;
    }
}

TEST_F(InteressiMedi, TransfersLeaveGapsAndTheLastMovementClosesTheWalk)
{
    // Deposit, transfer, withdrawal, then a last movement of sign "N": the
    // deposit counts up to the transfer, the transfer gets no row, the
    // withdrawal runs to the next movement, the closing row has no amounts.
    lavoro("M1", "VER", d(1, 2), 1000);
    lavoro("M1", "TRI", d(11, 2), 500);
    lavoro("M1", "PRE", d(1, 3), 200);
    lavoro("M1", "NUL", d(10, 3), 50);
    const auto righe = RigheInteressiMedi(QStringLiteral("MovCliente"), 1.0, d(31, 12), 1.0);
    ASSERT_EQ(righe.size(), 3u);
    EXPECT_EQ(righe[0].data, d(1, 2));
    // From 1 to 11 February makes 11 days because both ends count. The transfer ends the deposit's
    // row although it gets no row itself.
    EXPECT_EQ(righe[0].giorni, 11);
    EXPECT_DOUBLE_EQ(righe[0].capitale, 1000);
    EXPECT_EQ(righe[1].data, d(1, 3));
    EXPECT_EQ(righe[1].giorni, 10);
    EXPECT_DOUBLE_EQ(righe[1].prelievo, 200);
    // The capital is 1000 - 200 = 800: the 500 of the transfer in the middle of the walk never
    // enters it.
    EXPECT_DOUBLE_EQ(righe[1].capitale, 800);
    EXPECT_EQ(righe[2].data, d(10, 3));
    EXPECT_FALSE(righe[2].conImporti);
    EXPECT_DOUBLE_EQ(righe[2].capitale, 800);
    // The closing row runs from its own date to the end of the period, both included, which makes
    // 297 days.
    EXPECT_EQ(righe[2].giorni, d(31, 12) - d(10, 3) + 1);

    // The closing row of a "+" transfer adds it to the capital.
    run("DELETE FROM MovCliente WHERE MovCausale = 'NUL'");
    // With "NUL" deleted, this movement is now the last and so takes the closing row. Its 100
    // counts, giving 800 + 100 = 900, unlike the transfer met halfway.
    lavoro("M1", "SI+", d(20, 3), 100);
    const auto altre = RigheInteressiMedi(QStringLiteral("MovCliente"), 1.0, d(31, 12), 1.0);
    ASSERT_EQ(altre.size(), 3u);
    EXPECT_TRUE(altre[2].conImporti);
    EXPECT_DOUBLE_EQ(altre[2].versamento, 100);
    EXPECT_DOUBLE_EQ(altre[2].capitale, 900);

    // The full run must write the same three rows. The withdrawal now lasts until 20 March, 20
    // days with both ends counted.
    PreparaInteressiMedi(c);
    const auto corpo = tabella("PrtCorpo");
    ASSERT_EQ(corpo.size(), 3u);
    EXPECT_EQ(corpo[1]["CNumero4"].toInt(), 20);
}

TEST_F(InteressiMedi, NoCapitalGivesNoPercentageAndThePrintGoesOn)
{
    lavoro("M1", "VER", d(1, 2), 1000);
    // Taking out the whole deposit leaves a capital of 0, on which no percentage can be worked
    // out. The row is written with 0 per cent, while its gain over the remaining days is still
    // there.
    lavoro("M1", "PRE", d(1, 3), 1000);
    const EsitoInteressiMedi e = PreparaInteressiMedi(c);
    ASSERT_TRUE(e.ok()) << e.esito.testo().toStdString();
    const auto corpo = tabella("PrtCorpo");
    ASSERT_EQ(corpo.size(), 2u);
    EXPECT_DOUBLE_EQ(corpo[1]["CNumero3"].toDouble(), 0);
    EXPECT_DOUBLE_EQ(corpo[1]["CNumero6"].toDouble(), 0);
    EXPECT_GT(corpo[1]["CNumero5"].toDouble(), 0);
}

TEST_F(InteressiMedi, EmptyCopyPrintsTheHeaderAndNoClassesDoNothing)
{
    EsitoInteressiMedi e = PreparaInteressiMedi(c);
    ASSERT_TRUE(e.ok());
    // A period without movements is still a valid print, with its header and no body rows.
    EXPECT_EQ(tabella("PrtTesta").size(), 1u);
    EXPECT_TRUE(tabella("PrtCorpo").empty());

    c.classi.clear();
    // This leftover row shows whether the tables are touched. With no classes the call returns
    // before clearing anything, and reports it through nessunaClasse rather than as an error.
    run("INSERT INTO PrtCorpo (CCampo1) VALUES ('resto')");
    e = PreparaInteressiMedi(c);
    EXPECT_TRUE(e.nessunaClasse);
    EXPECT_TRUE(e.esito.ok);
    EXPECT_EQ(tabella("PrtCorpo").size(), 1u);   // untouched
}

TEST_F(InteressiMedi, DailyGainOfAPeriodWithoutDaysIsZero)
{
    // The third argument is the number of days. Zero or fewer gives a gain of 0 instead of a
    // division.
    EXPECT_DOUBLE_EQ(GuadagnoGiornaliero(1366, 1000, 0, 1), 0);
    EXPECT_DOUBLE_EQ(GuadagnoGiornaliero(1366, 1000, -5, 1), 0);
    // The result is rounded to six decimals: (1000 - 1001) / 3 becomes -0.333333.
    EXPECT_DOUBLE_EQ(GuadagnoGiornaliero(1000, 1000 + 1, 3, 1), -0.333333);
    // An end one day before the start counts as 0 days, since both ends are included, so the whole
    // run also has to accept a gain of 0.
    c.dataAl = c.dataDal - 1;
    lavoro("M1", "VER", d(1, 1), 1000);
    const EsitoInteressiMedi e = PreparaInteressiMedi(c);
    ASSERT_TRUE(e.ok());
    EXPECT_DOUBLE_EQ(e.guadagno, 0);
}

TEST_F(InteressiMedi, FailuresAreToldByStageAndKeepThePreviousPrint)
{
    lavoro("M1", "VER", d(1, 3), 1000);
    run("INSERT INTO PrtTesta (TCampo1) VALUES ('prima')");
    // The body table is missing, so the run fails at its first stage. The header row from the
    // earlier print must survive.
    run("DROP TABLE PrtCorpo");
    EsitoInteressiMedi e = PreparaInteressiMedi(c);
    EXPECT_FALSE(e.esito.ok);
    EXPECT_EQ(e.esito.messaggio, kStampaSitErrore1);
    ASSERT_EQ(tabella("PrtTesta").size(), 1u);
    EXPECT_EQ(tabella("PrtTesta")[0]["TCampo1"].toString(), "prima");

    // A work table name that is not a plain identifier is never run.
    run("CREATE TABLE PrtCorpo (CCampo1 TEXT, CNumero1 REAL, CNumero2 REAL, CNumero3 REAL, CNumero4 REAL,"
        " CNumero5 REAL, CNumero6 REAL)");
    c.tabMovimenti = QStringLiteral("MovCliente; DROP TABLE PrtTesta");
    // PrtCorpo exists again, so the run gets past the point where it failed before and stops at
    // the movements, with the message of that stage.
    e = PreparaInteressiMedi(c);
    EXPECT_EQ(e.esito.messaggio, kStampaSitErrore3);
    // Had the text after the semicolon been executed, the table and its row would be gone.
    EXPECT_EQ(tabella("PrtTesta").size(), 1u);
}

} // namespace
} // namespace vestra::test
