#pragma once
// A list's rows stay under the pointer from a press to its release.
//
// A view scrolls a row clicked at its bottom edge, cut by the edge, into
// sight a moment after the click (once it is sure the click is no half of
// a double click), and while the button is held near the edge: the row then
// leaves the pointer, and a second click on the same point, the double
// click that follows or the key after it, falls on the next row. Here, in
// every list and grid of the program, the view's auto scroll is off from a
// press on its rows to the release: neither the press nor the scroll that
// follows it moves them. It comes back once the release has been handled,
// once no button is held (a press that opened a window or a menu may never
// see its release here), or with the next key on the view: keys and code
// still bring the row in hand into sight.
//
// The presses are seen by one application-wide filter, before anything
// else sees them (a window's own filter on a viewport sees a press before
// the view and may move the current row there). The drop-down lists of
// Qt's own boxes (popups, closed by the click) are left alone.
class QAbstractItemView;

namespace vestra {

// Once for the application, before the first window shows.
void installaRigheFerme();

// A second view over the view's rows and selection, laid over it (its
// frozen columns): a press on either keeps the rows of both.
void accompagnaRigheFerme(QAbstractItemView* vista, QAbstractItemView* compagna);

} // namespace vestra
