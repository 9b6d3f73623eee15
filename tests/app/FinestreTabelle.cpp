// The code tables: the generic table window, the causals and the list types.
#include <QCoreApplication>

#include "app/ProgrammaProva.h"
#include "app/RegistroFinestre.h"
#include "core/StatoCore.h"
#include "platform/db/Database.h"
#include "tables/ui/GesCaus.h"
#include "tables/ui/GesTabel.h"
#include "tables/ui/GesTipEC.h"

namespace vestra::test {
namespace {

template <typename W>
QWidget* mostra(W* w)
{
    w->show();
    QCoreApplication::processEvents();
    return w;
}

const RegistraFinestra kGesTabel{"GesTabel", [](ProgrammaProva& p) -> QWidget* {
    // The payment modes, as the movement editor opens them.
    db().exec(QStringLiteral("INSERT INTO TabModalita (Codice, Descrizione) VALUES ('R', 'RATE'),"
                             " ('S', 'SINGOLO'), ('01', 'UNICA SOLUZIONE')"));
    statoCore().gsNomeTabella = QStringLiteral("TabModalita");
    statoCore().gsCodiceScelto.clear();
    statoCore().gsDescrizioneScelta.clear();
    auto* w = new GesTabel(&p.frame());
    if (!w->prepara())
        return nullptr;
    return mostra(w);
}};
const RegistraFinestra kGesCaus{"GesCaus", [](ProgrammaProva& p) -> QWidget* {
    statoCore().gsCodiceScelto.clear();
    statoCore().gsDescrizioneScelta.clear();
    auto* w = new GesCaus(&p.frame());
    if (!w->prepara())
        return nullptr;
    return mostra(w);
}};
const RegistraFinestra kGesTipEC{"GesTipEC", [](ProgrammaProva& p) { return mostra(new GesTipEC(0, &p.frame())); }};

} // namespace
} // namespace vestra::test
