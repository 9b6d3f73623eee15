// The town picker GesLocalita and the towns editor AggLocalita.
#include "Fissaggio.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <memory>

#include "clients/Localita.h"
#include "clients/ui/AggLocalita.h"
#include "clients/ui/GesLocalita.h"
#include "support/RigheEsatte.h"
#include "support/Tasti.h"

using namespace vestra;

namespace {

// Runs the town picker and the towns editor on a small set of towns, moving the focus as a user
// would, because leaving a field is what starts a lookup or a check. The picker talks through the
// shared client state: it takes its opening text from gsLocalita and hands back town, postal code
// and province there. The editor works on the LOCALITA table directly, where a town may have
// several rows with different postal codes. Both windows must be gone before the base fixture
// closes the database.
class LocalitaTest : public test::FissaggioClienti {
protected:
    void SetUp() override
    {
        // The base opens the database, so the rows can only be added after it. The doubled quote
        // in the SQL stores FORLI', a name with an apostrophe that the searches below depend on.
        FissaggioClienti::SetUp();
        ASSERT_TRUE(db().exec(QStringLiteral(
            "INSERT INTO LOCALITA (LocLocalita, LocCAP, LocProvincia, LocPrefisso, LocRegione) VALUES"
            " ('FORLI''', '47121', 'FC', '0543', 'EMI'), ('FORMIA', '04023', 'LT', '0771', 'LAZ'),"
            " ('FOGGIA', '71121', 'FG', '0881', 'PUG'), ('ROMA', '00118', 'RM', '06', 'LAZ'),"
            " ('MILANO', '20121', 'MI', '02', 'LOM')")));
        ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO TabProvincie (Codice, Descrizione) VALUES"
                                             " ('RM', 'ROMA'), ('MI', 'MILANO')")));
    }
    void TearDown() override
    {
        picker.reset();
        editor.reset();
        FissaggioClienti::TearDown();
    }
    void apriPicker(const QString& testo)
    {
        // Set before Carica, so that the picker opens with this text and with its towns already
        // listed.
        statoClienti().gsLocalita = testo;
        picker = std::make_unique<GesLocalita>();
        picker->Carica();
        picker->show();
        ASSERT_TRUE(prova::attivata(picker.get()));
        QCoreApplication::processEvents();
    }
    QStringList elencate() const
    {
        QStringList l;
        // Row 0 is not a town, so the count starts at 1; a grid with nothing below that row gives
        // an empty list.
        for (int r = 1; r < picker->Grid1()->rowCount(); ++r)
            l << picker->Grid1()->item(r, 0)->text();
        return l;
    }
    void apriEditor()
    {
        editor = std::make_unique<AggLocalita>();
        editor->Carica();
        editor->show();
        ASSERT_TRUE(prova::attivata(editor.get()));
        // The editor looks a town up when its name box loses the focus, so the box must have it
        // first.
        editor->Cod1()->setFocus();
        QCoreApplication::processEvents();
    }
    static int righe(const char* localita)
    {
        // Counts the rows under one exact name, whatever their postal code, so the same town can
        // count more than once.
        return db().scalar(QStringLiteral("SELECT COUNT(*) FROM LOCALITA WHERE LocLocalita = ?"),
                           {QString::fromUtf8(localita)}).toInt();
    }

    std::unique_ptr<GesLocalita> picker;
    std::unique_ptr<AggLocalita> editor;
};

// Towns are matched by their beginning and listed by name, not in the order they were inserted.
// Typed characters count as themselves: the apostrophe of FORLI' must not break the query, and FO%
// finds nothing, where a wildcard would have listed the three towns under FO.
TEST_F(LocalitaTest, ThePickerListsTownsByTheirBeginning)
{
    apriPicker(QString());
    EXPECT_TRUE(elencate().isEmpty());
    EXPECT_FALSE(picker->cmdRt(1)->isVisible());
    struct Caso {
        const char* testo;
        QStringList citta;
    } casi[] = {
        {"F", {}},
        {"FO", {QStringLiteral("FOGGIA"), QStringLiteral("FORLI'"), QStringLiteral("FORMIA")}},
        {"FORLI'", {QStringLiteral("FORLI'")}},
        {"FO\"", {}},
        {"FO%", {}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.testo);
        picker->CodTab()->setText(QString::fromUtf8(c.testo));
        QCoreApplication::processEvents();
        // With a single letter typed the list is not compared; only the absence of message boxes
        // at the end covers that case.
        if (QByteArray(c.testo).size() >= 2) {
            EXPECT_EQ(elencate(), c.citta);
        }
    }
    EXPECT_TRUE(msgbox_script::shown().empty());
}

