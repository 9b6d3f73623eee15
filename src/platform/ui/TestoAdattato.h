#pragma once
// Grids laid out in twips for the program's narrow font can still meet a
// text longer than its column (a long heading, a big amount, a "no limit"
// value). Rather than cut it, such a cell or heading is drawn in a smaller
// size of the same font, down to kScalaMinima of it; only a text that does
// not fit even then is cut as before.
#include <QFont>
#include <QHeaderView>
#include <QString>
#include <QStyledItemDelegate>
#include <optional>

class QTableView;

namespace vestra {

inline constexpr double kScalaMinima = 0.7;

// The font to draw testo in within larghezza pixels: base when it fits,
// else the largest smaller size (half-point steps) that fits; base again
// when none down to the minimum does.
QFont carattereCheEntra(const QFont& base, const QString& testo, int larghezza);

// Cells: the text shrinks to its cell's room. A cell whose edit value is a
// number is edited as the program's figure boxes are, not in Qt's spin box
// (which reads the machine's locale): a one-line box with the decimal key
// filter, showing the figure in the program's form; the model gets back
// the text typed, for the program's reader, and nothing when the box was
// left untouched.
class DelegatoTestoAdattato : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The pixels a cell's text has within its rectangle (the style's
    // margins and the decoration taken off).
    static int spazioTesto(const QStyleOptionViewItem& opzione);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& opzione,
                          const QModelIndex& indice) const override;
    void setEditorData(QWidget* editor, const QModelIndex& indice) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* modello, const QModelIndex& indice) const override;

protected:
    void initStyleOption(QStyleOptionViewItem* opzione, const QModelIndex& indice) const override;
};

// Headings: the text shrinks to its section's room.
class IntestazioneAdattata : public QHeaderView {
    Q_OBJECT
public:
    explicit IntestazioneAdattata(Qt::Orientation o, QWidget* parent = nullptr);
    // The pixels a heading's text has in a section of that size.
    int spazioTesto(int dimensione) const;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    void initStyleOptionForIndex(QStyleOptionHeader* opzione, int logicalIndex) const override;

private:
    // The font a section's heading is drawn in; invalid where the model
    // gives the section its own.
    std::optional<QFont> carattereSezione(int logicalIndex, int dimensione) const;
};

// Gives a grid both, before anything else is set on its heading (the
// heading is replaced).
void adattaTestiGriglia(QTableView* v);

} // namespace vestra
