#pragma once
// The contacts grid of the client editor (TabTelefoni) and of the
// linked-person editor (TabTelColl): columns "Cliente", "Tipo" and
// "Numero/Valore", one row per contact and an empty last row that takes a
// new one. Each change is stored at once, with the code of the person or
// client in hand; a type must be a code of TipiTelefono ("Tipo Telefono
// '<type>'  inesistente" otherwise, and the cell keeps its value). Only a
// stored person or client takes rows. A row picked by its record selector
// (the narrow column at the left) goes with the Delete key, unasked.
#include <QAbstractTableModel>
#include <QStyledItemDelegate>

#include <functional>

#include "clients/Collegati.h"

class QTableView;

namespace vestra {

class ModelloContatti : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Colonna { Cliente, Tipo, Numero, NumeroColonne };

    ModelloContatti(TabellaContatti tabella, QObject* parent = nullptr);

    // The person or client whose contacts are shown (0: none); scrivibile
    // false shows no row for a new contact.
    void imposta(int cliente, bool scrivibile);
    // Orders by type or number (ascending or not) and reads again.
    void ordina(int colonna, bool crescente);
    void ricarica();
    // Removes a stored row at once (false, with the reason shown, when the
    // table refuses; the row for a new contact is no stored row).
    bool elimina(int riga);
    int cliente() const { return m_cliente; }
    const QVector<Contatto>& contatti() const { return m_righe; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

private:
    TabellaContatti m_tabella;
    int m_cliente = 0;
    bool m_scrivibile = false;
    int m_colonnaOrdine = 0;
    bool m_crescente = true;
    QVector<Contatto> m_righe;
};

// The type cell: a list of the codes of TipiTelefono, read afresh each time.
class DelegatoTipoTelefono : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
};

// Sets up a grid on the model: the type delegate, the record selector with
// Delete, and the order of a heading clicked (released) on "Tipo" or
// "Numero/Valore": ascending with the left button, descending with any
// other. invioGiu: Enter also moves down a row, as the Down key does
// (after storing the cell being typed).
void collegaGrigliaContatti(QTableView* griglia, ModelloContatti* modello, bool invioGiu = false);

// Calls ordina(column, ascending) when a mouse button is released on a
// heading of the grid: ascending for the left button, descending for any
// other.
void collegaOrdineIntestazione(QTableView* griglia, std::function<void(int colonna, bool crescente)> ordina);

} // namespace vestra
