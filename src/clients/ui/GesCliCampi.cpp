// GesCli: entering and leaving the boxes, the keys the window previews, the
// ring of its boxes, the code box and the month boxes.
#include "clients/ui/GesCli.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>

#include <algorithm>

#include "clients/StatoClienti.h"
#include "clients/ui/ChkCli.h"
#include "core/Sessione.h"
#include "core/ui/ClientiAvvisi.h"
#include "core/ui/StatoFinestre.h"
#include "core/ui/TastiFunzione.h"
#include "core/ui/kit/Kit.h"
#include "platform/ui/EditFields.h"
#include "platform/ui/MsgBox.h"
#include "platform/util/Convert.h"

namespace vestra {

namespace {

QString titolo()
{
    return QCoreApplication::applicationName().toUpper();
}

} // namespace

int GesCli::indiceDi(const QObject* obj) const
{
    for (int i = 0; i < kCampi; ++i)
        if (m_txt[size_t(i)] && m_txt[size_t(i)] == obj)
            return i;
    return -1;
}

bool GesCli::puoAvereFuoco(int i) const
{
    const QWidget* w = m_txt[size_t(i)];
    return w && w->isEnabled() && w->isVisibleTo(this);
}

void GesCli::CampoSuccessivo()
{
    int i = m_miCampoCorrente;
    for (int n = 0; n < kCampi; ++n) {
        i = i >= kCampi - 1 ? 1 : i + 1;
        if (puoAvereFuoco(i))
            break;
    }
    m_miCampoCorrente = i;
}

void GesCli::CampoPrecedente()
{
    int i = m_miCampoCorrente;
    for (int n = 0; n < kCampi; ++n) {
        i = i <= 1 ? kCampi - 1 : i - 1;
        if (puoAvereFuoco(i))
            break;
    }
    m_miCampoCorrente = i;
}

void GesCli::entrato(int i)
{
    if (m_mfSaltaAttivazione)
        return;
    m_miCampoCorrente = i;
    StatoFinestre& sf = statoFinestre();
    if (sf.gfCampoGestito) {
        sf.gfCampoGestito = false;
        return;
    }
    statoClienti().giI = 0;
    if (auto* e = qobject_cast<QLineEdit*>(m_txt[size_t(i)]))
        SelezionaTestoCampo(e);
    else
        sf.gsTestoAttivo = testo(i).trimmed();
}

void GesCli::uscito(int i)
{
    if (statoClienti().giI > 0 || statoFinestre().gfCampoGestito)
        return;
    if (m_mfSaltaAttivazione) {
        m_mfSaltaAttivazione = false;
        return;
    }
    if (m_occupato || m_mfRiempimento || (!standard() && m_mfListaAttiva) || !isVisible())
        return;
    if (i == 0) {
        ProceduraCodice();
        return;
    }
    ControllaCampoCliente(i);
    const int errore = statoClienti().giI;
    if (errore >= 1 && errore < kCampi && m_txt[size_t(errore)])
        m_txt[size_t(errore)]->setFocus(Qt::OtherFocusReason);
}

void GesCli::ControllaCampoCliente(int)
{
    statoClienti().giI = 0;
}

void GesCli::ProceduraCodice()
{
    Sessione& s = sessione();
    auto* codiceBox = static_cast<QLineEdit*>(m_txt[0]);
    const bool eraOccupato = m_occupato;
    m_occupato = true;
    MostraComandiCliente(false);
    PulisciCliente();
    const int codice = int(ValoreNumerico(testo(0).trimmed()));
    s.glCliCodice = codice;
    if (codice != 0) {
        m_myModo = 2;
        LeggiCliente(codice);
        if (s.glCliCodice != 0) {
            MostraComandiCliente(true);
            m_cmdI[0]->setText(QStringLiteral("&CONFERMA"));
            if (!standard())
                m_cmdI[0]->show();
        } else {
            m_mfSaltaAttivazione = true;
            const int risposta = MsgBox(QStringLiteral("CODICE  ") + testo(0).trimmed()
                                            + QStringLiteral("  INESISTENTE: LO VUOI INSERIRE"),
                                        vbYesNo + vbQuestion, titolo() + QStringLiteral(" -ERRORE"));
            m_mfSaltaAttivazione = false;
            if (risposta != vbYes) {
                codiceBox->setEnabled(true);
                codiceBox->setFocus(Qt::OtherFocusReason);
                m_occupato = eraOccupato;
                return;
            }
            s.glCliCodice = codice;
            s.gCliente.CliCodice = codice;
            m_cmdI[0]->setText(QStringLiteral("&INSERISCI"));
        }
    } else {
        m_myModo = 1;
        bool ok = false;
        const int prossimo = ProssimoCodiceCliente(standard() ? kCodiceLimiteStandard : kCodiceLimiteRete, ok);
        if (!ok) {
            m_mfSaltaAttivazione = true;
            MsgBox(QStringLiteral("ERRORE NELLA TABELLA CLIENTI"), vbOKOnly + vbCritical, titolo() + QStringLiteral(" -ERRORE"));
            m_mfSaltaAttivazione = false;
            m_myModo = 0;
            codiceBox->setEnabled(true);
            codiceBox->setFocus(Qt::OtherFocusReason);
            m_occupato = eraOccupato;
            return;
        }
        s.glCliCodice = prossimo;
        s.gCliente.CliCodice = prossimo;
        m_cmdI[0]->setText(QStringLiteral("&INSERISCI"));
    }
    MostraCliente();
    codiceBox->setEnabled(false);
    m_txt[1]->setFocus(Qt::OtherFocusReason);
    m_miCampoCorrente = 1;
    SelezionaTestoCampo(static_cast<QLineEdit*>(m_txt[1]));
    m_occupato = eraOccupato;
}

void GesCli::ClickMese(int i)
{
    if (i < kPrimoMese || i >= kCampi || !m_txt[size_t(i)]->isEnabled())
        return;
    coloraMese(i, !meseProgrammato(i - kPrimoMese + 1));
}

void GesCli::RicercaCampoCliente()
{
    const int f = m_miCampoCorrente;
    if (f < 0 || f >= kCampi || !m_ricerca[size_t(f)] || !puoAvereFuoco(f))
        return;
    if (f == 0) {
        // The client search stays loaded behind the editor, so that the
        // return after a save shows it again as it was.
        statoFinestre().gfCampoGestito = true;
        statoClienti().gfRicercaResidente = true;
        m_mfSaltaAttivazione = true;
        Sessione& s = sessione();
        s.glCliCodice = 0;
        ChkCli::Mostra(this);
        m_mfSaltaAttivazione = false;
        statoFinestre().gfCampoGestito = false;
        if (s.glCliCodice >= 1) {
            // The client picked is shown before anything can be saved
            // over it.
            m_myModo = 2;
            m_mfRiempimento = true;
            impostaTesto(0, QString::number(s.glCliCodice));
            m_mfRiempimento = false;
            m_occupato = true;
            m_cmdI[0]->setText(QStringLiteral("&CONFERMA"));
            MostraCliente();
            m_txt[0]->setEnabled(false);
            m_txt[1]->setFocus(Qt::OtherFocusReason);
            MostraComandiCliente(true);
            m_occupato = false;
        }
        return;
    }
}

bool GesCli::tastoGiu(QKeyEvent* e)
{
    const int k = e->key();
    bool fatto = false;
    if (standard()) {
        fatto = GestioneTastiFunzione(e, this);
    } else {
        // A window a function key opens does not refill the editor.
        m_mfSaltaAttivazione = true;
        fatto = GestioneTastiFunzione(e, this);
        m_mfSaltaAttivazione = false;
    }
    if (fatto)
        return true;
    if (!standard() && m_mfListaAttiva)
        return false;
    const bool invio = k == Qt::Key_Return || k == Qt::Key_Enter;
    const int corrente = m_miCampoCorrente;
    if (k == Qt::Key_R && (e->modifiers() & Qt::ControlModifier)) {
        if (corrente >= 0 && corrente < kCampi && m_txt[size_t(corrente)]) {
            impostaTesto(corrente, statoFinestre().gsTestoAttivo);
            if (auto* l = qobject_cast<QLineEdit*>(m_txt[size_t(corrente)]))
                l->selectAll();
        }
        return true;
    }
    if (k == Qt::Key_Home) {
        m_miCampoCorrente = 1;
        m_txt[1]->setFocus(Qt::OtherFocusReason);
        return true;
    }
    if (k == Qt::Key_F4) {
        RicercaCampoCliente();
        return true;
    }
    bool giu = k == Qt::Key_Down;
    if (invio) {
        if (corrente == kCampi - 1) {
            InviaTab(m_txt[size_t(corrente)]);
            return true;
        }
        ClickMese(corrente);
        giu = true;
    }
    if (k == Qt::Key_Up)
        CampoPrecedente();
    else if (giu)
        CampoSuccessivo();
    else
        return false;
    QWidget* dove = m_txt[size_t(m_miCampoCorrente)];
    if (dove && dove->isVisibleTo(this))
        dove->setFocus(Qt::OtherFocusReason);
    else
        m_txt[3]->setFocus(Qt::OtherFocusReason);
    return true;
}

bool GesCli::eventFilter(QObject* obj, QEvent* ev)
{
    const int i = indiceDi(obj);
    switch (ev->type()) {
    case QEvent::KeyPress:
        if (i >= 0 && tastoGiu(static_cast<QKeyEvent*>(ev)))
            return true;
        break;
    case QEvent::FocusIn:
        if (i >= 0)
            entrato(i);
        break;
    case QEvent::FocusOut: {
        const auto motivo = static_cast<QFocusEvent*>(ev)->reason();
        // Another window coming up (a message, a list) is not leaving the box.
        if (i >= 0 && motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason)
            uscito(i);
        break;
    }
    case QEvent::MouseButtonPress:
        if (std::find(m_cmdI.begin(), m_cmdI.end(), obj) != m_cmdI.end() || obj == m_cmdVisite
            || (obj && (obj == m_cmdCollegati || obj == m_cmdTipiTel)))
            m_mfSaltaAttivazione = true;
        break;
    case QEvent::MouseButtonRelease:
        if (i >= kPrimoMese && static_cast<QMouseEvent*>(ev)->button() == Qt::LeftButton)
            ClickMese(i);
        break;
    case QEvent::MouseButtonDblClick:
        if (i >= 0) {
            m_miCampoCorrente = i;
            RicercaCampoCliente();
            return true;
        }
        break;
    default:
        break;
    }
    return QDialog::eventFilter(obj, ev);
}

void GesCli::keyPressEvent(QKeyEvent* e)
{
    if (!standard()) {
        // The network edition previews every key, whatever has the focus:
        // Enter on a button moves on instead of pressing it.
        if (tastoGiu(e))
            return;
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
            return;
    } else if (GestioneTastiFunzione(e, this)) {
        return;
    }
    QDialog::keyPressEvent(e);
}

} // namespace vestra
