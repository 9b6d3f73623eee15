/*
 * Lists the causals in a grid, finds them by code or description, and edits, stores or deletes one
 * of them in a second panel. gsCodiceScelto and gsDescrizioneScelta in the shared state carry the
 * opening values in and the choice out, so callers set them before exec and read them after it.
 * exec runs prepara first, which opens the table, fills the boxes and connects the searches. A
 * search passes through m_ricerca and ordina into the model; a chosen row passes through
 * pulsanteElenco and mostraCausale into the edit boxes. There m_figure works out sign and action
 * from the two lists, m_caselle tells what was changed since the row was shown, and pulsanteDati
 * stores the outcome.
 */
#include "tables/ui/GesCaus.h"

#include "core/CodiciTabelle.h"
#include "core/Percorsi.h"
#include "core/StatoCore.h"
#include "core/db/Archivi.h"
#include "core/ui/CasellaCodice.h"
#include "core/ui/Geometria.h"
#include "core/ui/Riprova.h"
#include "platform/db/Database.h"
#include "platform/ini/Ini.h"
#include "platform/ui/CasellaInMano.h"
#include "platform/ui/EditFields.h"
#include "platform/ui/Griglia.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Pulsanti.h"
#include "platform/ui/Twips.h"
#include "services/Csv.h"
#include "services/ui/EsportaCsv.h"
#include "services/ui/ListeCombo.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <optional>

namespace vestra {

namespace {

const QString kTitolo = QStringLiteral("GESTIONE CAUSALI");
// Left in gyTabellaAperta when prepara cannot open the table.
constexpr int kTabellaNonAperta = 99;
constexpr int kLarghezzaMinima = 7040;   // twips
constexpr int kAltezzaMinima = 5200;
constexpr int kAltezzaDati = 5200;
constexpr int kErroreSegno = 2;

// headerData indexes this by column number, so the titles must stand in the order of the Cau
// constants.
const char* const kTitoli[NumeroColonneCausali] = {"COD", "S", "T", "Az", "DESCRIZIONE"};

QString titoloErrore(int n)
{
    return QCoreApplication::applicationName().toUpper() + QStringLiteral(" -ERRORE N. ") + QString::number(n);
}

} // namespace

// ---- Grid model ----------------------------------------------------------------

int ModelloCausali::rowCount(const QModelIndex& parent) const
{
    // Rows have no children: a valid parent has to give 0, or a view would take each row for the
    // root of another table.
    return parent.isValid() ? 0 : static_cast<int>(m_righe.size());
}

int ModelloCausali::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : NumeroColonneCausali;
}

QVariant ModelloCausali::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_righe.size())
        return QVariant();
    const Causale& c = m_righe.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        switch (index.column()) {
        case CauCodice: return c.codice;
        case CauSegno: return c.segno;
        case CauTipo: return c.tipo;
        // A negative action means none and shows as an empty cell; causaleInModifica uses -1 in
        // the same sense.
        case CauAzione: return c.azione < 0 ? QVariant() : QVariant(c.azione);
        case CauDescrizione: return c.descrizione;
        default: return QVariant();
        }
    case Qt::ForegroundRole:
        // "+" rows dark blue, every other row dark red.
        return c.segno == QLatin1String("+") ? QColor(0, 0, 0xAA) : QColor(0xAA, 0, 0);
    case Qt::ToolTipRole:
        if (index.column() == CauAzione) {
            // The tip is written as HTML, so the label is escaped: a "<" in it would otherwise be
            // read as a tag. A blank label gives no tip.
            const QString etichetta = EtichettaAzione(c.azione);
            if (!etichetta.trimmed().isEmpty())
                return QStringLiteral("<b>%1</b>").arg(etichetta.toHtmlEscaped());
        }
        return QVariant();
    case Qt::TextAlignmentRole:
        return index.column() == CauAzione ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter)) : QVariant();
    default:
        return QVariant();
    }
}

QVariant ModelloCausali::headerData(int section, Qt::Orientation o, int role) const
{
    if (o != Qt::Horizontal || section < 0 || section >= NumeroColonneCausali)
        return QAbstractTableModel::headerData(section, o, role);
    if (role == Qt::DisplayRole)
        return QString::fromLatin1(kTitoli[section]);
    // A role beside Qt's own: it marks the action column as a number and the others as text.
    if (role == kRuoloTipoCsv)
        return int(section == CauAzione ? TipoValoreCsv::Numero : TipoValoreCsv::Testo);
    return QVariant();
}

void ModelloCausali::imposta(QVector<Causale> righe)
{
    // The reset drops the view's current row and selection, which is why ordina sets the current
    // row again afterwards.
    beginResetModel();
    m_righe = std::move(righe);
    endResetModel();
}

// ---- Window --------------------------------------------------------------------

