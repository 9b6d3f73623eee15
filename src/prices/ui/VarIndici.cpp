/*
 * Runs the modal window that lists how unit values changed between two days. richiesta gathers the
 * date boxes, the radio buttons and the check box into a request; CalcolaVariazioni computes from
 * it, then OrdinaVariazioni fetches the rows in the current order and hands them to the model. The
 * product table must be open for the window to work. Session globals carry dates and period to and
 * from the shared calendar and the date defaults. Three flags steer the flow: m_inRiempimento
 * while code writes the fields, m_sospeso around some child windows, m_saltaAggiornamento to skip
 * one recomputation.
 */
#include "prices/ui/VarIndici.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include "core/Impostazioni.h"
#include "core/Percorsi.h"
#include "core/Sessione.h"
#include "core/StatoCore.h"
#include "core/db/Archivi.h"
#include "core/ui/Geometria.h"
#include "core/ui/LayoutColonne.h"
#include "core/ui/MenuHooks.h"
#include "core/ui/RicercaProdotti.h"
#include "core/ui/TastiFunzione.h"
#include "platform/ini/Ini.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/EditFields.h"
#include "platform/ui/Griglia.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Twips.h"
#include "platform/util/Convert.h"
#include "platform/util/DayNumber.h"
#include "platform/util/Format.h"
#include "platform/util/Orologio.h"
#include "prices/StatoPrezzi.h"
#include "prices/ui/GesCambi.h"
#include "prices/ui/ModelloStorico.h"
#include "prices/ui/ModelloVariazioni.h"
#include "services/PeriodDates.h"
#include "services/ui/CampiPeriodo.h"
#include "services/ui/Datario.h"
#include "services/ui/EsportaCsv.h"

namespace vestra {

namespace {

constexpr int kAltezzaMinima = 6810;     // twips
constexpr int kLarghezzaMinima = 9220;
// Earliest start date that ControllaCampoVariazione accepts.
constexpr int kPrimoGiornoValido = 18000; // 12/04/1949
constexpr int kTipoElenco = 10;           // slot of gasTipoEC of this list
// In twips, by model column; 0 hides the column, as costruisci does with the last three.
constexpr int kLarghezze[ModelloVariazioni::NumeroColonne] = {1931, 6191, 6191, 873, 1296, 2434, 2434, 2037, 2037,
                                                              0,    0,    0};

QString titoloProgramma()
{
    return QCoreApplication::applicationName().toUpper();
}

int numeroCampo(const QLineEdit* t)
{
    return int(ValoreNumerico(t->text().trimmed()));
}

// Gives an invalid QDate both for text that does not parse and for a parsed value without a valid
// date, so callers need only test isValid.
QDate dataDaTesto(const QString& t)
{
    QDateTime dt;
    if (!parseDateText(t, dt) || !dt.date().isValid())
        return {};
    return dt.date();
}

} // namespace

VarIndici::VarIndici(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("VarIndici"));
    // The window runs the shared keys itself, with its suspend flag set
    // around them, after hiding the search panel on F2.
    escludiTastiFunzione(this);
    // The order matters: carica already runs a first computation, which uses the boxes, the grid
    // and the code panel.
    costruisci();
    costruisciPannelli();
    carica();
}

VarIndici::~VarIndici() = default;

void VarIndici::apri(QWidget* opener)
{
    // The constructor does all the loading. If the product table could not be opened, the window
    // is dropped without being shown and without passing through done, so no settings are written.
    VarIndici w(opener ? opener->window() : nullptr);
    if (!w.tabellaAperta())
        return;
    w.exec();
}

void registraVarIndici()
{
    menuHooks().apriVarIndici = [](QWidget* opener) { VarIndici::apri(opener); };
}

// ---- Controls --------------------------------------------------------------

