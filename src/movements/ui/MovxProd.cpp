/*
 * Shows the holders of one product over a period, and marks, sorts, exports, prints or opens them.
 * The fields pass through ControllaCampo() and AggiornaPeriodo() into m_prodotto and m_periodo;
 * CaricaTitolari() hands these to the data routine, and aggiorna() reads the resulting rows into
 * the grid's model in the order in force. Opening a row passes client, mandate, dates and work
 * table through the session, and gyRicalcola tells on return whether to load again.
 * m_aggiornamento and m_premutoConMouse keep the window's own writes and focus moves from being
 * checked as user input.
 */
#include "movements/ui/MovxProd.h"

#include <QBrush>
#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

#include "core/CodiciTabelle.h"
#include "core/Impostazioni.h"
#include "core/Percorsi.h"
#include "core/Sessione.h"
#include "core/StatoCore.h"
#include "core/db/Prodotti.h"
#include "core/lookups/ErroreDati.h"
#include "core/ui/CasellaCodice.h"
#include "core/ui/Geometria.h"
#include "core/ui/MenuHooks.h"
#include "core/ui/ModuliStampa.h"
#include "core/ui/MovimentiAvvisi.h"
#include "core/ui/RicercaProdotti.h"
#include "core/ui/StatoFinestre.h"
#include "core/ui/kit/Kit.h"
#include "platform/ui/EditFields.h"
#include "platform/db/Database.h"
#include "platform/ini/Ini.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Twips.h"
#include "platform/util/Convert.h"
#include "platform/util/DayNumber.h"
#include "platform/util/Format.h"
#include "platform/util/Orologio.h"
#include "platform/util/SubRoutines.h"
#include "services/PeriodDates.h"
#include "services/SaldiIniziali.h"
#include "services/ValutaBase.h"
#include "services/ui/PeriodoCustodito.h"
#include "services/ui/ValutaBaseUi.h"
#include "services/ui/Datario.h"
#include "services/ui/EsportaCsv.h"
#include "services/ui/Gstampe.h"
#include "services/ui/SaldiInizialiUi.h"

namespace vestra {

namespace {

// Indexed by the number ControllaCampo() returns, which is the field's own number from 1 to 7;
// entry 0 stands for no error and is not shown.
const char* const kErrori[8] = {"",
                                "PRODOTTO NON CODIFICATO",
                                "GIORNO INIZIALE ERRATO",
                                "MESE INIZIALE ERRATO",
                                "DATA INIZIALE ERRATA",
                                "GIORNO FINALE ERRATO",
                                "MESE FINALE ERRATO",
                                "DATA FINALE ERRATA"};
// The order must match the cases of ModelloMovxProd::data(). The same index is the sort column
// given to OrdineTitolari(), and ApriRiga() relies on 3 being the mandate.
const char* const kIntestazioni[12] = {"S",           "Codice",     "Nominativo", "Mandato",
                                       "Sqd",         "Saldo iniz.", "Saldo",     "Spese+Comm.",
                                       "Indirizzo",   "Localita",   "CAP",        "Pv."};
const QString kTabMovCliente = QStringLiteral("MovCliente");

// Gives the day number of the date in three boxes, or nothing when a box holds no number or the
// calendar has no such day: 29 2 2024 is a date, 30 2 2024 is not.
std::optional<int> dataDa(const QLineEdit* g, const QLineEdit* m, const QLineEdit* a)
{
    bool ok1 = false, ok2 = false, ok3 = false;
    const int gg = g->text().trimmed().toInt(&ok1), mm = m->text().trimmed().toInt(&ok2),
              aa = a->text().trimmed().toInt(&ok3);
    // A two-digit year is refused rather than completed: 24 is below 100, 2024 passes.
    if (!ok1 || !ok2 || !ok3 || aa < 100)
        return std::nullopt;
    const QDate d(aa, mm, gg);
    return d.isValid() ? std::optional<int>(int(dayNumber(d))) : std::nullopt;
}

} // namespace

// ---- ModelloMovxProd -------------------------------------------------------------------

int ModelloMovxProd::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_righe.size());
}

int ModelloMovxProd::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 12;
}

QVariant ModelloMovxProd::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_righe.size())
        return {};
    const RigaTitolare& r = m_righe.at(index.row());
    // Rows marked with S get a light green background, the others a white one.
    if (role == Qt::BackgroundRole)
        return QBrush(r.sel == QLatin1String("S") ? QColor(224, 255, 224) : QColor(Qt::white));
    // The client code in column 1 and the three amounts in columns 5 to 7 are aligned right, the
    // rest left.
    if (role == Qt::TextAlignmentRole)
        return int(((index.column() >= 5 && index.column() <= 7) || index.column() == 1 ? Qt::AlignRight : Qt::AlignLeft)
                   | Qt::AlignVCenter);
    const bool testo = role == Qt::DisplayRole;
    if (!testo && role != Qt::EditRole)
        return {};
    // The display role gets the amount as text with two decimals, the edit role the unrounded
    // number.
    auto numero = [&](double v) -> QVariant { return testo ? QVariant(formatNumber(v, QStringLiteral("#,##0.00"))) : QVariant(v); };
    switch (index.column()) {
    case 0: return r.sel;
    case 1: return r.cliente;
    case 2: return r.ragsoc;
    case 3: return r.mandato;
    case 4: return r.estesa;
    case 5: return numero(r.saldoIni);
    case 6: return numero(r.saldo);
    case 7: return numero(r.spese);
    case 8: return r.indirizzo;
    case 9: return r.localita;
    case 10: return r.cap;
    case 11: return r.provincia;
    default: return {};
    }
}

