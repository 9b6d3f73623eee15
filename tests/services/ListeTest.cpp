// Lookup lists, the causal-action vocabulary and the standard rows of the
// mandate-type and class tables.
#include <gtest/gtest.h>

#include "core/Globals.h"
#include "platform/db/Database.h"
#include "platform/ui/MsgBox.h"
#include "services/ui/ListeCombo.h"
#include "support/DbPrincipale.h"

#include <QApplication>
#include <QComboBox>
#include <QTimer>
#include <QListWidget>
#include <QSqlQuery>
#include <QSqlRecord>

using namespace vestra;

namespace {

// Item texts in row order, blank rows included, so one comparison checks the content, order and
// length of a whole list.
QStringList voci(const QComboBox& c)
{
    QStringList l;
    for (int i = 0; i < c.count(); ++i)
        l << c.itemText(i);
    return l;
}

// Both tables are emptied before each test, so a test decides for itself whether the code under
// test meets an empty table, its own rows or none at all.
struct ListeDb : test::DbPrincipale {
    void SetUp() override
    {
        // A fatal failure inside the base SetUp ends only that function; the macro ends this one
        // as well, before db() is used.
        ASSERT_NO_FATAL_FAILURE(DbPrincipale::SetUp());
        ASSERT_TRUE(db().exec("DELETE FROM TabTipiMand"));
        ASSERT_TRUE(db().exec("DELETE FROM TabBuoCat"));
    }
    // Each record becomes one string with its fields joined by a slash, as in "F/FONDO/0/10"; a
    // NULL field reads as empty text.
    QStringList righe(const QString& sql)
    {
        QStringList l;
        QSqlQuery q = db().query(sql);
        while (q.next()) {
            QStringList r;
            for (int i = 0; i < q.record().count(); ++i)
                r << q.value(i).toString();
            l << r.join('/');
        }
        return l;
    }
};

} // namespace

TEST(ListeAzioni, LabelsGroupsAndSigns)
{
    EXPECT_EQ(DescrizioneAzioneCausale(0), "+Versamento Iniziale");
    EXPECT_EQ(DescrizioneAzioneCausale(91), "-Distacco Cedola (decrementa Inv.Eff)");
    EXPECT_EQ(DescrizioneAzioneCausale(4), "");
    EXPECT_EQ(DescrizioneAzioneCausale(-1), "");
    // Every code from 0 to 99 is tried, so an extra code answering true fails as surely as a
    // missing one among 11, 22 and 31.
    for (int c = 0; c < 100; ++c)
        EXPECT_EQ(AzioneLiquidazioneTotale(c), c == 11 || c == 22 || c == 31) << c;

    // A group covers the ten codes from gruppo * 10. The call moves codice on to the next group
    // even when it finds no rows: group 6 goes from 60 to 70, and the empty group 4 from 40 to 50.
    struct Case { int gruppo; QStringList righe; QString segno; };
    const Case casi[] = {
        {0, {"Versamento Iniziale", "Versamento Successivo", "Versamento Aggiuntivo", "Saldo iniziale +"}, "!"},
        {6, {"Reinverstimento"}, "N"},
        {7, {"Plus/Minusvalenza"}, "!"},
        {4, {}, ""},
    };
    for (const auto& c : casi) {
        QComboBox combo;
        // The old row here and the "x" in segno must both be gone after the call; for group 4 that
        // means an empty list and an empty sign.
        combo.addItem("vecchia");
        int codice = c.gruppo * 10;
        QString segno = "x";
        CaricaAzioniTipoCausale(&combo, codice, segno);
        EXPECT_EQ(voci(combo), c.righe) << c.gruppo;
        EXPECT_EQ(segno, c.segno) << c.gruppo;
        EXPECT_EQ(codice, c.gruppo * 10 + 10);
        if (!c.righe.isEmpty()) {
            EXPECT_EQ(combo.currentIndex(), 0);
            // The row's data is the full action code, not its position: the first row of group 6
            // carries 60.
            EXPECT_EQ(combo.itemData(0).toInt(), c.gruppo * 10);
        }
    }

    QComboBox tipi;
    CaricaComboTipiMovimento(&tipi);
    ASSERT_EQ(tipi.count(), 7);
    EXPECT_EQ(tipi.itemText(4), "R=REINVESTIMENTO");
    // Row and code differ from here on: row 4 carries 6 and row 6 carries 9, so callers must read
    // the data and not the index.
    EXPECT_EQ(tipi.itemData(4).toInt(), 6);
    EXPECT_EQ(tipi.itemData(6).toInt(), 9);
}

TEST(ListeClienti, FixedListsStartWithAnEmptyRow)
{
    QComboBox sesso;
    CaricaComboSesso(&sesso);
    EXPECT_EQ(voci(sesso), (QStringList{"", "F=Femmina", "M=Maschio", "G=Pers.Giuridica", "S=Squadra", "X=Prova"}));

    QListWidget doc, nazioni, sesso2;
    QComboBox quarta;
    // Shown first, so that the isVisible() check proves the call hides the list.
    doc.show();
    CaricaComboDocumenti(&doc, &nazioni, &sesso2, &quarta);
    EXPECT_FALSE(doc.isVisible());
    EXPECT_EQ(doc.size(), QSize(200, 124));   // 3000 x 1860 twips
    EXPECT_EQ(doc.count(), 8);
    EXPECT_EQ(doc.item(1)->text(), QString::fromUtf8("C =Carta d'identità"));
    EXPECT_EQ(nazioni.count(), 14);
    EXPECT_EQ(nazioni.item(13)->text(), "CH =Svizzera");
    EXPECT_EQ(sesso2.item(3)->text(), "G=Persona Giuridica");
    EXPECT_EQ(voci(quarta), (QStringList{"", "D ", "IB", "P "}));
}

