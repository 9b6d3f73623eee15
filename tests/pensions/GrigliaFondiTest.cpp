// The pension grid's layout and rows: columns of a stored layout, the cells
// of a mandate row, option rows, the section subtotal on the balances shown
// and the summary by total group.
#include <gtest/gtest.h>

#include "FixtureFondi.h"
#include "pensions/GrigliaFondi.h"

using namespace vestra;
using vestra::test::d;

namespace {

class GrigliaFondiTest : public test::FixtureFondi
{
public:
    // A valuation row as the pension valuation writes it.
    void finto(const QString& mandato, const QString& prodotto, const QString& categoria, double quote,
               double effettivo, double vNetto = 0, double tLordN = 0, double tNettN = 0, double pNetto = 0)
    {
        run("INSERT INTO MovimentiFinti (FinCodice, FinMandato, FinProdottoCod, FinProdottoDes, FinCategoria, FinGruppo,"
            " FinVNetto, FinVLordo, FinTLordN, FinTLordP, FinTNettN, FinTNettP, FinPNetto, FinPLordo, FinEffett, FinQuote,"
            " FinRNetto, FinSaldoI) VALUES (?, ?, ?, 'FONDO', ?, ' ', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0)",
            {++codice_, mandato, prodotto, categoria, vNetto, vNetto, tLordN, tLordN, tNettN, tNettN, pNetto, pNetto,
             effettivo, quote});
    }
    static LayoutFondi predefinito() { return ImpostaLayoutGrigliaFondi(QString(), 9, 0, 0); }
    static OpzioniGrigliaFondi opzioni()
    {
        OpzioniGrigliaFondi o;
        o.dataFine = d(31, 12, 2024);
        return o;
    }
    static std::vector<const RigaFondi*> diTipo(const GrigliaFondi& g, TipoRigaFondi t)
    {
        std::vector<const RigaFondi*> r;
        for (const RigaFondi& x : g.righe)
            if (x.tipo == t)
                r.push_back(&x);
        return r;
    }
    int codice_ = 0;
};

TEST_F(GrigliaFondiTest, LayoutColumns)
{
    const LayoutFondi p = predefinito();
    EXPECT_EQ(p.numeroColonne(), 25);
    EXPECT_EQ(p.fisse, 3);
    EXPECT_EQ(p.colonne[1].intestazione, " N. POSIZ.");
    EXPECT_EQ(p.colonne[1].larghezza, 1100);
    EXPECT_EQ(p.colonne[20].intestazione, "");   // no opening balance before the period
    EXPECT_EQ(ImpostaLayoutGrigliaFondi(QString(), 9, d(1, 1, 2020), d(1, 1, 2024)).colonne[20].intestazione,
              "SALDO INIZIALE");

    run("INSERT INTO Layout (LyElenco, LyNome, LyCampi, Lycolfix) VALUES ('Pensioni', 'BREVE', '0102091423', 2),"
        " ('Pensioni', 'DISPARI', '00010203040506070809101112131415161718192021222', 3),"
        " ('Pensioni', 'ROTTO', '0102', 5)");
    const LayoutFondi b = ImpostaLayoutGrigliaFondi("BREVE", 9, 0, 0);
    EXPECT_EQ(b.numeroColonne(), 6);
    EXPECT_EQ(b.fisse, 2);
    EXPECT_EQ(b.ColonnaPosizione, 0);
    EXPECT_EQ(b.ColonnaNomeFondo, 1);
    EXPECT_EQ(b.ColonnaRendita, kColonnaFondiAssente);
    EXPECT_EQ(b.ColonnaCapitale, 4);
    EXPECT_EQ(b.colonne[2].intestazione, "     SALDO");
    EXPECT_EQ(b.xPosizioneA, 1100);
    EXPECT_EQ(b.xNomeA, 1100 + 3200);
    EXPECT_EQ(ImpostaLayoutGrigliaFondi("DISPARI", 9, 0, 0).colonne.size(), 24u);   // 47 characters: 24 pairs
    const LayoutFondi r = ImpostaLayoutGrigliaFondi("ROTTO", 9, 0, 0);
    EXPECT_TRUE(r.ripiego);
    EXPECT_EQ(r.numeroColonne(), 25);
    EXPECT_EQ(ColonnaDelCampoFondi("0102091423", 14), 3);
    EXPECT_EQ(ColonnaDelCampoFondi("0102091423", 5), 0);
}

TEST_F(GrigliaFondiTest, MandateRowCellsAndOptionRows)
{
    fondo("M1", "FP1");
    indice("FP1", d(1, 1, 2024), 10);
    run("UPDATE Mandati SET ManNote = 'nota', ManPeriodo = 3, ManTipoPeriodo = 2, ManPassWd = 'segreta'"
        " WHERE ManMandato = 'M1'");
    run("INSERT INTO FondiPensione (FpMandato, FpImporto1, FpImporto2, FpImporto3, FpImporto4, FpImporto5, FpImporto6,"
        " FpImporto7, FpImporto8) VALUES ('M1', 1200, 0, 0, 0, 0, 0, 500, 0)");
    movimento("M1", "VER", d(1, 3, 2020), 1000, 100);
    finto("M1", "FP1", "PREV", 100, 925, 980, 195, 50, 290);

    const LayoutFondi l = predefinito();
    const GrigliaFondi g = RiempiGrigliaFondi(l, opzioni());
    const auto m = diTipo(g, TipoRigaFondi::Mandato);
    ASSERT_EQ(m.size(), 1u);
    const QStringList& c = m[0]->celle;
    EXPECT_EQ(c[0], " 1");
    EXPECT_EQ(c[1], "M1*");
    EXPECT_EQ(c[2], "FP1-FONDO");
    EXPECT_EQ(c[3], "980,00");
    EXPECT_EQ(c[4], "195,00");
    EXPECT_EQ(c[9], "1.000,00");
    EXPECT_EQ(c[8], "75,00");
    EXPECT_EQ(c[14], "   8,11");
    EXPECT_EQ(c[12], "       100,000");
    EXPECT_EQ(c[13], "     10,00");
    EXPECT_EQ(c[11], "3 MESI");
    EXPECT_EQ(c[17], "********");
    EXPECT_EQ(c[21], "01/03/20");
    EXPECT_EQ(c[22], "1.200,00");
    EXPECT_EQ(c[24], "M1");
    const auto op = diTipo(g, TipoRigaFondi::Opzione);
    ASSERT_EQ(op.size(), 1u);   // 1/3 and 2/3 all 0: no row
    EXPECT_EQ(op[0]->celle[2], "             1/2");
    EXPECT_EQ(op[0]->celle[23], "500,00");
    EXPECT_EQ(op[0]->celle[22], "");
    EXPECT_EQ(op[0]->celle[24], "M1");
}

TEST_F(GrigliaFondiTest, SubtotalOnTheBalancesShown)
{
    fondo("M1", "FP1");
    fondo("M2", "FP1");
    Libro::prodotto("FP2", "EUR", 0, "ALTRA", "8");
    run("INSERT INTO TabCategorie (Codice, Descrizione, Tipo) VALUES ('ALTRA', 'ALTRA', 'T')");
    indice("FP1", d(1, 1, 2024), 10);
    indice("FP2", d(1, 1, 2024), 10);
    finto("M1", "FP1", "PREV", 100, 925);
    finto("M2", "FP2", "ALTRA", 100, 1000);
    const GrigliaFondi g = RiempiGrigliaFondi(predefinito(), opzioni());
    EXPECT_DOUBLE_EQ(g.saldoMostrato, 2000);
    const auto s = diTipo(g, TipoRigaFondi::Subtotale);
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[1]->celle[2], " 46,25%" + QString(16, ' ') + "    50%");
    EXPECT_EQ(diTipo(g, TipoRigaFondi::Intestazione).size(), 2u);
}

