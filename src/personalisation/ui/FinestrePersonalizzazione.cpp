#include "personalisation/ui/FinestrePersonalizzazione.h"
#include "personalisation/ui/GesPerformance.h"
#include "personalisation/ui/PersPort.h"

#include "core/ui/FineProgramma.h"
#include "core/ui/Geometria.h"
#include "core/Impostazioni.h"
#include "core/Percorsi.h"
#include "core/ui/Startup.h"
#include "platform/ini/Ini.h"
#include "platform/util/Convert.h"

#include <QCloseEvent>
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

// ---- CkPersCl ------------------------------------------------------------------------

CkPersCl::CkPersCl(QWidget* parent)
    : FinestraPersonalizzazione(parent)
{
    setObjectName(QStringLiteral("CkPersCl"));
    setWindowTitle(titoloConTipo(QStringLiteral("CONTROLLO PERSONALIZZAZIONE DEL PORTAFOGLIO")));
    m_larghezzaColonna2 = static_cast<int>(
        std::lround(ValoreNumerico(LeggiIni(percorsi().gsFileIni, kParametri, QStringLiteral("sXcLenCol2")))));
    if (m_larghezzaColonna2 == 0)
        m_larghezzaColonna2 = impostazioni().giLarghezzaArea > 13000 ? 3600 : 2600;
}

bool CkPersCl::unSoloCliente() const
{
    return impostazioni().glClienteAvvio > 0;
}

void CkPersCl::Form_Unload()
{
    ScriviIni(percorsi().gsFileIni, kParametri, QStringLiteral("sXcLenCol2"), QString::number(m_larghezzaColonna2));
    if (QWidget* cornice = frmStartup())
        ScriviIni(percorsi().gsFileIni, kParametri, QStringLiteral("PpEleCLiH"), QString::number(HeightTwips(cornice)));
    ScriviIni(percorsi().gsFileIni, kParametri, QStringLiteral("CkCChiusi"), impostazioni().gyMandatiChiusi != 0 ? QStringLiteral("1")
                                                                                          : QStringLiteral("0"));
    FineProgramma();
}

// ---- PersClAu --------------------------------------------------------------------------

PersClAu::PersClAu(QWidget* parent)
    : FinestraPersonalizzazione(parent)
{
    setObjectName(QStringLiteral("PersClAu"));
    setWindowTitle(QStringLiteral("Impostazione delle personalizzazioni in automatico"));
}

void PersClAu::Form_Unload()
{
    mostraMenuCornice();
    FineProgramma();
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
