/*
 * Shows the categories in a grid that is read again on each change of filter or order, and keeps
 * the buttons in step with it. Typed text goes through FiltraCategorie to OrdinaCategorie, which
 * fills the model, and then AggiornaPulsanti sets the buttons from the row count and the text. The
 * caption of the middle button is also state: pulsante compares it to choose between moving to the
 * grid and opening the editor. The shared gsCodiceScelto carries a code in, on to the editor and
 * back to the opener, so it is cleared at each step where an old value could be taken for a
 * choice. While m_caricamento is set, text changes and resizes are ignored.
 */
#include "mandates/products/ui/GesCategorie.h"

#include "core/StatoCore.h"
#include "core/ui/Geometria.h"
#include "core/ui/MenuHooks.h"
#include "core/ui/kit/Kit.h"
#include "mandates/products/ui/AggCateg.h"
#include "platform/ui/EditFields.h"
#include "platform/ui/Griglia.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Pulsanti.h"
#include "platform/ui/Twips.h"
#include "services/Csv.h"
#include "services/ui/EsportaCsv.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QVBoxLayout>

namespace vestra {

namespace {
// headerData reads these by column number, so their order must follow the Cat... column constants
// used in data().
const char* const kTitoli[NumeroColonneCategorie] = {"CODICE", "BC", "Tot", "Sv.Ind.", "Colore"};
const QString kXSeleziona = QStringLiteral("&X SELEZIONA");
const QString kXRicerca = QStringLiteral("&X RICERCA");
const QString kInserisci = QStringLiteral("&INSERISCI");

// Cuts white space at the end only: "7 " gives "7", while " 7" keeps its leading blank. Text made
// only of blanks gives an empty string.
QString senzaBlankFinali(const QString& s)
{
    int n = s.size();
    while (n > 0 && s.at(n - 1).isSpace())
        --n;
    return s.left(n);
}
} // namespace

// ---- Model -------------------------------------------------------------------------

int ModelloCategorie::rowCount(const QModelIndex& parent) const
{
    // A table's rows have no children, so a valid parent has none to count.
    return parent.isValid() ? 0 : int(m_righe.size());
}

int ModelloCategorie::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : NumeroColonneCategorie;
}

QVariant ModelloCategorie::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_righe.size())
        return QVariant();
    const RigaCategoria& r = m_righe.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        switch (index.column()) {
        case CatCodice: return r.codice;
        case CatBuoniCattivi: return r.buoniCattivi;
        case CatTotale: return r.totale;
        case CatTipo: return r.tipo;
        case CatColore: return r.colore;
        default: return QVariant();
        }
    case Qt::ForegroundRole:
        // The column isn't checked, so the whole row is drawn in the category's colour. A null
        // colour leaves the view's default, unlike 0, which is a colour.
        if (!r.colore.isNull())
            return ColoreDaNumero(int(r.colore.toLongLong()));
        return QVariant();
    case Qt::TextAlignmentRole:
        if (index.column() == CatColore)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return QVariant();
    default:
        return QVariant();
    }
}

QVariant ModelloCategorie::headerData(int section, Qt::Orientation o, int role) const
{
    // Row headings go to the base class, which numbers them from 1.
    if (o != Qt::Horizontal || section < 0 || section >= NumeroColonneCategorie)
        return QAbstractTableModel::headerData(section, o, role);
    if (role == Qt::DisplayRole)
        return QString::fromUtf8(kTitoli[section]);
    // Tells the CSV export which columns hold numbers; only the colour does.
    if (role == kRuoloTipoCsv)
        return int(section == CatColore ? TipoValoreCsv::Numero : TipoValoreCsv::Testo);
    return QVariant();
}

void ModelloCategorie::imposta(QVector<RigaCategoria> righe)
{
    // The reset makes the view drop its current row, which is why OrdinaCategorie picks one again
    // afterwards.
    beginResetModel();
    m_righe = std::move(righe);
    endResetModel();
}

// ---- Window ------------------------------------------------------------------------

