// The check's options and parameter panels: what its grids show, their
// colours, and the panels of the balance and variance deviations.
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

// ---- Options and parameters ------------------------------------------------------------------

void CkPersCl::collegaOpzioni()
{
    // Qt emits clicked for a click, not for setChecked, so boxes set by code do not run these
    // handlers. Only boxes 0 to 2 are wired here: 3 and 4 follow the allocation menu entry in
    // Mcp_Alloc_Click.
    for (int i = 0; i < 3; ++i)
        connect(m_chkCheck[i], &QCheckBox::clicked, this, [this, i] { chkCheCK_Click(i); });
    connect(m_checkClose, &QCheckBox::clicked, this, [this] {
        if (!m_inCaricamento && sessione().glCliCodice > 0)
            RinfrescaCliente();
    });
    connect(m_chkCedole, &QCheckBox::clicked, this, [this] {
        if (m_inCaricamento)
            return;
        ScriviIni(percorsi().gsFileIni, kParametri, QStringLiteral("VediCedole"), valoreCheck(m_chkCedole));
        RinfrescaCliente();
    });
    connect(m_chkMarry, &QCheckBox::clicked, this, [this] {
        if (m_inCaricamento)
            return;
        // The session flag is set before the client test, so the choice stands even with no client
        // in hand; only the refresh needs one.
        sessione().gfCointestazioni = m_chkMarry->isChecked();
        if (sessione().glCliCodice > 0)
            RinfrescaCliente();
    });
    connect(m_chkValori, &QCheckBox::clicked, this, [this] {
        if (m_inCaricamento)
            return;
        // The grids follow the box at their next drawing in any case.
        applicaStile();
        if (sessione().glCliCodice < 1)
            return;
        // Saved and reloaded only with a client in hand: without one, the click changes just the
        // drawing style.
        ScriviIni(percorsi().gsFileIni, kParametri, QStringLiteral("VediValori"), valoreCheck(m_chkValori));
        RinfrescaCliente();
    });
    connect(m_chkVedi, &QCheckBox::clicked, this, [this] { chkVedi_Click(); });
    connect(m_chkScSaldo, &QCheckBox::clicked, this, [this] { chkScSaldo_Click(); });
    for (int i = 0; i < 2; ++i) {
        connect(m_optMand[i], &QRadioButton::clicked, this, [this, i] {
            if (m_inCaricamento)
                return;
            // The option's index, 0 or 1, is what gets stored. The list is positioned last, once
            // the check has run under the new filter.
            ScriviIni(percorsi().gsFileIni, kParametri, QStringLiteral("CHKTUTTI"), QString::number(i));
            ControllaCliente(false);
            PosizionaClienteInElenco();
        });
        connect(m_optCli[i], &QRadioButton::clicked, this, [this] {
            // The list is filled again before moving to a client, since the option just clicked
            // may change which clients it holds.
            caricaElenco();
            m_direzione = QLatin1Char('P');
            VaiACliente();
        });
        connect(m_optAdeg[i], &QRadioButton::clicked, this, [this] { optAdeg_Click(); });
    }
    connect(m_combo1, qOverload<int>(&QComboBox::activated), this, [this] {
        if (m_inCaricamento)
            return;
        // activated is emitted even when the user picks the entry already shown, so the letter is
        // compared with the kept one to spare a recalculation. Only the first letter counts: two
        // entries with the same initial would pass for the same choice.
        const QString lettera = m_combo1->currentText().left(1);
        if (lettera == m_nettoLordo)
            return;
        m_nettoLordo = lettera;
        ControllaCliente(false);
    });
    connect(m_cmbPercAss, qOverload<int>(&QComboBox::activated), this, [this] {
        if (m_inCaricamento)
            return;
        const QString lettera = m_cmbPercAss->currentText().left(1);
        if (lettera == m_percAss)
            return;
        m_percAss = lettera;
        ControllaCliente(false);
    });
    // Events of the two combos go through this window's eventFilter before the combos handle them.
    m_combo1->installEventFilter(this);
    m_cmbPercAss->installEventFilter(this);
    connect(m_cmbRend, qOverload<int>(&QComboBox::activated), this, [this] { cmbRend_Click(); });
    connect(m_cmdVediVal, &QPushButton::clicked, this, [this] { cmdVediVal_Click(); });
}