TEST_F(LocalitaTest, LeavingTheFieldTakesTheFirstTownAndExitTakesNothing)
{
    // A press on "&USCITA" with towns listed hands nothing back.
    statoClienti().gsCap = QStringLiteral("X");
    apriPicker(QStringLiteral("FORL"));
    picker->CodTab()->setFocus();
    QCoreApplication::processEvents();
    ASSERT_EQ(elencate(), QStringList{QStringLiteral("FORLI'")});
    // The press comes while the field has the focus and a town is listed, the very state in which
    // leaving the field takes the first town. The exit button has to win over that.
    QTest::mouseClick(picker->cmdRt(2), Qt::LeftButton);
    EXPECT_FALSE(picker->presa());
    EXPECT_EQ(statoClienti().gsCap, QStringLiteral("X"));
    picker.reset();

    // Tab out of the field takes the first town, by its key.
    apriPicker(QStringLiteral("FORL"));
    picker->CodTab()->setFocus();
    QCoreApplication::processEvents();
    // Here the focus goes to the other button by Tab, which is an ordinary leaving: the first
    // listed town is taken with its postal code and province.
    picker->cmdRt(1)->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    EXPECT_TRUE(picker->presa());
    EXPECT_EQ(statoClienti().gsLocalita, QStringLiteral("FORLI'"));
    EXPECT_EQ(statoClienti().gsCap, QStringLiteral("47121"));
    EXPECT_EQ(statoClienti().gsProvincia, QStringLiteral("FC"));
}

TEST_F(LocalitaTest, TheEditorShowsChecksAndSavesATown)
{
    apriEditor();
    editor->Cod1()->setText(QStringLiteral("ROMA"));
    editor->Btxt(1)->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("VARIAZIONE LOCALITA'"));
    EXPECT_EQ(editor->Btxt(1)->text(), QStringLiteral("00118"));
    EXPECT_EQ(editor->Combo1()->currentText(), QStringLiteral("LAZIO"));
    EXPECT_EQ(editor->DesProv()->text(), QStringLiteral("ROMA"));

    struct Caso {
        int campo;
        const char* testo;
        const char* messaggio;
        const char* buono;
    } casi[] = {{1, "123", "C.A.P. FORMALMENTE ERRATO O NON INDICATO", "00118"}, {2, "XX", "PROVINCIA INESISTENTE", "RM"}};
    // A wrong value is reported once and the focus returns to its box. The good value is put back
    // at the end because the next case moves the focus out of that box, and a wrong one would be
    // reported again.
    for (const Caso& c : casi) {
        msgbox_script::clear();
        editor->Btxt(c.campo)->setFocus();
        QCoreApplication::processEvents();
        editor->Btxt(c.campo)->setText(QString::fromLatin1(c.testo));
        editor->Btxt(3)->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        ASSERT_EQ(msgbox_script::shownTexts(), QStringList{QString::fromLatin1(c.messaggio)});
        EXPECT_EQ(QApplication::focusWidget(), editor->Btxt(c.campo));
        editor->Btxt(c.campo)->setText(QString::fromLatin1(c.buono));
    }
    // A new postal code adds a row; the old one stays.
    editor->Btxt(1)->setText(QStringLiteral("00199"));
    editor->Btxt(2)->setText(QStringLiteral("RM"));
    QTest::mouseClick(editor->Cmdv(1), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(righe("ROMA"), 2);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT LocRegione FROM LOCALITA WHERE LocCAP = '00199'")).toString(),
              QStringLiteral("LAZ"));
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("GESTIONE DELLE LOCALITA' ITALIANE"));
    EXPECT_TRUE(editor->Cod1()->isEnabled());
}

TEST_F(LocalitaTest, TheEditorInsertsStepsAndReportsAFailedSave)
{
    apriEditor();
    // A town that is not there is offered for insertion.
    msgbox_script::pushAnswer(vbYes);
    editor->Cod1()->setText(QStringLiteral("ZAGAROLO"));
    editor->Btxt(1)->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("INSERIMENTO LOCALITA' ITALIANE"));
    EXPECT_FALSE(editor->Cod1()->isEnabled());
    // Makes the insert fail in the database. The editor must report the text, store nothing and
    // stay in insertion, so that the same button works once the trigger is dropped, without typing
    // anything again.
    ASSERT_TRUE(db().exec(QStringLiteral("CREATE TEMP TRIGGER guasto BEFORE INSERT ON LOCALITA"
                                         " BEGIN SELECT RAISE(ABORT, 'disco pieno'); END")));
    msgbox_script::clear();
    editor->Btxt(1)->setText(QStringLiteral("00039"));
    QTest::mouseClick(editor->Cmdv(1), Qt::LeftButton);
    ASSERT_EQ(msgbox_script::shown().size(), 1u);
    EXPECT_TRUE(msgbox_script::shown().front().text.contains(QStringLiteral("disco pieno")));
    EXPECT_EQ(righe("ZAGAROLO"), 0);
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("INSERIMENTO LOCALITA' ITALIANE"));
    ASSERT_TRUE(db().exec(QStringLiteral("DROP TRIGGER guasto")));
    QTest::mouseClick(editor->Cmdv(1), Qt::LeftButton);
    EXPECT_EQ(righe("ZAGAROLO"), 1);

    // Stepping in key order.
    editor->Cod1()->setText(QStringLiteral("MILANO"));
    editor->Btxt(1)->setText(QStringLiteral("20121"));
    editor->Muoviti_Click(0);
    EXPECT_EQ(editor->Cod1()->text(), QStringLiteral("ROMA"));
    editor->Muoviti_Click(1);
    EXPECT_EQ(editor->Cod1()->text(), QStringLiteral("MILANO"));
}


