#pragma once
// One side list of the agenda window, along its bottom edge: the periodic
// templates of the month ("APPUNTAMENTI PERIODICI", index 0) or the open
// appointments ("APPUNTAMENTI SOSPESI/SCADUTI", index 1, with its cut-off
// "ad OGGI" / "alla Data" / "Tutti" and "&Chiudili tutti"). The panel only
// shows rows and reports presses; the agenda window loads it and acts.
#include <QAbstractTableModel>
#include <QFrame>
#include <QVector>
#include <array>

#include "agenda/ElenchiAgenda.h"

class QLabel;
class QPushButton;
class QRadioButton;
class QTableView;

namespace vestra {

class ModelloExtra : public QAbstractTableModel {
    Q_OBJECT
public:
    // Columns of the periodic list: DATA, NOMINATIVO, INTERV, NOTE (the
    // intervention's description), the state, CODICE, the colour. The open
    // list: DATA, NOMINATIVO, INTERV, NOTE, the state, MOTIVO, CODICE, COLORE.
    ModelloExtra(int indice, QObject* parent);
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;
    void imposta(QVector<RigaExtra> righe);
    const QVector<RigaExtra>& righe() const { return m_righe; }
    // The column that holds the state letter and the one of the colour.
    int colonnaStato() const { return 4; }
    int colonnaColore() const { return m_indice == ExtraPeriodici ? 6 : 7; }

private:
    int m_indice;
    QVector<RigaExtra> m_righe;
};

class PannelloExtra : public QFrame {
    Q_OBJECT
public:
    PannelloExtra(int indice, QWidget* parent);
    ~PannelloExtra() override;

    int indice() const { return m_indice; }
    QLabel* lbTitExtra() const { return m_titolo; }
    QLabel* lbSize() const { return m_maniglia; }
    QTableView* tdbgExtra() const { return m_griglia; }
    ModelloExtra* modello() const { return m_modello; }
    // The open list's cut-off buttons (null on the periodic list).
    QRadioButton* Option1(int i) const { return m_opzioni.at(size_t(i)); }
    QPushButton* cmdClosAll() const { return m_chiudiTutti; }
    QPushButton* cmdClose() const { return m_chiudi; }
    TaglioSospesi taglio() const;

    // New rows, with no current row marked.
    void imposta(QVector<RigaExtra> righe);
    // The row and column under a point of the grid's viewport (row -1 below
    // the last row; column -1 right of the last).
    int rigaA(int y) const;
    int colonnaA(int x) const;

Q_SIGNALS:
    // "X": the list is to be hidden.
    void chiudi();
    // A mouse press: riga -1 on the heading or below the rows; colonna -1
    // where there is no column; globale where the menu of a row goes.
    void premuto(int riga, int colonna, Qt::MouseButton pulsante, QPoint globale);
    void doppioClick(int riga);
    void taglioCambiato(int taglio);
    void chiudiTutti();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    int m_indice;
    QLabel* m_titolo = nullptr;
    QLabel* m_maniglia = nullptr;
    QTableView* m_griglia = nullptr;
    ModelloExtra* m_modello = nullptr;
    QPushButton* m_chiudi = nullptr;
    QPushButton* m_chiudiTutti = nullptr;
    std::array<QRadioButton*, 3> m_opzioni{};
    int m_altezzaPresa = 0;   // the panel's height when the handle was taken, px
    int m_yPresa = -1;        // where the handle was taken (global y), -1 when not held
};

} // namespace vestra
