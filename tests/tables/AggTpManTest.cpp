// The mandate types editor: standard rows and the mandates' map code at
// load, the kind and column lists, the checks at confirm, and the map's
// column headings.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "core/Percorsi.h"
#include "core/StatoCore.h"
#include "platform/ini/Ini.h"
#include "platform/ui/MsgBox.h"
#include "support/DbPrincipale.h"
#include "support/Tasti.h"
#include "tables/TipiMandato.h"
#include "tables/ui/AggTpMan.h"

using namespace vestra;

namespace {

struct TpMan : test::DbPrincipaleFinestre {
    static QString riga(const QString& codice)
    {
        return db().scalar("SELECT Codice || '|' || Descrizione || '|' || Tipo || '|' || Colonna FROM TabTipiMand"
                           " WHERE Codice = ?",
                           {codice})
            .toString();
    }
};

struct Form {
    AggTpMan w;
    Form()
    {
        w.show();
        QApplication::setActiveWindow(&w);
        EXPECT_TRUE(prova::attivata(&w));
        w.Cod1()->setFocus();
        QCoreApplication::processEvents();
    }
    void digita(const QString& t)
    {
        w.Cod1()->setText(t);
        QTest::keyClick(w.Cod1(), Qt::Key_Tab);
        QCoreApplication::processEvents();
    }
};

} // namespace

TEST_F(TpMan, LoadWritesTheStandardRowsAndTheMissingMapCodes)
{
    ASSERT_TRUE(db().exec("DELETE FROM TabTipiMand"));
    ASSERT_TRUE(db().exec("INSERT INTO Mandati (ManMandato, ManMappa) VALUES ('M1', NULL), ('M2', '')"));
    Form f;
    ASSERT_TRUE(f.w.aperta());
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM TabTipiMand").toInt(), 10);
    EXPECT_EQ(db().scalar("SELECT ManMappa FROM Mandati WHERE ManMandato = 'M1'").toString(), "F");
    EXPECT_EQ(db().scalar("SELECT ManMappa FROM Mandati WHERE ManMandato = 'M2'").toString(), "");
    EXPECT_EQ(f.w.windowTitle(), "GESTIONE DEI TIPI MANDATI");
    EXPECT_EQ(f.w.cmbTipo()->count(), 11);
    EXPECT_EQ(f.w.cmbMappa()->itemText(0), "0=NON TOTALIZZARE");
    EXPECT_EQ(f.w.cmbMappa()->itemText(7), " 7=IMPORTO 7");

    // The stored "T": kind 1 shows "TITOLO", column 6.
    f.digita("T");
    EXPECT_EQ(f.w.windowTitle(), "VARIAZIONE TIPI MANDATI");
    EXPECT_EQ(f.w.Txt(1)->text(), "TITOLI");
    EXPECT_EQ(f.w.cmbTipo()->currentText(), "TITOLO");
    EXPECT_EQ(f.w.cmbMappa()->currentIndex(), 6);
}

TEST_F(TpMan, ConfirmNeedsAKindAndStoresTheRow)
{
    Form f;
    msgbox_script::pushAnswer(vbYes);
    f.digita("Q");
    EXPECT_EQ(f.w.windowTitle(), "INSERIMENTO TIPI MANDATI");
    f.w.Txt(1)->setText("QUOTE");
    msgbox_script::clear();
    f.w.Cmdv(1)->click();
    EXPECT_EQ(msgbox_script::shownTexts(), QStringList{"INDICARE IL TIPO MANDATO"});
    EXPECT_EQ(riga("Q"), "");
    f.w.cmbTipo()->setCurrentIndex(6);   // SICAV
    f.w.cmbMappa()->setCurrentIndex(5);
    f.w.Cmdv(1)->click();
    EXPECT_EQ(riga("Q"), "Q|QUOTE|5|5");
}