// Text kept in the INI for a box: "1" or "0". The checks in m_controlli are kept as "S" or "N"
// instead, so the two forms must not be mixed when read back.
QString CkPersCl::valoreCheck(const QCheckBox* c)
{
    return c->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
}

// Builds one style from the kept colours and the boxes as they stand now, and hands the same one
// to each model. Call it after any change to those colours, to m_chkValori or to m_optAdeg, or the
// grids keep the old look.
void CkPersCl::applicaStile()
{
    StileControllo stile;
    // Colours are kept as decimal text; toInt gives 0 for text that is empty or not a number.
    stile.minTesto = m_imp.coloreMinTesto.toInt();
    stile.minSfondo = m_imp.coloreMinSfondo.toInt();
    stile.maxTesto = m_imp.coloreMaxTesto.toInt();
    stile.maxSfondo = m_imp.coloreMaxSfondo.toInt();
    stile.recentiTesto = m_imp.coloreRecentiTesto.toInt();
    stile.vediValori = m_chkValori->isChecked();
    stile.adeguamentoGrigio = !m_optAdeg[1]->isChecked();
    for (ModelloRigheControllo* m : m_modelli)
        m->impostaStile(stile);
}

// Reloads the client in hand by going through VaiACliente with the direction "=", so that a
// refresh and a move between clients share one path.
void CkPersCl::RinfrescaCliente()
{
    m_direzione = QLatin1Char('=');
    VaiACliente();
}

void CkPersCl::Mcp_param_Click()
{
    // The parameters belong to the single-client view: the command does nothing while the client
    // list panel is showing.
    if (!m_pctGrdCli->isHidden())
        return;
    m_premutoMouse = true;
    m_clienteCorrente = sessione().glCliCodice;
    m_parametriAperti = !m_parametriAperti;
    m_pctParam->setVisible(m_parametriAperti);
    if (m_parametriAperti) {
        // Placed again at each opening, against the bottom left of the body, as the window may
        // have been resized meanwhile: a body 6000 twips high and a panel of 900 give a top of
        // 5100.
        MuoviTwips(m_pctParam, 0, InnerHeightTwips(m_corpo) - HeightTwips(m_pctParam), WidthTwips(m_pctParam),
                   HeightTwips(m_pctParam));
        m_pctParam->raise();
    }
}

void CkPersCl::chkCheCK_Click(int i)
{
    if (m_inCaricamento)
        return;
    // m_controlli keeps the user's own choice, which chkScSaldo_Click puts back when its mode
    // ends. The outcome is then set again with ImpostaEsitoCliente, without running
    // ControllaCliente. Box 1 is stored under CHKPERS1.
    m_controlli[i] = m_chkCheck[i]->isChecked() ? QStringLiteral("S") : QStringLiteral("N");
    ScriviIni(percorsi().gsFileIni, kParametri, QStringLiteral("CHKPERS%1").arg(i), m_controlli[i]);
    ImpostaEsitoCliente();
}

void CkPersCl::chkVedi_Click()
{
    if (m_inCaricamento)
        return;
    ScriviIni(percorsi().gsFileIni, kParametri, QStringLiteral("VediAdeg"), valoreCheck(m_chkVedi));
    // Column visibility comes first because the widths and title positions worked out next count
    // visible columns only. The grids are stacked last, on the new window width.
    aggiornaVisibilitaColonne();
    AdattaLarghezzaTotale();
    CalcolaPosizioniTitoli();
    CalcolaLarghezzaFinestra();
    DisponiGriglieOra();
    // The main frame is adapted only when the columns appear; hiding them leaves its size alone.
    if (m_chkVedi->isChecked())
        AdattaFinestraPrincipale();
}

