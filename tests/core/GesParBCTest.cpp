// The good/bad class names window: keys per firm suffix, the two switches,
// the firm switch that leaves the active firm alone, and the box keys.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "core/Percorsi.h"
#include "core/ui/GesParBC.h"
#include "platform/ini/Ini.h"
#include "support/TestEnv.h"

using namespace vestra;

namespace {

// Finds a box by its object name, so 3 gives "Txt(3)". Numbers 1 to 16 are the class names and 17
// is the note. A number with no box gives a null pointer, which the tests below would dereference.
QLineEdit* txt(GesParBC& w, int n) { return w.findChild<QLineEdit*>(QStringLiteral("Txt(%1)").arg(n)); }

// Seeds the keys of both firms with different values ("cv3" against "ob3"), so a window that reads
// or writes the wrong firm's key shows up as a wrong text.
class GesParBCTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here leaves SetUp at once, and gtest then skips the test body.
        ASSERT_TRUE(env.start());
        percorsi().gsSuffissoRete = QStringLiteral("_CV");
        ini = percorsi().gsFileIni;
        for (int n = 1; n <= 16; ++n) {
            // The suffix stands between NOMEBC and the number: "_CV" and 3 give NOMEBC_CV3, while
            // the firm with the empty suffix has NOMEBC3.
            ScriviIni(ini, QStringLiteral("BUONCATT"), QStringLiteral("NOMEBC_CV%1").arg(n), QStringLiteral("cv%1").arg(n));
            ScriviIni(ini, QStringLiteral("BUONCATT"), QStringLiteral("NOMEBC%1").arg(n), QStringLiteral("ob%1").arg(n));
        }
        // The note key ends in an underscore of its own before the suffix, hence two of them in
        // NOTE__CV and one in NOTE_ for the empty suffix.
        ScriviIni(ini, QStringLiteral("BUONCATT"), QStringLiteral("NOTE__CV"), QStringLiteral("nota cv"));
        ScriviIni(ini, QStringLiteral("BUONCATT"), QStringLiteral("NOTE_"), QStringLiteral("nota ob"));
    }
    test::TestEnv env;
    QString ini;
};

TEST_F(GesParBCTest, ReadsAndWritesTheFirmOfTheSuffixWithoutChangingTheActiveOne)
{
    GesParBC w;
    EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("lbDitta"))->text(), QStringLiteral("CORVEL"));
    EXPECT_EQ(txt(w, 1)->text(), QStringLiteral("cv1"));
    EXPECT_EQ(txt(w, 16)->text(), QStringLiteral("cv16"));
    EXPECT_EQ(txt(w, 17)->text(), QStringLiteral("nota cv"));

    // The outer spaces must be gone from the file after conferma, for the names and the note
    // alike.
    txt(w, 3)->setText(QStringLiteral("  Prudenti  "));
    txt(w, 17)->setText(QStringLiteral(" nuova nota "));
    w.conferma();
    EXPECT_EQ(LeggiIni(ini, QStringLiteral("BUONCATT"), QStringLiteral("NOMEBC_CV3")), QStringLiteral("Prudenti"));
    EXPECT_EQ(LeggiIni(ini, QStringLiteral("BUONCATT"), QStringLiteral("NOTE__CV")), QStringLiteral("nuova nota"));
    EXPECT_EQ(LeggiIni(ini, QStringLiteral("BUONCATT"), QStringLiteral("NOMEBC3")), QStringLiteral("ob3"));

    // The label shows the other firm: its own keys, the active firm unchanged.
    GesParBC w2;
    w2.cambiaDitta();
    EXPECT_EQ(w2.findChild<QLabel*>(QStringLiteral("lbDitta"))->text(), QStringLiteral("ORBELIX BANK"));
    EXPECT_EQ(txt(w2, 3)->text(), QStringLiteral("ob3"));
    EXPECT_EQ(txt(w2, 17)->text(), QStringLiteral("nota ob"));
    txt(w2, 3)->setText(QStringLiteral("Audaci"));
    // Saving follows the firm shown, not the active one: NOMEBC3 changes, while NOMEBC_CV3 keeps
    // the "Prudenti" saved by the first window.
    w2.conferma();
    EXPECT_EQ(LeggiIni(ini, QStringLiteral("BUONCATT"), QStringLiteral("NOMEBC3")), QStringLiteral("Audaci"));
    EXPECT_EQ(LeggiIni(ini, QStringLiteral("BUONCATT"), QStringLiteral("NOMEBC_CV3")), QStringLiteral("Prudenti"));
    EXPECT_EQ(percorsi().gsSuffissoRete, QStringLiteral("_CV"));
    EXPECT_EQ(NomeDittaBC(QStringLiteral("_XX")), QString());
}

