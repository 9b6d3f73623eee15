/*
 * Edits the table of plan types in a grid, writing each accepted cell straight to the database.
 * The model holds the rows read by CaricaTipiPac plus one empty row for a new type; setData sends
 * a changed row to ScriviTipoPac and then queues a reload, so the grid shows what is stored. The
 * dialog adds placement, deletion with Del, the CSV export and the error messages. Carica must
 * succeed before the dialog is executed, since it is what first fills the model.
 */
#include "mandates/ui/GesTipiPac.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include "core/Impostazioni.h"
#include "core/Sessione.h"
#include "core/ui/Geometria.h"
#include "core/ui/TastiFunzione.h"
#include "platform/db/Database.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/TastiCella.h"
#include "platform/ui/Twips.h"
#include "services/ui/EsportaCsv.h"

namespace vestra {

namespace {

// Shared by the cell editor, setData and the column width, which therefore change together.
constexpr int kLunghezzaDescrizione = 18;

// The cell editors: two digits in the code, 18 characters in the name.
class DelegatoTipiPac : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* genitore, const QStyleOptionViewItem& o, const QModelIndex& i) const override
    {
        QWidget* w = QStyledItemDelegate::createEditor(genitore, o, i);
        if (auto* e = qobject_cast<QLineEdit*>(w)) {
            if (i.column() == ModelloTipiPac::CCodice) {
                e->setMaxLength(2);
                // The validator is a child of the editor and is deleted with it. It lets an empty
                // text through, but setData then refuses it because it is not a number.
                e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,2}")), e));
            } else {
                e->setMaxLength(kLunghezzaDescrizione);
            }
        }
        return w;
    }
};

} // namespace

void ModelloTipiPac::ricarica()
{
    // The reset also throws away a description typed in the new row that never got its code, and
    // the view loses its current cell.
    beginResetModel();
    m_tipi = CaricaTipiPac();
    m_nuovo = TipoPac{};
    m_nuovoDescritto = false;
    endResetModel();
}

int ModelloTipiPac::rowCount(const QModelIndex& p) const
{
    // One row more than the stored types: the last one takes a new type. A valid parent has no
    // children, as the table is flat.
    return p.isValid() ? 0 : int(m_tipi.size()) + 1;
}

QVariant ModelloTipiPac::headerData(int s, Qt::Orientation o, int ruolo) const
{
    if (o != Qt::Horizontal || ruolo != Qt::DisplayRole)
        return {};
    return s == CCodice ? QStringLiteral("COD") : QStringLiteral("TIPI PAC");
}

QVariant ModelloTipiPac::data(const QModelIndex& i, int ruolo) const
{
    if (!i.isValid() || (ruolo != Qt::DisplayRole && ruolo != Qt::EditRole))
        return {};
    // Row numbers run from 0, so the index equal to the size is the new row. Its code cell stays
    // blank, because entering a code writes the row and reloads the grid.
    if (i.row() == m_tipi.size()) {
        if (i.column() == CDescrizione && m_nuovoDescritto)
            return m_nuovo.descrizione;
        return {};
    }
    const TipoPac& t = m_tipi.at(i.row());
    return i.column() == CCodice ? QVariant(t.codice) : QVariant(t.descrizione);
}

Qt::ItemFlags ModelloTipiPac::flags(const QModelIndex& i) const
{
    return i.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable : Qt::NoItemFlags;
}

bool ModelloTipiPac::setData(const QModelIndex& i, const QVariant& v, int ruolo)
{
    if (!i.isValid() || ruolo != Qt::EditRole)
        return false;
    const bool nuovo = i.row() == m_tipi.size();
    // Works on a copy, so a refused write leaves the model's own rows as they were.
    TipoPac t = nuovo ? m_nuovo : m_tipi.at(i.row());
    if (i.column() == CCodice) {
        // Leading zeros are lost in the conversion: \"07\" is stored as code 7.
        const QString testo = v.toString().trimmed().left(2);
        bool ok = false;
        const int codice = testo.toInt(&ok);
        if (!ok)
            return false;
        t.codice = codice;
    } else {
        // The text is cut before it is trimmed, so blanks at the start count towards the 18
        // characters.
        t.descrizione = v.toString().left(kLunghezzaDescrizione).trimmed();
        if (nuovo) {
            // A new row is written once it has its code.
            m_nuovo.descrizione = t.descrizione;
            m_nuovoDescritto = true;
            Q_EMIT dataChanged(i, i);
            return true;
        }
    }
    // The old code tells which row to change, so the code itself can be edited: changing 5 to 8
    // passes 5 as the key and 8 inside t. No key means a new row, which takes along any
    // description typed earlier.
    const Esito e = ScriviTipoPac(nuovo ? std::nullopt : std::optional<int>(m_tipi.at(i.row()).codice), t);
    if (!e.ok) {
        // The model only signals the failure; the dialog turns it into a message.
        Q_EMIT errore(e.testo());
        return false;
    }
    // Reloaded once the view has finished with the cell's editor.
    QMetaObject::invokeMethod(this, &ModelloTipiPac::ricarica, Qt::QueuedConnection);
    return true;
}

