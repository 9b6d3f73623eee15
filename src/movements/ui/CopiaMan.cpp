/*
 * Values a client's mandates at a start date, lets the user mark rows in a grid and writes the
 * marked ones as mandates of another client. The dialog owns eleven numbered fields and a table
 * model. Leaving a field checks it, then PreparaMovimentiLavoro builds the working movements and
 * CalcolaSaldiMandati turns them into rows, in that order. The two share their input through the
 * session object, the fields and m_dataIniziale, gathered by opzioni(). Two flags,
 * m_premutoConMouse and m_aggiornamento, keep focus changes and texts set by the program from
 * starting a check.
 */
#include "movements/ui/CopiaMan.h"
#include "movements/ui/CopiaMov.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTableView>
#include <QVBoxLayout>

#include "core/Formati.h"
#include "core/Impostazioni.h"
#include "core/Sessione.h"
#include "core/StatoCore.h"
#include "core/lookups/MovimentiCliente.h"
#include "core/ui/ClientiAvvisi.h"
#include "core/ui/Geometria.h"
#include "core/ui/MenuHooks.h"
#include "core/ui/MovimentiAvvisi.h"
#include "core/ui/StatoFinestre.h"
#include "core/ui/kit/Kit.h"
#include "platform/ui/EditFields.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Twips.h"
#include "platform/util/Convert.h"
#include "platform/util/DayNumber.h"
#include "platform/util/Format.h"
#include "platform/util/Orologio.h"
#include "platform/util/SubRoutines.h"
#include "services/StatoServizi.h"
#include "services/ui/Datario.h"
#include "services/ui/ListaCli.h"
#include "services/ui/SaldiInizialiUi.h"

namespace vestra {

namespace {

// Indexed by the field number that ControllaCampo returns, so the order must follow the fields:
// 10, the registration month, gives "MESE DI REGISTRAZIONE ERRATO". Field 8 is not checked and
// needs no text.
const char* const kErrori[12] = {"",
                                 "CODICE CLIENTE INESISTENTE",
                                 "CLIENTE NON CODIFICATO",
                                 "GIORNO INIZIALE ERRATO",
                                 "MESE INIZIALE ERRATO",
                                 "DATA INIZIALE ERRATA",
                                 "CODICE NUOVO CLIENTE INESISTENTE",
                                 "NUOVO CLIENTE NON CODIFICATO",
                                 "",
                                 "GIORNO DI REGISTRAZIONE ERRATO",
                                 "MESE DI REGISTRAZIONE ERRATO",
                                 "DATA DI REGISTRAZIONE ERRATA"};

const QString kTrattini = QStringLiteral("      --");

// Gross is the default: just an N, in either case and with blanks around it, means net, so an
// empty setting counts as gross.
bool lordo(const QString& nettoLordo)
{
    return nettoLordo.trimmed().toUpper() != QLatin1String("N");
}

QString giorno2(const QDate& d) { return d.toString(QStringLiteral("dd")); }
QString mese2(const QDate& d) { return d.toString(QStringLiteral("MM")); }
QString anno4(const QDate& d) { return d.toString(QStringLiteral("yyyy")); }

} // namespace

// ---- ModelloCopiaMan -------------------------------------------------------------------

int ModelloCopiaMan::rowCount(const QModelIndex& parent) const
{
    // The table is flat. Qt asks for the children of cells too, and a valid parent must answer 0.
    return parent.isValid() ? 0 : int(m_righe.size());
}

int ModelloCopiaMan::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : NumColonne;
}

// Also serves data() for the display role. A row or column out of range gives an empty text
// instead of failing.
QString ModelloCopiaMan::testo(int riga, int colonna) const
{
    if (riga < 0 || riga >= m_righe.size())
        return {};
    const Riga& x = m_righe.at(riga);
    const RigaCopiaMan& r = x.r;
    switch (colonna) {
    case Segno: return x.segno;
    case Mandato: return r.mandato;
    case Gruppo: return r.gruppo.leftJustified(1, QLatin1Char(' '), true);
    // The description is padded or cut to exactly 22 characters, so the column keeps its width in
    // the fixed font.
    case Prodotto: return r.prodotto + QLatin1Char('-') + r.descrizione.leftJustified(22, QLatin1Char(' '), true);
    case Quota:
        // With nothing to share out (a total of 0) no share is shown.
        if (m_totale == 0)
            return {};
        // The share of the whole in percent: an amount of 250 on a total of 1000 gives 250 * 100 /
        // 1000 = 25.
        return AllineaTesto(formatNumber(r.importo * 100 / m_totale, QStringLiteral("#0.00")), 6);
    case Importo: return FormattaImporto(r.importo, 13);
    case Quote:
        // A row held by amount has no units or index to show. DuplicaMandati gives such a row its
        // amount as units and 1 as index.
        return r.perImporto ? kTrattini
                            : AllineaTesto(formatNumber(r.quote, QStringLiteral("#,###,###,##0.000")), 13);
    case Indice:
        return r.perImporto ? kTrattini : AllineaTesto(formatNumber(r.indice, impostazioni().gsFormatoImporti), 11);
    case Cambio: return r.moneta;
    default: return {};
    }
}

QVariant ModelloCopiaMan::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_righe.size())
        return {};
    if (role == Qt::DisplayRole)
        return testo(index.row(), index.column());
    if (role == Qt::TextAlignmentRole)
        return int((index.column() >= Quota && index.column() <= Indice ? Qt::AlignRight : Qt::AlignLeft)
                   | Qt::AlignVCenter);
    return {};
}

