/*
 * Builds a modal search dialog over a result grid and runs it from start to pick. Keys, focus
 * changes and double clicks of the fields pass through eventFilter, which checks a field as it is
 * left and opens its look-up on F4. EseguiRicercaMovimenti turns the boxes and the session's
 * client code into one filter and fills the grid model with the result. The session carries the
 * current client, the mandate and the picked movement between this window, its look-ups and the
 * opener. Two flags hold it together: m_inAggiornamento while code writes the boxes,
 * m_saltaControllo while code moves the focus.
 */
#include "movements/ui/ChkMov.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QHash>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>

#include "core/CodiciTabelle.h"
#include "core/Impostazioni.h"
#include "core/Lookup.h"
#include "core/Percorsi.h"
#include "core/Sessione.h"
#include "core/StatoCore.h"
#include "core/db/Archivi.h"
#include "core/ui/CasellaCodice.h"
#include "core/ui/Geometria.h"
#include "core/ui/LayoutColonne.h"
#include "movements/ui/HooksMovimenti.h"
#include "core/ui/RicercaProdotti.h"
#include "core/ui/StatoFinestre.h"
#include "core/ui/TastiFunzione.h"
#include "core/ui/kit/Kit.h"
#include "movements/ui/ListeMovimento.h"
#include "platform/ui/EditFields.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/Griglia.h"
#include "platform/ui/MsgBox.h"
#include "platform/util/Convert.h"
#include "platform/util/DayNumber.h"
#include "platform/util/Format.h"
#include "platform/util/Orologio.h"
#include "platform/util/SubRoutines.h"
#include "services/StatoServizi.h"
#include "services/ui/Datario.h"
#include "services/ui/ListaCli.h"

namespace vestra {

namespace {

// Shared start of the message box titles, so each names the running application in capitals.
QString titolo()
{
    return QCoreApplication::applicationName().toUpper();
}

// The order must follow the Rc column constants, because headerData takes the section number
// straight as an index here.
const char* const kIntestazioni[RcNumeroColonne] = {
    " PRG", "CODICE", "MANDATO", "  DATA ", "RAGIONE SOCIALE", "PRODOTTO", "CAUSALE", "SEGNO",
    "IMPORTO", "INDICE", "QUOTE", "SPESE", "COMMISS.", "MODALITA'",
};

// An absent value gives an empty cell, not a formatted zero, so missing amounts stay apart from
// real zeros.
QString numeroCella(double v, const char* formato, int larghezza)
{
    if (assente(v))
        return QString();
    return AllineaTesto(formatNumber(v, QLatin1String(formato)), larghezza);
}

} // namespace

// ---- Grid ------------------------------------------------------------------

int ModelloRicercaMovimenti::rowCount(const QModelIndex& parent) const
{
    // A valid parent means a child level, which a flat table does not have, so Qt must be told 0
    // there.
    return parent.isValid() ? 0 : int(m_esito.righe.size());
}

int ModelloRicercaMovimenti::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : RcNumeroColonne;
}

QString ModelloRicercaMovimenti::cella(int riga, int colonna) const
{
    // The row must exist, and data() checks that before calling. Texts are looked up through
    // m_esito.testo, so a row can only be read with the result it arrived in.
    const MovimentoTrovato& r = m_esito.righe.at(riga);
    switch (colonna) {
    // The number is the position in the current order, not stored data: row 0 shows 1, and a new
    // sort numbers the rows afresh.
    case RcPrg: return AllineaTesto(riga + 1, 4);
    case RcCodice: return QString::number(r.codice);
    case RcMandato: return m_esito.testo(r.mandato);
    case RcData: return formatDate(dateFromDayNumber(r.data), QStringLiteral("dd/mm/yy"));
    case RcRagsoc: return m_esito.testo(r.ragsoc);
    case RcProdotto: return m_esito.testo(r.prodotto);
    case RcCausale: return m_esito.testo(r.causale);
    // A zero character means no sign and must give an empty text, not a string holding a null
    // character.
    case RcSegno: return r.segno ? QString(QLatin1Char(r.segno)) : QString();
    case RcImporto: return numeroCella(r.importo, "#,###,###,##0.00", 15);
    case RcIndice:
        // An index of exactly 1 is shown as "=" here and in the quotes column, in place of both
        // numbers. With 1.25 both cells show their figures instead.
        if (r.indice == 1)
            return AllineaTesto(QStringLiteral("="), 7);
        return assente(r.indice) ? QString() : AllineaTesto(formatNumber(r.indice, impostazioni().gsFormatoImporti), 13);
    case RcQuote:
        if (r.indice == 1)
            return AllineaTesto(QStringLiteral("="), 6);
        return numeroCella(r.quote, "#,###,###,##0.000", 10);
    case RcSpese: return numeroCella(r.spese, "#,###,###,##0.00", 13);
    case RcCommissioni: return numeroCella(r.commissioni, "#,###,###,##0.00", 13);
    case RcModalita: return m_esito.testo(r.modalita);
    default: return QString();
    }
}

