// Shared recordsets: open flags, indexes, messages with Retry and Cancel.
#include <gtest/gtest.h>

#include "core/Globals.h"
#include "core/db/Archivi.h"
#include "core/db/Connessioni.h"
#include "platform/ui/MsgBox.h"
#include "support/TestEnv.h"

using namespace vestra;
namespace ms = vestra::msgbox_script;

TEST(DbArchivi, OpenFlagsAndIndexes)
{
    test::TestEnv env;
    ASSERT_TRUE(env.start());
    ms::clear();
    ApriCointestatari();
    ASSERT_TRUE(G().gfCointestatariAperto);
    EXPECT_EQ(grsCointestatari().index(), "");
    ASSERT_TRUE(grsCointestatari().setIndex("CliMan"));
    ApriCointestatari();   // already open: kept as it is
    EXPECT_EQ(grsCointestatari().index(), "CliMan");
    ChiudiCointestatari();
    EXPECT_FALSE(G().gfCointestatariAperto);
    ChiudiCointestatari();   // closing a closed one only clears the flag
    EXPECT_FALSE(G().gfCointestatariAperto);

    ApriMandati();
    ASSERT_TRUE(grsMandati().setIndex("primaria"));
    ApriMandati();           // opened again: index back to the listed one
    EXPECT_EQ(grsMandati().index(), "primaria");
    ChiudiMandati();

    ApriMovimenti();
    EXPECT_TRUE(G().gfMovimentiAperto);
    EXPECT_EQ(grsMovimenti().table(), "Movimenti");
    ChiudiMovimenti();
    EXPECT_TRUE(ms::shown().empty());
}

TEST(DbArchivi, FailedOpenOffersRetryAndCancel)
{
    test::TestEnv env;
    ASSERT_TRUE(env.start());
    ms::clear();
    G().gsTabMovimenti = "Movimenti; DROP TABLE Clienti";   // never becomes SQL
    ms::pushAnswer(vbRetry);
    ms::pushAnswer(vbCancel);
    ApriMovimenti();
    EXPECT_FALSE(G().gfMovimentiAperto);
    ASSERT_EQ(ms::shown().size(), 2u);
    EXPECT_TRUE(ms::shown()[0].text.startsWith("ERRORE IN APERTURA ARCHIVIO 'MOVIMENTI'\n1: "));
    EXPECT_EQ(ms::shown()[0].title, "ERRORE APERTURA TABELLA");
    EXPECT_EQ(ms::shown()[0].buttons, vbRetryCancel + vbExclamation);
    EXPECT_TRUE(gdbDati().hasTable("Clienti"));
    for (const char* ok : {"Movimenti", "Movimenti_CV"})
        EXPECT_TRUE(TabellaMovimentiValida(ok));
    for (const char* ok : {"MovCliente", "MovPersCli", "MovCkPersCli", "MovPensione"})
        EXPECT_TRUE(TabellaMovLavoroValida(ok));
    for (const char* no : {"Clienti", "movimenti", "MovCliente x", ""}) {
        EXPECT_FALSE(TabellaMovimentiValida(no));
        EXPECT_FALSE(TabellaMovLavoroValida(no));
    }

    ms::clear();
    ApriLayout();            // no table yet: silent
    EXPECT_FALSE(G().gfLayoutAperto);
    EXPECT_TRUE(ms::shown().empty());
}

TEST(DbArchivi, CodeTableModes)
{
    test::TestEnv env;
    ASSERT_TRUE(env.start());
    ms::clear();
    G().gsNomeTabella = "TabTipiMand";
    ApriTabella(1);
    ASSERT_EQ(G().gyTabellaAperta, 1);
    ASSERT_TRUE(grsTabella().setIndex("primaria"));
    ASSERT_TRUE(grsTabella().seek("=", QVariant("Z")));
    G().gsNomeTabella = "TabBuoCat";
    ApriTabella(1);          // same mode: the open recordset stays in use
    EXPECT_EQ(grsTabella().table(), "TabTipiMand");
    EXPECT_EQ(grsTabella().text("Descrizione"), "POLIZZE VITA");

    G().gsSQL = "SELECT Codice FROM TabBuoCat WHERE Totalizzatore = ? ORDER BY Codice";
    ApriTabella(2, {"1"});
    ASSERT_EQ(G().gyTabellaAperta, 2);
    EXPECT_EQ(grsTabellaSql().recordCount(), 3);
    ChiudiTabella();
    EXPECT_EQ(G().gyTabellaAperta, 0);
    EXPECT_TRUE(ms::shown().empty());
}
