#pragma once
// A key typed in a grid whose cells are edited goes into the cell in hand,
// whatever the time since the click that made it current, and a click
// leaves the rows where they are.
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
// A view also scrolls a row clicked at its bottom edge, cut by the edge,
// into sight a moment after the click (once it is sure the click is no half
// of a double click), and while the button is held near the edge: the row
// then leaves the pointer, and a second click on the same point, or the
// key that follows it, falls on the next row. Here a row clicked stays
// where it is; keys and code still bring the cell in hand into sight.
//
// It acts only while the view edits cells (edit triggers other than none),
// so a list that is only read keeps finding its rows by the keys typed.
// The window's own key filters on the view, installed after it, see the key
// first (a filter that refuses what is not a figure keeps doing so).
#include <QList>
#include <QObject>
#include <QPointer>

class QAbstractItemView;

namespace vestra {

class TastiCella : public QObject {
    Q_OBJECT
public:
    // Installs the behaviour on the view (once); it lives as long as the view.
    static void installa(QAbstractItemView* vista);
    // A second view over the view's rows and selection, laid over it (its
    // frozen columns): a click there is one on the view. Nothing when the
    // view has no behaviour installed.
    static void accompagna(QAbstractItemView* vista, QAbstractItemView* compagna);

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;

private:
    friend class PressioniGriglie;
    explicit TastiCella(QAbstractItemView* vista);
    void osserva(QWidget* viewport);
    void mouse(const QEvent* ev);
    bool tasto(QEvent* ev);
    void fermaScorrimento();
    void rimettiAPulsanteAlzato();
    void rimettiScorrimento();

    QAbstractItemView* m_vista;
    QList<QPointer<QAbstractItemView>> m_compagne;
    // The views whose scroll to the current cell a press turned off.
    QList<QPointer<QAbstractItemView>> m_ferme;
};

} // namespace vestra