QVariant ModelloRicercaMovimenti::data(const QModelIndex& index, int role) const
{
    // The row is compared as unsigned against the row count, so an index kept from a longer,
    // earlier result gives an empty value and not an access past the end.
    if (!index.isValid() || size_t(index.row()) >= m_esito.righe.size())
        return {};
    if (role == Qt::DisplayRole)
        return cella(index.row(), index.column());
    if (role == Qt::TextAlignmentRole) {
        switch (index.column()) {
        case RcMandato:
        case RcProdotto: return int(Qt::AlignLeft | Qt::AlignVCenter);
        case RcImporto:
        case RcIndice:
        case RcQuote:
        case RcSpese:
        case RcCommissioni: return int(Qt::AlignRight | Qt::AlignVCenter);
        default: return {};
        }
    }
    return {};
}

QVariant ModelloRicercaMovimenti::headerData(int section, Qt::Orientation o, int role) const
{
    // Sections out of range and all other roles go to the base class, so kIntestazioni is not read
    // beyond its columns.
    if (o == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < RcNumeroColonne)
        return QString::fromLatin1(kIntestazioni[section]);
    return QAbstractTableModel::headerData(section, o, role);
}

void ModelloRicercaMovimenti::imposta(EsitoRicercaMovimenti esito)
{
    // The reset pair must enclose the swap: attached views drop their indexes and the current row,
    // and read the counts again afterwards.
    beginResetModel();
    m_esito = std::move(esito);
    endResetModel();
}

void ModelloRicercaMovimenti::svuota()
{
    imposta(EsitoRicercaMovimenti{});
}

RigheTrovate ModelloRicercaMovimenti::prendiRighe()
{
    beginResetModel();
    RigheTrovate righe = std::move(m_esito.righe);
    // The whole result is replaced, not just its rows, so totals and texts of the old search do
    // not outlive the rows they belong to.
    m_esito = EsitoRicercaMovimenti{};
    endResetModel();
    return righe;
}

// ---- Window ----------------------------------------------------------------

