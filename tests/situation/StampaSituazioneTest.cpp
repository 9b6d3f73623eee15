// The client statement: the rows per mandate (balances, currencies, the
// deviation texts, exclusions, order), the header and summary rows, the
// contract parties, the report chosen, the movement detail, the failure
// stages, and the printed report.
#include <gtest/gtest.h>

#include <QProcess>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>

#include "core/LookupFixture.h"
#include "platform/report/Layout.h"
#include "platform/report/ReportData.h"
#include "platform/report/ReportDocument.h"
#include "platform/report/ReportOutput.h"
#include "situation/StampaSituazione.h"
#include "situation/TestoPdf.h"
#include "vestra/BuildInfo.h"

using namespace vestra;
using vestra::test::d;
using vestra::test::LookupDb;

namespace {

using Riga = QVariantMap;

// Fixture for the statement: four mandates in MovimentiFinti and a context c whose category, class
// and group totals match them by hand. A test alters the context or the tables, calls prepara()
// and reads back the Prt tables. Change a balance here and the totals below must follow, since the
// percentages are worked out from both.
class StampaSit : public LookupDb
{
public:
    void SetUp() override
    {
        LookupDb::SetUp();
        prodotto("F1", "EUR", 0, "AZI");
        prodotto("F2", "USD", 0, "OBB");
        // P3 is given no unit value in this set-up, which is why its row later shows the date of
        // the latest movement instead.
        prodotto("P3", "EUR", 1, "LIQ");
        prodotto("F4", "EUR", 0, "XXX");
        indice("F1", d(30, 12), 12.345);
        indice("F2", d(30, 12), 110);
        cambio("USD", d(30, 12), 1.10);
        indice("F4", d(30, 12), 1);
        cliente({1, "D'ANGELO \"GINO\""});
        cliente({2, "ROSSI ANNA"});
        mandato("M1", "F1");
        mandato("M2", "F2", {{1, 2}});      // held for client 2
        mandato("M3", "P3");
        mandato("M4", "F4");
        run("INSERT INTO TabGruppi (GrpCodice, GrpDescrizione) VALUES ('A', 'AZIONARIO'), ('B', 'LIQUIDITA')");

        // Written out of order: the print follows group, category, mandate.
        // The balances are the valuation's (FinSaldo).
        finto("M3", "P3", "B", "LIQ", "EUR", 1, 1, 5000, 120, 5120);      // valued by amount, plus the amounts
        finto("M2", "F2", "A", "OBB", "USD", 10, 110, 900, 0, 1000);      // 10 x 110 at 1.10
        finto("M1", "F1", "A", "AZI", "EUR", 100, 12.345, 1000, 0, 1234.5);
        finto("M4", "F4", "Z", "XXX", "EUR", 10, 1, 10, 0, 10);

        c.indici.decimaliImporti = 3;   // unit values kept to the thousandth
        c.codiceTesto = "1";
        c.nomeTesto = "D'ANGELO \"GINO\"";
        c.dataInizio = d(1, 1);
        c.dataSituazione = d(31, 12);
        c.dataMovimenti = d(1, 1);
        c.dataPrimoMovimento = d(1, 1);
        c.dataUltimoMovimento = d(15, 12);
        c.tipoEC = "TUTTO";
        // The fourth category has class "a", which keeps M4 off the statement even though it has a
        // balance.
        c.categorie = {slot("AZI", "1", "A", 1000, 1234.5), slot("OBB", "1", "A", 900, 1000),
                       slot("LIQ", "2", "B", 5000, 5120), slot("XXX", "a", "Z", 10, 10)};
        // A row carries the position of its class in this table: "1" is at 0 and "2" at 1. Class
        // "a" is missing here on purpose.
        c.classi = {"1", "2", " "};
        // The percentages are the gain over the investment: (2234.5 - 1900) / 1900 = 17.61 % for
        // class "1" and 120 / 5000 = 2.4 % for class "2".
        TotaleClasse c1{"1", 2234.5, 1900, 1900, 0, 17.61, 0};
        TotaleClasse c2{"2", 5120, 5000, 5000, 0, 2.4, 0};
        c.totaliClassi = {c1, c2};
        c.gruppi = {TotaleGruppo{" "}, gruppo("A", 1900, 2234.5), gruppo("B", 5000, 5120), gruppo("Z", 10, 10)};
    }
    // Deposits, net and gross, and both investment figures get the same amount, so the percentages
    // come out alike whichever of them is used as the divisor.
    static SlotCategoria slot(const QString& codice, const QString& classe, const QString& gruppo, double inv,
                              double saldo)
    {
        SlotCategoria s;
        s.codice = codice;
        s.classe = classe;
        s.gruppo = gruppo;
        s.versNetto = s.versLordo = inv;
        s.effettivo = s.investito = inv;
        s.saldo = saldo;
        return s;
    }
    static TotaleGruppo gruppo(const QString& g, double inv, double saldo)
    {
        TotaleGruppo t;
        t.gruppo = g;
        t.versNetto = t.versLordo = inv;
        t.investito = inv;
        t.saldo = saldo;
        return t;
    }
    // The investment also fills the net and gross deposits, and the gross counterpart of rNetto is
    // fixed at 0. The last argument is the class, stored in FinBuoniCattivi; "0" there keeps a
    // mandate off the statement.
    void finto(const QString& mandato, const QString& prodotto, const QString& gruppo, const QString& categoria,
               const QString& moneta, double quote, double indice, double effett, double rNetto, double saldo,
               const QString& classe = QStringLiteral("1"))
    {
        run("INSERT INTO MovimentiFinti (FinCodice, FinMandato, FinProdottoCod, FinProdottoDes, FinGruppo,"
            " FinCategoria, FinMoneta, FinQuote, FinIndice, FinEffett, FinVNetto, FinVLordo, FinRNetto, FinRlordo,"
            " FinSaldo, FinBuoniCattivi) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?)",
            {++finti_, mandato, prodotto, "Prodotto " + prodotto, gruppo, categoria, moneta, quote, indice, effett,
             effett, effett, rNetto, saldo, classe});
    }
    // Reads a table in rowid order, so r[0] is the first row written to a freshly filled table.
    // Looking up a column name that does not exist yields an invalid variant, which also counts as
    // null: a misspelt name would pass an isNull() check.
    static std::vector<Riga> righe(const QString& tabella)
    {
        std::vector<Riga> r;
        QSqlQuery q = db().query("SELECT * FROM " + tabella + " ORDER BY rowid");
        while (q.next()) {
            Riga m;
            for (int i = 0; i < q.record().count(); ++i)
                m.insert(q.record().fieldName(i), q.value(i));
            r.push_back(m);
        }
        return r;
    }
    // Uses EXPECT because ASSERT cannot be used in a function that returns a value. Tests that
    // want a failure must call PreparaStampaSituazione directly, since this one reports a failure
    // as a test error.
    EsitoStampaSituazione prepara()
    {
        const EsitoStampaSituazione e = PreparaStampaSituazione(c);
        EXPECT_TRUE(e.esito.ok) << e.esito.testo().toStdString();
        return e;
    }

