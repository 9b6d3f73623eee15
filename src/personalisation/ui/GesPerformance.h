#pragma once
// The default limits per product ("IMPOSTAZIONE DEI RENDIMENTI E DELLE
// VARIANZE"): one row per listed product with the four limits of the
// personalisation type, edited in place and written at once. Opening adds
// the missing product rows and takes a copy of the table; "&RIPRISTINA"
// puts the copy back and stays, "&USCITA" puts it back and closes,
// "&CONFERMA" keeps the edits (and, for the Rendimenti type, saves the two
// general variance deviations) and closes. Closing, however caused, gives
// the main frame its menus back and ends the program.
#include <QAbstractTableModel>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QVector>

#include "personalisation/Performance.h"
#include "personalisation/ui/FinestrePersonalizzazione.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace vestra {

class Griglia;

// The grid's rows; the limit cells write through to the table.
class ModelloPerformance : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ModelloPerformance(TipoLimiti tipo, QObject* parent = nullptr);
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // A limit cell: the typed number (blank: no value) is written to the
    // product's row; false, and the cell unchanged, when the text is no
    // number or the write fails (erroreScrittura tells why).
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    void imposta(QVector<RigaPerformance> righe);
    const RigaPerformance& riga(int r) const { return m_righe.at(r); }
    int rigaDi(const QString& codice) const;
    TipoLimiti tipo() const { return m_tipo; }

Q_SIGNALS:
    void erroreScrittura(const QString& errore);

private:
    TipoLimiti m_tipo;
    QVector<RigaPerformance> m_righe;
};

// The limit cells' editor: a decimal-number box ("." and "," both give the
// decimal comma).
class DelegatoPerformance : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    // The editor open now, if any.
    QWidget* editorAperto() const { return m_editor.data(); }
    // Writes the open edit (commit) or drops it.
    void chiudiEditor(bool scrivi);

Q_SIGNALS:
    void editorCreato(QWidget* editor) const;

private:
    mutable QPointer<QWidget> m_editor;
};

class GesPerformance : public FinestraPersonalizzazione {
    Q_OBJECT
    Q_PROPERTY(bool Massimizzata READ massimizzata CONSTANT)
public:
    // Opens the window: adds the missing rows, takes the copy, sets the
    // columns by the personalisation type and reads the two deviations.
    explicit GesPerformance(QWidget* parent = nullptr);
    bool massimizzata() const { return true; }

    // The buttons: 0 "&USCITA", 1 "&CONFERMA", 2 "&RIPRISTINA".
    void comando(int indice);
    // A mouse button released over the heading or below the last row, over
    // `colonna` (-1: no column): left sorts ascending, any other button
    // descending; no column keeps the sort. The list is read again.
    void ordina(int colonna, Qt::MouseButton pulsante);
    // Reads the list again with the current sort (each activation).
    void carica();

    TipoLimiti tipo() const { return m_tipo; }
    const CopiaPerformance& copia() const { return m_copia; }
    OrdinePerformance ordine() const { return m_ordine; }
    ModelloPerformance* modello() const { return m_modello; }
    Griglia* griglia() const { return m_griglia; }
    DelegatoPerformance* delegato() const { return m_delegato; }
    // Wide enough for every column of the grid, the headings over them whole.
    QSize sizeHint() const override;

protected:
    void Form_Unload() override;
    bool event(QEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void apertura();
    void posizionaTitoli();
    void collegaAttivazione();

    TipoLimiti m_tipo;
    CopiaPerformance m_copia;
    OrdinePerformance m_ordine;
    bool m_caricato = false;
    bool m_attivazioneCollegata = false;

    ModelloPerformance* m_modello = nullptr;
    DelegatoPerformance* m_delegato = nullptr;
    Griglia* m_griglia = nullptr;
    QPushButton* m_cmdc[3] = {nullptr, nullptr, nullptr};
    QWidget* m_pctScostamento = nullptr;
    QLineEdit* m_text1[2] = {nullptr, nullptr};
    QWidget* m_strisciaTitoli = nullptr;
    QLabel* m_lbTitolo[2] = {nullptr, nullptr};
};

} // namespace vestra