ChkMov::ChkMov(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ChkMov"));
    setWindowTitle(QStringLiteral("RICERCA MOVIMENTI"));
    escludiTastiFunzione(this);
    QFont fisso(QStringLiteral("Courier New"));
    // The hint makes Qt choose another fixed-pitch font where Courier New is not installed; the
    // padded number cells line up only in such a font.
    fisso.setStyleHint(QFont::Monospace);
    fisso.setPointSizeF(9.75);

    const QColor giallo = ColoreDaNumero(impostazioni().glColoreEvidenza);
    const int cifre = impostazioni().gyCifreMandato2;
    struct Campo {
        int left, top, width, max;
        bool giallo;
    };
    // Positions are in twips and entry 0 is filler, so that the index equals the field number.
    // Fields 1 to 4 are mandate, client, product and causal, 5 is the client code, 6 to 8 the
    // first date and 9 to 11 the last, each as day, month, year. The mandate box grows with its
    // digits: 10 digits give (10 + 1) * 120 = 1320 twips.
    const Campo campi[12] = {
        {0, 0, 0, 0, false},
        {720, 0, (cifre + 1) * 120, cifre, true},
        {4275, 0, 4560, 35, true},
        {720, 360, 1920, 15, true},
        {4275, 360, 700, 5, true},
        {3105, 360, 240, 9, true},
        {5400, 360, 375, 2, false}, {5760, 360, 375, 2, false}, {6120, 360, 600, 4, false},
        {7290, 360, 375, 2, false}, {7650, 360, 375, 2, false}, {8010, 360, 600, 4, false},
    };
    for (int i = 1; i <= 11; ++i) {
        auto* t = new QLineEdit(this);
        t->setObjectName(QStringLiteral("Txt(%1)").arg(i));
        t->setFont(fisso);
        t->setMaxLength(campi[i].max);
        MuoviTwips(t, campi[i].left, campi[i].top, campi[i].width, 360);
        QPalette p = t->palette();
        p.setColor(QPalette::Base, campi[i].giallo ? giallo : QColor(Qt::white));
        if (campi[i].giallo)
            p.setColor(QPalette::Text, QColor(0x00, 0x00, 0x40));
        t->setPalette(p);
        t->setProperty("evidenza", campi[i].giallo);
        t->installEventFilter(this);
        // textEdited is not emitted by setText, so filling a box from code does not start the
        // automatic move to the next field.
        connect(t, &QLineEdit::textEdited, this, [this, i] { campoCambiato(i); });
        m_txt[i] = t;
    }
    // Field 5 stays hidden and out of the focus chain; it only keeps the client code that belongs
    // to the name in field 2.
    m_txt[5]->hide();
    m_txt[5]->setFocusPolicy(Qt::NoFocus);
    // The chain steps over the hidden field, from 4 straight to 6. Field 11 is left out here
    // because it is joined to the buttons further down.
    for (int i = 1; i <= 11; ++i)
        if (i != 5 && i != 11)
            setTabOrder(m_txt[i], m_txt[i == 4 ? 6 : i + 1]);

    const struct {
        int indice, left, top;
        const char* testo;
    } etichette[] = {{3, 15, 0, "Mandato"}, {1, 3630, 0, "Cliente"}, {2, 45, 450, "Prodotto"},
                     {4, 3630, 450, "Causale"}, {0, 5130, 450, "dal"},  {6, 7110, 450, "al"}};
    for (const auto& e : etichette) {
        auto* l = new QLabel(QString::fromLatin1(e.testo), this);
        l->setObjectName(QStringLiteral("Label1(%1)").arg(e.indice));
        MuoviTwips(l, e.left, e.top, 700, 300);
        // As wide as its text and under the boxes: a click on a box beside
        // it is the box's.
        l->resize(std::min(l->width(), l->sizeHint().width()), l->height());
        l->lower();
    }
    for (int i = 0; i < 2; ++i) {
        auto* b = new QPushButton(QStringLiteral(">"), this);
        b->setObjectName(QStringLiteral("cmdData(%1)").arg(i));
        // Without focus of its own, the button opens the calendar while the cursor stays in its
        // field, and no field check is started.
        b->setFocusPolicy(Qt::NoFocus);
        MuoviTwips(b, i == 0 ? 6705 : 8595, 360, 240, 360);
        connect(b, &QPushButton::clicked, this, [this, i] { Calendario(i); });
        m_cmdData[i] = b;
    }
    const struct {
        const char* testo;
        int left, top, width;
    } pulsanti[3] = {{"&USCITA", 9405, 360, 825}, {"&X SELEZIONA", 8910, 0, 1320}, {"&?", 8910, 360, 510}};
    for (int i = 0; i < 3; ++i) {
        auto* b = new QPushButton(QString::fromLatin1(pulsanti[i].testo), this);
        b->setObjectName(QStringLiteral("CmdR(%1)").arg(i));
        // Qt makes push buttons in a dialog candidates for Enter; this one must not be pressed by
        // an Enter meant for a field.
        b->setAutoDefault(false);
        MuoviTwips(b, pulsanti[i].left, pulsanti[i].top, pulsanti[i].width, 375);
        b->installEventFilter(this);
        m_cmdR[i] = b;
    }
    // The exit takes no focus, so leaving a field by it checks nothing.
    m_cmdR[0]->setFocusPolicy(Qt::NoFocus);
    setTabOrder(m_txt[11], m_cmdR[2]);
    setTabOrder(m_cmdR[2], m_cmdR[1]);
    connect(m_cmdR[0], &QPushButton::clicked, this, [this] { m_lista->nascondi(); Uscita(); });
    connect(m_cmdR[1], &QPushButton::clicked, this, [this] { m_lista->nascondi(); CambiaModo(); });
    connect(m_cmdR[2], &QPushButton::clicked, this, [this] { m_lista->nascondi(); EseguiRicercaMovimenti(); });

    m_griglia = new Griglia(this);
    m_griglia->setObjectName(QStringLiteral("Grid1"));
    m_griglia->setTipo(Griglia::Tipo::Semplice);
    // The grid must not sort by itself: a click on a heading runs the search again through Ordina,
    // so the order comes from the search.
    m_griglia->setOrdinamentoAutomatico(false);
    m_griglia->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_griglia->setSelectionMode(QAbstractItemView::SingleSelection);
    m_griglia->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_griglia->verticalHeader()->hide();
    m_griglia->setFont(fisso);
    m_modello = new ModelloRicercaMovimenti(this);
    m_griglia->setModel(m_modello);
    m_griglia->installEventFilter(this);
    connect(m_griglia, &QAbstractItemView::doubleClicked, this, [this] { ScegliRiga(); });
    connect(m_griglia, &Griglia::intestazioneCliccata, this, [this](int colonna, Qt::MouseButton b) {
        Ordina(colonna, b == Qt::LeftButton ? 1 : 2);
    });

    m_listaWidget = new QListWidget(this);
    MuoviTwips(m_listaWidget, 45, 360, 8805, 300);
    m_lista = new ListaMovimento(m_listaWidget, VarianteLista::ChkMov, this);
    connect(m_lista, &ListaMovimento::scelta, this, &ChkMov::listaScelta);
    // With nothing to show or after a cancel, the focus goes back to the field that opened the
    // list, which m_campoCorrente still names.
    connect(m_lista, &ListaMovimento::vuota, this, [this] { focusCampo(m_campoCorrente); });
    connect(m_lista, &ListaMovimento::annullata, this, [this] { focusCampo(m_campoCorrente); });

    m_statusBar = new QStatusBar(this);
    m_statusBar->setObjectName(QStringLiteral("StatusBar1"));
    m_statusBar->setSizeGripEnabled(false);
    for (int i = 0; i < 5; ++i) {
        m_pannelli[i] = new QLabel(m_statusBar);
        m_pannelli[i]->setObjectName(QStringLiteral("Panel%1").arg(i + 1));
        m_statusBar->addWidget(m_pannelli[i], 1);
    }

    // Load.
    resize(twipsToPx(10400), twipsToPx(6000));
    RipristinaFinestra(this);
    m_inAggiornamento = true;
    m_modoSelezione = false;
    m_cmdR[1]->hide();
    m_periodo.imposta(kPeriodoDataSemplice);
    m_colonnaOrdine = 0;
    m_tastoOrdine = 1;
    // Default widths in twips, one for each column in Rc order. They are set before
    // LeggiLayoutColonne works on the same grid, since setting them later would overwrite its
    // widths.
    const int larghezze[RcNumeroColonne] = {520, 700, (cifre + 1) * 100, 940, 3800, 1400, 3000,
                                            180, 1600, 1400, 1100, 1000, 1000, 1000};
    for (int c = 0; c < RcNumeroColonne; ++c)
        m_griglia->setLarghezzaTwips(c, larghezze[c]);
    QString ordine;
    int conteggio = 0;
    LeggiLayoutColonne(m_griglia, QStringLiteral("ChkMov"), ordine, conteggio);
    ImpostaTipiCampo();
    PulisciFiltri();
    m_inAggiornamento = false;
}