    // The input of the preparation, rebuilt for each test by SetUp. Tests that prepare more than
    // once keep their earlier changes to it.
    ContestoStampaSituazione c;
    // Last FinCodice handed out; it is raised before use, so codes start at 1 and do not repeat
    // within a test.
    int finti_ = 0;
};

TEST_F(StampaSit, RowsPerMandateCarryBalancesInOrder)
{
    // ManDAS holds something other than blanks, and that is enough: the row prints the fixed text
    // "DAS" and not the stored value, whereas ManUId is printed as it stands.
    run("UPDATE Mandati SET ManDAS = ' X', ManUId = 'U-1' WHERE ManMandato = 'M1'");
    const EsitoStampaSituazione e = prepara();
    EXPECT_EQ(e.righe, 3);
    EXPECT_TRUE(e.registraVisita);
    EXPECT_TRUE(e.estratto);
    const auto r = righe("PrtCorpo");
    ASSERT_EQ(r.size(), 3u);   // the class-"a" category prints no row
    EXPECT_EQ(r[0]["CCampo2"], "M1");
    EXPECT_EQ(r[1]["CCampo2"], "M2");
    EXPECT_EQ(r[2]["CCampo2"], "M3");
    EXPECT_DOUBLE_EQ(r[0]["CNumero4"].toDouble(), 1234.50);   // 100 x 12.345
    EXPECT_DOUBLE_EQ(r[1]["CNumero4"].toDouble(), 1000.00);   // 10 x 110 at 1.10
    EXPECT_DOUBLE_EQ(r[2]["CNumero4"].toDouble(), 5120.00);   // valued by amount, plus the amounts
    // The gain in money, balance less investment: 5120 - 5000.
    EXPECT_DOUBLE_EQ(r[2]["CNumero17"].toDouble(), 120.00);
    EXPECT_DOUBLE_EQ(r[1]["CNumero7"].toDouble(), 10);        // units, as the grid shows them
    EXPECT_EQ(r[1]["CCampo20"], "USD");
    EXPECT_EQ(r[0]["CCampo16"], "DAS");
    EXPECT_EQ(r[0]["CCampo18"], "U-1");
    EXPECT_EQ(r[1]["CCampo16"], " ");
    EXPECT_EQ(r[1]["CCampo18"], " ");
    EXPECT_EQ(r[0]["CCampo11"], "AZIONARIO");
    EXPECT_EQ(r[2]["CCampo4"], "B");
    EXPECT_EQ(r[0]["CCampo21"], "30/12/24");                  // the unit value's date
    EXPECT_EQ(r[2]["CCampo21"], "15/12/24");                  // no dated row: latest movement
    // Joint holding: the real holder's name; own mandates a blank.
    EXPECT_EQ(r[1]["CCampo1"], "ROSSI ANNA");
    EXPECT_EQ(r[0]["CCampo1"], " ");
    // Category and class figures.
    EXPECT_EQ(r[0]["CCampo19"], "1");
    // The position of class "2" in the class table, not the class itself.
    EXPECT_EQ(r[2]["CNumero5"].toInt(), 1);
    EXPECT_EQ(r[0]["CCampo8"], "55,25%");                     // 1234.5 / 2234.5
    EXPECT_EQ(r[0]["CCampo6"], "52,63%");                     // 1000 / 1900
    // The mandate's own gain: (1234.5 - 1000) / 1000 = 23.45 %. CCampo10 shows the same figure for
    // the category, which holds this mandate alone.
    EXPECT_EQ(r[0]["CCampo12"], "23,45%");
    EXPECT_EQ(r[0]["CCampo13"], "   0,00%");                  // no rates asked
    // Two percentages in one text: the class gain of 334.5 / 1900, then a second one that is zero
    // here.
    EXPECT_EQ(r[0]["CCampo15"], "17,61%     0,00%");
    EXPECT_EQ(r[0]["CCampo10"], "23,45%");
    EXPECT_DOUBLE_EQ(r[0]["CNumero19"].toDouble(), 17.61);    // group A: 334.5 / 1900
    EXPECT_DOUBLE_EQ(r[2]["CNumero19"].toDouble(), 2.4);
}

TEST_F(StampaSit, DeviationRuleAndItsTexts)
{
    // m is the gain to be divided, e the investment, v the deposits, p and n the transfers in and
    // out. divisore tells a true 0 % from a case where there was nothing to divide by.
    struct Caso {
        const char* nome;
        double m, e, v, p, n;
        const char* percAss;
        int versTrasf;
        double atteso;
        bool divisore;
    };
    // With "I" the gain goes over the investment, 125 / 1000 = 12.5 %; over 100 it would be 125 %,
    // so the deposits of 1000 are used instead. With "V" it goes over the deposits, 130 / 1000 =
    // 13 %, or with versTrasf 1 over deposits plus transfers in, 130 / 1300 = 10 %. Without
    // deposits the transfers in stand alone: 30 / 300 = 10 %. An "I" case without investment does
    // not turn to the deposits.
    const Caso casi[] = {
        {"on the investment", 125, 1000, 0, 0, 0, "I", 0, 12.5, true},
        {"over the ceiling: deposits", 125, 100, 1000, 0, 0, "I", 0, 12.5, true},
        {"deposits, transfers net out", 130, 0, 1000, 300, -500, "V", 0, 13.0, true},
        {"deposits plus transfers in", 130, 0, 1000, 300, -500, "V", 1, 10.0, true},
        {"no deposits: transfers in", 30, 0, 0, 300, -500, "V", 0, 10.0, true},
        {"no investment", 50, 0, 1000, 0, 0, "I", 0, 0, false},
        {"nothing at all", 50, 0, 0, 0, 0, "V", 0, 0, false},
    };
    for (const Caso& k : casi) {
        const Scostamento s = PercentualeScostamento(k.m, {k.e, k.v, k.p, k.n}, k.percAss, k.versTrasf);
        EXPECT_NEAR(s.p, k.atteso, 1e-9) << k.nome;
        EXPECT_EQ(s.conDivisore, k.divisore) << k.nome;
    }
    EXPECT_EQ(TestoPercento(12.5), "12,50%");
    EXPECT_EQ(TestoPercento(0), "0,00%");
    // The two formats differ for zero alone as far as tested here: this one puts three blanks
    // before it. Other values are rounded to two decimals with a comma, without padding.
    EXPECT_EQ(TestoPercentoZero(0), "   0,00%");
    EXPECT_EQ(TestoPercentoZero(-3.456), "-3,46%");
}

// The statement shows what the grid and its total show: the valuation's
// balance of each mandate (not the units valued again, which rounds a
// foreign mandate's amounts apart and gives a closed mandate its units'
// worth), and no mandate of a product of class "0", which the grid and the
// total leave out.
TEST_F(StampaSit, RowsShowTheValuationsBalanceAndLeaveClassZeroOut)
{
    run("DELETE FROM MovimentiFinti");
    // 10 x 110 USD plus 5.55 of amounts at 1.10: 1,005.05 as one balance;
    // valued apart 1,000.00 + 5.045454...
    finto("M2", "F2", "A", "OBB", "USD", 10, 110, 900, 5.5 / 1.1 + 0.05 / 1.1, 1005.05);
    // The units are still there and would be worth 1234.50; the balance of 0 must win, which makes
    // the gain 0 - 1000 = -1000.
    finto("M1", "F1", "A", "AZI", "EUR", 100, 12.345, 1000, 0, 0);          // closed: valued at zero
    // Its category AZI is a printed one, so the class on the row itself is the one thing that
    // keeps M4 out.
    finto("M4", "F4", "A", "AZI", "EUR", 10, 1, 10, 0, 10, "0");             // outside the classification
    c.categorie = {slot("AZI", "1", "A", 1000, 0), slot("OBB", "1", "A", 900, 1005.05)};
    prepara();
    const auto r = righe("PrtCorpo");
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0]["CCampo2"], "M1");
    EXPECT_DOUBLE_EQ(r[0]["CNumero4"].toDouble(), 0);
    EXPECT_DOUBLE_EQ(r[0]["CNumero17"].toDouble(), -1000);
    EXPECT_EQ(r[1]["CCampo2"], "M2");
    EXPECT_DOUBLE_EQ(r[1]["CNumero4"].toDouble(), 1005.05);

    // Only class "0" left: nothing to print.
    run("DELETE FROM MovimentiFinti WHERE FinMandato <> 'M4'");
    // Rows of class "0" count as absent: the outcome is vuota, as it is for a table with no rows
    // at all.
    EXPECT_TRUE(prepara().vuota);
}

