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

namespace vestra {

namespace {

// The default end of the check's period; today when the unit values cannot
// be read (the failure is the situation's to tell).
int giornoValutazione()
{
    try {
        return GiornoValutazione(oggiGiorno());
    } catch (const ErroreDati&) {
        return oggiGiorno();
    }
}

const QString kParametri = QStringLiteral("PARAMETRI");
const QString kUscita = QStringLiteral("&USCITA");
constexpr int kColonneCheck = ModelloRigheControllo::NumeroColonne;

// The messages of the entry strip, by the index of the box in error.
const char* const kMessaggiCampo[] = {
    "",
    "CODICE CLIENTE INESISTENTE",
    "CLIENTE NON CODIFICATO",
    "GIORNO INIZIALE ERRATO",
    "MESE INIZIALE ERRATO",
    "DATA INIZIALE ERRATA",
    "GIORNO FINALE ERRATO",
    "MESE FINALE ERRATO",
    "DATA FINALE ERRATA",
};

// The boxes of the strip as designed: left, top, width, maximum length.
struct PosizioneCampo {
    int left, top, width, lunghezza;
};
const PosizioneCampo kCampi[9] = {
    {0, 0, 0, 0},
    {585, 0, 1050, 9},
    {1620, 0, 8430, 35},
    {585, 360, 350, 2},
    {900, 360, 350, 2},
    {1215, 360, 600, 4},
    {2430, 360, 350, 2},
    {2745, 360, 350, 2},
    {3060, 360, 600, 4},
};

// Column widths of the check grids as designed (twips); column 2 takes the
// stored width, 15-17 carry data for the styles only.
const int kLarghezzeCheck[kColonneCheck] = {1500, 600, 2600, 1300, 1300, 1250, 800, 750,
                                            750,  750, 750,  800,  800,  700,  700,  0, 0, 0};

QString nomeIndice(const char* base, int i)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(base)).arg(i);
}

bool dataValida(const QString& testo)
{
    const QStringList p = testo.split(QLatin1Char('/'));
    if (p.size() != 3)
        return false;
    bool okG = false, okM = false, okA = false;
    const int g = p[0].toInt(&okG), m = p[1].toInt(&okM), a = p[2].toInt(&okA);
    if (!okG || !okM || !okA || p[2].size() != 4)
        return false;
    return QDate(a, m, g).isValid();
}

} // namespace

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

// ---- Controls ----------------------------------------------------------------------------

QFrame* CkPersCl::creaPannello(const QString& nome, const QString& titolo, QLabel** etichetta,
                               const QString& nomeTitolo)
{
    auto* p = new QFrame(m_corpo);
    p->setObjectName(nome);
    p->setFrameShape(QFrame::Box);
    p->setAutoFillBackground(true);
    auto* lb = new QLabel(titolo, p);
    lb->setObjectName(nomeTitolo);
    lb->setAlignment(Qt::AlignCenter);
    lb->setStyleSheet(QStringLiteral("background:#000080;color:white;font-weight:bold"));
    MuoviTwips(lb, 0, 0, 4000, 285);
    attachPanelDrag(lb, p);
    if (etichetta)
        *etichetta = lb;
    p->hide();
    return p;
}

