// The client situation on a client with mandates and movements.
#include <QCoreApplication>

#include "app/ProgrammaProva.h"
#include "app/RegistroFinestre.h"
#include "core/Sessione.h"
#include "situation/ui/SitCliente.h"

namespace vestra::test {
namespace {

const RegistraFinestra kSitCliente{"SitCliente", [](ProgrammaProva& p) -> QWidget* {
    p.suCliente();
    sessione().gyChiamante = 11;
    auto* w = new SitCliente(&p.frame());
    w->show();
    QCoreApplication::processEvents();
    return w;
}};

} // namespace
} // namespace vestra::test
