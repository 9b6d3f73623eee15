/*
 * Edits four limits per product in a grid where each accepted cell is written to storage at once,
 * so leaving without confirming means putting back the copy taken at opening. The constructor
 * builds the widgets and ends in apertura, which completes the product rows, takes that copy and
 * then calls carica to fill the model. carica is the single reading path and runs again after a
 * sort, a restore and an activation of the window. The delegate remembers the open cell editor so
 * that comando can write or drop its text before acting. eventFilter turns clicks into sorting and
 * Enter into a Tab, and filters what may be typed in the grid.
 */
#include "personalisation/ui/GesPerformance.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

#include "core/Impostazioni.h"
#include "core/Percorsi.h"
#include "core/ui/FineProgramma.h"
#include "personalisation/ScostamentoVarianza.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/EditFields.h"
#include "platform/ui/Griglia.h"
#include "platform/ui/MsgBox.h"
#include "platform/util/Convert.h"
#include "platform/util/Format.h"

namespace vestra {

namespace {

const QString kTitoloErrore = QStringLiteral("VESTRA - ERRORE");

// Indexed by column position: the fixed headings by the section itself, the limit headings by the
// distance from ColPfLimite1. A change in the order of the columns has to be made here as well.
const char* const kIntestazioniFisse[4] = {"COD.", "DESCRIZIONE", "G", "CATEGORIA"};
const char* const kIntestazioniPerformance[4] = {"LOSE", "EARN", "Min", "MAX"};
const char* const kIntestazioniRendimenti[4] = {"RENDIM", "VARIAN", "INF.", "SUP."};

// Relies on the four limit columns having consecutive numbers. Right alignment, editing and
// writing all depend on this one test.
bool colonnaLimite(int c)
{
    return c >= ColPfLimite1 && c <= ColPfLimite4;
}

// Shared by the deviation boxes and the cell editor. With the field's own advance left on, Enter
// would move once through the field and once more through the Tab posted by eventFilter.
CampoEdit::Opzioni opzioniSenzaAvanzamento()
{
    CampoEdit::Opzioni o;
    o.invioAvanza = false;   // the window sends the Tab itself
    o.avanzaPieno = false;
    return o;
}

} // namespace

// ---- ModelloPerformance --------------------------------------------------------------

ModelloPerformance::ModelloPerformance(TipoLimiti tipo, QObject* parent)
    : QAbstractTableModel(parent), m_tipo(tipo)
{
}

// A valid parent is a cell, and cells of a table have no children, hence 0.
int ModelloPerformance::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_righe.size());
}

int ModelloPerformance::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : NumColonnePerformance;
}

QVariant ModelloPerformance::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_righe.size())
        return {};
    const RigaPerformance& r = m_righe.at(index.row());
    const int c = index.column();
    if (role == Qt::TextAlignmentRole)
        return colonnaLimite(c) ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    switch (c) {
    case ColPfCodice: return r.codice;
    case ColPfDescrizione: return r.descrizione;
    case ColPfGruppo: return r.gruppo;
    case ColPfCategoria: return r.categoria;
    // The remaining columns are the limits, so ColPfLimite1 + 2 reads limiti[2]. A limit that is
    // not set shows as an empty cell, which is distinct from a stored 0.
    default: {
        const auto& v = r.limiti[size_t(c - ColPfLimite1)];
        return v ? formatNumber(*v, QStringLiteral("General Number")) : QString();
    }
    }
}

QVariant ModelloPerformance::headerData(int section, Qt::Orientation o, int role) const
{
    // Row headings and other roles go to the base class, which numbers the rows from 1.
    if (o != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= NumColonnePerformance)
        return QAbstractTableModel::headerData(section, o, role);
    if (section < ColPfLimite1)
        return QString::fromLatin1(kIntestazioniFisse[section]);
    const auto& t = m_tipo == TipoLimiti::Performance ? kIntestazioniPerformance : kIntestazioniRendimenti;
    return QString::fromLatin1(t[section - ColPfLimite1]);
}

Qt::ItemFlags ModelloPerformance::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.isValid() && colonnaLimite(index.column()))
        f |= Qt::ItemIsEditable;
    return f;
}

