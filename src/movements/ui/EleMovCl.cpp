/*
 * Shows the movements of the session's mandate in a maximised dialog, with holders, product and
 * unit value above the grid and totals in a status bar below. The constructor builds the widgets,
 * reads the holders and runs CaricaMovimenti, which fills a request from session and settings,
 * hands the rows to the model and the totals to MostraTotali. Double clicks open the movement
 * editor or the mandate window, and the list is loaded again when gyRicalcola comes back set. The
 * session is shared with those windows, so the mandate, product and customer codes are written
 * before a call and the opener's customer is put back after it. On closing, done() reports through
 * gyRicalcola whether something changed and saves the column layout.
 */
#include "movements/ui/EleMovCl.h"

#include <QApplication>
#include <algorithm>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>

#include "core/Impostazioni.h"
#include "core/LayoutColonne.h"
#include "core/Sessione.h"
#include "core/ui/Geometria.h"
#include "core/ui/LayoutColonne.h"
#include "core/ui/MenuHooks.h"
#include "core/ui/ModuliStampa.h"
#include "core/ui/RicercaProdotti.h"
#include "core/ui/StatoFinestre.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Twips.h"
#include "platform/util/Convert.h"
#include "platform/util/DayNumber.h"
#include "platform/util/Format.h"
#include "platform/util/Orologio.h"
#include "services/ui/EsportaCsv.h"
#include "services/ui/Gstampe.h"

namespace vestra {

namespace {

// One key for the window's object name, its stored column layout and the CSV export. Changing it
// would cut users off from the widths they have saved.
const QString kChiave = QStringLiteral("EleMovCl");

QString titolo()
{
    return QCoreApplication::applicationName().toUpper();
}

} // namespace

// ---- Model ----------------------------------------------------------------------

int ModelloEleMov::rowCount(const QModelIndex& parent) const
{
    // An empty list keeps one blank row under the headings.
    return parent.isValid() ? 0 : std::max<int>(1, int(m_righe.size()));
}

int ModelloEleMov::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : EmNumeroColonne;
}

// Formats a row the first time one of its cells is asked for and keeps the texts, so painting and
// measuring do not format it again. An empty list marks a row not yet formatted. The row must
// exist in m_righe: cella checks that first.
const QStringList& ModelloEleMov::testi(int riga) const
{
    QStringList& t = m_testi[riga];
    if (t.isEmpty())
        t = TestiRigaEleMov(m_righe.at(riga), riga + 1, m_estero, m_formati);
    return t;
}

QString ModelloEleMov::cella(int riga, int colonna) const
{
    // Matches the blank row that rowCount reports for an empty list: its EmPrg cell holds one
    // space, the others nothing. Without this test, testi would be asked for a row that m_righe
    // does not have.
    if (m_righe.isEmpty())
        return riga == 0 && colonna == EmPrg ? QStringLiteral(" ") : QString();
    if (riga < 0 || riga >= m_righe.size())
        return {};
    return testi(riga).value(colonna);
}

// Gives the whole list as displayed text, in the order on screen, for printing. With no movements
// the result still holds one row, the blank one.
QVector<QStringList> ModelloEleMov::celle() const
{
    QVector<QStringList> c;
    const int n = rowCount();
    c.reserve(n);
    for (int r = 0; r < n; ++r) {
        QStringList riga;
        for (int k = 0; k < EmNumeroColonne; ++k)
            riga << cella(r, k);
        c << riga;
    }
    return c;
}

