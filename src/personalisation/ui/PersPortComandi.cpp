// The limits window's activation, its list of personalised clients, and its
// confirm, delete and closing.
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

// ---- Opening, activation, closing ----------------------------------------------------------

void PersPort::changeEvent(QEvent* e)
{
    FinestraPersonalizzazione::changeEvent(e);
    // A window of its own (beside the check screen) is activated here.
    if (e->type() == QEvent::ActivationChange && isWindow() && isActiveWindow())
        Form_Activate();
}

// Runs at every activation of the window, so each step has to bear being repeated. The session
// fields set here are shared with other windows, which is why they are put back each time instead
// of once at opening.
void PersPort::Form_Activate()
{
    // The window in hand makes its own client current again, whatever the
    // window that had the hand left there.
    riprendiClienteInMano(true);
    // The work table name goes back into the session before the recalculation further down can
    // run.
    sessione().gsTabMovLavoro = kTabMovPersPort;
    // A window opened for a given client locks the code and name fields; spostaCampo then skips
    // them, and conferma closes the window after saving instead of clearing it for the next
    // client.
    if (!m_senzaCliente) {
        m_txt[1]->setEnabled(false);
        m_txt[2]->setEnabled(false);
        m_picture3->hide();
        m_combo1->setEnabled(false);
    }
    // Another window changed movements, mandates or holders.
    if (sessione().gyRicalcola > 0) {
        // Cleared before the recalculation, so a further activation coming in while it runs does
        // not start it a second time.
        sessione().gyRicalcola = 0;
        CalcolaPortafoglioPers();
    }
    if (clienteAvvio() > 0) {
        m_muSitCli->setVisible(false);
        m_muPerson->setVisible(false);
    }
}

void PersPort::cambiaNettoLordo()
{
    // Only the first letter of the choice counts: it is what m_nettoLordo keeps and what goes onto
    // the printed heading. Choosing the same entry again therefore recalculates nothing.
    const QString scelta = m_combo1->currentText().left(1);
    if (scelta == m_nettoLordo)
        return;
    m_nettoLordo = scelta;
    CalcolaPortafoglioPers();
}

void PersPort::cmdData_Click(int indice)
{
    // Index 0 is the start of the period, fields 3 to 5; the other is its end, fields 6 to 8. Each
    // group runs day, month, year.
    const int primo = indice == 0 ? 3 : 6;
    const CampiData campi{m_txt[primo]->text().trimmed(), m_txt[primo + 1]->text().trimmed(),
                          m_txt[primo + 2]->text().trimmed()};
    const QDate scritta = DataDaCampi(campi);
    // Blank or impossible fields open the picker on today's date.
    const double giorno = dayNumber(scritta.isValid() ? scritta : oggi());
    // gdtData carries the day both ways: it is the picker's starting day, and afterwards it is
    // compared with giorno to see whether another day was picked.
    sessione().gdtData = giorno;
    Datario::mostra(this);
    // The flag is up while the program itself writes the date fields, and comes down before the
    // recalculation.
    m_caricamento = true;
    DataDefault(CampiPeriodo{m_txt[3], m_txt[4], m_txt[5], m_txt[6], m_txt[7], m_txt[8]}, indice, 0);
    m_caricamento = false;
    if (sessione().gdtData != giorno || sessione().gfPeriodoCambiato)
        CalcolaPortafoglioPers();
}

void PersPort::Grid_DblClick(GrigliaPersPort g, int riga)
{
    // The movements of a mandate row, for the client of the code field.
    if (g != GrigliaPersPort::Mandati || !testoNumericoPersPort(m_txt[1]->text()) || riga < 0 ||
        riga >= m_modelli[0]->rowCount())
        return;
    m_griglie[0]->setCurrentIndex(m_modelli[0]->index(riga, 0));
    // A row without a mandate has no movements to list: the blank value ends the method before the
    // client or the hook is touched.
    sessione().gsMandato = m_modelli[0]->riga(riga).mandato;
    if (sessione().gsMandato.trimmed().isEmpty())
        return;
    // The client is taken from the code field, since the session's client may have been changed by
    // another window in the meantime.
    sessione().glCliCodice = m_txt[1]->text().trimmed().toInt();
    if (!menuHooks().apriEleMovCl)
        return;
    menuHooks().apriEleMovCl(this);
    if (sessione().gyRicalcola > 0)
        CalcolaPortafoglioPers();
}

