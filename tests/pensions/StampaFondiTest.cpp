// The pension prints: the situation rows of PrtPensioni (options packed from
// slot 1, amounts in the display currency but the units, no password), the
// movement detail in PrtCorpo (kind filter, sign of the withdrawals, each
// movement once), and what a missing field or an empty valuation leaves.
#include <gtest/gtest.h>

#include "FixtureFondi.h"
#include "pensions/StampaFondi.h"
#include "platform/db/Database.h"

using namespace vestra;
using vestra::test::d;

namespace {

// Data for the two prints. MovimentiFinti holds the valuation, one row per mandate, MovPensione
// the client's movements for the detail, and FondiPensione the options. PreparaStampaFondi reads
// them and fills the print tables, which the tests then query. The amounts differ from column to
// column, so a figure taken from the wrong column is noticed.
class StampaFondi : public test::FixtureFondi
{
public:
    void SetUp() override
    {
        FixtureFondi::SetUp();
        fondo("M1", "FP1", 0, {{1234, 0}, {77, 1}});   // held jointly
        fondo("M2", "FP1", 0, {{1234, 0}});
        run("UPDATE Mandati SET ManPassWd = 'segreta', ManSito = 'fondo.example', ManPercorso = 'BILANCIATO',"
            " ManPeriodo = 3, ManTipoPeriodo = 2 WHERE ManMandato = 'M1'");
        movimento("M1", "VER", d(1, 6, 2009), 1000, 100);
        // Options 1/3 (100, 200), 1/2 (30, 0), 2/3 (50, 80).
        run("INSERT INTO FondiPensione (FpMandato, FpImporto1, FpImporto2, FpImporto3, FpImporto4, FpImporto5,"
            " FpImporto6, FpImporto7, FpImporto8) VALUES ('M1', 0, 100, 30, 50, 0, 200, 0, 80)");
        // The first argument is the row's code in the valuation. M1 comes before M2, and the tests
        // expect the prints in that same order.
        finto(1, "M1", 1500, 120);
        finto(2, "M2", 400, 40);
        // The client's copy: a deposit and a withdrawal of M1, a deposit of M2.
        run("INSERT INTO MovPensione (MovCodice, MovMandato, MovCausale, MovData, MovImporto, MovQuote, MovIndice,"
            " MovSpese, MovCommissioni, MovTipo) VALUES (5, 'M1', 'VER', ?, 1000, 100, 10, 5, 1, 'N'),"
            " (1234567, 'M1', 'PRE', ?, 300, 30, 10, 2, 0, 'N'), (7, 'M2', 'VER', ?, 400, 40, 10, 0, 0, 'N')",
            {d(1, 6, 2009), d(1, 3, 2010), d(1, 1, 2010)});
    }
    static void finto(int codice, const char* mandato, double saldo, double quote)
    {
        // Only the balance (FinRlordo) and the units vary; the rest is the same for each mandate.
        // Gross and net columns differ on purpose, such as 1010 and 1000 paid in, so the tests can
        // tell which view was printed.
        run("INSERT INTO MovimentiFinti (FinCodice, FinMandato, FinProdottoCod, FinProdottoDes, FinCategoria,"
            " FinGruppo, FinVLordo, FinVNetto, FinTLordP, FinTLordN, FinTNettP, FinTNettN, FinPLordo, FinPNetto,"
            " FinRNetto, FinRlordo, FinQuote, FinEffett) VALUES (?, ?, 'FP1', 'FONDO', 'PREV', '1', 1010, 1000, 210,"
            " 200, 55, 50, 310, 300, 7, ?, ?, 950)",
            {codice, QString::fromLatin1(mandato), saldo, quote});
    }
    static OpzioniStampaFondi opzioni(bool dettaglio = false, char tipo = ' ')
    {
        // By default the options ask for the situation print with no filter on the kind. The ten
        // header numbers are 1 to 10, so each one shows which slot it came from.
        OpzioniStampaFondi o;
        o.dettaglio = dettaglio;
        o.tipoCausale = QLatin1Char(tipo);
        o.testa.codice = QStringLiteral("1234");
        o.testa.nome = QStringLiteral("ROSSI MARIO");
        o.testa.dataPrima = d(1, 1, 2009);
        o.testa.dataStampa = d(31, 12, 2024);
        for (int i = 0; i < 10; ++i)
            o.testa.numeri[size_t(i)] = i + 1;
        return o;
    }
    static QVariant campo(const char* sql) { return db().scalar(QString::fromLatin1(sql)); }
};

TEST_F(StampaFondi, SituationRowsPackTheOptionsAndConvertAllButTheUnits)
{
    // The same print is prepared twice, in euro and then in lire at 1936.27. The second pass still
    // expects two rows, so each preparation has to replace the rows of the one before.
    for (const double fattore : {1.0, 1936.27}) {
        SCOPED_TRACE(fattore);
        OpzioniStampaFondi o = opzioni();
        o.fattoreValuta = fattore;
        const EsitoStampaFondi e = PreparaStampaFondi(o);
        ASSERT_TRUE(e.esito.ok) << e.esito.testo().toStdString();
        EXPECT_EQ(e.righe, 2);
        EXPECT_EQ(e.ultimoMandato, "M2");
        EXPECT_EQ(count("SELECT COUNT(*) FROM PrtPensioni"), 2);
        EXPECT_EQ(campo("SELECT DescrRC1 FROM PrtPensioni WHERE Mandato = 'M1'").toString(), "1/3");
        // Option 1/2 has 30 and 0 and is left out, so 2/3 moves up into slot 2 with its 50 and 80.
        // Slot 3 then stays Null rather than 0.
        EXPECT_EQ(campo("SELECT DescrRC2 FROM PrtPensioni WHERE Mandato = 'M1'").toString(), "2/3");
        EXPECT_DOUBLE_EQ(campo("SELECT Rendita1 FROM PrtPensioni WHERE Mandato = 'M1'").toDouble(), 100 * fattore);
        EXPECT_DOUBLE_EQ(campo("SELECT Rendita2 FROM PrtPensioni WHERE Mandato = 'M1'").toDouble(), 50 * fattore);
        EXPECT_DOUBLE_EQ(campo("SELECT Capitale2 FROM PrtPensioni WHERE Mandato = 'M1'").toDouble(), 80 * fattore);
        EXPECT_TRUE(campo("SELECT DescrRC3 FROM PrtPensioni WHERE Mandato = 'M1'").isNull());
        EXPECT_TRUE(campo("SELECT Rendita3 FROM PrtPensioni WHERE Mandato = 'M1'").isNull());
        // Net view: the net columns; the units never converted.
        EXPECT_DOUBLE_EQ(campo("SELECT VersatoI FROM PrtPensioni WHERE Mandato = 'M1'").toDouble(), 1000 * fattore);
        EXPECT_DOUBLE_EQ(campo("SELECT Prelevato FROM PrtPensioni WHERE Mandato = 'M1'").toDouble(), 300 * fattore);
        // Without the grid's balances: the valued balance and the plus/minus.
        EXPECT_DOUBLE_EQ(campo("SELECT Saldo FROM PrtPensioni WHERE Mandato = 'M1'").toDouble(), 1507 * fattore);
        EXPECT_DOUBLE_EQ(campo("SELECT Quote FROM PrtPensioni WHERE Mandato = 'M1'").toDouble(), 120);
        EXPECT_DOUBLE_EQ(campo("SELECT TNumero10 FROM PrtTesta").toDouble(), 10 * fattore);
        // Base data, the first date from the stored movements, never the password.
        EXPECT_EQ(campo("SELECT Frazionamento FROM PrtPensioni WHERE Mandato = 'M1'").toString(), "3 MESI");
        EXPECT_EQ(campo("SELECT DataIni FROM PrtPensioni WHERE Mandato = 'M1'").toString(), "01/06/09");
        // M2 has a movement in the client's copy but none in Movimenti. The blank shows that the
        // first date is not taken from the copy.
        EXPECT_EQ(campo("SELECT DataIni FROM PrtPensioni WHERE Mandato = 'M2'").toString(), " ");
        EXPECT_EQ(count("SELECT COUNT(*) FROM PrtPensioni WHERE PassWd LIKE '%segreta%'"), 0);
        EXPECT_EQ(campo("SELECT TCampo3 || '-' || TCampo4 FROM PrtTesta").toString(), "01/01/2009-31/12/2024");
    }
}

TEST_F(StampaFondi, DetailByKindWithTheWithdrawalsNegated)
{
    const EsitoStampaFondi tutti = PreparaStampaFondi(opzioni(true));
    ASSERT_TRUE(tutti.esito.ok) << tutti.esito.testo().toStdString();
    // M1 has two movements and M2 one. A join with the holders would list those of M1 twice and
    // give 5.
    EXPECT_EQ(tutti.righe, 3);   // each movement once, though M1 has two holders
    EXPECT_EQ(campo("SELECT GROUP_CONCAT(TRIM(CCampo1), ',') FROM (SELECT CCampo1 FROM PrtCorpo ORDER BY rowid)")
                  .toString(),
              "5,1234567,7");   // by mandate in the valuation's order, then by date

    // The kind P keeps the one PRE movement. Its amount and units, 300 and 30, are printed as
    // negative, while the charge of 2 keeps its sign.
    const EsitoStampaFondi prelievi = PreparaStampaFondi(opzioni(true, 'P'));
    ASSERT_EQ(prelievi.righe, 1);
    // This code has seven digits, while short ones are padded to six characters, as the last check
    // of this group shows. It must come through whole.
    EXPECT_EQ(campo("SELECT CCampo1 FROM PrtCorpo").toString(), "1234567");
    EXPECT_EQ(campo("SELECT CCampo4 FROM PrtCorpo").toString(), "01/03/10");
    EXPECT_DOUBLE_EQ(campo("SELECT CNumero1 FROM PrtCorpo").toDouble(), -300);
    EXPECT_DOUBLE_EQ(campo("SELECT CNumero3 FROM PrtCorpo").toDouble(), -30);
    EXPECT_DOUBLE_EQ(campo("SELECT CNumero4 FROM PrtCorpo").toDouble(), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM PrtCorpo WHERE CCampo1 = '     5'"), 0);

    // A kind no movement has: no row, the header kept.
    const EsitoStampaFondi nessuno = PreparaStampaFondi(opzioni(true, 'R'));
    EXPECT_TRUE(nessuno.esito.ok);
    EXPECT_EQ(nessuno.righe, 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM PrtTesta"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM PrtCorpo"), 0);
}

TEST_F(StampaFondi, NothingValuedOrAFieldMissingLeavesNothingToPrint)
{
    // A good run comes first so that the print tables are not empty. The zero counts after the
    // failure then prove that no earlier print is left to be taken for the new one.
    ASSERT_TRUE(PreparaStampaFondi(opzioni()).esito.ok);
    // A print table without one of its fields: step 3 fails, all rolled back.
    run("DROP TABLE PrtPensioni");
    run("CREATE TABLE PrtPensioni (Mandato TEXT)");
    const EsitoStampaFondi e = PreparaStampaFondi(opzioni());
    EXPECT_FALSE(e.esito.ok);
    EXPECT_EQ(e.esito.messaggio, "ERRORE 3: AGGIORNAMENTO TEMPORANEI DI STAMPA");
    EXPECT_EQ(count("SELECT COUNT(*) FROM PrtTesta"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM PrtPensioni"), 0);
    // No transaction may stay open after a failure, or later writes would end up inside it.
    EXPECT_EQ(db().transactionDepth(), 0);

    run("DELETE FROM MovimentiFinti");
    const EsitoStampaFondi vuota = PreparaStampaFondi(opzioni(true));
    EXPECT_TRUE(vuota.esito.ok);
    // An empty valuation is no error: the outcome is ok and a separate flag reports it. Here the
    // header is missing as well, unlike the case of a kind that no movement has.
    EXPECT_TRUE(vuota.vuota);
    EXPECT_EQ(count("SELECT COUNT(*) FROM PrtTesta"), 0);

    // The extension is added only when the name has none, and the comparison ignores case, so
    // Pens.RPT stays as it is.
    EXPECT_EQ(FileModuloFondi("Pensioni"), "Pensioni.rpt");
    EXPECT_EQ(FileModuloFondi("Pens.RPT"), "Pens.RPT");
}

} // namespace
