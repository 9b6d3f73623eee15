#pragma once
// The real box behind MsgBox, for the tests that look at what the user would
// see (button texts, default button) without showing it.
#include <QString>

class QMessageBox;

namespace vestra {

// Fills a box as MsgBox shows it: title (the application's when empty), text,
// icon, buttons with their Italian texts, default button; the box is at least
// as wide as its title needs (LarghezzaPerTitolo), so the title bar shows it
// whole.
void preparaMsgBox(QMessageBox& box, const QString& text, int buttons, const QString& title = QString());

// The outer width a window needs for the desktop to show its title whole: the
// title in the desktop's title font, bold, and the room of the window's icon
// and buttons beside it.
int LarghezzaPerTitolo(const QString& titolo);

} // namespace vestra