// Seeding depends on the table being empty: a second call adds nothing, and a single row of the
// user's own is enough to keep the standard ones out. Ordering by rowid compares the rows in the
// order they were inserted.
TEST_F(ListeDb, EmptyTablesGetTheirStandardRowsOnce)
{
    CreaTabTipiMand();
    const QStringList attese{"F/FONDO/0/10", "T/TITOLI/1/6", "P/PENSIONI/2/1", "R/RENDIPAC/3/7",
                             "C/CONTI CORRENTE/4/4", "S/SICAV/5/5", "Z/POLIZZE VITA/6/2",
                             "A/ASSICURAZIONI/7/3", "X/RISORSE ESTERNE/8/8", "Y/A SOLI SALDI/9/8"};
    const QString sql = "SELECT Codice, Descrizione, Tipo, Colonna FROM TabTipiMand ORDER BY rowid";
    EXPECT_EQ(righe(sql), attese);
    CreaTabTipiMand();
    EXPECT_EQ(righe(sql), attese);

    ASSERT_TRUE(db().exec("DELETE FROM TabTipiMand"));
    ASSERT_TRUE(db().exec("INSERT INTO TabTipiMand (Codice, Descrizione, Tipo, Colonna) VALUES ('Q', 'MIO', '3', 1)"));
    CreaTabTipiMand();
    EXPECT_EQ(righe(sql), QStringList{"Q/MIO/3/1"});

    CreaTabBuoCat();
    const QStringList classi = righe("SELECT Codice, Descrizione, Totalizzatore FROM TabBuoCat ORDER BY rowid");
    ASSERT_EQ(classi.size(), 10);
    EXPECT_EQ(classi.first(), "0/DA ESCLUDERE/0");
    EXPECT_EQ(classi[4], "4/Redd.Var.: G.P.F./2");
    EXPECT_EQ(classi.last(), "9/Ripartito/9");

    ASSERT_TRUE(db().exec("DROP TABLE TabBuoCat"));
    CreaTabBuoCat();   // a missing table stays missing, silently
    EXPECT_FALSE(db().scalar("SELECT COUNT(*) FROM sqlite_master WHERE name = 'TabBuoCat'").toInt());
    EXPECT_TRUE(msgbox_script::shown().empty());
}

TEST_F(ListeDb, MandateTypesAndClassesInTheLists)
{
    // The blank before F and the NULL column below are deliberate: the list must show the code
    // trimmed and the missing column as 0.
    ASSERT_TRUE(db().exec("INSERT INTO TabTipiMand (Codice, Descrizione, Tipo, Colonna) VALUES (' F', 'FONDO', '0', 0)"));
    ASSERT_TRUE(db().exec("INSERT INTO TabTipiMand (Codice, Descrizione, Tipo, Colonna) VALUES "
                          "('L', 'UNA DESCRIZIONE MOLTO LUNGA', '7', NULL)"));
    QComboBox tipi;
    CaricaTipiMandato(&tipi);
    ASSERT_EQ(tipi.count(), 3);
    EXPECT_EQ(tipi.itemText(0), "");
    // The blank row carries -1 because 0 is a real type, the one FONDO has in the next row.
    EXPECT_EQ(tipi.itemData(0).toInt(), -1);
    // The description fills exactly 20 characters, then come type and column: FONDO gets 15
    // blanks, while the long one is cut after "MOLT".
    EXPECT_EQ(tipi.itemText(1), "F-FONDO" + QString(15, ' ') + " 0 0");
    EXPECT_EQ(tipi.itemData(1).toInt(), 0);
    EXPECT_EQ(tipi.itemText(2), "L-UNA DESCRIZIONE MOLT 7 0");
    EXPECT_EQ(tipi.itemData(2).toInt(), 7);

    QComboBox classi;
    CaricaBuoniCattivi(&classi);   // empty: seeded first
    ASSERT_EQ(classi.count(), 10);
    EXPECT_EQ(classi.itemText(1), "1-Redd.Fisso: Breve" + QString(8, ' '));
    // Unlike the mandate types, this list has no blank row and no item data; the class code is
    // found only at the start of the text.
    EXPECT_FALSE(classi.itemData(1).isValid());

    ASSERT_TRUE(db().exec("DROP TABLE TabTipiMand"));
    // The maker-information window follows the message: close it when shown.
    QTimer chiudi;
    // CaricaTipiMandato does not return while the modal window is open, so the timer, served by
    // that window's own event loop, has to close it. The class name is compared so that no other
    // modal window is closed by mistake.
    QObject::connect(&chiudi, &QTimer::timeout, [] {
        QWidget* w = QApplication::activeModalWidget();
        if (w && QByteArray(w->metaObject()->className()) == "vestra::InfZorvi")
            w->close();
    });
    chiudi.start(10);
    CaricaTipiMandato(&tipi);
    chiudi.stop();
    // The three rows of the earlier load must not survive the failed one.
    EXPECT_EQ(tipi.count(), 1);
    ASSERT_FALSE(msgbox_script::shown().empty());
    EXPECT_EQ(msgbox_script::shown()[0].text,
              "ATTENZIONE: non esiste la tabella dei Tipi Mandato\nContattare ZORVI sas");
}
