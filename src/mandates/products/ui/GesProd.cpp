// GesProd: the controls, the opening, the display of a product, the keys and
// the field entry.
#include "mandates/products/ui/GesProd.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "core/Impostazioni.h"
#include "core/Percorsi.h"
#include "core/Sessione.h"
#include "core/StatoCore.h"
#include "core/ui/CasellaCodice.h"
#include "core/ui/Geometria.h"
#include "core/ui/RicercaProdotti.h"
#include "core/ui/StatoFinestre.h"
#include "core/ui/TastiFunzione.h"
#include "core/ui/kit/Kit.h"
#include "mandates/EditorMandato.h"
#include "mandates/products/EditorProdotto.h"
#include "mandates/products/ListeProdotto.h"
#include "mandates/products/RecordProdotto.h"
#include "mandates/products/ui/ModelloRipartizione.h"
#include "platform/db/Database.h"
#include "platform/ini/Ini.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/Griglia.h"
#include "platform/ui/EditFields.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Twips.h"
#include "platform/util/Convert.h"
#include "platform/util/DayNumber.h"
#include "platform/util/Format.h"
#include "services/PeriodDates.h"
#include "services/ProdottiRicerca.h"
#include "services/ui/ListeCombo.h"

namespace vestra {

namespace {

constexpr int kLarghezzaProgetto = 10800;   // twips
constexpr int kAltezzaBase = 8300;
// The taller height applies when the distributor's panel is shown, that is for both the RKT and
// the RKW network codes. Carica picks between the two heights.
constexpr int kAltezzaRKT = 9100;
// The background of the box with a look-up (the currency).
const QColor kColoreRicerca(255, 255, 192);

QLabel* etichetta(const QString& testo, QWidget* genitore)
{
    auto* l = new QLabel(testo, genitore);
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return l;
}

QPushButton* pulsante(const QString& nome, const QString& testo, QWidget* genitore)
{
    auto* b = new QPushButton(testo, genitore);
    b->setObjectName(nome);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter would then press
    // one. Here Enter has to move the focus instead.
    b->setAutoDefault(false);
    return b;
}

QComboBox* lista(const QString& nome, QWidget* genitore)
{
    auto* c = new QComboBox(genitore);
    c->setObjectName(nome);
    c->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return c;
}

QLineEdit* riga(const QString& nome, int lunghezza, QWidget* genitore)
{
    auto* e = new QLineEdit(genitore);
    e->setObjectName(nome);
    e->setMaxLength(lunghezza);
    return e;
}

// Prices (6, 10, 14) and the rates from 16 up are aligned right. These are the same boxes
// costruisci gives kind 2; the period number, 15, holds digits but stays on the left.
bool allineatoADestra(int i)
{
    return i == 6 || i == 10 || i == 14 || i >= 16;
}

} // namespace

// Builds the controls only. Nothing is read from the archive until Carica runs, so a window that
// is constructed but not loaded has empty boxes and lists.
GesProd::GesProd(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("GesProd"));
    setWindowTitle(QStringLiteral("GESTIONE PRODOTTI"));
    setModal(true);
    // The window runs the program-wide keys itself, around its focus flag.
    escludiTastiFunzione(this);
    costruisci();
}

// Creates numbered box i, stores it in m_txt and wires it to the window. The kind comes from
// TipoCampo[i], so costruisci must fill that array before the first call. Boxes run from 1 to 22,
// and the rest of the window addresses them by that number.
QLineEdit* GesProd::nuovaCasella(int i, int lunghezza)
{
    auto* e = new QLineEdit(this);
    e->setObjectName(QStringLiteral("Txt(%1)").arg(i));
    m_txt[size_t(i)] = e;
    // Within the class, TipoCampo means the member array of kinds, so the type of the same name
    // has to be reached through its namespace.
    const int k = TipoCampo[size_t(i)];
    using Tipo = vestra::TipoCampo;
    CampoEdit* c = kit::campo(e, k == 0 ? Tipo::Maiuscolo : k == 1 ? Tipo::Cifre : Tipo::Decimale, lunghezza);
    CampoEdit::Opzioni o = c->opzioni();
    o.invioAvanza = false;   // Enter is the window's: it moves down the ring
    c->setOpzioni(o);
    connect(c, &CampoEdit::entrato, this, [this, i] { entrato(i); });
    connect(c, &CampoEdit::uscito, this, [this, i] { uscito(i); });
    // Only 18 to 21 feed the two calculated fee amounts. While InCaricamento is up nothing is
    // calculated, since a pair would be half old and half new; whoever loads the boxes calls
    // CalcolaFee afterwards.
    connect(e, &QLineEdit::textChanged, this, [this, i] {
        if (!InCaricamento && i >= 18 && i <= 21)
            CalcolaFee();
    });
    e->installEventFilter(this);
    const QChar campione = k == 1 ? QLatin1Char('8') : QLatin1Char('N');
    // The width is measured in the box's own font with a sample as long as the box, at least two
    // characters. The year box, for instance, has room for "8888" and the currency box for "NNN",
    // plus 16 pixels for frame and margins.
    e->setFixedWidth(e->fontMetrics().horizontalAdvance(QString(std::max(lunghezza, 2), campione)) + 16);
    if (allineatoADestra(i))
        e->setAlignment(Qt::AlignRight);
    return e;
}

// Makes a date out of three consecutive boxes, day, month and year, plus the button that goes with
// them. nuovaData(7, 1) creates boxes 7, 8 and 9 and cmdData[1]. VisualizzaProdotto relies on that
// order when it fills a date from its first box.
QWidget* GesProd::nuovaData(int primo, int indicePulsante)
{
    auto* w = new QWidget(this);
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(2);
    h->addWidget(nuovaCasella(primo, 2));
    h->addWidget(nuovaCasella(primo + 1, 2));
    h->addWidget(nuovaCasella(primo + 2, 4));
    QPushButton* b = pulsante(QStringLiteral("cmdData(%1)").arg(indicePulsante), QStringLiteral(">"), w);
    b->setFixedWidth(b->fontMetrics().horizontalAdvance(QStringLiteral(">>")) + 16);
    cmdData[size_t(indicePulsante)] = b;
    h->addWidget(b);
    h->addStretch(1);
    return w;
}

