/*
 * Runs the pension-fund situation as a modal window: one client's movements are copied to a work
 * table, valued into rows and totals, and shown in a grid. Loading fills the fields from the
 * session without computing. The first activation runs copy, valuation and grid fill, and later
 * ones repeat them only when a recalculation was asked for. A change of view or of the
 * closed-mandates option repeats valuation and fill on the same copy. The session is shared with
 * the opener, so its values are taken at the start and put back once at the end.
 */
#include "pensions/ui/Pensioni.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSpacerItem>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include "core/Impostazioni.h"
#include "core/Percorsi.h"
#include "core/Sessione.h"
#include "core/lookups/Indici.h"
#include "core/ui/MovimentiAvvisi.h"
#include "core/ui/ClientiAvvisi.h"
#include "core/ui/Geometria.h"
#include "core/ui/MenuHooks.h"
#include "core/ui/StatoFinestre.h"
#include "core/ui/TastiFunzione.h"
#include "core/ui/kit/Kit.h"
#include "pensions/FondiPensione.h"
#include "pensions/ui/ModelloFondi.h"
#include "pensions/ui/OpzioniPensioni.h"
#include "platform/ini/Ini.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/Griglia.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Twips.h"
#include "platform/util/Convert.h"
#include "platform/util/DayNumber.h"
#include "platform/util/Orologio.h"
#include "services/InterventiCliente.h"
#include "services/LayoutGriglie.h"
#include "services/ValutaBase.h"
#include "services/ui/ValutaBaseUi.h"
#include "services/ui/CampiPeriodo.h"

