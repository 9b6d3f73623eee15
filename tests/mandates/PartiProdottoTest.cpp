// What the product editor does below the window: its pick
// lists, the product-table repair it shares with the product search, the
// export placement of a duplicate and the split over categories.
#include <gtest/gtest.h>

#include <QSqlQuery>

#include "mandates/products/EsportazioneProdotto.h"
#include "mandates/products/ListeProdotto.h"
#include "mandates/products/RipartizioneProdotto.h"
#include "platform/db/Transaction.h"
#include "services/ProdottiRicerca.h"
#include "support/DbPrincipale.h"

using namespace vestra;

namespace {

// Calls the product editor's data functions directly on a book opened by the fixture, with no
// window involved. The tests set up the tables they need through run, call the functions and then
// look at the returned lists or at the rows in the database, read with val and righeSplit. Loading
// and writing are separate steps: export rows and splits are first read into memory, then written
// inside a Transaction that the caller opens and commits. Some tests drop tables or an index, so
// they rely on a book of their own.
struct PartiProdotto : test::DbPrincipale {
    // ASSERT_TRUE returns from this helper only: after a failed statement the test is marked as
    // failed but goes on with its next line.
    static void run(const QString& sql, const QVariantList& b = {})
    {
        ASSERT_TRUE(db().exec(sql, b)) << sql.toStdString() << ": " << db().lastError().toStdString();
    }
    static QVariant val(const QString& sql, const QVariantList& b = {}) { return db().scalar(sql, b); }
    // Ordered by category, so a comparison does not depend on the order of insertion;
    // QString::number writes 60 as "60", without decimals.
    static QStringList righeSplit(const QString& prodotto)
    {
        QStringList r;
        QSqlQuery q = db().query(QStringLiteral("SELECT MpCategoria, MpPercentuale FROM TabMultiPartner"
                                                " WHERE MpProdotto = ? ORDER BY MpCategoria"),
                                 {prodotto});
        while (q.next())
            r << q.value(0).toString() + QLatin1Char('=') + QString::number(q.value(1).toDouble());
        return r;
    }
};

} // namespace

TEST_F(PartiProdotto, PickListsStartBlankAndReportAnUnreadableTable)
{
    run("DELETE FROM TabCategorie");
    run("DELETE FROM TabGruppi");
    // An empty table still gives the blank entry, and letta() stays true: having no rows is not
    // the same as being unreadable.
    EXPECT_EQ(CaricaCategorie().voci, QStringList{" "});
    EXPECT_TRUE(CaricaCategorie().letta());

    run("INSERT INTO TabCategorie (Codice, BuoniCattivi) VALUES ('OBBL', '2'), ('AZIONI', '5'), ('MISTO', '9')");
    run("INSERT INTO TabGruppi (GrpCodice, GrpDescrizione) VALUES ('X', 'AZIONARI'), ('B', 'BILANCIATI')");
    // The pick list holds every code in alphabetical order, whatever its class;
    // CategorieRipartibili below leaves out MISTO, the one of class 9.
    EXPECT_EQ(CaricaCategorie().voci, (QStringList{" ", "AZIONI", "MISTO", "OBBL"}));
    // Sorted by code: by description, "X - AZIONARI" would come before "B - BILANCIATI".
    EXPECT_EQ(CaricaGruppi(0).voci, (QStringList{" ", "B - BILANCIATI", "X - AZIONARI"}));
    EXPECT_EQ(CategorieRipartibili(), (QStringList{"AZIONI", "OBBL"}));

    // The search is exact: capitals and blanks count.
    const QStringList voci = CaricaCategorie().voci;
    // Positions count the blank entry at 0, so the first real category is at 1; -1 means not
    // found.
    EXPECT_EQ(CercaCategoria(voci, QStringLiteral("AZIONI")), 1);
    EXPECT_EQ(CercaCategoria(voci, QStringLiteral("azioni")), -1);
    EXPECT_EQ(CercaCategoria(voci, QStringLiteral("AZIONI ")), -1);

    // With its table gone the second group list keeps the blank entry, so a combo can still be
    // filled, and carries a title and an error text for the message.
    run("DROP TABLE TabGruppi2");
    const VociLista g2 = CaricaGruppi(1);
    EXPECT_EQ(g2.voci, QStringList{" "});
    EXPECT_EQ(g2.titolo, QStringLiteral("ERRORE IN APERTURA TABELLA GRUPPI2"));
    EXPECT_FALSE(g2.errore.isEmpty());
    run("DROP TABLE TabCategorie");
    EXPECT_EQ(CaricaCategorie().titolo, QStringLiteral("ERRORE IN APERTURA TABELLA CATEGORIE"));
}

