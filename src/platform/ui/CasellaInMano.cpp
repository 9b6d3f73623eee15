#include "platform/ui/CasellaInMano.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>

#include "platform/ui/CaselleCaricate.h"

namespace vestra {

bool EUnaCasella(const QWidget* w)
{
    if (!w)
        return false;
    if (qobject_cast<const QAbstractButton*>(w))
        return !qobject_cast<const QPushButton*>(w);
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w)
           || qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QTextEdit*>(w);
}

VistaCaselle::VistaCaselle(const QWidget* finestra, const QWidget* esclusa)
{
    if (!finestra)
        return;
    for (const QWidget* w : finestra->findChildren<QWidget*>()) {
        // A list's own line edit is the list.
        // A description the program fills (read only) is none of what a
        // confirm stores; a check box a leave ticks marks the kind of
        // record (a new movement), no figure.
        const auto* testo = qobject_cast<const QLineEdit*>(w);
        if (w == esclusa || !EUnaCasella(w) || !w->isVisibleTo(finestra) || (testo && testo->isReadOnly())
            || qobject_cast<const QAbstractButton*>(w)
            || (esclusa && esclusa->isAncestorOf(w)) || qobject_cast<const QComboBox*>(w->parentWidget()))
            continue;
        m_stati.append({QPointer<const QWidget>(w), StatoCasella(w)});
    }
}

bool VistaCaselle::cambiata() const
{
    for (const auto& s : m_stati)
        if (s.first && StatoCasella(s.first) != s.second)
            return true;
    return false;
}

void LasciaComeTab(QWidget* casella)
{
    if (!casella)
        return;
    QPointer<QWidget> c(casella);
    QFocusEvent uscita(QEvent::FocusOut, Qt::OtherFocusReason);
    QCoreApplication::sendEvent(casella, &uscita);
    if (c && c->hasFocus()) {
        QFocusEvent entrata(QEvent::FocusIn, Qt::OtherFocusReason);
        QCoreApplication::sendEvent(c, &entrata);
    }
}

bool LasciaCasellaInMano(QWidget* finestra, const std::function<bool(QWidget*)>& lascia)
{
    if (!finestra)
        return true;
    QWidget* casella = finestra->focusWidget();
    // A list's line edit stands for the list.
    if (casella && qobject_cast<QComboBox*>(casella->parentWidget()))
        casella = casella->parentWidget();
    if (!EUnaCasella(casella) || !casella->isVisible())
        return true;
    const VistaCaselle prima(finestra, casella);
    if (lascia) {
        if (!lascia(casella))
            return false;
    } else {
        LasciaComeTab(casella);
    }
    return !prima.cambiata();
}

} // namespace vestra
