#include "platform/ui/TastiCella.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QTimer>
#include <utility>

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
// On a viewport: the TastiCella of the view it belongs to.
constexpr const char* kPropViewport = "vestraTastiCellaViewport";

} // namespace

// The mouse buttons on the viewports of the views, seen before anything
// else sees them: a window's own filter on a viewport, installed after the
// view was made, sees a press before any filter of the view, and may move
// the current cell there.
class PressioniGriglie : public QObject {
public:
    using QObject::QObject;
    static void installa()
    {
        static QPointer<PressioniGriglie> filtro;
        if (!filtro && QCoreApplication::instance()) {
            filtro = new PressioniGriglie(QCoreApplication::instance());
            QCoreApplication::instance()->installEventFilter(filtro);
        }
    }

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override
    {
        const QEvent::Type t = ev->type();
        const bool pulsante = t == QEvent::MouseButtonPress || t == QEvent::MouseButtonDblClick
                              || t == QEvent::MouseButtonRelease;
        if (pulsante && obj->isWidgetType())
            if (auto* tc = qobject_cast<TastiCella*>(obj->property(kPropViewport).value<QObject*>()))
                tc->mouse(ev);
        return false;
    }
};

TastiCella::TastiCella(QAbstractItemView* vista) : QObject(vista), m_vista(vista) {}

void TastiCella::installa(QAbstractItemView* vista)
{
    if (!vista || vista->property(kPropInstallato).toBool())
        return;
    vista->setProperty(kPropInstallato, true);
    auto* t = new TastiCella(vista);
    vista->installEventFilter(t);
    t->osserva(vista->viewport());
}

void TastiCella::accompagna(QAbstractItemView* vista, QAbstractItemView* compagna)
{
    if (!vista || !compagna)
        return;
    auto* t = vista->findChild<TastiCella*>(QString(), Qt::FindDirectChildrenOnly);
    if (!t || t->m_compagne.contains(compagna))
        return;
    t->m_compagne << compagna;
    t->osserva(compagna->viewport());
}

void TastiCella::osserva(QWidget* viewport)
{
    viewport->setProperty(kPropViewport, QVariant::fromValue<QObject*>(this));
    PressioniGriglie::installa();
}

void TastiCella::mouse(const QEvent* ev)
{
    if (ev->type() == QEvent::MouseButtonRelease)
        rimettiScorrimento();
    else if (m_vista->editTriggers() != QAbstractItemView::NoEditTriggers)
        fermaScorrimento();
}

// The view scrolls to the current cell when it changes, and a press starts
// a scroll to the cell pressed for a moment later; both go with its auto
// scroll, which is turned off from the press to the release, on the view
// and on the views over it (the current cell is theirs too). A press that
// opened a window or a menu may never see its release here: the scroll
// comes back once no button is held, or with the next key.
void TastiCella::fermaScorrimento()
{
    QList<QAbstractItemView*> viste{m_vista};
    for (const QPointer<QAbstractItemView>& c : m_compagne)
        if (c)
            viste << c.data();
    for (QAbstractItemView* v : viste)
        if (v->hasAutoScroll()) {
            v->setAutoScroll(false);
            m_ferme << v;
        }
    if (!m_ferme.isEmpty())
        QTimer::singleShot(0, this, &TastiCella::rimettiAPulsanteAlzato);
}

void TastiCella::rimettiAPulsanteAlzato()
{
    if (m_ferme.isEmpty())
        return;
    if (QGuiApplication::mouseButtons() == Qt::NoButton)
        rimettiScorrimento();
    else
        QTimer::singleShot(50, this, &TastiCella::rimettiAPulsanteAlzato);
}

void TastiCella::rimettiScorrimento()
{
    for (const QPointer<QAbstractItemView>& v : std::as_const(m_ferme))
        if (v)
            v->setAutoScroll(true);
    m_ferme.clear();
}

bool TastiCella::eventFilter(QObject* obj, QEvent* ev)
{
    if (obj != m_vista || ev->type() != QEvent::KeyPress)
        return false;
    rimettiScorrimento();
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
