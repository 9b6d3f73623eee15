#pragma once
// The two windows that edit a list of interventions on a copy (WkAzioni):
// above the chosen list, below the catalogue; a double click on the
// catalogue adds a row, the chosen list drops one, "&CONFERMA" writes the
// list back, "&USCITA" leaves it untouched, "&INTERVENTI" opens the catalogue
// editor. InsAzion keeps a client's planned interventions, InsAssis the
// reasons of a client's periodic visit in one month.
#include <QAbstractTableModel>
#include <QDialog>
#include <QVector>
#include <array>

#include "agenda/CatalogoAzioni.h"

class QGroupBox;
class QLabel;
class QPushButton;
class QTableView;

namespace vestra {

class ModelloAzioni : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Colonna { Codice, Descrizione, Colore, NumeroColonne };
    using QAbstractTableModel::QAbstractTableModel;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;
    void imposta(QVector<RigaAzione> righe);
    const QVector<RigaAzione>& righe() const { return m_righe; }

private:
    QVector<RigaAzione> m_righe;
};

class ElencoAzioni : public QDialog {
    Q_OBJECT
public:
    // False when the set-up failed or the catalogue is empty (the message
    // was shown): the window is not to be shown.
    bool pronta() const { return m_pronta; }
    int exec() override;

    // A double click on catalogue row `riga` (-1: no row).
    void Aggiungi(int riga);
    void cmdCli(int indice);

    QTableView* TDBGrid1() const { return m_griglia1; }
    QTableView* TDBGrid2() const { return m_griglia2; }
    ModelloAzioni* scelti() const { return m_scelti; }
    ModelloAzioni* catalogo() const { return m_catalogo; }

protected:
    ElencoAzioni(QWidget* parent, const QString& nome, const QString& titoloElenco, int massimoScelti,
                 int massimoCatalogo);
    // Fills the work table; the Esito of the engine.
    virtual Esito prepara() = 0;
    virtual Esito salva() = 0;
    virtual void elencoCambiato() {}
    virtual QString messaggioCatalogoVuoto() const = 0;
    // Reads both lists and sizes the grids; false for an empty catalogue.
    bool AggiornaMotivi();
    void avvia();
    QString titolo() const;

    QLabel* m_intestazione = nullptr;
    QGroupBox* m_frame = nullptr;
    QTableView* m_griglia1 = nullptr;
    QTableView* m_griglia2 = nullptr;
    ModelloAzioni* m_scelti = nullptr;
    ModelloAzioni* m_catalogo = nullptr;
    std::array<QPushButton*, 3> m_cmd{};
    bool m_pronta = false;

private:
    int m_massimoScelti;
    int m_massimoCatalogo;
};

class InsAzion : public ElencoAzioni {
    Q_OBJECT
public:
    // plPosX, plPosY: the position the opener wants in twips (0: centred; a
    // negative plPosY v places the top at -v - 5600).
    InsAzion(QWidget* parent, int cliente, const QString& nome, int plPosX = 0, int plPosY = 0);
    // The removal of the client grid's current row, after the question.
    void TogliIntervento();

protected:
    Esito prepara() override;
    Esito salva() override;
    void elencoCambiato() override;
    QString messaggioCatalogoVuoto() const override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    int m_cliente;
    QLabel* m_qta = nullptr;
};

class InsAssis : public ElencoAzioni {
    Q_OBJECT
public:
    InsAssis(QWidget* parent, int cliente, int mese);
    // Removes the chosen row `riga` (the Delete key on the chosen grid).
    void TogliMotivo(int riga);
    // True once the chosen list changed (an add or a removal).
    bool cambiato() const { return m_cambiato; }

protected:
    Esito prepara() override;
    Esito salva() override;
    void elencoCambiato() override { m_cambiato = true; }
    QString messaggioCatalogoVuoto() const override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    int m_cliente;
    int m_mese;
    bool m_cambiato = false;
};

} // namespace vestra