// Returns true only when the cell holds the requested value afterwards. Refused text and a failed
// write both leave the old value in the model.
bool ModelloPerformance::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || !colonnaLimite(index.column()) || index.row() >= m_righe.size())
        return false;
    const QString testo = value.toString().trimmed();
    std::optional<double> nuovo;
    // Empty text is a valid entry: `nuovo` stays without a value and the limit is cleared rather
    // than set to 0.
    if (!testo.isEmpty()) {
        bool ok = false;
        const double v = parseNumber(testo, &ok);
        if (!ok)
            return false;
        nuovo = v;
    }
    RigaPerformance& r = m_righe[index.row()];
    auto& cella = r.limiti[size_t(index.column() - ColPfLimite1)];
    // An unchanged cell causes no write. Two unset limits count as equal, while unset and 0
    // differ, so typing 0 in an empty cell does get written.
    if (cella == nuovo)
        return true;
    // Storage comes first and the cell after it, so the grid never shows a value whose write
    // failed. The error leaves as a signal because the model shows no messages itself.
    try {
        scriviLimitePerformance(r.codice, index.column(), m_tipo, nuovo);
    } catch (const ErroreDati& e) {
        Q_EMIT erroreScrittura(e.testo());
        return false;
    }
    cella = nuovo;
    Q_EMIT dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
}

// The reset makes existing indexes invalid and the view loses its current cell, which is why
// carica notes the product code beforehand and selects it again afterwards.
void ModelloPerformance::imposta(QVector<RigaPerformance> righe)
{
    beginResetModel();
    m_righe = std::move(righe);
    endResetModel();
}

// Returns the first exact match, or -1 when the product is no longer among the rows; carica turns
// that -1 into row 0.
int ModelloPerformance::rigaDi(const QString& codice) const
{
    for (int i = 0; i < m_righe.size(); ++i)
        if (m_righe.at(i).codice == codice)
            return i;
    return -1;
}

// ---- DelegatoPerformance ---------------------------------------------------------------

QWidget* DelegatoPerformance::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const
{
    auto* e = new QLineEdit(parent);
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    CampoEdit::Opzioni o = opzioniSenzaAvanzamento();
    // The same decimal comma is used by eventFilter for the key that opens the editor, so the
    // first character and the following ones obey one rule.
    o.separatore = QLatin1Char(',');
    CampoEdit::installa(e, TipoCampo::Decimale, o);
    // Remembered so that chiudiEditor and eventFilter can find the editor that is open.
    m_editor = e;
    // Before the view's own filter goes on the editor: the view's handling
    // of Enter (write and close) runs first, the window's after it.
    Q_EMIT editorCreato(e);
    return e;
}

// With `scrivi` the text goes through setData as if Enter had been pressed; without it the text is
// dropped. Does nothing when no editor is open.
void DelegatoPerformance::chiudiEditor(bool scrivi)
{
    QWidget* e = m_editor;
    if (!e)
        return;
    // Cleared before the signals go out, so a call that comes back here while they are handled
    // finds nothing left to close.
    m_editor = nullptr;
    // The commit must come before the close: the view reads the text from the editor, then
    // disposes of it.
    if (scrivi)
        Q_EMIT const_cast<DelegatoPerformance*>(this)->commitData(e);
    Q_EMIT closeEditor(e, QAbstractItemDelegate::NoHint);
}

// ---- GesPerformance --------------------------------------------------------------------

