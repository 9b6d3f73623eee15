/*
 * Builds the controls of a record form and turns its events into calls of the virtual methods that
 * a derived form fills in. Keys from the watched fields and from the window itself meet in
 * tastoFinestra; focus changes of the key field lead to entrata and uscita, button clicks to muovi
 * and comando. The derived form must call creaControlli before the controls are used.
 */
#include "tables/ui/ModuloRecord.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include "core/startup/Avvio.h"
#include "core/ui/TastiFunzione.h"
#include "platform/ui/EditFields.h"

namespace vestra {

ModuloRecord::ModuloRecord(QWidget* parent) : QDialog(parent)
{
    // The window runs the shared keys itself, with its flag set around them.
    escludiTastiFunzione(this);
}

// Creates the controls without a layout; placing them is left to the derived form.
void ModuloRecord::creaControlli(const QString& successivo, const QString& precedente, bool suggerimenti)
{
    m_cod1 = new QLineEdit(this);
    m_cod1->setObjectName(QStringLiteral("Cod1"));
    CampoEdit::installa(m_cod1, TipoCampo::Maiuscolo);
    // Qt calls the filter installed last first, so the form sees a key before any filter that
    // CampoEdit has put on the field.
    m_cod1->installEventFilter(this);
    const QString testi[2] = {successivo, precedente};
    const char* const suggerimento[2] = {"Al Record Successivo (Alt +)", "Al Record Precedente (Alt -)"};
    for (int i = 0; i < 2; ++i) {
        QPushButton* b = new QPushButton(testi[i], this);
        b->setObjectName(QStringLiteral("Muoviti(%1)").arg(i));
        if (suggerimenti)
            b->setToolTip(QString::fromLatin1(suggerimento[i]));
        b->setAutoDefault(false);
        // A click on a step button does not leave the key field (no
        // look-up); Tab does.
        b->setFocusPolicy(Qt::TabFocus);
        connect(b, &QPushButton::clicked, this, [this, i] { muovi(i); });
        m_muoviti[size_t(i)] = b;
    }
    // The position here is the number comando receives: a click on "&ELIMINA" calls comando(2).
    const char* const comandi[] = {"&USCITA", "&CONFERMA", "&ELIMINA", "&ANNULLA"};
    for (int i = 0; i < 4; ++i) {
        QPushButton* b = new QPushButton(QString::fromLatin1(comandi[i]), this);
        b->setObjectName(QStringLiteral("Cmdv(%1)").arg(i));
        b->setAutoDefault(false);
        // Without focus, a click leaves the cursor in the key field, so uscita does not run ahead
        // of the command.
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QPushButton::clicked, this, [this, i] { comando(i); });
        m_cmdv[size_t(i)] = b;
    }
}

void ModuloRecord::osserva(QLineEdit* campo)
{
    campo->installEventFilter(this);
}

QString ModuloRecord::titoloMessaggio(const QString& coda) const
{
    return kNomeProdotto.toUpper() + coda;
}

bool ModuloRecord::tastoCampo(QLineEdit* campo, int tasto)
{
    if (campo == m_cod1 && (tasto == Qt::Key_Return || tasto == Qt::Key_Enter)) {
        // Moving on takes the focus from the key field, and that is what starts uscita.
        focusNextChild();
        return true;
    }
    return false;
}

// The order counts: shared keys first, then F4, then the field keys. The campo pointer is null
// when the key comes from the window, so tastoCampo must allow for that.
bool ModuloRecord::tastoFinestra(QKeyEvent* k, QLineEdit* campo)
{
    m_pulsantePremuto = true;
    const bool fatto = GestioneTastiFunzione(k, this);
    // The handler may have closed the window: its exit keeps the flag.
    if (isVisible())
        m_pulsantePremuto = false;
    if (fatto)
        return true;
    if (k->key() == Qt::Key_F4) {
        cerca();
        return true;
    }
    switch (k->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Up:
    case Qt::Key_Down:
        return tastoCampo(campo, k->key());
    default:
        return false;
    }
}

bool ModuloRecord::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        // A key that the field ignores climbs to the window and passes through tastoFinestra
        // again, this time with a null campo.
        if (auto* campo = qobject_cast<QLineEdit*>(o))
            if (tastoFinestra(static_cast<QKeyEvent*>(e), campo))
                return true;
    }
    if (o == m_cod1) {
        if (e->type() == QEvent::FocusIn && m_cod1->isEnabled()) {
            if (CambioFuocoVero(o, e))
                entrata();
        } else if (e->type() == QEvent::FocusOut) {
            if (CambioFuocoVero(o, e))
                uscita();
        } else if (e->type() == QEvent::MouseButtonDblClick) {
            cerca();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void ModuloRecord::keyPressEvent(QKeyEvent* e)
{
    if (tastoFinestra(e, nullptr))
        return;
    // Here QDialog still gets its own keys, such as Escape to close.
    QDialog::keyPressEvent(e);
}

} // namespace vestra
