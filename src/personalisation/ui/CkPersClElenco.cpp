// The check's client: the list of checked clients and the moves along it,
// the run of the check for the client and period shown, and the figures
// taken off when it cannot run.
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

// ---- Client list and navigation ---------------------------------------------------------------

void CkPersCl::mostraEsito(const Esito& esito)
{
    if (!esito.ok && !esito.messaggio.isEmpty())
        MsgBox(esito.testo(), vbCritical, QStringLiteral("VESTRA - ERRORE"));
}

void CkPersCl::caricaElenco()
{
    const bool soloFuori = m_optCli[0]->isChecked();
    ElencoClientiPers e = LeggiElencoClientiPers(SqlElencoClientiPers(soloFuori, m_chkCheck[3]->isChecked(), m_ordine));
    mostraEsito(e.esito);
    m_elenco = std::move(e.clienti);
    m_modelloCli->imposta(m_elenco);
}

void CkPersCl::ImpostaEsitoCliente()
{
    std::array<bool, kTipiEsito> spunte{};
    for (int i = 0; i < kTipiEsito; ++i)
        spunte[i] = m_chkCheck[i]->isChecked();
    const ConteggioEsiti c = ContaEsitiClienti(spunte);
    mostraEsito(c.esito);
    m_clientiFuoriLimiti = c.fuori;
    m_clientiElenco = c.totali;
    m_lbRec[1]->setText(QString::number(c.fuori));
    m_lbRec[2]->setText(QString::number(c.totali));
    if (c.filtroSoloFuori == ConteggioEsiti::Filtro::Nascondi)
        m_optCli[0]->hide();
    else if (c.filtroSoloFuori == ConteggioEsiti::Filtro::Mostra)
        m_optCli[0]->show();
    m_navigazione = c.totali > 1 && m_elencoClienti;
    aggiornaNavigazione();
}

void CkPersCl::aggiornaNavigazione()
{
    const NavigazioneClienti n =
        StatoNavigazioneClienti(m_navigazione, m_numeroClienti, m_clientiElenco, static_cast<int>(m_elenco.size()));
    for (QLabel* l : m_lbRec)
        l->setVisible(m_navigazione);
    m_label1[5]->setVisible(m_navigazione);
    m_label1[6]->setVisible(m_navigazione);
    m_pctUpDw->setVisible(n.pannello);
    m_img[0]->setEnabled(n.primo);
    m_img[3]->setEnabled(n.ultimo);
    m_mcpElenco->setVisible(m_navigazione);
}

void CkPersCl::PosizionaClienteInElenco()
{
    m_posizione = -1;
    for (int i = 0; i < m_elenco.size(); ++i)
        if (m_elenco[i].codice == sessione().glCliCodice && sessione().glCliCodice != 0)
            m_posizione = i;
    m_numeroClienti = m_posizione + 1;
    m_lbRec[0]->setText(QString::number(m_numeroClienti));
    aggiornaNavigazione();
}

void CkPersCl::AbilitaMenuCliente(bool mostra)
{
    for (QAction* a : m_menuCliente)
        a->setVisible(mostra);
    // Outside the client list "Varie..." stays in any book: with the code
    // box empty its "&Gestione Anagrafica" opens the editor on a new client,
    // and a client typed there without limits of his own (none to show)
    // reaches his situation and his editor from it.
    if (!mostra && !m_pctGrdCli->isVisibleTo(this))
        m_mcpVarie->setVisible(true);
    m_mcpAutom->setVisible(m_elencoClienti);
    aggiornaVociCliente();
}

void CkPersCl::aggiornaVociCliente()
{
    // With the code box empty "Varie..." offers what needs no client (the
    // editor on a new client, the interventions): the entries that act on
    // the client in hand show only while there is one.
    const bool cliente = !m_txt[1]->text().trimmed().isEmpty();
    for (QAction* a : m_vociCliente)
        a->setVisible(cliente);
    m_mcpSitxcli->setVisible(cliente && clienteAvvio() <= 0);
    m_sepSitxcli->setVisible(cliente && clienteAvvio() <= 0);
}