// A valued fund's category names its row by the code rule: a category
// stored only with a blank ("ALT ") lists the fund under it, and its
// balance counts in what is shown.
TEST_F(GrigliaFondiTest, AFundIsListedUnderTheCategoryRowItsCodeNames)
{
    fondo("M1", "FP1");
    fondo("M2", "FP1");
    Libro::prodotto("FP2", "EUR", 0, "ALT", "8");
    run("INSERT INTO TabCategorie (Codice, Descrizione, Tipo) VALUES ('ALT ', 'ALTRA', 'T')");
    indice("FP1", d(1, 1, 2024), 10);
    indice("FP2", d(1, 1, 2024), 10);
    finto("M1", "FP1", "PREV", 100, 925);
    finto("M2", "FP2", "ALT", 100, 1000);
    const GrigliaFondi g = RiempiGrigliaFondi(predefinito(), opzioni());
    EXPECT_EQ(diTipo(g, TipoRigaFondi::Mandato).size(), 2u);
    EXPECT_DOUBLE_EQ(g.saldoMostrato, 2000);
}

TEST_F(GrigliaFondiTest, SummaryByTotalGroup)
{
    run("INSERT INTO TabCategorie (Codice, Descrizione, Tipo) VALUES ('ALTRA', 'ALTRA', 'T')");
    fondo("M1", "FP1");
    Libro::prodotto("FP2", "EUR", 0, "ALTRA", "8");
    Libro::mandato("M2", "FP2");
    indice("FP1", d(1, 1, 2024), 10);
    indice("FP2", d(1, 1, 2024), 10);
    finto("M1", "FP1", "PREV", 100, 900, 900, 100);
    finto("M2", "FP2", "ALTRA", 50, 400, 300, 0, 100);

    GrigliaFondi g = RiempiGrigliaFondi(predefinito(), opzioni());
    auto t = diTipo(g, TipoRigaFondi::TotaleGruppo);
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0]->celle[2], "         Totali generali");
    EXPECT_TRUE(diTipo(g, TipoRigaFondi::TotaleGenerale).empty());
    EXPECT_EQ(diTipo(g, TipoRigaFondi::Categoria).size(), 2u);

    run("UPDATE TabCategorie SET Totale = 'A' WHERE Codice = 'PREV'");
    run("UPDATE TabCategorie SET Totale = 'B' WHERE Codice = 'ALTRA'");
    g = RiempiGrigliaFondi(predefinito(), opzioni());
    t = diTipo(g, TipoRigaFondi::TotaleGruppo);
    ASSERT_EQ(t.size(), 2u);
    // The query orders by category: ALTRA ("B") ends its section first.
    EXPECT_EQ(t[0]->celle[2], "      Totali generali (B)");
    EXPECT_EQ(t[1]->celle[2], "      Totali generali (A)");
    // Each group's own subsequent and additional deposits.
    EXPECT_EQ(t[0]->celle[4], "");
    EXPECT_EQ(t[0]->celle[5], "100,00");
    EXPECT_EQ(t[1]->celle[4], "100,00");
    EXPECT_EQ(t[1]->celle[5], "");
    EXPECT_EQ(diTipo(g, TipoRigaFondi::Vuota).size(), 1u);
    EXPECT_EQ(diTipo(g, TipoRigaFondi::Separatore).size(), 2u);
    const auto tt = diTipo(g, TipoRigaFondi::TotaleGenerale);
    ASSERT_EQ(tt.size(), 1u);
    EXPECT_EQ(tt[0]->celle[2], "                 T O T A L I");
    EXPECT_EQ(tt[0]->celle[9], "1.500,00");
}