void VarIndici::costruisci()
{
    auto* radice = new QVBoxLayout(this);
    radice->setContentsMargins(6, 6, 6, 6);
    radice->setSpacing(6);

    m_barra = new QMenuBar(this);
    m_barra->setObjectName(QStringLiteral("menuBar"));
    QMenu* varie = m_barra->addMenu(QStringLiteral("&Varie"));
    varie->setObjectName(QStringLiteral("Mu_Varie"));
    const char* voci[2] = {"&Prodotti", "&Valute"};
    for (int i = 0; i < 2; ++i) {
        m_muAppl[size_t(i)] = varie->addAction(QString::fromLatin1(voci[i]));
        m_muAppl[size_t(i)]->setObjectName(QStringLiteral("Mu_Appl(%1)").arg(i));
    }
    connect(m_muAppl[0], &QAction::triggered, this, [this] { Prodotti(); });
    connect(m_muAppl[1], &QAction::triggered, this, [this] { Valute(); });
    m_muFine = m_barra->addAction(QStringLiteral("&Fine"));
    m_muFine->setObjectName(QStringLiteral("Mu_fine"));
    connect(m_muFine, &QAction::triggered, this, &QDialog::reject);
    radice->setMenuBar(m_barra);

    auto* riga = new QHBoxLayout;
    riga->setSpacing(4);
    // Indexed by box number; slot 0 is unused, and the boxes go day, month, year for the start (1
    // to 3) and the end (4 to 6).
    const int lunghezze[8] = {0, 2, 2, 4, 2, 2, 4, 2};
    auto nuovoCampo = [&](int i) {
        auto* t = new QLineEdit(this);
        t->setObjectName(QStringLiteral("Txt(%1)").arg(i));
        t->setMaxLength(lunghezze[i]);
        t->setFixedWidth(t->fontMetrics().horizontalAdvance(QLatin1Char('0')) * (lunghezze[i] + 2) + 12);
        t->installEventFilter(this);
        // textChanged fires for setText as well as for typing, which is why code that fills the
        // boxes raises m_inRiempimento first.
        connect(t, &QLineEdit::textChanged, this, [this, i] { campoCambiato(i); });
        m_txt[size_t(i)] = t;
        return t;
    };
    for (int g = 0; g < 2; ++g) {
        riga->addWidget(new QLabel(g == 0 ? QStringLiteral("Dal") : QStringLiteral("al"), this));
        // Box number is 3 * g + k: the start date takes 1 to 3, the end date 4 to 6. testoData and
        // scriviData rely on the three boxes of a date being consecutive.
        for (int k = 1; k <= 3; ++k)
            riga->addWidget(nuovoCampo(3 * g + k));
        m_cmdData[size_t(g)] = new QPushButton(QStringLiteral("..."), this);
        m_cmdData[size_t(g)]->setObjectName(QStringLiteral("cmdData(%1)").arg(g));
        m_cmdData[size_t(g)]->setToolTip(QStringLiteral("Calendario"));
        m_cmdData[size_t(g)]->setMaximumWidth(m_cmdData[size_t(g)]->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 16);
        // In a dialog, push buttons are auto-default, so Enter in a date box could press one of
        // them.
        m_cmdData[size_t(g)]->setAutoDefault(false);
        // Without focus of its own, the button leaves the cursor in the box being typed in when it
        // is clicked.
        m_cmdData[size_t(g)]->setFocusPolicy(Qt::NoFocus);
        connect(m_cmdData[size_t(g)], &QPushButton::clicked, this, [this, g] { Calendario(g); });
        riga->addWidget(m_cmdData[size_t(g)]);
        riga->addSpacing(8);
    }
    m_optAttivi = new QRadioButton(QStringLiteral("Attivi"), this);
    m_optAttivi->setObjectName(QStringLiteral("optAttivi"));
    m_optClose = new QRadioButton(QStringLiteral("Chiusi"), this);
    m_optClose->setObjectName(QStringLiteral("optClose"));
    m_optClose->setStyleSheet(QStringLiteral("color: #C000C0;"));
    m_chkValuta = new QCheckBox(QStringLiteral("Valuta"), this);
    m_chkValuta->setObjectName(QStringLiteral("chkValuta"));
    m_optAttivi->setChecked(true);
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{m_optAttivi, m_optClose, m_chkValuta}) {
        riga->addWidget(b);
        // clicked comes from the user's action and not from setChecked, so the preset above starts
        // no computation while the window is still being built.
        connect(b, &QAbstractButton::clicked, this, [this] { CalcolaVariazioni(); });
    }
    riga->addStretch(1);
    auto pulsante = [&](const char* testo, const char* nome) {
        auto* p = new QPushButton(QString::fromLatin1(testo), this);
        p->setObjectName(QString::fromLatin1(nome));
        p->setAutoDefault(false);
        riga->addWidget(p);
        return p;
    };
    m_cmdCateg = pulsante("&CATEGORIE", "cmdCateg");
    m_cmdVariaz = pulsante("&ESEGUI", "cmdVariaz");
    m_cmdExp = pulsante("Excel", "CmdExp");
    m_cmdExp->setToolTip(QStringLiteral("Esporta l'elenco"));
    m_cmdc = pulsante("&USCITA", "Cmdc");
    // A press on these with the mouse leaves the field being typed in
    // unchecked.
    m_cmdExp->installEventFilter(this);
    m_cmdc->installEventFilter(this);
    connect(m_cmdCateg, &QPushButton::clicked, this, [this] { Categorie(); });
    connect(m_cmdVariaz, &QPushButton::clicked, this, [this] { CalcolaVariazioni(); });
    connect(m_cmdExp, &QPushButton::clicked, this, [this] { Esporta(); });
    connect(m_cmdc, &QPushButton::clicked, this, &QDialog::reject);
    radice->addLayout(riga);

    m_griglia = new Griglia(this);
    m_griglia->setObjectName(QStringLiteral("tdbgVarInd"));
    m_griglia->setTipo(Griglia::Tipo::Dati);
    // The rows are ordered by OrdinaVariazioni, which asks for them again in the new order; the
    // grid must not sort on its own.
    m_griglia->setOrdinamentoAutomatico(false);
    m_griglia->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_griglia->setSelectionMode(QAbstractItemView::SingleSelection);
    m_griglia->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_griglia->verticalHeader()->hide();
    m_griglia->horizontalHeader()->setSectionsMovable(false);
    m_griglia->verticalHeader()->setDefaultSectionSize(m_griglia->fontMetrics().height() + 6);
    m_griglia->setWordWrap(false);
    // Lets the event filter on the viewport see mouse moves with no button held.
    m_griglia->setMouseTracking(true);
    m_modello = new ModelloVariazioni(this);
    // The model draws the texts to hide in this colour, so it must match what the grid paints
    // behind them.
    m_modello->setSfondo(m_griglia->palette().color(QPalette::Base));
    m_griglia->setModel(m_modello);
    for (int c = 0; c < ModelloVariazioni::NumeroColonne; ++c) {
        if (kLarghezze[c] == 0)
            m_griglia->setColumnHidden(c, true);
        else
            m_griglia->setLarghezzaTwips(c, kLarghezze[c]);
    }
    m_griglia->installEventFilter(this);
    m_griglia->viewport()->installEventFilter(this);
    // Row -1 tells rilascioCella that the click was on a header and not on a cell.
    connect(m_griglia, &Griglia::intestazioneCliccata, this,
            [this](int colonna, Qt::MouseButton b) { rilascioCella(-1, colonna, b); });
    connect(m_griglia, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex&) { doppioClick(); });
    radice->addWidget(m_griglia, 1);

    for (int i = 1; i < 6; ++i)
        setTabOrder(m_txt[size_t(i)], m_txt[size_t(i + 1)]);
}