void CkPersCl::Naviga(QChar direzione)
{
    if (m_analisi)   // the run over all clients owns the screen until it ends
        return;
    sessione().glCliCodice = static_cast<int>(ValoreNumerico(m_txt[1]->text()));
    m_premutoMouse = true;
    m_direzione = direzione;
    VaiACliente();
}

void CkPersCl::VaiACliente()
{
    if (m_analisi)   // the run over all clients owns the screen until it ends
        return;
    if (m_elenco.isEmpty()) {
        ImpostaEsitoCliente();
        return;
    }
    const int n = static_cast<int>(m_elenco.size());
    int attuale = -1;
    for (int i = 0; i < n; ++i)
        if (m_elenco[i].codice == sessione().glCliCodice && sessione().glCliCodice != 0)
            attuale = i;
    if (attuale < 0)
        attuale = m_posizione >= 0 && m_posizione < n ? m_posizione : 0;
    // The list holds only the clients its filter lets through; the moves
    // wrap from the last row to the first and back.
    auto riga = [n](int i) { return (i % n + n) % n; };
    int arrivo = -1;
    const QChar d = m_direzione;
    if (d == QLatin1Char('P'))
        arrivo = 0;
    else if (d == QLatin1Char('U'))
        arrivo = n - 1;
    else if (d == QLatin1Char('+'))
        arrivo = riga(attuale + 1);
    else if (d == QLatin1Char('-'))
        arrivo = riga(attuale - 1);
    else if (sessione().glCliCodice <= 0)
        arrivo = attuale;

    if (arrivo >= 0) {
        sessione().glCliCodice = m_elenco[arrivo].codice;
        sessione().gCliente.CliRagsoc = m_elenco[arrivo].ragsoc;
    }
    if (sessione().glCliCodice <= 0)
        return;
    m_clienteCorrente = sessione().glCliCodice;
    m_inCaricamento = true;
    m_txt[1]->setText(QString::number(sessione().glCliCodice));
    m_txt[2]->setText(sessione().gCliente.CliRagsoc.trimmed());
    if (m_periodoCheck <= 0 && !conPeriodoOspite()) {
        const int primo = DataPrimoMovimentoCliente(kTipoECCheck);
        if (primo > 0) {
            const QDate q = dateFromDayNumber(primo);
            m_txt[3]->setText(q.toString(QStringLiteral("dd")));
            m_txt[4]->setText(q.toString(QStringLiteral("MM")));
            m_txt[5]->setText(q.toString(QStringLiteral("yyyy")));
        }
    }
    m_inCaricamento = false;
    ControllaCliente();
    PosizionaClienteInElenco();
}

OpzioniCheck CkPersCl::opzioniCheck() const
{
    OpzioniCheck o;
    o.cliente = sessione().glCliCodice;
    o.dataDa = m_dataDa;
    o.dataA = m_dataA;
    o.cointestati = m_chkMarry->isChecked();
    o.cedole = m_chkCedole->isChecked();
    o.netto = m_nettoLordo == QLatin1String("N");
    o.tipoPerformance = m_tipoPerformance;
    o.conAdeguamento = m_optAdeg[1]->isChecked();
    o.rendimentoReale = m_cmbRend->currentIndex() == 1;
    o.scostamentoSaldo = m_chkScSaldo->isChecked();
    o.scostVarzInf = m_imp.varMin;
    o.scostVarzSup = m_imp.varMax;
    o.varSaldoMin = m_imp.sldMin;
    o.varSaldoMax = m_imp.sldMax;
    o.codEuro = impostazioni().gsCodEuro;
    o.percSuInvestito = m_percAss == QLatin1String("I");
    o.vediChiusi = m_checkClose->isChecked();
    o.giorniGiovane = m_imp.giorniRecenti;
    o.coloreGiovane = m_imp.coloreRecentiSfondo;
    o.verificaAlloc = m_esponiAllocation;
    o.soloOltreMandati = m_optMand[0]->isChecked();
    o.soloOltreClienti = m_optCli[0]->isChecked();
    o.nomeCliente = m_txt[2]->text().trimmed();
    o.saldi = opzioniSaldiInizialiCorrenti();
    return o;
}

PeriodoCheck CkPersCl::periodoDeiCampi() const
{
    return LeggiDatePeriodo({m_txt[3]->text(), m_txt[4]->text(), m_txt[5]->text()},
                            {m_txt[6]->text(), m_txt[7]->text(), m_txt[8]->text()});
}