QVariant ModelloEleMov::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole)
        return cella(index.row(), index.column());
    if (role == Qt::TextAlignmentRole) {
        const int c = index.column();
        if (CentrataEleMov(c))
            return int(Qt::AlignHCenter | Qt::AlignVCenter);
        return int((DestraEleMov(c) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    }
    return {};
}

QVariant ModelloEleMov::headerData(int section, Qt::Orientation o, int role) const
{
    // Vertical headings get no data; the grid hides them.
    if (o != Qt::Horizontal)
        return {};
    if (role == Qt::DisplayRole)
        return IntestazioneEleMov(section, m_valutaEstera);
    if (role == Qt::TextAlignmentRole)
        return int((CentrataEleMov(section) ? Qt::AlignHCenter : DestraEleMov(section) ? Qt::AlignRight
                                                                                       : Qt::AlignLeft)
                   | Qt::AlignVCenter);
    return {};
}

// Replaces rows, currency flag and formats together inside one model reset, because the cached
// texts depend on all three.
void ModelloEleMov::imposta(QVector<RigaEleMov> righe, bool estero, const FormatiEleMov& f)
{
    beginResetModel();
    m_righe = std::move(righe);
    m_estero = estero;
    m_formati = f;
    // Cleared before it is resized, so that every entry is empty again. A resize alone would keep
    // the texts of the former rows and show them against the new ones.
    m_testi.clear();
    m_testi.resize(m_righe.size());
    endResetModel();
}

// Puts the mandate's currency in the column headings. The cells do not depend on it, so a heading
// change is announced rather than a model reset.
void ModelloEleMov::impostaValutaEstera(const QString& valuta)
{
    m_valutaEstera = valuta;
    Q_EMIT headerDataChanged(Qt::Horizontal, EmImportoValuta, EmImportoValuta);
}

// ---- Window ---------------------------------------------------------------------

EleMovCl::EleMovCl(QWidget* parent) : QDialog(parent)
{
    // Must come first: the steps below find their labels by name among the widgets made here.
    costruisci();

    // Opening.
    setWindowState(windowState() | Qt::WindowMaximized);
    m_colonnaOrdine = EmData;
    m_versoOrdine = 1;
    m_movimentiVariati = 0;
    m_grigliaFuoco = false;
    Sessione& s = sessione();
    s.gyRicalcola = 0;
    s.gfMovDaMandato = false;
    // Holds until a load returns rows; a mandate without movements therefore keeps the euro as its
    // currency.
    m_valutaMandato = impostazioni().gsCodEuro;
    etichetta(QStringLiteral("LMandato"))->setText(s.gsMandato.left(impostazioni().gyCifreMandato2).trimmed());
    // The session's end date if the opener set one, otherwise today. The list values at this day,
    // and apriEditore lends it to the editor as period end.
    m_dataValutazione = s.glDataA != 0 ? s.glDataA : int(dayNumber(oggi()));
    etichetta(QStringLiteral("LbData"))
        ->setText(formatDate(dateFromDayNumber(m_dataValutazione), QStringLiteral("dd/mm/yy")));
    // Remembered for the life of the window, because the editor and the mandate window work on the
    // same session field. It is written back after each of them, and here after the holders are
    // read.
    m_clienteChiamante = s.glCliCodice;
    MostraIntestatari();
    s.glCliCodice = m_clienteChiamante;
    // Standard widths go in first and the stored layout over them; in the reverse order the user's
    // widths would be lost at each opening.
    IntestaGriglia();
    QString ordine;
    int conteggio = 0;
    LeggiLayoutColonne(m_griglia, kChiave, ordine, conteggio);
    CaricaMovimenti();
}

EleMovCl::~EleMovCl() = default;

void EleMovCl::costruisci()
{
    setObjectName(kChiave);
    setWindowTitle(QStringLiteral("ELENCO MOVIMENTI PER MANDATO"));
    QFont fisso(QStringLiteral("Courier New"));
    fisso.setStyleHint(QFont::Monospace);
    fisso.setPointSizeF(9);

    m_testata = new QFrame(this);
    m_testata->setObjectName(QStringLiteral("Testata"));
    // Positions are in twips and the height is fixed at 285. The object name matters more than the
    // pointer, which most callers drop: etichetta finds the label again by that name.
    auto etichettaIn = [this](QWidget* padre, const QString& nome, const QString& testo, int left, int top,
                              int width, bool riquadro) {
        auto* l = new QLabel(testo, padre);
        l->setObjectName(nome);
        MuoviTwips(l, left, top, width, 285);
        if (riquadro) {
            l->setFrameShape(QFrame::Panel);
            l->setFrameShadow(QFrame::Sunken);
        }
        return l;
    };
    auto lab = [&](const QString& nome, const QString& testo, int left, int top, int width, bool riquadro = false) {
        return etichettaIn(m_testata, nome, testo, left, top, width, riquadro);
    };
    // Holders.
    lab(QStringLiteral("LbCli"), QStringLiteral("Cliente"), 45, 30, 850);
    lab(QStringLiteral("LNome"), QString(), 900, 30, 3900, true);
    lab(QStringLiteral("LbCoin"), QString(), 4950, 30, 850);
    // Shares its place with LMarriage below. MostraIntestatari hides both and then shows at most
    // one of them.
    m_cmbCoin = new QComboBox(m_testata);
    m_cmbCoin->setObjectName(QStringLiteral("CmbCoin"));
    MuoviTwips(m_cmbCoin, 5850, 0, 3900, 315);
    lab(QStringLiteral("LMarriage"), QString(), 5850, 30, 3900, true);
    // Mandate and product.
    lab(QStringLiteral("Label1"), QStringLiteral("Mandato"), 45, 375, 850);
    auto* mandato = lab(QStringLiteral("LMandato"), QString(), 900, 375, 1400, true);
    lab(QStringLiteral("Label2"), QStringLiteral("Prodotto"), 2400, 375, 800);
    auto* merce = lab(QStringLiteral("lbMerce"), QString(), 3200, 375, 1600, true);
    lab(QStringLiteral("lbAssic(1)"), QStringLiteral("Contr.te"), 4950, 375, 850);
    lab(QStringLiteral("lbContraente"), QString(), 5850, 375, 2600, true);
    lab(QStringLiteral("lbAssic(2)"), QStringLiteral("Assicur."), 8550, 375, 850);
    lab(QStringLiteral("lbAssicurato"), QString(), 9450, 375, 2600, true);
    mandato->setToolTip(QStringLiteral("Doppio click: mandati del cliente"));
    merce->setToolTip(QStringLiteral("Doppio click: scheda del prodotto"));
    // A QLabel has no double-click signal, so the event filter catches the double click for these
    // two labels.
    mandato->installEventFilter(this);
    merce->installEventFilter(this);
    // Date, unit value, view, currency.
    lab(QStringLiteral("LbData"), QString(), 45, 720, 850, true);
    lab(QStringLiteral("Label3"), QStringLiteral("Indice"), 1000, 720, 600);
    lab(QStringLiteral("lbIndiceMon"), QString(), 1600, 720, 1300, true)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lab(QStringLiteral("LbNL"), QString(), 3000, 720, 700);
    // Stays hidden until a load returns rows of a foreign-currency mandate.
    m_pctCambio = new QFrame(m_testata);
    m_pctCambio->setObjectName(QStringLiteral("pctCambio"));
    MuoviTwips(m_pctCambio, 3800, 690, 5000, 345);
    etichettaIn(m_pctCambio, QStringLiteral("Label4"), QString(QChar(0x20AC)), 30, 30, 200, false);
    etichettaIn(m_pctCambio, QStringLiteral("lbIndiceEur"), QString(), 250, 30, 1300, true);
    etichettaIn(m_pctCambio, QStringLiteral("lbMon"), QString(), 1650, 30, 600, true);
    etichettaIn(m_pctCambio, QStringLiteral("Label5"), QStringLiteral("cmb."), 2350, 30, 500, false);
    etichettaIn(m_pctCambio, QStringLiteral("lbCmb"), QString(), 2850, 30, 1500, true);
    m_pctCambio->hide();

    // Listed by button index, which the connections below rely on: 0 leaves, 1 prints, 2 adds. The
    // positions run from right to left.
    const struct {
        const char* testo;
        int left;
    } pulsanti[3] = {{"&USCITA", 11900}, {"&STAMPA", 10650}, {"&NUOVO", 9400}};
    for (int i = 0; i < 3; ++i) {
        auto* b = new QPushButton(QString::fromLatin1(pulsanti[i].testo), m_testata);
        b->setObjectName(QStringLiteral("CmdR(%1)").arg(i));
        // Otherwise Enter in the dialog could press one of these buttons, while in the grid it has
        // to open the current movement.
        b->setAutoDefault(false);
        MuoviTwips(b, pulsanti[i].left, 690, 1200, 345);
        m_cmdR[size_t(i)] = b;
    }
    connect(m_cmdR[0], &QPushButton::clicked, this, [this] { Uscita(); });
    connect(m_cmdR[1], &QPushButton::clicked, this, [this] { Stampa(); });
    connect(m_cmdR[2], &QPushButton::clicked, this, [this] { Nuovo(); });
    MuoviTwips(m_testata, 0, 0, 13200, 1080);

    m_griglia = new Griglia(this);
    m_griglia->setObjectName(QStringLiteral("Grid1"));
    m_griglia->setTipo(Griglia::Tipo::Semplice);
    // The grid must not sort by itself: a press on a heading goes through PremiIntestazione, which
    // has the movements loaded again in the new order.
    m_griglia->setOrdinamentoAutomatico(false);
    m_griglia->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_griglia->setSelectionMode(QAbstractItemView::SingleSelection);
    m_griglia->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_griglia->verticalHeader()->hide();
    m_griglia->setFont(fisso);
    m_griglia->horizontalHeader()->setFont(fisso);
    m_griglia->setWordWrap(false);
    m_modello = new ModelloEleMov(this);
    m_griglia->setModel(m_modello);
    m_griglia->installEventFilter(this);
    // Keeps the last cell pressed, with row -1 for a heading. DoppioClickGriglia depends on it to
    // tell a heading from a movement.
    connect(m_griglia, &Griglia::premuto, this, [this](CellaGriglia cella, Qt::MouseButton, bool) {
        m_ultimaPressione = cella;
        // The fixed column's heading stands for the grid's corner.
        const bool angolo = cella.riga == -1 && cella.colonna == EmPrg;
        // A press on the EmPrg heading stores -1 and -1; one on another heading stores its column
        // and -1; one on a cell stores its column and row.
        statoFinestre().glGrigliaA = angolo ? -1 : cella.colonna;
        statoFinestre().glGrigliaB = cella.riga;
    });
    // The mouse button becomes the sort direction handed to the load: 1 for left, 2 for right, 4
    // for another button.
    connect(m_griglia, &Griglia::intestazioneCliccata, this, [this](int colonna, Qt::MouseButton b) {
        PremiIntestazione(colonna, b == Qt::LeftButton ? 1 : b == Qt::RightButton ? 2 : 4);
    });
    // Both double clicks, on a cell and on a heading, end in the same method, which looks at the
    // last press to choose between them.
    connect(m_griglia, &QAbstractItemView::doubleClicked, this, [this] { DoppioClickGriglia(); });
    connect(m_griglia->horizontalHeader(), &QHeaderView::sectionDoubleClicked, this,
            [this] { DoppioClickGriglia(); });

    m_statusBar = new QStatusBar(this);
    m_statusBar->setObjectName(QStringLiteral("StatusBar1"));
    m_statusBar->setSizeGripEnabled(false);
    // The first five panels share the width and carry the totals; the sixth has no stretch and
    // becomes the export button.
    for (int i = 0; i < 6; ++i) {
        auto* p = new QLabel(m_statusBar);
        p->setObjectName(QStringLiteral("Panel%1").arg(i + 1));
        p->setFrameShape(QFrame::Panel);
        p->setFrameShadow(QFrame::Sunken);
        p->installEventFilter(this);
        m_statusBar->addWidget(p, i == 5 ? 0 : 1);
        m_pannelli[size_t(i)] = p;
    }
    QLabel* esporta = m_pannelli[5];
    // ClickPannello recognises the export panel by this tag and not by its position.
    esporta->setProperty("tag", QStringLiteral("cmd1"));
    esporta->setPixmap(style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(16, 16));
    esporta->setToolTip(QStringLiteral("Esporta l'elenco"));
    esporta->setCursor(Qt::PointingHandCursor);

    resize(twipsToPx(13400), twipsToPx(7000));
}

// The name must be one given in costruisci. For another name findChild returns null, and the
// callers use the result without a test.
QLabel* EleMovCl::etichetta(const QString& nome) const
{
    return findChild<QLabel*>(nome);
}

// Counts from 1, like the object names: pannello(1) is m_pannelli[0], the movement count.
// ClickPannello counts from 0.
QString EleMovCl::pannello(int i) const
{
    return m_pannelli.at(size_t(i - 1))->text();
}

// Derives the amount format from the session's base currency. With lire the factor is gdLireEuro
// and there are no decimals; with euro it is 1 with decimals; with another currency it is 1
// without decimals.
FormatiEleMov EleMovCl::formati() const
{
    FormatiEleMov f;
    const Impostazioni& imp = impostazioni();
    const QString& base = sessione().gsValutaBase;
    f.fattoreValuta = base == imp.gsCodLire ? imp.gdLireEuro : 1.0;
    f.decimali = base == imp.gsCodEuro;
    f.formatoImporti = imp.gsFormatoImporti;
    return f;
}

// Sets every column to its standard width, then lets the movement column grow again for the codes
// now in the model.
void EleMovCl::IntestaGriglia()
{
    for (int c = 0; c < EmNumeroColonne; ++c)
        m_griglia->setLarghezzaTwips(c, LarghezzaEleMov(c));
    AdattaColonnaMovimento();
}

// A simulated movement's code is longer than the stored ones the column
// was drawn for: the column widens to show every code whole, never cut to
// "90000..." where it would read as another code.
void EleMovCl::AdattaColonnaMovimento()
{
    // Room for the style's text margin plus one pixel on each side: a margin of 2 gives 2 * (2 +
    // 1) = 6 pixels.
    const int margine = 2 * (m_griglia->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_griglia) + 1);
    const QFontMetrics fm(m_griglia->font());
    int serve = 0;
    for (int r = 0; r < m_modello->rowCount(); ++r)
        serve = std::max(serve, fm.horizontalAdvance(m_modello->index(r, EmMovimento).data().toString()) + margine);
    // The column is widened when needed but not narrowed, so a wider setting by the user survives
    // a load.
    if (serve > m_griglia->columnWidth(EmMovimento))
        m_griglia->setColumnWidth(EmMovimento, serve);
}

