// The balances-export settings: the keys the situation's export reads, the
// product and category rows with their refused duplicates, the file choice.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QTimer>

#include <functional>
#include <memory>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "core/Percorsi.h"
#include "platform/ini/Ini.h"
#include "platform/ui/MsgBox.h"
#include "support/Attese.h"
#include "support/DbPrincipale.h"
#include "tables/ProdottiExport.h"
#include "tables/ui/ProdExpo.h"

using namespace vestra;

namespace {

struct Expo : test::DbPrincipaleFinestre {
    void SetUp() override
    {
        test::DbPrincipaleFinestre::SetUp();
        ASSERT_TRUE(db().exec("DELETE FROM TabProdExpo"));
        ASSERT_TRUE(db().exec("INSERT INTO TabProdotti (Codice, Descrizione) VALUES ('0001', 'UNO'), ('0002', 'DUE')"));
        ASSERT_TRUE(db().exec("INSERT INTO TabProdExpo (Codice, Riga, Colonna) VALUES ('0001', 12, 26)"));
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
    // The box left as shown: its line stays as it was (not ticked either way).
    EXPECT_EQ(ini("ESPSALDI", "NOMEXCLI"), "S");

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

// A mouse button released on a heading orders its grid by that column:
// ascending for the left button, descending for any other; the rows stay.
TEST_F(Expo, HeadingsOrderBothGrids)
{
    ASSERT_TRUE(db().exec("INSERT INTO TabProdExpo (Codice, Riga, Colonna) VALUES ('0002', 13, 5)"));
    ASSERT_TRUE(db().exec("DELETE FROM TabCategExpo"));
    ASSERT_TRUE(db().exec("INSERT INTO TabCategExpo (Codice, Riga) VALUES ('OB', 401), ('AZ', 402)"));
    ProdExpo w;
    w.show();
    ASSERT_TRUE(prova::esposta(&w));
    const auto codici = [](QTableWidget* g) {
        QStringList l;
        for (int r = 0; r + 1 < g->rowCount(); ++r)   // the last row takes a new one
            l << g->item(r, 0)->text();
        return l.join(',');
    };
    EXPECT_EQ(codici(w.TDBGrid2()), "0001,0002");   // by code
    EXPECT_EQ(codici(w.TDBGrid1()), "OB,AZ");       // by row
    struct Caso {
        bool prodotti;
        int colonna;
        Qt::MouseButton tasto;
        const char* atteso;
    };
    const Caso casi[] = {
        {true, 1, Qt::LeftButton, "0002,0001"},     // DESCRIZIONE: DUE, UNO
        {true, 2, Qt::RightButton, "0002,0001"},    // RIG 13, 12
        {true, 3, Qt::LeftButton, "0002,0001"},     // COL 5, 26
        {true, 3, Qt::MiddleButton, "0001,0002"},   // COL 26, 5
        {true, 0, Qt::RightButton, "0002,0001"},
        {false, 0, Qt::LeftButton, "AZ,OB"},
        {false, 0, Qt::RightButton, "OB,AZ"},
        {false, 1, Qt::RightButton, "AZ,OB"},       // RIG 402, 401
        {false, 1, Qt::LeftButton, "OB,AZ"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(testing::Message() << (c.prodotti ? "products" : "categories") << " column " << c.colonna);
        QTableWidget* g = c.prodotti ? w.TDBGrid2() : w.TDBGrid1();
        QHeaderView* h = g->horizontalHeader();
        const QPoint p(h->sectionViewportPosition(c.colonna) + h->sectionSize(c.colonna) / 2, h->height() / 2);
        QTest::mouseRelease(h->viewport(), c.tasto, {}, p);
        EXPECT_EQ(codici(g), QString::fromLatin1(c.atteso));
        EXPECT_TRUE(g->hasFocus());
    }
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM TabProdExpo").toInt(), 2);
}

TEST_F(Expo, CategoryRowsAreWrittenAndADuplicateRowIsRefused)
{
    ASSERT_TRUE(db().exec("DELETE FROM TabCategExpo"));
    ASSERT_TRUE(db().exec("DELETE FROM TabCategorie"));
    ASSERT_TRUE(db().exec("INSERT INTO TabCategorie (Codice, BuoniCattivi) VALUES ('AZ', '1'), ('OB', '2'), ('LQ', '0')"));
    ASSERT_TRUE(db().exec("INSERT INTO TabCategExpo (Codice, Riga) VALUES ('OB', 401)"));
    ProdExpo w;
    w.show();
    ASSERT_TRUE(prova::esposta(&w));
    QTableWidget* g = w.TDBGrid1();
    ASSERT_EQ(g->rowCount(), 2);
    // The drop-down offers the categories with a class above "0".
    g->setCurrentCell(1, 0);
    g->editItem(g->item(1, 0));
    QCoreApplication::processEvents();
    auto* lista = g->findChild<QComboBox*>();
    ASSERT_NE(lista, nullptr);
    QStringList offerte;
    for (int i = 0; i < lista->count(); ++i)
        offerte << lista->itemText(i);
    EXPECT_EQ(offerte, (QStringList{"AZ", "OB"}));
    lista->setCurrentIndex(0);
    g->setFocus();   // leaving the cell stores it in the row
    QCoreApplication::processEvents();
    EXPECT_EQ(g->item(1, 0)->text(), "AZ");
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM TabCategExpo").toInt(), 1);   // no row number yet

    // Row 401 is taken: refused, the table unchanged.
    msgbox_script::clear();
    g->item(1, 1)->setText("401");
    EXPECT_EQ(msgbox_script::shownTexts(), QStringList{kRigaGiaAssegnata});
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM TabCategExpo").toInt(), 1);
    EXPECT_EQ(db().scalar("SELECT Codice FROM TabCategExpo WHERE Riga = 401").toString(), "OB");
    g->item(1, 0)->setText("AZ");
    g->item(1, 1)->setText("403");
    EXPECT_EQ(db().scalar("SELECT Codice FROM TabCategExpo WHERE Riga = 403").toString(), "AZ");
    // A stored row moved to another number keeps its category.
    g->item(0, 1)->setText("410");
    EXPECT_EQ(db().scalar("SELECT Codice FROM TabCategExpo WHERE Riga = 410").toString(), "OB");
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM TabCategExpo").toInt(), 2);
    // Delete takes the row in hand away.
    g->setFocus();
    g->setCurrentCell(0, 0);   // AZ 403, first by row
    QTest::keyClick(g, Qt::Key_Delete);
    EXPECT_EQ(db().scalar("SELECT group_concat(Codice || Riga) FROM TabCategExpo").toString(), "OB410");
    EXPECT_EQ(g->rowCount(), 2);
}

// A double click on either file box opens the file choice in the texts
// folder; the path chosen replaces the box's text as it is (a path keeps
// its case), a cancel keeps it.
TEST_F(Expo, ADoubleClickOnAFileBoxChoosesTheFile)
{
    percorsi().gsCartellaTesti = dir.path();
    const QString scelto = dir.filePath("Rendimento.xlsx");
    {
        QFile f(scelto);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    ProdExpo w;
    w.show();
    ASSERT_TRUE(prova::esposta(&w));
    struct Caso {
        int box;
        const char* titolo;
        bool annulla;
    };
    const Caso casi[] = {
        {7, "FILE CON IL CALCOLO RENDIMENTO MEDIO", false},
        {11, "FILE CON I GRAFICI", false},
        {11, "FILE CON I GRAFICI", true},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.box);
        w.Txt(c.box)->setText("PRIMA.XLS");
        QString titolo, cartella;
        QStringList filtri;
        bool visto = false;
        auto prova = std::make_shared<std::function<void()>>();
        *prova = [&, prova] {
            auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!d) {
                QTimer::singleShot(10, *prova);
                return;
            }
            visto = true;
            titolo = d->windowTitle();
            cartella = d->directory().absolutePath();
            filtri = d->nameFilters();
            if (c.annulla) {
                d->reject();
            } else {
                d->selectFile(scelto);
                static_cast<QDialog*>(d)->accept();
            }
        };
        QTimer::singleShot(0, *prova);
        QTest::mouseDClick(w.Txt(c.box), Qt::LeftButton);
        ASSERT_TRUE(visto);
        EXPECT_EQ(titolo, QString::fromLatin1(c.titolo));
        EXPECT_EQ(cartella, QDir(dir.path()).absolutePath());
        EXPECT_TRUE(filtri.join(' ').contains("*.xlsx"));
        EXPECT_EQ(w.Txt(c.box)->text(), c.annulla ? QString("PRIMA.XLS") : QDir::toNativeSeparators(scelto));
    }
}

// Digits only in the column, day, row and column boxes; capitals in the
// sheet and file boxes; "&USCITA" with the boxes as shown stores nothing
// and closes.
TEST_F(Expo, TypingRulesAndExitStoresTheDefaults)
{
    ProdExpo w;
    w.show();
    ASSERT_TRUE(prova::esposta(&w));
    QApplication::setActiveWindow(&w);
    struct Caso {
        int box;
        const char* atteso;
    };
    const Caso casi[] = {{1, "7"}, {2, "7"}, {3, "7"}, {4, "7"}, {6, "7"}, {9, "7"}, {10, "7"},
                         {5, "A7"}, {7, "A7"}, {8, "A7"}, {11, "A7"}};
    QStringList prima;
    for (int i = 1; i <= 11; ++i)
        prima << w.Txt(i)->text();
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.box);
        QLineEdit* t = w.Txt(c.box);
        t->setFocus();
        t->clear();
        QTest::keyClicks(t, "a7");
        EXPECT_EQ(t->text(), QString::fromLatin1(c.atteso));
        t->setText(prima.at(c.box - 1));
    }
    w.Command1(1)->click();
    EXPECT_FALSE(w.isVisible());
    // Every box as the window showed it: no key written, the export keeps
    // reading its defaults.
    EXPECT_EQ(ini("PARAMETRI", "EspSaldiC"), "");
    EXPECT_EQ(ini("ESPSALDI", "NOMEXCLI"), "");
}