QVariant ModelloMovxProd::headerData(int section, Qt::Orientation o, int role) const
{
    if (o == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < 12)
        return QString::fromLatin1(kIntestazioni[section]);
    return QAbstractTableModel::headerData(section, o, role);
}

// The reset makes the view lose its current cell, which is why aggiorna() notes the row beforehand
// and sets it again.
void ModelloMovxProd::imposta(QVector<RigaTitolare> righe)
{
    beginResetModel();
    m_righe = std::move(righe);
    endResetModel();
}

// ---- MovxProd --------------------------------------------------------------------------

MovxProd::MovxProd(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("MovxProd"));
    setWindowTitle(QStringLiteral("ELENCO CLIENTI E MOVIMENTI PER PRODOTTO"));
    Sessione& s = sessione();
    QFont fisso(QStringLiteral("Courier New"));
    fisso.setStyleHint(QFont::TypeWriter);
    // Lengths for Txt(1) to Txt(7): the product, then day, month and year of the start and of the
    // end. The array is 0-based, the names and field numbers are 1-based.
    const int lunghezze[7] = {15, 2, 2, 4, 2, 2, 4};
    for (int i = 0; i < 7; ++i) {
        m_txt[i] = new QLineEdit(this);
        m_txt[i]->setObjectName(QStringLiteral("Txt(%1)").arg(i + 1));
        m_txt[i]->setFont(fisso);
        kit::campo(m_txt[i], i == 0 ? TipoCampo::Maiuscolo : TipoCampo::Cifre, lunghezze[i]);
        m_txt[i]->installEventFilter(this);
        const int larghezza = m_txt[i]->fontMetrics().horizontalAdvance(QString(lunghezze[i] + 1, QLatin1Char('0'))) + 12;
        m_txt[i]->setMinimumWidth(larghezza);
        // For the date boxes the maximum equals the minimum, which fixes their width; the product
        // box may grow up to 130 pixels, or stays at its minimum if that is larger.
        m_txt[i]->setMaximumWidth(std::max(larghezza, i == 0 ? 130 : 0));
    }
    {
        QPalette p = m_txt[0]->palette();
        p.setColor(QPalette::Base, ColoreDaNumero(impostazioni().glColoreEvidenza));
        m_txt[0]->setPalette(p);
    }
    auto etichetta = [this](const QString& testo, const QString& nome) {
        auto* l = new QLabel(testo, this);
        l->setObjectName(nome);
        return l;
    };
    m_desMer = etichetta(QString(), QStringLiteral("DesMer"));
    m_lbIndAtt = etichetta(QString(), QStringLiteral("lbIndAtt"));
    m_lbCambio = etichetta(QString(), QStringLiteral("lbCambio"));
    m_checkClose = new QCheckBox(QStringLiteral("chiusi"), this);
    m_checkClose->setObjectName(QStringLiteral("CheckClose"));
    // The tick is one of the load options, so a change needs a new load and not just another
    // reading of the rows.
    connect(m_checkClose, &QCheckBox::clicked, this, [this] { CaricaTitolari(); });
    auto bottone = [this](const QString& testo, const QString& nome, QWidget* padre) {
        auto* b = new QPushButton(testo, padre);
        b->setObjectName(nome);
        // Otherwise QDialog would let Enter in a field press one of these buttons.
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);   // pressing it checks no field
        return b;
    };
    const QString testi[3] = {QStringLiteral("&USCITA"), QStringLiteral("&STAMPA"), QStringLiteral("&ESTRAI")};
    for (int i = 0; i < 3; ++i)
        m_cmdRp[i] = bottone(testi[i], QStringLiteral("CmdRp(%1)").arg(i), this);
    connect(m_cmdRp[0], &QPushButton::clicked, this, [this] {
        // Raised before closing, so that the focus leaving a field does not bring up an error
        // message on the way out.
        m_premutoConMouse = true;
        done(QDialog::Rejected);
    });
    // Opens the frame with the print choices; the printing itself starts from the frame's first
    // button.
    connect(m_cmdRp[1], &QPushButton::clicked, this, [this] {
        m_framePrt->show();
        m_cmdPRT[0]->setFocus();
    });
    connect(m_cmdRp[2], &QPushButton::clicked, this, [this] { CaricaTitolari(); });
    m_cmdExcel = bottone(QStringLiteral("Excel"), QStringLiteral("cmdExcel"), this);
    connect(m_cmdExcel, &QPushButton::clicked, this, [this] { EsportaDatiCsv(m_griglia, QStringLiteral("MovXprod")); });
    for (int i = 0; i < 2; ++i) {
        m_cmdData[i] = bottone(QStringLiteral(">"), QStringLiteral("cmdData(%1)").arg(i), this);
        m_cmdData[i]->setMaximumWidth(24);
        connect(m_cmdData[i], &QPushButton::clicked, this, [this, i] { calendario(i); });
    }
    auto* frame1 = new QFrame(this);
    frame1->setObjectName(QStringLiteral("Frame1"));
    auto* hf = new QHBoxLayout(frame1);
    hf->setContentsMargins(2, 0, 2, 0);
    const QString opzioni[3] = {QStringLiteral("Tutti"), QStringLiteral("Ness."), QString()};
    // The third button has no text and no click handler. The code checks it after a load or an
    // inversion, when neither all nor none of the holders need be marked.
    for (int i = 0; i < 3; ++i) {
        m_option1[i] = new QRadioButton(opzioni[i], frame1);
        m_option1[i]->setObjectName(QStringLiteral("Option1(%1)").arg(i));
        hf->addWidget(m_option1[i]);
    }
    m_option1[1]->setChecked(true);
    // The rows are read again even after a failure, so the grid shows the marks as they are
    // stored.
    auto segna = [this](const Esito& e) {
        if (!e)
            MsgBox(e.testo(), vbOKOnly + vbExclamation);
        aggiorna();
    };
    connect(m_option1[0], &QRadioButton::clicked, this, [segna] { segna(MarcaTitolari(true)); });
    connect(m_option1[1], &QRadioButton::clicked, this, [segna] { segna(MarcaTitolari(false)); });
    m_cmdInverti = bottone(QStringLiteral("&Inverti"), QStringLiteral("cmdInverti"), frame1);
    hf->addWidget(m_cmdInverti);
    connect(m_cmdInverti, &QPushButton::clicked, this, [this, segna] {
        segna(InvertiTitolari());
        m_option1[2]->setChecked(true);
    });

    m_framePrt = new QFrame(this);
    m_framePrt->setObjectName(QStringLiteral("FramePrt"));
    m_framePrt->setFrameShape(QFrame::Box);
    auto* hp = new QHBoxLayout(m_framePrt);
    m_optPrtMov[0] = new QRadioButton(QStringLiteral("Solo Totali"), m_framePrt);
    m_optPrtMov[1] = new QRadioButton(QStringLiteral("Dettaglio dei Movimenti"), m_framePrt);
    for (int i = 0; i < 2; ++i) {
        m_optPrtMov[i]->setObjectName(QStringLiteral("optPrtMov(%1)").arg(i));
        hp->addWidget(m_optPrtMov[i]);
    }
    m_optPrtMov[0]->setChecked(true);
    auto* sul = new QLabel(QStringLiteral("sul"), m_framePrt);
    sul->setObjectName(QStringLiteral("Label1(4)"));
    hp->addWidget(sul);
    m_combo1 = new QComboBox(m_framePrt);
    m_combo1->setObjectName(QStringLiteral("Combo1"));
    m_combo1->addItems({QStringLiteral("Netto"), QStringLiteral("Lordo")});
    hp->addWidget(m_combo1);
    // activated fires on a choice by the user and not on setCurrentIndex(), so presetting the box
    // further down writes nothing to the session.
    connect(m_combo1, &QComboBox::activated, this,
            [](int i) { sessione().gsNettoLordo = i == 1 ? QStringLiteral("L") : QStringLiteral("N"); });
    const QString prt[2] = {QStringLiteral("&STAMPA"), QStringLiteral("&ANNULLA")};
    for (int i = 0; i < 2; ++i) {
        // Unlike the buttons made by bottone(), these take the focus, which the frame gives to the
        // first one on opening. A field left that way is checked as usual.
        m_cmdPRT[i] = new QPushButton(prt[i], m_framePrt);
        m_cmdPRT[i]->setObjectName(QStringLiteral("cmdPRT(%1)").arg(i));
        m_cmdPRT[i]->setAutoDefault(false);
        hp->addWidget(m_cmdPRT[i]);
    }
    connect(m_cmdPRT[0], &QPushButton::clicked, this, [this] {
        StampaTitolari();
        m_framePrt->hide();
    });
    connect(m_cmdPRT[1], &QPushButton::clicked, m_framePrt, &QWidget::hide);

    m_modello = new ModelloMovxProd(this);
    m_griglia = new QTableView(this);
    m_griglia->setObjectName(QStringLiteral("TDBGrid1"));
    m_griglia->setModel(m_modello);
    m_griglia->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_griglia->setSelectionMode(QAbstractItemView::SingleSelection);
    m_griglia->verticalHeader()->hide();
    m_griglia->installEventFilter(this);
    // Presses on the headings arrive at the header's viewport. They are handled in eventFilter()
    // because the left and the right button ask for different orders; the header's own clicks are
    // turned off.
    m_griglia->horizontalHeader()->viewport()->installEventFilter(this);
    m_griglia->horizontalHeader()->setSectionsClickable(false);
    // Room for the mandate's digits: 10 digits give 10 * 100 + 20 = 1020 twips. It holds until
    // aggiorna() first fits the columns to their contents.
    m_griglia->setColumnWidth(3, twipsToPx(impostazioni().gyCifreMandato2 * 100 + 20));
    connect(m_griglia, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& i) { ApriRiga(i.row()); });

    auto* riga1 = new QHBoxLayout;
    riga1->addWidget(etichetta(QStringLiteral("Prodotto"), QStringLiteral("Label1(0)")));
    riga1->addWidget(m_txt[0]);
    riga1->addWidget(m_desMer, 1);
    riga1->addWidget(m_cmdRp[2]);
    riga1->addWidget(m_cmdRp[1]);
    riga1->addWidget(m_cmdExcel);
    riga1->addWidget(m_cmdRp[0]);
    auto* riga2 = new QHBoxLayout;
    riga2->addWidget(etichetta(QStringLiteral("dal"), QStringLiteral("Label1(1)")));
    for (int i = 1; i < 4; ++i)
        riga2->addWidget(m_txt[i]);
    riga2->addWidget(m_cmdData[0]);
    riga2->addWidget(etichetta(QStringLiteral("al"), QStringLiteral("Label1(2)")));
    for (int i = 4; i < 7; ++i)
        riga2->addWidget(m_txt[i]);
    riga2->addWidget(m_cmdData[1]);
    riga2->addWidget(etichetta(QStringLiteral("Indice att."), QStringLiteral("Label1(3)")));
    riga2->addWidget(m_lbIndAtt);
    riga2->addWidget(etichetta(QStringLiteral("cambio"), QStringLiteral("Label1(5)")));
    riga2->addWidget(m_lbCambio);
    riga2->addStretch(1);
    auto* riga3 = new QHBoxLayout;
    riga3->addWidget(m_checkClose);
    riga3->addWidget(frame1);
    riga3->addStretch(1);
    auto* v = new QVBoxLayout(this);
    v->addLayout(riga1);
    v->addLayout(riga2);
    v->addLayout(riga3);
    v->addWidget(m_framePrt);
    v->addWidget(m_griglia, 1);
    for (int i = 0; i < 6; ++i)
        setTabOrder(m_txt[i], m_txt[i + 1]);

    // Load.
    setMinimumSize(twipsToPx(10400), twipsToPx(4000));
    resize(twipsToPx(10400), twipsToPx(6000));
    RipristinaFinestra(this);
    m_framePrt->hide();
    // The window starts without a client or mandate; ApriRiga() sets them from the row opened.
    s.glCliCodice = 0;
    s.gsMandato.clear();
    s.gsTabMovLavoro = kTabMovCliente;
    // While this is set campoLasciato() returns at once, so the preset texts are not checked.
    m_aggiornamento = true;
    for (QLineEdit* t : m_txt)
        t->setText(QStringLiteral(" "));
    // Only the end date is preset. The start boxes stay blank, which AggiornaPeriodo() reads as
    // day 0, a period without a lower limit.
    const QDate oggiData = oggi();
    impostaTesto(5, oggiData.toString(QStringLiteral("dd")));
    impostaTesto(6, oggiData.toString(QStringLiteral("MM")));
    impostaTesto(7, oggiData.toString(QStringLiteral("yyyy")));
    // Kept before the setting from the ini file replaces it; done() gives it back to the session.
    m_lordoIniziale = s.gsNettoLordo;
    // Only the first letter counts and an empty entry means net: "netto" becomes N, while any
    // letter other than N gives L.
    QString nl = LeggiIni(percorsi().gsFileIni, QStringLiteral("PARAMETRI"), QStringLiteral("NettoLordo")).trimmed().left(1);
    if (nl.isEmpty())
        nl = QStringLiteral("N");
    s.gsNettoLordo = nl.toUpper() == QLatin1String("N") ? QStringLiteral("N") : QStringLiteral("L");
    m_combo1->setCurrentIndex(s.gsNettoLordo == QLatin1String("N") ? 0 : 1);
    m_causali0 = LeggiIni(percorsi().gsFileIniServer, QStringLiteral("PARAMETRI"), QStringLiteral("Causali0"));
    m_aggiornamento = false;
    AggiornaPeriodo();
    // Each opening starts by emptying this table; a failure is reported and the window opens all
    // the same.
    if (!db().exec(QStringLiteral("DELETE FROM WMovXprod")))
        MsgBox(db().lastError(), vbOKOnly + vbExclamation);
}