// ---- Opening ---------------------------------------------------------------

void VarIndici::carica()
{
    if (statoCore().gfTabProdottiAperto) {
        m_tabellaAperta = true;
    } else {
        const Esito e = ApriTabProdotti();
        m_tabellaAperta = e.ok && statoCore().gfTabProdottiAperto;
        // Remembers that this window opened the table, so that done closes it; a table found
        // already open is left to whoever opened it.
        m_tabellaAprivo = m_tabellaAperta;
        if (!e.ok && !e.messaggio.isEmpty())
            MsgBox(e.testo(), vbOKOnly + vbCritical, QStringLiteral("ERRORE APERTURA TABELLA"));
        if (!m_tabellaAperta)
            return;
    }
    ImpostaDimensioniProgetto(this, 15000, 7800);
    setMinimumSize(twipsToPx(kLarghezzaMinima), twipsToPx(kAltezzaMinima));
    RipristinaFinestra(this, true);
    LeggiLayoutGriglia(m_griglia, objectName());

    Sessione& s = sessione();
    // Stays raised while impostaDate writes the boxes and the first list is computed, since each
    // box written reports a change.
    m_inRiempimento = true;
    impostaDate();
    // The first list is ordered by the change, with button 2, which OrdinaVariazioni passes on as
    // false. The applied order stays empty until the rows have really been fetched.
    m_campoOrdine = QStringLiteral("VPercento");
    m_pulsanteOrdine = 2;
    m_campoOrdineApplicato.clear();
    m_pulsanteOrdineApplicato = 0;
    setWindowTitle(QStringLiteral("(") + percorsi().gsOperatore + QStringLiteral(") VARIAZIONE DEGLI INDICI   -  ")
                   + impostazioni().gasTipoEC[kTipoElenco]);
    // The list is computed right below, so the next Form_Activate only clears this flag instead of
    // computing it again.
    m_saltaAggiornamento = true;
    CalcolaVariazioni();
    m_sospeso = false;
    m_inRiempimento = false;
    s.gyRicalcola = 0;
}

