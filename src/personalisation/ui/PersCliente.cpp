/*
 * Shows what one client holds over a period, computed from a working copy of that client's
 * movements. Events of the eight boxes pass through eventFilter, which turns keys into moves and
 * leaving a box into a check by validaCampo; a changed client then starts ricalcola. That method
 * reads the period, prepares the copy, computes the situation and fills the grid, the status
 * panels and the data for printing. The current client travels through sessione(), which the
 * lookups and the other windows also use, so it is set before they are called. m_inCaricamento
 * must be true while code writes into the boxes, or the writing is taken for typing. Boxes are
 * numbered from 1 in the methods and from 0 in m_txt.
 */
#include "personalisation/ui/PersCliente.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

#include "core/Impostazioni.h"
#include "core/Sessione.h"
#include "core/lookups/MovimentiCliente.h"
#include "core/ui/ClientiAvvisi.h"
#include "core/StatoCore.h"
#include "core/ui/FineProgramma.h"
#include "core/ui/MenuHooks.h"
#include "core/ui/MovimentiAvvisi.h"
#include "core/ui/StatoFinestre.h"
#include "core/ui/ModuliStampa.h"
#include "core/ui/kit/Kit.h"
#include "platform/ui/EditFields.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/Griglia.h"
#include "platform/ui/MsgBox.h"
#include "platform/util/Convert.h"
#include "platform/util/DayNumber.h"
#include "platform/util/Orologio.h"
#include "services/ui/SaldiInizialiUi.h"
#include "services/StatoServizi.h"
#include "services/ui/CampiPeriodo.h"
#include "services/ui/Datario.h"
#include "services/ui/Gstampe.h"
#include "services/ui/ListaCli.h"

namespace vestra {

namespace {

// The name goes into the session and into the options of the computation, which must agree.
// ricalcola sets the session's again, because other windows put their own table name there.
const QString kTabLavoro = QStringLiteral("MovPersCli");
// Entry n - 1 belongs to error n, and error n is also the number of the box that campoLasciato
// gives the focus back to. Changing the order therefore changes both the text and the box.
const char* const kErrori[8] = {"CODICE CLIENTE INESISTENTE", "CLIENTE NON CODIFICATO", "GIORNO INIZIALE ERRATO",
                                "MESE INIZIALE ERRATO",       "DATA INIZIALE ERRATA",   "GIORNO FINALE ERRATO",
                                "MESE FINALE ERRATO",         "DATA FINALE ERRATA"};

// A date typed as day, month and year: valid only as a real day/month/year.
std::optional<QDate> dataDaCampi(const QLineEdit* g, const QLineEdit* m, const QLineEdit* a)
{
    bool ok1 = false, ok2 = false, ok3 = false;
    const int gg = g->text().trimmed().toInt(&ok1);
    const int mm = m->text().trimmed().toInt(&ok2);
    const int aa = a->text().trimmed().toInt(&ok3);
    // QDate takes a year literally, so a two-digit one would mean the first century: 5/3/25 is
    // refused, 5/3/2025 is accepted.
    if (!ok1 || !ok2 || !ok3 || aa < 100)
        return std::nullopt;
    // QDate accepts impossible values but marks them invalid: 31/2/2025 passes the number checks
    // and is dropped by isValid.
    const QDate d(aa, mm, gg);
    return d.isValid() ? std::optional<QDate>(d) : std::nullopt;
}

// True only when all three boxes are blank; the single space the constructor writes counts as
// blank after trimming. A day without month and year is not empty, and so fails as a date.
bool dataVuota(const QLineEdit* g, const QLineEdit* m, const QLineEdit* a)
{
    return g->text().trimmed().isEmpty() && m->text().trimmed().isEmpty() && a->text().trimmed().isEmpty();
}

} // namespace

// ---- ModelloPatrimonio -----------------------------------------------------------------

int ModelloPatrimonio::rowCount(const QModelIndex& parent) const
{
    // A table has no child rows, so the count under any valid parent is 0.
    return parent.isValid() ? 0 : int(m_righe.size());
}

int ModelloPatrimonio::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : NumColonneSituazione;
}