// Loads the list for the current order and refreshes everything that depends on it. The mandate is
// read back from its label, so a mandate left in the session by another window has no effect.
// Parties and product are refreshed in every case, currency and unit value when rows came back.
void EleMovCl::CaricaMovimenti()
{
    // Columns of running figures cannot order the list.
    if (!ColonnaOrdinabileEleMov(m_colonnaOrdine))
        return;
    Sessione& s = sessione();
    const Impostazioni& imp = impostazioni();
    RichiestaEleMov r;
    r.mandato = etichetta(QStringLiteral("LMandato"))->text().trimmed();
    r.tabella = s.gsTabMovLavoro;
    r.dataValutazione = m_dataValutazione;
    // Net when the session setting begins with N; anything else, an empty setting included, counts
    // as gross.
    r.netto = s.gsNettoLordo.left(1) == QLatin1String("N");
    r.cmMovPos = imp.gfCmMovPos;
    r.colonnaOrdine = m_colonnaOrdine;
    r.verso = m_versoOrdine;
    r.opzioni = OpzioniIndici::daGlobali();
    const QString tabella = s.gsTabMovLavoro;
    // Called by the load with a row count, to ask whether to go on. No is the default button, so a
    // plain Enter stops. The table name is captured by value, independent of later changes to the
    // session.
    r.continua = [tabella](int n) {
        return MsgBox(QStringLiteral("ESTRATTI ") + QString::number(n) + QLatin1Char(' ') + tabella
                          + QStringLiteral(": CONTINUO"),
                      vbYesNo + vbQuestion + vbDefaultButton2, titolo() + QStringLiteral(" -") + tabella)
            == vbYes;
    };
    s.gsMandato = r.mandato;

    BusyCursor attesa;
    EsitoEleMov e = vestra::CaricaMovimenti(r);
    // The mandate's parties and product.
    QLabel* contraente = etichetta(QStringLiteral("lbContraente"));
    QLabel* assicurato = etichetta(QStringLiteral("lbAssicurato"));
    contraente->setText(e.contraente);
    assicurato->setText(e.assicurato);
    // Text that is empty or a single space does not compare greater than one space, so a missing
    // party hides its label.
    contraente->setVisible(e.contraente > QLatin1String(" "));
    // isVisibleTo and not isVisible: the first load runs in the constructor, before the window is
    // shown, when isVisible would be false for every label and the captions would stay hidden.
    etichetta(QStringLiteral("lbAssic(1)"))->setVisible(contraente->isVisibleTo(m_testata));
    assicurato->setVisible(e.assicurato > QLatin1String(" "));
    etichetta(QStringLiteral("lbAssic(2)"))->setVisible(assicurato->isVisibleTo(m_testata));
    m_prodotto = e.prodotto;
    s.gsProdotto = m_prodotto;
    etichetta(QStringLiteral("lbMerce"))->setText(m_prodotto);

    // After a failed load the list and totals are emptied, so no figures of an earlier load stay
    // beside the error. The message is copied before the result is replaced, and the busy cursor
    // is released before the user has to answer.
    if (!e.esito) {
        attesa.release();
        const QString messaggio = e.esito.testo();
        e = EsitoEleMov();
        e.indiceAttuale = m_indiceAttuale;
        m_valori = ValoriStato(e, m_valutaMandato, imp.gsCodEuro, formati());
        m_esito = e;
        m_modello->imposta({}, !m_griglia->isColumnHidden(EmCambio), formati());
        MostraTotali();
        MsgBox(messaggio, vbOKOnly + vbCritical);
        return;
    }
    // An empty but successful result leaves the currency, the unit value and the hidden columns as
    // the last load with rows set them.
    if (!e.righe.isEmpty()) {
        m_valutaMandato = e.valutaMandato;
        m_descrizioneMerce = e.descrizioneMerce;
        m_indiceAttuale = e.indiceAttuale;
        m_griglia->setColumnHidden(EmCambio, !e.estero);
        m_griglia->setColumnHidden(EmImportoValuta, !e.estero);
        // Set again at each load with foreign rows, so for these two columns these widths take the
        // place of the stored ones.
        if (e.estero) {
            m_griglia->setLarghezzaTwips(EmCambio, 1000);
            m_griglia->setLarghezzaTwips(EmImportoValuta, 1400);
            // Up to 15 significant digits with a decimal comma and no fixed number of decimals:
            // 1936.27 shows as 1936,27.
            etichetta(QStringLiteral("lbCmb"))->setText(QString::number(e.cambio, 'g', 15).replace('.', ','));
            etichetta(QStringLiteral("lbMon"))->setText(e.valutaMandato);
            m_modello->impostaValutaEstera(e.valutaMandato);
        }
        m_pctCambio->setVisible(e.estero);
        etichetta(QStringLiteral("lbIndiceMon"))->setText(formatNumber(e.indiceAttuale, imp.gsFormatoImporti));
        etichetta(QStringLiteral("lbIndiceEur"))->setText(QString::number(e.indiceEuro, 'g', 15).replace('.', ','));
    }
    // With rows this changes nothing; for an empty list it gives the totals the last known unit
    // value.
    e.indiceAttuale = m_indiceAttuale;
    // Taken from the column and not from the result, so that an empty list keeps the layout
    // already on screen.
    const bool estero = !m_griglia->isColumnHidden(EmCambio);
    m_modello->imposta(e.righe, estero, formati());
    // Has to follow imposta, since it measures the codes held by the model.
    AdattaColonnaMovimento();
    etichetta(QStringLiteral("LbNL"))->setText(r.netto ? QStringLiteral("Netto") : QStringLiteral("Lordo"));
    m_valori = ValoriStato(e, m_valutaMandato, imp.gsCodEuro, formati());
    // Moved last, once rows and totals have been taken from it. Stampa later reads its totals from
    // m_esito.
    m_esito = std::move(e);
    MostraTotali();
}

