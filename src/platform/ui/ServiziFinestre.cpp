/*
 * Gives the lower layers two callbacks: one opens a URL through QDesktopServices, the other is
 * ErroreFile for file errors.
 */
#include "platform/ui/ServiziFinestre.h"

#include <QDesktopServices>
#include <QUrl>

#include "platform/shell/Processi.h"
#include "platform/ui/ErroreFile.h"
#include "platform/util/Files.h"

namespace vestra {

void installaServiziFinestre()
{
    shell::impostaApritoreDesktop([](const QUrl& url) { return QDesktopServices::openUrl(url); });
    impostaGestoreErroreFile(&ErroreFile);
}

} // namespace vestra