QVariant ModelloPatrimonio::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_righe.size() || role != Qt::DisplayRole)
        return {};
    return m_righe.at(index.row()).testo[size_t(index.column())];
}

QVariant ModelloPatrimonio::headerData(int section, Qt::Orientation o, int role) const
{
    if (o == Qt::Horizontal && role == Qt::DisplayRole)
        return intestazioneSituazione(section);
    return QAbstractTableModel::headerData(section, o, role);
}

// The rows come in by value and are moved into place, so the caller keeps its own set; ricalcola
// relies on this to keep m_situazione for the print. The reset makes attached views drop indexes
// into the old rows.
void ModelloPatrimonio::imposta(QVector<RigaPatrimonio> righe)
{
    beginResetModel();
    m_righe = std::move(righe);
    endResetModel();
}

// ---- PersCliente -----------------------------------------------------------------------

PersCliente::PersCliente(QWidget* parent)
    : FinestraPersonalizzazione(parent)
{
    setObjectName(QStringLiteral("PersCliente"));
    sessione().gsTabMovLavoro = kTabLavoro;
    QFont fisso(QStringLiteral("Courier New"));
    fisso.setStyleHint(QFont::TypeWriter);

    // Maximum lengths in box order: code, name, then day, month and year of the start and of the
    // end.
    const int lunghezze[8] = {6, 35, 2, 2, 4, 2, 2, 4};
    for (int i = 0; i < 8; ++i) {
        m_txt[i] = new QLineEdit(this);
        m_txt[i]->setObjectName(QStringLiteral("Txt(%1)").arg(i + 1));
        m_txt[i]->setFont(fisso);
        kit::campo(m_txt[i], i == 1 ? TipoCampo::Maiuscolo : TipoCampo::Cifre, lunghezze[i]);
        m_txt[i]->installEventFilter(this);
        // An edit hides the figures, so that they do not stand beside a client or period they were
        // not computed for. setText emits the same signal, hence the test of m_inCaricamento. The
        // grid and the label are created further down, but the pointers are read only when the
        // signal fires.
        connect(m_txt[i], &QLineEdit::textChanged, this, [this] {
            if (!m_inCaricamento) {
                m_griglia->hide();
                m_msgAspetta->hide();
            }
        });
    }
    QPalette giallo = m_txt[0]->palette();
    giallo.setColor(QPalette::Base, QColor(255, 255, 128));
    m_txt[0]->setPalette(giallo);
    m_txt[0]->setMaximumWidth(70);
    for (int i = 2; i < 8; ++i)
        m_txt[i]->setMaximumWidth(i == 4 || i == 7 ? 50 : 30);

    for (int i = 0; i < 2; ++i) {
        m_cmdData[i] = new QPushButton(QStringLiteral(">"), this);
        m_cmdData[i]->setObjectName(QStringLiteral("cmdData(%1)").arg(i));
        m_cmdData[i]->setMaximumWidth(20);
        connect(m_cmdData[i], &QPushButton::clicked, this, [this, i] { apriDatario(i); });
    }
    m_check1 = new QCheckBox(QStringLiteral("marriage"), this);
    m_check1->setObjectName(QStringLiteral("Check1"));
    // clicked fires for the user's action and not for setChecked. Passing true lets the start date
    // go back to the first movement.
    connect(m_check1, &QCheckBox::clicked, this, [this] { ricalcola(true); });

    const QString testi[2] = {QStringLiteral("&USCITA"), QStringLiteral("&STAMPA")};
    for (int i = 0; i < 2; ++i) {
        m_cmdRp[i] = new QPushButton(testi[i], this);
        m_cmdRp[i]->setObjectName(QStringLiteral("CmdRp(%1)").arg(i));
        m_cmdRp[i]->setFocusPolicy(Qt::NoFocus);   // leaving a box for a button checks nothing
        connect(m_cmdRp[i], &QPushButton::clicked, this, [this, i] { comando(i); });
    }
    m_msgAspetta = new QLabel(QStringLiteral("Estrazione dei dati in corso..."), this);
    m_msgAspetta->setObjectName(QStringLiteral("MsgAspetta"));

    m_modello = new ModelloPatrimonio(this);
    m_griglia = new Griglia(this);
    m_griglia->setObjectName(QStringLiteral("Grid1"));
    m_griglia->setOrdinamentoAutomatico(false);
    m_griglia->setModel(m_modello);
    m_griglia->setFont(fisso);
    m_griglia->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_griglia->installEventFilter(this);
    connect(m_griglia, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& i) { Grid_DblClick(i.row(), i.column()); });
    // Widths are in twips, one for each column in model order. A column added to
    // NumColonneSituazione without a width here would get 0.
    const int larghezze[NumColonneSituazione] = {360, 1000, 260, 3000, 800, 800, 1520, 1400, 1520, 1400, 1400, 1400};
    for (int c = 0; c < NumColonneSituazione; ++c)
        m_griglia->setLarghezzaTwips(c, larghezze[c]);

    auto* barra = new QStatusBar(this);
    barra->setObjectName(QStringLiteral("StatusBar1"));
    barra->setSizeGripEnabled(false);
    for (int i = 0; i < 5; ++i) {
        m_pannelli[i] = new QLabel(barra);
        barra->addWidget(m_pannelli[i], 1);
    }

    auto* riga1 = new QHBoxLayout;
    auto* cliente = new QLabel(QStringLiteral("Cliente"), this);
    cliente->setObjectName(QStringLiteral("Label1(0)"));
    riga1->addWidget(cliente);
    riga1->addWidget(m_txt[0]);
    riga1->addWidget(m_txt[1], 1);
    riga1->addSpacing(20);
    riga1->addWidget(m_cmdRp[1]);
    riga1->addWidget(m_cmdRp[0]);
    auto* riga2 = new QHBoxLayout;
    auto* dal = new QLabel(QStringLiteral("Dal "), this);
    dal->setObjectName(QStringLiteral("Label1(1)"));
    auto* al = new QLabel(QStringLiteral("al "), this);
    al->setObjectName(QStringLiteral("Label1(2)"));
    riga2->addWidget(dal);
    for (int i = 2; i < 5; ++i)
        riga2->addWidget(m_txt[i]);
    riga2->addWidget(m_cmdData[0]);
    riga2->addWidget(al);
    for (int i = 5; i < 8; ++i)
        riga2->addWidget(m_txt[i]);
    riga2->addWidget(m_cmdData[1]);
    riga2->addWidget(m_check1);
    riga2->addStretch(1);
    auto* v = new QVBoxLayout(this);
    v->addLayout(riga1);
    v->addLayout(riga2);
    v->addWidget(m_msgAspetta);
    v->addWidget(m_griglia, 1);
    v->addWidget(barra);

    setTabOrder(m_txt[0], m_txt[1]);
    // The check box comes between the name and the dates in the tab order, although it is laid out
    // after them.
    setTabOrder(m_txt[1], m_check1);
    setTabOrder(m_check1, m_txt[2]);
    for (int i = 2; i < 7; ++i)
        setTabOrder(m_txt[i], m_txt[i + 1]);

    // Load.
    m_cmdRp[1]->hide();
    m_griglia->hide();
    m_msgAspetta->hide();
    // Stays true through the filling below, so that the signals of the boxes start nothing. Both
    // ways out of the constructor turn it off.
    m_inCaricamento = true;
    for (QLineEdit* t : m_txt)
        t->setText(QStringLiteral(" "));
    const CampiPeriodo campi{m_txt[2], m_txt[3], m_txt[4], m_txt[5], m_txt[6], m_txt[7]};
    const int cliente0 = sessione().glCliCodice;
    // Without a current client the window opens empty, with only the default period filled in, and
    // computes nothing yet.
    if (cliente0 == 0) {
        setWindowTitle(QStringLiteral("SITUAZIONE PATRIMONIALE PER CLIENTE"));
        DataDefault(campi, 1, dayNumber(oggi()));
        m_inCaricamento = false;
        return;
    }
    setWindowTitle(QStringLiteral("SITUAZIONE PATRIMONIALE PER CLIENTE  (da altra funzione)"));
    m_txt[0]->setText(QString::number(cliente0));
    LeggiNomeCliente(cliente0);
    if (sessione().gCliente.CliCodice > 0)
        m_txt[1]->setText(sessione().gCliente.CliRagsoc);
    // With both client boxes disabled, the arrow keys pass over them and Home moves nowhere.
    m_txt[0]->setEnabled(false);
    m_txt[1]->setEnabled(false);
    DataDefault(campi, 1, dayNumber(oggi()));
    m_inCaricamento = false;
    // The default dates must be in the boxes by now, because ricalcola reads the period from
    // there. Passing false keeps that start instead of the first movement's date.
    ricalcola(false);
}