namespace vestra {

namespace {

// The work table that the copy fills and the valuation reads; the session's work table points to
// it while the window computes.
const QString kMovPensione = QStringLiteral("MovPensione");
const QString kTitolo = QStringLiteral("SITUAZIONE FONDI PENSIONE");
// Callers numbered from here up bring a work table already filled for the client and period: 50
// has its table taken over by attiva(), 49 has the movements extracted anew.
constexpr int kChiamanteConTabella = 50;
constexpr int kLarghezzaProgetto = 13500;
constexpr int kAltezzaProgetto = 8000;

// Leading blanks stay, unlike with trimmed(): "AB  " gives "AB" and " AB " gives " AB".
QString senzaBlanchiFinali(QString s)
{
    while (s.endsWith(QLatin1Char(' ')))
        s.chop(1);
    return s;
}

} // namespace

// The controls come first because carica() writes into them. The figures wait for attiva(), which
// runs when the window is shown.
Pensioni::Pensioni(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Pensioni"));
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    costruisci();
    carica();
}

Pensioni::~Pensioni()
{
    // The fields go before the window: their focus changes while they are
    // destroyed must not reach the field handling of a half-gone window.
    distruzione_ = true;
    // Entries without a field are skipped, since costruisci() creates only fields 1 to 8.
    for (QLineEdit* t : Txt_)
        if (t)
            t->removeEventFilter(this);
    Combo1->removeEventFilter(this);
    // The search covers direct children only, and deleting a null result does nothing when the
    // grid has no such filter.
    delete Grid1->findChild<QObject*>(QStringLiteral("FiltroGrigliaFondi"), Qt::FindDirectChildrenOnly);
}

// Whether the table opened is known once the constructor returns. On failure the window ends
// through done(), which puts the session back, without being shown; otherwise exec() holds the
// opener until the window ends.
void Pensioni::apri(QWidget* opener)
{
    Pensioni w(opener ? opener->window() : nullptr);
    if (!w.fondiAperti()) {
        w.done(QDialog::Rejected);
        return;
    }
    w.exec();
}

// Callers must test the result: an index outside 1 to 17 gives null, and the accepted range is
// wider than the eight fields that costruisci() creates.
QLineEdit* Pensioni::Txt(int indice) const
{
    return indice >= 1 && indice <= 17 ? Txt_[size_t(indice)] : nullptr;
}

// ---- Controls ------------------------------------------------------------------

void Pensioni::costruisci()
{
    // The menu bar must exist before the main layout takes it with setMenuBar() further down.
    creaMenu();

    pctBase = new QWidget(this);
    pctBase->setObjectName(QStringLiteral("pctBase"));

    // Longest text per field, with entry 0 unused so that the index is the field number: field 1
    // takes 7 characters, field 2 takes 35, and the two dates are split into parts of 2, 2 and 4.
    const int lunghezze[9] = {0, 7, 35, 2, 2, 4, 2, 2, 4};
    for (int i = 1; i <= 8; ++i) {
        auto* t = new QLineEdit(pctBase);
        t->setObjectName(QStringLiteral("Txt(%1)").arg(i));
        Txt_[size_t(i)] = t;
        kit::campo(t, i == 2 ? TipoCampo::Maiuscolo : TipoCampo::Cifre, lunghezze[i]);
        t->installEventFilter(this);
    }
    // The only field with a search: the highlight colour.
    QPalette evidenza = Txt_[1]->palette();
    evidenza.setColor(QPalette::Base, QColor(255, 255, 192));
    Txt_[1]->setPalette(evidenza);
    Txt_[1]->setMaximumWidth(70);
    for (int i = 3; i <= 8; ++i)
        Txt_[size_t(i)]->setMaximumWidth(i == 5 || i == 8 ? 46 : 28);

    for (int i = 0; i < 2; ++i) {
        auto* b = new QPushButton(QStringLiteral(">"), pctBase);
        b->setObjectName(QStringLiteral("cmdData(%1)").arg(i));
        b->setMaximumWidth(22);
        b->setFocusPolicy(Qt::NoFocus);   // leaving a field for the button checks nothing
        // A press comes before its click, so the flag is already set when cmdData_Click() runs.
        connect(b, &QPushButton::pressed, this, [] { statoFinestre().gfCampoGestito = true; });
        connect(b, &QPushButton::clicked, this, [this, i] { cmdData_Click(i); });
        cmdData_[size_t(i)] = b;
    }
    CmdRp = new QPushButton(QStringLiteral("&USCITA"), pctBase);
    CmdRp->setObjectName(QStringLiteral("CmdRp"));
    CmdRp->setFocusPolicy(Qt::NoFocus);
    // Set at the press, ahead of the close: from then on PreparaMovimentiPensione() and
    // CalcolaSituazioneFondi() return early, so nothing is worked out for a window that is about
    // to end.
    connect(CmdRp, &QPushButton::pressed, this, [this] { SaltaControllo = true; });
    connect(CmdRp, &QPushButton::clicked, this, [this] {
        SaltaControllo = true;
        close();
    });
    CheckClose = new QCheckBox(QStringLiteral("chiusi"), pctBase);
    CheckClose->setObjectName(QStringLiteral("CheckClose"));
    // The clicked signal comes from the user and not from setChecked(), so carica() can set the
    // box without starting a valuation. The movements are not copied again, since the option
    // concerns the valuation alone.
    connect(CheckClose, &QCheckBox::clicked, this, [this](bool v) {
        if (InAggiornamento)
            return;
        chiusi_ = v;
        CalcolaSituazioneFondi();
    });
    Combo1 = new QComboBox(pctBase);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->installEventFilter(this);
    // The activated signal also comes when the current entry is picked again; scegliVista() drops
    // that case.
    connect(Combo1, &QComboBox::activated, this, [this](int i) { scegliVista(i); });
    Combo2 = new QComboBox(pctBase);
    Combo2->setObjectName(QStringLiteral("Combo2"));
    connect(Combo2, &QComboBox::activated, this, [this](int i) { FiltroCausaleStampa = i; });

    auto* etaTitolo = new QLabel(QStringLiteral("Età pensionabile"), pctBase);
    etaTitolo->setObjectName(QStringLiteral("lbEtaTitolo"));
    lbEta = new QLabel(pctBase);
    lbEta->setObjectName(QStringLiteral("lbEta"));
    lbEta->setMinimumWidth(24);
    for (int i = 1; i <= 4; ++i) {
        lbRC[size_t(i)] = new QLabel(pctBase);
        lbRC[size_t(i)]->setObjectName(QStringLiteral("lbRC(%1)").arg(i));
    }
    MsgAspetta = new QLabel(QStringLiteral("Estrazione dei dati in corso..."), pctBase);
    MsgAspetta->setObjectName(QStringLiteral("MsgAspetta"));

    interventiModello_ = new QStandardItemModel(this);
    TDBGrid1 = new QTableView(pctBase);
    TDBGrid1->setObjectName(QStringLiteral("TDBGrid1"));
    TDBGrid1->setModel(interventiModello_);
    TDBGrid1->horizontalHeader()->hide();
    TDBGrid1->verticalHeader()->hide();
    TDBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TDBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    TDBGrid1->setMaximumWidth(360);
    TDBGrid1->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    modello_ = new ModelloFondi(this);
    Grid1 = new Griglia(pctBase);
    Grid1->setObjectName(QStringLiteral("Grid1"));
    Grid1->setOrdinamentoAutomatico(false);
    Grid1->setModel(modello_);
    Grid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(Grid1, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& i) { Grid1_DblClick(i.row()); });