QVariant ModelloCopiaMan::headerData(int section, Qt::Orientation o, int role) const
{
    if (o != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, o, role);
    switch (section) {
    case Segno: return QStringLiteral("S");
    case Mandato: return QStringLiteral(" MANDATO ");
    case Gruppo: return QStringLiteral("G");
    case Prodotto: return QStringLiteral("       PRODOTTO");
    case Quota: return QStringLiteral("  %");
    // The same column holds either figure, so the heading follows the mode given when the model
    // was made.
    case Importo: return m_investito ? QStringLiteral(" INV.EFFETT.") : QStringLiteral("    SALDO");
    case Quote: return QStringLiteral("    QUOTE");
    case Indice: return QStringLiteral(" INDICE");
    case Cambio: return QStringLiteral(" CAMBIO");
    default: return {};
    }
}

// Replaces all the rows at once. Every row starts unmarked, so the user's marks do not survive a
// new valuation.
void ModelloCopiaMan::imposta(const ValutazioneCopiaMan& v)
{
    beginResetModel();
    m_righe.clear();
    for (const RigaCopiaMan& r : v.righe)
        m_righe.push_back({QStringLiteral(" "), r});
    // Set before the reset ends, because the views read the cells again then and the Quota column
    // divides by this total.
    m_totale = v.totale;
    endResetModel();
}

void ModelloCopiaMan::svuota()
{
    // Passes through imposta so that the views get the same reset and drop their old indexes.
    imposta({});
}

void ModelloCopiaMan::marca(int riga, bool si)
{
    if (riga < 0 || riga >= m_righe.size())
        return;
    m_righe[riga].segno = si ? QStringLiteral("S") : QStringLiteral(" ");
    // Tells the views about the one cell that changed, which keeps the selection and the scroll
    // position, unlike a reset.
    Q_EMIT dataChanged(index(riga, Segno), index(riga, Segno));
}

void ModelloCopiaMan::marcaTutte(bool si)
{
    for (int i = 0; i < m_righe.size(); ++i)
        m_righe[i].segno = si ? QStringLiteral("S") : QStringLiteral(" ");
    // Without this test an empty list would announce a change down to row -1.
    if (!m_righe.isEmpty())
        Q_EMIT dataChanged(index(0, Segno), index(int(m_righe.size()) - 1, Segno));
}

void ModelloCopiaMan::inverti()
{
    // Whatever is not "S" counts as unmarked and becomes "S".
    for (Riga& r : m_righe)
        r.segno = r.segno == QLatin1String("S") ? QStringLiteral(" ") : QStringLiteral("S");
    if (!m_righe.isEmpty())
        Q_EMIT dataChanged(index(0, Segno), index(int(m_righe.size()) - 1, Segno));
}

// ---- CopiaMan --------------------------------------------------------------------------

