// The code tables and list settings: column layouts, list types, code-table
// and causal editors.
#include <QCoreApplication>

#include "app/ProgrammaProva.h"
#include "app/RegistroFinestre.h"
#include "core/StatoCore.h"
#include "tables/ui/AggClTab.h"
#include "tables/ui/AggTipi.h"
#include "tables/ui/GesCaus.h"
#include "tables/ui/GesColon.h"
#include "tables/ui/GesTabel.h"
#include "tables/ui/GesTipEC.h"
#include "tables/ui/GesTipi.h"
#include "tables/ui/AggTpMan.h"
#include "tables/ui/ProdExpo.h"
#include "tables/ui/AggPerco.h"

namespace vestra::test {
namespace {

const RegistraFinestra kGesColon{"GesColon", [](ProgrammaProva& p) -> QWidget* {
    auto* w = new GesColon(QStringLiteral("Sitxcli"), QString(), 0, 39, &p.frame());
    w->show();
    // Runs the events that show() left pending, such as layout and painting, so that the walk
    // measures a settled window. The other openers end the same way for the same reason.
    QCoreApplication::processEvents();
    return w;
}};
const RegistraFinestra kGesColonPensioni{"GesColonPensioni", [](ProgrammaProva& p) -> QWidget* {
    // The same class as kGesColon on another layout name, with 0 where that one passes 39.
    auto* w = new GesColon(QStringLiteral("Pensioni"), QString(), 0, 0, &p.frame());
    w->show();
    QCoreApplication::processEvents();
    return w;
}};
const RegistraFinestra kGesTipEC{"GesTipEC", [](ProgrammaProva& p) -> QWidget* {
    auto* w = new GesTipEC(0, &p.frame());
    w->show();
    QCoreApplication::processEvents();
    return w;
}};
const RegistraFinestra kGesTabel{"GesTabel", [](ProgrammaProva& p) -> QWidget* {
    // The table is named through shared state, not through the constructor, so it has to be set
    // before the window is built. The value stays set afterwards. kAggClTab writes the same field,
    // and since each of the two sets its own name first, they can run in either order.
    statoCore().gsNomeTabella = QStringLiteral("TabModalita");
    auto* w = new GesTabel(&p.frame());
    // A false answer ends the opener with nullptr, which the walk reports as a failure.
    if (!w->prepara())
        return nullptr;
    w->show();
    QCoreApplication::processEvents();
    return w;
}};
const RegistraFinestra kGesCaus{"GesCaus", [](ProgrammaProva& p) -> QWidget* {
    auto* w = new GesCaus(&p.frame());
    // Prepared while still hidden, so that what it sets is in place before the first paint.
    w->prepara();
    w->show();
    QCoreApplication::processEvents();
    return w;
}};
const RegistraFinestra kAggTipi{"AggTipi", [](ProgrammaProva& p) -> QWidget* {
    // These texts are the opener's own copies: a caption changed where the program opens this
    // window must be changed here too, or the walk measures the old one.
    auto* w = new AggTipi(QStringLiteral("TipiTelefono"), QStringLiteral("TIPI COMUNICAZIONE TEL./FAX"),
                          QStringLiteral("Tipo"), 0, 0, &p.frame());
    w->show();
    QCoreApplication::processEvents();
    return w;
}};
const RegistraFinestra kGesTipi{"GesTipi", [](ProgrammaProva& p) -> QWidget* {
    auto* w = new GesTipi(QStringLiteral("TipiCollegati"), QStringLiteral("TIPI COLLEGAMENTO CLIENTI"), 10, 0, 0,
                          &p.frame());
    w->show();
    QCoreApplication::processEvents();
    return w;
}};
const RegistraFinestra kAggClTab{"AggClTab", [](ProgrammaProva& p) -> QWidget* {
    // Overwrites the name kGesTabel may have left in the same field.
    statoCore().gsNomeTabella = QStringLiteral("TabCliRiconoscimenti");
    auto* w = new AggClTab(&p.frame());
    w->show();
    QCoreApplication::processEvents();
    return w;
}};

const RegistraFinestra kAggTpMan{"AggTpMan", [](ProgrammaProva& p) -> QWidget* {
    auto* w = new AggTpMan(&p.frame());
    w->show();
    QCoreApplication::processEvents();
    return w;
}};
const RegistraFinestra kAggTpManTitoli{"AggTpManTitoli", [](ProgrammaProva& p) -> QWidget* {
    auto* w = new AggTpMan(&p.frame());
    w->show();
    // Called after show() and before the events are run, so that one pass settles both the window
    // and what this opens. The widget returned is still the AggTpMan.
    w->apriTitoli();
    QCoreApplication::processEvents();
    return w;
}};

const RegistraFinestra kProdExpo{"ProdExpo", [](ProgrammaProva& p) -> QWidget* {
    auto* w = new ProdExpo(&p.frame());
    w->show();
    QCoreApplication::processEvents();
    return w;
}};

const RegistraFinestra kAggPerco{"AggPerco", [](ProgrammaProva& p) -> QWidget* {
    // The main frame is the parent, yet the walk deletes the window itself after closing it. Qt
    // then takes it off the parent's list of children, so it isn't deleted twice.
    auto* w = new AggPerco(&p.frame());
    w->show();
    QCoreApplication::processEvents();
    return w;
}};

} // namespace
} // namespace vestra::test
