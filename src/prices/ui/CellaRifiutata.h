#pragma once
// A figure cell of a grid whose typed text was refused. The row has kept
// what it had; once the cell's editor has closed the user is told why, and
// the cell takes the focus back with the text typed, selected, to be put
// right or given up with Esc. Whatever way the cell was left (Enter, Tab,
// a click elsewhere, a confirm), the focus does not move on. `dopo` runs
// once the user has been told, whatever became of the grid meanwhile.
#include <QModelIndex>
#include <QString>
#include <functional>

class QAbstractItemView;

namespace vestra {

void RiprendiCellaRifiutata(QAbstractItemView* griglia, const QModelIndex& cella, const QString& testo,
                            const QString& messaggio, std::function<void()> dopo);

// The cell open in the grid closed as Esc closes it, its text not handed
// over: a window on its way out checks no cell.
void ChiudiCellaSenzaScrivere(QAbstractItemView* griglia);

} // namespace vestra