ChkMov::~ChkMov() = default;

long ChkMov::Cerca(QWidget* parent)
{
    // The dialog lives only for this call. The result of exec is not used: the answer travels in
    // glMovimento, which ScegliRiga sets and Uscita puts to 0.
    ChkMov finestra(parent);
    finestra.exec();
    return sessione().glMovimento;
}

QString ChkMov::pannello(int i) const
{
    // Panels count from 1 for callers but from 0 in the array; a number outside 1 to 5 throws from
    // at().
    return m_pannelli.at(i - 1)->text();
}

void ChkMov::ImpostaTipiCampo()
{
    // Type 1 takes digits only and covers the six date boxes; type 0 is free text put in capitals.
    // eventFilter applies this as keys arrive.
    for (int i = 0; i < 12; ++i)
        m_tipoCampo[i] = i >= 6 ? 1 : 0;
}

// Puts the window in its starting state: blank text filters, both ends of the period on today, and
// no client or mandate in the session. Clearing the session counts as much as the boxes, because
// the search takes the client from there.
void ChkMov::PulisciFiltri()
{
    m_inAggiornamento = true;
    m_saltaControllo = false;
    m_campoCorrente = 1;
    for (int i = 1; i <= 11; ++i)
        m_txt[i]->setText(QStringLiteral(" "));
    const QDate d = oggi();
    // 6 and 9 are the day boxes; month and year follow each. On 5 March 2024 both groups read 05,
    // 03, 2024.
    for (int i : {6, 9}) {
        m_txt[i]->setText(formatDate(d, QStringLiteral("dd")));
        m_txt[i + 1]->setText(formatDate(d, QStringLiteral("mm")));
        m_txt[i + 2]->setText(formatDate(d, QStringLiteral("yyyy")));
    }
    m_lista->nascondi();
    sessione().glCliCodice = 0;
    sessione().gsMandato.clear();
    m_inAggiornamento = false;
}

// Returns 0 for anything that is not a field, null included. That works as "none" because slot 0
// of m_txt is never filled.
int ChkMov::indiceCampo(QObject* o) const
{
    for (int i = 1; i <= 11; ++i)
        if (m_txt[i] == o)
            return i;
    return 0;
}

void ChkMov::focusCampo(int i)
{
    if (i >= 1 && i <= 11)
        m_txt[i]->setFocus(Qt::OtherFocusReason);
}

// Only moves the number in m_campoCorrente; the caller then sets the focus. It wraps from 11 to 1
// and skips hidden or disabled boxes, so 4 leads to 6. The limit of 11 steps ends the loop even if
// no box can be used.
void ChkMov::CampoSuccessivo()
{
    int i = m_campoCorrente;
    for (int giri = 0; giri < 11; ++giri) {
        i = i >= 11 ? 1 : i + 1;
        // isHidden is asked and not isVisible, since the latter is also false for each box while
        // the window itself is not shown.
        if (!m_txt[i]->isHidden() && m_txt[i]->isEnabled())
            break;
    }
    m_campoCorrente = i;
}

// The mirror of CampoSuccessivo: 6 leads to 4 and 1 wraps to 11.
void ChkMov::CampoPrecedente()
{
    int i = m_campoCorrente;
    for (int giri = 0; giri < 11; ++giri) {
        i = i <= 1 ? 11 : i - 1;
        if (!m_txt[i]->isHidden() && m_txt[i]->isEnabled())
            break;
    }
    m_campoCorrente = i;
}

// Runs when the user enters a field, not when code moves the focus under m_saltaControllo.
// Entering a field cancels any earlier pick and ends selection mode, so Enter moves between fields
// again.
void ChkMov::campoEntrato(int i)
{
    if (m_saltaControllo)
        return;
    sessione().glMovimento = 0;
    statoFinestre().gfCampoGestito = false;
    m_modoSelezione = false;
    if (m_lista->attiva())
        m_lista->nascondi();
    m_campoCorrente = i;
    SelezionaTestoCampo(m_txt[i]);
}

void ChkMov::campoCambiato(int i)
{
    // Acts only on typing in the focused box. The cursor must also stand at the end: typing 31 in
    // a day box moves on, while correcting a character in the middle of a full box does not.
    if (m_inAggiornamento || !m_txt[i]->hasFocus())
        return;
    // A full field moves on by itself.
    if (m_txt[i]->maxLength() > 0 && m_txt[i]->text().size() >= m_txt[i]->maxLength()
        && m_txt[i]->cursorPosition() >= m_txt[i]->maxLength()) {
        // The focus change that follows reaches campoUscito, so a field left in this way is
        // checked like one left with Tab.
        CampoSuccessivo();
        focusCampo(m_campoCorrente);
    }
}

