// Print settings window and printer choice.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

#include "core/Globals.h"
#include "core/Impostazioni.h"
#include "core/Percorsi.h"
#include "core/ui/StatoFinestre.h"
#include "core/ui/FrmPrt.h"
#include <QMainWindow>
#include "core/ui/Geometria.h"
#include "core/ui/SelPrint.h"
#include "platform/ini/Ini.h"
#include "platform/report/ReportOutput.h"
#include "platform/ui/Twips.h"

using namespace vestra;

namespace {

// Exercises the print settings window and its printer list against scripted printers and a
// settings file in a temporary folder. The window takes its fields from the settings in memory
// when it is built, so tests change those first and create the window afterwards. Its edits stay
// in its own fields until they are confirmed, and only then reach memory and file. Modal lists are
// driven by onModal, which queues the action before the call that blocks.
class FrmPrtTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetGlobals();
        // Set after the reset, so the reset cannot undo it. Only the path is given: the file does
        // not exist until something is written.
        percorsi().gsFileIni = tmp.filePath(QStringLiteral("Vestra11PP.ini"));
        report::print_script::clear();
        // The default is neither the first of the list nor the printer the tests store, so picking
        // by position or by the stored name would show up as a wrong result.
        report::print_script::setStampanti({QStringLiteral("Ufficio"), QStringLiteral("Sportello"),
                                            QStringLiteral("Archivio")},
                                           QStringLiteral("Sportello"));
    }
    // Keeps later tests from inheriting a path into the temporary folder, which is removed with
    // the fixture.
    void TearDown() override { resetGlobals(); }

    // Runs `act` on the modal window that `open` shows.
    static void onModal(const std::function<void(QWidget*)>& act, const std::function<void()>& open)
    {
        bool ran = false;
        // Queued before the window opens, because opening it blocks; the timer then fires inside
        // the modal event loop.
        QTimer::singleShot(0, [&] {
            QWidget* w = QApplication::activeModalWidget();
            // A fatal failure here leaves only the lambda; ran stays false and the check after the
            // call reports it.
            ASSERT_NE(w, nullptr);
            act(w);
            ran = true;
            // If the action left the window up, it is rejected here, otherwise the blocking call
            // would never return and the test would hang.
            if (w->isVisible())
                static_cast<QDialog*>(w)->reject();
        });
        open();
        EXPECT_TRUE(ran);
    }
    static QRadioButton* printer(QWidget* sel, const QString& name)
    {
        // The buttons all share one object name, so the text is what tells them apart; null means
        // the printer is not listed.
        for (auto* o : sel->findChildren<QRadioButton*>(QStringLiteral("optStampante")))
            if (o->text() == name)
                return o;
        return nullptr;
    }
    QString ini(const QString& key) { return LeggiIni(percorsi().gsFileIni, QStringLiteral("STAMPA"), key); }

    QTemporaryDir tmp;
};

} // namespace

TEST_F(FrmPrtTest, OpensOnTheCurrentSettings)
{
    // The kinds P, D and V stand at positions 0, 1 and 2 of the list, and only V shows the preview
    // frame.
    const struct { const char* tipo; int preview; int zoom; int kind; bool frame; } cases[] = {
        {"D", 3, 1, 1, false},
        {"P", 0, 0, 0, false},
        {"V", 6, 4, 2, true},
        {"V", 9, 7, 2, true}, // stored values beyond the lists select nothing
    };
    for (const auto& c : cases) {
        modificaImpostazioni().gsTipoStampa = QString::fromLatin1(c.tipo);
        modificaImpostazioni().gyPreview = c.preview;
        modificaImpostazioni().gyZoom = c.zoom;
        modificaImpostazioni().gsStampante = QStringLiteral("Ufficio");
        frmPRT f;
        EXPECT_EQ(f.windowTitle(), QStringLiteral("GESTIONE DELLE STAMPANTI"));
        EXPECT_EQ(f.findChild<QComboBox*>(QStringLiteral("cboTipo"))->currentIndex(), c.kind) << c.tipo;
        // The window is never shown, so isVisible would be false for all its children; isHidden
        // tells whether the frame itself was hidden.
        EXPECT_EQ(!f.findChild<QGroupBox*>(QStringLiteral("fraAnteprima"))->isHidden(), c.frame) << c.tipo;
        EXPECT_EQ(f.findChild<QLineEdit*>(QStringLiteral("txtStampante"))->text(), QStringLiteral("Ufficio"));
        // The zoom list ends at 4: a stored 4 selects the last entry, a stored 7 selects none,
        // which the combo box reports as -1.
        EXPECT_EQ(f.findChild<QComboBox*>(QStringLiteral("cboZoom"))->currentIndex(), c.zoom <= 4 ? c.zoom : -1);
        // Eight buttons, 0 to 7: with 9 stored, none of them may be ticked.
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(f.findChild<QRadioButton*>(QStringLiteral("optPreview%1").arg(i))->isChecked(), i == c.preview);
    }
    // Choosing the kind shows the preview frame only for "V (a video)".
    modificaImpostazioni().gsTipoStampa = QStringLiteral("D");
    frmPRT f;
    auto* kind = f.findChild<QComboBox*>(QStringLiteral("cboTipo"));
    auto* frame = f.findChild<QGroupBox*>(QStringLiteral("fraAnteprima"));
    kind->setCurrentIndex(2);
    EXPECT_FALSE(frame->isHidden());
    kind->setCurrentIndex(0);
    EXPECT_TRUE(frame->isHidden());
}

