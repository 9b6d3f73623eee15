// The date and period picker.
#include <gtest/gtest.h>

#include "core/Globals.h"
#include "core/Impostazioni.h"
#include "core/Percorsi.h"
#include "core/Sessione.h"
#include "platform/ini/Ini.h"
#include "platform/ui/MsgBox.h"
#include "platform/util/DayNumber.h"
#include "services/PeriodDates.h"
#include "services/ui/Datario.h"
#include "support/Attese.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace vestra;

namespace {

// Drives the date picker through its real widgets and checks what it leaves behind: the date and
// period in the session, whether the window stays open, and the INI file on disk. The window takes
// its starting values from the session when it is shown, so each test sets those fields before
// show(). A picker can open a second picker as a modal window, and the answer to that one has to
// be queued before the call that opens it. With today fixed at 13/12/2024 and the settings'
// calendar year at 2023, the two years can be told apart in the results.
const QDate kOggi(2024, 12, 13);

// Each test gets its own temporary folder, and the INI path points to a file that does not exist
// until something writes to it.
struct DatarioFixture : ::testing::Test {
    QTemporaryDir dir;
    void SetUp() override
    {
        resetGlobals();
        msgbox_script::clear();
        percorsi().gsFileIni = dir.filePath("Vestra11PP.ini");
        modificaImpostazioni().giAnnoSolare = 2023;
        // Fixes today, so that the last year of the list and the today button do not depend on the
        // clock.
        Datario::setOggiPerProve(kOggi);
    }
    void TearDown() override
    {
        // The fixed day is static and outlives the fixture, so an invalid date takes it back
        // before the next test.
        Datario::setOggiPerProve(QDate());
        msgbox_script::clear();
    }
    QByteArray ini() const
    {
        QFile f(percorsi().gsFileIni);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
    }
    QString chiave(const char* k) const { return LeggiIni(percorsi().gsFileIni, "PARAMETRI", k); }
    // Finds a child by its Qt object name. EXPECT is used because ASSERT needs a function
    // returning void, so a missing child is recorded with its name and null is returned.
    template <class T>
    static T* figlio(QWidget* w, const char* nome)
    {
        T* c = w->findChild<T*>(QString::fromLatin1(nome));
        EXPECT_NE(c, nullptr) << nome;
        return c;
    }
    static QStringList voci(QComboBox* c)
    {
        QStringList l;
        for (int i = 0; i < c->count(); ++i)
            l << c->itemText(i);
        return l;
    }
    // Answers the secondary window once it is shown: picks the date, or
    // leaves with F2 when the date is invalid.
    static void rispondiAusiliario(const QDate& d)
    {
        // The timer fires only once an event loop runs, here the loop of the modal window, so this
        // must be called before that window is opened. The date is captured by value because the
        // function has returned by then. One call answers one window.
        QTimer::singleShot(0, [d] {
            auto* aus = qobject_cast<Datario*>(QApplication::activeModalWidget());
            ASSERT_NE(aus, nullptr);
            ASSERT_EQ(aus->modo(), Datario::kModoAusiliario);
            if (!d.isValid()) {
                aus->esciF2();
                return;
            }
            aus->findChild<QCalendarWidget*>("Calendar1")->setSelectedDate(d);
            aus->findChild<QPushButton*>("Cmd_esci")->click();
        });
    }
};

} // namespace

TEST_F(DatarioFixture, F2AndTodayWriteNothing)
{
    // A confirmed choice without favourites stores -1 in this key, so the 7 would not survive an
    // unwanted write.
    ScriviIni(percorsi().gsFileIni, "PARAMETRI", "DataDefaultTmp", "7");
    const QByteArray prima = ini();
    {
        Datario d;
        // A real date is set first, so that the -1 found after F2 shows that the picker cleared
        // it.
        sessione().gdtData = dayNumber(QDate(2024, 3, 1));
        d.show();
        d.activateWindow();
        ASSERT_TRUE(prova::attivata(&d));
        QTest::keyClick(figlio<QCalendarWidget>(&d, "Calendar1"), Qt::Key_F2);
        EXPECT_FALSE(d.isVisible());
        EXPECT_EQ(sessione().gdtData, -1);
        EXPECT_EQ(ini(), prima);
    }
    {
        Datario d;
        sessione().gdtData = dayNumber(QDate(2024, 3, 1));
        d.show();
        auto* oggi = figlio<QPushButton>(&d, "Cmd_oggi");
        EXPECT_FALSE(oggi->isHidden());
        oggi->click();
        EXPECT_FALSE(d.isVisible());
        // The button's date replaces the 1 March given at the start, and the file still keeps its
        // bytes.
        EXPECT_EQ(sessione().gdtData, dayNumber(kOggi));
        EXPECT_EQ(ini(), prima);
    }
}