void PersPort::StampaLimitiCliente()
{
    TestataStampaLimiti t;
    t.codice = m_txt[1]->text();
    t.nome = m_txt[2]->text();
    t.dataDa = TestoDataStampa(m_txt[3]->text(), m_txt[4]->text(), m_txt[5]->text());
    t.dataA = TestoDataStampa(m_txt[6]->text(), m_txt[7]->text(), m_txt[8]->text());
    t.nettoLordo = m_nettoLordo;
    // The print data is prepared first. If that fails the message is shown and the method ends,
    // with the session's print module left as it was and no print window opened.
    const Esito e = PreparaStampaLimitiCliente(t);
    if (!e) {
        MsgBox(e.messaggio, vbOKOnly + vbCritical);
        return;
    }
    sessione().gsModuloStampa = LeggiModuloStampa(kModuloLimitiCliente);
    Gstampe({}, this);
}

// ---- List of personalised clients ----------------------------------------------------------

void PersPort::caricaClienti(bool avvisa)
{
    // The list is read into a local first: if the read fails, the entries on screen stay as they
    // were.
    QStringList voci;
    try {
        voci = ElencoClientiPersPort();
    } catch (const ErroreDati& x) {
        MsgBox(x.testo(), vbCritical + vbOKOnly);
        return;
    }
    m_listCli->clear();
    m_listCli->addItems(voci);
    if (voci.isEmpty()) {
        if (avvisa)
            MsgBox(QStringLiteral("Nessun cliente con personalizzazione"), vbOKOnly);
        return;
    }
    // Zero means that no entry has been reached yet; spostaCliente counts entries from 1. The zero
    // in the label also makes the next move load its client, because no real position equals it.
    m_posizione = 0;
    m_lbRec[0]->setText(QStringLiteral("0"));
    m_lbRec[1]->setText(QString::number(voci.size()));
}

void PersPort::mostraClienti()
{
    const int n = m_listCli->count();
    // Heights are in twips. Ten entries ask for 10 * 250 + 100 = 2600, cut to the window's height
    // less 40; fewer than five take a fixed 1150. The floor of 250 below keeps the list from
    // vanishing in a very low window.
    const int altezza = n < 5 ? 1150 : std::min(n * 250 + 100, pxToTwips(height()) - 40);
    m_listCli->setFixedHeight(twipsToPx(std::max(altezza, 250)));
    // While the list is up the keys are the list's: F2 is no exit.
    escludiTastiFunzione(this, true);
    m_listCli->show();
    m_listCli->raise();
    m_listCli->setFocus(Qt::OtherFocusReason);
    if (n > 0 && !m_listCli->currentItem())
        m_listCli->setCurrentRow(0);
}

// Called when the list really loses the focus. It gives the function keys back, undoing what
// mostraClienti did, and then loads the entry the list was left on.
void PersPort::listaPersa()
{
    m_listaCliAttiva = false;
    m_listCli->hide();
    escludiTastiFunzione(this, false);
    if (m_saltaControllo)
        return;
    // Raised so that the next field leave is not checked: lasciaCampo uses the flag up and lowers
    // it, and a grid taking the focus lowers it too.
    m_saltaControllo = true;
    // Rows count from 0 and positions from 1, so row 4 becomes position 5. With no current row the
    // sum is 0, which spostaCliente lifts to 1.
    m_posizione = m_listCli->currentRow() + 1;
    spostaCliente(QStringLiteral("="));
}

void PersPort::spostaCliente(const QString& mossa)
{
    const int n = m_listCli->count();
    if (n < 1)
        return;
    m_posizione = PosizioneDopoMossa(mossa, m_posizione, n);
    if (m_posizione < 1)
        m_posizione = 1;
    m_img[0]->setEnabled(m_posizione != 1);
    m_img[3]->setEnabled(m_posizione == 1 || m_posizione != n);
    const QString voce = m_listCli->item(m_posizione - 1)->text();
    m_listCli->setCurrentRow(m_posizione - 1);
    bool numero = false;
    // An entry holds the code in its first 9 characters and the name from the eleventh on: "
    // 1234 NAME" gives 1234 and NAME. Text without a number there leaves no client current and the
    // fields untouched.
    const int codice = voce.left(9).trimmed().toInt(&numero);
    if (!numero) {
        sessione().glCliCodice = 0;
        return;
    }
    sessione().glCliCodice = codice;
    // Position and client must both match for the reload to be skipped; the same position may hold
    // another client after the list has been refilled.
    if (m_lbRec[0]->text().toInt() == m_posizione && m_esito.cliente == codice)
        return;
    m_lbRec[0]->setText(QString::number(m_posizione));
    m_caricamento = true;
    m_txt[1]->setText(QString::number(codice));
    m_txt[2]->setText(voce.mid(10).trimmed());
    m_caricamento = false;
    // The start date must be in its fields before the rows are calculated for the new client.
    impostaInizioCliente();
    CalcolaPortafoglioPers();
}

