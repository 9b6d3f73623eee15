#pragma once
// The column-layout dialog of the situation grid and the partner notice,
// both windows of other subsystems opened through their registered openers.
#include <QString>

class QWidget;

namespace vestra {

// Opens the column-layout dialog with the layout name in use; nome takes
// the name chosen. True when a layout was saved or deleted (the grid is
// then laid out and filled again). Without a registered dialog: false.
bool ScegliColonne(QWidget* owner, QString& nome);

// The partner notice, when its window is registered.
void MostraEspMarry(QWidget* owner);

} // namespace vestra
