// Column widths of the list grids in LayOutCol.
#include <gtest/gtest.h>

#include "core/ui/StatoFinestre.h"
#include "core/ui/LayoutColonne.h"
#include "core/ui/kit/Kit.h"
#include "platform/db/Database.h"
#include "platform/ui/Griglia.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Twips.h"
#include "support/Attese.h"
#include "support/DbPrincipale.h"

#include <QAbstractButton>
#include <QDialog>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTest>
#include <QVBoxLayout>

using namespace vestra;

namespace {

// Checks how column widths travel between a grid and the LayOutCol table, where a row belongs to a
// grid key and the fields Col000, Col001 and so on hold widths in twips. The tests start from five
// columns of 60 pixels (15 twips each), seed rows with salvaRiga, call the read and save
// functions, then look at the grid or, through campo, at the table. An order string of two-digit
// field numbers can redirect a column to another field. The last test follows the same path
// through a window, from kit::collegaGriglia to its closing.
struct LayoutFixture : test::DbPrincipale {
    QStandardItemModel model{2, 5};
    Griglia g;

    void SetUp() override
    {
        // A fatal failure in the base only leaves the base's own SetUp; the macro passes it on, so
        // no grid is prepared over a database that did not open.
        ASSERT_NO_FATAL_FAILURE(DbPrincipale::SetUp());
        g.setModel(&model);
        for (int c = 0; c < 5; ++c)
            g.setColumnWidth(c, 60);   // 900 twips
    }
    // Fills the fields from Col000 on in list order, so fields past the end of the list stay null:
    // {40, 3000} sets Col000 and Col001 only.
    void salvaRiga(const QString& chiave, const QVariantList& larghezze)
    {
        QStringList campi{"Griglia"}, segni{"?"};
        QVariantList v{chiave};
        for (int i = 0; i < larghezze.size(); ++i) {
            campi << QStringLiteral("Col%1").arg(i, 3, 10, QChar('0'));
            segni << "?";
            v << larghezze[i];
        }
        ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO LayOutCol (%1) VALUES (%2)").arg(campi.join(","), segni.join(",")), v));
    }
    QVariant campo(const QString& chiave, int k)
    {
        return db().scalar(QStringLiteral("SELECT Col%1 FROM LayOutCol WHERE Griglia = ?").arg(k, 3, 10, QChar('0')), {chiave});
    }
    int righe() { return db().scalar("SELECT COUNT(*) FROM LayOutCol").toInt(); }
};

} // namespace

TEST_F(LayoutFixture, UnknownKeyChangesNothingAndWritesNothing)
{
    QString ordine;
    int conteggio = 0;
    LeggiLayoutColonne(&g, "Mai", ordine, conteggio);
    EXPECT_EQ(g.larghezzaTwips(0), 900);
    EXPECT_EQ(righe(), 0);
    EXPECT_EQ(ordine, OrdineColonneNaturale());   // the caller's variable gets the natural order
    // 200 characters are 100 pairs of digits, one pair for each column position.
    EXPECT_EQ(ordine.size(), 200);
    EXPECT_EQ(conteggio, 0);
}

TEST_F(LayoutFixture, SaveKeepsAMinimumAndSkipsHiddenColumns)
{
    // 777 in the field of the column hidden below shows that it is skipped: writing its width
    // would leave 0 there.
    salvaRiga("Lista", {1, 2, 777});
    model.setColumnCount(3);
    g.setColumnWidth(0, 100);   // 1500 twips
    g.setColumnWidth(1, 4);     //   60 twips
    g.setColumnHidden(2, true); //    0
    QString ordine;
    int conteggio = 0;
    SalvaLayoutColonne(&g, "Lista", ordine, conteggio);
    EXPECT_EQ(campo("Lista", 0).toInt(), 1500);
    EXPECT_EQ(campo("Lista", 1).toInt(), 80);
    EXPECT_EQ(campo("Lista", 2).toInt(), 777);
    EXPECT_EQ(righe(), 1);

    // A new key gets a new row; a null field is skipped on reading.
    SalvaLayoutColonne(&g, "Altra", ordine, conteggio);
    EXPECT_EQ(righe(), 2);
    EXPECT_FALSE(campo("Altra", 2).isValid());
    g.setColumnHidden(2, false);
    // 33 pixels is a width no row holds, so finding it after the read proves that the null Col002
    // was not applied.
    g.setColumnWidth(2, 33);
    LeggiLayoutColonne(&g, "Altra", ordine, conteggio);
    EXPECT_EQ(g.columnWidth(2), 33);
    EXPECT_EQ(g.larghezzaTwips(0), 1500);
}

