// The windows of the main frame: the frame itself, its dialogs and the
// shared print and date pickers.
#include <QCoreApplication>

#include "app/ProgrammaProva.h"
#include "app/RegistroFinestre.h"
#include "core/ui/DosWin.h"
#include "core/ui/EspMovDt.h"
#include "core/ui/FrmPathDB.h"
#include "core/ui/FrmPrt.h"
#include "core/ui/GesParBC.h"
#include "core/ui/InfZorvi.h"
#include "core/ui/SelPrint.h"

namespace vestra::test {
namespace {

template <typename W>
QWidget* mostra(W* w)
{
    w->show();
    QCoreApplication::processEvents();
    return w;
}

const RegistraFinestra kStartup{"Startup", [](ProgrammaProva& p) -> QWidget* { return &p.frame(); },
                                Tenuta::Tenuta};
const RegistraFinestra kInfZorvi{"InfZorvi", [](ProgrammaProva& p) { return mostra(new InfZorvi(&p.frame())); }};
const RegistraFinestra kGesParBC{"GesParBC", [](ProgrammaProva& p) { return mostra(new GesParBC(&p.frame())); }};
const RegistraFinestra kFrmPrt{"frmPRT", [](ProgrammaProva& p) { return mostra(new frmPRT(&p.frame())); }};
const RegistraFinestra kEspMovDt{"EspMovDt", [](ProgrammaProva& p) { return mostra(new EspMovDt(&p.frame())); }};
const RegistraFinestra kFrmPathDB{"FrmPathDB", [](ProgrammaProva& p) { return mostra(new FrmPathDB(&p.frame())); }};
const RegistraFinestra kSelPrint{"SelPrint", [](ProgrammaProva& p) { return mostra(new SelPrint(&p.frame())); }};
const RegistraFinestra kDosWin{"DosWin", [](ProgrammaProva& p) { return mostra(new DosWin(&p.frame())); }};

} // namespace
} // namespace vestra::test
