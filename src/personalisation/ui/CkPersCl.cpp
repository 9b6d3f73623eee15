// The check of the clients' limits: its engine, opening, activation, closing
// and layout; its controls, entry strip, client, options and run over every
// client live in the CkPersCl*.cpp files beside it.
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

CkPersCl::Motore& CkPersCl::motore()
{
    static Motore m;
    return m;
}

CkPersCl::CkPersCl(QWidget* parent)
    : FinestraPersonalizzazione(parent)
{
    setObjectName(QStringLiteral("CkPersCl"));
    setWindowTitle(QStringLiteral("CONTROLLO PERSONALIZZAZIONE DEL PORTAFOGLIO   | Tipo: ")
                   + impostazioni().gasTipoEC[4]);
    escludiTastiFunzione(this);
    m_larghezze = QVector<int>(std::begin(kLarghezzeCheck), std::end(kLarghezzeCheck));
    creaControlli();
    creaMenu();
    collegaOpzioni();
}

CkPersCl::~CkPersCl()
{
    escludiTastiFunzione(this, false);
}

bool CkPersCl::unSoloCliente() const
{
    return clienteAvvio() > 0;
}

QWidget* CkPersCl::cornice() const
{
    if (ospite())
        return ospite();
    return frmStartup();
}

// ---- Load, activation, closing ----------------------------------------------------------------

void CkPersCl::showEvent(QShowEvent* e)
{
    FinestraPersonalizzazione::showEvent(e);
    // Shown again (the window over it gone, the area done changing its
    // state): the size it was given while hidden may have come without its
    // event, and it lays itself out for the room it has now.
    if (m_caricata) {
        if (layout())
            layout()->activate();
        Form_Resize();
    }
    assicuraCaricata();
}

void CkPersCl::assicuraCaricata()
{
    if (!m_caricata)
        Form_Load();
}

