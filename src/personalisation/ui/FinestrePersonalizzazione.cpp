#include "personalisation/ui/FinestrePersonalizzazione.h"
#include "personalisation/ui/GesPerformance.h"
#include "personalisation/ui/PersClAu.h"
#include "personalisation/ui/CkPersCl.h"
#include "personalisation/ui/PersPort.h"

#include "core/ui/FineProgramma.h"
#include "core/ui/Geometria.h"
#include "core/Impostazioni.h"
#include "core/Percorsi.h"
#include "core/ui/Startup.h"
#include "platform/ini/Ini.h"
#include "platform/util/Convert.h"

#include <QCloseEvent>
#include <QMdiSubWindow>
#include <cmath>

namespace vestra {

namespace {

const QString kParametri = QStringLiteral("PARAMETRI");

QString titoloConTipo(const QString& titolo)
{
    return titolo + QStringLiteral("   | Tipo: ") + impostazioni().gasTipoEC[4];
}

} // namespace

FinestraPersonalizzazione::FinestraPersonalizzazione(QWidget* parent)
    : QWidget(parent)
{
}

bool FinestraPersonalizzazione::event(QEvent* e)
{
    if (e->type() == QEvent::ParentChange) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
            connect(sub, &QMdiSubWindow::windowStateChanged, this,
                    [this](Qt::WindowStates prima, Qt::WindowStates ora) {
                        if ((ora & Qt::WindowActive) && !(prima & Qt::WindowActive))
                            Form_Activate();
                    });
        }
    }
    return QWidget::event(e);
}

void FinestraPersonalizzazione::closeEvent(QCloseEvent* e)
{
    e->accept();
    Form_Unload();
}

void FinestraPersonalizzazione::mostraMenuCornice()
{
    if (Startup* cornice = frmStartup())
        cornice->MostraMenuPrincipali(true);
}

QWidget* creaFinestraPersonalizzazione(int indice)
{
    switch (indice) {
    case 0:
    case 1: return new CkPersCl;
    case 2: return new GesPerformance;
    case 3: return new PersClAu;
    case 4: return new PersPort;
    default: return nullptr;
    }
}

} // namespace vestra
