#pragma once
// The frozen columns of a grid: its first columns stay in place while the
// rest scroll sideways under them. A second view over the same model and
// selection lies on the grid's left edge (right of its row headings), shows
// only those columns, and follows the grid's delegate, column widths and
// hidden columns, row heights and hidden rows, heading height and vertical
// scroll; a press, click or double click on it is one on the grid.
//
// The grid owns it: Griglia::setColonneCongelate(n) makes it and keeps it
// laid out (the grid's model changes, resizes and geometry updates).
#include <QList>
#include <QTableView>

namespace vestra {

class ColonneFisse : public QTableView {
    Q_OBJECT
public:
    ColonneFisse(QTableView* griglia, int colonne);

    QTableView* griglia() const { return m_griglia; }
    int colonne() const { return m_colonne; }
    void setColonne(int n);
    // The grid's model and selection, followed from now on.
    void seguiModello();
    // Everything taken from the grid again, then laid out.
    void allinea();
    // Laid out over the grid's left edge (after a resize or a change of
    // widths).
    void geometria();
    // The width of the frozen columns shown, in the grid's pixels.
    int larghezza() const;

private:
    QTableView* m_griglia = nullptr;
    int m_colonne = 1;
    QList<QMetaObject::Connection> m_legamiModello;
};

} // namespace vestra