TEST_F(FrmPrtTest, ConfirmWritesTheFourKeysExitWritesNothing)
{
    modificaImpostazioni().gsTipoStampa = QStringLiteral("V");
    // Outside the eight positions, so the window opens with none ticked; the confirmation further
    // down must then leave the 9 alone.
    modificaImpostazioni().gyPreview = 9;
    modificaImpostazioni().gsStampante = QStringLiteral("Ufficio");
    {
        frmPRT f;
        // The blanks around the name test the trimming at confirmation, where it becomes "Nuova".
        f.findChild<QLineEdit*>(QStringLiteral("txtStampante"))->setText(QStringLiteral("  Nuova  "));
        f.findChild<QComboBox*>(QStringLiteral("cboTipo"))->setCurrentIndex(1);
        f.findChild<QComboBox*>(QStringLiteral("cboZoom"))->setCurrentIndex(3);
        QTest::mouseClick(f.findChild<QPushButton*>(QStringLiteral("cmdUscita")), Qt::LeftButton);
        EXPECT_EQ(f.result(), QDialog::Rejected);
    }
    // Set-up gave only a path, so a file here would mean that leaving the window had written
    // something.
    EXPECT_FALSE(QFile::exists(percorsi().gsFileIni));
    EXPECT_EQ(impostazioni().gsStampante, QStringLiteral("Ufficio"));
    EXPECT_EQ(impostazioni().gsTipoStampa, QStringLiteral("V"));

    frmPRT f;
    f.findChild<QLineEdit*>(QStringLiteral("txtStampante"))->setText(QStringLiteral("  Nuova  "));
    f.findChild<QComboBox*>(QStringLiteral("cboTipo"))->setCurrentIndex(1);
    f.findChild<QComboBox*>(QStringLiteral("cboZoom"))->setCurrentIndex(3);
    QTest::mouseClick(f.findChild<QPushButton*>(QStringLiteral("cmdConferma")), Qt::LeftButton);
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(impostazioni().gsStampante, QStringLiteral("Nuova"));
    EXPECT_EQ(impostazioni().gsTipoStampa, QStringLiteral("D"));
    EXPECT_EQ(impostazioni().gyPreview, 9); // no position ticked: kept
    EXPECT_EQ(impostazioni().gyZoom, 3);
    // The file must agree with memory: the trimmed name, the letter of the kind, and the numbers
    // as text.
    EXPECT_EQ(ini(QStringLiteral("STAMPANTE")), QStringLiteral("Nuova"));
    EXPECT_EQ(ini(QStringLiteral("TIPO")), QStringLiteral("D"));
    EXPECT_EQ(ini(QStringLiteral("PREVIEW")), QStringLiteral("9"));
    EXPECT_EQ(ini(QStringLiteral("ZOOM")), QStringLiteral("3"));
}

TEST_F(FrmPrtTest, PrinterChoiceFromTheList)
{
    modificaImpostazioni().gsStampante = QStringLiteral("Ufficio");
    frmPRT f;
    f.show();
    auto* field = f.findChild<QLineEdit*>(QStringLiteral("txtStampante"));

    // F4: the list, titled, with the default printer ticked; a click closes it.
    onModal([](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("STAMPANTE PREDEFINITA"));
        ASSERT_NE(printer(w, QStringLiteral("Sportello")), nullptr);
        // The list ticks the system's default printer, not the "Ufficio" that the field holds.
        EXPECT_TRUE(printer(w, QStringLiteral("Sportello"))->isChecked());
        EXPECT_FALSE(printer(w, QStringLiteral("Ufficio"))->isChecked());
        QTest::mouseClick(printer(w, QStringLiteral("Archivio")), Qt::LeftButton);
        // The click on a printer is enough to close the list, before the helper would reject it.
        EXPECT_FALSE(w->isVisible());
    }, [&] { QTest::keyClick(field, Qt::Key_F4); });
    EXPECT_EQ(field->text(), QStringLiteral("Archivio"));

    // "&ANNULLA" leaves the field as it was.
    onModal([](QWidget* w) {
        QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("cmdAnnulla")), Qt::LeftButton);
    }, [&] { QTest::mouseDClick(field, Qt::LeftButton); });
    EXPECT_EQ(field->text(), QStringLiteral("Archivio"));

    // "&CONFERMA" without a click returns the default printer.
    onModal([](QWidget* w) {
        QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("cmdConferma")), Qt::LeftButton);
    }, [&] { f.scegliStampante(); });
    // The field held "Archivio" until now, so confirming untouched replaces the earlier choice and
    // does not keep it.
    EXPECT_EQ(field->text(), QStringLiteral("Sportello"));
}