TEST_F(PartiProdotto, RepairIsTheSharedOneAndRunsOnce)
{
    run("DELETE FROM TabProdotti");
    // P1 has a letter to be replaced and a Null group, P2 a Null letter and a group to keep, P3
    // two values that must stay as they are.
    run("INSERT INTO TabProdotti (Codice, Finanziaria, Gruppo2) VALUES ('P1', 'C', NULL), ('P2', NULL, 'X'),"
        " ('P3', 'A', '1')");
    QString errore;
    ASSERT_TRUE(CorreggiDefaultProdotti(&errore)) << errore.toStdString();
    // In SQLite a Null operand makes the whole || result Null and group_concat skips it, so a
    // product left with a Null would vanish from this text and fail the comparison.
    EXPECT_EQ(val("SELECT group_concat(Codice || Finanziaria || Gruppo2, ',') FROM TabProdotti").toString(),
              QStringLiteral("P1R0,P2RX,P3A1"));
    // A repeated call must succeed as well and leave the same values.
    ASSERT_TRUE(CorreggiDefaultProdotti(&errore));
    EXPECT_EQ(val("SELECT group_concat(Codice || Finanziaria || Gruppo2, ',') FROM TabProdotti").toString(),
              QStringLiteral("P1R0,P2RX,P3A1"));
}

TEST_F(PartiProdotto, ExportRowOfADuplicate)
{
    struct Caso {
        const char* nome;
        const char* preparazione;   // run after emptying the table ("" none)
        const char* codice;
        int rigaAttesa;             // 0: no row added
    };
    // The new row is the highest one plus 1, but not below 201: 230 gives 231, 255 gives 256, an
    // empty table gives 201. A code that already has a row above 0 gets no other; a row 0 does not
    // count as a placement.
    const Caso casi[] = {
        {"schema rows", nullptr, "Q001", 201},
        {"empty table", "", "Q001", 201},
        {"highest 230", "INSERT INTO TabProdExpo (Codice, Riga, Colonna) VALUES ('AA', 5, 26), ('BB', 230, 26)", "Q001",
         231},
        {"code with a row", "INSERT INTO TabProdExpo (Codice, Riga, Colonna) VALUES ('Q001', 7, 26)", "Q001", 0},
        {"row 0 ignored", "INSERT INTO TabProdExpo (Codice, Riga, Colonna) VALUES ('Q001', 0, 26)", "Q001", 201},
        {"above a byte", "INSERT INTO TabProdExpo (Codice, Riga, Colonna) VALUES ('ZZ', 255, 26)", "Q001", 256},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // A null pointer keeps the rows the book was created with; "" passes this test but not the
        // inner one, so the table is only emptied.
        if (c.preparazione) {
            run("DELETE FROM TabProdExpo");
            if (*c.preparazione)
                run(QString::fromLatin1(c.preparazione));
        }
        // Counted after the preparation, so that the difference below is only what the call adds.
        const int prima = val("SELECT COUNT(*) FROM TabProdExpo").toInt();
        RigheEsportazione r = CaricaProdExpo();
        ASSERT_TRUE(r.aperta);
        QString errore;
        {
            Transaction t;
            // The code goes in with a blank on each side and is looked for without them below, so
            // it has to be trimmed before it is stored.
            ASSERT_TRUE(AggiungiProdExpo(r, QStringLiteral(" ") + c.codice + QStringLiteral(" "), &errore))
                << errore.toStdString();
            ASSERT_TRUE(t.commit());
        }
        if (c.rigaAttesa == 0) {
            EXPECT_EQ(val("SELECT COUNT(*) FROM TabProdExpo").toInt(), prima);
        } else {
            EXPECT_EQ(val("SELECT COUNT(*) FROM TabProdExpo").toInt(), prima + 1);
            EXPECT_EQ(val("SELECT Codice || '/' || Colonna FROM TabProdExpo WHERE Riga = ?", {c.rigaAttesa}).toString(),
                      QStringLiteral("%1/0").arg(QLatin1String(c.codice)));
        }
    }
    EXPECT_TRUE(CodiceEsportabile(QStringLiteral("Q002")));
    EXPECT_FALSE(CodiceEsportabile(QStringLiteral("Q00001")));

    run("DROP TABLE TabProdExpo");
    // With no table to read, the load reports aperta as false and the call that adds a row
    // succeeds without doing anything, so a duplicate is not stopped by it.
    RigheEsportazione chiusa = CaricaProdExpo();
    EXPECT_FALSE(chiusa.aperta);
    EXPECT_TRUE(AggiungiProdExpo(chiusa, QStringLiteral("Q001")));
}

