// The agenda's windows on the small book: the catalogue editor and the two
// list windows on a client with interventions.
#include <QCoreApplication>

#include "agenda/ui/AggAzion.h"
#include "agenda/ui/ElencoAzioni.h"
#include "app/ProgrammaProva.h"
#include "app/RegistroFinestre.h"
#include "core/Sessione.h"
#include "platform/db/Database.h"

namespace vestra::test {
namespace {

void catalogo()
{
    db().exec(QStringLiteral("INSERT INTO TabAzioni (TbaCodice, TbaDescrizione, TbaColore) SELECT 'VIS', 'VISITA', 32768"
                             " WHERE NOT EXISTS (SELECT 1 FROM TabAzioni WHERE TbaCodice = 'VIS')"));
}

const RegistraFinestra kAggAzion{"AggAzion", [](ProgrammaProva&) -> QWidget* {
    catalogo();
    auto* w = new AggAzion;
    w->show();
    QCoreApplication::processEvents();
    return w;
}};

const RegistraFinestra kInsAzion{"InsAzion", [](ProgrammaProva& p) -> QWidget* {
    p.suCliente();
    catalogo();
    auto* w = new InsAzion(&p.frame(), sessione().glCliCodice, sessione().gCliente.CliRagsoc.trimmed());
    w->show();
    QCoreApplication::processEvents();
    return w;
}};

const RegistraFinestra kInsAssis{"InsAssis", [](ProgrammaProva& p) -> QWidget* {
    p.suCliente();
    catalogo();
    auto* w = new InsAssis(&p.frame(), sessione().glCliCodice, 9);
    w->show();
    QCoreApplication::processEvents();
    return w;
}};

} // namespace
} // namespace vestra::test
