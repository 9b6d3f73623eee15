/*
 * Grabs a picture into a local pixmap and copies it to the clipboard when it is not null, so a
 * failed grab leaves the clipboard's content alone.
 */
#include "platform/ui/Cattura.h"

#include <QApplication>
#include <QClipboard>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

namespace vestra {

void PremiTastoStampa(int modo, QWidget* finestra)
{
    QPixmap foto;
    if (modo == 0) {
        if (QScreen* schermo = QGuiApplication::primaryScreen())
            foto = schermo->grabWindow(0);
    } else if (modo == 1) {
        // A modal dialog is tried before the active window.
        QWidget* w = QApplication::activeModalWidget();
        if (!w)
            w = QApplication::activeWindow();
        if (!w && finestra)
            w = finestra->window();
        if (w)
            foto = w->grab();
    }
    if (!foto.isNull())
        QGuiApplication::clipboard()->setImage(foto.toImage());
}

} // namespace vestra