void CkPersCl::creaControlli()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_menu = new QMenuBar(this);
    m_menu->setNativeMenuBar(false);
    layout->setMenuBar(m_menu);
    m_corpo = new QWidget(this);
    m_corpo->setObjectName(QStringLiteral("corpo"));
    layout->addWidget(m_corpo);

    // Header with the entry strip and the navigation.
    m_pctBase = new QWidget(m_corpo);
    m_pctBase->setObjectName(QStringLiteral("pctBase"));
    MuoviTwips(m_pctBase, 0, 30, 11895, 735);
    const char* etichette[] = {"Cliente", nullptr, "Dal ", "al "};
    const int posEtichette[][2] = {{45, 90}, {0, 0}, {225, 450}, {2205, 450}};
    for (int i : {0, 2, 3}) {
        m_label1[i] = new QLabel(QString::fromLatin1(etichette[i]), m_pctBase);
        m_label1[i]->setObjectName(nomeIndice("Label1", i));
        MuoviTwips(m_label1[i], posEtichette[i][0], posEtichette[i][1], 540, 240);
    }
    QFont courier(QStringLiteral("Courier New"));
    courier.setStyleHint(QFont::Monospace);
    for (int i = 1; i <= 8; ++i) {
        auto* t = new QLineEdit(m_pctBase);
        t->setObjectName(nomeIndice("Txt", i));
        t->setFont(courier);
        t->setMaxLength(kCampi[i].lunghezza);
        MuoviTwips(t, kCampi[i].left, kCampi[i].top, kCampi[i].width, 330);
        // The code box alone has a search, marked by the highlight colour.
        const QColor sfondo = i == 1 ? ColoreDaNumero(impostazioni().glColoreEvidenza) : QColor(Qt::white);
        t->setStyleSheet(QStringLiteral("QLineEdit{background:%1;color:%2}")
                             .arg(sfondo.name(), ColoreDaNumero(64 * 65536).name()));
        t->installEventFilter(this);
        connect(t, &QLineEdit::textEdited, this, [this, i] { Txt_Change(i); });
        m_txt[i] = t;
    }
    // Tab order as designed: the name box first, the code box last.
    const int ordine[] = {2, 3, 4, 5, 6, 7, 8, 1};
    for (int k = 0; k + 1 < 8; ++k)
        setTabOrder(m_txt[ordine[k]], m_txt[ordine[k + 1]]);
    for (int i = 0; i < 2; ++i) {
        m_cmdData[i] = new QPushButton(QStringLiteral(">"), m_pctBase);
        m_cmdData[i]->setObjectName(nomeIndice("cmdData", i));
        MuoviTwips(m_cmdData[i], i == 0 ? 1785 : 3630, 360, 240, 340);
        connect(m_cmdData[i], &QPushButton::clicked, this, [this, i] { cmdData_Click(i); });
    }

    m_pctUpDw = new QWidget(m_pctBase);
    m_pctUpDw->setObjectName(QStringLiteral("pctUpDw(1)"));
    MuoviTwips(m_pctUpDw, 4200, 360, 1500, 345);
    const char* nomiImg[] = {"imgPrimo", "imgLeft", "imgRight", "imgUltimo"};
    const char* testiImg[] = {"|<", "<", ">", ">|"};
    const char* suggerimenti[] = {"Al primo Cliente della lista ( (ALT + Left)", "Al Cliente precedente (ALT + Up)",
                                  "Al Cliente successivo  (ALT + Down)",
                                  "All'ultimo Cliente della lista (ALT + Right)"};
    const QChar direzioni[] = {QLatin1Char('P'), QLatin1Char('-'), QLatin1Char('+'), QLatin1Char('U')};
    for (int i = 0; i < 4; ++i) {
        m_img[i] = new QToolButton(m_pctUpDw);
        m_img[i]->setObjectName(QString::fromLatin1(nomiImg[i]));
        m_img[i]->setText(QString::fromLatin1(testiImg[i]));
        m_img[i]->setToolTip(QString::fromUtf8(suggerimenti[i]));
        m_img[i]->setFocusPolicy(Qt::NoFocus);
        MuoviTwips(m_img[i], i * 375, 0, 360, 330);
        const QChar d = direzioni[i];
        connect(m_img[i], &QToolButton::pressed, this, [this] { m_premutoMouse = true; });
        connect(m_img[i], &QToolButton::clicked, this, [this, d] { Naviga(d); });
    }
    for (int i = 0; i < 3; ++i) {
        m_lbRec[i] = new QLabel(QStringLiteral("0"), m_pctBase);
        m_lbRec[i]->setObjectName(nomeIndice("LbRec", i));
        m_lbRec[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    // Position in the list "n di m", then the clients beyond their limits.
    MuoviTwips(m_lbRec[0], 5800, 390, 600, 285);
    m_label1[5] = new QLabel(QStringLiteral("di"), m_pctBase);
    m_label1[5]->setObjectName(QStringLiteral("Label1(5)"));
    m_label1[5]->setAlignment(Qt::AlignCenter);
    MuoviTwips(m_label1[5], 6450, 390, 300, 285);
    MuoviTwips(m_lbRec[2], 6750, 390, 600, 285);
    m_label1[6] = new QLabel(QStringLiteral("fuori limiti:"), m_pctBase);
    m_label1[6]->setObjectName(QStringLiteral("Label1(6)"));
    m_label1[6]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    MuoviTwips(m_label1[6], 7500, 390, 1300, 285);
    MuoviTwips(m_lbRec[1], 8800, 390, 600, 285);

    m_cmdEsci = new QPushButton(kUscita, m_pctBase);
    m_cmdEsci->setObjectName(QStringLiteral("CmdEsci"));
    m_cmdEsci->setFocusPolicy(Qt::NoFocus);
    MuoviTwips(m_cmdEsci, 10400, 0, 1300, 700);
    connect(m_cmdEsci, &QPushButton::pressed, this, [this] { m_premutoMouse = true; });
    connect(m_cmdEsci, &QPushButton::clicked, this, [this] { CmdEsci_Click(); });

    m_msgAspetta = new QLabel(QStringLiteral("ATTENDERE..."), m_pctBase);
    m_msgAspetta->setObjectName(QStringLiteral("MsgAspetta"));
    MuoviTwips(m_msgAspetta, 6000, 0, 3000, 285);
    m_msgNCli = new QLabel(m_pctBase);
    m_msgNCli->setObjectName(QStringLiteral("MsgNCli"));
    MuoviTwips(m_msgNCli, 6000, 0, 3000, 285);

    // The three check grids with their titles.
    m_picture1 = new QWidget(m_corpo);
    m_picture1->setObjectName(QStringLiteral("Picture1"));
    MuoviTwips(m_picture1, 0, 750, 11895, 3975);
    const QString titoloStile = QStringLiteral("background:#000080;color:white;font-weight:bold;font-size:7pt");
    for (int i = 0; i < 3; ++i) {
        m_lbTitolo[i] = new QLabel(QStringLiteral("PERFORMANCE"), m_picture1);
        m_lbTitolo[i]->setObjectName(nomeIndice("LbTitolo", i));
        m_lbTitolo[i]->setAlignment(Qt::AlignCenter);
        m_lbTitolo[i]->setStyleSheet(titoloStile);
    }
    for (int i = 0; i < 2; ++i) {
        m_lbTitAll[i] = new QLabel(QStringLiteral("ALLOCATION"), m_picture1);
        m_lbTitAll[i]->setObjectName(nomeIndice("LbTitAll", i));
        m_lbTitAll[i]->setAlignment(Qt::AlignCenter);
        m_lbTitAll[i]->setStyleSheet(titoloStile);
    }
    for (int i = 0; i < 3; ++i) {
        auto* g = new Griglia(m_picture1);
        g->setObjectName(nomeIndice("TDBGrid1", i));
        g->setTipo(Griglia::Tipo::Dati);
        g->setOrdinamentoAutomatico(false);
        g->setSelectionBehavior(QAbstractItemView::SelectRows);
        g->setSelectionMode(QAbstractItemView::SingleSelection);
        g->setEditTriggers(QAbstractItemView::NoEditTriggers);
        g->verticalHeader()->hide();
        m_modelli[i] = new ModelloRigheControllo(i, this);
        g->setModel(m_modelli[i]);
        g->installEventFilter(this);
        m_griglie[i] = g;
    }
    // The portfolio's one row of totals in the low band it has under its
    // heading.
    m_griglie[2]->verticalHeader()->setMinimumSectionSize(0);
    m_griglie[2]->verticalHeader()->setDefaultSectionSize(m_griglie[2]->fontMetrics().height() + 4);
    // Portfolio on top, groups below it, mandates at the bottom. The band
    // holds its headings and its row whole in the font the desktop gives
    // (a larger one than the band was drawn for pushes what is below down).
    Griglia* striscia = m_griglie[2];
    const int serve = pxToTwips(striscia->horizontalHeader()->sizeHint().height()
                                + striscia->verticalHeader()->defaultSectionSize() + 2 * striscia->frameWidth());
    const int altezzaStriscia = std::max(600, serve);
    const int giu = altezzaStriscia - 600;
    MuoviTwips(m_lbTitolo[2], 7218, 30, 3000, 240);
    MuoviTwips(striscia, 0, 270, 11800, altezzaStriscia);
    // The band has room for its one row only: a scroll bar of its own would
    // lie over it (its commas' tails cut: "80.000,00" read "80.000.00"). It
    // scrolls with the grids under it, whose columns it shares.
    striscia->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    striscia->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (int i = 0; i < 2; ++i)
        connect(m_griglie[i]->horizontalScrollBar(), &QScrollBar::valueChanged, striscia->horizontalScrollBar(),
                &QScrollBar::setValue);
    MuoviTwips(m_lbTitolo[1], 7218, 900 + giu, 3000, 240);
    MuoviTwips(m_lbTitAll[1], 10300, 900 + giu, 3000, 240);
    MuoviTwips(m_griglie[1], 0, 1140 + giu, 11800, 900);
    MuoviTwips(m_lbTitolo[0], 7218, 2070 + giu, 3000, 240);
    MuoviTwips(m_lbTitAll[0], 10300, 2070 + giu, 3000, 240);
    MuoviTwips(m_griglie[0], 0, 2300 + giu, 11800, 1600);
    m_pctLine = new QFrame(m_picture1);
    m_pctLine->setObjectName(QStringLiteral("pctLine"));
    m_pctLine->setStyleSheet(QStringLiteral("background:#000080"));
    MuoviTwips(m_pctLine, 10170, 315, 40, 2985);
    connect(m_griglie[0]->horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int colonna, int, int nuova) {
                if (colonna == 2 && !m_inCaricamento)
                    m_larghezze[2] = nuova * 15;
            });

    // The client list panel.
    m_pctGrdCli = new QFrame(m_corpo);
    m_pctGrdCli->setObjectName(QStringLiteral("PctGrdCli"));
    m_pctGrdCli->setAutoFillBackground(true);
    m_pctGrdCli->setStyleSheet(QStringLiteral("QFrame#PctGrdCli{background:#D0D0D0}"));
    m_grigliaCli = new Griglia(m_pctGrdCli);
    m_grigliaCli->setObjectName(QStringLiteral("TDBGridCli"));
    m_grigliaCli->setTipo(Griglia::Tipo::Dati);
    m_grigliaCli->setOrdinamentoAutomatico(false);
    m_grigliaCli->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grigliaCli->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grigliaCli->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grigliaCli->verticalHeader()->hide();
    m_modelloCli = new ModelloClientiControllo(this);
    m_grigliaCli->setModel(m_modelloCli);
    m_grigliaCli->installEventFilter(this);
    m_grigliaCli->viewport()->installEventFilter(this);
    m_grigliaCli->horizontalHeader()->viewport()->installEventFilter(this);
    connect(m_grigliaCli, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& i) { ApriClienteDaElenco(i.row()); });
    const int larghezzeCli[] = {800, 3000, 2500, 600, 400, 1800, 250, 250, 250, 250, 250, 100,
                                1200, 1200, 1200, 800, 900, 900, 0};
    for (int c = 0; c < ModelloClientiControllo::NumeroColonne; ++c) {
        if (larghezzeCli[c] == 0)
            m_grigliaCli->setColumnHidden(c, true);
        else
            m_grigliaCli->setLarghezzaTwips(c, larghezzeCli[c]);
    }
    m_pctCmdEleCli = new QWidget(m_pctGrdCli);
    m_pctCmdEleCli->setObjectName(QStringLiteral("pctCmdEleCli"));
    // The buttons sit at the left of the list: the headings of the outcome
    // columns ("Alloc", "Perform.") come at the right, in the same band.
    MuoviTwips(m_pctCmdEleCli, 40, 0, 3900, 345);
    auto* stampa = new QPushButton(QStringLiteral("&STAMPA"), m_pctCmdEleCli);
    stampa->setObjectName(QStringLiteral("cmdGrdCli"));
    connect(stampa, &QPushButton::clicked, this, [this] { cmdGrdCli_Click(); });
    MuoviTwips(stampa, 0, 0, 1100, 345);
    auto* vediVal = new QPushButton(QStringLiteral("VALORI"), m_pctCmdEleCli);
    vediVal->setObjectName(QStringLiteral("cmdVediVal"));
    MuoviTwips(vediVal, 1150, 0, 1900, 345);
    m_cmdVediVal = vediVal;
    auto* fine = new QPushButton(QStringLiteral("X"), m_pctCmdEleCli);
    fine->setObjectName(QStringLiteral("cmdGrdCliEnd"));
    fine->setFocusPolicy(Qt::NoFocus);
    MuoviTwips(fine, 3100, 0, 700, 345);
    connect(fine, &QPushButton::clicked, this, [this] {
        if (QWidget* c = cornice()) {
            m_larghezzaElenco = WidthTwips(c);
            m_altezzaElenco = HeightTwips(c);
        }
        ScriviIni(percorsi().gsFileIni, kParametri, QStringLiteral("PpEleCLiW"), QString::number(m_larghezzaElenco));
        ScriviIni(percorsi().gsFileIni, kParametri, QStringLiteral("PpEleCLiH"), QString::number(m_altezzaElenco));
        CmdEsci_Click();
        if (sessione().glCliCodice > 0)
            AbilitaMenuCliente(true);
    });
    m_lbAllloc = new QLabel(QStringLiteral("Alloc"), m_pctGrdCli);
    m_lbAllloc->setObjectName(QStringLiteral("lbAllloc"));
    m_lbAlcPrf = new QLabel(m_pctGrdCli);
    m_lbAlcPrf->setObjectName(QStringLiteral("lbAlcPrf"));

    // The parameter panel and its options.
    m_pctParam = creaPannello(QStringLiteral("pctParam"), QStringLiteral("PARAMETRI DI VISUALIZZAZIONE"), nullptr,
                              QStringLiteral("lbParam"));
    MuoviTwips(m_pctParam, 0, 0, 9000, 2700);
    auto* controllo = new QLabel(QStringLiteral("Controllo su:"), m_pctParam);
    MuoviTwips(controllo, 60, 330, 1300, 240);
    const char* nomiCheck[] = {"Mandati", "Gruppi", "Saldo", "M", "G"};
    for (int i = 0; i < 5; ++i) {
        m_chkCheck[i] = new QCheckBox(QString::fromLatin1(nomiCheck[i]), m_pctParam);
        m_chkCheck[i]->setObjectName(nomeIndice("chkCheCK", i));
        MuoviTwips(m_chkCheck[i], 60 + (i % 3) * 1400, 600 + (i / 3) * 300, 1350, 285);
    }
    // The allocation checks follow the allocation switch alone.
    for (int i = 3; i < 5; ++i) {
        m_chkCheck[i]->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_chkCheck[i]->setFocusPolicy(Qt::NoFocus);
    }
    auto checkBox = [this](const char* nome, const char* testo, int l, int t) {
        auto* c = new QCheckBox(QString::fromUtf8(testo), m_pctParam);
        c->setObjectName(QString::fromLatin1(nome));
        MuoviTwips(c, l, t, 2900, 285);
        return c;
    };
    m_checkClose = checkBox("CheckClose", "Chiusi", 4300, 330);
    m_chkCedole = checkBox("chkCedole", "Considera le Cedole", 4300, 630);
    m_chkValori = checkBox("chkValori", "Esponi i Valori dei limiti", 4300, 930);
    m_chkVedi = checkBox("chkVedi", "Esponi Adeguamento", 4300, 1230);
    m_chkMarry = checkBox("chkMarry", "Marriage", 4300, 1530);
    m_chkScSaldo = checkBox("chkScSaldo", "Analisi per Scostamento Saldo", 4300, 1830);
    const char* testiCli[] = {"Solo oltre i limiti", "Tutti"};
    const char* testiMand[] = {"Solo oltre i limiti", "Tutti"};
    auto* gruppoCli = new QWidget(m_pctParam);
    gruppoCli->setObjectName(QStringLiteral("fraCli"));
    MuoviTwips(gruppoCli, 60, 1230, 2000, 600);
    auto* gruppoMand = new QWidget(m_pctParam);
    gruppoMand->setObjectName(QStringLiteral("fraMand"));
    MuoviTwips(gruppoMand, 2100, 1230, 2000, 600);
    for (int i = 0; i < 2; ++i) {
        m_optCli[i] = new QRadioButton(QString::fromLatin1(testiCli[i]), gruppoCli);
        m_optCli[i]->setObjectName(nomeIndice("optCli", i));
        MuoviTwips(m_optCli[i], 0, i * 285, 2000, 285);
        m_optMand[i] = new QRadioButton(QString::fromLatin1(testiMand[i]), gruppoMand);
        m_optMand[i]->setObjectName(nomeIndice("optMand", i));
        MuoviTwips(m_optMand[i], 0, i * 285, 2000, 285);
    }
    auto etichetta = [this](const char* testo, int l, int t, int w) {
        auto* e = new QLabel(QString::fromLatin1(testo), m_pctParam);
        MuoviTwips(e, l, t, w, 285);
    };
    etichetta("Clienti", 60, 1000, 1900);
    etichetta("Mandati", 2100, 1000, 1900);
    etichetta("Calcolo % Assoluta: divisore =", 60, 1650, 2800);
    m_cmbPercAss = new QComboBox(m_pctParam);
    m_cmbPercAss->setObjectName(QStringLiteral("cmbPercAss"));
    MuoviTwips(m_cmbPercAss, 60, 1900, 1500, 315);
    m_combo1 = new QComboBox(m_pctParam);
    m_combo1->setObjectName(QStringLiteral("Combo1"));
    MuoviTwips(m_combo1, 1650, 1900, 1200, 315);
    m_pctAdeg = new QWidget(m_pctParam);
    m_pctAdeg->setObjectName(QStringLiteral("pctAdeg"));
    MuoviTwips(m_pctAdeg, 60, 2250, 4200, 300);
    auto* analisi = new QLabel(QStringLiteral("Analisi:"), m_pctAdeg);
    MuoviTwips(analisi, 0, 0, 700, 285);
    const char* testiAdeg[] = {"Sui limiti base", "Con adeguamento"};
    for (int i = 0; i < 2; ++i) {
        m_optAdeg[i] = new QRadioButton(QString::fromLatin1(testiAdeg[i]), m_pctAdeg);
        m_optAdeg[i]->setObjectName(nomeIndice("optAdeg", i));
        MuoviTwips(m_optAdeg[i], 750 + i * 1750, 0, 1700, 285);
    }
    m_pctRend = new QWidget(m_pctParam);
    m_pctRend->setObjectName(QStringLiteral("pctRend"));
    MuoviTwips(m_pctRend, 60, 2250, 4000, 300);
    m_cmbRend = new QComboBox(m_pctRend);
    m_cmbRend->setObjectName(QStringLiteral("cmbRend"));
    MuoviTwips(m_cmbRend, 1100, 0, 1500, 300);
    auto* rendimento = new QLabel(QStringLiteral("Rendimento:"), m_pctRend);
    MuoviTwips(rendimento, 0, 0, 1050, 285);
    auto* chiudiParam = new QPushButton(QStringLiteral("X"), m_pctParam);
    chiudiParam->setObjectName(QStringLiteral("Command1"));
    chiudiParam->setFocusPolicy(Qt::NoFocus);
    MuoviTwips(chiudiParam, 8400, 330, 500, 300);
    connect(chiudiParam, &QPushButton::clicked, this, [this] {
        m_pctParam->hide();
        m_parametriAperti = false;
    });

    // The other floating panels.
    QLabel* lb = nullptr;
    m_pctGiovane = creaPannello(QStringLiteral("pctGiovane"), QStringLiteral("MANDATI RECENTI"), &lb,
                                QStringLiteral("Label6"));
    MuoviTwips(m_pctGiovane, 0, 0, 4000, 1000);
    auto* prompt = new QLabel(QStringLiteral("Numero di giorni entro i quali è recente"), m_pctGiovane);
    MuoviTwips(prompt, 60, 400, 2900, 285);
    m_txtGgGiovane = new QLineEdit(m_pctGiovane);
    m_txtGgGiovane->setObjectName(QStringLiteral("txtGgGiovane"));
    MuoviTwips(m_txtGgGiovane, 3000, 400, 800, 315);
    auto pulsante = [this](QWidget* pannello, const QString& nome, const QString& testo, int l, int t,
                           std::function<void()> azione) {
        auto* b = new QPushButton(testo, pannello);
        b->setObjectName(nome);
        MuoviTwips(b, l, t, 1250, 345);
        connect(b, &QPushButton::clicked, this, std::move(azione));
        return b;
    };
    pulsante(m_pctGiovane, QStringLiteral("cmdGiovane(1)"), QStringLiteral("&CONFERMA"), 60, 800,
             [this] { cmdGiovane_Click(1); });
    pulsante(m_pctGiovane, QStringLiteral("cmdGiovane(0)"), QStringLiteral("&USCITA"), 1400, 800,
             [this] { cmdGiovane_Click(0); });
    MuoviTwips(m_pctGiovane, 0, 0, 4000, 1300);
    m_pctColori = creaPannello(QStringLiteral("pctColori"), QStringLiteral("DEFINIZIONE COLORI"), &lb,
                               QStringLiteral("Label5"));
    MuoviTwips(m_pctColori, 0, 0, 4000, 1500);
    m_grigliaColori = new Griglia(m_pctColori);
    m_grigliaColori->setObjectName(QStringLiteral("TDBGridColor"));
    m_campioneColori = new ModelloCampioneColori(this);
    m_grigliaColori->setModel(m_campioneColori);
    m_grigliaColori->verticalHeader()->hide();
    MuoviTwips(m_grigliaColori, 60, 330, 3800, 1000);
    const char* testiColore[] = {"Sfondo", "Carattere", "Sfondo", "Carattere"};
    for (int i = 0; i < 4; ++i)
        pulsante(m_pctColori, nomeIndice("cmdColor", i), QString::fromLatin1(testiColore[i]),
                 60 + (i / 2) * 1950 + (i % 2) * 950, 1380, [this, i] { cmdColor_Click(i); })
            ->resize(twipsToPx(900), twipsToPx(345));
    pulsante(m_pctColori, QStringLiteral("cmdColorSN(0)"), QStringLiteral("&CONFERMA"), 60, 1800,
             [this] { cmdColorSN_Click(0); });
    pulsante(m_pctColori, QStringLiteral("cmdColorSN(1)"), QStringLiteral("&USCITA"), 1400, 1800,
             [this] { cmdColorSN_Click(1); });
    MuoviTwips(m_pctColori, 0, 0, 4000, 2250);
    m_pctScSaldo = creaPannello(QStringLiteral("pctScSaldo"), QStringLiteral("SCOSTAMENTO SALDO"), &lb,
                                QStringLiteral("lbScosSald"));
    MuoviTwips(m_pctScSaldo, 0, 0, 4000, 1300);
    // The variance deviation panel is a widget of its own: it bounds the two
    // boxes, draws the band and saves the pair; the screen keeps the pair in
    // force and checks the client again after a confirmed change.
    m_pannelloVarianza = new PannelloVarianza(m_corpo);
    m_pannelloVarianza->hide();
    m_pannelloVarianza->setRicontrollo([this] { RinfrescaCliente(); });
    connect(m_pannelloVarianza, &PannelloVarianza::confermato, this, [this](float inferiore, float superiore) {
        m_imp.varMin = inferiore;
        m_imp.varMax = superiore;
    });
    connect(m_pannelloVarianza, &PannelloVarianza::chiuso, this, [this] {
        m_pctBase->setEnabled(true);
        m_picture1->setEnabled(true);
    });
    m_pctScVarz = m_pannelloVarianza;
    // The balance deviation panel: lower and upper percent, and its buttons.
    {
        const char* etichetteSaldo[2] = {"dal      %", "al      %"};
        for (int j = 0; j < 2; ++j) {
            auto* e = new QLabel(QString::fromLatin1(etichetteSaldo[j]), m_pctScSaldo);
            MuoviTwips(e, 60 + j * 1950, 400, 1000, 285);
            m_txtScSaldo[j] = new QLineEdit(m_pctScSaldo);
            m_txtScSaldo[j]->setObjectName(nomeIndice("txtScSaldo", j + 1));
            MuoviTwips(m_txtScSaldo[j], 1060 + j * 1950, 400, 800, 315);
        }
        const char* testi[] = {"&CONFERMA", "&RIPRISTINA", "&USCITA"};
        for (int i = 0; i < 3; ++i)
            pulsante(m_pctScSaldo, nomeIndice("cmdScSld", i), QString::fromLatin1(testi[i]), 60 + i * 1300, 850,
                     [this, i] { cmdScostamentoSaldo_Click(i); });
    }
    m_pctPP = creaPannello(QStringLiteral("pctPP"), QString(), &m_lbTitPP, QStringLiteral("lbTitPP"));
    // Three lines: the run, the clients it takes, the end it runs to.
    MuoviTwips(m_lbTitPP, 0, 0, 4000, 750);
    m_lbTitPP->setWordWrap(true);
    const char* testiAnalisi[] = {"Analisi con Adeguamento", "Analisi senza Adeguamento (dati base)"};
    for (int i = 0; i < 2; ++i) {
        m_optPP[i] = new QRadioButton(QString::fromLatin1(testiAnalisi[i]), m_pctPP);
        m_optPP[i]->setObjectName(nomeIndice("optPP", i));
        MuoviTwips(m_optPP[i], 120, 810 + i * 300, 3800, 285);
    }
    const char* testiPP[] = {"&CONFERMA", "&USCITA", "&ANNULLA"};
    for (int i = 0; i < 3; ++i)
        m_cmdPP[i] = pulsante(m_pctPP, nomeIndice("cmdPP", i), QString::fromLatin1(testiPP[i]), 60 + i * 1300, 1470,
                              [this, i] { cmdPP_Click(i); });
    m_cmdPP[2]->hide();
    MuoviTwips(m_pctPP, 0, 0, 4000, 1900);
}

