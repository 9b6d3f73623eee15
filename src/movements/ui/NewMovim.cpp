/*
 * Shows a modal list of one client's movements, taking its client and date range from the shared
 * session instead of from arguments. The session must therefore be filled before the dialog is
 * built, because the constructor writes the dates into the labels and loads the rows at once. Rows
 * go from the loader into the table model as a whole, and the view reads them back cell by cell.
 * The chosen row's code goes to the editor through the session too, and a flag there tells on
 * return whether to load again.
 */
#include "movements/ui/NewMovim.h"

#include <QBrush>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <algorithm>

#include "core/Percorsi.h"
#include "core/Sessione.h"
#include "core/ui/Geometria.h"
#include "core/ui/MenuHooks.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Twips.h"
#include "platform/util/DayNumber.h"
#include "platform/util/Format.h"

namespace vestra {

namespace {

// The order is that of the column numbers in data(), so a column moved here must move in both of
// its switches too. "Importo" appears twice: column 5 shows importo, column 12 shows importoMon.
const char* const kIntestazioni[] = {"Codice", "Mandato", "Prodotto", "Data", "S", "Importo", "Indice",
                                     "Quote", "Causale", "Spese", "Commissioni", "Val.", "Importo", "T"};
// Must equal the number of headings, since headerData() uses it as the bound when indexing that
// array.
constexpr int kColonne = 14;
const QString kDue = QStringLiteral("#,###,###,##0.00");

// A day number of zero or less gives an empty text, so an unset date shows as blank.
QString data(int giorno)
{
    return giorno > 0 ? formatDate(dateFromDayNumber(giorno), QStringLiteral("dd/mm/yyyy")) : QString();
}

} // namespace

int ModelloNewMovim::rowCount(const QModelIndex& parent) const
{
    // Cells have no children in a table model, so a valid parent has no rows.
    return parent.isValid() ? 0 : int(m_righe.size());
}

int ModelloNewMovim::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kColonne;
}

QVariant ModelloNewMovim::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_righe.size())
        return {};
    const RigaMovCliInd& r = m_righe.at(index.row());
    // The column is not tested, so the colour covers the whole row. Trailing blanks are trimmed
    // first: "- " still counts as a minus.
    if (role == Qt::ForegroundRole)
        return QBrush(r.segno.trimmed().endsWith(QLatin1Char('-')) ? Qt::red : Qt::black);
    if (role == Qt::TextAlignmentRole) {
        switch (index.column()) {
        case 0: case 5: case 6: case 7: case 9: case 10: case 12:
            return int(Qt::AlignRight | Qt::AlignVCenter);
        default:
            return int(Qt::AlignLeft | Qt::AlignVCenter);
        }
    }
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case 0: return r.codice;
    case 1: return r.mandato;
    case 2: return r.prodotto;
    // The qualifier is needed because the member data() hides the free function of the same name.
    case 3: return vestra::data(r.data);
    case 4: return r.segno;
    case 5: return formatNumber(r.importo, kDue);
    case 6: return formatNumber(r.indice, QStringLiteral("#,##0.000###"));
    case 7: return formatNumber(r.quote, QStringLiteral("#,###,##0.000"));
    case 8: return r.causale;
    case 9: return formatNumber(r.spese, kDue);
    case 10: return formatNumber(r.commissioni, kDue);
    case 11: return r.monetaImporto;
    case 12: return formatNumber(r.importoMon, kDue);
    case 13: return r.tipo;
    default: return {};
    }
}

QVariant ModelloNewMovim::headerData(int section, Qt::Orientation o, int role) const
{
    if (o == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < kColonne)
        return QString::fromLatin1(kIntestazioni[section]);
    return {};
}

void ModelloNewMovim::imposta(QVector<RigaMovCliInd> righe)
{
    // The reset makes the view drop its current cell, so after a reload no row is current until
    // one is chosen again.
    beginResetModel();
    m_righe = std::move(righe);
    endResetModel();
}