void PersPort::impostaInizioCliente()
{
    // The period starts at the client's first movement unless the date
    // picker chose a period.
    const int cliente = m_txt[1]->text().trimmed().toInt();
    if (cliente <= 0 || sessione().giPeriodo > 0 || conPeriodoOspite())
        return;
    // The look-up is not given the client as an argument, so he is made current first. If it
    // fails, the start date already in the fields stays.
    sessione().glCliCodice = cliente;
    double d = 0;
    try {
        d = DataPrimoMovimentoCliente(4);
    } catch (const ErroreDati& x) {
        MsgBox(x.testo(), vbCritical + vbOKOnly);
        return;
    }
    m_caricamento = true;
    m_txt[3]->setText(GiornoDueCifre(d));
    m_txt[4]->setText(MeseDueCifre(d));
    m_txt[5]->setText(AnnoQuattroCifre(d));
    m_caricamento = false;
}

// ---- Commands ------------------------------------------------------------------------------

void PersPort::conferma()
{
    if (campoInSospeso())
        return;
    // A limit still being typed goes into its row first.
    for (Griglia* g : m_griglie) {
        // The focus being on a widget inside the grid, not on the grid itself, marks an open cell
        // editor. commitData is a protected slot of Qt's views, hence the call by name; it passes
        // the text on to the model's setData, which must happen before the save.
        QWidget* editor = QApplication::focusWidget();
        if (editor && editor != g && g->isAncestorOf(editor))
            QMetaObject::invokeMethod(g, "commitData", Q_ARG(QWidget*, editor));
    }
    // The client saved is the one whose rows are on show, not whatever the session holds.
    const EsitoSalvataggioPers s = SalvaPersonalizzazione(m_esito.cliente, m_txt[1]->text());
    if (!s.esito.ok) {
        MsgBox(s.esito.testo(), vbCritical + vbOKOnly);
        return;
    }
    // No error but nothing saved either: the window stays as it is.
    if (!s.salvato)
        return;
    // Any value above 0 makes Form_Activate recalculate; 2 marks a client's first personalisation.
    sessione().gyRicalcola = s.primaVolta ? 2 : 1;
    if (!m_senzaCliente) {
        chiudi();
        return;
    }
    m_caricamento = true;
    m_txt[1]->clear();
    m_txt[2]->clear();
    m_caricamento = false;
    caricaClienti(false);
    // With no client current, the calculation that follows replaces the rows of the client just
    // saved.
    sessione().glCliCodice = 0;
    CalcolaPortafoglioPers();
    if (m_txt[1]->isEnabled())
        m_txt[1]->setFocus(Qt::OtherFocusReason);
    else
        m_combo1->setFocus(Qt::OtherFocusReason);
}

void PersPort::cancella()
{
    if (!testoNumericoPersPort(m_txt[1]->text()))
        return;
    const int cliente = m_txt[1]->text().trimmed().toInt();
    sessione().glCliCodice = cliente;
    // A refusal leaves fields, list and rows alone; only the current client has been set by then.
    if (!ChiediCancellaPersonalizzazione(cliente, m_txt[2]->text()))
        return;
    m_caricamento = true;
    m_txt[1]->clear();
    m_txt[2]->clear();
    sessione().glCliCodice = 0;
    // A failure here is reported but does not stop the reset, as the fields are already blank and
    // the client already 0.
    if (const Esito e = SvuotaRigheLavoro(); !e)
        MsgBox(e.testo(), vbCritical + vbOKOnly);
    caricaClienti(false);
    CalcolaPortafoglioPers();
    m_caricamento = false;
}

void PersPort::Form_Unload()
{
    // The window may go while the client list is still up, so the exclusion set by mostraClienti
    // is lifted here as well.
    escludiTastiFunzione(this, false);
    // Nothing is checked on the way out: the field left as the window goes
    // neither stops the close nor makes its client current.
    m_saltaControllo = true;
    // Opened from "&Funzioni" without a client, the window closes alone: the
    // main frame goes on, with its menus and the windows beside it. The
    // program ends with the window only where the window is the program (a
    // single-client start, a start for this function) or on its end flag.
    if (ospite() || clienteAvvio() >= 1 || (m_senzaCliente && programmaPerFunzione()) || m_fine)
        fineFinestra();
}

} // namespace vestra