GesCaus::GesCaus(QWidget* parent)
    : FinestraCodici({"GesCaus", "pctElenco", "pctDati", "Descriz.", "&GESTISCI"}, parent)
{
    setWindowTitle(kTitolo);
    setMinimumSize(twipsToPx(kLarghezzaMinima), twipsToPx(kAltezzaMinima));

    m_cmdExcel = new QPushButton(m_elenco);
    m_cmdExcel->setObjectName(QStringLiteral("cmdExcel"));
    m_cmdExcel->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    m_cmdExcel->setToolTip(QStringLiteral("Esporta l'elenco"));
    // Without this, Enter could click the button, since QDialog makes push buttons auto-default.
    m_cmdExcel->setAutoDefault(false);
    // A click leaves the focus where it was, so exporting does not count as leaving a search box.
    m_cmdExcel->setFocusPolicy(Qt::NoFocus);
    m_rigaRicerca->addWidget(m_cmdExcel);
    connect(m_cmdExcel, &QPushButton::clicked, this, [this] { EsportaDatiCsv(m_griglia, QStringLiteral("Causali")); });

    m_griglia = new Griglia(m_elenco);
    m_griglia->setObjectName(QStringLiteral("TDBGrid1"));
    m_griglia->setTipo(Griglia::Tipo::Dati);
    // Header clicks set column and direction in m_ricerca and run the search again, so the order
    // comes from the query and not from the grid.
    m_griglia->setOrdinamentoAutomatico(false);
    m_modello = new ModelloCausali(this);
    m_griglia->setModel(m_modello);
    m_griglia->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_griglia->setSelectionMode(QAbstractItemView::SingleSelection);
    m_griglia->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_griglia->setRitardoSuggerimenti(300);
    m_griglia->verticalHeader()->setDefaultSectionSize(m_griglia->fontMetrics().height() + 4);
    const QFontMetrics fm(m_griglia->font());
    const int w = fm.horizontalAdvance(QLatin1Char('W'));
    // Each column takes the larger of a twips width and a number of W widths, so a large font does
    // not cut the codes.
    m_griglia->setColumnWidth(CauCodice, std::max(twipsToPx(1100), w * 6));
    m_griglia->setColumnWidth(CauSegno, std::max(twipsToPx(400), w * 2));
    m_griglia->setColumnWidth(CauTipo, std::max(twipsToPx(400), w * 2));
    m_griglia->setColumnWidth(CauAzione, std::max(twipsToPx(600), w * 3));
    m_griglia->horizontalHeader()->setStretchLastSection(true);
    m_griglia->installEventFilter(this);
    m_layoutElenco->addWidget(m_griglia, 1);
    connect(m_griglia, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& i) {
        if (i.isValid())
            scegliRigaGriglia();
    });
    connect(m_griglia, &Griglia::intestazioneCliccata, this, [this](int colonna, Qt::MouseButton pulsante) {
        m_ricerca.colonna = colonna;
        // The left button sorts upwards, another button downwards.
        m_ricerca.discendente = pulsante != Qt::LeftButton;
        ordina();
    });

    auto* riga = new QHBoxLayout;
    riga->addStretch(1);
    // Base methods use these pointers without testing them, so they have to exist before the first
    // search.
    m_cmdRt = rigaPulsanti<3>(m_elenco, riga, QStringLiteral("cmdRt"), {"&CONFERMA", "&GESTISCI", "&USCITA"}, 2);
    m_layoutElenco->addLayout(riga);
    for (int i = 0; i < 3; ++i) {
        m_cmdRt[i]->setFocusPolicy(Qt::NoFocus);
        connect(m_cmdRt[i], &QPushButton::clicked, this, [this, i] { pulsanteElenco(i); });
    }

    // Edit panel: description, sign, type, action.
    m_txt[1] = new QLineEdit(m_dati);
    m_txt[1]->setObjectName(QStringLiteral("Txt(1)"));
    m_txt[2] = new QLineEdit(m_dati);
    m_txt[2]->setObjectName(QStringLiteral("Txt(2)"));
    m_txt[2]->setMaxLength(1);
    m_txt[2]->setFixedWidth(std::max(twipsToPx(400), w * 2 + 12));
    for (int i = 1; i <= 2; ++i) {
        CampoEdit::installa(m_txt[i], TipoCampo::Maiuscolo);
        m_txt[i]->installEventFilter(this);
    }
    auto* lSegno = new QLabel(QStringLiteral("Segno"), m_dati);
    auto* lSuggerimento = new QLabel(QStringLiteral("(+/-/N)"), m_dati);
    auto* segno = new QHBoxLayout;
    segno->addWidget(m_txt[2]);
    segno->addWidget(lSuggerimento);
    segno->addStretch(1);
    m_cmbCaus = new QComboBox(m_dati);
    m_cmbCaus->setObjectName(QStringLiteral("cmbCaus"));
    m_cmbAzione = new QComboBox(m_dati);
    m_cmbAzione->setObjectName(QStringLiteral("cmbAzione"));
    m_cmbAzione->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // The list is empty here and is refilled for each type, so a long label sets its minimum width
    // in place of its items.
    m_cmbAzione->setMinimumWidth(fm.horizontalAdvance(QStringLiteral("Distacco Cedola (decrementa Inv.Eff)")) + 40);
    auto* lbAzione = new QLabel(QStringLiteral("Azione"), m_dati);
    lbAzione->setObjectName(QStringLiteral("lbAzione"));
    for (QComboBox* c : {m_cmbCaus, m_cmbAzione})
        c->installEventFilter(this);
    m_campiDati->addWidget(new QLabel(QStringLiteral("Descrizione"), m_dati), 1, 0);
    m_campiDati->addWidget(m_txt[1], 1, 1, 1, 2, Qt::AlignLeft);
    m_campiDati->addWidget(lSegno, 2, 0);
    m_campiDati->addLayout(segno, 2, 1, 1, 2);
    m_campiDati->addWidget(new QLabel(QStringLiteral("Tipo"), m_dati), 3, 0);
    m_campiDati->addWidget(m_cmbCaus, 3, 1, 1, 2, Qt::AlignLeft);
    m_campiDati->addWidget(lbAzione, 4, 0);
    m_campiDati->addWidget(m_cmbAzione, 4, 1, 1, 2, Qt::AlignLeft);
    // A choice in a list is its change: what comes from it is worked out
    // there, and only when it differs from what the list showed. A list
    // back at the stored row shows the stored sign and action again.
    m_figure.figura({m_cmbCaus}, {m_txt[2], m_cmbAzione}, [this] { scegliTipo(); });
    m_figure.figura({m_cmbAzione}, {m_txt[2]}, [this] { scegliAzione(); });
    // A click on CONFERMA leaves the focus in the box: the confirm leaves it
    // itself, and stops when that leave shows another action or sign.
    m_cmdT[0]->setFocusPolicy(Qt::TabFocus);
    connect(m_cmbCaus, &QComboBox::currentIndexChanged, this, [this] {
        // Filling the list also changes its index. Without this test, showing a stored row would
        // replace its sign and action with those the type proposes.
        if (!m_caricamento)
            m_figure.uscita(m_cmbCaus);
    });
    connect(m_cmbAzione, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_caricamento)
            m_figure.uscita(m_cmbAzione);
    });
    // A stored description longer than the box is shown whole; the box's own
    // limit comes back once what it holds fits it.
    connect(m_txt[1], &QLineEdit::textChanged, this, [this](const QString& t) {
        // setMaxLength cuts text that is too long, so the limit returns only once the text fits.
        // With a limit of 30 and 42 characters stored, the box accepts 42 until the user has
        // shortened the text to 30.
        if (m_txt[1]->maxLength() > m_limiteDescrizione && t.size() <= m_limiteDescrizione)
            m_txt[1]->setMaxLength(m_limiteDescrizione);
    });

    setTabOrder(m_cod2, m_txt[1]);
    setTabOrder(m_txt[1], m_txt[2]);
    setTabOrder(m_txt[2], m_cmbCaus);
    setTabOrder(m_cmbCaus, m_cmbAzione);
}