MovxProd::~MovxProd() = default;

// Fixes the product for an opener that already has one. A blank code changes nothing and leaves
// the box open for typing.
void MovxProd::setPlCodice(const QString& codice)
{
    if (codice.trimmed().isEmpty())
        return;
    // The opener's product as stored: a twin in another shape is another row.
    impostaTesto(1, codice);
    m_txt[0]->setEnabled(false);
    // Must come before AggiornaPeriodo(), which needs the m_prodotto and m_moneta set by this
    // check.
    ControllaCampo(1);
    AggiornaPeriodo();
}

// Takes the opener's day as the end of the period; zero or a negative day keeps the current day
// set by the constructor.
void MovxProd::setPlData2(int giorno)
{
    if (giorno <= 0)
        return;
    if (giorno >= int(kDayNumberFixedValue)) {
        // The day of the values typed by hand (an undated unit-value
        // window's day) ends no period: the holders are shown at the day a
        // situation ends on by default, and a holder's situation is left to
        // end where it ends when opened afresh.
        try {
            giorno = GiornoValutazione(oggiGiorno());
        } catch (const ErroreDati&) {
            giorno = oggiGiorno();
        }
        // Remembered so that ApriRiga() can tell this proposed end from one the user has entered.
        m_fineProposta = giorno;
    }
    const QDate d = dateFromDayNumber(giorno);
    impostaTesto(5, d.toString(QStringLiteral("dd")));
    impostaTesto(6, d.toString(QStringLiteral("MM")));
    impostaTesto(7, d.toString(QStringLiteral("yyyy")));
    AggiornaPeriodo();
}