    // Layout: client and options on the first line, the period and the
    // option-column labels on the second, the interventions on the right.
    auto* riga1 = new QHBoxLayout;
    auto* lbCliente = new QLabel(QStringLiteral("Cliente"), pctBase);
    lbCliente->setObjectName(QStringLiteral("lbCliente"));
    riga1->addWidget(lbCliente);
    riga1->addWidget(Txt_[1]);
    riga1->addWidget(Txt_[2], 1);
    riga1->addWidget(etaTitolo);
    riga1->addWidget(lbEta);
    riga1->addWidget(Combo1);
    riga1->addWidget(CheckClose);
    riga1->addWidget(CmdRp);
    auto* riga2 = new QHBoxLayout;
    auto* dal = new QLabel(QStringLiteral("Dal "), pctBase);
    dal->setObjectName(QStringLiteral("lbDal"));
    auto* al = new QLabel(QStringLiteral("al "), pctBase);
    al->setObjectName(QStringLiteral("lbAl"));
    riga2->addWidget(dal);
    for (int i = 3; i <= 5; ++i)
        riga2->addWidget(Txt_[size_t(i)]);
    riga2->addWidget(cmdData_[0]);
    riga2->addWidget(al);
    for (int i = 6; i <= 8; ++i)
        riga2->addWidget(Txt_[size_t(i)]);
    riga2->addWidget(cmdData_[1]);
    riga2->addStretch(1);
    for (int i = 1; i <= 4; ++i)
        riga2->addWidget(lbRC[size_t(i)]);
    auto* testata = new QVBoxLayout;
    testata->addLayout(riga1);
    testata->addLayout(riga2);
    testata->addWidget(MsgAspetta);
    auto* alto = new QHBoxLayout;
    alto->addLayout(testata, 1);
    alto->addWidget(TDBGrid1, 0, Qt::AlignTop);
    auto* base = new QVBoxLayout(pctBase);
    base->setContentsMargins(4, 4, 4, 4);
    base->addLayout(alto);
    base->addWidget(Grid1, 1);
    // Without the grid the header stays at the top.
    vuoto_ = new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding);
    base->addSpacerItem(vuoto_);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setMenuBar(menuBar_);
    v->addWidget(pctBase);

    costruisciPannello();
    costruisciStampe();
    setTabOrder(Txt_[1], Txt_[2]);
    for (int i = 2; i < 8; ++i)
        setTabOrder(Txt_[size_t(i)], Txt_[size_t(i + 1)]);
}

// ---- Load ----------------------------------------------------------------------

