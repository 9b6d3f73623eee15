// The application's look: the font the windows are laid out for, grid texts
// that shrink to their room, and Qt's and our own dialog texts in Italian.
#include <QApplication>
#include <QFileDialog>
#include <QFontInfo>
#include <QMessageBox>
#include <QPushButton>
#include <gtest/gtest.h>

#include "platform/ui/Aspetto.h"
#include "platform/ui/Griglia.h"
#include "platform/ui/TestoAdattato.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/MsgBoxFinestra.h"

using namespace vestra;

namespace {
QString senzaMnemonico(QString s) { return s.remove(QLatin1Char('&')); }
} // namespace

TEST(Aspetto, TheApplicationFontIsTheInstalledNarrowFaceAtEightPoints)
{
    // The test main applies the look as the program does: a window measured
    // here uses the user's font.
    const QFont f = QApplication::font();
    EXPECT_EQ(f.family(), QString::fromLatin1(kFamigliaApplicazione));
    EXPECT_DOUBLE_EQ(f.pointSizeF(), kPuntiApplicazione);
    // The face is really there (not a substitute with other widths): the
    // installer brings it.
    EXPECT_EQ(QFontInfo(f).family(), QString::fromLatin1(kFamigliaApplicazione));
    // Narrow as designed: a long upper-case label of the situation fits the
    // width its control was laid out with (1725 twips, 115 pixels).
    EXPECT_LE(QFontMetrics(f).horizontalAdvance(QStringLiteral("NASCONDI I VALORI")), 115);
}

TEST(Aspetto, QuestionsAndQtDialogsSpeakItalian)
{
    struct Caso {
        int pulsanti;
        QMessageBox::StandardButton b;
        const char* testo;
    };
    const Caso casi[] = {
        {vbYesNo, QMessageBox::Yes, "Sì"},          {vbYesNo, QMessageBox::No, "No"},
        {vbYesNoCancel, QMessageBox::Cancel, "Annulla"}, {vbOKCancel, QMessageBox::Ok, "OK"},
        {vbRetryCancel, QMessageBox::Retry, "Riprova"},
        {vbAbortRetryIgnore, QMessageBox::Abort, "Interrompi"},
        {vbAbortRetryIgnore, QMessageBox::Ignore, "Ignora"},
    };
    for (const auto& c : casi) {
        QMessageBox box;
        preparaMsgBox(box, QStringLiteral("Continuare?"), c.pulsanti | vbQuestion, QStringLiteral("Prova"));
        ASSERT_NE(box.button(c.b), nullptr) << c.testo;
        EXPECT_EQ(senzaMnemonico(box.button(c.b)->text()), QString::fromUtf8(c.testo));
        EXPECT_EQ(box.windowTitle(), QStringLiteral("Prova"));
    }
    // The default button follows vbDefaultButton2.
    QMessageBox box;
    preparaMsgBox(box, QStringLiteral("Cancellare?"), vbYesNo | vbDefaultButton2);
    EXPECT_EQ(box.defaultButton(), box.button(QMessageBox::No));

    // Qt's own texts (file dialogs, standard buttons of other dialogs) come
    // from its Italian catalogue, loaded at start-up.
    EXPECT_EQ(senzaMnemonico(QCoreApplication::translate("QPlatformTheme", "&Yes")), QStringLiteral("Sì"));
    EXPECT_NE(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Look in:"));
}

// A grid text longer than its column is drawn in a smaller size of the
// application font rather than cut, down to a floor; beyond it, cut as ever.
TEST(Aspetto, LongGridTextsShrinkToTheirRoomDownToAFloor)
{
    const QFont base = carattereApplicazione();
    const QString testo = QStringLiteral("-99.999,00");
    const int intero = QFontMetrics(base).horizontalAdvance(testo);
    struct Caso {
        const char* nome;
        int spazio;
        bool uguale;     // the base font comes back
    } casi[] = {
        {"fits", intero, true},
        {"a little short", intero * 9 / 10, false},
        {"far too short", intero / 3, true},
        {"empty text", 0, true},
    };
    for (const Caso& c : casi) {
        const QString t = c.spazio == 0 ? QString() : testo;
        const QFont f = carattereCheEntra(base, t, c.spazio);
        EXPECT_EQ(f == base, c.uguale) << c.nome;
        if (!c.uguale) {
            EXPECT_LE(QFontMetrics(f).horizontalAdvance(t), c.spazio) << c.nome;
            EXPECT_GE(f.pointSizeF(), base.pointSizeF() * kScalaMinima) << c.nome;
            EXPECT_EQ(f.family(), base.family()) << c.nome;
        }
    }

    // Every list grid gets it, cells and headings.
    Griglia g;
    EXPECT_NE(qobject_cast<IntestazioneAdattata*>(g.horizontalHeader()), nullptr);
    EXPECT_NE(qobject_cast<DelegatoTestoAdattato*>(g.itemDelegate()), nullptr);
}