// Takes the 1-based field number and gives null outside 1 to 7; campoLasciato() checks for that,
// while impostaTesto() needs a valid number.
QLineEdit* MovxProd::Txt(int indice) const
{
    return indice >= 1 && indice <= 7 ? m_txt[indice - 1] : nullptr;
}

QWidget* MovxProd::FramePrt() const
{
    return m_framePrt;
}

void MovxProd::impostaTesto(int indice, const QString& testo)
{
    // The former value is put back instead of false, because callers such as the constructor and
    // campoLasciato() have the flag raised already and still need it afterwards.
    const bool prima = m_aggiornamento;
    m_aggiornamento = true;
    // The product box holds a stored key, blanks included.
    if (indice == 1)
        MettiChiave(Txt(indice), testo);
    else
        Txt(indice)->setText(testo);
    m_aggiornamento = prima;
}

// Gathers the choices for a load from the fields, the session and the settings at the moment of
// the call, so a switch between net and gross or of the base currency counts from the next load.
OpzioniTitolari MovxProd::opzioni() const
{
    OpzioniTitolari o;
    o.prodotto = m_prodotto;
    o.dataInizio = m_periodo[0];
    o.dataFine = m_periodo[1];
    o.chiusi = m_checkClose->isChecked();
    o.causali0 = m_causali0;
    o.netto = sessione().vistaNetta();
    o.prodottiQuotati = impostazioni().gsVitaRiv + impostazioni().gsBancaRete;
    o.tabMovimenti = percorsi().gsTabMovimenti;
    // The lira rate applies just when the lira is the base currency; with any other base the
    // factor is 1.
    o.fattoreValutaBase =
        sessione().gsValutaBase == impostazioni().gsCodLire ? impostazioni().gdLireEuro : 1.0;
    o.indici = OpzioniIndici::daGlobali();
    return o;
}