void Pensioni::carica()
{
    Sessione& s = sessione();
    // Taken before anything here changes the session, because done() restores these values even
    // when the opening below fails. The order must match the members of trovato_.
    trovato_ = {s.glCliCodice, s.glDataDa, s.glDataA, s.gyChiamante, s.gsTabMovLavoro, s.gsNettoLordo,
                s.glSquadraCodice, s.gsSquadraNome};
    // On failure the rest is left undone and FondiAperti stays false, which apri() and attiva()
    // take as the signal to end the window.
    if (!ApriFondiPensione())
        return;
    ImpostaDimensioniProgetto(this, kLarghezzaProgetto, kAltezzaProgetto);
    RipristinaFinestra(this);
    InAggiornamento = true;
    DataFineProposta = UltimoIndiceCliente(oggiGiorno(), sessione().glCliCodice);
    const char* const rc[4] = {"TOTALE", "1/3", "1/2", "2/3"};
    for (int i = 1; i <= 4; ++i)
        lbRC[size_t(i)]->setText(QString::fromLatin1(rc[i - 1]));
    CaricaInterventiCliente();
    ClientePreparato = 0;
    s.glSquadraCodice = 0;
    s.gsSquadraNome.clear();
    Combo2->hide();
    Combo2->clear();
    Combo2->addItems({QStringLiteral("GLOBALE"), QStringLiteral("VERSAMENTI"), QStringLiteral("PRELIEVI"),
                      QStringLiteral("REINVESTIMENTI"), QStringLiteral("SWITCH"), QStringLiteral("TRASFERIMENTI")});
    Combo2->setCurrentIndex(0);
    FiltroCausaleStampa = 0;
    mostraGriglia(false);
    MsgAspetta->hide();
    Combo1->clear();
    Combo1->addItems({QStringLiteral("Netto"), QStringLiteral("Lordo")});
    QString nl = LeggiIni(percorsi().gsFileIni, QStringLiteral("PARAMETRI"), QStringLiteral("NettoLordo")).trimmed();
    // Only the first letter counts, and a missing entry means net: "Lordo" gives "L" and the gross
    // view. scegliVista() later compares this letter with the first letter of the chosen entry.
    nl = nl.isEmpty() ? QStringLiteral("N") : nl.left(1);
    s.gsNettoLordo = nl;
    lordo_ = nl != QLatin1String("N");
    Combo1->setCurrentIndex(lordo_ ? 1 : 0);
    // Only the low byte is kept, so the basis lies between 0 and 255: a stored 257 becomes 1.
    BasePesi = int(ValoreMemorizzato(LeggiIni(percorsi().gsFileIniServer, QStringLiteral("PARAMETRI"),
                                           QStringLiteral("PesoIEoGen")))) & 0xFF;
    ImpostaTastiCampi();
    PulisciCampiPensioni();
    // The window runs on a period option of its own (none with no client);
    // the session gets its own back at the close.
    m_periodo.custodisci();
    // PulisciCampiPensioni() has just lowered this flag, so it goes up again before the fields are
    // written.
    InAggiornamento = true;
    s.gyRicalcola = 0;
    VariatoInSituazione = 0;
    const CampiPeriodo campi{Txt_[3], Txt_[4], Txt_[5], Txt_[6], Txt_[7], Txt_[8]};
    if (s.glCliCodice == 0) {
        modoCliente_ = false;
        s.giPeriodo = 0;
        s.giAnno = impostazioni().giAnnoSolare;
        DataDefault(campi, 1, DataFineProposta);
        s.gsTabMovLavoro = kMovPensione;
        setWindowState(windowState() | Qt::WindowMaximized);
        setWindowTitle(kTitolo);
        // Without a client there is nothing to value. Counting the first computation as done makes
        // attiva() skip it, and lets changeEvent() react to later activations.
        GiaCalcolato = true;
    } else {
        modoCliente_ = true;
        chiusi_ = impostazioni().gyMandatiChiusi != 0;
        CheckClose->setChecked(chiusi_);
        setWindowTitle(kTitolo + QStringLiteral("  (da altra funzione)"));
        Txt_[1]->setText(QString::number(s.glCliCodice));
        // This must come before the lines that take the name and the age from the session's client
        // record.
        LeggiCliente(s.glCliCodice);
        Txt_[2]->setText(senzaBlanchiFinali(s.gCliente.CliRagsoc));
        lbEta->setText(QString::number(s.gCliente.CliEta));
        Txt_[1]->setEnabled(false);
        Txt_[2]->setEnabled(false);
        if (s.glDataA == 0)
            s.glDataA = DataFineProposta;
        // A session start day below 3 counts as no period: 0, 1 and 2 get the default period for
        // the end day, while from 3 on both days are written as they are.
        if (s.glDataDa < 3) {
            DataDefault(campi, 1, s.glDataA);
        } else {
            scriviData(3, s.glDataDa);
            scriviData(6, s.glDataA);
        }
        GiaCalcolato = false;
    }
    LeggiPeriodo();
    // attiva() puts this value back into the session, so a period option changed elsewhere in the
    // meantime does not carry over into this window.
    PeriodoFinestra = s.giPeriodo;
    ImpostaLayoutGrigliaFondi();
    AggiornaMenuPensioni();
    InAggiornamento = false;
}

// The flag is true on return only after a successful opening. Retry goes round again and any other
// answer gives up. The vestra:: prefix is needed because the bare name would call this method
// again instead of the free function.
bool Pensioni::ApriFondiPensione()
{
    for (;;) {
        FondiAperti = true;
        const std::optional<QString> errore = vestra::ApriFondiPensione();
        if (!errore)
            return true;
        FondiAperti = false;
        const int r = MsgBox(QStringLiteral("ERRORE IN APERTURA TABELLA 'FONDIPENSIONE'\n") + *errore,
                             vbRetryCancel + vbExclamation, QStringLiteral("ERRORE"));
        if (r != vbRetry)
            return false;
    }
}