// Switches the balance deviation mode on or off. On, it forces checks 0 and 2 and mandate option 1
// without touching m_controlli or the INI, so that switching off can restore what the user had.
void CkPersCl::chkScSaldo_Click()
{
    // Raised while boxes and options are changed by code, so that handlers testing it do nothing,
    // and lowered before the single recalculation at the end.
    m_inCaricamento = true;
    const bool attiva = m_chkScSaldo->isChecked();
    if (attiva) {
        m_chkCheck[2]->setChecked(true);
        m_chkCheck[1]->setChecked(false);
        m_chkCheck[0]->setChecked(true);
        m_optMand[1]->setChecked(true);
    } else {
        // The user's own checks, and the mandate filter read at opening.
        for (int i = 0; i < 3; ++i)
            m_chkCheck[i]->setChecked(m_controlli[i] == QLatin1String("S"));
        m_optMand[m_imp.tuttiMandati]->setChecked(true);
    }
    m_mcpModScVarz->setVisible(attiva);
    m_mcpModScSaldo->setVisible(attiva);
    m_sepScostamento->setVisible(attiva);
    m_mcpVarSaldo->setVisible(attiva);
    m_inCaricamento = false;
    // The client is taken again from the code box, so the check runs on the one shown even if the
    // session holds another.
    sessione().glCliCodice = static_cast<int>(ValoreNumerico(m_txt[1]->text()));
    ControllaCliente(false);
}

void CkPersCl::optAdeg_Click()
{
    // The style is applied before the loading test, so the grids match the option even when this
    // runs while the window loads.
    applicaStile();
    if (m_inCaricamento)
        return;
    ControllaCliente(false);
    PosizionaClienteInElenco();
}

void CkPersCl::cmbRend_Click()
{
    // The headings are set before the loading test, so that they agree with the combo from the
    // start. Index 0 is the yearly average; any other index gives the absolute return.
    const QString titolo = m_cmbRend->currentIndex() == 0 ? QStringLiteral("RENDIM. MEDIO ANNUO")
                                                          : QStringLiteral("REND. REALE ASSOLUTO");
    for (QLabel* l : m_lbTitolo)
        l->setText(titolo);
    if (m_inCaricamento)
        return;
    RinfrescaCliente();
    ScriviIni(percorsi().gsFileIni, kParametri, QStringLiteral("RendMedReal"),
              QString::number(m_cmbRend->currentIndex()));
}

void CkPersCl::cmdVediVal_Click()
{
    // Anything other than "S" counts as hidden, so the first click from an empty value shows the
    // figures.
    if (m_vediValoriElenco != QLatin1String("S")) {
        m_vediValoriElenco = QStringLiteral("S");
        m_cmdVediVal->setText(QStringLiteral("NASCONDI I VALORI"));
    } else {
        m_vediValoriElenco = QStringLiteral("N");
        m_cmdVediVal->setText(QStringLiteral("ESPONI I VALORI"));
    }
    const bool vedi = m_vediValoriElenco == QLatin1String("S");
    // The empty column takes the place of the value columns: it shows exactly when they are
    // hidden. The loop needs the columns from Investito to PercPrfMax to stay contiguous in the
    // model's enum.
    m_grigliaCli->setColumnHidden(ModelloClientiControllo::Vuota, vedi);
    for (int c = ModelloClientiControllo::Investito; c <= ModelloClientiControllo::PercPrfMax; ++c)
        m_grigliaCli->setColumnHidden(c, !vedi);
    // This choice goes to the server INI, while the other options here are written to gsFileIni.
    ScriviIni(percorsi().gsFileIniServer, kParametri, QStringLiteral("ChVediVal"), m_vediValoriElenco);
}

