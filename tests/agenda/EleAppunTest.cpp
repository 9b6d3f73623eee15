// The appointment list window: opening by mode, strip, kind boxes, sorting.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QLocale>
#include <QMenu>
#include <QPushButton>

#include "FixtureAgenda.h"
#include "agenda/Appuntamenti.h"
#include "agenda/ui/EleAppun.h"
#include "core/Sessione.h"
#include "platform/ui/Griglia.h"
#include "platform/util/Orologio.h"

using namespace vestra;

namespace {

// Drives the appointment list window against a small database with today fixed at 15 March 2024,
// and checks what its boxes, strip and rows hold after each action. The session's client code
// picks the mode when the window is constructed, so a test sets it first: 1234 gives the
// one-client list, 0 the list of all clients. Tests then read the period and the row codes through
// two helpers. Expected dates and rows depend on the fixed day and the two seeded clients.
struct EleAppunTest : test::FixtureAgenda {
    void SetUp() override
    {
        test::FixtureAgenda::SetUp();
        msgbox_script::enable();
        fissaOggi(QDate(2024, 3, 15));
        for (const auto& [codice, descrizione, tipo] :
             {std::tuple{"A", "APERTO", " "}, std::tuple{"C", "CHIUSO", "C"}, std::tuple{"#", "NASCOSTO", " "}})
            ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO tabStatiApp (Codice, Descrizione, Tipo) VALUES (?, ?, ?)"),
                                  {codice, descrizione, tipo}));
        // ROSSI's visit string has twelve places, and the S in the third yields a periodic visit
        // in March. BIANCHI's is empty and yields none.
        ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO Clienti (CliCodice, CliRagsoc, CliVisite, CliLocalita)"
                                             " VALUES (1234, 'ROSSI', '  S         ', 'ROMA'),"
                                             " (77, 'BIANCHI', '', 'MILANO')")));
        // One stored appointment falls in March and one in April, so a period of this month and
        // the next holds both.
        appuntamento(1234, giorno(10, 3, 2024, 15, 30), QStringLiteral("VIS"));
        appuntamento(77, giorno(20, 4, 2024, 9), QStringLiteral("VIS"));
    }
    void TearDown() override
    {
        // The fixed day is dropped here so that it doesn't carry over into later tests.
        fissaOggi(QDate());
        test::FixtureAgenda::TearDown();
    }
    static QString periodo(const EleAppun& w)
    {
        QStringList t;
        // Boxes 1 to 3 hold the first date and 4 to 6 the last, so the joined text reads as two
        // dates in a row.
        for (int n = 1; n <= 6; ++n)
            t << w.Txt(n)->text();
        return t.join(QLatin1Char('/'));
    }
    static QList<int> codici(const EleAppun& w)
    {
        QList<int> r;
        // Rows keep their list order and repeats stay in, so a client listed twice shows as two
        // equal codes.
        for (const auto& x : w.modello()->righe())
            r << x.Codice;
        return r;
    }
};

TEST_F(EleAppunTest, OneClientOpensOnTheWholeStrip)
{
    sessione().glCliCodice = 1234;
    EleAppun w;
    ASSERT_TRUE(w.pronta());
    EXPECT_EQ(w.suffisso(), QStringLiteral("CLI"));
    EXPECT_EQ(periodo(w), QStringLiteral("01/10/2023/30/09/2024"));
    EXPECT_EQ(w.Txt(7)->text(), QStringLiteral("1234"));
    EXPECT_EQ(w.Txt(8)->text(), QStringLiteral("ROSSI"));
    EXPECT_FALSE(w.Txt(7)->isEnabled());
    EXPECT_TRUE(w.cmdAna()->isEnabled());
    // The session's code is zero while the window is open; closing it with reject() puts 1234
    // back.
    EXPECT_EQ(sessione().glCliCodice, 0);
    // One empty build, then one per kind box ticked by "0111".
    EXPECT_EQ(w.numeroBuild(), 4);
    EXPECT_EQ(w.flagQuali(), QStringLiteral("0111"));
    EXPECT_EQ(w.chkQuali(0)->checkState(), Qt::Unchecked);
    EXPECT_EQ(codici(w), QList<int>{1234});
    // States without "#", in the combo and the row menu.
    EXPECT_EQ(w.cmbStato()->count(), 2);
    EXPECT_EQ(w.cmbStato()->itemText(1), QStringLiteral("C=CHIUSO"));
    EXPECT_EQ(w.MuS_Base()->actions().at(0)->text(), QStringLiteral("&A=APERTO"));
    // The period's middle opens the agenda when today is outside.
    EXPECT_EQ(w.GiornoApertura(), dayNumber(QDate(2024, 3, 15)));
    w.reject();
    EXPECT_EQ(sessione().glCliCodice, 1234);
}