void ChkMov::campoUscito(int i)
{
    // A raised flag is used up by the first field left: that check is skipped and later ones run
    // again.
    if (m_saltaControllo) {
        m_saltaControllo = false;
        return;
    }
    // An open list has taken the focus for a look-up still in progress, and a closing window must
    // not raise errors, so neither case is checked.
    if (m_lista->attiva() || m_chiuso)
        return;
    m_inAggiornamento = true;
    const int errore = ControllaFiltriMovimenti(i);
    m_inAggiornamento = false;
    if (errore > 0) {
        // The message box takes the focus too; the flag keeps that from starting another check
        // inside this one.
        m_saltaControllo = true;
        ErroreRicercaMovimenti(errore);
        m_saltaControllo = false;
        // Errors 8 and 11 concern a whole date, so the cursor goes to its day box, 6 or 9. Any
        // other error number is itself the field to return to.
        const int campo = errore == 8 ? 6 : errore == 11 ? 9 : errore;
        // The flag is raised anew because a field left meanwhile may have used it up. It also
        // keeps campoEntrato out, which is why the current field and the selection are set by hand
        // below.
        m_saltaControllo = true;
        focusCampo(campo);
        m_saltaControllo = false;
        m_campoCorrente = campo;
        SelezionaTestoCampo(m_txt[campo]);
    }
}

int ChkMov::ControllaFiltriMovimenti(int indice)
{
    QLineEdit* t = m_txt[indice];
    const QString testo = t->text().trimmed();
    switch (indice) {
    case 2: {
        // The old client is dropped before anything is looked up. A blank or unknown name thus
        // leaves no client filter behind, and a code still at 0 after the list shows that nobody
        // was picked.
        m_txt[5]->clear();
        sessione().glCliCodice = 0;
        if (testo.isEmpty())
            return 0;
        statoServizi().gfListaCliAttiva = false;
        ListaCli* lista = ListaCli::istanza();
        lista->Check1()->setChecked(false);
        const int n = lista->CercaNomi(testo);
        if (n <= 0)
            return 2;
        // One match is taken at once with the name held in the session; several open the list, and
        // closing it without a pick counts as error 2.
        if (n == 1) {
            t->setText(sessione().gCliente.CliRagsoc.trimmed());
        } else {
            MostraListaClienti(this, 2, 0);
            if (sessione().glCliCodice <= 0)
                return 2;
            // The flag is put back as found, not just lowered, because campoUscito may already
            // hold it raised around this check.
            const bool prima = m_inAggiornamento;
            m_inAggiornamento = true;
            t->setText(sessione().gCliente.NomeVisualizzato.trimmed());
            m_inAggiornamento = prima;
            m_txt[5]->setText(QString::number(sessione().glCliCodice));
            // A client picked from the list starts the search at once; a single match only fills
            // the boxes.
            EseguiRicercaMovimenti();
        }
        m_txt[5]->setText(QString::number(sessione().glCliCodice));
        return 0;
    }
    case 3:
    case 4: {
        // The box keeps the stored key of the row its shape names (a key a
        // look-up handed back stays its own row beside its twins), else the
        // code as the table's rule reads it.
        const QString tabella = indice == 3 ? QStringLiteral("TabProdotti") : QStringLiteral("TabCausali");
        if (testo.isEmpty()) {
            t->setText(QString());
            return 0;
        }
        const QString codice = CodiceLetto(tabella, QStringLiteral("Codice"), t->text());
        MettiChiave(t, codice);
        // The table name must be set before the look-up by code, and the table is closed again
        // whatever the outcome.
        statoCore().gsNomeTabella = tabella;
        const auto trovato = CercaCodiceTabella(codice, 1);
        ChiudiTabella();
        // A row found with a blank code counts as not found. The field number doubles as the error
        // number, 3 or 4.
        return trovato && !trovato->codice.trimmed().isEmpty() ? 0 : indice;
    }
    case 6:
    case 9:
        // Only the upper limit is tested here. Day 31 with month 02 passes both part checks, and
        // the date as a whole is judged when the year box is left.
        return ValoreNumerico(testo) > 31 ? indice : 0;
    case 7:
    case 10:
        return ValoreNumerico(testo) > 12 ? indice : 0;
    case 8:
    case 11: {
        // From the year box back to its day box: 8 gives 6 and 11 gives 9.
        const int g = indice - 2;
        const QString testoData = m_txt[g]->text().trimmed() + QLatin1Char('/') + m_txt[g + 1]->text().trimmed()
                             + QLatin1Char('/') + m_txt[g + 2]->text().trimmed();
        // Three blank boxes leave just the two slashes, which is accepted as no date given.
        if (testoData == QLatin1String("//"))
            return 0;
        QDateTime dt;
        return parseDateText(testoData, dt) ? 0 : indice;
    }
    default:
        return 0;
    }
}

