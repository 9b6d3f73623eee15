// The stored situations viewer: the list with the files' real names, a file
// shown as it was saved, the messages for no file and a file gone, and the
// deletion in the work folder.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include "core/Impostazioni.h"
#include "core/LookupFixture.h"
#include "core/Percorsi.h"
#include "core/Sessione.h"
#include "core/ui/Geometria.h"
#include "core/ui/MenuHooks.h"
#include "platform/ui/Twips.h"
#include "support/TestiTagliati.h"
#include "visits/StoricoSituazioni.h"
#include "visits/ui/SitCliSt.h"

namespace vestra::test {
namespace {

// Creates a work folder with client 42 as the session's client, and the tests write stored
// situations into it as the program names them: a three-letter kind, the client in six digits, the
// date as year, month and day, then the name. ElencoStorici picks the files by kind and client,
// and SitCliSt shows the chosen one, reading it from disk each time it is shown or activated. The
// message boxes are scripted, so a test queues its answers before the click that asks and checks
// the texts afterwards.
class Storico : public LookupDb
{
public:
    void SetUp() override
    {
        LookupDb::SetUp();
        msgbox_script::enable();
        msgbox_script::clear();
        menuHooks() = MenuHooks{};
        QDir(dir.path()).mkdir("work");
        percorsi().gsCartellaLavoro = dir.filePath("work") + "/";
        cliente({42, QStringLiteral("MIO CLIENTE")});
        sessione().glCliCodice = 42;
    }
    void TearDown() override
    {
        menuHooks() = MenuHooks{};
        LookupDb::TearDown();
    }
    // The file is closed when f goes out of scope, so its content is on disk before a window reads
    // it. A failed ASSERT leaves only this function, not the test that called it.
    void scrivi(const QString& nome, const QByteArray& testo)
    {
        QFile f(percorsi().gsCartellaLavoro + nome);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(testo);
    }
    // A title, the client's line, a line that begins with the number of columns and ends with
    // their widths, then the headings and the rows. M1 has a semicolon inside quotes and M2 stops
    // one field short, the two cases the reader has to cope with.
    static QByteArray situazione()
    {
        return "SITUAZIONE DEL CLIENTE\r\n"
               "42;MIO CLIENTE;01/01/2024;31/01/2024;31/01/2024;1;0;Lordo;\r\n"
               "3;1;700;2860;1500;\r\n"
               "#;1;1;7;\r\n"
               "MANDATO;PRODOTTO;SALDO;\r\n"
               "M1;\"FONDO; A\";1.000,00;\r\n"
               "M2;FONDO B;\r\n";
    }
};

TEST_F(Storico, ListsByRealNameAndShowsTheFileAsSaved)
{
    scrivi("SxC000042240131Mio.csv", situazione());
    scrivi("SxC000043240131Altro.csv", situazione());
    scrivi("SfP000042240131Fondo.csv", situazione());
    // Of the three files only the first fits: the second belongs to client 43 and the third is of
    // another kind.
    const QVector<VoceStorico> v = ElencoStorici(percorsi().gsCartellaLavoro, "SxC", 42);
    ASSERT_EQ(v.size(), 1);
    // The list shows the name in capitals, but the entry keeps the file's real spelling, which is
    // needed to open it where case matters.
    EXPECT_EQ(v[0].testo, "31/01/24 - MIO");
    EXPECT_EQ(v[0].file, "SxC000042240131Mio.csv");

    SitCliSt w("SxC", 0, 0);
    w.show();
    EXPECT_TRUE(msgbox_script::shownTexts().isEmpty()) << msgbox_script::shownTexts().join('|').toStdString();
    EXPECT_EQ(w.windowTitle(), "STORICO:  SITUAZIONE DEL CLIENTE");
    EXPECT_EQ(w.lbTxt(0)->text(), "01/01/2024");
    EXPECT_EQ(w.lbTxt(2)->text(), "Lordo");
    EXPECT_EQ(w.lbChk(0)->text(), "Married");
    EXPECT_EQ(w.lbChk(1)->text(), "");
    // The headings count as row 0, followed by the two mandates.
    ASSERT_EQ(w.Grid1()->rowCount(), 3);
    EXPECT_EQ(w.Grid1()->item(0, 2)->text(), "SALDO");
    // The quoted semicolon stays in the text and does not start a new column.
    EXPECT_EQ(w.Grid1()->item(1, 1)->text(), "FONDO; A");
    // The field missing from M2 still gets a cell, with empty text; without one, item() would
    // return null here.
    EXPECT_EQ(w.Grid1()->item(2, 2)->text(), "");
    EXPECT_TRUE(w.Grid1()->item(1, 2)->textAlignment() & Qt::AlignRight);
    EXPECT_TRUE(w.Grid1()->isVisibleTo(&w));

    // Gone meanwhile: said, nothing shown.
    QFile::remove(percorsi().gsCartellaLavoro + "SxC000042240131Mio.csv");
    w.Mostra();
    ASSERT_EQ(msgbox_script::shown().size(), 1u);
    EXPECT_EQ(msgbox_script::shown()[0].text,
              "IL FILE \n" + (percorsi().gsCartellaLavoro + "SxC000042240131Mio.csv").toUpper() + "\nNON ESISTE!");
    w.reject();
}

TEST_F(Storico, EveryActivationReadsTheFileAgain)
{
    scrivi("SxC000042240131Mio.csv", situazione());
    SitCliSt w("SxC", 0, 0);
    w.show();
    // Activation reaches the window as an event, so the events must be processed before its effect
    // can be checked.
    QApplication::setActiveWindow(&w);
    QCoreApplication::processEvents();
    ASSERT_TRUE(w.isActiveWindow());
    EXPECT_TRUE(msgbox_script::shownTexts().isEmpty());
    EXPECT_TRUE(w.Grid1()->isVisibleTo(&w));

    // The user goes to another window; the file is deleted meanwhile.
    QWidget altra;
    altra.show();
    QApplication::setActiveWindow(&altra);
    QCoreApplication::processEvents();
    QFile::remove(percorsi().gsCartellaLavoro + "SxC000042240131Mio.csv");
    // Deleting the file causes no message by itself; it is the return to the window that finds it
    // gone.
    EXPECT_TRUE(msgbox_script::shownTexts().isEmpty());
    QApplication::setActiveWindow(&w);
    QCoreApplication::processEvents();
    ASSERT_EQ(msgbox_script::shown().size(), 1u);
    EXPECT_EQ(msgbox_script::shown()[0].text,
              "IL FILE \n" + (percorsi().gsCartellaLavoro + "SxC000042240131Mio.csv").toUpper() + "\nNON ESISTE!");
    // The old content must not stay in view once its file no longer exists.
    EXPECT_FALSE(w.Grid1()->isVisibleTo(&w));
    w.reject();
}

TEST_F(Storico, DeletesAfterAskingAndSaysWhenNoneIsLeft)
{
    scrivi("SxC000042240131Mio.csv", situazione());
    SitCliSt w("SxC", 0, 0);
    w.show();
    // Empties the record, so that the first box shown from here on is the request to confirm.
    msgbox_script::clear();
    msgbox_script::pushAnswer(vbNo);
    w.CmdRp(1)->click();
    EXPECT_TRUE(msgbox_script::shown()[0].text.startsWith("CONFERMI LA CANCELLAZIONE DELLO STORICO\n\n              'MIO'  del  31/01/24"));
    // Answering No must leave the file in place; the same button with Yes then deletes it and
    // empties the list.
    EXPECT_TRUE(QFile::exists(percorsi().gsCartellaLavoro + "SxC000042240131Mio.csv"));
    msgbox_script::pushAnswer(vbYes);
    w.CmdRp(1)->click();
    EXPECT_FALSE(QFile::exists(percorsi().gsCartellaLavoro + "SxC000042240131Mio.csv"));
    EXPECT_EQ(w.cmbNome()->count(), 0);
    msgbox_script::clear();
    w.Mostra();
    EXPECT_EQ(msgbox_script::shownTexts(), QStringList{"NESSUNA SITUAZIONE MEMORIZZATA"});
    w.reject();
}

TEST_F(Storico, WindowTakesTheHeightOfTheFileWithinTheWorkArea)
{
    QByteArray lungo = "SITUAZIONE DEL CLIENTE\r\n42;MIO CLIENTE;01/01/2024;31/01/2024;;0;0;Netto;\r\n"
                       "2;0;1500;1500;\r\nMANDATO;SALDO;\r\n";
    for (int i = 0; i < 40; ++i)
        lungo += "M" + QByteArray::number(i) + ";1,00;\r\n";
    scrivi("SxC000042240131Lungo.csv", lungo);
    const int area = impostazioni().giAltezzaArea;
    // Makes the work area so tall that the file's length alone decides the window's height.
    modificaImpostazioni().giAltezzaArea = 60000;
    {
        SitCliSt w("SxC", 0, 0);
        w.show();
        ASSERT_TRUE(w.Grid1()->isVisibleTo(&w));
        const int riga = pxToTwips(w.Grid1()->rowHeight(1));
        // 41 rows are the headings and the 40 mandates, each 15 twips more than its own height.
        // With rows of 300 twips the sum would be 840 + 12915 + 710 = 14465.
        EXPECT_NEAR(HeightTwips(&w), 840 + (riga + 15) * 41 + 700 + 10, 30);
        w.reject();
    }
    // Too tall for the area: down to the taskbar along the bottom, less 80.
    modificaImpostazioni().giAltezzaArea = 9000;
    // The taskbar takes 32 pixels, 480 twips, so the window may reach down to 9000 - 480 - 80 =
    // 8440 twips. The limit counts from the work area's 9000 and not from the screen's 8880.
    impostaSchermoDiProva(Schermo{15000, 8880, QRect(0, 560, 1000, 32)});
    {
        SitCliSt w("SxC", 0, 0);
        w.show();
        EXPECT_NEAR(HeightTwips(&w), 9000 - TopTwips(&w) - pxToTwips(32) - 80, 30);
        w.reject();
    }
    impostaSchermoDiProva(std::nullopt);
    // The area's height is shared by the whole process, so the value found at the start is put
    // back.
    modificaImpostazioni().giAltezzaArea = area;
}

// However narrow the user makes the window, the buttons at its right
// ("&USCITA", "&ELIMINA", "Excel", "&FILES") and every other text show
// whole: none runs past the window's right edge.
TEST_F(Storico, TheButtonsShowWholeAtEveryWidth)
{
    // Columns saved wide enough for their headings, on the smallest screen
    // users have.
    scrivi("SxC000042240131Mio.csv", "SITUAZIONE DEL CLIENTE\r\n"
                                     "42;MIO CLIENTE;01/01/2024;31/01/2024;31/01/2024;1;0;Lordo;\r\n"
                                     "2;1;1500;1500;\r\n#;1;7;\r\nMANDATO;SALDO;\r\nM1;1.000,00;\r\n");
    // The empty rectangle stands for a screen without a taskbar.
    impostaSchermoDiProva(Schermo{pxToTwips(1280), pxToTwips(800), QRect()});
    SitCliSt w("SxC", 0, 0);
    w.show();
    QCoreApplication::processEvents();
    // As it opens, at the narrowest the settings allow (10400 twips with its
    // frame) and below, and wide.
    for (const int larghezza : {0, twipsToPx(10400) - 2, 1, 1400}) {
        SCOPED_TRACE(larghezza);
        // 0 keeps the width the window opened with. A width of 1 asks for less than it can take,
        // and Qt stops at the window's minimum width.
        if (larghezza > 0)
            w.resize(larghezza, w.height());
        // Lets the layout follow the new width before the texts are measured.
        QCoreApplication::processEvents();
        const auto tagliati = testiTagliati(&w);
        EXPECT_TRUE(tagliati.isEmpty()) << w.width() << " px wide:\n" << descrivi(tagliati).toStdString();
        // right() is the last pixel inside a button, so the furthest it may reach is the window's
        // width less 1.
        for (QPushButton* b : {w.CmdRp(0), w.CmdRp(1), w.findChild<QPushButton*>("cmdExcel"), w.findChild<QPushButton*>("CmdFile")})
            EXPECT_LE(b->geometry().right(), w.width() - 1) << b->text().toStdString();
    }
    w.reject();
    impostaSchermoDiProva(std::nullopt);
}

} // namespace
} // namespace vestra::test