void CkPersCl::creaMenu()
{
    auto voce = [this](QMenu* menu, const QString& testo, const QString& nome, std::function<void()> azione,
                       const QKeySequence& tasto = QKeySequence()) {
        QAction* a = menu ? menu->addAction(testo) : m_menu->addAction(testo);
        a->setObjectName(nome);
        if (!tasto.isEmpty())
            a->setShortcut(tasto);
        connect(a, &QAction::triggered, this, std::move(azione));
        return a;
    };
    voce(nullptr, QStringLiteral("&Fine"), QStringLiteral("Mu_fine"), [this] { close(); });
    m_mcpElenco = voce(nullptr, QStringLiteral("&Elenco"), QStringLiteral("Mcp_elenco"), [this] { Mcp_elenco_Click(); });
    m_menuCliente << voce(nullptr, QStringLiteral("&Foglio Cli."), QStringLiteral("Mcp_Foglio"), [this] {
        prendiCliente();
        FoglioExcelCliente();
    });
    m_menuCliente << voce(nullptr, QStringLiteral("&Scheda Cli."), QStringLiteral("Mcp_scheda"), [this] {
        prendiCliente();
        SchedaCliente();
    });
    QMenu* stampe = m_menu->addMenu(QStringLiteral("S&tampe..."));
    stampe->setObjectName(QStringLiteral("Mcp_Stampe"));
    m_mcpStampa = voce(stampe, QStringLiteral("&Stampa personalizzazione"), QStringLiteral("Mcp_stampa"), [this] {
        m_premutoMouse = true;
        StampaPersonalizzazione();
    });
    m_mcpStampa->setEnabled(false);   // until a check shows its figures
    m_mcpVarSaldo = voce(stampe, QStringLiteral("&Stampa Mandati nei limiti"), QStringLiteral("Mcp_VarSaldo"), [this] {
        m_premutoMouse = true;
        StampaMandatiNeiLimiti();
    });
    voce(stampe, QStringLiteral("&Esporta su Excel"), QStringLiteral("Mcp_ExpExcel"), [this] { Mcp_ExpExcel_Click(); });
    m_menuCliente << stampe->menuAction();
    QMenu* varie = m_menu->addMenu(QStringLiteral("&Varie..."));
    varie->setObjectName(QStringLiteral("Mcp_Varie"));
    m_vociCliente << voce(varie, QStringLiteral("Imposta &Appuntamento"), QStringLiteral("Mcp_appuntamento"), [this] {
        if (prendiCliente() > 0)
            MostraElencoAppuntamenti(this);
    }, QKeySequence(Qt::Key_F6));
    voce(varie, QStringLiteral("Imposta &Intervento"), QStringLiteral("Mcp_intervento"), [this] {
        m_premutoMouse = true;
        if (menuHooks().apriInterventi)
            menuHooks().apriInterventi(this, 0, 0);
    }, QKeySequence(Qt::Key_F8));
    // With no client in the code box the editor opens on a new client.
    voce(varie, QStringLiteral("&Gestione Anagrafica"), QStringLiteral("Mcp_GesCli"), [this] {
        prendiCliente();
        ApriAnagraficaClienti();
    }, QKeySequence(Qt::Key_F9));
    varie->addSeparator();
    m_mcpSitxcli = voce(varie, QStringLiteral("Si&tuazione cliente"), QStringLiteral("Mcp_sitxcli"), [this] {
        if (prendiCliente() == 0 || !menuHooks().apriSituazioneCliente)
            return;
        // A later unit value moves the check's own end first.
        SeguiGiornoValutazione();
        // What this screen hands the situation is for that opening only:
        // the session comes back as it was.
        Sessione& s = sessione();
        const QScopedValueRollback<int> chiamante(s.gyChiamante), periodo(s.giPeriodo), dataDa(s.glDataDa),
            dataA(s.glDataA);
        // The period the boxes show, a start or end typed or picked since
        // the last check included.
        const PeriodoCheck p = periodoDeiCampi();
        // Boxes closed hold the period the option gives for that end: the
        // situation works its start out the same way, and follows a later
        // unit value as when it proposes its own period.
        s.glDataDa = m_txt[3]->isEnabled() ? p.dataDa : 0;
        s.glDataA = p.dataA;
        s.giPeriodo = m_periodoCheck;
        // The situation values the movements this screen copied for its
        // check; a client it did not check (no limits of his own), a period
        // other than the one checked, or a copy another window has filled
        // since, has none there: his situation makes its own copy.
        if (s.glCliCodice != m_clientePreparato || p.dataDa != m_dataDa || p.dataA != m_dataA
            || !copiaMovimentiPropria())
            s.gyChiamante = 0;
        menuHooks().apriSituazioneCliente(this);
    }, QKeySequence(Qt::Key_F11));
    m_sepSitxcli = varie->addSeparator();
    m_vociCliente << voce(varie, QStringLiteral("Imposta pers. &Cliente"), QStringLiteral("Mcp_imposta"), [this] {
        if (prendiCliente() == 0)
            return;
        // The per-client limits window lives beside this screen, once: shown
        // again it only comes to the front (two of them would share one
        // work table).
        static QPointer<QWidget> limiti;
        if (limiti) {
            limiti->raise();
            limiti->activateWindow();
            return;
        }
        // The window takes this screen's period as it opens, into its own
        // boxes: the session's period is lent to its opening only, and is
        // back as it was once the window is built.
        Sessione& s = sessione();
        const QScopedValueRollback<int> dataDa(s.glDataDa), dataA(s.glDataA);
        const PeriodoCheck p = periodoDeiCampi();
        s.glDataDa = p.dataDa;
        s.glDataA = p.dataA;
        if (QWidget* w = creaFinestraPersonalizzazione(4)) {
            limiti = w;
            w->setAttribute(Qt::WA_DeleteOnClose);
            w->setWindowFlag(Qt::Window);
            w->show();
        }
    }, QKeySequence(Qt::Key_F12));
    m_vociCliente << voce(varie, QStringLiteral("&Cancella pers. cliente"), QStringLiteral("Mcp_Cancel"), [this] {
        prendiCliente();
        Mcp_Cancel_Click();
    });
    m_menuCliente << varie->menuAction();
    m_mcpVarie = varie->menuAction();
    // The entries that act on the client of the code box follow the box.
    connect(m_txt[1], &QLineEdit::textChanged, this, [this] { aggiornaVociCliente(); });
    QMenu* utilita = m_menu->addMenu(QStringLiteral("&Utilità..."));
    utilita->setObjectName(QStringLiteral("Mcp_utilita"));
    m_mcpParam = utilita->addAction(QStringLiteral("&Parameti"));
    m_mcpParam->setObjectName(QStringLiteral("Mcp_param"));
    m_mcpParam->setShortcut(Qt::Key_F5);
    connect(m_mcpParam, &QAction::triggered, this, [this] { Mcp_param_Click(); });
    m_mcpAutom = utilita->addAction(QStringLiteral("&Analizza automaticamente"));
    m_mcpAutom->setObjectName(QStringLiteral("Mcp_Autom"));
    connect(m_mcpAutom, &QAction::triggered, this, [this] { Mcp_Autom_Click(); });
    // Kept in the menu; the storing of new adjustment percentages over all
    // clients is not offered, and the entry says so.
    QAction* adegua = utilita->addAction(QStringLiteral("&Memorizza Adeguamento"));
    adegua->setObjectName(QStringLiteral("Mcp_Adegua"));
    connect(adegua, &QAction::triggered, this, [] {
        MsgBox(QStringLiteral("La memorizzazione delle nuove percentuali di adeguamento non è disponibile"),
               vbInformation + vbOKOnly);
    });
    m_mcpAlloc = utilita->addAction(QStringLiteral("Esponi &Allocation"));
    m_mcpAlloc->setObjectName(QStringLiteral("Mcp_Alloc"));
    m_mcpAlloc->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    connect(m_mcpAlloc, &QAction::triggered, this, [this] { Mcp_Alloc_Click(); });
    utilita->addSeparator();
    m_mcpModScVarz = utilita->addAction(QStringLiteral("% Scostamento &Varianza"));
    m_mcpModScVarz->setObjectName(QStringLiteral("Mcp_ModScVarz"));
    connect(m_mcpModScVarz, &QAction::triggered, this, [this] { apriPannelloVarianza(); });
    m_mcpModScSaldo = utilita->addAction(QStringLiteral("% Scostamento &Saldo"));
    m_mcpModScSaldo->setObjectName(QStringLiteral("Mcp_ModScSaldo"));
    connect(m_mcpModScSaldo, &QAction::triggered, this, [this] { apriPannelloSaldo(); });
    m_sepScostamento = utilita->addSeparator();
    voce(utilita, QStringLiteral("&Tipo Elenco Controllo"), QStringLiteral("Mcp_TipEc"), [this] { Mcp_TipEc_Click(); });
    voce(utilita, QStringLiteral("&Tipo Elenco Sc. Saldo"), QStringLiteral("Mcp_TipEcSS"), [this] {
        if (menuHooks().apriTipiElenco)
            menuHooks().apriTipiElenco(this, 5);
    });
    utilita->addSeparator();
    QAction* colori = utilita->addAction(QStringLiteral("&Colori MIN% e MAX%"));
    colori->setObjectName(QStringLiteral("Mcp_color"));
    connect(colori, &QAction::triggered, this, [this] {
        aggiornaCampioneColori();
        alMargineDestro(m_pctColori);
    });
    utilita->addSeparator();
    QMenu* recenti = utilita->addMenu(QStringLiteral("&Mandati recenti"));
    recenti->setObjectName(QStringLiteral("Mcp_BaseRecenti"));
    QAction* giorni = recenti->addAction(QStringLiteral("&Definizione dei giorni"));
    giorni->setObjectName(QStringLiteral("Mcp_DefGG"));
    connect(giorni, &QAction::triggered, this, [this] {
        m_txtGgGiovane->setText(QString::number(m_imp.giorniRecenti));
        alMargineDestro(m_pctGiovane);
    });
    QAction* sfondo = recenti->addAction(QStringLiteral("&Sfondo Mandati recenti"));
    sfondo->setObjectName(QStringLiteral("Mcp_Sfondo"));
    connect(sfondo, &QAction::triggered, this, [this] {
        const QString c = ScegliColore(this).trimmed();
        if (c.isEmpty())
            return;
        m_imp.coloreRecentiSfondo = c;
        ScriviIni(percorsi().gsFileIni, kParametri, QStringLiteral("CHKCOLORBACK"), c);
        if (sessione().glCliCodice > 0)
            RinfrescaCliente();
    });
    QAction* testo = recenti->addAction(QStringLiteral("&Testo Mandati recenti"));
    testo->setObjectName(QStringLiteral("Mcp_testo"));
    connect(testo, &QAction::triggered, this, [this] {
        const QString c = ScegliColore(this).trimmed();
        if (c.isEmpty())
            return;
        m_imp.coloreRecentiTesto = c;
        applicaStile();
        ScriviIni(percorsi().gsFileIni, kParametri, QStringLiteral("CHKCOLORFORE"), c);
        if (sessione().glCliCodice > 0) {
            PosizionaClienteInElenco();
            RinfrescaCliente();
        }
    });
    voce(nullptr, QStringLiteral("&?"), QStringLiteral("Mu_help"), [] {
        if (menuHooks().suVestra)
            menuHooks().suVestra();
    });
}

