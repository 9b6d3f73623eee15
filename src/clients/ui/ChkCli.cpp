/*
 * Runs the search dialog for clients or, by the RicercaDi given, for linked persons. The criteria
 * boxes become an SQL statement, the rows found go into the model behind the grid, and the row
 * picked is handed back through the session, not through the dialog's result. Leaving a changed
 * box, choosing in a combo, picking a month or clicking a heading searches again. m_modoLista
 * tells whether Enter belongs to the list or to the boxes; with m_pulsantePremuto and m_chiusa it
 * also keeps a focus change from searching. The window can outlive a call, so Mostra resets those
 * last two flags.
 */
#include "clients/ui/ChkCli.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <memory>

#include "clients/StatoClienti.h"
#include "core/Impostazioni.h"
#include "core/Percorsi.h"
#include "core/Sessione.h"
#include "core/StatoCore.h"
#include "core/ui/CasellaCodice.h"
#include "core/ui/ClientiAvvisi.h"
#include "core/ui/Geometria.h"
#include "core/ui/LayoutColonne.h"
#include "core/ui/MenuHooks.h"
#include "core/ui/ModuliStampa.h"
#include "core/ui/StatoFinestre.h"
#include "core/ui/TastiFunzione.h"
#include "core/ui/kit/Kit.h"
#include "platform/db/Database.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/EditFields.h"
#include "platform/ui/Griglia.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Twips.h"
#include "platform/util/Format.h"
#include "platform/util/Orologio.h"
#include "platform/util/SubRoutines.h"
#include "services/ui/EsportaCsv.h"
#include "services/ui/Gstampe.h"
#include "services/ui/ListeCombo.h"

namespace vestra {

namespace {

// One slot for each kind of search, so a client window and a linked-person window can be kept side
// by side. The slots are QPointers: a kept window that is destroyed along with its parent leaves
// null here, and Mostra then builds a new one.
QPointer<ChkCli>& finestraResidente(RicercaDi di)
{
    static QPointer<ChkCli> clienti;
    static QPointer<ChkCli> collegati;
    return di == RicercaDi::Collegati ? collegati : clienti;
}

// The heading and the designed width, in twips, of one grid column. The array below is indexed
// directly by column number, so its rows must stay in the order of the model's columns.
struct Intestazione {
    const char* testo;
    int larghezza;
};
// The province and sex columns are a little wider than designed, so that two
// capitals (and one) fit in the program's font with the cell margins.
const Intestazione kIntestazioni[ModelloRicercaClienti::NumeroColonne] = {
    {"CODICE", 720},           {"ABBIN.", 720},          {"GRUPPO", 720},      {" RAGIONE SOCIALE", 3800},
    {" INDIRIZZO", 3800},      {" CAP", 600},            {" LOCALITA'", 3800}, {"PV", 330},
    {"NAZ", 360},              {"S", 210},               {" TELEFONO", 2200},  {" TELEFONO1", 2200},
    {" TELEFONO2", 2200},      {" FAX", 2200},           {" CODICE FISCALE", 1600}, {" CONTO CORRENTE", 2800},
    {"ATT.", 480},             {"REL.", 480},            {"REF.", 480},        {"RIC.", 480},
};

// "#" of a whole number: nothing for 0.
QString numero6(int n)
{
    return n == 0 ? QString() : AllineaTesto(QString::number(n), 6);
}

// A blank value, or one that begins with a NUL character, is shown as a single space; anything
// else passes unchanged, its own spaces included.
QString oSpazio(const QString& t)
{
    return t.trimmed().isEmpty() || t.startsWith(QChar(0)) ? QStringLiteral(" ") : t;
}

const QColor kGrigio(192, 192, 192);
const QColor kVerde(0, 255, 0);

// The code tables of the look-up fields (the linked-person search has only
// the province).
QString tabellaCampo(int i, bool collegati = false)
{
    // For linked persons every field but the province yields an empty name. That emptiness is what
    // the callers test: it keeps the box white, makes CercaTabella do nothing and makes
    // codiceDiMappa false.
    if (collegati && i != 5)
        return QString();
    switch (i) {
    case 5: return QStringLiteral("TabProvincie");
    case 9: return QStringLiteral("TabCliAttivita");
    case 10: return QStringLiteral("TabCliRelazioni");
    case 11: return QStringLiteral("TabCliReferenze");
    case 12: return QStringLiteral("TabCliRiconoscimenti");
    default: return QString();
    }
}

// The boxes of the client's map codes, each read through its code table.
bool codiceDiMappa(int i, bool collegati)
{
    // The province has a table too but is left out, so campoUscito compares it by trimmed text
    // alone.
    return i != 5 && !tabellaCampo(i, collegati).isEmpty();
}

// The order the arrow keys walk: 1 to 5, then 8 to 24; for the linked
// persons 1 to 6.
const int kOrdineCampi[] = {1, 2, 3, 4, 5, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24};
const int kOrdineCampiCollegati[] = {1, 2, 3, 4, 5, 6};

} // namespace

// ---- Grid ------------------------------------------------------------------

int ModelloRicercaClienti::rowCount(const QModelIndex& parent) const
{
    // An empty result still has one row, which cella() fills with a blank code. The grid therefore
    // has a row to make current, and the number of rows found must be taken from righe(), not from
    // here.
    return parent.isValid() ? 0 : std::max(1, int(m_righe.size()));
}

int ModelloRicercaClienti::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : NumeroColonne;
}

// Null for a row outside the result, which includes the placeholder row of an empty one. The
// pointer leads into m_righe, so it must not be kept across imposta().
const ClienteTrovato* ModelloRicercaClienti::cliente(int riga) const
{
    return riga >= 0 && riga < m_righe.size() ? &m_righe.at(riga) : nullptr;
}

