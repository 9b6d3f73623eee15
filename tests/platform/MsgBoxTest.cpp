// The tests' scripted message box answers a question as a user pressing Enter
// on the real box would, with its default button, unless the test queued
// another answer: a test that lets a question pass gets what the user gets.
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "platform/ui/MsgBox.h"
#include "platform/ui/MsgBoxFinestra.h"
#include "support/Tasti.h"

using namespace vestra;

namespace {

QMessageBox::StandardButton pulsanteQt(int risposta)
{
    switch (risposta) {
    case vbOK: return QMessageBox::Ok;
    case vbCancel: return QMessageBox::Cancel;
    case vbAbort: return QMessageBox::Abort;
    case vbRetry: return QMessageBox::Retry;
    case vbIgnore: return QMessageBox::Ignore;
    case vbYes: return QMessageBox::Yes;
    case vbNo: return QMessageBox::No;
    default: return QMessageBox::NoButton;
    }
}

// Enter pressed on the real box, laid out as the program lays it out.
QMessageBox::StandardButton invioSullaFinestra(int pulsanti)
{
    QMessageBox box;
    preparaMsgBox(box, QStringLiteral("Continuare?"), pulsanti, QStringLiteral("Prova"));
    box.open();
    if (!prova::esposta(&box))
        return QMessageBox::NoButton;
    QTest::keyClick(&box, Qt::Key_Return);
    if (!QTest::qWaitFor([&box] { return !box.isVisible(); }, prova::limite()))
        return QMessageBox::NoButton;
    return box.standardButton(box.clickedButton());
}

struct Caso {
    const char* nome;
    int pulsanti;
    int invio;  // the answer Enter gives
};

const Caso kCasi[] = {
    {"OK", vbOKOnly + vbInformation, vbOK},
    {"OK/Annulla", vbOKCancel + vbQuestion, vbOK},
    {"OK/Annulla, il secondo", vbOKCancel + vbQuestion + vbDefaultButton2, vbCancel},
    {"S\u00ec/No", vbYesNo + vbQuestion, vbYes},
    {"S\u00ec/No, il secondo", vbYesNo + vbQuestion + vbDefaultButton2, vbNo},
    {"S\u00ec/No/Annulla", vbYesNoCancel + vbExclamation, vbYes},
    {"S\u00ec/No/Annulla, il secondo", vbYesNoCancel + vbExclamation + vbDefaultButton2, vbNo},
    {"S\u00ec/No/Annulla, il terzo", vbYesNoCancel + vbExclamation + vbDefaultButton3, vbCancel},
    {"Riprova/Annulla", vbRetryCancel + vbCritical, vbRetry},
    {"Riprova/Annulla, il secondo", vbRetryCancel + vbCritical + vbDefaultButton2, vbCancel},
    {"Interrompi/Riprova/Ignora, il secondo", vbAbortRetryIgnore + vbDefaultButton2, vbRetry},
    {"Interrompi/Riprova/Ignora, il terzo", vbAbortRetryIgnore + vbDefaultButton3, vbIgnore},
};

TEST(MsgBoxScritta, AnUnscriptedQuestionGetsTheAnswerEnterGivesOnTheRealBox)
{
    ASSERT_TRUE(msgbox_script::enabled());
    for (const Caso& c : kCasi) {
        SCOPED_TRACE(c.nome);
        msgbox_script::clear();
        EXPECT_EQ(MsgBox(QStringLiteral("Continuare?"), c.pulsanti), c.invio);
        ASSERT_EQ(msgbox_script::shown().size(), 1u);
        EXPECT_EQ(msgbox_script::shown().front().answer, c.invio);
        EXPECT_EQ(invioSullaFinestra(c.pulsanti), pulsanteQt(c.invio));
    }
}

// An answer the test queued is given instead of the default button, once:
// the next question gets Enter's answer again.
TEST(MsgBoxScritta, AQueuedAnswerOverridesTheDefaultButtonOnce)
{
    msgbox_script::clear();
    const int domanda = vbYesNo + vbQuestion + vbDefaultButton2;
    msgbox_script::pushAnswer(vbYes);
    EXPECT_EQ(MsgBox(QStringLiteral("Cancellare?"), domanda), vbYes);
    EXPECT_EQ(MsgBox(QStringLiteral("Cancellare?"), domanda), vbNo);
    msgbox_script::pushAnswer(vbNo);
    EXPECT_EQ(MsgBox(QStringLiteral("Continuare?"), vbYesNo + vbQuestion), vbNo);
    EXPECT_EQ(MsgBox(QStringLiteral("Continuare?"), vbYesNo + vbQuestion), vbYes);
}

// A step that keeps failing, asked again on every Retry, would loop for ever
// in a test that lets the question pass: the scripted box stops it and names
// the question.
TEST(MsgBoxScrittaDeathTest, AnEndlessUnscriptedRetryStopsTheTest)
{
    EXPECT_DEATH(
        {
            msgbox_script::clear();
            while (MsgBox(QStringLiteral("ARCHIVIO BLOCCATO"), vbRetryCancel + vbExclamation) == vbRetry) {
            }
        },
        "ARCHIVIO BLOCCATO");
}

// Retries the test queued itself, however many, are no loop.
TEST(MsgBoxScritta, RetriesTheTestQueuedAreNoLoop)
{
    msgbox_script::clear();
    int volte = 0;
    for (int i = 0; i < 150; ++i)
        msgbox_script::pushAnswer(vbRetry);
    msgbox_script::pushAnswer(vbCancel);
    while (MsgBox(QStringLiteral("ARCHIVIO BLOCCATO"), vbRetryCancel + vbExclamation) == vbRetry)
        ++volte;
    EXPECT_EQ(volte, 150);
}

} // namespace
