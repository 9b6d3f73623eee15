/*
 * Lists the codes of one table in a single-column grid and writes each cell edit or deletion to
 * the table at once, through CambiaTipo. The constructor opens the table and carica fills the grid
 * and m_originali in the same order, so a grid row number is also the index of the stored code.
 * After a write the list is read again, whether the write worked or not. If the table did not
 * open, showEvent closes the window.
 */
#include "tables/ui/GesTipi.h"

#include "core/Impostazioni.h"
#include "core/Sessione.h"
#include "core/ui/Geometria.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/TastiCella.h"
#include "platform/ui/Twips.h"
#include "services/ui/EsportaCsv.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace vestra {

namespace {

// The cell editor: no more than the longest code can be typed or pasted.
class EditorCodice : public QStyledItemDelegate {
public:
    EditorCodice(int massimo, QObject* parent) : QStyledItemDelegate(parent), m_massimo(massimo) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& o, const QModelIndex& i) const override
    {
        QWidget* w = QStyledItemDelegate::createEditor(parent, o, i);
        // The limit applies only to a line edit and only when massimo is above 0; otherwise the
        // base editor is used as it comes.
        if (auto* e = qobject_cast<QLineEdit*>(w); e && m_massimo > 0)
            e->setMaxLength(m_massimo);
        return w;
    }

private:
    int m_massimo;
};

} // namespace

GesTipi::GesTipi(const QString& plTabNome, const QString& plTitolo, int plMaxLen, int PlLeft, int PlTop,
                 QWidget* parent)
    : QDialog(parent), m_maxLen(plMaxLen)
{
    setObjectName(QStringLiteral("GesTipi"));
    // "TIPO CLIENTI" gives "  CLIENTI"; a title of five characters or fewer leaves only the two
    // blanks.
    setWindowTitle(QStringLiteral("  ") + plTitolo.mid(5));
    setMinimumSize(twipsToPx(3560), twipsToPx(4800));
    auto* principale = new QVBoxLayout(this);
    m_tdbGrid1 = new QTableView(this);
    m_tdbGrid1->setObjectName(QStringLiteral("TDBGrid1"));
    m_righe = new QStandardItemModel(0, 1, this);
    m_righe->setHeaderData(0, Qt::Horizontal, QStringLiteral("CODICE"));
    m_tdbGrid1->setModel(m_righe);
    // A view does not own its delegate, so the grid is made its parent and deletes it.
    m_tdbGrid1->setItemDelegate(new EditorCodice(plMaxLen, m_tdbGrid1));
    TastiCella::installa(m_tdbGrid1);
    m_tdbGrid1->horizontalHeader()->setStretchLastSection(true);
    m_tdbGrid1->installEventFilter(this);
    principale->addWidget(m_tdbGrid1, 1);
    auto* riga = new QHBoxLayout;
    m_command1 = new QPushButton(QStringLiteral("&USCITA"), this);
    m_command1->setObjectName(QStringLiteral("Command1"));
    m_command1->setAutoDefault(false);
    m_cmdExcel = new QPushButton(QStringLiteral("Excel"), this);
    m_cmdExcel->setObjectName(QStringLiteral("cmdExcel"));
    m_cmdExcel->setAutoDefault(false);
    riga->addWidget(m_command1, 1);
    riga->addWidget(m_cmdExcel);
    principale->addLayout(riga);
    connect(m_command1, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cmdExcel, &QPushButton::clicked, this, [this] { EsportaDatiCsv(m_tdbGrid1, m_tabella.nome); });
    // The flag keeps what carica does to the model from being taken for an edit by the user.
    connect(m_righe, &QStandardItemModel::itemChanged, this, [this](QStandardItem* i) {
        if (!m_caricamento)
            cambia(i->row());
    });

    // Only the right edge is checked: with an area of 15000, a PlLeft of 13000 and a width of
    // 3560, the sum 16560 is too much and PlLeft becomes 15000 - 3560 - 120 = 11320. An area of 0
    // turns the check off.
    if (PlTop != 0) {
        const int larghezza = frameGeometry().width() > 0 ? pxToTwips(width()) : 3560;
        if (PlLeft + larghezza > impostazioni().giLarghezzaArea && impostazioni().giLarghezzaArea > 0)
            PlLeft = impostazioni().giLarghezzaArea - larghezza - 120;
        move(twipsToPx(PlLeft), twipsToPx(PlTop));
    } else {
        RipristinaFinestra(this);
    }
    sessione().gyRicalcola = 0;

    const Esito e = ApriTabellaTipiPrincipale(plTabNome, m_tabella);
    if (!e) {
        MsgBox(QStringLiteral("ERRORE IN APERTURA TABELLA '") + plTabNome + QLatin1Char('\''));
        return;
    }
    m_aperta = true;
    carica();
}

void GesTipi::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // The zero timer lets the showing finish and closes the window from the event loop.
    if (!m_aperta)
        QTimer::singleShot(0, this, &QDialog::reject);
}

QStringList GesTipi::codici() const
{
    QStringList r;
    for (int i = 0; i < m_righe->rowCount(); ++i)
        r << m_righe->item(i)->text();
    return r;
}

void GesTipi::carica()
{
    m_caricamento = true;
    m_righe->removeRows(0, m_righe->rowCount());
    try {
        // On a read error the list is emptied too, so the grid shows no old rows and the range
        // checks in cambia and elimina refuse any row.
        m_originali = ElencoTipi(m_tabella);
    } catch (const ErroreDati& e) {
        m_originali.clear();
        MsgBox(QStringLiteral("ERRORE: ") + e.testo());
    }
    for (const QString& c : m_originali)
        m_righe->appendRow(new QStandardItem(c));
    m_caricamento = false;
}

void GesTipi::cambia(int riga)
{
    if (riga < 0 || riga >= m_originali.size())
        return;
    const QString nuovo = m_righe->item(riga)->text();
    // The model already holds the new text, so the old code has to come from m_originali.
    const Esito e = CambiaTipo(m_tabella, m_originali.at(riga), nuovo, m_maxLen);
    if (!e)
        MsgBox(QStringLiteral("ERRORE: ") + e.testo());
    // After a refused change this puts the stored code back in the cell.
    carica();
}

void GesTipi::elimina(int riga)
{
    // Also covers -1, the row of a grid without a current cell.
    if (riga < 0 || riga >= m_originali.size())
        return;
    // A deletion is the same call as a change, with an empty new code.
    const Esito e = CambiaTipo(m_tabella, m_originali.at(riga), QString(), 0);
    if (!e)
        MsgBox(QStringLiteral("ERRORE: ") + e.testo());
    carica();
}

bool GesTipi::eventFilter(QObject* o, QEvent* e)
{
    // While a cell is edited its keys go to the cell editor, not here.
    if (o == m_tdbGrid1 && e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Delete) {
        elimina(m_tdbGrid1->currentIndex().row());
        return true;
    }
    return QDialog::eventFilter(o, e);
}

} // namespace vestra
