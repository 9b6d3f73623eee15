// The limits window's entry fields and keys.
#include "personalisation/ui/PersPort.h"

#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>
#include <QApplication>
#include <QFocusEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QVBoxLayout>

#include "core/Impostazioni.h"
#include "core/Percorsi.h"
#include "core/StatoCore.h"
#include "core/ui/Geometria.h"
#include "core/ui/MenuHooks.h"
#include "core/ui/ModuliStampa.h"
#include "core/ui/MovimentiAvvisi.h"
#include "core/ui/StatoFinestre.h"
#include "core/ui/TastiFunzione.h"
#include "core/Sessione.h"
#include "core/ui/ClientiAvvisi.h"
#include "core/ui/FineProgramma.h"
#include "core/ui/kit/Kit.h"
#include "core/lookups/MovimentiCliente.h"
#include "personalisation/Limiti.h"
#include "personalisation/MovimentiCheck.h"
#include "personalisation/StampeControllo.h"
#include "personalisation/VistaControllo.h"
#include "personalisation/ui/AvvisiCheck.h"
#include "personalisation/ui/OpzioniPersCorrenti.h"
#include "platform/db/Database.h"
#include "platform/ui/Griglia.h"
#include "platform/ui/EditFields.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Twips.h"
#include "platform/util/DayNumber.h"
#include "platform/util/Format.h"
#include "platform/util/Convert.h"
#include "platform/util/Orologio.h"
#include "platform/util/SubRoutines.h"
#include "platform/ui/BusyCursor.h"
#include "services/StatoServizi.h"
#include "services/external/Applicativi.h"
#include "services/ui/CampiPeriodo.h"
#include "services/ui/Datario.h"
#include "services/ui/Gstampe.h"
#include "services/ui/ListaCli.h"
#include "personalisation/ui/PersPortComune.h"