CopiaMan::CopiaMan(int modo, QWidget* parent) : QDialog(parent), m_investito(modo != 0)
{
    setObjectName(QStringLiteral("CopiaMan"));
    setWindowTitle(m_investito ? QStringLiteral("DUPLICA MANDATI PER INVESTITO EFFETTIVO SU CLIENTE FITTIZIO")
                               : QStringLiteral("DUPLICA MANDATI PER SALDO SU CLIENTE FITTIZIO"));
    Sessione& s = sessione();
    // Names the working table before the preparation at the end of this constructor runs.
    s.gsTabMovLavoro = kTabMovPersCli;
    QFont fisso(QStringLiteral("Courier New"));
    fisso.setStyleHint(QFont::TypeWriter);

    // Fields: digits, but the names and the addition in capitals.
    const int lunghezze[11] = {6, 35, 2, 2, 4, 6, 35, 11, 2, 2, 4};
    for (int i = 0; i < 11; ++i) {
        m_txt[i] = new QLineEdit(this);
        m_txt[i]->setObjectName(QStringLiteral("Txt(%1)").arg(i + 1));
        // The array counts from 0 and the fields from 1: indexes 1, 6 and 7 are fields 2, 7 and 8,
        // the two names and the addition.
        const bool maiuscolo = i == 1 || i == 6 || i == 7;
        kit::campo(m_txt[i], maiuscolo ? TipoCampo::Maiuscolo : TipoCampo::Cifre, lunghezze[i]);
        // Checks on leaving, the arrow keys and the double click of the fields all pass through
        // eventFilter; a field without it would be accepted unchecked.
        m_txt[i]->installEventFilter(this);
        if (!maiuscolo)
            m_txt[i]->setMaximumWidth(i == 0 || i == 5 ? 70 : (lunghezze[i] == 4 ? 50 : 30));
    }
    m_txt[7]->setStyleSheet(QStringLiteral("color: red"));
    for (int i : {0, 5}) {
        QPalette p = m_txt[i]->palette();
        p.setColor(QPalette::Base, ColoreDaNumero(impostazioni().glColoreEvidenza));
        m_txt[i]->setPalette(p);
    }
    auto bottone = [this](const QString& testo, const char* nome, bool fuocoNo) {
        auto* b = new QPushButton(testo, this);
        b->setObjectName(QString::fromLatin1(nome));
        // In a dialog an auto-default button can take the Enter key, which here moves from field
        // to field.
        b->setAutoDefault(false);
        if (fuocoNo)
            b->setFocusPolicy(Qt::NoFocus);   // pressing it checks no field
        return b;
    };
    m_cmdRp = bottone(QStringLiteral("&USCITA"), "CmdRp", true);
    connect(m_cmdRp, &QPushButton::clicked, this, [this] {
        // Raised first, so that a field losing the focus while the window closes is not checked
        // and shows no error.
        m_premutoConMouse = true;
        done(QDialog::Rejected);
    });
    m_cmdData = bottone(QStringLiteral(">"), "cmdData", true);
    m_cmdData->setMaximumWidth(24);
    connect(m_cmdData, &QPushButton::clicked, this, [this] { calendario(false); });

    m_pctNewCli = new QFrame(this);
    m_pctNewCli->setObjectName(QStringLiteral("pctNewCli"));
    m_cmdDataReg = bottone(QStringLiteral(">"), "cmdDataReg", true);
    m_cmdDataReg->setParent(m_pctNewCli);
    m_cmdDataReg->setMaximumWidth(24);
    connect(m_cmdDataReg, &QPushButton::clicked, this, [this] { calendario(true); });
    m_check1 = new QCheckBox(QStringLiteral("marriage"), m_pctNewCli);
    m_check1->setObjectName(QStringLiteral("Check1"));
    // The option goes into the preparation of the movements as well as into the valuation, so both
    // steps run again. The clicked signal comes from the user and not from setChecked.
    connect(m_check1, &QCheckBox::clicked, this, [this] {
        PreparaMovimentiLavoro();
        CalcolaSaldiMandati();
    });
    auto* lbSul = new QLabel(QStringLiteral("sul"), m_pctNewCli);
    lbSul->setObjectName(QStringLiteral("lbSul"));
    m_combo1 = new QComboBox(m_pctNewCli);
    m_combo1->setObjectName(QStringLiteral("Combo1"));
    m_combo1->addItems({QStringLiteral("Netto"), QStringLiteral("Lordo")});
    // The activated signal answers the user's choice alone; setting the index further down in this
    // constructor does not fire it.
    connect(m_combo1, &QComboBox::activated, this, [this] { combo1Cambiata(); });
    lbSul->setEnabled(m_investito);
    m_combo1->setEnabled(m_investito);
    auto* frame1 = new QFrame(m_pctNewCli);
    frame1->setObjectName(QStringLiteral("Frame1"));
    // The third button has no label: it stands for a mixed choice and is checked after an
    // inversion, which unchecks the other two because radio buttons of one parent exclude each
    // other.
    const QString opzioni[3] = {QStringLiteral("Tutti"), QStringLiteral("Ness."), QString()};
    auto* hf = new QHBoxLayout(frame1);
    hf->setContentsMargins(2, 0, 2, 0);
    for (int i = 0; i < 3; ++i) {
        m_option1[i] = new QRadioButton(opzioni[i], frame1);
        m_option1[i]->setObjectName(QStringLiteral("Option1(%1)").arg(i));
        hf->addWidget(m_option1[i]);
    }
    connect(m_option1[0], &QRadioButton::clicked, this, [this] { m_modello->marcaTutte(true); });
    connect(m_option1[1], &QRadioButton::clicked, this, [this] { m_modello->marcaTutte(false); });
    m_cmdInverti = bottone(QStringLiteral("&Inverti"), "cmdInverti", false);
    m_cmdInverti->setParent(frame1);
    hf->addWidget(m_cmdInverti);
    connect(m_cmdInverti, &QPushButton::clicked, this, [this] {
        m_modello->inverti();
        m_option1[2]->setChecked(true);
    });
    m_cmdCopia = bottone(QStringLiteral("&DUPLICA"), "cmdCopia", false);
    m_cmdCopia->setParent(m_pctNewCli);
    connect(m_cmdCopia, &QPushButton::clicked, this, [this] { DuplicaMandati(); });
    m_lbPrimoMov = new QLabel(QStringLiteral("Iniz. rapp.:"), m_pctNewCli);
    m_lbPrimoMov->setObjectName(QStringLiteral("lbPrimoMov"));
    auto* lbCoda = new QLabel(QStringLiteral("Coda"), m_pctNewCli);
    lbCoda->setObjectName(QStringLiteral("lbCoda"));
    // Fields 6 to 11 become children of the panel, so hiding it hides them and spostaCampo passes
    // over them.
    for (int i = 5; i < 11; ++i)
        m_txt[i]->setParent(m_pctNewCli);

    m_msgAspetta = new QLabel(QStringLiteral("Estrazione dei dati in corso..."), this);
    m_msgAspetta->setObjectName(QStringLiteral("MsgAspetta"));

    // The lambdas connected above use m_modello when a button is clicked, not when they are
    // connected, so the model may be made this late.
    m_modello = new ModelloCopiaMan(m_investito, this);
    m_griglia = new QTableView(this);
    m_griglia->setObjectName(QStringLiteral("Grid1"));
    m_griglia->setModel(m_modello);
    m_griglia->setFont(fisso);
    m_griglia->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_griglia->setSelectionMode(QAbstractItemView::SingleSelection);
    m_griglia->verticalHeader()->hide();
    m_griglia->installEventFilter(this);
    // Widths in twips, in the order of the enum. The mandate column takes 120 for each digit and
    // at least six digits: 8 digits give 960, 4 still give 720.
    const int larghezze[ModelloCopiaMan::NumColonne] = {
        200, 120 * std::max(impostazioni().gyCifreMandato2, 6), 200, 3000, 720, 1400, 1400, 1200, 1200};
    for (int c = 0; c < ModelloCopiaMan::NumColonne; ++c)
        m_griglia->setColumnWidth(c, twipsToPx(larghezze[c]));
    connect(m_griglia, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& i) { Grid1_DblClick(i.row(), i.column()); });

    auto* barra = new QStatusBar(this);
    barra->setObjectName(QStringLiteral("StatusBar1"));
    barra->setSizeGripEnabled(false);
    for (int i = 0; i < 2; ++i) {
        m_pannelli[i] = new QLabel(barra);
        barra->addWidget(m_pannelli[i], 1);
    }

    auto etichetta = [](const QString& testo, const QString& nome, QWidget* padre) {
        auto* l = new QLabel(testo, padre);
        l->setObjectName(nome);
        return l;
    };
    auto* riga1 = new QHBoxLayout;
    riga1->addWidget(etichetta(QStringLiteral("Cliente"), QStringLiteral("Label1(0)"), this));
    riga1->addWidget(m_txt[0]);
    riga1->addWidget(m_txt[1], 1);
    riga1->addWidget(etichetta(QStringLiteral("al"), QStringLiteral("Label1(1)"), this));
    for (int i = 2; i < 5; ++i)
        riga1->addWidget(m_txt[i]);
    riga1->addWidget(m_cmdData);
    riga1->addSpacing(12);
    riga1->addWidget(m_cmdRp);

    auto* n1 = new QHBoxLayout;
    n1->setContentsMargins(0, 0, 0, 0);
    n1->addWidget(etichetta(QStringLiteral("Nuovo"), QStringLiteral("Label1(2)"), m_pctNewCli));
    n1->addWidget(m_txt[5]);
    n1->addWidget(m_txt[6], 1);
    n1->addWidget(lbCoda);
    n1->addWidget(m_txt[7]);
    n1->addWidget(etichetta(QStringLiteral("il"), QStringLiteral("Label1(3)"), m_pctNewCli));
    for (int i = 8; i < 11; ++i)
        n1->addWidget(m_txt[i]);
    n1->addWidget(m_cmdDataReg);
    auto* n2 = new QHBoxLayout;
    n2->setContentsMargins(0, 0, 0, 0);
    n2->addWidget(m_check1);
    n2->addWidget(lbSul);
    n2->addWidget(m_combo1);
    n2->addWidget(frame1);
    n2->addWidget(m_lbPrimoMov, 1);
    n2->addWidget(m_cmdCopia);
    auto* vp = new QVBoxLayout(m_pctNewCli);
    vp->setContentsMargins(0, 0, 0, 0);
    vp->addLayout(n1);
    vp->addLayout(n2);

    auto* v = new QVBoxLayout(this);
    v->addLayout(riga1);
    v->addWidget(m_pctNewCli);
    v->addWidget(m_msgAspetta);
    v->addWidget(m_griglia, 1);
    v->addWidget(barra);

    for (int i = 0; i < 10; ++i)
        setTabOrder(m_txt[i], m_txt[i + 1]);

    // Load.
    setMinimumSize(twipsToPx(9640), twipsToPx(3800));
    resize(twipsToPx(9640), twipsToPx(5200));
    // Comes after the default size, which would otherwise overwrite the restored one. done() saves
    // the geometry.
    RipristinaFinestra(this);
    m_griglia->hide();
    m_pctNewCli->hide();
    m_msgAspetta->hide();
    m_aggiornamento = true;
    for (QLineEdit* t : m_txt)
        t->setText(QStringLiteral(" "));
    s.gsMandato.clear();
    // The Netto/Lordo choice is written into the session while the window is open; this copy lets
    // done() put the first value back.
    m_lordoIniziale = s.gsNettoLordo;
    m_combo1->setCurrentIndex(lordo(s.gsNettoLordo) ? 1 : 0);
    m_periodo.imposta(kPeriodoDataSemplice);
    const QDate o = oggi();
    m_txt[8]->setText(giorno2(o));
    m_txt[9]->setText(mese2(o));
    m_txt[10]->setText(anno4(o));
    // Without a client in the session the window opens empty at today's date and waits for a code
    // or a name; there is nothing to value yet.
    if (s.glCliCodice < 1) {
        m_txt[2]->setText(giorno2(o));
        m_txt[3]->setText(mese2(o));
        m_txt[4]->setText(anno4(o));
        m_aggiornamento = false;
        return;
    }
    m_txt[0]->setText(QString::number(s.glCliCodice));
    m_txt[1]->setText(s.gCliente.CliRagsoc.trimmed());
    // A client that comes from the session is locked. DuplicaMandati opens the two fields again
    // once the copy has run.
    m_txt[0]->setEnabled(false);
    m_txt[1]->setEnabled(false);
    // A start date already in the session wins over today; 0 or less means none is set.
    const QDate fine = s.glDataA > 0 ? dateFromDayNumber(s.glDataA) : o;
    m_txt[2]->setText(giorno2(fine));
    m_txt[3]->setText(mese2(fine));
    m_txt[4]->setText(anno4(fine));
    m_aggiornamento = false;
    PreparaMovimentiLavoro();
    CalcolaSaldiMandati();
}

