#include "platform/ui/TastiAlt.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>

namespace vestra {

namespace {

// The widgets that type the text of a key or search by it: every edit
// box (a grid's cell editor is one), notes, spin boxes, lists.
bool scriveIlTesto(const QObject* o)
{
    return qobject_cast<const QLineEdit*>(o) || qobject_cast<const QTextEdit*>(o)
        || qobject_cast<const QPlainTextEdit*>(o) || qobject_cast<const QAbstractSpinBox*>(o)
        || qobject_cast<const QComboBox*>(o);
}

// Sees each key press before the box does, once the shortcut system has
// had it (Qt tries the access keys on the ShortcutOverride that comes
// first: a key that ran a command never gets here).
class AltSenzaTesto : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress || !scriveIlTesto(o))
            return false;
        auto* k = static_cast<QKeyEvent*>(e);
        if (!AltCheScriverebbe(k))
            return false;
        // The same key without its text: the box types nothing, and what
        // the window does with Alt and the key still happens (the key goes
        // up to the window when the box does not take it).
        QKeyEvent muto(k->type(), k->key(), k->modifiers(), k->nativeScanCode(), k->nativeVirtualKey(),
                       k->nativeModifiers(), QString(), k->isAutoRepeat(), k->count(), k->device());
        QCoreApplication::sendEvent(o, &muto);
        e->setAccepted(true);
        return true;
    }
};

} // namespace

bool AltCheScriverebbe(const QKeyEvent* tasto)
{
    const Qt::KeyboardModifiers m = tasto->modifiers();
    if (!(m & Qt::AltModifier) || (m & (Qt::ControlModifier | Qt::GroupSwitchModifier)))
        return false;
    return !tasto->text().isEmpty();
}

void installaAltSenzaTesto()
{
    static QPointer<AltSenzaTesto> filtro;
    if (filtro || !qApp)
        return;
    filtro = new AltSenzaTesto(qApp);
    qApp->installEventFilter(filtro);
}

} // namespace vestra