// Messages are keyed by the number of the field in error, which is also shown in the title. A
// number not in the table gives an empty message.
void ChkMov::ErroreRicercaMovimenti(int errore)
{
    static const QHash<int, QString> messaggi = {
        {2, QStringLiteral("CLIENTE NON CODIFICATO")},  {3, QStringLiteral("PRODOTTO NON CODIFICATO")},
        {4, QStringLiteral("CAUSALE NON CODIFICATA")},  {6, QStringLiteral("GIORNO INIZIALE ERRATO")},
        {7, QStringLiteral("MESE INIZIALE ERRATO")},    {8, QStringLiteral("DATA INIZIALE ERRATA")},
        {9, QStringLiteral("GIORNO FINALE ERRATO")},    {10, QStringLiteral("MESE FINALE ERRATO")},
        {11, QStringLiteral("DATA FINALE ERRATA")},
    };
    MsgBox(messaggi.value(errore), vbOKOnly + vbCritical, titolo() + QStringLiteral(" -ERRORE N. ") + QString::number(errore));
}

// Opens the look-up of the current field, on F4 or a double click. Fields 1 and 2 fill the list
// inside the window and their answer comes later through listaScelta; fields 3 and 4 read their
// answer from gsCodiceScelto as soon as the call returns.
void ChkMov::RicercaCampoFiltro()
{
    const int i = m_campoCorrente;
    if (i < 1 || i > 4)
        return;   // only the highlighted fields have a look-up
    QLineEdit* t = m_txt[i];
    statoFinestre().gfCampoGestito = true;
    statoCore().gsCodiceScelto = t->text().trimmed();
    statoCore().gsDescrizioneScelta.clear();
    // The client code is taken back from the hidden box, so the look-up starts from the client
    // this window shows.
    sessione().glCliCodice = int(ValoreNumerico(m_txt[5]->text()));
    switch (i) {
    case 1: {
        const int corrente = sessione().glCliCodice;
        const RiempimentoLista r = m_lista->cointestatariMandato(t->text(), corrente);
        // A mandate found is remembered only when there is one, so an empty outcome keeps the
        // previous one for the next look-up. The list is shown only if it has mandates.
        if (!r.primoMandato.isEmpty())
            sessione().gsMandato = r.primoMandato;
        if (r.mandati > 0)
            m_lista->mostra();
        break;
    }
    case 2: {
        const RiempimentoLista r = m_lista->mandatiCliente(t->text(), m_txt[1]->text(), sessione().gsMandato);
        if (!r.primoMandato.isEmpty())
            sessione().gsMandato = r.primoMandato;
        if (r.mandati > 0)
            m_lista->mostra();
        break;
    }
    case 3: {
        // The look-up hands back the row picked as it is stored.
        RicercaProdotto(this, t->text(), 0, 0);
        const QString scelto = statoCore().gsCodiceScelto;
        if (!scelto.trimmed().isEmpty())
            MettiChiave(t, scelto);
        break;
    }
    case 4: {
        // The causal opened on the row the box names, by its key.
        statoCore().gsCodiceScelto = t->text();
        statoCore().gsDescrizioneScelta.clear();
        // The causal window is reached through a hook, and without one the key does nothing.
        // gsCodiceScelto carries the question and the answer: it starts as the box's text, so if
        // left untouched it puts the same code back.
        if (hooksMovimenti().gesCaus) {
            hooksMovimenti().gesCaus(this);
            const QString scelto = statoCore().gsCodiceScelto;
            if (!scelto.trimmed().isEmpty())
                MettiChiave(t, scelto);
        }
        break;
    }
    }
}

void ChkMov::listaScelta(const SceltaLista& s)
{
    m_inAggiornamento = true;
    sessione().gsMandato = s.mandato;
    // Must be set before the search below, which reads the client from the session and not from
    // the boxes.
    sessione().glCliCodice = s.cliente;
    m_txt[1]->setText(s.mandato);
    m_txt[2]->setText(s.nome);
    // The client picked is the search's client filter from now on.
    m_txt[5]->setText(QString::number(s.cliente));
    EseguiRicercaMovimenti();
    m_inAggiornamento = false;
    // The focus moves to the product without checking the field left or running campoEntrato, so
    // the current field and the selection are set here.
    m_saltaControllo = true;
    focusCampo(3);
    m_saltaControllo = false;
    m_campoCorrente = 3;
    SelezionaTestoCampo(m_txt[3]);
}

// 0 serves the first date and 1 the last. gdtData takes the starting day in and brings the chosen
// one out; boxes that do not form a date start the calendar on today.
void ChkMov::Calendario(int i)
{
    const int g = i == 0 ? 6 : 9;
    const QString testo = m_txt[g]->text().trimmed() + QLatin1Char('/') + m_txt[g + 1]->text().trimmed()
                          + QLatin1Char('/') + m_txt[g + 2]->text().trimmed();
    QDateTime dt;
    const QDate d = parseDateText(testo, dt) ? dt.date() : oggi();
    sessione().gdtData = dayNumber(d);
    Datario::mostra(this);
    // Left with F2 (-1): the date stays as it was.
    if (sessione().gdtData < 0)
        return;
    m_inAggiornamento = true;
    m_txt[g]->setText(GiornoDueCifre(sessione().gdtData));
    m_txt[g + 1]->setText(MeseDueCifre(sessione().gdtData));
    m_txt[g + 2]->setText(AnnoQuattroCifre(sessione().gdtData));
    m_inAggiornamento = false;
}