// Takes the box number from 1 to 8 and gives null outside that range.
QLineEdit* PersCliente::txt(int indice) const
{
    return indice >= 1 && indice <= 8 ? m_txt[indice - 1] : nullptr;
}

QString PersCliente::pannello(int i) const
{
    return i >= 0 && i < 5 ? m_pannelli[i]->text() : QString();
}

// Returning true swallows the event, while false lets the widget handle it as usual.
bool PersCliente::eventFilter(QObject* o, QEvent* e)
{
    if (o == m_griglia && e->type() == QEvent::KeyPress) {
        // The grid's Home goes back to the client code too.
        if (static_cast<QKeyEvent*>(e)->key() == Qt::Key_Home)
            return tasto(Qt::Key_Home);
        return false;
    }
    for (int i = 0; i < 8; ++i) {
        if (o != m_txt[i])
            continue;
        // Another window taking the focus and giving it back is neither a
        // leave nor an entry.
        if (!CambioFuocoVero(o, e))
            return false;
        switch (e->type()) {
        case QEvent::FocusIn:
            m_campoCorrente = i + 1;
            // The text on entry is kept so that campoLasciato can tell whether the client was
            // changed.
            m_testoIniziale = m_txt[i]->text();
            break;
        case QEvent::FocusOut: campoLasciato(i + 1); break;
        case QEvent::KeyPress: return tasto(static_cast<QKeyEvent*>(e)->key());
        case QEvent::MouseButtonDblClick:
            m_campoCorrente = i + 1;
            ApriRicercaCampo();
            // Swallowed, so the box does not also select the word under the pointer.
            return true;
        default: break;
        }
    }
    return false;
}

