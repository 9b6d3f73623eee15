#pragma once
// Window helpers beside the small routines of platform/util/SubRoutines.h:
// the weekday label and the floating-panel drag.
#include <QDate>
#include <QPoint>

class QLabel;
class QWidget;

namespace vestra {

// Sets the label's text to the Italian weekday name and its colour (Sunday
// red, Saturday orange, other days blue).
void NomeGiorno(QLabel* label, double date);
void NomeGiorno(QLabel* label, const QDate& date);

// Lets the user drag a panel with the mouse: called from the mouse-press
// handler of the panel's title (globalPress = where the button went down).
// A top-level window is handed to the window manager; a child panel follows
// the mouse inside its parent until the button is released.
void TrascinaPannello(QWidget* panel, QPoint globalPress);
void TrascinaPannello(QWidget* panel);
// Installs that behaviour on a handle (the title label) for its panel.
void attachPanelDrag(QWidget* handle, QWidget* panel);

} // namespace vestra