QString ModelloRicercaClienti::cella(int riga, int colonna) const
{
    const ClienteTrovato* c = cliente(riga);
    if (!c)
        return colonna == Codice ? QStringLiteral(" ") : QString();
    switch (colonna) {
    case Codice: return numero6(c->codice);
    case Abbinamento: return numero6(c->abbinamento);
    case Gruppo: return numero6(c->gruppo);
    case Ragsoc: return c->ragsoc;
    case Indirizzo: return c->indirizzo;
    case Cap: return c->cap;
    case Localita: return c->localita;
    case Provincia: return c->provincia;
    case Nazione: return oSpazio(c->nazione);
    case Sesso: return oSpazio(c->sesso);
    case CodiceFiscale: return c->codiceFiscale;
    case ContoCo: return c->contoCo;
    case Attivita: return oSpazio(c->attivita);
    case Relazione: return oSpazio(c->relazione);
    case Referenze: return oSpazio(c->referenze);
    case Riconosci: return oSpazio(c->riconosci);
    default: return QString();   // the telephone columns stay empty
    }
}

QVariant ModelloRicercaClienti::data(const QModelIndex& index, int role) const
{
    // The bound is rowCount() and not the size of m_righe, so that the placeholder row also
    // reaches cella().
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    if (role == Qt::DisplayRole)
        return cella(index.row(), index.column());
    // The three number columns, from the code to the group, stand to the right.
    if (role == Qt::TextAlignmentRole && index.column() <= Gruppo)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant ModelloRicercaClienti::headerData(int section, Qt::Orientation o, int role) const
{
    if (o == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < NumeroColonne)
        return QString::fromLatin1(kIntestazioni[section].testo);
    if (o == Qt::Horizontal && role == Qt::TextAlignmentRole && section == Ragsoc)
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    return QAbstractTableModel::headerData(section, o, role);
}

// The rows are taken by value and moved in, so a caller that moves its vector pays for no copy.
// The reset makes the views drop their current cell, which is why EseguiRicerca sets it again
// afterwards.
void ModelloRicercaClienti::imposta(QVector<ClienteTrovato> righe)
{
    beginResetModel();
    m_righe = std::move(righe);
    endResetModel();
}

// ---- Window ----------------------------------------------------------------

ChkCli::ChkCli(QWidget* parent, RicercaDi di) : QDialog(parent), m_di(di)
{
    setObjectName(nomeFinestra());
    escludiTastiFunzione(this);
    // On until the end of the constructor: the texts set below would otherwise count as typing in
    // the textChanged handler.
    m_caricamento = true;

    QFont fisso(QStringLiteral("Courier New"));
    fisso.setStyleHint(QFont::Monospace);
    fisso.setPointSizeF(9);
    const QColor giallo = ColoreDaNumero(impostazioni().glColoreEvidenza);

    // Labels are set 30 twips lower than the top given, so that a label and its box can share the
    // same row number and still line up.
    auto etichetta = [this](const char* testo, int left, int top, int larghezza) {
        auto* l = new QLabel(QString::fromUtf8(testo), this);
        MuoviTwips(l, left, top + 30, larghezza, 300);
        return l;
    };
    struct Campo {
        int indice, left, top, width, max;
        bool cifre;
    };
    // Rows of the criteria, 420 twips apart; the buttons stand at the right.
    const Campo campi[] = {
        {1, 1080, 60, 1560, 11, true},   {2, 3420, 60, 2280, 16, false},
        {3, 1080, 480, 4620, 35, false}, {4, 6360, 480, 780, 5, true},   {5, 8400, 480, 600, 3, false},
        {8, 1080, 1320, 1860, 13, false}, {9, 3960, 1320, 660, 30, false}, {10, 5760, 1320, 660, 30, false},
        {11, 7560, 1320, 660, 30, false}, {12, 9480, 1320, 660, 30, false},
    };
    etichetta("P.I.", 60, 60, 900);
    etichetta("C.F.", 2760, 60, 600);
    etichetta("Nome", 60, 480, 900);
    etichetta("CAP", 5820, 480, 500);
    etichetta("Provincia", 7260, 480, 1100);
    etichetta("Sesso", 60, 900, 900);
    if (collegati()) {
        etichetta("Cliente Base", 3480, 900, 1400);
    } else {
        etichetta("Azione", 3480, 900, 900);
        etichetta("Tel.", 60, 1320, 900);
        etichetta("Attività", 3000, 1320, 930);
        etichetta("Relazioni", 4680, 1320, 1050);
        etichetta("Referenze", 6480, 1320, 1050);
        etichetta("Riconoscim.", 8280, 1320, 1170);
        etichetta("Visite", 60, 1740, 900);
    }

    // All 24 boxes are made for both kinds of search, and the ones not wanted are hidden further
    // down. Box numbers thus mean the same in both, and code may touch m_btxt[1] to m_btxt[24]
    // without a null check. Slot 0 is not filled, which lets indiceCampo use 0 for "no box".
    for (int i = 1; i <= 24; ++i) {
        auto* t = new QLineEdit(this);
        t->setObjectName(QStringLiteral("Btxt(%1)").arg(i));
        t->setFont(fisso);
        t->installEventFilter(this);
        m_btxt[size_t(i)] = t;
    }
    const Campo campiCollegati[] = {
        {1, 1080, 60, 1560, 11, true},   {2, 3420, 60, 2280, 16, false},
        {3, 1080, 480, 4620, 35, false}, {4, 6360, 480, 780, 5, true},   {5, 8400, 480, 600, 3, false},
        {6, 4920, 900, 1080, 7, false},
    };
    std::vector<Campo> elenco;
    if (collegati())
        elenco.assign(std::begin(campiCollegati), std::end(campiCollegati));
    else
        elenco.assign(std::begin(campi), std::end(campi));
    for (const Campo& c : elenco) {
        QLineEdit* t = m_btxt[size_t(c.indice)];
        t->setMaxLength(c.max);
        MuoviTwips(t, c.left, c.top, c.width, 330);
        // Boxes with a code table get the highlight colour, which shows the user where F4 or a
        // double click opens a list.
        const bool ricerca = !tabellaCampo(c.indice, collegati()).isEmpty();
        QPalette p = t->palette();
        p.setColor(QPalette::Base, ricerca ? giallo : QColor(Qt::white));
        t->setPalette(p);
        t->setProperty("evidenza", ricerca);
        connect(t, &QLineEdit::textChanged, this, [this, t] {
            // The focus test keeps texts set by the program, such as a code brought back from a
            // table, from pushing the user on to the next box.
            if (!m_caricamento && t->hasFocus())
                AvanzaCampoPieno(t);
        });
    }
    // Fields 6 and 7 take no part in the client search; the linked-person
    // search has fields 1 to 6 only, field 6 the base client.
    for (int i = 6; i <= 24; ++i) {
        // The test names the boxes that stay: box 6 for linked persons, every box but 6 and 7 for
        // clients. The rest lose their focus policy as well as their place on screen.
        if (collegati() ? i == 6 : i != 6 && i != 7)
            continue;
        m_btxt[size_t(i)]->hide();
        m_btxt[size_t(i)]->setFocusPolicy(Qt::NoFocus);
    }
    if (collegati())
        m_btxt[6]->setAlignment(Qt::AlignRight);
    static const char* const kMesi[12] = {"GEN", "FEB", "MAR", "APR", "MAG", "GIU",
                                          "LUG", "AGO", "SET", "OTT", "NOV", "DIC"};
    // The months are read-only line edits used as buttons, box 13 for January to box 24 for
    // December. They stand 600 twips apart: December begins at 1080 + 600 * 11 = 7680 and ends at
    // 8250, short of the first check box at 8400.
    for (int m = 0; m < 12; ++m) {
        QLineEdit* t = m_btxt[size_t(13 + m)];
        t->setText(QString::fromLatin1(kMesi[m]));
        t->setReadOnly(true);
        t->setAlignment(Qt::AlignCenter);
        t->setCursor(Qt::PointingHandCursor);
        MuoviTwips(t, 1080 + 600 * m, 1740, 570, 330);
    }
    coloraMesi();

    m_cmbSesso = new QComboBox(this);
    m_cmbSesso->setObjectName(QStringLiteral("cmbSesso"));
    MuoviTwips(m_cmbSesso, 1080, 900, 2280, 330);
    m_cmbAzioni = new QComboBox(this);
    m_cmbAzioni->setObjectName(QStringLiteral("cmbAzioni"));
    m_cmbAzioni->setFont(fisso);
    MuoviTwips(m_cmbAzioni, 4380, 900, 4620, 330);
    m_cmbAzioni->setVisible(!collegati());

    m_chkTeam = new QCheckBox(QStringLiteral("Gruppi"), this);
    m_chkTeam->setObjectName(QStringLiteral("chkTeam"));
    MuoviTwips(m_chkTeam, 8400, 1740, 1140, 330);
    m_chkAbbin = new QCheckBox(QStringLiteral("Abbin."), this);
    m_chkAbbin->setObjectName(QStringLiteral("chkAbbin"));
    MuoviTwips(m_chkAbbin, 9600, 1740, 1140, 330);
    m_chkChiuso = new QCheckBox(QStringLiteral("Chiusi"), this);
    m_chkChiuso->setObjectName(QStringLiteral("chkChiuso"));
    MuoviTwips(m_chkChiuso, 10800, 1740, 1140, 330);
    for (QCheckBox* c : {m_chkTeam, m_chkAbbin, m_chkChiuso}) {
        connect(c, &QCheckBox::clicked, this, [this] { EseguiRicerca(); });
        c->setVisible(!collegati());
    }

    const struct {
        const char* nome;
        const char* testo;
        int left, top;
    } pulsanti[6] = {
        {"cmdEsegui", "&ESEGUI", 10320, 60},     {"cmdRicerca", "&RICERCA", 11940, 60},
        {"cmdUscita", "&USCITA", 10320, 480},    {"cmdStampa", "&STAMPA", 11940, 480},
        {"cmdEtichette", "&ETICHETTE", 10320, 900}, {"cmdExcel", "E&XCEL", 11940, 900},
    };
    for (int i = 0; i < 6; ++i) {
        auto* b = new QPushButton(QString::fromLatin1(pulsanti[i].testo), this);
        b->setObjectName(QString::fromLatin1(pulsanti[i].nome));
        b->setAutoDefault(false);
        // The buttons take no focus, so a click never counts as leaving
        // the current field.
        b->setFocusPolicy(Qt::NoFocus);
        MuoviTwips(b, pulsanti[i].left, pulsanti[i].top, 1560, 375);
        b->installEventFilter(this);
        m_pulsanti[size_t(i)] = b;
    }
    m_pulsanti[5]->setToolTip(QStringLiteral("Esporta l'elenco in un foglio CSV"));
    // The linked-person list has no labels print.
    m_pulsanti[4]->setVisible(!collegati());
    connect(m_pulsanti[0], &QPushButton::clicked, this, [this] { EseguiRicerca(); });
    connect(m_pulsanti[1], &QPushButton::clicked, this, [this] { CambiaModo(); });
    connect(m_pulsanti[2], &QPushButton::clicked, this, [this] { Uscita(); });
    connect(m_pulsanti[3], &QPushButton::clicked, this, [this] { Stampa(false); });
    connect(m_pulsanti[4], &QPushButton::clicked, this, [this] { Stampa(true); });
    connect(m_pulsanti[5], &QPushButton::clicked, this, [this] { Esporta(); });

    m_griglia = new Griglia(this);
    m_griglia->setObjectName(QStringLiteral("GridRic"));
    m_griglia->setTipo(Griglia::Tipo::Semplice);
    // Sorting is left to the SQL statement: a click on a heading goes to Ordina, which searches
    // again with the new order.
    m_griglia->setOrdinamentoAutomatico(false);
    m_griglia->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_griglia->setSelectionMode(QAbstractItemView::SingleSelection);
    m_griglia->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_griglia->verticalHeader()->hide();
    m_griglia->setFont(fisso);
    m_griglia->setWordWrap(false);
    // The list keeps its place by rows (top row, current row).
    m_griglia->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    m_modello = new ModelloRicercaClienti(this);
    m_modelloCollegati = new ModelloRicercaCollegati(this);
    if (collegati())
        m_griglia->setModel(m_modelloCollegati);
    else
        m_griglia->setModel(m_modello);
    m_griglia->installEventFilter(this);
    connect(m_griglia, &QAbstractItemView::doubleClicked, this, [this] { Scegli(); });
    connect(m_griglia, &Griglia::premuto, this, [this](CellaGriglia, Qt::MouseButton, bool) {
        m_modoLista = true;
    });
    // The order travels as a button number: 1 for the left button, 2 for any other.
    connect(m_griglia, &Griglia::intestazioneCliccata, this, [this](int colonna, Qt::MouseButton b) {
        Ordina(colonna, b == Qt::LeftButton ? 1 : 2);
    });

    QWidget::setTabOrder(m_btxt[1], m_btxt[2]);
    QWidget::setTabOrder(m_btxt[2], m_btxt[3]);
    QWidget::setTabOrder(m_btxt[3], m_btxt[4]);
    QWidget::setTabOrder(m_btxt[4], m_btxt[5]);
    QWidget::setTabOrder(m_btxt[5], m_cmbSesso);
    if (collegati())
        QWidget::setTabOrder(m_cmbSesso, m_btxt[6]);
    QWidget::setTabOrder(m_cmbSesso, m_cmbAzioni);
    QWidget::setTabOrder(m_cmbAzioni, m_btxt[8]);
    for (int i = 8; i < 24; ++i)
        QWidget::setTabOrder(m_btxt[size_t(i)], m_btxt[size_t(i + 1)]);
    QWidget::setTabOrder(m_btxt[24], m_chkTeam);
    QWidget::setTabOrder(m_chkTeam, m_chkAbbin);
    QWidget::setTabOrder(m_chkAbbin, m_chkChiuso);
    QWidget::setTabOrder(m_chkChiuso, m_griglia);

    // Load: the width of the work area, then the saved place and size.
    const int larghezza = std::max(12600, impostazioni().giLarghezzaArea - 40);
    MuoviTwips(this, 20, TopTwips(this), larghezza, 7200);
    RipristinaFinestra(this);

    m_colonnaOrdine = 0;
    m_pulsanteOrdine = 1;
    m_modoLista = false;
    m_pulsantePremuto = false;
    // Places are kept counting from 1, so 0 here means that no row has been picked yet and
    // Attivazione has nothing to restore.
    m_rigaInAlto = m_riga = m_colonna = 0;
    const QString dataOggi = formatDate(oggi(), QStringLiteral("Long Date"));
    if (collegati()) {
        statoCore().gsNomeTabella = QStringLiteral("CliCollegati");
        sessione().gClienteCollegato.CliCodice = 0;
        setWindowTitle(QStringLiteral("(") + percorsi().gsOperatore + QStringLiteral(") RICERCA ANAGRAFICHE COLLEGATE")
                       + QString(9, QLatin1Char(' ')) + dataOggi);
    } else {
        statoCore().gsNomeTabella = QStringLiteral("Clienti");
        // The code handed back starts at 0, so a new window left without a pick reports no client.
        // The linked-person branch clears its own code instead and leaves glCliCodice alone,
        // because the current client is still needed below as the base of the search.
        sessione().glCliCodice = 0;
        setWindowTitle(QStringLiteral("(") + percorsi().gsOperatore + QStringLiteral(") RICERCA ANAGRAFICHE")
                       + QString(14, QLatin1Char(' ')) + dataOggi);
    }
    m_pulsanti[1]->setText(QStringLiteral("&RICERCA"));
    m_pulsanti[1]->hide();

    for (int& k : m_tipoCampo)
        k = 0;
    // Type 1 marks P.I. and CAP, where tasto() lets SoloCifre filter the characters; the other
    // boxes turn them into capitals.
    m_tipoCampo[1] = m_tipoCampo[4] = 1;
    CaricaComboSesso(m_cmbSesso);
    // The blank entry at index 0 stands for "no action": criteri() takes an action only from index
    // 1 on.
    m_cmbAzioni->addItem(QStringLiteral(" "));
    {
        QSqlQuery q = db().query(QStringLiteral("SELECT TbaCodice, TbaDescrizione FROM TabAzioni"));
        while (q.isActive() && q.next())
            m_cmbAzioni->addItem(q.value(0).toString().leftJustified(6, QLatin1Char(' '), true)
                                     + q.value(1).toString(),
                                 q.value(0));   // the row's key as stored
    }
    m_cmbAzioni->setCurrentIndex(0);
    connect(m_cmbSesso, &QComboBox::activated, this, [this] { EseguiRicerca(); });
    connect(m_cmbAzioni, &QComboBox::activated, this, [this] { EseguiRicerca(); });

    m_campoCorrente = 1;
    for (int i = 1; i <= (collegati() ? 6 : 8); ++i)
        m_btxt[size_t(i)]->setText(QStringLiteral(" "));
    // The search opens on the name and tax code held in the session's record, so the user need not
    // type them again.
    const QString nome = collegati() ? sessione().gClienteCollegato.CliRagsoc : sessione().gCliente.CliRagsoc;
    if (!nome.trimmed().isEmpty())
        m_btxt[3]->setText(nome);
    const QString fiscale = (collegati() ? sessione().gClienteCollegato.CliCodiceFiscale
                                         : sessione().gCliente.CliCodiceFiscale)
                                .trimmed();
    // One stored value serves two boxes: digits alone go to P.I., and a single other character
    // sends it to C.F. For example "01234567890" fills box 1 and "ABC12" fills box 2.
    if (!fiscale.isEmpty()) {
        bool numerico = true;
        for (QChar ch : fiscale)
            numerico = numerico && ch.isDigit();
        m_btxt[numerico ? 1 : 2]->setText(fiscale);
    }
    if (collegati()) {
        // With a current client the search opens on its linked persons.
        if (sessione().glCliCodice > 0) {
            m_btxt[6]->setText(QString::number(sessione().glCliCodice));
            // The search is not run here but asked for: Attivazione finds the flag when the window
            // is shown.
            statoClienti().gfRicercaDaAggiornare = true;
        }
        // The designed widths go in first, and the column layout kept under the window's name is
        // read after them, so that it has the last word.
        for (int col = 0; col < ModelloRicercaCollegati::NumeroColonne; ++col)
            m_griglia->setLarghezzaTwips(col, ModelloRicercaCollegati::larghezzaTwips(col));
    } else {
        for (int col = 0; col < ModelloRicercaClienti::NumeroColonne; ++col)
            m_griglia->setLarghezzaTwips(col, kIntestazioni[col].larghezza);
    }
    QString ordine;
    int conteggio = 0;
    LeggiLayoutColonne(m_griglia, nomeFinestra(), ordine, conteggio);
    m_caricamento = false;
    m_btxt[1]->setFocus(Qt::OtherFocusReason);
}

ChkCli::~ChkCli()
{
    // The slot is cleared only if it holds this window; destroying a temporary window must not
    // drop a kept one.
    if (finestraResidente(m_di) == this)
        finestraResidente(m_di) = nullptr;
}

QString ChkCli::nomeFinestra() const
{
    return collegati() ? QStringLiteral("ChkCliC") : QStringLiteral("ChkCli");
}

// Counts the rows really found. The client model's rowCount() would say 1 for an empty result, and
// the selection button, which depends on this number, would then be offered with nothing to
// select.
int ChkCli::numeroTrovati() const
{
    return collegati() ? int(m_modelloCollegati->righe().size()) : int(m_modello->righe().size());
}

// Shows the kept window or a new one, and waits until it closes. While the call runs, a new window
// belongs to `propria`; afterwards gfRicercaResidente, read only after exec(), decides its fate.
// If set, the window goes into the slot and `propria` lets go of it. If not, a new window is
// destroyed by `propria`, and one kept from an earlier call is deleted by hand.
void ChkCli::Mostra(QWidget* opener, RicercaDi di)
{
    std::unique_ptr<ChkCli> propria;
    ChkCli* w = finestraResidente(di);
    if (!w) {
        propria = std::make_unique<ChkCli>(opener ? opener->window() : nullptr, di);
        w = propria.get();
    }
    // A kept window still carries the flags of its last closing. Left on, m_chiusa would stop
    // campoUscito from searching and m_pulsantePremuto would make the first box entered go
    // unrecorded.
    w->m_chiusa = false;
    w->m_pulsantePremuto = false;
    w->exec();
    if (statoClienti().gfRicercaResidente) {
        finestraResidente(di) = w;
        (void)propria.release();
    } else if (!propria) {
        delete w;
    }
}

ChkCli* ChkCli::residente(RicercaDi di)
{
    return finestraResidente(di);
}

// Ends a kept window. Its place is saved here because done() skips that step while
// gfRicercaResidente is on; with no window in the slot nothing happens.
void ChkCli::ScaricaResidente(RicercaDi di)
{
    ChkCli* w = finestraResidente(di);
    finestraResidente(di) = nullptr;
    if (w) {
        SalvaFinestra(w);
        delete w;
    }
}

CriteriRicercaClienti ChkCli::criteri() const
{
    CriteriRicercaClienti c;
    c.partitaIva = m_btxt[1]->text();
    c.codiceFiscale = m_btxt[2]->text();
    c.nome = m_btxt[3]->text();
    c.cap = m_btxt[4]->text();
    c.provincia = m_btxt[5]->text();
    // Only the first letter of the entry shown in the combo goes into the criteria.
    c.sesso = m_cmbSesso->currentText().left(1);
    c.telefono = m_btxt[8]->text();
    c.attivita = m_btxt[9]->text();
    c.relazione = m_btxt[10]->text();
    c.referenze = m_btxt[11]->text();
    c.riconosci = m_btxt[12]->text();
    c.mesi = m_mesi;
    c.abbinati = m_chkAbbin->isChecked();
    c.gruppi = m_chkTeam->isChecked();
    c.chiusi = m_chkChiuso->isChecked();
    if (m_cmbAzioni->currentIndex() > 0)
        c.azione = m_cmbAzioni->currentData().toString();
    c.colonnaOrdine = m_colonnaOrdine;
    c.pulsanteOrdine = m_pulsanteOrdine;
    return c;
}

CriteriRicercaCollegati ChkCli::criteriCollegati() const
{
    CriteriRicercaCollegati c;
    c.partitaIva = m_btxt[1]->text();
    c.codiceFiscale = m_btxt[2]->text();
    c.nome = m_btxt[3]->text();
    c.cap = m_btxt[4]->text();
    c.provincia = m_btxt[5]->text();
    c.sesso = m_cmbSesso->currentText().left(1);
    c.base = m_btxt[6]->text();
    c.colonnaOrdine = m_colonnaOrdine;
    c.pulsanteOrdine = m_pulsanteOrdine;
    return c;
}

// Builds the statement from the boxes, runs it and replaces the grid's rows. The statement stays
// in m_istruzione because Stampa prints from it, so a print follows the last search and not what
// has been typed since. On an error the rows returned are still put in the grid, and the message
// comes last.
void ChkCli::EseguiRicerca()
{
    BusyCursor attesa;
    bool ok = true;
    QString errore;
    // The earlier value is put back rather than false, so a search started during a load does not
    // end that load.
    const bool prima = m_caricamento;
    m_caricamento = true;
    if (collegati()) {
        m_istruzione = sqlRicercaCollegati(criteriCollegati());
        EsitoRicercaCollegati e = cercaCollegati(m_istruzione);
        ok = e.ok;
        errore = e.errore;
        m_modelloCollegati->imposta(std::move(e.righe));
    } else {
        m_istruzione = sqlRicercaAnagrafiche(criteri());
        EsitoRicercaAnagrafiche e = cercaAnagrafiche(m_istruzione);
        ok = e.ok;
        errore = e.errore;
        m_modello->imposta(std::move(e.righe));
    }
    m_caricamento = prima;
    m_pulsanti[1]->setText(QStringLiteral("&SELEZIONA"));
    m_pulsanti[1]->setVisible(numeroTrovati() > 0);
    // The model reset has left no current cell, and Scegli does nothing without one.
    m_griglia->setCurrentIndex(m_griglia->model()->index(0, 0));
    if (!ok) {
        // The wait cursor is given up before the message, which would otherwise be answered under
        // it.
        attesa.release();
        MsgBox(QStringLiteral("ERRORE IN LETTURA ARCHIVIO CLIENTI") + QLatin1Char('\n') + errore,
               vbOKOnly + vbCritical, QCoreApplication::applicationName().toUpper() + QStringLiteral(" -ERRORE"));
    }
}

// The button names the mode it leads to, not the one in force: in the list it offers "&RICERCA",
// in the boxes "&SELEZIONA".
void ChkCli::impostaModoLista(bool lista)
{
    m_modoLista = lista;
    m_pulsanti[1]->setText(lista ? QStringLiteral("&RICERCA") : QStringLiteral("&SELEZIONA"));
}

void ChkCli::CambiaModo()
{
    // The caption itself is the state that is tested, so the texts here, in impostaModoLista and
    // in EseguiRicerca must stay identical.
    if (m_pulsanti[1]->text() == QLatin1String("&SELEZIONA")) {
        // List mode comes on before the focus moves: campoUscito then sees it and does not search
        // again, which would replace the rows the user is about to choose from.
        impostaModoLista(true);
        m_griglia->setFocus(Qt::OtherFocusReason);
    } else {
        // m_modoLista is not touched here; it goes off when the focus reaches box 1 and
        // campoEntrato runs.
        m_pulsanti[1]->setText(QStringLiteral("&SELEZIONA"));
        focusCampo(1);
    }
}

void ChkCli::Uscita()
{
    QString ordine;
    int conteggio = 0;
    SalvaLayoutColonne(m_griglia, nomeFinestra(), ordine, conteggio);
    // Set before the window closes, so that the box losing the focus is not taken as left by the
    // user. campoUscito uses the flag up.
    m_pulsantePremuto = true;
    done(QDialog::Rejected);
}

// Takes the current row, puts its code into the session, has the record read and closes. The
// dialog's result is Rejected here too, since Uscita does the closing, so a caller has to look at
// the session for the choice. A row with no record behind it gives code 0.
void ChkCli::Scegli()
{
    const QModelIndex corrente = m_griglia->currentIndex();
    if (!corrente.isValid())
        return;
    // The place in the list is kept counting from 1 for Attivazione: with row index 11 at the top
    // and index 14 current, m_rigaInAlto becomes 12 and m_riga 15.
    m_rigaInAlto = m_griglia->rowAt(0) + 1;
    m_riga = corrente.row() + 1;
    m_colonna = corrente.column();
    m_caricamento = true;
    if (collegati()) {
        const CollegatoTrovato* c = m_modelloCollegati->collegato(corrente.row());
        sessione().gClienteCollegato.CliCodice = c ? c->codice : 0;
        LeggiClienteCollegato(sessione().gClienteCollegato.CliCodice);
    } else {
        const ClienteTrovato* c = m_modello->cliente(corrente.row());
        sessione().glCliCodice = c ? c->codice : 0;
        LeggiCliente(sessione().glCliCodice);
    }
    m_caricamento = false;
    Uscita();
}

void ChkCli::Ordina(int colonna, int pulsante)
{
    if (colonna < 0)
        return;
    // From here on Enter picks a row instead of moving between the boxes, until a box is entered
    // again.
    m_modoLista = true;
    m_colonnaOrdine = colonna;
    m_pulsanteOrdine = pulsante;
    EseguiRicerca();
}

// Turns a month on or off and searches again. At most one month is on at a time: box 15 gives m =
// 2, MAR, and clears the others, while a second press on MAR leaves none.
void ChkCli::Mese(int indice)
{
    if (indice < 13 || indice > 24)
        return;
    const int m = indice - 13;
    // Read before the fill, which wipes the old state of this month as well.
    const bool scelto = !m_mesi[size_t(m)];
    m_mesi.fill(false);
    m_mesi[size_t(m)] = scelto;
    coloraMesi();
    EseguiRicerca();
}

void ChkCli::coloraMesi()
{
    for (int m = 0; m < 12; ++m) {
        QLineEdit* t = m_btxt[size_t(13 + m)];
        QPalette p = t->palette();
        p.setColor(QPalette::Base, m_mesi[size_t(m)] ? kVerde : kGrigio);
        t->setPalette(p);
    }
}

// Opens the code table of the box in hand and puts the code picked into it. The answer comes back
// through gsCodiceScelto, so that is emptied first: if it is still blank afterwards, nothing was
// picked and the box keeps its text. Callers must have set m_campoCorrente.
void ChkCli::CercaTabella()
{
    const int i = m_campoCorrente;
    const QString tabella = tabellaCampo(i, collegati());
    if (tabella.isEmpty())
        return;
    StatoCore& s = statoCore();
    if (i == 5)
        s.gsDescrizioneScelta.clear();
    s.gsCodiceScelto.clear();
    s.gsNomeTabella = tabella;
    // The table window is reached through a hook, which may not have been set.
    if (menuHooks().apriGesTabel)
        menuHooks().apriGesTabel(this, tabella);
    const QString scelto = s.gsCodiceScelto.trimmed();
    if (!scelto.isEmpty()) {
        // The row picked, by its stored key: its twins are rows of their own.
        MettiChiave(m_btxt[size_t(i)], s.gsCodiceScelto);
        // The description stays only for the province; for the other tables it is emptied, so that
        // it is not taken for the result of a later choice.
        if (i != 5)
            s.gsDescrizioneScelta.clear();
    }
    focusCampo(i);
}

// Prints the last search, as a list or, for clients, as labels. The rows come from m_istruzione,
// but the heading takes the boxes as they read now. Nothing found means nothing printed, and a
// failure while filling the print data is reported and ends the print before Gstampe.
void ChkCli::Stampa(bool etichette)
{
    if (numeroTrovati() == 0)
        return;
    if (collegati()) {
        std::array<QString, 6> testata;
        // The heading counts from 0 and the boxes from 1, so testata[5] is box 6, the base client.
        for (int i = 0; i < 6; ++i)
            testata[size_t(i)] = m_btxt[size_t(i + 1)]->text();
        Esito e;
        {
            BusyCursor attesa;
            e = riempiStampaCollegati(m_istruzione, testata);
        }
        if (!e) {
            MsgBox(e.testo(), vbOKOnly + vbCritical,
                   QCoreApplication::applicationName().toUpper() + QStringLiteral(" -ERRORE"));
            return;
        }
        sessione().gsModuloStampa = LeggiModuloStampa(QStringLiteral("CollTel"));
        Gstampe({}, this);
        return;
    }
    TestataStampaClienti t;
    for (int i = 0; i < 5; ++i)
        t.campi[size_t(i)] = m_btxt[size_t(i + 1)]->text();
    t.telefono = m_btxt[8]->text();
    t.azione = m_cmbAzioni->currentText();
    t.chiusi = m_chkChiuso->isChecked();
    t.abbinati = m_chkAbbin->isChecked();
    t.gruppi = m_chkTeam->isChecked();
    Esito e;
    {
        BusyCursor attesa;
        e = riempiStampaClienti(m_istruzione, t, etichette);
    }
    if (!e) {
        MsgBox(e.testo(), vbOKOnly + vbCritical, QCoreApplication::applicationName().toUpper() + QStringLiteral(" -ERRORE"));
        return;
    }
    sessione().gsModuloStampa = LeggiModuloStampa(etichette ? QStringLiteral("CliEtic") : QStringLiteral("CliTel"));
    Gstampe({}, this);
}

void ChkCli::Esporta()
{
    EsportaClassificaCsv(m_griglia, nomeFinestra());
}

// Brings the window up to date each time it is shown. A search asked for through
// gfRicercaDaAggiornare runs first, so that the place is restored on the new rows.
void ChkCli::Attivazione()
{
    StatoClienti& s = statoClienti();
    if (s.gfRicercaDaAggiornare)
        EseguiRicerca();
    s.gfRicercaDaAggiornare = false;
    // A place is restored only if the list was scrolled when the row was picked; with the first
    // row at the top the value is 1 and the focus stays where it was.
    if (m_rigaInAlto > 1) {
        const int righe = m_griglia->model()->rowCount();
        // The new result may be shorter: with m_riga 15 and 10 rows left, the last row, index 9,
        // becomes current.
        const int riga = std::min(m_riga, righe);
        m_griglia->setCurrentIndex(m_griglia->model()->index(std::max(0, riga - 1), m_colonna));
        impostaModoLista(true);
        m_griglia->setFocus(Qt::OtherFocusReason);
        // This works because the grid scrolls by item, which makes the scroll bar's value a row
        // index. It comes after setCurrentIndex, which may itself scroll the list.
        m_griglia->verticalScrollBar()->setValue(m_rigaInAlto - 1);
    }
}

// Numbers outside the range are ignored, and so are 6 and 7 in the client search, whose boxes are
// hidden.
void ChkCli::focusCampo(int i)
{
    if (i >= 1 && i <= ultimoCampo() && (collegati() || (i != 6 && i != 7))) {
        m_campoCorrente = i;
        m_btxt[size_t(i)]->setFocus(Qt::OtherFocusReason);
    }
}

int ChkCli::indiceCampo(QObject* o) const
{
    for (int i = 1; i <= 24; ++i)
        if (m_btxt[size_t(i)] == o)
            return i;
    return 0;
}

// The next box in the order of the arrow keys, in a ring: for clients 5 leads to 8 and 24 back to
// 1. A number that is not in the list gives 1.
int ChkCli::successivo(int i) const
{
    const int* ordine = collegati() ? kOrdineCampiCollegati : kOrdineCampi;
    const int n = collegati() ? int(std::size(kOrdineCampiCollegati)) : int(std::size(kOrdineCampi));
    for (int k = 0; k < n; ++k)
        if (ordine[k] == i)
            return ordine[(k + 1) % n];
    return 1;
}

int ChkCli::precedente(int i) const
{
    const int* ordine = collegati() ? kOrdineCampiCollegati : kOrdineCampi;
    const int n = collegati() ? int(std::size(kOrdineCampiCollegati)) : int(std::size(kOrdineCampi));
    for (int k = 0; k < n; ++k)
        if (ordine[k] == i)
            return ordine[(k + n - 1) % n];
    return 1;
}

// Switches the keys back to the boxes and records the text on entry, which campoUscito compares
// against. The month boxes hold no typed text and are not recorded.
void ChkCli::campoEntrato(int i)
{
    impostaModoLista(false);
    if (m_pulsantePremuto)
        return;
    m_campoCorrente = i;
    if (i < 13) {
        SelezionaTestoCampo(m_btxt[size_t(i)]);
        // The raw text is kept as well, spaces included, because gsTestoAttivo is trimmed.
        m_testoEntrato = m_btxt[size_t(i)]->text();
    }
}

// Searches again if the box was changed. It does not when the window is closing, when the focus
// goes to the list, or for a month box, since Mese has already searched.
void ChkCli::campoUscito(int i)
{
    if (m_pulsantePremuto) {
        m_pulsantePremuto = false;
        return;
    }
    if (m_chiusa || m_modoLista || i >= 13)
        return;
    const QString testo = m_btxt[size_t(i)]->text();
    // For map codes spaces count: a change from "A" to "A " looks the same once trimmed but is a
    // different key, so the raw texts are compared too.
    if (testo.trimmed() != statoFinestre().gsTestoAttivo || (codiceDiMappa(i, collegati()) && testo != m_testoEntrato))
        EseguiRicerca();
}

// Handles a key for a box or, with campo 0, for the grid; true means the key is used up. Function
// keys are tried first, and in list mode Enter picks the row while other keys go on to the widget.
bool ChkCli::tasto(QKeyEvent* k, int campo)
{
    if (GestioneTastiFunzione(k, this))
        return true;
    const int t = k->key();
    const bool invio = t == Qt::Key_Return || t == Qt::Key_Enter;
    if (m_modoLista || campo == 0) {
        if (m_modoLista && invio) {
            Scegli();
            return true;
        }
        return false;
    }
    switch (t) {
    case Qt::Key_Home:
        focusCampo(1);
        return true;
    case Qt::Key_F4:
        CercaTabella();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // In the last box Enter goes on by Tab to the next control instead of wrapping round to
        // box 1 as Down does.
        if (campo == ultimoCampo()) {
            InviaTab(m_btxt[size_t(campo)]);
            return true;
        }
        // On a month Enter switches it, and so searches, before moving on.
        if (campo >= 13)
            Mese(campo);
        focusCampo(successivo(campo));
        return true;
    case Qt::Key_Down:
        focusCampo(successivo(campo));
        return true;
    case Qt::Key_Up:
        focusCampo(precedente(campo));
        return true;
    default:
        break;
    }
    if (campo >= 13)
        return false;
    int codice = CodiceCarattere(k);
    // Keys that give no character, such as the cursor keys left over, go to the box untouched.
    if (codice <= 0)
        return false;
    const int originale = codice;
    if (m_tipoCampo[size_t(campo)] == 1)
        SoloCifre(codice);
    else
        ConvertiMaiuscolo(codice);
    // A character the filter has turned to 0 is swallowed.
    if (codice == 0)
        return true;
    // The key event cannot be altered, so a converted character is inserted by hand and the event
    // stopped: "a", 97, becomes "A", 65. An unchanged one is left for the box to insert itself.
    if (codice != originale && codice >= 32) {
        m_btxt[size_t(campo)]->insert(QString(QChar(codice)));
        return true;
    }
    return false;
}

// Routes the keys, focus changes and clicks of the boxes and the grid. Other watched widgets, such
// as the buttons, have index 0 and fall through to QDialog.
bool ChkCli::eventFilter(QObject* o, QEvent* e)
{
    const int i = indiceCampo(o);
    switch (e->type()) {
    case QEvent::KeyPress:
        if (i > 0 || o == m_griglia) {
            if (tasto(static_cast<QKeyEvent*>(e), i))
                return true;
        }
        break;
    case QEvent::FocusIn:
        if (i > 0 && CambioFuocoVero(o, e))
            campoEntrato(i);
        else if (o == m_griglia) {
            impostaModoLista(true);
            const QModelIndex c = m_griglia->currentIndex();
            // The row is kept when the grid gets the focus, or the first is taken if none is
            // current; the column becomes 1.
            m_griglia->setCurrentIndex(m_griglia->model()->index(c.isValid() ? c.row() : 0, 1));
        }
        break;
    case QEvent::FocusOut:
        if (i > 0 && CambioFuocoVero(o, e))
            campoUscito(i);
        break;
    case QEvent::MouseButtonPress:
        if (i >= 13) {
            m_campoCorrente = i;
            Mese(i);
            // The press is not used up, so the month box still receives it.
            return false;
        }
        break;
    case QEvent::MouseButtonDblClick:
        if (i > 0 && i < 13) {
            m_campoCorrente = i;
            CercaTabella();
            return true;
        }
        break;
    default:
        break;
    }
    return QDialog::eventFilter(o, e);
}

void ChkCli::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    if (isMinimized())
        return;
    // Wide enough for every criterion and button.
    int larghezza = 13600, altezza = 3700;
    ImponiDimensioniMinime(this, larghezza, altezza);
    // The grid begins below the last row of criteria. For clients that row starts at 1740 and is
    // 330 high, ending at 2070, hence 2220; for linked persons it ends at 900 + 330 = 1230, hence
    // 1320.
    const int top = twipsToPx(collegati() ? 1320 : 2220);
    m_griglia->setGeometry(0, top, std::max(10, width() - twipsToPx(20)), std::max(10, height() - top - twipsToPx(20)));
}

void ChkCli::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Runs on every showing, so a kept window also picks up a search asked for while it was
    // hidden.
    Attivazione();
}

void ChkCli::done(int r)
{
    // Set before QDialog::done hides the window, because the hiding can take the focus from a box
    // and campoUscito must not search then.
    m_chiusa = true;
    // A window that is to be kept is not saved here; ScaricaResidente does it when the window is
    // finally dropped.
    if (!statoClienti().gfRicercaResidente)
        SalvaFinestra(this);
    QDialog::done(r);
}

// Has to run before the hook is used: it gives the menu a way to open the search without knowing
// this class.
void registraChkCli()
{
    menuHooks().apriRicercaClienti = [](QWidget* opener) { ChkCli::Mostra(opener); };
}

} // namespace vestra