void ChkMov::Uscita()
{
    QString ordine;
    int conteggio = 0;
    SalvaLayoutColonne(m_griglia, QStringLiteral("ChkMov"), ordine, conteggio);
    // Raised before closing, so that the field losing the focus is not checked on the way out.
    m_saltaControllo = true;
    sessione().glMovimento = 0;
    done(QDialog::Rejected);
}

void ChkMov::CambiaModo()
{
    // The button's caption is the state: it names the mode a press leads to. eventFilter and each
    // successful search also rewrite it, so its texts must stay the same everywhere.
    if (m_cmdR[1]->text() == QLatin1String("&X SELEZIONA")) {
        m_cmdR[1]->setText(QStringLiteral("&X RICERCA"));
        m_saltaControllo = true;
        m_griglia->setFocus(Qt::OtherFocusReason);
        m_saltaControllo = false;
        m_modoSelezione = true;
    } else {
        m_cmdR[1]->setText(QStringLiteral("&X SELEZIONA"));
        // Selection mode is not ended here but in campoEntrato, which runs when field 1 gets the
        // focus.
        focusCampo(1);
    }
}

// Reached by a double click on the grid or by Enter in selection mode. Without a current row it
// does nothing and the window stays open.
void ChkMov::ScegliRiga()
{
    const QModelIndex corrente = m_griglia->currentIndex();
    if (!corrente.isValid() || corrente.row() >= m_modello->rowCount())
        return;
    m_inAggiornamento = true;
    sessione().glMovimento = long(m_modello->esito().righe.at(corrente.row()).codice);
    m_saltaControllo = true;
    done(QDialog::Accepted);
}

// Runs the whole search again and so also takes in filters changed since the last one. A right
// click on IMPORTO passes 8 and 2, which asks for column 8 in descending order.
void ChkMov::Ordina(int colonna, int pulsante)
{
    if (colonna < 0)
        return;
    m_colonnaOrdine = colonna;
    m_tastoOrdine = pulsante;
    EseguiRicercaMovimenti();
}

void ChkMov::EseguiRicercaMovimenti()
{
    BusyCursor attesa;
    FiltroRicercaMovimenti f;
    f.tabella = percorsi().gsTabMovimenti;
    f.mandato = m_txt[1]->text().trimmed();
    // The client comes from the session, so a name typed in field 2 counts only once its check or
    // the list has set the code.
    f.cliente = sessione().glCliCodice;
    f.prodotto = m_txt[3]->text();
    f.causale = m_txt[4]->text();
    f.dal = primaDataRicerca(m_txt[6]->text(), m_txt[7]->text(), m_txt[8]->text());
    f.al = ultimaDataRicerca(m_txt[9]->text(), m_txt[10]->text(), m_txt[11]->text(), oggiGiorno());
    f.colonnaOrdine = m_colonnaOrdine;
    f.discendente = m_tastoOrdine != 1;

    // Saved and put back because callers such as listaScelta already hold the flag raised.
    const bool prima = m_inAggiornamento;
    m_inAggiornamento = true;
    // The grid empties during the search; its rows' memory holds the new ones.
    RigheTrovate riuso = m_modello->prendiRighe();
    // The search calls this with the number of rows read so far and goes on only for a yes. No is
    // the default button, so a plain Enter ends the reading.
    EsitoRicercaMovimenti e = cercaMovimenti(f, [](int letti) {
        const QString testo = QStringLiteral("ESTRATTI ") + QString::number(letti) + QStringLiteral(" MOVIMENTI: CONTINUO");
        return MsgBox(testo, vbYesNo + vbQuestion + vbDefaultButton2, titolo() + QStringLiteral(" -MOVIMENTI")) == vbYes;
    }, std::move(riuso));
    m_inAggiornamento = prima;
    if (!e.ok) {
        // The busy cursor is released before the message, which waits for the user. The grid is
        // already empty by now; the totals and the selection button are cleared to match it.
        attesa.release();
        for (QLabel* p : m_pannelli)
            p->clear();
        m_cmdR[1]->hide();
        MsgBox(QStringLiteral("ERRORE IN LETTURA ARCHIVIO") + QLatin1Char('\n') + e.errore, vbOKOnly + vbCritical,
               titolo() + QStringLiteral(" -MOVIMENTI"));
        return;
    }
    // Texts and row count are taken out first, because the result is moved into the model on the
    // next step.
    const std::array<QString, 5> testi = testiTotali(e.totali);
    const int righe = e.totali.righe;
    m_modello->imposta(std::move(e));
    for (int i = 0; i < 5; ++i)
        m_pannelli[i]->setText(testi[i]);
    // The first row becomes current, so Enter in selection mode has a row to pick at once.
    if (righe > 0)
        m_griglia->setCurrentIndex(m_modello->index(0, 1));
    m_cmdR[1]->setText(QStringLiteral("&X SELEZIONA"));
    m_cmdR[1]->setVisible(righe > 0);
}