void GesCaus::posiziona()
{
    adjustSize();
    resize(std::max(width(), twipsToPx(kLarghezzaMinima)), std::max(height(), twipsToPx(kAltezzaMinima)));
    // An m_posX of 0 means that no place was asked for, and the saved geometry is used.
    if (m_posX == 0) {
        RipristinaFinestra(this, true);
        return;
    }
    const Schermo s = schermo();
    double x = m_posX;
    double y = m_posY;
    // A coordinate that would push the window off the screen becomes 0, and 0 then selects the
    // fallback below. On a screen 12000 twips high, a window of 5200 asked for at 8000 has 6800 <
    // 8000, so y is 0; with an inner height of 5000 it becomes 7000 / 1.3, about 5384.
    if (s.altezza - HeightTwips(this) < y)
        y = 0;
    if (s.larghezza - WidthTwips(this) < x)
        x = 0;
    if (y == 0)
        y = std::abs(s.altezza - InnerHeightTwips(this)) / 1.3;
    if (x == 0)
        x = std::abs(s.larghezza - InnerWidthTwips(this)) - 100;
    ImpostaLeftTwips(this, int(x));
    ImpostaTopTwips(this, int(y));
}

bool GesCaus::prepara()
{
    // The work is done once; a later call gets the outcome of the first.
    if (m_caricato)
        return m_aperta;
    m_caricato = true;
    // Holds back the searches and the derived values while boxes and lists are being filled. Each
    // way out of this method has to clear it, or the window would stay deaf to focus and typing.
    m_caricamento = true;
    StatoCore& sc = statoCore();
    posiziona();
    // The list panel's height, which mostraPannello and done put back after the edit panel has
    // changed it.
    m_altezzaSalvata = height();

    m_cmdRt[0]->setText(QStringLiteral("&CONFERMA"));
    m_cmdRt[0]->hide();
    m_cmdRt[1]->setText(QStringLiteral("&GESTISCI"));
    m_cmdRt[1]->hide();
    m_cmdRt[2]->show();
    // A code waiting in the shared state opens the window on the edit panel. The flags are set
    // directly, since mostraPannello would also resize the window and hide or show CmdT(2) by a
    // marker that no search has set yet.
    const bool suDati = !sc.gsCodiceScelto.trimmed().isEmpty();
    m_elenco->setVisible(!suDati);
    m_dati->setVisible(suDati);

    ChiudiTabella();
    sc.gsNomeTabella = QStringLiteral("TabCausali");
    m_aperta = RiprovaApertura([] {
        // The table has to be found in the main database. When it is not, an open database gives
        // "Tabella inesistente" and a closed one its own last error.
        if (db().aliasOfTable(QStringLiteral("TabCausali")) == QLatin1String(Database::kMain))
            return Esito::riuscito();
        return Esito::fallito(QStringLiteral("ERRORE IN APERTURA TABELLA TabCausali"),
                              db().isOpen() ? QStringLiteral("Tabella inesistente") : db().lastError());
    });
    if (!m_aperta) {
        sc.gyTabellaAperta = kTabellaNonAperta;
        m_caricamento = false;
        return false;
    }

    // Kept for uscitoTipo, which passes it to CausaleLiquidazioneTotale.
    m_causali0 = LeggiIni(percorsi().gsFileIniServer, QStringLiteral("PARAMETRI"), QStringLiteral("Causali0"));
    CaricaComboTipiMovimento(m_cmbCaus);
    // A combo box selects its first item as soon as one is added, so the choice is cleared: no
    // type is set until a row or the user gives one.
    m_cmbCaus->setCurrentIndex(-1);
    m_cmbAzione->clear();

    const LunghezzeCausali l = LunghezzeCampiCausali();
    impostaLarghezze(l.codice, l.descrizione, l.descrizione);
    m_limiteDescrizione = l.descrizione;
    m_txt[1]->setMaxLength(l.descrizione);
    // impostaLarghezze has just fixed the width of the search box, so this line must follow it to
    // make the two description boxes equal.
    m_txt[1]->setFixedWidth(m_descTab->width());
    adattaLarghezza();

    // Insertion asked for by another window: its code, description and sign are filled in, the row
    // counts as new, and there is nothing to delete.
    if (m_insCau) {
        m_cod2->setText(sc.gsCodiceScelto);
        m_txt[1]->setText(sc.gsDescrizioneScelta);
        m_txt[2]->setText(m_segno);
        m_cmdT[2]->hide();
        caselleMostrate(false);
        if (m_cedola) {
            // Loading is suspended so that choosing the type runs scegliTipo, which fills the
            // action list; otherwise index 0 below would have no item to select.
            m_caricamento = false;
            m_cmbCaus->setCurrentIndex(m_cmbCaus->count() - 1);   // "Y=CEDOLA"
            m_cmbAzione->setCurrentIndex(0);
            // Index 0 may already be the current one, and then no signal is sent, so the sign is
            // worked out by a direct call.
            scegliAzione();
            m_caricamento = true;
        }
    } else if (suDati) {
        // Opened on a code: its panel shows the causal the code names (a
        // key handed in names its own row beside its twins), by its key as
        // stored, or a new one.
        m_cod2->setText(sc.gsCodiceScelto.trimmed());
        std::optional<Causale> c;
        try {
            c = LeggiCausale(sc.gsCodiceScelto);
        } catch (const ErroreDati& e) {
            MsgBox(e.testo(), vbExclamation, kTitolo);
        }
        if (c) {
            // The box needs the stored key before mostraCausale runs, because caselleMostrate
            // copies its text into m_codiceAperto.
            MettiChiave(m_cod2, c->codice);
            mostraCausale(*c);
        } else {
            caselleMostrate(false);
        }
    }

    // With both a code and a description the last argument is true and the code box opens without
    // text. A code alone goes into the box, unless the window was opened from the main frame.
    preparaRicerca(sc.gsCodiceScelto, sc.gsDescrizioneScelta,
                   !sc.gsCodiceScelto.trimmed().isEmpty() && !sc.gsDescrizioneScelta.trimmed().isEmpty());
    if (suDati)
        m_txt[1]->setFocus();

    m_ricerca = RicercaCausali();
    // The first list is unfiltered, whatever text the search box was given.
    FiltraCausali(RicercaCausali::Campo::Nessuno, QString());
    // These were read for the last time above. Emptied now, they leave no code to return if the
    // window closes without a choice.
    sc.gsCodiceScelto.clear();
    sc.gsDescrizioneScelta.clear();
    m_caricamento = false;

    // From here on every change of the text searches, including one made by setText from code, as
    // when a code is completed.
    connect(m_codTab, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (!m_caricamento) {
            FiltraCausali(RicercaCausali::Campo::Codice, t);
            aggiornaPulsanti();
        }
    });
    connect(m_descTab, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (!m_caricamento) {
            FiltraCausali(RicercaCausali::Campo::Descrizione, t);
            aggiornaPulsanti();
        }
    });
    return true;
}