TEST_F(GesParBCTest, Switches)
{
    struct Caso {
        const char* inUso;
        const char* classe;
        bool si;
        // The digits in the file are not Qt's enum values: "1" stands for Checked, which Qt
        // numbers 2, and "2" for PartiallyChecked, which Qt numbers 1. A plain cast would swap the
        // two.
        Qt::CheckState stato;
        const char* scrittoClasse;
    };
    // The in-use switch is on for S in either case with spaces around it; "si" counts as off and
    // is written back as N.
    const Caso casi[] = {
        {" s ", "1", true, Qt::Checked, "1"},
        {"S", "", true, Qt::Unchecked, "0"},
        {"N", "2", false, Qt::PartiallyChecked, "2"},
        {"", "7", false, Qt::Unchecked, "0"},   // a value the box cannot show reads as cleared
        {"si", "1", false, Qt::Checked, "1"},
    };
    for (const Caso& c : casi) {
        // The two switches live in different files, this one in gsFileIniServer and the class one
        // in gsFileIni. Both are set before the window is built, since it shows them without a
        // further call.
        ScriviIni(percorsi().gsFileIniServer, QStringLiteral("PARAMETRI"), QStringLiteral("BuoniCattivi"), QString::fromLatin1(c.inUso));
        ScriviIni(ini, QStringLiteral("PARAMETRI"), QStringLiteral("BuoniCattiviClass"), QString::fromLatin1(c.classe));
        GesParBC w;
        auto* cmb = w.findChild<QComboBox*>(QStringLiteral("cmbBuonCatt"));
        auto* chk = w.findChild<QCheckBox*>(QStringLiteral("chkClassifBC"));
        EXPECT_EQ(cmb->currentText(), c.si ? QStringLiteral("SI") : QStringLiteral("NO")) << c.inUso;
        EXPECT_EQ(chk->checkState(), c.stato) << c.classe;
        // The window is never shown here, so isVisible would be false in every row; isVisibleTo
        // asks only whether the box itself is hidden within the window.
        EXPECT_EQ(chk->isVisibleTo(&w), c.si);
        w.conferma();
        // written back as S/N; the box value even while hidden
        EXPECT_EQ(LeggiIni(percorsi().gsFileIniServer, QStringLiteral("PARAMETRI"), QStringLiteral("BuoniCattivi")),
                  c.si ? QStringLiteral("S") : QStringLiteral("N"));
        EXPECT_EQ(LeggiIni(ini, QStringLiteral("PARAMETRI"), QStringLiteral("BuoniCattiviClass")),
                  QString::fromLatin1(c.scrittoClasse));
    }
    // Choosing SI shows the box at once.
    GesParBC w;
    // The last row left N in the file, so this window opens on NO, which is index 1; index 0 is
    // SI.
    auto* cmb = w.findChild<QComboBox*>(QStringLiteral("cmbBuonCatt"));
    cmb->setCurrentIndex(1);
    EXPECT_FALSE(w.findChild<QCheckBox*>(QStringLiteral("chkClassifBC"))->isVisibleTo(&w));
    cmb->setCurrentIndex(0);
    EXPECT_TRUE(w.findChild<QCheckBox*>(QStringLiteral("chkClassifBC"))->isVisibleTo(&w));
}

TEST_F(GesParBCTest, BoxKeys)
{
    GesParBC w;
    w.show();
    // hasFocus holds only in the active window, so showing and activating it must come before the
    // focus checks.
    QApplication::setActiveWindow(&w);
    txt(w, 17)->setFocus();
    // The arrows run in a ring: Down from 17 goes to 1, and Up from 1 goes back to 17.
    QTest::keyClick(txt(w, 17), Qt::Key_Down);
    EXPECT_TRUE(txt(w, 1)->hasFocus());
    QTest::keyClick(txt(w, 1), Qt::Key_Up);
    EXPECT_TRUE(txt(w, 17)->hasFocus());
    QTest::keyClick(txt(w, 17), Qt::Key_Up);
    EXPECT_TRUE(txt(w, 16)->hasFocus());

    // Ctrl+R puts back the text the box had on entry.
    txt(w, 16)->setText(QStringLiteral("cambiato"));
    QTest::keyClick(txt(w, 16), Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(txt(w, 16)->text(), QStringLiteral("cv16"));
    // Enter moves on and never closes the window.
    QTest::keyClick(txt(w, 16), Qt::Key_Return);
    EXPECT_FALSE(txt(w, 16)->hasFocus());
    EXPECT_TRUE(w.isVisible());
    w.findChild<QPushButton*>(QStringLiteral("Command1(1)"))->click();
    EXPECT_FALSE(w.isVisible());
    // The file holds the text put back by Ctrl+R, not "cambiato".
    EXPECT_EQ(LeggiIni(ini, QStringLiteral("BUONCATT"), QStringLiteral("NOMEBC_CV16")), QStringLiteral("cv16"));
}

} // namespace
