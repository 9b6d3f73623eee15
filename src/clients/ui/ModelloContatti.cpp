/*
 * Keeps a grid of contacts in step with its database table: each edit or deletion goes to the
 * table first and reaches m_righe only if that succeeds. imposta chooses whose contacts are shown
 * and ordina how they are sorted, and both read the list again through ricarica. Edits arrive from
 * the delegates in setData, deletions from the key filter in elimina, and sort requests from the
 * heading filter. collegaGrigliaContatti ties these to a view. When writing is allowed the model
 * shows one row more than m_righe holds, and that index, m_righe.size(), means a new contact
 * throughout.
 */
#include "clients/ui/ModelloContatti.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSqlQuery>
#include <QTableView>

#include "core/db/Connessioni.h"
#include "core/ui/TastiFunzione.h"
#include "platform/db/Database.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/TastiCella.h"
#include "platform/ui/Twips.h"

namespace vestra {

ModelloContatti::ModelloContatti(TabellaContatti tabella, QObject* parent)
    : QAbstractTableModel(parent)
    , m_tabella(tabella)
{
}

// A client number of 0 or less forces read-only, since a new contact would have no owner. The
// order is reset directly rather than through ordina, so the table is read once.
void ModelloContatti::imposta(int cliente, bool scrivibile)
{
    m_cliente = cliente;
    m_scrivibile = scrivibile && cliente > 0;
    // Another person's list starts by type again.
    m_colonnaOrdine = 0;
    m_crescente = true;
    ricarica();
}

// colonna is the sort code handed to LeggiContatti, 0 for type and 1 for number, not a value of
// the Colonna enum, where those are 1 and 2.
void ModelloContatti::ordina(int colonna, bool crescente)
{
    m_colonnaOrdine = colonna;
    m_crescente = crescente;
    ricarica();
}

// The reset makes attached views drop their selection and current cell. Without a client the list
// is emptied and no query is made.
void ModelloContatti::ricarica()
{
    beginResetModel();
    m_righe = m_cliente > 0 ? LeggiContatti(m_tabella, m_cliente, m_colonnaOrdine, m_crescente) : QVector<Contatto>{};
    endResetModel();
}

// riga is the position in the grid, while the riga field of the contact is what identifies it to
// the table. With three contacts the blank row is 3, which the bounds check turns away.
bool ModelloContatti::elimina(int riga)
{
    if (!m_scrivibile || riga < 0 || riga >= m_righe.size())
        return false;
    const Esito e = EliminaContatto(m_tabella, m_righe.at(riga).riga);
    if (!e) {
        MsgBox(e.testo(), vbOKOnly + vbCritical, QCoreApplication::applicationName().toUpper() + QStringLiteral(" -ERRORE"));
        return false;
    }
    beginRemoveRows({}, riga, riga);
    m_righe.removeAt(riga);
    endRemoveRows();
    return true;
}

// Three contacts give four rows when writable and three when not. A valid parent has no rows, as a
// flat table requires.
int ModelloContatti::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_righe.size()) + (m_scrivibile ? 1 : 0);
}

int ModelloContatti::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : NumeroColonne;
}

QVariant ModelloContatti::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    // The blank row has no element in m_righe, so it must be answered before at() is reached.
    if (index.row() >= m_righe.size())
        return QString();
    const Contatto& c = m_righe.at(index.row());
    switch (index.column()) {
    case Cliente: return QString::number(c.cliente);
    case Tipo: return c.tipo;
    default: return c.numero;
    }
}

QVariant ModelloContatti::headerData(int section, Qt::Orientation o, int role) const
{
    static const char* const titoli[NumeroColonne] = {"Cliente", "Tipo", "Numero/Valore"};
    if (o == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < NumeroColonne)
        return QString::fromLatin1(titoli[section]);
    // The record selector carries no number.
    if (o == Qt::Vertical && role == Qt::DisplayRole)
        return QString();
    return QAbstractTableModel::headerData(section, o, role);
}

// The client column stays closed to typing because setData fills it in itself.
Qt::ItemFlags ModelloContatti::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (m_scrivibile && index.column() != Cliente)
        f |= Qt::ItemIsEditable;
    return f;
}