TEST_F(TpMan, HeadingsGoToTheLocalSettingsAndRebuildTheColumnList)
{
    Form f;
    f.w.Command2()->click();
    ASSERT_FALSE(f.w.Picture1()->isHidden());
    EXPECT_EQ(f.w.Txt(5)->text(), "IMPORTO 4");
    f.w.Txt(5)->setText("CONTI");
    f.w.Txt(8)->setText("");
    f.w.cmdTitoli(1)->click();
    EXPECT_TRUE(f.w.Picture1()->isHidden());
    EXPECT_EQ(LeggiIni(percorsi().gsFileIni, "GESMAPPATDBG", "COLIMPO4"), "CONTI");
    EXPECT_EQ(f.w.cmbMappa()->itemText(4), " 4=CONTI");
    EXPECT_EQ(f.w.cmbMappa()->itemText(7), " 7=");
    EXPECT_EQ(f.w.cmbMappa()->currentIndex(), -1);
    EXPECT_EQ(IntestazioneColonnaMappa(percorsi().gsFileIni, 7), "IMPORTO 7");
    // The panel's "&USCITA" stores nothing.
    f.w.Command2()->click();
    f.w.Txt(5)->setText("ALTRO");
    f.w.cmdTitoli(0)->click();
    EXPECT_TRUE(f.w.Picture1()->isHidden());
    EXPECT_EQ(LeggiIni(percorsi().gsFileIni, "GESMAPPATDBG", "COLIMPO4"), "CONTI");
    EXPECT_EQ(f.w.cmbMappa()->itemText(4), " 4=CONTI");

    // A confirm with no column chosen is refused.
    msgbox_script::pushAnswer(vbYes);
    f.digita("Q");
    f.w.cmbTipo()->setCurrentIndex(1);
    f.w.cmbMappa()->setCurrentIndex(-1);
    msgbox_script::clear();
    f.w.Cmdv(1)->click();
    EXPECT_EQ(msgbox_script::shownTexts(), QStringList{"INDICARE LA COLONNA DELLA MAPPA"});
    EXPECT_EQ(riga("Q"), "");

    // At the next load the blank heading is listed by its default.
    Form g;
    EXPECT_EQ(g.w.cmbMappa()->itemText(7), " 7=IMPORTO 7");
    EXPECT_EQ(g.w.cmbMappa()->itemText(4), " 4=CONTI");
}

// Enter counts as Down; with the headings shown Up and Down step through
// them (wrapping), without them every key comes back to the description.
TEST_F(TpMan, EnterAndArrowsInTheTextBoxes)
{
    struct Caso {
        bool titoli;
        int da;
        Qt::Key tasto;
        int a;
    };
    const Caso casi[] = {
        {false, 1, Qt::Key_Return, 1}, {false, 1, Qt::Key_Down, 1}, {false, 1, Qt::Key_Up, 1},
        {true, 2, Qt::Key_Up, 11},     {true, 11, Qt::Key_Down, 2}, {true, 11, Qt::Key_Return, 2},
        {true, 5, Qt::Key_Return, 6},  {true, 6, Qt::Key_Up, 5},    {true, 7, Qt::Key_Down, 8},
    };
    Form f;
    msgbox_script::pushAnswer(vbYes);
    f.digita("Q");
    f.w.Txt(1)->setText("QUOTE");
    msgbox_script::clear();
    for (const Caso& c : casi) {
        SCOPED_TRACE(testing::Message() << "from " << c.da << " key " << c.tasto);
        if (c.titoli && f.w.Picture1()->isHidden())
            f.w.Command2()->click();
        f.w.Txt(c.da)->setFocus();
        QCoreApplication::processEvents();
        f.w.Txt(c.a)->deselect();
        QTest::keyClick(f.w.Txt(c.da), c.tasto);
        QCoreApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), f.w.Txt(c.a));
        EXPECT_EQ(f.w.Txt(c.a)->selectedText(), f.w.Txt(c.a)->text());
    }
    EXPECT_TRUE(msgbox_script::shownTexts().isEmpty());
}

TEST_F(TpMan, AStoredKindOrColumnOutOfRangeShowsNoChoice)
{
    ASSERT_TRUE(db().exec("INSERT INTO TabTipiMand (Codice, Descrizione, Tipo, Colonna) VALUES ('K', 'STRANO', '12', 40)"));
    Form f;
    f.digita("K");
    EXPECT_EQ(f.w.cmbTipo()->currentIndex(), 0);
    EXPECT_EQ(f.w.cmbMappa()->currentIndex(), 0);
}

