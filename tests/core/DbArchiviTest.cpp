// Shared recordsets: open flags, indexes, messages with Retry and Cancel.
#include <gtest/gtest.h>

#include "core/Percorsi.h"
#include "core/StatoCore.h"
#include "core/db/Archivi.h"
#include "core/db/Connessioni.h"
#include "core/ui/Riprova.h"
#include "platform/ui/MsgBox.h"
#include "support/TestEnv.h"

using namespace vestra;
namespace ms = vestra::msgbox_script;

// Open, close and open again are checked through both the flag in statoCore() and the recordset's
// current index. No step may raise a message, not even the second close.
TEST(DbArchivi, OpenFlagsAndIndexes)
{
    test::TestEnv env;
    ASSERT_TRUE(env.start());
    ms::clear();
    ApriCointestatari();
    ASSERT_TRUE(statoCore().gfCointestatariAperto);
    EXPECT_EQ(grsCointestatari().index(), "");
    ASSERT_TRUE(grsCointestatari().setIndex("CliMan"));
    ApriCointestatari();   // already open: kept as it is
    EXPECT_EQ(grsCointestatari().index(), "CliMan");
    ChiudiCointestatari();
    EXPECT_FALSE(statoCore().gfCointestatariAperto);
    ChiudiCointestatari();   // closing a closed one only clears the flag
    EXPECT_FALSE(statoCore().gfCointestatariAperto);

    ApriMandati();
    ASSERT_TRUE(grsMandati().setIndex("primaria"));
    ApriMandati();           // opened again: index back to the listed one
    EXPECT_EQ(grsMandati().index(), "primaria");
    ChiudiMandati();

    // The table opened is the one named in percorsi().gsTabMovimenti, here still the environment's
    // own value.
    ApriMovimenti();
    EXPECT_TRUE(statoCore().gfMovimentiAperto);
    EXPECT_EQ(grsMovimenti().table(), "Movimenti");
    ChiudiMovimenti();
    EXPECT_TRUE(ms::shown().empty());
}

TEST(DbArchivi, FailedOpenOffersRetryAndCancel)
{
    test::TestEnv env;
    ASSERT_TRUE(env.start());
    ms::clear();
    percorsi().gsTabMovimenti = "Movimenti; DROP TABLE Clienti";   // never becomes SQL
    // Answers are taken in order: Retry makes RiprovaApertura call ApriMovimenti a second time,
    // which fails again, and Cancel then ends the loop with false. Hence exactly two messages.
    ms::pushAnswer(vbRetry);
    ms::pushAnswer(vbCancel);
    EXPECT_FALSE(RiprovaApertura(ApriMovimenti));
    EXPECT_FALSE(statoCore().gfMovimentiAperto);
    ASSERT_EQ(ms::shown().size(), 2u);
    EXPECT_TRUE(ms::shown()[0].text.startsWith("ERRORE IN APERTURA ARCHIVIO 'MOVIMENTI'\n1: "));
    EXPECT_EQ(ms::shown()[0].title, "ERRORE APERTURA TABELLA");
    EXPECT_EQ(ms::shown()[0].buttons, vbRetryCancel + vbExclamation);
    // Clienti still being there shows that the second statement hidden in the table name was not
    // run.
    EXPECT_TRUE(gdbDati().hasTable("Clienti"));
    for (const char* ok : {"Movimenti", "Movimenti_CV"})
        EXPECT_TRUE(TabellaMovimentiValida(ok));
    for (const char* ok : {"MovCliente", "MovPersCli", "MovCkPersCli", "MovPensione"})
        EXPECT_TRUE(TabellaMovLavoroValida(ok));
    // Names must match exactly: another table, a different case, trailing text and an empty name
    // are refused by both checks.
    for (const char* no : {"Clienti", "movimenti", "MovCliente x", ""}) {
        EXPECT_FALSE(TabellaMovimentiValida(no));
        EXPECT_FALSE(TabellaMovLavoroValida(no));
    }

    // Without this the two messages above would still be listed and the final check for silence
    // would fail.
    ms::clear();
    ASSERT_TRUE(gdbDati().exec("DROP TABLE Layout"));   // a file without the table
    EXPECT_FALSE(RiprovaApertura(ApriLayout));   // no table: silent
    EXPECT_FALSE(statoCore().gfLayoutAperto);
    EXPECT_TRUE(ms::shown().empty());
}

TEST(DbArchivi, CodeTableModes)
{
    test::TestEnv env;
    ASSERT_TRUE(env.start());
    ms::clear();
    statoCore().gsNomeTabella = "TabTipiMand";
    ApriTabella(1);
    ASSERT_EQ(statoCore().gyTabellaAperta, 1);
    ASSERT_TRUE(grsTabella().setIndex("primaria"));
    // The row found here must still be current after the next ApriTabella(1), since the
    // description is read without another seek.
    ASSERT_TRUE(grsTabella().seek("=", QVariant("Z")));
    statoCore().gsNomeTabella = "TabBuoCat";
    ApriTabella(1);          // same mode: the open recordset stays in use
    EXPECT_EQ(grsTabella().table(), "TabTipiMand");
    EXPECT_EQ(grsTabella().text("Descrizione"), "POLIZZE VITA");

    // Going from mode 1 to mode 2 needs no ChiudiTabella between. The rows come from the given
    // SQL, with "1" bound to its placeholder, and are read through grsTabellaSql(), not
    // grsTabella().
    ApriTabella(2, "SELECT Codice FROM TabBuoCat WHERE Totalizzatore = ? ORDER BY Codice", {"1"});
    ASSERT_EQ(statoCore().gyTabellaAperta, 2);
    EXPECT_EQ(grsTabellaSql().recordCount(), 3);
    ChiudiTabella();
    EXPECT_EQ(statoCore().gyTabellaAperta, 0);
    EXPECT_TRUE(ms::shown().empty());
}