namespace vestra {

using namespace limiti_ui;

// ---- Entry fields --------------------------------------------------------------------------

void PersPort::entraCampo(int indice)
{
    m_campoAttivo = indice;
    if (m_saltaControllo)
        return;
    statoFinestre().gfCampoGestito = false;
    m_errore = 0;
    m_clienteIngresso = testoNumericoPersPort(m_txt[1]->text()) ? m_txt[1]->text().trimmed().toInt() : 0;
}

void PersPort::lasciaCampo(int indice)
{
    if (m_saltaControllo) {
        m_saltaControllo = false;
        return;
    }
    if (m_errore >= 1 || statoFinestre().gfCampoGestito)
        return;
    m_errore = ValidaCampo(indice);
    m_caricamento = false;
    m_txt[indice]->setModified(false);
    if (m_errore >= 1) {
        mostraErroreCampo(m_errore);
        focusCampo(m_errore);
        return;
    }
    // Only the client fields change the client; a change rebuilds the rows
    // once (the next field's entry and leave do not).
    if (indice <= 2 && !m_listaCliAttiva && m_clienteIngresso != sessione().glCliCodice) {
        m_saltaControllo = true;
        if (sessione().glCliCodice > 0)
            impostaInizioCliente();
        CalcolaPortafoglioPers();
    }
}

int PersPort::ValidaCampo(int indice)
{
    m_caricamento = true;
    const QString s = m_txt[indice]->text().trimmed();
    switch (indice) {
    case 1:
        sessione().glCliCodice = 0;
        if (!testoNumericoPersPort(s))
            return 0;
        LeggiNomeCliente(s.toInt());
        if (sessione().gCliente.CliCodice == 0)
            return 1;
        sessione().glCliCodice = sessione().gCliente.CliCodice;
        m_txt[2]->setText(sessione().gCliente.CliRagsoc.trimmed());
        return 0;
    case 2: {
        sessione().glCliCodice = 0;
        if (s.isEmpty())
            return 0;
        statoServizi().gfListaCliAttiva = false;
        ListaCli* lista = ListaCli::istanza();
        lista->Check1()->setChecked(false);
        // Limits are set for a client before his first movement too: a new
        // client, stored closed until then, is found with the open ones.
        const int n = lista->CercaNomi(s, true);
        if (n == 0)
            return 2;
        if (n < 0) {
            // The search failed and said so: no client.
            sessione().glCliCodice = 0;
            return 0;
        }
        if (n == 1) {
            m_txt[1]->setText(QString::number(sessione().glCliCodice));
            m_txt[2]->setText(sessione().gCliente.CliRagsoc.trimmed());
            return 0;
        }
        m_saltaControllo = true;
        lista->exec();
        if (sessione().glCliCodice > 0) {
            m_txt[1]->setText(QString::number(sessione().glCliCodice));
            m_txt[2]->setText(sessione().gCliente.NomeVisualizzato.trimmed());
        } else {
            m_txt[1]->clear();
            m_txt[2]->setFocus();
        }
        m_saltaControllo = false;
        return 0;
    }
    default: {
        QStringList testi{QString()};
        for (int i = 1; i <= 8; ++i)
            testi << m_txt[i]->text();
        return ValidaCampoDataPersPort(indice, testi);
    }
    }
}

void PersPort::mostraErroreCampo(int& errore)
{
    MsgBox(MessaggioCampoPersPort(errore), vbCritical + vbOKOnly, TitoloErroreCampoPersPort(errore));
    // A wrong date sends the focus back to its day field.
    if (errore == 5)
        errore = 3;
    else if (errore == 8)
        errore = 6;
}

void PersPort::focusCampo(int indice)
{
    if (indice >= 1 && indice <= 8 && m_txt[indice]->isEnabled())
        m_txt[indice]->setFocus(Qt::OtherFocusReason);
}

void PersPort::spostaCampo(bool avanti)
{
    // Only the client fields are ever disabled, so a date field stops the move.
    for (int passi = 0; passi < 8; ++passi) {
        if (avanti)
            m_campoAttivo = m_campoAttivo >= 8 ? 1 : m_campoAttivo + 1;
        else
            m_campoAttivo = m_campoAttivo <= 1 ? 8 : m_campoAttivo - 1;
        if (m_txt[m_campoAttivo]->isEnabled())
            break;
    }
    focusCampo(m_campoAttivo);
}

void PersPort::CercaDaCampo()
{
    if (m_campoAttivo < 1 || m_campoAttivo > 8)
        return;
    statoFinestre().gfCampoGestito = true;
    statoCore().gsCodiceScelto = m_txt[m_campoAttivo]->text().trimmed();
    // Only the code field has a search: the client search window.
    if (m_campoAttivo != 1 || !menuHooks().apriRicercaClienti)
        return;
    menuHooks().apriRicercaClienti(this);
    if (sessione().glCliCodice <= 0) {
        // Closed without a pick: the box in hand stays as it was, and what
        // is typed there now is checked when it is left (coming back from
        // the search window is no entry that would clear the flag).
        statoFinestre().gfCampoGestito = false;
        return;
    }
    m_caricamento = true;
    m_txt[1]->setText(QString::number(sessione().glCliCodice));
    m_txt[2]->setText(sessione().gCliente.NomeVisualizzato.trimmed());
    m_caricamento = false;
    impostaInizioCliente();
    CalcolaPortafoglioPers();
}

bool PersPort::campoInSospeso()
{
    // A client field typed into and not left yet is checked as leaving it
    // would check it, and a check that changed the client shows the new
    // client's rows instead of saving: what is saved is always the rows of
    // the client the fields name, as the user saw them.
    const int prima = m_esito.cliente;
    for (int i : {1, 2}) {
        if (!m_txt[i]->isModified())
            continue;
        m_saltaControllo = false;
        m_errore = 0;
        statoFinestre().gfCampoGestito = false;
        m_clienteIngresso = prima;
        lasciaCampo(i);
        if (m_errore >= 1 || m_esito.cliente != prima)
            return true;
    }
    return false;
}

// ---- Keys ----------------------------------------------------------------------------------

bool PersPort::tastoFinestra(int tasto)
{
    const bool invio = tasto == Qt::Key_Return || tasto == Qt::Key_Enter;
    if (!m_listCli->isHidden()) {
        if (invio) {
            focusCampo(1);
            return true;
        }
        if (tasto == Qt::Key_F2) {
            m_txt[2]->setFocus(Qt::OtherFocusReason);
            return true;
        }
        return false;
    }
    if (tasto == Qt::Key_Home) {
        if (m_txt[1]->isEnabled())
            m_txt[1]->setFocus(Qt::OtherFocusReason);
        else
            m_combo1->setFocus(Qt::OtherFocusReason);
        return true;
    }
    if (m_campoAttivo == 0)
        return false;
    if (tasto == Qt::Key_F4) {
        CercaDaCampo();
        return true;
    }
    if (invio || tasto == Qt::Key_Down) {
        spostaCampo(true);
        return true;
    }
    if (tasto == Qt::Key_Up) {
        spostaCampo(false);
        return true;
    }
    return false;
}

bool PersPort::tastoGriglia(GrigliaPersPort g, int tasto)
{
    const int i = int(g);
    QTableView* v = m_griglie[i];
    const int c = v->currentIndex().isValid() ? v->currentIndex().column() : 0;
    const int r = v->currentIndex().isValid() ? v->currentIndex().row() : 0;
    int bersaglio = -1, riga = 0;
    if (tasto == Qt::Key_Up && r == 0) {
        bersaglio = (i + 1) % 3;
        if (bersaglio == 2 && c > 11)
            bersaglio = 0;
        riga = m_modelli[bersaglio]->rowCount() - 1;
    } else if (tasto == Qt::Key_Down && r == m_modelli[i]->rowCount() - 1) {
        bersaglio = i == 0 ? 2 : i - 1;
        if (bersaglio == 2 && c > 11)
            bersaglio = 1;
        riga = 0;
    }
    if (bersaglio < 0 || m_modelli[bersaglio]->rowCount() == 0)
        return false;
    m_griglie[bersaglio]->setFocus(Qt::OtherFocusReason);
    m_griglie[bersaglio]->setCurrentIndex(m_modelli[bersaglio]->index(std::max(riga, 0), c));
    return true;
}

bool PersPort::eventFilter(QObject* o, QEvent* e)
{
    for (int i = 1; i <= 8; ++i) {
        if (o != m_txt[i])
            continue;
        switch (e->type()) {
        case QEvent::FocusIn:
            if (CambioFuocoVero(o, e))
                entraCampo(i);
            break;
        case QEvent::FocusOut:
            // A message box, a pop-up or the menus taking the focus is no leave.
            if (CambioFuocoVero(o, e))
                lasciaCampo(i);
            break;
        case QEvent::MouseButtonDblClick:
            m_campoAttivo = i;
            CercaDaCampo();
            return true;
        case QEvent::KeyPress:
            return tastoFinestra(static_cast<QKeyEvent*>(e)->key());
        default: break;
        }
        return false;
    }
    if (o == m_listCli || o == m_listCli->viewport()) {
        switch (e->type()) {
        case QEvent::FocusIn:
            if (m_listCli->count() == 0) {
                m_listCli->hide();
            } else {
                m_listaCliAttiva = true;
                if (!m_listCli->currentItem())
                    m_listCli->setCurrentRow(0);
            }
            break;
        case QEvent::FocusOut:
            if (CambioFuocoVero(o, e))
                listaPersa();
            break;
        case QEvent::MouseButtonPress: m_listaCliAttiva = true; break;
        case QEvent::KeyPress:
            if (o == m_listCli)
                return tastoFinestra(static_cast<QKeyEvent*>(e)->key());
            break;
        default: break;
        }
        return false;
    }
    for (int g = 0; g < 3; ++g) {
        if (o == m_griglie[g]) {
            if (e->type() == QEvent::FocusIn) {
                // The focus went to the grid: no field leave is pending.
                m_campoAttivo = 0;
                m_saltaControllo = false;
            }
            else if (e->type() == QEvent::KeyPress) {
                const int tasto = static_cast<QKeyEvent*>(e)->key();
                if (tastoFinestra(tasto))
                    return true;
                return tastoGriglia(GrigliaPersPort(g), tasto);
            }
            return false;
        }
        if (o == m_griglie[g]->viewport() && e->type() == QEvent::ToolTip && g == 0) {
            // Pointing at the product of a mandate makes that row current.
            const QModelIndex i = m_griglie[0]->indexAt(static_cast<QHelpEvent*>(e)->pos());
            if (i.isValid() && m_modelli[0]->colonne().value(i.column()).campo == QLatin1String("WkProdDescr"))
                m_griglie[0]->setCurrentIndex(m_modelli[0]->index(i.row(), 0));
            return false;
        }
    }
    return FinestraPersonalizzazione::eventFilter(o, e);
}

} // namespace vestra