// A balance without investment leaves the percentages with no divisor, and both texts must then
// show zero. The category text is the plain one and the mandate text the padded one, so the two
// are not interchangeable.
TEST_F(StampaSit, NoInvestmentGivesZeroTexts)
{
    run("DELETE FROM MovimentiFinti");
    finto("M1", "F1", "A", "AZI", "EUR", 100, 12.345, 0, 0, 1234.5);
    c.categorie = {slot("AZI", "1", "A", 0, 1234.5)};
    prepara();
    const auto r = righe("PrtCorpo");
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0]["CCampo10"], "0,00%");
    EXPECT_EQ(r[0]["CCampo12"], "   0,00%");
}

TEST_F(StampaSit, HeaderRow)
{
    // Negative values are treated in two ways in the header: the percentage keeps its sign, while
    // the transfers out of -200 are printed as 200.
    c.totali.percTotale = -3.46;
    c.totali.saldo = 7354.5;
    c.totali.trasfLordoN = -200;
    // The header shows the day before this date, so 2 January becomes 1 January in TCampo17.
    c.dataMovimenti = d(2, 1);
    c.dataVisita = d(10, 1, 2025);
    c.percAssoluta = 1;
    prepara();
    auto t = righe("PrtTesta");
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0]["TCampo1"], "1");
    EXPECT_EQ(t[0]["TCampo2"], "D'ANGELO \"GINO\"");
    EXPECT_EQ(t[0]["TCampo3"], "01/01/2024");
    EXPECT_EQ(t[0]["TCampo4"], "31/12/2024");
    EXPECT_EQ(t[0]["TCampo8"], "S");
    EXPECT_EQ(t[0]["TCampo6"], "N");
    EXPECT_EQ(t[0]["TCampo9"], "0");
    EXPECT_EQ(t[0]["TCampo10"], "10/01/2025");
    EXPECT_EQ(t[0]["TCampo11"], "-3,46%");
    EXPECT_EQ(t[0]["TCampo12"], "   0,00%");
    EXPECT_EQ(t[0]["TCampo17"], "01/01/2024");   // the day before the copied movements
    EXPECT_TRUE(t[0]["TCampo18"].isNull());      // not a whole year
    EXPECT_DOUBLE_EQ(t[0]["TNumero4"].toDouble(), 7354.5);
    EXPECT_DOUBLE_EQ(t[0]["TNumero6"].toDouble(), 200);

    // A visit date of 0 prints as a blank, while an option of -1, nothing selected, leaves TCampo9
    // null. The year is filled in now because the period is a whole one.
    c.dataVisita = 0;
    c.periodo = 3;
    c.anno = 2024;
    c.opzioneSelezionata = -1;
    c.corpo = CorpoStampa::Movimenti;
    prepara();
    t = righe("PrtTesta");
    EXPECT_EQ(t[0]["TCampo10"], " ");
    EXPECT_EQ(t[0]["TCampo18"], "2024");
    EXPECT_TRUE(t[0]["TCampo9"].isNull());
}

