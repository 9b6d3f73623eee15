// The shared pickers: calendar, client list, product search, code tables.
#include <QCoreApplication>

#include "app/ProgrammaProva.h"
#include "app/RegistroFinestre.h"
#include "services/ui/Datario.h"
#include "services/ui/GesTabX.h"
#include "services/ui/ListaCli.h"
#include "services/ui/RicProd.h"

namespace vestra::test {
namespace {

const RegistraFinestra kDatario{"Datario", [](ProgrammaProva& p) -> QWidget* {
    auto* w = new Datario(&p.frame());
    w->show();
    QCoreApplication::processEvents();
    return w;
}};
const RegistraFinestra kListaCli{"ListaCli", [](ProgrammaProva&) -> QWidget* {
    // The one shared object, not a new window. Tenuta::Tenuta below tells the walk not to delete
    // it, so the second opening shows the same object again.
    ListaCli* w = ListaCli::istanza();
    w->show();
    QCoreApplication::processEvents();
    return w;
}, Tenuta::Tenuta};
const RegistraFinestra kRicProd{"RicProd", [](ProgrammaProva& p) -> QWidget* {
    auto* w = new RicProd(&p.frame());
    // Mode and search are set before prepara() runs. If that answers false, the opener gives
    // nullptr and the walk fails with "the opener gave no window".
    w->setPlModo(0);
    w->setPlSqlRic(QStringLiteral("P0"));
    if (!w->prepara())
        return nullptr;
    w->show();
    QCoreApplication::processEvents();
    return w;
}};
const RegistraFinestra kGesTabX{"GesTabX", [](ProgrammaProva& p) -> QWidget* {
    auto* w = new GesTabX(&p.frame());
    // Shown only once prepara() has succeeded, as in kRicProd.
    if (!w->prepara())
        return nullptr;
    w->show();
    QCoreApplication::processEvents();
    return w;
}};

} // namespace
} // namespace vestra::test
