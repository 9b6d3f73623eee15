#include "clients/ui/ModelloContatti.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QHeaderView>
#include <QMouseEvent>
#include <QSqlQuery>
#include <QTableView>

#include "core/db/Connessioni.h"
#include "platform/db/Database.h"
#include "platform/ui/MsgBox.h"

namespace vestra {

ModelloContatti::ModelloContatti(TabellaContatti tabella, QObject* parent)
    : QAbstractTableModel(parent)
    , m_tabella(tabella)
{
}

void ModelloContatti::imposta(int cliente, bool scrivibile)
{
    m_cliente = cliente;
    m_scrivibile = scrivibile && cliente > 0;
    ricarica();
}

void ModelloContatti::ordina(int colonna, bool crescente)
{
    m_colonnaOrdine = colonna;
    m_crescente = crescente;
    ricarica();
}

void ModelloContatti::ricarica()
{
    beginResetModel();
    m_righe = m_cliente > 0 ? LeggiContatti(m_tabella, m_cliente, m_colonnaOrdine, m_crescente) : QVector<Contatto>{};
    endResetModel();
}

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
    return QAbstractTableModel::headerData(section, o, role);
}

Qt::ItemFlags ModelloContatti::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (m_scrivibile && index.column() != Cliente)
        f |= Qt::ItemIsEditable;
    return f;
}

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
    Contatto c = nuova ? Contatto{} : m_righe.at(index.row());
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
        beginInsertRows({}, int(m_righe.size()), int(m_righe.size()));
        m_righe.push_back(c);
        endInsertRows();
    } else {
        m_righe[index.row()] = c;
        emit dataChanged(this->index(index.row(), 0), this->index(index.row(), NumeroColonne - 1));
    }
    return true;
}

QWidget* DelegatoTipoTelefono::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const
{
    auto* c = new QComboBox(parent);
    c->setEditable(true);
    QSqlQuery q = gdbDati().query(QStringLiteral("SELECT Codice FROM TipiTelefono ORDER BY Codice"));
    while (q.isActive() && q.next())
        c->addItem(q.value(0).toString());
    return c;
}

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
    OrdineIntestazione(QHeaderView* h, ModelloContatti* m)
        : QObject(h)
        , m_intestazione(h)
        , m_modello(m)
    {
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::MouseButtonRelease) {
            auto* me = static_cast<QMouseEvent*>(e);
            const int colonna = m_intestazione->logicalIndexAt(me->position().toPoint());
            if (colonna == ModelloContatti::Tipo || colonna == ModelloContatti::Numero)
                m_modello->ordina(colonna == ModelloContatti::Tipo ? 0 : 1, me->button() == Qt::LeftButton);
        }
        return false;
    }

private:
    QHeaderView* m_intestazione;
    ModelloContatti* m_modello;
};

} // namespace

void collegaGrigliaContatti(QTableView* griglia, ModelloContatti* modello)
{
    griglia->setModel(modello);
    griglia->setItemDelegateForColumn(ModelloContatti::Tipo, new DelegatoTipoTelefono(griglia));
    griglia->verticalHeader()->hide();
    griglia->horizontalHeader()->setStretchLastSection(true);
    griglia->setSelectionMode(QAbstractItemView::SingleSelection);
    griglia->horizontalHeader()->setSectionsClickable(false);
    griglia->horizontalHeader()->viewport()->installEventFilter(
        new OrdineIntestazione(griglia->horizontalHeader(), modello));
}

} // namespace vestra