TEST_F(StampaSit, ReportChosen)
{
    // The "Ini" variant is chosen when the first date falls before the second by a day or more.
    // The suffix goes before the extension, which is written in lower case whatever its case was.
    EXPECT_EQ(ModuloEstratto("ABC.RPT", d(1, 1) - 1, d(1, 1)), "ABCIni.rpt");
    EXPECT_EQ(ModuloEstratto("ABC.rpt", d(1, 1), d(1, 1)), "ABC.rpt");
    EXPECT_EQ(ModuloEstratto("Sitxcli.rpt", d(1, 1) - 0.4, d(1, 1)), "Sitxcli.rpt");   // the same day

    // The first movement now lies before the start of the statement, 1 January 2024, so the
    // preparation itself must pick the "Ini" variant.
    c.dataPrimoMovimento = d(1, 6, 2020);
    EXPECT_EQ(prepara().modulo, "SitxcliIni.rpt");          // no row in Moduli
    // A row in Moduli replaces the default file name; the choice of the variant is then applied to
    // the replaced name.
    run("INSERT INTO Moduli (MdKey, MdFile) VALUES ('Sitxcli', 'ABC.RPT')");
    EXPECT_EQ(prepara().modulo, "ABCIni.rpt");
    run("INSERT INTO TabCausali (Codice, Segno, Tipo) VALUES ('VER', '+', 'V')");
    // The movement body needs at least one movement, as an empty one leaves the report name blank.
    // This report has a fixed name: neither the Moduli row nor the early first movement changes
    // it.
    run("INSERT INTO MovCliente (MovCodice, MovMandato, MovCausale, MovData, MovImporto) VALUES (1, 'M1', 'VER', ?, 10)",
        {d(2, 1)});
    c.corpo = CorpoStampa::Movimenti;
    const EsitoStampaSituazione e = prepara();
    EXPECT_EQ(e.modulo, "sitxclid.rpt");
    EXPECT_FALSE(e.estratto);
}