void GesProd::costruisci()
{
    // Field kinds: capitals for the currency and the ISIN, decimal numbers for
    // prices, rates and percentages, digits for the dates and the period.
    TipoCampo.fill(1);
    TipoCampo[1] = TipoCampo[2] = 0;
    for (int i : {6, 10, 14, 16, 17, 18, 19, 20, 21, 22})
        TipoCampo[size_t(i)] = 2;

    auto* v = new QVBoxLayout(this);

    // Code and descriptions.
    auto* testata = new QGridLayout;
    testata->addWidget(etichetta(QStringLiteral("Codice"), this), 0, 0);
    Cod2 = riga(QStringLiteral("Cod2"), 10, this);
    // The two code boxes stay put on Enter and when they are full. Enter is dealt with by the
    // window's own key handling, and a complete code must not push the user on to the next box.
    CampoEdit::Opzioni oc;
    oc.invioAvanza = false;
    oc.avanzaPieno = false;
    CampoEdit::installa(Cod2, vestra::TipoCampo::Maiuscolo, oc);
    TxtNC = riga(QStringLiteral("TxtNC"), 10, this);
    CampoEdit::installa(TxtNC, vestra::TipoCampo::Maiuscolo, oc);
    TxtNC->installEventFilter(this);
    TxtNC->hide();
    // The new-code box lies exactly over the code box.
    testata->addWidget(Cod2, 0, 1, Qt::AlignLeft);
    testata->addWidget(TxtNC, 0, 1, Qt::AlignLeft);
    testata->addWidget(etichetta(QStringLiteral("Descrizione"), this), 0, 2);
    Des2 = riga(QStringLiteral("Des2"), 60, this);
    Des2->installEventFilter(this);
    // The box takes longer descriptions than it shows: 40 wide letters is the least room, and
    // longer text scrolls inside it.
    Des2->setMinimumWidth(Des2->fontMetrics().horizontalAdvance(QString(40, QLatin1Char('N'))) + 16);
    testata->addWidget(Des2, 0, 3, 1, 3);
    testata->addWidget(etichetta(QStringLiteral("Descrizione originaria"), this), 1, 0, 1, 2);
    DesDitta = riga(QStringLiteral("DesDitta"), 99, this);
    testata->addWidget(DesDitta, 1, 2, 1, 3);
    chkCorvel = new QCheckBox(QStringLiteral("Corvel"), this);
    chkCorvel->setObjectName(QStringLiteral("chkCorvel"));
    testata->addWidget(chkCorvel, 1, 5);
    testata->setColumnStretch(4, 1);
    v->addLayout(testata);

    // Category, groups, class and the two choices.
    auto* liste = new QGridLayout;
    cmdCateg = pulsante(QStringLiteral("cmdCateg"), QStringLiteral("C&ategoria"), this);
    cmbCateg = lista(QStringLiteral("cmbCateg"), this);
    cmbCateg->setMinimumContentsLength(14);
    cmbCateg->installEventFilter(this);
    lbBC_Categ = new QLabel(this);
    lbBC_Categ->setObjectName(QStringLiteral("lbBC_Categ"));
    // The category's class shows here once one is chosen: its room is kept
    // from the start, so the window does not widen under the user.
    lbBC_Categ->setMinimumWidth(lbBC_Categ->fontMetrics().horizontalAdvance(QStringLiteral("Buoni/Cattivi = 99")) + 4);
    {
        QSizePolicy sp = lbBC_Categ->sizePolicy();
        sp.setRetainSizeWhenHidden(true);
        lbBC_Categ->setSizePolicy(sp);
    }
    lbBC_Categ->hide();
    liste->addWidget(cmdCateg, 0, 0);
    liste->addWidget(cmbCateg, 0, 1);
    liste->addWidget(lbBC_Categ, 0, 2);
    for (int g = 0; g < 2; ++g) {
        cmdGruppiBtn[size_t(g)] = pulsante(QStringLiteral("cmdGruppi(%1)").arg(g),
                                           g == 0 ? QStringLiteral("&Gruppo 1") : QStringLiteral("&Gruppo 2"), this);
        cmbGruppi[size_t(g)] = lista(QStringLiteral("cmbGruppi(%1)").arg(g), this);
        cmbGruppi[size_t(g)]->setMinimumContentsLength(16);
        liste->addWidget(cmdGruppiBtn[size_t(g)], 1 + g, 0);
        liste->addWidget(cmbGruppi[size_t(g)], 1 + g, 1, 1, 2);
    }
    liste->addWidget(etichetta(QStringLiteral("Buoni/Cattivi "), this), 0, 3);
    cmbBuoniCattivi = lista(QStringLiteral("cmbBuoniCattivi"), this);
    liste->addWidget(cmbBuoniCattivi, 0, 4);
    liste->addWidget(etichetta(QStringLiteral("Gestione Indici"), this), 1, 3);
    cmbIndici = lista(QStringLiteral("cmbIndici"), this);
    liste->addWidget(cmbIndici, 1, 4, Qt::AlignLeft);
    liste->addWidget(etichetta(QStringLiteral("Esponi prezzo d'acquisto come Invest. Effettivo"), this), 2, 3);
    cmbInvEff = lista(QStringLiteral("cmbInvEff"), this);
    liste->addWidget(cmbInvEff, 2, 4, Qt::AlignLeft);
    liste->setColumnStretch(5, 1);
    v->addLayout(liste);

    // The data boxes on the left, the split on the right.
    auto* centro = new QHBoxLayout;
    auto* dati = new QGridLayout;
    dati->addWidget(etichetta(QStringLiteral("Valuta"), this), 0, 0);
    auto* r0 = new QHBoxLayout;
    r0->addWidget(nuovaCasella(1, 3));
    r0->addSpacing(12);
    r0->addWidget(etichetta(QStringLiteral("Codice ISIN"), this));
    r0->addWidget(nuovaCasella(2, 12));
    Command1 = pulsante(QStringLiteral("Command1"), QStringLiteral("&SCHEDA"), this);
    r0->addWidget(Command1);
    r0->addStretch(1);
    dati->addLayout(r0, 0, 1, 1, 3);
    const char* const date[] = {"Emissione", "Acquisto", "Scadenza"};
    for (int k = 0; k < 3; ++k) {
        // Each date row takes four numbers: three for the date and one for its price. So issue has
        // 3 to 5 with price 6, purchase 7 to 9 with price 10, maturity 11 to 13 with price 14.
        const int primo = 3 + 4 * k;
        dati->addWidget(etichetta(QString::fromUtf8(date[k]), this), 1 + k, 0);
        dati->addWidget(nuovaData(primo, k), 1 + k, 1);
        dati->addWidget(etichetta(QStringLiteral("prezzo"), this), 1 + k, 2);
        dati->addWidget(nuovaCasella(primo + 3, 11), 1 + k, 3, Qt::AlignLeft);
    }
    dati->addWidget(etichetta(QStringLiteral("Periodicità"), this), 4, 0);
    auto* r4 = new QHBoxLayout;
    r4->addWidget(nuovaCasella(15, 3));
    Combo3 = lista(QStringLiteral("Combo3"), this);
    Combo3->installEventFilter(this);
    r4->addWidget(Combo3);
    r4->addStretch(1);
    dati->addLayout(r4, 4, 1);
    auto* r5 = new QHBoxLayout;
    r5->addWidget(etichetta(QStringLiteral("Tasso int."), this));
    r5->addWidget(nuovaCasella(16, 6));
    r5->addWidget(etichetta(QStringLiteral("%"), this));
    r5->addSpacing(12);
    r5->addWidget(etichetta(QStringLiteral("Tassazione"), this));
    r5->addWidget(nuovaCasella(17, 6));
    r5->addWidget(etichetta(QStringLiteral("%"), this));
    r5->addStretch(1);
    dati->addLayout(r5, 5, 0, 1, 4);

    auto* fee = new QGroupBox(QStringLiteral("Management Fee"), this);
    fee->setObjectName(QStringLiteral("frFee"));
    auto* gf = new QGridLayout(fee);
    const char* const percentuali[] = {"Commiss. di gestione", "di cui al promotore", "Commissioni varie",
                                       "di cui al promotore", "Su Spese o Commissioni"};
    for (int k = 0; k < 5; ++k) {
        // The five percentages are boxes 18 to 22. Boxes 19 and 21 are shares of the percentage
        // just above them, so their rows also get a label for the resulting figure: lbFee[0] for
        // 19 and lbFee[1] for 21.
        const int i = 18 + k;
        gf->addWidget(etichetta(QString::fromUtf8(percentuali[k]), fee), k, 0);
        QLineEdit* e = nuovaCasella(i, 6);
        e->setParent(fee);
        gf->addWidget(e, k, 1);
        const bool quota = i == 19 || i == 21;
        gf->addWidget(etichetta(quota ? QStringLiteral("%   =") : QStringLiteral("%"), fee), k, 2);
        if (quota) {
            // A reference to the member's slot, so that the label created on the next line is
            // stored in lbFee and CalcolaFee can find it.
            QLabel*& l = lbFee[size_t(i == 19 ? 0 : 1)];
            l = new QLabel(fee);
            l->setObjectName(QStringLiteral("lbFee(%1)").arg(i == 19 ? 0 : 1));
            l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            l->setMinimumWidth(l->fontMetrics().horizontalAdvance(QStringLiteral("8888,888")) + 8);
            gf->addWidget(l, k, 3);
        }
    }
    gf->setColumnStretch(4, 1);
    dati->addWidget(fee, 6, 0, 1, 4);
    dati->setRowStretch(7, 1);
    centro->addLayout(dati, 3);

    auto* split = new QVBoxLayout;
    TDBGrid1 = new Griglia(this);
    TDBGrid1->setObjectName(QStringLiteral("TDBGrid1"));
    TDBGrid1->setOrdinamentoAutomatico(false);
    m_ripartizione = new ModelloRipartizione(this);
    // The model goes in before the column widths are set: without a model the header has no
    // sections, and the widths would be lost.
    TDBGrid1->setModel(m_ripartizione);
    m_delegato = new DelegatoCategoria(TDBGrid1);
    TDBGrid1->setItemDelegate(m_delegato);
    TDBGrid1->setSelectionBehavior(QAbstractItemView::SelectItems);
    TDBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    TDBGrid1->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                              | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    TDBGrid1->verticalHeader()->setDefaultSectionSize(TDBGrid1->fontMetrics().height() + 6);
    TDBGrid1->horizontalHeader()->setStretchLastSection(true);
    TDBGrid1->setColumnWidth(ModelloRipartizione::ColProdotto, twipsToPx(900));
    TDBGrid1->setColumnWidth(ModelloRipartizione::ColCategoria, twipsToPx(1500));
    TDBGrid1->horizontalHeader()->setMinimumSectionSize(TDBGrid1->fontMetrics().horizontalAdvance(QStringLiteral("888,88")) + 12);
    TDBGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The horizontal scroll bar is switched off, so the grid must be wide enough for its columns:
    // the two fixed ones, the smallest section for the last one, and some room for the row header
    // and the frame.
    TDBGrid1->setMinimumWidth(twipsToPx(900 + 1500) + TDBGrid1->horizontalHeader()->minimumSectionSize()
                              + TDBGrid1->fontMetrics().horizontalAdvance(QStringLiteral("888")) + 24);
    TDBGrid1->installEventFilter(this);
    split->addWidget(TDBGrid1, 1);
    auto* tot = new QHBoxLayout;
    tot->addStretch(1);
    tot->addWidget(etichetta(QStringLiteral("Totale"), this));
    lbTot = new QLabel(this);
    lbTot->setObjectName(QStringLiteral("lbTot"));
    lbTot->setFrameShape(QFrame::Panel);
    lbTot->setFrameShadow(QFrame::Sunken);
    lbTot->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lbTot->setMinimumWidth(lbTot->fontMetrics().horizontalAdvance(QStringLiteral("8888,88")) + 10);
    tot->addWidget(lbTot);
    split->addLayout(tot);
    centro->addLayout(split, 2);
    v->addLayout(centro, 1);

    // The distributor's panel.
    pctRKT = new QFrame(this);
    pctRKT->setObjectName(QStringLiteral("pctRKT"));
    pctRKT->setFrameShape(QFrame::StyledPanel);
    auto* gr = new QHBoxLayout(pctRKT);
    const char* const rkt[] = {"Macro Categ.", "Categ. AssoG", "Codice RKT"};
    const int lunghezzeRkt[] = {20, 60, 10};
    for (int k = 0; k < 3; ++k) {
        gr->addWidget(etichetta(QString::fromUtf8(rkt[k]), pctRKT));
        txtRKT[size_t(k)] = riga(QStringLiteral("txtRKT(%1)").arg(k), lunghezzeRkt[k], pctRKT);
        // The sample stops at 16 letters, otherwise the box of 60 characters would force the whole
        // window wider. That box takes a double share of the spare room instead.
        txtRKT[size_t(k)]->setMinimumWidth(
            txtRKT[size_t(k)]->fontMetrics().horizontalAdvance(QString(std::min(lunghezzeRkt[k], 16), QLatin1Char('N'))) + 16);
        gr->addWidget(txtRKT[size_t(k)], k == 1 ? 2 : 1);
    }
    v->addWidget(pctRKT);

    auto* comandi = new QHBoxLayout;
    comandi->addStretch(1);
    const char* const testi[] = {"&CONFERMA", "&USCITA", "&ELIMINA", "&DUPLICA"};
    // The list gives the order on screen and of creation, confirm, delete, duplicate, exit. The
    // number k stays the button's identity: it indexes CmdT and is what CmdT_Click receives, so
    // the buttons can be rearranged here without touching the handler.
    for (int k : {0, 2, 3, 1}) {
        CmdT[size_t(k)] = pulsante(QStringLiteral("CmdT(%1)").arg(k), QString::fromUtf8(testi[k]), this);
        // A click on "&CONFERMA" leaves no box: the confirm checks them all
        // once, however it is given.
        if (k == 0)
            CmdT[0]->setFocusPolicy(Qt::TabFocus);
        // The exit button takes no focus: leaving by it never runs the check
        // of the box in hand (an empty or stored new code after "&DUPLICA"
        // would otherwise keep the window open).
        if (k == 1)
            CmdT[1]->setFocusPolicy(Qt::NoFocus);
        CmdT[size_t(k)]->installEventFilter(this);
        comandi->addWidget(CmdT[size_t(k)]);
        connect(CmdT[size_t(k)], &QPushButton::clicked, this, [this, k] { CmdT_Click(k); });
    }
    v->addLayout(comandi);

    // Reactions.
    for (int k = 0; k < 3; ++k)
        connect(cmdData[size_t(k)], &QPushButton::clicked, this, [this, k] { cmdData_Click(k); });
    connect(cmdCateg, &QPushButton::clicked, this, [this] { cmdCateg_Click(); });
    for (int g = 0; g < 2; ++g)
        connect(cmdGruppiBtn[size_t(g)], &QPushButton::clicked, this, [this, g] { cmdGruppi_Click(g); });
    // The class a category proposes goes back with the stored category.
    m_figure.figura({cmbCateg}, {cmbBuoniCattivi}, [this] { cmbCateg_Click(); }, [this] { lbBC_Categ->hide(); });
    // QComboBox sends activated when the user picks an entry, not when setCurrentIndex is called.
    // Showing a stored category in MostraProdotto therefore does not go through this path and
    // cannot replace the stored class.
    connect(cmbCateg, &QComboBox::activated, this, [this] { m_figure.uscita(cmbCateg); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(m_ripartizione, &ModelloRipartizione::totaleCambiato, this, [this] { TotaleRipartizione(); });
    connect(m_ripartizione, &ModelloRipartizione::categoriaRifiutata, this, [this] {
        // After the grid has finished its edit.
        QMetaObject::invokeMethod(this, [] { MsgBox(QStringLiteral("CATEGORIA INESISTENTE"), vbOKOnly); },
                                  Qt::QueuedConnection);
    });
    // The shortcut context covers the window and its children, so F9 works wherever the focus is.
    // tastoGiu has its own branch for an F9 that arrives as an ordinary key press.
    auto* f9 = new QShortcut(QKeySequence(Qt::Key_F9), this);
    f9->setContext(Qt::WidgetWithChildrenShortcut);
    connect(f9, &QShortcut::activated, this, [this] { SistemaProdotti(); });
}

// The index is not checked here: i must be between 1 and kCampi. No box is created under 0, the
// value that elsewhere means "no box".
QString GesProd::testo(int i) const
{
    return m_txt[size_t(i)]->text();
}

void GesProd::impostaTesto(int i, const QString& t)
{
    m_txt[size_t(i)]->setText(t);
}

// Returns true once TabProdotti can really be read, false when the user gives up. Every round
// repeats the whole test, so a retry succeeds as soon as the archive is back. The COUNT with a
// false condition reads no product, yet it returns one row holding 0, which is a valid value; an
// invalid one means the query itself failed.
bool GesProd::ApriArchivioProdotti()
{
    for (;;) {
        // Fetched anew in every round, so that a retry does not go on testing a connection
        // replaced in the meantime.
        Database& d = Database::current();
        if (d.isOpen() && d.hasTable(QStringLiteral("TabProdotti"))
            && d.scalar(QStringLiteral("SELECT COUNT(*) FROM TabProdotti WHERE 0")).isValid())
            return true;
        const QString errore = d.isOpen() ? d.lastError() : QStringLiteral("archivio non aperto");
        const QString titolo = QStringLiteral("ERRORE IN APERTURA ARCHIVIO PRODOTTI");
        // The database may have no error text to give, for example when the table is simply not
        // there; the title then serves as the message too.
        if (MsgBox(errore.isEmpty() ? titolo : errore, vbRetryCancel + vbExclamation, titolo) != vbRetry)
            return false;
    }
}

GesProd::~GesProd()
{
    // The boxes are taken down after this window's own part: nothing they
    // send or filter may reach it then.
    for (QWidget* w : findChildren<QWidget*>()) {
        w->removeEventFilter(this);
        w->disconnect(this);
    }
    // entrato and uscito are sent by the CampoEdit objects and not by the line edits, so cutting
    // off the widgets above is not enough.
    for (CampoEdit* c : findChildren<CampoEdit*>())
        c->disconnect(this);
}

// Prepares the window for one opening; apri calls it before exec. The order matters: the archive
// is tested first, the lists are filled before a product is shown because MostraProdotto selects
// entries in them, and the boxes are cleared before the code to show is handed over.
void GesProd::Carica(const ParametriGesProd& p)
{
    BusyCursor attesa;
    m_par = p;
    // Mode 1 enters a new product from the presets in the parameters. With another number
    // MostraProdotto looks the code up first, and 9 additionally keeps the opening code when no
    // product is found.
    m_modo = ValoreNumerico(p.plGestIns) == 1 ? 1 : int(ValoreNumerico(p.plGestIns));
    m_codiceAperto = p.plCodProd.trimmed();
    m_pgChange = false;
    Sessione& s = sessione();
    s.gsProdotto.clear();
    // 1-2.
    m_archivioAperto = ApriArchivioProdotti();
    InCaricamento = true;
    ImpostaDimensioniProgetto(this, kLarghezzaProgetto, kAltezzaBase);
    // A position counts only when both coordinates are above zero. With 200 and 0, for instance,
    // both are passed as 0 and the 200 is dropped.
    RipristinaFinestra(this, true, p.plPosX > 0 && p.plPosY > 0 ? p.plPosX : 0,
                       p.plPosX > 0 && p.plPosY > 0 ? p.plPosY : 0);
    fSaltaControllo = false;
    m_giI = 0;
    if (!m_archivioAperto) {
        // Only closing is useful.
        for (QPushButton* b : {CmdT[0], CmdT[2], CmdT[3]})
            b->setEnabled(false);
        InCaricamento = false;
        return;
    }
    m_esportazione = CaricaProdExpo();

    // 6-7. The lists.
    CaricaBuoniCattivi(cmbBuoniCattivi);
    CaricaCategorie();
    CaricaGruppi(0);
    CaricaGruppi(1);
    Combo3->clear();
    // The position in this list is the stored period type: 0 blank, 1 days, 2 months, 3 years.
    // VisualizzaProdotto selects by that number, so reordering the entries would change the
    // meaning of stored products.
    Combo3->addItems({QStringLiteral(" "), QStringLiteral("giorni"), QStringLiteral("mesi"), QStringLiteral("anni")});
    Combo3->setCurrentIndex(0);
    cmbInvEff->clear();
    // Here too the position is the stored value: acqInvEff 0 shows "No" and 1 shows "Si".
    cmbInvEff->addItems({QStringLiteral("No"), QStringLiteral("Si")});
    cmbIndici->clear();
    // Mind the order, which is the reverse of the list above: the stored noIndici is 0 for "Si", 1
    // for "No" and 2 for "Chiuso".
    cmbIndici->addItems({QStringLiteral("Si"), QStringLiteral("No"), QStringLiteral("Chiuso")});
    m_delegato->setVoci(CategorieRipartibili());

    // 8. Sizes from the table.
    const int lc = LunghezzaCodiceProdotto();
    Cod2->setMaxLength(lc);
    TxtNC->setMaxLength(lc);
    // Takes the larger of the design width, 120 twips a character plus 120, and the width of as
    // many "W" in the real font. For a code of 10 characters the first is 1320 twips; the second
    // wins when the font is wide, so that no code is cut.
    const int larghezza = std::max(twipsToPx(120 * lc + 120),
                                   Cod2->fontMetrics().horizontalAdvance(QString(lc, QLatin1Char('W'))) + 12);
    Cod2->setFixedWidth(larghezza);
    TxtNC->setFixedWidth(larghezza);
    Des2->setMaxLength(LunghezzaDescrizioneProdotto());
    // The code can be typed only when the window was opened without one. A blank code counts as
    // none, since m_codiceAperto is trimmed.
    Cod2->setEnabled(m_codiceAperto.isEmpty());

    // 10.
    PulisciCampi();
    // 12. Network panels; the height is the design's, never a stored one:
    // an outer height, frame included, as every size the window is given
    // (taken as the client's, the window would open one frame taller once
    // a size was stored than the first time).
    const QString rete = impostazioni().gsCodiceRete;
    chkCorvel->setVisible(rete == QLatin1String("CRV"));
    const bool rkt = rete == QLatin1String("RKT") || rete == QLatin1String("RKW");
    pctRKT->setVisible(rkt);
    ImpostaHeightTwips(this, rkt ? kAltezzaRKT : kAltezzaBase);
    // With a large font the contents may need more than the design height; the window then grows
    // in height and keeps its width.
    if (height() < minimumSizeHint().height())
        resize(width(), minimumSizeHint().height());
    // 13-14.
    statoCore().gsCodiceScelto = p.plCodProd;
    // Both hand-over values are set after PulisciCampi because it empties them. MostraProdotto
    // takes the code to look up from there and not from the parameters.
    statoCore().gsDescrizioneScelta = p.plDesProd;
    MostraProdotto();
    InCaricamento = false;
}

// Brings a product into the window. Mode 1 fills the boxes from the parameters and returns.
// Otherwise VisualizzaProdotto reads the record and fills the plain boxes, then this method
// selects the list entries and loads the split. If nothing was found the window turns into the
// entry of a new product. The loaded state is recorded last, when everything is in place.
void GesProd::MostraProdotto()
{
    if (m_modo == 1) {
        // A new product from the presets.
        Cod2->setText(m_par.plCodProd.trimmed());
        Des2->setText(m_par.plDesProd);
        DesDitta->setText(m_par.plDesProd);
        chkCorvel->setChecked(m_par.PlDitta == QLatin1String("A"));
        impostaTesto(1, m_par.PlMoneta);
        impostaTesto(2, m_par.plISIN);
        // A product not yet stored can be neither deleted nor duplicated.
        CmdT[2]->setEnabled(false);
        CmdT[3]->setEnabled(false);
        m_ripartizione->setCategorie(m_vociCategorie);
        m_ripartizione->imposta(Cod2->text(), {});
        MostraCifra(Txt(22), PercentualeCommissioni());
        CalcolaFee();
        m_caricate.nuovo();
        m_righeCaricate.clear();
        fSaltaControllo = false;
        return;
    }
    // The code is shown and sought trimmed, as the save takes it.
    VisualizzaProdotto(statoCore().gsCodiceScelto);
    // gsCodiceTrovato is empty when the code was blank, was not found or could not be read. This
    // is noted before the next step, because mode 9 then puts the opening code into the same
    // variable as a proposal and the test would no longer tell the cases apart.
    const bool nuovo = gsCodiceTrovato.isEmpty();
    if (nuovo)
        gsCodiceTrovato = m_modo == 9 ? m_codiceAperto : QString();
    // VisualizzaProdotto fills the percentages with InCaricamento up, when the boxes' own handler
    // does nothing, so the two amounts are worked out here.
    CalcolaFee();
    Cod2->setText(gsCodiceTrovato);
    Des2->setText(gsDescrizioneTrovata);
    // The category as stored: a twin stored with blanks is a row of its
    // own; else the first that reads the same.
    if (const int esatta = cmbCateg->findText(m_categoria, Qt::MatchExactly | Qt::MatchCaseSensitive); esatta >= 0)
        cmbCateg->setCurrentIndex(esatta);
    else
        for (int k = 0; k < cmbCateg->count(); ++k)
            if (cmbCateg->itemText(k).trimmed() == m_categoria.trimmed()) {
                cmbCateg->setCurrentIndex(k);
                break;
            }
    for (int g = 0; g < 2; ++g) {
        QComboBox* c = cmbGruppi[size_t(g)];
        // Groups are matched on their first character alone, which is the part VisualizzaProdotto
        // keeps. An empty group looks for an entry starting with a blank. If no entry matches, the
        // list stays without a selection.
        const QString lettera = m_gruppo[size_t(g)].isEmpty() ? QStringLiteral(" ") : m_gruppo[size_t(g)].left(1);
        c->setCurrentIndex(-1);
        for (int k = 0; k < c->count(); ++k)
            if (c->itemText(k).left(1) == lettera) {
                c->setCurrentIndex(k);
                break;
            }
    }
    // A class outside the list leaves it unselected, rather than showing a class the product does
    // not have. The index setting below falls back to entry 0 instead.
    cmbBuoniCattivi->setCurrentIndex(m_classe >= 0 && m_classe < cmbBuoniCattivi->count() ? m_classe : -1);
    cmbIndici->setCurrentIndex(m_indici >= 0 && m_indici < cmbIndici->count() ? m_indici : 0);
    // The split held for the product shown.
    QVector<RigaRipartizione> righe;
    // The second condition is needed for mode 9: there gsCodiceTrovato holds the proposed code
    // although no stored product, and so no split, belongs to it.
    if (!gsCodiceTrovato.isEmpty() && !nuovo) {
        try {
            righe = LeggiRipartizione(CodiceIndicato(m_riga, gsCodiceTrovato));
        } catch (const ErroreDati&) {
            // The split table cannot be read: the grid stays empty.
        }
    }
    m_ripartizione->setCategorie(m_vociCategorie);
    m_ripartizione->imposta(gsCodiceTrovato, righe);
    TotaleRipartizione();
    if (nuovo) {
        // From here on the window behaves as if it had been opened to enter a new product. Mode 9
        // has already had its effect above.
        m_modo = 1;
        // A new product is proposed the settings' fee percentage, stored
        // when left so.
        MostraCifra(Txt(22), PercentualeCommissioni());
        m_caricate.nuovo();
        m_righeCaricate.clear();
        m_figure.azzera();
    } else {
        // Handed over only now, after all the boxes and lists show the stored product; taken
        // earlier, the record of what was loaded would miss the entries selected above.
        m_caricate.carica(caselleProdotto());
        m_righeCaricate = righe;
        m_figure.azzera();
        m_figure.carica();
    }
    fSaltaControllo = false;
}

// The boxes whose loaded state m_caricate follows. The code boxes, the distributor's boxes and the
// grid are not among them; the split as read is held in m_righeCaricate. A data box added outside
// the numbered ones has to be listed here to be followed as well.
QList<const QWidget*> GesProd::caselleProdotto() const
{
    QList<const QWidget*> c{Des2,      DesDitta,         chkCorvel, cmbCateg, cmbGruppi[0],
                            cmbGruppi[1], cmbBuoniCattivi, cmbIndici, cmbInvEff, Combo3};
    for (int i = 1; i <= kCampi; ++i)
        c << m_txt[size_t(i)];
    return c;
}

double GesProd::PercentualeCommissioni()
{
    return ValoreMemorizzato(LeggiIni(percorsi().gsFileIni, QStringLiteral("PARAMETRI"), QStringLiteral("PercCommissioni")));
}

// Reads the product and fills the boxes that need no list lookup. Category, groups, class and
// index setting go into members, which MostraProdotto then turns into list selections. Everything
// from the previous product is cleared first, so a failed search leaves empty boxes and an empty
// gsCodiceTrovato.
void GesProd::VisualizzaProdotto(const QString& codiceChiesto)
{
    // A copy: the clearing below empties the hand-over the code may come from.
    const QString codice = codiceChiesto;
    InCaricamento = true;
    gsCodiceTrovato.clear();
    gsDescrizioneTrovata.clear();
    m_riga.reset();
    m_categoria.clear();
    m_gruppo = {};
    m_classe = -1;
    m_indici = 0;
    PulisciCampi();
    std::optional<RecProdotto> p;
    if (!codice.trimmed().isEmpty()) {
        try {
            p = LeggiProdotto(codice);
        } catch (const ErroreDati& e) {
            // After the message p is still empty, so a read error continues exactly like a code
            // that was not found.
            MsgBox(e.testo(), vbOKOnly + vbExclamation);
        }
    }
    if (p) {
        gsCodiceTrovato = p->codice;
        // The key as stored is kept beside the code shown, since the two may differ.
        // MostraProdotto uses it to read the split of this very row.
        m_riga = CodiceMemorizzato{p->chiave};
        gsDescrizioneTrovata = p->descrizione;
        DesDitta->setText(p->descrDitta);
        chkCorvel->setChecked(p->finanziaria.trimmed() == QLatin1String("A"));
        m_categoria = p->categoria;
        m_gruppo[0] = p->gruppo.left(1);
        m_gruppo[1] = p->gruppo2.left(1);
        // The currency's stored key, blanks included (the box widens).
        MettiChiave(Txt(1), p->moneta);
        impostaTesto(2, p->isin);
        // Spreads a day number over three boxes starting at primo: mostraData(7, ...) writes day,
        // month and year into 7, 8 and 9. Zero or a negative number means no date and leaves the
        // three empty.
        auto mostraData = [this](int primo, int giorno) {
            m_dataScratch = giorno;
            const DataInCampi c = giorno > 0 ? CampiDaData(dateFromDayNumber(giorno)) : DataInCampi{};
            impostaTesto(primo, c.giorno);
            impostaTesto(primo + 1, c.mese);
            impostaTesto(primo + 2, c.anno);
        };
        mostraData(3, p->emissioneDat);
        MostraCifra(Txt(6), p->emissioneImp);
        mostraData(7, p->acquistoDat);
        MostraCifra(Txt(10), p->acquistoImp);
        mostraData(11, p->scadenzaDat);
        MostraCifra(Txt(14), p->scadenzaImp);
        MostraCifra(Txt(15), p->periodo);
        // A stored value beyond the list gives no selection, so it is not mistaken for one of the
        // real entries. The next list is treated the same way.
        Combo3->setCurrentIndex(p->tipoPeriodo >= 0 && p->tipoPeriodo < Combo3->count() ? p->tipoPeriodo : -1);
        cmbInvEff->setCurrentIndex(p->acqInvEff >= 0 && p->acqInvEff < cmbInvEff->count() ? p->acqInvEff : -1);
        // The class is stored as text and used as a position in its list: "3" selects entry 3.
        // Empty text becomes -1, no selection, which keeps it apart from class 0.
        m_classe = p->buoniCattivi.isEmpty() ? -1 : int(ValoreNumerico(p->buoniCattivi));
        m_indici = p->noIndici;
        MostraCifra(Txt(16), p->tasso);
        MostraCifra(Txt(17), p->tassazione);
        MostraCifra(Txt(18), p->perc1);
        MostraCifra(Txt(19), p->perc2);
        MostraCifra(Txt(20), p->perc3);
        MostraCifra(Txt(21), p->perc4);
        if (p->percSpeseNulla) {
            // What the fee statement takes for a product without one.
            MostraCifra(Txt(22), PercentualeCommissioni());
        } else if (p->percSpese == 0) {
            // The fee statement charges the settings' percentage for 0 too:
            // the box shows that, and keeps the stored 0 behind it until
            // the user changes it.
            MostraCifra(Txt(22), 0.0, formatNumber(PercentualeCommissioni(), QString()));
        } else {
            // A single-precision figure, shown with the digits it has; the
            // box keeps the stored one behind its text.
            const double mostrata = QString::number(float(p->percSpese), 'g', 7).toDouble();
            // For example, 0.1 in single precision reads as 0.100000001490116 once widened. Seven
            // significant digits bring the text back to 0.1, while the first argument still
            // carries the longer figure.
            MostraCifra(Txt(22), p->percSpese, formatNumber(mostrata, QString()));
        }
        txtRKT[0]->setText(p->categMacro);
        txtRKT[1]->setText(p->categAssoGest);
        txtRKT[2]->setText(p->codiceRKT);
    }
    InCaricamento = false;
}

// Empties the numbered boxes, the split and the hand-over in statoCore. The descriptions and most
// of the lists are left alone: MostraProdotto sets those itself.
void GesProd::PulisciCampi()
{
    // The flag is put back as it was found, not simply lowered, because VisualizzaProdotto calls
    // this in the middle of its own loading and goes on filling boxes afterwards.
    const bool eraInCaricamento = InCaricamento;
    InCaricamento = true;
    m_giI = 0;
    statoCore().gsCodiceScelto.clear();
    statoCore().gsDescrizioneScelta.clear();
    chkCorvel->setChecked(false);
    iCampoAttivo = 0;
    for (int i = 1; i <= kCampi; ++i)
        m_txt[size_t(i)]->clear();
    lbTot->clear();
    cmbInvEff->setCurrentIndex(0);
    m_ripartizione->setCategorie(m_vociCategorie);
    m_ripartizione->imposta(QString(), {});
    InCaricamento = eraInCaricamento;
}

// Shows what the promoter's shares come to: boxes 18 and 19 give the first label, 20 and 21 the
// second. The namespace is needed, as the plain name would find this method again.
void GesProd::CalcolaFee()
{
    lbFee[0]->setText(vestra::CalcolaFee(testo(18), testo(19)));
    lbFee[1]->setText(vestra::CalcolaFee(testo(20), testo(21)));
}

// The voices read go both to the combo box and to m_vociCategorie, from which the split grid is
// supplied, so the two offer the same categories. A failed read is reported after the lists have
// been replaced with whatever came back.
void GesProd::CaricaCategorie()
{
    const VociLista v = vestra::CaricaCategorie();
    cmbCateg->clear();
    cmbCateg->addItems(v.voci);
    m_vociCategorie = v.voci;
    m_ripartizione->setCategorie(m_vociCategorie);
    if (!v.letta()) {
        MsgBox(v.errore, vbOKOnly + vbCritical, v.titolo);
    }
}

// l is 0 for the first group and 1 for the second; another value would fill the first list.
void GesProd::CaricaGruppi(int l)
{
    const VociLista v = vestra::CaricaGruppi(l);
    QComboBox* c = cmbGruppi[size_t(l == 1 ? 1 : 0)];
    c->clear();
    c->addItems(v.voci);
    if (!v.letta()) {
        MsgBox(v.errore, vbOKOnly + vbCritical, v.titolo);
    }
}

void GesProd::TotaleRipartizione()
{
    lbTot->setText(vestra::TotaleRipartizione(m_ripartizione->righe()));
}

// ---- Keys and the ring of the boxes ---------------------------------------------

int GesProd::indiceDi(const QObject* obj) const
{
    // The answer 0 means that the object is not a numbered box; eventFilter tests for that.
    for (int i = 1; i <= kCampi; ++i)
        if (m_txt[size_t(i)] == obj)
            return i;
    return 0;
}

// isVisibleTo asks whether the box would show if the window did, so the answer holds even before
// the window is on screen.
bool GesProd::puoAvereFuoco(int i) const
{
    const QWidget* w = m_txt[size_t(i)];
    return w && w->isEnabled() && w->isVisibleTo(this);
}

// Goes to the next box that can take the focus, passing from the last back to 1. The count of
// attempts ends the search after one full turn, so it cannot run forever when no box is available.
// From 0, no active box, it starts at 1.
void GesProd::CampoSuccessivo()
{
    int i = iCampoAttivo;
    for (int n = 0; n < kCampi; ++n) {
        i = i >= kCampi ? 1 : i + 1;
        if (puoAvereFuoco(i)) {
            VaiACampo(i);
            return;
        }
    }
}

// The same ring backwards: from 1, and from 0, it goes on to the last box.
void GesProd::CampoPrecedente()
{
    int i = iCampoAttivo;
    for (int n = 0; n < kCampi; ++n) {
        i = i <= 1 ? kCampi : i - 1;
        if (puoAvereFuoco(i)) {
            VaiACampo(i);
            return;
        }
    }
}

void GesProd::VaiACampo(int i)
{
    iCampoAttivo = i;
    m_txt[size_t(i)]->setFocus(Qt::OtherFocusReason);
    // Set again because moving the focus can run uscito for the box just left, which puts the
    // index to 0, while entrato does not restore it when fSaltaControllo is up.
    iCampoAttivo = i;
}

// Entering a box makes it the active one for the keys and clears m_giI, so that the check on
// leaving is armed again. With fSaltaControllo up neither changes.
void GesProd::entrato(int i)
{
    if (fSaltaControllo)
        return;
    m_giI = 0;
    iCampoAttivo = i;
}

// Runs the check of a box as it is left. The active index is dropped first, even when the check is
// then skipped. No check is made while m_giI is 1 or more, during loading, or when the window is
// not visible.
void GesProd::uscito(int i)
{
    iCampoAttivo = 0;
    // The flag excuses a single exit: it is used up here, and the next box left is checked as
    // usual.
    if (fSaltaControllo) {
        fSaltaControllo = false;
        return;
    }
    if (m_giI >= 1 || InCaricamento || !isVisible())
        return;
    ControllaCampo(i);
}

// The program-wide keys may open or close windows and so take the focus from the box in hand. The
// flag is up during the call so that this does not set off the box's check, and it is lowered
// afterwards even if no box was left.
bool GesProd::tastoFunzione(QKeyEvent* e)
{
    fSaltaControllo = true;
    const bool fatto = GestioneTastiFunzione(e, this);
    fSaltaControllo = false;
    return fatto;
}

// The window's keys, for both eventFilter and keyPressEvent; true means the key is used up.
// Program-wide keys come first, then F9. After that the meaning depends on iCampoAttivo: in a
// numbered box Enter and the arrows follow the ring, elsewhere only Enter is taken.
bool GesProd::tastoGiu(QKeyEvent* e)
{
    const int k = e->key();
    if (tastoFunzione(e))
        return true;
    if (k == Qt::Key_F9) {
        SistemaProdotti();
        return true;
    }
    const bool invio = k == Qt::Key_Return || k == Qt::Key_Enter;
    if (iCampoAttivo > 0) {
        if (k == Qt::Key_F4) {
            ScegliValuta();
            return true;
        }
        if (invio || k == Qt::Key_Down) {
            CampoSuccessivo();
            return true;
        }
        if (k == Qt::Key_Up) {
            CampoPrecedente();
            return true;
        }
        // Other keys go back to the box for normal typing, and the Enter rule below is not
        // reached.
        return false;
    }
    if (invio) {
        // Enter moves on in tab order; it never presses a button.
        focusNextChild();
        return true;
    }
    return false;
}

// Sees the events of the watched controls before they do; returning true keeps an event from its
// control. Keys, double clicks and changes of focus are treated here, and the rest goes on to
// QDialog.
bool GesProd::eventFilter(QObject* obj, QEvent* ev)
{
    const int i = indiceDi(obj);
    switch (ev->type()) {
    case QEvent::KeyPress: {
        auto* ke = static_cast<QKeyEvent*>(ev);
        // The program's keys before the grid's own: F2 exits rather than
        // opening the cell for typing.
        if (obj == TDBGrid1 && tastoFunzione(ke))
            return true;
        if (obj == TDBGrid1 && ke->key() == Qt::Key_Delete) {
            // Delete takes away the whole current row of the split, not just the contents of the
            // cell.
            m_ripartizione->rimuovi(TDBGrid1->currentIndex().row());
            return true;
        }
        if (obj == TDBGrid1 && (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter)) {
            // Enter moves on from cell to cell as Tab does.
            QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
            // Sent and not posted, because the event lives on the stack and must be handled before
            // this block ends. It passes through this filter again, but as Tab it no longer
            // matches the Enter branch.
            QCoreApplication::sendEvent(TDBGrid1, &tab);
            return true;
        }
        // These controls would use some of the keys themselves, Combo3 for instance the arrows, so
        // the window has to look first. A key it does not want continues to the control.
        if (i > 0 || obj == TxtNC || obj == Des2 || obj == Combo3) {
            if (tastoGiu(ke))
                return true;
        }
        break;
    }
    case QEvent::FocusIn:
        if (obj == TxtNC) {
            // The new-code box is not part of the ring: with the index at 0, Enter moves on in tab
            // order and the arrows and F4 do not act as in a numbered box.
            iCampoAttivo = 0;
            fSaltaControllo = false;
        } else if (obj == TDBGrid1) {
            fSaltaControllo = false;
        } else if (obj == Des2) {
            SelezionaTestoCampo(Des2);
        } else if (obj == cmbCateg && CambioFuocoVero(obj, ev)) {
            // Back from the list's popup is no entry.
            m_figure.entrata(cmbCateg);
        }
        break;
    case QEvent::FocusOut: {
        // Losing the focus to a list's popup, for example, is not leaving the control, and the
        // checks below must not run for it.
        const bool altrove = !CambioFuocoVero(obj, ev);
        if (obj == TxtNC && !altrove && TxtNC->isVisible())
            TxtNC_Uscita();
        else if (obj == Combo3 && !altrove && !InCaricamento && isVisible())
            Combo3_Uscita();
        break;
    }
    case QEvent::MouseButtonDblClick:
        if (i > 0) {
            // A double click does the same as F4. The index is set first, so that the choice
            // starts from the same state as it does from the keyboard.
            iCampoAttivo = i;
            ScegliValuta();
            return true;
        }
        break;
    default:
        break;
    }
    return QDialog::eventFilter(obj, ev);
}

// Receives the keys that the focused control did not use. tastoGiu comes before QDialog, whose own
// handling of Enter would press a default button; Escape still reaches QDialog and closes the
// window.
void GesProd::keyPressEvent(QKeyEvent* e)
{
    if (tastoGiu(e))
        return;
    QDialog::keyPressEvent(e);
}

// QDialog brings accept, reject and closing by the title bar through done, so saving the geometry
// here covers them all. It is saved before the base class hides the window.
void GesProd::done(int r)
{
    SalvaFinestra(this);
    QDialog::done(r);
}

// Runs the window to its end and returns 1 if pgChange reports a change, 0 otherwise. The window
// lives on the stack, so it is gone when the call returns. opener may be null; otherwise the
// parent is its top-level window, as the dialog is modal to that.
int GesProd::apri(QWidget* opener, const ParametriGesProd& p)
{
    GesProd w(opener ? opener->window() : nullptr);
    w.Carica(p);
    w.exec();
    return w.pgChange() ? 1 : 0;
}

void registraGesProd()
{
    // Hands over a function that opens this window, so callers need not know the class. The
    // reference window is read at each opening, not at registration. Only the mode and the code
    // are passed on; the other parameters keep their defaults.
    ImpostaFinestraGesProd([](const QString& plGestIns, const QString& plCodProd) {
        ParametriGesProd p;
        p.plGestIns = plGestIns;
        p.plCodProd = plCodProd;
        return GesProd::apri(statoFinestre().gfrmRiferimento, p);
    });
}

} // namespace vestra
