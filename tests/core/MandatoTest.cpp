// The mandate record and the product look-ups.
#include <gtest/gtest.h>

#include "core/Globals.h"
#include "core/db/Connessioni.h"
#include "core/db/Mandato.h"
#include "core/db/Prodotti.h"
#include "support/TestEnv.h"

using namespace vestra;

TEST(MandatoRecord, ReadsTrimsAndClears)
{
    test::TestEnv env;
    ASSERT_TRUE(env.start());
    Database& d = gdbDati();
    ASSERT_TRUE(d.exec("INSERT INTO Mandati (ManMandato, ManProdotto, ManTipo, ManRata, ManRataImp, ManPeriodo, "
                       "ManTipoPeriodo, ManNote, ManScadenza, ManChiuso) VALUES "
                       "('M001', ' P1 ', ' 9 ', 12, 150.5, 3, 2, NULL, 46000, NULL), "
                       "('M002', 'P2', '1', NULL, NULL, NULL, NULL, 'x', NULL, 'C')"));
    Mandato m;
    m.setPlManMandato("  M001 ");
    ASSERT_TRUE(m.ClsManLeggiMandato());
    // The product by its stored key, blanks included: it names its own row
    // beside a twin "P1" (the other fields are read trimmed).
    EXPECT_EQ(m.pgManProdotto(), " P1 ");
    EXPECT_EQ(m.pgManTipo(), "9");
    EXPECT_EQ(m.pgManRata(), 12);
    EXPECT_DOUBLE_EQ(m.pgManRataImp(), 150.5);
    EXPECT_EQ(m.pgManTipoPeriodo(), 2);
    EXPECT_EQ(m.pgManNote(), "");
    EXPECT_EQ(m.pgManScadenza(), 46000);
    EXPECT_EQ(m.pgManChiuso(), " ");   // open: one blank, never empty

    m.setPlManMandato("m002");          // keys compare without regard to case
    ASSERT_TRUE(m.ClsManLeggiMandato());
    EXPECT_EQ(m.pgManChiuso(), "C");
    EXPECT_EQ(m.pgManRata(), 0);

    m.setPlManMandato("NONCE");
    ASSERT_TRUE(m.ClsManLeggiMandato());
    EXPECT_EQ(m.pgManProdotto(), "");
    EXPECT_EQ(m.pgManChiuso(), "");
    EXPECT_DOUBLE_EQ(m.pgManRataImp(), 0);
}

TEST(ProdottiLookup, DescriptionAndCurrency)
{
    test::TestEnv env;
    ASSERT_TRUE(env.start());
    // A code names its row as every look-up reads it: a stored key is its
    // own row beside its twin, another shape finds the row it names.
    ASSERT_TRUE(gdbDati().exec("INSERT INTO TabProdotti (Codice, Descrizione, Moneta) VALUES "
                               "('P1', 'Fondo Uno', 'EUR'), ('L''OR', 'Oro', NULL), ('P2 ', 'Con blank', 'USD'),"
                               " ('G002', 'G PIANO', 'EUR'), ('G002 ', 'G SPAZIO', 'CHF'), (' H03', 'H PRIMA', 'GBP'),"
                               " ('0012', 'DODICI', 'JPY')"));
    struct Case {
        const char* codice;
        const char* descrizione;
        const char* moneta;
    };
    for (const Case& c : {Case{"P1", "Fondo Uno", "EUR"}, Case{"L'OR", "Oro", ""}, Case{"P2", "Con blank", "USD"},
                          Case{"P2 ", "Con blank", "USD"}, Case{"X", "", ""}, Case{"G002", "G PIANO", "EUR"},
                          Case{"G002 ", "G SPAZIO", "CHF"}, Case{"H03", "H PRIMA", "GBP"},
                          Case{" H03", "H PRIMA", "GBP"}, Case{"12", "DODICI", "JPY"}}) {
        bool ok = false;
        EXPECT_EQ(DescrizioneProdotto(c.codice, &ok), c.descrizione) << c.codice;
        EXPECT_TRUE(ok);
        EXPECT_EQ(MonetaProdotto(c.codice), c.moneta) << c.codice;
    }
}