int GesCaus::exec()
{
    // The boxes must be ready before the dialog shows, and calling prepara again after a caller
    // has done so costs nothing.
    prepara();
    return QDialog::exec();
}

void GesCaus::done(int r)
{
    // Escape and the close box end here as a rejection, so the caller finds an empty code; accept
    // leaves the choice in place.
    if (r == QDialog::Rejected) {
        statoCore().gsCodiceScelto.clear();
        statoCore().gsDescrizioneScelta.clear();
    }
    if (m_caricato) {
        // Closed from the edit panel, the window first takes the list's height again, so that the
        // saved geometry is that of the list.
        if (!elencoMostrato())
            resize(width(), m_altezzaSalvata);
        SalvaFinestra(this);
    }
    QDialog::done(r);
}

void GesCaus::Scegli(QWidget* opener)
{
    // The shared state is not set here: a code already in it opens the edit panel, and the choice
    // is left there for the caller to read.
    GesCaus w(opener);
    w.exec();
}

QString GesCaus::Apri(QWidget* opener, const QString& codice, const QString& descrizione, const QString& segno)
{
    StatoCore& sc = statoCore();
    // Both have to be in place before exec, since prepara reads them and then empties them.
    sc.gsCodiceScelto = codice;
    sc.gsDescrizioneScelta = descrizione;
    GesCaus w(opener);
    // A code together with a sign means insertion; without a sign the same code opens for ordinary
    // editing.
    if (!codice.trimmed().isEmpty() && !segno.isEmpty()) {
        w.setPlInsCau(1);
        w.setPlSegno(segno);
        // Beside the opener, at its top.
        if (opener) {
            const QWidget* f = opener->window();
            w.setPlPosX(LeftTwips(f) + WidthTwips(f));
            w.setPlPosY(TopTwips(f));
        }
    }
    w.exec();
    // Empty when the user gave up, otherwise the code chosen or stored.
    return sc.gsCodiceScelto;
}

