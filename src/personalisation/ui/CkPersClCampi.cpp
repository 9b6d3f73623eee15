// The check's keys and its entry strip: the client's code and name, the
// period's dates, their checks and look-ups.
#include "personalisation/ui/CkPersCl.h"

#include "core/ui/MovimentiAvvisi.h"
#include "personalisation/AnalisiTuttiClienti.h"
#include "personalisation/StampeControllo.h"
#include "personalisation/ScostamentoVarianza.h"
#include "personalisation/ui/PannelloVarianza.h"
#include "services/Csv.h"
#include "services/ui/Applicativi.h"
#include "services/ui/Gstampe.h"
#include "services/ui/RicercaCodice.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QShowEvent>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "core/Impostazioni.h"
#include "core/Percorsi.h"
#include "core/Sessione.h"
#include "core/StatoCore.h"
#include "core/db/Clienti.h"
#include "core/lookups/MovimentiCliente.h"
#include "core/ui/ClientiAvvisi.h"
#include "core/ui/FineProgramma.h"
#include "core/ui/MenuHooks.h"
#include "core/ui/ModuliStampa.h"
#include "core/ui/Colori.h"
#include "core/ui/Geometria.h"
#include "core/ui/Startup.h"
#include "core/ui/TastiFunzione.h"
#include "core/ui/kit/Kit.h"
#include "personalisation/Limiti.h"
#include "personalisation/MovimentiCheck.h"
#include "personalisation/ui/ModelliControllo.h"
#include "platform/db/Database.h"
#include "platform/ini/Ini.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/EditFields.h"
#include "platform/ui/Griglia.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Pannelli.h"
#include "platform/util/Convert.h"
#include "platform/util/DayNumber.h"
#include "platform/util/Orologio.h"
#include "services/StatoServizi.h"
#include "services/ui/CampiPeriodo.h"
#include "services/ui/Datario.h"
#include "services/ui/ListaCli.h"
#include "services/ui/SaldiInizialiUi.h"
#include "personalisation/RendimentoPers.h"
#include "personalisation/ui/CkPersClComune.h"
#include "personalisation/ui/PersPort.h"

