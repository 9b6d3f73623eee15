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
#include "core/ui/TastiFunzione.h"
#include "core/Sessione.h"
#include "core/startup/Avvio.h"
#include "platform/ini/Ini.h"
#include "platform/util/Convert.h"
#include "platform/util/DayNumber.h"

#include <QCloseEvent>
#include <QDate>
#include <QLineEdit>
#include <QDialog>
#include <QEvent>
#include <QVBoxLayout>
#include <QMdiSubWindow>
#include <cmath>
#include <utility>

namespace vestra {

namespace {

const QString kParametri = QStringLiteral("PARAMETRI");

// The modal window that holds a check opened from another window: it
// stands for the main frame (its size is the frame's for that function),
// runs the check's activation when it comes back active, and its own close
// (the frame's button, Esc) goes through the check's unload.
class OspiteFunzione : public QDialog {
public:
    OspiteFunzione(QWidget* opener, FinestraPersonalizzazione* funzione)
        : QDialog(opener)
        , m_funzione(funzione)
    {
        setObjectName(QStringLiteral("OspiteFunzione"));
        auto* l = new QVBoxLayout(this);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(funzione);
        setWindowTitle(funzione->windowTitle());
    }

    void reject() override
    {
        if (m_funzione && m_funzione->isVisible())
            m_funzione->close();   // its unload ends this window
        if (isVisible())
            QDialog::reject();
    }

protected:
    bool event(QEvent* e) override
    {
        const bool r = QDialog::event(e);
        if (e->type() == QEvent::WindowActivate && m_funzione && m_funzione->isVisible())
            m_funzione->Form_Activate();
        return r;
    }

private:
    QPointer<FinestraPersonalizzazione> m_funzione;
};

// The window that filled the shared copy of movements last.
QPointer<FinestraPersonalizzazione>& autoreCopiaMovimenti()
{
    static QPointer<FinestraPersonalizzazione> autore;
    return autore;
}

// The session as the opener left it, back when the check closes.
class SessioneSalvata {
public:
    SessioneSalvata() : m_copia(sessione()) {}
    ~SessioneSalvata() { sessione() = m_copia; }
    SessioneSalvata(const SessioneSalvata&) = delete;
    SessioneSalvata& operator=(const SessioneSalvata&) = delete;

private:
    Sessione m_copia;
};

} // namespace

FinestraPersonalizzazione::FinestraPersonalizzazione(QWidget* parent)
    : QWidget(parent)
{
    // Inside the main frame or inside a host dialog, the program's keys act
    // on this window, not on the one around it.
    tastiFunzioneSuFinestra(this);
}

bool FinestraPersonalizzazione::event(QEvent* e)
{
    if (e->type() == QEvent::ParentChange) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
            connect(sub, &QMdiSubWindow::windowStateChanged, this,
                    [this](Qt::WindowStates prima, Qt::WindowStates ora) {
                        if ((ora & Qt::WindowActive) && !(prima & Qt::WindowActive))
                            Form_Activate();
                        else if (!(ora & Qt::WindowActive) && (prima & Qt::WindowActive))
                            tieniClienteInMano();
                    });
        }
    }
    return QWidget::event(e);
}

void FinestraPersonalizzazione::tieniClienteInMano()
{
    m_inMano.tenuto = true;
    m_inMano.codice = sessione().glCliCodice;
    m_inMano.record = sessione().gCliente;
}

void FinestraPersonalizzazione::riprendiClienteInMano(bool rimetti)
{
    const ClienteInMano tenuto = std::exchange(m_inMano, ClienteInMano{});
    // A window of its own beside the frame takes nothing back: the frame's
    // windows are not activated again as the frame comes back in hand, and
    // would not take theirs back either.
    if (!rimetti || !tenuto.tenuto || isWindow() || sessione().glCliCodice == tenuto.codice)
        return;
    sessione().glCliCodice = tenuto.codice;
    sessione().gCliente = tenuto.record;
}

void FinestraPersonalizzazione::closeEvent(QCloseEvent* e)
{
    e->accept();
    Form_Unload();
    // Opened from the frame's "&Funzioni", it gives back the client the
    // frame took from the session for it, before the window under it is
    // activated again.
    if (Startup* cornice = frmStartup())
        cornice->rendiClientePrestato(this);
}

void FinestraPersonalizzazione::copiaMovimentiFatta()
{
    autoreCopiaMovimenti() = this;
}

bool FinestraPersonalizzazione::copiaMovimentiPropria() const
{
    return autoreCopiaMovimenti().data() == this;
}