// Returns 0 when the field is acceptable, else the number of the error, equal to the field's: 32
// in Txt(2) gives 2. For the product it also stores the key, description and currency that the
// rest of the window works with.
int MovxProd::ControllaCampo(int i)
{
    const QString testo = Txt(i)->text().trimmed();
    switch (i) {
    case 1: {
        // The stored key of the row the box's shape names (a row a look-up
        // handed back stays itself beside its twins), else the code as the
        // product rule reads it.
        m_prodotto = testo.isEmpty() ? QString()
                                     : CodiceLetto(QStringLiteral("TabProdotti"), QStringLiteral("Codice"), Txt(i)->text());
        impostaTesto(1, m_prodotto);
        // An empty product is no error, but with m_prodotto empty nothing is loaded and no unit
        // value is looked up.
        if (m_prodotto.isEmpty()) {
            m_lbCambio->clear();
            m_desMer->clear();
            return 0;
        }
        m_desMer->setText(DescrizioneProdotto(m_prodotto));
        // A product counts as coded when it has a description; a blank one gives error 1.
        if (m_desMer->text().trimmed().isEmpty())
            return 1;
        m_moneta = MonetaProdotto(m_prodotto).trimmed();
        return 0;
    }
    case 2:
    // Day and month are checked here for their upper limit alone. A 0, or a day the month does not
    // have, comes to light when the year is checked.
    case 5: return ValoreNumerico(testo) > 31 ? i : 0;
    case 3:
    case 6: return ValoreNumerico(testo) > 12 ? i : 0;
    case 4:
    case 7: {
        // b is the day box of the same date: 4 leads to 2 and 7 to 5.
        const int b = i - 2;
        const QString g = Txt(b)->text().trimmed(), m = Txt(b + 1)->text().trimmed();
        // A wholly blank date is allowed, since AggiornaPeriodo() has a default for either end.
        if (g.isEmpty() && m.isEmpty() && testo.isEmpty())
            return 0;
        return dataDa(Txt(b), Txt(b + 1), Txt(i)) ? 0 : i;
    }
    default: return 0;
    }
}

void MovxProd::MostraErrore(int numero)
{
    if (numero < 1 || numero > 7)
        return;
    MsgBox(QString::fromLatin1(kErrori[numero]), vbOKOnly + vbCritical,
           QCoreApplication::applicationName().toUpper() + QStringLiteral(" -ERRORE N. ") + QString::number(numero));
}