CopiaMan::~CopiaMan() = default;

// Takes the field number, not the array index: field 6 is m_txt[5]. Outside 1 to 11 it gives null,
// and most callers use the result without a test, so they must pass a valid number.
QLineEdit* CopiaMan::Txt(int indice) const
{
    return indice >= 1 && indice <= 11 ? m_txt[indice - 1] : nullptr;
}

QString CopiaMan::pannello(int i) const
{
    return i >= 0 && i < 2 ? m_pannelli[i]->text() : QString();
}

void CopiaMan::impostaTesto(int indice, const QString& testo)
{
    // The former value is put back rather than false: inside campoLasciato the flag is already up
    // and must stay up after this call.
    const bool prima = m_aggiornamento;
    m_aggiornamento = true;
    Txt(indice)->setText(testo);
    m_aggiornamento = prima;
}

// Gathers the input of both the preparation and the valuation, so the two work on the same
// choices.
OpzioniCopiaMan CopiaMan::opzioni() const
{
    OpzioniCopiaMan o;
    o.cliente = int(ValoreNumerico(m_txt[0]->text()));
    o.investito = m_investito;
    o.cointestati = m_check1->isChecked();
    // This is the date last read by LeggiDataIniziale, not the present text of the fields. After a
    // change of fields 3 to 5 PreparaMovimentiLavoro has to run first.
    o.dataIniziale = m_dataIniziale;
    o.dataRegistrazione = dataRegistrazione();
    o.lordo = lordo(sessione().gsNettoLordo);
    o.saldoIniOggi = sessione().gySaldoIniOggi;
    const QString formato = impostazioni().gsFormatoImporti;
    // The decimals of the index are counted from the amount format: in "#,##0.00" the point is at
    // 5 of 8 characters, so 8 - 5 - 1 = 2. A format without a point gives 0.
    const int punto = formato.lastIndexOf(QLatin1Char('.'));
    o.decimaliIndice = punto < 0 ? 0 : int(formato.size() - punto - 1);
    o.indici = OpzioniIndici::daGlobali();
    o.saldi = opzioniSaldiInizialiCorrenti();
    return o;
}