GesPerformance::GesPerformance(QWidget* parent)
    : FinestraPersonalizzazione(parent), m_tipo(tipoLimitiDa(impostazioni().gyTipoPersonalizzazione))
{
    setObjectName(QStringLiteral("GesPerformance"));
    setWindowTitle(QStringLiteral("IMPOSTAZIONE DEI RENDIMENTI E DELLE VARIANZE"));

    // Buttons along the top edge, then the general deviation boxes.
    auto* alto = new QHBoxLayout;
    // Gives the order on screen only: CONFERMA, RIPRISTINA, USCITA. Each button keeps its own
    // index, so the leftmost one still calls comando(1).
    const int ordineVisivo[3] = {1, 2, 0};
    const QString testi[3] = {QStringLiteral("&USCITA"), QStringLiteral("&CONFERMA"), QStringLiteral("&RIPRISTINA")};
    for (int i : ordineVisivo) {
        m_cmdc[i] = new QPushButton(testi[i], this);
        m_cmdc[i]->setObjectName(QStringLiteral("Cmdc(%1)").arg(i));
        // A click must not take the focus from an open cell editor: comando then still finds it
        // open and decides whether its text is written or dropped.
        m_cmdc[i]->setFocusPolicy(Qt::NoFocus);
        connect(m_cmdc[i], &QPushButton::clicked, this, [this, i] { comando(i); });
        alto->addWidget(m_cmdc[i]);
    }
    m_pctScostamento = new QWidget(this);
    m_pctScostamento->setObjectName(QStringLiteral("pctScostamento"));
    auto* sc = new QHBoxLayout(m_pctScostamento);
    sc->setContentsMargins(12, 0, 0, 0);
    auto* generale = new QLabel(QStringLiteral("Generale"), m_pctScostamento);
    generale->setObjectName(QStringLiteral("Label1"));
    sc->addWidget(generale);
    for (int i = 0; i < 2; ++i) {
        m_text1[i] = new QLineEdit(m_pctScostamento);
        m_text1[i]->setObjectName(QStringLiteral("Text1(%1)").arg(i + 1));
        m_text1[i]->setMaxLength(5);
        m_text1[i]->setMaximumWidth(60);
        m_text1[i]->setAlignment(Qt::AlignRight);
        CampoEdit::installa(m_text1[i], TipoCampo::Testo, opzioniSenzaAvanzamento());
        m_text1[i]->installEventFilter(this);
        sc->addWidget(m_text1[i]);
    }
    alto->addWidget(m_pctScostamento);
    alto->addStretch(1);

    // Headings over the limit columns.
    m_strisciaTitoli = new QWidget(this);
    // The two headings are in no layout. posizionaTitoli places them by hand, since they have to
    // follow the grid's columns.
    m_strisciaTitoli->setFixedHeight(QFontMetrics(font()).height() + 6);
    for (int i = 0; i < 2; ++i) {
        m_lbTitolo[i] = new QLabel(m_strisciaTitoli);
        m_lbTitolo[i]->setObjectName(QStringLiteral("LbTitolo(%1)").arg(i));
        m_lbTitolo[i]->setAlignment(Qt::AlignCenter);
        m_lbTitolo[i]->setFrameShape(QFrame::Box);
    }
    m_lbTitolo[0]->setText(QStringLiteral("PERFORMANCE"));

    m_modello = new ModelloPerformance(m_tipo, this);
    connect(m_modello, &ModelloPerformance::erroreScrittura, this, [](const QString& errore) {
        MsgBox(QStringLiteral("LIMITE NON SALVATO") + QLatin1Char('\n') + errore, vbOKOnly + vbExclamation,
               kTitoloErrore);
    });
    m_griglia = new Griglia(this);
    m_griglia->setObjectName(QStringLiteral("TDBGrid1"));
    m_griglia->setTipo(Griglia::Tipo::Dati);
    // The order of the rows comes from the reading in carica, not from the view; ordina changes
    // m_ordine and reads again.
    m_griglia->setOrdinamentoAutomatico(false);
    m_griglia->setModel(m_modello);
    m_delegato = new DelegatoPerformance(m_griglia);
    m_griglia->setItemDelegate(m_delegato);
    connect(m_delegato, &DelegatoPerformance::editorCreato, this,
            [this](QWidget* e) { e->installEventFilter(this); });
    // AnyKeyPressed lets typing open the editor directly, so eventFilter has to stop unsuitable
    // characters before the grid sees them.
    m_griglia->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked
                               | QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    m_griglia->setSelectionMode(QAbstractItemView::SingleSelection);
    // Sorting does not use the header's own click signal: eventFilter catches the mouse release
    // there, because the button used matters too.
    m_griglia->horizontalHeader()->setSectionsClickable(false);
    m_griglia->horizontalHeader()->setHighlightSections(false);
    m_griglia->verticalHeader()->setDefaultSectionSize(QFontMetrics(font()).height() + 6);
    // Widths in twips, 1440 to the inch: at 96 dpi 1200 twips are 80 pixels and 4200 are 280.
    const int larghezze[NumColonnePerformance] = {1200, 4200, 400, 1300, 1100, 1100, 1100, 1100};
    for (int c = 0; c < NumColonnePerformance; ++c)
        m_griglia->setLarghezzaTwips(c, larghezze[c]);
    // Keys arrive at the grid itself, but mouse events arrive at its viewport and at the header's
    // viewport, so all three are watched.
    m_griglia->installEventFilter(this);
    m_griglia->viewport()->installEventFilter(this);
    m_griglia->horizontalHeader()->viewport()->installEventFilter(this);
    // Resizing a column or scrolling sideways moves the limit columns, and the headings above have
    // to move with them.
    connect(m_griglia->horizontalHeader(), &QHeaderView::sectionResized, this, [this] { posizionaTitoli(); });
    connect(m_griglia->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { posizionaTitoli(); });

    auto* v = new QVBoxLayout(this);
    v->addLayout(alto);
    v->addWidget(m_strisciaTitoli);
    v->addWidget(m_griglia, 1);

    // Has to stay last: it uses the buttons, boxes, headings, model and delegate created above,
    // and may already show message boxes.
    apertura();
}