TEST_F(FrmPrtTest, PrinterListIsPulledOntoTheScreen)
{
    const int screenTwips = pxToTwips(QGuiApplication::primaryScreen()->geometry().width());
    SelPrint sel;
    sel.plTopForm = 300;
    // Only 30 twips, or 2 pixels, are left before the right edge, so the list cannot fit and has
    // to move left.
    sel.plLeftForm = screenTwips - 30;
    sel.plTitolo = QStringLiteral("STAMPANTE PREDEFINITA");
    // Works out the place without running the list, and writes the corrected left back into
    // plLeftForm.
    sel.prepara();
    EXPECT_EQ(sel.plLeftForm + pxToTwips(sel.frameGeometry().width()), screenTwips);
    EXPECT_EQ(sel.pos().x(), twipsToPx(sel.plLeftForm));
    // The top fits as asked and is left alone: 300 twips are 20 pixels.
    EXPECT_EQ(sel.pos().y(), twipsToPx(300));
}

TEST_F(FrmPrtTest, ModifyTakesThePrinterOfThePrintDialog)
{
    modificaImpostazioni().gsStampante = QStringLiteral("Ufficio");
    frmPRT f;
    auto* field = f.findChild<QLineEdit*>(QStringLiteral("txtStampante"));
    // The answer is queued before the click, because the print dialog is asked for during it;
    // false plays a dialog that was cancelled, so the field must not change.
    report::print_script::pushRisposta(false);
    QTest::mouseClick(f.findChild<QPushButton*>(QStringLiteral("cmdModifica")), Qt::LeftButton);
    EXPECT_EQ(field->text(), QStringLiteral("Ufficio"));
    report::print_script::pushRisposta(true, QStringLiteral("Archivio"));
    QTest::mouseClick(f.findChild<QPushButton*>(QStringLiteral("cmdModifica")), Qt::LeftButton);
    EXPECT_EQ(field->text(), QStringLiteral("Archivio"));
    // Picking a printer in the dialog fills the field only; the system's default stays as it was.
    EXPECT_EQ(report::stampantePredefinita(), QStringLiteral("Sportello"));
}

TEST_F(FrmPrtTest, PlacedByTheCallerOrAtTheOpenersTopLeft)
{
    QMainWindow opener;
    // Gives the opener a client area, on which the placement of the windows it opens is based.
    opener.setCentralWidget(new QWidget);
    MuoviTwips(&opener, 3000, 2000, 6000, 4500);
    opener.show();

    // Where the shared placement puts a window of the same size opened from
    // this opener (a window that would run off the screen is pulled back).
    QDialog riferimento;
    // A form built only for its size: where a window ends up can depend on its size when it must
    // be pulled back onto the screen.
    riferimento.resize(frmPRT().sizeHint());
    statoFinestre().gfrmRiferimento = &opener;
    RipristinaFinestra(&riferimento);
    const QPoint atteso(LeftTwips(&riferimento), TopTwips(&riferimento));
    // A window that was never placed could also stand at 0,0, and the comparison below would then
    // prove nothing.
    ASSERT_NE(atteso, QPoint(0, 0));

    // Set a second time because the placement above uses up the reference and clears it.
    statoFinestre().gfrmRiferimento = &opener;
    frmPRT dalleImpostazioni;
    dalleImpostazioni.show();
    EXPECT_EQ(QPoint(LeftTwips(&dalleImpostazioni), TopTwips(&dalleImpostazioni)), atteso);

    frmPRT dalChiamante;
    // Given before the window is shown, since showing it is what places it: 450 and 300 twips are
    // 30 and 20 pixels.
    dalChiamante.plLeftForm = 450;
    dalChiamante.plTopForm = 300;
    dalChiamante.show();
    EXPECT_EQ(dalChiamante.pos(), QPoint(twipsToPx(450), twipsToPx(300)));
}