TEST_F(EleAppunTest, AllClientsOpenOnThisMonthAndNext)
{
    sessione().glCliCodice = 0;
    EleAppun w;
    ASSERT_TRUE(w.pronta());
    EXPECT_EQ(w.suffisso(), QStringLiteral("ALL"));
    EXPECT_EQ(periodo(w), QStringLiteral("01/03/2024/30/04/2024"));
    EXPECT_FALSE(w.cmdAna()->isEnabled());
    // The strip counts from 1 at October 2023, which makes March 6 and April 7.
    EXPECT_TRUE(w.meseSelezionato(6) && w.meseSelezionato(7) && !w.meseSelezionato(5));
    EXPECT_EQ(w.numeroBuild(), 3);
    EXPECT_EQ(codici(w), (QList<int>{1234, 77}));
    // Ticking the periodic visits adds March's visit of 1234.
    w.chkQuali(0)->setCheckState(Qt::Checked);
    EXPECT_EQ(w.numeroBuild(), 4);
    EXPECT_EQ(codici(w), (QList<int>{1234, 1234, 77}));

    // Heading release: left ascending, right descending.
    w.OrdinaColonna(PaLocalita, Qt::LeftButton);
    EXPECT_EQ(w.ordine(), QStringLiteral("ORDER BY PaLocalita ASC, PaAbbinamento, PaData, PaRagsoc"));
    // MILANO sorts before ROMA, so 77 leads.
    EXPECT_EQ(codici(w), (QList<int>{77, 1234, 1234}));
    w.OrdinaColonna(PaLocalita, Qt::RightButton);
    EXPECT_EQ(w.ordine(), QStringLiteral("ORDER BY PaLocalita DESC, PaAbbinamento, PaData, PaRagsoc"));

    // A plain click on a month of the run clears the strip: the boxes keep
    // their dates and the list loses its periodic rows; a second click
    // picks that month alone.
    const int prima = w.numeroBuild();
    w.ClickMese(6);
    EXPECT_EQ(periodo(w), QStringLiteral("01/03/2024/30/04/2024"));
    // The descending locality order is still in force, which puts ROMA's 1234 ahead of MILANO's
    // 77.
    EXPECT_EQ(codici(w), (QList<int>{1234, 77}));
    // The code alone can't tell the client's stored appointment from the periodic visit, so the
    // row's origin is checked too.
    EXPECT_EQ(w.modello()->righe().at(0).Origine, QStringLiteral("S"));
    w.ClickMese(6);
    EXPECT_EQ(w.numeroBuild(), prima + 2);
    EXPECT_EQ(periodo(w), QStringLiteral("01/03/2024/31/03/2024"));
    EXPECT_EQ(codici(w), (QList<int>{1234, 1234}));

    // The locality filter; the arrows step without rebuilding.
    w.Txt(8)->setText(QStringLiteral("MIL"));
    // Index 1 moves the end date: 31 March plus one day is 1 April, and 30 more make 1 May, which
    // takes in the appointment of 20 April.
    w.SpostaData(1, +1);
    EXPECT_EQ(periodo(w), QStringLiteral("01/03/2024/01/04/2024"));
    w.SpostaData(1, +30);
    w.CostruisciElenco();
    EXPECT_EQ(codici(w), QList<int>{77});

    // Unticking the periodic box hides the pairs box.
    w.chkQuali(0)->setCheckState(Qt::Unchecked);
    // The window was never shown, so isVisible() would be false in any case; isHidden() tells
    // whether the box itself was hidden.
    EXPECT_TRUE(w.chkQuali(1)->isHidden());
}

TEST_F(EleAppunTest, TitleWritesTodayInItalianWhateverTheLocale)
{
    // The test program runs under the C locale, whose long date is English.
    ASSERT_EQ(QLocale().language(), QLocale::C);
    sessione().glCliCodice = 0;
    EleAppun w;
    ASSERT_TRUE(w.pronta());
    EXPECT_TRUE(w.windowTitle().endsWith(QString::fromUtf8("               venerd\u00ec 15 marzo 2024")))
        << w.windowTitle().toStdString();
}

TEST_F(EleAppunTest, TableThatCannotOpenIsNeverShown)
{
    ASSERT_TRUE(db().exec(QStringLiteral("DROP TABLE Appuntamenti")));
    sessione().glCliCodice = 1234;
    // Answers are queued before construction because the window tries the table there: Retry
    // brings a second failure and a second message, Cancel ends the attempts.
    msgbox_script::pushAnswer(vbRetry);
    msgbox_script::pushAnswer(vbCancel);
    EleAppun w;
    EXPECT_FALSE(w.pronta());
    // The window isn't ready, so exec() returns at once instead of waiting for a user.
    EXPECT_EQ(w.exec(), int(QDialog::Rejected));
    ASSERT_EQ(msgbox_script::shown().size(), 2u);
    EXPECT_TRUE(msgbox_script::shownTexts().at(0).startsWith(QStringLiteral("ERRORE IN APERTURA TABELLA 'APPUNTAMENTI'\n")));
    EXPECT_EQ(sessione().glCliCodice, 1234);
}

TEST_F(EleAppunTest, EditPanelAndColumnChooserMoveByTheirTitles)
{
    sessione().glCliCodice = 0;
    EleAppun w;
    ASSERT_TRUE(w.pronta());
    w.resize(1200, 800);
    w.show();
    // Each pair names a panel and then the title it is dragged by.
    test::pannelliTrascinatiDalTitolo(&w, {{"pctGest", "lbGesApp"}, {"pctColonne", "lbColonne"}});
    w.reject();
}

} // namespace