TEST_F(StampaSit, SummaryRow)
{
    prepara();
    auto p = righe("PrtPiede");
    ASSERT_EQ(p.size(), 1u);
    // With no rate registered the date stays at a far-off day and the text of the rates is empty.
    EXPECT_EQ(p[0]["PCampo19"], "13/10/2173");   // no currency
    EXPECT_EQ(p[0]["PCampo20"], "");

    c.cambi.registra("USD", Cambio{1.1, d(30, 12)});
    c.cambi.registra("CHF", Cambio{0.95, d(20, 12)});
    c.totali.switchNetto = 12;
    // Twelve pairs: only the first eight are examined, class "a" and up packed.
    c.categorie.clear();
    // The odd ones, K1, K3 and so on, have class "b" and the even ones class "1". Among the first
    // eight, K1, K3, K5 and K7 qualify and move up into places 1 to 4; K9 and K11 also qualify but
    // lie beyond the eighth.
    for (int i = 0; i < 12; ++i) {
        SlotCategoria s = slot(QStringLiteral("K%1").arg(i), i % 2 ? "b" : "1", "A", 100 + i, 110 + i);
        c.categorie.push_back(s);
    }
    // K7 is the last one examined and now has the lowest class accepted, so it checks both limits
    // at once.
    c.categorie[7].classe = "a";
    prepara();
    p = righe("PrtPiede");
    EXPECT_EQ(TestoCambi(c.cambi), "USD = 1,1  -  CHF = 0,95");
    EXPECT_EQ(p[0]["PCampo20"], "USD = 1,1  -  CHF = 0,95");
    // The oldest of the rates' dates is printed: 20 December for CHF, not 30 December for USD.
    EXPECT_EQ(p[0]["PCampo19"], "20/12/2024");
    EXPECT_DOUBLE_EQ(p[0]["PNumero1"].toDouble(), 12);
    EXPECT_EQ(p[0]["PCampo1"], "K1");
    EXPECT_EQ(p[0]["PCampo4"], "K7");
    EXPECT_TRUE(p[0]["PCampo5"].isNull());
    EXPECT_DOUBLE_EQ(p[0]["PNumero3"].toDouble(), 101);     // deposits of K1
    EXPECT_DOUBLE_EQ(p[0]["PNumero9"].toDouble(), 111);     // its balance
    // Each pair takes eight numbers: the balance of the first is number 9, so that of the fourth
    // is 9 + 3 x 8 = 33, and K7 has 110 + 7 = 117. PNumero35 would hold the deposits of a fifth
    // pair.
    EXPECT_DOUBLE_EQ(p[0]["PNumero33"].toDouble(), 117);    // balance of the fourth pair
    EXPECT_TRUE(p[0]["PNumero35"].isNull());
}

TEST_F(StampaSit, EverythingExcludedPrintsNothing)
{
    // With no rows to print the contract parties are not prepared again, so this earlier row must
    // survive.
    run("INSERT INTO QMandati (ManMandato) VALUES ('PRIMA')");
    for (SlotCategoria& s : c.categorie)
        s.classe = "a";
    const EsitoStampaSituazione e = prepara();
    // There are two kinds of empty result. Here balances exist but their categories are excluded:
    // header and summary are written and there is no report to run. With no balances at all,
    // further down, vuota is set instead and no visit is to be recorded.
    EXPECT_TRUE(e.nessunMovimento);
    EXPECT_TRUE(e.registraVisita);      // the visit is still recorded
    EXPECT_TRUE(e.modulo.isEmpty());
    EXPECT_EQ(righe("PrtTesta").size(), 1u);
    EXPECT_EQ(righe("PrtPiede").size(), 1u);
    ASSERT_EQ(righe("QMandati").size(), 1u);
    EXPECT_EQ(righe("QMandati")[0]["ManMandato"], "PRIMA");

    run("DELETE FROM MovimentiFinti");
    const EsitoStampaSituazione v = prepara();
    EXPECT_TRUE(v.vuota);
    EXPECT_FALSE(v.registraVisita);
    EXPECT_FALSE(v.nessunMovimento);
}