// An unreadable date becomes today, and the fields are rewritten so that the screen shows the date
// really used.
void CopiaMan::LeggiDataIniziale()
{
    if (const auto d = DataDaTesti(m_txt[2]->text(), m_txt[3]->text(), m_txt[4]->text())) {
        m_dataIniziale = *d;
        return;
    }
    const QDate o = oggi();
    m_dataIniziale = int(dayNumber(o));
    impostaTesto(3, giorno2(o));
    impostaTesto(4, mese2(o));
    impostaTesto(5, anno4(o));
}

int CopiaMan::dataRegistrazione() const
{
    // Falls back to today as well, but leaves the fields as typed, since a const method called at
    // each valuation should not change them.
    return DataDaTesti(m_txt[8]->text(), m_txt[9]->text(), m_txt[10]->text()).value_or(oggiGiorno());
}

void CopiaMan::nascondiLista()
{
    m_griglia->hide();
    m_pctNewCli->hide();
}

void CopiaMan::PreparaMovimentiLavoro()
{
    // No client, nothing to prepare; the list is left as it is.
    if (ValoreNumerico(m_txt[0]->text()) == 0)
        return;
    nascondiLista();
    m_msgAspetta->show();
    // The work below blocks the event loop, so the notice has to be painted now or it would not
    // appear in time.
    m_msgAspetta->repaint();
    // Must come before opzioni() is called, which takes m_dataIniziale from here.
    LeggiDataIniziale();
    sessione().glCliCodice = int(ValoreNumerico(m_txt[0]->text()));
    BusyCursor attesa;
    // The qualifier is needed: inside the class the plain name finds this method, which hides the
    // free function of the same name.
    const Esito e = vestra::PreparaMovimentiLavoro(opzioni());
    m_msgAspetta->hide();
    if (!e) {
        // The busy cursor is given back before the message, so the user does not answer it under
        // an hourglass.
        attesa.release();
        MsgBox(e.testo(), vbOKOnly + vbExclamation);
    }
}

void CopiaMan::CalcolaSaldiMandati()
{
    // Hidden before the test for a client, so clearing the code also takes away the previous
    // client's list.
    m_griglia->hide();
    const int cliente = int(ValoreNumerico(m_txt[0]->text()));
    if (cliente == 0)
        return;
    BusyCursor attesa;
    m_modello->svuota();
    m_msgAspetta->show();
    m_pctNewCli->hide();
    // The model is already empty and the list hidden at this point, so a data error leaves no old
    // figures that could be duplicated.
    try {
        const int primo = DataPrimoMovimentoCliente(99);
        m_lbPrimoMov->setText(QStringLiteral("Primo mov: ") + dateFromDayNumber(primo).toString(QStringLiteral("dd/MM/yyyy")));
        const ValutazioneCopiaMan v = vestra::CalcolaSaldiMandati(opzioni());
        m_msgAspetta->hide();
        // Without movements the list stays hidden and nothing is said; movements that leave no
        // active mandate get a message instead.
        if (!v.movimenti)
            return;
        if (v.righe.isEmpty()) {
            attesa.release();
            MsgBox(QStringLiteral("Nessun mandato attivo"), vbOKOnly + vbInformation);
            return;
        }
        m_modello->imposta(v);
        m_pannelli[0]->setText(QStringLiteral("Mandati  ") + QString::number(v.righe.size()));
        m_pannelli[1]->setText(QStringLiteral("Saldo  ") + FormattaImporto(v.totale, 6));
        // The list and the target panel appear together and just here, so a copy can be started
        // from the window only after a valuation with rows.
        m_griglia->show();
        m_pctNewCli->show();
    } catch (const ErroreDati& e) {
        m_msgAspetta->hide();
        attesa.release();
        MsgBox(e.testo(), vbOKOnly + vbExclamation);
    }
}