int GesCaus::righeElenco() const
{
    return m_modello->rowCount();
}

QWidget* GesCaus::vistaElenco() const
{
    return m_griglia;
}

void GesCaus::FiltraCausali(RicercaCausali::Campo campo, const QString& testo)
{
    m_ricerca.campo = campo;
    // Column and direction in m_ricerca are left alone, so a new search keeps the order picked on
    // the header.
    m_ricerca.testo = testo;
    ordina();
}

void GesCaus::ordina()
{
    ElencoCausali e = CercaCausali(m_ricerca);
    if (!e.ok) {
        MsgBox(QStringLiteral("ERRORE IN LETTURA CAUSALI") + QLatin1Char('\n') + e.errore, vbExclamation, kTitolo);
        // On an error the model is not touched, and the previous rows stay listed.
        return;
    }
    m_modello->imposta(std::move(e.righe));
    // The model reset has left no current row; the first becomes current because pulsanteElenco
    // works on the current row.
    if (m_modello->rowCount() > 0)
        m_griglia->setCurrentIndex(m_modello->index(0, 0));
}

void GesCaus::RiempiLista()
{
    if (codiceMostrato())
        FiltraCausali(RicercaCausali::Campo::Codice, m_codTab->text());
    else
        FiltraCausali(RicercaCausali::Campo::Descrizione, m_descTab->text());
}

void GesCaus::entratoRicerca(QLineEdit* campo)
{
    // The description box searches as it is entered; the code box only
    // updates the buttons.
    if (campo == m_descTab)
        FiltraCausali(RicercaCausali::Campo::Descrizione, m_descTab->text());
    aggiornaPulsanti();
}

void GesCaus::uscitoRicerca(QLineEdit* campo)
{
    if (campo == m_codTab && !m_codTab->text().trimmed().isEmpty()) {
        const QString completo = codiceCompleto(m_codTab->text());
        // The change of text runs the search again through textChanged, so the list matches the
        // completed code.
        if (completo != m_codTab->text())
            m_codTab->setText(completo);
        return;
    }
    // A blank box, of either kind, goes to the base, which swaps in the other one.
    FinestraCodici::uscitoRicerca(campo);
}

QString GesCaus::codiceCompleto(const QString& testo) const
{
    return CodiceLetto(QStringLiteral("TabCausali"), QStringLiteral("Codice"), testo);
}

void GesCaus::mostraCausale(const Causale& c)
{
    // What is stored, as it is: the type's list gives neither the sign nor
    // the action of a stored causal.
    const bool prima = m_caricamento;
    m_caricamento = true;
    // caselleMostrate(true) below keeps this row as the one being edited; with false it would drop
    // it.
    m_rigaAperta = CodiceMemorizzato{c.codice};
    // Raised before the text goes in, since setText cuts at the maximum: with a limit of 30 and 42
    // stored characters the box takes 42.
    m_txt[1]->setMaxLength(std::max(m_limiteDescrizione, int(c.descrizione.size())));
    m_txt[1]->setText(c.descrizione);
    m_txt[2]->setText(c.segno);
    int tipo = -1;
    for (int i = 0; i < m_cmbCaus->count(); ++i)
        if (!c.tipo.isEmpty() && m_cmbCaus->itemText(i).startsWith(c.tipo.left(1), Qt::CaseSensitive)) {
            tipo = i;
            break;
        }
    m_cmbCaus->setCurrentIndex(tipo);
    mostraAzioni(tipo, c.azione);
    // Put back and not simply cleared: prepara calls this while it is still loading, and the rest
    // of its filling must stay silent.
    m_caricamento = prima;
    // Comes last, because it takes what the boxes now hold as the starting point for later
    // changes.
    caselleMostrate(true);
}

void GesCaus::mostraAzioni(int tipo, int azione)
{
    const QSignalBlocker b(m_cmbAzione);
    if (tipo >= 0) {
        int codice = m_cmbCaus->itemData(tipo).toInt() * 10;
        QString segno;
        // The sign that comes with the type is left unused here, so the stored sign stays in its
        // box. An item whose data is 1 asks for the actions of code 10.
        CaricaAzioniTipoCausale(m_cmbAzione, codice, segno);
    } else {
        m_cmbAzione->clear();
    }
    // A negative action selects nothing; an action that findData does not know gives -1 too and is
    // added below.
    int i = azione < 0 ? -1 : m_cmbAzione->findData(azione);
    if (i < 0 && azione >= 0) {
        // An action outside the type's list is shown as stored, as an entry
        // of its own.
        const QString etichetta = EtichettaAzione(azione);
        m_cmbAzione->addItem(etichetta.trimmed().isEmpty() ? QString::number(azione) : etichetta, azione);
        i = m_cmbAzione->count() - 1;
    }
    m_cmbAzione->setCurrentIndex(i);
}

