// The balances-export settings: the keys the situation's export reads, the
// product and category rows with their refused duplicates, the file choice.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "core/Percorsi.h"
#include "platform/ini/Ini.h"
#include "platform/ui/MsgBox.h"
#include "support/DbPrincipale.h"
#include "tables/ProdottiExport.h"
#include "tables/ui/ProdExpo.h"

using namespace vestra;

namespace {

struct Expo : test::DbPrincipale {
    QString iniPrima;
    void SetUp() override
    {
        test::DbPrincipale::SetUp();
        msgbox_script::enable();
        msgbox_script::clear();
        iniPrima = percorsi().gsFileIni;
        percorsi().gsFileIni = dir.filePath("locale.ini");
        ASSERT_TRUE(db().exec("DELETE FROM TabProdExpo"));
        ASSERT_TRUE(db().exec("INSERT INTO TabProdotti (Codice, Descrizione) VALUES ('0001', 'UNO'), ('0002', 'DUE')"));
        ASSERT_TRUE(db().exec("INSERT INTO TabProdExpo (Codice, Riga, Colonna) VALUES ('0001', 12, 26)"));
    }
    void TearDown() override
    {
        percorsi().gsFileIni = iniPrima;
        msgbox_script::clear();
        msgbox_script::enable(false);
        test::DbPrincipale::TearDown();
    }
    static QString ini(const char* sezione, const char* chiave)
    {
        return LeggiIni(percorsi().gsFileIni, QString::fromLatin1(sezione), QString::fromLatin1(chiave));
    }
};

} // namespace

TEST_F(Expo, SettingsDefaultAndAreStoredInTheExportsForm)
{
    ScriviIni(percorsi().gsFileIni, "ESPSALDI", "NOMEXCLI", "S");
    ProdExpo w;
    EXPECT_EQ(w.Txt(1)->text(), "00");
    EXPECT_EQ(w.Txt(2)->text(), "26");
    EXPECT_EQ(w.Txt(3)->text(), "00");
    EXPECT_EQ(w.Txt(4)->text(), "00");
    EXPECT_FALSE(w.chkFoglio()->isChecked());
    w.Txt(3)->setText("");
    w.Txt(5)->setText("SALDI ");
    w.Command1(0)->click();
    EXPECT_EQ(ini("PARAMETRI", "EspSaldiC"), "00260000");
    EXPECT_EQ(ini("PARAMETRI", "EspSaldiF"), "SALDI");
    EXPECT_EQ(ini("ESPSALDI", "NOMEXCLI"), "0");

    // Letters do not reach the column boxes.
    w.show();
    w.Txt(1)->setFocus();
    w.Txt(1)->clear();
    QTest::keyClicks(w.Txt(1), "A7");
    EXPECT_EQ(w.Txt(1)->text(), "7");
}

TEST_F(Expo, ProductRowsAreWrittenAndADuplicateRowIsRefused)
{
    ProdExpo w;
    QTableWidget* g = w.TDBGrid2();
    ASSERT_EQ(g->rowCount(), 2);   // the stored row and the row for a new one
    EXPECT_EQ(g->item(0, 1)->text(), "UNO");
    // A second product on row 12: refused, the table unchanged.
    g->item(1, 0)->setText("0002");
    msgbox_script::clear();
    g->item(1, 2)->setText("12");
    EXPECT_EQ(msgbox_script::shownTexts(), QStringList{kRigaGiaAssegnata});
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM TabProdExpo").toInt(), 1);
    // On row 13 it is written.
    g->item(1, 0)->setText("0002");
    g->item(1, 2)->setText("13");
    EXPECT_EQ(db().scalar("SELECT Codice FROM TabProdExpo WHERE Riga = 13").toString(), "0002");
    // A row moved to a free number keeps its product.
    g->item(0, 2)->setText("14");
    EXPECT_EQ(db().scalar("SELECT Codice FROM TabProdExpo WHERE Riga = 14").toString(), "0001");
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM TabProdExpo").toInt(), 2);
    w.ordinaProdotti(2, false);
    EXPECT_EQ(g->item(0, 2)->text(), "14");
    w.eliminaRigaProdotto(0);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM TabProdExpo").toInt(), 1);
}

TEST_F(Expo, ACancelledFileChoiceKeepsThePath)
{
    ProdExpo w;
    w.Txt(7)->setText("C:\\FOGLI\\RM.XLSX");
    w.fileScelto(7, QString());
    EXPECT_EQ(w.Txt(7)->text(), "C:\\FOGLI\\RM.XLSX");
}
