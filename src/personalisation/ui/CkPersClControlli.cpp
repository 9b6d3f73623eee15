// The check's controls as designed: its entry strip, the three grids with
// their band headings, the option panels, and the window's own menu.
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

// ---- Controls ----------------------------------------------------------------------------

QFrame* CkPersCl::creaPannello(const QString& nome, const QString& titolo, QLabel** etichetta,
                               const QString& nomeTitolo)
{
    // Every floating panel of the window is built here as a plain child of the body, so its
    // coordinates are the body's and Qt destroys it together with the body. The caller adds its
    // own controls afterwards and sets the panel's final size with MuoviTwips.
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
    // The heading is handed back only to a caller that asks for it: the parameter panel passes a
    // null pointer, while pctPP keeps its label because that heading is created empty and resized
    // afterwards.
    if (etichetta)
        *etichetta = lb;
    // An explicit hide is needed here. A child created before its parent is shown would otherwise
    // appear together with the window.
    p->hide();
    return p;
}

// Builds the widgets and connects them, leaving values and list entries to other methods. It has
// to run before creaMenu, which adds its entries to the m_menu made here and connects to the code
// box m_txt[1]. Within it, the body comes first because everything else hangs from it, and
// siblings made later are drawn over earlier ones where they overlap.
void CkPersCl::creaControlli()
{
    // The layout manages only the menu bar and the body. All that lies inside the body is placed
    // by hand in twips, so resizing the window stretches the body but moves none of its controls.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_menu = new QMenuBar(this);
    // Where the platform has a shared menu bar, as macOS does, Qt would move the entries there.
    // Switching that off keeps the menu inside this window, above the body.
    m_menu->setNativeMenuBar(false);
    layout->setMenuBar(m_menu);
    m_corpo = new QWidget(this);
    m_corpo->setObjectName(QStringLiteral("corpo"));
    layout->addWidget(m_corpo);

    // Header with the entry strip and the navigation.
    m_pctBase = new QWidget(m_corpo);
    m_pctBase->setObjectName(QStringLiteral("pctBase"));
    MuoviTwips(m_pctBase, 0, 30, 11895, 735);
    // Positions follow the index of the label. Index 1 has no text, and the loop names 0, 2 and 3
    // explicitly so that the null pointer never reaches the string conversion. Labels 5 and 6 are
    // made further down, and this method leaves entries 1 and 4 of m_label1 without a label.
    const char* etichette[] = {"Cliente", nullptr, "Dal ", "al "};
    const int posEtichette[][2] = {{45, 90}, {0, 0}, {225, 450}, {2205, 450}};
    for (int i : {0, 2, 3}) {
        m_label1[i] = new QLabel(QString::fromLatin1(etichette[i]), m_pctBase);
        m_label1[i]->setObjectName(nomeIndice("Label1", i));
        MuoviTwips(m_label1[i], posEtichette[i][0], posEtichette[i][1], 540, 240);
    }
    QFont courier(QStringLiteral("Courier New"));
    // The hint matters where Courier New is not installed: Qt then picks another fixed-width font
    // instead of a proportional one.
    courier.setStyleHint(QFont::Monospace);
    // The boxes count from 1, and the same number is used by kCampi, Txt_LostFocus and
    // ValidaCampo: 1 is the code, 2 the name, 3 to 5 the day, month and year of the start, 6 to 8
    // those of the end. Slot 0 gets no box, which is why searches through m_txt begin one past its
    // start.
    for (int i = 1; i <= 8; ++i) {
        auto* t = new QLineEdit(m_pctBase);
        t->setObjectName(nomeIndice("Txt", i));
        t->setFont(courier);
        // The limits also protect the conversions made later. Nine digits give a client code of at
        // most 999,999,999, which fits the int that ValidaCampo casts it to, and four characters
        // are what dataValida demands of a year.
        t->setMaxLength(kCampi[i].lunghezza);
        MuoviTwips(t, kCampi[i].left, kCampi[i].top, kCampi[i].width, 330);
        // The code box alone has a search, marked by the highlight colour.
        const QColor sfondo = i == 1 ? ColoreDaNumero(impostazioni().glColoreEvidenza) : QColor(Qt::white);
        t->setStyleSheet(QStringLiteral("QLineEdit{background:%1;color:%2}")
                             .arg(sfondo.name(), ColoreDaNumero(64 * 65536).name()));
        // Through this filter eventFilter sees the box's keys and focus changes: capitals or
        // digits as typed, the arrows between boxes, and the check when the box is left. A box
        // without it would accept anything and never be validated.
        t->installEventFilter(this);
        // The signal textEdited comes from the user's typing only, not from setText, so a box
        // filled by a search or by the date picker does not push the focus on to the next one. The
        // connection on the code box in creaMenu uses textChanged instead, because there a value
        // set by code counts too.
        connect(t, &QLineEdit::textEdited, this, [this, i] { Txt_Change(i); });
        m_txt[i] = t;
    }
    // Tab order as designed: the name box first, the code box last.
    const int ordine[] = {2, 3, 4, 5, 6, 7, 8, 1};
    // Eight boxes make seven links, from 2 to 3 up to 8 to 1, hence the bound on k + 1. The links
    // can be made only now that all the boxes exist.
    for (int k = 0; k + 1 < 8; ++k)
        setTabOrder(m_txt[ordine[k]], m_txt[ordine[k + 1]]);
    // Button 0 serves the start and button 1 the end; cmdData_Click turns the index into the first
    // box of the date, 3 or 6. Each button begins 30 twips inside its year box, so the two look
    // joined: the first year box ends at 1215 + 600 = 1815 and its button starts at 1785.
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
    // These are the same letters GestioneTasti passes to Naviga for Alt with an arrow: P for Left,
    // - for Up, + for Down, U for Right. The four arrays are read by one index, so a change of
    // order in one must be made in all of them, and a change of key must reach the tooltips as
    // well.
    const QChar direzioni[] = {QLatin1Char('P'), QLatin1Char('-'), QLatin1Char('+'), QLatin1Char('U')};
    for (int i = 0; i < 4; ++i) {
        m_img[i] = new QToolButton(m_pctUpDw);
        m_img[i]->setObjectName(QString::fromLatin1(nomiImg[i]));
        m_img[i]->setText(QString::fromLatin1(testiImg[i]));
        m_img[i]->setToolTip(QString::fromUtf8(suggerimenti[i]));
        // The image never takes the focus, so a click on it leaves the cursor in the box where the
        // user was.
        m_img[i]->setFocusPolicy(Qt::NoFocus);
        MuoviTwips(m_img[i], i * 375, 0, 360, 330);
        const QChar d = direzioni[i];
        // The signal pressed arrives before clicked, so the flag is already up when Naviga runs. A
        // box that loses the focus while it is up is not validated; eventFilter lowers it at that
        // leave, or at the next key typed in a box.
        connect(m_img[i], &QToolButton::pressed, this, [this] { m_premutoMouse = true; });
        connect(m_img[i], &QToolButton::clicked, this, [this, d] { Naviga(d); });
    }
    // The index is not the order on screen. From left to right the labels are 0 at 5800, 2 at 6750
    // and 1 at 8800, so the count of clients beyond their limits is LbRec(1) although it stands
    // last.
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
    // Same arrangement as the navigation images: the flag goes up on the press, so a half-typed
    // date or an unknown code does not raise an error message while the user is leaving.
    connect(m_cmdEsci, &QPushButton::pressed, this, [this] { m_premutoMouse = true; });
    connect(m_cmdEsci, &QPushButton::clicked, this, [this] { CmdEsci_Click(); });

    m_msgAspetta = new QLabel(QStringLiteral("ATTENDERE..."), m_pctBase);
    m_msgAspetta->setObjectName(QStringLiteral("MsgAspetta"));
    MuoviTwips(m_msgAspetta, 6000, 0, 3000, 285);
    // This label occupies exactly the place of MsgAspetta, so only one of the two can be read at a
    // time. Both lie over the name box, which runs from 1620 to 10050 twips, and show above it
    // because they are created later.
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
    // There are only two of these headings, for grids 0 and 1: the portfolio strip, grid 2, has no
    // ALLOCATION heading. A loop over all three grids must not index m_lbTitAll with 2.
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
        // A Qt view does not own its model, so the model is given the window as parent and lives
        // as long as it does. The index passed in tells the model which grid it serves: 0 the
        // mandates, 1 the groups, 2 the portfolio.
        m_modelli[i] = new ModelloRigheControllo(i, this);
        g->setModel(m_modelli[i]);
        // When a grid receives the focus, eventFilter sets m_tipoCampo to 0. From then on Enter
        // and the arrows belong to the grid, and F4 no longer opens the search of the code box.
        g->installEventFilter(this);
        m_griglie[i] = g;
    }
    // The portfolio's one row of totals in the low band it has under its
    // heading.
    m_griglie[2]->verticalHeader()->setMinimumSectionSize(0);
    // The minimum is lowered first because a header's minimum is the smallest section it allows,
    // and a style may set it above the height wanted here. The row is then the font's height plus
    // 4 pixels: a 15 pixel font gives a row of 19.
    m_griglie[2]->verticalHeader()->setDefaultSectionSize(m_griglie[2]->fontMetrics().height() + 4);
    // Portfolio on top, groups below it, mandates at the bottom. The band
    // holds its headings and its row whole in the font the desktop gives
    // (a larger one than the band was drawn for pushes what is below down).
    Griglia* striscia = m_griglie[2];
    // Measured after the model and the row height are set, since both enter the sum. With a
    // heading of 24 pixels, a row of 19 and a frame of 1 on each side, 45 pixels are needed; at 15
    // twips a pixel that is 675, so the strip grows from 600 to 675 and giu becomes 75. With a
    // smaller font 600 stands and giu is 0.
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
    // The strip's bar is never shown, but it still holds a position and can be driven. The link
    // runs one way and from both grids, so the strip follows whichever was scrolled last, while
    // the two grids do not move each other.
    for (int i = 0; i < 2; ++i)
        connect(m_griglie[i]->horizontalScrollBar(), &QScrollBar::valueChanged, striscia->horizontalScrollBar(),
                &QScrollBar::setValue);
    // From here down each top is the designed one plus giu, title and grid alike. A control added
    // below the strip needs the same shift, or it will be overlapped as soon as a large font makes
    // the strip taller.
    MuoviTwips(m_lbTitolo[1], 7218, 900 + giu, 3000, 240);
    MuoviTwips(m_lbTitAll[1], 10300, 900 + giu, 3000, 240);
    MuoviTwips(m_griglie[1], 0, 1140 + giu, 11800, 900);
    MuoviTwips(m_lbTitolo[0], 7218, 2070 + giu, 3000, 240);
    MuoviTwips(m_lbTitAll[0], 10300, 2070 + giu, 3000, 240);
    MuoviTwips(m_griglie[0], 0, 2300 + giu, 11800, 1600);
    // The dividing line is a sibling of the grids and must be created after them, because it
    // crosses them and has to be drawn on top.
    m_pctLine = new QFrame(m_picture1);
    m_pctLine->setObjectName(QStringLiteral("pctLine"));
    m_pctLine->setStyleSheet(QStringLiteral("background:#000080"));
    MuoviTwips(m_pctLine, 10170, 315, 40, 2985);
    connect(m_griglie[0]->horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int colonna, int, int nuova) {
                // Only a drag by the user on the mandates grid is recorded, and only for column 2.
                // Widths set by applicaLarghezze arrive with m_inCaricamento up and are ignored;
                // otherwise rounding to whole pixels could alter the stored width at each pass. A
                // drag to 200 pixels is kept as 3000 twips.
                if (colonna == 2 && !m_inCaricamento)
                    m_larghezze[2] = nuova * 15;
            });

    // The client list panel.
    m_pctGrdCli = new QFrame(m_corpo);
    m_pctGrdCli->setObjectName(QStringLiteral("PctGrdCli"));
    m_pctGrdCli->setAutoFillBackground(true);
    // The rule names this one frame on purpose. Labels and item views are also QFrame classes in
    // Qt, so a plain QFrame rule would paint the grid and the labels inside the panel grey as
    // well. The object name must stay as spelled here for the rule to match.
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
    // Three filters are needed because Qt delivers the events to different widgets: Enter goes to
    // the grid itself, mouse releases on the rows to its viewport, and those on the headings to
    // the header's viewport. For a heading eventFilter passes row -1 to rilascioElenco.
    m_grigliaCli->installEventFilter(this);
    m_grigliaCli->viewport()->installEventFilter(this);
    m_grigliaCli->horizontalHeader()->viewport()->installEventFilter(this);
    // A double click and Enter, handled in eventFilter, both end in ApriClienteDaElenco with the
    // row number, so a change in how a client is opened belongs in that method.
    connect(m_grigliaCli, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& i) { ApriClienteDaElenco(i.row()); });
    // One width per column of the client model, in the model's order, with 0 meaning hidden. The
    // loop runs to the model's own column count, so a column added to the model needs an entry
    // here too, or the loop would read past the end of the array.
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
    // The frame is measured before CmdEsci_Click, the handler shared with the exit button, so the
    // size written is that of the list as the user left it. If there is no frame, the sizes
    // already held are written again. The client entries of the menu come back only when the
    // session has a client.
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
    // The boxes fill rows of three. Index 2 lands at left 2860 and top 600, while index 3 starts
    // the second row at left 60 and top 900.
    for (int i = 0; i < 5; ++i) {
        m_chkCheck[i] = new QCheckBox(QString::fromLatin1(nomiCheck[i]), m_pctParam);
        m_chkCheck[i]->setObjectName(nomeIndice("chkCheCK", i));
        MuoviTwips(m_chkCheck[i], 60 + (i % 3) * 1400, 600 + (i / 3) * 300, 1350, 285);
    }
    // The allocation checks follow the allocation switch alone.
    for (int i = 3; i < 5; ++i) {
        // Mouse and focus are shut off instead of disabling the box, so it keeps its normal look
        // and shows its state clearly while the user cannot change it.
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
    // Qt makes radio buttons exclusive among those with the same parent. Each pair therefore has a
    // holder of its own: placed straight on the panel, the clients' and the mandates' choices
    // would form a single group of four and only one could be on.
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
    // Both lists are created without entries. Where eventFilter reads them it keeps just the first
    // letter of the current text, so whatever fills them must use entries that differ in their
    // first letter.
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
    // This holder has the same left and top as pctAdeg and is created later, so it would cover it.
    // Whoever shows one of the two has to hide the other.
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
    // Hiding the panel and clearing m_parametriAperti go together, exactly as for F2 in
    // GestioneTasti. Doing only one would leave the flag saying something different from the
    // screen.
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
    // Shared by the floating panels: it fixes the button's size at 1250 by 345 twips and gives the
    // button back, so a caller can resize it or keep it. The action is moved into the connection,
    // whose context is this window, and so ends with it.
    auto pulsante = [this](QWidget* pannello, const QString& nome, const QString& testo, int l, int t,
                           std::function<void()> azione) {
        auto* b = new QPushButton(testo, pannello);
        b->setObjectName(nome);
        MuoviTwips(b, l, t, 1250, 345);
        connect(b, &QPushButton::clicked, this, std::move(azione));
        return b;
    };
    // The index tells the handler which button was pressed, and its meaning changes from panel to
    // panel. Here 1 confirms and 0 leaves; on the colour panel, the balance panel and pctPP it is
    // 0 that confirms.
    pulsante(m_pctGiovane, QStringLiteral("cmdGiovane(1)"), QStringLiteral("&CONFERMA"), 60, 800,
             [this] { cmdGiovane_Click(1); });
    pulsante(m_pctGiovane, QStringLiteral("cmdGiovane(0)"), QStringLiteral("&USCITA"), 1400, 800,
             [this] { cmdGiovane_Click(0); });
    // This second call gives the final height. The buttons end at 800 + 345 = 1145 twips, beyond
    // the 1000 set at first, and would be cut off without it. The colour panel is enlarged in the
    // same way once its buttons are in.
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
    // Two pairs of background and text buttons, at 60, 1010, 2010 and 2960 twips. The step inside
    // a pair is 950, less than the 1250 that pulsante gives, so each button is narrowed to 900
    // afterwards; otherwise the first of a pair would run under the second.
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
    // The confirmed pair is stored here and not in the recheck callback, which receives no values.
    // The recheck must therefore follow this signal if it is to work with the new band.
    connect(m_pannelloVarianza, &PannelloVarianza::confermato, this, [this](float inferiore, float superiore) {
        m_imp.varMin = inferiore;
        m_imp.varMax = superiore;
    });
    // Gives the entry strip and the grids back to the user when the panel closes, by whichever
    // button. If they were disabled while it was open, this is where they become usable again.
    connect(m_pannelloVarianza, &PannelloVarianza::chiuso, this, [this] {
        m_pctBase->setEnabled(true);
        m_picture1->setEnabled(true);
    });
    // A second pointer to the same widget, not another panel. It owns nothing and must not be
    // deleted separately.
    m_pctScVarz = m_pannelloVarianza;
    // The balance deviation panel: lower and upper percent, and its buttons.
    {
        const char* etichetteSaldo[2] = {"dal      %", "al      %"};
        for (int j = 0; j < 2; ++j) {
            auto* e = new QLabel(QString::fromLatin1(etichetteSaldo[j]), m_pctScSaldo);
            MuoviTwips(e, 60 + j * 1950, 400, 1000, 285);
            m_txtScSaldo[j] = new QLineEdit(m_pctScSaldo);
            // The object names run from 1 while the array runs from 0: txtScSaldo(1) is
            // m_txtScSaldo[0], the lower bound, and txtScSaldo(2) is m_txtScSaldo[1], the upper
            // one.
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
    // Wrapping lets a long line of the run's description break inside the heading, which is 750
    // twips high instead of the usual 285. The two options start at 810 for that reason.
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
    // The third button starts hidden, so the panel opens with confirm and exit only. Its pointer
    // is kept in m_cmdPP so that it can be shown later.
    m_cmdPP[2]->hide();
    MuoviTwips(m_pctPP, 0, 0, 4000, 1900);
}

// Builds the menu bar and sorts what depends on a client into two lists: m_menuCliente holds
// entries and whole submenus of the bar, m_vociCliente single entries inside Varie. Each list can
// then be switched in one pass. A new entry that needs a client must be added to one of them; the
// Utilità menu is in neither.
void CkPersCl::creaMenu()
{
    auto voce = [this](QMenu* menu, const QString& testo, const QString& nome, std::function<void()> azione,
                       const QKeySequence& tasto = QKeySequence()) {
        // A null menu puts the entry straight on the bar, as for Fine and Elenco. An empty key
        // sequence leaves it without a shortcut.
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
        // The client is taken from the code box before the action starts, since the box may hold a
        // code typed but not yet checked and the session may still be on another client. The other
        // entries that work on the client begin in the same way.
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
        // The flag tells eventFilter that the next focus change comes from this command, so the
        // box being left is not validated, with a possible message, in the middle of the print.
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
        // A hook that nobody has filled makes the entry do nothing; calling it without the test
        // would fail. The other hooks used by this menu are tested in the same way.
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
        // Both conditions are tested before the session is touched, so a missing client or an
        // empty hook leaves everything as it was.
        if (prendiCliente() == 0 || !menuHooks().apriSituazioneCliente)
            return;
        // A later unit value moves the check's own end first.
        SeguiGiornoValutazione();
        // What this screen hands the situation is for that opening only:
        // the session comes back as it was.
        Sessione& s = sessione();
        // The four values are put back on every way out of the block, an exception included. The
        // situation must therefore read them before its opening call returns, because afterwards
        // they hold the earlier values again.
        const QScopedValueRollback<int> chiamante(s.gyChiamante), periodo(s.giPeriodo), dataDa(s.glDataDa),
            dataA(s.glDataA);
        // The period the boxes show, a start or end typed or picked since
        // the last check included.
        const PeriodoCheck p = periodoDeiCampi();
        // Boxes closed hold the period the option gives for that end: the
        // situation works its start out the same way, and follows a later
        // unit value as when it proposes its own period.
        s.glDataDa = m_txt[3]->isEnabled() ? p.dataDa : 0;
        // The end is passed whether the boxes are open or closed; only the start is replaced by 0
        // when its box is disabled.
        s.glDataA = p.dataA;
        s.giPeriodo = m_periodoCheck;
        // The situation values the movements this screen copied for its
        // check; a client it did not check (no limits of his own), a period
        // other than the one checked, or a copy another window has filled
        // since, has none there: his situation makes its own copy.
        if (s.glCliCodice != m_clientePreparato || p.dataDa != m_dataDa || p.dataA != m_dataA
            || !copiaMovimentiPropria())
            s.gyChiamante = 0;
        // One difference is enough to clear gyChiamante. If the check ran to 30 June and the end
        // box now reads 31 May, p.dataA no longer equals m_dataA, so the situation is opened with
        // 0 although client and start are the same.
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
        // The pointer is static, so it is shared by all instances of this screen, and being a
        // QPointer it turns null by itself when the window is destroyed. While the window is open
        // this branch only raises it: the period in the boxes is not lent to it again.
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
        // A null result shows nothing and leaves the pointer empty, so the next F12 tries again.
        // Deletion on close is what empties the pointer after a normal use. The window flag is set
        // before show because Qt hides a visible widget when its flags change.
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
    // The action of the submenu stands for the whole of it, so disabling that one action closes
    // off every entry under Varie.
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
    // The sample is brought up to date before the panel is placed, so the panel opens on the
    // current colours.
    connect(colori, &QAction::triggered, this, [this] {
        aggiornaCampioneColori();
        alMargineDestro(m_pctColori);
    });
    utilita->addSeparator();
    QMenu* recenti = utilita->addMenu(QStringLiteral("&Mandati recenti"));
    recenti->setObjectName(QStringLiteral("Mcp_BaseRecenti"));
    QAction* giorni = recenti->addAction(QStringLiteral("&Definizione dei giorni"));
    giorni->setObjectName(QStringLiteral("Mcp_DefGG"));
    // The box is refilled with the value in force at each opening, so a number typed earlier and
    // never confirmed does not reappear.
    connect(giorni, &QAction::triggered, this, [this] {
        m_txtGgGiovane->setText(QString::number(m_imp.giorniRecenti));
        alMargineDestro(m_pctGiovane);
    });
    QAction* sfondo = recenti->addAction(QStringLiteral("&Sfondo Mandati recenti"));
    sfondo->setObjectName(QStringLiteral("Mcp_Sfondo"));
    connect(sfondo, &QAction::triggered, this, [this] {
        const QString c = ScegliColore(this).trimmed();
        // An empty answer means no colour was chosen: neither the setting in memory nor the stored
        // one is touched, and the client is not checked again.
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
        // The new colour is already in m_imp at this point, as applicaStile takes no argument and
        // has to find it there. The steps that follow need a client, whereas the style is applied
        // and the colour stored even without one.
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

// Sets one column for all three grids, which share their widths. The column must lie between 0 and
// kColonneCheck - 1, since the index is not checked. A width of 0 or less is stored, but the grids
// keep the width they had.
void CkPersCl::impostaLarghezzaColonna(int colonna, int twips)
{
    m_larghezze[colonna] = twips;
    applicaLarghezze();
}

// Copies the stored widths to the three grids, so that their columns stay aligned and the strip
// can follow the scrolling of the others. A width dragged on the mandates grid reaches the other
// two only when this runs.
void CkPersCl::applicaLarghezze()
{
    const bool prima = m_inCaricamento;
    // Raised so that the sectionResized handler does not take these changes for a drag by the
    // user. The earlier value is put back at the end instead of false: if a load in progress had
    // already raised it, it must stay up until that load is over.
    m_inCaricamento = true;
    for (Griglia* g : m_griglie)
        for (int c = 0; c < kColonneCheck; ++c)
            if (m_larghezze[c] > 0)
                g->setLarghezzaTwips(c, m_larghezze[c]);
    m_inCaricamento = prima;
}

// Shows or hides columns from three states: m_tipoPerformance, the chkVedi box and
// m_esponiAllocation. It listens to none of them, so it must be called again after any of them
// changes. Its result is also what colonne reports.
void CkPersCl::aggiornaVisibilitaColonne()
{
    for (int i = 0; i < 3; ++i) {
        Griglia* g = m_griglie[i];
        // The columns from Colore to the last carry data for the styles, not figures to read, so
        // they are hidden in every grid whatever the options.
        for (int c = ModelloRigheControllo::Colore; c < kColonneCheck; ++c)
            g->setColumnHidden(c, true);
        // Adjustments: never with yields, otherwise as "chkVedi" says.
        const bool adeg = m_tipoPerformance && m_chkVedi->isChecked();
        // Both conditions must hold. With chkVedi ticked but m_tipoPerformance at zero, adeg is
        // false and both adjustment columns stay hidden.
        g->setColumnHidden(ModelloRigheControllo::AdeguaMin, !adeg);
        g->setColumnHidden(ModelloRigheControllo::AdeguaMax, !adeg);
        // The allocation columns go with the allocation in every grid: the
        // window is as wide as the columns shown, and the total strip's own
        // would lie past its edge.
        for (int c = ModelloRigheControllo::PesoInvEff; c <= ModelloRigheControllo::PercAlcMax; ++c)
            g->setColumnHidden(c, !m_esponiAllocation);
    }
}

// Gives the stored twips and the visibility of every column of one grid, 0 to 2. Hidden columns
// are included with their width, so that position in the result equals column number; whoever adds
// up widths has to skip those marked as not visible.
QVector<ColonnaMisurata> CkPersCl::colonne(int griglia) const
{
    QVector<ColonnaMisurata> v;
    for (int c = 0; c < kColonneCheck; ++c)
        v.push_back({m_larghezze[c], !m_griglie[griglia]->isColumnHidden(c)});
    return v;
}

} // namespace vestra
