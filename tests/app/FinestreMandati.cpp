// The mandate editor with its coupon panel, the plan types, the product
// tables (categories, groups) and the marriage notice.
#include <QApplication>
#include <QCoreApplication>
#include <QLineEdit>

#include "app/ProgrammaProva.h"
#include "app/RegistroFinestre.h"
#include "core/Sessione.h"
#include "core/StatoCore.h"
#include "core/db/Clienti.h"
#include "mandates/products/ui/AggCateg.h"
#include "mandates/products/ui/AggGruppi.h"
#include "mandates/products/ui/GesCategorie.h"
#include "mandates/products/ui/GesProd.h"
#include "mandates/ui/AggCoint.h"
#include "mandates/ui/CkDelCli.h"
#include "mandates/ui/EspMarry.h"
#include "mandates/ui/GesMand.h"
#include "mandates/ui/GesMand1.h"
#include "mandates/ui/GesTipiPac.h"
#include "platform/db/Database.h"

namespace vestra::test {
namespace {

// The mandate editor on the client's first mandate.
GesMand1* mandato(ProgrammaProva& p)
{
    p.suCliente();
    Sessione& s = sessione();
    s.gsMandato = db().scalar(QStringLiteral("SELECT MIN(CoMandato) FROM Cointestatari WHERE CoCliente = ?"),
                              {ProgrammaProva::kCliente})
                      .toString();
    CaricaCliente(s.glCliCodice);
    auto* w = new GesMand1(&p.frame());
    w->Carica();
    mostra(w);
    return w;
}

const RegistraFinestra kGesMand1{"GesMand1", [](ProgrammaProva& p) -> QWidget* { return mandato(p); }};
const RegistraFinestra kGesMand1Cedole{"GesMand1_cedole", [](ProgrammaProva& p) -> QWidget* {
    // The panel lies over the right of the editor on purpose: it is looked
    // at alone (the editor goes with the frame).
    GesMand1* w = mandato(p);
    w->cmdCreaCedole_Click();
    QCoreApplication::processEvents();
    return w->findChild<QWidget*>(QStringLiteral("PctCedole"));
}};
const RegistraFinestra kGesTipiPac{"GesTipiPac", [](ProgrammaProva& p) -> QWidget* {
    db().exec(QStringLiteral("INSERT INTO TabTipiPac (Codice, Descrizione) VALUES (1, 'MENSILE'),"
                             " (2, 'MENSILE MAGGIORATO')"));
    auto* w = new GesTipiPac(&p.frame());
    if (!w->Carica())
        return nullptr;
    return mostra(w);
}};
const RegistraFinestra kAggCateg{"AggCateg", [](ProgrammaProva& p) -> QWidget* {
    // A category of the book, shown for change.
    statoCore().gsCodiceScelto = QStringLiteral("AZI");
    return mostra(new AggCateg(&p.frame()));
}};
const RegistraFinestra kAggGruppi{"AggGruppi", [](ProgrammaProva& p) -> QWidget* {
    // A group of the book, typed in the code box and left.
    auto* w = new AggGruppi(&p.frame());
    mostra(w);
    if (auto* cod = w->findChild<QLineEdit*>(QStringLiteral("Cod1"))) {
        cod->setFocus();
        cod->setText(QStringLiteral("A"));
        if (auto* desc = w->findChild<QLineEdit*>(QStringLiteral("Btxt(1)")))
            desc->setFocus();
        QCoreApplication::processEvents();
    }
    return w;
}};
const RegistraFinestra kGesCategorie{"GesCategorie", [](ProgrammaProva& p) -> QWidget* {
    statoCore().gsCodiceScelto.clear();
    return mostra(new GesCategorie(&p.frame()));
}};
const RegistraFinestra kEspMarry{"EspMarry", [](ProgrammaProva& p) { return mostra(new EspMarry(&p.frame())); }};
const RegistraFinestra kGesProd{"GesProd", [](ProgrammaProva& p) -> QWidget* {
    // A product of the book, split over two categories.
    const QString codice = db().scalar(QStringLiteral("SELECT MIN(Codice) FROM TabProdotti")).toString();
    db().exec(QStringLiteral("INSERT INTO TabMultiPartner (MpProdotto, MpCategoria, MpPercentuale)"
                             " SELECT ?, Codice, 50 FROM TabCategorie ORDER BY Codice LIMIT 2"),
              {codice});
    auto* w = new GesProd(&p.frame());
    ParametriGesProd par;
    par.plCodProd = codice;
    w->Carica(par);
    return mostra(w);
}};
const RegistraFinestra kAggCoint{"AggCoint", [](ProgrammaProva& p) -> QWidget* {
    // The client's mandates against another client's.
    p.suCliente();
    Sessione& s = sessione();
    s.glDataDa = ProgrammaProva::kCliente;
    s.glDataA = db().scalar(QStringLiteral("SELECT MIN(CoCliente) FROM Cointestatari WHERE CoCliente <> ?"),
                            {ProgrammaProva::kCliente})
                    .toInt();
    auto* w = new AggCoint(&p.frame());
    mostra(w);
    w->Carica();
    s.glDataDa = 0;
    s.glDataA = 0;
    QCoreApplication::processEvents();
    return w;
}};
const RegistraFinestra kCkDelCli{"CkDelCli", [](ProgrammaProva& p) -> QWidget* {
    p.suCliente();
    CaricaCliente(sessione().glCliCodice);
    auto* w = new CkDelCli(&p.frame());
    w->Carica();
    return mostra(w);
}};

const RegistraFinestra kGesMand{"GesMand", [](ProgrammaProva& p) -> QWidget* {
    // The search on the client's first mandate.
    p.suCliente();
    sessione().gsMandato = db().scalar(QStringLiteral("SELECT MIN(CoMandato) FROM Cointestatari WHERE CoCliente = ?"),
                                       {ProgrammaProva::kCliente})
                               .toString();
    auto* w = new GesMand(&p.frame());
    w->Carica();
    return mostra(w);
}};

} // namespace
} // namespace vestra::test