// In the program every window gets the shared keys first. F2 must still
// leave the picker without a date and without writing, whichever caption
// its exit button shows.
TEST_F(DatarioFixture, F2UnderTheProgramWideKeysWritesNothing)
{
    ScriviIni(percorsi().gsFileIni, "PARAMETRI", "DataDefaultTmp", "7");
    ScriviIni(percorsi().gsFileIni, "PARAMETRI", "Date", "01/06/2020|");
    const QByteArray prima = ini();
    // Three periods with two starting dates make six windows. Period -99 is the plain date without
    // the period frame, and -1 stands for no date. The streamed values name the pair that failed.
    for (const int periodo : {-99, 5, 3}) {
        for (const double data : {-1.0, dayNumber(QDate(2024, 3, 1))}) {
            Datario d;
            sessione().giPeriodo = periodo;
            sessione().gdtData = data;
            d.show();
            d.activateWindow();
            ASSERT_TRUE(prova::attivata(&d));
            QTest::keyClick(figlio<QCalendarWidget>(&d, "Calendar1"), Qt::Key_F2);
            EXPECT_FALSE(d.isVisible()) << periodo << " " << data;
            EXPECT_EQ(sessione().gdtData, -1) << periodo << " " << data;
            EXPECT_EQ(ini(), prima) << periodo << " " << data;
        }
    }
}

TEST_F(DatarioFixture, PeriodOptionsAndYearList)
{
    Datario d;
    sessione().giPeriodo = 3;
    sessione().giAnno = 0;   // the calendar year of the settings
    d.show();
    auto* anni = figlio<QComboBox>(&d, "Combo1");
    EXPECT_FALSE(anni->isHidden());
    EXPECT_EQ(anni->currentText(), "2023");
    EXPECT_EQ(anni->itemText(0), "1980");
    // The list runs from 1980 to the year of the fixed today, one year past the selected 2023.
    EXPECT_EQ(anni->itemText(anni->count() - 1), "2024");
    EXPECT_TRUE(figlio<QRadioButton>(&d, "Option1_3")->isChecked());
    // The caption carries 2024, the year of the fixed today, although the list stands on 2023.
    EXPECT_EQ(figlio<QRadioButton>(&d, "Option1_2")->text(), "Dal 01/01/2024");
    // Filling the window must not count as a change of period made by the user.
    EXPECT_FALSE(sessione().gfPeriodoCambiato);

    // The signal is emitted directly because setCurrentIndex() does not raise activated, which Qt
    // keeps for a choice made by the user.
    anni->activated(anni->findText("2021"));   // a year click keeps the window open
    EXPECT_EQ(sessione().giAnno, 2021);
    EXPECT_TRUE(sessione().gfPeriodoCambiato);
    EXPECT_TRUE(d.isVisible());

    // Lowered again, so that the check after the option click cannot pass on the flag raised by
    // the year.
    sessione().gfPeriodoCambiato = false;
    figlio<QCalendarWidget>(&d, "Calendar1")->setSelectedDate(QDate(2024, 2, 29));
    figlio<QRadioButton>(&d, "Option1_1")->click();   // any option but 3 closes at once
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(sessione().giPeriodo, 1);
    EXPECT_TRUE(sessione().gfPeriodoCambiato);
    EXPECT_EQ(sessione().gdtData, dayNumber(QDate(2024, 2, 29)));
    EXPECT_EQ(chiave("DataDefaultTmp"), "-1");        // no favourites

    struct Case { int anno; int periodo; QString atteso; };
    // Year 4010 is shown as 2010, while 1970 lies before the first entry, 1980, and leaves no year
    // selected. The same window is shown again for each case, which also proves that show() reads
    // the session anew.
    const Case casi[] = {{4010, 3, "2010"}, {1970, 3, ""}};
    for (const auto& c : casi) {
        sessione().giAnno = c.anno;
        sessione().giPeriodo = c.periodo;
        d.show();
        EXPECT_EQ(anni->currentText(), c.atteso) << c.anno;
        d.reject();
    }
}

