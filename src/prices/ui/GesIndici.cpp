/*
 * Shows a modal list of products with their index values, which in dated use are those of one day.
 * The constructor builds the controls, then opens the product table if needed and does the first
 * load; if the table cannot be opened, apri gives up before showing anything. A load has two steps
 * in fixed order: CaricaProdotti turns the filter boxes into a FiltroIndici and fills the model
 * with rows, then CaricaIndiciAllaData follows for the day in hand. The reference day lives in
 * statoPrezzi(), outside the window. Whichever way the dialog closes, done() releases the table if
 * this window opened it and stores the variation choice.
 */
#include "prices/ui/GesIndici.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/Globals.h"
#include "core/Impostazioni.h"
#include "core/Percorsi.h"
#include "core/Sessione.h"
#include "core/StatoCore.h"
#include "core/db/Archivi.h"
#include "core/lookups/ErroreDati.h"
#include "core/ui/Geometria.h"
#include "core/ui/MenuHooks.h"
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
#include "prices/RigheOrdine.h"
#include "prices/ui/CellaRifiutata.h"
#include "prices/StatoPrezzi.h"
#include "prices/ui/ModelloIndici.h"
#include "prices/ui/VarIndici.h"

namespace vestra {

namespace {

// Widths in twips of the columns the list does not size from its texts.
constexpr int kLarghezze[ModelloIndici::NumeroColonne] = {0, 0, 560, 1400, 330, 600, 120, 1000, 900, 1400, 1000};
// In twips: at 15 twips a pixel, 6810 is 454 pixels. caricaFinestra lowers it on a screen with
// less height than that.
constexpr int kAltezzaMinima = 6810;

QString titoloProgramma()
{
    return QCoreApplication::applicationName().toUpper();
}

} // namespace

// costruisci must run first, because caricaFinestra writes to the boxes, labels and grid it makes.
// caricaFinestra may return early with m_tabellaAperta false, which leaves a built but unloaded
// window; the caller has to test for that before showing it.
GesIndici::GesIndici(int chiamante, QWidget* parent) : QDialog(parent), m_chiamante(chiamante)
{
    setObjectName(QStringLiteral("GesIndici"));
    escludiTastiFunzione(this);
    costruisci();
    caricaFinestra();
}

GesIndici::~GesIndici()
{
    // Hiding the dialog on its way out moves the focus off a cell still open,
    // and the grid commits it: by then the window is no longer there to take it.
    if (m_modello)
        m_modello->valoreScritto = nullptr;
}

// Blocks until the window is closed. The dialog lives on the stack and takes the opener's
// top-level window as parent, so it is modal over the whole window and not over a single control.
void GesIndici::apri(QWidget* opener, int chiamante)
{
    GesIndici w(chiamante, opener ? opener->window() : nullptr);
    // Without the product master the window has nothing to show.
    if (!w.tabellaAperta())
        return;
    w.exec();
}

int GesIndici::NumeroRighe() const
{
    return m_modello->rowCount();
}

// Gives the width in twips last computed by adattaLarghezze, hidden columns included, and 0 for a
// column number out of range.
int GesIndici::larghezzaColonna(int colonna) const
{
    return colonna >= 0 && colonna < int(m_larghezze.size()) ? m_larghezze[size_t(colonna)] : 0;
}

// ---- Controls --------------------------------------------------------------

void GesIndici::costruisci()
{
    auto* radice = new QGridLayout(this);
    radice->setContentsMargins(6, 6, 6, 6);
    radice->setHorizontalSpacing(8);
    radice->setVerticalSpacing(6);

    // The date in hand.
    m_pctData = new QWidget(this);
    m_pctData->setObjectName(QStringLiteral("pctData"));
    auto* riga = new QHBoxLayout(m_pctData);
    riga->setContentsMargins(0, 0, 0, 0);
    auto* etichetta = new QLabel(QStringLiteral("Indici validi dal"), m_pctData);
    etichetta->setObjectName(QStringLiteral("Label1"));
    riga->addWidget(etichetta);
    for (int i = 0; i < 12; ++i)
        m_txt[size_t(i)] = nullptr;
    // Maximum characters by field number. 1 to 3 are day, month and year of the date in hand, 4 to
    // 6 and 7 to 9 those of the export period, 10 the export product and 11 the quick search.
    // Number 0 has no field and its pointer stays null.
    const int lunghezze[12] = {0, 2, 2, 4, 2, 2, 4, 2, 2, 4, 4, 12};
    // Makes field i and files it in m_txt. It captures by reference, so it may only be called
    // inside this method; the slot it connects holds its own copy of i and outlives it.
    auto nuovoCampo = [&](int i, QWidget* padre) {
        auto* t = new QLineEdit(padre);
        t->setObjectName(QStringLiteral("Txt(%1)").arg(i));
        t->setMaxLength(lunghezze[i]);
        // Two characters of slack plus 12 pixels: a year field of 4 is as wide as six zeros and 12
        // pixels.
        const int caratteri = lunghezze[i] + 2;
        t->setFixedWidth(t->fontMetrics().horizontalAdvance(QLatin1Char('0')) * caratteri + 12);
        t->installEventFilter(this);
        // textEdited comes only from the user's typing. Text set by the program, such as the date
        // scriviData puts in the fields, does not reach campoCambiato.
        connect(t, &QLineEdit::textEdited, this, [this, i] { campoCambiato(i); });
        m_txt[size_t(i)] = t;
        return t;
    };
    for (int i = 1; i <= 3; ++i)
        riga->addWidget(nuovoCampo(i, m_pctData));
    // Two pairs of arrows: pair 0 moves by one day, pair 1 to the nearest date that has values.
    // The index goes to frecciaIndietro and frecciaAvanti, which tell the pairs apart by it.
    for (int i = 0; i < 2; ++i) {
        auto* pannello = new QWidget(m_pctData);
        pannello->setObjectName(QStringLiteral("pctUpDw(%1)").arg(i));
        auto* r = new QHBoxLayout(pannello);
        r->setContentsMargins(0, 0, 0, 0);
        r->setSpacing(1);
        auto* giu = new QToolButton(pannello);
        giu->setObjectName(QStringLiteral("imgDown(%1)").arg(i));
        giu->setArrowType(Qt::LeftArrow);
        giu->setToolTip(i == 0 ? QStringLiteral("Giorno precedente") : QStringLiteral("Data precedente con indici"));
        // Without this a click would pull the focus out of the date field being typed and set off
        // its focus-out handling before the arrow acts.
        giu->setFocusPolicy(Qt::NoFocus);
        auto* su = new QToolButton(pannello);
        su->setObjectName(QStringLiteral("imgUp(%1)").arg(i));
        su->setArrowType(Qt::RightArrow);
        su->setToolTip(i == 0 ? QStringLiteral("Giorno successivo") : QStringLiteral("Data successiva con indici"));
        su->setFocusPolicy(Qt::NoFocus);
        // Both pairs would otherwise show the same arrow heads, so the second one shows text
        // instead.
        if (i == 1) {
            giu->setText(QStringLiteral("<<"));
            su->setText(QStringLiteral(">>"));
            giu->setToolButtonStyle(Qt::ToolButtonTextOnly);
            su->setToolButtonStyle(Qt::ToolButtonTextOnly);
        }
        r->addWidget(giu);
        r->addWidget(su);
        connect(giu, &QToolButton::clicked, this, [this, i] { frecciaIndietro(i); });
        connect(su, &QToolButton::clicked, this, [this, i] { frecciaAvanti(i); });
        m_imgDown[size_t(i)] = giu;
        m_imgUp[size_t(i)] = su;
        riga->addWidget(pannello);
    }
    m_labData = new QLabel(m_pctData);
    m_labData->setObjectName(QStringLiteral("LabData"));
    riga->addWidget(m_labData);
    riga->addStretch(1);
    radice->addWidget(m_pctData, 0, 0);

    m_cmdc[0] = new QPushButton(QStringLiteral("&USCITA"), this);
    m_cmdc[0]->setObjectName(QStringLiteral("Cmdc(0)"));
    // Push buttons in a QDialog are auto-default, and Enter in a field would press one of them.
    // The other push buttons of this window have it off for the same reason.
    m_cmdc[0]->setAutoDefault(false);
    // Leaving a field by the exit button checks nothing: the button takes
    // no focus from it.
    m_cmdc[0]->setFocusPolicy(Qt::TabFocus);
    m_cmdc[0]->installEventFilter(this);
    radice->addWidget(m_cmdc[0], 0, 1, Qt::AlignRight | Qt::AlignTop);

    // The filters.
    m_pctExtra = new QWidget(this);
    m_pctExtra->setObjectName(QStringLiteral("pctExtra"));
    auto* filtri = new QHBoxLayout(m_pctExtra);
    filtri->setContentsMargins(0, 0, 0, 0);
    auto* gruppoStato = new QGroupBox(QStringLiteral("Prodotti"), m_pctExtra);
    auto* vs = new QVBoxLayout(gruppoStato);
    m_optAttivi = new QRadioButton(QStringLiteral("Attivi"), gruppoStato);
    m_optAttivi->setObjectName(QStringLiteral("optAttivi"));
    m_optClose = new QRadioButton(QStringLiteral("Chiusi"), gruppoStato);
    m_optClose->setObjectName(QStringLiteral("optClose"));
    m_optSvinc = new QRadioButton(QStringLiteral("Svincolati "), gruppoStato);
    m_optSvinc->setObjectName(QStringLiteral("optSvinc"));
    m_optAttivi->setChecked(true);
    // clicked also comes when the button already chosen is pressed again, so that press reloads
    // the list too. The setChecked above raises no clicked and loads nothing.
    for (QRadioButton* o : {m_optAttivi, m_optClose, m_optSvinc}) {
        vs->addWidget(o);
        connect(o, &QRadioButton::clicked, this, [this] { ricarica(); });
    }
    filtri->addWidget(gruppoStato);

    auto* gruppoValuta = new QGroupBox(QStringLiteral("Moneta"), m_pctExtra);
    auto* vv = new QVBoxLayout(gruppoValuta);
    const char* valute[2] = {"Euro", "Valuta"};
    for (int i = 0; i < 2; ++i) {
        m_chkValuta[size_t(i)] = new QCheckBox(QString::fromLatin1(valute[i]), gruppoValuta);
        m_chkValuta[size_t(i)]->setObjectName(QStringLiteral("chkValuta(%1)").arg(i));
        vv->addWidget(m_chkValuta[size_t(i)]);
        // It has to be clicked and not toggled: cliccatoValuta and cambiaValuta call setChecked on
        // these boxes, and toggled would call the handler again from inside itself. The company
        // boxes below follow the same rule.
        connect(m_chkValuta[size_t(i)], &QCheckBox::clicked, this, [this, i] { cliccatoValuta(i); });
    }
    m_cmdValuta = new QPushButton(QStringLiteral("&Cambia"), gruppoValuta);
    m_cmdValuta->setObjectName(QStringLiteral("cmdValuta"));
    m_cmdValuta->setAutoDefault(false);
    vv->addWidget(m_cmdValuta);
    connect(m_cmdValuta, &QPushButton::clicked, this, [this] { cambiaValuta(); });
    filtri->addWidget(gruppoValuta);

    m_frmDitta = new QGroupBox(QStringLiteral("Società"), m_pctExtra);
    m_frmDitta->setObjectName(QStringLiteral("frmDitta"));
    auto* vd = new QVBoxLayout(m_frmDitta);
    const char* ditte[2] = {"Orbelix", "Corvel"};
    for (int i = 0; i < 2; ++i) {
        m_chkDitta[size_t(i)] = new QCheckBox(QString::fromLatin1(ditte[i]), m_frmDitta);
        m_chkDitta[size_t(i)]->setObjectName(QStringLiteral("chkDitta(%1)").arg(i));
        vd->addWidget(m_chkDitta[size_t(i)]);
        connect(m_chkDitta[size_t(i)], &QCheckBox::clicked, this, [this, i] { cliccatoDitta(i); });
    }
    m_cmdDitta = new QPushButton(QStringLiteral("&Cambia"), m_frmDitta);
    m_cmdDitta->setObjectName(QStringLiteral("cmdDitta"));
    m_cmdDitta->setAutoDefault(false);
    vd->addWidget(m_cmdDitta);
    connect(m_cmdDitta, &QPushButton::clicked, this, [this] { cambiaDitta(); });
    filtri->addWidget(m_frmDitta);

    auto* altre = new QVBoxLayout();
    m_check2 = new QCheckBox(QStringLiteral("Variazione %"), m_pctExtra);
    m_check2->setObjectName(QStringLiteral("Check2"));
    connect(m_check2, &QCheckBox::clicked, this, [this] { cliccatoVariazione(); });
    altre->addWidget(m_check2);
    m_cmdExp = new QPushButton(QStringLiteral("&ESPORTA"), m_pctExtra);
    m_cmdExp->setObjectName(QStringLiteral("CmdExp"));
    m_cmdExp->setAutoDefault(false);
    m_cmdExp->setFocusPolicy(Qt::TabFocus);
    m_cmdExp->installEventFilter(this);
    connect(m_cmdExp, &QPushButton::clicked, this, [this] { ApriEsportazione(); });
    altre->addWidget(m_cmdExp);
    altre->addStretch(1);
    filtri->addLayout(altre);
    filtri->addStretch(1);
    radice->addWidget(m_pctExtra, 1, 0, 1, 2);

    // The console.
    m_pctConsole = new QWidget(this);
    m_pctConsole->setObjectName(QStringLiteral("pctConsole"));
    auto* console = new QHBoxLayout(m_pctConsole);
    console->setContentsMargins(0, 0, 0, 0);
    // Entry 0 is a filler: the exit button, Cmdc(0), is made above in another row, so the loop
    // starts at 1 to keep text and button numbers equal.
    const char* comandi[5] = {"", "&CONFERMA", "&RIPRISTINA", "&ORDINA", "&MODIFICA TUTTI"};
    for (int i = 1; i <= 4; ++i) {
        m_cmdc[size_t(i)] = new QPushButton(QString::fromLatin1(comandi[i]), m_pctConsole);
        m_cmdc[size_t(i)]->setObjectName(QStringLiteral("Cmdc(%1)").arg(i));
        m_cmdc[size_t(i)]->setAutoDefault(false);
        m_cmdc[size_t(i)]->installEventFilter(this);
        console->addWidget(m_cmdc[size_t(i)]);
    }
    m_lbOrdina = new QLabel(QStringLiteral("ORDINAMENTO"), m_pctConsole);
    m_lbOrdina->setObjectName(QStringLiteral("LbOrdina"));
    m_lbOrdina->setStyleSheet(QStringLiteral("color: #C00000; font-weight: bold;"));
    console->addWidget(m_lbOrdina);
    console->addStretch(1);
    radice->addWidget(m_pctConsole, 2, 0, 1, 2);

    // The grid.
    m_griglia = new Griglia(this);
    m_griglia->setObjectName(QStringLiteral("tdbgCambi"));
    m_griglia->setTipo(Griglia::Tipo::Dati);
    // The order of the rows comes from the load, through campoOrdine and ascendente in filtro(),
    // so the grid must not sort them itself.
    m_griglia->setOrdinamentoAutomatico(false);
    m_griglia->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_griglia->setSelectionMode(QAbstractItemView::SingleSelection);
    // Qt opens no editor on a click or a key by itself; a cell is edited only when the code asks
    // for it.
    m_griglia->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_griglia->verticalHeader()->hide();
    m_griglia->verticalHeader()->setDefaultSectionSize(m_griglia->fontMetrics().height() + 8);
    m_griglia->setWordWrap(false);
    m_modello = new ModelloIndici(this);
    m_griglia->setModel(m_modello);
    // Hiding works only after setModel, since before that the header has no sections to hide.
    m_griglia->setColumnHidden(ModelloIndici::ColNonAllaData, true);
    m_griglia->setColumnHidden(ModelloIndici::ColTipo, true);
    m_griglia->installEventFilter(this);
    // Mouse events of an item view go to its viewport and keys to the view itself, so the filter
    // is needed on both.
    m_griglia->viewport()->installEventFilter(this);
    radice->addWidget(m_griglia, 3, 0, 1, 2);
    radice->setRowStretch(3, 1);

    // The quick product search, over the description column.
    m_pctChkProd = new QFrame(this);
    m_pctChkProd->setObjectName(QStringLiteral("pctChkProd"));
    static_cast<QFrame*>(m_pctChkProd)->setFrameShape(QFrame::Panel);
    m_pctChkProd->setAutoFillBackground(true);
    auto* ricerca = new QHBoxLayout(m_pctChkProd);
    ricerca->setContentsMargins(4, 2, 4, 2);
    ricerca->addWidget(new QLabel(QStringLiteral("Prodotto "), m_pctChkProd));
    ricerca->addWidget(nuovoCampo(11, m_pctChkProd));
    // The panel is in no layout and floats over the grid. It must therefore size itself here, and
    // Form_Activate and resizeEvent place it. The export panel below floats in the same way.
    m_pctChkProd->adjustSize();
    m_pctChkProd->hide();

    // The export panel: its period and product.
    m_pctExport = new QFrame(this);
    m_pctExport->setObjectName(QStringLiteral("pctExport"));
    static_cast<QFrame*>(m_pctExport)->setFrameShape(QFrame::Panel);
    m_pctExport->setAutoFillBackground(true);
    auto* esp = new QGridLayout(m_pctExport);
    auto* titoloEsp = new QLabel(QStringLiteral("ESPORTAZIONE INDICI"), m_pctExport);
    titoloEsp->setObjectName(QStringLiteral("lbStampe"));
    esp->addWidget(titoloEsp, 0, 0, 1, 6);
    const char* righeEsp[2] = {"Dal", "Al"};
    // Field numbers follow from 4 + 3 * r + k: the "Dal" row gets 4, 5, 6 and the "Al" row 7, 8,
    // 9. The same r is passed to Calendario.
    for (int r = 0; r < 2; ++r) {
        esp->addWidget(new QLabel(QString::fromLatin1(righeEsp[r]), m_pctExport), r + 1, 0);
        for (int k = 0; k < 3; ++k)
            esp->addWidget(nuovoCampo(4 + 3 * r + k, m_pctExport), r + 1, 1 + k);
        m_cmdData[size_t(r)] = new QPushButton(QStringLiteral("..."), m_pctExport);
        m_cmdData[size_t(r)]->setObjectName(QStringLiteral("cmdData(%1)").arg(r));
        m_cmdData[size_t(r)]->setFocusPolicy(Qt::NoFocus);
        m_cmdData[size_t(r)]->setAutoDefault(false);
        connect(m_cmdData[size_t(r)], &QPushButton::clicked, this, [this, r] { Calendario(r); });
        esp->addWidget(m_cmdData[size_t(r)], r + 1, 4);
    }
    esp->addWidget(new QLabel(QStringLiteral("Prodotto"), m_pctExport), 3, 0);
    esp->addWidget(nuovoCampo(10, m_pctExport), 3, 1, 1, 2);
    m_merDes = new QLabel(m_pctExport);
    m_merDes->setObjectName(QStringLiteral("MerDes"));
    m_merDes->setFrameShape(QFrame::StyledPanel);
    m_merDes->setMinimumWidth(m_merDes->fontMetrics().horizontalAdvance(QLatin1Char('W')) * 20);
    esp->addWidget(m_merDes, 3, 3, 1, 3);
    m_pctExport->adjustSize();
    m_pctExport->hide();

    m_lbDrag = new QLabel(this);
    m_lbDrag->setObjectName(QStringLiteral("lbDrag"));
    m_lbDrag->hide();

    // Chains 1-2-3 and 4-5-6-7-8-9, and the line after the loop adds 9-10. The break after 3 keeps
    // the date in hand apart from the export panel. The last i to pass the test is 8, so i + 1
    // stays inside the array.
    for (int i = 1; i <= 11; ++i)
        if (i != 3 && i != 9 && i != 10 && i != 11)
            setTabOrder(m_txt[size_t(i)], m_txt[size_t(i + 1)]);
    setTabOrder(m_txt[9], m_txt[10]);

    connect(m_cmdc[0], &QPushButton::clicked, this, [this] {
        primaDiComando();
        reject();
    });
    // These two come last, when all the controls made above exist.
    impostaModifica();
    costruisciEsportazione();
}

// ---- Load ------------------------------------------------------------------

void GesIndici::caricaFinestra()
{
    Sessione& s = sessione();
    StatoPrezzi& p = statoPrezzi();
    // The product master: the window closes at once without it.
    if (statoCore().gfTabProdottiAperto) {
        m_tabellaAperta = true;
    } else {
        const Esito e = ApriTabProdotti();
        m_tabellaAperta = e.ok && statoCore().gfTabProdottiAperto;
        // m_tabellaAprivo records that this window opened the table, and done() closes it only
        // then. A table found open belongs to someone else and stays open.
        m_tabellaAprivo = m_tabellaAperta;
        if (!e.ok && !e.messaggio.isEmpty())
            MsgBox(e.testo(), vbOKOnly + vbCritical, QStringLiteral("ERRORE APERTURA TABELLA"));
        if (!m_tabellaAperta)
            return;
    }

    m_bloccaEventi = true;
    const QDate oggiData = oggi();
    if (datato()) {
        // Only a stored 1 turns the variation columns on; any other value counts as 0. done()
        // writes the setting back on closing.
        m_vediVariazione =
            ValoreMemorizzato(LeggiIni(percorsi().gsFileIniServer, QStringLiteral("PARAMETRI"), QStringLiteral("GESINDICIF5")))
                    == 1
                ? 1
                : 0;
        scriviData(1, oggiData);
        m_check2->show();
        m_check2->setChecked(m_vediVariazione == 1);
        p.gdtDataRiferimento = dayNumber(oggiData);
        m_versoRicerca = 2;
    } else {
        m_vediVariazione = 0;
        m_check2->hide();
        // Undated use has no day to choose: everything is read at this one fixed day number, and
        // the date panel and variation box are hidden.
        p.gdtDataRiferimento = kGiornoValoreFisso;
    }
    m_dataCorrente = int(p.gdtDataRiferimento);
    m_pctData->setVisible(datato());

    // An empty field makes CaricaProdotti fall back to IndValore. A direction of 1 means
    // ascending, as filtro() reads it.
    m_campoOrdine.clear();
    m_versoOrdine = 1;
    CampoOrdineApplicato.clear();
    VersoOrdineApplicato = 2;

    // The start is both companies and euro only. The company "&Cambia" is hidden because it has a
    // use only when exactly one box is ticked; the currency one stays in view since that is
    // already so.
    m_chkDitta[0]->setChecked(true);
    m_chkDitta[1]->setChecked(true);
    m_chkValuta[0]->setChecked(true);
    m_chkValuta[1]->setChecked(false);
    m_cmdDitta->hide();

    AreaTaskbar();
    // Runs before the products are read. A failure is reported but the load goes on, and its count
    // of removed values decides gyRicalcola further down.
    const EsitoRigheOrdine righeOrdine = PreparaRigheOrdine(m_chiamante, impostazioni().gsCodEuro);
    if (!righeOrdine.esito.ok)
        MsgBox(QStringLiteral("ERRORE IN PREPARAZIONE DEGLI INDICI:\n") + righeOrdine.esito.testo(),
               vbOKOnly + vbCritical, titoloProgramma());
    CaricaProdotti();
    ImpostaFinestra();

    // Width from the columns (at least what the panels need), height the
    // work area's; then the stored size and place.
    const QRect area = screen() ? screen()->availableGeometry() : QRect(0, 0, 1024, 768);
    // Takes the larger of the minimum and the work area less 60 twips. At 15 twips a pixel, an
    // area 1040 high gives max(454, 1036) = 1036, and one 400 high gives max(400, 396) = 400.
    const int altezza = std::max(twipsToPx(std::min(kAltezzaMinima, pxToTwips(area.height()))),
                                 area.height() - twipsToPx(60));
    setMinimumHeight(twipsToPx(std::min(kAltezzaMinima, pxToTwips(area.height()))));
    resize(std::max(twipsToPx(m_larghezzaFinestra), minimumSizeHint().width()), altezza);
    // Must follow the resize above, or the computed size would overwrite the stored one.
    RipristinaFinestra(this, true);

    m_saltaControllo = false;
    s.gyRicalcola = 0;
    // Hand-typed values removed: what the opener shows may change.
    if (righeOrdine.esito.ok && righeOrdine.cancellati > 0)
        s.gyRicalcola = 1;
    m_lbDrag->hide();
    // The list is loaded right here, so the first Form_Activate must not load it a second time; it
    // clears this flag and returns.
    m_saltaAttivazione = true;
    CaricaIndiciAllaData();
    m_bloccaEventi = false;
    // The window is not shown yet while the constructor runs. The zero timer fires once exec() has
    // the event loop running, and having this as its context it is dropped if the window is
    // destroyed first.
    QTimer::singleShot(0, this, [this] { Form_Activate(); });
}

FiltroIndici GesIndici::filtro() const
{
    // Reads the state of the boxes at the moment of the call, so each load sees the current choice
    // and nothing has to be kept in step with the controls.
    FiltroIndici f;
    f.chiamante = m_chiamante;
    f.stato = m_optSvinc->isChecked()  ? StatoProdotti::Svincolati
              : m_optClose->isChecked() ? StatoProdotti::Chiusi
                                        : StatoProdotti::Attivi;
    f.euro = m_chkValuta[0]->isChecked();
    f.valuta = m_chkValuta[1]->isChecked();
    f.reteCrv = impostazioni().gsCodiceRete == QLatin1String("CRV");
    f.orbelix = m_chkDitta[0]->isChecked();
    f.corvel = m_chkDitta[1]->isChecked();
    f.campoOrdine = m_campoOrdine;
    f.ascendente = m_versoOrdine == 1;
    f.codEuro = impostazioni().gsCodEuro;
    return f;
}

RichiestaValori GesIndici::richiesta() const
{
    // Collects what a value load needs: the day in m_dataCorrente, whether the variation is
    // wanted, and the number of decimals taken from the amount format. esatta is set for one
    // opener only, kIndiciDaSituazione.
    RichiestaValori r;
    r.giorno = m_dataCorrente;
    r.esatta = m_chiamante == kIndiciDaSituazione;
    r.variazione = m_vediVariazione != 0;
    r.decimali = decimalsOfPattern(impostazioni().gsFormatoImporti);
    return r;
}

void GesIndici::mostraErroreDati(const QString& testo)
{
    MsgBox(QStringLiteral("ERRORE IN LETTURA DEGLI INDICI:\n") + testo, vbOKOnly + vbCritical, titoloProgramma());
}

void GesIndici::CaricaProdotti()
{
    // The grid is hidden here and not shown again by this method. caricaFinestra and ricarica go
    // on to CaricaIndiciAllaData straight after.
    m_griglia->hide();
    if (m_campoOrdine.trimmed().isEmpty())
        m_campoOrdine = QStringLiteral("IndValore");
    QVector<RigaIndice> righe;
    try {
        // The vestra:: is needed, as the plain name would find this very method. On an error the
        // message is shown and the load goes on with no rows, which leaves an empty list and not
        // the old one.
        righe = vestra::CaricaProdotti(filtro());
    } catch (const ErroreDati& e) {
        mostraErroreDati(e.testo());
    }
    // Floors for the two columns sized from their texts: with a longest code of 8 characters the
    // result is 8, while an empty list still gives 2 and 20.
    m_lunghezzaCodice = 2;
    m_lunghezzaDescrizione = 20;
    for (const RigaIndice& r : std::as_const(righe)) {
        m_lunghezzaCodice = std::max(m_lunghezzaCodice, int(r.codice.size()));
        m_lunghezzaDescrizione = std::max(m_lunghezzaDescrizione, int(r.descrizione.size()));
    }

    StatoPrezzi& p = statoPrezzi();
    int giorno = kGiornoValoreFisso;
    if (datato()) {
        try {
            // The day shown may differ from the one asked for: the search takes the reference day
            // and m_versoRicerca and returns the day to use. If it fails, the day asked for is
            // kept.
            giorno = vestra::CercaDataIndici(int(std::lround(p.gdtDataRiferimento)), m_versoRicerca);
        } catch (const ErroreDati& e) {
            mostraErroreDati(e.testo());
            giorno = int(std::lround(p.gdtDataRiferimento));
        }
        m_bloccaEventi = true;
        scriviData(1, dateFromDayNumber(giorno));
        m_bloccaEventi = false;
    }
    p.gdtDataRiferimento = giorno;

    m_modello->setFormatoImporti(impostazioni().gsFormatoImporti);
    // The rows are moved into the model and righe is spent after this line, which is why the text
    // lengths were measured above.
    m_modello->imposta(std::move(righe));
    mostraColonneVariazione();
    adattaLarghezze();
}

void GesIndici::adattaLarghezze()
{
    // Column widths are kept in twips, while font measures are in pixels and converted below. The
    // second half derives the two window widths, without and with the variation columns.
    for (int c = 0; c < ModelloIndici::NumeroColonne; ++c) {
        int w = kLarghezze[c];
        // The longest code and description, and at least what their
        // texts and the headings take in the program's font.
        const int carattere = m_griglia->fontMetrics().horizontalAdvance(QLatin1Char('W'));
        int testo = 0;
        if (c == ModelloIndici::ColCodice) {
            // Twips: a code of 8 characters gives 8 * 110 + 70 = 950. If W is 11 pixels wide the
            // text needs 88 + 16 = 104 pixels, or 1560 twips at 15 a pixel, and the larger figure
            // wins.
            w = m_lunghezzaCodice * 110 + 70;
            testo = m_lunghezzaCodice * carattere;
        } else if (c == ModelloIndici::ColDescrizione) {
            w = m_lunghezzaDescrizione * 110 + 70;
            // Descriptions are mixed text, so the average character width plus a fifth is used,
            // not the width of W: 20 characters at 6 pixels give 144.
            testo = m_lunghezzaDescrizione * m_griglia->fontMetrics().averageCharWidth() * 6 / 5;
        }
        const QString intestazione = m_modello->headerData(c, Qt::Horizontal).toString();
        const int minimo = pxToTwips(std::max(m_griglia->fontMetrics().horizontalAdvance(intestazione), testo) + 16);
        m_larghezze[size_t(c)] = std::max(w, minimo);
        m_griglia->setLarghezzaTwips(c, m_larghezze[size_t(c)]);
    }
    const QRect area = screen() ? screen()->availableGeometry() : QRect(0, 0, 1024, 768);
    int estesa = pxToTwips(m_griglia->x()) + 460;
    int variazione = 20;
    for (int c = 0; c < ModelloIndici::NumeroColonne; ++c) {
        const int w = m_larghezze[size_t(c)];
        // Columns after ColData count even while hidden, so the extended width comes out the same
        // whether or not the variation is on show.
        if (!m_griglia->isColumnHidden(c) || c > ModelloIndici::ColData)
            estesa += w;
        if (c > ModelloIndici::ColData)
            variazione += w;
    }
    // With estesa at 9000 and 3000 of it in the columns after ColData, variazione is 3020 and the
    // base width 5980. This is worked out before the extended width is cut to the screen.
    m_larghezzaBase = estesa - variazione;
    m_larghezzaEstesa = std::min(estesa, pxToTwips(area.width()));
    m_larghezzaFinestra = m_vediVariazione == 0 ? m_larghezzaBase : m_larghezzaEstesa;
}

void GesIndici::mostraColonneVariazione()
{
    // Relies on the variation columns being consecutive in the enum, from ColVariazione to
    // ColDataOrig.
    for (int c = ModelloIndici::ColVariazione; c <= ModelloIndici::ColDataOrig; ++c)
        m_griglia->setColumnHidden(c, m_vediVariazione == 0);
}

void GesIndici::ImpostaFinestra()
{
    // Puts the window in its resting state: no timer running, no drag or ordering under way,
    // confirm and restore disabled, and the third button reading "&ORDINA".
    m_timer->stop();
    m_trascina = false;
    m_lbOrdina->hide();
    m_cmdc[1]->show();
    m_cmdc[1]->setEnabled(false);
    m_cmdc[2]->setEnabled(false);
    m_cmdc[3]->setEnabled(true);
    m_cmdc[3]->setText(QStringLiteral("&ORDINA"));
    m_cmdc[4]->show();
    m_cmdExp->show();
    m_pctExtra->show();
    m_pctConsole->show();
    m_pctConsole->setEnabled(true);
    m_pctData->setVisible(datato());
    m_pctData->setEnabled(datato());
    m_frmDitta->setVisible(impostazioni().gsCodiceRete == QLatin1String("CRV"));
    const QString operatore = percorsi().gsOperatore;
    if (m_chiamante == kIndiciDaSituazione) {
        // Seen from this opener the values are not tied to a day, so the shared reference day is
        // set back to the fixed one.
        statoPrezzi().gdtDataRiferimento = kGiornoValoreFisso;
        setWindowTitle(QStringLiteral("(") + operatore + QStringLiteral(") GESTIONE INDICI DEI TITOLI"));
    } else {
        setWindowTitle(QStringLiteral("(") + operatore + QStringLiteral(") GESTIONE INDICI"));
    }
}

void GesIndici::ricarica()
{
    // The order matters: CaricaProdotti replaces all the rows in the model, so values loaded
    // before it would be lost.
    CaricaProdotti();
    CaricaIndiciAllaData();
}

void GesIndici::Form_Activate()
{
    // The call comes from a queued timer, so the window may have been hidden or closed in the
    // meantime.
    if (!isVisible())
        return;
    // The table is shared and can have been closed by others since the load; without it the window
    // closes itself.
    if (!statoCore().gfTabProdottiAperto) {
        reject();
        return;
    }
    m_saltoData = 0;
    m_versoRicerca = 2;
    m_pctChkProd->move(m_griglia->x() + m_griglia->columnWidth(0), m_griglia->y());
    if (m_saltaAttivazione) {
        m_saltaAttivazione = false;
        return;
    }
    m_bloccaEventi = true;
    ricarica();
    m_bloccaEventi = false;
}

// ---- Filters ---------------------------------------------------------------

// A click that leaves both boxes of a pair unticked ticks the clicked one
// again; otherwise "&Cambia" shows when exactly one is ticked and the list
// is rebuilt.
void GesIndici::cliccatoValuta(int i)
{
    if (!m_chkValuta[0]->isChecked() && !m_chkValuta[1]->isChecked()) {
        m_chkValuta[size_t(i)]->setChecked(true);
        return;
    }
    m_cmdValuta->setVisible(m_chkValuta[0]->isChecked() != m_chkValuta[1]->isChecked());
    ricarica();
}

void GesIndici::cliccatoDitta(int i)
{
    if (!m_chkDitta[0]->isChecked() && !m_chkDitta[1]->isChecked()) {
        m_chkDitta[size_t(i)]->setChecked(true);
        return;
    }
    m_cmdDitta->setVisible(m_chkDitta[0]->isChecked() != m_chkDitta[1]->isChecked());
    ricarica();
}

void GesIndici::cambiaValuta()
{
    // The rows change: no edit to restore any more.
    m_rigaModifica = -1;
    ColonnaModifica = 0;
    // Inverts both boxes. The button shows only when exactly one is ticked, so exactly one stays
    // ticked: euro alone becomes foreign currency alone. The reload is called by hand because
    // setChecked raises no clicked.
    const bool euro = m_chkValuta[0]->isChecked();
    m_chkValuta[0]->setChecked(!euro);
    m_chkValuta[1]->setChecked(euro);
    m_cmdValuta->setVisible(true);
    ricarica();
}

void GesIndici::cambiaDitta()
{
    const bool orbelix = m_chkDitta[0]->isChecked();
    m_chkDitta[0]->setChecked(!orbelix);
    m_chkDitta[1]->setChecked(orbelix);
    m_cmdDitta->setVisible(true);
    ricarica();
}

void GesIndici::cliccatoVariazione()
{
    if (m_bloccaEventi || !datato())
        return;
    m_vediVariazione = m_check2->isChecked() ? 1 : 0;
    m_larghezzaFinestra = m_vediVariazione ? m_larghezzaEstesa : m_larghezzaBase;
    mostraColonneVariazione();
    if (!m_vediVariazione)
        return;
    // The columns come into view filled: the previous values of the rows
    // shown, leaving every other cell (and any typed value) as it is.
    QVector<RigaIndice> fresche = m_modello->righe();
    // The values are read into a copy, so an error halfway leaves the rows of the model as they
    // were.
    try {
        vestra::CaricaIndiciAllaData(fresche, richiesta());
    } catch (const ErroreDati& e) {
        mostraErroreDati(e.testo());
        return;
    }
    QVector<RigaIndice>& righe = m_modello->righe();
    for (int i = 0; i < righe.size() && i < fresche.size(); ++i) {
        // Marked rows keep all their cells. The code is compared as well, so that values go to a
        // row only if both lists hold the same product at that place.
        if (righe[i].marcata() || righe[i].codice != fresche[i].codice)
            continue;
        righe[i].variazione = fresche[i].variazione;
        righe[i].valoreOrig = fresche[i].valoreOrig;
        righe[i].dataOrig = fresche[i].dataOrig;
    }
    // The cells were changed through the reference righe() hands out, which the views cannot
    // notice by themselves.
    m_modello->aggiorna();
}

// ---- Keys and sizing -------------------------------------------------------

bool GesIndici::tastoFinestra(QKeyEvent* k)
{
    // Returns true when the key is used up. F2 closes one floating panel at a time, the search
    // before the export, and only with neither open does it reach the general function keys.
    const int tasto = k->key();
    if (tasto == Qt::Key_F2 && m_pctChkProd->isVisible()) {
        m_pctChkProd->hide();
        return true;
    }
    if (tasto == Qt::Key_F2 && m_pctExport->isVisible()) {
        ChiudiEsportazione(false);
        return true;
    }
    // Raised while the general function keys are handled. Both ways out below must lower it again,
    // the early return of the copy included.
    m_saltaControllo = true;
    const bool fatto = GestioneTastiFunzione(k, this);
    const bool ctrl = k->modifiers() & Qt::ControlModifier;
    // Ctrl+C copies the code of the current row and Ctrl+D its description. With the focus in a
    // text field the keys are left to that field, so its own copy keeps working.
    if (ctrl && (tasto == Qt::Key_C || tasto == Qt::Key_D) && !qobject_cast<QLineEdit*>(focusWidget())) {
        const int r = m_griglia->currentIndex().row();
        // The row is -1 when the grid has no current cell, as with an empty list.
        if (r >= 0 && r < NumeroRighe()) {
            QClipboard* c = QApplication::clipboard();
            c->clear();
            c->setText(tasto == Qt::Key_C ? m_modello->righe()[r].codice : m_modello->righe()[r].descrizione);
            m_saltaControllo = false;
            return true;
        }
    }
    m_saltaControllo = false;
    if (fatto)
        return true;
    if (tasto == Qt::Key_F4) {
        // F4 has two stages: the first press opens the search panel, and with a panel already open
        // it starts the search from the field.
        if (m_pctChkProd->isVisible() || m_pctExport->isVisible()) {
            RicercaDaCampo();
        } else {
            m_pctChkProd->show();
            m_pctChkProd->raise();
            // Field 11 sits inside the panel, so the panel has to be visible before the field is
            // given the focus.
            vaiCampo(11);
        }
        return true;
    }
    return false;
}

void GesIndici::keyPressEvent(QKeyEvent* e)
{
    if (tastoFinestra(e))
        return;
    // Keys not used above keep their QDialog meaning; Escape, for one, rejects the dialog and so
    // passes through done().
    QDialog::keyPressEvent(e);
}

void GesIndici::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    if (isMinimized())
        return;
    // A resize can come before the panels exist, hence the null tests. The grid is made before
    // them in costruisci, so testing the panel covers the grid as well.
    if (m_pctChkProd)
        m_pctChkProd->move(m_griglia->x() + m_griglia->columnWidth(0), m_griglia->y());
    // Keeps the panel 12 pixels from the right edge: 900 wide with a panel of 400 gives x = 488.
    // In a window narrower than the panel, x stops at 0 so the left side stays reachable.
    if (m_pctExport && m_pctExport->isVisible())
        m_pctExport->move(std::max(0, width() - m_pctExport->width() - 12), m_griglia->y());
}

void GesIndici::done(int r)
{
    // accept, reject, Escape and the title-bar close all arrive here. The open cell is dealt with
    // first, while the product table is still open.
    ChiudiCellaSenzaScrivere(m_griglia);
    if (m_tabellaAprivo)
        ChiudiTabProdotti();
    // Cleared so that a second call cannot close a table this window no longer holds.
    m_tabellaAprivo = false;
    if (datato())
        ScriviIni(percorsi().gsFileIniServer, QStringLiteral("PARAMETRI"), QStringLiteral("GESINDICIF5"),
                  m_vediVariazione == 1 ? QStringLiteral("1") : QStringLiteral("0"));
    QDialog::done(r);
}

// ---- Openers ---------------------------------------------------------------

void registraGesIndici()
{
    // gyChiamante is read each time the menu entry is used, not when the hook is registered, so
    // the window opens for whoever is calling at that moment.
    menuHooks().apriGesIndici = [](QWidget* opener) { GesIndici::apri(opener, sessione().gyChiamante); };
    // The variation list of the same menu.
    registraVarIndici();
}

} // namespace vestra
