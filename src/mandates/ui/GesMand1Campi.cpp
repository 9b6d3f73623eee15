// GesMand1: the keys the window previews, the ring of its text boxes and
// the look-ups of the light-yellow boxes.
#include "mandates/ui/GesMand1.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "core/Sessione.h"
#include "core/StatoCore.h"
#include "core/ui/MenuHooks.h"
#include "core/ui/RicercaProdotti.h"
#include "core/ui/StatoFinestre.h"
#include "core/ui/TastiFunzione.h"
#include "mandates/EditorMandato.h"
#include "platform/ui/EditFields.h"
#include "platform/ui/MsgBox.h"

namespace vestra {

int GesMand1::indiceDi(const QObject* obj) const
{
    for (int i = 1; i <= kCampi; ++i)
        if (m_txt[size_t(i)] == obj)
            return i;
    return 0;
}

bool GesMand1::puoAvereFuoco(int i) const
{
    const QWidget* w = m_txt[size_t(i)];
    return w && w->isEnabled() && w->isVisibleTo(this);
}

void GesMand1::CampoSuccessivo()
{
    int i = iCampoAttivo;
    for (int n = 0; n < kCampi; ++n) {
        i = i >= kCampi ? 1 : i + 1;
        if (puoAvereFuoco(i)) {
            iCampoAttivo = i;
            m_txt[size_t(i)]->setFocus(Qt::OtherFocusReason);
            iCampoAttivo = i;
            return;
        }
    }
}

void GesMand1::CampoPrecedente()
{
    int i = iCampoAttivo;
    for (int n = 0; n < kCampi; ++n) {
        i = i <= 1 ? kCampi : i - 1;
        if (puoAvereFuoco(i)) {
            iCampoAttivo = i;
            m_txt[size_t(i)]->setFocus(Qt::OtherFocusReason);
            iCampoAttivo = i;
            return;
        }
    }
}

void GesMand1::VaiACampo(int i)
{
    if (puoAvereFuoco(i)) {
        iCampoAttivo = i;
        m_txt[size_t(i)]->setFocus(Qt::OtherFocusReason);
        iCampoAttivo = i;
        return;
    }
    // A box that cannot take the focus hands it on to the next that can.
    iCampoAttivo = i;
    CampoSuccessivo();
}

void GesMand1::entrato(int i)
{
    // What the box shows now is what a change is told from, however the
    // focus came (a look-up, a confirm's check); not when it came back to
    // a refused box, whose change counts from the user's own entry.
    if (!m_ritornoDaErrore)
        m_figure.entrata(m_txt[size_t(i)]);
    if (fSaltaControllo)
        return;
    m_giI = 0;
    iCampoAttivo = i;
    statoFinestre().gsTestoAttivo = testo(i).trimmed();
    if (auto* note = qobject_cast<QPlainTextEdit*>(m_txt[size_t(i)]))
        note->selectAll();
}

void GesMand1::uscito(int i)
{
    iCampoAttivo = 0;
    if (fSaltaControllo) {
        fSaltaControllo = false;
        return;
    }
    if (m_giI >= 1 || InCaricamento || !isVisible())
        return;
    InCaricamento = true;
    ControllaMandato(i);
    InCaricamento = false;
    if (m_giI < 1) {
        InCaricamento = true;
        // Only a changed box works out what comes from it.
        m_figure.uscita(m_txt[size_t(i)]);
        cmdCreaCedole->setVisible(CedoleGenerabili());
        InCaricamento = false;
        return;
    }
    fSaltaControllo = true;
    ErroreMandato();
    fSaltaControllo = false;
    m_ritornoDaErrore = true;
    VaiACampo(m_giI);
    m_ritornoDaErrore = false;
}

bool GesMand1::tastoGiu(QKeyEvent* e)
{
    const int k = e->key();
    if (k == Qt::Key_F2 && PctCedole->isVisibleTo(this)) {
        PctCedole->hide();
        return true;
    }
    fSaltaControllo = true;
    const bool fatto = GestioneTastiFunzione(e, this);
    fSaltaControllo = false;
    if (fatto)
        return true;
    const bool invio = k == Qt::Key_Return || k == Qt::Key_Enter;
    if (iCampoAttivo > 0) {
        if (k == Qt::Key_F4) {
            RicercaCampoMandato();
            return true;
        }
        // The plan notes take Enter as a new line.
        if (invio && iCampoAttivo == 84)
            return false;
        if (invio || k == Qt::Key_Down) {
            CampoSuccessivo();
            return true;
        }
        if (k == Qt::Key_Up) {
            CampoPrecedente();
            return true;
        }
    }
    // Enter never reaches a button or closes the window.
    return invio;
}

bool GesMand1::eventFilter(QObject* obj, QEvent* ev)
{
    const int i = indiceDi(obj);
    switch (ev->type()) {
    case QEvent::KeyPress: {
        auto* ke = static_cast<QKeyEvent*>(ev);
        if (tastoGiu(ke))
            return true;
        // The notes boxes take capitals only.
        if ((i == 32 || i == 84) && !ke->text().isEmpty() && ke->text() != ke->text().toUpper()) {
            static_cast<QPlainTextEdit*>(obj)->insertPlainText(ke->text().toUpper());
            return true;
        }
        break;
    }
    case QEvent::FocusIn:
        if ((i == 32 || i == 84) && CambioFuocoVero(obj, ev))
            entrato(i);
        else if (i == 0 && qobject_cast<QComboBox*>(obj)) {
            iCampoAttivo = 0;
            // Back from the list's popup is no entry: the choice made there
            // is told against what the list showed when it was entered.
            if (obj == cmbPeriodo && CambioFuocoVero(obj, ev))
                m_figure.entrata(cmbPeriodo);
        }
        break;
    case QEvent::FocusOut: {
        // Another window taking the focus is no leaving of the box (the
        // typed boxes have it from their field behaviour).
        const bool altrove = !CambioFuocoVero(obj, ev);
        if (i == 32 || i == 84) {
            if (!altrove)
                uscito(i);
        } else if (i <= 0 && obj == cmbPeriodo && !altrove && !m_inControlloPeriodo && !InCaricamento && isVisible())
            cmbPeriodo_Uscita();
        break;
    }
    case QEvent::MouseButtonDblClick:
        if (i > 0) {
            iCampoAttivo = i;
            RicercaCampoMandato();
            return true;
        }
        break;
    default:
        break;
    }
    return QDialog::eventFilter(obj, ev);
}

void GesMand1::keyPressEvent(QKeyEvent* e)
{
    if (tastoGiu(e))
        return;
    QDialog::keyPressEvent(e);
}

void GesMand1::RicercaCampoMandato()
{
    const int f = iCampoAttivo;
    if (!puoRicercare(f))
        return;
    fSaltaControllo = true;
    InCaricamento = true;
    statoCore().gsCodiceScelto = testo(f).trimmed();
    statoCore().gsDescrizioneScelta.clear();
    if (f == 1) {
        RicercaProdotto(this, testo(1), 0, 0);
        // The row picked, by its stored key.
        const QString scelto = statoCore().gsCodiceScelto;
        if (!scelto.trimmed().isEmpty()) {
            mettiProdotto(scelto);
            InCaricamento = false;
            LeggiProdottoMandato();
        }
    } else if (f == 2 || f == 26 || f == 28) {
        // The client search picks a client; the holder the window was
        // opened for stays the session's client.
        Sessione& s = sessione();
        const int cliente = s.glCliCodice;
        const RecCliente record = s.gCliente;
        s.glCliCodice = 0;
        if (menuHooks().apriRicercaClienti)
            menuHooks().apriRicercaClienti(this);
        const int scelto = s.glCliCodice;
        const QString nome = s.gCliente.CliRagsoc.trimmed();
        const QString visualizzato = s.gCliente.NomeVisualizzato;
        s.glCliCodice = cliente;
        s.gCliente = record;
        if (scelto >= 1) {
            if (f == 2) {
                impostaTesto(2, QString::number(scelto));
                impostaTesto(3, visualizzato.isEmpty() ? nome : visualizzato);
            } else {
                impostaTesto(f, QString());
                impostaTesto(f - 1, nome);
            }
            CmdI[0]->setFocus();
        }
    } else if (f == 25 || f == 27) {
        cercaNomeCampo(f);
    }
    fSaltaControllo = false;
    InCaricamento = false;
}

} // namespace vestra