namespace vestra {

using namespace controllo_ui;

// ---- Keys --------------------------------------------------------------------------------------

bool CkPersCl::GestioneTasti(QKeyEvent* e)
{
    const int tasto = e->key();
    if (tasto == Qt::Key_F2 && !m_pctParam->isHidden()) {
        m_pctParam->hide();
        m_parametriAperti = false;
        return true;
    }
    if (GestioneTastiFunzione(e, this))
        return true;
    if (!m_pctGrdCli->isVisible() && (e->modifiers() & Qt::AltModifier)) {
        const QChar d = tasto == Qt::Key_Right ? QLatin1Char('U')
            : tasto == Qt::Key_Left            ? QLatin1Char('P')
            : tasto == Qt::Key_Up              ? QLatin1Char('-')
            : tasto == Qt::Key_Down            ? QLatin1Char('+')
                                               : QChar();
        if (!d.isNull()) {
            if (m_navigazione)
                Naviga(d);
            return true;
        }
    }
    if (tasto == Qt::Key_F4) {
        ApriRicercaCampo();
        return true;
    }
    // Enter and the arrows move between the boxes only while a box has the
    // focus: on a list (net or gross, the percentage base, the yield) the
    // arrows move the list.
    const QWidget* fuoco = QApplication::focusWidget();
    const bool inUnaCasella = fuoco && std::find(m_txt.begin() + 1, m_txt.end(), fuoco) != m_txt.end();
    if (m_tipoCampo > 0 && inUnaCasella && !(e->modifiers() & Qt::AltModifier)) {
        if (tasto == Qt::Key_Return || tasto == Qt::Key_Enter || tasto == Qt::Key_Down) {
            spostaCampo(+1);
            return true;
        }
        if (tasto == Qt::Key_Up) {
            spostaCampo(-1);
            return true;
        }
    }
    return false;
}

void CkPersCl::keyPressEvent(QKeyEvent* e)
{
    if (GestioneTasti(e))
        e->accept();
    else
        FinestraPersonalizzazione::keyPressEvent(e);
}

void CkPersCl::spostaCampo(int passo)
{
    int i = m_tipoCampo;
    for (int passi = 0; passi < 9; ++passi) {
        i += passo;
        if (i > 8)
            i = 1;
        if (i < 1)
            i = 8;
        if (m_txt[i]->isEnabled()) {
            m_txt[i]->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

bool CkPersCl::eventFilter(QObject* o, QEvent* e)
{
    if (o == m_combo1 && e->type() == QEvent::FocusIn)
        m_nettoLordo = m_combo1->currentText().left(1);
    if (o == m_cmbPercAss && e->type() == QEvent::FocusOut) {
        m_percAss = m_cmbPercAss->currentText().left(1);
        ScriviIni(percorsi().gsFileIniServer, kParametri, QStringLiteral("PercAssC"), m_percAss);
    }
    if (m_grigliaCli && e->type() == QEvent::MouseButtonRelease
        && (o == m_grigliaCli->viewport() || o == m_grigliaCli->horizontalHeader()->viewport())) {
        auto* m = static_cast<QMouseEvent*>(e);
        const QPoint punto = m->position().toPoint();
        const int colonna = m_grigliaCli->horizontalHeader()->logicalIndexAt(punto.x());
        const int riga = o == m_grigliaCli->viewport() ? m_grigliaCli->rowAt(punto.y()) : -1;
        rilascioElenco(colonna, riga, m->button());
        return false;
    }
    if (o == m_grigliaCli && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            ApriClienteDaElenco(m_grigliaCli->currentIndex().row());
            return true;
        }
    }
    int indice = 0;
    for (int i = 1; i <= 8; ++i)
        if (o == m_txt[i])
            indice = i;
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // A key in a box: the user works in it again, and its leave is
        // checked whatever was pressed before (a menu entry, an image).
        if (indice > 0)
            m_premutoMouse = false;
        if (GestioneTasti(k))
            return true;
        if (indice > 0) {
            // Capitals in the name box, digits elsewhere.
            int codice = CodiceCarattere(k);
            if (codice > 0 && !k->text().isEmpty()) {
                const int originale = codice;
                if (indice == 2)
                    ConvertiMaiuscolo(codice);
                else
                    SoloCifre(codice);
                if (codice == 0)
                    return true;
                if (codice != originale) {
                    QKeyEvent sostituto(QEvent::KeyPress, k->key(), k->modifiers(), QString(QChar(codice)));
                    QCoreApplication::sendEvent(o, &sostituto);
                    return true;
                }
            }
        }
        return false;
    }
    if (indice > 0) {
        if (!CambioFuocoVero(o, e))
            return false;
        switch (e->type()) {
        case QEvent::FocusIn:
            if (!m_ripristinoFocus)
                Txt_GotFocus(indice);
            break;
        case QEvent::FocusOut:
            if (m_ripristinoFocus || m_chiusa)
                break;
            // A press on the exit button or on the window itself: no
            // validation. Otherwise the box is validated once the focus
            // has settled on its new control.
            if (m_premutoMouse) {
                m_premutoMouse = false;
                break;
            }
            QTimer::singleShot(0, this, [this, indice] { Txt_LostFocus(indice); });
            break;
        case QEvent::MouseButtonDblClick: Txt_DblClick(indice); return true;
        default: break;
        }
        return false;
    }
    if (e->type() == QEvent::FocusIn && (o == m_grigliaCli || std::find(m_griglie.begin(), m_griglie.end(), o) != m_griglie.end()))
        m_tipoCampo = 0;
    return false;
}

// ---- Entry strip -------------------------------------------------------------------------------

void CkPersCl::AzzeraCampi()
{
    const bool prima = m_inCaricamento;
    m_inCaricamento = true;
    for (int i = 1; i <= 8; ++i)
        m_txt[i]->setText(QStringLiteral(" "));
    m_inCaricamento = prima;
    m_errore = 0;
    m_premutoMouse = false;
    m_tipoCampo = 1;
}

void CkPersCl::Txt_GotFocus(int i)
{
    // The box with the focus is the one F4 searches in, also when the
    // focus comes back after a window opened by a menu entry or a button.
    m_tipoCampo = i;
    if (m_premutoMouse)
        return;
    m_errore = 0;
    SelezionaTestoCampo(m_txt[i]);
}

void CkPersCl::Txt_Change(int i)
{
    if (!m_inCaricamento)
        AvanzaCampoPieno(m_txt[i]);
}

QString CkPersCl::testoData(int primo) const
{
    return m_txt[primo]->text().trimmed() + QLatin1Char('/') + m_txt[primo + 1]->text().trimmed() + QLatin1Char('/')
        + m_txt[primo + 2]->text().trimmed();
}

void CkPersCl::Txt_LostFocus(int i)
{
    if (m_chiusa)
        return;
    if (m_errore >= 1)
        return;
    // From the name box back to the code box: the client is chosen there,
    // and leaving the code box brings his name. A name of no client left
    // behind would otherwise be refused again and keep the user from the
    // code box.
    if (i == 2 && m_txt[1]->hasFocus())
        return;
    ValidaCampo(i);
    m_inCaricamento = false;
    if (m_errore >= 1) {
        MostraErroreCampo();
        // Back to the box in error; the box being left meanwhile is not
        // validated, and entering the box in error clears the error.
        m_ripristinoFocus = true;
        m_txt[m_errore]->setFocus(Qt::OtherFocusReason);
        m_ripristinoFocus = false;
        const int campo = m_errore;
        m_errore = 0;
        m_tipoCampo = campo;
        SelezionaTestoCampo(m_txt[campo]);
        return;
    }
    if (i >= 3)
        ScartaCifreAltroPeriodo();
    if (i < 3 && sessione().glCliCodice != m_clienteCorrente) {
        m_clienteCorrente = sessione().glCliCodice;
        PosizionaClienteInElenco();
        m_direzione = QLatin1Char('=');
        VaiACliente();
    }
}

void CkPersCl::ValidaCampo(int i)
{
    m_inCaricamento = true;
    m_errore = 0;
    const QString testo = m_txt[i]->text().trimmed();
    switch (i) {
    case 1:
        sessione().glCliCodice = 0;
        // An empty box chooses no client, without a message.
        if (testo.isEmpty())
            break;
        LeggiCliente(static_cast<int>(ValoreNumerico(testo)));
        sessione().glCliCodice = sessione().gCliente.CliCodice;
        if (sessione().glCliCodice == 0)
            m_errore = 1;
        else
            m_txt[2]->setText(sessione().gCliente.CliRagsoc.trimmed());
        break;
    case 2: {
        sessione().glCliCodice = 0;
        if (testo.isEmpty())
            break;
        // The name of the client in the code box, as the code box or the
        // search put it there: that client, closed or not (a new client
        // counts as closed until his first mandate), with no new search.
        if (const int codice = static_cast<int>(ValoreNumerico(m_txt[1]->text())); codice > 0) {
            LeggiCliente(codice);
            const RecCliente& c = sessione().gCliente;
            if (c.CliCodice == codice && (c.CliRagsoc.trimmed() == testo || c.NomeVisualizzato.trimmed() == testo)) {
                sessione().glCliCodice = codice;
                break;
            }
        }
        statoServizi().gfListaCliAttiva = false;
        ListaCli* lista = ListaCli::istanza();
        lista->Check1()->setChecked(false);
        m_trovati = lista->CercaNomi(testo);
        if (m_trovati == 0) {
            m_errore = 2;
            break;
        }
        if (m_trovati < 0)
            break;
        if (m_trovati > 1) {
            lista->exec();
            if (sessione().glCliCodice < 1) {
                m_txt[1]->clear();
                m_ripristinoFocus = true;
                m_txt[2]->setFocus(Qt::OtherFocusReason);
                m_ripristinoFocus = false;
                m_tipoCampo = 2;
                break;
            }
        }
        m_txt[1]->setText(QString::number(sessione().glCliCodice));
        m_txt[2]->setText(sessione().gCliente.CliRagsoc.trimmed());
        break;
    }
    case 3:
    case 6:
        if (ValoreNumerico(testo) > 31)
            m_errore = i;
        break;
    case 4:
    case 7:
        if (ValoreNumerico(testo) > 12)
            m_errore = i;
        break;
    case 5:
    case 8: {
        const QString d = testoData(i - 2);
        if (d != QLatin1String("//") && !dataValida(d))
            m_errore = i;
        break;
    }
    default: break;
    }
}

void CkPersCl::MostraErroreCampo()
{
    // The same strip as the limits window's, with the same messages.
    if (m_errore >= 1 && m_errore <= 8)
        MsgBox(MessaggioCampoPersPort(m_errore), vbCritical | vbOKOnly, TitoloErroreCampoPersPort(m_errore));
    // A wrong date sends the focus back to its day box.
    if (m_errore == 5)
        m_errore = 3;
    else if (m_errore == 8)
        m_errore = 6;
}

void CkPersCl::Txt_DblClick(int i)
{
    m_tipoCampo = i;
    ApriRicercaCampo();
}

void CkPersCl::ApriRicercaCampo()
{
    // Only the code box has a search: the client search window. The box
    // is not validated as the search takes the focus; the check of the
    // client chosen runs when the code box is left.
    if (m_tipoCampo != 1 || !m_txt[1]->isEnabled() || !menuHooks().apriRicercaClienti)
        return;
    statoCore().gsCodiceScelto = m_txt[1]->text().trimmed();
    statoCore().gsDescrizioneScelta.clear();
    // The search proposes the name of the session's client: that is the
    // client the box holds, not whichever one a window opened meanwhile
    // read last (the agenda's placeholder of a memo, say).
    if (const int codice = static_cast<int>(ValoreNumerico(m_txt[1]->text()));
        codice > 0 && sessione().gCliente.CliCodice != codice)
        LeggiCliente(codice);
    m_premutoMouse = true;
    menuHooks().apriRicercaClienti(this);
    m_premutoMouse = false;
    if (sessione().glCliCodice <= 0)
        return;
    m_inCaricamento = true;
    m_txt[1]->setText(QString::number(sessione().glCliCodice));
    m_txt[2]->setText(sessione().gCliente.NomeVisualizzato);
    m_inCaricamento = false;
    // The client picked is checked at once, as leaving the name box would
    // check him: his name never stands beside the figures of the client
    // shown before. Leaving the name box afterwards finds him shown.
    if (sessione().glCliCodice != m_clienteCorrente) {
        m_clienteCorrente = sessione().glCliCodice;
        PosizionaClienteInElenco();
        m_direzione = QLatin1Char('=');
        VaiACliente();
    }
    m_txt[2]->setFocus(Qt::OtherFocusReason);
}

void CkPersCl::cmdData_Click(int indice)
{
    const int primo = indice == 0 ? 3 : 6;
    QString d = testoData(primo);
    if (!dataValida(d))
        d = oggi().toString(QStringLiteral("dd/MM/yyyy"));
    const double giorno = dayNumber(QDate::fromString(d, QStringLiteral("d/M/yyyy")));
    sessione().gdtData = giorno;
    Datario::mostra(this);
    m_periodoCheck = sessione().giPeriodo;
    m_inCaricamento = true;
    DataDefault(CampiPeriodo{m_txt[3], m_txt[4], m_txt[5], m_txt[6], m_txt[7], m_txt[8]}, indice, 0);
    m_inCaricamento = false;
    // The same day and no period picked leave the check as it stands, when
    // it shows this period's figures; with none shown (a check that could
    // not run, a date typed since) the period confirmed is checked.
    const PeriodoCheck p = periodoDeiCampi();
    const bool cifreDelPeriodo = !m_testataCifre.codice.isEmpty() && p.dataDa == m_dataDa && p.dataA == m_dataA;
    if (sessione().gdtData != giorno || sessione().gfPeriodoCambiato || !cifreDelPeriodo)
        ControllaCliente();
}

} // namespace vestra
