#include "platform/ui/RigheFerme.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <utility>

namespace vestra {

namespace {

// On a view: its Tenuta. On a companion's viewport: the view it lies over.
constexpr const char* kPropTenuta = "vestraRigheFerme";
constexpr const char* kPropSopra = "vestraRigheFermeSopra";

// The rows of a view and of the views laid over it, kept from a press to
// its release.
class Tenuta : public QObject {
public:
    explicit Tenuta(QAbstractItemView* vista) : QObject(vista), m_vista(vista)
    {
        vista->setProperty(kPropTenuta, QVariant::fromValue<QObject*>(this));
    }

    static Tenuta* di(QAbstractItemView* vista)
    {
        if (auto* t = dynamic_cast<Tenuta*>(vista->property(kPropTenuta).value<QObject*>()))
            return t;
        return new Tenuta(vista);
    }
    static Tenuta* se(const QObject* vista)
    {
        return dynamic_cast<Tenuta*>(vista->property(kPropTenuta).value<QObject*>());
    }

    void accompagna(QAbstractItemView* compagna)
    {
        if (!m_compagne.contains(compagna))
            m_compagne << compagna;
    }

    void ferma()
    {
        ++m_pressioni;
        QList<QAbstractItemView*> viste{m_vista};
        for (const QPointer<QAbstractItemView>& c : std::as_const(m_compagne))
            if (c)
                viste << c.data();
        for (QAbstractItemView* v : viste)
            if (v->hasAutoScroll()) {
                v->setAutoScroll(false);
                m_ferme << v;
            }
        if (!m_ferme.isEmpty())
            QTimer::singleShot(0, this, &Tenuta::rimettiAPulsanteAlzato);
    }

    // After the release's own work (a slot on the click may make the row
    // current again, which scrolls to it), unless another press came first
    // (the second of a double click).
    void rimettiDopo()
    {
        QTimer::singleShot(0, this, [this, pressione = m_pressioni] {
            if (pressione == m_pressioni)
                rimetti();
        });
    }

    void rimetti()
    {
        for (const QPointer<QAbstractItemView>& v : std::as_const(m_ferme))
            if (v)
                v->setAutoScroll(true);
        m_ferme.clear();
    }

    bool ferme() const { return !m_ferme.isEmpty(); }

private:
    void rimettiAPulsanteAlzato()
    {
        if (m_ferme.isEmpty())
            return;
        if (QGuiApplication::mouseButtons() == Qt::NoButton)
            rimetti();
        else
            QTimer::singleShot(50, this, &Tenuta::rimettiAPulsanteAlzato);
    }

    QAbstractItemView* m_vista;
    quint64 m_pressioni = 0;
    QList<QPointer<QAbstractItemView>> m_compagne;
    // The views whose auto scroll a press turned off.
    QList<QPointer<QAbstractItemView>> m_ferme;
};

// The view whose rows a press on `w` lands on: `w` is its viewport, or the
// viewport of a view laid over it. None in a popup.
QAbstractItemView* vistaDelViewport(QObject* w)
{
    auto* v = qobject_cast<QAbstractItemView*>(w->parent());
    if (!v || v->viewport() != w)
        return nullptr;
    if (auto* sotto = qobject_cast<QAbstractItemView*>(w->property(kPropSopra).value<QObject*>()))
        v = sotto;
    if (v->window()->windowType() == Qt::Popup)
        return nullptr;
    return v;
}

class PressioniElenchi : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override
    {
        switch (ev->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            if (obj->isWidgetType())
                if (QAbstractItemView* v = vistaDelViewport(obj))
                    Tenuta::di(v)->ferma();
            break;
        case QEvent::MouseButtonRelease:
            if (obj->isWidgetType())
                if (QAbstractItemView* v = vistaDelViewport(obj))
                    if (Tenuta* t = Tenuta::se(v); t && t->ferme())
                        t->rimettiDopo();
            break;
        case QEvent::KeyPress:
            // Before the view moves the row in hand: it comes into sight.
            if (Tenuta* t = Tenuta::se(obj); t && t->ferme())
                t->rimetti();
            break;
        default:
            break;
        }
        return false;
    }
};

} // namespace

void installaRigheFerme()
{
    static QPointer<PressioniElenchi> filtro;
    if (!filtro && QCoreApplication::instance()) {
        filtro = new PressioniElenchi(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(filtro);
    }
}

void accompagnaRigheFerme(QAbstractItemView* vista, QAbstractItemView* compagna)
{
    if (!vista || !compagna)
        return;
    compagna->viewport()->setProperty(kPropSopra, QVariant::fromValue<QObject*>(vista));
    Tenuta::di(vista)->accompagna(compagna);
}

} // namespace vestra