void CkPersCl::impostaLarghezzaColonna(int colonna, int twips)
{
    m_larghezze[colonna] = twips;
    applicaLarghezze();
}

void CkPersCl::applicaLarghezze()
{
    const bool prima = m_inCaricamento;
    m_inCaricamento = true;
    for (Griglia* g : m_griglie)
        for (int c = 0; c < kColonneCheck; ++c)
            if (m_larghezze[c] > 0)
                g->setLarghezzaTwips(c, m_larghezze[c]);
    m_inCaricamento = prima;
}

void CkPersCl::aggiornaVisibilitaColonne()
{
    for (int i = 0; i < 3; ++i) {
        Griglia* g = m_griglie[i];
        for (int c = ModelloRigheControllo::Colore; c < kColonneCheck; ++c)
            g->setColumnHidden(c, true);
        // Adjustments: never with yields, otherwise as "chkVedi" says.
        const bool adeg = m_tipoPerformance && m_chkVedi->isChecked();
        g->setColumnHidden(ModelloRigheControllo::AdeguaMin, !adeg);
        g->setColumnHidden(ModelloRigheControllo::AdeguaMax, !adeg);
        // The allocation columns go with the allocation in every grid: the
        // window is as wide as the columns shown, and the total strip's own
        // would lie past its edge.
        for (int c = ModelloRigheControllo::PesoInvEff; c <= ModelloRigheControllo::PercAlcMax; ++c)
            g->setColumnHidden(c, !m_esponiAllocation);
    }
}

