#pragma once
// Every message box and question of the program goes through MsgBox, so a
// test can queue the answers and read back what was shown. Nothing else
// calls QMessageBox directly.
#include <QString>
#include <QStringList>
#include <vector>

namespace vestra {

// Values as the program always used them (VB constants), so that stored or
// compared answers keep their meaning.
enum MsgButtons : int {
    vbOKOnly = 0, vbOKCancel = 1, vbAbortRetryIgnore = 2, vbYesNoCancel = 3,
    vbYesNo = 4, vbRetryCancel = 5,
    vbCritical = 16, vbQuestion = 32, vbExclamation = 48, vbInformation = 64,
    vbDefaultButton2 = 256, vbDefaultButton3 = 512
};
enum MsgAnswer : int {
    vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6, vbNo = 7
};

// Shows the message (or, when scripted, records it and returns the next
// queued answer). buttons is a sum of MsgButtons. An empty title means the
// application's title.
int MsgBox(const QString& text, int buttons = vbOKOnly, const QString& title = QString());

struct ShownMessage {
    QString text;
    QString title;
    int buttons = 0;
    int answer = 0;
};

namespace msgbox_script {
// Scripted mode: no window is ever shown. Answers are taken from the queue;
// when it is empty the box answers as Enter would, with its default button
// (the first one unless vbDefaultButton2/3 says otherwise), and the message is
// recorded all the same. A retry question answered Retry unscripted a hundred
// times in a row ends the process: the test loops on a step that keeps
// failing and should have queued its Cancel.
void enable(bool on = true);
bool enabled();
void pushAnswer(int answer);
void clear();                                 // forget answers and the record
const std::vector<ShownMessage>& shown();
QStringList shownTexts();
} // namespace msgbox_script

} // namespace vestra
