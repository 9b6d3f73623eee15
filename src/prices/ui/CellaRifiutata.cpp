#include "prices/ui/CellaRifiutata.h"

#include <algorithm>

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QTimer>

#include "platform/ui/MsgBox.h"

namespace vestra {

namespace {

// The editor open on the cell, if any.
QLineEdit* cellaAperta(QAbstractItemView* g, const QModelIndex& i)
{
    const QRect r = g->visualRect(i);
    for (QLineEdit* e : g->viewport()->findChildren<QLineEdit*>())
        if (e->isVisible() && r.contains(e->geometry().center()))
            return e;
    return nullptr;
}

} // namespace

void RiprendiCellaRifiutata(QAbstractItemView* griglia, const QModelIndex& cella, const QString& testo,
                            const QString& messaggio, std::function<void()> dopo)
{
    const QPointer<QAbstractItemView> g(griglia);
    const QPersistentModelIndex i(cella);
    // Shown while the cell is being written, the message would take the
    // editor's focus and have the text written again: it waits.
    QTimer::singleShot(0, griglia, [g, i, testo, messaggio, dopo = std::move(dopo)] {
        MsgBox(messaggio, vbOKOnly | vbCritical,
               QCoreApplication::applicationName().toUpper() + QStringLiteral(" -ERRORE"));
        if (dopo)
            dopo();
        if (!g || !i.isValid() || !g->isVisible())
            return;
        // The cell open already (a second refusal before the first was
        // told) takes the text: moving the focus to open it again would
        // hand the refused text over once more.
        QLineEdit* editor = cellaAperta(g, i);
        if (!editor) {
            g->setCurrentIndex(i);
            g->edit(i);
            editor = cellaAperta(g, i);
        }
        if (!editor)
            return;
        editor->setMaxLength(std::max(editor->maxLength(), int(testo.size())));
        editor->setText(testo);
        editor->selectAll();
        editor->setFocus(Qt::OtherFocusReason);
    });
}

void ChiudiCellaSenzaScrivere(QAbstractItemView* griglia)
{
    for (QLineEdit* e : griglia->viewport()->findChildren<QLineEdit*>()) {
        if (!e->isVisible())
            continue;
        const QModelIndex i = griglia->indexAt(e->geometry().center());
        if (QAbstractItemDelegate* d = griglia->itemDelegateForIndex(i))
            Q_EMIT d->closeEditor(e, QAbstractItemDelegate::RevertModelCache);
    }
}

} // namespace vestra