// Writes the stored totals into the panels without loading anything. It also runs at each resize,
// because captions and separators depend on whether the window is maximised.
void EleMovCl::MostraTotali()
{
    const QString& euro = impostazioni().gsCodEuro;
    const bool massimo = isMaximized();
    // The wide separator is used when maximised, or when the currency is the euro or HEU;
    // otherwise one space saves room.
    const QString sep = massimo || m_valutaMandato == euro || m_valutaMandato == QLatin1String("HEU")
                            ? QStringLiteral(":  ")
                            : QStringLiteral(" ");
    if (m_valori[0].isEmpty())
        m_valori[0] = QStringLiteral("0");
    m_pannelli[0]->setText(QStringLiteral("Mov. ") + m_valori[0]);
    m_pannelli[1]->setText(QStringLiteral("Inv.Eff.") + sep + m_valori[1]);
    m_pannelli[2]->setText(QStringLiteral("Saldo") + sep + m_valori[2]);
    m_pannelli[3]->setText((massimo ? QStringLiteral("Costo Medio") : QStringLiteral("Costo M.")) + sep
                           + m_valori[3]);
    m_pannelli[4]->setText(QStringLiteral("Quote") + sep + m_valori[4]);
    // A product valued at 1 has no units worth showing.
    if (m_indiceAttuale == 1.0)
        m_pannello5Nascosto = true;
    // Repeated at each call, because the line above has just written the panel's text again.
    if (m_pannello5Nascosto) {
        m_pannelli[4]->clear();
        m_pannelli[4]->hide();
    }
}