void MovxProd::campoLasciato(int indice)
{
    // The flag excuses a single loss of focus and is cleared by it, so the next one is checked
    // again.
    if (m_premutoConMouse) {
        m_premutoConMouse = false;
        return;
    }
    // Skips the check while a text is being set by code or a look-up opened from the field is
    // running.
    if (m_aggiornamento || statoFinestre().gfCampoGestito)
        return;
    m_aggiornamento = true;
    int errore = ControllaCampo(indice);
    m_aggiornamento = false;
    if (errore == 0) {
        AggiornaPeriodo();
        return;
    }
    // The message box and the setFocus() below move the focus themselves; the flag keeps this from
    // starting another check.
    m_premutoConMouse = true;
    MostraErrore(errore);
    // A wrong date is reported on its year box but corrected from its day box: 4 becomes 2, 7
    // becomes 5.
    if (errore == 4 || errore == 7)
        errore -= 2;
    if (QLineEdit* t = Txt(errore); t && t->isEnabled())
        t->setFocus();
    m_premutoConMouse = false;
    // Set by hand because the FocusIn handler leaves m_campo alone while m_premutoConMouse is
    // raised.
    m_campo = errore;
}

// Turns the date boxes into m_periodo and refreshes the unit value and exchange rate shown. Boxes
// that hold no full date give day 0 for the start and today for the end. Run it after every change
// of product or dates, since loading and printing read m_periodo and not the boxes.
void MovxProd::AggiornaPeriodo()
{
    m_periodo[0] = dataDa(m_txt[1], m_txt[2], m_txt[3]).value_or(0);
    m_periodo[1] = dataDa(m_txt[4], m_txt[5], m_txt[6]).value_or(oggiGiorno());
    if (m_prodotto.isEmpty())
        return;
    m_indiceFinale = ValoreIndiceProdotto(m_prodotto, m_periodo[1]).valore;
    m_lbIndAtt->setText(formatNumber(m_indiceFinale, impostazioni().gsFormatoImporti));
    MostraCambio();
}

void MovxProd::MostraCambio()
{
    m_lbCambio->clear();
    // A product in the base currency needs no rate, so the label stays empty; it also does when
    // the rate found is not above zero.
    if (m_moneta.isEmpty() || m_moneta == sessione().gsValutaBase)
        return;
    const CambiTitolari c = CambiProdotto(m_moneta, m_periodo[0], m_periodo[1], OpzioniIndici::daGlobali());
    if (c.finale > 0)
        m_lbCambio->setText(m_moneta + QLatin1Char(' ') + formatNumber(c.finale, QStringLiteral("#0.000000")));
}

// Has the holders worked out again for the current product, period and options, then shows them.
// Without a product it does nothing.
void MovxProd::CaricaTitolari()
{
    if (m_prodotto.isEmpty())
        return;
    m_framePrt->hide();
    BusyCursor attesa;
    // m_ordine and m_verso hold the order asked for, m_ordineAttivo and m_versoAttivo the one in
    // force, which reading, printing and ApriRiga() use.
    m_ordineAttivo = m_ordine;
    m_versoAttivo = m_verso;
    m_option1[2]->setChecked(true);
    const Esito e = vestra::CaricaTitolari(opzioni());
    if (!e) {
        // Ends the wait before the message, so that the user does not answer it under a busy
        // cursor.
        attesa.release();
        MsgBox(e.testo(), vbOKOnly + vbExclamation);
    }
    OrdinaElenco();
}

void MovxProd::OrdinaElenco()
{
    m_ordineAttivo = m_ordine;
    m_versoAttivo = m_verso;
    aggiorna();
    // With the focus on the grid, S and Space mark rows straight away.
    m_griglia->setFocus();
}

void MovxProd::aggiorna()
{
    // The place is kept by row number and not by holder: after a new sort the same line can show
    // somebody else.
    const int riga = m_griglia->currentIndex().row();
    try {
        // If the reading throws, the model is not touched and the former rows stay on screen.
        m_modello->imposta(LeggiTitolari(OrdineTitolari(m_ordineAttivo, m_versoAttivo)));
        m_griglia->resizeColumnsToContents();
    } catch (const ErroreDati& e) {
        MsgBox(e.testo(), vbOKOnly + vbExclamation);
    }
    if (riga >= 0 && riga < m_modello->rowCount())
        m_griglia->setCurrentIndex(m_modello->index(riga, 0));
}

// The button doubles as the direction, 1 for left and 2 for right. A press that repeats the order
// in force is ignored, as is one beyond the last heading, where the column is -1.
void MovxProd::premutoIntestazione(int colonna, int pulsante)
{
    if (colonna < 0 || colonna > 11 || (colonna == m_ordineAttivo && pulsante == m_versoAttivo))
        return;
    m_ordine = colonna;
    m_verso = pulsante;
    OrdinaElenco();
}

