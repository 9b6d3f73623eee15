#include "platform/ui/CaselleCaricate.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace vestra {

QVariant StatoCasella(const QWidget* casella)
{
    if (const auto* e = qobject_cast<const QLineEdit*>(casella))
        return e->text();
    if (const auto* c = qobject_cast<const QComboBox*>(casella))
        return QVariantList{c->currentIndex(), c->currentText()};
    if (const auto* b = qobject_cast<const QAbstractButton*>(casella))
        return b->isChecked();
    if (const auto* p = qobject_cast<const QPlainTextEdit*>(casella))
        return p->toPlainText();
    if (const auto* t = qobject_cast<const QTextEdit*>(casella))
        return t->toPlainText();
    return {};
}

void CaselleCaricate::nuovo()
{
    m_caricato = false;
    m_stati.clear();
}

void CaselleCaricate::carica(const QList<const QWidget*>& caselle)
{
    m_caricato = true;
    m_stati.clear();
    for (const QWidget* w : caselle)
        if (w)
            m_stati.insert(w, StatoCasella(w));
}

bool CaselleCaricate::cambiata(const QWidget* casella) const
{
    if (!m_caricato)
        return true;
    const auto it = m_stati.constFind(casella);
    return it == m_stati.cend() || *it != StatoCasella(casella);
}

bool CaselleCaricate::cambiata(std::initializer_list<const QWidget*> caselle) const
{
    for (const QWidget* w : caselle)
        if (cambiata(w))
            return true;
    return false;
}

ColonneScritte CaselleCaricate::colonne() const
{
    return m_caricato ? ColonneScritte::nessuna() : ColonneScritte::tutte();
}

void CaselleCaricate::segna(ColonneScritte& c, const QString& colonna, std::initializer_list<const QWidget*> caselle) const
{
    if (cambiata(caselle))
        c.aggiungi(colonna);
}

} // namespace vestra