void CopiaMan::DuplicaMandati()
{
    Sessione& s = sessione();
    const int sorgente = int(ValoreNumerico(m_txt[0]->text()));
    if (sorgente == 0)
        return;
    // Counted before anything is written, so that a copy without marks does not create an empty
    // new client.
    int marcate = 0;
    for (int i = 0; i < m_modello->rowCount(); ++i)
        marcate += m_modello->marcata(i) ? 1 : 0;
    if (marcate == 0) {
        MsgBox(QStringLiteral("Selezionare almeno un Mandato"), vbOKOnly);
        return;
    }
    const int registrazione = dataRegistrazione();
    // An empty addition becomes the registration date: 5 March 2024 gives 050324.
    if (m_txt[7]->text().trimmed().isEmpty())
        impostaTesto(8, dateFromDayNumber(registrazione).toString(QStringLiteral("ddMMyy")));
    const int destinazione = int(ValoreNumerico(m_txt[5]->text()));
    // A target code typed by the user is taken as it stands, and the addition plays no part.
    if (destinazione != 0) {
        s.glCliCodice = destinazione;
    } else {
        // A new client made from the source client, named after it.
        s.glCliCodice = sorgente;
        const QString coda = m_txt[7]->text().trimmed();
        QString nome = m_txt[1]->text().trimmed();
        // One place of the 35 goes to the blank between name and addition. With 050324 the name
        // keeps 34 - 6 = 28 characters, and 28 + 1 + 6 = 35. The lower bound of 0 covers an
        // addition longer than 34.
        const int massimo = std::max(0, int(34 - coda.size()));
        if (nome.size() > massimo)
            nome = nome.left(massimo);
        nome = (nome + QLatin1Char(' ') + coda).leftJustified(35, QLatin1Char(' '), true);
        if (MsgBox(QStringLiteral("Creo il nuovo Cliente ") + nome, vbYesNo + vbQuestion, QStringLiteral("NUOVO CLIENTE"))
            != vbYes)
            return;
        // A code of 0 means no client was made, and the copy ends before any mandate is written.
        const int nuovo = CreaClientePotenziale(nome);
        if (nuovo == 0)
            return;
        s.glCliCodice = nuovo;
    }
    const int cliente = s.glCliCodice;
    // The factor handed to each copy is gdLireEuro when the session's base currency is gsCodLire,
    // otherwise 1, which changes nothing in a product.
    const double fattore = s.gsValutaBase == impostazioni().gsCodLire ? impostazioni().gdLireEuro : 1.0;
    BusyCursor attesa;
    // Goes false at the first refused mandate and so holds back the closing message of success.
    // Marked rows without a mandate code are skipped and do not count as failures.
    bool tutti = true;
    for (int i = 0; i < m_modello->rowCount(); ++i) {
        if (!m_modello->marcata(i) || m_modello->riga(i).mandato.trimmed().isEmpty())
            continue;
        const RigaCopiaMan& r = m_modello->riga(i);
        MandatoDaCopiare m;
        m.mandato = r.mandato;
        m.prodotto = r.prodotto.trimmed();
        m.moneta = r.moneta.isEmpty() ? QStringLiteral(" ") : r.moneta;
        m.importo = r.importo;
        // For a row held by amount the units become the amount and the index 1, so units times
        // index still gives it: 1500 * 1 = 1500.
        m.quote = r.perImporto ? r.importo : r.quote;
        m.indice = r.perImporto ? 1 : r.indice;
        const EsitoDuplica e = DuplicaMandato(m, cliente, registrazione, s.gsValutaBase, fattore);
        if (e.esito)
            continue;
        tutti = false;
        attesa.release();
        MsgBox(e.esito.testo(), vbOKOnly + vbExclamation);
        // A mandate without a free code is left out; a failed write stops.
        if (!e.esito.messaggio.startsWith(kNessunCodiceLibero))
            break;
    }
    // Runs after a failure too: the marks are gone, and the source client has to be entered again
    // before another copy.
    nascondiLista();
    m_msgAspetta->hide();
    m_modello->svuota();
    impostaTesto(1, QStringLiteral(" "));
    impostaTesto(2, QStringLiteral(" "));
    // The fields stay open for the next client.
    m_txt[0]->setEnabled(true);
    m_txt[1]->setEnabled(true);
    attesa.release();
    if (tutti)
        MsgBox(QStringLiteral("Duplica regolarmente effettuata"), vbOKOnly);
}

// A double click on the mandate code opens its movements; on any other column it turns the mark of
// the row over.
void CopiaMan::Grid1_DblClick(int riga, int colonna)
{
    if (riga < 0 || riga >= m_modello->rowCount())
        return;
    if (colonna != ModelloCopiaMan::Mandato) {
        m_modello->marca(riga, !m_modello->marcata(riga));
        return;
    }
    Sessione& s = sessione();
    s.gsMandato = m_modello->riga(riga).mandato.trimmed();
    if (s.gsMandato.isEmpty())
        return;
    s.glDataA = m_dataIniziale;
    // The movements shown are the source client's, whatever a look-up of a
    // target client left in the session.
    s.glCliCodice = int(ValoreNumerico(m_txt[0]->text()));
    s.gsTabMovLavoro = kTabMovPersCli;
    // Any result but 0 ends here, with the list and its marks untouched.
    if (CopiaMovimentiConAvviso(true, m_check1->isChecked(), 0, m_dataIniziale) != 0)
        return;
    if (menuHooks().apriEleMovCl)
        menuHooks().apriEleMovCl(this);
    // Set again so that the preparation does not depend on what the opened window left in the
    // session.
    s.gsTabMovLavoro = kTabMovPersCli;
    // The movements may have been changed in that window, so everything is worked out again. This
    // rebuilds the rows, and marks set before are lost.
    PreparaMovimentiLavoro();
    CalcolaSaldiMandati();
}

void CopiaMan::MostraErrore(int numero)
{
    // Keeps the number inside kErrori, whose last index is 11.
    if (numero < 1 || numero > 11)
        return;
    MsgBox(QString::fromLatin1(kErrori[numero]), vbOKOnly + vbCritical,
           QCoreApplication::applicationName().toUpper() + QStringLiteral(" -ERRORE N. ") + QString::number(numero));
}

// Returns the number of matches; 0 makes ControllaCampo refuse the field. With a single match no
// list opens, and the client is read straight from the session after the search.
int CopiaMan::cercaNome(int campoNome)
{
    // campoNome 2 (source) or 7 (target); the code field is the one before.
    const QString testo = Txt(campoNome)->text().trimmed();
    ListaCli* lista = ListaCli::istanza();
    statoServizi().gfListaCliAttiva = false;
    lista->Check1()->setChecked(false);
    const int n = lista->CercaNomi(testo);
    if (n == 0)
        return 0;
    Sessione& s = sessione();
    if (n > 1) {
        MostraListaClienti(this, campoNome);
        // The list was closed without a choice. The code is emptied and the name gets the focus
        // back, but the count is returned, so no error message follows.
        if (s.glCliCodice < 1) {
            impostaTesto(campoNome - 1, QString());
            m_premutoConMouse = true;
            Txt(campoNome)->setFocus();
            m_premutoConMouse = false;
            return n;
        }
    }
    impostaTesto(campoNome - 1, QString::number(s.glCliCodice));
    impostaTesto(campoNome, n > 1 && campoNome == 2 ? s.gCliente.NomeVisualizzato : s.gCliente.CliRagsoc.trimmed());
    // Lets the field that loses the focus go unchecked. campoLasciato lowers the flag when it
    // meets it.
    m_premutoConMouse = true;
    if (campoNome == 7)
        m_cmdCopia->setFocus();
    else
        m_txt[2]->setFocus();
    return n;
}

