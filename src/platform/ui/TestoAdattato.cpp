/*
 * Fits grid texts to their room by shrinking the font, and edits floating-point cells in a decimal
 * box. adattaTestiGriglia gives the grid a heading and a delegate, which both measure their room
 * and ask carattereCheEntra for a font. In an edit, createEditor chooses the box by the value's
 * type; setEditorData and setModelData then recognise it by its CampoEdit type, and leave other
 * editors to Qt.
 */
#include "platform/ui/TestoAdattato.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPainter>
#include <QStyle>
#include <QTableView>

#include "platform/ui/EditFields.h"

namespace vestra {

namespace {
int larghezzaRighe(const QFontMetrics& fm, const QString& testo)
{
    // The widest line decides, as a text with line breaks is drawn on several lines.
    int w = 0;
    for (const QString& riga : testo.split(QLatin1Char('\n')))
        w = std::max(w, fm.horizontalAdvance(riga));
    return w;
}

bool numero(const QVariant& v)
{
    // Integers do not count: their cells keep Qt's own editor.
    return v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float;
}

// The figure box createEditor made (a one-line box with the decimal filter).
QLineEdit* boxCifra(QWidget* editor)
{
    auto* e = qobject_cast<QLineEdit*>(editor);
    const CampoEdit* c = CampoEdit::di(e);
    return c && c->tipo() == TipoCampo::Decimale ? e : nullptr;
}

} // namespace

QFont carattereCheEntra(const QFont& base, const QString& testo, int larghezza)
{
    if (testo.isEmpty() || larghezzaRighe(QFontMetrics(base), testo) <= larghezza)
        return base;
    // A font sized in pixels reports a point size of -1; it is then stepped in whole pixels, the
    // only sizes setPixelSize takes.
    const bool punti = base.pointSizeF() > 0;
    const double dimensione = punti ? base.pointSizeF() : base.pixelSize();
    const double passo = punti ? 0.5 : 1.0;
    // Sizes are tried downwards, so the first that fits is the largest. A 10 point font tries 9.5,
    // 9 and so on to 7; the 1e-9 keeps rounding from dropping that last size. A 12 pixel font
    // stops at 9, as the limit is 8.4.
    for (double d = dimensione - passo; d >= dimensione * kScalaMinima - 1e-9; d -= passo) {
        QFont f = base;
        if (punti)
            f.setPointSizeF(d);
        else
            f.setPixelSize(int(d));
        if (larghezzaRighe(QFontMetrics(f), testo) <= larghezza)
            return f;
    }
    return base;
}

int DelegatoTestoAdattato::spazioTesto(const QStyleOptionViewItem& o)
{
    const QStyle* st = o.widget ? o.widget->style() : QApplication::style();
    // The margin the style leaves on each side of the text. With a margin of 3, a cell 100 wide
    // has 94 for its text, and 72 beside a decoration 16 wide.
    const int margine = st->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, o.widget) + 1;
    int spazio = o.rect.width() - 2 * margine;
    if (o.features & QStyleOptionViewItem::HasDecoration)
        spazio -= o.decorationSize.width() + 2 * margine;
    if (o.features & QStyleOptionViewItem::HasCheckIndicator)
        spazio -= st->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, o.widget) + 2 * margine;
    return spazio;
}

void DelegatoTestoAdattato::initStyleOption(QStyleOptionViewItem* o, const QModelIndex& indice) const
{
    QStyledItemDelegate::initStyleOption(o, indice);
    // Without a valid rectangle there is no width to fit, so the font stays as it is.
    if (o->text.isEmpty() || !o->rect.isValid())
        return;
    o->font = carattereCheEntra(o->font, o->text, spazioTesto(*o));
    // The metrics must follow the font, or the style would lay out and elide the text by the old
    // size.
    o->fontMetrics = QFontMetrics(o->font);
}

QWidget* DelegatoTestoAdattato::createEditor(QWidget* parent, const QStyleOptionViewItem& o,
                                             const QModelIndex& indice) const
{
    if (!numero(indice.data(Qt::EditRole)))
        return QStyledItemDelegate::createEditor(parent, o, indice);
    auto* e = new QLineEdit(parent);
    e->setFrame(false);
    // Enter, Tab and the selection are the view's.
    CampoEdit::Opzioni op;
    op.invioAvanza = false;
    op.avanzaPieno = false;
    op.selezionaEntrando = false;
    CampoEdit::installa(e, TipoCampo::Decimale, op);
    return e;
}

void DelegatoTestoAdattato::setEditorData(QWidget* editor, const QModelIndex& indice) const
{
    const QVariant v = indice.data(Qt::EditRole);
    // The value is checked again, so one that is no longer floating-point goes through Qt's own
    // path.
    if (QLineEdit* e = boxCifra(editor); e && numero(v))
        MostraCifra(e, v.toDouble());
    else
        QStyledItemDelegate::setEditorData(editor, indice);
}

void DelegatoTestoAdattato::setModelData(QWidget* editor, QAbstractItemModel* modello, const QModelIndex& indice) const
{
    if (QLineEdit* e = boxCifra(editor)) {
        // While the box still shows the figure it was given, nothing is written, so opening and
        // closing a cell cannot replace the model's value with its displayed form.
        if (!CifraMostrata(e))
            modello->setData(indice, e->text(), Qt::EditRole);
        return;
    }
    QStyledItemDelegate::setModelData(editor, modello, indice);
}

IntestazioneAdattata::IntestazioneAdattata(Qt::Orientation o, QWidget* parent) : QHeaderView(o, parent) {}

int IntestazioneAdattata::spazioTesto(int dimensione) const
{
    return dimensione - 2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, this);
}

// No value tells the callers to leave the font and metrics that QHeaderView would use.
std::optional<QFont> IntestazioneAdattata::carattereSezione(int logicalIndex, int dimensione) const
{
    const QAbstractItemModel* m = model();
    // A section with its own font (FontRole) is the model's choice.
    if (!m || m->headerData(logicalIndex, orientation(), Qt::FontRole).isValid())
        return std::nullopt;
    const QString testo = m->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString();
    return carattereCheEntra(font(), testo, spazioTesto(dimensione));
}

void IntestazioneAdattata::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    if (const auto f = carattereSezione(logicalIndex, orientation() == Qt::Horizontal ? rect.width() : rect.height()))
        painter->setFont(*f);
    // The base draws the text with the painter's font, so that is set first; QHeaderView restores
    // the painter after each section.
    QHeaderView::paintSection(painter, rect, logicalIndex);
}

void IntestazioneAdattata::initStyleOptionForIndex(QStyleOptionHeader* o, int logicalIndex) const
{
    // The base fills in the metrics, so it has to run before they are replaced.
    QHeaderView::initStyleOptionForIndex(o, logicalIndex);
    // The style elides the heading with these metrics: those of the font it
    // is drawn in.
    if (const auto f = carattereSezione(logicalIndex, sectionSize(logicalIndex)))
        o->fontMetrics = QFontMetrics(*f);
}

void adattaTestiGriglia(QTableView* v)
{
    if (!v)
        return;
    auto* h = new IntestazioneAdattata(Qt::Horizontal, v);
    // As QTableView sets up its own heading.
    h->setSectionsClickable(true);
    h->setHighlightSections(true);
    v->setHorizontalHeader(h);
    // A view does not take ownership of its delegate; making the grid its parent frees it with the
    // grid.
    v->setItemDelegate(new DelegatoTestoAdattato(v));
}

} // namespace vestra