TEST_F(StampaSit, ContractPartiesOfTheClient)
{
    // Quotes of both kinds in the names must come through unchanged.
    run("UPDATE Mandati SET ManContraente = ?, ManAssicurato = ?, ManTipo = 'V' WHERE ManMandato = 'M1'",
        {"D'ANGELO \"GINO\"", "O'HARA"});
    // Mandates that must not be listed: M3 has a blank contract holder, and M9 has one but is held
    // by client 2 alone. VECCHIO is left over from an earlier print and must be removed.
    run("UPDATE Mandati SET ManContraente = ' ' WHERE ManMandato = 'M3'");
    mandato("M9", "F1", {{2, 0}});
    run("UPDATE Mandati SET ManContraente = 'ALTRO' WHERE ManMandato = 'M9'");
    run("INSERT INTO QMandati (ManMandato) VALUES ('VECCHIO')");
    prepara();
    const auto q = righe("QMandati");
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(q[0]["ManMandato"], "M1");
    EXPECT_EQ(q[0]["ManContraente"], "D'ANGELO \"GINO\"");
    EXPECT_EQ(q[0]["ManAssicurato"], "O'HARA");

    c.codiceTesto = "abc";   // not a client: emptied, and the report still runs
    const EsitoStampaSituazione e = prepara();
    EXPECT_FALSE(e.modulo.isEmpty());
    EXPECT_TRUE(righe("QMandati").empty());
}

TEST_F(StampaSit, ListedProductsCarryTheirDates)
{
    run("UPDATE Mandati SET ManScadenza = ? WHERE ManMandato = 'M1'", {d(1, 6, 2030)});
    // M1 has two movements and the earlier one, of 2019, is expected as its start date.
    run("INSERT INTO Movimenti (MovCodice, MovMandato, MovData) VALUES (1, 'M1', ?), (2, 'M1', ?), (3, 'M2', ?)",
        {d(5, 3, 2019), d(5, 3, 2021), d(7, 7, 2018)});
    // The list holds product codes, each closed by a bar. A plain text search would find "F1|"
    // inside "AF1|" and print dates for a product that is not listed.
    c.vitaRiv = "AF1|F2X|";      // whole codes: F1 is not AF1, F2 not F2X
    prepara();
    auto r = righe("PrtCorpo");
    EXPECT_EQ(r[0]["CCampo14"], " ");
    EXPECT_EQ(r[1]["CCampo17"], " ");
    c.vitaRiv = "F1|F2|";
    prepara();
    r = righe("PrtCorpo");
    EXPECT_EQ(r[0]["CCampo14"], "05/03/19");
    EXPECT_EQ(r[0]["CCampo17"], "01/06/30");
    EXPECT_EQ(r[1]["CCampo14"], "07/07/18");
    EXPECT_EQ(r[1]["CCampo17"], " ");           // no maturity
    // An unknown mandate gives a blank, just like one without a maturity date.
    EXPECT_EQ(ScadenzaMandato("NESSUNO"), " ");
    // The third category, LIQ, has class "2", which stands at position 1. A class missing from the
    // table gives 0, which is also the position of class "1", so the result alone cannot tell the
    // two apart.
    EXPECT_EQ(ClasseDellaCategoria(c.categorie, 2, c.classi), 1);
    EXPECT_EQ(ClasseDellaCategoria(c.categorie, 3, c.classi), 0);   // a class not in the table
}