void VarIndici::impostaDate()
{
    Sessione& s = sessione();
    StatoPrezzi& p = statoPrezzi();
    // If the last day with unit values cannot be read, the user is told and today becomes the
    // reference day, so the window still opens with usable dates.
    try {
        p.gdtDataRiferimento = UltimaDataIndici();
    } catch (const ErroreDati& e) {
        mostraErroreDati(e.testo());
        p.gdtDataRiferimento = oggiGiorno();
    }
    const QString periodo =
        LeggiIni(percorsi().gsFileIniServer, QStringLiteral("PARAMETRI"), QStringLiteral("PeriodoVI")).trimmed();
    // With no period stored, the free date range is taken; done writes the period back under the
    // same key.
    m_periodo.imposta(periodo.isEmpty() ? kPeriodoRangeDate : int(ValoreMemorizzato(periodo)));
    // For a free range the start is two months before the reference day: 15/03/2024 gives
    // 15/01/2024. Where that day does not exist, addMonths takes the last of the month, so
    // 30/04/2024 gives 29/02/2024.
    if (s.giPeriodo == kPeriodoRangeDate)
        s.gdtData = dayNumber(dateFromDayNumber(p.gdtDataRiferimento).addMonths(-2));
    DataDefault(CampiPeriodo{m_txt[1], m_txt[2], m_txt[3], m_txt[4], m_txt[5], m_txt[6]}, 0, p.gdtDataRiferimento,
                kTipoElenco);
    // The boxes stay open to typing whatever the period option.
    for (int i = 1; i <= 6; ++i)
        m_txt[size_t(i)]->setEnabled(true);
}

int VarIndici::UltimaDataIndici() const
{
    return UltimoGiornoConIndici(oggiGiorno());
}

void VarIndici::Form_Activate()
{
    // Without the product table nothing can be computed, so the window closes itself.
    if (!statoCore().gfTabProdottiAperto) {
        reject();
        return;
    }
    // The flag works once: the call that finds it raised clears it, and the following one computes
    // again.
    if (m_saltaAggiornamento) {
        m_saltaAggiornamento = false;
        return;
    }
    m_inRiempimento = true;
    CalcolaVariazioni();
    m_inRiempimento = false;
}

// ---- Computation -----------------------------------------------------------

QString VarIndici::testoData(int primo) const
{
    // Three blank boxes give "//", the text ControllaCampoVariazione takes as no end date.
    return m_txt[size_t(primo)]->text().trimmed() + QLatin1Char('/') + m_txt[size_t(primo + 1)]->text().trimmed()
           + QLatin1Char('/') + m_txt[size_t(primo + 2)]->text().trimmed();
}

void VarIndici::scriviData(int primo, const QDate& d)
{
    // Each setText reports a change of its own, with the date half written in between, so callers
    // must hold m_inRiempimento raised.
    m_txt[size_t(primo)]->setText(formatDate(d, QStringLiteral("dd")));
    m_txt[size_t(primo + 1)]->setText(formatDate(d, QStringLiteral("mm")));
    m_txt[size_t(primo + 2)]->setText(formatDate(d, QStringLiteral("yyyy")));
}

RichiestaVariazioni VarIndici::richiesta() const
{
    RichiestaVariazioni r;
    r.tipoElenco = impostazioni().gasTipoEC[kTipoElenco];
    r.chiusi = m_optClose->isChecked();
    r.valuta = m_chkValuta->isChecked();
    r.opzioni = OpzioniIndici::daGlobali();
    const QDate inizio = dataDaTesto(testoData(1));
    // An unreadable start date becomes day 2, a value ModelloVariazioni also uses for missing
    // dates. An unreadable end date leaves fine unset instead.
    r.inizio = inizio.isValid() ? int(dayNumber(inizio)) : 2;
    const QDate fine = dataDaTesto(testoData(4));
    if (fine.isValid())
        r.fine = int(dayNumber(fine));
    return r;
}