QVector<ColonnaMisurata> CkPersCl::colonne(int griglia) const
{
    QVector<ColonnaMisurata> v;
    for (int c = 0; c < kColonneCheck; ++c)
        v.push_back({m_larghezze[c], !m_griglie[griglia]->isColumnHidden(c)});
    return v;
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
    if (m_errore >= 1 && m_errore <= 8)
        MsgBox(QString::fromLatin1(kMessaggiCampo[m_errore]), vbCritical | vbOKOnly,
               QStringLiteral("VESTRA - ERRORE N. ") + QString::number(m_errore));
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

// ---- Options and parameters ------------------------------------------------------------------

void CkPersCl::collegaOpzioni()
{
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
        ScriviIni(percorsi().gsFileIni, kParametri, QStringLiteral("VediValori"), valoreCheck(m_chkValori));
        RinfrescaCliente();
    });
    connect(m_chkVedi, &QCheckBox::clicked, this, [this] { chkVedi_Click(); });
    connect(m_chkScSaldo, &QCheckBox::clicked, this, [this] { chkScSaldo_Click(); });
    for (int i = 0; i < 2; ++i) {
        connect(m_optMand[i], &QRadioButton::clicked, this, [this, i] {
            if (m_inCaricamento)
                return;
            ScriviIni(percorsi().gsFileIni, kParametri, QStringLiteral("CHKTUTTI"), QString::number(i));
            ControllaCliente(false);
            PosizionaClienteInElenco();
        });
        connect(m_optCli[i], &QRadioButton::clicked, this, [this] {
            caricaElenco();
            m_direzione = QLatin1Char('P');
            VaiACliente();
        });
        connect(m_optAdeg[i], &QRadioButton::clicked, this, [this] { optAdeg_Click(); });
    }
    connect(m_combo1, qOverload<int>(&QComboBox::activated), this, [this] {
        if (m_inCaricamento)
            return;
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
    m_combo1->installEventFilter(this);
    m_cmbPercAss->installEventFilter(this);
    connect(m_cmbRend, qOverload<int>(&QComboBox::activated), this, [this] { cmbRend_Click(); });
    connect(m_cmdVediVal, &QPushButton::clicked, this, [this] { cmdVediVal_Click(); });
}

QString CkPersCl::valoreCheck(const QCheckBox* c)
{
    return c->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
}

void CkPersCl::applicaStile()
{
    StileControllo stile;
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

void CkPersCl::RinfrescaCliente()
{
    m_direzione = QLatin1Char('=');
    VaiACliente();
}

void CkPersCl::Mcp_param_Click()
{
    if (!m_pctGrdCli->isHidden())
        return;
    m_premutoMouse = true;
    m_clienteCorrente = sessione().glCliCodice;
    m_parametriAperti = !m_parametriAperti;
    m_pctParam->setVisible(m_parametriAperti);
    if (m_parametriAperti) {
        MuoviTwips(m_pctParam, 0, InnerHeightTwips(m_corpo) - HeightTwips(m_pctParam), WidthTwips(m_pctParam),
                   HeightTwips(m_pctParam));
        m_pctParam->raise();
    }
}

void CkPersCl::chkCheCK_Click(int i)
{
    if (m_inCaricamento)
        return;
    m_controlli[i] = m_chkCheck[i]->isChecked() ? QStringLiteral("S") : QStringLiteral("N");
    ScriviIni(percorsi().gsFileIni, kParametri, QStringLiteral("CHKPERS%1").arg(i), m_controlli[i]);
    ImpostaEsitoCliente();
}

void CkPersCl::chkVedi_Click()
{
    if (m_inCaricamento)
        return;
    ScriviIni(percorsi().gsFileIni, kParametri, QStringLiteral("VediAdeg"), valoreCheck(m_chkVedi));
    aggiornaVisibilitaColonne();
    AdattaLarghezzaTotale();
    CalcolaPosizioniTitoli();
    CalcolaLarghezzaFinestra();
    DisponiGriglieOra();
    if (m_chkVedi->isChecked())
        AdattaFinestraPrincipale();
}

void CkPersCl::chkScSaldo_Click()
{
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
    sessione().glCliCodice = static_cast<int>(ValoreNumerico(m_txt[1]->text()));
    ControllaCliente(false);
}

void CkPersCl::optAdeg_Click()
{
    applicaStile();
    if (m_inCaricamento)
        return;
    ControllaCliente(false);
    PosizionaClienteInElenco();
}

void CkPersCl::cmbRend_Click()
{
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
    if (m_vediValoriElenco != QLatin1String("S")) {
        m_vediValoriElenco = QStringLiteral("S");
        m_cmdVediVal->setText(QStringLiteral("NASCONDI I VALORI"));
    } else {
        m_vediValoriElenco = QStringLiteral("N");
        m_cmdVediVal->setText(QStringLiteral("ESPONI I VALORI"));
    }
    const bool vedi = m_vediValoriElenco == QLatin1String("S");
    m_grigliaCli->setColumnHidden(ModelloClientiControllo::Vuota, vedi);
    for (int c = ModelloClientiControllo::Investito; c <= ModelloClientiControllo::PercPrfMax; ++c)
        m_grigliaCli->setColumnHidden(c, !vedi);
    ScriviIni(percorsi().gsFileIniServer, kParametri, QStringLiteral("ChVediVal"), m_vediValoriElenco);
}

void CkPersCl::Mcp_Alloc_Click()
{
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
    allineaEtichetteElenco();
    m_lbAllloc->setVisible(m_esponiAllocation);
    m_lbTitAll[0]->setVisible(m_esponiAllocation);
    m_lbTitAll[1]->setVisible(m_esponiAllocation);
    aggiornaVisibilitaColonne();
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
        return m_grigliaCli->columnViewportPosition(colonna) * 15 + LeftTwips(m_grigliaCli);
    };
    MuoviTwips(m_lbAllloc, sinistra(ModelloClientiControllo::Out4), 120, 600, 240);
    MuoviTwips(m_lbAlcPrf, sinistra(ModelloClientiControllo::Out2), 120, 900, 240);
}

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
    QString* membri[] = {&m_imp.coloreMinSfondo, &m_imp.coloreMinTesto, &m_imp.coloreMaxSfondo,
                         &m_imp.coloreMaxTesto};
    *membri[i] = c;
    aggiornaCampioneColori();
    applicaStile();
}

void CkPersCl::cmdColorSN_Click(int i)
{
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
    m_pctBase->setEnabled(false);
    m_picture1->setEnabled(false);
}

void CkPersCl::apriPannelloVarianza()
{
    m_pannelloVarianza->setFileIni(percorsi().gsFileIni);
    alMargineDestro(m_pannelloVarianza);
    m_pctBase->setEnabled(false);
    m_picture1->setEnabled(false);
    mostraEsito(SvuotaScostamenti());
    m_pannelloVarianza->apri(ScostamentoVarianza{static_cast<float>(m_imp.varMin), static_cast<float>(m_imp.varMax)});
}

void CkPersCl::cmdScostamentoSaldo_Click(int i)
{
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