void Pensioni::CaricaInterventiCliente()
{
    interventiModello_->clear();
    std::vector<InterventoCliente> righe;
    try {
        const auto v = InterventiCliente(sessione().glCliCodice);
        righe.assign(v.begin(), v.end());
    } catch (const ErroreDati&) {
        // Without the visits file the window works without the list.
        righe.clear();
    }
    for (const InterventoCliente& i : righe) {
        auto* codice = new QStandardItem(i.codice);
        auto* descrizione = new QStandardItem(i.descrizione);
        const QColor colore = ColoreDaNumero(i.colore);
        for (QStandardItem* it : {codice, descrizione})
            it->setBackground(colore);
        interventiModello_->appendRow({codice, descrizione});
    }
    const int n = int(righe.size());
    if (n == 0) {
        TDBGrid1->hide();
        return;
    }
    // The row height goes to AltezzaInterventi() in twips and its result comes back to pixels; at
    // 96 dpi a 30-pixel row is 450 twips. The frame is added twice, for the top and the bottom
    // edge.
    const int riga = pxToTwips(TDBGrid1->verticalHeader()->defaultSectionSize());
    TDBGrid1->setFixedHeight(twipsToPx(AltezzaInterventi(n, riga, 10, 5)) + 2 * TDBGrid1->frameWidth());
    TDBGrid1->resizeColumnsToContents();
    TDBGrid1->show();
}

void Pensioni::PulisciCampiPensioni()
{
    InAggiornamento = true;
    SaltaControllo = false;
    CampoCorrente = 1;
    // The loop covers the whole range Txt() accepts and passes over the indexes without a field.
    // Fields 3 to 8 are then emptied completely, so the date parts do not keep the blank.
    for (int i = 1; i <= 17; ++i)
        if (QLineEdit* t = Txt(i))
            t->setText(QStringLiteral(" "));
    for (int i = 3; i <= 8; ++i)
        Txt_[size_t(i)]->clear();
    periodo_.dataInizio = oggiGiorno();
    periodo_.dataFine = 0;
    InAggiornamento = false;
    sessione().gsMandato.clear();
}

// Printing needs a finished valuation with at least one mandate, so CalcolaSituazioneFondi() ends
// by calling this to bring the menus in line with its result.
void Pensioni::AggiornaMenuPensioni()
{
    sessione().glSquadraCodice = 0;
    // Looks the name up among both actions and menus. On a menu it also switches the actions
    // directly in it, so a call for a single entry has to follow the call for the menu that holds
    // it.
    auto mostra = [this](const char* nome, bool si) {
        const QString n = QString::fromLatin1(nome);
        for (QAction* a : menuBar_->findChildren<QAction*>())
            if (a->objectName() == n) {
                a->setVisible(si);
                a->setEnabled(si);
            }
        for (QMenu* m : menuBar_->findChildren<QMenu*>())
            if (m->objectName() == n) {
                m->menuAction()->setVisible(si);
                // The keys of a menu not shown do nothing.
                for (QAction* a : m->actions())
                    a->setEnabled(si);
            }
    };
    const bool cliente = sessione().glCliCodice != 0;
    mostra("Msc_scheda", cliente);
    mostra("Mus_Storia", cliente);
    mostra("Msc_utility", cliente);
    mostra("Msc_Stampe", cliente && SituazioneCalcolata && !risultato_.fondi.empty());
    mostra("MuSchXls", false);
    // A situation of its own only when no situation is beneath.
    mostra("Msc_SitXcli", cliente && !modoCliente_);
}

// ---- Activation and the computation chain --------------------------------------

void Pensioni::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    attiva();
}

// The window also becomes active again when one of its own message boxes closes. InAggiornamento
// keeps that from starting attiva() in the middle of an update, and GiaCalcolato leaves the first
// computation to showEvent().
void Pensioni::changeEvent(QEvent* e)
{
    QDialog::changeEvent(e);
    // Back in control after a window of its own: what it changed.
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && GiaCalcolato && !InAggiornamento && !chiuso_)
        attiva();
}