void CkPersCl::Form_Load()
{
    m_caricata = true;
    const Impostazioni& imp = impostazioni();
    m_elencoClienti = m_navigazione;
    m_inCaricamento = true;
    m_imp = LeggiImpostazioniControllo(percorsi().gsFileIni, percorsi().gsFileIniServer, imp.giLarghezzaArea);

    m_checkClose->setChecked(imp.gyMandatiChiusi != 0);
    m_txtGgGiovane->setText(QString::number(m_imp.giorniRecenti));
    sessione().gfCointestazioni = m_imp.cointestazioni;
    m_chkMarry->setChecked(m_imp.cointestazioni);
    m_chkVedi->setChecked(m_imp.vediAdeguamento);
    m_chkValori->setChecked(m_imp.vediValori);
    m_chkCedole->setChecked(m_imp.vediCedole);
    m_tipoPerformance = imp.gyTipoPersonalizzazione == 0;
    m_larghezze[2] = m_imp.larghezzaColonna2;

    m_controlli = m_imp.controlli;
    m_percAss = m_imp.percAss;
    m_nettoLordo = m_imp.nettoLordo;

    for (QWidget* w : std::initializer_list<QWidget*>{m_pctScVarz, m_pctScSaldo, m_pctColori, m_msgAspetta, m_msgNCli,
                                                      m_pctParam, m_pctPP, m_pctGiovane})
        w->hide();
    m_optCli[0]->hide();
    m_optCli[1]->setChecked(true);
    m_parametriAperti = false;
    sessione().glCliCodice = 0;
    m_optMand[m_imp.tuttiMandati]->setChecked(true);
    AzzeraCampi();
    sessione().giAnno = imp.giAnnoSolare;
    for (int i = 0; i < 3; ++i)
        m_chkCheck[i]->setChecked(m_imp.controlli[i] == QLatin1String("S"));
    m_cmbPercAss->addItems({QStringLiteral("Investito"), QStringLiteral("Versato")});
    m_cmbPercAss->setCurrentIndex(m_imp.percAss == QLatin1String("I") ? 0 : 1);
    m_combo1->addItems({QStringLiteral("Netto"), QStringLiteral("Lordo")});
    m_combo1->setCurrentIndex(m_imp.nettoLordo == QLatin1String("N") ? 0 : 1);
    if (dataValida(m_imp.dataRendim.trimmed()) && !m_tipoPerformance)
        sessione().giPeriodo = 6;

    // The period boxes end on the day a situation ends on by default (the
    // last day with unit values; today while the book has none, or by the
    // setting), so that the check and the situation it opens value one
    // period; asked from a window with a period of its own (the situation),
    // on that period, so that both show one figure per mandate.
    sessione().gdtData = oggiGiorno();
    m_periodoCheck = sessione().giPeriodo;
    m_fineSeguita = giornoValutazione();
    DataDefault(CampiPeriodo{m_txt[3], m_txt[4], m_txt[5], m_txt[6], m_txt[7], m_txt[8]}, 1, m_fineSeguita);
    scriviPeriodoOspite({m_txt[3], m_txt[4], m_txt[5], m_txt[6], m_txt[7], m_txt[8]});
    // "Con adeguamento"; its action colours the adjustment columns.
    m_optAdeg[1]->setChecked(true);
    optAdeg_Click();

    sessione().gsTabMovLavoro = kTabMovimentiCheck;
    mostraEsito(SvuotaScostamenti());

    // The list as last left; rebuilt when empty. It starts in name order.
    m_ordine = OrdineElencoPers{};
    caricaElenco();
    if (m_elenco.isEmpty() && motore().ricreaElenco) {
        mostraEsito(motore().ricreaElenco());
        caricaElenco();
    }
    if (imp.giLarghezzaArea < 10000)
        for (QLabel* l : m_lbTitolo)
            l->hide();

    // The allocation part as last left: the entry gets the opposite caption
    // and its action runs once (which writes the key back).
    m_mcpAlloc->setText(m_imp.gestAlloc == QLatin1String("S") ? QStringLiteral("Esponi &Allocation")
                                                                : QStringLiteral("Nascondi &Allocation"));
    Mcp_Alloc_Click();

    if (clienteAvvio() > 0) {
        m_clienteAvvioTrovato = false;
        for (const ClientePers& c : m_elenco)
            if (c.codice == clienteAvvio())
                m_clienteAvvioTrovato = true;
    }

    // The client list panel covers the window when shown.
    QWidget* c = cornice();
    const int larghezzaCornice = c ? WidthTwips(c) : WidthTwips(this);
    m_larghezzaElenco = m_imp.larghezzaElenco;
    if (m_larghezzaElenco == 0)
        m_larghezzaElenco = larghezzaCornice;
    else if (m_larghezzaElenco > imp.giLarghezzaArea && imp.giLarghezzaArea > 0)
        m_larghezzaElenco = imp.giLarghezzaArea - 40;
    m_altezzaElenco = c ? HeightTwips(c) : HeightTwips(this);
    MuoviTwips(m_pctGrdCli, 0, 0, m_larghezzaElenco, m_altezzaElenco);
    MuoviTwips(m_pctCmdEleCli, 40, 0, WidthTwips(m_pctCmdEleCli), HeightTwips(m_pctCmdEleCli));
    MuoviTwips(m_grigliaCli, 0, 360, m_larghezzaElenco - 60, std::max(0, m_altezzaElenco - 420));
    m_grigliaCli->setLarghezzaTwips(ModelloClientiControllo::Nominativo,
                                    std::max(600, m_larghezzaElenco - 60 - 9000));

    m_numeroClienti = 0;
    m_lbRec[0]->setText(QStringLiteral("0"));
    ImpostaEsitoCliente();

    // Value columns of the list: the setting turned over, then the button's
    // action turns it back and shows or hides them.
    m_vediValoriElenco = m_imp.vediValoriElenco == QLatin1String("S") ? QStringLiteral("N") : QStringLiteral("S");
    cmdVediVal_Click();

    SvuotaRigheCheck();

    if (m_tipoPerformance) {
        for (QLabel* l : m_lbTitolo)
            l->setText(QStringLiteral("PERFORMANCE ASSOLUTA"));
        m_lbAlcPrf->setText(QStringLiteral("Perform."));
        m_pctRend->hide();
        m_pctAdeg->show();
    } else {
        m_pctRend->show();
        m_pctAdeg->hide();
        m_lbAlcPrf->setText(QStringLiteral("Adeg."));
        m_cmbRend->addItems({QStringLiteral("Medio"), QStringLiteral("Reale")});
        m_cmbRend->setCurrentIndex(m_imp.rendMedReal);
        cmbRend_Click();
    }
    m_chkVedi->setVisible(m_tipoPerformance);
    m_pctGrdCli->hide();
    m_mcpParam->setEnabled(true);
    m_mcpModScVarz->setVisible(false);
    m_mcpModScSaldo->setVisible(false);
    m_sepScostamento->setVisible(false);
    m_mcpVarSaldo->setVisible(false);
    applicaStile();
    aggiornaVisibilitaColonne();
    applicaLarghezze();

    // Single-client start: the window opens on that client, or closes at
    // its first activation when the client has no limits.
    if (clienteAvvio() > 0 && !m_clienteAvvioTrovato)
        impostaClienteAvvio(-1);
    if (clienteAvvio() > 0) {
        m_txt[1]->setText(QString::number(clienteAvvio()));
        LeggiNomeCliente(clienteAvvio());
        sessione().glCliCodice = sessione().gCliente.CliCodice;
        if (sessione().glCliCodice > 0)
            m_txt[2]->setText(sessione().gCliente.CliRagsoc.trimmed());
        sessione().gyRicalcola = 1;
    } else {
        sessione().gyRicalcola = 0;
    }
    AbilitaMenuCliente(false);
    m_picture1->hide();
    m_lbTitolo[2]->hide();
    m_inCaricamento = false;
    ImpostaEsitoCliente();
}

