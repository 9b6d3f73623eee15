// The movement search and the two movement editors.
#include <QCoreApplication>
#include <QSqlQuery>

#include "app/ProgrammaProva.h"
#include "app/RegistroFinestre.h"
#include "core/Sessione.h"
#include "core/ui/ClientiAvvisi.h"
#include "movements/ui/ChkMov.h"
#include "movements/ui/CopiaMan.h"
#include "movements/ui/MovxProd.h"
#include "movements/ui/EditorMovimento.h"
#include "platform/db/Database.h"

namespace vestra::test {
namespace {

// The first movement of the client's first mandate, on the session.
void suMovimento(ProgrammaProva& p)
{
    p.suCliente();
    Sessione& s = sessione();
    QSqlQuery q = db().query(QStringLiteral(
        "SELECT m.MovCodice, m.MovMandato, n.ManProdotto FROM Movimenti m INNER JOIN Mandati n"
        " ON n.ManMandato = m.MovMandato INNER JOIN Cointestatari c ON c.CoMandato = m.MovMandato"
        " WHERE c.CoCliente = ? ORDER BY m.MovCodice LIMIT 1"),
        {ProgrammaProva::kCliente});
    if (q.next()) {
        s.glMovimento = q.value(0).toInt();
        s.gsMandato = q.value(1).toString();
        s.gsProdotto = q.value(2).toString();
    }
}

template <typename W>
QWidget* editore(ProgrammaProva& p)
{
    suMovimento(p);
    auto* w = new W(&p.frame());
    if (!w->prepara())
        return nullptr;
    w->show();
    QCoreApplication::processEvents();
    return w;
}

const RegistraFinestra kChkMov{"ChkMov", [](ProgrammaProva& p) -> QWidget* {
    suMovimento(p);
    auto* w = new ChkMov(&p.frame());
    w->show();
    QCoreApplication::processEvents();
    return w;
}};
const RegistraFinestra kGesMovim{"GesMovim", [](ProgrammaProva& p) { return editore<GesMovim>(p); }};
const RegistraFinestra kAggMovCl{"AggMovCl", [](ProgrammaProva& p) -> QWidget* {
    // A new movement of the mandate, from the mandate's list.
    suMovimento(p);
    sessione().glMovimento = 0;
    sessione().gsTabMovLavoro = QStringLiteral("MovCliente");
    auto* w = new AggMovCl(&p.frame());
    if (!w->prepara())
        return nullptr;
    w->show();
    QCoreApplication::processEvents();
    return w;
}};

// The mandate duplication on the client's mandates, in either mode.
QWidget* copiaMan(ProgrammaProva& p, int modo)
{
    p.suCliente();
    LeggiCliente(ProgrammaProva::kCliente);
    auto* w = new CopiaMan(modo, &p.frame());
    w->show();
    QCoreApplication::processEvents();
    return w;
}
const RegistraFinestra kCopiaManSaldo{"CopiaManSaldo", [](ProgrammaProva& p) { return copiaMan(p, 0); }};
const RegistraFinestra kCopiaManInvestito{"CopiaManInvestito", [](ProgrammaProva& p) { return copiaMan(p, 1); }};

// The holders of the product of the client's first mandate, extracted.
const RegistraFinestra kMovxProd{"MovxProd", [](ProgrammaProva& p) -> QWidget* {
    suMovimento(p);
    auto* w = new MovxProd(&p.frame());
    w->setPlCodice(sessione().gsProdotto);
    w->show();
    w->CaricaTitolari();
    QCoreApplication::processEvents();
    return w;
}};

} // namespace
} // namespace vestra::test