TEST_F(LayoutFixture, ReadAppliesAtLeastEightyTwips)
{
    salvaRiga("Lista", {40, 3000});
    QString ordine;
    int conteggio = 0;
    LeggiLayoutColonne(&g, "Lista", ordine, conteggio);
    // Compared in pixels because 80 twips, at 15 a pixel, is not a whole number of them.
    EXPECT_EQ(g.columnWidth(0), twipsToPx(80));
    EXPECT_EQ(g.larghezzaTwips(1), 3000);
    EXPECT_EQ(g.larghezzaTwips(2), 900);   // no stored width for it
}

TEST_F(LayoutFixture, OrderStringMapsColumnsToFields)
{
    salvaRiga("Ord", {1500, 1200, 1350, 3000});
    // Pairs 03 and 00: column 0 uses Col003, column 1 uses Col000, and column 2 has no pair. The
    // count returned is the index of the last pair, hence 1 and not 2.
    QString ordine = "0300";
    int conteggio = 0;
    LeggiLayoutColonne(&g, "Ord", ordine, conteggio);
    EXPECT_EQ(conteggio, 1);
    EXPECT_EQ(g.larghezzaTwips(0), 3000);   // Col003
    EXPECT_EQ(g.larghezzaTwips(1), 1500);   // Col000
    EXPECT_EQ(g.larghezzaTwips(2), 900);

    g.setColumnWidth(0, 50);
    g.setColumnWidth(1, 70);
    g.setColumnWidth(2, 90);
    conteggio = 0;
    SalvaLayoutColonne(&g, "Ord", ordine, conteggio);
    EXPECT_EQ(campo("Ord", 3).toInt(), 750);
    EXPECT_EQ(campo("Ord", 0).toInt(), 1050);
    EXPECT_EQ(campo("Ord", 1).toInt(), 1200);   // stops at the missing third pair
    EXPECT_EQ(campo("Ord", 2).toInt(), 1350);

    struct Case { QString ordine; int conteggio; };
    // The counts follow trimmed length / 2 - 1, with halves rounded to the even number: 5
    // characters give 1.5, so 2; 7 give 2.5, so 2 again; " 00 " trims to 2 characters and gives 0.
    const Case casi[] = {{"000102", 2}, {"00010", 2}, {"0001020", 2}, {" 00 ", 0}, {"0001020304", 4}};
    for (const auto& c : casi) {
        QString o = c.ordine;
        int n = 0;
        LeggiLayoutColonne(&g, "Ord", o, n);
        EXPECT_EQ(n, c.conteggio) << c.ordine.toStdString();
        EXPECT_EQ(o, c.ordine);
    }
}

TEST_F(LayoutFixture, DataGridsKeepFixedColumnsAndStoreEveryWidth)
{
    salvaRiga("Dati", {1500, 1800, 0});
    g.horizontalHeader()->setSectionResizeMode(1, QHeaderView::Fixed);
    LeggiLayoutGriglia(&g, "Dati");
    EXPECT_EQ(g.larghezzaTwips(0), 1500);
    EXPECT_EQ(g.larghezzaTwips(1), 900);   // the user may not resize it: design width
    EXPECT_EQ(g.larghezzaTwips(2), 900);   // 0 is not applied

    // Unlike SalvaLayoutColonne, this save writes 0 for a hidden column; reading does not apply a
    // 0, so the entry never becomes a width.
    g.setColumnHidden(4, true);
    SalvaLayoutGriglia(&g, "Dati");
    EXPECT_EQ(campo("Dati", 1).toInt(), 900);
    EXPECT_EQ(campo("Dati", 3).toInt(), 900);
    EXPECT_EQ(campo("Dati", 4).toInt(), 0);
    CancellaLayoutColonne("Dati");
    EXPECT_EQ(righe(), 0);
}