void Pensioni::attiva()
{
    if (chiuso_)
        return;
    if (!FondiAperti) {
        done(QDialog::Rejected);
        return;
    }
    Sessione& s = sessione();
    s.giPeriodo = PeriodoFinestra;
    InAggiornamento = true;
    s.glCliCodice = int(ValoreNumerico(Txt_[1]->text()));
    if (!GiaCalcolato) {
        // Set before the work starts, because a message shown on the way can reactivate the window
        // and enter attiva() again; the nested call then does not start the first computation a
        // second time.
        GiaCalcolato = true;
        if (trovato_.chiamante < kChiamanteConTabella) {
            s.gsTabMovLavoro = kMovPensione;
            ProponiInizioPeriodo();
            ImpostaLayoutGrigliaFondi();
            InAggiornamento = false;
            PreparaMovimentiPensione();
        } else {
            // The opener's copy of this client and period, taken over once:
            // from here on only MovPensione is written.
            const EsitoMovimentiPensione e = CopiaTabellaOpener(trovato_.tabLavoro, kMovPensione);
            s.gsTabMovLavoro = kMovPensione;
            if (!e.ok)
                MsgBox(e.messaggio, vbOKOnly);
        }
        InAggiornamento = false;
        // Serves both branches, since either way the valuation reads its movements from
        // MovPensione.
        CalcolaSituazioneFondi();
    }
    RicalcolaSeVariato();
    componiTitolo();
    InAggiornamento = false;
}

void Pensioni::componiTitolo()
{
    QString t = windowTitle();
    // Whatever follows the bar is cut before the layout name is added, so repeated calls do not
    // pile up names: "FONDI   | A" with layout B in use becomes "FONDI   | B".
    const int bar = t.indexOf(QLatin1Char('|'));
    t = (bar >= 0 ? t.left(bar) : t).trimmed();
    setWindowTitle(t + QStringLiteral("   | ") + LayoutInUso);
}

void Pensioni::RicalcolaSeVariato()
{
    Sessione& s = sessione();
    if (s.gyRicalcola <= 0)
        return;
    // The request moves from the session to the window. Zeroing it before the work stops a nested
    // activation from repeating it, and the kept value goes back to the opener in done().
    VariatoInSituazione = s.gyRicalcola;
    s.gyRicalcola = 0;
    ProponiInizioPeriodo();
    // attiva() calls this in the middle of its own update, so the flag is lowered for the work and
    // then put back as it was found.
    const bool prima = InAggiornamento;
    InAggiornamento = false;
    // The changed movements reach the figures only through a new copy.
    PreparaMovimentiPensione();
    CalcolaSituazioneFondi();
    InAggiornamento = prima;
}

// Renews the work copy only; the figures change when CalcolaSituazioneFondi() follows. With no
// client, or once the exit button has set SaltaControllo, the earlier copy stays untouched.
void Pensioni::PreparaMovimentiPensione()
{
    const int cliente = int(ValoreNumerico(Txt_[1]->text()));
    if (cliente == 0 || SaltaControllo)
        return;
    BusyCursor attesa;
    Txt_[2]->setStyleSheet(QString());
    Sessione& s = sessione();
    // CaricaInterventiCliente() takes the client from the session, so the code in the field has to
    // be there first.
    s.glCliCodice = cliente;
    CaricaInterventiCliente();
    try {
        DataPrimoMovimento = DataPrimoMovimentoCliente(0);
    } catch (const ErroreDati&) {
        // When the movements cannot be read, today is used as the first movement day and the
        // preparation goes on.
        DataPrimoMovimento = oggiGiorno();
    }
    ClientePreparato = cliente;
    mostraGriglia(false);
    MsgAspetta->show();
    // Draws the notice at once: the copy below runs on this same thread, so an ordinary update
    // would wait until it had finished.
    MsgAspetta->repaint();
    LeggiPeriodo();
    // Session and copy options get the same two days, so whatever reads the period from the
    // session agrees with the work table.
    s.glDataDa = periodo_.dataInizio;
    s.glDataA = periodo_.dataFine;
    s.gsTabMovLavoro = kMovPensione;
    OpzioniMovimentiPensione o = opzioniMovimentiPensioneCorrenti();
    o.cliente = cliente;
    o.dataInizio = periodo_.dataInizio;
    o.dataFine = periodo_.dataFine;
    o.tabLavoro = kMovPensione;
    const EsitoMovimentiPensione e = CopiaMovimentiPensione(o);
    ++preparazioni_;
    if (!e.ok) {
        // The wait cursor ends before the message, which needs an answer from the user.
        attesa.release();
        MsgBox(e.messaggio, e.titolo.isEmpty() ? vbOKOnly : vbExclamation, e.titolo);
    }
}