void CkPersCl::Form_Activate()
{
    assicuraCaricata();
    // Back in hand after another window of the frame had it (the limits
    // window on a client of its own), the check goes on with the client it
    // shows: what that window left current is not taken for it. A
    // recompute asked meanwhile moves it as it asks.
    riprendiClienteInMano(sessione().gyRicalcola == 0);
    m_clienteCorrente = sessione().glCliCodice;
    if (clienteAvvio() < 0) {
        // A single-client start for a client without limits ends here.
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
            sub->close();
        else
            close();
        return;
    }
    sessione().gsTabMovLavoro = kTabMovimentiCheck;
    const int richiesta = sessione().gyRicalcola;
    if (richiesta == 0)
        return;
    BusyCursor attesa;
    if (richiesta == 1) {
        sessione().gyRicalcola = 0;
        sessione().glCliCodice = m_clienteCorrente;
        m_direzione = QLatin1Char('=');
        VaiACliente();
    } else if (richiesta == 2) {
        sessione().gyRicalcola = 0;
        if (motore().ricreaElenco)
            mostraEsito(motore().ricreaElenco());
        caricaElenco();
        sessione().glCliCodice = 0;
        // No client is current: the figures of the one shown before leave
        // the grids and the print with his code and name, until a client
        // is checked (the same client typed again included).
        m_clienteCorrente = 0;
        TogliCifre();
        m_numeroClienti = 0;
        m_lbRec[0]->setText(QStringLiteral("0"));
        ImpostaEsitoCliente();
        if (!m_elenco.isEmpty())
            m_grigliaCli->selectRow(0);
        m_inCaricamento = true;
        m_txt[1]->clear();
        m_txt[2]->clear();
        m_inCaricamento = false;
    }
}

