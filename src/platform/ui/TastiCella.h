#pragma once
// A key typed in a grid whose cells are edited goes into the cell in hand,
// whatever the time since the click that made it current.
//
// A view opens the cell clicked when it is already selected only after the
// double-click interval (the click may be half of a double click), and
// until then it takes a typed key for a search of the rows: the key moves
// the current row to one whose text begins with it, and what follows is
// typed there. Here a typed key on an editable cell opens that cell at once
// with the key in it, as a key typed later does; on a cell that is not
// editable it is refused. Space on such a cell does what the view does
// with it (it selects, or ticks a box) but searches nothing. No typed key
// moves the current row.
//
// (A row clicked stays where it is: platform/ui/RigheFerme.)
//
// It acts only while the view edits cells (edit triggers other than none),
// so a list that is only read keeps finding its rows by the keys typed.
// The window's own key filters on the view, installed after it, see the key
// first (a filter that refuses what is not a figure keeps doing so).
#include <QObject>

class QAbstractItemView;

namespace vestra {

class TastiCella : public QObject {
    Q_OBJECT
public:
    // Installs the behaviour on the view (once); it lives as long as the view.
    static void installa(QAbstractItemView* vista);

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;

private:
    explicit TastiCella(QAbstractItemView* vista);
    bool tasto(QEvent* ev);

    QAbstractItemView* m_vista;
};

} // namespace vestra