// Returns true when the key is used up. The order matters: an open list comes first, then the
// function keys, then selection mode, and only then movement between fields.
bool ChkMov::tastoFinestra(QKeyEvent* k)
{
    const int tasto = k->key();
    const bool invio = tasto == Qt::Key_Return || tasto == Qt::Key_Enter;
    if (m_lista->attiva())
        return false;   // the list takes Enter and F2 itself
    // A function key may open or close windows and so move the focus; the field left by that must
    // not be checked.
    m_saltaControllo = true;
    const bool gestito = GestioneTastiFunzione(k, this);
    m_saltaControllo = false;
    if (gestito)
        return true;
    if (m_modoSelezione) {
        if (invio) {
            ScegliRiga();
            return true;
        }
        // Other keys pass on in this mode, so the arrows move through the grid and not through the
        // fields.
        return false;
    }
    const int campo = indiceCampo(focusWidget());
    if (campo == 0)
        return false;
    if (tasto == Qt::Key_F4) {
        RicercaCampoFiltro();
        return true;
    }
    // Enter on the last box goes to the search button, while Down on the same box wraps round to
    // field 1.
    if (invio && campo == 11) {
        m_cmdR[2]->setFocus(Qt::TabFocusReason);
        return true;
    }
    if (invio || tasto == Qt::Key_Down) {
        CampoSuccessivo();
        focusCampo(m_campoCorrente);
        return true;
    }
    if (tasto == Qt::Key_Up) {
        CampoPrecedente();
        focusCampo(m_campoCorrente);
        return true;
    }
    return false;
}

bool ChkMov::eventFilter(QObject* o, QEvent* e)
{
    const int i = indiceCampo(o);
    switch (e->type()) {
    case QEvent::KeyPress: {
        auto* k = static_cast<QKeyEvent*>(e);
        if (i > 0 || o == m_griglia || o == m_cmdR[1] || o == m_cmdR[2]) {
            if (tastoFinestra(k))
                return true;
            if (i > 0 && !m_lista->attiva() && !m_modoSelezione) {
                const QString testo = k->text();
                if (!testo.isEmpty() && testo.at(0).isPrint()) {
                    // A printable character that is not a digit is swallowed in a date box.
                    // Backspace and the like are not printable and get through.
                    if (m_tipoCampo[i] == 1 && !testo.at(0).isDigit())
                        return true;
                    // A lower-case letter is swallowed and its capital inserted in its place:
                    // typing a puts A at the cursor, replacing any selected text.
                    if (m_tipoCampo[i] == 0 && testo != testo.toUpper()) {
                        m_txt[i]->insert(testo.toUpper());
                        return true;
                    }
                }
            }
        }
        break;
    }
    case QEvent::FocusIn:
        if (i > 0 && CambioFuocoVero(o, e))
            campoEntrato(i);
        else if (o == m_griglia && m_modello->rowCount() >= 2)
            m_cmdR[1]->setText(QStringLiteral("&X RICERCA"));
        break;
    case QEvent::FocusOut:
        if (i > 0 && CambioFuocoVero(o, e))
            campoUscito(i);
        else if (o == m_griglia) {
            // Leaving the grid resets the caption and makes the first row current again, so the
            // row the user stood on is not kept.
            m_cmdR[1]->setText(QStringLiteral("&X SELEZIONA"));
            if (m_modello->rowCount() > 0)
                m_griglia->setCurrentIndex(m_modello->index(0, 1));
        }
        break;
    case QEvent::MouseButtonDblClick:
        if (i > 0) {
            // The look-up works on m_campoCorrente, so the box clicked is made current first.
            // Returning true keeps Qt from selecting the word under the mouse.
            m_campoCorrente = i;
            RicercaCampoFiltro();
            return true;
        }
        break;
    case QEvent::MouseButtonPress:
        if (o == m_cmdR[0])
            m_saltaControllo = true;
        break;
    default:
        break;
    }
    return QDialog::eventFilter(o, e);
}

void ChkMov::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    // A minimised window has no useful size, and laying out the grid by it would serve nothing.
    if (isMinimized())
        return;
    int larghezza = 10400, altezza = 4000;
    ImponiDimensioniMinime(this, larghezza, altezza);
    // The grid starts at 765 twips, just below the lowest button, which ends at 360 + 375 = 735.
    const int top = twipsToPx(765);
    const int barra = m_statusBar->sizeHint().height();
    // The lower limit of 10 pixels keeps the width and height positive when the window is very
    // small.
    m_griglia->setGeometry(twipsToPx(45), top, std::max(10, width() - twipsToPx(45) - 2),
                           std::max(10, height() - top - barra - 2));
    m_statusBar->setGeometry(0, height() - barra, width(), barra);
    if (m_listaWidget->isVisible())
        m_lista->adattaAltezza();
}

void ChkMov::done(int r)
{
    // Set before the window hides, because hiding takes the focus from the current field and
    // campoUscito must then see that the window is closing. The window's state is likewise saved
    // while it is still shown.
    m_chiuso = true;
    SalvaFinestra(this);
    QDialog::done(r);
}

} // namespace vestra