void CkPersCl::Mcp_Alloc_Click()
{
    // The menu caption is itself the switch's state: this text must match, letter for letter, the
    // one set below and wherever else the entry is given its caption, or the toggle goes the wrong
    // way.
    if (m_mcpAlloc->text() == QLatin1String("Nascondi &Allocation")) {
        m_mcpAlloc->setText(QStringLiteral("Esponi &Allocation"));
        m_esponiAllocation = false;
    } else {
        m_mcpAlloc->setText(QStringLiteral("Nascondi &Allocation"));
        m_esponiAllocation = true;
    }
    m_chkCheck[3]->setChecked(m_esponiAllocation);
    m_chkCheck[4]->setChecked(m_esponiAllocation);
    ScriviIni(percorsi().gsFileIni, kParametri, QStringLiteral("GestAlloc"),
              m_esponiAllocation ? QStringLiteral("S") : QStringLiteral("N"));
    m_grigliaCli->setColumnHidden(ModelloClientiControllo::Out4, !m_esponiAllocation);
    m_grigliaCli->setColumnHidden(ModelloClientiControllo::Out3, !m_esponiAllocation);
    // Runs after the columns are hidden or shown, since their positions shift with it.
    allineaEtichetteElenco();
    m_lbAllloc->setVisible(m_esponiAllocation);
    m_lbTitAll[0]->setVisible(m_esponiAllocation);
    m_lbTitAll[1]->setVisible(m_esponiAllocation);
    aggiornaVisibilitaColonne();
    // Titles, widths and frame are recomputed only in the single-client view, with the list panel
    // hidden.
    if (m_pctGrdCli->isHidden()) {
        AdattaLarghezzaTotale();
        CalcolaPosizioniTitoli();
        CalcolaLarghezzaFinestra();
        AdattaFinestraPrincipale();
    }
    if (sessione().glCliCodice > 0 && !m_inCaricamento)
        ControllaCliente(false);
}

void CkPersCl::allineaEtichetteElenco()
{
    // "Alloc" over the first allocation outcome when shown, the performance
    // label over the first performance outcome.
    auto sinistra = [this](int colonna) {
        // The grid answers in pixels and the labels are placed in twips, at 15 per pixel: a column
        // at 200 pixels in a grid whose left is 120 twips gives 200 * 15 + 120 = 3120. The
        // position includes horizontal scrolling.
        return m_grigliaCli->columnViewportPosition(colonna) * 15 + LeftTwips(m_grigliaCli);
    };
    MuoviTwips(m_lbAllloc, sinistra(ModelloClientiControllo::Out4), 120, 600, 240);
    MuoviTwips(m_lbAlcPrf, sinistra(ModelloClientiControllo::Out2), 120, 900, 240);
}

// Moves a panel against the right edge of the body, keeping its top and size, then brings it to
// the front. A body 12000 twips wide and a panel of 4500 give a left of 7500.
void CkPersCl::alMargineDestro(QWidget* pannello)
{
    MuoviTwips(pannello, InnerWidthTwips(m_corpo) - WidthTwips(pannello), TopTwips(pannello), WidthTwips(pannello),
               HeightTwips(pannello));
    pannello->show();
    pannello->raise();
}

void CkPersCl::aggiornaCampioneColori()
{
    m_campioneColori->impostaColori(m_imp.coloreMinTesto.toInt(), m_imp.coloreMinSfondo.toInt(),
                                    m_imp.coloreMaxTesto.toInt(), m_imp.coloreMaxSfondo.toInt());
}

void CkPersCl::cmdColor_Click(int i)
{
    const QString c = ScegliColore(this).trimmed();
    if (c.isEmpty())
        return;
    // The order follows the buttons, background before text: 0 and 1 for the minimum, 2 and 3 for
    // the maximum. The index must stay within 0 to 3. The colour changes in memory only;
    // cmdColorSN_Click writes it to the INI.
    QString* membri[] = {&m_imp.coloreMinSfondo, &m_imp.coloreMinTesto, &m_imp.coloreMaxSfondo,
                         &m_imp.coloreMaxTesto};
    *membri[i] = c;
    aggiornaCampioneColori();
    applicaStile();
}