TEST_F(StampaSit, MovementDetail)
{
    struct C { const char* codice; const char* segno; const char* tipo; };
    for (const C& k : {C{"VER", "+", "V"}, C{"PRE", "-", "P"}})
        run("INSERT INTO TabCausali (Codice, Descrizione, Segno, Tipo) VALUES (?, ?, ?, ?)",
            {k.codice, QString("Causale ") + k.codice, k.segno, k.tipo});
    run("UPDATE TabProdotti SET Descrizione = 'Fondo uno' WHERE Codice = 'F1'");
    // M1 now has three holders. Joining movements with holders without removing repeats would
    // print each of its movements three times.
    run("INSERT INTO Cointestatari (CoMandato, CoCliente, CoIntestato) VALUES ('M1', 2, 0), ('M1', 3, 0)");
    // Unit value 10 and fees 2 are the same for each movement, so the rows differ just in what the
    // checks look at.
    auto mov = [](int codice, const char* mandato, const char* causale, int data, double importo, double quote,
                  double cambio) {
        run("INSERT INTO MovCliente (MovCodice, MovMandato, MovCausale, MovData, MovImporto, MovQuote, MovIndice,"
            " MovSpese, MovIndiceCmb, MovMonetaInd, MovTipo) VALUES (?, ?, ?, ?, ?, ?, 10, 2, ?, 'EUR', ' ')",
            {codice, mandato, causale, data, importo, quote, cambio});
    };
    // Inserted against the expected order: within a mandate the rows go by date, then by code. The
    // movement of M2 is the earliest of all and still comes last, as the mandate counts before the
    // date.
    mov(12, "M1", "VER", d(5, 2), 1000, 100, 1);
    mov(11, "M1", "PRE", d(5, 2), 300, 30, 1.1);
    mov(10, "M1", "VER", d(1, 2), 500, 50, 0);
    mov(20, "M2", "VER", d(1, 1), 700, 7, 1);
    c.corpo = CorpoStampa::Movimenti;
    c.opzioneSelezionata = 1;
    EXPECT_EQ(prepara().righe, 4);
    auto r = righe("PrtCorpo");
    ASSERT_EQ(r.size(), 4u);   // three holders of M1: each movement once
    EXPECT_EQ(r[0]["CCampo1"], "10");
    EXPECT_EQ(r[1]["CCampo1"], "11");   // same day: by code
    EXPECT_EQ(r[2]["CCampo1"], "12");
    EXPECT_EQ(r[3]["CCampo2"], "M2");
    EXPECT_EQ(r[0]["CCampo3"], "Fondo uno");
    EXPECT_EQ(r[0]["CCampo4"], "01/02/24");
    // The reason code has the sign "-", so the stored amount 300 and units 30 are printed as
    // negative numbers.
    EXPECT_DOUBLE_EQ(r[1]["CNumero1"].toDouble(), -300);
    EXPECT_DOUBLE_EQ(r[1]["CNumero3"].toDouble(), -30);
    EXPECT_DOUBLE_EQ(r[1]["CNumero4"].toDouble(), 2);    // fees keep their sign
    EXPECT_DOUBLE_EQ(r[1]["CNumero6"].toDouble(), 1.1);
    // A rate is printed when it differs from 1, as the 1.1 above; a rate of 1 gives 0.
    EXPECT_DOUBLE_EQ(r[2]["CNumero6"].toDouble(), 0);    // rate 1
    EXPECT_TRUE(righe("PrtPiede").size() == 1u);

    // The filter works on the kind of the reason code: of the four movements just the withdrawal
    // PRE is left.
    c.tipoCausale = 2;   // PRELIEVI
    EXPECT_EQ(prepara().righe, 1);
    r = righe("PrtCorpo");
    EXPECT_EQ(r[0]["CCampo5"], "Causale PRE");

    c.tipoCausale = 3;   // nothing of that kind
    EXPECT_TRUE(prepara().nessunMovimento);
}

TEST_F(StampaSit, FailuresByStageKeepTheLastPrint)
{
    // A good print comes first, so that each failure below has three rows it could destroy.
    prepara();
    ASSERT_EQ(righe("PrtCorpo").size(), 3u);
    struct Caso {
        const char* guasto;
        const char* ripara;
        QString atteso;
    };
    // Each case breaks one stage, namely header, summary or rows, and carries the statement that
    // undoes it. Renaming one column is enough for the summary: the table is still found, but the
    // write fails. Each stage has its own message.
    const Caso casi[] = {
        {"ALTER TABLE PrtTesta RENAME TO PrtTestaX", "ALTER TABLE PrtTestaX RENAME TO PrtTesta", kStampaSitErrore1},
        {"ALTER TABLE PrtPiede RENAME COLUMN PNumero66 TO PNumeroX", "ALTER TABLE PrtPiede RENAME COLUMN PNumeroX TO PNumero66",
         kStampaSitErrore2},
        {"ALTER TABLE MovimentiFinti RENAME TO MovimentiFintiX", "ALTER TABLE MovimentiFintiX RENAME TO MovimentiFinti",
         kStampaSitErrore3},
    };
    for (const Caso& k : casi) {
        run(k.guasto);
        const EsitoStampaSituazione e = PreparaStampaSituazione(c);
        EXPECT_FALSE(e.esito.ok) << k.guasto;
        EXPECT_EQ(e.esito.messaggio, k.atteso) << k.guasto;
        EXPECT_FALSE(e.registraVisita);
        EXPECT_TRUE(e.modulo.isEmpty());
        // Repaired before the next case, so that no more than one stage is broken at a time and
        // the message can be put down to it.
        run(k.ripara);
        EXPECT_EQ(righe("PrtCorpo").size(), 3u) << k.guasto;   // rolled back
    }
    // The contract parties fail after the rows: reported, no report, the
    // last print kept.
    run("ALTER TABLE QMandati RENAME TO QMandatiX");
    const EsitoStampaSituazione e = PreparaStampaSituazione(c);
    // The message is the same as for the rows stage, so the text alone does not tell which of the
    // two failed.
    EXPECT_EQ(e.esito.messaggio, kStampaSitErrore3);
    EXPECT_TRUE(e.modulo.isEmpty());
    EXPECT_EQ(righe("PrtCorpo").size(), 3u);
}