NewMovim::NewMovim(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("NewMovim"));
    setWindowTitle(QStringLiteral("ELENCO MOVIMENTI"));
    const Sessione& s = sessione();
    const struct {
        const char* nome;
        QString testo;
        int left, width;
    } etichette[] = {
        {"Label1", QStringLiteral("Movimenti effettuati tra la visita del"), 60, 3300},
        {"Label2(0)", vestra::data(s.glDataDa), 3400, 1200},
        {"Label3", QStringLiteral("ed il"), 4650, 500},
        {"Label2(1)", vestra::data(s.glDataA), 5200, 1200},
    };
    for (const auto& e : etichette) {
        auto* l = new QLabel(e.testo, this);
        l->setObjectName(QString::fromLatin1(e.nome));
        MuoviTwips(l, e.left, 90, e.width, 300);
    }
    m_uscita = new QPushButton(QStringLiteral("&USCITA"), this);
    m_uscita->setObjectName(QStringLiteral("Command1"));
    // Otherwise Enter in the dialog could press this button and close the list.
    m_uscita->setAutoDefault(false);
    connect(m_uscita, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    m_griglia = new QTableView(this);
    m_griglia->setObjectName(QStringLiteral("TDBGrid1"));
    m_griglia->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_griglia->setSelectionMode(QAbstractItemView::SingleSelection);
    m_griglia->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_griglia->verticalHeader()->hide();
    m_modello = new ModelloNewMovim(this);
    m_griglia->setModel(m_modello);
    connect(m_griglia, &QAbstractItemView::doubleClicked, this, [this] { ApriMovimento(); });

    resize(twipsToPx(10960), twipsToPx(6480));
    RipristinaFinestra(this);
    // Comes last because loading writes into the model and sizes the columns of the grid.
    CaricaMovCliInd();
}

NewMovim::~NewMovim() = default;

void NewMovim::CaricaMovCliInd()
{
    const Sessione& s = sessione();
    BusyCursor attesa;
    Esito e = vestra::CaricaMovCliInd(percorsi().gsTabMovimenti, s.glCliCodice, s.glDataDa, s.glDataA);
    if (e) {
        // The read can fail as well and reports through the same e, which is why e is tested again
        // below instead of in an else.
        m_modello->imposta(LeggiMovCliInd(&e));
        m_griglia->resizeColumnsToContents();
    }
    if (!e) {
        // The wait cursor must go before the message box, which blocks until it is answered.
        attesa.release();
        MsgBox(kErroreMovCliInd, vbOKOnly);
    }
}

void NewMovim::ApriMovimento()
{
    const QModelIndex corrente = m_griglia->currentIndex();
    if (!corrente.isValid() || corrente.row() >= m_modello->rowCount())
        return;
    // Copied out now, because a reload replaces the rows.
    const int codice = m_modello->righe().at(corrente.row()).codice;
    if (codice <= 0)
        return;
    Sessione& s = sessione();
    // The editor shares this session and could leave another client in it; the reload below
    // selects by this field, so it is put back first.
    const int cliente = s.glCliCodice;
    s.glMovimento = codice;
    // Cleared beforehand so that a nonzero value afterwards can only come from this opening; with
    // no editor registered it stays 0 and nothing is reloaded.
    s.gyRicalcola = 0;
    if (menuHooks().apriGesMovim)
        menuHooks().apriGesMovim(this);
    s.glCliCodice = cliente;
    if (s.gyRicalcola != 0)
        CaricaMovCliInd();
}

void NewMovim::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    if (isMinimized())
        return;
    int larghezza = 9500, altezza = 4300;
    ImponiDimensioniMinime(this, larghezza, altezza);
    const int w = twipsToPx(1200), h = twipsToPx(375);
    m_uscita->setGeometry(width() - w - twipsToPx(30), twipsToPx(45), w, h);
    const int top = twipsToPx(480);
    // The floor of 10 pixels keeps the grid's size positive when the window is smaller than the
    // strip above it.
    m_griglia->setGeometry(0, top, std::max(10, width() - twipsToPx(20)), std::max(10, height() - top - twipsToPx(20)));
}

void NewMovim::done(int r)
{
    // Escape, the window's close box and the exit button all end here; the flag lets the saving
    // and the clearing of the dates happen once even if done() is called again.
    if (!m_chiuso) {
        m_chiuso = true;
        SalvaFinestra(this);
        sessione().glDataDa = 0;
        sessione().glDataA = 0;
    }
    QDialog::done(r);
}

void registraNewMovim()
{
    menuHooks().apriNewMovim = [](QWidget* opener) {
        // The dialog lives on the stack and exec() blocks, so the opener continues only after the
        // list is closed and the session dates are cleared. A null opener gives a window without a
        // parent.
        NewMovim w(opener ? opener->window() : nullptr);
        w.exec();
    };
}

} // namespace vestra