// Reads the holders into the heading. Everything optional is hidden first, since the method runs
// again after the mandate window and earlier holders must not remain.
void EleMovCl::MostraIntestatari()
{
    QLabel* lbCoin = etichetta(QStringLiteral("LbCoin"));
    QLabel* marriage = etichetta(QStringLiteral("LMarriage"));
    lbCoin->hide();
    marriage->hide();
    m_cmbCoin->hide();
    m_cmbCoin->clear();
    const IntestatariEleMov h =
        LeggiIntestatari(etichetta(QStringLiteral("LMandato"))->text().trimmed(), m_clienteChiamante);
    etichetta(QStringLiteral("LNome"))->setText(h.nomeCliente);
    etichetta(QStringLiteral("LbCli"))->setText(h.lbCli);
    // The customer passed to the editor; it is kept apart from the opener's customer, which goes
    // back into the session afterwards.
    m_clienteMandato = h.clienteMandato;
    if (!h.lbCoin.isEmpty()) {
        lbCoin->setText(h.lbCoin);
        lbCoin->show();
    }
    // This text takes precedence: the box of co-holders appears when it is empty and there are
    // names to list.
    if (!h.marriage.isEmpty()) {
        marriage->setText(h.marriage);
        marriage->show();
    } else if (!h.coIntestatari.isEmpty()) {
        m_cmbCoin->addItems(h.coIntestatari);
        m_cmbCoin->setCurrentIndex(0);
        m_cmbCoin->show();
    }
}