TEST_F(PartiProdotto, AddedSplitRowTakesWhatIsMissingTo100)
{
    const QStringList categorie{" ", "AZIONI", "MISTO", "OBBL"};
    QVector<RigaRipartizione> righe;
    // No rows give an empty text, not "0,00".
    EXPECT_EQ(TotaleRipartizione(righe), QString());
    auto prima = RigaAggiunta(categorie, QStringLiteral("AZIONI"), righe);
    ASSERT_TRUE(prima);
    EXPECT_DOUBLE_EQ(prima->percentuale, 100);

    righe = {{"AZIONI", 60}, {"OBBL", 30}};
    // 60 + 30 leaves 10 for the new row. The check is made against the list passed in, which
    // contains MISTO even though CategorieRipartibili leaves it out.
    auto terza = RigaAggiunta(categorie, QStringLiteral("MISTO"), righe);   // a class-9 code typed by hand
    ASSERT_TRUE(terza);
    EXPECT_DOUBLE_EQ(terza->percentuale, 10);
    // The blank entry is refused although it is in the list, and "azioni" because capitals count
    // here too.
    for (const char* rifiutata : {"", " ", "azioni", "NESSUNA"})
        EXPECT_FALSE(RigaAggiunta(categorie, QString::fromLatin1(rifiutata), righe)) << rifiutata;

    righe.append(*terza);
    // 60 + 30 + 10, written with a decimal comma and two decimals.
    EXPECT_EQ(TotaleRipartizione(righe), QStringLiteral("100,00"));
    EXPECT_EQ(TotaleRipartizione({{"AZIONI", 60}, {"OBBL", 39.5}}), QStringLiteral("99,50"));
}

TEST_F(PartiProdotto, SplitWrittenInTheCallersTransactionAndCopiedWithoutDoubling)
{
    run("DELETE FROM TabMultiPartner");
    {
        // The block ends without a commit, so destroying t takes both rows back; the count of 0
        // shows that ScriviRipartizione commits nothing by itself.
        Transaction t;
        ASSERT_TRUE(ScriviRipartizione(QStringLiteral("F001"), {{"AZIONI", 60}, {"OBBL", 40}}));
        // Abandoned: nothing stays.
    }
    EXPECT_EQ(val("SELECT COUNT(*) FROM TabMultiPartner").toInt(), 0);
    {
        Transaction t;
        ASSERT_TRUE(ScriviRipartizione(QStringLiteral("F001"), {{"AZIONI", 60}, {"OBBL", 40}}));
        ASSERT_TRUE(t.commit());
    }
    // A bound code: an apostrophe is an ordinary character.
    run("INSERT INTO TabMultiPartner (MpProdotto, MpCategoria, MpPercentuale) VALUES ('Q''2', 'OBBL', 5)");
    {
        Transaction t;
        // The target already has OBBL at 5: the copy replaces its split, giving 40 and not 45 or a
        // second OBBL row.
        ASSERT_TRUE(CopiaRipartizione(LeggiRipartizione(QStringLiteral("F001")), QStringLiteral("Q'2")));
        ASSERT_TRUE(t.commit());
    }
    EXPECT_EQ(righeSplit(QStringLiteral("Q'2")), (QStringList{"AZIONI=60", "OBBL=40"}));
    EXPECT_EQ(righeSplit(QStringLiteral("F001")), (QStringList{"AZIONI=60", "OBBL=40"}));
    EXPECT_EQ(LeggiRipartizione(QStringLiteral(" F001 ")),
              (QVector<RigaRipartizione>{{"AZIONI", 60}, {"OBBL", 40}}));
    // The table's own key refuses a second row of a category.
    EXPECT_FALSE(db().exec(QStringLiteral(
        "INSERT INTO TabMultiPartner (MpProdotto, MpCategoria, MpPercentuale) VALUES ('F001', 'AZIONI', 1)")));
}

TEST_F(PartiProdotto, OlderFileWithRepeatedSplitRowsOpensWithThemMerged)
{
    // The unique index has to go first, or the second AZIONI row of F001 would be refused.
    run("DROP INDEX TabMultiPartner_primaria");
    run("DELETE FROM TabMultiPartner");
    run("INSERT INTO TabMultiPartner (MpProdotto, MpCategoria, MpPercentuale) VALUES ('F001', 'AZIONI', 30),"
        " ('F001', 'OBBL', 40), ('F001', 'AZIONI', 30), ('F002', 'AZIONI', 100)");
    // Version 0 makes the file pass for an older one when it is opened again.
    run("PRAGMA user_version = 0");
    const QString file = dir.filePath("DatiDV.mdb");
    db().close();
    ASSERT_TRUE(db().open(file, Database::kSchemaMain)) << db().lastError().toStdString();
    // The two AZIONI rows of 30 become one of 60; OBBL, present once, keeps its 40.
    EXPECT_EQ(righeSplit(QStringLiteral("F001")), (QStringList{"AZIONI=60", "OBBL=40"}));
    EXPECT_EQ(righeSplit(QStringLiteral("F002")), QStringList{"AZIONI=100"});
    // The index is back, which is possible only once the repeated rows are merged: SQLite cannot
    // build a unique index over duplicates.
    EXPECT_EQ(val("SELECT COUNT(*) FROM sqlite_master WHERE name = 'TabMultiPartner_primaria'").toInt(), 1);
}
