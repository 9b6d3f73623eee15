#pragma once
// The category list: filters the categories by the start of the code as the
// user types, sorts by any heading, exports the list, opens the category
// editor for a new or a listed category and can hand a code back to its
// opener. Input and output go through gsCodiceScelto: the search text to
// start with, then the code chosen with "&CONFERMA" (empty after "&USCITA").
#include "mandates/products/TabellaCategorie.h"

#include <QAbstractTableModel>
#include <QDialog>
#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

namespace vestra {

class Griglia;

class ModelloCategorie : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

    void imposta(QVector<RigaCategoria> righe);
    const RigaCategoria& riga(int r) const { return m_righe.at(r); }

private:
    QVector<RigaCategoria> m_righe;
};

class GesCategorie : public QDialog {
    Q_OBJECT
public:
    explicit GesCategorie(QWidget* parent = nullptr);

    ModelloCategorie* modello() const { return m_modello; }
    Griglia* griglia() const { return m_griglia; }

    // The buttons (0 confirm, 1 select/search/insert, 2 exit).
    void pulsante(int indice);
    // A heading released with a mouse button.
    void ordinaPer(int colonna, Qt::MouseButton tasto);
    void done(int r) override;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void FiltraCategorie(const QString& testo);
    void OrdinaCategorie();
    void AggiornaPulsanti();
    void apriEditor();

    QString m_filtro;
    int m_colonnaOrdine = 0;   // iColonnaOrdine
    int m_tastoOrdine = 1;     // iTastoOrdine: 1 left (ascending), else descending
    bool m_saltaControllo = true;
    bool m_caricamento = true;
    int m_larghezzaIniziale = 0;

    QLabel* m_lcod = nullptr;
    QLineEdit* m_codTab = nullptr;
    Griglia* m_griglia = nullptr;
    ModelloCategorie* m_modello = nullptr;
    QPushButton* m_cmdExcel = nullptr;
    std::array<QPushButton*, 3> m_cmdRt{};
};

// Makes menuHooks().apriGesCategorie open this window.
void registraGesCategorie();

} // namespace vestra
