#include "platform/ui/TastiCella.h"

#include <QAbstractItemView>
#include <QKeyEvent>

namespace vestra {

namespace {

// The view's edit with a trigger and the event that caused it, its state
// and its selection command for an event are protected: they are reached
// through pointers to the members, so that a view which overrides them
// still runs its own.
struct ModificaVista : QAbstractItemView {
    using Modifica = bool (QAbstractItemView::*)(const QModelIndex&, EditTrigger, QEvent*);
    static bool apri(QAbstractItemView* v, const QModelIndex& i, EditTrigger innesco, QEvent* ev)
    {
        const Modifica f = static_cast<Modifica>(&ModificaVista::edit);
        return (v->*f)(i, innesco, ev);
    }
    // No cell being edited, no mouse at work.
    static bool ferma(const QAbstractItemView* v)
    {
        const auto f = &ModificaVista::state;
        return (v->*f)() == NoState;
    }
    static QItemSelectionModel::SelectionFlags comando(const QAbstractItemView* v, const QModelIndex& i,
                                                       const QEvent* ev)
    {
        const auto f = &ModificaVista::selectionCommand;
        return (v->*f)(i, ev);
    }
};

// A key that types something: printable text, no Ctrl, Alt or Meta (those
// are the windows' shortcuts).
bool digitato(const QKeyEvent* k)
{
    if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString t = k->text();
    if (t.isEmpty())
        return false;
    for (const QChar c : t)
        if (!c.isPrint())
            return false;
    return true;
}

constexpr const char* kPropInstallato = "vestraTastiCella";

} // namespace

TastiCella::TastiCella(QAbstractItemView* vista) : QObject(vista), m_vista(vista) {}

void TastiCella::installa(QAbstractItemView* vista)
{
    if (!vista || vista->property(kPropInstallato).toBool())
        return;
    vista->setProperty(kPropInstallato, true);
    vista->installEventFilter(new TastiCella(vista));
}

bool TastiCella::eventFilter(QObject* obj, QEvent* ev)
{
    if (obj != m_vista || ev->type() != QEvent::KeyPress)
        return false;
    return tasto(ev);
}

bool TastiCella::tasto(QEvent* ev)
{
    QAbstractItemView* v = m_vista;
    auto* k = static_cast<QKeyEvent*>(ev);
    const QAbstractItemView::EditTriggers inneschi = v->editTriggers();
    // Space, with any modifier: the view's own Space searches the rows for
    // its text (with Ctrl, for no text: the next row).
    const bool spazio = k->key() == Qt::Key_Space;
    if (inneschi == QAbstractItemView::NoEditTriggers || !(spazio || digitato(k)) || !v->model())
        return false;
    // A cell is being edited (the key is one its box passed on) or the
    // mouse is at work: the key is no search of the rows either.
    if (!ModificaVista::ferma(v)) {
        k->accept();
        return true;
    }
    const QModelIndex cella = v->currentIndex();
    const Qt::ItemFlags f = cella.isValid() ? v->model()->flags(v->model()->buddy(cella)) : Qt::ItemFlags();
    const bool modificabile = (f & Qt::ItemIsEditable) && (f & Qt::ItemIsEnabled);
    if (modificabile && (inneschi & QAbstractItemView::AnyKeyPressed) && digitato(k)) {
        // The opening a click on the selected cell left pending is dropped
        // (a double click stops it; with no trigger it opens nothing), and
        // the key opens the cell now, going into it.
        v->setEditTriggers(QAbstractItemView::NoEditTriggers);
        ModificaVista::apri(v, cella, QAbstractItemView::DoubleClicked, nullptr);
        v->setEditTriggers(inneschi);
        ModificaVista::apri(v, cella, QAbstractItemView::AnyKeyPressed, k);
        k->accept();
        return true;
    }
    // Space on a cell that is not typed into: what the view does with it
    // (it ticks a box, or selects the cell), without the search.
    if (spazio && cella.isValid() && !ModificaVista::apri(v, cella, QAbstractItemView::AnyKeyPressed, k)
        && v->selectionModel())
        v->selectionModel()->select(cella, ModificaVista::comando(v, cella, k));
    k->accept();
    return true;
}

} // namespace vestra