// Opens the editor on a movement, or on a new one when the number is 0. The callers read
// gyRicalcola as soon as this returns, so the hook has to return after the editor is closed.
void EleMovCl::apriEditore(long movimento)
{
    Sessione& s = sessione();
    s.glMovimento = movimento;
    s.glCliCodice = m_clienteMandato;
    // The editor shows the list's mandate and product: the product and
    // mandate windows opened from the list (and the editor's own look-ups)
    // leave others in the session.
    s.gsMandato = etichetta(QStringLiteral("LMandato"))->text().trimmed();
    s.gsProdotto = m_prodotto;
    s.gfMovDaMandato = false;
    // Cleared beforehand, so that a value other than 0 afterwards comes from this editor. If no
    // hook is registered it stays 0 and the callers do not reload.
    s.gyRicalcola = 0;
    // A real movement goes into the list's work copy unless it is dated
    // after the period's end: the end is the day the list values at, which
    // is today when its opener named none (0 would keep every new movement
    // out of the list).
    const int fineOpener = s.glDataA;
    s.glDataA = m_dataValutazione;
    if (menuHooks().apriAggMovCl)
        menuHooks().apriAggMovCl(this);
    // The end date was lent to the editor; the opener gets its own value back, even when that is
    // 0.
    s.glDataA = fineOpener;
    s.glCliCodice = m_clienteChiamante;
}

