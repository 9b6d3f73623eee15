// The agenda's windows on the small book: the catalogue editor and the two
// list windows on a client with interventions.
#include <QCoreApplication>

#include "agenda/ui/AggAzion.h"
#include "agenda/ui/EleAppun.h"
#include "agenda/ui/ElencoAzioni.h"
#include "agenda/ui/GAgenda.h"
#include "app/ProgrammaProva.h"
#include "app/RegistroFinestre.h"
#include "core/Sessione.h"
#include "platform/db/Database.h"
#include "platform/util/DayNumber.h"
#include "platform/util/Orologio.h"

namespace vestra::test {
namespace {

void catalogo()
{
    db().exec(QStringLiteral("INSERT INTO TabAzioni (TbaCodice, TbaDescrizione, TbaColore) SELECT 'VIS', 'VISITA', 32768"
                             " WHERE NOT EXISTS (SELECT 1 FROM TabAzioni WHERE TbaCodice = 'VIS')"));
}

// The demo's states and an appointment of today, once.
void appuntamentoDiOggi()
{
    db().exec(QStringLiteral("INSERT INTO tabStatiApp (Codice, Descrizione, Tipo) SELECT 'A', 'DA FARE', ' '"
                             " WHERE NOT EXISTS (SELECT 1 FROM tabStatiApp WHERE Codice = 'A')"));
    db().exec(QStringLiteral("INSERT INTO Appuntamenti (ApCliente, ApData, ApAzione, ApNote, ApStato, ApDelete)"
                             " SELECT (SELECT MIN(CliCodice) FROM Clienti), ?, 'VIS', 'PRIMA VISITA', 'A', 'N'"
                             " WHERE NOT EXISTS (SELECT 1 FROM Appuntamenti WHERE ApData = ?)"),
              {dayNumber(oggi()) + 0.5, dayNumber(oggi()) + 0.5});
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

namespace vestra::test {
namespace {

// The appointment list of every client: the demo's states and an
// appointment of today, so that the grid has a row.
const RegistraFinestra kEleAppun{"EleAppun", [](ProgrammaProva& p) -> QWidget* {
    catalogo();
    appuntamentoDiOggi();
    sessione().glCliCodice = 0;
    auto* w = new EleAppun(&p.frame());
    w->show();
    QCoreApplication::processEvents();
    return w;
}};

} // namespace
} // namespace vestra::test

namespace vestra::test {
namespace {

// The agenda on today's week, from the list's appointment of today.
const RegistraFinestra kGAgenda{"GAgenda", [](ProgrammaProva& p) -> QWidget* {
    appuntamentoDiOggi();
    sessione().glDataDa = int(dayNumber(oggi()));
    auto* w = new GAgenda(&p.frame());
    w->show();
    QCoreApplication::processEvents();
    return w;
}};

} // namespace
} // namespace vestra::test