// The order matters. The copy is taken after the missing rows are added, so it includes them, and
// before the grid is filled, so it precedes any edit. A failed completion is reported and the
// opening goes on.
void GesPerformance::apertura()
{
    // The products that have no row yet get one with every limit 0.
    try {
        CompletaPerformance();
    } catch (const ErroreDati& e) {
        MsgBox(QStringLiteral("COMPLETAMENTO DEI LIMITI PER PRODOTTO NON RIUSCITO") + QLatin1Char('\n') + e.testo(),
               vbOKOnly + vbExclamation, kTitoloErrore);
    }
    // The copy "&RIPRISTINA" and "&USCITA" put back. Without it nothing
    // could be put back: the restore is off and the user is told so.
    m_copia = CopiaDiSicurezzaPerformance();
    if (!m_copia.valida) {
        m_cmdc[2]->setEnabled(false);
        MsgBox(QStringLiteral("COPIA DI SICUREZZA DEI LIMITI NON RIUSCITA:") + QLatin1Char('\n')
                   + QStringLiteral("LE MODIFICHE NON POTRANNO ESSERE ANNULLATE") + QLatin1Char('\n') + m_copia.errore,
               vbOKOnly + vbExclamation, kTitoloErrore);
    }

    // The deviation pair exists only for this kind of limits and lives in the ini file, outside
    // m_copia. RIPRISTINA therefore leaves the boxes as typed, and only CONFERMA writes them.
    if (m_tipo == TipoLimiti::Rendimenti) {
        m_pctScostamento->show();
        m_lbTitolo[0]->hide();
        m_lbTitolo[1]->setText(QStringLiteral("SCOSTAMENTO"));
        const ScostamentoVarianza s = leggiScostamentoVarianza(percorsi().gsFileIni);
        m_text1[0]->setText(testoSingolo(s.inferiore));
        m_text1[1]->setText(testoSingolo(s.superiore));
    } else {
        m_pctScostamento->hide();
        m_lbTitolo[0]->show();
        m_lbTitolo[1]->setText(QStringLiteral("ALLOCATION"));
    }
    carica();
}

void GesPerformance::carica()
{
    // The current product stays current across the reading.
    const QModelIndex corrente = m_griglia->currentIndex();
    // Remembers the product by code, because its row number may change when the order does.
    const QString codice = corrente.isValid() ? m_modello->riga(corrente.row()).codice : QString();
    // Text still being typed is discarded, also when the reading comes from an activation of the
    // window. The editor has to go before the reset removes the row under it.
    m_delegato->chiudiEditor(false);
    QVector<RigaPerformance> righe;
    try {
        // If the reading fails, `righe` is still empty and the grid is emptied with it; the next
        // activation reads again.
        righe = leggiPerformance(m_tipo, m_ordine);
    } catch (const ErroreDati& e) {
        MsgBox(QStringLiteral("LETTURA DEI LIMITI PER PRODOTTO NON RIUSCITA") + QLatin1Char('\n') + e.testo(),
               vbOKOnly + vbExclamation, kTitoloErrore);
    }
    m_modello->imposta(std::move(righe));
    m_caricato = true;
    if (m_modello->rowCount() > 0) {
        // A product that was in row 7 and is now in row 2 is selected in row 2, in the same column
        // as before. With no previous product, or one that has disappeared, row 0 is taken.
        const int r = codice.isEmpty() ? 0 : std::max(0, m_modello->rigaDi(codice));
        m_griglia->setCurrentIndex(m_modello->index(r, corrente.isValid() ? corrente.column() : 0));
    }
    posizionaTitoli();
}