// Checks, writes to the table, then updates memory; false at any stage leaves m_righe as it was. A
// new contact is stored as soon as its first cell is entered, with the other one still empty.
bool ModelloContatti::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || !m_scrivibile || index.column() == Cliente)
        return false;
    const QString v = value.toString();
    if (index.column() == Tipo && !TipoTelefonoEsiste(v)) {
        MsgBox(QStringLiteral("Tipo Telefono  '") + v.trimmed() + QStringLiteral("'  inesistente"), vbOKOnly,
               QCoreApplication::applicationName());
        return false;
    }
    const bool nuova = index.row() >= m_righe.size();
    // The change is made on a copy, so a refused write has nothing to undo.
    Contatto c = nuova ? Contatto{} : m_righe.at(index.row());
    // A type is stored without outer blanks, a number exactly as typed.
    if (index.column() == Tipo)
        c.tipo = v.trimmed();
    else
        c.numero = v;
    // The row carries the code of the person or client in hand.
    c.cliente = m_cliente;
    const Esito e = ScriviContatto(m_tabella, c);
    if (!e) {
        MsgBox(e.testo(), vbOKOnly + vbCritical, QCoreApplication::applicationName().toUpper() + QStringLiteral(" -ERRORE"));
        return false;
    }
    if (nuova) {
        // The new contact takes the place of the blank row, which moves down one: with three
        // contacts, row 3 is inserted and the blank becomes row 4. It stays last, whatever the
        // sort order, until the next ricarica.
        beginInsertRows({}, int(m_righe.size()), int(m_righe.size()));
        m_righe.push_back(c);
        endInsertRows();
    } else {
        m_righe[index.row()] = c;
        // The whole row is announced, since the client code was set along with the edited cell.
        emit dataChanged(this->index(index.row(), 0), this->index(index.row(), NumeroColonne - 1));
    }
    return true;
}

// The box is editable, so a code outside the list can be typed; setData is what refuses it. If the
// query fails the list is just empty and typing still works.
QWidget* DelegatoTipoTelefono::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const
{
    auto* c = new QComboBox(parent);
    c->setEditable(true);
    QSqlQuery q = gdbDati().query(QStringLiteral("SELECT Codice FROM TipiTelefono ORDER BY Codice"));
    while (q.isActive() && q.next())
        c->addItem(q.value(0).toString());
    return c;
}

// On an editable box this sets the text even when no entry matches, so an old code missing from
// the list is still shown.
void DelegatoTipoTelefono::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* c = static_cast<QComboBox*>(editor);
    c->setCurrentText(index.data(Qt::EditRole).toString());
}

void DelegatoTipoTelefono::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    model->setData(index, static_cast<QComboBox*>(editor)->currentText(), Qt::EditRole);
}

namespace {

class OrdineIntestazione : public QObject {
public:
    // Having the header as parent ties the filter's lifetime to it, so m_intestazione stays valid
    // while events arrive.
    OrdineIntestazione(QHeaderView* h, std::function<void(int, bool)> ordina)
        : QObject(h)
        , m_intestazione(h)
        , m_ordina(std::move(ordina))
    {
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::MouseButtonRelease) {
            auto* me = static_cast<QMouseEvent*>(e);
            const int colonna = m_intestazione->logicalIndexAt(me->position().toPoint());
            // logicalIndexAt gives -1 to the side of the last heading, and such a release is
            // ignored.
            if (colonna >= 0)
                m_ordina(colonna, me->button() == Qt::LeftButton);
        }
        // The release is only observed; the header still needs it, for instance to end a column
        // resize.
        return false;
    }

private:
    QHeaderView* m_intestazione;
    std::function<void(int, bool)> m_ordina;
};

// Delete on a row picked by its selector, and Enter as Down.
class TastiGriglia : public QObject {
public:
    TastiGriglia(QTableView* g, ModelloContatti* m, bool invioGiu)
        : QObject(g)
        , m_griglia(g)
        , m_modello(m)
        , m_invioGiu(invioGiu)
    {
    }