TEST_F(StampaSit, PrintedStatementShowsHeaderRowsTotalsAndParties)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext missing";
    run("UPDATE Mandati SET ManContraente = 'CONTRAENTE UNO', ManAssicurato = 'ASSICURATO UNO' WHERE ManMandato = 'M1'");
    // The printed total comes from the context and is not summed from the rows; it is set to
    // 2234.50 + 5120.00 to agree with them.
    c.totali.saldo = 7354.5;
    c.totali.percTotale = 4.5;
    prepara();
    // One preparation serves both layouts, as they read the same print tables. They are loaded
    // from the source tree, so an edited layout is what gets tested.
    for (const char* nome : {"Sitxcli", "SitxcliIni"}) {
        QString error;
        const auto l = report::Layout::load(QStringLiteral(VESTRA_SOURCE_DIR "/reports/%1.vrpt").arg(nome), &error);
        ASSERT_TRUE(l) << error.toStdString();
        report::DatiReport dati;
        ASSERT_TRUE(report::leggiDati(*l, db().sql(), {}, dati, &error)) << error.toStdString();
        const QString pdf = dir.filePath(QStringLiteral("%1.pdf").arg(nome));
        ASSERT_TRUE(report::scriviPdf(report::Documento(*l, dati), pdf, &error)) << error.toStdString();
        QProcess p;
        // The last argument "-" sends the text to standard output, and -layout keeps the words of
        // a printed line together.
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        p.waitForFinished(30000);
        const QString testo = QString::fromUtf8(p.readAllStandardOutput());
        for (const char* atteso : {"D'ANGELO \"GINO\"", "AZIONARIO", "LIQUIDITA", "M1", "M2", "M3", "1.234,50",
                                   "5.120,00", "7.354,50", "4,50%", "CONTRAENTE UNO", "ASSICURATO UNO", "ROSSI ANNA"})
            EXPECT_TRUE(testo.contains(QString::fromUtf8(atteso))) << nome << ": " << atteso << "\n"
                                                                   << testo.toStdString();
        // M4 has a balance but its class is "a", so it must not turn up anywhere on the page.
        EXPECT_FALSE(testo.contains(QLatin1String("M4")));
    }
}

// Both statement layouts print in their footer the transfers and the
// effective investment of the view in use, beside the withdrawals of that
// view; the header keeps both ways of each figure.
TEST_F(StampaSit, FooterPrintsTheFiguresOfTheViewInUse)
{
    if (!test::conPdfToText())
        GTEST_SKIP() << "pdftotext missing";
    TotaliStampaSituazione& t = c.totali;
    // Gross and net differ in each figure, so a footer that took one from the wrong view would
    // fail. The transfers out are negative here and are expected without their sign.
    t.versLordo = 3000;
    t.versNetto = 2950;
    t.trasfLordoP = 500;
    t.trasfNettoP = 485;
    t.trasfLordoN = -300;
    t.trasfNettoN = -294;
    t.effettLordo = 3006;
    t.effettNetto = 2941.5;
    struct Caso {
        bool lordo;
        double prelievi;
        QList<double> trasfEInvestito;
    };
    // The withdrawals are a single figure in the context, not a gross and net pair, so the test
    // sets the one that belongs to the view: 200 for net and 194 for gross.
    const Caso casi[] = {{false, 200, {485, 294, 2941.5}}, {true, 194, {500, 300, 3006}}};
    for (const Caso& k : casi) {
        c.lordo = k.lordo;
        // The view is held twice, as a flag and as a letter; the two must be changed together.
        c.nettoLordo = k.lordo ? QStringLiteral("L") : QStringLiteral("N");
        t.prelievi = k.prelievi;
        prepara();
        const Riga testa = righe("PrtTesta").at(0);
        // The header is the same in both passes: the effective investment is stored gross and net
        // whichever view is in use.
        EXPECT_DOUBLE_EQ(testa["TNumero9"].toDouble(), 3006);
        EXPECT_DOUBLE_EQ(testa["TNumero10"].toDouble(), 2941.5);
        for (const char* nome : {"Sitxcli", "SitxcliIni"}) {
            // Both layouts write to the same file name, and the text is taken before the next one
            // overwrites it.
            const QString testo =
                test::testoLayout(QString::fromLatin1(nome), dir.filePath(QStringLiteral("piede.pdf")));
            EXPECT_EQ(test::importiRiga(testo, QStringLiteral("Trasf. + / -")), k.trasfEInvestito)
                << nome << (k.lordo ? " gross" : " net") << "\n" << testo.toStdString();
            // This line shows the gross and net deposits in both views; just its third amount, the
            // withdrawals, follows the view.
            EXPECT_EQ(test::importiRiga(testo, QStringLiteral("Versato lordo")),
                      (QList<double>{3000, 2950, k.prelievi}))
                << nome;
        }
    }
}

} // namespace