// Opens the row in one of two windows, depending on the sort: with the list ordered by mandate the
// movements of that mandate, otherwise the situation of the client. The work table and the dates
// are handed over through the session.
void MovxProd::ApriRiga(int riga)
{
    if (riga < 0 || riga >= m_modello->rowCount())
        return;
    // A copy, so that it stays valid if the model's rows are replaced while messages or windows
    // are open.
    const RigaTitolare r = m_modello->righe().at(riga);
    Sessione& s = sessione();
    s.glCliCodice = r.cliente;
    if (s.glCliCodice == 0)
        return;
    s.glDataDa = m_periodo[0];
    s.glDataA = m_periodo[1];
    // Cleared first, so that a value above 0 on return can come just from what was opened here.
    s.gyRicalcola = 0;
    if (m_ordineAttivo == 3) {
        s.gsTabMovLavoro = kTabMovCliente;
        // Any result other than 0 ends the opening here, before the initial balances are made.
        if (CopiaMovimentiConAvviso(true, false, m_periodo[0], m_periodo[1]) != 0)
            return;
        const EsitoSaldiIniziali saldi = CreaSaldiIniziali(false, m_periodo[0], m_periodo[1], kTipoECTutti, false);
        // A failure of the initial balances is reported but does not stop the list of movements
        // from opening.
        if (!saldi.ok())
            MsgBox(saldi.messaggio + QLatin1Char('\n') + saldi.causa, vbOKOnly + vbExclamation);
        s.gsMandato = r.mandato.trimmed();
        if (!s.gsMandato.isEmpty() && menuHooks().apriEleMovCl)
            menuHooks().apriEleMovCl(this);
    } else if (menuHooks().apriSituazioneCliente) {
        // The end proposed for an undated opener, left as it is: no end
        // handed, the situation's own.
        if (m_fineProposta > 0 && m_periodo[1] == m_fineProposta)
            s.glDataA = 0;
        menuHooks().apriSituazioneCliente(this);
    }
    // Put back in case the window opened has set another work table.
    s.gsTabMovLavoro = kTabMovCliente;
    if (s.gyRicalcola > 0)
        CaricaTitolari();
}

void MovxProd::StampaTitolari()
{
    OpzioniStampaTitolari o;
    o.dettaglio = m_optPrtMov[1]->isChecked();
    // Anything other than N prints gross, including an empty setting.
    o.lordo = sessione().gsNettoLordo.trimmed().toUpper() != QLatin1String("N");
    // The print follows the order in force on screen.
    o.ordine = OrdineTitolari(m_ordineAttivo, m_versoAttivo);
    o.prodotto = m_prodotto;
    o.descrizione = m_desMer->text();
    o.dataInizio = m_periodo[0];
    o.dataFine = m_periodo[1];
    o.tabMovimenti = percorsi().gsTabMovimenti;
    BusyCursor attesa;
    const EsitoStampaTitolari e = vestra::StampaTitolari(o);
    if (!e.esito) {
        attesa.release();
        MsgBox(e.marcati ? e.esito.testo() : e.esito.messaggio, vbOKOnly);
        return;
    }
    QString modulo = LeggiModuloStampa(QStringLiteral("MovxProd"));
    // The name is cut at its extension in any case of letters, gets a T in front for totals only,
    // and then the extension again: "Abc.RPT" becomes "TAbc.rpt", or "Abc.rpt" with the details.
    const int punto = modulo.toUpper().indexOf(QLatin1String(".RPT"));
    if (punto >= 0)
        modulo = modulo.left(punto);
    if (!o.dettaglio)
        modulo = QLatin1Char('T') + modulo;
    sessione().gsModuloStampa = modulo + QStringLiteral(".rpt");
    attesa.release();
    Gstampe({}, this);
}