    // sendEvent delivers before it returns, so the event can live on the stack. It passes through
    // this same filter, where Down is not one of the keys handled below.
    void giu()
    {
        QKeyEvent giu(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        QCoreApplication::sendEvent(m_griglia, &giu);
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress)
            return false;
        // The windows holding these grids run the program's keys themselves:
        // the grid takes them here first, as the window would, so that F2
        // presses the exit rather than opening the cell for typing.
        if (GestioneTastiFunzione(static_cast<QKeyEvent*>(e), m_griglia->window()))
            return true;
        const int tasto = static_cast<QKeyEvent*>(e)->key();
        // A key come up from a cell's editor: the cell is being typed.
        QWidget* fuoco = QApplication::focusWidget();
        // Focus on a descendant of the grid means an editor is open, and Delete then belongs to
        // the text being typed.
        const bool scrive = fuoco && fuoco != m_griglia && m_griglia->isAncestorOf(fuoco);
        if (tasto == Qt::Key_Delete && !scrive) {
            QItemSelectionModel* s = m_griglia->selectionModel();
            // Goes from the bottom up because removing a row shifts those below it: with rows 1
            // and 2 selected, removing 2 first leaves 1 in place. isRowSelected wants the entire
            // row, so a single selected cell deletes nothing, and elimina turns away the blank
            // row.
            for (int r = m_modello->rowCount() - 1; r >= 0; --r)
                if (s->isRowSelected(r, {}))
                    m_modello->elimina(r);
            return false;
        }
        if (m_invioGiu && (tasto == Qt::Key_Return || tasto == Qt::Key_Enter)) {
            // While a cell is typed, the editor stores it and the move follows
            // its closing; the key itself never reaches the window.
            if (!scrive)
                giu();
            return true;
        }
        return false;
    }

private:
    QTableView* m_griglia;
    ModelloContatti* m_modello;
    bool m_invioGiu;
};

} // namespace

void collegaOrdineIntestazione(QTableView* griglia, std::function<void(int colonna, bool crescente)> ordina)
{
    // With clickable sections a press on a heading would select the column. Switching that off
    // leaves the heading to the filter, which also hears the other mouse buttons.
    griglia->horizontalHeader()->setSectionsClickable(false);
    griglia->horizontalHeader()->viewport()->installEventFilter(
        new OrdineIntestazione(griglia->horizontalHeader(), std::move(ordina)));
}

void collegaGrigliaContatti(QTableView* griglia, ModelloContatti* modello, bool invioGiu)
{
    griglia->setModel(modello);
    // A view does not take ownership of its delegates, so the grid is made the parent.
    auto* tipo = new DelegatoTipoTelefono(griglia);
    griglia->setItemDelegateForColumn(ModelloContatti::Tipo, tipo);
    // The record selector: a narrow blank column that picks the whole row.
    QHeaderView* selettore = griglia->verticalHeader();
    selettore->setSectionResizeMode(QHeaderView::Fixed);
    selettore->setFixedWidth(twipsToPx(200));
    selettore->setSectionsClickable(true);
    QObject::connect(selettore, &QHeaderView::sectionPressed, griglia, [griglia](int riga) {
        // The current cell goes to the type column, the first that can be edited, while the Rows
        // flag selects the whole row, which is what the Delete key checks for.
        const QModelIndex i = griglia->model()->index(riga, ModelloContatti::Tipo);
        griglia->selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    });
    griglia->horizontalHeader()->setStretchLastSection(true);
    griglia->setSelectionMode(QAbstractItemView::SingleSelection);
    TastiCella::installa(griglia);
    auto* tasti = new TastiGriglia(griglia, modello, invioGiu);
    griglia->installEventFilter(tasti);
    if (invioGiu) {
        // Enter in a cell being typed closes its editor with the cell stored.
        for (QAbstractItemDelegate* d : {griglia->itemDelegate(), static_cast<QAbstractItemDelegate*>(tipo)})
            QObject::connect(d, &QAbstractItemDelegate::closeEditor, tasti,
                             [tasti](QWidget*, QAbstractItemDelegate::EndEditHint h) {
                                 // Qt's delegates give this hint for Enter, after committing the
                                 // value. Escape, Tab and loss of focus close the editor with
                                 // other hints and do not move down.
                                 if (h == QAbstractItemDelegate::SubmitModelCache)
                                     tasti->giu();
                             });
    }
    collegaOrdineIntestazione(griglia, [modello](int colonna, bool crescente) {
        // Turns the model's column into a sort code, 1 to 0 and 2 to 1. The client heading is
        // ignored, since its value is the same in all rows.
        if (colonna == ModelloContatti::Tipo || colonna == ModelloContatti::Numero)
            modello->ordina(colonna == ModelloContatti::Tipo ? 0 : 1, crescente);
    });
}

} // namespace vestra
