// Opening the database files of a run: messages, Retry/Cancel, the pension
// file, one connection for joins and transactions.
#include <QFile>
#include <gtest/gtest.h>

#include "core/Globals.h"
#include "core/db/Archivi.h"
#include "core/db/Connessioni.h"
#include "platform/db/Transaction.h"
#include "platform/ui/MsgBox.h"
#include "support/TestEnv.h"

using namespace vestra;
namespace ms = vestra::msgbox_script;

TEST(DbConnessioni, StartOpensEveryFileAndTheUnitValueTable)
{
    test::TestEnv env;
    ASSERT_TRUE(env.start());
    Database& d = Database::current();
    EXPECT_TRUE(G().gfDbDatiAperto);
    EXPECT_TRUE(G().gfIndiciAperto);
    EXPECT_EQ(grsIndici().index(), "primaria");
    EXPECT_EQ(d.pathOf(Database::kMain), G().gsPathDbDati);
    EXPECT_EQ(d.pathOf(Database::kWork), G().gsPathDbLavoro);
    EXPECT_EQ(d.pathOf(Database::kVisits), G().gsPathDbVisite);
    EXPECT_EQ(d.pathOf(Database::kUnitValues), G().gsCartellaBase + G().gsNomeDbIndici);
    EXPECT_FALSE(d.isAttached(Database::kPensions));   // network "TLM"
    EXPECT_TRUE(ms::shown().empty());
}

TEST(DbConnessioni, MissingMainFileOffersRetryAndCancelClosesEverything)
{
    test::TestEnv env;
    ASSERT_TRUE(env.start());
    ChiudiDataBase();
    ASSERT_TRUE(QFile::remove(G().gsPathDbDati));
    ms::clear();
    ms::pushAnswer(vbRetry);
    ms::pushAnswer(vbCancel);
    ApriDataBase(nullptr);
    ASSERT_EQ(ms::shown().size(), 2u);
    const ShownMessage& m = ms::shown()[0];
    EXPECT_EQ(m.text, "DATABASE " + G().gsPathDbDati + " INESISTENTE");
    EXPECT_EQ(m.buttons, vbRetryCancel + vbCritical);
    EXPECT_TRUE(m.title.endsWith(" -ERRORE"));
    EXPECT_FALSE(G().gfDbDatiAperto);
    EXPECT_FALSE(Database::current().isOpen());
    EXPECT_FALSE(QFile::exists(G().gsPathDbDati));   // never created at a start
}

TEST(DbConnessioni, JetFileIsRefusedWithItsRealReasonAndLeftUntouched)
{
    test::TestEnv env;
    ASSERT_TRUE(env.start());
    ChiudiDataBase();
    QByteArray jet("\0\1\0\0Standard Jet DB\0", 20);
    jet += QByteArray(4096, '\0');
    {
        QFile f(G().gsPathDbDati);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(jet);
    }
    ms::clear();
    ms::pushAnswer(vbCancel);
    ApriDataBase(nullptr);
    ASSERT_EQ(ms::shown().size(), 1u);
    // The file exists: only the real reason, never "INESISTENTE".
    const QString text = ms::shown()[0].text;
    EXPECT_TRUE(text.startsWith("Il file ")) << text.toStdString();
    EXPECT_TRUE(text.contains("non è un archivio"));
    EXPECT_FALSE(text.contains("INESISTENTE"));
    EXPECT_FALSE(G().gfDbDatiAperto);
    QFile f(G().gsPathDbDati);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), jet);
}

TEST(DbConnessioni, PensionFileOnlyForItsNetworks)
{
    struct Case {
        const char* rete;
        bool attached;
    };
    for (const Case& c : {Case{"QMV", true}, Case{"DWK", true}, Case{"TLM", false}, Case{"qmv", false}}) {
        SCOPED_TRACE(c.rete);
        test::TestEnv env;
        ASSERT_TRUE(env.start());
        ChiudiDataBase();
        G().gsCodiceRete = c.rete;
        G().gsPathDbPrevidenza = env.baseDir() + "DatiPR.mdb";
        ASSERT_TRUE(CreaDatabaseMancanti());
        ApriDataBase(nullptr);
        EXPECT_TRUE(G().gfDbDatiAperto);
        EXPECT_EQ(Database::current().isAttached(Database::kPensions), c.attached);
    }
}

TEST(DbConnessioni, MissingPensionFileCancelClosesEveryFile)
{
    test::TestEnv env;
    ASSERT_TRUE(env.start());
    ChiudiDataBase();
    G().gsCodiceRete = "DWK";
    G().gsPathDbPrevidenza = env.baseDir() + "NonCe.mdb";
    ms::clear();
    ms::pushAnswer(vbCancel);
    ApriDataBase(nullptr);
    ASSERT_EQ(ms::shown().size(), 1u);
    EXPECT_EQ(ms::shown()[0].text, "DATABASE " + G().gsPathDbPrevidenza + " INESISTENTE");
    EXPECT_FALSE(G().gfDbDatiAperto);
    EXPECT_FALSE(Database::current().isOpen());
    EXPECT_FALSE(G().gfIndiciAperto);
}

TEST(DbConnessioni, OneStatementJoinsFilesAndOneTransactionCoversThem)
{
    test::TestEnv env;
    ASSERT_TRUE(env.start());
    Database& d = gdbLavoro();
    ASSERT_TRUE(d.exec("INSERT INTO Mandati (ManMandato, ManProdotto) VALUES ('M1', 'P1')"));
    ASSERT_TRUE(d.exec("INSERT INTO Indici (IndProdotto, IndData, IndValore) VALUES ('P1', 45000, 2.5)"));
    ASSERT_TRUE(d.exec("INSERT INTO MovCliente (MovCodice, MovMandato, MovData, MovQuote) VALUES (9000001, 'M1', 45000, 4)"));
    const QVariant v = d.scalar("SELECT SUM(m.MovQuote * i.IndValore) FROM MovCliente m "
                                "JOIN Mandati a ON a.ManMandato = m.MovMandato "
                                "JOIN Indici i ON i.IndProdotto = a.ManProdotto AND i.IndData = m.MovData");
    EXPECT_DOUBLE_EQ(v.toDouble(), 10.0);

    {
        Transaction t(gwsOperativo());
        ASSERT_TRUE(d.exec("UPDATE Mandati SET ManProdotto = 'P2'"));
        ASSERT_TRUE(d.exec("DELETE FROM MovCliente"));
        ASSERT_FALSE(d.exec("INSERT INTO Nessuna VALUES (1)"));   // the failing step
    }
    EXPECT_EQ(d.scalar("SELECT ManProdotto FROM Mandati").toString(), "P1");
    EXPECT_EQ(d.scalar("SELECT COUNT(*) FROM MovCliente").toInt(), 1);
}