// Returns 0 when the field is accepted, otherwise the number of the field at fault, which also
// picks the message. Accepting a client code or name fills the companion field and moves the focus
// on.
int CopiaMan::ControllaCampo(int i)
{
    const QString testo = Txt(i)->text().trimmed();
    Sessione& s = sessione();
    switch (i) {
    case 1:
    case 6: {
        // Cleared first, so that an empty, zero or unknown code does not leave the previous client
        // in the session.
        s.glCliCodice = 0;
        const int codice = int(ValoreNumerico(testo));
        if (codice <= 0)
            return 0;
        LeggiNomeCliente(codice);
        if (s.gCliente.CliCodice == 0)
            return i;
        s.glCliCodice = s.gCliente.CliCodice;
        impostaTesto(i + 1, s.gCliente.CliRagsoc.trimmed());
        m_premutoConMouse = true;
        if (i == 1)
            m_txt[2]->setFocus();
        else
            m_cmdCopia->setFocus();
        return 0;
    }
    case 2:
    case 7:
        s.glCliCodice = 0;
        if (testo.isEmpty())
            return 0;
        return cercaNome(i) == 0 ? i : 0;
    case 3:
    // Just the upper limit is tested here; a day of 0 or one that the month lacks is left to the
    // check of the whole date. 31/02 passes the day and the month and is refused on leaving the
    // year.
    case 9: return ValoreNumerico(testo) > 31 ? i : 0;
    case 4:
    case 10: return ValoreNumerico(testo) > 12 ? i : 0;
    case 5:
    case 11: {
        // The day stands two fields before the year: 5 leads to 3, and 11 to 9.
        const int b = i - 2;
        const QString g = Txt(b)->text().trimmed(), m = Txt(b + 1)->text().trimmed(), a = testo;
        // A wholly blank date is accepted, because both readers of the dates then use today.
        if (g.isEmpty() && m.isEmpty() && a.isEmpty())
            return 0;
        return DataDaTesti(g, m, a) ? 0 : i;
    }
    default: return 0;
    }
}

// Runs on each real loss of focus: check, then either message and return to the field, or new
// figures if the text has changed.
void CopiaMan::campoLasciato(int indice)
{
    // The flag is good for one leave. It is lowered here, so the next field left is checked again.
    if (m_premutoConMouse) {
        m_premutoConMouse = false;
        return;
    }
    if (m_aggiornamento)
        return;
    // The check can open windows and move the focus, which brings further leaves back into this
    // method; the flag stops them.
    m_aggiornamento = true;
    int errore = ControllaCampo(indice);
    m_aggiornamento = false;
    if (errore > 0) {
        m_premutoConMouse = true;
        MostraErrore(errore);
        m_premutoConMouse = false;
        // A whole date refused goes back to its day.
        if (errore == 5 || errore == 11)
            errore -= 2;
        if (QLineEdit* t = Txt(errore); t && t->isEnabled()) {
            m_premutoConMouse = true;
            t->setFocus();
            m_premutoConMouse = false;
            // Set by hand, so that the arrow keys start from the refused field whatever the focus
            // events recorded.
            m_campo = errore;
        }
        return;
    }
    // Compared with the text noted on entry: passing through a field without changing it does not
    // repeat the long extraction.
    if (Txt(indice)->text().trimmed() == m_testoIniziale)
        return;
    // Fields 1 to 5 decide which movements are extracted, so both steps run. The registration date
    // touches the valuation alone, and the target fields 6 to 8 change no figure.
    if (indice <= 5) {
        PreparaMovimentiLavoro();
        CalcolaSaldiMandati();
    } else if (indice >= 9) {
        CalcolaSaldiMandati();
    }
}

void CopiaMan::combo1Cambiata()
{
    if (m_aggiornamento)
        return;
    Sessione& s = sessione();
    const int indice = m_combo1->currentIndex();
    // Picking the entry already in force needs no new valuation.
    if (indice == (lordo(s.gsNettoLordo) ? 1 : 0))
        return;
    // Written into the session because opzioni() reads it there.
    s.gsNettoLordo = indice == 1 ? QStringLiteral("L") : QStringLiteral("N");
    CalcolaSaldiMandati();
}

bool CopiaMan::eventFilter(QObject* o, QEvent* e)
{
    if (o == m_griglia && e->type() == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(e);
        if (ke->key() == Qt::Key_Home)
            return tasto(Qt::Key_Home);
        const int riga = m_griglia->currentIndex().row();
        const QString t = ke->text().toUpper();
        // On the current row S marks, N and the blank unmark. Other keys, arrows included, go on
        // to the grid.
        if (riga >= 0 && (t == QLatin1String("S") || t == QLatin1String("N") || t == QLatin1String(" "))) {
            m_modello->marca(riga, t == QLatin1String("S"));
            return true;
        }
        return false;
    }
    for (int i = 0; i < 11; ++i) {
        if (o != m_txt[i])
            continue;
        // Another window taking the focus and giving it back is neither a
        // leave nor an entry.
        if (!CambioFuocoVero(o, e))
            return false;
        switch (e->type()) {
        case QEvent::FocusIn:
            // A focus put here by the program with the flag still raised is not noted as an entry,
            // so the field number and the first text stay those of the user's last one.
            if (!m_premutoConMouse) {
                statoFinestre().gfCampoGestito = false;
                m_campo = i + 1;
                m_testoIniziale = m_txt[i]->text().trimmed();
            }
            break;
        case QEvent::FocusOut: campoLasciato(i + 1); break;
        // A key used for moving or searching is consumed; for the others false lets the field take
        // them as typing.
        case QEvent::KeyPress: return tasto(static_cast<QKeyEvent*>(e)->key());
        case QEvent::MouseButtonDblClick:
            m_campo = i + 1;
            CercaCampo();
            // Consumed, so the field does not also select the word under the mouse.
            return true;
        default: break;
        }
    }
    return QDialog::eventFilter(o, e);
}

