#pragma once
// The list grid of every screen: a QTableView over the screen's model that
// tells a real heading click from a press near a column border, sorts by the
// clicked heading, reports a double click on its top-left corner, and gives
// its column widths in twips for the stored layouts. Its first columns can
// be frozen: they stay in place while the others scroll horizontally.
//
// Cells are named as the lists always named them: the heading row is row -1
// and the row-heading column (the vertical header) is column -1, so the
// top-left corner is (-1, -1); data cells use the model's row and column.
#include <QTableView>

#include "platform/ui/ColonneFisse.h"

class QAbstractButton;
class QHeaderView;

namespace vestra {

// Heading test of the simple lists: a press on the heading row counts only
// when it lies at least 40 twips right of the column's left border and at
// least 50 twips left of its right border.
bool ClickIntestazioneSemplice(bool rigaIntestazione, double xTwips, double sinistraTwips,
                               double larghezzaTwips);
// Heading test of the data grids: a press on a data row never counts; over a
// column the user may resize, the press must lie at least 100 twips inside
// both borders; over a fixed-width column any press counts.
bool ClickIntestazioneDati(bool rigaDati, bool ridimensionabile, double xTwips, double sinistraTwips,
                           double larghezzaTwips);

struct CellaGriglia {
    int colonna = -2;   // -1 row headings, -2 nowhere
    int riga = -2;      // -1 heading row, -2 nowhere
};

class Griglia : public QTableView {
    Q_OBJECT
public:
    enum class Tipo { Semplice, Dati };

    explicit Griglia(QWidget* parent = nullptr);

    // Which heading test applies (margins 40/50 or 100/100 twips).
    void setTipo(Tipo t) { m_tipo = t; }
    Tipo tipo() const { return m_tipo; }
    // Sort the model by a heading click (ascending first, then toggling on
    // the same column). On by default; a screen with its own sort rule turns
    // it off and handles intestazioneCliccata.
    void setOrdinamentoAutomatico(bool on) { m_ordinaAuto = on; }
    bool ordinamentoAutomatico() const { return m_ordinaAuto; }

    // The cell under the mouse at the last press (or corner double click).
    CellaGriglia ultimaCella() const { return m_ultima; }
    // Heading test for a point of the heading, in pixels of the heading
    // viewport; records the cell like a press does.
    bool provaIntestazione(const QPoint& puntoIntestazione);

    int larghezzaTwips(int colonna) const;
    void setLarghezzaTwips(int colonna, int twips);
    bool colonnaRidimensionabile(int colonna) const;
    int numeroColonne() const;

    QAbstractButton* pulsanteAngolo() const;

    // How long the pointer rests on a cell before its tip shows, in ms
    // (otherwise the style's own delay).
    void setRitardoSuggerimenti(int ms);

    // The first n columns stay in place while the others scroll
    // horizontally (the fixed columns of a layout); 0 frees them. They are
    // drawn by a ColonneFisse over the grid's left edge; its presses count
    // as the grid's (premuto, heading clicks).
    void setColonneCongelate(int n);
    int colonneCongelate() const { return m_congelate; }
    ColonneFisse* vistaCongelata() const { return m_vistaCongelata; }
    void setModel(QAbstractItemModel* model) override;
    void scrollTo(const QModelIndex& indice, ScrollHint hint = EnsureVisible) override;

Q_SIGNALS:
    // Every mouse press on the grid, with the cell and the heading test result.
    void premuto(vestra::CellaGriglia cella, Qt::MouseButton pulsante, bool intestazione);
    // A press that the heading test accepts.
    void intestazioneCliccata(int colonna, Qt::MouseButton pulsante);
    // A double click on the top-left corner.
    void angoloDoppioClick();

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;
    void resizeEvent(QResizeEvent* ev) override;
    void updateGeometries() override;
    QModelIndex moveCursor(CursorAction azione, Qt::KeyboardModifiers modificatori) override;

private:
    void ordina(int colonna);
    bool provaIntestazioneSu(QHeaderView* h, const QPoint& punto);
    int larghezzaCongelata() const;

    Tipo m_tipo = Tipo::Semplice;
    bool m_ordinaAuto = true;
    CellaGriglia m_ultima;
    int m_colonnaOrdine = -1;
    Qt::SortOrder m_ordine = Qt::AscendingOrder;
    int m_congelate = 0;
    ColonneFisse* m_vistaCongelata = nullptr;
};

// The long-list rule of the search lists: called with the number of rows read
// so far; above 300 it asks once "OLTRE 300 ELEMENTI: ESTRAGGO TUTTO?"
// (title "ELENCO LUNGO") and keeps the answer in `risposta` (0 not asked,
// vbYes, vbNo). Returns false when the filling must stop.
bool ElencoLungoContinua(int conteggio, int& risposta);

} // namespace vestra