GesCategorie::GesCategorie(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("GesCategorie"));
    setWindowTitle(QStringLiteral("GESTIONE CATEGORIE"));
    setModal(true);
    auto* lay = new QVBoxLayout(this);

    auto* ricerca = new QHBoxLayout;
    m_lcod = new QLabel(QStringLiteral("Codice"), this);
    m_lcod->setObjectName(QStringLiteral("Lcod"));
    m_codTab = new QLineEdit(this);
    m_codTab->setObjectName(QStringLiteral("CodTab"));
    m_codTab->setMaxLength(40);
    CampoEdit::Opzioni opz;
    opz.avanzaPieno = false;
    // Whether entering the field selects its text is decided in eventFilter, which sometimes needs
    // the cursor at the end instead.
    opz.selezionaEntrando = false;
    CampoEdit::installa(m_codTab, TipoCampo::Maiuscolo, opz);
    m_codTab->installEventFilter(this);
    m_cmdExcel = new QPushButton(this);
    m_cmdExcel->setObjectName(QStringLiteral("cmdExcel"));
    m_cmdExcel->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    m_cmdExcel->setToolTip(QStringLiteral("Esporta l'elenco"));
    m_cmdExcel->setAutoDefault(false);
    ricerca->addWidget(m_lcod);
    ricerca->addWidget(m_codTab, 1);
    ricerca->addWidget(m_cmdExcel);
    lay->addLayout(ricerca);

    m_griglia = new Griglia(this);
    m_griglia->setObjectName(QStringLiteral("TDBGrid2"));
    // Sorting is done by reading the list again in the wanted order; ordinaPer answers the heading
    // clicks.
    m_griglia->setOrdinamentoAutomatico(false);
    m_modello = new ModelloCategorie(this);
    m_griglia->setModel(m_modello);
    m_griglia->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_griglia->setSelectionMode(QAbstractItemView::SingleSelection);
    m_griglia->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_griglia->verticalHeader()->setDefaultSectionSize(m_griglia->fontMetrics().height() + 4);
    m_griglia->horizontalHeader()->setStretchLastSection(true);
    m_griglia->installEventFilter(this);
    lay->addWidget(m_griglia, 1);

    auto* riga = new QHBoxLayout;
    riga->addStretch(1);
    m_cmdRt = rigaPulsanti<3>(this, riga, QStringLiteral("cmdRt"), {"&CONFERMA", "&X SELEZIONA", "&USCITA"}, 2);
    lay->addLayout(riga);
    for (int i = 0; i < 3; ++i)
        connect(m_cmdRt[i], &QPushButton::clicked, this, [this, i] { pulsante(i); });

    connect(m_griglia, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& i) {
        if (i.isValid())
            apriEditor();
    });
    connect(m_griglia, &Griglia::intestazioneCliccata, this, &GesCategorie::ordinaPer);
    connect(m_codTab, &QLineEdit::textChanged, this, [this](const QString& t) {
        // Only typing in the field filters here. Code that sets the text while the field lacks
        // focus, or during loading, must call FiltraCategorie itself.
        if (m_caricamento || !m_codTab->hasFocus())
            return;
        FiltraCategorie(t);
        AggiornaPulsanti();
    });
    connect(m_cmdExcel, &QPushButton::clicked, this, [this] { EsportaDatiCsv(m_griglia, QStringLiteral("Categorie")); });

    // Loading. Wide enough for every column, the colour's number whole.
    {
        // The last column stretches, never below the heading's default size.
        const int colore = std::max(m_griglia->fontMetrics().horizontalAdvance(QStringLiteral("16777215")) + 16,
                                    m_griglia->horizontalHeader()->defaultSectionSize());
        // The first four columns take 2600 + 3 * 800 = 5000 twips, converted to pixels one width
        // at a time; the colour column is added in pixels.
        const int colonne = twipsToPx(2600) + 3 * twipsToPx(800) + colore;
        const QMargins m = lay->contentsMargins();
        // The row numbers' heading grows with the rows: room for three digits.
        const int righe = m_griglia->verticalHeader()->fontMetrics().horizontalAdvance(QStringLiteral("999")) + 12;
        // Everything beside the columns counts too: frame, row numbers, scroll bar and layout
        // margins. Without them the last column would be cut or a horizontal scroll bar would
        // appear.
        const int bordi = 2 * m_griglia->frameWidth() + std::max(righe, m_griglia->verticalHeader()->sizeHint().width())
                          + style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_griglia) + m.left()
                          + m.right();
        setMinimumWidth(colonne + bordi);
    }
    resize(std::max(twipsToPx(6600), minimumWidth()), twipsToPx(6000));
    m_larghezzaIniziale = width();
    RipristinaFinestra(this, true);
    // Taken again after the restore, because resizeEvent holds the window to this width once
    // loading is over.
    m_larghezzaIniziale = width();
    m_cmdRt[0]->setEnabled(false);
    m_cmdRt[1]->setEnabled(false);
    // The opener's search text must be read before the shared code is cleared on the next line.
    // Leaving it set could pass it off as a choice.
    m_codTab->setText(statoCore().gsCodiceScelto);
    statoCore().gsCodiceScelto.clear();
    statoCore().gsDescrizioneScelta.clear();
    m_griglia->setColumnWidth(CatCodice, twipsToPx(2600));
    for (int c = CatBuoniCattivi; c <= CatTipo; ++c)
        m_griglia->setColumnWidth(c, twipsToPx(800));
    // Called directly because the text set above was ignored by the textChanged handler during
    // loading.
    FiltraCategorie(m_codTab->text());
    AggiornaPulsanti();
    m_caricamento = false;
    // With the flag down, the first entry into the search field selects its text, so typing
    // replaces it.
    m_saltaControllo = false;
}

