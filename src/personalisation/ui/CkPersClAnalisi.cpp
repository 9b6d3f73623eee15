// The check's run over every client, and its menu's prints and exports of
// the client shown.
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

namespace vestra {

using namespace controllo_ui;

// ---- The run over all clients ------------------------------------------------------------

void CkPersCl::Mcp_Autom_Click()
{
    if (m_analisi)
        return;
    m_pctBase->setEnabled(false);
    m_picture1->setEnabled(false);
    m_optPP[0]->setChecked(true);
    // The end the run values every client at (the end boxes, today when
    // they hold no date), told as the situation tells its end.
    const int fine = periodoAnalisi().dataA;
    m_lbTitPP->setText(QStringLiteral("ANALISI AUTOMATICA DEI CLIENTI") + QLatin1Char('\n') +
                       QStringLiteral("CON PERSONALIZZAZIONE (") + QString::number(m_clientiElenco) +
                       QLatin1Char(')') + QLatin1Char('\n') + QStringLiteral("FINO AL ") +
                       dateFromDayNumber(fine).toString(QStringLiteral("dd/MM/yyyy")));
    m_cmdPP[0]->setEnabled(true);
    m_cmdPP[1]->setEnabled(true);
    m_cmdPP[2]->hide();
    alMargineDestro(m_pctPP);
}

PeriodoCheck CkPersCl::periodoAnalisi() const
{
    // The run leaves the start empty: every client from its first movement.
    return LeggiDatePeriodo({QString(), QString(), QString()},
                            {m_txt[6]->text(), m_txt[7]->text(), m_txt[8]->text()});
}

void CkPersCl::cmdPP_Click(int i)
{
    if (i == 2) {
        if (m_analisi)
            m_analisi->interrompi();
        return;
    }
    // While the run goes only the stop acts.
    if (m_analisi)
        return;
    if (i == 0) {
        OpzioniCheck o = opzioniCheck();
        const PeriodoCheck p = periodoAnalisi();
        o.dataDa = p.dataDa;
        o.dataA = p.dataA;
        o.nomeCliente.clear();
        AnalisiTuttiClienti::Motore m;
        m.ricreaElenco = motore().ricreaElenco;
        m.preparaMovimenti = motore().preparaMovimenti;
        m.controllaCliente = motore().controllaCliente;
        m.leggiLibro = motore().leggiLibro;
        auto analisi = std::make_unique<AnalisiTuttiClienti>(o, m);
        // The list rebuilt and the book's movements read for it: a while on a large book.
        BusyCursor attesa;
        const Esito e = analisi->avvia();
        attesa.release();
        if (!e.ok) {
            mostraEsito(e);
        } else {
            m_clienteSalvato = sessione().glCliCodice;
            m_picture1->hide();
            m_lbTitolo[2]->hide();
            AbilitaMenuCliente(false);
            m_inCaricamento = true;
            for (int k = 1; k <= 5; ++k)
                m_txt[k]->clear();
            m_inCaricamento = false;
            sessione().glCliCodice = 0;
            m_clienteCorrente = 0;
            m_analisi = std::move(analisi);
            m_clientePreparato = 0;   // the run copies each client in turn
            m_menu->setEnabled(false);
            m_cmdPP[0]->setEnabled(false);
            m_cmdPP[1]->setEnabled(false);
            m_cmdPP[2]->show();
            m_msgNCli->show();
            QTimer::singleShot(0, this, [this] { passoAnalisi(); });
            return;
        }
    }
    m_pctBase->setEnabled(true);
    m_picture1->setEnabled(true);
    m_pctPP->hide();
    m_cmdPP[2]->hide();
}

// One client per turn of the event loop: the stop button and repaints get
// their turn between two clients.
void CkPersCl::passoAnalisi()
{
    if (!m_analisi)
        return;
    if (m_chiusa || !m_analisi->inCorso()) {
        fineAnalisi();
        return;
    }
    const int cliente = m_analisi->clienteSuccessivo();
    m_inCaricamento = true;
    m_txt[1]->setText(QString::number(cliente));
    m_inCaricamento = false;
    if (m_pctGrdCli->isHidden()) {
        m_msgNCli->setText(TestoProgressoAnalisi(m_analisi->eseguiti() + 1, cliente));
        m_msgNCli->repaint();
    }
    const PassoAnalisi p = m_analisi->prossimo();
    mostraEsito(p.esito);
    for (const QString& msg : p.messaggi)
        MsgBox(msg, vbCritical, kTitoloErroreRendimento);
    QTimer::singleShot(0, this, [this] { passoAnalisi(); });
}

void CkPersCl::fineAnalisi()
{
    // The clients checked last are written out before the list is read again.
    const Esito scritto = m_analisi->concludi();
    m_analisi.reset();
    mostraEsito(scritto);
    m_msgNCli->hide();
    m_msgNCli->clear();
    m_menu->setEnabled(true);
    m_cmdPP[0]->setEnabled(true);
    m_cmdPP[1]->setEnabled(true);
    m_cmdPP[2]->hide();
    m_pctBase->setEnabled(true);
    m_picture1->setEnabled(true);
    m_pctPP->hide();
    if (m_chiusa)
        return;
    sessione().glCliCodice = 0;
    m_numeroClienti = 0;
    m_lbRec[0]->setText(QStringLiteral("0"));
    caricaElenco();
    ImpostaEsitoCliente();
    m_mcpElenco->setEnabled(m_clientiElenco > 0);
    AbilitaMenuCliente(false);
    m_msgAspetta->hide();
    // The client shown before the run is checked and shown again.
    sessione().glCliCodice = m_clienteSalvato;
    m_inCaricamento = true;
    for (int k = 1; k <= 5; ++k)
        m_txt[k]->clear();
    m_inCaricamento = false;
    if (m_clienteSalvato <= 0)
        return;
    const auto it = std::find_if(m_elenco.cbegin(), m_elenco.cend(),
                                 [this](const ClientePers& c) { return c.codice == m_clienteSalvato; });
    if (it != m_elenco.cend())
        sessione().gCliente.CliRagsoc = it->ragsoc;
    m_direzione = QLatin1Char('=');
    VaiACliente();
}

// ---- Menu actions: the client handed on, exports and prints --------------------------------

int CkPersCl::prendiCliente()
{
    m_premutoMouse = true;
    sessione().glCliCodice = static_cast<int>(ValoreNumerico(m_txt[1]->text()));
    return sessione().glCliCodice;
}

void CkPersCl::Mcp_ExpExcel_Click()
{
    // Failures and an empty table show nothing: the export simply does not open.
    const ContenutoCheckCsv c = ContenutoRigheCheckCsv();
    if (!c.esito.ok || c.righe == 0)
        return;
    const RisultatoCsv r = ScriviCsv(PercorsoRigheCheckCsv(sessione().glCliCodice), c.contenuto);
    if (!r.ok())
        return;
    CercaApplicativo(QStringLiteral("Excel"), r.percorso);
}

void CkPersCl::Mcp_TipEc_Click()
{
    if (!menuHooks().apriTipiElenco || !menuHooks().apriTipiElenco(this, 4))
        return;
    setWindowTitle(QStringLiteral("CONTROLLO PERSONALIZZAZIONE DEL PORTAFOGLIO") + QStringLiteral("   | Tipo: ") +
                   impostazioni().gasTipoEC[4]);
    // The client of the code box is checked again on the new type.
    if (prendiCliente() > 0) {
        ControllaCliente();
        PosizionaClienteInElenco();
    }
}

void CkPersCl::StampaPersonalizzazione()
{
    // The print says the client and the period of the figures it prints,
    // whatever the boxes were given since; with no figures shown there is
    // nothing to print.
    if (m_testataCifre.codice.isEmpty())
        return;
    TestataStampaCheck t = m_testataCifre;
    t.nettoLordo = m_nettoLordo;
    const RiepilogoCheck* r[] = {&m_riepilogoFuori, &m_riepilogoTotale};
    std::array<QString, 4>* dest[] = {&t.fuori, &t.totale};
    for (int k = 0; k < 2; ++k)
        *dest[k] = {r[k]->investito, r[k]->saldo, r[k]->differenza, r[k]->percentuale};
    t.soloOltreLimiti = m_optMand[0]->isChecked();
    const Esito e = PreparaStampaPersonalizzazione(t);
    if (!e.ok) {
        MsgBox(e.messaggio, vbOKOnly);
        return;
    }
    sessione().gsModuloStampa = LeggiModuloStampa(kModuloControlloCliente);
    report::Filtro filtro;
    if (t.soloOltreLimiti)
        filtro << report::Condizione{QStringLiteral("WkColore"), report::Operatore::NonIniziaCon, QStringLiteral("N")};
    Gstampe(filtro, this);
}

void CkPersCl::StampaMandatiNeiLimiti()
{
    sessione().gsModuloStampa = kModuloScostamentoSaldo;
    Gstampe({}, this);
}

void CkPersCl::StampaElencoPersonalizzati()
{
    std::array<bool, kTipiEsito> spunte{};
    for (int i = 0; i < kTipiEsito; ++i)
        spunte[i] = m_chkCheck[i]->isChecked();
    const Esito e = PreparaStampaElencoPers(m_optCli[0]->isChecked(), spunte, m_ordine);
    if (!e.ok) {
        MsgBox(e.messaggio, vbOKOnly);
        return;
    }
    sessione().gsModuloStampa = LeggiModuloStampa(kModuloElencoPers);
    Gstampe({}, this);
}

void CkPersCl::cmdGrdCli_Click()
{
    if (m_chkScSaldo->isChecked())
        StampaMandatiNeiLimiti();
    else
        StampaElencoPersonalizzati();
}

} // namespace vestra