TEST_F(DatarioFixture, PlainDateHidesThePeriodAndLoadsFavourites)
{
    // The unreadable "xx" is dropped and the two-digit year 12 becomes 2012. The stored index 1
    // counts the dates that remain, so it selects 31/12/2012 and not the place where "xx" stood.
    ScriviIni(percorsi().gsFileIni, "PARAMETRI", "Date", "01/01/2010|xx|31/12/12");
    ScriviIni(percorsi().gsFileIni, "PARAMETRI", "DataDefaultTmp", "1");
    Datario d;
    sessione().giPeriodo = -99;
    d.show();
    EXPECT_TRUE(figlio<QGroupBox>(&d, "Frame1")->isHidden());
    auto* date = figlio<QComboBox>(&d, "cmbDate");
    EXPECT_EQ(voci(date), (QStringList{"01/01/2010", "31/12/2012"}));
    EXPECT_EQ(date->currentIndex(), 1);
    figlio<QPushButton>(&d, "Cmd_esci")->click();
    EXPECT_EQ(chiave("DataDefaultTmp"), "1");
}

TEST_F(DatarioFixture, FavouritesStayInOrderWithoutDuplicatesAndSurviveAReload)
{
    ScriviIni(percorsi().gsFileIni, "PARAMETRI", "Date", "01/06/2020|01/06/2022|");
    {
        Datario d;
        sessione().giPeriodo = 5;
        d.show();
        auto* date = figlio<QComboBox>(&d, "cmbDate");

        rispondiAusiliario(QDate(2021, 1, 15));
        d.aggiungiPreferita();
        // The order is by date and not by text: as text, "15/01/2021" would come after
        // "01/06/2022".
        EXPECT_EQ(voci(date), (QStringList{"01/06/2020", "15/01/2021", "01/06/2022"}));
        EXPECT_EQ(date->currentIndex(), 0);
        // The new date is on disk at once, before the picker is confirmed, and the last date is
        // also followed by a bar.
        EXPECT_EQ(chiave("Date"), "01/06/2020|15/01/2021|01/06/2022|");
        EXPECT_NE(d.ausiliario(), nullptr);
        EXPECT_EQ(d.ausiliario()->palette().color(QPalette::Window), QColor(128, 255, 128));

        // Taken after the first addition, so the duplicate and the F2 answer are both measured
        // against a list of three.
        const QByteArray prima = ini();
        rispondiAusiliario(QDate(2021, 1, 15));   // already there
        d.aggiungiPreferita();
        rispondiAusiliario(QDate());              // left with F2: nothing to add
        d.aggiungiPreferita();
        EXPECT_EQ(date->count(), 3);
        EXPECT_EQ(ini(), prima);

        // One date before all the others and one after them, to test insertion at both ends.
        rispondiAusiliario(QDate(2019, 2, 2));
        d.aggiungiPreferita();
        rispondiAusiliario(QDate(2030, 3, 3));
        d.aggiungiPreferita();
        EXPECT_EQ(voci(date).first(), "02/02/2019");
        EXPECT_EQ(voci(date).last(), "03/03/2030");

        // Emptying the selected favourite deletes it.
        date->setCurrentIndex(2);
        date->lineEdit()->selectAll();
        QTest::keyClick(date->lineEdit(), Qt::Key_Backspace);
        EXPECT_EQ(voci(date), (QStringList{"02/02/2019", "01/06/2020", "01/06/2022", "03/03/2030"}));
        EXPECT_EQ(date->currentIndex(), 0);
        EXPECT_EQ(LeggiDatePreferite(percorsi().gsFileIni), "02/02/2019|01/06/2020|01/06/2022|03/03/2030|");

        // Sixteen dates from 2031 to 2046 join the four that are left, which makes twenty. The
        // last, 05/05/2046, stands at index 19.
        for (int i = 0; i < 16; ++i) {
            rispondiAusiliario(QDate(2031 + i, 5, 5));
            d.aggiungiPreferita();
        }
        ASSERT_EQ(date->count(), 20);
        date->setCurrentIndex(19);
        figlio<QPushButton>(&d, "Cmd_esci")->click();
    }
    // The first picker is gone by now, so the dates and the selected index can only come from the
    // file.
    Datario d2;
    sessione().giPeriodo = 5;
    d2.show();
    auto* date = figlio<QComboBox>(&d2, "cmbDate");
    ASSERT_EQ(date->count(), 20);
    EXPECT_EQ(date->itemText(19), "05/05/2046");
    EXPECT_EQ(date->currentIndex(), 19);
    // The helper counts from zero in the stored text, as the combo box does in its rows.
    EXPECT_EQ(DataPreferita(LeggiDatePreferite(percorsi().gsFileIni), 19), QDate(2046, 5, 5));
}