void GesCategorie::FiltraCategorie(const QString& testo)
{
    // Kept so that a click on a heading can sort again without losing the filter.
    m_filtro = testo;
    OrdinaCategorie();
}

void GesCategorie::OrdinaCategorie()
{
    try {
        // If the read throws, imposta is never reached, so the old rows and the current row
        // survive.
        m_modello->imposta(ElencoCategorie(m_filtro, m_colonnaOrdine, m_tastoOrdine == 1));
    } catch (const ErroreDati&) {
        // A list that cannot be read stays as it was.
    }
    // Gives pulsante a row to work on after a reset. A current row that is still valid is left
    // alone.
    if (m_modello->rowCount() > 0 && !m_griglia->currentIndex().isValid())
        m_griglia->setCurrentIndex(m_modello->index(0, 0));
}

// Works from the rows now in the model, so it must run after FiltraCategorie. No rows means the
// text can only name a new category, one row with text means it can be confirmed, and several rows
// allow both choosing and confirming.
void GesCategorie::AggiornaPulsanti()
{
    const bool vuoto = senzaBlankFinali(m_codTab->text()).isEmpty();
    const int righe = m_modello->rowCount();
    if (righe == 0) {
        m_cmdRt[0]->setEnabled(false);
        m_cmdRt[1]->setText(kInserisci);
        // Inserting needs a code, so blank text leaves both buttons disabled.
        m_cmdRt[1]->setEnabled(!vuoto);
    } else if (righe == 1) {
        // A lone row with no text typed can be selected but not confirmed.
        if (vuoto) {
            m_cmdRt[0]->setEnabled(false);
            m_cmdRt[1]->setText(kXSeleziona);
        } else {
            m_cmdRt[0]->setText(QStringLiteral("&CONFERMA"));
            m_cmdRt[0]->setEnabled(true);
            // The text names a listed category now ("7 " lists "7"): the
            // button opens it, it no longer inserts one.
            if (m_cmdRt[1]->text() == kInserisci)
                m_cmdRt[1]->setText(QStringLiteral("&GESTISCI"));
        }
        m_cmdRt[1]->setEnabled(true);
    } else {
        // Several rows enable confirming even with no text, because pulsante takes the code from
        // the current row.
        m_cmdRt[0]->setEnabled(true);
        m_cmdRt[1]->setText(kXSeleziona);
        m_cmdRt[1]->setEnabled(true);
    }
}

void GesCategorie::ordinaPer(int colonna, Qt::MouseButton tasto)
{
    if (colonna < 0 || colonna >= NumeroColonneCategorie)
        return;
    m_colonnaOrdine = colonna;
    // Any button other than the left one sorts in descending order.
    m_tastoOrdine = tasto == Qt::LeftButton ? 1 : 2;
    OrdinaCategorie();
}

// Chooses by index and, for the middle button, by its present caption. A change to the caption
// constants or to the places that set them also changes what a press does.
void GesCategorie::pulsante(int indice)
{
    // Cleared first, so that leaving or merely moving to the grid can't hand back an earlier code.
    statoCore().gsCodiceScelto.clear();
    statoCore().gsDescrizioneScelta.clear();
    if (indice == 2) {
        reject();
        return;
    }
    // "&X SELEZIONA" only moves to the grid, whose FocusIn then changes the caption to "&X
    // RICERCA".
    if (indice == 1 && m_cmdRt[1]->text() == kXSeleziona) {
        m_griglia->setFocus(Qt::OtherFocusReason);
        return;
    }
    const QModelIndex corrente = m_griglia->currentIndex();
    // The current row comes first and the typed text is the fallback: with no rows and "AB "
    // typed, the code is "AB".
    QString codice = corrente.isValid() ? m_modello->riga(corrente.row()).codice : QString();
    if (codice.trimmed().isEmpty())
        codice = m_codTab->text().trimmed();
    statoCore().gsCodiceScelto = codice;
    if (indice == 0) {
        accept();
        return;
    }
    {
        // The code must be in gsCodiceScelto before the editor is built. The inner block destroys
        // the editor before the code is cleared and the list read again.
        AggCateg editor(this);
        editor.exec();
    }
    statoCore().gsCodiceScelto.clear();
    FiltraCategorie(m_codTab->text());
    // A category just added is the row the list now shows: it can be
    // handed back at once.
    AggiornaPulsanti();
}

