// The unit-value window, as the movements and the situation open it.
#include <QCoreApplication>

#include "app/ProgrammaProva.h"
#include "app/RegistroFinestre.h"
#include "prices/ElencoIndici.h"
#include "prices/ui/GesIndici.h"

namespace vestra::test {
namespace {

QWidget* indici(ProgrammaProva& p, int chiamante)
{
    p.suCliente();
    auto* w = new GesIndici(chiamante, &p.frame());
    if (!w->tabellaAperta())
        return nullptr;
    w->show();
    QCoreApplication::processEvents();
    return w;
}

const RegistraFinestra kGesIndici{"GesIndici", [](ProgrammaProva& p) { return indici(p, kIndiciDaMovimenti); }};
const RegistraFinestra kGesIndiciSituazione{"GesIndici_situazione", [](ProgrammaProva& p) { return indici(p, kIndiciDaSituazione); }};

} // namespace
} // namespace vestra::test