TEST_F(LayoutFixture, TableSideReadsAndWritesFieldsWithoutAGrid)
{
    struct Caso { const char* ordine; int i; int campo; };
    // Pair i starts at character 2 * i: "0312" gives 12 for i = 1 and -1 past its end. A blank
    // before the digit is accepted, a letter gives -1.
    const Caso casi[] = {{"0312", 0, 3}, {"0312", 1, 12}, {"0312", 2, -1}, {"03 x", 1, -1}, {"03 7", 1, 7}, {"", 0, -1}};
    for (const Caso& c : casi)
        EXPECT_EQ(CampoDaOrdine(c.ordine, c.i), c.campo) << c.ordine << " " << c.i;

    salvaRiga("Tab", {1500, QVariant(), 1234.6});
    const auto letto = LeggiLarghezzeSalvate("Tab");
    // An empty optional means the table could not be read; a key without a row still gives a
    // value, with trovata false.
    ASSERT_TRUE(letto.has_value());
    EXPECT_TRUE(letto->trovata);
    EXPECT_EQ(letto->larghezze.value(0), 1500);
    EXPECT_FALSE(letto->larghezze.contains(1));   // null
    EXPECT_EQ(letto->larghezze.value(2), 1235);
    const auto nessuna = LeggiLarghezzeSalvate("Nessuna");
    ASSERT_TRUE(nessuna.has_value());
    EXPECT_FALSE(nessuna->trovata);
    // The last field comes from the table's own columns, so it is the same whether or not the key
    // has a row.
    EXPECT_EQ(nessuna->ultimoCampo, letto->ultimoCampo);

    // Only the given fields change; a field the table lacks is skipped.
    ASSERT_TRUE(ScriviLarghezzeSalvate("Tab", {{1, 700}, {999, 5}}));
    EXPECT_EQ(campo("Tab", 0).toInt(), 1500);
    EXPECT_EQ(campo("Tab", 1).toInt(), 700);
    ASSERT_TRUE(ScriviLarghezzeSalvate("Nuova", {{0, 900}}));
    EXPECT_EQ(campo("Nuova", 0).toInt(), 900);
    EXPECT_EQ(righe(), 2);
}

TEST_F(LayoutFixture, MissingTableIsSilent)
{
    ASSERT_TRUE(db().exec("DROP TABLE LayOutCol"));
    // Reopening makes the calls below run on a connection that has never seen the table.
    db().close();
    Database::Options o;
    ASSERT_TRUE(db().open(dir.filePath("DatiDV.mdb"), QString(), o));
    QString ordine;
    int conteggio = 0;
    SalvaLayoutColonne(&g, "Lista", ordine, conteggio);
    LeggiLayoutColonne(&g, "Lista", ordine, conteggio);
    SalvaLayoutGriglia(&g, "Lista");
    EXPECT_EQ(g.larghezzaTwips(0), 900);
    EXPECT_FALSE(LeggiLarghezzeSalvate("Lista").has_value());
    EXPECT_FALSE(ScriviLarghezzeSalvate("Lista", {{0, 900}}));
    EXPECT_TRUE(msgbox_script::shown().empty());
}

TEST_F(LayoutFixture, WindowRemembersWidthsAndCornerDoubleClickResets)
{
    // The row must exist before collegaGriglia, which applies the stored widths at once; the 60
    // pixels set before that call are the defaults restored later.
    salvaRiga("EleMovCl", {1500});
    QDialog w;
    auto* l = new QVBoxLayout(&w);
    auto* grid = new Griglia(&w);
    l->addWidget(grid);
    grid->setModel(&model);
    for (int c = 0; c < 5; ++c)
        grid->setColumnWidth(c, 60);
    kit::collegaGriglia(grid, "EleMovCl");
    EXPECT_EQ(grid->larghezzaTwips(0), 1500);
    w.show();
    ASSERT_TRUE(prova::esposta(&w));

    // A press on a cell: no question on a later corner test.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(model.index(1, 3)).center());
    // A is the column and B the row of the pressed cell, index(1, 3).
    EXPECT_EQ(statoFinestre().glGrigliaA, 3);
    EXPECT_EQ(statoFinestre().glGrigliaB, 1);
    EXPECT_FALSE(RipristinaColonne(grid));
    EXPECT_TRUE(msgbox_script::shown().empty());

    // The corner: answered No, nothing changes; Yes restores the defaults
    // and forgets the row.
    msgbox_script::pushAnswer(vbNo);
    QTest::mouseDClick(grid->pulsanteAngolo(), Qt::LeftButton);
    ASSERT_EQ(msgbox_script::shown().size(), 1u);
    EXPECT_EQ(msgbox_script::shown()[0].text, "CONFERMI L'IMPOSTAZIONE ORIGINALE DELLE COLONNE");
    EXPECT_EQ(msgbox_script::shown()[0].title, "Dimensione originaria delle colonne");
    EXPECT_EQ(msgbox_script::shown()[0].buttons, vbYesNo + vbQuestion);
    EXPECT_EQ(grid->larghezzaTwips(0), 1500);
    EXPECT_EQ(righe(), 1);
    // The answer is queued first because the question is asked and answered inside the double
    // click.
    msgbox_script::pushAnswer(vbYes);
    QTest::mouseDClick(grid->pulsanteAngolo(), Qt::LeftButton);
    EXPECT_EQ(grid->larghezzaTwips(0), 900);
    EXPECT_EQ(righe(), 0);

    // Closing the window stores the widths.
    grid->setColumnWidth(2, 100);
    // The reset deleted the row, so closing has to create it again: 100 pixels are stored as 1500
    // twips.
    w.close();
    EXPECT_EQ(campo("EleMovCl", 2).toInt(), 1500);
}