void GesCategorie::apriEditor()
{
    statoCore().gsCodiceScelto.clear();
    statoCore().gsDescrizioneScelta.clear();
    // With this caption pulsante(1) skips the branch that only moves to the grid and goes on to
    // open the editor.
    m_cmdRt[1]->setText(kXRicerca);
    pulsante(1);
}

// QDialog sends accept, reject and Esc through here, so the shared code is settled however the
// window is closed.
void GesCategorie::done(int r)
{
    // Only "&CONFERMA" hands a code back.
    if (r != QDialog::Accepted)
        statoCore().gsCodiceScelto.clear();
    statoCore().gsDescrizioneScelta.clear();
    SalvaFinestra(this);
    QDialog::done(r);
}

void GesCategorie::resizeEvent(QResizeEvent* e)
{
    // Setting the width back raises a second resize event; by then the width matches, so it ends
    // there.
    QDialog::resizeEvent(e);
    if (m_caricamento)
        return;
    // Only the height may change.
    if (width() != m_larghezzaIniziale)
        resize(m_larghezzaIniziale, height());
}

// Handles entry into the search field, and the caption and keys of the grid. Events not consumed
// here go on to the base class.
bool GesCategorie::eventFilter(QObject* o, QEvent* e)
{
    if (o == m_codTab && e->type() == QEvent::FocusIn) {
        // The flag is set when a key typed in the grid has just been put in the field. Selecting
        // it then would let the next key overwrite it.
        if (m_saltaControllo)
            m_codTab->end(false);
        else
            m_codTab->selectAll();
        m_saltaControllo = false;
    } else if (o == m_griglia) {
        if (e->type() == QEvent::FocusIn) {
            // An empty grid has nothing to choose, so the focus goes back to the search field.
            if (m_modello->rowCount() == 0)
                m_codTab->setFocus(Qt::OtherFocusReason);
            else
                m_cmdRt[1]->setText(kXRicerca);
        } else if (e->type() == QEvent::FocusOut) {
            // Away from the grid the button must offer to move there again. Other captions, set by
            // AggiornaPulsanti, are left alone.
            if (m_cmdRt[1]->text() == kXRicerca)
                m_cmdRt[1]->setText(kXSeleziona);
        } else if (e->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
                if (m_modello->rowCount() > 0)
                    apriEditor();
                // Enter is consumed even with no rows, so it can't reach the grid or press a
                // button of the dialog.
                return true;
            }
            const QString t = k->text().toUpper();
            // Only a plain A to Z or a digit starts a search. Keys with Ctrl or Alt pass through,
            // so the buttons' shortcuts still work in the grid.
            if (t.size() == 1 && ((t.at(0) >= QLatin1Char('A') && t.at(0) <= QLatin1Char('Z')) || t.at(0).isDigit())
                && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
                // The first character goes to the search field without filtering.
                m_caricamento = true;
                // Replaces any earlier search text. Pressing b in the grid leaves "B" in the field
                // and the list unchanged; a following R makes "BR", and that change filters.
                m_codTab->setText(t);
                m_caricamento = false;
                // Must be set before the focus moves, because the field's FocusIn reads and clears
                // it.
                m_saltaControllo = true;
                m_codTab->setFocus(Qt::OtherFocusReason);
                m_codTab->end(false);
                return true;
            }
        }
    }
    return QDialog::eventFilter(o, e);
}

void registraGesCategorie()
{
    menuHooks().apriGesCategorie = [](QWidget* opener) {
        // The window lives only for this call: exec returns once it is closed, and the chosen code
        // stays behind in gsCodiceScelto.
        GesCategorie w(opener);
        w.exec();
    };
}

} // namespace vestra