// A used key does not reach the box: Home goes to the client code instead of moving the cursor
// within the text, and is used up even when the code box is disabled.
bool PersCliente::tasto(int tastoQt)
{
    switch (tastoQt) {
    case Qt::Key_Home:
        if (m_txt[0]->isEnabled())
            m_txt[0]->setFocus(Qt::OtherFocusReason);
        return true;
    case Qt::Key_F4: ApriRicercaCampo(); return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter in the last box goes on to the next widget of the focus chain, whereas Down wraps
        // round to the first enabled box.
        if (m_campoCorrente == 8) {
            focusNextChild();
            return true;
        }
        spostaCampo(true);
        return true;
    case Qt::Key_Down: spostaCampo(true); return true;
    case Qt::Key_Up: spostaCampo(false); return true;
    default: return false;
    }
}

void PersCliente::spostaCampo(bool avanti)
{
    // Over the disabled boxes; with none enabled the box stays where it is.
    int n = m_campoCorrente;
    for (int passi = 0; passi < 8; ++passi) {
        // Steps in a ring from 1 to 8. With boxes 1 and 2 disabled, going forward from 8 tries 1
        // and 2 and stops at 3; going back from 3 tries 2 and 1 and stops at 8.
        n = avanti ? (n >= 8 ? 1 : n + 1) : (n <= 1 ? 8 : n - 1);
        if (m_txt[n - 1]->isEnabled()) {
            m_campoCorrente = n;
            m_txt[n - 1]->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

void PersCliente::ApriRicercaCampo()
{
    statoFinestre().gfCampoGestito = true;
    statoCore().gsCodiceScelto = txt(m_campoCorrente)->text().trimmed();
    // Only the code box has a search: the client search window.
    if (m_campoCorrente != 1 || !m_txt[0]->isEnabled() || !menuHooks().apriRicercaClienti)
        return;
    menuHooks().apriRicercaClienti(this);
    if (sessione().glCliCodice <= 0) {
        // Closed without a pick: the box in hand stays as it was, and what
        // is typed there now is checked when it is left (coming back from
        // the search window is no entry that would clear the flag).
        statoFinestre().gfCampoGestito = false;
        return;
    }
    m_inCaricamento = true;
    m_txt[0]->setText(QString::number(sessione().glCliCodice));
    m_txt[1]->setText(sessione().gCliente.NomeVisualizzato);
    // Must be off before the focus moves: leaving the code box runs campoLasciato, which returns
    // at once while the flag is set and would then neither check nor compute the chosen client.
    m_inCaricamento = false;
    m_txt[1]->setFocus(Qt::OtherFocusReason);
}

void PersCliente::Grid_DblClick(int riga, int colonna)
{
    if (riga < 0 || riga >= m_modello->rowCount())
        return;
    // r refers to a row inside the model, and ricalcola replaces those rows, so everything needed
    // from it has to be read before that call.
    const RigaPatrimonio& r = m_modello->righe().at(riga);
    if (colonna == ColSitMandato) {
        sessione().gsMandato = r.testo[ColSitMandato].trimmed();
        bool numerico = false;
        const int cliente = m_txt[0]->text().trimmed().toInt(&numerico);
        if (!numerico || !menuHooks().apriEleMovCl)
            return;
        sessione().glCliCodice = cliente;
        menuHooks().apriEleMovCl(this);
        // Changed movements reach the figures only through a new copy.
        if (sessione().gyRicalcola > 0)
            ricalcola(false);
    } else if (colonna == ColSitProdotto) {
        // The product cell must start with a four-digit code: "0123 ABC" gives "0123", while "12
        // ABC" gives "12 A" and opens nothing. The size test refuses texts shorter than four
        // characters.
        const QString codice = r.testo[ColSitProdotto].left(4);
        bool numerico = codice.size() == 4;
        for (QChar c : codice)
            numerico = numerico && c.isDigit();
        if (!numerico || !menuHooks().apriEleCMProdotto)
            return;
        sessione().gsProdotto = codice;
        menuHooks().apriEleCMProdotto(this);
    }
}

void PersCliente::mostraErrore(int numero)
{
    if (numero >= 1 && numero <= 8)
        MsgBox(QString::fromLatin1(kErrori[numero - 1]), vbOKOnly + vbCritical,
               QStringLiteral("VESTRA - ERRORE N. ") + QString::number(numero));
}

// Returns 0 or the error number, but does more than check: for the code and the name it sets the
// session's client and fills in the other box. The date cases change nothing.
int PersCliente::validaCampo(int i)
{
    QLineEdit* t = txt(i);
    const QString testo = t->text().trimmed();
    switch (i) {
    case 1: {
        // Cleared first, so that an empty, non-numeric or unknown code leaves no earlier client
        // current in the session.
        sessione().glCliCodice = 0;
        bool numerico = false;
        const qint64 codice = testo.toLongLong(&numerico);
        if (testo.isEmpty() || !numerico)
            return 0;
        LeggiNomeCliente(int(codice));
        // The lookup leaves its result in the session's client record, where code 0 stands for not
        // found.
        if (sessione().gCliente.CliCodice == 0)
            return 1;
        sessione().glCliCodice = sessione().gCliente.CliCodice;
        m_inCaricamento = true;
        m_txt[1]->setText(sessione().gCliente.CliRagsoc);
        m_inCaricamento = false;
        return 0;
    }
    case 2: {
        sessione().glCliCodice = 0;
        if (testo.isEmpty())
            return 0;
        ListaCli* lista = ListaCli::istanza();
        statoServizi().gfListaCliAttiva = false;
        lista->Check1()->setChecked(false);
        const int n = lista->CercaNomi(testo);
        if (n == 0)
            return 2;
        // The list is shown only when several names match. In both cases the choice is then read
        // from the session.
        if (n > 1)
            lista->exec();
        m_inCaricamento = true;
        // No pick is not an error: the code is emptied and 0 returned. If campoLasciato then calls
        // ricalcola, the empty code makes it stop after hiding the old figures.
        if (sessione().glCliCodice < 1) {
            m_txt[0]->clear();
            m_inCaricamento = false;
            m_txt[1]->setFocus();
            return 0;
        }
        m_txt[0]->setText(QString::number(sessione().glCliCodice));
        m_txt[1]->setText(n > 1 ? sessione().gCliente.NomeVisualizzato : sessione().gCliente.CliRagsoc);
        m_inCaricamento = false;
        return 0;
    }
    case 3:
    // Day and month are checked here only against their upper limit. 31 February passes both boxes
    // and is refused on leaving the year, as error 5 or 8.
    case 6: return ValoreNumerico(testo) > 31 ? i : 0;
    case 4:
    case 7: return ValoreNumerico(testo) > 12 ? i : 0;
    case 5:
    case 8: {
        // Index in m_txt of the day box of the same date: 2 for the start, 5 for the end. Month
        // and year follow it.
        const int b = i == 5 ? 2 : 5;
        // A date left wholly blank is allowed, since leggiDatePeriodo puts a default in its place.
        if (dataVuota(m_txt[b], m_txt[b + 1], m_txt[b + 2]))
            return 0;
        return dataDaCampi(m_txt[b], m_txt[b + 1], m_txt[b + 2]) ? 0 : i;
    }
    default: return 0;
    }
}

void PersCliente::campoLasciato(int indice)
{
    if (m_inCaricamento)
        return;
    const int errore = validaCampo(indice);
    if (errore > 0) {
        mostraErrore(errore);
        if (QLineEdit* t = txt(errore); t && t->isEnabled())
            t->setFocus();
        return;
    }
    // Compared after the check, which may itself rewrite the name: "ROS" completed to a full name
    // counts as changed. An unchanged client is not computed again.
    if ((indice == 1 || indice == 2) && txt(indice)->text() != m_testoIniziale)
        ricalcola(true);
}

// Turns the boxes into day numbers and always yields both. A start that is no date becomes 1
// January 1900 and its boxes are blanked; an end that is no date becomes today and is written into
// its boxes.
void PersCliente::leggiDatePeriodo(int& inizio, int& fine)
{
    m_inCaricamento = true;
    if (auto d = dataDaCampi(m_txt[2], m_txt[3], m_txt[4])) {
        inizio = int(dayNumber(*d));
    } else {
        inizio = int(dayNumber(QDate(1900, 1, 1)));
        for (int i = 2; i < 5; ++i)
            m_txt[i]->setText(QStringLiteral(" "));
    }
    if (auto d = dataDaCampi(m_txt[5], m_txt[6], m_txt[7])) {
        fine = int(dayNumber(*d));
    } else {
        const QDate o = oggi();
        fine = int(dayNumber(o));
        m_txt[5]->setText(o.toString(QStringLiteral("dd")));
        m_txt[6]->setText(o.toString(QStringLiteral("MM")));
        m_txt[7]->setText(o.toString(QStringLiteral("yyyy")));
    }
    m_inCaricamento = false;
}

void PersCliente::ricalcola(bool dataInizio)
{
    // Grid and print button go first, so that the early return for a missing code leaves no old
    // figures in view.
    m_griglia->hide();
    m_cmdRp[1]->hide();
    bool numerico = false;
    const int cliente = m_txt[0]->text().trimmed().toInt(&numerico);
    if (!numerico || cliente == 0)
        return;
    // Set before the search for the first movement, which is passed no client of its own.
    sessione().glCliCodice = cliente;
    sessione().gsTabMovLavoro = kTabLavoro;
    if (dataInizio && sessione().giPeriodo <= 0) {
        try {
            // Worked out before m_inCaricamento goes up: an exception here skips the lines below,
            // and the flag would otherwise stay true and silence the boxes.
            const QDate d = dateFromDayNumber(DataPrimoMovimentoCliente(4));
            m_inCaricamento = true;
            m_txt[2]->setText(d.toString(QStringLiteral("dd")));
            m_txt[3]->setText(d.toString(QStringLiteral("MM")));
            m_txt[4]->setText(d.toString(QStringLiteral("yyyy")));
            m_inCaricamento = false;
        } catch (const ErroreDati& e) {
            MsgBox(e.testo(), vbOKOnly + vbExclamation, QStringLiteral("VESTRA - ERRORE"));
        }
    }
    m_msgAspetta->show();
    // Painted at once, because the work below keeps the event loop from doing it.
    m_msgAspetta->repaint();
    BusyCursor attesa;
    int inizio = 0, fine = 0;
    leggiDatePeriodo(inizio, fine);
    const EsitoSaldiIniziali copia = PreparaMovimentiLavoro(true, m_check1->isChecked(), inizio, fine, 4, false);
    if (!copia.ok()) {
        attesa.release();
        MsgBox(copia.messaggio + (copia.causa.isEmpty() ? QString() : QLatin1Char('\n') + copia.causa),
               vbOKOnly + vbExclamation, QStringLiteral("VESTRA - ERRORE"));
    }
    OpzioniSituazione o;
    o.cliente = cliente;
    o.tabLavoro = kTabLavoro;
    o.oggi = oggiGiorno();
    o.decimaliIndici = impostazioni().giDecimali;
    o.netto = sessione().vistaNetta();
    o.indici = OpzioniIndici::daGlobali();
    try {
        // Computed into a local first: an exception or an empty result leaves m_situazione, the
        // model and the panels as they were, with the grid and the print button hidden.
        SituazionePatrimoniale s = CalcolaSituazionePatrimoniale(o);
        if (!s.vuota) {
            m_situazione = std::move(s);
            m_modello->imposta(m_situazione.righe);
            const auto testi = m_situazione.pannelli();
            for (int i = 0; i < 5; ++i)
                m_pannelli[i]->setText(testi[size_t(i)]);
            // With no mandates the totals still reach the panels, but there is nothing to list or
            // print.
            if (m_situazione.mandati > 0) {
                m_cmdRp[1]->show();
                m_griglia->show();
            }
        }
    } catch (const ErroreDati& e) {
        attesa.release();
        MsgBox(e.testo(), vbOKOnly + vbExclamation, QStringLiteral("VESTRA - ERRORE"));
    }
    // Also reached after an error, since the exceptions of the computation are caught above.
    m_msgAspetta->hide();
}

void PersCliente::apriDatario(int quale)
{
    // quale is 0 for the start date and 1 for the end; b is the index of its day box.
    const int b = quale == 0 ? 2 : 5;
    const auto d = dataDaCampi(m_txt[b], m_txt[b + 1], m_txt[b + 2]);
    // The picker starts from the date in the boxes, or from today if they hold no valid one. The
    // value is kept to see afterwards whether another day was chosen.
    const double prima = dayNumber(d ? *d : oggi());
    sessione().gdtData = prima;
    Datario::mostra(this);
    m_inCaricamento = true;
    DataDefault(CampiPeriodo{m_txt[2], m_txt[3], m_txt[4], m_txt[5], m_txt[6], m_txt[7]}, quale, 0, 0);
    m_inCaricamento = false;
    // Computes only if the day or the period changed. Passing false keeps a start date just picked
    // from being replaced by the first movement's.
    if (sessione().gdtData != prima || sessione().gfPeriodoCambiato)
        ricalcola(false);
}

void PersCliente::comando(int indice)
{
    if (indice == 0) {
        close();
        return;
    }
    // m_situazione may still hold the rows of an earlier client after an empty or failed
    // computation, so rows alone do not allow a print; the button must be showing too.
    if (m_situazione.righe.isEmpty() || m_cmdRp[1]->isHidden())
        return;
    const Esito e = ScriviStampaSituazione(m_txt[0]->text(), m_txt[1]->text(), m_situazione);
    // The data for the print must be written before the print window opens, so a failure stops
    // here.
    if (!e) {
        MsgBox(e.messaggio);
        return;
    }
    sessione().gsModuloStampa = LeggiModuloStampa(QStringLiteral("PersCli"));
    Gstampe({}, this);
}

void PersCliente::Form_Unload()
{
    mostraMenuCornice();
    FineProgramma();
}

} // namespace vestra
