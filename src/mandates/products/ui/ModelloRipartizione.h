#pragma once
// The split grid of the product editor: the rows held for the product shown
// ("PROD", "CATEGORIA", "%") and a blank last row where a new category is
// typed or picked. Nothing is written here: the editor's save writes the
// rows held.
#include "mandates/products/RipartizioneProdotto.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <QStyledItemDelegate>

namespace vestra {

class ModelloRipartizione : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Colonna { ColProdotto, ColCategoria, ColPercentuale, NumeroColonne };

    using QAbstractTableModel::QAbstractTableModel;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // The rows of the product shown; the category list (entries of cmbCateg)
    // against which a category typed is checked.
    void imposta(const QString& prodotto, QVector<RigaRipartizione> righe);
    void setProdotto(const QString& prodotto);
    void setCategorie(const QStringList& categorie) { m_categorie = categorie; }
    const QVector<RigaRipartizione>& righe() const { return m_righe; }
    bool modificata() const { return m_modificata; }
    bool rigaNuova(int riga) const { return riga == m_righe.size(); }

    // A category given to the blank row: held with what is missing to 100
    // when it is in the list; false (and categoriaRifiutata) otherwise.
    bool aggiungi(const QString& categoria);
    void rimuovi(int riga);

signals:
    // The category of a row was not accepted ("CATEGORIA INESISTENTE").
    void categoriaRifiutata();
    void totaleCambiato();

private:
    QString m_prodotto;
    QStringList m_categorie;
    QVector<RigaRipartizione> m_righe;
    bool m_modificata = false;
};

// The "CATEGORIA" cell edited through a list of the categories offered
// (those not of class "9"); any other code may be typed.
class DelegatoCategoria : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void setVoci(const QStringList& voci) { m_voci = voci; }
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

private:
    QStringList m_voci;
};

} // namespace vestra