// A province stored in two shapes ("QQ" beside its twin "QQ ") or alone with
// a blank before it (" WW"): the town editor shows the town's own row, takes
// a province typed by the row it names, and a confirm with nothing changed
// leaves the town's row as it was.
TEST_F(LocalitaTest, TheEditorKeepsTheProvinceRowTheTownNames)
{
    ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO TabProvincie (Codice, Descrizione) VALUES"
                                         " ('QQ', 'QU PIANA'), ('QQ ', 'QU SPAZIO'), (' WW', 'VU PRIMA')")));
    struct Caso {
        const char* memorizzata;   // the town's province when it opens
        const char* digitata;      // typed key by key, then left (nullptr: left as loaded)
        const char* attesa;        // the row the box holds and the town stores
        const char* descrizione;
    };
    const Caso casi[] = {
        {"QQ ", nullptr, "QQ ", "QU SPAZIO"},
        {"QQ", nullptr, "QQ", "QU PIANA"},
        {" WW", nullptr, " WW", "VU PRIMA"},
        {"QQ ", "ww", " WW", "VU PRIMA"},
        {" WW", "qq", "QQ", "QU PIANA"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::string("province \"") + c.memorizzata + "\", " + (c.digitata ? std::string("typed \"") + c.digitata + "\"" : std::string("left as loaded")));
        msgbox_script::clear();
        // The same town and postal code replace the row of the case before, so GEMELLA has one row
        // and the lookups by name alone are unambiguous.
        ASSERT_TRUE(db().exec(QStringLiteral("INSERT OR REPLACE INTO LOCALITA (LocLocalita, LocCAP, LocProvincia, LocPrefisso, LocRegione)"
                                             " VALUES ('GEMELLA', '11111', ?, '011', 'PIE')"),
                              {QString::fromLatin1(c.memorizzata)}));
        // Taken before the editor opens, to be compared with the row after a confirm that changed
        // nothing.
        const QStringList riga = prova::righeEsatte(QStringLiteral("LOCALITA"), QStringLiteral("LocLocalita = 'GEMELLA'"), {});
        apriEditor();
        prova::scrivi(editor->Cod1(), QStringLiteral("GEMELLA"));
        prova::tab(editor->Cod1());
        ASSERT_EQ(editor->windowTitle(), QStringLiteral("VARIAZIONE LOCALITA'"));
        EXPECT_EQ(editor->Btxt(2)->text().toStdString(), c.memorizzata);
        if (c.digitata) {
            editor->Btxt(2)->setFocus(Qt::TabFocusReason);
            prova::riscrivi(editor->Btxt(2), QString::fromLatin1(c.digitata));
        } else {
            // The box is entered and left even when nothing is typed, so that its check runs on
            // the loaded value and could be caught swapping "QQ " for "QQ".
            editor->Btxt(2)->setFocus(Qt::TabFocusReason);
        }
        prova::tab(editor->Btxt(2));
        EXPECT_EQ(msgbox_script::shownTexts(), QStringList());
        EXPECT_EQ(editor->Btxt(2)->text().toStdString(), c.attesa);
        EXPECT_EQ(editor->DesProv()->text().toStdString(), c.descrizione);
        QTest::mouseClick(editor->Cmdv(1), Qt::LeftButton);
        QCoreApplication::processEvents();
        // The brackets make leading and trailing blanks part of the compared text: "QQ " must come
        // back as [QQ ] and " WW" as [ WW].
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT '[' || LocProvincia || ']' FROM LOCALITA WHERE LocLocalita = 'GEMELLA'")).toString().toStdString(),
                  "[" + std::string(c.attesa) + "]");
        if (!c.digitata) {
            EXPECT_EQ(prova::righeEsatte(QStringLiteral("LOCALITA"), QStringLiteral("LocLocalita = 'GEMELLA'"), {}), riga);
        }
        editor.reset();
    }
}

} // namespace