void CkPersCl::cmdColorSN_Click(int i)
{
    // Button 0 stores the four colours; any other just closes the panel.
    if (i == 0) {
        const QString& f = percorsi().gsFileIni;
        ScriviIni(f, kParametri, QStringLiteral("CHKCOLORMINFR"), m_imp.coloreMinTesto);
        ScriviIni(f, kParametri, QStringLiteral("CHKCOLORMAXFR"), m_imp.coloreMaxTesto);
        ScriviIni(f, kParametri, QStringLiteral("CHKCOLORMINBK"), m_imp.coloreMinSfondo);
        ScriviIni(f, kParametri, QStringLiteral("CHKCOLORMAXBK"), m_imp.coloreMaxSfondo);
        if (sessione().glCliCodice > 0)
            RinfrescaCliente();
    }
    m_pctColori->hide();
}

void CkPersCl::cmdGiovane_Click(int i)
{
    m_pctGiovane->hide();
    if (i != 1)
        return;
    // The fraction is cut off before the zero test, so an empty box, 0 or 0.5 all become 30 days,
    // while 12.7 is kept as 12.
    int giorni = static_cast<int>(ValoreNumerico(m_txtGgGiovane->text()));
    if (giorni == 0)
        giorni = 30;
    m_imp.giorniRecenti = giorni;
    ScriviIni(percorsi().gsFileIni, kParametri, QStringLiteral("GGGIOVANE"), QString::number(giorni));
    sessione().glCliCodice = static_cast<int>(ValoreNumerico(m_txt[1]->text()));
    m_premutoMouse = true;
    m_direzione = QLatin1Char('P');
    VaiACliente();
}

void CkPersCl::apriPannelloSaldo()
{
    m_txtScSaldo[0]->setText(QString::number(m_imp.sldMin));
    m_txtScSaldo[1]->setText(QString::number(m_imp.sldMax));
    alMargineDestro(m_pctScSaldo);
    // The screen behind stays disabled while the panel is open; cmdScostamentoSaldo_Click enables
    // it again.
    m_pctBase->setEnabled(false);
    m_picture1->setEnabled(false);
}

void CkPersCl::apriPannelloVarianza()
{
    // The INI path is handed over before apri, so the panel already has it when it opens.
    m_pannelloVarianza->setFileIni(percorsi().gsFileIni);
    alMargineDestro(m_pannelloVarianza);
    m_pctBase->setEnabled(false);
    m_picture1->setEnabled(false);
    // The deviations are emptied before the panel opens, and the outcome of that step is shown.
    mostraEsito(SvuotaScostamenti());
    m_pannelloVarianza->apri(ScostamentoVarianza{static_cast<float>(m_imp.varMin), static_cast<float>(m_imp.varMax)});
}

void CkPersCl::cmdScostamentoSaldo_Click(int i)
{
    // Button 1 puts the kept limits back in the boxes and leaves the panel open. The others close
    // it, and only button 0 goes on to keep, store and apply what was typed.
    if (i == 1) {
        m_txtScSaldo[0]->setText(QString::number(m_imp.sldMin));
        m_txtScSaldo[1]->setText(QString::number(m_imp.sldMax));
        return;
    }
    m_pctBase->setEnabled(true);
    m_picture1->setEnabled(true);
    m_pctScSaldo->hide();
    if (i != 0)
        return;
    m_imp.sldMin = static_cast<float>(ValoreNumerico(m_txtScSaldo[0]->text()));
    m_imp.sldMax = static_cast<float>(ValoreNumerico(m_txtScSaldo[1]->text()));
    ScriviIni(percorsi().gsFileIni, kParametri, QStringLiteral("sldmin"), QString::number(m_imp.sldMin));
    ScriviIni(percorsi().gsFileIni, kParametri, QStringLiteral("sldmax"), QString::number(m_imp.sldMax));
    RinfrescaCliente();
}

} // namespace vestra
