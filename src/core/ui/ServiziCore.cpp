/*
 * Installs the platform's window services first, then the core's own additions.
 */
#include "core/ui/ServiziCore.h"

#include <QGuiApplication>
#include <QScreen>

#include "core/startup/Avvio.h"
#include "core/ui/Geometria.h"
#include "platform/ui/ServiziFinestre.h"

namespace vestra {

void installaServiziCore()
{
    installaServiziFinestre();
    installaTieniNelloSchermo();
    // The screen is looked up at each call, and without a GUI application or a screen the size is
    // empty.
    ImpostaLettoreSchermo([] {
        QScreen* s = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::primaryScreen()
                                                                                  : nullptr;
        return s ? s->size() : QSize();
    });
}

} // namespace vestra