void Pensioni::CalcolaSituazioneFondi()
{
    // Lowered before any exit, so a skipped or failed run does not leave the previous valuation
    // marked as current.
    SituazioneCalcolata = false;
    if (SaltaControllo)
        return;
    mostraGriglia(false);
    const int cliente = int(ValoreNumerico(Txt_[1]->text()));
    if (cliente != 0) {
        BusyCursor attesa;
        MsgAspetta->show();
        MsgAspetta->repaint();
        OpzioniFondi o = opzioniFondiCorrenti();
        o.cliente = cliente;
        o.dataFine = periodo_.dataFine;
        o.dataPrima = periodo_.dataPrima;
        o.lordo = lordo_;
        o.chiusi = chiusi_;
        o.tabMovimenti = kMovPensione;
        risultato_ = vestra::CalcolaSituazioneFondi(o);
        ++calcoli_;
        // The valuation can lower the first day when it meets earlier movements. The window keeps
        // the result for the column layout and for the next valuation.
        periodo_.dataPrima = risultato_.dataPrima;
        SituazioneCalcolata = risultato_.calcolata;
        attesa.release();
        // Warnings are shown even when the valuation succeeds, in the order they were met. The
        // grid is filled only after they have been answered, and only if the rows were written.
        for (const AvvisoFondi& a : risultato_.avvisi)
            MsgBox(a.testo, vbExclamation, a.titolo);
        if (risultato_.riuscita) {
            imponiTestoIngresso();
            InAggiornamento = false;
            RiempiGrigliaFondi();
        }
        MsgAspetta->hide();
    }
    AggiornaMenuPensioni();
}

// Does nothing when CampoCorrente points to no field.
void Pensioni::imponiTestoIngresso()
{
    // The field being edited keeps its text as the one it was entered
    // with: leaving it is no change.
    if (QLineEdit* t = Txt(CampoCorrente))
        TestoIngresso = t->text().trimmed();
}

void Pensioni::ImpostaLayoutGrigliaFondi()
{
    try {
        // The column layout depends on the first movement day and the period's first day as well
        // as on the chosen name, so it is built again when the period is proposed anew at the
        // first activation.
        layout_ = vestra::ImpostaLayoutGrigliaFondi(nomeLayoutScelto(kChiaveLayoutFondi), impostazioni().gyCifreMandato2,
                                                    DataPrimoMovimento, periodo_.dataPrima);
    } catch (const ErroreDati& e) {
        MsgBox(e.testo(), vbExclamation);
        // After a data error the user sees the message and the layout is built without the chosen
        // name, so the grid still gets its columns.
        layout_ = vestra::ImpostaLayoutGrigliaFondi(QString(), impostazioni().gyCifreMandato2, DataPrimoMovimento,
                                                    periodo_.dataPrima);
    }
    LayoutInUso = layout_.nome;
    // This empties the model's rows, so a caller that wants figures on screen has to fill the grid
    // again afterwards.
    modello_->impostaLayout(layout_);
    for (int c = 0; c < layout_.numeroColonne(); ++c) {
        // Columns beyond those described get 15 twips, one pixel at 96 dpi. A width of 0 or less
        // is not applied.
        const int w = c < int(layout_.colonne.size()) ? layout_.colonne[size_t(c)].larghezza : 15;
        if (w > 0)
            Grid1->setLarghezzaTwips(c, w);
    }
    // The last column holds the mandate code of a row: not seen.
    Grid1->setColumnHidden(layout_.numeroColonne() - 1, true);
    // The layout's fixed columns stay in place while the others scroll.
    Grid1->setColonneCongelate(layout_.fisse);
    seguiColonneCongelate();
}

// The layout editor is reached through a hook, and when none is registered the layout counts as
// unchanged. The editor may change the name passed to it; a changed layout is rebuilt and the grid
// refilled, because the rebuild empties the rows.
void Pensioni::ModificaLayoutFondi()
{
    mostraGriglia(false);
    QString nome = LayoutInUso;
    const bool modificato = menuHooks().gesColon && menuHooks().gesColon(this, kChiaveLayoutFondi, nome);
    LayoutInUso = nome;
    if (modificato) {
        ImpostaLayoutGrigliaFondi();
        RiempiGrigliaFondi();
    }
    // Brings back the grid hidden at the start when the layout was not changed, provided there is
    // a client and the last fill gave at least one mandate.
    mostraGriglia(ValoreNumerico(Txt_[1]->text()) != 0 && griglia_.mandati > 0);
    componiTitolo();
}