void VarIndici::CalcolaVariazioni()
{
    BusyCursor attesa;
    m_griglia->hide();
    // The earlier value is put back at the end, not simply false: carica and Form_Activate call
    // this with the flag already raised and still need it afterwards.
    const bool riempiva = m_inRiempimento;
    m_inRiempimento = true;
    const RichiestaVariazioni r = richiesta();
    // The two days are kept from the request itself, so the model compares the rows with the days
    // computed and not with boxes edited later. No end date is kept as 0.
    m_inizio = r.inizio;
    m_fine = r.fine.value_or(0);
    // The qualifier is needed: a plain call would find the member of the same name.
    const EsitoVariazioni e = vestra::CalcolaVariazioni(r);
    if (!e.esito.ok) {
        MsgBox(e.esito.testo(), vbOKOnly + vbExclamation, QStringLiteral("ERRORE"));
    } else {
        m_lunghezzaCodice = e.lunghezzaCodice;
        m_txt[7]->setMaxLength(m_lunghezzaCodice);
        // 120 twips for each character plus one spare: a code length of 12 gives 13 * 120 = 1560
        // twips, and then 8 pixels are added.
        m_txt[7]->setFixedWidth(twipsToPx((m_lunghezzaCodice + 1) * 120) + 8);
        m_pctChkProd->adjustSize();
    }
    // The list's order is asked again after a new computation.
    m_campoOrdineApplicato.clear();
    m_pulsanteOrdineApplicato = 0;
    OrdinaVariazioni();
    m_inRiempimento = riempiva;
    m_griglia->show();
}

void VarIndici::OrdinaVariazioni()
{
    try {
        // Counted before the request, so a failed one counts too.
        ++m_interrogazioni;
        // The shared function gets only the field and the direction, no request, so a computation
        // must have run before. Button 1 gives true, any other false.
        m_modello->imposta(vestra::OrdinaVariazioni(m_campoOrdine, m_pulsanteOrdine == 1), m_inizio, m_fine,
                           impostazioni().gsCodEuro);
        // Noted only after the rows have arrived; on an error the applied order keeps its earlier
        // value and does not claim an order the list lacks.
        m_campoOrdineApplicato = m_campoOrdine;
        m_pulsanteOrdineApplicato = m_pulsanteOrdine;
    } catch (const ErroreDati& e) {
        mostraErroreDati(e.testo());
    }
}

void VarIndici::mostraErroreDati(const QString& testo)
{
    MsgBox(testo, vbOKOnly + vbCritical, titoloProgramma());
}

// ---- Field checks ----------------------------------------------------------

int VarIndici::ControllaCampoVariazione(int n)
{
    // The result is 0 for a good field or else the number of the field, and it also stays in
    // m_erroreCampo, where ErroreVariazione reads it. Numbers outside 1 to 6 pass.
    m_erroreCampo = 0;
    switch (n) {
    case 1: {
        const int g = numeroCampo(m_txt[1]);
        m_erroreCampo = g >= 1 && g <= 31 ? 0 : 1;
        break;
    }
    case 2: {
        const int m = numeroCampo(m_txt[2]);
        m_erroreCampo = m >= 1 && m <= 12 ? 0 : 2;
        break;
    }
    case 3: {
        const QDate d = dataDaTesto(testoData(1));
        const int giorno = d.isValid() ? int(dayNumber(d)) : 0;
        // The whole start date is checked with its year: it must exist, not lie after today and
        // not come before day 18000. So 31/02 passes the day and month checks and is caught here.
        m_erroreCampo = d.isValid() && giorno <= oggiGiorno() && giorno >= kPrimoGiornoValido ? 0 : 3;
        break;
    }
    case 4:
        // Only the upper limit is checked for the end day and month, so 0 passes, unlike for the
        // start; an end date may be left out, as case 6 allows.
        m_erroreCampo = numeroCampo(m_txt[4]) <= 31 ? 0 : 4;
        break;
    case 5:
        m_erroreCampo = numeroCampo(m_txt[5]) <= 12 ? 0 : 5;
        break;
    case 6: {
        const QString t = testoData(4);
        m_erroreCampo = t == QLatin1String("//") || dataDaTesto(t).isValid() ? 0 : 6;
        break;
    }
    default:
        break;
    }
    return m_erroreCampo;
}