// Sets the starting point for later comparisons, so it has to run after the boxes are filled. With
// false the row is a new one, and completaCodice and codiceInOpera no longer see a stored key.
void GesCaus::caselleMostrate(bool memorizzata)
{
    m_codiceAperto = m_cod2->text().trimmed();
    if (!memorizzata)
        m_rigaAperta.reset();
    if (memorizzata)
        m_caselle.carica({m_cod2, m_txt[1], m_txt[2], m_cmbCaus, m_cmbAzione});
    else
        m_caselle.nuovo();
    m_figure.azzera();
    if (memorizzata)
        m_figure.carica();
    // Both lists are noted with what they show now, so that a later choice can be told from the
    // value just loaded.
    m_figure.entrata(m_cmbCaus);
    m_figure.entrata(m_cmbAzione);
    m_tipoCambiato = false;
}

void GesCaus::pulsanteElenco(int indice)
{
    StatoCore& sc = statoCore();
    // Emptied first, so leaving by the third button returns no choice.
    sc.gsCodiceScelto.clear();
    sc.gsDescrizioneScelta.clear();
    if (indice == 2) {
        accept();
        return;
    }
    const QModelIndex corrente = m_griglia->currentIndex();
    // The row listed, by its stored key: another shape of its code is a
    // row of its own.
    QString codice = corrente.isValid() ? m_modello->riga(corrente.row()).codice : QString();
    if (codice.trimmed().isEmpty())
        codice.clear();
    // No row listed: the code typed, as leaving its box would have shown it
    // (the buttons take no focus, so the box was never left).
    if (codice.isEmpty())
        codice = codiceCompleto(m_codTab->text());
    // A new causal starts with a blank sign and not with that of the row shown before; a stored
    // one overwrites this in mostraCausale.
    m_txt[2]->setText(QStringLiteral(" "));
    sc.gsCodiceScelto = codice;
    std::optional<Causale> c;
    try {
        c = LeggiCausale(codice);
    } catch (const ErroreDati& e) {
        MsgBox(e.testo(), vbExclamation, kTitolo);
        return;
    }
    if (c) {
        // The key as stored replaces what was typed. When nothing is found, the completed code
        // goes on with an empty description.
        sc.gsCodiceScelto = c->codice;
        sc.gsDescrizioneScelta = c->descrizione;
    }
    if (indice == 0) {
        accept();
        return;
    }
    // Comes before the boxes are filled: it sets CmdT(2) by the marker, which the branch for a
    // stored row then overrides.
    mostraPannello(1);
    m_cod2->setText(sc.gsCodiceScelto);
    if (c) {
        mostraCausale(*c);
        // The row shown is a stored one, whichever list it was picked from:
        // it can be deleted alone.
        if (!m_insCau)
            m_cmdT[2]->show();
    } else {
        m_txt[1]->setText(sc.gsDescrizioneScelta);
        // Needs Cod2 already set, since its text becomes the code the panel was opened on.
        caselleMostrate(false);
    }
}

void GesCaus::scegliRigaGriglia()
{
    // Reached by a double click and by Enter in the grid. The model's row is the result as it
    // stands, with no second reading of the table.
    const QModelIndex i = m_griglia->currentIndex();
    if (!i.isValid())
        return;
    const Causale& c = m_modello->riga(i.row());
    // The row picked, by its stored key: its twins are rows of their own.
    statoCore().gsCodiceScelto = c.codice;
    statoCore().gsDescrizioneScelta = c.descrizione.trimmed();
    m_cmdRt[1]->setText(QStringLiteral("&GESTISCI"));
    accept();
}

void GesCaus::mostraPannello(int pannello)
{
    if (pannello != 0 && elencoMostrato()) {
        // Saved only on the way from the list to the edit panel; saving on a repeated call would
        // overwrite the list's height with that of the edit panel.
        m_altezzaSalvata = height();
        FinestraCodici::mostraPannello(pannello);
        // The minimum is asked for after the switch, so that it counts the edit panel and not the
        // list.
        resize(width(), std::max(twipsToPx(kAltezzaDati), minimumSizeHint().height()));
    } else if (pannello == 0 && !elencoMostrato()) {
        FinestraCodici::mostraPannello(pannello);
        resize(width(), m_altezzaSalvata);
    } else {
        FinestraCodici::mostraPannello(pannello);
    }
    if (pannello != 0) {
        // The base has just decided on CmdT(2) by the marker; an insertion has no stored row to
        // delete, so the button is hidden again.
        if (m_insCau)
            m_cmdT[2]->hide();
        m_txt[1]->setFocus();
    }
}

void GesCaus::scegliTipo()
{
    const int i = m_cmbCaus->currentIndex();
    if (i < 0)
        return;
    int codice = m_cmbCaus->itemData(i).toInt() * 10;
    QString segno;
    {
        // Signals are held while the list is refilled, otherwise a passing index would set the
        // sign from an action nobody chose.
        const QSignalBlocker b(m_cmbAzione);
        CaricaAzioniTipoCausale(m_cmbAzione, codice, segno);
    }
    // "!" is the mark of a type that gives no sign, and the box then keeps what it holds.
    if (segno != QLatin1String("!"))
        m_txt[2]->setText(segno);
    // The new list is what the action box now shows.
    m_figure.entrata(m_cmbAzione);
    // Tells uscitoTipo that a proposal is due when the list is left.
    m_tipoCambiato = true;
}

void GesCaus::scegliAzione()
{
    const int i = m_cmbAzione->currentIndex();
    if (i < 0)
        return;
    const QString etichetta = DescrizioneAzioneCausale(m_cmbAzione->itemData(i).toInt());
    // The first character of the label is the sign: a label starting with "-" puts "-" in the box,
    // and one starting with a blank leaves the sign alone.
    if (!etichetta.isEmpty() && etichetta.at(0) != QLatin1Char(' '))
        m_txt[2]->setText(etichetta.left(1));
}