void CkPersCl::SeguiGiornoValutazione()
{
    if (m_fineSeguita <= 0 || m_txt[6]->isEnabled() || periodoDeiCampi().dataA != m_fineSeguita)
        return;
    const int giorno = giornoValutazione();
    if (giorno == m_fineSeguita)
        return;
    const bool conCifre = m_dataA == m_fineSeguita && m_clientePreparato > 0;
    m_fineSeguita = giorno;
    sessione().gdtData = giorno;
    m_inCaricamento = true;
    DataDefault(CampiPeriodo{m_txt[3], m_txt[4], m_txt[5], m_txt[6], m_txt[7], m_txt[8]}, 1, giorno);
    m_inCaricamento = false;
    if (conCifre)
        ControllaCliente();
}

void CkPersCl::ScartaCifreAltroPeriodo()
{
    // Leaving a date box does not run the check: figures of a period other
    // than the one the boxes now show leave the grids, and the movement
    // copy no longer counts as this period's.
    if (m_dataA <= 0)
        return;   // nothing checked yet
    const PeriodoCheck p = periodoDeiCampi();
    if (p.dataDa == m_dataDa && p.dataA == m_dataA)
        return;
    m_clientePreparato = 0;
    TogliCifre();
}

void CkPersCl::TogliCifre()
{
    m_testataCifre = TestataStampaCheck{};
    m_mcpStampa->setEnabled(false);
    m_riepilogoFuori = RiepilogoCheck{};
    m_riepilogoTotale = RiepilogoCheck{};
    // Before any check there is nothing to empty.
    bool righe = m_dataA > 0;
    for (const ModelloRigheControllo* m : m_modelli)
        righe = righe || m->rowCount() > 0;
    if (righe)
        SvuotaRigheCheck();
}

void CkPersCl::ControllaCliente(bool conMovimenti)
{
    // No client to check (a name or code refused): the figures shown were
    // made for a period or options other than those now asked, and go.
    if (sessione().glCliCodice <= 0) {
        TogliCifre();
        return;
    }
    BusyCursor attesa;
    const PeriodoCheck p = periodoDeiCampi();
    m_inCaricamento = true;
    m_txt[3]->setText(p.da.giorno);
    m_txt[4]->setText(p.da.mese);
    m_txt[5]->setText(p.da.anno);
    m_txt[6]->setText(p.a.giorno);
    m_txt[7]->setText(p.a.mese);
    m_txt[8]->setText(p.a.anno);
    m_inCaricamento = false;
    m_dataDa = p.dataDa;
    m_dataA = p.dataA;

    OpzioniCheck o = opzioniCheck();

    // An option alone is checked again on the copy of movements this check
    // made for the client; a copy made for another client, or filled by
    // another window since (the limits window works on the same table), is
    // made again first.
    if (m_clientePreparato != o.cliente || !copiaMovimentiPropria())
        conMovimenti = true;
    if (conMovimenti) {
        m_clientePreparato = 0;
        const EsitoPreparazioneCheck copia = motore().preparaMovimenti(o.movimenti());
        sessione().gsTabMovLavoro = kTabMovimentiCheck;   // the client's copy is the current work table
        if (!copia.ok()) {
            SegnalaErroreSaldiIniziali(copia.esito);
            TogliCifre();
            return;
        }
        copiaMovimentiFatta();
        m_clientePreparato = o.cliente;
    }
    const EsitoControllo esito = motore().controllaCliente(o);
    if (!esito.esito.ok) {
        mostraEsito(esito.esito);
        TogliCifre();
        return;
    }
    m_riepilogoFuori = esito.fuori;
    m_riepilogoTotale = esito.totale;
    for (const QString& m : esito.messaggi)
        MsgBox(m, vbCritical, kTitoloErroreRendimento);
    caricaElenco();
    ImpostaEsitoCliente();
    // A client not shown (within his limits while only those beyond are
    // listed) leaves no figures of the client shown before under his name.
    if (!esito.mostra) {
        TogliCifre();
        return;
    }
    ricaricaGriglie();
    m_testataCifre.codice = m_txt[1]->text();
    m_testataCifre.nome = m_txt[2]->text();
    m_testataCifre.dataDa = TestoDataStampa(m_txt[3]->text(), m_txt[4]->text(), m_txt[5]->text());
    m_testataCifre.dataA = TestoDataStampa(m_txt[6]->text(), m_txt[7]->text(), m_txt[8]->text());
    m_mcpStampa->setEnabled(true);
    m_picture1->show();
    AbilitaMenuCliente(true);
    DisponiTutto();
    if (esito.saldoZero) {
        MsgBox(kMessaggioSaldoZero, vbOKOnly);
        // The offer to delete his limits, only to a client who has them: a
        // client without (a new one) stays in hand, with his menus.
        if (esito.clienteInLista)
            Mcp_Cancel_Click();
    }
}

