/*
 * Runs AttivaModuloOpzionale under the wait cursor and shows the text it returns, empty meaning
 * success.
 */
#include "core/ui/ModuliOpzionali.h"

#include "platform/ui/MsgBox.h"

#include <QApplication>
#include <QCursor>

namespace vestra {

void LanciaModuloOpzionale(const QString& nome)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString errore = AttivaModuloOpzionale(nome);
    if (!errore.isEmpty())
        MsgBox(errore, vbOKOnly);
    // Override cursors stack, so the one set above needs its own restore.
    QApplication::restoreOverrideCursor();
}

} // namespace vestra