// The left button sets the flag of the order, another button clears it. A column that
// colonnaValida refuses keeps the previous order, but the rows are still read again.
void GesPerformance::ordina(int colonna, Qt::MouseButton pulsante)
{
    if (OrdinePerformance::colonnaValida(colonna))
        m_ordine = OrdinePerformance{colonna, pulsante == Qt::LeftButton};
    BusyCursor attesa;
    carica();
    attesa.release();
    m_griglia->setFocus();
}

void GesPerformance::comando(int indice)
{
    switch (indice) {
    case 0: {   // "&USCITA"
        m_delegato->chiudiEditor(false);
        // Without a valid copy there is nothing to put back, and the window closes with the edits
        // kept.
        if (m_copia.valida) {
            BusyCursor attesa;
            const Esito e = RipristinaPerformance(m_copia);
            // Released early so that a message box does not come up under the wait cursor.
            attesa.release();
            if (!e) {
                // The edits are still in the table: the window stays, so
                // that the user knows and can try again.
                MsgBox(e.testo(), vbOKOnly + vbExclamation, kTitoloErrore);
                return;
            }
        }
        close();
        break;
    }
    case 1: {   // "&CONFERMA"
        // The other cells were written as they were edited; only an open cell and the deviation
        // boxes are still to be saved.
        m_delegato->chiudiEditor(true);
        if (m_tipo == TipoLimiti::Rendimenti) {
            ScostamentoVarianza s;
            s.inferiore = static_cast<float>(ValoreNumerico(m_text1[0]->text()));
            s.superiore = static_cast<float>(ValoreNumerico(m_text1[1]->text()));
            // A failed write of the deviation is reported, but does not keep the window open.
            if (!scriviScostamentoVarianza(percorsi().gsFileIni, s))
                MsgBox(kScostamentoNonSalvato,
                       vbOKOnly + vbExclamation, kTitoloErrore);
        }
        close();
        break;
    }
    case 2: {   // "&RIPRISTINA"
        if (!m_copia.valida)
            return;
        m_delegato->chiudiEditor(false);
        BusyCursor attesa;
        const Esito e = RipristinaPerformance(m_copia);
        // Reads again whether or not the restore succeeded, so the grid shows what is really
        // stored.
        carica();
        attesa.release();
        if (!e)
            MsgBox(e.testo(), vbOKOnly + vbExclamation, kTitoloErrore);
        m_griglia->setFocus();
        break;
    }
    default:
        break;
    }
}

// Puts nothing back. Only commands 0 and 2 of comando restore the copy, so a close that bypasses
// them leaves the written limits as they are.
void GesPerformance::Form_Unload()
{
    mostraMenuCornice();
    FineProgramma();
}

// Called at each show because the parent is an MDI subwindow only once the window has been placed
// in the work area. The flag limits it to one connection, and until an area is found the next show
// tries again.
void GesPerformance::collegaAttivazione()
{
    if (m_attivazioneCollegata)
        return;
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    QMdiArea* area = sub ? sub->mdiArea() : nullptr;
    if (!area)
        return;
    m_attivazioneCollegata = true;
    QPointer<QMdiSubWindow> mia(sub);
    connect(area, &QMdiArea::subWindowActivated, this, [this, mia](QMdiSubWindow* w) {
        // The area signals null when no subwindow is active. Without the first test that null
        // would equal a `mia` whose subwindow is already gone.
        if (w && w == mia && m_caricato)
            carica();
    });
}

// Once collegaAttivazione has connected, the area's signal does this work, and reacting here too
// would read the rows twice. Nothing is read before the first carica has finished.
bool GesPerformance::event(QEvent* e)
{
    // Outside the main frame's work area the window's own activation
    // counts.
    if (e->type() == QEvent::WindowActivate && !m_attivazioneCollegata && m_caricato)
        carica();
    return FinestraPersonalizzazione::event(e);
}

void GesPerformance::showEvent(QShowEvent* e)
{
    FinestraPersonalizzazione::showEvent(e);
    collegaAttivazione();
}

// Widens the hint until all columns fit without scrolling sideways. The initial widths add up to
// 11500 twips, about 767 pixels at 96 dpi, to which the frame, row header, layout margins and
// vertical scroll bar are added. The bar is counted even when it is not showing.
QSize GesPerformance::sizeHint() const
{
    QSize s = FinestraPersonalizzazione::sizeHint();
    const QMargins m = layout() ? layout()->contentsMargins() : QMargins();
    const QHeaderView* righe = m_griglia->verticalHeader();
    const int griglia = 2 * m_griglia->frameWidth() + (righe->isHidden() ? 0 : righe->sizeHint().width())
                        + m_griglia->horizontalHeader()->length()
                        + m_griglia->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_griglia);
    s.setWidth(std::max(s.width(), m.left() + m.right() + griglia));
    return s;
}