// Adds a movement, then reloads in the order already chosen and moves to the bottom of the list.
// If the editor reports no change, list and position stay as they were.
void EleMovCl::Nuovo()
{
    apriEditore(0);
    if (sessione().gyRicalcola == 0)
        return;
    m_movimentiVariati = 1;
    CaricaMovimenti();
    // Valid for an empty list too: rowCount is then 1 and row 0 is the blank row.
    const int ultima = m_modello->rowCount() - 1;
    m_griglia->setCurrentIndex(m_modello->index(ultima, EmMovimento));
    m_griglia->scrollToBottom();
}

// Handles a double click in the grid and Enter on it: on a heading it may reset the widths, on a
// row it opens the movement.
void EleMovCl::DoppioClickGriglia()
{
    if (m_ultimaPressione.riga == -1) {
        // Only the fixed column's heading offers the original widths back.
        if (m_ultimaPressione.colonna == EmPrg && RipristinaColonne(m_griglia)) {
            CancellaLayoutColonne(kChiave);
            // The currency columns' hidden state is noted before the standard widths are applied
            // and set again after, so a reset of widths does not alter which columns are shown.
            const bool nascoste = m_griglia->isColumnHidden(EmCambio);
            IntestaGriglia();
            m_griglia->setColumnHidden(EmCambio, nascoste);
            m_griglia->setColumnHidden(EmImportoValuta, nascoste);
        }
        return;
    }
    const QModelIndex corrente = m_griglia->currentIndex();
    if (!corrente.isValid())
        return;
    bool numerico = false;
    // The blank row has an empty code, which does not convert, so nothing opens. Without this test
    // the value 0 would open the editor for a new movement.
    const long codice = m_modello->cella(corrente.row(), EmMovimento).trimmed().toLong(&numerico);
    if (!numerico)
        return;
    apriEditore(codice);
    if (sessione().gyRicalcola == 0)
        return;
    m_movimentiVariati = 1;
    // After an edit the list goes back to date order, while the direction last chosen stays.
    m_colonnaOrdine = EmData;
    CaricaMovimenti();
}

void EleMovCl::PremiIntestazione(int colonna, int verso)
{
    // A heading that cannot order the list leaves it, and its order, as
    // they are.
    if (!ColonnaOrdinabileEleMov(colonna))
        return;
    m_colonnaOrdine = colonna;
    m_versoOrdine = verso;
    CaricaMovimenti();
}

// Prints what is on screen: header fields from the labels, totals from the last load, rows as
// displayed text. Nothing is read again for the list itself.
void EleMovCl::Stampa()
{
    if (m_modello->rowCount() < 1)
        return;
    TestataStampaEleMov t;
    t.cliente = m_clienteChiamante;
    t.nome = etichetta(QStringLiteral("LNome"))->text();
    t.mandato = etichetta(QStringLiteral("LMandato"))->text().left(impostazioni().gyCifreMandato2);
    t.prodotto = etichetta(QStringLiteral("lbMerce"))->text();
    t.descrizione = m_descrizioneMerce;
    t.moneta = etichetta(QStringLiteral("lbMon"))->text();
    t.cambio = etichetta(QStringLiteral("lbCmb"))->text();
    t.indice = etichetta(QStringLiteral("lbIndiceMon"))->text();
    t.valoreAttuale = m_esito.valoreAttuale;
    t.costoMedio = m_esito.costoMedio;
    t.quote = m_esito.quoteTotali;
    t.spese = m_esito.totaleSpese;
    t.commissioni = m_esito.totaleCommissioni;
    t.investito = m_esito.investitoEffettivo;
    // Declared outside the block so that the busy cursor ends with the block, before a message box
    // or the print window opens.
    Esito e;
    {
        BusyCursor attesa;
        e = StampaMovimenti(t, m_modello->celle());
    }
    if (!e) {
        MsgBox(e.messaggio, vbOKOnly);
        return;
    }
    // The form is put in the session before the print window is opened.
    sessione().gsModuloStampa = LeggiModuloStampa(kModuloEleMov);
    Gstampe({}, this);
}

void EleMovCl::Esporta()
{
    EsportaClassificaCsv(m_griglia, kChiave);
}

void EleMovCl::DoppioClickProdotto()
{
    ApriGestioneProdotti(this, m_prodotto);
}