bool CopiaMan::tasto(int tastoQt)
{
    switch (tastoQt) {
    case Qt::Key_Home:
        // With the client locked, the first field that can be edited is the day of the start date.
        if (m_txt[0]->isEnabled())
            m_txt[0]->setFocus();
        else
            m_txt[2]->setFocus();
        return true;
    case Qt::Key_F4: CercaCampo(); return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Down:
        // From the last field the focus goes on to the next control of the window instead of
        // wrapping round to field 1.
        if (m_campo == 11) {
            focusNextChild();
            return true;
        }
        spostaCampo(true);
        return true;
    case Qt::Key_Up: spostaCampo(false); return true;
    default: return false;
    }
}

void CopiaMan::spostaCampo(bool avanti)
{
    // Over the hidden and disabled fields, within 1..11.
    int n = std::clamp(m_campo, 1, 11);
    // At most eleven steps, one full round, so the loop ends even if no field can take the focus.
    for (int passi = 0; passi < 11; ++passi) {
        // Wraps at both ends. With the panel hidden and the client locked, a step forward from 5
        // passes 6 to 11, then 1 and 2, and stops at 3.
        n = avanti ? (n >= 11 ? 1 : n + 1) : (n <= 1 ? 11 : n - 1);
        QLineEdit* t = m_txt[n - 1];
        if (t->isVisibleTo(this) && t->isEnabled()) {
            t->setFocus();
            return;
        }
    }
}

void CopiaMan::CercaCampo()
{
    // Only the source code looks a client up; the target code, though in
    // the look-up colour, opens nothing.
    if (m_campo != 1 || !m_txt[0]->isEnabled())
        return;
    statoFinestre().gfCampoGestito = true;
    statoCore().gsCodiceScelto = m_txt[0]->text().trimmed();
    statoCore().gsDescrizioneScelta.clear();
    // The search is an optional hook; without one the key does nothing more.
    if (!menuHooks().apriRicercaClienti)
        return;
    // The search window takes the focus from the field, and that leave must not check a half-typed
    // code.
    m_premutoConMouse = true;
    menuHooks().apriRicercaClienti(this);
    m_premutoConMouse = false;
    const Sessione& s = sessione();
    // No client in the session after the search: the fields and the list stay as they were.
    if (s.glCliCodice <= 0)
        return;
    impostaTesto(1, QString::number(s.glCliCodice));
    impostaTesto(2, s.gCliente.NomeVisualizzato);
    m_txt[1]->setFocus();
    PreparaMovimentiLavoro();
    CalcolaSaldiMandati();
}

void CopiaMan::calendario(bool registrazione)
{
    // The number of the day field; the month and the year follow it, so 3 covers 3 to 5 and 9
    // covers 9 to 11.
    const int b = registrazione ? 9 : 3;
    const int prima = DataDaTesti(Txt(b)->text(), Txt(b + 1)->text(), Txt(b + 2)->text()).value_or(oggiGiorno());
    Sessione& s = sessione();
    // The session date carries the day both ways: it goes in as the day proposed and is read back
    // after the calendar closes.
    s.gdtData = prima;
    m_periodo.imposta(kPeriodoDataSemplice);
    Datario::mostra(this);
    const QDate d = dateFromDayNumber(s.gdtData > 0 ? s.gdtData : prima);
    impostaTesto(b, giorno2(d));
    impostaTesto(b + 1, mese2(d));
    impostaTesto(b + 2, anno4(d));
    // The same day changes no figure, so nothing is worked out again, though the fields now show
    // the date in full form.
    if (int(s.gdtData) == prima)
        return;
    if (!registrazione)
        PreparaMovimentiLavoro();
    CalcolaSaldiMandati();
}

void CopiaMan::done(int r)
{
    // The exit button, Esc and closing the window all end here. The flag makes the restoring and
    // the saving happen once, even if done() is called again.
    if (!m_chiuso) {
        m_chiuso = true;
        sessione().gsNettoLordo = m_lordoIniziale;
        SalvaFinestra(this);
    }
    QDialog::done(r);
}

void CaricaMandatiCliente(QComboBox* cmbMandati, QComboBox* cmbNewMand, int cliente)
{
    cmbMandati->clear();
    cmbNewMand->clear();
    cmbMandati->addItem(QStringLiteral(" "));
    QStringList mandati;
    try {
        mandati = MandatiCliente(cliente);
    } catch (const ErroreDati& e) {
        MsgBox(e.testo(), vbOKOnly + vbExclamation);
        // After a data error the source choice keeps its blank entry and the target choice stays
        // empty.
        return;
    }
    cmbMandati->addItems(mandati);
    cmbNewMand->addItems(mandati);
}

void registraCopiaMan()
{
    menuHooks().apriCopiaMan = [](QWidget* opener, int modo) {
        // The dialog lives on the stack and exec() waits until it closes, so its members, the kept
        // period option among them, are released right after. The opener may be null.
        CopiaMan w(modo, opener ? opener->window() : nullptr);
        w.exec();
    };
    // The movement duplication of the same menu.
    registraCopiaMov();
}

} // namespace vestra
