#include <gtest/gtest.h>

#include "core/Globals.h"

using namespace vestra;

// A fresh run holds the fixed defaults of the settings, and a reset undoes
// whatever a previous test or start-up left behind.
TEST(Globals, ResetRestoresFreshRunValues)
{
    G().glCliCodice = 42;
    G().gsCodEuro = "XXX";
    G().gasTipoEC[4] = "AZ";
    G().gCliente.CliCodice = 7;
    resetGlobals();
    EXPECT_EQ(G().glCliCodice, 0);
    EXPECT_EQ(G().gCliente.CliCodice, 0);
    EXPECT_EQ(G().gsCodEuro, "EUR");
    EXPECT_EQ(G().gsCodLire, "LIT");
    EXPECT_DOUBLE_EQ(G().gdLireEuro, 1936.27);
    EXPECT_FLOAT_EQ(G().gsgPercMax, 95.0f);
    EXPECT_EQ(G().giDecimali, 2);
    EXPECT_EQ(G().gsFormatoImporti, "#,###,###,##0.00");
    EXPECT_EQ(G().gyCifreMandato1, 9);
    EXPECT_EQ(G().gyCifreMandato2, 9);
    EXPECT_EQ(G().gsTabMovimenti, "Movimenti");
    EXPECT_EQ(G().gsConnessione, "Access 2000;");
    EXPECT_EQ(G().giAnnoSolare, QDate::currentDate().year() - 1);
    for (const auto& t : G().gasTipoEC)
        EXPECT_EQ(t, "TUTTO");
    EXPECT_EQ(G().glColoreEvidenza, 255 + 256 * 255 + 65536 * 192);
}