GesTipiPac::GesTipiPac(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("GesTipiPac"));
    setWindowTitle(QStringLiteral("TIPI PAC"));
    escludiTastiFunzione(this);
    auto* v = new QVBoxLayout(this);
    TDBGrid1 = new QTableView(this);
    TDBGrid1->setObjectName(QStringLiteral("TDBGrid1"));
    m_modello = new ModelloTipiPac(this);
    TDBGrid1->setModel(m_modello);
    TDBGrid1->setItemDelegate(new DelegatoTipiPac(TDBGrid1));
    TDBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    TDBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    TDBGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    const QFontMetrics fm = TDBGrid1->fontMetrics();
    TDBGrid1->setColumnWidth(ModelloTipiPac::CCodice, fm.horizontalAdvance(QStringLiteral("COD88")) + 16);
    // Wide enough for 18 capital N, a broad letter, so that ordinary descriptions fit.
    TDBGrid1->setColumnWidth(ModelloTipiPac::CDescrizione,
                             fm.horizontalAdvance(QString(kLunghezzaDescrizione, QLatin1Char('N'))) + 16);
    TastiCella::installa(TDBGrid1);
    // Qt runs the filter installed last first, so setting this one after TastiCella gives the
    // dialog the first look at a key.
    TDBGrid1->installEventFilter(this);
    TDBGrid1->setMinimumWidth(TDBGrid1->columnWidth(0) + TDBGrid1->columnWidth(1) + 40);
    TDBGrid1->setMinimumHeight(fm.lineSpacing() * 12);
    v->addWidget(TDBGrid1, 1);
    auto* pulsanti = new QHBoxLayout;
    cmdExcel = new QPushButton(QStringLiteral("Excel"), this);
    cmdExcel->setObjectName(QStringLiteral("cmdExcel"));
    // Without this, Enter pressed in the dialog could click a button.
    cmdExcel->setAutoDefault(false);
    m_uscita = new QPushButton(QStringLiteral("&USCITA"), this);
    m_uscita->setObjectName(QStringLiteral("Command1(0)"));
    m_uscita->setAutoDefault(false);
    pulsanti->addWidget(cmdExcel);
    pulsanti->addStretch(1);
    pulsanti->addWidget(m_uscita);
    v->addLayout(pulsanti);
    connect(m_uscita, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdExcel, &QPushButton::clicked, this, [this] { esporta(); });
    connect(m_modello, &ModelloTipiPac::errore, this,
            [](const QString& testo) { MsgBox(QStringLiteral("ERRORE: ") + testo, vbOKOnly); });
}

bool GesTipiPac::Carica()
{
    if (m_plTop != 0) {
        const int larghezza = pxToTwips(sizeHint().width());
        int left = m_plLeft;
        const int area = impostazioni().giLarghezzaArea;
        // A window that would pass the right edge is moved left, with a margin of 120 twips. With
        // an area of 12000, a width of 4000 and a left of 9000, the left becomes 7880. An area of
        // 0 skips the check.
        if (area > 0 && left + larghezza > area)
            left = area - larghezza - 120;
        move(twipsToPx(std::max(0, left)), twipsToPx(std::max(0, m_plTop)));
    } else {
        RipristinaFinestra(this, true);
    }
    bool ok = false;
    // Only ok matters: the count is a probe that the table can be read before the model loads it.
    Database::current().scalar(QStringLiteral("SELECT COUNT(*) FROM TabTipiPac"), {}, &ok);
    if (!ok) {
        MsgBox(QStringLiteral("ERRORE IN APERTURA TABELLA 'TIPI PAC'"), vbOKOnly);
        return false;
    }
    m_modello->ricarica();
    return true;
}

void GesTipiPac::eliminaRigaCorrente()
{
    // The row is -1 without a current cell, and equals the size on the new row; neither has
    // anything to delete.
    const int r = TDBGrid1->currentIndex().row();
    if (r < 0 || r >= m_modello->tipi().size())
        return;
    // A copy, not a reference: the message box below runs its own event loop, in which a queued
    // ricarica may replace the list.
    const TipoPac t = m_modello->tipi().at(r);
    bool usato = false;
    try {
        usato = TipoPacUsato(t.codice);
    } catch (const ErroreDati& e) {
        MsgBox(QStringLiteral("ERRORE: ") + e.testo(), vbOKOnly);
        return;
    }
    // Only a type in use is confirmed; an unused one is deleted without a question.
    if (usato
        && MsgBox(QStringLiteral("TIPOLOGIA CON PRELIEVI PERIODICI  '") + t.descrizione + QStringLiteral("'\n")
                      + QStringLiteral("CANCELLO I PRELIEVI DEI CLIENTI PER IL TIPO?"),
                  vbYesNo + vbQuestion, QStringLiteral("TIPO UTILIZZATO"))
               != vbYes)
        return;
    bool righe = false;
    // Here usato also carries the user's consent to remove the plan rows, while righe reports back
    // whether some were removed.
    const Esito e = EliminaTipoPac(t.codice, usato, &righe);
    if (!e.ok) {
        MsgBox(QStringLiteral("ERRORE: ") + e.testo(), vbOKOnly);
        return;
    }
    // The mandates lost plan rows: their openers recompute.
    if (righe)
        sessione().gyRicalcola = 1;
    m_modello->ricarica();
}

bool GesTipiPac::esporta()
{
    return EsportaDatiCsv(TDBGrid1, QStringLiteral("TipiPAC"));
}

bool GesTipiPac::eventFilter(QObject* obj, QEvent* ev)
{
    if (obj == TDBGrid1 && ev->type() == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(ev);
        // The program's keys before the grid's own: F2 exits rather than
        // opening the cell for typing.
        if (GestioneTastiFunzione(ke, this))
            return true;
        // While a cell is being edited the focus is on its editor, so Del then removes characters
        // and not the type.
        if (ke->key() == Qt::Key_Delete && QApplication::focusWidget() == TDBGrid1) {
            eliminaRigaCorrente();
            return true;
        }
    }
    return QDialog::eventFilter(obj, ev);
}

void GesTipiPac::keyPressEvent(QKeyEvent* e)
{
    // Serves the keys that reach the dialog from its other widgets; those of the grid pass through
    // eventFilter first.
    if (GestioneTastiFunzione(e, this))
        return;
    QDialog::keyPressEvent(e);
}

} // namespace vestra