void GesCaus::uscitoTipo()
{
    // Proposed only for a type the user changed, and left other than
    // stored.
    if (!m_tipoCambiato)
        return;
    // Lowered before the checks, so one change of type makes at most one proposal, and an action
    // the user picks afterwards is not replaced.
    m_tipoCambiato = false;
    if (!m_caselle.cambiata(m_cmbCaus))
        return;
    if (m_cod2->text().trimmed().isEmpty() || !m_cmbCaus->currentText().startsWith(QLatin1Char('P')))
        return;
    // The count is tested because index 1 needs a second item. The new index then sets the sign
    // through the action list's own signal.
    if (CausaleLiquidazioneTotale(m_cod2->text(), m_causali0) && m_cmbAzione->count() > 1)
        m_cmbAzione->setCurrentIndex(1);   // 11 "Liquidazione Totale"
}

bool GesCaus::segnoAccettato()
{
    // On a wrong sign the message and the return to the box happen here, so a caller has nothing
    // to do but stop.
    if (SegnoCausaleValido(m_txt[2]->text()))
        return true;
    MsgBox(QStringLiteral("SEGNO ERRATO O ESISTENTE"), vbOKOnly + vbCritical, titoloErrore(kErroreSegno));
    m_txt[2]->setFocus();
    m_txt[2]->selectAll();
    return false;
}

Causale GesCaus::causaleInModifica() const
{
    Causale c;
    // While Cod2 still shows the opened row, the code comes from that row by way of codiceInOpera.
    c.codice = codiceInOpera().inCasella();
    c.descrizione = m_txt[1]->text();
    c.segno = m_txt[2]->text();
    // The type is stored as the first letter of its item, so "Y=CEDOLA" gives "Y"; no choice gives
    // an empty type, and for the action -1.
    c.tipo = m_cmbCaus->currentIndex() >= 0 ? m_cmbCaus->currentText().left(1) : QString();
    c.azione = m_cmbAzione->currentIndex() >= 0 ? m_cmbAzione->currentData().toInt() : -1;
    return c;
}

void GesCaus::pulsanteDati(int indice)
{
    StatoCore& sc = statoCore();
    if (indice == 1) {
        mostraPannello(0);
        // An insertion came from another window, so giving up closes the dialog with an empty code
        // and does not go back to the list.
        if (m_insCau) {
            sc.gsCodiceScelto.clear();
            sc.gsDescrizioneScelta.clear();
            accept();
            return;
        }
        campoRicerca()->setFocus();
        return;
    }
    // The code looked up, asked about and stored is the one the code box's
    // leave shows, whichever box the command was given from.
    completaCodice();
    // A confirm leaves the box in hand first, as Tab would: an action and
    // sign the type's leave proposes are shown before anything is stored.
    if (indice == 0 && !LasciaCasellaInMano(this, [this](QWidget* casella) {
            // The focus may still be in the type list, in which case no FocusOut has called
            // uscitoTipo yet.
            if (casella == m_cmbCaus)
                uscitoTipo();
            return true;
        }))
        return;
    // Read after the two steps above, because both can change what the boxes hold.
    const CodiceIndicato codice = codiceInOpera();
    const Causale c = causaleInModifica();
    sc.gsCodiceScelto = c.codice.trimmed();
    if (indice == 0) {
        // A sign typed wrong is never stored (a blank one stays blank, a
        // stored one untouched is not written).
        if (m_caselle.cambiata(m_txt[2]) && !c.segno.trimmed().isEmpty() && !segnoAccettato())
            return;
        // The code typed over with another stored causal's: that causal,
        // which movements may count by, is written over only when asked.
        if (codiceCambiato()) {
            bool memorizzata = false;
            try {
                // Opened on "A1" and retyped as "B2", the box asks about "B2" only if such a row
                // is stored; otherwise "B2" is written as a new causal. A failed reading stores
                // nothing.
                memorizzata = LeggiCausale(m_cod2->text().trimmed()).has_value();
            } catch (const ErroreDati& e) {
                MsgBox(e.testo(), vbExclamation, kTitolo);
                return;
            }
            if (memorizzata && !sostituzioneConfermata())
                return;
        }
        // What the user did not change stays as stored; another code is a
        // causal of its own, written whole.
        ColonneScritte colonne = m_caselle.cambiata(m_cod2) ? ColonneScritte::tutte() : m_caselle.colonne();
        // Each column is tied here to the box it comes from. A field added to the panel needs its
        // own line, or a change to it would not be marked.
        m_caselle.segna(colonne, QStringLiteral("Descrizione"), {m_txt[1]});
        m_caselle.segna(colonne, QStringLiteral("Segno"), {m_txt[2]});
        m_caselle.segna(colonne, QStringLiteral("Tipo"), {m_cmbCaus});
        m_caselle.segna(colonne, QStringLiteral("Azione"), {m_cmbAzione});
        const Esito e = SalvaCausale(codice, c, colonne);
        if (!e) {
            MsgBox(e.testo(), vbExclamation, kTitolo);
            return;   // the edit panel stays, with what was typed
        }
        if (m_insCau) {
            // The code stays in the shared state for Apri to return; the description is not handed
            // back.
            sc.gsDescrizioneScelta.clear();
            accept();
            return;
        }
    } else {
        std::optional<Causale> trovata;
        bool usata = false;
        try {
            trovata = LeggiCausale(codice);
            // Use is checked with the key as stored, and only for a row that was found. If either
            // reading fails, the method ends before the deletion.
            usata = trovata && CausaleUsata(trovata->codice);
        } catch (const ErroreDati& e) {
            MsgBox(e.testo(), vbExclamation, kTitolo);
            return;
        }
        if (usata) {
            // Said before the question: such a causal is never deleted.
            MsgBox(QStringLiteral("NON CANCELLO ") + c.codice.trimmed() + QStringLiteral(": CAUSALE USATA NEI MOVIMENTI"),
                   vbExclamation, kTitolo);
            return;
        }
        // With no such row there is nothing to ask or delete, and the panel is emptied and closed
        // as after a deletion.
        if (trovata) {
            if (MsgBox(QStringLiteral("Elimino il codice ") + c.codice.trimmed() + QStringLiteral(" ?"),
                       vbYesNo + vbExclamation + vbDefaultButton2, QStringLiteral("ELIMINAZIONE RECORD"))
                != vbYes)
                return;
            // The row goes by the key just read from the table, not by the text in the box.
            const Esito e = EliminaCausale(CodiceMemorizzato{trovata->codice});
            if (!e) {
                MsgBox(e.testo(), vbExclamation, kTitolo);
                return;
            }
        }
    }
    m_cod2->clear();
    m_txt[1]->clear();
    m_txt[2]->clear();
    mostraPannello(0);
    campoRicerca()->setFocus();
    // The list is read again because a row may have been stored or deleted, and the buttons follow
    // the new row count.
    FiltraCausali(RicercaCausali::Campo::Codice, m_codTab->text());
    aggiornaPulsanti();
}