TEST_F(DatarioFixture, PersonalisationDate)
{
    ScriviIni(percorsi().gsFileIni, "PARAMETRI", "datarendim", "31/12/2020");
    Datario d;
    sessione().giPeriodo = 6;
    // Set after the picker is built but before it is shown, in time for the text field.
    modificaImpostazioni().gsDataRendim = "31/12/2020";
    d.show();
    auto* testo = figlio<QLineEdit>(&d, "TDataRend");
    EXPECT_EQ(testo->text(), "31/12/2020");

    // A day that does not exist, a real date too far back to be accepted, and a word that is no
    // date. Each one must give the message and leave the stored date alone.
    for (const char* errata : {"32/01/2020", "01/01/1800", "boh"}) {
        msgbox_script::clear();
        testo->setText(errata);
        EXPECT_FALSE(d.validaDataPersonalizza());
        ASSERT_EQ(msgbox_script::shownTexts(), QStringList{"DATA PERSONALIZZA PORTAFOGLIO ERRATA"}) << errata;
        EXPECT_EQ(chiave("datarendim"), "31/12/2020");
    }
    // Confirming with a wrong date keeps the window open.
    figlio<QPushButton>(&d, "Cmd_esci")->click();
    EXPECT_TRUE(d.isVisible());

    rispondiAusiliario(QDate(2023, 6, 30));
    d.scegliDataPersonalizza();
    EXPECT_EQ(testo->text(), "30/06/2023");
    // Empty text is valid, unlike a wrong date, and clears the stored key.
    testo->setText("");
    EXPECT_TRUE(d.validaDataPersonalizza());
    EXPECT_EQ(chiave("datarendim"), "");
    testo->setText("15/05/2024");
    figlio<QPushButton>(&d, "Cmd_esci")->click();
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(chiave("datarendim"), "15/05/2024");
    // The confirmed date goes to the settings in memory as well as to the file, so the two agree.
    EXPECT_EQ(impostazioni().gsDataRendim, "15/05/2024");
}

TEST_F(DatarioFixture, SecondaryWindowWritesNothing)
{
    Datario d;
    d.setModo(Datario::kModoAusiliario);
    // A period other than -99, so the hidden frame below is due to the secondary mode.
    sessione().giPeriodo = 2;
    d.show();
    EXPECT_TRUE(figlio<QGroupBox>(&d, "Frame1")->isHidden());
    EXPECT_EQ(d.palette().color(QPalette::Window), QColor(128, 255, 128));
    figlio<QCalendarWidget>(&d, "Calendar1")->setSelectedDate(QDate(2022, 8, 31));
    figlio<QPushButton>(&d, "Cmd_esci")->click();
    EXPECT_EQ(sessione().gdtData, dayNumber(QDate(2022, 8, 31)));
    // The file was not even created, so no key of any kind was written.
    EXPECT_EQ(ini(), QByteArray("<none>"));
}
