#pragma once
// The real box behind MsgBox, for the tests that look at what the user would
// see (button texts, default button) without showing it.
#include <QString>

class QMessageBox;

namespace vestra {

// Fills a box as MsgBox shows it: title (the application's when empty), text,
// icon, buttons with their Italian texts, default button.
void preparaMsgBox(QMessageBox& box, const QString& text, int buttons, const QString& title = QString());

} // namespace vestra