bool GesCaus::eventFilter(QObject* o, QEvent* e)
{
    if (o == m_griglia) {
        if (e->type() == QEvent::FocusIn) {
            m_elencoConFuoco = true;
            if (m_modello->rowCount() == 0) {
                QLineEdit* campo = campoRicerca();
                // Moving the focus from within a focus event would cut across the change in
                // progress, so it waits for the event loop. The timer belongs to the box and is
                // dropped along with it.
                QTimer::singleShot(0, campo, [campo] { campo->setFocus(); });
            } else {
                m_cmdRt[1]->setText(QStringLiteral("&GESTISCI"));
            }
        } else if (e->type() == QEvent::FocusOut) {
            m_elencoConFuoco = false;
        } else if (e->type() == QEvent::KeyPress) {
            auto* ke = static_cast<QKeyEvent*>(e);
            if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) {
                scegliRigaGriglia();
                // The key ends here, as the dialog is already closing.
                return true;
            }
            if (ke->key() == Qt::Key_Home) {
                // Home leads back to the search box and not to the first cell of the row.
                campoRicerca()->setFocus();
                return true;
            }
        }
    } else if (o == m_txt[1] || o == m_txt[2]) {
        if (e->type() == QEvent::KeyPress) {
            auto* ke = static_cast<QKeyEvent*>(e);
            QLineEdit* altro = o == m_txt[1] ? m_txt[2] : m_txt[1];
            const bool invio = ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter;
            // The arrows swap between description and sign, and Enter moves from description to
            // sign. Enter in the sign box is not taken here and follows the normal path.
            if ((invio && o == m_txt[1]) || ke->key() == Qt::Key_Up || ke->key() == Qt::Key_Down) {
                if (altro->isEnabled() && altro->isVisible())
                    altro->setFocus();
                return true;
            }
        } else if (e->type() == QEvent::FocusOut && !m_caricamento && !m_dati->isHidden()) {
            // The sign is checked when the user leaves the edit fields, not
            // on the way from the description to the sign itself.
            const QWidget* verso = QApplication::focusWidget();
            const bool versoSegno = o == m_txt[1] && verso == m_txt[2];
            // Choosing a type or an action sets the sign itself.
            const bool versoScelta = verso == m_cmbCaus || verso == m_cmbAzione;
            // The exit button has to work with a wrong sign in the box, and a null widget means
            // that no widget of the program has the focus, as when the user turns to another
            // program.
            const bool versoUscita = verso == m_cmdT[1] || verso == nullptr;
            if (!versoSegno && !versoScelta && !versoUscita && !SegnoCausaleValido(m_txt[2]->text()))
                QTimer::singleShot(0, this, [this] {
                    // The message waits until the focus change is over, then panel and sign are
                    // tested again: by that time the panel may be closed or the sign set by other
                    // code.
                    if (!m_dati->isHidden() && !SegnoCausaleValido(m_txt[2]->text()))
                        segnoAccettato();
                });
        }
    } else if (o == m_cmbCaus || o == m_cmbAzione) {
        if (e->type() == QEvent::KeyPress) {
            auto* ke = static_cast<QKeyEvent*>(e);
            if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) {
                // Enter in a list moves on as Tab does, so leaving the type list this way also
                // reaches uscitoTipo.
                InviaTab(static_cast<QWidget*>(o));
                return true;
            }
        } else if (o == m_cmbCaus && e->type() == QEvent::FocusOut && CambioFuocoVero(o, e)) {
            uscitoTipo();
        }
    }
    // The search boxes and Cod2 are handled by the base, so events not taken above must go on to
    // it.
    return FinestraCodici::eventFilter(o, e);
}

} // namespace vestra