// Opens the mandate window on the list's mandate, then restores mandate and customer in the
// session, because that window may leave others there.
void EleMovCl::DoppioClickMandato()
{
    Sessione& s = sessione();
    const QString mandato = etichetta(QStringLiteral("LMandato"))->text().trimmed();
    s.gsMandato = mandato;
    if (!menuHooks().apriGesMand) {
        MsgBox(QStringLiteral("LA GESTIONE DEI MANDATI NON E' DISPONIBILE"), vbOKOnly + vbInformation);
        return;
    }
    menuHooks().apriGesMand(this);
    s.gsMandato = mandato;
    s.glCliCodice = m_clienteChiamante;
    // Above 0 the mandate was changed: the holders are read again along with the movements, since
    // both may differ.
    if (s.gyRicalcola <= 0)
        return;
    m_movimentiVariati = 1;
    MostraIntestatari();
    // Written once more, as in the constructor, after the holders have been read.
    s.glCliCodice = m_clienteChiamante;
    m_colonnaOrdine = EmData;
    CaricaMovimenti();
}

// Takes an index from 0. A click on a panel without the tag, such as a total, does nothing.
void EleMovCl::ClickPannello(int indice)
{
    if (indice < 0 || indice >= int(m_pannelli.size()))
        return;
    if (m_pannelli[size_t(indice)]->property("tag").toString() == QLatin1String("cmd1"))
        Esporta();
}

void EleMovCl::Uscita()
{
    done(QDialog::Rejected);
}

// Closing goes through here and not through the button's handler, so that no way out skips the
// report to the opener.
void EleMovCl::done(int r)
{
    // Every way out (the button, F2, Esc, the close box) tells the opener
    // and keeps the widths.
    if (!m_chiuso) {
        // Set before the work, so a second call neither reports nor saves again.
        m_chiuso = true;
        // Reports the whole stay and not the last editor call: if one movement is changed and a
        // second is opened and left alone, gyRicalcola is 0 by then, but the opener still gets 1.
        sessione().gyRicalcola = m_movimentiVariati;
        QString ordine;
        int conteggio = 0;
        SalvaLayoutColonne(m_griglia, kChiave, ordine, conteggio);
    }
    QDialog::done(r);
}

bool EleMovCl::eventFilter(QObject* o, QEvent* e)
{
    switch (e->type()) {
    case QEvent::FocusIn:
        if (o == m_griglia)
            m_grigliaFuoco = true;
        break;
    case QEvent::FocusOut:
        if (o == m_griglia)
            m_grigliaFuoco = false;
        break;
    case QEvent::KeyPress: {
        auto* k = static_cast<QKeyEvent*>(e);
        // Enter counts as a double click on the current row. Returning true keeps the key from the
        // grid and the dialog.
        if (o == m_griglia && m_grigliaFuoco && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
            DoppioClickGriglia();
            return true;
        }
        break;
    }
    case QEvent::MouseButtonDblClick:
        if (o == etichetta(QStringLiteral("LMandato"))) {
            DoppioClickMandato();
            return true;
        }
        if (o == etichetta(QStringLiteral("lbMerce"))) {
            DoppioClickProdotto();
            return true;
        }
        break;
    case QEvent::MouseButtonRelease:
        // The panels are labels without a click signal, so the release of a mouse button counts as
        // the click, and it is consumed for all six.
        for (size_t i = 0; i < m_pannelli.size(); ++i)
            if (o == m_pannelli[i]) {
                ClickPannello(int(i));
                return true;
            }
        break;
    default:
        break;
    }
    return QDialog::eventFilter(o, e);
}

// Places header, grid and status bar by hand, as the window has no layout manager.
void EleMovCl::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    // A minimised window has no useful size; the geometry is left for the next resize.
    if (isMinimized())
        return;
    int larghezza = 11800, altezza = 3500;
    ImponiDimensioniMinime(this, larghezza, altezza);
    const int top = twipsToPx(1110);
    const int barra = m_statusBar->sizeHint().height();
    m_testata->setGeometry(0, 0, width(), top);
    // The grid takes what header and bar leave, with at least 320 twips kept for the bar. The
    // lower limit of 10 prevents a zero or negative size in a very small window.
    m_griglia->setGeometry(0, top, std::max(10, width() - twipsToPx(20)),
                           std::max(10, height() - top - std::max(barra, twipsToPx(320))));
    m_statusBar->setGeometry(0, height() - barra, width(), barra);
    // Maximising or restoring changes the captions, so the panels are written again.
    MostraTotali();
}

// Registers the opener through which other windows reach this list. exec() returns after the
// dialog is closed, so the opener can read gyRicalcola straight away. A null opener is accepted
// and gives a dialog without a parent.
void registraEleMovCl()
{
    menuHooks().apriEleMovCl = [](QWidget* opener) {
        EleMovCl w(opener ? opener->window() : nullptr);
        w.exec();
    };
}

} // namespace vestra
