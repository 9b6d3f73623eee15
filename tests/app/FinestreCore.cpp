// The windows of the main frame: the frame itself, its dialogs, the
// shared print and date pickers, and the message box every window shows.
#include <QCoreApplication>
#include <QMessageBox>

#include "app/ProgrammaProva.h"
#include "app/RegistroFinestre.h"
#include "core/ui/DosWin.h"
#include "core/ui/EspMovDt.h"
#include "core/ui/FrmPathDB.h"
#include "core/ui/FrmPrt.h"
#include "core/ui/GesParBC.h"
#include "core/ui/InfZorvi.h"
#include "core/ui/SelPrint.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/MsgBoxFinestra.h"

namespace vestra::test {
namespace {

const RegistraFinestra kStartup{"Startup", [](ProgrammaProva& p) -> QWidget* { return &p.frame(); },
                                Tenuta::Tenuta};
const RegistraFinestra kInfZorvi{"InfZorvi", [](ProgrammaProva& p) { return mostra(new InfZorvi(&p.frame())); }};
const RegistraFinestra kGesParBC{"GesParBC", [](ProgrammaProva& p) { return mostra(new GesParBC(&p.frame())); }};
const RegistraFinestra kFrmPrt{"frmPRT", [](ProgrammaProva& p) { return mostra(new frmPRT(&p.frame())); }};
const RegistraFinestra kEspMovDt{"EspMovDt", [](ProgrammaProva& p) { return mostra(new EspMovDt(&p.frame())); }};
const RegistraFinestra kFrmPathDB{"FrmPathDB", [](ProgrammaProva& p) { return mostra(new FrmPathDB(&p.frame())); }};
const RegistraFinestra kSelPrint{"SelPrint", [](ProgrammaProva& p) { return mostra(new SelPrint(&p.frame())); }};
const RegistraFinestra kDosWin{"DosWin", [](ProgrammaProva& p) { return mostra(new DosWin(&p.frame())); }};

// A message box as MsgBox shows it: a short text under the long titles the
// windows give their error messages.
QWidget* messaggio(ProgrammaProva& p, const QString& testo, int pulsanti, const QString& titolo)
{
    auto* box = new QMessageBox(&p.frame());
    preparaMsgBox(*box, testo, pulsanti, titolo);
    return mostra(box);
}
const RegistraFinestra kMsgBoxErrore{"MsgBox_errore", [](ProgrammaProva& p) {
    return messaggio(p, QStringLiteral("DATA ERRATA"), vbOKOnly + vbCritical,
                     QCoreApplication::applicationName().toUpper() + QStringLiteral(" -ERRORE N. 12"));
}};
const RegistraFinestra kMsgBoxDomanda{"MsgBox_domanda", [](ProgrammaProva& p) {
    return messaggio(p, QStringLiteral("CONFERMI?"), vbYesNo + vbQuestion,
                     QCoreApplication::applicationName().toUpper() + QStringLiteral(" -CANCELLAZIONE"));
}};
const RegistraFinestra kMsgBoxTitoloProgramma{"MsgBox_titolo_programma", [](ProgrammaProva& p) {
    return messaggio(p, QStringLiteral("Fatto"), vbOKOnly, QString());
}};

} // namespace
} // namespace vestra::test