void CkPersCl::Mcp_Cancel_Click()
{
    if (m_analisi)   // the run over all clients owns the screen until it ends
        return;
    const int cliente = sessione().glCliCodice;
    if (cliente <= 0)
        return;
    // No by default: Enter on the question keeps the client's limits (it
    // follows a zero balance that may come from a period with no unit
    // values yet).
    if (MsgBox(DomandaCancellaPersonalizzazione(cliente, m_txt[2]->text()),
               vbYesNo | vbQuestion | vbDefaultButton2, kTitoloCancellaPersonalizzazione)
        != vbYes)
        return;
    const Esito e = CancellaPersonalizzazione(cliente);
    mostraEsito(e);
    if (!e.ok)
        return;
    // The client is gone from the list: nothing of it stays on screen.
    TogliCifre();
    sessione().glCliCodice = 0;
    m_clienteCorrente = 0;
    m_inCaricamento = true;
    m_txt[1]->clear();
    m_txt[2]->clear();
    m_inCaricamento = false;
    caricaElenco();
    PosizionaClienteInElenco();
    ImpostaEsitoCliente();
    AbilitaMenuCliente(false);
}

void CkPersCl::ricaricaGriglie()
{
    try {
        m_modelli[0]->imposta(LeggiRigheControllo(VistaRighe::Mandati));
        m_modelli[1]->imposta(LeggiRigheControllo(VistaRighe::Gruppi));
        m_modelli[2]->imposta(LeggiRigheControllo(VistaRighe::Totale));
    } catch (const ErroreDati& e) {
        mostraEsito(Esito::fallito(e.testo()));
    }
    m_righeGruppi = m_modelli[1]->rowCount();
}

void CkPersCl::SvuotaRigheCheck()
{
    const Esito e = SvuotaRisultati();
    mostraEsito(e);
    for (ModelloRigheControllo* m : m_modelli)
        m->imposta({});
    m_righeGruppi = 0;
    m_topGriglia1 = TopTwips(m_griglie[1]);
}

void CkPersCl::rilascioElenco(int colonna, int riga, Qt::MouseButton pulsante)
{
    m_premutoMouse = false;
    // A release on a data row does nothing; on the headings or below the
    // rows it sorts by the column under it (none beyond the last column).
    if (riga >= 0 || colonna < 0)
        return;
    m_tastoOrdine = pulsante == Qt::LeftButton ? 1 : 2;
    m_colonnaOrdine = colonna;
    if (m_tastoOrdine == m_tastoApplicato && m_colonnaOrdine == m_colonnaApplicata)
        return;
    m_ordine.colonna = colonna;
    m_ordine.ascendente = m_tastoOrdine == 1;
    caricaElenco();
    m_tastoApplicato = m_tastoOrdine;
    m_colonnaApplicata = m_colonnaOrdine;
}

void CkPersCl::ApriClienteDaElenco(int riga)
{
    if (clienteAvvio() > 0 || riga < 0 || riga >= m_modelloCli->rowCount())
        return;
    const ClientePers& c = m_modelloCli->righe()[riga];
    sessione().glCliCodice = c.codice;
    sessione().gCliente.CliRagsoc = c.ragsoc.trimmed();
    m_cmdEsci->setText(kUscita);
    m_premutoMouse = true;
    m_pctGrdCli->hide();
    m_mcpParam->setEnabled(true);
    PosizionaClienteInElenco();
    m_direzione = QLatin1Char('=');
    VaiACliente();
    DisponiTutto();
    m_premutoMouse = false;
}

} // namespace vestra