void VarIndici::ErroreVariazione()
{
    static const char* const messaggi[7] = {"",
                                            "GIORNO DATA INDICE ERRATO",
                                            "MESE DATA INDICE ERRATO",
                                            "DATA INDICE ERRATA",
                                            "GIORNO INIZIALE ERRATO",
                                            "MESE INIZIALE ERRATO",
                                            "DATA INIZIALE ERRATA"};
    // Keeps the index inside the message table; the value 10 that Categorie sets for a while shows
    // no message.
    if (m_erroreCampo < 1 || m_erroreCampo > 6)
        return;
    MsgBox(QString::fromLatin1(messaggi[m_erroreCampo]), vbOKOnly + vbCritical,
           titoloProgramma() + QStringLiteral(" -ERRORE N. ") + QString::number(m_erroreCampo));
    // A wrong date sends the user back to its day.
    if (m_erroreCampo == 3)
        m_erroreCampo = 1;
    else if (m_erroreCampo == 6)
        m_erroreCampo = 4;
}

// ---- Dates and buttons -----------------------------------------------------

void VarIndici::Calendario(int i)
{
    // First box of the date: 1 for the start (i = 0), 4 for the end (i = 1).
    const int primo = 3 * i + 1;
    QDate d = dataDaTesto(testoData(primo));
    if (!d.isValid())
        d = oggi();
    Sessione& s = sessione();
    // The session carries the date both ways: the calendar starts from it and leaves the chosen
    // day in it. A value of 0 or less afterwards leaves the boxes as they were.
    s.gdtData = dayNumber(d);
    s.gfPeriodoCambiato = false;
    m_sospeso = true;
    Datario::mostra(this);
    m_sospeso = false;
    if (s.gdtData <= 0)
        return;
    m_inRiempimento = true;
    scriviData(primo, dateFromDayNumber(s.gdtData));
    // Kept before DataDefault runs, so the test below compares the day picked whatever happens to
    // the session date.
    const double scelto = s.gdtData;
    DataDefault(CampiPeriodo{m_txt[1], m_txt[2], m_txt[3], m_txt[4], m_txt[5], m_txt[6]}, i, 0, kTipoElenco);
    for (int k = 1; k <= 6; ++k)
        m_txt[size_t(k)]->setEnabled(true);
    // The computation is done here, and only if the day or the period changed; this keeps the
    // closing Form_Activate from doing it a second time.
    m_saltaAggiornamento = true;
    m_inRiempimento = false;
    if (scelto != dayNumber(d) || s.gfPeriodoCambiato)
        CalcolaVariazioni();
    Form_Activate();
}

void VarIndici::Categorie()
{
    m_sospeso = true;
    m_saltaAggiornamento = true;
    // Outside the range of field errors, so ErroreVariazione stays silent while the other window
    // is open.
    m_erroreCampo = 10;
    // The hook may not be registered; then the flags are just put back.
    if (menuHooks().apriTipiElenco)
        menuHooks().apriTipiElenco(this, kTipoElenco);
    m_erroreCampo = 0;
    m_sospeso = false;
    Form_Activate();
}

void VarIndici::Prodotti()
{
    m_saltaAggiornamento = false;
    RicercaProdotto(this, QString(), 1, 0);
    // The search does not tell whether product data changed: the list is
    // computed again.
    Form_Activate();
}

void VarIndici::Valute()
{
    m_saltaAggiornamento = true;
    // Opens the exchange rates at the reference day that impostaDate found, not at a date from the
    // boxes.
    GesCambi::apri(this, kCambiDatati, int(statoPrezzi().gdtDataRiferimento), false);
    Form_Activate();
}

void VarIndici::Esporta()
{
    m_sospeso = false;
    m_griglia->hide();
    EsportaDatiCsv(m_griglia, QStringLiteral("VarIndici"));
    m_griglia->show();
}

// ---- Closing and size ------------------------------------------------------

void VarIndici::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    // The code panel is in no layout, so it is moved by hand to the top left of the grid, 20 twips
    // in. A resize can come before both exist, hence the test.
    if (m_pctChkProd && m_griglia)
        m_pctChkProd->move(m_griglia->x() + twipsToPx(20), m_griglia->y());
}

void VarIndici::done(int r)
{
    // Every way of closing ends here, since reject calls done. Nothing is saved unless the table
    // was opened, because carica returns early in that case, before the period and the layout are
    // read.
    if (m_tabellaAperta) {
        ScriviIni(percorsi().gsFileIniServer, QStringLiteral("PARAMETRI"), QStringLiteral("PeriodoVI"),
                  QString::number(sessione().giPeriodo));
        if (m_tabellaAprivo)
            ChiudiTabProdotti();
        // Position and columns are saved before QDialog::done hides the window.
        SalvaFinestra(this);
        SalvaLayoutGriglia(m_griglia, objectName());
    }
    QDialog::done(r);
}

} // namespace vestra
