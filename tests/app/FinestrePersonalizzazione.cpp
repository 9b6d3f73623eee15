// The personalisation windows, opened from the main frame's "&Funzioni" as a
// user opens them.
#include <QAction>
#include <QCoreApplication>
#include <QPushButton>

#include "app/ProgrammaProva.h"
#include "app/RegistroFinestre.h"
#include "personalisation/ui/CkPersCl.h"
#include "personalisation/ui/PersPort.h"

namespace vestra::test {
namespace {

QWidget* funzione(ProgrammaProva& p, int voce)
{
    p.frame().Mu_PersPort_Click(voce);
    QCoreApplication::processEvents();
    return p.frame().finestraFunzione(voce);
}

const RegistraFinestra kCkPersClElenco{"CkPersCl_elenco", [](ProgrammaProva& p) { return funzione(p, 0); }};
const RegistraFinestra kCkPersClCliente{"CkPersCl_cliente", [](ProgrammaProva& p) -> QWidget* {
    auto* ck = qobject_cast<CkPersCl*>(funzione(p, 0));
    if (ck && ck->elencoClienti())
        ck->ApriClienteDaElenco(0);
    QCoreApplication::processEvents();
    return ck;
}};
// The client list over the check, from its menu: the buttons and the
// headings of the outcome columns share the band above the list.
const RegistraFinestra kCkPersClElencoClienti{"CkPersCl_elencoClienti", [](ProgrammaProva& p) -> QWidget* {
    QWidget* ck = funzione(p, 0);
    if (!ck)
        return nullptr;
    auto* voce = ck->findChild<QAction*>(QStringLiteral("Mcp_elenco"));
    if (!voce)
        return nullptr;
    voce->trigger();
    QCoreApplication::processEvents();
    // With the values shown: the button's longer caption.
    auto* valori = ck->findChild<QPushButton*>(QStringLiteral("cmdVediVal"));
    if (valori && !valori->text().startsWith(QLatin1String("NASCONDI")))
        valori->click();
    QCoreApplication::processEvents();
    return ck;
}};
const RegistraFinestra kGesPerformance{"GesPerformance", [](ProgrammaProva& p) { return funzione(p, 2); }};
const RegistraFinestra kPersClAu{"PersClAu", [](ProgrammaProva& p) { return funzione(p, 3); }};
const RegistraFinestra kPersPort{"PersPort", [](ProgrammaProva& p) -> QWidget* {
    // On the first personalised client, as its "|<" shows it.
    auto* w = qobject_cast<PersPort*>(funzione(p, 4));
    if (w)
        w->SpostaCliente(QStringLiteral("P"));
    QCoreApplication::processEvents();
    return w;
}};

} // namespace
} // namespace vestra::test