void Pensioni::RiempiGrigliaFondi()
{
    if (ValoreNumerico(Txt_[1]->text()) == 0)
        return;
    BusyCursor attesa;
    OpzioniGrigliaFondi o;
    o.lordo = lordo_;
    o.dataFine = periodo_.dataFine;
    o.basePesi = BasePesi;
    // Only the opening-balance total is handed over from the valuation's result. The movements
    // table given here is the one from the settings, not the work copy.
    o.totaleSaldoIniziale = risultato_.totaleSaldoIniziale;
    o.tabMovimenti = percorsi().gsTabMovimenti;
    o.indici = OpzioniIndici::daGlobali();
    try {
        griglia_ = vestra::RiempiGrigliaFondi(layout_, o);
    } catch (const ErroreDati& e) {
        // An empty result replaces the previous one, so after a failed fill the model does not
        // keep the rows of an earlier valuation.
        griglia_ = GrigliaFondi{};
        attesa.release();
        MsgBox(e.testo(), vbExclamation);
    }
    modello_->imposta(griglia_.righe);
    mostraGriglia(griglia_.mandati > 0);
}

void Pensioni::mostraGriglia(bool si)
{
    Grid1->setVisible(si);
    // Grid and spacer take turns at filling the height. A spacer already in a layout takes effect
    // with its new size only once the layout is invalidated, hence the call below.
    vuoto_->changeSize(0, 0, QSizePolicy::Minimum, si ? QSizePolicy::Fixed : QSizePolicy::Expanding);
    if (QLayout* l = pctBase->layout())
        l->invalidate();
}

void Pensioni::scegliVista(int indice)
{
    Sessione& s = sessione();
    const QString primo = Combo1->itemText(indice).left(1);
    // Picking the view already in use ends here without a new valuation. The letters are "N" for
    // entry 0 and "L" for entry 1.
    if (primo == s.gsNettoLordo)
        return;
    lordo_ = indice == 1;
    s.gsNettoLordo = primo;
    CalcolaSituazioneFondi();
}

// ---- Keys, resize, unload ------------------------------------------------------

void Pensioni::keyPressEvent(QKeyEvent* e)
{
    // F7 is passed on as key code 118 and any other key as 0. When the base currency is switched
    // the grid is filled again from the existing valuation, without a new computation.
    if (AlternaValutaBase(e->key() == Qt::Key_F7 ? 118 : 0)) {
        RiempiGrigliaFondi();
        if (menuHooks().apriEspMonB)
            menuHooks().apriEspMonB(this);
        return;
    }
    if (tastoCampi(e->key()))
        return;
    // QDialog would otherwise reject the window on Escape.
    if (e->key() == Qt::Key_Escape)
        return;   // only "&USCITA" closes
    QDialog::keyPressEvent(e);
}

void Pensioni::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    // The minimum size is applied only to a visible window that is not minimized, so the sizes set
    // while loading pass through untouched.
    if (isMinimized() || !isVisible())
        return;
    int larghezza = 9600, altezza = 3500;
    ImponiDimensioniMinime(this, larghezza, altezza);
}

void Pensioni::done(int r)
{
    // Closing and rejecting both end here, and the flag makes the restore run once. It also stops
    // attiva() from computing anything more for this window.
    if (!chiuso_) {
        chiuso_ = true;
        Sessione& s = sessione();
        // A recalculation noticed while the window was open is handed back, so the opener learns
        // that the movements changed.
        s.gyRicalcola = VariatoInSituazione;
        // MovimentiFinti now holds the pension rows: an opener that valued
        // into it (the client situation) values again before its grid or a
        // print reads it.
        if (calcoli_ > 0 && trovato_.cliente != 0 && s.gyRicalcola == 0)
            s.gyRicalcola = 1;
        s.glCliCodice = trovato_.cliente;
        s.glDataDa = trovato_.dataDa;
        s.glDataA = trovato_.dataA;
        s.gsTabMovLavoro = trovato_.tabLavoro;
        s.gsNettoLordo = trovato_.nettoLordo;
        s.glSquadraCodice = trovato_.squadraCodice;
        s.gsSquadraNome = trovato_.squadraNome;
        // The session holds one client record, which this window may have replaced, so the
        // opener's client is read again.
        if (trovato_.cliente != 0)
            LeggiCliente(trovato_.cliente);
        // Skipped after a failed opening, when carica() stopped before it had set or restored the
        // window's size.
        if (FondiAperti)
            SalvaFinestra(this);
    }
    QDialog::done(r);
}

void registraPensioni()
{
    // The rest of the program opens the window through this hook, so it needs no knowledge of the
    // class; the hook is empty for this entry until this registration has run.
    menuHooks().apriPensioni = [](QWidget* opener) { Pensioni::apri(opener); };
}

} // namespace vestra