void CkPersCl::Form_Unload()
{
    assicuraCaricata();
    m_chiusa = true;
    ScriviIni(percorsi().gsFileIni, kParametri, QStringLiteral("sXcLenCol2"), QString::number(m_larghezze[2]));
    // Written where the main frame reads it from when it opens this window.
    if (QWidget* c = cornice())
        m_altezzaElenco = HeightTwips(c);
    ScriviIni(percorsi().gsFileIniServer, kParametri, QStringLiteral("PpEleCLiH"), QString::number(m_altezzaElenco));
    ScriviIni(percorsi().gsFileIni, kParametri, QStringLiteral("CkCChiusi"),
              m_checkClose->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    fineFinestra();
}

void CkPersCl::CmdEsci_Click()
{
    if (m_pctGrdCli->isVisibleTo(this)) {
        m_cmdEsci->setText(kUscita);
        m_clienteCorrente = sessione().glCliCodice;
        m_pctGrdCli->hide();
        m_mcpParam->setEnabled(true);
        CalcolaLarghezzaFinestra();
        AdattaFinestraPrincipale();
        PosizionaClienteInElenco();
        return;
    }
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}

void CkPersCl::Mcp_elenco_Click()
{
    if (m_analisi)   // the run over all clients owns the screen until it ends
        return;
    if (m_pctGrdCli->isVisibleTo(this)) {
        CmdEsci_Click();
        if (sessione().glCliCodice > 0)
            AbilitaMenuCliente(true);
        return;
    }
    m_premutoMouse = true;
    caricaElenco();
    m_cmdEsci->setText(QStringLiteral("X"));
    m_pctGrdCli->show();
    m_pctGrdCli->raise();
    AbilitaMenuCliente(false);
    // The parameters lie under the list: their entry waits for its closing.
    m_mcpParam->setEnabled(false);
    if (QWidget* c = cornice(); c && StatoFinestra(c) == 0)
        ImpostaWidthTwips(c, m_larghezzaElenco);
    const int riga = m_modelloCli->rigaDi(sessione().glCliCodice);
    if (riga >= 0)
        m_grigliaCli->selectRow(riga);
}

void CkPersCl::mousePressEvent(QMouseEvent* e)
{
    m_premutoMouse = true;
    FinestraPersonalizzazione::mousePressEvent(e);
}

void CkPersCl::resizeEvent(QResizeEvent* e)
{
    FinestraPersonalizzazione::resizeEvent(e);
    if (m_caricata)
        Form_Resize();
}

void CkPersCl::Form_Resize()
{
    QWidget* c = cornice();
    const int stato = c ? StatoFinestra(c) : 0;
    if (m_inCaricamento || stato == 1)   // minimised: no room to lay out
        return;
    // Only a frame at its normal size is widened to what the check needs
    // and has the description column take up its slack: a maximised one
    // keeps the size the window system gave it. The check still lays itself
    // out in the room it has, whatever the frame's state: a window opened
    // over it and closed leaves it at another size meanwhile (the area
    // restores a maximised window while another one is maximised in front),
    // and what it drew then must not stay.
    const bool normale = stato == 0;
    // What the window shows follows its own panels, shown or not, never
    // whether it is on screen now: a window over it hides it a while, and
    // it lays itself out meanwhile.
    if (m_pctParam->isVisibleTo(this))
        MuoviTwips(m_pctParam, 0, InnerHeightTwips(m_corpo) - HeightTwips(m_pctParam), WidthTwips(m_pctParam),
                   HeightTwips(m_pctParam));
    const int larghezzaCornice = c ? WidthTwips(c) : WidthTwips(this);
    if (m_pctGrdCli->isVisibleTo(this)) {
        if (c && normale && larghezzaCornice < 12360) {
            ImpostaWidthTwips(c, 12360);
            return;
        }
        const int w = InnerWidthTwips(m_corpo), h = InnerHeightTwips(m_corpo);
        MuoviTwips(m_pctGrdCli, 0, 0, w, h);
        MuoviTwips(m_pctCmdEleCli, 40, 0, WidthTwips(m_pctCmdEleCli), HeightTwips(m_pctCmdEleCli));
        MuoviTwips(m_grigliaCli, 0, 360, w - 60, std::max(0, h - 420));
        m_grigliaCli->setLarghezzaTwips(ModelloClientiControllo::Nominativo, std::max(600, w - 60 - 9000));
        // The grids under the list take the room too: the list closed, they
        // are shown as laid out for it.
        DisponiGriglieOra();
        return;
    }
    if (!normale) {
        DisponiTutto();
        return;
    }
    if (c && larghezzaCornice < 11600) {
        ImpostaWidthTwips(c, 11600);
        return;
    }
    CalcolaPosizioniTitoli();
    CalcolaLarghezzaFinestra();
    // The description column takes up the slack.
    const int col2 = larghezzaCornice - m_larghezzaFinestra - 480 + m_larghezze[2];
    if (col2 > 0) {
        m_larghezze[2] = col2;
        applicaLarghezze();
    }
    AdattaLarghezzaTotale();
    CalcolaPosizioniTitoli();
    CalcolaLarghezzaFinestra();
    DisponiGriglieOra();
}

// ---- Layout ------------------------------------------------------------------------------------

void CkPersCl::AdattaLarghezzaTotale()
{
    ImpostaWidthTwips(m_griglie[2], LarghezzaTotale(colonne(2)));
    // As wide as its columns and frame, but never past the window's edge,
    // where its last headings and figures would be cut: a window narrower
    // than the columns shows the band as far as the grids under it reach,
    // scrolled with them.
    Griglia* g = m_griglie[2];
    const int serve = g->horizontalHeader()->length() + 2 * g->frameWidth()
                      + (g->verticalHeader()->isVisibleTo(g) ? g->verticalHeader()->width() : 0);
    int larghezza = std::max(g->width(), serve);
    const int spazio = twipsToPx(InnerWidthTwips(m_corpo) - 50) - g->x();
    if (spazio > 0)
        larghezza = std::min(larghezza, spazio);
    if (g->width() != larghezza)
        g->resize(larghezza, g->height());
}

void CkPersCl::CalcolaPosizioniTitoli()
{
    m_misure = MisuraColonne(colonne(0));
    for (int i = 0; i < 2; ++i) {
        ImpostaLeftTwips(m_lbTitolo[i], m_misure.inizioPerformance);
        ImpostaWidthTwips(m_lbTitolo[i], m_misure.larghezzaPerformance);
        ImpostaLeftTwips(m_lbTitAll[i], m_misure.inizioAllocation);
        ImpostaWidthTwips(m_lbTitAll[i], m_misure.larghezzaAllocation);
    }
    ImpostaLeftTwips(m_lbTitolo[2], m_misure.inizioPerformance);
    ImpostaWidthTwips(m_lbTitolo[2], m_misure.larghezzaPerformance - 10);
    ImpostaLeftTwips(m_pctLine, m_misure.inizioPerformance - 10);
}

void CkPersCl::CalcolaLarghezzaFinestra()
{
    if (m_pctGrdCli->isVisibleTo(this))
        return;
    m_larghezzaFinestra = LarghezzaFinestra(m_misure, m_esponiAllocation);
}

void CkPersCl::AdattaFinestraPrincipale()
{
    QWidget* c = cornice();
    if (!c || StatoFinestra(c) != 0)
        return;
    const int nuova = LarghezzaCornice(m_larghezzaFinestra, impostazioni().giLarghezzaArea);
    if (nuova > 0)
        ImpostaWidthTwips(c, nuova);
}

void CkPersCl::DisponiGriglieOra()
{
    IngressiGriglie in;
    in.larghezza = InnerWidthTwips(m_corpo);
    in.altezza = InnerHeightTwips(m_corpo);
    in.topPannello = TopTwips(m_picture1);
    in.larghezzaFinestra = m_larghezzaFinestra;
    in.altezzaRiga = m_griglie[1]->verticalHeader()->defaultSectionSize() * 15;
    in.righeGruppi = m_righeGruppi;
    in.topGruppi = m_topGriglia1;
    in.topMandati = TopTwips(m_griglie[0]);
    in.altezzaTitolo = HeightTwips(m_lbTitolo[0]);
    in.mandati = m_chkCheck[0]->isChecked();
    in.gruppi = m_chkCheck[1]->isChecked();
    in.saldo = m_chkCheck[2]->isChecked();
    in.esponiAllocation = m_esponiAllocation;
    in.allocationGruppiVisibile = !m_lbTitAll[1]->isHidden();
    const DisposizioneGriglie d = DisponiGriglie(in);
    ImpostaHeightTwips(m_griglie[1], d.altezzaGruppi);
    ImpostaWidthTwips(m_pctBase, d.larghezzaPannelli);
    ImpostaWidthTwips(m_picture1, d.larghezzaPannelli);
    if (!d.completa)
        return;
    ImpostaHeightTwips(m_picture1, d.altezzaPannello);
    ImpostaWidthTwips(m_griglie[0], d.larghezzaGriglie);
    ImpostaWidthTwips(m_griglie[1], d.larghezzaGriglie);
    ImpostaTopTwips(m_lbTitolo[0], d.topTitoloMandati);
    ImpostaTopTwips(m_lbTitAll[0], d.topTitoloMandati);
    MuoviTwips(m_griglie[0], LeftTwips(m_griglie[0]), d.topMandati, d.larghezzaGriglie, std::max(0, d.altezzaMandati));
    m_griglie[1]->setVisible(d.gruppiVisibili);
    m_griglie[0]->setVisible(d.mandatiVisibili);
    m_lbTitolo[0]->setVisible(d.titoloMandatiVisibile);
    m_lbTitAll[0]->setVisible(d.allocationMandatiVisibile);
    m_lbTitAll[1]->setVisible(d.allocationGruppiVisibile);
    m_lbTitolo[1]->setVisible(d.gruppiVisibili);
    m_griglie[2]->setVisible(d.totaleVisibile);
    // The grids' panel as the window holds it, not as the screen shows it
    // now: covered by another window, the check still has its heading.
    m_lbTitolo[2]->setVisible(d.totaleVisibile && m_picture1->isVisibleTo(this));
    MuoviTwips(m_pctLine, LeftTwips(m_pctLine), d.topLinea, 40, std::max(0, d.altezzaLinea));
}

void CkPersCl::DisponiTutto()
{
    AdattaLarghezzaTotale();
    CalcolaPosizioniTitoli();
    CalcolaLarghezzaFinestra();
    DisponiGriglieOra();
    AdattaFinestraPrincipale();
}

} // namespace vestra
