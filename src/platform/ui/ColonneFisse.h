#pragma once
// The fixed pane of a grid: its first columns stay in place while the rest
// scroll sideways under them. A second view over the same model and
// selection lies on the grid's left edge, shows only those columns, and
// follows the grid's rows, scrolling, column widths and heading height.
//
//   auto* fisse = new ColonneFisse(tdbgAgenda, 1);   // the time column
//
// Presses and double clicks on the fixed pane reach the pane's own
// viewport (viewport()) and its doubleClicked signal, with the grid's rows
// and columns.
#include <QTableView>

namespace vestra {

class ColonneFisse : public QTableView {
    Q_OBJECT
public:
    ColonneFisse(QTableView* griglia, int colonne);
    ~ColonneFisse() override;

    QTableView* griglia() const { return m_griglia; }
    int colonne() const { return m_colonne; }
    // Lays the pane again over the grid (after a change of columns).
    void allinea();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void colonneDelModello();

    QTableView* m_griglia = nullptr;
    int m_colonne = 1;
};

} // namespace vestra