// F4 lists this window's own table whatever another window left named; a
// save the table refuses is shown and leaves nothing behind.
TEST_F(TpMan, TheSearchListsTheTypesAndARefusedSaveIsShown)
{
    Form f;
    statoCore().gsNomeTabella = "TabCliRelazioni";
    QString tabellaAperta;
    QTimer::singleShot(0, [&] {
        QWidget* m = QApplication::activeModalWidget();
        ASSERT_TRUE(m);
        tabellaAperta = statoCore().gsNomeTabella;
        m->close();
        statoCore().gsCodiceScelto = "T";
        statoCore().gsDescrizioneScelta = "TITOLI";
    });
    QTest::keyClick(f.w.Cod1(), Qt::Key_F4);
    EXPECT_EQ(tabellaAperta, "TabTipiMand");
    EXPECT_EQ(f.w.Cod1()->text(), "T");

    ASSERT_TRUE(db().exec("CREATE TRIGGER rifiuta BEFORE INSERT ON TabTipiMand BEGIN SELECT RAISE(ABORT, 'no'); END"));
    f.w.Cmdv(3)->click();
    msgbox_script::pushAnswer(vbYes);
    f.digita("Q");
    f.w.Txt(1)->setText("QUOTE");
    f.w.cmbTipo()->setCurrentIndex(6);
    f.w.cmbMappa()->setCurrentIndex(5);
    msgbox_script::clear();
    f.w.Cmdv(1)->click();
    ASSERT_EQ(msgbox_script::shown().size(), 1u);
    EXPECT_TRUE(msgbox_script::shown()[0].text.startsWith("Errore in scrittura"));
    EXPECT_EQ(db().transactionDepth(), 0);
    EXPECT_EQ(riga("Q"), "");
}

// A type stored with a blank after its code (as an older book may hold) is
// that type: its code typed (in lower case too), the box left, shows it for
// change, and the confirm, by a click or by Alt+C, writes it over, its code
// as stored, instead of adding the code beside it.
TEST_F(TpMan, ATypeStoredWithABlankAfterItsCodeIsThatType)
{
    // A blank before the code too: the one-character box cannot show that
    // code whole, and the confirm writes the row it opened all the same.
    for (const char* memorizzato : {"K ", " K"})
    for (const bool conAltC : {false, true}) {
        SCOPED_TRACE(std::string("\"") + memorizzato + (conAltC ? "\", Alt+C" : "\", click"));
        ASSERT_TRUE(db().exec("DELETE FROM TabTipiMand WHERE trim(Codice) = 'K'"));
        ASSERT_TRUE(db().exec("INSERT INTO TabTipiMand (Codice, Descrizione, Tipo, Colonna) VALUES (?, 'VECCHIO', '1', 6)",
                              {QString::fromLatin1(memorizzato)}));
        msgbox_script::clear();
        Form f;
        // One character fills the box, which is left by itself.
        prova::scrivi(f.w.Cod1(), QStringLiteral("k"));
        ASSERT_TRUE(prova::finche([&f] { return f.w.Txt(1)->text() == QLatin1String("VECCHIO"); }))
            << msgbox_script::shownTexts().join('|').toStdString();
        EXPECT_EQ(f.w.windowTitle(), "VARIAZIONE TIPI MANDATI");
        prova::scrivi(f.w.Txt(1), QStringLiteral("NUOVO"));
        ASSERT_TRUE(prova::raggiungibile(f.w.Cmdv(1)));
        if (conAltC)
            prova::altC(f.w.Txt(1), f.w.Cmdv(1));
        else
            QTest::mouseClick(f.w.Cmdv(1), Qt::LeftButton);
        prova::calma();
        EXPECT_TRUE(msgbox_script::shownTexts().isEmpty()) << msgbox_script::shownTexts().join('|').toStdString();
        auto q = db().query("SELECT Codice || '|' || Descrizione FROM TabTipiMand WHERE trim(Codice) = 'K'");
        QStringList righe;
        while (q.next())
            righe << q.value(0).toString();
        EXPECT_EQ(righe, QStringList{QString::fromLatin1(memorizzato) + QStringLiteral("|NUOVO")});
    }
}
