// The movement search, the two movement editors, the movements of a mandate,
// the average cost of a product and the movements between two visits.
#include <QCoreApplication>
#include <QLineEdit>
#include <QSqlQuery>

#include "app/ProgrammaProva.h"
#include "app/RegistroFinestre.h"
#include "core/Sessione.h"
#include "core/ui/ClientiAvvisi.h"
#include "movements/ui/ChkMov.h"
#include "movements/ui/CopiaMan.h"
#include "movements/ui/CopiaMov.h"
#include "movements/ui/MovxProd.h"
#include "movements/ui/EditorMovimento.h"
#include "movements/ui/EleCMProdotto.h"
#include "movements/ui/EleMovCl.h"
#include "movements/ui/NewMovim.h"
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
const RegistraFinestra kEleMovCl{"EleMovCl", [](ProgrammaProva& p) -> QWidget* {
    // The mandate's movements, as the situation opens them.
    suMovimento(p);
    sessione().gsTabMovLavoro = QStringLiteral("MovCliente");
    // The mandate's movements in the client's work copy, as the situation
    // leaves them.
    db().exec(QStringLiteral("INSERT INTO MovCliente SELECT * FROM Movimenti WHERE MovMandato = ?"),
              {sessione().gsMandato});
    sessione().gsNettoLordo = QStringLiteral("N");
    auto* w = new EleMovCl(&p.frame());
    w->show();
    QCoreApplication::processEvents();
    return w;
}};
const RegistraFinestra kEleCMProdotto{"EleCMProdotto", [](ProgrammaProva& p) -> QWidget* {
    // The product of the client's first movement, with a reference cost.
    suMovimento(p);
    const QString prodotto = sessione().gsProdotto;
    sessione().gsProdotto.clear();
    auto* w = new EleCMProdotto(&p.frame());
    w->show();
    QCoreApplication::processEvents();
    w->Txt(1)->setText(prodotto);
    w->ControllaCampo(1);
    w->Txt(3)->setText(QStringLiteral("8,5"));
    w->ControllaCampo(3);
    w->Txt(4)->setText(QStringLiteral("1"));
    w->Elabora();
    QCoreApplication::processEvents();
    return w;
}};
const RegistraFinestra kNewMovim{"NewMovim", [](ProgrammaProva& p) -> QWidget* {
    // The client's movements over the period.
    p.suCliente();
    auto* w = new NewMovim(&p.frame());
    w->show();
    QCoreApplication::processEvents();
    return w;
}};

// The movement duplication on the client's movements of the period.
const RegistraFinestra kCopiaMov{"CopiaMov", [](ProgrammaProva& p) -> QWidget* {
    p.suCliente();
    LeggiCliente(ProgrammaProva::kCliente);
    auto* w = new CopiaMov(&p.frame());
    w->show();
    QCoreApplication::processEvents();
    return w;
}};

} // namespace
} // namespace vestra::test