// The balance of a mandate is the one every output gives it: a euro fund at
// unit value 1 is worth its effective investment while that is above 0, and
// nothing once more came out of it than went in; a fund in another currency
// at unit value 1 is still worth its units.
TEST_F(GrigliaFondiTest, BalanceOfAFundValuedByAmount)
{
    Libro::prodotto("FPE", "EUR", 0, "PREV", "8");
    Libro::prodotto("FPU", "USD", 0, "PREV", "8");
    indice("FPE", d(1, 1, 2024), 1);
    indice("FPU", d(1, 1, 2024), 1);
    struct Caso {
        const char* mandato;
        const char* prodotto;
        double quote, effettivo, saldo;
        const char* cella;
    };
    const Caso casi[] = {
        {"M1", "FPE", 0, -5000, 0, ""},                // put in 10.000, taken out 15.000: closed
        {"M2", "FPE", 0, 2500.5, 2500.5, "2.500,50"},  // still held, whatever its units
        {"M3", "FPE", 40, 0, 0, ""},                   // units left over, nothing put in: closed
        {"M4", "FPU", 300, 250, 300, "300,00"},        // another currency: its units
    };
    for (const Caso& c : casi) {
        Libro::mandato(c.mandato, c.prodotto);
        finto(c.mandato, c.prodotto, "PREV", c.quote, c.effettivo);
    }
    const GrigliaFondi g = RiempiGrigliaFondi(predefinito(), opzioni());
    const auto m = diTipo(g, TipoRigaFondi::Mandato);
    ASSERT_EQ(m.size(), std::size(casi));
    for (size_t i = 0; i < m.size(); ++i) {
        SCOPED_TRACE(casi[i].mandato);
        EXPECT_EQ(m[i]->mandato, casi[i].mandato);
        EXPECT_DOUBLE_EQ(m[i]->saldo, casi[i].saldo);
        EXPECT_EQ(m[i]->celle[9], casi[i].cella);
    }
    EXPECT_DOUBLE_EQ(g.saldoMostrato, 2800.5);
}

} // namespace
