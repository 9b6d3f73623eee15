/*
 * Puts odd values into the session and the settings, calls resetGlobals and checks that these and
 * other fields hold their start values. The accessors hand out state shared by the whole process,
 * so tests that need a known start call the reset first.
 */
#include <gtest/gtest.h>

#include "core/Globals.h"
#include "core/Impostazioni.h"
#include "core/Percorsi.h"
#include "core/Sessione.h"

using namespace vestra;

// A fresh run holds the fixed defaults of the settings, and a reset undoes
// whatever a previous test or start-up left behind.
TEST(Globals, ResetRestoresFreshRunValues)
{
    sessione().glCliCodice = 42;
    modificaImpostazioni().gsCodEuro = "XXX";
    modificaImpostazioni().gasTipoEC[4] = "AZ";
    sessione().gCliente.CliCodice = 7;
    resetGlobals();
    EXPECT_EQ(sessione().glCliCodice, 0);
    EXPECT_EQ(sessione().gCliente.CliCodice, 0);
    EXPECT_EQ(impostazioni().gsCodEuro, "EUR");
    EXPECT_EQ(impostazioni().gsCodLire, "LIT");
    EXPECT_DOUBLE_EQ(impostazioni().gdLireEuro, 1936.27);
    EXPECT_FLOAT_EQ(impostazioni().gsgPercMax, 95.0f);
    EXPECT_EQ(impostazioni().giDecimali, 2);
    EXPECT_EQ(impostazioni().gsFormatoImporti, "#,###,###,##0.00");
    EXPECT_EQ(impostazioni().gyCifreMandato1, 9);
    EXPECT_EQ(impostazioni().gyCifreMandato2, 9);
    EXPECT_EQ(percorsi().gsTabMovimenti, "Movimenti");
    EXPECT_EQ(impostazioni().gsConnessione, "Access 2000;");
    // Worked out from today's date: a run in 2024 expects 2023.
    EXPECT_EQ(impostazioni().giAnnoSolare, QDate::currentDate().year() - 1);
    // Only element 4 was changed above; the loop checks the whole array.
    for (const auto& t : impostazioni().gasTipoEC)
        EXPECT_EQ(t, "TUTTO");
    // Packed with the lowest byte first: 255 + 65280 + 12582912 = 12648447.
    EXPECT_EQ(impostazioni().glColoreEvidenza, 255 + 256 * 255 + 65536 * 192);
}
