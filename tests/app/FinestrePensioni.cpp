// The pension window on the small book, opened from the client situation's
// client and period.
#include <QCoreApplication>

#include "app/ProgrammaProva.h"
#include "app/RegistroFinestre.h"
#include "core/Sessione.h"
#include "pensions/ui/Pensioni.h"

namespace vestra::test {
namespace {

const RegistraFinestra kPensioni{"Pensioni", [](ProgrammaProva& p) -> QWidget* {
    p.suCliente();
    auto* w = new Pensioni(&p.frame());
    w->show();
    QCoreApplication::processEvents();
    return w;
}};

} // namespace
} // namespace vestra::test