void GesPerformance::resizeEvent(QResizeEvent* e)
{
    FinestraPersonalizzazione::resizeEvent(e);
    posizionaTitoli();
}

// Stretches each heading over a pair of limit columns: the first over ColPfLimite1 and the next,
// the second over the two after those. With columns of 73 pixels a heading is 146 wide.
void GesPerformance::posizionaTitoli()
{
    QHeaderView* h = m_griglia->horizontalHeader();
    // Converts a column's left edge to the strip's coordinates. With the header at 11, the strip
    // at 9 and the section at 500, the result is 11 + 500 - 9 = 502. The section position already
    // includes scrolling, so it can be negative, and the strip then clips the heading.
    auto x = [&](int colonna) {
        return h->mapTo(m_strisciaTitoli->parentWidget(), QPoint(h->sectionViewportPosition(colonna), 0)).x()
            - m_strisciaTitoli->x();
    };
    const int altezza = m_strisciaTitoli->height();
    for (int i = 0; i < 2; ++i) {
        const int primo = ColPfLimite1 + 2 * i;
        const int sinistra = x(primo);
        const int larghezza = h->sectionSize(primo) + h->sectionSize(primo + 1);
        m_lbTitolo[i]->setGeometry(sinistra, 0, larghezza, altezza);
    }
}

bool GesPerformance::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonRelease) {
        auto* me = static_cast<QMouseEvent*>(e);
        const QPoint p = me->position().toPoint();
        if (o == m_griglia->horizontalHeader()->viewport()) {
            // A release on a heading sorts by that column, and so does one in the empty area below
            // the last row, where rowAt gives -1. On a row the click keeps its normal effect.
            ordina(m_griglia->horizontalHeader()->logicalIndexAt(p.x()), me->button());
        } else if (o == m_griglia->viewport() && m_griglia->rowAt(p.y()) < 0) {
            ordina(m_griglia->columnAt(p.x()), me->button());
        }
        return false;
    }
    // From here on only key presses in the grid, the two boxes or the cell editor are left.
    if (e->type() != QEvent::KeyPress || o == m_griglia->viewport() || o == m_griglia->horizontalHeader()->viewport())
        return false;
    // A key typed in the cell editor reaches the grid a second time on its
    // way up: it is handled once, in the editor.
    const QWidget* editor = m_delegato->editorAperto();
    if (o == m_griglia && editor && editor->isVisible())
        return false;
    auto* ke = static_cast<QKeyEvent*>(e);
    if (o == m_griglia) {
        // Only what a decimal number needs starts or changes a cell.
        const int codice = CodiceCarattere(ke);
        // Codes below 32 are control keys, and Ctrl or Alt combinations are shortcuts; both pass.
        // A printable character that SoloNumeroDecimale turns into 0 is swallowed, so it cannot
        // open an editor.
        if (codice >= 32 && !(ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            int c = codice;
            if (SoloNumeroDecimale(c, QLatin1Char(',')) == 0)
                return true;
        }
    }
    // Enter moves on to the next field or cell; in the two boxes Down moves
    // on too and Up goes back. In the grid an arrow moves one cell its own
    // way and no further. The key itself still does its own work.
    const int tasto = ke->key();
    const bool casella = o == m_text1[0] || o == m_text1[1];
    const bool invio = tasto == Qt::Key_Return || tasto == Qt::Key_Enter;
    const bool avanti = invio || (casella && tasto == Qt::Key_Down);
    const bool indietro = casella && tasto == Qt::Key_Up;
    if ((avanti || indietro) && !(ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        QObject* destinazione = o;
        if (o != m_griglia && !casella)
            destinazione = m_griglia;   // the cell editor closes with the key
        // Posted rather than sent, so the current key finishes first: Enter writes and closes the
        // cell, and only then does the Tab move on. The posted Tab passes through this filter too
        // but matches neither direction, so it is not repeated. Qt deletes the event after
        // delivery.
        QCoreApplication::postEvent(destinazione,
                                    avanti ? new QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier)
                                           : new QKeyEvent(QEvent::KeyPress, Qt::Key_Backtab, Qt::ShiftModifier));
    }
    return false;
}

} // namespace vestra
