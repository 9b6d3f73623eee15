// Code look-ups in the code tables and the product pickers.
#include <gtest/gtest.h>

#include "core/StatoCore.h"
#include "core/ui/StatoFinestre.h"
#include "core/Lookup.h"
#include "core/ui/RicercaProdotti.h"
#include "core/ui/kit/Kit.h"
#include "core/db/Archivi.h"
#include "platform/db/Database.h"
#include "platform/ui/MsgBox.h"
#include "support/DbPrincipale.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

using namespace vestra;

namespace {

struct LookupFixture : test::DbPrincipale {
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(DbPrincipale::SetUp());
        const char* righe[][3] = {
            {"VI", "VERSAMENTO INIZIALE", "+"},
            {"NU", nullptr, "-"},
            {"LT", "ABCDEFGHIJKLMNOPQZ", "-"},   // 18 characters
        };
        for (const auto& r : righe)
            ASSERT_TRUE(db().exec("INSERT INTO TabCausali (Codice, Descrizione, Segno) VALUES (?, ?, ?)",
                                  {r[0], r[1] ? QVariant(QString::fromLatin1(r[1])) : QVariant(), r[2]}));
        ASSERT_TRUE(db().exec("INSERT INTO Cedole (CeMandato) VALUES ('M1'), ('M1'), ('M2')"));
        statoCore().gsNomeTabella = "TabCausali";
    }
    void TearDown() override
    {
        ChiudiTabella();
        DbPrincipale::TearDown();
        ImpostaFinestraRicProd(nullptr);
        ImpostaFinestraGesProd(nullptr);
    }
};

} // namespace

TEST_F(LookupFixture, ByCodeAndByDescription)
{
    struct Case {
        const char* testo;
        int modo;
        const char* codice;
        const char* descrizione;
        int aperta;
    };
    const Case casi[] = {
        {"VI", 1, "VI", "VERSAMENTO INIZIALE", 1},
        {"vi", 1, "VI", "VERSAMENTO INIZIALE", 1},              // keys compare without case
        {"NU", 1, "NU", " ", 1},                                 // null description: one blank
        {"XX", 1, "", "", 9},
        {"VERSAMENTO INIZIALE", 2, "VI", "VERSAMENTO INIZIALE", 1},
        {"versamento iniziale", 2, "", "", 9},                   // the description compares with case
        {"VERSAMENTO", 2, "", "", 9},                            // a prefix is not enough
        {"ABCDEFGHIJKLMNOPQAAA", 2, "LT", "ABCDEFGHIJKLMNOPQZ", 1},  // 17 characters decide
        {"ZZZ", 2, "", "", 9},
    };
    for (const auto& c : casi) {
        const std::optional<CodiceTrovato> t = CercaCodiceTabella(QString::fromLatin1(c.testo), c.modo);
        EXPECT_EQ(t.has_value(), *c.codice != 0) << c.testo;
        EXPECT_EQ(t ? t->codice : QString(), QString::fromLatin1(c.codice)) << c.testo;
        EXPECT_EQ(t ? t->descrizione : QString(), QString::fromLatin1(c.descrizione)) << c.testo;
        EXPECT_EQ(statoCore().gyTabellaAperta, c.aperta) << c.testo;
    }
    // The table stays on the row found, for the caller's further fields.
    CercaCodiceTabella("NU", 1);
    EXPECT_EQ(grsTabella().text("Segno"), "-");
}

TEST_F(LookupFixture, DescriptionOfAChosenCode)
{
    struct Case { const char* scelto; int vuoto; bool mancante; const char* descrizione; };
    const Case casi[] = {
        {"  ", 0, false, ""}, {"", 1, true, ""}, {"VI", 0, false, "VERSAMENTO INIZIALE"}, {"QQ", 1, true, ""},
    };
    for (const auto& c : casi) {
        statoCore().gsCodiceScelto = QString::fromLatin1(c.scelto);
        const DescrizioneCodice d = CaricaDescrizioneCodice(c.vuoto);
        EXPECT_EQ(d.mancante, c.mancante) << c.scelto;
        EXPECT_EQ(d.descrizione, QString::fromLatin1(c.descrizione)) << c.scelto;
        EXPECT_EQ(statoCore().gyTabellaAperta, 0) << c.scelto;
    }
}

TEST_F(LookupFixture, PickersAndCoupons)
{
    QWidget opener;
    statoCore().gsCodiceScelto = "X";
    statoCore().gsDescrizioneScelta = "Y";
    RicercaProdotto(&opener, "Chiuso = 0", 2, 1);   // no window registered: nothing chosen
    EXPECT_EQ(statoCore().gsCodiceScelto, "");
    EXPECT_EQ(statoCore().gsDescrizioneScelta, "");
    EXPECT_EQ(statoFinestre().gfrmRiferimento, &opener);

    QString visto;
    ImpostaFinestraRicProd([&visto](int modo, const QString& sql, int chiusi) {
        visto = QStringLiteral("%1|%2|%3").arg(modo).arg(sql).arg(chiusi);
        statoCore().gsCodiceScelto = "P001";
    });
    RicercaProdotto(&opener, "Chiuso = 0", 2, 1);
    EXPECT_EQ(visto, "2|Chiuso = 0|1");
    EXPECT_EQ(statoCore().gsCodiceScelto, "P001");

    EXPECT_EQ(ApriGestioneProdotti(&opener, "P001"), 0);
    ImpostaFinestraGesProd([&visto](const QString& modo, const QString& codice) {
        visto = modo + "|" + codice;
        return 1;
    });
    EXPECT_EQ(ApriGestioneProdotti(&opener, "P001"), 1);
    EXPECT_EQ(visto, "9|P001");
    EXPECT_EQ(statoCore().gsCodiceScelto, "");

    EXPECT_EQ(ContaCedoleMandato("M1"), 2);
    EXPECT_EQ(ContaCedoleMandato("M3"), 0);
    EXPECT_EQ(ContaCedoleMandato("M1' OR '1'='1"), 0);
}

TEST_F(LookupFixture, CodeBoxShowsTheDescriptionOnLeaving)
{
    QWidget w;
    auto* codice = new QLineEdit(&w);
    auto* altro = new QLineEdit(&w);
    auto* desc = new QLabel(&w);
    int trovati = 0, mancanti = 0;
    statoCore().gsNomeTabella = "TabProdotti";   // another table was in use
    ApriTabella(1);
    kit::campoCodice(codice, desc, "TabCausali", [&](bool ok) { ok ? ++trovati : ++mancanti; });
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));

    codice->setFocus();
    QTest::keyClicks(codice, "vi");
    EXPECT_EQ(codice->text(), "VI");
    altro->setFocus();
    EXPECT_EQ(desc->text(), "VERSAMENTO INIZIALE");
    codice->setText("ZZ");
    codice->setFocus();
    altro->setFocus();
    EXPECT_EQ(desc->text(), "");
    EXPECT_EQ(trovati, 1);
    EXPECT_EQ(mancanti, 1);
}