bool MovxProd::eventFilter(QObject* o, QEvent* e)
{
    if (!m_griglia)   // still being built
        return QDialog::eventFilter(o, e);
    if (o == m_griglia->horizontalHeader()->viewport() && e->type() == QEvent::MouseButtonPress) {
        auto* me = static_cast<QMouseEvent*>(e);
        const int colonna = m_griglia->horizontalHeader()->logicalIndexAt(me->position().toPoint());
        if (me->button() == Qt::LeftButton || me->button() == Qt::RightButton)
            premutoIntestazione(colonna, me->button() == Qt::LeftButton ? 1 : 2);
        // The press is consumed whatever the button, so it does not reach the header and starts no
        // column resizing.
        return true;
    }
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F7
        && (o == m_griglia || std::find(std::begin(m_txt), std::end(m_txt), o) != std::end(m_txt))) {
        // Once the base currency has been switched, the rate, unit value and holders shown belong
        // to the former one, so all are worked out again before the other window opens.
        if (AlternaValutaBase(118)) {
            AggiornaPeriodo();
            CaricaTitolari();
            if (menuHooks().apriEspMonB)
                menuHooks().apriEspMonB(this);
        }
        return true;
    }
    if (o == m_griglia && e->type() == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(e);
        const int riga = m_griglia->currentIndex().row();
        // S marks the current holder and Space takes the mark away. Both go on to the next row, so
        // a run of holders can be marked by holding the key; on the last row the cursor stays.
        const bool s = ke->key() == Qt::Key_S, spazio = ke->key() == Qt::Key_Space;
        if (riga >= 0 && (s || spazio)) {
            const Esito esito = MarcaTitolare(m_modello->righe().at(riga).id, s);
            if (!esito)
                MsgBox(esito.testo(), vbOKOnly + vbExclamation);
            aggiorna();
            if (riga + 1 < m_modello->rowCount())
                m_griglia->setCurrentIndex(m_modello->index(riga + 1, 0));
            return true;
        }
        // The other keys go to the grid itself, which handles the moves between cells.
        return false;
    }
    for (int i = 0; i < 7; ++i) {
        if (o != m_txt[i])
            continue;
        // Another window taking the focus and giving it back is neither a
        // leave nor an entry.
        if (!CambioFuocoVero(o, e))
            return false;
        switch (e->type()) {
        case QEvent::FocusIn:
            // A focus given back by campoLasciato() after an error is not a new entry; that method
            // sets m_campo itself.
            if (!m_premutoConMouse) {
                statoFinestre().gfCampoGestito = false;
                m_campo = i + 1;
            }
            break;
        case QEvent::FocusOut: campoLasciato(i + 1); break;
        case QEvent::KeyPress: {
            const int k = static_cast<QKeyEvent*>(e)->key();
            // Consumed in every field, although CercaCodice() acts on the product box alone.
            if (k == Qt::Key_F4) {
                CercaCodice();
                return true;
            }
            if (k == Qt::Key_Up || k == Qt::Key_Down) {
                spostaCampo(k == Qt::Key_Down);
                return true;
            }
            break;
        }
        case QEvent::MouseButtonDblClick:
            m_campo = i + 1;
            CercaCodice();
            return true;
        default: break;
        }
    }
    return QDialog::eventFilter(o, e);
}

// Moves to the next enabled field, round the ends. From Txt(7) downwards comes Txt(1), or Txt(2)
// when the opener has fixed the product. The seven steps bound the search, and the clamp covers an
// m_campo outside the range.
void MovxProd::spostaCampo(bool avanti)
{
    int n = std::clamp(m_campo, 1, 7);
    for (int passi = 0; passi < 7; ++passi) {
        n = avanti ? (n >= 7 ? 1 : n + 1) : (n <= 1 ? 7 : n - 1);
        if (m_txt[n - 1]->isEnabled()) {
            m_txt[n - 1]->setFocus();
            return;
        }
    }
}

void MovxProd::CercaCodice()
{
    if (m_campo != 1 || !m_txt[0]->isEnabled())
        return;
    // Keeps the product box from being checked when the search window takes the focus from it.
    statoFinestre().gfCampoGestito = true;
    m_aggiornamento = true;
    RicercaProdotto(this, m_txt[0]->text().trimmed(), 0, 0);
    // The row picked, as it is stored.
    const QString scelto = statoCore().gsCodiceScelto;
    // Writes the box alone; m_prodotto follows when the field is left and checked. A blank choice
    // keeps the text typed.
    if (!scelto.trimmed().isEmpty())
        MettiChiave(m_txt[0], scelto);
    m_aggiornamento = false;
    statoFinestre().gfCampoGestito = false;
}

// Lets the user pick the start (lato 0, boxes 2 to 4) or the end (boxes 5 to 7) from the calendar.
// The day travels both ways in the session's gdtData, beginning with today when the boxes hold no
// date.
void MovxProd::calendario(int lato)
{
    const int b = lato == 0 ? 2 : 5;
    Sessione& s = sessione();
    s.gdtData = dataDa(Txt(b), Txt(b + 1), Txt(b + 2)).value_or(oggiGiorno());
    {
        // The braces end this object's life as soon as the calendar closes, before its result is
        // read.
        PeriodoCustodito periodo;
        periodo.imposta(kPeriodoDataSemplice);
        Datario::mostra(this);
    }
    // With no day above 0 the boxes keep what they had.
    if (s.gdtData > 0) {
        const QDate d = dateFromDayNumber(s.gdtData);
        impostaTesto(b, d.toString(QStringLiteral("dd")));
        impostaTesto(b + 1, d.toString(QStringLiteral("MM")));
        impostaTesto(b + 2, d.toString(QStringLiteral("yyyy")));
    }
    AggiornaPeriodo();
}

void MovxProd::done(int r)
{
    // QDialog sends accepting, rejecting and the title bar's close button through done(). The flag
    // lets the session's net or gross choice be put back, and the window be saved, just once.
    if (!m_chiuso) {
        m_chiuso = true;
        sessione().gsNettoLordo = m_lordoIniziale;
        SalvaFinestra(this);
    }
    QDialog::done(r);
}

// Makes the window available to the menu hooks; until this has run, the hook is not filled from
// here.
void registraMovxProd()
{
    menuHooks().apriMovxProd = [](QWidget* opener, const QString& prodotto, int data) {
        MovxProd w(opener ? opener->window() : nullptr);
        // The product goes first: setPlData2() ends with AggiornaPeriodo(), which then finds it
        // and shows the unit value at the opener's day. The window lives on the stack until exec()
        // returns.
        w.setPlCodice(prodotto);
        w.setPlData2(data);
        w.exec();
    };
}

} // namespace vestra