void FinestraPersonalizzazione::ospita(QDialog* ospite, int cliente)
{
    ospita(ospite, cliente, 0, 0);
}

void FinestraPersonalizzazione::ospita(QDialog* ospite, int cliente, int dataDa, int dataA)
{
    m_ospite = ospite;
    m_clienteOspite = cliente;
    m_inizioOspite = dataDa;
    m_fineOspite = dataA;
}

void FinestraPersonalizzazione::scriviPeriodoOspite(const std::array<QLineEdit*, 6>& caselle) const
{
    if (!conPeriodoOspite())
        return;
    const auto scrivi = [&](int primo, int giorno) {
        if (giorno <= 2) {
            for (int i = primo; i < primo + 3; ++i)
                caselle[size_t(i)]->clear();
            return;
        }
        const QDate d = dateFromDayNumber(giorno);
        caselle[size_t(primo)]->setText(d.toString(QStringLiteral("dd")));
        caselle[size_t(primo + 1)]->setText(d.toString(QStringLiteral("MM")));
        caselle[size_t(primo + 2)]->setText(d.toString(QStringLiteral("yyyy")));
    };
    scrivi(0, m_inizioOspite);
    scrivi(3, m_fineOspite);
}

int FinestraPersonalizzazione::clienteAvvio() const
{
    return m_ospite ? m_clienteOspite : impostazioni().glClienteAvvio;
}

void FinestraPersonalizzazione::impostaClienteAvvio(int cliente)
{
    if (m_ospite)
        m_clienteOspite = cliente;
    else
        modificaImpostazioni().glClienteAvvio = cliente;
}

void FinestraPersonalizzazione::fineFinestra()
{
    if (m_ospite)
        m_ospite->done(QDialog::Accepted);
    else
        FineProgramma();
}

void FinestraPersonalizzazione::chiudi()
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}

bool FinestraPersonalizzazione::programmaPerFunzione()
{
    const Startup* cornice = frmStartup();
    return cornice && cornice->Livello() <= 4;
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

void ApriControlloPortafoglioCliente(QWidget* opener, int cliente, bool conLimiti)
{
    ApriControlloPortafoglioPeriodo(opener, cliente, conLimiti, 0, 0);
}

void ApriControlloPortafoglioPeriodo(QWidget* opener, int cliente, bool conLimiti, int dataDa, int dataA)
{
    if (cliente <= 0)
        return;
    SessioneSalvata salvata;
    // The limits window reads its client as it is built.
    sessione().glCliCodice = cliente;
    // The limits window takes the period handed over in the session as it
    // is built (the session comes back as it was).
    if (dataA > 0) {
        sessione().glDataDa = dataDa;
        sessione().glDataA = dataA;
    }
    FinestraPersonalizzazione* funzione =
        conLimiti ? static_cast<FinestraPersonalizzazione*>(new CkPersCl) : new PersPort;
    if (auto* ck = qobject_cast<CkPersCl*>(funzione))
        ck->setPlXcliente(true);
    OspiteFunzione ospite(opener, funzione);
    funzione->ospita(&ospite, cliente, dataDa, dataA);

    // The size the main frame takes for that function, at the opener's
    // top left, on the screen.
    const QSize base = DimensioniBaseTwips();
    const Impostazioni& imp = impostazioni();
    int larghezza = base.width();
    int altezza = base.height();
    if (conLimiti) {
        const int h = static_cast<int>(std::llround(
            ValoreMemorizzato(LeggiIni(percorsi().gsFileIniServer, kParametri, QStringLiteral("PpEleCLiH")))));
        if (h > 0)
            altezza = h;
        if (imp.giAltezzaArea > 0 && altezza > imp.giAltezzaArea)
            altezza = imp.giAltezzaArea - 40;
    } else if (imp.gyTipoPersonalizzazione == 0 && schermo().larghezza > 13000) {
        larghezza = 13620;
    }
    int sinistra = opener ? pxToTwips(opener->frameGeometry().left()) : 0;
    const int alto = opener ? pxToTwips(opener->frameGeometry().top()) : 0;
    if (imp.giLarghezzaArea > 0 && sinistra + larghezza > imp.giLarghezzaArea)
        sinistra = imp.giLarghezzaArea - larghezza;
    MuoviTwips(&ospite, sinistra, alto, larghezza, altezza);
    TieniNelloSchermo(&ospite);
    ospite.exec();
}

} // namespace vestra
